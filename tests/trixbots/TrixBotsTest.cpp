#include "../gameserver/ServerTestSupport.h"

#include <chrono>

#include "appservices/Preferences.h"
#include "cloud/CurlHttpClient.h"
#include "trixbots/TrixBots.h"

namespace oudiro::clienttest {
namespace {

using namespace servertest;

TEST(TrixBotsNames, EachProcessTakesItsBlockOfEightAndHandAddedBotsContinue) {
    CommandLineParser::customCommandLineArgs = std::vector<std::string>{"trix-bots", "-botindex", "2"};
    BotSettings settings;
    settings.backendUrl = "http://127.0.0.1:9/";
    TrixBots bots(settings);
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        bots.liveBots.push_back(std::make_unique<Bot>(bots.GenerateBotName(), bots.settings, bots.figures));
        names.push_back(bots.liveBots.back()->Name);
    }
    EXPECT_EQ(names.front(), "bot17");
    EXPECT_EQ(names[7], "bot24");
    EXPECT_EQ(names.back(), "bot25");  // the ninth, as a hand-added one
    CommandLineParser::customCommandLineArgs.reset();
    EXPECT_EQ(TrixBots(settings).GenerateBotName(), "bot1");
}

// A batch fills the gaps between the names in use, lowest first, and never names two bots alike.
TEST(TrixBotsNames, ABatchTakesTheFreeNamesInOrder) {
    BotSettings settings;
    settings.backendUrl = "http://127.0.0.1:9/";
    TrixBots bots(settings);
    for (const char* name : {"bot1", "bot3", "bot4", "bot7"})
        bots.liveBots.push_back(std::make_unique<Bot>(name, bots.settings, bots.figures));
    EXPECT_EQ(bots.GenerateBotNames(4), (std::vector<std::string>{"bot2", "bot5", "bot6", "bot8"}));
    EXPECT_TRUE(bots.GenerateBotNames(0).empty());
}

TEST(TrixBotsHosts, OnlyLoopbackAddressesCountAsThisMachine) {
    for (const char* host : {"127.0.0.1", "127.8.0.2", "localhost", "::1"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const char* host :
         {"10.0.0.1", "192.168.1.4", "8.8.8.8", "play.example.org", "", "127.0.0.1.example"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

// A bot in a match counts as stalled once, when its last move is more than the limit ago; outside
// a match it never does.
TEST(TrixBotsStalls, ABotInAMatchWithoutAMoveBeyondTheLimitStallsOnce) {
    BotSettings settings;
    settings.backendUrl = "http://127.0.0.1:9/";
    struct Case {
        Bot::Status status;
        std::vector<double> updates;
        int stalls;
    };
    for (const Case& c :
         {Case{Bot::Status::InGame, {10, 30}, 0}, Case{Bot::Status::InGame, {30.5, 31, 90}, 1},
          Case{Bot::Status::Matchmaking, {31, 90}, 0}, Case{Bot::Status::InLobby, {600}, 0}}) {
        TrixBots bots(settings);
        bots.liveBots.push_back(std::make_unique<Bot>("bot1", bots.settings, bots.figures));
        Bot& bot = *bots.liveBots.back();
        bot.status = c.status;
        for (double now : c.updates) bot.Update(now);
        EXPECT_EQ(bots.figures.stalls, c.stalls) << ToString(c.status) << " until " << c.updates.back();
        EXPECT_EQ(bot.stalled, c.stalls > 0);
        EXPECT_FALSE(bots.Finished(1));
        bot.matchesCompleted = 1;
        EXPECT_TRUE(bots.Finished(1));
        EXPECT_FALSE(bots.Finished(0));
    }
}

class TrixBotsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Preferences::ResetStaticState("trixbots-test");
    }
    void TearDown() override { Preferences::ResetStaticState(); }
};

// A bot with an account signs in, one without registers it; both enter the matchmaker and ask for
// the venue.
TEST_F(TrixBotsTest, BotsSignInOrRegisterAndMatchmakeIntoTheVenue) {
    StartServer();
    servertest::Player existing = NewPlayer("bot1");
    (void)existing;  // its password is the bots' one
    BotSettings settings;
    settings.backendUrl = backend->BaseUrl();
    settings.server = HostAddress("127.0.0.1", port);
    settings.password = "secret-pass-1";
    settings.clientVersion = Version();
    settings.udpConnectionKey = UdpKey;
    TrixBots bots(settings);
    bots.AddNewBot();
    bots.AddNewBot();
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& b : bots.liveBots)
            if (b->status != Bot::Status::Matchmaking) return false;
        return true;
    }));
    EXPECT_EQ(bots.liveBots[1]->Name, "bot2");
    EXPECT_EQ(bots.figures.logIns, 1);
    EXPECT_EQ(bots.figures.registrations, 1);
    EXPECT_EQ(FeltboxServer::Matchmaker()->Peers().size(), 2u);
    EXPECT_EQ(bots.ProgressLine(), "2 bots: 2 Matchmaking; 0 matches, 0 stalls");
    EXPECT_NE(bots.FiguresJson().find("\"registrations\":1"), std::string::npos);

    // A drop is counted by its reason and the service brings the bot back to the lobby.
    FeltboxServer::Matchmaker()->Peers()[0]->ForceDisconnect(true);
    ASSERT_TRUE(FramesUntil([&] { return bots.figures.disconnectsByReason[0] == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return FeltboxServer::Matchmaker()->Peers().size() == 2; }));
    bots.liveBots.clear();
}

// The transport is the one asked for. A kick and a time-out of the own seat are counted (the
// time-out answered at once), and so is a bot that cannot reach the server: the progress line
// says each.
TEST_F(TrixBotsTest, BotsTakeTheTransportAskedForAndCountTimeOutsKicksAndRefusals) {
    StartServer();
    EXPECT_FALSE(UseTransport("quic"));
    ASSERT_TRUE(UseTransport("udp"));
    BotSettings settings;
    settings.backendUrl = backend->BaseUrl();
    settings.server = HostAddress("127.0.0.1", port);
    settings.password = "secret-pass-1";
    settings.clientVersion = Version();
    settings.udpConnectionKey = UdpKey;
    TrixBots bots(settings);
    bots.AddNewBots(2);
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& b : bots.liveBots)
            if (b->status != Bot::Status::Matchmaking) return false;
        return true;
    }));
    ASSERT_TRUE(UseTransport("tcp"));
    EXPECT_EQ(bots.liveBots[0]->net->GetAdapterType(), "UdpClientAdapter");
    EXPECT_EQ(bots.figures.logInSeconds.size(), 2u);

    TrixClientMatchScope& match = *bots.liveBots[0]->net->MatchScope();
    auto ownSeat = TrixPlayer::CreatePlayer("bot1", PlayerType::Local);
    ownSeat->seatingIndex = match.localPlayerIndex();
    auto otherSeat = TrixPlayer::CreatePlayer("other", PlayerType::Remote);
    otherSeat->seatingIndex = match.localPlayerIndex() + 1;
    match.OnPlayerEnteredTimeout.Invoke(match, otherSeat.get());
    match.OnPlayerEnteredTimeout.Invoke(match, ownSeat.get());
    match.OnLocalPlayerKicked.Invoke();
    EXPECT_EQ(bots.figures.timeouts, 1);
    EXPECT_EQ(bots.figures.kicks, 1);
    EXPECT_EQ(bots.ProgressLine(),
              "2 bots: 2 Matchmaking; 0 matches, 0 stalls; 1 time-outs, 1 kicks, 0 refused moves");

    BotSettings nowhere = settings;
    nowhere.server = HostAddress("127.0.0.1", FreePort());
    TrixBots lost(nowhere);
    lost.AddNewBots(1);
    ASSERT_TRUE(FramesUntil([&] { return lost.figures.refusedConnections >= 1; }, 60000));
    EXPECT_NE(lost.ProgressLine().find("connections refused"), std::string::npos) << lost.ProgressLine();
    EXPECT_NE(lost.FiguresJson().find("\"refusedConnections\":"), std::string::npos);
    lost.liveBots.clear();
    bots.liveBots.clear();
}

// The real client, except that while `failing` says so every exchange ends without an answer, as
// with a backend that is full; it notes when each exchange was sent.
class FlakyHttpClient : public IHttpClient {
public:
    HttpRequestId Send(HttpRequestSpec request, HttpCompletion onComplete,
                       HttpUploadProgress onUploadProgress) override {
        sentAt.push_back(std::chrono::steady_clock::now());
        if (failing && failing()) {
            const HttpRequestId id = OwnIds + ++lastId;
            lost.emplace_back(id, std::move(onComplete));
            return id;
        }
        return real.Send(std::move(request), std::move(onComplete), std::move(onUploadProgress));
    }
    void Abort(HttpRequestId id) override {
        if (id < OwnIds) real.Abort(id);
        std::erase_if(lost, [id](const auto& l) { return l.first == id; });
    }
    void Poll() override {
        for (auto& [id, done] : std::exchange(lost, {})) done(id, std::nullopt);
        real.Poll();
    }
    std::size_t PendingCount() const override { return real.PendingCount() + lost.size(); }

    std::function<bool()> failing;
    std::vector<std::chrono::steady_clock::time_point> sentAt;

private:
    static constexpr HttpRequestId OwnIds = HttpRequestId{1} << 48;
    CurlHttpClient real;
    HttpRequestId lastId = 0;
    std::vector<std::pair<HttpRequestId, HttpCompletion>> lost;
};

// Sign-ins are paced: no more run at once than allowed, a failed one is tried again after a pause
// that grows, a bot connects only once signed in, and one out of attempts stays offline, counted.
// A bot whose connection fails (nothing listens yet) tries again after a pause and gets in once the
// server is there.
TEST_F(TrixBotsTest, AFailedConnectionIsTriedAgainAfterAPause) {
    StartServer();
    BotSettings settings;
    settings.backendUrl = backend->BaseUrl();
    settings.server = HostAddress("127.0.0.1", FreePort());
    settings.password = "secret-pass-1";
    settings.clientVersion = Version();
    settings.udpConnectionKey = UdpKey;
    settings.signInRetryPause = 0.2f;
    settings.signInRetryPauseMax = 0.4f;
    TrixBots bots(settings);
    Bot& bot = bots.AddNewBot();
    ASSERT_TRUE(FramesUntil([&] { return bots.figures.refusedConnections >= 2; }));
    EXPECT_NE(bot.status, Bot::Status::Matchmaking);
    bots.settings.server = HostAddress("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return bot.status == Bot::Status::Matchmaking; }));
    EXPECT_EQ(bot.connectAttempts, 0);
    bots.liveBots.clear();
}

// A connection that cannot even start (here the UDP transport refuses an empty connection key, as
// it would a transport that cannot be set up) counts as a failed attempt, is tried again and given
// up like a refused one, and the sign-ins queued behind it still run: it once escaped into the
// backend reply's listener, and the bots still queued stayed offline without a word.
TEST_F(TrixBotsTest, AConnectionThatCannotStartIsCountedAndTheQueuedSignInsGoOn) {
    ASSERT_TRUE(UseTransport("udp"));
    BotSettings settings;
    settings.backendUrl = backend->BaseUrl();
    settings.server = HostAddress("127.0.0.1", FreePort());
    settings.password = "secret-pass-1";
    settings.maxSignInsInFlight = 1;
    settings.signInAttempts = 2;
    settings.signInRetryPause = 0.1f;
    settings.signInRetryPauseMax = 0.1f;
    TrixBots bots(settings);
    bots.AddNewBots(2);
    const bool settled = FramesUntil(
        [&] { return bots.figures.refusedConnections == 4 && bots.liveBots[1]->connectAttempts == 2; });
    ASSERT_TRUE(UseTransport("tcp"));
    ASSERT_TRUE(settled) << bots.ProgressLine();
    EXPECT_EQ(bots.figures.registrations, 2);
    EXPECT_EQ(bots.SignInsWaiting(), 0u);
    EXPECT_EQ(bots.SignInsInFlight(), 0);
    for (const auto& b : bots.liveBots) {
        EXPECT_EQ(b->status, Bot::Status::Offline) << b->Name;
        EXPECT_EQ(b->connectAttempts, 2) << b->Name;
    }
    EXPECT_NE(bots.ProgressLine().find("4 connections refused"), std::string::npos) << bots.ProgressLine();
    bots.liveBots.clear();
}

TEST_F(TrixBotsTest, SignInsAreBoundedRetriedAfterGrowingPausesAndConnectOnlyOnceSignedIn) {
    StartServer();
    auto flaky = std::make_shared<FlakyHttpClient>();
    BotSettings settings;
    settings.backendUrl = backend->BaseUrl();
    settings.server = HostAddress("127.0.0.1", port);
    settings.password = "secret-pass-1";
    settings.clientVersion = Version();
    settings.udpConnectionKey = UdpKey;
    settings.httpClient = flaky;
    settings.maxSignInsInFlight = 2;
    settings.signInRetryPause = 0.2f;
    settings.signInRetryPauseMax = 0.4f;
    settings.signInAttempts = 4;
    {
        TrixBots bots(settings);
        bots.AddNewBots(5);
        int mostInFlight = 0;
        ASSERT_TRUE(FramesUntil([&] {
            mostInFlight = std::max(mostInFlight, bots.SignInsInFlight());
            for (const auto& b : bots.liveBots)
                if (b->status != Bot::Status::Matchmaking) return false;
            return true;
        }));
        EXPECT_EQ(mostInFlight, 2);
        EXPECT_EQ(bots.figures.logInFailures, 0);
        EXPECT_EQ(bots.SignInsWaiting(), 0u);
        bots.liveBots.clear();
    }

    // Two failed attempts, then the third signs in; nothing connects before.
    TrixBots retried(settings);
    flaky->failing = [&] { return retried.figures.logInFailures < 2; };
    const std::size_t sentBefore = flaky->sentAt.size();
    std::vector<double> attempts;  // on the engine's clock, which the pauses keep
    Bot& bot = retried.AddNewBot();
    bool connectedEarly = false;
    int failuresSeen = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (retried.figures.logInFailures > failuresSeen) {
            failuresSeen = retried.figures.logInFailures;
            attempts.push_back(Engine::Current().GameTime());
        }
        if (bot.status == Bot::Status::Connecting &&
            retried.figures.registrations + retried.figures.logIns == 0)
            connectedEarly = true;
        return bot.status == Bot::Status::Matchmaking;
    }));
    EXPECT_FALSE(connectedEarly);
    EXPECT_EQ(bot.signInAttempts, 3);
    EXPECT_EQ(retried.figures.logInFailures, 2);
    EXPECT_EQ(retried.figures.logInsGivenUp, 0);
    ASSERT_EQ(attempts.size(), 2u);
    // The first pause (0.2 s) lies between the two failures, the second (0.4 s) before the success.
    EXPECT_GE(attempts[1] - attempts[0], 0.19);
    EXPECT_GE(Engine::Current().GameTime() - attempts[1], 0.39);
    EXPECT_GT(flaky->sentAt.size(), sentBefore);
    EXPECT_NE(retried.ProgressLine().find("2 sign-ins failed, 0 given up"), std::string::npos)
        << retried.ProgressLine();
    retried.liveBots.clear();

    // Out of attempts: offline, counted, never at the server.
    settings.signInAttempts = 2;
    TrixBots refused(settings);
    flaky->failing = [] { return true; };
    refused.AddNewBots(1);
    ASSERT_TRUE(FramesUntil([&] { return refused.figures.logInsGivenUp == 1; }));
    EXPECT_EQ(refused.figures.logInFailures, 2);
    EXPECT_EQ(refused.liveBots[0]->status, Bot::Status::Offline);
    EXPECT_EQ(refused.figures.refusedConnections, 0);
    EXPECT_TRUE(refused.figures.disconnectsByReason.empty());
    EXPECT_NE(refused.FiguresJson().find("\"logInsGivenUp\":1"), std::string::npos);
    refused.liveBots.clear();
}

}  // namespace
}  // namespace oudiro::clienttest
