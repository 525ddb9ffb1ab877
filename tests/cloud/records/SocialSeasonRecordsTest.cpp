/*
 * Parses social and season records from literal JSON and checks the values their accessors derive;
 * several tests also write the records back to see which keys come out. Tests that need a
 * language, level table or rank table create a RecordEnvironment first, whose destructor puts the
 * shared hooks back. Season::SharedRankStructure lies outside that object, so the test that sets
 * it also clears it.
 */
#include <gtest/gtest.h>

#include "../LogCapture.h"
#include "RecordTestSupport.h"
#include "cloud/records/SeasonRecords.h"
#include "cloud/records/SocialRecords.h"

namespace oudiro {
namespace {

using test::RecordEnvironment;

TEST(SocialRecords, InboxReadFlagsActionsAndDetails) {
    struct Case {
        const char* type;
        bool read;
    } cases[] = {{"CoinGift", false}, {"Direct Message", true}};
    // Both rows have is_read true and is_action_processed false, so the differing result comes
    // from the type alone.
    for (const auto& c : cases) {
        CloudJson j = {{"type_name", c.type}, {"is_read", true}, {"is_action_processed", false}};
        EXPECT_EQ(RecordJson::Read<InboxMessage>(j).isRead(), c.read) << c.type;
    }
    auto m = RecordJson::Parse<InboxMessage>(
        R"({"type_name": "CoinGemGift",
            "message_actions": {"reject": "https://api/r/1/", "accept": "https://api/a/1/", "other": "x"},
            "message_json": {"value": 3, "coins": 100, "gems": 9, "hideInInbox": true}})");
    ASSERT_TRUE(m.actions.has_value());
    // Of the three keys in message_actions, "other" yields no action, and reject stays ahead of
    // accept as in the text.
    ASSERT_EQ(m.actions->size(), 2u);
    EXPECT_EQ((*m.actions)[0].type, InboxMessageAction::Type::reject);
    EXPECT_EQ((*m.actions)[1].url, "https://api/a/1/");
    EXPECT_FALSE(m.IsGiftType());
    EXPECT_TRUE(InboxMessageType::IsIgnored(m));
    EXPECT_FALSE(InboxMessageType::IsIgnored("Direct Message"));
    // GiftJson() still reads the coins of this message, although IsGiftType() is false for it.
    EXPECT_EQ(m.GiftJson()->coins, 100);
    // The text has no entry for gems, though the message carries 9, and absent texts print as
    // empty.
    EXPECT_EQ(m.details->ToString(),
              "Value: 3, description: , type: , name: , subtype: , coins: 100, package: , hideInInbox: True, "
              "showAsPopup: False");
    // The actions travel under their own name too, and read back from it.
    CloudJson out = RecordJson::Write(m);
    EXPECT_FALSE(out.contains("message_actions"));
    EXPECT_EQ(out["actions"][0]["type"], 1);
    auto again = RecordJson::Read<InboxMessage>(out);
    ASSERT_TRUE(again.actions.has_value());
    EXPECT_EQ(again.actions->size(), 2u);
    // Without an actions key the optional stays empty, which differs from holding an empty list.
    EXPECT_FALSE(RecordJson::Parse<InboxMessage>("{}").actions.has_value());
}

TEST(SocialRecords, AnnouncementsFollowTheLanguageAtEachRead) {
    RecordEnvironment env;
    auto a = RecordJson::Parse<Announcement>(
        R"({"title_en": "Hello", "title_ar": "مرحبا", "message_en": "Hi", "message_ar": "أهلا",
            "announce_from": "2026-01-01T00:00:00Z"})");
    EXPECT_EQ(a.titleLocalized(), "Hello");
    // The language hook reads this member, so the record parsed above switches to its title_ar
    // text without being parsed again.
    env.english = false;
    EXPECT_EQ(a.titleLocalized(), "مرحبا");
    EXPECT_EQ(a.messageLocalized(), "أهلا");
    EXPECT_TRUE(a.announceFrom.has_value());
    EXPECT_FALSE(a.announceTo.has_value());
    EXPECT_TRUE(RecordJson::Write(a)["announce_to"].is_null());
}

TEST(SocialRecords, FriendStatusAndNames) {
    RecordEnvironment env;
    struct Case {
        const char* text;
        FriendStatus status;
    } cases[] = {{R"({"status": "pending"})", FriendStatus::Pending},
                 {R"({"status": "ACCEPTED"})", FriendStatus::Accepted},
                 {R"({"status": ""})", FriendStatus::NotFriends},
                 {R"({"status": "blocked"})", FriendStatus::NotFriends},
                 {"{}", FriendStatus::NotFriends}};
    // Letter case doesn't matter, and an empty, unknown or missing status gives NotFriends instead
    // of a read error.
    for (const auto& c : cases) EXPECT_EQ(RecordJson::Parse<Friend>(c.text).status(), c.status) << c.text;

    auto f = RecordJson::Parse<Friend>(
        R"({"id": 2, "user": {"id": 31, "username": "a1b2c3d4", "is_guest": true},
            "profile": {"id": 5, "xp": 250, "avatar": 4}})");
    EXPECT_FALSE(f.isGuest());
    // The number comes from the nested user's id, 31, not from the friend record's 2 or the
    // profile's 5.
    EXPECT_EQ(f.friendlyUserName(), "Guest-31");
    EXPECT_EQ(f.avatarID(), 4);
    // StepLevels turns the profile's 250 xp into 250 / 100 + 1 = 3.
    EXPECT_EQ(f.level(), 3);
    f.status(FriendStatus::Waiting);
    CloudJson out = RecordJson::Write(f);
    // The status set through the enum is written as its name, and the derived userID and isGuest
    // get keys of their own.
    EXPECT_EQ(out["status"], "Waiting");
    EXPECT_EQ(out["userID"], 31);
    EXPECT_EQ(out["isGuest"], false);

    auto legacy = RecordJson::Parse<LegacyFriend>(R"({"id": 9, "username": "omar"})");
    // With no friend URL the record's own id names the user. In the next record the number ending
    // the friend URL wins, 17 over 9, and "user" supplies the name.
    EXPECT_EQ(legacy.userId(), 9);
    EXPECT_EQ(legacy.userName(), "omar");
    EXPECT_FALSE(RecordJson::Write(legacy).contains("avatar"));
    auto withFriend =
        RecordJson::Parse<LegacyFriend>(R"({"id": 9, "friend": "https://api/users/17/", "user": "z"})");
    EXPECT_EQ(withFriend.userId(), 17);
    EXPECT_EQ(withFriend.userName(), "z");
}

TEST(SeasonRecords, EndDateRewardOrderAndText) {
    auto s = RecordJson::Parse<Season>(
        R"({"url": "https://api/seasons/3/", "name": "Spring", "end_date": "2026-05-31T00:00:00Z",
            "rewards": [{"rank_level_from": 5}, {"rank_level_from": 1}, {"rank_level_from": 3,
                         "item_reward": {"url": "https://api/products/2/", "type": 1}}]})");
    // The text gives midnight at the start of the 31st, and endDate() moves it to the last second
    // of that day, so the season includes its final date.
    EXPECT_EQ(RecordDate::Format(s.endDate()), "2026-05-31T23:59:59Z");
    ASSERT_EQ(s.rewards().size(), 3u);
    // The rewards arrive as 5, 1, 3 and are returned by rising rankLevelFrom, so an index here is
    // not the index in the JSON.
    EXPECT_EQ(s.rewards()[0].rankLevelFrom, 1);
    EXPECT_EQ(s.rewards()[1].rankLevelFrom, 3);
    EXPECT_EQ(s.rewards()[1].product->productID(), 2);
    EXPECT_EQ(s.rewards()[2].rankLevelFrom, 5);
    EXPECT_EQ(s.ToString(), "Season Spring (3 rewards)");
    EXPECT_EQ(s.id(), 3);
    EXPECT_EQ(s.rankStructureVersion(), nullptr);  // no season service here
    EXPECT_EQ(RecordJson::Write(s)["endDate"], "2026-05-31T23:59:59Z");
}

TEST(SeasonRecords, RankLookupsAndStructure) {
    auto v = RecordJson::Parse<RankStructureVersion>(
        R"({"version": 2, "ranks": [{"rank_level": 3, "win_score": 30}, {"rank_level": 1}, {"rank_level": 2}],
            "clubhall_ranks": []})");
    // The ranks arrive as 3, 1, 2, and a level outside them is clamped to the nearest end: 0 gives
    // rank 1 and 99 gives rank 3.
    EXPECT_EQ(v.GetSeasonRank(0)->rankLevel, 1);
    EXPECT_EQ(v.GetSeasonRank(2)->rankLevel, 2);
    EXPECT_EQ(v.GetSeasonRank(99)->rankLevel, 3);
    EXPECT_EQ(v.GetSeasonRank(99)->winScore, 30);
    // An empty list has no rank to clamp to, so the lookup returns null and callers must check for
    // it.
    EXPECT_EQ(v.GetClubhallRank(1), nullptr);
    EXPECT_EQ(v.GetMaxRankLevel(), 3);

    RankStructureVersion one, two, secondTwo;
    one.version = 1;
    two.version = 2;
    secondTwo.version = 2;
    secondTwo.id = 99;
    RankStructure structure({one, two, secondTwo});
    // Two entries share version 2 and the later one replaces the earlier, hence id 99. An unknown
    // version gives null, with no clamping as for ranks.
    EXPECT_EQ(structure.GetRankStructureVersionForVersion(2)->id, 99);
    EXPECT_EQ(structure.GetRankStructureVersionForVersion(7), nullptr);
    CloudJson j = RecordJson::Write(structure);
    // Versions are written as an object keyed by the number as text, which is why the key "two"
    // below fails the read.
    EXPECT_TRUE(j["rankVersions"].contains("2"));
    auto back = RecordJson::Read<RankStructure>(j);
    EXPECT_EQ(back.GetRankStructureVersionForVersion(2)->id, 99);
    EXPECT_THROW(RecordJson::Parse<RankStructure>(R"({"rankVersions": {"two": {}}})"), RecordReadError);

    Season season;
    season.rankVersion = 2;
    // The hook hands out the address of a local, so it must be cleared before this test returns,
    // or a later lookup would follow a dangling pointer.
    Season::SharedRankStructure = [&] { return &structure; };
    EXPECT_EQ(season.rankStructureVersion()->id, 99);
    Season::SharedRankStructure = nullptr;
}

TEST(SeasonRecords, LeaderboardRowsFindTheirUser) {
    RecordEnvironment env;
    auto withUrl = RecordJson::Parse<LeaderboardScore>(
        R"({"url": "https://api/lb/1/", "user": "https://api/users/55/", "id": 9, "username": "omar"})");
    // A row with its own url takes the user's id from the user URL, 55; the next row has no url
    // and uses its id, 9.
    EXPECT_EQ(withUrl.userID(), 55);
    auto withoutUrl = RecordJson::Parse<LeaderboardScore>(R"({"user": "https://api/users/55/", "id": 9})");
    EXPECT_EQ(withoutUrl.userID(), 9);
    auto noUser = RecordJson::Parse<LeaderboardScore>(R"({"url": "https://api/lb/1/", "id": 9})");
    test::LogCapture log;
    // This row has a url but no user, so there is nothing to take an id from. The result is -1
    // with a log line, and the row's id 9 does not step in.
    EXPECT_EQ(noUser.userID(), -1);
    EXPECT_TRUE(log.Contains("supplied url is null"));

    auto guest = RecordJson::Parse<LeaderboardScore>(R"({"username": "0a1b2c3d", "id": 12})");
    EXPECT_TRUE(guest.isGuest());
    EXPECT_EQ(guest.friendlyUserName(), "Guest-12");

    RecordConfigs::StarRanks = std::make_shared<LegacyRankStructure>(
        *LegacyRankStructure::Create({{0, "R1"}, {5, "R2"}, {10, "R3"}}));
    auto row = RecordJson::Parse<LeaderboardScore>(R"({"score": 40, "last_score": 7})");
    EXPECT_EQ(row.rankInfo().score, 40);
    // The two numbers part ways here: score 40 is passed on as it is, while the rank is looked up
    // from last_score, 7.
    EXPECT_EQ(row.rankInfo().rankLevel, RecordConfigs::StarRanks->GetRank(7).RankNumber);
    // Comparing addresses shows that both calls return one stored object, not a fresh one each
    // time.
    EXPECT_EQ(&row.rankInfo(), &row.rankInfo());
    auto ranked =
        RecordJson::Parse<LeaderboardScore>(R"({"score": 40, "rank_info": {"score": 3, "rank_level": 6}})");
    // A rank_info in the row takes precedence over the star table, which is still set.
    EXPECT_EQ(ranked.rankInfo().rankLevel, 6);
    Account me;
    me.userID = 55;
    // Ownership goes by the derived userID(), 55, and not by the row's id, 9.
    EXPECT_TRUE(withUrl.IsOwner(me));
}

}  // namespace
}  // namespace oudiro
