/*
 * Checks how log-in events drive push registration, and how answers and pushes from the client
 * travel back through the adapter and the service to tags, subscribers and logs. A fake client
 * stands at the far end, so a test can count registrations and choose when an answer or a push
 * arrives. Those arrive outside the frame loop, and the tests step frames before they look at the
 * results. The last test covers which links may be opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "appservices/ILanguageSelection.h"
#include "appservices/Language.h"
#include "clientplatform/FeltboxDiag.h"
#include "clientplatform/PlatformPushAdapter.h"
#include "clientplatform/PushNotificationsService.h"
#include "cloud/CloudService.h"
#include "engine/HeadlessSession.h"
#include "support/FakeBackend.h"
#include "support/LogRecorder.h"

namespace oudiro {
namespace {

// Pins the language to Arabic: the setter does nothing, so the expected code is "ar" in each test
// that checks it.
class FixedLanguage : public ILanguageSelection {
public:
    oudiro::Language Language() const override { return oudiro::Language::AR; }
    void Language(oudiro::Language) override {}
    std::string LanguageCode() const override { return "ar"; }
};

class PushTest : public ::testing::Test {
protected:
    HeadlessSession session{0.5};
    std::shared_ptr<testsupport::FakeBackend> backend = std::make_shared<testsupport::FakeBackend>();
    CloudService cloud{backend};
    FixedLanguage language;
    std::shared_ptr<FakePushClient> client = std::make_shared<FakePushClient>();
    std::shared_ptr<PlatformPushAdapter> adapter =
        std::make_shared<PlatformPushAdapter>(client, "APP-CODE", "1234567890");
    // Declared last and so destroyed first, while the adapter, the cloud service and the language
    // it was given still exist.
    std::unique_ptr<PushNotificationsService> push;

    PushTest() {
        // The cloud service is enabled before the push service is built on it, and no one is
        // logged in at this point.
        cloud.OnEnableService();
        push = std::make_unique<PushNotificationsService>(adapter, cloud, language);
    }
    // A log-in of a registered account (or a guest) as the account service reports it.
    void LogIn(const std::string& userName, bool guest) {
        // The local log-in supplies an account without a request. Name and guest flag are filled
        // in before the event is raised by hand, because listeners read them while the event runs;
        // raising it earlier would register the wrong name or treat a guest as a player.
        cloud.Account()->AuthenticateLocally("f00dcafe");
        auto account = cloud.Account()->currentAccount();
        account->userName = userName;
        account->isGuest = guest;
        cloud.Account()->OnPlayerlogInChange().Invoke(true);
    }
    void LogOut() { cloud.Account()->LogOut(false); }
    void Frames(int n) { session.engine.StepFrames(n); }
};

TEST_F(PushTest, RegistrationFollowsTheLogInState) {
    EXPECT_EQ(client->applicationCode, "APP-CODE");
    EXPECT_EQ(client->senderNumber, "1234567890");
    LogOut();  // not registered: nothing
    EXPECT_EQ(client->unregistrations, 0);
    // A guest log-in raises the same event as a player's, but must not reach the client at all.
    LogIn("guest-1", true);
    EXPECT_FALSE(push->isRegistered());
    EXPECT_EQ(client->registrations, 0);
    LogOut();
    LogIn("Layla", false);
    EXPECT_TRUE(push->isRegistered());  // at once, before the client answers
    EXPECT_EQ(client->registrations, 1);
    EXPECT_EQ(adapter->username, "Layla");
    EXPECT_EQ(adapter->languageCode, "ar");
    LogOut();
    EXPECT_FALSE(push->isRegistered());
    EXPECT_EQ(client->unregistrations, 1);
    // After unregistering, the adapter must also have let go of the client, or late answers would
    // still find it.
    EXPECT_FALSE(client->HasListener());
}

TEST_F(PushTest, ASecondLogInKeepsTheRegistrationInPlace) {
    testsupport::LogRecorder log;
    LogIn("Layla", false);
    // No log-out comes between the two log-ins, so the second event meets a live registration. The
    // first name stays in the adapter and the client is not asked again.
    LogIn("Omar", false);
    EXPECT_EQ(client->registrations, 1);
    EXPECT_EQ(adapter->username, "Layla");
    EXPECT_TRUE(log.Has("[Push Notifications] Already registered for push notifications."));
    try {
        // The adapter itself throws on a second registration. The same text was found in the log
        // above, so the service turns this case into a log line instead of letting it escape from
        // the log-in event.
        adapter->Register("x", "en");
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Already registered for push notifications.");
    }
}

TEST_F(PushTest, ASuccessfulRegistrationTagsTheLowerCaseNameButNeverLogsTheToken) {
    testsupport::LogRecorder log;
    FeltboxDiag::Initialize("1");
    // Verbose logging is turned on so that the diagnostic file is checked at its most talkative.
    // The switch is static and would carry over into later tests, so it is turned off again before
    // the checks.
    FeltboxDiag::EnableVerboseLogging = true;
    LogIn("Layla.Khoury", false);
    client->AnswerRegistration("push-token-0123456789abcdef");
    Frames(2);
    FeltboxDiag::EnableVerboseLogging = false;
    const auto diag = FeltboxDiag::GetDiagFile();
    FeltboxDiag::CloseWriter();
    using Tag = std::pair<std::string, std::string>;
    EXPECT_EQ(client->tags, (std::vector<Tag>{{"username", "layla.khoury"}, {"Language", "ar"}}));
    // Only the start of the token is searched for, so a shortened token in a log line fails the
    // test too.
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find("push-token"), std::string::npos) << l.text;
    ASSERT_TRUE(diag);
    EXPECT_EQ(std::string(diag->begin(), diag->end()).find("push-token"), std::string::npos);
}

TEST_F(PushTest, PushesReachTheSubscribersWithoutTheirTextInAnyLog) {
    testsupport::LogRecorder log;
    FeltboxDiag::Initialize("1");
    FeltboxDiag::EnableVerboseLogging = true;
    std::vector<std::string> received;
    auto sub = push->OnPushReceived().Add([&](const IPushNotifiationMessage& m) {
        received.push_back(m.title() + "|" + m.message() + "|" + m.link() + "|" +
                           (m.foreground() ? "front" : "back"));
    });
    LogIn("Layla", false);
    client->DeliverPush(
        R"({"onStart":false,"title":"Gift","message":"Secret gift code 4471","link":"https://x.test","foreground":false})");
    // A title that is not a string and a missing link both arrive as empty text, while the message
    // is still delivered: the subscriber records "|Hello||front".
    client->DeliverPush(R"({"title":7,"message":"Hello","foreground":true})");
    // Neither unreadable text nor a JSON array reaches a subscriber. Four deliveries therefore
    // give two received messages, and the two bad ones must not disturb the others.
    client->DeliverPush("not json at all: 4471");
    client->DeliverPush("[1,2]");
    Frames(6);
    FeltboxDiag::EnableVerboseLogging = false;
    const auto diag = FeltboxDiag::GetDiagFile();
    FeltboxDiag::CloseWriter();
    EXPECT_EQ(received,
              (std::vector<std::string>{"Gift|Secret gift code 4471|https://x.test|back", "|Hello||front"}));
    EXPECT_TRUE(log.HasPrefix("[Push Notifications] Received push notification ("));
    // The digits occur both in a delivered message and in the text that is not JSON, so this
    // covers the normal path as well as the parse failure.
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find("4471"), std::string::npos) << l.text;
    ASSERT_TRUE(diag);
    EXPECT_EQ(std::string(diag->begin(), diag->end()).find("4471"), std::string::npos);
}

TEST_F(PushTest, FailuresAreLoggedAndTheDesktopReportsUnsupported) {
    testsupport::LogRecorder log;
    auto desktop = std::make_shared<UnsupportedPushClient>();
    PlatformPushAdapter desktopAdapter(desktop, "a", "b");
    // Registering does not throw on a client without push support. The failure comes back as an
    // error answer and is logged after the frames have run.
    desktopAdapter.Register("Layla", "en");
    Frames(2);
    EXPECT_TRUE(
        log.Has(std::string("[Push Notifications] Failed to register for push notification with error ") +
                UnsupportedPushClient::unsupportedError));
    desktopAdapter.Unregister();
    EXPECT_FALSE(desktopAdapter.isRegistered());
}

TEST(WebLinkTest, OnlyHttpAndHttpsLinksOpen) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://oudiro.example/news", true},
        {"HTTP://oudiro.example", true},
        {"http://", false},
        {"", false},
        {"mailto:help@oudiro.example", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"oudiro://store", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n", false},
    };
    for (const auto& [url, open] : cases) EXPECT_EQ(IsWebLink(url), open) << url;
    HeadlessSession session;
    EXPECT_FALSE(OpenWebLink("file:///etc/passwd"));
    EXPECT_TRUE(OpenWebLink("https://oudiro.example/news"));
    // Just the accepted link is recorded, so a refused one never got as far as the platform.
    EXPECT_EQ(session.Platform().OpenedUrls(), std::vector<std::string>{"https://oudiro.example/news"});
}

}  // namespace
}  // namespace oudiro
