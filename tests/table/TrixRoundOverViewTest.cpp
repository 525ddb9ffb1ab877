/*
 * Feeds hand-written deals to the deal summary and the match summary, then checks which rows show,
 * in what order and with which texts and signs. The fixture builds the rows hidden, wakes the view
 * and initializes it before any deal exists; a test then adds deals and asks for a round by index
 * or for the last one. Columns are not seats: they run from the lowest total to the highest, so an
 * expected value has to be moved from its seat to its column. A second fixture opens both screens
 * from the shipped templates.
 */
#include "table/TrixRoundOverView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "table/ScoreSheetFixture.h"
#include "table/TrixMatchSummaryPopup.h"

namespace oudiro::testsupport {
namespace {

class TrixRoundOverViewTest : public ScoreSheetTest {
protected:
    TrixRoundOverView* view = nullptr;
    EngineObject* rows = nullptr;
    EngineObject* content = nullptr;

    TrixRoundOverViewTest() {
        EngineObject& root = Make("RoundOver", nullptr, {0, 0}, {900, 1200}, false);
        root.AddComponent<CanvasGroup>();
        view = &root.AddComponent<TrixRoundOverView>();
        // Lets the view survive hiding, so that the closing test can inspect it and show it again.
        view->destroyAfterHiding = false;
        view->playersView = MakeWeak(&MakeHeaderTemplate(root));
        view->totalsRoot = MakeWeak(&Make("TotalsRoot", &root, {0, -500}));
        view->soloTotalsTemplate = MakeWeak(&MakeTotalsTemplate(templates, 4));
        // Two labels, one per team, where the solo template above has four.
        view->teamTotalsTemplate = MakeWeak(&MakeTotalsTemplate(templates, 2));
        content = &Make("Content", &root, {0, 0}, {900, 100});
        // This object's height is read back to see how the view grows with its rows.
        view->resizableContentRect = MakeWeak(content);
        rows = &Make("Rows", content);
        // Each row: its picture as root, one hidden container per column.
        auto row = [&](TrixRoundOverView::Row& r, const char* name, auto&& fillColumn) {
            // Rows and columns start inactive, so an active one was turned on by the summary.
            EngineObject& o = Make(name, rows, {}, {800, 70}, false);
            r.backgroundImage = MakeWeak(&o.AddComponent<Image>());
            for (int i = 0; i < 4; ++i) {
                EngineObject& column = Make("Column" + std::to_string(i), &o, {}, {100, 70}, false);
                r.playerRoots.push_back(MakeWeak(&column));
                // Runs once per column in order, so entry i of each indicator list belongs to
                // column i.
                fillColumn(column);
            }
        };
        // The label sits in a hidden box of its own. The view shows or hides the box, and the
        // Shown helpers below therefore look at the parent and not at the label.
        auto hiddenText = [&](EngineObject& parent, const char* name) {
            EngineObject& box = Make(std::string(name) + "Box", &parent, {}, {50, 50}, false);
            return MakeWeak(&MakeText(name, &box));
        };
        auto hiddenImage = [&](EngineObject& parent, const char* name) {
            EngineObject& box = Make(std::string(name) + "Box", &parent, {}, {50, 50}, false);
            return MakeWeak(&Make(name, &box).AddComponent<Image>());
        };
        row(view->kingRow, "King", [&](EngineObject& c) {
            // The braces fill the indicator by position, so normal, fed and eaten must keep this
            // order.
            view->kingRow.kingIndicators.push_back(
                {hiddenImage(c, "Normal"), hiddenImage(c, "Fed"), hiddenImage(c, "Eaten")});
        });
        row(view->queensRow, "Queens", [&](EngineObject& c) {
            view->queensRow.queenIndicators.push_back(
                {hiddenText(c, "Normal"), hiddenText(c, "Fed"), hiddenText(c, "Eaten")});
        });
        row(view->diamondsRow, "Diamonds", [&](EngineObject& c) {
            // Here the label sits directly in the column without a box, so for diamonds and eats
            // the column's own state tells whether the count shows.
            view->diamondsRow.countIndicators.push_back(MakeWeak(&MakeText("Count", &c)));
        });
        row(view->eatsRow, "Eats", [&](EngineObject& c) {
            view->eatsRow.countIndicators.push_back(MakeWeak(&MakeText("Count", &c)));
        });
        row(view->trixRow, "Trix",
            [&](EngineObject& c) { view->trixRow.finishPlaceTexts.push_back(hiddenText(c, "Place")); });
        row(view->roundScoresRow, "Scores", [&](EngineObject& c) {
            view->roundScoresRow.scoreValuesText.push_back(MakeWeak(&MakeText("Score", &c)));
        });
        // Waking comes after the last row is wired. Initialize runs without any deals, and the
        // numbers arrive with the later summary calls.
        root.SetActive(true);
        view->Initialize(game);
        view->Show();
    }

    // ActiveSelf looks at the box alone, so a hidden row or column above it does not change the
    // answer.
    static bool Shown(const WeakRef<Text>& t) { return t->Object().Parent()->ActiveSelf(); }
    static bool Shown(const WeakRef<Image>& t) { return t->Object().Parent()->ActiveSelf(); }
    std::vector<std::string> Places() const {
        std::vector<std::string> out;
        for (const auto& t : view->trixRow.finishPlaceTexts) out.push_back(t->GetText());
        return out;
    }
};

TEST_F(TrixRoundOverViewTest, AComplexDealShowsOneStripedRowPerContractThenTheScores) {
    using SD = ScoreDetails;
    // The contracts are given as diamonds, eats, queens, king, so the row order expected below
    // can't come from the order of the deal.
    AddDeal(0, {SD::DomainD, SD::DomainE, SD::DomainQ, SD::DomainK}, {110, 60, 25, 0},
            {{{SD::DiamondsCount, 3}, {SD::EatsCount, 4}, {SD::KNormal, 75}},
             {{SD::SQReductionByMe, -25}, {SD::HQReductionByMe, -25}, {SD::EatsCount, 5}, {SD::SQNormal, 25}},
             {{SD::HQDouble, 50}, {SD::EatsCount, 4}},
             {{SD::EatsCount, 0}}});
    view->SetLastRoundSummary();
    const std::vector<TrixRoundOverView::Row*> expected = {&view->kingRow, &view->queensRow, &view->eatsRow,
                                                           &view->diamondsRow, &view->roundScoresRow};
    // Trix was not part of this deal and has no row; the scores row always closes the list here.
    ASSERT_EQ(view->ActiveScoreRows(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Image& bg = *expected[i]->backgroundImage.Get();
        EXPECT_TRUE(bg.Object().ActiveSelf());
        // The position among the siblings must match the list, since that is what puts the rows on
        // screen in this order.
        EXPECT_EQ(bg.Object().GetSiblingIndex(), static_cast<int>(i));
        // Stripes come from enabling the picture on rows 1 and 3; the others keep an active object
        // with the picture switched off, so their contents still show.
        EXPECT_EQ(bg.Enabled(), i % 2 == 1) << "row " << i;
    }
    EXPECT_FALSE(view->trixRow.backgroundImage->Object().ActiveSelf());
    // The height is a fixed part plus 72.6 per row: 476.92138 + 363 = 839.92138 for five rows.
    EXPECT_FLOAT_EQ(content->Transform().Size().y, 476.92138f + 72.6f * 5);

    // Columns by total: seat 3 (0), seat 2 (25), seat 1 (60), seat 0 (110).
    const auto& q = view->queensRow.queenIndicators;
    // Seat 1 has two reductions, for the queens of spades and hearts, which count as x2 in column
    // 2.
    EXPECT_EQ(q[2].doubledFedCount->GetText(), "x2") << "seat 1: two doubled queens fed to others";
    EXPECT_TRUE(Shown(q[2].doubledFedCount));
    EXPECT_TRUE(Shown(q[2].normalCount));
    EXPECT_FALSE(Shown(q[2].doubledEatenCount));
    // Seat 2 took the doubled queen of hearts, so the eaten marker shows in column 1.
    EXPECT_TRUE(Shown(q[1].doubledEatenCount));
    // Seat 0 has the highest total and so the last column; its king was taken undoubled, which
    // leaves the eaten marker hidden.
    EXPECT_TRUE(Shown(view->kingRow.kingIndicators[3].normalCount));
    EXPECT_FALSE(Shown(view->kingRow.kingIndicators[3].doubledEatenCount));
    EXPECT_EQ(view->diamondsRow.countIndicators[3]->GetText(), "x3");
    EXPECT_TRUE(view->diamondsRow.playerRoots[3]->ActiveSelf());
    EXPECT_FALSE(view->diamondsRow.playerRoots[0]->ActiveSelf()) << "no diamond, no marker";
    EXPECT_FALSE(view->eatsRow.playerRoots[0]->ActiveSelf()) << "a count of 0 shows nothing";
    EXPECT_EQ(Texts(view->roundScoresRow.scoreValuesText),
              (std::vector<std::string>{"0", "25", "60", "110"}));
    ASSERT_NE(view->TotalsView(), nullptr);
    // This is the first deal, so the totals equal the scores of the round.
    EXPECT_EQ(Texts(view->TotalsView()->totalLabels), (std::vector<std::string>{"0", "25", "60", "110"}));
    EXPECT_TRUE(view->playersView->kingCrown->ActiveSelf());
}

TEST_F(TrixRoundOverViewTest, TrixPlacesComeFromTheTermTablesOfBothLanguages) {
    // The tables must be loaded before a summary is set, because the place texts are looked up in
    // them.
    ASSERT_TRUE(
        LocalizationManager::LoadTermTables(std::string(OUDIRO_TEST_DIR) + "/../../data/localization"));
    using SD = ScoreDetails;
    // By total the seats come out as 0 (-200), 2 (-150), 3 (-100) and 1 (-50), so the places read
    // from 1st to 4th across the columns. Seat 1 carries Trix4thJack, which must read as a plain
    // 4th.
    AddDeal(0, {SD::DomainT}, {-200, -50, -150, -100},
            {{{SD::Trix1st, -200}}, {{SD::Trix4thJack, -50}}, {{SD::Trix2nd, -150}}, {{SD::Trix3rd, -100}}});
    view->SetRoundSummary(0);
    EXPECT_EQ(Places(), (std::vector<std::string>{"1st", "2nd", "3rd", "4th"}));
    // Looks up each place key in both languages directly, so a missing term is reported by
    // language and place.
    for (const char* lang : {"English", "Arabic"})
        for (int place = 1; place <= 4; ++place)
            EXPECT_TRUE(
                LocalizationManager::GetTermTranslation(TrixRoundOverView::FinishPlaceKey(place), lang))
                << lang << " " << place;

    LocalizationManager::SetCurrentLanguage("Arabic");
    // The labels hold finished strings, so the summary is set again after the language changes.
    view->SetRoundSummary(0);
    for (const std::string& p : Places()) {
        EXPECT_EQ(p.find_first_of("0123456789"), std::string::npos) << p << ": no English place under Arabic";
        EXPECT_FALSE(p.empty());
    }
}

TEST_F(TrixRoundOverViewTest, GoodScoresAsPlusFlipScoresButNotCounts) {
    // Set before the summary, which applies the sign when it writes the labels.
    Preferences::Instance().preferGoodPlusScore = true;
    AddDeal(0, {ScoreDetails::DomainE}, {75, 15, 30, 0},
            {{{ScoreDetails::EatsCount, 5}}, {{ScoreDetails::EatsCount, 1}}, {{ScoreDetails::EatsCount, 3}}});
    view->SetRoundSummary(0);
    // Columns by total: seat 3, 1, 2, 0.
    EXPECT_EQ(Texts(view->roundScoresRow.scoreValuesText),
              (std::vector<std::string>{"0", "-15", "-30", "-75"}));
    // Column 2 is seat 2 with three cards. Its score turned from 30 to -30, but the count keeps
    // its sign.
    EXPECT_EQ(view->eatsRow.countIndicators[2]->GetText(), "x3");
}

TEST_F(TrixRoundOverViewTest, ItClosesAfterFiveSecondsUnlessHiddenFirst) {
    AddDeal(0, {ScoreDetails::DomainK}, {0, 75, 0, 0});
    view->SetLastRoundSummary();
    view->CloseAfter(5);
    session.clock.SetDeltaTime(0.5);
    // Nine steps of 0.5 s make 4.5 s, just short of the five.
    Step(9);
    EXPECT_TRUE(view->isVisible());
    // Two more reach 5.5 s. The test steps from one side of the limit to the other and so does not
    // depend on what happens at exactly 5 s.
    Step(2);
    EXPECT_FALSE(view->isVisible());

    view->Show();
    // A new countdown starts, is one second old when the view is hidden by hand, and must not
    // carry on when the view is shown again.
    view->CloseAfter(5);
    Step(2);
    view->Hide();
    Step(2);
    view->Show();
    // Six more seconds go beyond the five whether the old countdown is measured from its start or
    // from this second Show.
    Step(12);
    EXPECT_TRUE(view->isVisible()) << "hiding by hand cancelled the pending close";
}

TEST_F(TrixRoundOverViewTest, TheSuperStyleHeaderHasNoCrown) {
    game.options.isFastTrixEnabled = true;
    // The king's seat of -1 leaves KingIndex out of the deal, so there is no column to crown.
    AddDeal(-1, {ScoreDetails::DomainQ}, {0, 25, 0, 0});
    view->SetRoundSummary(0);
    EXPECT_FALSE(view->playersView->kingCrown->ActiveSelf());
}

TEST_F(TrixRoundOverViewTest, TheMatchSummarySumsEachContractWithTheDisplaySign) {
    EngineObject& root = Make("Match", nullptr, {}, {800, 800}, false);
    root.AddComponent<CanvasGroup>();
    auto& popup = root.AddComponent<TrixMatchSummaryPopup>();
    popup.playersView = MakeWeak(&MakeHeaderTemplate(root));
    popup.totalsRoot = MakeWeak(&Make("TotalsRoot", &root));
    // Shares the fixture's solo template; the popup is expected to make its own totals row from
    // it.
    popup.soloTotalsTemplate = view->soloTotalsTemplate;
    // Five contracts with four labels each, filled in column order.
    for (auto* labels : {&popup.eatsScores, &popup.diamondsScores, &popup.kingScores, &popup.queensScores,
                         &popup.trixScores})
        for (int i = 0; i < 4; ++i) labels->push_back(MakeWeak(&MakeText("L", &root)));
    root.SetActive(true);
    using SD = ScoreDetails;
    // Seat 1 takes 75 here and 15 in the next deal. Its total of 90 puts it in the last column
    // although its eats score is the lowest.
    AddDeal(0, {SD::DomainK}, {0, 75, 0, 0}, {{}, {{SD::KNormal, 75}}});
    AddDeal(0, {SD::DomainE}, {30, 15, 60, 25},
            {{{SD::Eats, 30}}, {{SD::Eats, 15}}, {{SD::Eats, 60}}, {{SD::Eats, 25}}});
    Preferences::Instance().preferGoodPlusScore = true;
    // Unlike the deal summary, the popup fills its labels in Initialize, so the deals and the sign
    // preference have to be set before this call.
    popup.Initialize(game);
    // Columns by total: seat 3 (25), seat 0 (30), seat 2 (60), seat 1 (90).
    EXPECT_EQ(Texts(popup.kingScores), (std::vector<std::string>{"0", "0", "0", "-75"}));
    // Each contract is summed on its own: seat 1 shows -15 here, with its 75 kept in the king row,
    // while the totals row shows -90.
    EXPECT_EQ(Texts(popup.eatsScores), (std::vector<std::string>{"-25", "-30", "-60", "-15"}));
    EXPECT_EQ(Texts(popup.TotalsView()->totalLabels), (std::vector<std::string>{"-25", "-30", "-60", "-90"}));
    // A match spans several deals with their own kings, so no column is crowned.
    EXPECT_FALSE(popup.playersView->kingCrown->ActiveSelf());
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

class TrixSummaryTemplateTest : public ScoreSheetTest {
protected:
    // Returns null when the template can't be created or lacks the component, so callers must
    // assert on the result before using it.
    template <class T>
    T* Open(const char* path) {
        RegisterAllTypes();
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        EngineObject* root = engine.Templates().Instantiate(path, &canvas);
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_TRUE(engine.Templates().Reports().empty());
        return root ? root->GetComponent<T>() : nullptr;
    }
};

TEST_F(TrixSummaryTemplateTest, TheShippedDealSummaryFillsItsRows) {
    auto* view = Open<TrixRoundOverView>("ui/table/TrixRoundOverView.json");
    ASSERT_NE(view, nullptr);
    using SD = ScoreDetails;
    // Totals order the seats 0, 2, 3, 1. Each total is the Trix score plus 10 for a diamond where
    // there is one, as in -200 + 10 = -190.
    AddDeal(0, {SD::DomainD, SD::DomainT}, {-190, -50, -140, -90},
            {{{SD::Trix1st, -200}, {SD::DiamondsCount, 1}},
             {{SD::Trix4th, -50}},
             {{SD::Trix2nd, -150}, {SD::DiamondsCount, 1}},
             {{SD::Trix3rd, -100}, {SD::DiamondsCount, 1}}});
    view->Initialize(game);
    view->SetLastRoundSummary();
    // Two contracts and the closing scores row make three; diamonds stands before Trix.
    ASSERT_EQ(view->ActiveScoreRows().size(), 3u);
    EXPECT_EQ(view->ActiveScoreRows()[0], &view->diamondsRow);
    EXPECT_EQ(view->ActiveScoreRows()[1], &view->trixRow);
    // Column 0 is seat 0, which has the lowest total and holds one diamond.
    EXPECT_EQ(view->diamondsRow.countIndicators[0]->GetText(), "x1");
    EXPECT_EQ(view->TotalsView()->totalLabels.size(), 4u);
    // Three rows give 476.92138 + 217.8 = 694.72138, so the shipped layout must use the same fixed
    // part and row height as the hand-built one.
    EXPECT_FLOAT_EQ(view->resizableContentRect->Transform().Size().y, 476.92138f + 72.6f * 3);
}

TEST_F(TrixSummaryTemplateTest, TheShippedMatchSummaryFillsItsRows) {
    auto* popup = Open<TrixMatchSummaryPopup>("ui/table/TrixMatchSummaryPopup.json");
    ASSERT_NE(popup, nullptr);
    // Extra keys stop at seat 1; seats 2 and 3 need none because they scored nothing.
    AddDeal(0, {ScoreDetails::DomainQ}, {0, 25, 0, 0}, {{}, {{ScoreDetails::SQNormal, 25}}});
    popup->Initialize(game);
    // Three seats tie on 0, so their order among themselves does not affect the result; seat 1
    // comes last with 25.
    EXPECT_EQ(Texts(popup->queensScores), (std::vector<std::string>{"0", "0", "0", "25"}));
    EXPECT_EQ(Texts(popup->TotalsView()->totalLabels), (std::vector<std::string>{"0", "0", "0", "25"}));
}

}  // namespace
}  // namespace oudiro::testsupport
