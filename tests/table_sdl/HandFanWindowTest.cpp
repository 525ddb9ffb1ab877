#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "../engine_sdl/WindowedEngine.h"
#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "table/TrixTableTestDriver.h"
#include "table/UICardWidget.h"
#include "table/UIDeck.h"
#include "table/UITrixCardLayout.h"

// The offscreen drivers keep allocations of their own until the process ends; the table's leaks
// are checked by the headless suite.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
constexpr Color Felt{0.1f, 0.35f, 0.2f, 1};

// A 13-card local hand with its seventh card raised, on a felt background: the same scene for
// the headless and the windowed engine.
struct FanScene {
    std::unique_ptr<UITrixCardLayout> hand;
    std::vector<UICardWidget*> cards;

    explicit FanScene(Engine& engine) {
        Scene& scene = engine.GetScene();
        EngineObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        EngineObject& felt = scene.CreateObject("Felt", &canvas);
        felt.Transform().Stretch();
        felt.AddComponent<Image>().color = Felt;
        EngineObject& deckObject = scene.CreateObject("Deck", &canvas);
        auto& deck = deckObject.AddComponent<UIDeck>();
        EngineObject& area = scene.CreateObject("Hand", &canvas);
        area.Transform().SetLocalPosition({0, -250});
        UICardLayoutSettings s;
        s._anchorY = -1200;
        s._cardSize = {80, 120};
        s.cardSpacing = 3;
        s.defaultCardHeight = 40;
        s.cardSpreadFactor = 4;
        hand = std::make_unique<UITrixCardLayout>(area.Transform(), nullptr, s, nullptr);
        std::vector<Card> values;
        for (int r = 0; r < 13; ++r) values.push_back(Card(static_cast<CardRank>(r), CardSuit::Spades));
        cards = deck.GetUICards({270, 100}, values);
        hand->AddCards(cards, true, false);
        hand->selectedCardIndex = 6;
        // Every card bright at once (no colour tween to wait for).
        for (UICardWidget* c : cards) c->SetColor(Color{1, 1, 1, 1});
    }
    void Settle(Engine& engine) {
        for (int i = 0; i < 3; ++i) {
            hand->UpdateLayout(true);
            engine.Tick();
        }
    }
};

struct Points {
    Vector2 raisedTop;     // just inside the raised card's top edge
    Vector2 raisedCentre;  // its centre
    Vector2 above;         // over the felt, above the fan
};

Points HeadlessPoints() {
    HeadlessSession session(0.2);
    session.Platform().SetScreen(ScreenMetrics::Of(Width, Height));
    FanScene fan(session.engine);
    fan.Settle(session.engine);
    const RectTransform& rt = fan.cards[6]->Transform();
    Vector2 corners[4];
    rt.WorldCorners(corners);
    const Vector2 topMid = (corners[2] + corners[3]) * 0.5f;
    const Vector2 centre = rt.WorldPosition();
    const Vector2 inward = (centre - topMid) / (centre - topMid).Magnitude();
    return {topMid + inward * 8, centre, {centre.x, centre.y + 200}};
}

int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

void ExpectColour(std::uint32_t rgba, Color c, const char* what) {
    EXPECT_NEAR(Channel(rgba, 24), std::lround(c.r * 255), 6) << what;
    EXPECT_NEAR(Channel(rgba, 16), std::lround(c.g * 255), 6) << what;
    EXPECT_NEAR(Channel(rgba, 8), std::lround(c.b * 255), 6) << what;
}

TEST(HandFanWindowTest, TheRaisedCardIsDrawnWhereTheHeadlessLayoutPutIt) {
    RegisterAllTypes();
    const Points points = HeadlessPoints();
    // Raised by 40: without the raise the point near its top would show the felt.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-table-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"table", Width, Height, true, true});
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(0.2);
        o.dataFolder = folder;
        o.assetsFolder = std::filesystem::path(OUDIRO_ASSETS_DIR);
        Engine engine(std::move(o));
        FanScene fan(engine);
        fan.Settle(engine);
        auto at = [&](Vector2 v) {
            return platform->PixelAt(static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)));
        };
        ExpectColour(at(points.raisedTop), Color{1, 1, 1, 1}, "top of the raised card");
        ExpectColour(at(points.raisedCentre), Color{1, 1, 1, 1}, "centre of the raised card");
        ExpectColour(at(points.above), Felt, "felt above the fan");
        fan.hand->selectedCardIndex = -1;
        fan.Settle(engine);
        ExpectColour(at(points.raisedTop), Felt, "the same point once the card is lowered");
    }
    std::filesystem::remove_all(folder);
}

// The shipped test table in the half-size window (the layout is 1080 wide): the local hand of 13
// cards fits between the window's edges, at rest and with the second card selected (the first
// one spread towards the edge). The outer corner of each end card lies inside the window and is
// drawn in the card's colours, not the felt's.
TEST(HandFanWindowTest, AThirteenCardHandFitsTheHalfSizeWindow) {
    RegisterAllTypes();
    WindowedEngine w;
    w.engine->Resources().SetSearchPath(Engine::ResourceSearchPath(
        std::filesystem::path(OUDIRO_TEST_DIR "/../../data"), std::filesystem::path(OUDIRO_ASSETS_DIR)));
    EngineObject* table = w.engine->Templates().Instantiate("ui/table/TableTest.json");
    ASSERT_NE(table, nullptr);
    auto settle = [&] {
        for (int i = 0; i < 120; ++i) w.engine->Tick();
    };
    settle();
    UITrixCardLayout* hand = table->GetComponent<TrixTableTestDriver>()->LocalHand();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->uicards().size(), 13u);
    const std::string shots = std::filesystem::temp_directory_path().string();
    for (int selected : {-1, 1, 11}) {
        SCOPED_TRACE(selected);
        hand->selectedCardIndex = selected;
        settle();
        w.platform->SaveScreenshot(shots + "/oudiro-hand-fit-" + std::to_string(selected + 1) + ".png");
        for (UICardWidget* end : {hand->uicards().front(), hand->uicards().back()}) {
            Vector2 corners[4];
            end->Transform().WorldCorners(corners);
            const bool left = end == hand->uicards().front();
            Vector2 outer = corners[0];
            for (const Vector2& c : corners)
                if (left ? c.x < outer.x : c.x > outer.x) outer = c;
            EXPECT_GE(outer.x, 0) << (left ? "the first card" : "the last card");
            EXPECT_LT(outer.x, Width) << (left ? "the first card" : "the last card");
            // A little inside the corner, past the card's rounded edge.
            const Vector2 centre = end->Transform().WorldPosition();
            const Vector2 inside = outer + (centre - outer) / (centre - outer).Magnitude() * 10;
            const std::uint32_t px = w.At(inside);
            EXPECT_GT(Channel(px, 24) + Channel(px, 8), 300)
                << (left ? "the first card" : "the last card") << " drawn at " << inside.x << "," << inside.y;
        }
    }
}

}  // namespace
}  // namespace oudiro
