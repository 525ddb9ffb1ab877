/*
 * Builds a score pad from small hand-made templates, adds deals to the fixture's game and checks
 * what the pad then displays. The usual path is deals first, then ShowPad, then reading back row
 * labels, mini cards, kingdom separators, crowns and totals. Columns are not in seat order: they
 * follow the players' totals from lowest to highest, and in a team game partners stand together,
 * so expected rows must be worked out from the totals first. A second, smaller suite opens the
 * shipped template instead and fills it the same way.
 */
#include "table/TrixScorePad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "table/ScoreSheetFixture.h"
#include "table/TrixGameAssets.h"

namespace oudiro::testsupport {
namespace {

// Gives each test a wired pad that has not been shown yet. Rows come from what the game holds when
// ShowPad runs, so a deal or option changed afterwards needs another ShowPad before it can be
// checked.
class TrixScorePadTest : public ScoreSheetTest {
protected:
    TrixScorePad* pad = nullptr;
    TrixGameAssets* assets = nullptr;
    // Kept apart from the pad so that a test can read the order in which separators and deal rows
    // lie under their common parent.
    EngineObject* scores = nullptr;
    // Counts calls of the callback handed to ShowScorePad, which is how a test sees that a detail
    // button asked for its round summary.
    int summariesAsked = 0;

    TrixScorePadTest() {
        EngineObject& root = Make("ScorePad", nullptr, {0, 0}, {900, 1400}, false);
        root.AddComponent<CanvasGroup>();
        pad = &root.AddComponent<TrixScorePad>();
        // The slide test hides the pad and shows it again, so the object has to outlive Hide.
        pad->destroyAfterHiding = false;
        pad->playersParent = MakeWeak(&Make("Players", &root, {0, 600}));
        scores = &Make("Scores", &root, {0, 0}, {800, 1000});
        pad->scoresParent = MakeWeak(scores);
        pad->totalsParent = MakeWeak(&Make("TotalsRow", &root, {0, -600}));

        // The separator that opens a kingdom. Its crown is a child with its own rect, so it can be
        // moved to the king's column without moving the separator.
        EngineObject& kingdom = Make("Kingdom", &templates, {}, {800, 50});
        auto& kc = kingdom.AddComponent<TrixScoreKingdomCell>();
        kc.crownRect = MakeWeak(&Make("Crown", &kingdom, {0, 0}, {40, 40}));
        kc.layoutElement = MakeWeak(&kingdom.AddComponent<LayoutElement>());
        pad->scoreKingdomTemplate = MakeWeak(&kc);
        pad->miniCardKing = MakeWeak(&Make("MiniK", &templates));
        pad->miniCardQueens = MakeWeak(&Make("MiniQ", &templates));
        pad->miniCardDiamonds = MakeWeak(&Make("MiniD", &templates));
        pad->miniCardEats = MakeWeak(&Make("MiniE", &templates));
        pad->miniCardTrix = MakeWeak(&Make("MiniT", &templates));

        EngineObject& row = Make("Row", &templates, {}, {800, 70});
        auto& cell = row.AddComponent<TrixScoreCell>();
        // Labels stand at x -300, -100, 100 and 300, one per column. The first of these is the
        // -300 that the local player's marker is later checked against.
        for (int i = 0; i < 4; ++i)
            cell.roundScoreLabels.push_back(MakeWeak(
                &MakeText("Score" + std::to_string(i), &row, {-300.0f + 200.0f * static_cast<float>(i), 0})));
        cell.pivotOfCalls = MakeWeak(&Make("Calls", &row));
        cell.localPlayerScoreIndicator = MakeWeak(&Make("Local", &row, {0, -20}));
        cell.detailButton = MakeWeak(&MakeButton("Detail", &row, {350, 0}));

        EngineObject& a = Make("Assets", nullptr);
        assets = &a.AddComponent<TrixGameAssets>();
        // Solo and team mode use the same row template but get a header each, because
        // MakeHeaderTemplate runs once per pass.
        for (TrixModeAssets* m : {&assets->soloModeAssets, &assets->teamModeAssets}) {
            m->scorePlayersView = MakeWeak(&MakeHeaderTemplate(templates).Object());
            m->scoreCell = MakeWeak(&row);
        }
        // The totals differ by mode: four labels for single players, two for the sides of a team
        // game.
        assets->soloModeAssets.scoreTotalsView = MakeWeak(&MakeTotalsTemplate(templates, 4).Object());
        assets->teamModeAssets.scoreTotalsView = MakeWeak(&MakeTotalsTemplate(templates, 2).Object());
        pad->gameAssets = MakeWeak(assets);
        // Activation comes last, after the parents, templates and assets are assigned, so nothing
        // that runs on activation meets a reference still unset.
        root.SetActive(true);
    }

    // The callback returns null, so a test that presses a detail button exercises the request for
    // a summary but gets no summary view back.
    void ShowPad() {
        pad->ShowScorePad(game, [this]() -> TrixRoundOverView* {
            ++summariesAsked;
            return nullptr;
        });
    }
    // Three deals: two of seat 0's kingdom (King; Queens with Diamonds), one of seat 1's (Trix).
    void ThreeDeals() {
        // The scores are listed by seat, not by column. Seat 0, for example, collects 0, 25 and
        // -200 over the three deals, which makes -175.
        AddDeal(0, {ScoreDetails::DomainK}, {0, 75, 0, 0});
        AddDeal(0, {ScoreDetails::DomainQ, ScoreDetails::DomainD}, {25, 0, 50, 10});
        AddDeal(1, {ScoreDetails::DomainT}, {-200, -150, -100, -50});
        game.kingdom.King = game.Seat(1);
    }
    // Entries come in column order, left to right. An index past the last row throws from at() and
    // fails the test instead of reading beyond the list.
    std::vector<std::string> RowTexts(std::size_t r) const {
        return Texts(pad->LiveCells().at(r)->roundScoreLabels);
    }
    // Lists the mini cards of one row in child order. They are instances of the templates, so
    // their names carry the "(Clone)" ending.
    std::vector<std::string> Calls(std::size_t r) const {
        std::vector<std::string> out;
        for (EngineObject* c : pad->LiveCells().at(r)->pivotOfCalls->Children()) out.push_back(c->Name());
        return out;
    }
};

// With no deals there is nothing to sort or separate, yet the totals must read 0 rather than stay
// blank, and the header must already mark a king.
TEST_F(TrixScorePadTest, BeforeTheFirstDealOnlyTheHeaderAndTotalsShow) {
    ShowPad();
    EXPECT_TRUE(pad->LiveCells().empty());
    EXPECT_TRUE(pad->KingdomCells().empty());
    ASSERT_NE(pad->TotalsView(), nullptr);
    EXPECT_EQ(Texts(pad->TotalsView()->totalLabels), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_TRUE(pad->PlayersView()->kingCrown->ActiveSelf());
}

// The totals here rise with the seat number, so column and seat coincide and the rows can be
// compared directly with the numbers in ThreeDeals.
TEST_F(TrixScorePadTest, ColumnsFollowTheTotalsWithRowsSeparatorsAndMiniCards) {
    ThreeDeals();
    ShowPad();
    // Totals: seat 0 -175, seat 1 -75, seat 2 -50, seat 3 -40.
    EXPECT_EQ(Texts(pad->TotalsView()->totalLabels), (std::vector<std::string>{"-175", "-75", "-50", "-40"}));
    ASSERT_EQ(pad->LiveCells().size(), 3u);
    EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"0", "75", "0", "0"}));
    EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"-200", "-150", "-100", "-50"}));
    EXPECT_EQ(Calls(0), std::vector<std::string>{"MiniK(Clone)"});
    EXPECT_EQ(Calls(1), (std::vector<std::string>{"MiniQ(Clone)", "MiniD(Clone)"}));

    ASSERT_EQ(pad->KingdomCells().size(), 2u);
    TrixScoreKingdomCell& first = *pad->KingdomCells()[0];
    TrixScoreKingdomCell& second = *pad->KingdomCells()[1];
    EXPECT_FLOAT_EQ(first.layoutElement->preferredHeight, 52.3f);
    EXPECT_FLOAT_EQ(second.layoutElement->preferredHeight, 68.3f);
    // The crown is placed by anchor, at 0.2 times the column counted from one: column 0 gives 0.2
    // and column 1 gives 0.4. The team test adds column 2 at 0.6.
    EXPECT_FLOAT_EQ(first.crownRect->Transform().anchorMin.x, 0.2f);
    EXPECT_FLOAT_EQ(second.crownRect->Transform().anchorMax.x, 0.4f);
    // Separator, deal, deal, separator, deal.
    const std::vector<EngineObject*> order = scores->Children();
    // Two separators and three deal rows. The first two deals share a king and so share one
    // separator.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], &first.Object());
    EXPECT_EQ(order[1], &pad->LiveCells()[0]->Object());
    EXPECT_EQ(order[3], &second.Object());

    // The local player's marker sits under column 0; the header's crown over the current king.
    EXPECT_FLOAT_EQ(pad->LiveCells()[1]->localPlayerScoreIndicator->Transform().anchoredPosition.x, -300);
    // The crown is moved under the same parent as the king's avatar. Index 1 is a column, which
    // here is also seat 1, the king set by ThreeDeals.
    EXPECT_EQ(pad->PlayersView()->kingCrown->Parent(),
              pad->PlayersView()->playerViews[1].avatar->Object().Parent());

    // A count of one after both the showing and the press means that filling the rows asked for no
    // summary; only the button did.
    pad->LiveCells()[2]->OnDetailButton();
    EXPECT_EQ(summariesAsked, 1);
    // A domain without a mini card must raise an error, not hand back an empty template.
    EXPECT_THROW(pad->GetDomainMiniCardTemplate(static_cast<Domains>(9)), std::invalid_argument);
}

// One unscored deal hides the crowns of earlier kingdoms too, including seat 0's, whose deals have
// scores.
TEST_F(TrixScorePadTest, EveryCrownHidesWhileTheLatestDealScoresAreAllZero) {
    ThreeDeals();
    AddDeal(1, {ScoreDetails::DomainE}, {0, 0, 0, 0});
    ShowPad();
    for (TrixScoreKingdomCell* k : pad->KingdomCells()) EXPECT_FALSE(k->crownRect->ActiveSelf());
    // The deal gets scored: the crowns come back at the next showing, rows recycled.
    const std::vector<TrixScoreCell*> before = pad->LiveCells();
    // Overwrites the zeros of the last deal in place. A single score other than zero, seat 2's 15,
    // is enough to count the deal as scored.
    for (int s = 0; s < 4; ++s) {
        auto& entry = game.Seat(s)->scores.scoreDetails.back();
        entry.insert_or_assign(ScoreDetails::RoundScore, s == 2 ? 15 : 0);
    }
    ShowPad();
    for (TrixScoreKingdomCell* k : pad->KingdomCells()) EXPECT_TRUE(k->crownRect->ActiveSelf());
    ASSERT_EQ(pad->LiveCells().size(), before.size());
    // Rows are reused last in, first out: with four rows, new row 0 is old row 3 and new row 3 is
    // old row 0. The list from before was copied because showing again refills the pad's own.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(pad->LiveCells()[i], before[before.size() - 1 - i]);
    // By that reversal the last row is the one that held the King card of the first deal, so a
    // leftover MiniK would show up here.
    EXPECT_EQ(Calls(3), std::vector<std::string>{"MiniE(Clone)"})
        << "a recycled row loses its old mini cards";
}

// The deal is added with -1 in place of a king's seat. Without a king there is no kingdom to open,
// but the deal still gets its row.
TEST_F(TrixScorePadTest, TheSuperStyleHasNoCrownAndNoSeparator) {
    game.options.isFastTrixEnabled = true;
    AddDeal(-1, {ScoreDetails::DomainQ}, {25, 50, 0, 0});
    ShowPad();
    EXPECT_FALSE(pad->PlayersView()->kingCrown->ActiveSelf());
    EXPECT_TRUE(pad->KingdomCells().empty());
    EXPECT_EQ(pad->LiveCells().size(), 1u);
}

// Only the displayed sign changes. Columns are still ordered by the raw totals, -200, -100, -75,
// -50, so the flipped totals run from highest to lowest, and a zero stays "0" without a minus
// sign.
TEST_F(TrixScorePadTest, GoodScoresAsPlusFlipEveryNumber) {
    Preferences::Instance().preferGoodPlusScore = true;
    AddDeal(0, {ScoreDetails::DomainK}, {0, 75, 0, 0});
    AddDeal(0, {ScoreDetails::DomainT}, {-200, -150, -100, -50});
    ShowPad();
    // Totals seat 0 -200, seat 1 -75, seat 2 -100, seat 3 -50: columns seat 0, 2, 1, 3.
    EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"0", "0", "-75", "0"}));
    EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"200", "100", "150", "50"}));
    EXPECT_EQ(Texts(pad->TotalsView()->totalLabels), (std::vector<std::string>{"200", "100", "75", "50"}));
}

// Seats 0 and 2 take the first two columns and seats 1 and 3 the last two. In the first deal seat
// 1's 75 therefore appears in the third column.
TEST_F(TrixScorePadTest, ATeamGameSeatsPartnersSideBySideAndTotalsTheSides) {
    game.options.isTeamGame = true;
    ThreeDeals();
    ShowPad();
    // Team 0 (seats 0, 2): -225; team 1 (seats 1, 3): -115.
    EXPECT_EQ(Texts(pad->TotalsView()->totalLabels), (std::vector<std::string>{"-225", "-115"}));
    EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"0", "0", "75", "0"}));
    // Columns seat 0, 2, 1, 3: seat 0's crown (column 0) leans right, seat 1's sits over column 2.
    EXPECT_FLOAT_EQ(pad->KingdomCells()[0]->crownRect->Transform().anchoredPosition.x, 5);
    EXPECT_FLOAT_EQ(pad->KingdomCells()[1]->crownRect->Transform().anchorMin.x, 0.6f);
    TrixScoreKingdomCell& k = *pad->KingdomCells()[1];
    // No deal here has its king in the last column, so the index is set by hand. The outer columns
    // shift the crown inwards, by 5 at column 0 and by -5 at column 3.
    k.SetKingIndex(3, true);
    EXPECT_FLOAT_EQ(k.crownRect->Transform().anchoredPosition.x, -5);
}

// The pad rests at y 10, enters from at most 50 below it and leaves to 50 above it, at 60. If Show
// read the resting place again after Hide, the second showing would end at 60 instead of 10.
TEST_F(TrixScorePadTest, ShowingSlidesUpIntoPlaceAndHidingSlidesOnUp) {
    // Must be set before the first Show, which is when the resting place is read.
    pad->Transform().anchoredPosition = {0, 10};
    pad->Show();
    Step();
    EXPECT_LT(pad->Transform().anchoredPosition.y, 10);
    EXPECT_GE(pad->Transform().anchoredPosition.y, -40);
    // Three frames of 0.1 s give each slide time to finish, so end positions can be compared
    // exactly.
    session.clock.SetDeltaTime(0.1);
    Step(3);
    EXPECT_FLOAT_EQ(pad->Transform().anchoredPosition.y, 10);
    pad->Hide();
    Step(3);
    EXPECT_FLOAT_EQ(pad->Transform().anchoredPosition.y, 60);
    pad->Show();
    Step(3);
    EXPECT_FLOAT_EQ(pad->Transform().anchoredPosition.y, 10) << "the resting place is read once";
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// The shipped pad template, filled from a hand-made sheet.
class TrixScorePadTemplateTest : public ScoreSheetTest {};

// Totals by seat are 25, 75, 50 and 15, so the columns hold seats 3, 0, 2, 1 and the second header
// view belongs to Seat0. Both deals have the same king, hence a single separator for two rows.
TEST_F(TrixScorePadTemplateTest, TheShippedTemplateFillsFromTheScores) {
    // The search path has to be in place before Instantiate, which looks up the template by its
    // relative path.
    engine.Resources().SetSearchPath(Engine::ResourceSearchPath(std::filesystem::path(OUDIRO_DATA_DIR),
                                                                std::filesystem::path(OUDIRO_ASSETS_DIR)));
    EngineObject* root = engine.Templates().Instantiate("ui/table/TrixScorePad.json", &canvas);
    ASSERT_NE(root, nullptr);
    // An empty report list means the template opened without complaint; a non-null root alone
    // would not show that.
    EXPECT_TRUE(engine.Templates().Reports().empty());
    auto* pad = root->GetComponent<TrixScorePad>();
    ASSERT_NE(pad, nullptr);
    AddDeal(0, {ScoreDetails::DomainK}, {0, 75, 0, 0});
    AddDeal(0, {ScoreDetails::DomainQ, ScoreDetails::DomainE}, {25, 0, 50, 15});
    pad->ShowScorePad(game, {});
    ASSERT_EQ(pad->LiveCells().size(), 2u);
    EXPECT_EQ(pad->KingdomCells().size(), 1u);
    EXPECT_EQ(pad->LiveCells()[1]->pivotOfCalls->ChildCount(), 2u);
    EXPECT_EQ(Texts(pad->TotalsView()->totalLabels), (std::vector<std::string>{"15", "25", "50", "75"}));
    EXPECT_EQ(pad->PlayersView()->playerViews[1].nameLabel->GetText(), "Seat0");
    EXPECT_NE(pad->PlayersView()->playerViews[1].avatar->sprite, nullptr) << "the character's face";
}

}  // namespace
}  // namespace oudiro::testsupport
