/*
 * Takes the friendly-match lobby through its life: opening on a venue, inviting, joins, declines
 * and leaves, starting the match and closing. Tests act as the player by pressing buttons and as
 * the server by raising events on the fake matchmaker scope, then read slots, open popups and the
 * calls the scope recorded. That scope lasts for a whole test, so where several lobbies are opened
 * the records are cleared or compared with a count taken beforehand. Each lobby is closed and
 * given 30 steps to go before the next one opens.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"

namespace oudiro::lobbytest {
namespace {

class LobbyTest : public LobbyFixture {
protected:
    // Held as members so that they outlive the lobbies a test opens on them.
    std::shared_ptr<SeatedVenue> four = MakeVenue(5, 4);
    std::shared_ptr<SeatedVenue> six = MakeVenue(6, 6, 500, 30);

    // The ids matter later: an uninvited list of {8} means rana.
    LobbyTest() { GiveFriends({Pal(7, "sami"), Pal(8, "rana"), Pal(9, "omar")}); }

    struct SlotView {
        bool shown, occupied, pending, spinner, inviteUsable, uninviteUsable;
    };
    // Copies the flags at the time of the call, so it must be taken again after each event; the
    // slot reference itself stays current.
    static SlotView View(const PlayerSlot& s) {
        return {s.IsShown(),
                s.isOccupied,
                s.isPendingJoin,
                s.waitingSpinner.Get()->Object().ActiveSelf(),
                s.inviteButton.Get()->interactable,
                s.uninviteButton.Get()->interactable};
    }
    // Finds the first open message by its key, or null, so it serves to show both that a message
    // appeared and that none did. The function View above does not get in the way: before :: the
    // language looks up types and namespaces, so View::popups() still means the popup class.
    PopupView* Message(const std::string& key) const {
        for (auto* p : View::popups())
            if (auto* v = dynamic_cast<PopupView*>(p); v && v->MessageKey() == key) return v;
        return nullptr;
    }
};

TEST_F(LobbyTest, TheSeatCountShapesTheLobbyAndTheVenueIsShown) {
    struct Case {
        int seats;
        std::vector<bool> shown;
        float heightChange;
    };
    // The player has a panel of their own, so four seats need three slots and six need five. With
    // four seats slots 1 and 4 are hidden and the panel shrinks by 110, from 1150 to 1040.
    for (const Case& c :
         {Case{4, {true, false, true, true, false}, -110}, Case{6, {true, true, true, true, true}, 0}}) {
        SCOPED_TRACE(c.seats);
        auto venue = MakeVenue(3, c.seats, 500, c.seats == 6 ? 30 : 0);
        TabFriendlyMatchPopup& lobby = OpenLobby(*venue);
        const float authored = 1150;
        EXPECT_EQ(lobby.contentPanel.Get()->Transform().sizeDelta.y, authored + c.heightChange);
        std::vector<bool> shown;
        for (const PlayerSlot& s : lobby.invitePanel.slots) shown.push_back(s.IsShown());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(lobby.venueInfo.venueNameLabel.Get()->GetText(), venue->nameLocalized());
        // The six-seat venue costs 500 coins and 30 gems, and the label shows the gems alone; the
        // coin price appears when the gem price is 0.
        EXPECT_EQ(lobby.venueInfo.venueCostValue.Get()->GetText(),
                  c.seats == 6 ? "<sprite name=Gem>30" : "<sprite name=Coin>500");
        EXPECT_EQ(lobby.venueInfo.venueRewardValue.Get()->GetText(), "<sprite name=Coin>2000");
        EXPECT_EQ(lobby.venueInfo.venueScoreValue.Get()->GetText(), "101");
        EXPECT_EQ(lobby.invitePanel.localPlayer.nameLabel.Get()->GetText(), "layla");
        EXPECT_FALSE(FindMatchUsable(lobby)) << "no one joined yet";
        // A second lobby replaces the first; the leader alone leaves the group.
        lobby.HideNoConfirmation();
        Step(30);
    }
}

TEST_F(LobbyTest, AnInvitationCarriesTheTeamOfItsSlot) {
    struct Case {
        bool teamInvites;
        TeamPreference own;
        int slot;
        TeamPreference sent;
        bool opponentTitle;
    };
    // With team invites, slot 0 sends the player's own team and slots 2 and 3 the other one: from
    // Team2, slot 2 sends Team1. Without them the same slots send None, and even slot 3 is titled
    // as a team-mate's.
    const std::vector<Case> cases = {
        {true, TeamPreference::Team1, 3, TeamPreference::Team2, true},
        {true, TeamPreference::Team1, 0, TeamPreference::Team1, false},
        {true, TeamPreference::Team2, 2, TeamPreference::Team1, true},
        {false, TeamPreference::Team1, 3, TeamPreference::None, false},
        {false, TeamPreference::Team1, 0, TeamPreference::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " team invites " << c.teamInvites);
        mm().invitations.clear();
        TabFriendlyMatchPopup& lobby = OpenLobby(*six, true, c.own);
        // Set before the invite button is pressed, because the selector's title and the team sent
        // both depend on it.
        lobby.isTeamInvites = c.teamInvites;
        InviteSelectorPopup& selector = TapInvite(lobby, c.slot);
        EXPECT_EQ(selector.title.Get()->GetText(), c.opponentTitle ? "InviteOpponent" : "InviteTeammate");
        Pick(selector, "rana");
        EXPECT_EQ(Open<InviteSelectorPopup>(), nullptr) << "the choice closes the selector";
        ASSERT_EQ(mm().invitations.size(), 1u);
        EXPECT_EQ(mm().invitations[0].userID, 8);
        EXPECT_EQ(mm().invitations[0].venueID, 6);
        EXPECT_EQ(mm().invitations[0].team, c.sent);
        const PlayerSlot& slot = lobby.invitePanel.slots[static_cast<std::size_t>(c.slot)];
        const SlotView v = View(slot);
        // A slot is occupied from the moment of the invitation. Until the invitee joins it also
        // shows the spinner, and its invite button gives way to the uninvite button.
        EXPECT_TRUE(v.occupied && v.pending && v.spinner && !v.inviteUsable && v.uninviteUsable);
        EXPECT_EQ(slot.occupyingUsername, "rana");
        EXPECT_EQ(slot.playerPanel.nameLabel.Get()->GetText(), "rana");
        EXPECT_FALSE(FindMatchUsable(lobby)) << "a pending invitee is no member yet";
        lobby.HideNoConfirmation();
        Step(30);
    }
    // The counter runs on through all the lobbies, one invitation for each of the five cases.
    EXPECT_EQ(analytics->invitations, static_cast<int>(cases.size()));
}

TEST_F(LobbyTest, AJoinerFillsThePendingSlotOfItsNameElseTheFirstFreeOne) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six, true, TeamPreference::Team1);
    lobby.isTeamInvites = true;
    Invite(lobby, 3, "sami");
    // The server also reports the player's own arrival, which must not use up a slot.
    mm().PlayerJoinedGroup(User(41, "layla"), TeamPreference::Team1);
    EXPECT_EQ(lobby.FindSlot("layla", false, 0), -1) << "the player is not a slot of their own lobby";

    // Slot 2 is free and comes first for an opponent, yet sami lands in 3: a pending slot with the
    // joiner's name is tried before any free one.
    mm().PlayerJoinedGroup(User(7, "sami"), TeamPreference::Team2);
    const PlayerSlot& sami = lobby.invitePanel.slots[3];
    SlotView v = View(sami);
    EXPECT_TRUE(v.occupied && !v.pending && !v.spinner && !v.inviteUsable && v.uninviteUsable);
    EXPECT_TRUE(FindMatchUsable(lobby));
    EXPECT_EQ(lobby.FindSlot(7), 3);

    // Unexpected joiners: a team-mate from slot 0, an opponent from slot 2.
    mm().PlayerJoinedGroup(User(20, "tarek"), TeamPreference::Team1);
    mm().PlayerJoinedGroup(User(21, "nour"), TeamPreference::Team2);
    // Tarek shares the player's team and gets slot 0. Nour is an opponent and gets slot 2, because
    // sami holds 3.
    EXPECT_EQ(lobby.FindSlot(20), 0);
    EXPECT_EQ(lobby.FindSlot(21), 2);

    // Without team invites every joiner counts from slot 0; a four-seat venue has no slot 1.
    lobby.HideNoConfirmation();
    Step(30);
    TabFriendlyMatchPopup& small = OpenLobby(*four, false, TeamPreference::Team2);
    // With the flag off, the teams of the joiners and of the player no longer matter: a Team1
    // joiner takes slot 0 although the player is on Team2.
    small.isTeamInvites = false;
    mm().PlayerJoinedGroup(User(30, "a"), TeamPreference::Team1);
    mm().PlayerJoinedGroup(User(31, "b"), TeamPreference::Team2);
    mm().PlayerJoinedGroup(User(32, "c"), TeamPreference::Team1);
    mm().PlayerJoinedGroup(User(33, "d"), TeamPreference::Team1);
    // The slots shown are 0, 2 and 3, filled in order of arrival, so the fourth joiner finds none
    // and FindSlot gives -1.
    EXPECT_EQ(small.FindSlot(30), 0);
    EXPECT_EQ(small.FindSlot(31), 2);
    EXPECT_EQ(small.FindSlot(32), 3);
    EXPECT_EQ(small.FindSlot(33), -1) << "no seat left";
    EXPECT_FALSE(small.invitePanel.slots[0].uninviteButton.Get()->interactable)
        << "a member cannot remove others";
}

TEST_F(LobbyTest, DeclinesFailedAnswersAndLeavesEmptyTheirSlots) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six);
    Invite(lobby, 0, "sami");
    Invite(lobby, 2, "rana");
    Invite(lobby, 3, "omar");
    // Omar is now a member while sami and rana stay pending, so the lobby holds both kinds. His
    // pending slot is found by name although the event carries no team.
    mm().PlayerJoinedGroup(User(9, "omar"), TeamPreference::None);

    // Events about players the lobby does not show change nothing.
    mm().OnMatchInviteDeclined("nobody");
    mm().OnMatchInviteResult(99, InviteResult::PlayerOffline);
    mm().PlayerLeftGroup(User(99, "nobody"));
    // The ids come in slot order and include pending invitees as well as members.
    EXPECT_EQ(lobby.GetInvitedIds(), (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_EQ(Message("OneTime/InviteResult_PlayerOffline"), nullptr);

    // Success means the invitation was delivered, so the slot stays held; a failed result such as
    // PlayerInGame shows a message and frees it.
    mm().OnMatchInviteResult(8, InviteResult::InviteSuccessful);
    EXPECT_TRUE(lobby.invitePanel.slots[2].isOccupied);
    mm().OnMatchInviteResult(8, InviteResult::PlayerInGame);
    EXPECT_NE(Message("OneTime/InviteResult_PlayerInGame"), nullptr);
    EXPECT_FALSE(lobby.invitePanel.slots[2].isOccupied);
    EXPECT_TRUE(lobby.invitePanel.slots[2].inviteButton.Get()->interactable);

    mm().OnMatchInviteDeclined("sami");
    EXPECT_FALSE(lobby.invitePanel.slots[0].isOccupied);
    // Sami's slot is empty, but omar is still a member, and one member is enough. When he leaves
    // as well, the button goes dead again.
    EXPECT_TRUE(FindMatchUsable(lobby));
    mm().PlayerLeftGroup(User(9, "omar"));
    EXPECT_FALSE(lobby.invitePanel.slots[3].isOccupied);
    EXPECT_FALSE(FindMatchUsable(lobby));
    EXPECT_TRUE(lobby.GetInvitedIds().empty());
    EXPECT_TRUE(lobby.isVisible()) << "the leader stays";
}

TEST_F(LobbyTest, AnAlreadyInvitedPlayerIsRefusedAndNothingIsSent) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six);
    Invite(lobby, 0, "sami");
    InviteSelectorPopup& selector = TapInvite(lobby, 2);
    // Both have rank 1 and no experience, so the name decides the order.
    EXPECT_EQ(Names(selector), (std::vector<std::string>{"omar", "rana"}))
        << "the lobby's players are not offered";
    // The same player chosen again (a second selector answering late).
    EngineObject& o = engine.GetScene().CreateObject("Row");
    auto& cell = o.AddComponent<InviteSelectorCell>();
    // The cell belongs to no selector and is handed straight to the lobby. This gets past the
    // selector's own list, which no longer offers sami, and reaches the lobby's check for double
    // invitations.
    cell.UserProfile(Pal(7, "sami"));
    lobby.OnUserSelected(2, cell);
    PopupView* refusal = Message("OneTime/PlayerAlreadyInvited");
    ASSERT_NE(refusal, nullptr);
    ASSERT_EQ(refusal->MessageArgs().size(), 1u);
    EXPECT_EQ(mm().invitations.size(), 1u);
    EXPECT_FALSE(lobby.invitePanel.slots[2].isOccupied);

    // A joiner took the slot while the selector was open: the late choice leaves them there.
    mm().PlayerJoinedGroup(User(30, "tarek"), TeamPreference::None);
    // Slot 0 is still held for sami, so slot 1 is the first free one. The choice below depends on
    // this, hence the fatal check.
    ASSERT_EQ(lobby.FindSlot(30), 1);
    cell.UserProfile(Pal(9, "omar"));
    lobby.OnUserSelected(1, cell);
    EXPECT_EQ(lobby.FindSlot(30), 1);
    EXPECT_EQ(mm().invitations.size(), 1u);
}

TEST_F(LobbyTest, RemovingAnOccupantAsksFirstAndALateYesSendsNothing) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six);
    Invite(lobby, 2, "rana");
    // The press just opens a question; the uninvitation is sent when Yes is chosen.
    lobby.invitePanel.slots[2].uninviteButton.Get()->onClick.Invoke();
    PopupView* ask = TopPopupView();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(*ask->HeaderKey(), "Invite");
    EXPECT_EQ(ask->MessageKey(), "OneTime/CancelInviteConfirmation");
    EXPECT_EQ(ask->ButtonCaptions(), (std::vector<std::string>{"Yes", "No"}));
    Click(*ask, "No");
    Step(30);
    EXPECT_TRUE(lobby.invitePanel.slots[2].isOccupied);
    lobby.invitePanel.slots[2].uninviteButton.Get()->onClick.Invoke();
    Click(*TopPopupView(), "Yes");
    Step(30);
    EXPECT_EQ(mm().uninvited, std::vector<std::int32_t>{8});
    EXPECT_FALSE(lobby.invitePanel.slots[2].isOccupied);

    // Declined while the question was open: the Yes finds an empty slot.
    Invite(lobby, 2, "rana");
    lobby.invitePanel.slots[2].uninviteButton.Get()->onClick.Invoke();
    // The question stays open when its slot empties, so this pointer can still be clicked after
    // the decline.
    PopupView* late = TopPopupView();
    mm().OnMatchInviteDeclined("rana");
    Click(*late, "Yes");
    Step(30);
    // The single entry is from the first removal; the late Yes adds no second 8.
    EXPECT_EQ(mm().uninvited, std::vector<std::int32_t>{8});
}

TEST_F(LobbyTest, TheClosingRules) {
    struct Case {
        const char* name;
        bool leader;
        bool invite;   // a pending invitation in slot 2
        bool confirm;  // Yes to the abandon question
        bool asked;
        std::vector<std::int32_t> uninvited;
        std::size_t stops, leaves;
        bool closed;
    };
    // A leader with no one in the slots leaves without a question. With an invitation pending, Yes
    // uninvites the invitee and stops the matchmaking instead of sending a leave, and No changes
    // nothing. A member is asked even when no slot is filled, and Yes sends a leave.
    const std::vector<Case> cases = {
        {"leader alone", true, false, false, false, {}, 0, 1, true},
        {"leader with a pending invitation, yes", true, true, true, true, {8}, 1, 0, true},
        {"leader with a pending invitation, no", true, true, false, true, {}, 0, 0, false},
        {"member, yes", false, false, true, true, {}, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mm().uninvited.clear();
        // Call counts are never reset, so each case compares its own increase; the list of
        // uninvited ids is cleared instead.
        const std::size_t stops = mm().answers.CallCount("StopMatchmaking");
        const std::size_t leaves = mm().answers.CallCount("OnLeaveMatchGroup");
        TabFriendlyMatchPopup& lobby = OpenLobby(*six, c.leader);
        if (c.invite) Invite(lobby, 2, "rana");
        Key(KeyCode::Escape);  // the back key closes through the same rules
        Step(2);
        PopupView* ask = Message("AbandonGroup");
        EXPECT_EQ(ask != nullptr, c.asked);
        if (ask) Click(*ask, c.confirm ? "Yes" : "No");
        Step(30);
        EXPECT_EQ(mm().uninvited, c.uninvited);
        EXPECT_EQ(mm().answers.CallCount("StopMatchmaking") - stops, c.stops);
        EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup") - leaves, c.leaves);
        EXPECT_EQ(Open<TabFriendlyMatchPopup>() == nullptr, c.closed);
        // After No the lobby is still open and has to go before the next case. Any calls this
        // closing makes fall before the next case takes its counts.
        if (!c.closed) {
            Open<TabFriendlyMatchPopup>()->HideNoConfirmation();
            Step(30);
        }
    }
}

TEST_F(LobbyTest, FindMatchStartsTheGroupAndSuccessClosesWithoutAsking) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six);
    Invite(lobby, 2, "rana");
    lobby.findMatchButton.Get()->onClick.Invoke();
    // A pending invitee is not enough: the press has no effect until rana joins.
    EXPECT_EQ(mm().answers.CallCount("StartMatchmaking"), 0u) << "only a joined player makes it usable";
    mm().PlayerJoinedGroup(User(8, "rana"), TeamPreference::None);
    lobby.findMatchButton.Get()->onClick.Invoke();
    Step(30);
    EXPECT_EQ(mm().answers.CallCount("StartMatchmaking"), 1u);
    EXPECT_EQ(mm().LastMatchmakingVenueID, std::optional<std::int32_t>(6));
    EXPECT_EQ(Open<TabFriendlyMatchPopup>(), nullptr);
    // Rana holds a slot, which would bring up the question on an ordinary close; starting the
    // match skips it.
    EXPECT_EQ(Message("AbandonGroup"), nullptr);

    // A member's lobby closes on the group's matchmaking success, asking nothing, sending nothing.
    WeakRef<TabFriendlyMatchPopup> member = MakeWeak(&OpenLobby(*six, false));
    mm().PlayerJoinedGroup(User(8, "rana"), TeamPreference::None);
    const std::size_t leaves = mm().answers.CallCount("OnLeaveMatchGroup");
    // A member does not press the find button, so the running search is set by hand before its
    // result arrives.
    mm().isMatchmaking = true;
    mm().OnMatchmakingResult(MatchmakingResult::Success);
    Step(30);
    // A closed popup is destroyed.
    EXPECT_TRUE(!member.Get() || !member.Get()->isVisible());
    EXPECT_EQ(Message("AbandonGroup"), nullptr);
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), leaves);
}

// A leader's lobby stays open when it empties, but a member's has no group left to belong to. The
// first departure leaves rami, so the lobby stays; the second closes it and shows the message. No
// leave is sent.
TEST_F(LobbyTest, AMemberWhoseLastOtherMemberLeavesSeesTheCancelledInvitation) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six, false, TeamPreference::Team2);
    mm().PlayerJoinedGroup(User(77, "rami"), TeamPreference::Team1);
    mm().PlayerJoinedGroup(User(78, "sara"), TeamPreference::Team2);
    mm().PlayerLeftGroup(User(78, "sara"));
    EXPECT_TRUE(lobby.isVisible());
    mm().PlayerLeftGroup(User(77, "rami"));
    Step(30);
    EXPECT_EQ(Open<TabFriendlyMatchPopup>(), nullptr);
    PopupView* cancelled = Message("MatchInviteCanceled");
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->identifierTag(), std::optional<std::string>("Invite"));
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 0u);
}

TEST_F(LobbyTest, ClosingAllPopupsRunsTheLobbysOwnRules) {
    TabFriendlyMatchPopup& alone = OpenLobby(*six);
    View::HideAllPopups();
    Step(30);
    // The sweep closes the lobby through its own rules, so a leader alone still sends the leave.
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 1u);
    EXPECT_EQ(Open<TabFriendlyMatchPopup>(), nullptr);
    (void)alone;

    TabFriendlyMatchPopup& lobby = OpenLobby(*six);
    Invite(lobby, 2, "rana");
    View::HideAllPopups();
    Step(2);
    // Comparing the address shows that this is the same lobby, not a new one. The question it
    // raised has outlasted the sweep as well.
    EXPECT_EQ(Open<TabFriendlyMatchPopup>(), &lobby) << "it asks first and stays listed";
    ASSERT_NE(Message("AbandonGroup"), nullptr);
}

TEST_F(LobbyTest, StatusesArePolledEveryFiveSecondsWhileOpen) {
    TabFriendlyMatchPopup& lobby = OpenLobby(*six);
    const std::size_t first = mm().answers.CallCount("GetPlayerStatuses");
    EXPECT_GE(first, 1u);
    // Polls fall about 5 and 10 s after opening, so 10.5 s holds two of them with half a second to
    // spare, and the third is still far off.
    engine.RunUntil(engine.GameTime() + 10.5);
    EXPECT_EQ(mm().answers.CallCount("GetPlayerStatuses"), first + 2);
    lobby.HideNoConfirmation();
    Step(30);
    // Counted again once the lobby is gone. The 11 s that follow would hold two more polls if
    // closing did not end them.
    const std::size_t after = mm().answers.CallCount("GetPlayerStatuses");
    engine.RunUntil(engine.GameTime() + 11);
    EXPECT_EQ(mm().answers.CallCount("GetPlayerStatuses"), after);
}

}  // namespace
}  // namespace oudiro::lobbytest
