/*
 * Builds one card table twice, first in a headless engine and then in an SDL window, and checks
 * that the window draws its parts where the headless layout put them. TableScene creates the
 * scene, Settle ticks it until the layout rests, and Measure turns it into plain coordinates. The
 * test reads the window's pixels at the headless coordinates and compares them with the flat
 * colours given to the parts. This depends on both engines having the same screen size, clock
 * value and number of ticks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "support/FakeTrixGameHandler.h"
#include "table/TrixGameAssets.h"
#include "table/TrixScorePad.h"
#include "table/UIDeck.h"
#include "table/UITrixPile.h"
#include "table/UITrixPlayerConfig.h"
#include "table/UITrixPlayerHandler.h"

namespace oudiro {
namespace {

// Shared by the headless screen, the window and the seats' area. Points measured in one engine are
// used as pixel coordinates in the other, so the sizes must agree.
constexpr int Width = 540;
constexpr int Height = 960;
// The flat colours differ by far more than the tolerance of ExpectColour, so a sampled pixel tells
// which part is on top. Felt and SeatColour, for example, have blue values of 51 and 204.
constexpr Color Felt{0.1f, 0.35f, 0.2f, 1};
constexpr Color SeatColour{0.2f, 0.3f, 0.8f, 1};
constexpr Color KingColour{0.95f, 0.75f, 0.1f, 1};
constexpr Color RowColour{0.3f, 0.3f, 0.3f, 1};
constexpr Color CrownColour{0.9f, 0.1f, 0.1f, 1};

// Four seats (the local player at seat 2, the king at seat 3), a hearts column of the Trix
// layout and a score pad of two deals: the same scene for the headless and the windowed engine.
struct TableScene {
    // The handler is given raw pointers to this game's seats, so the scene must live for as long
    // as its engine ticks.
    FakeTrixGameHandler game;
    UITrixPlayerHandler* handler = nullptr;
    UITrixPile* pile = nullptr;
    TrixScorePad* pad = nullptr;
    std::vector<UICardWidget*> column;
    UITrixPlayerConfig* config = nullptr;

    // Pass active = false for an object whose components need references set first, and activate
    // it once they are in place.
    EngineObject& Make(Scene& scene, const char* name, EngineObject* parent, Vector2 at, Vector2 size,
                       bool active = true) {
        EngineObject& o = scene.CreateObject(name, parent, active);
        o.Transform().anchoredPosition = at;
        o.Transform().sizeDelta = size;
        return o;
    }

    explicit TableScene(Engine& engine) {
        Scene& scene = engine.GetScene();
        EngineObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        EngineObject& felt = scene.CreateObject("Felt", &canvas);
        felt.Transform().Stretch();
        felt.AddComponent<Image>().color = Felt;

        // Seats: slot 0 at the bottom, then counter-clockwise.
        const Vector2 seatAt[4] = {{0, -380}, {200, 0}, {0, 380}, {-200, 0}};
        EngineObject& seats = Make(scene, "Seats", &canvas, {}, {Width, Height});
        EngineObject& h = Make(scene, "Handler", &canvas, {}, {10, 10}, false);
        handler = &h.AddComponent<UITrixPlayerHandler>();
        for (int i = 0; i < 4; ++i) {
            EngineObject& s = Make(scene, "Seat", &seats, seatAt[i], {100, 100}, false);
            auto& seat = s.AddComponent<UITrixPlayer>();
            EngineObject& rect = Make(scene, "PlayerRect", &s, {}, {80, 80});
            rect.AddComponent<Image>().color = SeatColour;
            seat.playerRect = MakeWeak(&rect);
            seat.cardsRect = MakeWeak(&Make(scene, "Cards", &s, {}, {80, 80}));
            // A child at the centre of the seat's rectangle, 30 wide within 80. The same point
            // therefore shows KingColour when the marker is on and SeatColour when it is off.
            EngineObject& king = Make(scene, "King", &rect, {0, 0}, {30, 30}, false);
            seat.kingIndicator = MakeWeak(&king.AddComponent<Image>());
            king.GetComponent<Image>()->color = KingColour;
            s.SetActive(true);
            handler->trixUIPlayers.push_back(MakeWeak(&seat));
        }
        h.SetActive(true);
        config = &scene.CreateObject("Config", &canvas).AddComponent<UITrixPlayerConfig>();
        std::vector<Player*> players;
        for (int i = 0; i < 4; ++i) {
            game.Seat(i)->nextPlayer = game.Seat((i + 1) % 4);
            players.push_back(game.Seat(i));
        }
        // Making seat 2 local puts it in slot 0 at the bottom and seat 3 in slot 1 on the right.
        // The king is shown after that, so the marker belongs on slot 1.
        game.Seat(2)->type = PlayerType::Local;
        handler->Initialize(players, false, *config, nullptr, {});
        handler->UpdatePlayer(game.Seat(2));
        handler->ShowKingIndicator(game.Seat(3));

        // The pile with its hearts column a little above the centre.
        EngineObject& p = Make(scene, "Pile", &canvas, {0, 40}, {300, 300});
        pile = &p.AddComponent<UITrixPile>();
        // Column centres lie at x = -100, -40, 20 and 80, edge to edge at a width of 60. The
        // hearts go to column 0.
        for (int i = 0; i < 4; ++i) {
            EngineObject& col =
                Make(scene, "Column", &p, {-100.0f + 60.0f * static_cast<float>(i), 60}, {60, 80});
            pile->trixPile.piles[static_cast<std::size_t>(i)].pileTransform = MakeWeak(&col);
        }
        EngineObject& deckObject = Make(scene, "Deck", &canvas, {}, {10, 10});
        auto& deck = deckObject.AddComponent<UIDeck>();
        // A legal order of play in Trix: the jack opens the column and each later card adjoins one
        // already there. It differs from the order in the column, so the pile has to sort the
        // cards itself.
        for (CardRank r : {CardRank::Jack, CardRank::Queen, CardRank::Num10, CardRank::King}) {
            UICardWidget& c = deck.GetUICard(Card(r, CardSuit::Hearts));
            c.SetColor(Color{1, 1, 1, 1});
            pile->AddCard(c, (*handler)[1], 2, false, false, true);
            column.push_back(&c);
        }
        // Done after the last AddCard, so that these sizes are the ones drawn. The sampling points
        // in Measure count on the height of 50.
        for (UICardWidget* c : column) c->Transform().sizeDelta = {40, 50};

        // The score pad at the top left: rows grey, separators with a red crown.
        EngineObject& padObject = Make(scene, "ScorePad", &canvas, {-150, 300}, {200, 300}, false);
        padObject.AddComponent<CanvasGroup>();
        pad = &padObject.AddComponent<TrixScorePad>();
        EngineObject& scores = Make(scene, "Scores", &padObject, {}, {200, 300});
        auto& list = scores.AddComponent<VerticalLayoutGroup>();
        // The list sets the size of its rows, taking the height from a row's LayoutElement, 40 for
        // the score row below.
        list.childControlHeight = true;
        list.childControlWidth = true;
        pad->scoresParent = MakeWeak(&scores);
        pad->playersParent = MakeWeak(&Make(scene, "Players", &padObject, {0, 200}, {200, 40}));
        pad->totalsParent = MakeWeak(&Make(scene, "Totals", &padObject, {0, -200}, {200, 40}));
        // Inactive, so the templates under it are not drawn themselves, though they are active and
        // their copies show under an active parent.
        EngineObject& templates = Make(scene, "Templates", &canvas, {}, {10, 10}, false);
        EngineObject& kingdom = Make(scene, "Kingdom", &templates, {}, {200, 40});
        auto& kc = kingdom.AddComponent<TrixScoreKingdomCell>();
        kc.layoutElement = MakeWeak(&kingdom.AddComponent<LayoutElement>());
        EngineObject& crown = Make(scene, "Crown", &kingdom, {}, {16, 16});
        crown.AddComponent<Image>().color = CrownColour;
        kc.crownRect = MakeWeak(&crown);
        pad->scoreKingdomTemplate = MakeWeak(&kc);
        EngineObject& row = Make(scene, "Row", &templates, {}, {200, 40});
        row.AddComponent<Image>().color = RowColour;
        auto& cell = row.AddComponent<TrixScoreCell>();
        cell.pivotOfCalls = MakeWeak(&Make(scene, "Calls", &row, {}, {10, 10}));
        row.AddComponent<LayoutElement>().preferredHeight = 40;
        EngineObject& header = Make(scene, "Header", &templates, {}, {200, 40});
        header.AddComponent<TrixScorePlayersView>();
        EngineObject& totals = Make(scene, "TotalsRow", &templates, {}, {200, 40});
        totals.AddComponent<TrixScoreTotalsView>();
        EngineObject& mini = Make(scene, "Mini", &templates, {}, {10, 10});
        // One empty object serves for the five mini cards, as their look is not checked.
        for (auto* m : {&pad->miniCardKing, &pad->miniCardQueens, &pad->miniCardDiamonds, &pad->miniCardEats,
                        &pad->miniCardTrix})
            *m = MakeWeak(&mini);
        auto& assets = Make(scene, "Assets", &canvas, {}, {10, 10}).AddComponent<TrixGameAssets>();
        // The solo set is the one filled, in line with the team flag of false passed to Initialize
        // above.
        assets.soloModeAssets.scoreCell = MakeWeak(&row);
        assets.soloModeAssets.scorePlayersView = MakeWeak(&header);
        assets.soloModeAssets.scoreTotalsView = MakeWeak(&totals);
        pad->gameAssets = MakeWeak(&assets);
        padObject.SetActive(true);
        // One deal with seat 3 as king, the seat that also carries the marker. Seat 1 scores 75
        // and the others 0, and the detail map repeats the same number.
        for (int s = 0; s < 4; ++s) {
            ScoreDetailMap first{{ScoreDetails::KingIndex, 3},
                                 {ScoreDetails::RoundScore, s == 1 ? 75 : 0},
                                 {ScoreDetails::DomainK, 1}};
            game.Seat(s)->scores.AddProcessedScores(s == 1 ? 75 : 0, first);
        }
        // Comes after the scores and the asset references, because the pad builds its cells from
        // them and Measure needs a kingdom cell and a live cell.
        pad->ShowScorePad(game, {});
    }
    void Settle(Engine& engine) {
        for (int i = 0; i < 12; ++i) engine.Tick();
    }
};

struct Points {
    Vector2 kingMarker;        // the king marker of seat 3, shown in slot 1
    Vector2 emptySlot0Marker;  // where slot 0's marker would be (the local seat is no king)
    std::vector<Vector2> columnCards;
    Vector2 aboveColumn;
    Vector2 crown;
    Vector2 row;
};

// Expects a settled scene with cards in column 0 and at least one cell of each kind; at(0) throws
// if the pad has none. The result holds coordinates and no pointers, so it outlives the engine it
// came from.
Points Measure(TableScene& t) {
    Points p;
    // Indexed by seat: seat 3 yields the widget in slot 1.
    p.kingMarker = (*t.handler)[3]->kingIndicator->Transform().WorldPosition();
    p.emptySlot0Marker = t.handler->LocalPlayer()->playerViewRect()->Transform().WorldPosition();
    // In column order: king, queen, jack, ten.
    const auto& hearts = t.pile->trixPile.piles[0].cardPlays.cards;
    for (UICardWidget* c : hearts) p.columnCards.push_back(c->Transform().WorldPosition());
    // Half of a card's height of 50 is 25, so 40 above the top card's centre is 15 clear of its
    // edge.
    p.aboveColumn = hearts.front()->Transform().WorldPosition() + Vector2{0, 40};
    p.crown = t.pad->KingdomCells().at(0)->crownRect->Transform().WorldPosition();
    // Half the row's width is 100, so 60 to the left is still on the row but away from its middle.
    p.row = t.pad->LiveCells().at(0)->Transform().WorldPosition() + Vector2{-60, 0};
    return p;
}

Points HeadlessPoints() {
    HeadlessSession session(0.2);
    session.Platform().SetScreen(ScreenMetrics::Of(Width, Height));
    TableScene table(session.engine);
    table.Settle(session.engine);
    return Measure(table);
}

// Colours are packed as red, green, blue, alpha from the top byte down: 0x334CCCFF with shift 16
// gives 0x4C, or 76.
int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// Allows a difference of 6 in 255 per channel for blending and rounding: white passes from 249 up.
// Alpha is not compared.
void ExpectColour(std::uint32_t rgba, Color c, const std::string& what) {
    EXPECT_NEAR(Channel(rgba, 24), std::lround(c.r * 255), 6) << what;
    EXPECT_NEAR(Channel(rgba, 16), std::lround(c.g * 255), 6) << what;
    EXPECT_NEAR(Channel(rgba, 8), std::lround(c.b * 255), 6) << what;
}

TEST(TableWindowTest, SeatsTheTrixLayoutAndTheScorePadAreDrawnWhereTheHeadlessLayoutPutThem) {
    RegisterAllTypes();
    const Points points = HeadlessPoints();
    // An assertion and not an expectation, because the lines below index the cards up to 3.
    ASSERT_EQ(points.columnCards.size(), 4u);
    // King 0, queen -62, jack -68, ten -74 in the column: the top card stands apart.
    EXPECT_NEAR(points.columnCards[0].y - points.columnCards[1].y, 62, 0.5f);
    // Queen to ten: -62 - (-74) = 12, two steps of 6.
    EXPECT_NEAR(points.columnCards[1].y - points.columnCards[3].y, 12, 0.5f);
    // SDL picks its drivers when it initialises, so both variables must be set before the platform
    // is created. The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp overwrites the XXXXXX in place, hence a writable string, and creates a folder of its
    // own for this run.
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-board-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"table", Width, Height, true, true});
        // Taken before the pointer is moved into the options. The engine owns the platform from
        // then on, so this pointer and the lambda below are valid only inside this block.
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(0.2);
        o.dataFolder = folder;
        o.assetsFolder = std::filesystem::path(OUDIRO_ASSETS_DIR);
        Engine engine(std::move(o));
        // Declared after the engine and so destroyed before it.
        TableScene table(engine);
        table.Settle(engine);
        const Points windowed = Measure(table);
        // The marker's position must match exactly; the other points are compared through the
        // pixels drawn there.
        EXPECT_EQ(windowed.kingMarker, points.kingMarker);
        auto at = [&](Vector2 v) {
            return platform->PixelAt(static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)));
        };
        ExpectColour(at(points.kingMarker), KingColour, "king marker on slot 1 (seat 3)");
        ExpectColour(at(points.emptySlot0Marker), SeatColour, "the local seat without a marker");
        // The points lie 4 above the card centres, well within the half height of 25. The cards
        // were set to plain white, so their faces appear untinted.
        for (std::size_t k = 0; k < points.columnCards.size(); ++k)
            ExpectColour(at(points.columnCards[k] + Vector2{0, 4}), Color{1, 1, 1, 1},
                         "card " + std::to_string(k));
        ExpectColour(at(points.aboveColumn), Felt, "felt above the column");
        ExpectColour(at(points.crown), CrownColour, "the kingdom's crown");
        ExpectColour(at(points.row), RowColour, "the deal's row");
    }
    // The engine uses this folder for its data, so it is deleted after the block has destroyed the
    // engine.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
