/*
 * Opens the details page of a joined Clubhall and checks its member rows, its buttons and the
 * requests they lead to. Club sets the roster with the viewer's role, and Details digs the page
 * out of the dashboard, so a Clubhall has to be joined before the tab is opened. What a row offers
 * depends on the viewer's role and on the row's own member. Actions that remove somebody ask first
 * and reach the backend only after the answer. The last test runs the engine's clock to follow the
 * polling of online statuses.
 */
#include "ClubhallTestSupport.h"
#include "clubhall/ClubhallDetailsView.h"
#include "social/GiftPopup.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro::clubhalltest {
namespace {

class ClubhallDetailsTest : public ClubhallFixture {
protected:
    // The record of opened profiles is static and would otherwise carry over from earlier tests.
    ClubhallDetailsTest() { ProfilePopupOpener::ResetRecord(); }

    // The player with a role, three other accepted members, one who asked to join, one invited.
    std::shared_ptr<Clubhall> Club(int myRole) {
        // Scores fall from 900 to 600 in list order, which gives the accepted members positions 1
        // to 4. Member ids (1 to 6) and user ids (from 52) differ on purpose in the checks: a
        // mix-up of the two shows in the request bodies.
        return Join(MakeClubhall(7, "Cedars",
                                 {Member(1, Me, "layla", myRole, ClubhallMemberStatus::Accepted, 900),
                                  Member(2, 52, "omar", 1, ClubhallMemberStatus::Accepted, 800),
                                  Member(3, 53, "sara", 3, ClubhallMemberStatus::Accepted, 700),
                                  Member(4, 54, "nour", 3, ClubhallMemberStatus::Accepted, 600),
                                  Member(5, 55, "adam", 3, ClubhallMemberStatus::Requested),
                                  Member(6, 56, "maya", 3, ClubhallMemberStatus::Invited)}));
    }
    // Relies on the details page being the tab that is current and loaded right after opening;
    // anything else throws.
    ClubhallDetailsView& Details(ClubhallView& tab) {
        auto* dashboard = dynamic_cast<ClubhallDashboardView*>(tab.childView());
        if (!dashboard || !dashboard->CurrentTab()) throw std::runtime_error("no dashboard");
        auto* details = dynamic_cast<ClubhallDetailsView*>(dashboard->CurrentTab()->loadedTabView.Get());
        if (!details) throw std::runtime_error("the details page is not the first tab");
        return *details;
    }
    static std::vector<std::string> Names(const ClubhallDetailsView& d) {
        std::vector<std::string> out;
        for (ClubhallMemberCell* c : d.Cells()) out.push_back(c->cellMember.userName);
        return out;
    }
    // Null when no row has the name, as for adam while the viewer has role 3.
    ClubhallMemberCell* CellOf(const ClubhallDetailsView& d, const std::string& name) {
        for (ClubhallMemberCell* c : d.Cells())
            if (c->cellMember.userName == name) return c;
        return nullptr;
    }
};

TEST_F(ClubhallDetailsTest, PendingMembersShowOnlyToThoseWhoMayAnswerThemAfterTheAccepted) {
    Club(3);
    ClubhallDetailsView& plain = Details(OpenTab());
    EXPECT_EQ(Names(plain), (std::vector<std::string>{"layla", "omar", "sara", "nour"}));
    // The role is changed in place on the shared member object, which the page does not notice by
    // itself; UpdateClubhallView makes it build the rows anew.
    clubhalls().currentClubhallMember()->roleID = 2;
    plain.UpdateClubhallView(clubhalls().currentClubhall());
    EXPECT_EQ(Names(plain), (std::vector<std::string>{"layla", "omar", "sara", "nour", "adam", "maya"}));
    ClubhallMemberCell* adam = CellOf(plain, "adam");
    ClubhallMemberCell* maya = CellOf(plain, "maya");
    // The two pending kinds differ: adam asked to join and can be accepted or rejected, while maya
    // was invited and only shows as pending.
    EXPECT_TRUE(adam->rejectAcceptPanel->ActiveSelf());
    EXPECT_FALSE(adam->pendingButton->Object().ActiveSelf());
    EXPECT_TRUE(maya->pendingButton->Object().ActiveSelf());
    EXPECT_FALSE(maya->positionLabel->Object().ActiveSelf());
    // Pending entries count as well: 4 accepted + 1 requested + 1 invited = 6.
    EXPECT_EQ(TextOf(plain.memberCountLabel), "6/0");
}

TEST_F(ClubhallDetailsTest, MemberRowsShowPositionScoreAndTheViewerAlwaysOnline) {
    Club(3);
    ClubhallDetailsView& d = Details(OpenTab());
    ClubhallMemberCell* me = CellOf(d, "layla");
    ClubhallMemberCell* fourth = CellOf(d, "nour");
    EXPECT_EQ(TextOf(me->positionLabel), "1");
    EXPECT_TRUE(me->positionBG->Enabled());
    // The picture index is the position minus one, so the first place takes picture 0. The fourth
    // place gets a plain number with its background off.
    EXPECT_EQ(me->positionBG->sprite, me->topRankingImages[0]);
    EXPECT_EQ(TextOf(fourth->positionLabel), "4");
    EXPECT_FALSE(fourth->positionBG->Enabled());
    EXPECT_EQ(TextOf(me->scoreLabel), "900");
    EXPECT_FALSE(me->giftButton->Object().ActiveSelf());
    EXPECT_TRUE(fourth->giftButton->Object().ActiveSelf());
    EXPECT_EQ(me->backgroundImage->color, me->ownPlayerColor);
    EXPECT_EQ(fourth->backgroundImage->color, fourth->otherPlayerColor);

    // Only users 52 and 53 are entered. A user missing from the table reads as offline, which
    // nour's row shows.
    PlayerStatusCollection statuses;
    statuses.OverridePlayerStatus(52, PlayerOnlineStatus::InGame);
    statuses.OverridePlayerStatus(53, PlayerOnlineStatus::InMatchmaker);
    d.OnPlayerStatusesReceived(statuses);
    EXPECT_EQ(TextOf(me->onlineStatusLabel), "Online");  // offline in the table, but it is the viewer
    EXPECT_EQ(TextOf(CellOf(d, "omar")->onlineStatusLabel), "In-Game");
    // Waiting in the matchmaker is not a state of its own in the list; it reads as "Online",
    // unlike a running game.
    EXPECT_EQ(TextOf(CellOf(d, "sara")->onlineStatusLabel), "Online");
    EXPECT_EQ(TextOf(fourth->onlineStatusLabel), "Offline");
    EXPECT_EQ(fourth->onlineStatusLabel->color, fourth->offlineStatusColor);
}

// Another member's gift button opens the gift popup on its gem store for that member.
TEST_F(ClubhallDetailsTest, TheGiftButtonOpensTheGemGiftForThatMember) {
    Club(3);
    ClubhallDetailsView& d = Details(OpenTab());
    ClubhallMemberCell* sara = CellOf(d, "sara");
    ASSERT_TRUE(sara->giftButton->Object().ActiveSelf());
    sara->giftButton->onClick.Invoke();
    Step(2);
    auto* gift = OpenPopup<GiftPopup>();
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->giftLabel->Object().ActiveSelf());
    EXPECT_TRUE(gift->gemIAPTemplate->ActiveSelf());
    EXPECT_FALSE(gift->coinIAPTemplate->ActiveSelf());
    // The friend panel names the row's member, so the popup was opened for sara and not for the
    // viewer.
    EXPECT_EQ(TextOf(gift->friendPanel.nameLabel), "sara");
    gift->Hide();
    Step(30);
    // The viewer's own row has none, and a stray call does nothing.
    CellOf(d, "layla")->OnGift();
    Step(2);
    EXPECT_EQ(OpenPopup<GiftPopup>(), nullptr);
}

TEST_F(ClubhallDetailsTest, ATappedRowOffersWhatTheRoleAllowsAndNeverActsOnTheLeader) {
    Club(2);  // co-leader: may change roles and kick
    ClubhallDetailsView& d = Details(OpenTab());
    CellOf(d, "sara")->OnMemberActions();
    Step();
    auto* picker = OpenPopup<ClubhallMemberActionPickerPopup>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->kickMemberButton->Object().ActiveSelf());
    EXPECT_TRUE(picker->changeRoleButton->Object().ActiveSelf());
    picker->Hide();
    // The picker needs time to go, or the checks for null in the loop below would find the old
    // one.
    Step(20);

    for (const char* name : {"omar", "layla"}) {  // the leader, and the viewer's own row
        SCOPED_TRACE(name);
        // Compared as a difference, because the count keeps growing from one name to the next.
        const int before = ProfilePopupOpener::OpenCount();
        CellOf(d, name)->OnMemberActions();
        Step();
        // For these two rows the tap opens the profile in place of the action picker, although the
        // viewer may kick others.
        EXPECT_EQ(ProfilePopupOpener::OpenCount(), before + 1);
        EXPECT_EQ(OpenPopup<ClubhallMemberActionPickerPopup>(), nullptr);
    }

    // Kicking asks with the member's name first, then posts the member.
    backend->Route(HttpMethod::Post, "/clubhall/kick/", 200, "{}");
    CellOf(d, "sara")->Kick();
    Step();
    PopupView* ask = TopPopupView();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->MessageKey(), "KickUserX");
    // Nothing may be posted while the question is still open.
    EXPECT_TRUE(SentTo(HttpMethod::Post, "/clubhall/kick/").empty());
    Click(*ask, "Yes");
    ASSERT_TRUE(StepUntil([&] { return !SentTo(HttpMethod::Post, "/clubhall/kick/").empty(); }, 2));
    // The body carries sara's user id 53 and not her member id 3.
    EXPECT_EQ(CloudJson::parse(SentTo(HttpMethod::Post, "/clubhall/kick/")[0]->body)["kicked_user"], 53);
}

TEST_F(ClubhallDetailsTest, ButtonsFollowThePermissionsAndTheOnlineCountIsClamped) {
    Club(3);
    ClubhallDetailsView& d = Details(OpenTab());
    EXPECT_TRUE(d.inviteButton->InteractionDisabled());
    // This button is disabled with a translation key that tells the player why, whereas the badge
    // button below just loses its interactable flag.
    EXPECT_EQ(d.inviteButton->disabledTranslationKey, "no_permissions");
    EXPECT_TRUE(d.settingsButton->InteractionDisabled());
    EXPECT_FALSE(d.editBadgeButton->interactable);
    chat->channel.SetOnline(10);
    // Ten online are cut to the six entries of the list, while two, being below that limit, are
    // shown as they are.
    EXPECT_EQ(TextOf(d.onlineMemberCountLabel), "<color=#8CF93AFF>6</color>/6");
    chat->channel.SetOnline(2);
    EXPECT_EQ(TextOf(d.onlineMemberCountLabel), "<color=#8CF93AFF>2</color>/6");
}

TEST_F(ClubhallDetailsTest, TheLastEntryDeletesAndAPendingOneMakesItALeave) {
    struct Case {
        std::vector<ClubhallMember> members;
        const char* message;
        HttpMethod method;
        const char* path;
    };
    // The first roster has a single entry, so leaving deletes the Clubhall. In the second the
    // invited user has not joined, yet the entry alone turns the request into a leave.
    const Case cases[] = {
        {{Member(1, Me, "layla", 1)}, "Confirmation/DeleteClubhall", HttpMethod::Delete, "/clubhall/7/"},
        {{Member(1, Me, "layla", 1), Member(2, 60, "z", 3, ClubhallMemberStatus::Invited)},
         "Confirmation/LeaveClubhall",
         HttpMethod::Post,
         "/clubhall/leave/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Join(MakeClubhall(7, "Cedars", c.members));
        ClubhallView& tab = OpenTab();
        Details(tab).OnLeaveClubhallPressed();
        Step();
        PopupView* ask = TopPopupView();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->MessageKey(), c.message);
        EXPECT_EQ(ask->ButtonCaptions(), (std::vector<std::string>{"Yes", "No"}));
        Click(*ask, "Yes");
        // The two cases differ in method and path, so the request of the first cannot satisfy the
        // wait of the second.
        ASSERT_TRUE(StepUntil([&] { return !SentTo(c.method, c.path).empty(); }, 2));
        // The page is destroyed so that the next round opens one built for its own roster.
        tab.Object().Destroy();
        Step(2);
    }
}

TEST_F(ClubhallDetailsTest, StatusesArePolledEveryFiveSecondsOnceTheMatchmakerIsActive) {
    Club(3);
    // A refetch during the long waits gets the same Clubhall back, so the page stays up.
    backend->Route(HttpMethod::Get, "/clubhall/7/", 200, Json(*clubhalls().currentClubhall()));
    ClubhallView& tab = OpenTab();
    Details(tab);
    const double opened = engine.GameTime();
    // The condition is never true, so this simply lets 12 seconds pass. The tests at 5 and 10
    // seconds find the matchmaker inactive and send nothing.
    StepUntil([] { return false; }, 12);
    EXPECT_EQ(matchmaker().answers.CallCount("GetPlayerStatuses"), 0u);
    matchmaker().Enter();
    // Entered at about 12 seconds, the matchmaker is first seen by the test at 15 and not at once.
    ASSERT_TRUE(StepUntil([&] { return matchmaker().answers.CallCount("GetPlayerStatuses") == 1; }, 6));
    // The first query at the first test after the scope became active: 15 s after the page.
    EXPECT_NEAR(engine.GameTime() - opened, 15.0, 0.2);
    // A little more than one interval, so exactly one further test, at about 20 seconds, falls
    // into it.
    StepUntil([] { return false; }, 5.1);
    EXPECT_EQ(matchmaker().answers.CallCount("GetPlayerStatuses"), 2u);
}

}  // namespace
}  // namespace oudiro::clubhalltest
