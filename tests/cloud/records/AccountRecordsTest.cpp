/*
 * Checks how account, profile, balance and reward records are read from JSON, what they answer
 * when parts are missing, and what they write back. A profile takes its user data from its account
 * and keeps only an id for its Clubhall, whose record comes from a shared cache. Some getters
 * change the record they are called on, creating a rank info or working out a level, so the order
 * of calls in a test can matter.
 */
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/RecordCaches.h"

namespace oudiro {
namespace {

using test::RecordEnvironment;

TEST(AccountRecords, FriendlyNameFollowsTheGuestFlag) {
    auto guest = RecordJson::Parse<Account>(R"({"id": 42, "username": "a1b2c3d4", "is_guest": true})");
    EXPECT_EQ(guest.friendlyUserName(), "Guest-42");
    auto named = RecordJson::Parse<Account>(R"({"id": 42, "username": "layla", "is_guest": false})");
    EXPECT_EQ(named.friendlyUserName(), "layla");
    EXPECT_EQ(RecordJson::Write(named)["friendlyUserName"], "layla");
}

TEST(AccountRecords, TheAuthTokenIsNeverWritten) {
    Account a;
    a.authToken = "secret-token-value";
    a.userName = "layla";
    EXPECT_EQ(RecordJson::Write(a).dump().find("secret-token-value"), std::string::npos);
    // The profile holds the account as a nested object, so the token must also be left out when
    // the account is written through its owner.
    Profile p;
    p.userAcc = std::make_shared<Account>(a);
    EXPECT_EQ(RecordJson::Write(p).dump().find("secret-token-value"), std::string::npos);
    // Nor read: a body carrying a token under the member's name leaves it alone.
    auto read = RecordJson::Parse<Account>(R"({"authToken": "from-outside"})");
    EXPECT_EQ(read.authToken, "");
}

TEST(AccountRecords, ProfileRoundTrip) {
    RecordEnvironment env;
    const char* text = R"({
        "user": {"id": 7, "username": "omar", "is_guest": false, "url": "https://api/users/7/", "email": "o@x"},
        "rank_info": {"score": 120, "rank_level": 4, "season_id": 2},
        "products": [1, 5], "friends_count": 3, "xp": 850, "avatar": 2, "level": 7,
        "balance": {"gems": 5, "coins": 2500},
        "timings": {"last_watched_ad": "2026-05-01T08:00:00Z", "claimed_daily_reward_on": null},
        "max_level": 9, "unknown": true})";
    auto p = RecordJson::Parse<Profile>(text);
    EXPECT_EQ(p.userID(), 7);
    EXPECT_EQ(p.friendlyUserName(), "omar");
    EXPECT_EQ(p.rankInfo().score, 120);
    EXPECT_EQ(p.rankInfo().rankLevel, 4);
    EXPECT_TRUE(p.rankInfo().isActive);
    // The text has no best rank, so the getter falls back to the current one. Comparing addresses
    // shows that it is the same object and not an equal copy.
    EXPECT_EQ(&p.bestRankInfo(), &p.rankInfo());
    EXPECT_EQ(p.products, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(p.avatarID(), 2);
    EXPECT_EQ(p.balance->coins, 2500);
    ASSERT_TRUE(p.timings->lastWatchedAd.has_value());
    EXPECT_FALSE(p.timings->claimedDailyRewardOn.has_value());
    EXPECT_FALSE(p.isInClubhall());

    // "level" is a placeholder until asked: the level table places 850 xp at 9.
    EXPECT_EQ(RecordJson::Write(p)["level"], 7);
    // Asking for the level stores the result in the record: written before this call the level is
    // 7 as received, and afterwards 9. Moving the call above the first write would break that
    // check.
    EXPECT_EQ(p.level(), 9);
    CloudJson out = RecordJson::Write(p);
    EXPECT_EQ(out["level"], 9);
    EXPECT_EQ(out["user"]["email"], "o@x");
    EXPECT_EQ(out["userID"], 7);
    EXPECT_TRUE(out["timings"]["claimed_daily_reward_on"].is_null());
    EXPECT_EQ(out["timings"]["last_watched_ad"], "2026-05-01T08:00:00Z");

    // Derived entries such as userID are in the written form too; reading them back must not
    // disturb the record, so a second write gives the same JSON.
    auto again = RecordJson::Read<Profile>(out);
    EXPECT_EQ(RecordJson::Write(again), out);
}

TEST(AccountRecords, RankInfoIsMadeOnceWhenNoneWasRead) {
    Profile p = RecordJson::Parse<Profile>(R"({"xp": 10})");
    RankInfo& first = p.rankInfo();
    EXPECT_EQ(first.rankLevel, 1);
    // The first call creates the rank info at level 1 and later calls return that object, so a
    // change made through the reference is kept.
    EXPECT_EQ(&first, &p.rankInfo());
    EXPECT_EQ(&p.bestRankInfo(), &first);
}

TEST(AccountRecords, AProfileWithoutUserAnswersEmptyAccountMembers) {
    // Without a user there is no account to ask, so the members answer 0, empty text or false, and
    // writing does not throw.
    Profile p = RecordJson::Parse<Profile>(R"({"xp": 10})");
    EXPECT_EQ(p.userID(), 0);
    EXPECT_EQ(p.userName(), "");
    EXPECT_EQ(p.friendlyUserName(), "");
    EXPECT_FALSE(p.isGuest());
    SuperThinProfile s;
    EXPECT_EQ(s.userID(), 0);
    EXPECT_EQ(s.friendlyUserName(), "");
    EXPECT_NO_THROW(RecordJson::Write(p));
}

TEST(AccountRecords, ProfileClubhallGoesThroughTheSharedCache) {
    auto p = RecordJson::Parse<Profile>(R"({"clubhall": {"id": 9001, "name": "Cedars", "member_count": 4}})");
    ASSERT_TRUE(p.isInClubhall());
    EXPECT_EQ(p.clubhall()->name, "Cedars");
    EXPECT_EQ(p.clubhallID(), 9001);
    // A second profile of the same Clubhall sees the latest record.
    auto q = RecordJson::Parse<Profile>(R"({"clubhall": {"id": 9001, "name": "Cedars II"}})");
    // p holds the id 9001 and looks the record up when asked, so parsing q, which put a newer
    // record under that id, changes what p shows.
    EXPECT_EQ(p.clubhall()->name, "Cedars II");
    // Null clears only the link.
    p.clubhall(nullptr);
    EXPECT_FALSE(p.isInClubhall());
    EXPECT_TRUE(ClubhallCache::Shared().Contains(9001));
    EXPECT_EQ(q.clubhall()->name, "Cedars II");

    // An explicit null and a missing key both mean no Clubhall, shown as the id -1.
    for (const char* text : {R"({"clubhall": null})", "{}"}) {
        auto none = RecordJson::Parse<Profile>(text);
        EXPECT_FALSE(none.isInClubhall()) << text;
        EXPECT_EQ(none.clubhallID(), -1);
    }
}

TEST(AccountRecords, ThinAndSuperThinProfiles) {
    RecordEnvironment env;
    auto a = RecordJson::Parse<ThinProfile>(R"({"id": 3, "xp": 40, "avatar": 1, "rank_info": {"score": 5}})");
    // Same id and xp as a, but another avatar and no rank info. It still counts as equal, while
    // one more xp in c does not.
    auto b = RecordJson::Parse<ThinProfile>(R"({"id": 3, "xp": 40, "avatar": 6})");
    auto c = RecordJson::Parse<ThinProfile>(R"({"id": 3, "xp": 41})");
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(nullptr));

    auto s = RecordJson::Parse<SuperThinProfile>(
        R"({"id": 1, "xp": 5000, "level": 3, "clubhall": 12, "user": {"id": 8, "username": "x", "is_guest": true}})");
    EXPECT_EQ(s.level, 3);  // kept as sent
    EXPECT_EQ(s.clubhallID, 12);
    EXPECT_EQ(s.friendlyUserName(), "Guest-8");
}

TEST(AccountRecords, BalanceDeductionsRaiseOnChangedOnce) {
    auto b = RecordJson::Parse<Balance>(R"({"coins": 200, "gems": 3})");
    int raised = 0;
    ScopedSubscription sub = b.OnChanged.Add([&] { ++raised; });
    // The result is not held at zero: 200 - 300 leaves -100 coins. Coins and gems change together
    // and raise one event, not two.
    b.DeductBlanaceWithValue(300, 1);
    EXPECT_EQ(b.coins, -100);
    EXPECT_EQ(b.gems, 2);
    EXPECT_EQ(raised, 1);
    b.coins = 50;  // a direct set raises nothing
    // A null venue costs nothing and raises nothing.
    b.DeductBalanceFromVenueCost(nullptr);
    EXPECT_EQ(raised, 1);
}

TEST(AccountRecords, RewardStatusNeedsExactlyOK) {
    // The comparison is case-sensitive, and an empty or absent status counts as not received.
    struct Case {
        const char* text;
        bool received;
    } cases[] = {{R"({"status": "OK", "reward_amount": 50})", true},
                 {R"({"status": "ok"})", false},
                 {R"({"status": ""})", false},
                 {R"({"time_remaining": 30})", false}};
    for (const auto& c : cases)
        EXPECT_EQ(RecordJson::Parse<RewardStatus>(c.text).didReceiveReward(), c.received);
    auto r = RecordJson::Parse<RewardStatus>(
        R"({"status": "OK", "non_field_errors": "no", "time_remaining": 30})");
    EXPECT_EQ(r.message, "no");
    EXPECT_EQ(r.timeUntilNextRewardInSeconds, 30);
}

TEST(AccountRecords, StandAloneProfile) {
    // A profile made from a name alone gets its own account, marked as an active guest, and
    // belongs to no Clubhall.
    Profile p("newcomer");
    EXPECT_EQ(p.userName(), "newcomer");
    EXPECT_TRUE(p.isGuest());
    EXPECT_TRUE(p.userAcc->isActive);
    EXPECT_EQ(p.clubhallID(), -1);
    EXPECT_EQ(p.rankInfo().rankLevel, 1);
}

}  // namespace
}  // namespace oudiro
