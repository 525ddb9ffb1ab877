/*
 * Covers missions from their JSON conditions to the progress posted for a player. The first tests
 * check card, contract and ranking rules and the reading of conditions; a second group checks
 * request addresses, bodies and sorting against scripted answers. The tracker tests post missions
 * to a local backend, attach a TrixMissionTracker to a real game and compare the recorded requests
 * with what happened at the table. There the order matters: missions are posted first, then the
 * player is tracked, and, where steps are to be counted, the fetched missions are awaited before
 * the game starts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../cloud/EconomyTestAccount.h"
#include "../cloud/LogCapture.h"
#include "../cloud/ProviderFixture.h"
#include "localbackend/LocalBackend.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"
#include "trix/rules/TrixPlayer.h"
#include "trixeconomy/TrixMissionTracker.h"

namespace oudiro {
namespace {

using localbackend::LocalBackend;
using localbackend::RecordedRequest;

// Given both to the backend's options and to the admin account, which must agree for the admin's
// requests to be accepted.
constexpr const char* AdminToken = "economy-missions-admin";

// Registers the mission condition types before any test in this file runs, so that Condition can
// find them by name.
struct RegisterConditions {
    RegisterConditions() { TrixMissionCondition::RegisterTypes(); }
} registerConditions;

// Returns null for a type name that is not registered, which the converter test relies on and
// PostMission guards against.
std::shared_ptr<LegacyMissionCondition> Condition(const char* json) {
    return LegacyMissionCondition::Read(CloudJson::parse(json));
}

TEST(EconomyMissionConditionTest, CardTestsFollowRankSuitAndDeclarableContracts) {
    struct Case {
        const char* condition;
        Card card;
        std::vector<Domains> domains;
        bool expected;
    };
    // A case passes only if card and contract both fit. {"declarable": 1} takes the king of hearts
    // in a King contract, but neither the king of spades there nor the king of hearts in a Queens
    // contract. An empty condition restricts nothing and passes even with no contract at all.
    const std::vector<Case> cases = {
        {R"({"declarable": 1})", Card(CardRank::King, CardSuit::Hearts), {Domains::King}, true},
        {R"({"declarable": 1})", Card(CardRank::King, CardSuit::Spades), {Domains::King}, false},
        {R"({"declarable": 1})", Card(CardRank::King, CardSuit::Hearts), {Domains::Queens}, false},
        {R"({"declarable": 2})", Card(CardRank::Queen, CardSuit::Clubs), {Domains::Queens}, true},
        // Must have declared a normal queen this deal: nobody declared.
        {R"({"declarable": 2, "mustDeclare": true})",
         Card(CardRank::Queen, CardSuit::Clubs),
         {Domains::Queens},
         false},
        {R"({"rank": 10, "suit": 1})", Card(CardRank::Queen, CardSuit::Spades), {Domains::Trix}, true},
        {R"({"rank": 10, "suit": 1})", Card(CardRank::Queen, CardSuit::Hearts), {Domains::Trix}, false},
        {R"({})", Card(CardRank::Num2, CardSuit::Clubs), {}, true},
    };
    for (const auto& c : cases) {
        auto test = RecordJson::Read<TrixCardCondition>(CloudJson::parse(c.condition));
        EXPECT_EQ(test.CheckCondition(c.card, c.domains, nullptr), c.expected) << c.condition;
        // Only members that differ from their defaults travel.
        EXPECT_EQ(RecordJson::Write(test), CloudJson::parse(c.condition)) << c.condition;
    }
    // A missing contract list is not an empty one: the default accepts King and refuses Queens.
    EXPECT_TRUE(RecordJson::Read<DomainCondition>(CloudJson::object()).CheckCondition({Domains::King}));
    EXPECT_FALSE(RecordJson::Read<DomainCondition>(CloudJson::object()).CheckCondition({Domains::Queens}));
    // The second member decides whether better places count too. With true, places 1 and 2 pass
    // and 3 fails; with false, place 1 fails although it is better than second.
    WinCondition second{WinCondition::Ranking::Second, true};
    EXPECT_TRUE(second.Passes(1));
    EXPECT_TRUE(second.Passes(2));
    EXPECT_FALSE(second.Passes(3));
    WinCondition exactly{WinCondition::Ranking::Second, false};
    EXPECT_FALSE(exactly.Passes(1));
}

TEST(EconomyMissionConditionTest, TheConverterReadsFullTypeNamesOnly) {
    test::LogCapture log;
    // The short name is refused and logged, and the caller gets null; there is no fallback to the
    // full name "PlayCardMissionCondition".
    EXPECT_EQ(Condition(R"({"conditionType": "PlayCard", "count": 2})"), nullptr);
    EXPECT_TRUE(log.Contains("Could not find Mission Condition type PlayCard"));
    auto trick = Condition(
        R"({"conditionType": "TrickMissionCondition", "count": 4, "playOrder": 12, "mustEat": true})");
    ASSERT_NE(trick, nullptr);
    // The condition's count of 4 is what it reports as its maximum progress.
    EXPECT_EQ(trick->maximumProgress(), 4);
    auto written = trick->Write();
    EXPECT_EQ(written.begin().key(), "conditionType");
    EXPECT_EQ(written["playOrder"], 12);

    // "maximum_progress" after "condition" overrides the count; before it, the count stays.
    auto after = RecordJson::Parse<LegacyUserMission>(
        R"({"condition": {"conditionType": "PlayCardMissionCondition", "count": 5}, "maximum_progress": 3,
            "url": "https://b/api/trix/user-missions/57/", "progress": 3})");
    // Members are applied in the order they stand in the text: the condition brings 5, then
    // "maximum_progress" replaces it with 3. In the reversed text below, the condition comes last
    // and 5 remains.
    EXPECT_EQ(after.maximumProgress(), 3);
    // The ID is not a member of its own but comes from the number in the URL, here 57. A URL
    // without one, such as "none" below, gives -1.
    EXPECT_EQ(after.MissionID(), 57);
    EXPECT_TRUE(after.IsCompleted());
    after.progress = 4;
    // Progress of 3 out of 3 is completed, 4 out of 3 is not, so a value past the maximum does not
    // read as completed.
    EXPECT_FALSE(after.IsCompleted());
    auto before = RecordJson::Parse<LegacyUserMission>(
        R"({"maximum_progress": 3, "condition": {"conditionType": "PlayCardMissionCondition", "count": 5}})");
    EXPECT_EQ(before.maximumProgress(), 5);
    EXPECT_EQ(RecordJson::Parse<LegacyUserMission>(R"({"url": "none"})").MissionID(), -1);
}

class EconomyMissionRequestTest : public test::ProviderFixture {
protected:
    // Declared before the service, which is constructed with a reference to it; swapping the two
    // members would hand over an account that is not built yet.
    test::EconomyTestAccount account{provider, session.engine};
    LegacyMissionService missions{provider, account};
};

TEST_F(EconomyMissionRequestTest, RequestsCarryTheirQueryAndBodyInOrder) {
    // Two accounts with separate parts: the admin brings the token, the target only the user ID
    // that appears in the query and the body.
    Account admin, target;
    admin.authToken = "admin-token";
    target.userID = 12;
    missions.GetUserMissions(admin, target, 4);
    // One frame lets the request reach the fake client before LastSent is read.
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/user-missions/.json?user_id=12&user_level=4");
    // An increment of 0 is sent like any other, as the second entry of the expected body shows.
    missions.PostMissionProgress(admin, target, {{57, 2}, {58, 0}});
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/mission-progresses/.json");
    // Parsed and dumped again to remove differences in spacing while keeping the order of the
    // keys, so the comparison also fixes that "mission_id" comes before "increment_progress_by".
    EXPECT_EQ(CloudJson::parse(LastSent().body).dump(),
              R"({"user_id":12,"progresses":[{"mission_id":57,"increment_progress_by":2},)"
              R"({"mission_id":58,"increment_progress_by":0}]})");
    // Even a test that accepts everything finds nothing, because no user missions have been
    // received.
    EXPECT_EQ(missions.FindUserMission([](const LegacyUserMission&) { return true; }), nullptr);

    // Scripted before the fetch that consumes it. The missions are to be sorted by minimum level
    // and then by order: m/3 (1, 2), m/2 (1, 5), m/1 (2, 1). Sorting by order alone would put m/1
    // first.
    http->Script(HttpResponse{200, "OK", R"({"count":3,"next":null,"previous":null,"results":[
        {"url":"m/1/","minimum_level":2,"order":1},{"url":"m/2/","minimum_level":1,"order":5},
        {"url":"m/3/","minimum_level":1,"order":2}]})"});
    missions.AllMissions.Fetch(FetchStyle::FetchNow);
    Frames(3);
    ASSERT_TRUE(missions.AllMissions.hasValue());
    std::vector<std::string> order;
    for (const auto& m : *missions.AllMissions.value()) order.push_back(m->url);
    EXPECT_EQ(order, (std::vector<std::string>{"m/3/", "m/2/", "m/1/"}));
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/mission/.json?page_size=1000");
    missions.ResetAccountSpecificData();
    EXPECT_FALSE(missions.AllMissions.hasValue());
}

// One level for everyone.
class FlatLevels : public ILevelConfig {
public:
    // The argument is ignored, so every player is at level 1, which fits the minimumLevelBracket
    // of 1 that PostMission gives its missions.
    int32_t GetLevel(int32_t) const override { return 1; }
    LevelRangeInfo GetLevelInfo(int32_t) const override {
        LevelRangeInfo info;
        info.level = 1;
        return info;
    }
};

// A match on a real game driver with four computer seats, its missions on the local backend.
class EconomyMissionTrackerTest : public ::testing::Test {
protected:
    // Member order matters, since destruction runs backwards: the mission service goes before the
    // player and provider it refers to, and those before the backend and the engine session. The
    // three pointers are filled in SetUp because the provider needs an address that exists only
    // after the backend has started.
    HeadlessSession session{1.0 / 60.0};
    StubControllerFactory factory;
    LocalBackend backend{[] {
        localbackend::BackendOptions options;
        options.adminToken = AdminToken;
        return options;
    }()};
    std::unique_ptr<APIRequestProvider> provider;
    std::unique_ptr<test::EconomyTestAccount> player;
    std::unique_ptr<LegacyMissionService> missions;
    Account admin;
    std::vector<std::string> errors;
    // One mission ID per reported step, so an ID appears as often as its mission has advanced.
    std::vector<int32_t> stepsReported;

    void SetUp() override {
        // Set before any game is made and cleared again in TearDown, because the factory is a
        // member and ends with the fixture.
        IControllerFactory::Set(&factory);
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        provider = test::MakeBackendProvider(backend.BaseUrl());
        player = std::make_unique<test::EconomyTestAccount>(*provider, session.engine);
        ASSERT_TRUE(player->SignUp("seated"));
        missions = std::make_unique<LegacyMissionService>(*provider, *player);
        admin.authToken = AdminToken;
    }
    void TearDown() override { IControllerFactory::Set(nullptr); }

    // Waits for the backend's answer before returning. Missions are therefore stored in the order
    // of the calls, and the first tracker test expects their IDs to rise in that order.
    void PostMission(int order, const char* condition) {
        LegacyMission mission;
        mission.condition = Condition(condition);
        ASSERT_NE(mission.condition, nullptr);
        mission.order = order;
        mission.minimumLevelBracket = 1;
        bool done = false, ok = false;
        missions->PostMission(admin, mission)
            ->ContinueWith([&](TypedAPIResponse<ItemPage<LegacyMission>>& r) {
                ok = r.isSuccess;
                done = true;
            });
        ASSERT_TRUE(test::PumpUntil(session.engine, [&] { return done; }));
        ASSERT_TRUE(ok);
    }

    // The callbacks capture the fixture, and the tracker works on the given game, so it must not
    // outlive either. The tests create it after the game, which destroys it first.
    std::unique_ptr<TrixMissionTracker> MakeTracker(TrixGameCore& game) {
        return std::make_unique<TrixMissionTracker>(
            game, admin, *missions, std::make_shared<FlatLevels>(),
            [this](TrixPlayer*, const LegacyUserMission& m) { stepsReported.push_back(m.MissionID()); },
            [this](const std::string& text) { errors.push_back(text); });
    }

    // Builds a new list from the backend's record at each call, so it can be polled while waiting,
    // and leaves out every request that is not a progress post.
    std::vector<RecordedRequest> Posts() const {
        std::vector<RecordedRequest> out;
        for (const auto& r : backend.RecordedRequests())
            if (r.method == "POST" && r.path == "api/trix/mission-progresses/") out.push_back(r);
        return out;
    }

    // The empty check must come first, as it guards the access to entry 0. Only the first tracker
    // is looked at, which suits tests that track one player at a time.
    bool Fetched(const TrixMissionTracker& tracker, std::size_t count) {
        return test::PumpUntil(session.engine, [&] {
            return !tracker.PlayerTrackers().empty() &&
                   tracker.PlayerTrackers()[0]->trackedMissions.size() == count;
        });
    }

    bool PlayToTheEnd(TrixGameCore& game) {
        for (int i = 0; i < 3'000'000 && !game.IsGameOver(); ++i) session.engine.StepFrames(1);
        return game.IsGameOver();
    }
};

TEST_F(EconomyMissionTrackerTest, AStayIsPostedOnceWithEveryTrackedMissionInFetchedOrder) {
    // A count above what one seat plays keeps this mission open until the player leaves. If all
    // three were completed, the tracker would post at once, as the next test shows.
    PostMission(1, R"({"conditionType": "PlayCardMissionCondition", "count": 1000})");
    // The empty list is written out because leaving it away would bring in the default, which does
    // not accept every contract.
    PostMission(
        2, R"({"conditionType": "SelectDomainsMissionCondition", "count": 1, "domain": {"domains": []}})");
    PostMission(
        3, R"({"conditionType": "PlayCardMissionCondition", "count": 1000, "card": {"rank": 12, "suit": 3},
                      "optionalDomain": {"domains": [4]}})");
    TrixGameCore game(41, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    TrixPlayer* seat = game.Players()[0];
    int played = 0;
    // An independent count of the cards played from seat 0, against which the posted progress of
    // the first mission is compared.
    ScopedSubscription counting = game.OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource) {
        if (p == seat) ++played;
    });
    auto tracker = MakeTracker(game);
    ASSERT_TRUE(tracker->TrackPlayer(seat, {player->profile, "peer seated"}));
    // The missions must be attached before the game starts; cards played earlier would be in the
    // local count but not in the tracker's.
    ASSERT_TRUE(Fetched(*tracker, 3));
    game.StartGame();
    ASSERT_TRUE(PlayToTheEnd(game));
    EXPECT_GT(played, 0);
    EXPECT_TRUE(Posts().empty()) << "nothing is posted while the player stays";

    // Leaving is what triggers the post. The second call finds nobody at the seat and returns
    // false.
    ASSERT_TRUE(tracker->UntrackPlayer(seat));
    EXPECT_FALSE(tracker->UntrackPlayer(seat));
    ASSERT_TRUE(test::PumpUntil(session.engine, [&] { return Posts().size() == 1; }));
    // Further frames give an unwanted second post the chance to show up before the posts are
    // counted again.
    session.engine.StepFrames(30);
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    const CloudJson body = CloudJson::parse(posts[0].body);
    EXPECT_EQ(body["user_id"], player->account->userID);
    ASSERT_EQ(body["progresses"].size(), 3u);
    EXPECT_EQ(body["progresses"][0]["increment_progress_by"], played);
    // The seat may choose a contract several times in a game, but this mission has a count of 1
    // and must stop there.
    EXPECT_EQ(body["progresses"][1]["increment_progress_by"], 1);
    // The ace of clubs in Trix contracts only: at most once per Trix deal.
    EXPECT_LE(body["progresses"][2]["increment_progress_by"].get<int>(), 4);
    // The progresses follow the order in which the missions were fetched, which here is also the
    // order of their IDs.
    EXPECT_LT(body["progresses"][0]["mission_id"].get<int>(), body["progresses"][1]["mission_id"].get<int>());
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The completed mission stopped counting once completed.
    EXPECT_EQ(std::count(stepsReported.begin(), stepsReported.end(),
                         body["progresses"][1]["mission_id"].get<int>()),
              1);
}

TEST_F(EconomyMissionTrackerTest, CompletingEveryMissionPostsAtOnceAndBansThePlayerForTheMatch) {
    PostMission(1, R"({"conditionType": "PlayCardMissionCondition", "count": 2})");
    TrixGameCore game(7, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    TrixPlayer* seat = game.Players()[2];
    auto tracker = MakeTracker(game);
    ASSERT_TRUE(tracker->TrackPlayer(seat, {player->profile, "peer seated"}));
    ASSERT_TRUE(Fetched(*tracker, 1));
    game.StartGame();
    // Stops at the second step, which completes the only mission while the match is still running,
    // so the checks below see the state right after completion.
    for (int i = 0; i < 200'000 && stepsReported.size() < 2; ++i) session.engine.StepFrames(1);
    ASSERT_EQ(stepsReported.size(), 2u);
    // The player's tracker is removed without a call to UntrackPlayer, which is why that call
    // returns false below.
    EXPECT_TRUE(tracker->PlayerTrackers().empty());
    EXPECT_FALSE(tracker->TrackPlayer(seat, {player->profile, "peer seated"}));
    EXPECT_FALSE(tracker->UntrackPlayer(seat));
    // The ban is the user's, at any seat; whoever takes the seat next is tracked.
    EXPECT_FALSE(tracker->TrackPlayer(game.Players()[0], {player->profile, "peer seated"}));
    test::EconomyTestAccount newcomer(*provider, session.engine);
    ASSERT_TRUE(newcomer.SignUp("newcomer"));
    EXPECT_TRUE(tracker->TrackPlayer(seat, {newcomer.profile, "peer newcomer"}));
    // The newcomer leaves before any frame has passed, so there are no steps to post and the total
    // stays at one post.
    EXPECT_TRUE(tracker->UntrackPlayer(seat));
    ASSERT_TRUE(PlayToTheEnd(game));
    ASSERT_TRUE(test::PumpUntil(session.engine, [&] { return Posts().size() == 1; }));
    session.engine.StepFrames(30);
    ASSERT_EQ(Posts().size(), 1u);
    // The two steps reached before completion, equal to the mission's count.
    EXPECT_EQ(CloudJson::parse(Posts()[0].body)["progresses"][0]["increment_progress_by"], 2);
    // Still 2 after the rest of the game: the banned player's further cards were not counted.
    EXPECT_EQ(stepsReported.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(EconomyMissionTrackerTest, ALateAnswerForADepartedPlayerIsIgnoredAndAStayWithoutStepsPostsNothing) {
    PostMission(1, R"({"conditionType": "PlayCardMissionCondition", "count": 1000})");
    TrixGameCore game(9, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    TrixPlayer* seat = game.Players()[1];
    auto tracker = MakeTracker(game);
    // Tracked and untracked with no frame in between, so the answer with the missions cannot have
    // arrived while the player was there.
    ASSERT_TRUE(tracker->TrackPlayer(seat, {player->profile, "peer seated"}));
    ASSERT_TRUE(tracker->UntrackPlayer(seat));
    // The answer arrives now; nothing attaches to the game.
    test::PumpUntil(session.engine, [&] {
        // A recorded request shows only that the question reached the backend; the 60 frames that
        // follow give the answer time to come back.
        for (const auto& r : backend.RecordedRequests())
            if (r.path == "api/trix/user-missions/") return true;
        return false;
    });
    session.engine.StepFrames(60);
    game.StartGame();
    ASSERT_TRUE(PlayToTheEnd(game));
    EXPECT_TRUE(stepsReported.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Posts().empty());

    // A second stay: tracked, then leaves before any step.
    TrixGameCore next(10, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    // Unlike the first stay, the missions are fetched before the player leaves. This game is never
    // started, so no step can occur and there is nothing to post.
    auto second = MakeTracker(next);
    ASSERT_TRUE(second->TrackPlayer(next.Players()[1], {player->profile, "peer seated"}));
    ASSERT_TRUE(Fetched(*second, 1));
    ASSERT_TRUE(second->UntrackPlayer(next.Players()[1]));
    // Gives a post time to reach the backend before its absence is checked.
    session.engine.StepFrames(30);
    EXPECT_TRUE(Posts().empty());
}

}  // namespace
}  // namespace oudiro
