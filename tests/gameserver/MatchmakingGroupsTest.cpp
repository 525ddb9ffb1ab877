// Groups: averages, levels, sides, compatibility, sort distance, the waiting-list order, ranked
// choice and team balance.

#include <gtest/gtest.h>

#include "MatchmakingTestSupport.h"
#include "gameserver/matchmaking/PlayerStatusCache.h"
#include "gameserver/matchmaking/VenueMatchmakerGroup.h"

namespace oudiro::mmtest {
namespace {

using T = TeamPreference;

// Fixture for building groups directly, without going through the matchmaker's scope. A group made
// here has four places, so two per side, and takes the fixture's settings; the matchmakers under
// test are built from the server, whose own settings a test changes separately.
class GroupsTest : public ::testing::Test {
protected:
    std::shared_ptr<VenueMatchmakerGroup> Group(std::vector<std::shared_ptr<FeltboxPeer>> peers,
                                                std::vector<T> sides = {},
                                                std::shared_ptr<IVenue> venue = nullptr) {
        // Settings are copied at this moment, so a later change to the fixture's settings does not
        // reach a group already made.
        auto g = std::make_shared<VenueMatchmakerGroup>(std::make_shared<MatchmakerSettings>(settings), 4);
        if (!venue) venue = MakeVenue(3, 8);
        for (std::size_t i = 0; i < peers.size(); ++i)
            g->AddPeer(peers[i], venue, i < sides.size() ? sides[i] : T::None);
        return g;
    }
    // One new peer per entry, in the same order, so that TeamPreferences can be compared with the
    // list position by position.
    std::shared_ptr<VenueMatchmakerGroup> Sides(std::vector<T> sides) {
        std::vector<std::shared_ptr<FeltboxPeer>> peers;
        for (std::size_t i = 0; i < sides.size(); ++i) peers.push_back(MakePeer(++nextId));
        return Group(peers, sides);
    }
    // A lone player with (rank score, xp) and a venue id.
    std::shared_ptr<VenueMatchmakerGroup> Lone(std::int32_t rank, std::int32_t xp, std::int32_t venueId = 3,
                                               std::int32_t level = 0) {
        return Group({MakePeer(++nextId, rank, xp, level)}, {}, MakeVenue(venueId, 8));
    }

    HeadlessSession session{0.1};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    // The server takes the http client in its initializer, so the client has to stay declared
    // above it.
    TestServer server{http};
    PlayerStatusCache statuses;
    MatchmakerSettings settings;
    // Raised before use, so generated ids start at 101 and stay clear of the small ids the tests
    // give by hand.
    std::int32_t nextId = 100;
};

// Each half is cut, not rounded: ranks 10 and 5 give 7.5 and so 7, xp 100 and 201 give 150. The
// negative pair shows the direction: -7.5 becomes -7, where rounding down would give -8.
// LowestLevel returns 12 for levels 3 and 12, and -1 for a group without members.
TEST_F(GroupsTest, AveragesTruncateTowardZeroAndTheLevelCheckUsesTheHighestMember) {
    auto plus = Group({MakePeer(1, 10, 100, 3), MakePeer(2, 5, 201, 12)});
    EXPECT_EQ(plus->AverageRankScore(), 7);
    EXPECT_EQ(plus->AverageXP(), 150);
    EXPECT_EQ(plus->LowestLevel(), 12);
    EXPECT_EQ(Group({MakePeer(3, -10), MakePeer(4, -5)})->AverageRankScore(), -7);
    auto empty = Group({});
    EXPECT_EQ(empty->AverageRankScore(), 0);
    EXPECT_EQ(empty->LowestLevel(), -1);

    // With levels 3 and 12 the group passes a minimum level of 10; a lone level-3 player does not.
    server.settings.minimumPlayerLevel = 10;
    RankedVenueMatchmaker vm(server, statuses, MakeVenue(3, 8));
    vm.AddGroup(Lone(0, 0, 3, 3));
    EXPECT_EQ(vm.FindBestRankedGroup({}, 4), nullptr);
    vm.AddGroup(plus);
    EXPECT_EQ(vm.FindBestRankedGroup({}, 4), plus);
    EXPECT_EQ(vm.FindBestRankedGroup({}, 1), nullptr);  // too many members for the room
}

TEST_F(GroupsTest, CompatibilityAndSidesForFourPlaces) {
    struct Case {
        std::vector<T> a, b;
        GroupCompatibility expected;
    };
    // With four places a side holds two. Two on Team1 plus one more would make three, but turning
    // the second group over gives 2 and 1: NeedsSwap. Two on Team1 against one on each side gives
    // 3 and 1 either way round, so no swap helps. Three and two players without sides fail on
    // number alone, five for four places.
    const std::vector<Case> cases{
        {{T::Team1, T::Team1}, {T::Team1}, GroupCompatibility::NeedsSwap},
        {{T::Team1, T::Team2}, {T::Team1, T::Team2}, GroupCompatibility::Compatible},
        {{T::Team1, T::Team1}, {T::Team1, T::Team1}, GroupCompatibility::NeedsSwap},
        {{T::Team1, T::Team1}, {T::Team1, T::Team2}, GroupCompatibility::Incompatible},
        {{T::None, T::None, T::None}, {T::None, T::None}, GroupCompatibility::Incompatible},
        {{T::None, T::Team1}, {T::None}, GroupCompatibility::Compatible},
    };
    for (const Case& c : cases) {
        auto a = Sides(c.a);
        auto b = Sides(c.b);
        // Asked before the merge, because a successful TryAddGroup changes the first group and the
        // answer would then be about other members.
        EXPECT_EQ(a->GetGroupCompatibility(*b, true), c.expected);
        const bool added = a->TryAddGroup(*b, true);
        EXPECT_EQ(added, c.expected != GroupCompatibility::Incompatible);
        if (added) {
            auto [t1, t2] = a->CountTeamPlayers();
            EXPECT_LE(t1, 2);
            EXPECT_LE(t2, 2);
            EXPECT_EQ(a->PeerCount(), static_cast<std::int32_t>(c.a.size() + c.b.size()));
        }
    }
    // With false the sides are not weighed: the pair refused in the table merges here, since its
    // four players fit the four places.
    EXPECT_TRUE(Sides({T::Team1, T::Team1})->TryAddGroup(*Sides({T::Team1, T::Team2}), false));

    // A named side is refused once two members hold it. No preference needs just a free place:
    // three members leave one, four leave none.
    EXPECT_TRUE(Sides({T::Team1})->CanInviteWithTeamPreference(T::Team1));
    EXPECT_FALSE(Sides({T::Team1, T::Team1})->CanInviteWithTeamPreference(T::Team1));
    EXPECT_TRUE(Sides({T::Team1, T::Team1, T::Team2})->CanInviteWithTeamPreference(T::None));
    EXPECT_FALSE(Sides({T::Team1, T::Team2, T::Team2, T::Team1})->CanInviteWithTeamPreference(T::None));

    // When one of the two is None, the result is the opposite of the side that is given.
    // GetRelativeTeam below differs: in its None cases it returns the second argument unchanged.
    EXPECT_EQ(VenueMatchmakerGroup::GetRelativeTeamPreference(T::Team2, T::None), T::Team1);
    EXPECT_EQ(VenueMatchmakerGroup::GetRelativeTeamPreference(T::None, T::Team1), T::Team2);
    EXPECT_EQ(VenueMatchmakerGroup::GetRelativeTeamPreference(T::Team2, T::Team2), T::Team2);
    EXPECT_EQ(TeamPreferenceUtility::GetRelativeTeam(T::None, T::Team2), T::Team2);
    EXPECT_EQ(TeamPreferenceUtility::GetRelativeTeam(T::Team1, T::None), T::None);
    EXPECT_EQ(TeamPreferenceUtility::GetOtherTeam(T::None), T::None);
    EXPECT_TRUE(TeamPreferenceUtility::AreOpponentTeams(T::Team1, T::Team2));
    EXPECT_FALSE(TeamPreferenceUtility::AreOpponentTeams(T::None, T::Team2));

    auto swapped = Sides({T::Team1, T::None, T::Team2});
    swapped->SwapTeams();
    EXPECT_EQ(swapped->TeamPreferences(), (std::vector<T>{T::Team2, T::None, T::Team1}));
}

TEST_F(GroupsTest, SortDistanceCountsEqualLeadingKeysFirst) {
    const std::vector<MatchmakerSortFilter> order = settings.MatchmakingSortOrder();
    // Keys are compared as rank, xp, venue. Depth counts the equal ones before the first
    // difference, and distance is the gap at that key: rank 100 matches and xp 480 misses 500 by
    // 20, so depth 1, distance 20. Rank 101 differs at once, so depth 0, distance 1.
    const MatchmakingSortData target{100, 500, 3};
    auto deeper = Lone(100, 480, 3);
    auto nearer = Lone(101, 500, 3);
    auto d1 = deeper->GetMatchmakingSortDistance(target, order);
    EXPECT_EQ(d1.depth, 1);
    EXPECT_EQ(d1.distance, 20);
    auto d2 = nearer->GetMatchmakingSortDistance(target, order);
    EXPECT_EQ(d2.depth, 0);
    EXPECT_EQ(d2.distance, 1);
    auto same = Lone(100, 500, 3)->GetMatchmakingSortDistance(target, order);
    EXPECT_EQ(same.depth, 3);
    EXPECT_EQ(same.distance, 0);

    RankedVenueMatchmaker vm(server, statuses, MakeVenue(3, 8));
    vm.AddGroup(nearer);
    vm.AddGroup(deeper);
    // Depth outweighs distance: 20 away on the second key beats 1 away on the first. The search
    // leaves the group in the list, as the same one is found again below.
    EXPECT_EQ(vm.FindBestRankedGroup(target, 4), deeper);
    // Equal depth: the nearer value on the first differing key; a tie keeps the earlier group.
    auto far = Lone(100, 400, 3);
    vm.AddGroup(far);
    EXPECT_EQ(vm.FindBestRankedGroup(target, 4), deeper);

    // An unknown key is skipped by the waiting-list order but counts as the rank in the choice.
    MatchmakerSettings odd;
    odd.matchmakingOrder = {"colour", "level"};
    EXPECT_EQ(odd.MatchmakingSortOrder(),
              (std::vector<MatchmakerSortFilter>{MatchmakerSortFilter::RankScore, MatchmakerSortFilter::XP}));
    // Only xp decides here, 10 against 20. Had rank counted, 900 against 1 would have turned the
    // sign.
    EXPECT_EQ(Matchmaker::SortGroupComparator(odd, *Lone(900, 10), *Lone(1, 20)), 1);
}

TEST_F(GroupsTest, TheWaitingListRunsFromTheHighestRankThenXpThenVenue) {
    RankedVenueMatchmaker vm(server, statuses, MakeVenue(3, 8));
    auto a = Lone(50, 10, 3);
    auto b = Lone(70, 10, 3);
    auto c = Lone(50, 30, 3);
    // Differs from the first group in venue alone and comes before it, so the higher venue id goes
    // first.
    auto d = Lone(50, 10, 9);
    auto e = Lone(50, 10, 3);  // equal to a: after it
    for (const auto& g : {a, b, c, d, e}) vm.AddGroup(g);
    EXPECT_EQ(vm.Groups(), (std::vector<VenueMatchmaker::GroupPtr>{b, c, d, a, e}));
    vm.AddGroup(b);  // a group is never in the list twice
    EXPECT_EQ(vm.TotalMatchmakingGroups(), 5);

    // Must exist before the comparison, whose log line it is to catch. A group without members
    // yields -1 and that message.
    EngineLogCapture capture;
    auto empty = Group({});
    EXPECT_EQ(Matchmaker::SortGroupComparator(settings, *empty, *a), -1);
    EXPECT_TRUE(
        capture.Has("MatchmakerGroup.CompareTo Encountered an error. peerobjs 0/0 other peerobjs 1/1"));
}

// Members are ranked from the lowest score up and dealt out in turn: 10 to Team1, 20 to Team2, 40
// to Team1, 50 to Team2. The expected list is in joining order, not score order. Equal scores are
// dealt in joining order.
TEST_F(GroupsTest, AutoBalanceGivesTheLowestAndThirdTeamOne) {
    auto g = Group({MakePeer(1, 50), MakePeer(2, 10), MakePeer(3, 40), MakePeer(4, 20)});
    g->AutoBalanceTeams();
    EXPECT_EQ(g->TeamPreferences(), (std::vector<T>{T::Team2, T::Team1, T::Team1, T::Team2}));
    auto ties = Group({MakePeer(5, 7), MakePeer(6, 7), MakePeer(7, 7)});
    ties->AutoBalanceTeams();
    EXPECT_EQ(ties->TeamPreferences(), (std::vector<T>{T::Team1, T::Team2, T::Team1}));
}

// Kinds 0 to 7 have their own counter and 8 to 15 share them, eight lower: 13 counts at 5. Kinds
// outside that range have no index.
TEST(PlayerStatusCacheTest, VenueKindsShareCountersAndUnknownKindsAreNotCounted) {
    struct Case {
        std::int32_t kind;
        std::optional<std::size_t> index;
    };
    for (Case c : {Case{0, 0}, Case{7, 7}, Case{8, 0}, Case{13, 5}, Case{15, 7}, Case{16, std::nullopt},
                   Case{-1, std::nullopt}, Case{1000, std::nullopt}}) {
        EXPECT_EQ(PlayerStatusCache::GetTrixVenueIndex(*MakeVenue(1, c.kind)), c.index) << c.kind;
    }
    PlayerStatusCache cache;
    // Kinds 5 and 13 both raise counter 5, hence the 2; kind 99 leaves the array untouched.
    cache.Match_OnPlayerJoined(*MakeVenue(1, 5));
    cache.Match_OnPlayerJoined(*MakeVenue(2, 13));
    cache.Match_OnPlayerJoined(*MakeVenue(3, 99));
    EXPECT_EQ(cache.OnlinePlayerCountArray(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 2, 0, 0}));

    cache.SetPlayerStatus(1, PlayerOnlineStatus::InMatchmaker);
    // Clearing names the status it expects and does nothing when the player holds another one. A
    // player with no status left reads as Offline.
    cache.ClearSpecificPlayerStatus(1, PlayerOnlineStatus::InGame);
    EXPECT_EQ(cache.GetPlayerStatus(1), PlayerOnlineStatus::InMatchmaker);
    cache.ClearSpecificPlayerStatus(1, PlayerOnlineStatus::InMatchmaker);
    EXPECT_EQ(cache.GetPlayerStatus(1), PlayerOnlineStatus::Offline);
}

}  // namespace
}  // namespace oudiro::mmtest
