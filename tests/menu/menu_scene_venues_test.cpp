#include "MenuSceneFixture.h"
#include "appservices/Preferences.h"
#include "client/MatchmakingPopup.h"
#include "gameserver/FeltboxUser.h"
#include "menu/LegacyInviteSelectorPopup.h"
#include "menu/TrixMatchInvitePopup.h"
#include "menu/TrixVenueUtility.h"
#include "support/FakeFriendService.h"

namespace oudiro::menutest {
namespace {

using Style = TrixGameStyle;

TEST(VenueUtilityTest, TheCostliestVenueWithinTheLevelWinsAndEqualCostsKeepTheirOrder) {
    // Style, team mode and ranking play no part in this choice, so they stay fixed and a venue is
    // told apart by cost and level.
    auto v = [](int id, int cost, int level) {
        return MenuFixture::Venue(id, Style::Classic, false, true, cost, level);
    };
    const TrixVenueList venues = {v(1, 100, 0), v(2, 500, 3), v(3, 500, 3), v(4, 1000, 8), v(5, 50, 0)};
    struct Case {
        int level;
        int expected;
    };
    // At level 0 the costs 100 and 50 compete and venue 1 wins. At level 3 venues 2 and 3 tie at
    // 500 and the earlier one is kept. Level 7 is one short of venue 4, which level 8 opens.
    for (const Case& c : {Case{0, 1}, Case{3, 2}, Case{7, 2}, Case{8, 4}}) {
        auto chosen = TrixVenueUtility::GetHighestPlayableVenue(venues, c.level);
        ASSERT_NE(chosen, nullptr) << c.level;
        EXPECT_EQ(chosen->id(), c.expected) << c.level;
    }
    // Without a venue in reach, or without venues at all, the result is null, so callers have to
    // check it.
    EXPECT_EQ(TrixVenueUtility::GetHighestPlayableVenue({v(6, 10, 5)}, 4), nullptr);
    EXPECT_EQ(TrixVenueUtility::GetHighestPlayableVenue(TrixVenueList{}, 50), nullptr);
}

class VenuesTest : public MenuFixture {
protected:
    VenuesTest() {
        // Marked as shown already, so the explanation of teams does not cover the list in tests
        // that are not about it.
        Preferences::Instance().info_teamModeShown = true;
        Preferences::Instance().preferredTeamMode = TeamMode::Team;
        // The arguments after the style are the team flag, the ranked flag, the cost, the level
        // and the reward. So 1 to 3 are ranked Classic team stakes, 4 and 5 friendly ones, and 6 a
        // solo venue.
        SetVenues({Venue(1, Style::Classic, true, true, 100, 1, 150),
                   Venue(2, Style::Classic, true, true, 500, 5, 900),
                   Venue(3, Style::Classic, true, true, 1000, 20, 2000),
                   Venue(4, Style::Classic, true, false, 200), Venue(5, Style::Classic, true, false, 300),
                   Venue(6, Style::Classic, false, true, 400), Venue(7, Style::Mixed, true, true, 700),
                   Venue(8, Style::Complex, false, true, 800)});
        // The first four counts are for solo play and the last four for teams, each in the order
        // of the styles.
        mm().onlineCounts = {10, 11, 12, 13, 14, 15, 16, 17};
    }
    TrixVenuesView& OpenList() {
        menu().ShowCenterView<TrixVenuesView>();
        Step(3);
        return *Center<TrixVenuesView>();
    }
    TrixVenuePanel& PanelOf(TrixVenuesView& list, Style style) {
        for (auto& p : list.venuePanels)
            if (p.Get()->gameMode == style) return *p.Get();
        // The method returns a reference and so has no way to report a missing panel but to throw.
        throw std::logic_error("no panel");
    }
    static std::string Shown(TrixVenuePanel& p) { return p.playerCountLabel.Get()->TextField()->GetText(); }
    // Advances by game time instead of a number of steps, so the timings in the tests do not
    // depend on the step length. The extra second bounds the wait.
    void RunFor(double seconds) {
        const double from = engine.GameTime();
        StepUntil([&] { return engine.GameTime() - from >= seconds; }, seconds + 1);
    }
    // Goes the way a player does, from the list through a tap on the panel, so the detail gets its
    // venues from the list. Throws if no detail came up.
    TrixVenueDetailView& OpenDetail(Style style = Style::Classic) {
        TrixVenuesView& list = OpenList();
        Tap(PanelOf(list, style).button.Get()->Object().Path());
        Step(3);
        TrixVenueDetailView* detail = Center<TrixVenueDetailView>();
        if (!detail) throw std::logic_error("no detail");
        return *detail;
    }
    // Gives the ids in the order of the stake buttons shown, so a comparison checks the filter and
    // the order together.
    static std::vector<int> StakeIds(TrixVenueDetailView& d) {
        std::vector<int> ids;
        for (auto* b : d.rewardSelector.Get()->ActiveButtons()) ids.push_back(b->v->id());
        return ids;
    }
};

TEST_F(VenuesTest, CountsAreAskedEvery4SecondsWhileTheListShowsAndReadByStylePlus4TimesTeam) {
    EnterMenu();
    const std::size_t atStart = mm().answers.CallCount("GetOnlinePlayerCount");
    EXPECT_EQ(atStart, 1u);  // the menu's own request
    TrixVenuesView& list = OpenList();
    // Just under the interval there must be no new request. The next 0.3 seconds pass the 4-second
    // mark and bring one, and another 4.1 bring the second.
    RunFor(3.9);
    EXPECT_EQ(mm().answers.CallCount("GetOnlinePlayerCount"), atStart);
    RunFor(0.3);
    EXPECT_EQ(mm().answers.CallCount("GetOnlinePlayerCount"), atStart + 1);
    RunFor(4.1);
    EXPECT_EQ(mm().answers.CallCount("GetOnlinePlayerCount"), atStart + 2);
    // The labels count up to a new number, so they are read after the count has had time to end.
    RunFor(1.2);
    // Teams: the index is the style + 4.
    EXPECT_EQ(Shown(PanelOf(list, Style::Classic)), "14");
    // Super is style 3, so 3 + 4 gives index 7, which holds 17.
    EXPECT_EQ(Shown(PanelOf(list, Style::Super)), "17");
    // A refresh counts from the last number shown.
    mm().onlineCounts[4] = 30;
    // Asked directly, so the test does not have to wait for the next timed request.
    mm().GetOnlinePlayerCount();
    Step(2);
    // Two steps in, the number lies between the old 14 and the new 30. A count that started again
    // from zero would be below 14 here.
    EXPECT_GE(PanelOf(list, Style::Classic).playerCountLabel.Get()->lastNumber, 14);
    EXPECT_LT(PanelOf(list, Style::Classic).playerCountLabel.Get()->lastNumber, 30);
    RunFor(1.2);
    EXPECT_EQ(Shown(PanelOf(list, Style::Classic)), "30");
    list.Hide();
    Step(3);
    const std::size_t afterHide = mm().answers.CallCount("GetOnlinePlayerCount");
    // Nine seconds would hold two more requests if the timer went on after the hide.
    RunFor(9);
    EXPECT_EQ(mm().answers.CallCount("GetOnlinePlayerCount"), afterHide);
}

TEST_F(VenuesTest, TheSwitchFlipsThePanelsApartIgnoresAQuickSecondToggleAndIsStored) {
    EnterMenu();
    TrixVenuesView& list = OpenList();
    TeamModeSelector& selector = *list.teamModeSelector.Get();
    ASSERT_EQ(selector.teamMode(), TeamMode::Team);
    selector.Toggle();
    // The second toggle would bring the mode back to Team, so reading Solo shows that it was
    // dropped and not queued.
    selector.Toggle();  // within 0.5 s: ignored
    EXPECT_EQ(selector.teamMode(), TeamMode::Solo);
    // The panels turn one after the other, 0.1 s apart.
    auto turned = [](TrixVenuePanel* p) {
        const Vector3 r = p->venueFlipper.Get()->Rotation();
        return r.x != 0 || r.y != 0 || r.z != 0;
    };
    // The fourth panel starts 3 times 0.1 seconds after the first. At 0.05 seconds only the first
    // has moved, and at 0.35 the fourth has too.
    RunFor(0.05);
    EXPECT_TRUE(turned(list.venuePanels[0].Get()));
    EXPECT_FALSE(turned(list.venuePanels[3].Get()));
    RunFor(0.3);
    EXPECT_TRUE(turned(list.venuePanels[3].Get()));
    // Long enough for the flips and the counts to end, and for the next toggle to be accepted
    // again.
    RunFor(2);
    // In solo mode nothing is added to the style, so Classic reads index 0, which holds 10.
    EXPECT_EQ(Shown(PanelOf(list, Style::Classic)), "10");
    EXPECT_EQ(list.venuePanels[0].Get()->teamModeIndicator.teamModeLabel.Get()->GetText(), "Solo");
    selector.Toggle();
    EXPECT_EQ(selector.teamMode(), TeamMode::Team);
    selector.Toggle();
    EXPECT_EQ(selector.teamMode(), TeamMode::Team);
    // Passes the half second in which a toggle is ignored, so the same call that just did nothing
    // now works.
    RunFor(0.6);
    selector.Toggle();
    EXPECT_EQ(selector.teamMode(), TeamMode::Solo);
    // Leaving the list stores the mode, and the next list starts in it.
    Preferences::Instance().preferredTeamMode = TeamMode::Team;
    // The stored mode was put back to Team just before, so the Solo read below must have been
    // written by this hide.
    list.Hide();
    Step(3);
    EXPECT_EQ(Preferences::Instance().preferredTeamMode, TeamMode::Solo);
    EXPECT_EQ(OpenList().teamModeSelector.Get()->teamMode(), TeamMode::Solo);
}

TEST_F(VenuesTest, TheFirstVisitExplainsTeamsThenSwitchesModeOnce) {
    // Undoes the fixture's setting before the menu is entered, so that the list opens with the
    // explanation.
    Preferences::Instance().info_teamModeShown = false;
    EnterMenu();
    TrixVenuesView& list = OpenList();
    InfoScreen* info = list.Object().GetComponentInChildren<InfoScreen>();
    ASSERT_NE(info, nullptr);
    RunFor(1.1);
    Tap(info->Object().Path());
    Step(30);
    EXPECT_TRUE(Preferences::Instance().info_teamModeShown);
    // The fixture stored Team, and the end of the explanation switches it once to Solo.
    EXPECT_EQ(list.teamModeSelector.Get()->teamMode(), TeamMode::Solo);
}

TEST_F(VenuesTest, APanelOpensTheCostliestPlayableRankedVenueAndFriendlyListsItsOwn) {
    // The arguments are coins and level. Level 10 opens the stakes of level 1 and 5 but not the
    // one of level 20, so venue 2 is the costliest in reach.
    EnterMenu(5000, 10);
    TrixVenueDetailView& detail = OpenDetail();
    EXPECT_EQ(StakeIds(detail), (std::vector<int>{1, 2, 3}));
    ASSERT_NE(detail.rewardSelector.Get()->SelectedVenue, nullptr);
    EXPECT_EQ(detail.rewardSelector.Get()->SelectedVenue->id(), 2);
    EXPECT_NE(detail.rewardSelector.Get()->entryFeeLabel.Get()->GetText().find("500"), std::string::npos);
    const auto buttons = detail.rewardSelector.Get()->ActiveButtons();
    EXPECT_FALSE(buttons[2]->button.Get()->interactable);  // level 20
    EXPECT_TRUE(buttons[1]->image.Get()->IsOn());
    EXPECT_EQ(buttons[1]->rewardValue.Get()->GetText(), "900");
    // A team venue's change table has two places.
    EXPECT_TRUE(detail.venueRewardsPanel.teamRewards[0].xpLabel.Get()->Object().ActiveInHierarchy());
    // The solo and team tables both exist in the panel, and the venue decides which one is active.
    EXPECT_FALSE(detail.venueRewardsPanel.soloRewards[0].xpLabel.Get()->Object().ActiveInHierarchy());
    EXPECT_EQ(detail.venueRewardsPanel.teamRewards[0].xpLabel.Get()->GetText(), "40");
    EXPECT_EQ(detail.venueRewardsPanel.teamRewards[1].xpLabel.Get()->GetText(), "20");
    EXPECT_TRUE(detail.findMatchButton.Get()->interactable);
    // Friendly: its venues, the costliest selected; find match waits for a complete group.
    detail.friendlyModeToggle.Get()->SetIsOn(true);
    Step(30);
    EXPECT_FALSE(detail.isRanked);
    EXPECT_EQ(StakeIds(detail), (std::vector<int>{4, 5}));
    // Venue 5 costs 300 against 200 for venue 4.
    EXPECT_EQ(detail.rewardSelector.Get()->SelectedVenue->id(), 5);
    // Friendly mode ties the button to the group, which has nobody but the player so far.
    EXPECT_FALSE(detail.findMatchButton.Get()->interactable);
    detail.rankedModeToggle.Get()->SetIsOn(true);
    Step(30);
    EXPECT_EQ(StakeIds(detail), (std::vector<int>{1, 2, 3}));
}

TEST_F(VenuesTest, FindMatchChecksTheCoinsBeforeAskingTheMatchmaker) {
    // One coin short of the 500 that the preselected venue 2 costs. Below, exactly 500 is enough,
    // so the comparison includes the fee itself.
    EnterMenu(499, 10);
    TrixVenueDetailView& detail = OpenDetail();
    Tap(detail.findMatchButton.Get()->Object().Path());
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "OneTime/MatchmakingResult.VenueValidationFailed");
    // The check happens in the menu: the matchmaker must not have been asked at all.
    EXPECT_EQ(mm().answers.CallCount("StartMatchmaking"), 0u);
    View::HideAllPopups();
    Step(30);
    // No change event is raised here, so the tap passes because the balance is read at that
    // moment.
    account().currentProfile()->balance->coins = 500;
    Tap(detail.findMatchButton.Get()->Object().Path());
    EXPECT_EQ(mm().answers.CallCount("StartMatchmaking"), 1u);
    EXPECT_EQ(mm().LastMatchmakingVenueID, 2);
    // The matchmaking popup is the real one now, no longer a recording stand-in.
    EXPECT_TRUE(View::IsPopupShown<MatchmakingPopup>());
}

TEST_F(VenuesTest, ClosingAsALeaderWithEmptySeatsLeavesAtOnceAndTheListComesBack) {
    EnterMenu();
    TrixVenueDetailView& detail = OpenDetail();
    // No invitee is waiting in the seats, so nothing is asked and the leave call goes out once.
    detail.LeaveGroupAndHide();
    Step(3);
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 1u);
    EXPECT_NE(Center<TrixVenuesView>(), nullptr);
    // The list takes the detail's place directly. Play buttons here would mean that the centre had
    // fallen back to its default view.
    EXPECT_EQ(CountInScene<TrixMainMenuButtonsView>(), 0u);
}

// Replaces the friend picker with a function that answers at once with a new friend, so a test can
// fill seats without a popup.
class InviteTest : public VenuesTest {
protected:
    std::vector<SlotUser> picks;
    // Taken before the constructor body overwrites the opener, so this holds the real one for the
    // destructor and for the test that needs it.
    VenueInvitePanel::InviteSelectorOpener realSelector = VenueInvitePanel::OpenInviteSelector();
    InviteTest() {
        VenueInvitePanel::OpenInviteSelector() = [this](const std::vector<std::int32_t>& ids,
                                                        std::function<void(const SlotUser&)> onPicked) {
            // Stored before the friend is made, so the numbering starts at 1: the first pick is
            // user 101, "friend1", shown as "Friend 1".
            pickerIds.push_back(ids);
            SlotUser next = {static_cast<std::int32_t>(100 + pickerIds.size()),
                             "friend" + std::to_string(pickerIds.size()),
                             "Friend " + std::to_string(pickerIds.size()), 2};
            // Called before the opener returns, so the seat is taken by the time
            // OnInvitePlayerInSlot is done.
            onPicked(next);
        };
    }
    ~InviteTest() override { VenueInvitePanel::OpenInviteSelector() = realSelector; }
    std::vector<std::vector<std::int32_t>> pickerIds;

    // Switches the detail to friendly play and waits for the change, as the seats belong to that
    // mode.
    VenueInvitePanel& Friendly(TrixVenueDetailView& detail) {
        detail.ForceSetFriendlyMode();
        Step(30);
        return *detail.invitePanel.Get();
    }
    static FeltboxUser User(int id, const std::string& name) {
        FeltboxUser u;
        u.userID(id);
        u.userName(name);
        return u;
    }
};

TEST_F(InviteTest, SeatsSendTheirTeamAndTheGroupFillsAndEmpties) {
    EnterMenu();
    TrixVenueDetailView& detail = OpenDetail();
    VenueInvitePanel& panel = Friendly(detail);
    for (int k : {1, 2, 3}) panel.OnInvitePlayerInSlot(k);
    ASSERT_EQ(mm().invitations.size(), 3u);
    // The seats alternate between the teams. The leader plays for Team1, so seats 1 and 3 are
    // opponents in Team2 and seat 2 is the team-mate.
    EXPECT_EQ(mm().invitations[0].team, TeamPreference::Team2);
    EXPECT_EQ(mm().invitations[1].team, TeamPreference::Team1);
    EXPECT_EQ(mm().invitations[2].team, TeamPreference::Team2);
    // The invitation carries the selected stake, which is the costliest friendly venue.
    EXPECT_EQ(mm().invitations[0].venueID, 5);
    // The picker gets the ids seated so far. For the third seat these are the first two picks.
    EXPECT_EQ(pickerIds[2], (std::vector<std::int32_t>{101, 102}));
    // While seats are taken the kind and stake cannot change; find match waits for the joins.
    EXPECT_FALSE(detail.rankedModeToggle.Get()->Object().Parent()->ActiveSelf());
    EXPECT_FALSE(detail.rewardSelector.Get()->canvasGroup.Get()->interactable);
    EXPECT_FALSE(detail.findMatchButton.Get()->interactable);
    // A decline comes with the display name and a failed invitation with the user id. Both have to
    // find the right seat: "Friend 3" in seat 3 and user 102 in seat 2.
    mm().OnMatchInviteDeclined("Friend 3");
    mm().OnMatchInviteResult(102, InviteResult::PlayerOffline);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "OneTime/InviteResult_PlayerOffline");
    EXPECT_FALSE(panel.inviteSlots[2].currentUser);
    EXPECT_FALSE(panel.inviteSlots[3].currentUser);
    mm().PlayerJoinedGroup(User(101, "friend1"), TeamPreference::Team2);
    // Seats 2 and 3 are empty again and user 101 has joined. Empty seats do not hold the match
    // back, a pending invitee does.
    EXPECT_TRUE(detail.findMatchButton.Get()->interactable);
    mm().PlayerLeftGroup(User(101, "friend1"));
    // With the last guest gone the panel is back at its start: the player leads and the kind of
    // game can be changed again.
    EXPECT_FALSE(panel.AnySlotsOccupied());
    EXPECT_TRUE(panel.isGroupLeader);
    EXPECT_TRUE(detail.rankedModeToggle.Get()->Object().Parent()->ActiveSelf());
}

// The seat's invite button opens the menu's own friend picker; the friend chosen there is invited to
// that seat's team, and the picker leaves out whoever sits already.
TEST_F(InviteTest, ASeatOpensTheFriendPickerAndTheChosenFriendIsInvitedToItsTeam) {
    VenueInvitePanel::OpenInviteSelector() = realSelector;
    auto pal = MakeFriend(77, "nadia");
    pal->status(FriendStatus::Accepted);
    // The friend list and the online status are prepared before the menu is entered, so the picker
    // has both when it opens.
    cloud->Friends()->AllFriends().SetCachedObject(std::make_shared<FriendList>(FriendList{pal}), false);
    mm().playerStatuses = {{77, PlayerOnlineStatus::InMatchmaker}};
    EnterMenu();
    VenueInvitePanel& panel = Friendly(OpenDetail());
    panel.OnInvitePlayerInSlot(1);
    Step(3);
    LegacyInviteSelectorPopup* picker = nullptr;
    for (auto* p : View::popups())
        if (auto* s = dynamic_cast<LegacyInviteSelectorPopup*>(p)) picker = s;
    ASSERT_NE(picker, nullptr);
    // The row and its status may arrive some steps apart, and the invite button is usable after
    // both are there.
    ASSERT_TRUE(StepUntil(
        [&] { return !picker->Rows().empty() && picker->Rows()[0]->inviteButton.Get()->interactable; }, 6));
    picker->Rows()[0]->inviteButton.Get()->onClick.Invoke();
    ASSERT_EQ(mm().invitations.size(), 1u);
    EXPECT_EQ(mm().invitations[0].team, TeamPreference::Team2);
    // Checked before reading the user id below, as the seat is an optional that may be empty.
    ASSERT_TRUE(panel.inviteSlots[1].currentUser);
    EXPECT_EQ(panel.inviteSlots[1].currentUser->userID, 77);
    Step(30);
    EXPECT_FALSE(View::IsPopupShown<LegacyInviteSelectorPopup>());
    // Seated now, the friend is not offered for the next seat.
    panel.OnInvitePlayerInSlot(2);
    Step(3);
    // Cleared first, so that the old picker's pointer cannot pass for a new one if the search
    // finds nothing.
    picker = nullptr;
    for (auto* p : View::popups())
        if (auto* s = dynamic_cast<LegacyInviteSelectorPopup*>(p)) picker = s;
    ASSERT_NE(picker, nullptr);
    // The rows take a while to appear. An empty list read at once would prove nothing about the
    // seated friend being left out.
    Step(10);
    EXPECT_TRUE(picker->Rows().empty());
}

TEST_F(InviteTest, ClosingWhileMatchmakingLeavesNothingAndALeaderWithInviteesAsksFirst) {
    EnterMenu();
    TrixVenueDetailView& detail = OpenDetail();
    VenueInvitePanel& panel = Friendly(detail);
    panel.OnInvitePlayerInSlot(1);
    // While matchmaking the detail closes at once and sends nothing.
    mm().isMatchmaking = true;
    // The seat still holds a pending invitee, which would normally raise the question. The running
    // matchmaking takes precedence, so there is no popup, no withdrawal and no leave call.
    detail.LeaveGroupAndHide();
    Step(3);
    EXPECT_EQ(OpenPopupCount(), 0u);
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 0u);
    EXPECT_TRUE(mm().uninvited.empty());
    ASSERT_NE(Center<TrixVenuesView>(), nullptr);
    // Again, not matchmaking: the leader with a pending invitee is asked, and "Yes" withdraws it.
    mm().isMatchmaking = false;
    // The first detail was closed, so its references are no longer used and a new one is opened.
    TrixVenueDetailView& again = OpenDetail();
    Friendly(again).OnInvitePlayerInSlot(1);
    again.LeaveGroupAndHide();
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "AbandonGroup");
    EXPECT_EQ(TopPopupView()->ButtonCaptions(), (std::vector<std::string>{"Yes", "No"}));
    Click(*TopPopupView(), "Yes");
    Step(3);
    EXPECT_EQ(mm().uninvited, std::vector<std::int32_t>{102});
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 0u);  // a leader stops matchmaking instead
    EXPECT_NE(Center<TrixVenuesView>(), nullptr);
}

TEST_F(InviteTest, ASoloVenueInvitesWithoutATeam) {
    Preferences::Instance().preferredTeamMode = TeamMode::Solo;
    // Replaces the fixture's venues with solo ones, one of them friendly. Mode and venues are both
    // set before the menu is entered.
    SetVenues({Venue(6, Style::Classic, false, true, 400), Venue(9, Style::Classic, false, false, 100)});
    EnterMenu();
    VenueInvitePanel& panel = Friendly(OpenDetail());
    panel.OnInvitePlayerInSlot(1);
    panel.OnInvitePlayerInSlot(2);
    ASSERT_EQ(mm().invitations.size(), 2u);
    // Seats 1 and 2 would belong to different teams in a team venue. Here both invitations carry
    // none.
    EXPECT_EQ(mm().invitations[0].team, TeamPreference::None);
    EXPECT_EQ(mm().invitations[1].team, TeamPreference::None);
}

TEST_F(InviteTest, AnAcceptedInvitationClosesTheOverlayAndOpensTheDetailAsAMember) {
    EnterMenu();
    // An overlay is open on purpose: accepting has to close it and bring the scene back before the
    // detail can show.
    ASSERT_NE(nav().ShowShopView(), nullptr);
    Step(30);
    mm().OnMatchInvite("Rami", 77, 3, 1200, 5, TeamPreference::Team2);
    Step(3);
    // The popup is looked up by type among the open ones, so the test does not depend on which
    // lies on top.
    TrixMatchInvitePopup* popup = nullptr;
    for (auto* p : View::popups())
        if (auto* t = dynamic_cast<TrixMatchInvitePopup*>(p)) popup = t;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->teamIndicator.teamModeLabel.Get()->GetText(), "Teams");
    EXPECT_TRUE(popup->venueGraphicClassic.Get()->Object().ActiveSelf());
    EXPECT_FALSE(popup->venueGraphicMixed.Get()->Object().ActiveSelf());
    popup->acceptButton.Get()->onClick.Invoke();
    Step(3);
    EXPECT_EQ(nav().currentView.Get(), nullptr);
    EXPECT_TRUE(menu().Object().ActiveSelf());
    TrixVenueDetailView* detail = Center<TrixVenueDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->isRanked);
    // The invitation names venue 5, and the detail opens on that stake instead of choosing one by
    // cost and level.
    EXPECT_EQ(detail->defaultVenue->id(), 5);
    VenueInvitePanel& panel = *detail->invitePanel.Get();
    EXPECT_FALSE(panel.isGroupLeader);
    // The member takes the team named in the invitation, and the seats are then arranged around
    // that team.
    EXPECT_EQ(panel.ownTeamPreference, TeamPreference::Team2);
    EXPECT_EQ(mm().accepted, std::vector<std::int32_t>{77});
    // The leader and another member arrive: a team-mate on an even seat, an opponent on an odd one.
    mm().PlayerJoinedGroup(User(77, "rami"), TeamPreference::Team2);
    mm().PlayerJoinedGroup(User(78, "sara"), TeamPreference::Team1);
    // User 77 shares Team2 with the player and gets seat 2, while 78 from Team1 gets seat 1. For a
    // leader in Team1 the same seats hold the opposite teams.
    EXPECT_EQ(panel.inviteSlots[2].currentUser->userID, 77);
    EXPECT_EQ(panel.inviteSlots[1].currentUser->userID, 78);
    // A member always asks before leaving.
    detail->LeaveGroupAndHide();
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "AbandonGroup");
    Click(*TopPopupView(), "Yes");
    Step(3);
    // A member leaves through this call, where a leader with invitees withdraws the invitations
    // instead.
    EXPECT_EQ(mm().answers.CallCount("OnLeaveMatchGroup"), 1u);
    // This detail was opened by an invitation and not from the list, so closing it leads back to
    // the play buttons.
    EXPECT_NE(Center<TrixMainMenuButtonsView>(), nullptr);
}

TEST_F(InviteTest, AnInvitationToAnUnknownVenueOnlyOffersToDecline) {
    EnterMenu();
    // No venue in the fixture has the id 999, so there is nothing the player could join.
    mm().OnMatchInvite("Rami", 77, 3, 1200, 999, TeamPreference::Team1);
    Step(3);
    TrixMatchInvitePopup* popup = nullptr;
    for (auto* p : View::popups())
        if (auto* t = dynamic_cast<TrixMatchInvitePopup*>(p)) popup = t;
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->acceptButton.Get()->interactable);
    popup->declineButton.Get()->onClick.Invoke();
    // The refusal is sent with the id of the player who invited.
    EXPECT_EQ(mm().rejected, std::vector<std::int32_t>{77});
}

}  // namespace
}  // namespace oudiro::menutest
