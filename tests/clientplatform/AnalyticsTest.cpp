/*
 * Checks what analytics reports turn into on their way from AnalyticsService through
 * PlatformAnalyticsAdapter to a client, mostly as exact JSON lines kept by a recording client.
 * Alongside this runs the readiness check of PlatformAppService, which is shared static state:
 * attaching an adapter asks for the platform, and only a successful check switches collection on.
 * Reports don't wait for that check, but they do need an adapter, and those made earlier are lost.
 * The remaining tests cover the mock adapter's log and the desktop client's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "clientplatform/AnalyticsService.h"
#include "clientplatform/PlatformAnalyticsAdapter.h"
#include "clientplatform/PlatformAppService.h"
#include "cloud/economy/BillingAdapter.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/StoreRecords.h"
#include "engine/HeadlessSession.h"
#include "support/LogRecorder.h"
#include "trix/catalogue/FeltboxCharacter.h"
#include "trix/rules/TrixOptions.h"
#include "trixeconomy/TrixVenue.h"
#include "visuals/CardBackConfig.h"
#include "visuals/UIGameBackground.h"

namespace oudiro {
namespace {

// PlatformAppService keeps its state outside the fixture. Each test therefore installs its own
// check before anything asks for the platform, and the destructor resets the service so that no
// finished check or waiting callback reaches the next test.
class AnalyticsTest : public ::testing::Test {
protected:
    HeadlessSession session{0.5};
    std::shared_ptr<FakeDependencyCheck> check = std::make_shared<FakeDependencyCheck>();
    std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
    AnalyticsService analytics;

    AnalyticsTest() { PlatformAppService::SetDependencyCheck(check); }
    ~AnalyticsTest() override { PlatformAppService::Reset(); }

    // Call this once per test: the service refuses a second adapter by throwing. It is kept out of
    // the constructor because some tests need the time before an adapter exists.
    void Attach() { analytics.UseAdapter(std::make_shared<PlatformAnalyticsAdapter>(client)); }
    // Clears the recorded lines first, so the result holds only what this one report wrote. The
    // client's other records, such as events, keep growing across calls.
    std::vector<std::string> LinesOf(const std::function<void()>& report) {
        client->lines.clear();
        report();
        return client->lines;
    }
};

// One table covers the reports, each row run against the same service and client. The expected
// strings are the full lines, so a changed name, key order or number format fails its row.
TEST_F(AnalyticsTest, EveryReportWithItsNamesAndValues) {
    Attach();
    check->Complete(DependencyStatus::Available);
    // Four frames of half a second give the "Session Time":2.0 expected by the daily and video
    // coin rows. No report steps the engine, so the value holds for the whole table.
    session.engine.StepFrames(4);  // two seconds into the session

    TrixVenue venue;
    venue.data.name = "Cairo";
    venue.data.costInCoins = 500;
    Product product;
    product.name = "Night Sky";
    product.type(ItemType::CardBack);
    product.priceInCoins = 250;
    StoreItem item(ItemType::Background, 4, "Green Felt", true);
    UserMission mission;
    mission.coinReward = 75;
    mission.descriptionEN = "Win 3 games";
    PlatformPurchasingProduct iap(PlatformProduct{"201", "gems1", "Gems x100", "0.99 USD", "USD", 0.99});
    FeltboxCharacter character("Character-Sami", 3);
    CardBack back{"Royal", {}};
    // The background is reported under the name of its scene object, so "GreenFelt" here is the
    // value expected in the table.
    EngineObject& backgroundObject = session.engine.GetScene().CreateObject("GreenFelt");
    auto& background = backgroundObject.AddComponent<UIGameBackground>();

    // The reports capture the objects above by reference, so those must live until the loop below
    // has finished. An empty list of lines means that the report must write nothing, as with the
    // video request.
    struct Case {
        const char* name;
        std::function<void()> report;
        std::vector<std::string> lines;
    };
    // User ids go out as text while amounts stay numbers: SetUserId(42) gives "42" in quotes, but
    // a match reward of 300 gives a bare 300. Logging in writes two lines, and the id has to come
    // before the login event.
    const std::vector<Case> cases = {
        {"user id", [&] { analytics.SetUserId(42); }, {R"({"userId":"42"})"}},
        {"avatar",
         [&] { analytics.SetUserSelectedAvatar(character); },
         {R"({"userProperty":"Avatar","value":"Character-Sami"})"}},
        {"card back",
         [&] { analytics.SetUserSelectedCardBack(back); },
         {R"({"userProperty":"CardBack","value":"Royal"})"}},
        {"background",
         [&] { analytics.SetUserSelectedBackground(background); },
         {R"({"userProperty":"Background","value":"GreenFelt"})"}},
        {"card front",
         [&] { analytics.SetUserSelectedCardFront("Classic"); },
         {R"({"userProperty":"CardFront","value":"Classic"})"}},
        {"language",
         [&] { analytics.SetUserInterfaceLanguage("ar"); },
         {R"({"userProperty":"InterfaceLanguage","value":"ar"})"}},
        {"add friend",
         [&] { analytics.AddFriend(); },
         {R"({"event":"User Actions","params":{"Friends":"Add"}})"}},
        {"invite",
         [&] { analytics.InviteFriend(); },
         {R"({"event":"User Actions","params":{"Friend":"Invite"}})"}},
        {"block",
         [&] { analytics.BlockPlayer(); },
         {R"({"event":"User Actions","params":{"Player":"Block"}})"}},
        {"profile",
         [&] { analytics.ShowPlayerProfile(); },
         {R"({"event":"User Actions","params":{"Player":"Profile"}})"}},
        {"logged in",
         [&] { analytics.SendLoggedIn(7); },
         {R"({"userId":"7"})", R"({"event":"login","params":{}})"}},
        {"inbox view",
         [&] { analytics.SetCurrentView(AnalyticsScreens::Inbox); },
         {R"({"event":"screen_view","params":{"screen_name":"Play"}})"}},
        {"clubhall board",
         [&] { analytics.SetCurrentView(AnalyticsScreens::ClubhallLeaderboard); },
         {R"({"event":"screen_view","params":{"screen_name":"Clubhall Leaderborad"}})"}},
        {"rating", [&] { analytics.SendAppRating(4); }, {R"({"event":"Rate App","params":{"Rating":4}})"}},
        {"venue time",
         [&] { analytics.SendVenueTime("Cairo", 90.5f); },
         {R"({"event":"Play Venue","params":{"Venue Name":"Cairo","Duration":90.5}})"}},
        {"level up", [&] { analytics.SendLevelUp(12); }, {R"({"event":"level_up","params":{"level":12}})"}},
        {"video request", [&] { analytics.RequestVideoReward(); }, {}},
        {"match coins",
         [&] { analytics.EarnCoinsFromMatch(300, venue); },
         {R"({"event":"earn_virtual_currency","params":{"value":300,"Source":"Venue","Venue Name":"Cairo"}})"}},
        {"mission coins",
         [&] { analytics.EarnCoinsFromMission(mission); },
         {R"({"event":"earn_virtual_currency","params":{"value":75,"Source":"Mission","Mission Name":"Win 3 games"}})"}},
        {"daily coins",
         [&] { analytics.EarnCoinsFromDailyReward(50); },
         {R"({"event":"earn_virtual_currency","params":{"value":50,"Source":"Daily Reward","Session Time":2.0}})"}},
        {"video coins",
         [&] { analytics.EarnCoinsFromVideoReward(20); },
         {R"({"event":"earn_virtual_currency","params":{"value":20,"Source":"Video Reward","Session Time":2.0}})"}},
        {"venue fee",
         [&] { analytics.SpendCoinsOnVenue(venue); },
         {R"({"event":"earn_virtual_currency","params":{"value":500,"Source":"Venue"}})"}},
        {"product",
         [&] { analytics.SpendCoinsOnProduct(product); },
         {R"({"event":"earn_virtual_currency","params":{"value":250,"Source":"Store","Product Type":"CardBack","Product Name":"Night Sky"}})"}},
        {"abandon",
         [&] { analytics.SendAbandonMultiplayerMatch(venue, false); },
         {R"({"event":"Abandon Match","params":{"Venue":"Cairo","Match Started":"No"}})"}},
        {"virtual item",
         [&] { analytics.BuyVirtualItem(item); },
         {R"({"event":"Buy Virtual Product","params":{"Product Name":"Green Felt","Product Type":"Background"}})"}},
        {"iap",
         [&] { analytics.BuyIAP(iap); },
         {R"({"event":"Buy IAP","params":{"IAP Name":"Gems x100","Currency":"USD","Price":0.99}})"}},
        {"video error",
         [&] { analytics.SendVideoRewardError("no fill"); },
         {R"({"event":"Video Reward","params":{"Error":"no fill"}})"}},
        {"reset", [&] { analytics.ResetAnalyticsData(); }, {R"({"reset":true})"}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
    // which row failed.
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.report), c.lines) << c.name;
}

// These two reports take the service as an argument and read the game's own types. Flags become
// "Yes" or "No": isDeclaringEnabled gives "Declaring":"Yes", and a final argument of false gives
// "Rejoin":"No". Complex enabled and forced together give the mode "Complex".
TEST_F(AnalyticsTest, PlayEventsFromTheGamesOwnTypes) {
    Attach();
    TrixOptions options;
    options.numPlayers = 4;
    options.isComplexEnabled = true;
    options.isForceComplexEnabled = true;
    options.isDeclaringEnabled = true;
    EXPECT_EQ(
        LinesOf([&] { ZideAnalyticsExtensions::SendPlaySingle(analytics, options, true); }),
        std::vector<std::string>{
            R"({"event":"Play Single Player","params":{"Players":4,"Mode":"Complex","Declaring":"Yes","Continue":"Yes"}})"});
    TrixVenue venue;
    venue.data.name = "Alexandria";
    // The venue's game style supplies the reported mode, so Super must appear as "Super".
    venue.settings().gameStyle(TrixGameStyle::Super);
    EXPECT_EQ(
        LinesOf([&] { ZideAnalyticsExtensions::SendPlayMultiplayer(analytics, venue, false); }),
        std::vector<std::string>{
            R"({"event":"Play Multiplayer","params":{"Venue":"Alexandria","Mode":"Super","Rejoin":"No"}})"});
}

// Refusal must leave the service working: after the exception, the next report reaches the first
// client and nothing reaches the second.
TEST_F(AnalyticsTest, ASecondAdapterIsRefusedAndTheFirstKept) {
    Attach();
    auto second = std::make_shared<RecordingAnalyticsClient>();
    try {
        analytics.UseAdapter(std::make_shared<PlatformAnalyticsAdapter>(second));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Already initialized.");
    }
    analytics.AddFriend();
    EXPECT_EQ(client->events.size(), 1u);
    EXPECT_TRUE(second->events.empty());
}

TEST_F(AnalyticsTest, CollectionStartsOnlyWhenThePlatformIsReady) {
    Attach();
    analytics.AddFriend();  // before readiness: passed on as it comes
    EXPECT_EQ(client->events.size(), 1u);
    EXPECT_TRUE(client->collectionSwitches.empty());
    // The adapter asked for the platform when it was attached, so completing the check calls it
    // back right here, with no frame stepped.
    ASSERT_TRUE(check->Complete(DependencyStatus::Available));
    // The one-element lists also catch repetition: readiness may switch collection on, and set the
    // session timeout, just once.
    EXPECT_EQ(client->collectionSwitches, std::vector<bool>{true});
    EXPECT_EQ(client->sessionTimeouts, std::vector<std::int64_t>{1800});
}

// A failed check is final for the session. It is logged, later requests neither repeat it nor get
// called, and collection is never switched either way, yet reports still pass to the client.
TEST_F(AnalyticsTest, AFailedDependencyCheckLeavesCollectionUnset) {
    testsupport::LogRecorder log;
    Attach();
    ASSERT_TRUE(check->Complete(DependencyStatus::UnavailableMissing, "play services missing"));
    EXPECT_TRUE(log.HasPrefix("Could not resolve all platform dependencies"));
    bool called = false;
    PlatformAppService::GetService([&](const PlatformApplication&) { called = true; });
    EXPECT_EQ(check->started, 1);  // not started again
    EXPECT_FALSE(called);
    EXPECT_TRUE(client->collectionSwitches.empty());
    analytics.BlockPlayer();
    EXPECT_EQ(client->events.size(), 1u);
}

// The first request starts the check and the second joins it, so the count of starts stays at 1.
// Once the platform is ready, a new request is answered inside GetService itself, which is why no
// frame is stepped before the late count is read.
TEST_F(AnalyticsTest, WaitingClientsAreCalledOnceAndLaterOnesAtOnce) {
    int first = 0, second = 0, late = 0;
    PlatformAppService::GetService([&](const PlatformApplication&) { ++first; });
    PlatformAppService::GetService([&](const PlatformApplication&) { ++second; });
    EXPECT_EQ(check->started, 1);
    EXPECT_TRUE(PlatformAppService::isInitializing());
    check->Complete(DependencyStatus::Available);
    PlatformAppService::GetService([&](const PlatformApplication&) { ++late; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(AnalyticsTest, TheDesktopCheckAnswersOnTheNextFrame) {
    // Passing null takes out the fake and leaves the desktop's own check in use. It answers a
    // frame later, so callers can't rely on being called back before GetService returns.
    PlatformAppService::SetDependencyCheck(nullptr);
    bool ready = false;
    PlatformAppService::GetService([&](const PlatformApplication&) { ready = true; });
    EXPECT_FALSE(ready);
    session.engine.StepFrames(1);
    EXPECT_TRUE(ready);
}

TEST_F(AnalyticsTest, MockAdapterLogsOnlyWhileLoggingIsOn) {
    // The recorder has to exist before the adapters, because a loud one already logs while it is
    // being constructed.
    testsupport::LogRecorder log;
    MockAnalyticsAdapter quiet(false);
    quiet.SetUserId(1);
    quiet.AddFriend();
    quiet.ShowInbox();
    EXPECT_TRUE(log.lines.empty());
    MockAnalyticsAdapter loud(true);
    loud.SetUserId(1);
    loud.AddFriend();
    loud.ShowInbox();
    std::vector<std::string> texts;
    for (const auto& l : log.lines) texts.push_back(l.text);
    // The whole list is compared, so the construction line must come first and any extra line
    // fails. SetUserId logs its signature, not the id it was given.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "[MockAnalytics] Initialize Analytics", "[MockAnalytics] SetUserId(int userId)",
                         "[MockAnalytics] AddFriend()", "[MockAnalytics] ShowInbox()"}));
}

// The fake check is never completed here, and the lines are written all the same.
TEST_F(AnalyticsTest, TheDesktopClientWritesJsonLinesInTheDataFolder) {
    {
        // The service and the local pointer to the client end with this block, before the file is
        // opened for reading.
        auto desktop = std::make_shared<JsonLinesAnalyticsClient>();
        AnalyticsService service;
        service.UseAdapter(std::make_shared<PlatformAnalyticsAdapter>(desktop));
        service.SendLoggedIn(9);
        service.SetCurrentView("Friends");
    }
    // The file lies in the session's own data folder and is expected to hold exactly three lines:
    // two from the login and one from the screen view.
    std::ifstream in(session.dataFolder / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{R"({"userId":"9"})", R"({"event":"login","params":{}})",
                                        R"({"event":"screen_view","params":{"screen_name":"Friends"}})"}));
}

// Early reports are not queued. Two friends are added, but only the one after Attach is counted.
TEST_F(AnalyticsTest, ReportsBeforeAnAdapterAreDropped) {
    analytics.AddFriend();
    EXPECT_EQ(analytics.adapter(), nullptr);
    Attach();
    analytics.AddFriend();
    EXPECT_EQ(client->events.size(), 1u);
}

}  // namespace
}  // namespace oudiro
