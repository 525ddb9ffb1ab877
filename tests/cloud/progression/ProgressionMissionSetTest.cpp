/*
 * Checks the mission set rules, the way MissionService fetches, selects and updates sets, and the
 * tracking guard of MissionCondition. A state fetch asks for the current set first. If there is
 * none, or it has expired with nothing to collect, it asks for the sets on offer, so one Fetch may
 * need two Reply calls. The tests subscribe to the service's events to see when a change is
 * announced and when it is not.
 */
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "cloud/progression/MissionService.h"

namespace oudiro::test {
namespace {

// The skip cost and coin reward matter only for sorting, so the predicate checks leave them at 0.
SelectedUserMission MissionOf(int id, int progress, int max, bool collected, int skip = 0, int coins = 0) {
    SelectedUserMission m;
    m.id = id;
    m.maxProgress = max;
    m.OverrideProgress(progress);
    m.isCollected = collected;
    m.gemSkipCost = skip;
    m.coinReward = coins;
    return m;
}

// The missions argument is a ready fragment of comma-joined objects; an empty string gives a set
// with no missions.
std::string SetJson(int id, const std::string& expiry, const std::string& missions) {
    return R"({"id":)" + std::to_string(id) +
           R"(,"type":"daily","is_payed":false,"name":"Set","duration":60,)" +
           R"("gem_cost":0,"coin_reward":100,"expiry_time":")" + expiry + R"(","missions":[)" + missions +
           "]}";
}

// This and DoneCollected differ only in the collected flag, which decides whether an expired set
// stays current. Open, at 1 of 3, never has a reward to collect.
const char* DoneUncollected = R"({"id":11,"max_progress":3,"current_progress":3,"collected":false})";
const char* DoneCollected = R"({"id":11,"max_progress":3,"current_progress":3,"collected":true})";
const char* Open = R"({"id":12,"max_progress":3,"current_progress":1,"collected":false})";

class ProgressionMissionSetTest : public ProgressionFixture {
protected:
    MissionService missions{provider, source};
    std::vector<std::shared_ptr<UserMissionState>> changes;
    // Declared after missions and changes because it uses both: members are destroyed in reverse
    // order, so the subscription ends before either of them goes away.
    ScopedSubscription onChange = missions.OnMissionStateChanged.Add(
        [this](const std::shared_ptr<UserMissionState>& s) { changes.push_back(s); });

    // The clock stands at noon on 1 June 2026, so a set expiring at 11:59:59 is one second past
    // and one expiring on 2 June is still running.
    ProgressionMissionSetTest() { ServerAt(Utc(2026, 6, 1, 12)); }
};

TEST_F(ProgressionMissionSetTest, SetPredicatesAndMissionOrder) {
    UserMissionSet set;
    EXPECT_TRUE(set.HasAnyCollectibleReward()) << "no missions: the set reward";
    EXPECT_FALSE(set.HasIncompleteMission());
    // With every mission collected, what remains is the reward of the set itself, so
    // HasAnyCollectibleReward holds while HasCollectibleMissionReward does not.
    set.missions = {MissionOf(1, 3, 3, true), MissionOf(2, 5, 5, true)};
    EXPECT_TRUE(set.HasAnyCollectibleReward());
    EXPECT_TRUE(set.IsSetComplete());
    EXPECT_FALSE(set.HasCollectibleMissionReward());
    // Mission 2 is complete but not collected and mission 1 is at 1 of 3, so the set has a reward
    // to collect and is incomplete at the same time.
    set.missions = {MissionOf(1, 1, 3, false), MissionOf(2, 5, 5, false)};
    EXPECT_TRUE(set.HasCollectibleMissionReward());
    EXPECT_TRUE(set.HasIncompleteMission());
    EXPECT_FALSE(set.IsSetComplete());
    set.missions = {MissionOf(1, 1, 3, false)};
    EXPECT_FALSE(set.HasAnyCollectibleReward());

    set.missions = {MissionOf(3, 0, 1, false, 5, 100), MissionOf(9, 0, 1, false, 5, 50),
                    MissionOf(7, 0, 1, false, 2, 500)};
    // The lowest skip cost comes first, so mission 7 with cost 2 leads despite its 500 coins.
    // Missions 9 and 3 tie at cost 5, and the smaller coin reward, 50 before 100, puts 9 ahead.
    set.SortMissions();
    EXPECT_EQ(set.missions[0].id, 7);
    EXPECT_EQ(set.missions[1].id, 9);
    EXPECT_EQ(set.missions[2].id, 3);
}

TEST_F(ProgressionMissionSetTest, AnExpiredSetStaysCurrentWhileSomethingIsCollectible) {
    missions.UserMissionStateObject.Fetch(FetchStyle::Cached);
    // The set is past its expiry, but mission 11 still has its reward waiting, so it is kept and
    // no second request is sent.
    Reply(200, "[" + SetJson(4, "2026-06-01T11:59:59Z", std::string(DoneUncollected) + "," + Open) + "]");
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/userset/current/7/.json");
    auto state = missions.UserMissionStateObject.value();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->hasSelectedSet);
    EXPECT_EQ(state->currentSet->id, 4);
    EXPECT_EQ(changes.size(), 1u);

    // Nothing collectible: the fetch falls through to the sets on offer.
    missions.UserMissionStateObject.Fetch(FetchStyle::FetchNow);
    Reply(200, "[" + SetJson(4, "2026-06-01T11:59:59Z", std::string(DoneCollected) + "," + Open) + "]");
    // The second answer goes to the request for the sets on offer, which the service sends after
    // rejecting the expired set.
    Reply(200,
          "[" + SetJson(5, "2026-06-02T00:00:00Z", "") + "," + SetJson(6, "2026-06-02T00:00:00Z", "") + "]");
    ASSERT_EQ(http->sent.size(), 3u);
    EXPECT_EQ(Url(2), "https://backend.test/api/trix/userset/available/.json");
    state = missions.UserMissionStateObject.value();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->hasSelectedSet);
    EXPECT_EQ(state->availableSets.size(), 2u);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ProgressionMissionSetTest, FourHundredMeansNoSets) {
    missions.UserMissionStateObject.Fetch(FetchStyle::Cached);
    Reply(400, R"({"detail":"no set"})");
    // The first 400 means no current set and leads on to the offer; the second means no offer
    // either. The result is a loaded, empty state and not an error.
    Reply(400, R"({"detail":"no sets"})");
    auto state = missions.UserMissionStateObject.value();
    ASSERT_TRUE(state);
    EXPECT_TRUE(missions.UserMissionStateObject.hasValue());
    EXPECT_FALSE(state->hasSelectedSet);
    EXPECT_TRUE(state->availableSets.empty());
    EXPECT_TRUE(changes.empty()) << "no event for a 400 on the offer";

    missions.UserMissionStateObject.Fetch(FetchStyle::FetchNow);
    // A 500 on the current set ends the fetch as an error. The offer is not requested, so the
    // total is three: two from the first fetch and one from this.
    Reply(500, "{}");
    EXPECT_TRUE(missions.UserMissionStateObject.hasError());
    EXPECT_EQ(http->sent.size(), 3u);
}

TEST_F(ProgressionMissionSetTest, SignedOutFailsWithoutARequest) {
    account = nullptr;
    missions.UserMissionStateObject.Fetch(FetchStyle::Cached);
    // No exchange will exist, so frames are run directly; Reply would script an answer for a
    // request that never comes.
    Frames(2);
    EXPECT_TRUE(http->sent.empty());
    EXPECT_TRUE(missions.UserMissionStateObject.hasError());
}

TEST_F(ProgressionMissionSetTest, SelectSkipAndProgress) {
    UserMissionSet offered;
    offered.id = 4;
    // The request carries just the id, and the set in the answer becomes the cached state without
    // a separate fetch.
    auto task = missions.SelectMissionSet(offered);
    Reply(200, "[" + SetJson(4, "2026-06-02T00:00:00Z", std::string(Open)) + "]");
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/userset/select/.json");
    EXPECT_EQ(Body(0), R"({"id":4})");
    ASSERT_TRUE(task->isSuccessful);
    auto state = missions.UserMissionStateObject.value();
    ASSERT_TRUE(state && state->hasSelectedSet);
    EXPECT_EQ(changes.size(), 1u);

    int completed = 0;
    ScopedSubscription onDone = missions.OnMissionCompleted.Add(
        [&](const UserMissionSet&, const SelectedUserMission&) { ++completed; });
    // The second argument is the new progress and not an increment. Mission 12 starts at 1 of 3,
    // so adding 2 would already complete it, whereas the event comes only when the value is set to
    // 3.
    missions.UpdateMissionProgress(12, 2);
    EXPECT_EQ(completed, 0);
    missions.UpdateMissionProgress(12, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(http->sent.size(), 1u) << "progress is local";
    try {
        missions.UpdateMissionProgress(99, 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not find mission by ID 99");
    }

    std::vector<int> collected;
    ScopedSubscription onCollected =
        missions.OnMissionCollected.Add([&](const SelectedUserMission& m) { collected.push_back(m.id); });
    // The mission was completed above, so it is put back to 1 of 3 to give the skip something to
    // do.
    missions.UpdateMissionProgress(12, 1);
    missions.SkipUserMission(state->currentSet->missions[0]);
    EXPECT_TRUE(collected.empty()) << "only once the backend confirms";
    Reply(200, "{}");
    EXPECT_EQ(Url(1), "https://backend.test/api/trix/skip-mission/.json");
    EXPECT_EQ(Body(1), R"({"user_mission_id":12})");
    ASSERT_EQ(collected, std::vector<int>{12});
    // The state pointer was taken before the skip, so the confirmed skip changes the mission
    // inside the existing state and does not replace it.
    EXPECT_TRUE(state->currentSet->missions[0].isCollected);
    EXPECT_TRUE(state->currentSet->missions[0].IsCompleted());
}

TEST_F(ProgressionMissionSetTest, ProgressNeedsALoadedSelectedSet) {
    try {
        missions.UpdateMissionProgress(1, 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not increment progress because missions were not loaded");
    }
    // A state holding only offers is put into the cache without a request. This gets past the
    // check for loaded missions and reaches the one for a selected set.
    missions.UserMissionStateObject.SetCachedObject(UserMissionState::CreateAvailableSets({}), false);
    try {
        missions.UpdateMissionProgress(1, 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not increment progress because there is no set selected");
    }
}

struct Table {};
class CountingCondition : public MissionCondition<Table, int> {
public:
    std::string conditionTypeName() const override { return "CountingCondition"; }
    // Holds the balance of registrations: 1 while events are hooked up, 0 after they are released,
    // and 2 if tracking ever registered twice.
    int registered = 0;

protected:
    void RegisterEvents() override { ++registered; }
    void UnregisterEvents() override { --registered; }
};

TEST(ProgressionMissionCondition, TrackingTwiceFailsWithThePlayer) {
    Table table;
    CountingCondition condition;
    condition.TrackMission(&table, 3);
    try {
        condition.TrackMission(&table, 2);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        // The message names player 2, from the rejected call, and not player 3, who is being
        // tracked. The count stays at 1, so the check comes before any registration.
        EXPECT_STREQ(e.what(), "Mission is already being tracked for the player 2.");
    }
    EXPECT_EQ(condition.registered, 1);
    condition.UntrackMission();
    EXPECT_EQ(condition.game, nullptr);
    // Untracking clears the game but leaves the last player in place, so trackedPlayer alone does
    // not tell whether tracking is active.
    EXPECT_EQ(condition.trackedPlayer, 3);
    condition.TrackMission(&table, 2);
    EXPECT_EQ(condition.registered, 1);
}

}  // namespace
}  // namespace oudiro::test
