#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "../../localbackend/BackendTestClient.h"
#include "../../support/RealTimeFrames.h"
#include "appservices/NetworkTime.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/progression/LevelService.h"
#include "cloud/progression/SeasonService.h"
#include "engine/HeadlessSession.h"

namespace oudiro::test {
namespace {

using localbackend::Fault;
using localbackend::FaultKind;
using localbackend::test::TestBackend;

// Midnight UTC of a calendar date in milliseconds. The tm fields count years from 1900 and months
// from 0, so June 2026 becomes 126 and 5; timegm ignores the machine's time zone.
int64_t UnixMs(int y, int mo, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

// The stand-in over the repository's fixtures and a client provider over loopback, both clocks
// injected: the backend's and the device's (the server clock follows it).
class ProgressionStandInTest : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    // The clocks jump months ahead of the sign-up: the token must not expire on the way.
    TestBackend backend{":memory:", 64 * 1024, [](localbackend::BackendOptions& o) {
                            // Starting with 10LL keeps the product in 64 bits: 315,360,000,000 ms
                            // does not fit in 32.
                            o.tokenIdleMs = 10LL * 365 * 24 * 3600 * 1000;
                        }};
    APIRequestProvider provider{std::make_shared<CurlHttpClient>()};
    std::shared_ptr<Account> account = std::make_shared<Account>();
    // Captures the fixture and reads account on each call, so the token filled in by SetUp is seen
    // by services built later.
    CurrentAccountSource source = [this] { return std::shared_ptr<const Account>(account); };
    int64_t userID = 0;

    void SetUp() override {
        ASSERT_TRUE(backend.started) << backend.error;
        provider.CurrentAPIServerUrl = backend.backend->BaseUrl();
        provider.ForceHttps = false;
        provider.CurrentApp = CloudUrls::App::Trix;
        account->authToken = backend.NewPlayer("seasoner", &userID);
        ASSERT_FALSE(account->authToken.empty());
        account->userID = static_cast<int32_t>(userID);
        account->userName = "seasoner";
    }
    // The clocks are static and would leak into later tests. The device clock is released first,
    // so that LocalTime no longer returns the injected instant when the server time is set from
    // it.
    ~ProgressionStandInTest() override {
        NetworkTime::SetDeviceClock({});
        NetworkTime::SetServerTime(NetworkTime::LocalTime());
    }
    // Both clocks at the same instant.
    void ClocksAt(int64_t ms) {
        backend.now = ms;
        // The device clock is held at one constant instant whatever ms is; the backend clock and
        // the server time carry the date. The device clock is set first because the server clock
        // follows it. Server time is in whole seconds.
        const DateTime device = DateTime::FromUnixSeconds(1'700'000'000);
        NetworkTime::SetDeviceClock([device] { return device; });
        NetworkTime::SetServerTime(DateTime::FromUnixSeconds(ms / 1000));
    }
    bool PumpUntil(const std::function<bool()>& done) { return testsupport::PumpUntil(session.engine, done); }
    // Counts exact path matches; a recorded path has no leading slash.
    int RequestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : backend.backend->RecordedRequests()) n += r.path == path;
        return n;
    }
};

TEST_F(ProgressionStandInTest, ASeasonEndsAndItsRewardIsResolvedOnceWithoutRetries) {
    provider.NumberOfRetries = 2;
    SeasonService seasons(provider, source);
    ClocksAt(UnixMs(2026, 6, 1));
    seasons.AllSeasons().Fetch(FetchStyle::Cached);
    ASSERT_TRUE(PumpUntil([&] { return seasons.AllSeasons().hasValue(); }));
    ASSERT_TRUE(seasons.CurrentSeason());
    EXPECT_EQ(seasons.CurrentSeason()->id(), 1);
    ASSERT_TRUE(seasons.Ranks().hasValue()) << "asked before the seasons were stored";

    auto activate = seasons.ActivateRank();
    ASSERT_TRUE(PumpUntil([&] { return activate->IsCompleted(); }));
    EXPECT_EQ(backend.Profile(userID, account->authToken)["rank_info"]["season_id"], 1);

    // The season ends (31 December, to its last second); the reward of rank level 1 is Bronze's.
    ClocksAt(UnixMs(2026, 12, 31) + 86399000);
    // 86,399,000 ms after midnight is 23:59:59. The next step, one second later, is the first
    // instant without a season.
    EXPECT_TRUE(seasons.CurrentSeason()) << "its last second still belongs to it";
    ClocksAt(UnixMs(2027, 1, 1));
    EXPECT_FALSE(seasons.CurrentSeason());
    ASSERT_TRUE(seasons.PrevSeason());
    EXPECT_EQ(seasons.PrevSeason()->id(), 1);

    const int64_t coins = backend.Coins(userID);
    backend.backend->ClearRecordedRequests();
    // With this fault the backend does the work but its answer is lost. That is the case where a
    // resend could pay a reward twice, so one recorded request and exactly 500 more coins are
    // expected.
    backend.backend->InjectFault(Fault{
        .method = "GET", .path = "api/trix/seasons/resolve-rewards/", .kind = FaultKind::AppliedAnswerLost});
    // Starts as true so that the callback has to run and report a failure to turn it false.
    bool answered = true;
    auto resolve = seasons.ResolveRewards();
    resolve->ContinueWith([&](const APIResponse& r) { answered = r.isSuccess; });
    ASSERT_TRUE(PumpUntil([&] { return resolve->IsCompleted(); }));
    EXPECT_FALSE(answered) << "the answer was lost";
    EXPECT_EQ(RequestsTo("api/trix/seasons/resolve-rewards/"), 1) << "never resent";
    EXPECT_EQ(backend.Coins(userID), coins + 500);

    // Asked again (a screen's own retry): applied once only.
    auto again = seasons.ResolveRewards();
    ASSERT_TRUE(PumpUntil([&] { return again->IsCompleted(); }));
    EXPECT_EQ(backend.Coins(userID), coins + 500);
    auto reactivate = seasons.ActivateRank();
    ASSERT_TRUE(PumpUntil([&] { return reactivate->IsCompleted(); }));
    EXPECT_EQ(backend.Profile(userID, account->authToken)["rank_info"]["season_id"], 1)
        << "no season running: the rank stays";
}

TEST_F(ProgressionStandInTest, LevelTableAndAMiniGamePlay) {
    LevelService levels(provider, source, [] { return 0; });
    levels.Levels().Fetch(FetchStyle::Cached);
    ASSERT_TRUE(PumpUntil([&] { return levels.Levels().hasValue(); }));
    // 300 xp lies between 250 and 599, the bounds expected for level 2.
    EXPECT_EQ(levels.GetLevel(300), 2);
    EXPECT_EQ(levels.GetLevelInfo(300), LevelRangeInfo(2, 300, 250, 599));

    MiniGameService miniGames(provider, source);
    miniGames.ZideMiniGameDefinition().Fetch(FetchStyle::Cached);
    ASSERT_TRUE(PumpUntil([&] { return miniGames.ZideMiniGameDefinition().hasValue(); }));
    auto game = miniGames.ZideMiniGameDefinition().value();
    ASSERT_TRUE(game);
    const int64_t coins = backend.Coins(userID);
    bool started = false, ended = false;
    // Start and end are given the same 42. The flag holds the success of the answer, so a refused
    // start leaves the wait below unsatisfied and the test stops before the game is ended.
    miniGames.StartMiniGame(*game, account->userID, 42)->ContinueWith([&](const APIResponse& r) {
        started = r.isSuccess;
    });
    ASSERT_TRUE(PumpUntil([&] { return started; }));
    miniGames.EndMiniGame(*game, account->userID, 42, 4)->ContinueWith([&](const APIResponse& r) {
        ended = r.isSuccess;
    });
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    // Starting costs 100 coins and ending with 4 brings 300, a net gain of 200.
    EXPECT_EQ(backend.Coins(userID), coins - 100 + 300);
}

}  // namespace
}  // namespace oudiro::test
