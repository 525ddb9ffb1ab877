/*
 * Runs the leaderboard, season-ended and new-season templates over the real services, which send
 * their requests to a test backend. The fixture points ProgressionServices at those services and
 * collects refreshes and errors. A test creates players, signs one in by changing the shared
 * account, sets the clocks, opens a popup and pumps frames with Until until the answers have
 * arrived. Several hooks and clocks are static, so the destructor has to put them back.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "../localbackend/BackendTestClient.h"
#include "alltypes/AllTypes.h"
#include "appservices/NetworkTime.h"
#include "client/ClientTypes.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/progression/SeasonService.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "progression/LeaderboardPopup.h"
#include "progression/ProgressionServices.h"
#include "progression/ProgressionTypes.h"
#include "progression/SeasonEndedPopup.h"
#include "support/RealTimeFrames.h"
#include "support/ScreenTest.h"

namespace oudiro::progressiontest {
namespace {

using localbackend::test::TestBackend;

// Midnight UTC of the day, with the month counted from 1. timegm ignores the machine's time zone,
// which mktime would apply. UnixMs(2026, 6, 1) passes year 126 and month 5 and gives
// 1780272000000.
int64_t UnixMs(int y, int mo, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

// The season screens' templates over the real season and leaderboard services on the stand-in
// backend (its fixtures' season: 2026), both clocks injected.
class StandInScreensTest : public testsupport::ScreenTest {
protected:
    // The idle limit of ten years keeps a token valid when a test moves the backend's clock ahead
    // by months. The LL suffix matters, as the product doesn't fit in 32 bits.
    TestBackend backend{":memory:", 64 * 1024, [](localbackend::BackendOptions& o) {
                            o.tokenIdleMs = 10LL * 365 * 24 * 3600 * 1000;
                        }};
    APIRequestProvider provider{std::make_shared<CurlHttpClient>()};
    std::shared_ptr<Account> account = std::make_shared<Account>();
    // Reads `account` on every call, so services that already exist see the player set by a later
    // SignIn.
    CurrentAccountSource source = [this] { return std::shared_ptr<const Account>(account); };
    // Declared after the provider, account and source they are built from, so they are destroyed
    // before them.
    std::unique_ptr<SeasonService> seasons;
    std::unique_ptr<LeaderboardService> boards;
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    // An entry without a value stands for a refresh of the whole profile; otherwise it holds the
    // requested flags.
    std::vector<std::optional<int32_t>> refreshes;
    std::vector<std::string> errors;

    StandInScreensTest() {
        RegisterAllTypes();
        RegisterClientTypes();
        RegisterProgressionTypes();
        canvas.AddComponent<Canvas>();
        engine.Resources().SetFolder(OUDIRO_TEST_DIR "/../../data");
        provider.ForceHttps = false;
        provider.CurrentApp = CloudUrls::App::Trix;
        seasons = std::make_unique<SeasonService>(provider, source);
        boards = std::make_unique<LeaderboardService>(provider, source);
        ProgressionServices& s = ProgressionServices::Current();
        s.seasons = [this] { return seasons.get(); };
        // Looks up the pointer on each call, so a popup opened after `boards` has been replaced
        // gets the new service.
        s.leaderboards = [this] { return boards.get(); };
        s.ownUserID = [this] { return std::optional<int32_t>(account->userID); };
        s.friendIDs = [] { return std::set<int32_t>{}; };
        s.reportView = [](const std::string&) {};
        s.showUntranslatedError = [this](const std::string& text) { errors.push_back(text); };
        // The new-season popup opens only while a reward is still to be resolved, so the claim
        // test depends on this being true.
        s.mustResolveSeasonReward = [] { return true; };
        s.refreshProfile = [this](std::optional<int32_t> flags) { refreshes.push_back(flags); };
    }
    ~StandInScreensTest() override {
        ProgressionServices::Reset();
        // The hook set by the claim test captures that test's local variables by reference and
        // must not survive it.
        SeasonEndedPopup::OpenNewSeasonPopup() = nullptr;
        // The fixed device clock is removed first, so that the local time taken for the next call
        // no longer comes from it.
        NetworkTime::SetDeviceClock({});
        NetworkTime::SetServerTime(NetworkTime::LocalTime());
    }
    // Done here and not in the constructor because a fatal assertion needs a void function, and
    // its failure in SetUp skips the test body. The server's address is read once the backend is
    // known to run.
    void SetUp() override {
        ASSERT_TRUE(backend.started) << backend.error;
        provider.CurrentAPIServerUrl = backend.backend->BaseUrl();
    }
    void SignIn(const std::string& token, int64_t id) {
        account->authToken = token;
        account->userID = static_cast<int32_t>(id);
    }
    // The backend and the client's server time move together, while the device clock stays fixed
    // in November 2023. A season found current in 2026 therefore can't come from the device's
    // time.
    void ClocksAt(int64_t ms) {
        backend.now = ms;
        const DateTime device = DateTime::FromUnixSeconds(1'700'000'000);
        NetworkTime::SetDeviceClock([device] { return device; });
        NetworkTime::SetServerTime(DateTime::FromUnixSeconds(ms / 1000));
    }
    bool Until(const std::function<bool()>& done) { return testsupport::PumpUntil(engine, done); }
    template <class T>
    T& Make(const char* path) {
        // Throws because a reference has to be returned and ASSERT can't be used here; GoogleTest
        // reports the exception as a failure. The template's root object must carry the component
        // T.
        EngineObject* o = engine.Templates().Instantiate(path, &canvas);
        if (!o) throw std::runtime_error(std::string("no template ") + path);
        return *o->GetComponent<T>();
    }
    int RequestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : backend.backend->RecordedRequests()) n += r.path == path;
        return n;
    }
    // Goes through the screen position instead of calling a handler, then steps so that the tap is
    // processed.
    void TapObject(EngineObject& o) {
        TapAt(CentreOf(o));
        Step();
    }
};

TEST_F(StandInScreensTest, SeasonLeaderboardsOfStandInPlayersTopTenOrAllAroundThePlayer) {
    std::vector<std::pair<std::string, int64_t>> players;
    // One more than the ten places, so the last player falls outside the top ten.
    for (int i = 0; i < 11; ++i) {
        int64_t id = 0;
        std::string token = backend.NewPlayer("ranked" + std::to_string(i), &id);
        ASSERT_FALSE(token.empty());
        players.emplace_back(token, id);
    }
    ClocksAt(UnixMs(2026, 6, 1));
    SignIn(players.front().first, players.front().second);
    seasons->AllSeasons().Fetch(FetchStyle::Cached);
    ASSERT_TRUE(Until([&] { return seasons->AllSeasons().hasValue(); }));
    // Counted straight from the backend, past the client's services. The backend may rank more
    // players than the eleven made here, so the later checks use this number.
    const std::size_t all =
        backend.Get("api/trix/trixseasonleaderboard/top-score/", players.front().first).json().size();
    ASSERT_GE(all, 11u);

    // Ranked near the top: the ten highest, renumbered, the own row coloured.
    auto& top = Make<LeaderboardPopup>("ui/progression/LeaderboardPopup.json");
    top.Init(LeaderboardType::Season, nullptr, std::nullopt);
    ASSERT_TRUE(Until([&] { return !top.rows().empty(); }));
    ASSERT_EQ(top.rows().size(), 10u);
    int own = 0;
    for (std::size_t i = 0; i < top.rows().size(); ++i) {
        LeaderboardCellV2* row = top.rows()[i];
        EXPECT_EQ(row->rankingLabel.Get()->GetText(), std::to_string(i + 1));
        // Adds 1 for a row in the own colour, so the sum shows that exactly one row is marked.
        own += row->cellImage.Get()->color == row->ownColor;
    }
    EXPECT_EQ(own, 1);
    EXPECT_FALSE(top.loadingPanel.Get()->ActiveSelf());

    // The last one: below the tenth place, every row as the backend ranked it.
    SignIn(players.back().first, players.back().second);
    // A new service starts without the boards cached for the first player.
    boards = std::make_unique<LeaderboardService>(provider, source);
    auto& around = Make<LeaderboardPopup>("ui/progression/LeaderboardPopup.json");
    around.Init(LeaderboardType::Season, nullptr, std::nullopt);
    ASSERT_TRUE(Until([&] { return !around.rows().empty(); }));
    ASSERT_EQ(around.rows().size(), all);
    // The last label equals the number of rows, so the ranks run on past ten and aren't renumbered
    // around the player.
    EXPECT_EQ(around.rows().back()->rankingLabel.Get()->GetText(), std::to_string(all));
    EXPECT_EQ(around.rows().back()->cellImage.Get()->color, around.rows().back()->ownColor);
}

TEST_F(StandInScreensTest, AnEndedSeasonIsClaimedWithItsChestAndTheNewRankActivatedOnce) {
    int64_t id = 0;
    const std::string token = backend.NewPlayer("seasoner", &id);
    ASSERT_FALSE(token.empty());
    SignIn(token, id);
    ClocksAt(UnixMs(2026, 6, 1));
    seasons->AllSeasons().Fetch(FetchStyle::Cached);
    ASSERT_TRUE(Until([&] { return seasons->AllSeasons().hasValue(); }));
    // The rank is activated while the season still runs, because the clock moves past its end just
    // below.
    auto activate = seasons->ActivateRank();
    ASSERT_TRUE(Until([&] { return activate->IsCompleted(); }));

    ClocksAt(UnixMs(2027, 1, 1));
    ASSERT_FALSE(seasons->CurrentSeason()) << "season 1 is over";
    // Taken before the claim, so the later check measures the reward alone, whatever the player
    // started with.
    const int64_t coins = backend.Coins(id);
    NewSeasonPopup* next = nullptr;
    // Has to be in place before the claim, since a successful answer calls it at once.
    SeasonEndedPopup::OpenNewSeasonPopup() = [&](const RankInfo& previous, const RankInfo& rank) {
        next = &Make<NewSeasonPopup>("ui/progression/NewSeasonPopup.json");
        next->Init(previous, rank);
    };
    auto& ended = Make<SeasonEndedPopup>("ui/progression/SeasonEndedPopup.json");
    RankInfo reached;
    reached.rankLevel = 1;
    reached.seasonID = 1;
    RankInfo carried = reached;
    // An inactive new rank is what makes the ended popup go on to open the new-season popup.
    carried.isActive = false;
    ended.Init(reached, carried);
    // The items appear once the ended season has been fetched, some frames after Init.
    ASSERT_TRUE(Until([&] { return !ended.RewardItems().empty(); }));
    ASSERT_EQ(ended.RewardItems().size(), 1u) << "Bronze: 500 coins";
    EXPECT_EQ(ended.RewardItems()[0]->GetComponent<CanvasGroup>()->alpha, 0)
        << "hidden until the chest opens";

    TapObject(ended.claimButton.Get()->Object());
    // TapObject steps once, which starts the claim but leaves its answer to the frames pumped by
    // Until.
    EXPECT_EQ(ended.claimState(), SeasonClaim::State::Claiming);
    EXPECT_TRUE(ended.chestShakeAnimation.Get()->IsPlaying());
    ASSERT_TRUE(Until([&] { return ended.claimState() == SeasonClaim::State::Revealed; }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(backend.Coins(id), coins + 500);
    EXPECT_FALSE(ended.chestShakeAnimation.Get()->IsPlaying());
    EXPECT_TRUE(ended.chestOpenAnimation.Get()->Object().ActiveSelf()) << "the open chest shows";
    EXPECT_FALSE(ended.chestShakeAnimation.Get()->Object().ActiveSelf());
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0], std::optional<int32_t>(static_cast<int32_t>(ProfileFlags::BaseFields)));

    ASSERT_NE(next, nullptr) << "the new rank waits";
    // The activation made at the start of the test went to the same path and would bring the count
    // below to 2.
    backend.backend->ClearRecordedRequests();
    TapObject(next->okButton.Get()->Object());
    TapObject(next->okButton.Get()->Object());
    ASSERT_TRUE(Until([&] { return refreshes.size() == 2; }));
    // Extra frames give a second request or refresh time to show up, which is why the number of
    // refreshes is checked again afterwards.
    testsupport::Frames(engine, 20);
    EXPECT_EQ(RequestsTo("api/trix/seasons/activate-rank/"), 1);
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[1], std::nullopt) << "the whole profile";
}

}  // namespace
}  // namespace oudiro::progressiontest
