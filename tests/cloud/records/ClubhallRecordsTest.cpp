/*
 * Checks the Clubhall records in their JSON and binary signal forms, the role table and member
 * order, and the two caches that hand out profiles and Clubhalls. Binary forms are compared with
 * bytes put together by hand, so a change in field order is caught even if writer and reader
 * change together. The cache tests supply their own fetchers and count requests and callbacks. The
 * role table and the shared Clubhall cache are static: tests that set the table clear it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "RecordTestSupport.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/RecordCaches.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"

namespace oudiro {
namespace {

std::vector<uint8_t> Written(const ISerializable& value) {
    SignalWriter writer;
    value.Serialize(writer);
    auto span = writer.Written();
    return {span.begin(), span.end()};
}

// The expected bytes, written out by hand: little-endian int32, one byte per bool, texts as a
// count and UTF-8 bytes.
struct Bytes {
    std::vector<uint8_t> out;
    // The cast to unsigned makes the shift take the plain bit pattern of a negative value: -1
    // becomes four 0xFF bytes. Low byte first: 258 gives 2, 1, 0, 0.
    Bytes& I(int32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& B(bool v) {
        out.push_back(v ? 1 : 0);
        return *this;
    }
    // The count is in bytes, not characters, so a text with non-ASCII letters has a count larger
    // than its length in letters.
    Bytes& S(const std::string& s) {
        I(static_cast<int32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
};

TEST(ClubhallRecords, JsonDefaultsAndTheEmblem) {
    auto c = RecordJson::Parse<Clubhall>(R"({"id": 4, "name": "Cedars"})");
    ASSERT_TRUE(c.emblem);
    // A record without an emblem gets a default one, whose mask colour is 1 and icon colour 2 with
    // the other fields at 0.
    const ClubhallEmblem expected;
    EXPECT_TRUE(c.emblem->Equals(&expected));
    EXPECT_EQ(c.emblem->maskColor, 1);
    EXPECT_EQ(c.emblem->iconColor, 2);
    EXPECT_FALSE(c.emblem->Equals(nullptr));
    EXPECT_FALSE(c.hasProducts());
    EXPECT_EQ(c.LeaderMember(), nullptr);
    EXPECT_EQ(
        RecordJson::Write(c)["emblem_json"],
        CloudJson::parse(
            R"({"frameIndex":0,"shapeColor":0,"maskIndex":0,"maskColor":1,"iconIndex":0,"iconColor":2})"));
    // The hash multiplies by 397 and xors in the next field. The leading zeros leave it at 0 until
    // mask colour 1; icon index 0 then gives 397, and icon colour 2 gives 157609 ^ 2 = 157611.
    EXPECT_EQ(expected.GetHashCode(), (397 * 397) ^ 2);
    ClubhallEmblem big{1000000, 7, 3, 9, 11, 13};
    EXPECT_EQ(big.GetHashCode(), 772099187);  // with int32 wrap-around
}

TEST(ClubhallRecords, SignalFormCarriesTheStoredMemberCount) {
    auto c = RecordJson::Parse<Clubhall>(
        R"({"id": 21, "leader_id": 8, "name": "Cedars", "description": "d", "is_private": true,
            "auto_approve_member_requests": false, "total_wins": 3, "total_losses": 2, "country": "LB",
            "member_count": 7, "products": [1],
            "emblem_json": {"frameIndex": 1, "shapeColor": 2, "maskIndex": 3, "maskColor": 4, "iconIndex": 5,
                            "iconColor": 6},
            "rank_info": {"score": 120, "rank_level": 4, "season_id": 7, "is_active": false},
            "members": [{"user_id": 8}, {"user_id": 9}, {"user_id": 10}]})");
    // While a member list is present its size, 3, is the count; the received member_count of 7 is
    // kept beside it and is what the signal form carries.
    EXPECT_EQ(c.memberCount(), 3);
    EXPECT_EQ(c.LeaderMember()->userID, 8);
    Bytes expected;
    // Order on the wire: id, stored member count, auto-approve, country, description, private,
    // leader, name, losses, wins. Losses come before wins, and the member list is not sent.
    expected.I(21).I(7).B(false).S("LB").S("d").B(true).I(8).S("Cedars").I(2).I(3);
    expected.I(1).I(6).I(5).I(4).I(3).I(
        2);  // frame, icon colour, icon index, mask colour, mask index, shape colour
    expected.I(120).I(4).I(7);
    EXPECT_EQ(Written(c), expected.out);

    SignalReader reader(Written(c));
    Clubhall back;
    back.Deserialize(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(back.members.has_value());
    EXPECT_FALSE(back.hasProducts());
    // With no member list to count, the stored 7 is the answer here. That is also why writing the
    // copy again gives the same bytes.
    EXPECT_EQ(back.memberCount(), 7);
    EXPECT_TRUE(back.emblem->Equals(c.emblem.get()));
    EXPECT_EQ(back.rankInfo().seasonID, 7);
    EXPECT_TRUE(back.rankInfo().isActive);  // not sent
    EXPECT_EQ(Written(back), expected.out);
}

TEST(ClubhallRecords, MemberSignalFormStatusAndText) {
    auto m = RecordJson::Parse<ClubhallMember>(
        R"({"member_id": 3, "user_id": 8, "clubhall_id": 21, "username": "omar", "avatar_id": 2, "xp": 400,
            "status": "requested", "role_id": 2, "rank_info": {"score": 50}})");
    EXPECT_EQ(m.status, ClubhallMemberStatus::Requested);
    EXPECT_EQ(RecordJson::Write(m)["status"], "Requested");
    Bytes expected;
    // The status takes a single byte, 1 for Requested, where the other numbers take four. The rank
    // info follows with score 50 and the defaults for what the JSON left out: level 1 and season
    // 0.
    expected.I(3).I(8).I(21).S("omar").I(2).I(400).I(2);
    expected.out.push_back(1);
    expected.I(50).I(1).I(0);
    EXPECT_EQ(Written(m), expected.out);
    SignalReader reader(Written(m));
    ClubhallMember back;
    back.Deserialize(reader);
    EXPECT_EQ(back.userName, "omar");
    EXPECT_EQ(back.status, ClubhallMemberStatus::Requested);
    EXPECT_EQ(back.rankInfo().score, 50);
    // Seen through the small profile interface, a member answers with the user id 8 and not with
    // its member id 3.
    const ISuperThinProfile& small = back;
    EXPECT_EQ((std::tuple{small.userID(), small.userName(), small.friendlyUserName(), small.avatarID(),
                          small.xp()}),
              (std::tuple{8, std::string("omar"), std::string("omar"), 2, 400}));

    // Only the four lower-case words count.
    for (const char* text : {"Accepted", "Requested", "unknown"})
        EXPECT_EQ(RecordJson::Read<ClubhallMember>(CloudJson{{"status", text}}).status,
                  ClubhallMemberStatus::Accepted)
            << text;
    EXPECT_TRUE(m.isInClubhall());
    EXPECT_FALSE(m.isGuest());
    EXPECT_EQ(m.friendlyUserName(), "omar");
}

TEST(ClubhallRecords, SignalReadsAreCheckedAgainstTheBytesLeft) {
    ClubhallMember m;
    m.userName = "omar";
    std::vector<uint8_t> bytes = Written(m);
    // A text count far beyond the bytes left, and a status that is no status.
    std::vector<uint8_t> longText = bytes;
    // The text count sits at bytes 12 to 15, after three int32 values. FF FF FF 7F is 2147483647,
    // the largest positive int32, so the reader has to compare it with the bytes left before it
    // takes the text.
    longText[12] = 0xFF;
    longText[13] = 0xFF;
    longText[14] = 0xFF;
    longText[15] = 0x7F;
    std::vector<uint8_t> badStatus = bytes;
    // Offset 32 is the status byte: 12 for three ids, 4 for the text count, 4 for "omar" and 12
    // for three more numbers. A longer user name would move it.
    badStatus[12 + 4 + 4 + 4 + 4 + 4] = 9;
    // The third input stops after 10 bytes, in the middle of the third int32. Each of the three
    // must end in SignalReadError, not in a half-filled record.
    for (const auto& data : {longText, badStatus, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10)}) {
        SignalReader reader(data);
        ClubhallMember back;
        EXPECT_THROW(back.Deserialize(reader), SignalReadError);
    }
}

TEST(ClubhallRecords, RolesAndPermissions) {
    // Clears the static table, so that the lookup below meets the state before the roles have been
    // loaded, which throws.
    ClubhallRole::AllRoles = nullptr;
    EXPECT_THROW(ClubhallRole::GetRole(1), std::runtime_error);
    auto leader = RecordJson::Parse<ClubhallRole>(
        R"({"url": "https://api/roles/3/", "name": "Leader", "name_ar": "القائد", "type": 1,
            "permissions": ["kick-user", "set-role"]})");
    auto member = RecordJson::Parse<ClubhallRole>(
        R"({"url": "https://api/roles/4/", "type": 3, "is_default": true, "permissions": []})");
    EXPECT_EQ(leader.id(), 3);
    // The id is taken from the last part of the url: /roles/3/ gives 3, and an address without a
    // number gives -1.
    EXPECT_EQ(RecordJson::Parse<ClubhallRole>(R"({"url": "https://api/roles/"})").id(), -1);
    EXPECT_TRUE(leader.HasPermission(ClubhallPermission::KickUser));
    EXPECT_FALSE(leader.HasPermission("Kick-User"));
    EXPECT_EQ(leader.text_ar(), "القائد");
    ClubhallRole::AllRoles =
        std::make_shared<std::vector<ClubhallRole>>(std::vector<ClubhallRole>{leader, member});
    EXPECT_EQ(ClubhallRole::GetRole(4).type, 3);
    EXPECT_EQ(ClubhallRole::GetRoleByType(ClubhallRoleType::leader).id(), 3);
    EXPECT_EQ(ClubhallRole::GetDefaultClubhallRole().id(), 4);
    try {
        // An unknown id throws; ADD_FAILURE marks the test as failed if the lookup returns
        // instead.
        ClubhallRole::GetRole(77);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Role id 77 not found");
    }
    ClubhallRole::AllRoles = nullptr;
}

TEST(ClubhallRecords, MemberOrder) {
    auto make = [](ClubhallMemberStatus status, int32_t score, int32_t xp, int32_t role) {
        ClubhallMember m;
        m.status = status;
        m.rankInfo().score = score;
        m.xp = xp;
        m.roleID = role;
        // The name spells out score, xp and role, so the sorted order can be read from the names
        // alone.
        m.userName = std::to_string(score) + "/" + std::to_string(xp) + "/" + std::to_string(role);
        return m;
    };
    std::vector<ClubhallMember> members = {
        make(ClubhallMemberStatus::Requested, 9999, 0, 1), make(ClubhallMemberStatus::Accepted, 500, 0, 1),
        make(ClubhallMemberStatus::Accepted, 900, 0, 1), make(ClubhallMemberStatus::Accepted, 500, 10, 1),
        make(ClubhallMemberStatus::Accepted, 500, 0, 2)};
    ClubhallRole big, small;
    big.url = "https://api/roles/1/";
    big.permissions = {"a", "b"};
    small.url = "https://api/roles/2/";
    ClubhallRole::AllRoles =
        std::make_shared<std::vector<ClubhallRole>>(std::vector<ClubhallRole>{big, small});
    // Accepted members come first, so the pending 9999 ends up last. Then the higher score wins,
    // then the higher xp. Between the two left at 500/0, role 2, which has no permissions, comes
    // before role 1 with two. The comparison looks roles up in AllRoles, so the table has to be
    // set before sorting.
    std::sort(members.begin(), members.end(), ClubhallMemberComesBefore);
    std::vector<std::string> names;
    for (const auto& m : members) names.push_back(m.userName);
    EXPECT_EQ(names, (std::vector<std::string>{"900/0/1", "500/10/1", "500/0/2", "500/0/1", "9999/0/1"}));

    // A member whose role is not in the table (a pending one without a role) sorts last, no throw.
    std::vector<ClubhallMember> withPending = {
        make(ClubhallMemberStatus::Accepted, 0, 0, 0), make(ClubhallMemberStatus::Accepted, 0, 0, 1),
        make(ClubhallMemberStatus::Accepted, 0, 0, 77), make(ClubhallMemberStatus::Accepted, 0, 0, 2)};
    // The four tie on status, score and xp, so the role alone decides. Roles 0 and 77 are not in
    // the table and go behind 2 and 1; their order between themselves is left open, which is why
    // two names are checked.
    EXPECT_NO_THROW(std::sort(withPending.begin(), withPending.end(), ClubhallMemberComesBefore));
    names.clear();
    for (const auto& m : withPending) names.push_back(m.userName);
    EXPECT_EQ(names[0], "0/0/2");
    EXPECT_EQ(names[1], "0/0/1");
    ClubhallRole::AllRoles = nullptr;
}

// Whatever the member sort does, the entry completes once and the next fetch asks again.
TEST(RecordCaches, AClubhallEntryCompletesOnceWhenItsSortThrows) {
    test::RecordEnvironment env;
    ClubhallCache cache(std::chrono::minutes(5), 10);
    int fetches = 0;
    std::function<void(std::shared_ptr<Clubhall>)> lastDone;
    cache.SetFetcher(
        [&](int32_t id, std::function<void(std::shared_ptr<Clubhall>)> done) {
            ++fetches;
            auto c = std::make_shared<Clubhall>();
            c->id = id;
            c->members = std::vector<ClubhallMember>(2);
            // Keeps the completion callback, so that the test can answer the same fetch a second
            // time later on.
            lastDone = done;
            done(c);
        },
        [](std::vector<ClubhallMember>&) { throw std::runtime_error("Role id 0 not found"); });
    int calls = 0;
    std::shared_ptr<Clubhall> got;
    ClubhallCache::Callback count([&](const std::shared_ptr<Clubhall>& c) {
        ++calls;
        got = c;
    });
    auto entry = cache.GetClubhallCachedObject(3);
    // The sorter throws inside the fetch. The exception must not reach the caller, and the
    // listener still gets the record with both members.
    EXPECT_NO_THROW(entry->Fetch(count, FetchStyle::FetchNow));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(entry->isFetching());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->members->size(), 2u);
    // A second answer from the same fetch changes nothing.
    lastDone(nullptr);
    // The late null neither calls the listener again nor removes the stored value. The following
    // fetch has to reach the fetcher once more, which shows that the entry was not left in its
    // fetching state.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(entry->hasValue());
    entry->Fetch(count, FetchStyle::FetchNow);
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(calls, 2);
}

TEST(ClubhallRecords, MessagesKeepOnlyObjectOrArrayActions) {
    auto m = RecordJson::Parse<ClubhallMessage>(
        R"({"id": 1, "type": 11, "from_user": {"id": 2, "level": 4}, "message_text": "hi",
            "message_actions": "text", "created_at": "2026-01-01T00:00:00Z"})");
    EXPECT_EQ(m.type, ClubhallMessageType::PublicMessage);
    // Actions given as plain text are dropped, while an array is kept. Even then they are for
    // reading only and do not appear in the written form.
    EXPECT_FALSE(m.messageActions.has_value());
    EXPECT_EQ(m.fromUser->level, 4);
    EXPECT_EQ(m.chatObjectType(), ChatObjectType::ChatEvent);
    auto withActions = RecordJson::Parse<ClubhallMessage>(R"({"message_actions": [1, 2]})");
    EXPECT_TRUE(withActions.messageActions.has_value());
    EXPECT_FALSE(RecordJson::Write(withActions).contains("message_actions"));
    auto score = RecordJson::Parse<ClubhallScore>(R"({"rank": 1, "season_id": 4, "clubhall": {"id": 3}})");
    // The season id arrives as a number and is held as text.
    EXPECT_EQ(score.season_id, "4");
    EXPECT_TRUE(score.clubhall->emblem);
}

// ---- caches ----

TEST(RecordCaches, ProfileCacheReusesAFreshProfileAndEvictsTheFirstEntry) {
    test::RecordEnvironment env;
    int requests = 0;
    // Holds the callbacks unanswered, so the test chooses when each request completes and can look
    // at the cache in between.
    std::vector<std::function<void(std::shared_ptr<Profile>)>> pending;
    ProfileCache<Profile> cache(
        [&](int32_t, std::function<void(std::shared_ptr<Profile>)> done) {
            ++requests;
            pending.push_back(std::move(done));
        },
        std::chrono::minutes(5), 3);
    int calls = 0;
    std::shared_ptr<Profile> got;
    ProfileCache<Profile>::Callback onProfile([&](const std::shared_ptr<Profile>& p) {
        ++calls;
        got = p;
    });
    cache.GetProfile(1, onProfile);
    ASSERT_EQ(pending.size(), 1u);
    pending[0](std::make_shared<Profile>("one"));
    EXPECT_EQ(calls, 1);
    // Within the five minutes the stored profile is handed out without a request: calls rises to 2
    // while requests stays at 1.
    cache.GetProfile(1, onProfile);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got->userName(), "one");

    // Six minutes on, the profile is out of date. It is not handed out in the meantime: calls
    // stays at 2 until the second request is answered.
    env.deviceNow = AddTime(env.deviceNow, std::chrono::minutes(6));
    cache.GetProfile(1, onProfile);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(calls, 2);
    pending[1](nullptr);  // a failed fetch still calls back, with no profile
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(got, nullptr);

    // Capacity 3: after each lookup at most 2 entries; the first of the map's order leaves.
    cache.GetProfileCachedObject(2);
    // The lookup of 2 leaves entries 1 and 2. The lookup of 3 would reach the capacity of 3, so
    // entry 1, the lowest id, leaves and 2 and 3 remain.
    EXPECT_EQ(cache.size(), 2u);
    auto entry = cache.GetProfileCachedObject(3);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_TRUE(cache.Contains(3));
    EXPECT_TRUE(entry);
}

// One search fills fresh entries: listeners of a replaced entry hear nothing more, no eviction
// runs until the next lookup, and a failed search answers an empty list.
TEST(RecordCaches, ProfileCacheGetProfilesStoresEachFoundProfileInAFreshEntry) {
    test::RecordEnvironment env;
    std::vector<std::vector<int32_t>> searches;
    std::shared_ptr<ProfileCache<Profile>::Profiles> answer;
    // The single-profile fetcher does nothing, so a value found in the cache can only come from
    // the search function passed as the last argument.
    ProfileCache<Profile> cache([](int32_t, std::function<void(std::shared_ptr<Profile>)>) {},
                                std::chrono::minutes(5), 2,
                                [&](const std::vector<int32_t>& ids, auto done) {
                                    searches.push_back(ids);
                                    done(answer);
                                });
    // Holding the pointer keeps this entry alive after the search has replaced it in the cache, so
    // its listener could still be called by mistake.
    auto old = cache.GetProfileCachedObject(7);
    int oldHeard = 0;
    IProfileCache::Callback onOld([&](const std::shared_ptr<Profile>&) { ++oldHeard; });
    old->BindObject(onOld, false);

    auto make = [](int32_t id, const char* name) {
        auto p = std::make_shared<Profile>(name);
        p->userAcc->userID = id;
        return p;
    };
    answer = std::make_shared<ProfileCache<Profile>::Profiles>(
        ProfileCache<Profile>::Profiles{make(7, "seven"), make(8, "eight"), make(9, "nine")});
    std::vector<std::string> names;
    cache.GetProfiles({7, 8, 9}, [&](const ProfileCache<Profile>::Profiles& found) {
        for (const auto& p : found) names.push_back(p->userName());
    });
    EXPECT_EQ(searches, (std::vector<std::vector<int32_t>>{{7, 8, 9}}));
    EXPECT_EQ(names, (std::vector<std::string>{"seven", "eight", "nine"}));
    // Storing the found profiles does not evict, so three entries stand against a capacity of 2.
    EXPECT_EQ(cache.size(), 3u);  // above the capacity until the next lookup
    EXPECT_EQ(oldHeard, 0);
    IProfileCache& shared = cache;
    auto fresh = shared.GetProfileCachedObject(9);
    ASSERT_TRUE(fresh->hasValue());
    EXPECT_EQ(fresh->value()->userName(), "nine");
    // The lookup of 9 caught up with the eviction: 7 and 8 left, which brings the size below the
    // capacity of 2.
    EXPECT_EQ(cache.size(), 1u);

    answer = nullptr;
    bool called = false;
    cache.GetProfiles({1}, [&](const ProfileCache<Profile>::Profiles& found) {
        called = true;
        EXPECT_TRUE(found.empty());
    });
    EXPECT_TRUE(called);
}

TEST(RecordCaches, ClubhallCacheKeepsMembersAndFailsWithoutAFetcher) {
    test::RecordEnvironment env;
    ClubhallCache cache(std::chrono::minutes(5), 2);
    auto withMembers =
        RecordJson::Parse<Clubhall>(R"({"id": 5, "members": [{"user_id": 1}, {"user_id": 2}]})");
    auto entry = cache.AddToCache(std::make_shared<Clubhall>(withMembers));
    int heard = 0;
    ClubhallCache::Callback listener([&](const std::shared_ptr<Clubhall>&) { ++heard; });
    entry->BindObject(listener, false);
    // Binding to an entry that already has a value calls the listener at once.
    EXPECT_EQ(heard, 1);
    // This newer record has a name but no member list. The cache updates the same entry in place,
    // tells its listener and keeps the two known members, so a short record does not wipe out the
    // fuller one.
    auto bare = std::make_shared<Clubhall>(RecordJson::Parse<Clubhall>(R"({"id": 5, "name": "renamed"})"));
    auto same = cache.AddToCache(bare);
    EXPECT_EQ(same, entry);
    EXPECT_EQ(heard, 2);
    ASSERT_TRUE(entry->value()->members.has_value());
    EXPECT_EQ(entry->value()->members->size(), 2u);
    EXPECT_EQ(entry->value()->name, "renamed");
    EXPECT_EQ(cache.AddToCache(nullptr), nullptr);

    // Without a fetcher an entry fails its fetch (and calls back with no record).
    int calls = 0;
    cache.GetClubhall(6, ClubhallCache::Callback([&](const std::shared_ptr<Clubhall>& c) {
                          ++calls;
                          EXPECT_EQ(c, nullptr);
                      }));
    // The failure is reported before GetClubhall returns, and the entry remembers it as an error.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cache.GetClubhallCachedObject(6)->hasError());
    // Capacity 2: a third id evicts first.
    cache.GetClubhallCachedObject(7);
    // Entry 5 makes room before 7 is added, leaving 6 and 7. Unlike the profile cache, this one
    // may stay at its full capacity after a lookup.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.Contains(5));

    // A fresh record is handed out at once, and the refetched one after it; members get sorted.
    cache.SetFetcher([](int32_t id, std::function<void(std::shared_ptr<Clubhall>)> done) {
        auto c = std::make_shared<Clubhall>();
        c->id = id;
        c->members = std::vector<ClubhallMember>(2);
        (*c->members)[1].rankInfo().score = 10;
        (*c->members)[1].userName = "high";
        done(c);
    });
    std::vector<std::shared_ptr<Clubhall>> seen;
    ClubhallCache::Callback collect([&](const std::shared_ptr<Clubhall>& c) { seen.push_back(c); });
    // Nothing is stored for 8 yet, so there is one callback, from the fetch. The fetcher put the
    // member with 10 points second, and the cache's sort moves it to the front.
    cache.GetClubhall(8, collect);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ((*seen[0]->members)[0].userName, "high");
    cache.GetClubhall(8, collect);
    // One callback from the first lookup and two from the second: the stored record at once, then
    // the refetched one.
    EXPECT_EQ(seen.size(), 3u);

    EXPECT_EQ(cache.GetCurrentClubhallCachedObject(), nullptr);
    // The third argument supplies the id of the current Clubhall. Until it is set there is no
    // current entry, and the call above returns null.
    cache.SetFetcher(nullptr, nullptr, [] { return 8; });
    EXPECT_EQ(cache.GetCurrentClubhallCachedObject(), cache.GetClubhallCachedObject(8));
}

TEST(RecordCaches, MembersReachTheirClubhallThroughTheSharedCache) {
    ClubhallMember m;
    m.clubhallId = 424242;
    // The member stores just the id and asks the shared cache on each call, so a record added
    // later is found without touching the member.
    EXPECT_EQ(m.clubhall(), nullptr);  // an empty entry until fetched
    auto c = std::make_shared<Clubhall>();
    c->id = 424242;
    c->name = "Shared";
    ClubhallCache::Shared().AddToCache(c);
    EXPECT_EQ(m.clubhall()->name, "Shared");
    // Setting null resets the member's own id to -1.
    m.clubhall(nullptr);
    EXPECT_EQ(m.clubhallId, -1);
}

}  // namespace
}  // namespace oudiro
