/*
 * Drives the matchmaking popup through the fake matchmaker's answers: refusals, too few coins, a
 * cancel, a found match and a lost connection. The fixture first loads two venues into the venue
 * collection, from which the popup can take a cost, and then enters the matchmaker scope. StartAt
 * prepares the answer, starts the matchmaking and returns the popup; the tests then step frames
 * until Waiting finds none or a message popup appears. A separate test checks the text keys built
 * from the result enumerators against the localization tables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include "appservices/TextUtility.h"

#include "client/MatchmakingPopup.h"
#include "client/ResultKeys.h"
#include "cloud/economy/VenueService.h"
#include "menu_popup_support.h"

namespace oudiro::menutest {
namespace {

class MatchmakingPopupTest : public MenuPopupFixture {
protected:
    MatchmakingPopupTest() {
        // Venue 3 costs 500 coins and venue 4 costs 1200. An id outside this page, such as 99,
        // stands for a venue whose cost is unknown.
        backend->Route(HttpMethod::Get, "/venue/.json", 200,
                       CloudJson{{"count", 2},
                                 {"next", nullptr},
                                 {"previous", nullptr},
                                 {"results", {Venue(3, 500), Venue(4, 1200)}}}
                           .dump());
        bool fetched = false;
        cloud->Venues()->VenueCollection().Fetch([&](const auto&) { fetched = true; }, FetchStyle::FetchNow);
        // The collection has to be filled before a test starts, or a refusal at venue 3 would find
        // no cost to show.
        StepUntil([&] { return fetched; }, 1);
        matchmaker().Enter();
    }
    static CloudJson Venue(int id, int cost) {
        return CloudJson{{"url", "https://backend.test/api/trix/venue/" + std::to_string(id) + "/"},
                         {"level", 1},
                         {"cost_in_coins", cost},
                         {"special_venue", false},
                         {"setting", {{"gameStyle", 0}}}};
    }
    FakeMatchmakerScope& matchmaker() { return network->Matchmaker(); }
    // A popup that is still in the list but no longer visible does not count, so null means that
    // nothing is waiting on screen.
    MatchmakingPopup* Waiting() const {
        for (auto* p : View::popups())
            if (auto* m = dynamic_cast<MatchmakingPopup*>(p); m && m->isVisible()) return m;
        return nullptr;
    }
    // A start at the venue, the server answering with `result` on the next frame.
    MatchmakingPopup& StartAt(std::int32_t venueID, MatchmakingResult result) {
        if (result == MatchmakingResult::Success)
            matchmaker().answers.AnswerLater(1);
        else
            matchmaker().answers.Fail("refused", 3);
        // The answer and its result are both set before StartMatchmaking, so that the call already
        // finds them.
        matchmaker().failureResult = result;
        matchmaker().StartMatchmaking(venueID);
        Step();
        MatchmakingPopup* popup = Waiting();
        // The function returns a reference and so cannot use an ASSERT macro, which needs a void
        // function; the exception fails the test instead.
        if (!popup) throw std::runtime_error("no matchmaking popup");
        return *popup;
    }
    float LoadingScale(MatchmakingPopup& p) { return p.loadingTransform.Get()->Transform().localScale.x; }
};

// VenueValidationFailed is left out because it leads to an offer of coins with its own text and
// buttons, covered by the next test.
TEST_F(MatchmakingPopupTest, FailedAnswersCloseThePopupWithTheResultsMessage) {
    struct Case {
        MatchmakingResult result;
        const char* message;
    };
    const Case cases[] = {
        {MatchmakingResult::TeamIsFull, "Error: OneTime/MatchmakingResult.TeamIsFull"},
        {MatchmakingResult::AlreadyMatchmaking, "Error: OneTime/MatchmakingResult.AlreadyMatchmaking"},
        {MatchmakingResult::VenueDoesNotExist, "Error: OneTime/MatchmakingResult.VenueDoesNotExist"},
        {MatchmakingResult::ConnectionError, "Error: OneTime/MatchmakingResult.ConnectionError"},
        {MatchmakingResult::UnknownError, "Error: OneTime/MatchmakingResult.UnknownError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The message of the previous case must be gone before the next start, otherwise the count
        // of one message popup below would include it.
        View::HideAllPopups();
        Step(30);
        StartAt(3, c.result);
        ASSERT_TRUE(StepUntil([&] { return !Waiting(); }, 1));
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(MessagePopups().size(), 1u);
    }
}

TEST_F(MatchmakingPopupTest, TooFewCoinsOffersCoinsWithTheVenuesCostAndTheGenericTextForAnUnknownVenue) {
    StartAt(3, MatchmakingResult::VenueValidationFailed);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    EXPECT_FALSE(Waiting());
    // Venue 3 was loaded with a cost of 500, so the key carries that amount as its argument,
    // formatted by the same helper the game uses for coins.
    EXPECT_EQ(LastMessage(), "Error: OneTime/MatchmakingResult.VenueValidationFailed(" +
                                 TextUtility::MakeCoinAmount(500) + ")");
    EXPECT_EQ(MessagePopups().back()->ButtonCaptions(), (std::vector<std::string>{"GetCoins", "Cancel"}));

    View::HideAllPopups();
    Step(30);
    // Id 99 is not in the loaded page, so there is no amount to name and the text without
    // arguments is expected, with the same two buttons.
    StartAt(99, MatchmakingResult::VenueValidationFailed);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    EXPECT_EQ(LastMessage(), "Error: NotEnoughCoins") << "no \"0 coins\" for a venue nobody knows";
    EXPECT_EQ(MessagePopups().back()->ButtonCaptions(), (std::vector<std::string>{"GetCoins", "Cancel"}));
}

TEST_F(MatchmakingPopupTest, CancelStopsOnceAndTheCanceledAnswerClosesSilently) {
    MatchmakingPopup& popup = StartAt(3, MatchmakingResult::Success);
    Step(25);
    EXPECT_FLOAT_EQ(LoadingScale(popup), 1);
    // The stop is answered late, so the second click falls while the first request is still
    // pending and must not send another.
    matchmaker().answers.AnswerLater(3);
    // Cleared first, so that the later check proves the cancel itself asked for the main menu.
    matchmaker().EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
    Button* cancel = popup.cancelButton.Get();
    cancel->onClick.Invoke();
    cancel->onClick.Invoke();
    EXPECT_FALSE(cancel->interactable);
    EXPECT_EQ(matchmaker().answers.CallCount("StopMatchmaking"), 1u);
    EXPECT_EQ(matchmaker().EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::ShowMainMenuScene);
    ASSERT_TRUE(StepUntil([&] { return !Waiting(); }, 1));
    EXPECT_TRUE(MessagePopups().empty()) << "Canceled closes without a message";
}

TEST_F(MatchmakingPopupTest, AFoundMatchKeepsThePopupAndShrinksTheLoadingElement) {
    // The join code is set before the start, so the successful answer already comes with a match.
    matchmaker().matchJoinCode = "AB12";
    MatchmakingPopup& popup = StartAt(3, MatchmakingResult::Success);
    Step(30);
    EXPECT_EQ(Waiting(), &popup);
    EXPECT_NEAR(LoadingScale(popup), 0, 1e-4);
    EXPECT_TRUE(MessagePopups().empty());
}

TEST_F(MatchmakingPopupTest, ALostConnectionClosesItWhileLoggedIn) {
    StartAt(3, MatchmakingResult::Success);
    Step(5);
    // The same disconnect is raised twice, first with nobody logged in and then with an account.
    // Only the login differs, so it alone decides whether the popup closes; the 30 frames in
    // between give a wrong close time to show.
    account().LogOut(false);
    network->OnDisconnected.Invoke(4);
    Step(30);
    EXPECT_TRUE(Waiting()) << "nobody logged in: the popup stays";
    account().MakeAccount();
    network->OnDisconnected.Invoke(4);
    EXPECT_TRUE(StepUntil([&] { return !Waiting(); }, 1));
}

}  // namespace
}  // namespace oudiro::menutest

namespace oudiro::menutest {
namespace {

// Matchmaking keys join the type and the enumerator with a dot, invite keys with an underscore.
// Values outside the enumerators, here 42 and -1, must end in Unknown instead of failing.
TEST(ResultKeysTest, KeysComeFromTheEnumeratorsNames) {
    EXPECT_EQ(ResultKeys::Of(MatchmakingResult::TeamIsFull), "OneTime/MatchmakingResult.TeamIsFull");
    EXPECT_EQ(ResultKeys::Of(MatchmakingResult::VenueValidationFailed),
              "OneTime/MatchmakingResult.VenueValidationFailed");
    EXPECT_EQ(ResultKeys::Of(static_cast<MatchmakingResult>(42)), "OneTime/MatchmakingResult.Unknown");
    EXPECT_EQ(ResultKeys::Of(InviteResult::PlayerOffline), "OneTime/InviteResult_PlayerOffline");
    EXPECT_EQ(ResultKeys::Of(InviteResult::PlayerDoesNotMeetLevelRequirements),
              "OneTime/InviteResult_PlayerDoesNotMeetLevelRequirements");
    EXPECT_EQ(ResultKeys::Of(static_cast<InviteResult>(-1)), "OneTime/InviteResult_Unknown");
    // Every answer the popups can show has a term in both tables.
    for (const char* language : {"English", "Arabic"}) {
        // If a table cannot be opened, the parse throws and the test fails, so a missing language
        // does not pass unnoticed.
        const auto table = nlohmann::json::parse(
            std::ifstream(std::string(OUDIRO_DATA_DIR) + "/localization/" + language + ".json"));
        for (int r = 0; r <= 9; ++r) {
            // The values 0 and 7 are exempt from needing a term. The bounds of both loops are
            // written out, so an enumerator added beyond 9 or 5 is checked only after its bound is
            // raised.
            if (r != 0 && r != 7) {
                EXPECT_TRUE(table.contains(ResultKeys::Of(static_cast<MatchmakingResult>(r))))
                    << language << r;
            }
        }
        for (int r = 0; r <= 5; ++r)
            EXPECT_TRUE(table.contains(ResultKeys::Of(static_cast<InviteResult>(r)))) << language << r;
    }
}

}  // namespace
}  // namespace oudiro::menutest
