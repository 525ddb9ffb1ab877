/*
 * Checks who the invite selector lists, in what order, and how filters, status answers and a pick
 * change that. Friends go into the friend service and members into a current Clubhall before
 * OpenSelector shows the popup and steps the engine until its rows exist. Status answers are then
 * raised on the matchmaker scope, and the tests read the rows again from the same open popup.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "cloud/records/ClubhallRecords.h"

namespace oudiro::lobbytest {
namespace {

// The member id is 100 + userID, 141 for user 41, so it matches no user id used here and a lookup
// by the wrong id would find nobody. The rank sits in storedRankInfo, not in a profile as it does
// for a friend.
ClubhallMember Member(int userID, const std::string& name, int rank, int xp,
                      ClubhallMemberStatus status = ClubhallMemberStatus::Accepted) {
    ClubhallMember m;
    m.member_id = 100 + userID;
    m.userID = userID;
    m.userName = name;
    m.xp = xp;
    m.status = status;
    m.storedRankInfo = std::make_shared<RankInfo>();
    m.storedRankInfo->rankLevel = rank;
    return m;
}

class InviteSelectorTest : public LobbyFixture {
protected:
    void JoinClubhall(std::vector<ClubhallMember> members) {
        cloud->UseClubhallService();
        auto clubhall = std::make_shared<Clubhall>();
        clubhall->id = 3;
        clubhall->name = "Diwan";
        clubhall->members = std::move(members);
        // UseClubhallService has to run first: this cast is to a reference and throws if the
        // service is of another type.
        dynamic_cast<ClubhallService&>(*cloud->Clubhalls()).SetCurrentClubhall(clubhall);
    }
    // The ids in invited are left out of the rows, as the lobby does for people who already hold a
    // slot.
    InviteSelectorPopup& OpenSelector(std::vector<std::int32_t> invited = {}) {
        auto& selector = View::ShowPopup<InviteSelectorPopup>();
        selector.Init(false, invited);
        Step(2);
        return selector;
    }
    static void Filter(InviteSelectorPopup& s, WeakRef<oudiro::Toggle> InviteSelectorPopup::*toggle) {
        (s.*toggle).Get()->SetIsOn(true);
    }
    // Tells the two sources apart by the runtime type of the row's profile: a Friend is a friend,
    // anything else counts as a member.
    static std::string Kind(const InviteSelectorCell& cell) {
        return dynamic_cast<const Friend*>(cell.UserProfile().get()) ? "friend" : "member";
    }
};

TEST_F(InviteSelectorTest, AcceptedFriendsAndMembersWithoutTheLobbyAndThePlayerSortedOnEveryAnswer) {
    // Users 3, 4 and 5 have the highest rank among the friends, so a leak past the status check or
    // the invited list would show at the top. Among the members the same goes for 41, the player,
    // for 11, who has merely asked to join, and for 12, who is invited. User 1 is in both lists
    // and must give one row.
    GiveFriends({Pal(1, "adam", 2, 100), Pal(2, "Zed", 2, 100),
                 Pal(3, "Waiting", 9, 900, FriendStatus::Waiting),
                 Pal(4, "Pending", 9, 900, FriendStatus::Pending), Pal(5, "Placed", 9, 900),
                 Pal(6, "Gamer", 1, 10), Pal(7, "Ranked", 5, 50), Pal(8, "Senior", 2, 400)});
    JoinClubhall({Member(41, "layla", 9, 9000), Member(1, "adam", 2, 100), Member(10, "Clubber", 3, 30),
                  Member(11, "Asking", 9, 900, ClubhallMemberStatus::Requested),
                  Member(12, "PlacedMember", 9, 900)});
    InviteSelectorPopup& selector = OpenSelector({5, 12});
    EXPECT_TRUE(selector.filterClubhallToggle.Get()->Object().ActiveSelf());
    // Before any status answer every row is offline: rank, experience, then the name by bytes.
    EXPECT_EQ(Names(selector),
              (std::vector<std::string>{"Ranked", "Clubber", "Senior", "Zed", "adam", "Gamer"}));
    EXPECT_FALSE(selector.noFriendsCell.Get()->ActiveSelf());

    PlayerStatusCollection answer;
    answer.OverridePlayerStatus(6, PlayerOnlineStatus::InGame);
    answer.OverridePlayerStatus(1, PlayerOnlineStatus::InMatchmaker);
    answer.OverridePlayerStatus(2, PlayerOnlineStatus::InMatchmaker);
    answer.OverridePlayerStatus(10, PlayerOnlineStatus::InMatchmaker);
    mm().OnPlayerStatuses(answer);
    // Status now outweighs rank: Gamer is in a game and leads with rank 1, the three in the
    // matchmaker follow by rank and name, and Ranked, offline, drops behind them despite rank 5.
    EXPECT_EQ(Names(selector),
              (std::vector<std::string>{"Gamer", "Clubber", "Zed", "adam", "Ranked", "Senior"}));
    const InviteSelectorCell& gamer = *selector.Rows().front();
    EXPECT_EQ(gamer.statusPanel.statusLabel.Get()->GetText(), "In-Game");
    EXPECT_EQ(gamer.statusPanel.statusLabel.Get()->color, gamer.statusPanel.inGameColor);

    // A later answer re-sorts: Gamer has left, Ranked came online.
    PlayerStatusCollection later;
    later.OverridePlayerStatus(7, PlayerOnlineStatus::InMatchmaker);
    mm().OnPlayerStatuses(later);
    // An answer replaces the one before it. The four users it no longer names count as offline
    // again, so Ranked leads as the one online and the rest fall back to rank order.
    EXPECT_EQ(Names(selector),
              (std::vector<std::string>{"Ranked", "Clubber", "Senior", "Zed", "adam", "Gamer"}));
    EXPECT_EQ(selector.Rows().back()->statusPanel.statusLabel.Get()->GetText(), "Offline");
}

TEST_F(InviteSelectorTest, TheFiltersListAFriendWhoIsAMemberOnceAndEachKindAlone) {
    GiveFriends({Pal(1, "adam", 2, 100), Pal(2, "bea", 2, 100)});
    JoinClubhall({Member(1, "adam", 2, 100), Member(10, "carl", 3, 30)});
    struct Case {
        const char* name;
        WeakRef<oudiro::Toggle> InviteSelectorPopup::*toggle;
        std::vector<std::string> rows;  // "name kind", in shown order
    };
    // User 1 is both friend and member. Under "all" the friend's profile wins and the member row
    // is dropped; under the Clubhall filter the same person appears with the member's profile.
    // Carl leads where he is listed because of rank 3.
    const std::vector<Case> cases = {
        {"all", &InviteSelectorPopup::filterAllToggle, {"carl member", "adam friend", "bea friend"}},
        {"friends", &InviteSelectorPopup::filterFriendsToggle, {"adam friend", "bea friend"}},
        {"Clubhall", &InviteSelectorPopup::filterClubhallToggle, {"carl member", "adam member"}},
    };
    InviteSelectorPopup& selector = OpenSelector();
    // The cases share one open popup, so each filter must also undo the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter(selector, c.toggle);
        std::vector<std::string> rows;
        for (auto* row : selector.Rows()) rows.push_back(row->invitedUserName() + " " + Kind(*row));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(InviteSelectorTest, WithoutAClubhallServiceOnlyFriendsAreListedAndNoneShowsTheEmptyCell) {
    GiveFriends({Pal(1, "adam"), Pal(2, "Waiting", 1, 0, FriendStatus::Waiting)});
    InviteSelectorPopup& selector = OpenSelector();
    EXPECT_FALSE(selector.filterClubhallToggle.Get()->Object().ActiveSelf());
    EXPECT_EQ(Names(selector), std::vector<std::string>{"adam"});
    // A fresh row keeps the authored status text: a new panel already counts as offline.
    EXPECT_EQ(selector.Rows()[0]->statusPanel.statusLabel.Get()->GetText(), "Offline");
    EXPECT_EQ(selector.Rows()[0]->OnlineStatus(), PlayerOnlineStatus::Offline);
    selector.Hide();
    Step(30);
    // The one accepted friend is excluded by id, so the list is empty although the friend service
    // still holds entries.
    InviteSelectorPopup& empty = OpenSelector({1});
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_TRUE(empty.noFriendsCell.Get()->ActiveSelf());
}

TEST_F(InviteSelectorTest, APickClosesThePopupBeforeTheChoiceIsRaised) {
    GiveFriends({Pal(1, "adam")});
    InviteSelectorPopup& selector = OpenSelector();
    std::vector<std::string> seen;
    // The handler asks for visibility at the moment of the event, which fixes the order: the popup
    // is already closed, yet it and the picked cell can still be read.
    ScopedSubscription s = selector.OnUserSelected.Add([&](InviteSelectorCell& cell) {
        seen.push_back(cell.invitedUserName() + (selector.isVisible() ? " while shown" : " after closing"));
    });
    Pick(selector, "adam");
    EXPECT_EQ(seen, std::vector<std::string>{"adam after closing"});
}

TEST_F(InviteSelectorTest, FindFriendsClosesEverythingAndTheLobbyFollowsItsRules) {
    GiveFriends({Pal(1, "adam")});
    auto venue = MakeVenue(6, 6);
    TabFriendlyMatchPopup& lobby = OpenLobby(*venue);
    InviteSelectorPopup& selector = TapInvite(lobby, 0);
    // No slot is occupied, so the lobby under the selector closes without its abandon question and
    // sends its leave.
    selector.findFriendsButton.Get()->onClick.Invoke();
    Step(30);
    EXPECT_TRUE(View::popups().empty());
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 1u) << "a leader alone leaves at once";
}

}  // namespace
}  // namespace oudiro::lobbytest
