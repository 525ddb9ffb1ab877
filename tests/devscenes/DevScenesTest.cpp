// The shuffle tester lays every deal's hands face up with their ratings and draws its seed
// controls; the hand assignment view fills four hands one after the other.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/Preferences.h"
#include "devgui/GUIPass.h"
#include "devgui/RecordingGUI.h"
#include "devscenes/ArabicTester.h"
#include "devscenes/TrixAICardsAssignView.h"
#include "devscenes/TrixGameSceneTester.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Graphic.h"
#include "support/IdentityTranslator.h"
#include "support/ScreenTest.h"
#include "table/UICardWidget.h"
#include "tabletest/DealRating.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro::testsupport {
namespace {

// Runs the developer scenes on the screen test engine with the real data and assets folders. The
// screen types are registered and the controller factory is set before a test opens a template.
class DevScenesTest : public ScreenTest {
protected:
    AiControllerFactory computers;

    DevScenesTest() {
        RegisterAllScreenTypes();
        IControllerFactory::Set(&computers);
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
    }
    // The factory pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    ~DevScenesTest() override { IControllerFactory::Set(nullptr); }

    // Builds the template without a parent and returns the T on its root object. A report from the
    // loader fails the test, even if the object was created.
    template <class T>
    T& Open(const std::string& path) {
        EngineObject* root = engine.Templates().Instantiate(path, nullptr);
        EXPECT_NE(root, nullptr) << path;
        EXPECT_TRUE(engine.Templates().Reports().empty());
        return *root->GetComponent<T>();
    }
    // The recorder goes in by value and comes back, so a test queues input on its copy, passes it
    // in and reads the outcome from the result.
    DevGUI::RecordingGUI Pass(DevGUI::RecordingGUI gui = {}) {
        gui.BeginPass();
        DevGUI::GUIPass::Run(gui);
        return gui;
    }
};

TEST_F(DevScenesTest, TheTesterLaysEachDealFaceUpWithItsRatings) {
    auto& tester = Open<TrixGameSceneTester>("ui/devtools/TrixGameSceneTester.json");
    ASSERT_TRUE(StepUntil([&] { return tester.Game() != nullptr; }, 1));
    // The wait is on the last seat; the other three are checked for 13 cards in the loop below.
    ASSERT_TRUE(StepUntil([&] { return tester.playerCards[3].cardsTransform->ChildCount() == 13; }, 10));
    std::array<std::vector<Card>, 4> hands;
    const auto players = tester.Game()->Players();
    for (int seat = 0; seat < 4; ++seat) {
        EngineObject& container = *tester.playerCards[static_cast<std::size_t>(seat)].cardsTransform.Get();
        ASSERT_EQ(container.ChildCount(), 13u) << seat;
        // The hand is copied from the game's player, which makes the game and not the view the
        // source of the expected cards.
        hands[static_cast<std::size_t>(seat)].assign(players[static_cast<std::size_t>(seat)]->cards.begin(),
                                                     players[static_cast<std::size_t>(seat)]->cards.end());
        // Laid out in the rating's order, face up, at the tester's size.
        const std::vector<Card> sorted = DealRating::SortForRating(hands[static_cast<std::size_t>(seat)]);
        for (std::size_t i = 0; i < 13; ++i) {
            auto* card = container.GetChild(i)->GetComponent<UICardWidget>();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->card, sorted[i]);
            EXPECT_TRUE(card->isFacingUp);
            EXPECT_NEAR(card->Transform().sizeDelta.x, 158.1f, 1e-3f);
        }
    }
    // The rating is worked out again from the copied hands and compared with the seat texts, the
    // total line and its colour.
    const DealRating rating = DealRating::Rate(hands);
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(tester.playerCards[static_cast<std::size_t>(seat)].playerIndicatorText->GetText(),
                  DealRating::RunText(rating.seatRuns[static_cast<std::size_t>(seat)]));
    Text& deal = *tester.globalIndicatorText.Get();
    EXPECT_EQ(deal.GetText(), std::to_string(rating.runTotal) + " " + std::to_string(rating.rankTotal));
    const auto c = DealRating::ColourValue(rating.colour);
    EXPECT_EQ(deal.color, (Color{c[0], c[1], c[2], c[3]}));
}

TEST_F(DevScenesTest, SeedsComeFromTheFieldOrTheMasterSequence) {
    auto& tester = Open<TrixGameSceneTester>("ui/devtools/TrixGameSceneTester.json");
    // Turned off before the first step, so that no game starts and the seed is still 0 when the
    // field is tried.
    tester.settings.autoStartGame = false;
    Step();
    auto gui = Pass();
    EXPECT_NE(gui.Find("Button", "Start Random Seed Game (T)"), nullptr);
    EXPECT_NE(gui.Find("Toggle", "Enable AI"), nullptr);
    // A text with a trailing letter is refused as a whole; the 12 in front of it is not taken.
    gui.Type(0, "12x");
    gui = Pass(gui);
    EXPECT_EQ(tester.settings.gameSeed, 0) << "text that is not a number";
    // Typing and clicking share one pass, so the game started has to use the seed typed in that
    // same pass.
    gui.Type(0, "-417");
    gui.Click("Start Game");
    gui = Pass(gui);
    EXPECT_EQ(tester.settings.gameSeed, -417);
    ASSERT_NE(tester.Game(), nullptr);

    // The same master seed draws the same random-seed games, by button or by T.
    std::vector<int> first;
    for (int i = 0; i < 2; ++i) {
        Key(KeyOfChar('t'));
        first.push_back(tester.settings.gameSeed);
    }
    // A fresh instance starts the master sequence from the beginning, so its first two seeds have
    // to match those drawn with T. The earlier tester is destroyed before the new one draws any.
    auto& again = Open<TrixGameSceneTester>("ui/devtools/TrixGameSceneTester.json");
    tester.Object().Destroy();
    Step();
    std::vector<int> second;
    for (int i = 0; i < 2; ++i) {
        again.StartRandomSeedGame();
        second.push_back(again.settings.gameSeed);
    }
    EXPECT_EQ(first, second);
    // Guards the comparison above: a sequence that repeats one seed would pass it as well.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(DevScenesTest, HandsAreAssignedOneAfterTheOtherAndConfirmedAtThirteen) {
    auto& view = Open<TrixAICardsAssignView>("ui/devtools/TrixAICardsAssignView.json");
    view.Show();
    Step(3);
    ASSERT_EQ(view.CardTogglesCustom.size(), 52u);
    oudiro::Toggle* aceOfSpades = view.CardTogglesCustom.at(Card(CardRank::Ace, CardSuit::Spades));
    EXPECT_EQ(aceOfSpades->Object().GetComponentInChildren<Text>()->GetText(), "A \u2660");
    // Flips the toggle as a user's tap would, so two taps bring it back to where it was while the
    // view has seen two changes.
    auto tap = [&](const Card& c) {
        view.CardTogglesCustom.at(c)->SetIsOn(!view.CardTogglesCustom.at(c)->IsOn());
    };
    auto colour = [&](const Card& c) {
        return view.CardTogglesCustom.at(c)->Object().GetComponent<Image>()->color;
    };
    std::vector<Card> all;
    // Cards are taken in the map's own order, which stays the same, so an index names the same
    // card throughout the test.
    for (const auto& [card, toggle] : view.CardTogglesCustom) all.push_back(card);
    for (std::size_t i = 0; i < 12; ++i) tap(all[i]);
    EXPECT_EQ(colour(all[0]), TrixAICardsAssignView::HandColors[0]);
    // With twelve cards the confirmation is refused and the first hand stays open for changes.
    view.onPlayer1CardsConfirm();
    EXPECT_FALSE(view.isPlayerCardsConfirmed[0]) << "twelve cards";
    // A removal takes two taps (the toggle goes off, then on again).
    tap(all[0]);
    tap(all[0]);
    EXPECT_EQ(colour(all[0]), TrixAICardsAssignView::Unassigned);
    // After the removal the toggle is on although the card is unassigned, so it takes two more
    // taps to assign it again. That restores twelve cards, and all[12] is the thirteenth.
    tap(all[0]);
    tap(all[0]);
    tap(all[12]);
    EXPECT_EQ(view.PlayerSelectedCardsList[0].size(), 13u);
    view.onPlayer1CardsConfirm();
    EXPECT_TRUE(view.isPlayerCardsConfirmed[0]);
    // The first hand is now confirmed, so the next card goes to the second hand and takes its
    // colour.
    tap(all[13]);
    EXPECT_EQ(colour(all[13]), TrixAICardsAssignView::HandColors[1]);
    EXPECT_EQ(view.PlayerSelectedCardsList[1], std::vector<Card>{all[13]});
    view.onClickConfirm();
    EXPECT_TRUE(view.isVisible()) << "the last hand is not confirmed";
}

// The Arabic tester's label: a term with its arguments or the raw text, reversed on request with
// a surrogate pair kept whole, and the interface language following the switch.
TEST_F(DevScenesTest, TheArabicTesterShowsTermsOrRawTextReversedOnRequest) {
    // Stands in for the real translations: a term is shown as its key with the arguments in
    // brackets, so the expected text does not depend on a language file.
    IdentityTranslator keys;
    EngineObject& o = engine.GetScene().CreateObject("Tester");
    Text& label = o.AddComponent<Text>();
    ArabicTester& tester = o.AddComponent<ArabicTester>();
    tester.tmp = MakeWeak(&label);
    // The flags are independent inputs. The second row switches the language to Arabic and the
    // third has to bring it back to English, so the order of the rows matters.
    struct Case {
        const char* name;
        bool autoTranslate, reverse, arabish;
        std::string input;
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {"raw",
         false,
         false,
         false,
         "\u0645\u0631\u062d\u0628\u0627 1",
         {},
         "\u0645\u0631\u062d\u0628\u0627 1"},
        {"raw reversed", false, true, true, "ab\U0001F600c", {}, "c\U0001F600ba"},
        {"term",
         true,
         false,
         false,
         "Confirmation/PurchaseXCoinsForY",
         {"321", "$321"},
         "Confirmation/PurchaseXCoinsForY(321, $321)"},
    };
    for (const Case& c : cases) {
        tester.autoTranslate = c.autoTranslate;
        tester.reverse = c.reverse;
        tester.arabish = c.arabish;
        tester.input = c.input;
        tester.formatArgs = c.args;
        // The fields are plain inputs; the label and the language are compared after this call has
        // applied them.
        tester.Apply();
        EXPECT_EQ(label.GetText(), c.shown) << c.name;
        EXPECT_EQ(Preferences::Instance().Language(), c.arabish ? Language::AR : Language::EN) << c.name;
    }
    // The tester also draws in the shared GUI pass, where its button has to turn up without being
    // added by the test.
    auto gui = Pass();
    EXPECT_NE(gui.Find("Button", "test"), nullptr);
}

}  // namespace
}  // namespace oudiro::testsupport
