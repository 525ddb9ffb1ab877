/*
 * Runs the Clubhall tab with its real views against a scripted backend. A test sets the routes and
 * account state, opens the tab, steps the engine and then reads what the views show and which
 * requests went out. Routes for the lists that the page loads on showing are set before the tab is
 * opened. Answers and view changes arrive through later steps, so checks follow a Step or a
 * StepUntil with a limit.
 */
#include "ClubhallTestSupport.h"
#include "clubhall/ClubhallDetailsView.h"
#include "clubhall/NoClubhallView.h"
#include "store/ShellStoreEnvironment.h"

namespace oudiro::clubhalltest {
namespace {

class ClubhallTabTest : public ClubhallFixture {
protected:
    // Gives null when the tab shows something else, such as the dashboard, so it also serves as
    // the test for which page is up. The tab replaces its child when the Clubhall changes, so call
    // this again then instead of keeping the pointer.
    NoClubhallView* PageOf(ClubhallView& tab) { return dynamic_cast<NoClubhallView*>(tab.childView()); }
    // Returns the Clubhall ids in panel order. Panels whose button is inactive are passed over
    // before currentClubhall is read, since an unused panel may hold no Clubhall.
    static std::vector<int> PanelIDs(const NoClubhallView& page) {
        std::vector<int> ids;
        for (const auto& p : page.joinClubhallsPanels)
            if (p.Get() && p->cellButton.Get() && p->cellButton->Object().ActiveSelf())
                ids.push_back(p->currentClubhall->id);
        return ids;
    }
};

TEST_F(ClubhallTabTest, TheTabRebuildsOnEveryChangeOfThePlayersClubhall) {
    ClubhallView& tab = OpenTab();
    ASSERT_NE(PageOf(tab), nullptr);

    // A status change hides the overlay and every popup, and swaps the page for the dashboard.
    View::ShowPopup<PopupView>().SetTranslatedMessage("Clubhall");
    // The popup and the overlay are both up before the change, so that their absence afterwards
    // proves the change removed them.
    LoadingOverlay::ShowLoading();
    Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1)}));
    Step(3);
    EXPECT_EQ(OpenPopupCount(), 0u);
    EXPECT_FALSE(LoadingOverlay::IsShown());
    ASSERT_NE(dynamic_cast<ClubhallDashboardView*>(tab.childView()), nullptr);
    // One child means that the old page was removed and not merely covered by the dashboard.
    EXPECT_EQ(tab.Object().ChildCount(), 1u);

    // Left: a fresh no-Clubhall page.
    clubhalls().SetCurrentClubhall(nullptr);
    Step(3);
    EXPECT_NE(PageOf(tab), nullptr);

    // Offline the tab keeps what it shows.
    Loomwork::View* before = tab.childView();
    account().LogOut(false);
    Step();
    // Logged out, even a direct request to show another Clubhall must leave the very same child
    // view in place, which is why the pointers are compared.
    tab.ShowFromClubhall(MakeClubhall(8, "Olives"));
    Step();
    EXPECT_EQ(tab.childView(), before);
}

TEST_F(ClubhallTabTest, JoinPanelsShowPublicClubhallsOfAtMostNineteenAutoApprovingFirst) {
    std::vector<Clubhall> offered;
    // The member list is left empty and the stored count set by hand, so that a Clubhall of 20
    // needs no twenty members. The values are id, private, member count and auto-approve.
    auto add = [&](int id, bool priv, int members, bool autoApprove) {
        auto c = MakeClubhall(id, "C" + std::to_string(id), {}, priv, autoApprove);
        c->storedMemberCount = members;
        offered.push_back(*c);
    };
    add(1, false, 3, false);
    add(2, true, 3, true);    // private
    add(3, false, 20, true);  // full
    add(4, false, 19, false);
    add(5, false, 2, true);
    add(6, false, 0, false);
    add(7, false, 1, true);
    backend->Route(HttpMethod::Get, "/clubhall/discover/", 200, Json(offered));
    ClubhallView& tab = OpenTab();
    NoClubhallView* page = PageOf(tab);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([&] { return page->didLoadClubhalls; }, 2));
    // Five joinable, three panels: the auto-approving ones (5, 7) first, then 1.
    EXPECT_EQ(PanelIDs(*page), (std::vector<int>{5, 7, 1}));
    // The grid toggle is on only for the empty cover, so with panels to show it is off. A loading
    // toggle is on while its list is still awaited.
    EXPECT_FALSE(page->joinClubhallsGridToggle->IsOn());
    EXPECT_FALSE(page->topClubhallsLoadingToggle->IsOn());
    EXPECT_TRUE(page->joinClubhallsLoadingToggle->IsOn());  // goes off a quarter second later
    ASSERT_TRUE(StepUntil([&] { return !page->joinClubhallsLoadingToggle->IsOn(); }, 0.5));

    // A second show of the same page asks for neither list again.
    const std::size_t discovers = SentTo(HttpMethod::Get, "/clubhall/discover/").size();
    page->Hide();
    Step(2);
    page->Show();
    Step(3);
    EXPECT_EQ(SentTo(HttpMethod::Get, "/clubhall/discover/").size(), discovers);
}

// The first Clubhall is private and the second has 25 members, so the list arrives with entries
// but none can be offered.
TEST_F(ClubhallTabTest, NothingJoinableSwitchesTheEmptyCoverOnAndALateTopListChangesNothing) {
    std::vector<Clubhall> offered = {*MakeClubhall(1, "A", {}, true)};
    auto full = MakeClubhall(2, "B");
    full->storedMemberCount = 25;
    offered.push_back(*full);
    backend->Route(HttpMethod::Get, "/clubhall/discover/", 200, Json(offered));
    // The answers are held back for a few steps, which leaves time to hide the page before they
    // come.
    backend->answers.AnswerLater(4);
    ClubhallView& tab = OpenTab(1);
    NoClubhallView* page = PageOf(tab);
    page->Hide();  // the leaderboard answers while the page is hidden
    ASSERT_TRUE(StepUntil([&] { return page->didLoadClubhalls; }, 2));
    EXPECT_TRUE(PanelIDs(*page).empty());
    EXPECT_TRUE(page->joinClubhallsGridToggle->IsOn());
    // The toggles change their canvas groups over several frames, so IsOn is right at once while
    // what is drawn has to be checked after some more steps.
    Step(30);
    // The cover's own group shows, the panels' one goes.
    EXPECT_TRUE(Shown(&page->joinClubhallsGridToggle->onCanvas->Object()));
    EXPECT_FALSE(Shown(&page->joinClubhallsGridToggle->offCanvas->Object()));
    EXPECT_FALSE(Shown(&page->joinClubhallsLoadingToggle->onCanvas->Object()));
    ClubhallScore row;
    row.clubhall = MakeClubhall(9, "Top");
    // The list is handed over directly while the page is hidden, and the top panels must stay
    // without a Clubhall.
    page->OnTopClubhallsUpdated(
        std::make_shared<std::vector<ClubhallScore>>(std::vector<ClubhallScore>{row}));
    for (const auto& p : page->topClubhallsPanels) EXPECT_EQ(p->currentClubhall, nullptr);
}

// Entries of other users never get a cell. If at least one of the player's own is still open, all
// of the player's own get cells, the processed ones too: the third case has one invited and one
// processed, which makes two cells. If all are processed, the panel stays off.
TEST_F(ClubhallTabTest, PendingCellsAreOnlyThePlayersOwnAndNotAllProcessed) {
    struct Case {
        const char* name;
        std::vector<ClubhallMember> pending;
        std::size_t cells;
        bool root;
    };
    const Case cases[] = {
        {"others only", {Member(1, 77, "x", 3, ClubhallMemberStatus::Invited)}, 0, false},
        {"own all processed", {Member(2, Me, "layla", 3, ClubhallMemberStatus::Processed)}, 0, false},
        {"own invited, own processed, another's",
         {Member(3, Me, "layla", 3, ClubhallMemberStatus::Invited),
          Member(4, Me, "layla", 3, ClubhallMemberStatus::Processed),
          Member(5, 77, "x", 3, ClubhallMemberStatus::Requested)},
         2,
         true},
    };
    ClubhallView& tab = OpenTab();
    NoClubhallView::PendingInvitePanel* panel = PageOf(tab)->pendingInvitePanel.Get();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same panel is filled again for each case, so the exact cell count also shows that
        // cells from the case before are gone.
        panel->SetInviteCells(std::make_shared<ClubhallMembers>(c.pending));
        Step();
        EXPECT_EQ(panel->Cells().size(), c.cells);
        EXPECT_EQ(panel->rootToggler->IsOn(), c.root);
        Step(30);
        EXPECT_EQ(Shown(&panel->rootToggler->onCanvas->Object()), c.root) << "the panel is drawn";
    }
    // Invited: accept and reject; requested: cancel. The Clubhall not loaded yet: placeholder and "-".
    panel->SetInviteCells(std::make_shared<ClubhallMembers>(
        std::vector<ClubhallMember>{Member(6, Me, "layla", 3, ClubhallMemberStatus::Invited),
                                    Member(7, Me, "layla", 3, ClubhallMemberStatus::Requested)}));
    Step();
    auto cells = panel->Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0]->acceptButton->Object().ActiveSelf());
    EXPECT_TRUE(cells[0]->rejectButton->Object().ActiveSelf());
    EXPECT_FALSE(cells[0]->cancelButton->Object().ActiveSelf());
    EXPECT_TRUE(cells[1]->cancelButton->Object().ActiveSelf());
    EXPECT_FALSE(cells[1]->acceptButton->Object().ActiveSelf());
    EXPECT_EQ(TextOf(cells[0]->goldenCards), "-");
    // The cell has no loaded Clubhall to show, so opening its popup must do nothing.
    cells[0]->OpenClubhallPopup();
    EXPECT_EQ(OpenPopup<ClubhallSidePopup>(), nullptr);
}

// The overlay is treated differently by outcome: a failed answer takes it down at once, while a
// successful one leaves it up because the tab is about to be rebuilt.
TEST_F(ClubhallTabTest, AnAcceptedInvitationLeavesTheOverlayToTheRebuildOrTheShellsWatchdog) {
    backend->Route(
        HttpMethod::Get, "/clubhall/pending-memberships/", 200,
        Page(std::vector<ClubhallMember>{Member(6, Me, "layla", 3, ClubhallMemberStatus::Invited)}));
    backend->Route(HttpMethod::Put, "/accept/", 200, "{}");
    backend->Route(HttpMethod::Put, "/reject/", 400, R"({"detail": "Gone"})");
    LoadingOverlay::Install(std::make_shared<LoadingViewOverlay>());
    // Looks at the widget itself and not at the overlay's own state, since the last part checks
    // that the widget really disappears. There may be no instance, so that is tested first.
    auto widgetShown = [] { return LoadingView::instance() && LoadingView::instance()->isShown(); };
    ClubhallView& tab = OpenTab();
    NoClubhallView::PendingInvitePanel* panel = PageOf(tab)->pendingInvitePanel.Get();
    ASSERT_TRUE(StepUntil([&] { return panel->Cells().size() == 1; }, 2));
    // A failed answer hides the overlay.
    panel->Cells()[0]->OnReject();
    EXPECT_TRUE(LoadingOverlay::IsShown());
    ASSERT_TRUE(StepUntil([] { return !LoadingOverlay::IsShown(); }, 2));
    // After the failed reject the invitation is still listed, and the accept below needs that
    // cell.
    ASSERT_TRUE(StepUntil([&] { return panel->Cells().size() == 1; }, 2));
    // A successful accept keeps it for the tab's rebuild; when no status change comes, the
    // overlay's watchdog takes it down after the HTTP time-out and its margin.
    panel->Cells()[0]->OnAccept();
    Step();
    ASSERT_EQ(SentTo(HttpMethod::Put, "/accept/").size(), 1u);
    // Set only after the accept has gone out, so that it is the requests following it that stay
    // unanswered.
    backend->answers.AnswerNever();  // the joined Clubhall never loads: no status change comes
    Step(10);
    EXPECT_TRUE(widgetShown());
    const double upAt = engine.GameTime();
    ASSERT_TRUE(StepUntil([&] { return !widgetShown(); }, 60));
    // Time is measured from the check above and not from the accept itself, and in game time, so
    // the long wait does not depend on the real clock. The limit of 60 above leaves room beyond
    // this lower bound.
    EXPECT_GT(engine.GameTime() - upAt, 39.0);
}

TEST_F(ClubhallTabTest, AGuestGetsOnlyTheUpgradePopupForCreateAndJoin) {
    // The guest flag is set before the account is made, so the account is built as a guest's.
    account().isGuest = true;
    account().MakeAccount();
    backend->Route(HttpMethod::Get, "/clubhall/discover/", 200,
                   Json(std::vector<Clubhall>{*MakeClubhall(3, "Open")}));
    ClubhallView& tab = OpenTab();
    NoClubhallView* page = PageOf(tab);
    ASSERT_TRUE(StepUntil([&] { return page->didLoadClubhalls; }, 2));
    page->OnCreateClubhall();
    page->joinClubhallsPanels[0]->OnJoinClubhallPressed();
    Step();
    // One popup for each of the two presses, with neither the create view opened nor a join
    // request sent.
    EXPECT_EQ(StubPopup::Openings(),
              (std::vector<std::string>{"UpgradeAccountPopup", "UpgradeAccountPopup"}));
    EXPECT_EQ(OpenPopup<CreateClubhallView>(), nullptr);
    EXPECT_TRUE(SentTo(HttpMethod::Post, "/clubhall/request/").empty());
}

// The request goes out after the player confirms with Yes. The backend accepts it but no
// membership follows, so the player is told that the request was sent and the page stays.
TEST_F(ClubhallTabTest, JoiningAPublicClubhallAsksFirstAndReportsARequestThatNeedsApproval) {
    backend->Route(HttpMethod::Get, "/clubhall/discover/", 200,
                   Json(std::vector<Clubhall>{*MakeClubhall(3, "<b>Open</b>")}));
    backend->Route(HttpMethod::Post, "/clubhall/request/", 201, "{}");
    ClubhallView& tab = OpenTab();
    NoClubhallView* page = PageOf(tab);
    ASSERT_TRUE(StepUntil([&] { return page->didLoadClubhalls; }, 2));
    // The typed name shows as text, not as formatting.
    EXPECT_EQ(page->joinClubhallsPanels[0]->nameLabel->GetText().find("<b>"), std::string::npos);
    page->joinClubhallsPanels[0]->OnJoinClubhallPressed();
    Step();
    PopupView* ask = TopPopupView();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->ButtonCaptions(), (std::vector<std::string>{"Yes", "Cancel"}));
    Click(*ask, "Yes");
    Step();
    // The button is locked as soon as the player confirms, which prevents a second request while
    // the first is under way; the count of one below checks the same.
    EXPECT_FALSE(page->joinClubhallsPanels[0]->joinButton->interactable);
    ASSERT_TRUE(
        StepUntil([&] { return TopPopupView() && TopPopupView()->MessageKey() == "JoinRequestSent"; }, 2));
    EXPECT_FALSE(LoadingOverlay::IsShown());
    const auto sent = SentTo(HttpMethod::Post, "/clubhall/request/");
    ASSERT_EQ(sent.size(), 1u);
    // The body must carry the id of the Clubhall in the pressed panel.
    EXPECT_EQ(CloudJson::parse(sent[0]->body)["clubhall_id"], 3);
}

// A new avatar reaches the club's members only through an active Clubhall chat channel; then the
// members are reloaded.
TEST_F(ClubhallTabTest, AnAvatarChangeTellsTheMembersOnlyThroughAnActiveChannel) {
    ShellStoreEnvironment shell;
    EXPECT_FALSE(shell.NotifyClubhallMembersChanged()) << "in no Clubhall";
    auto mine = Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1)}));
    EXPECT_FALSE(shell.NotifyClubhallMembersChanged()) << "the channel is not active";
    EXPECT_TRUE(chat->channel.membersChanged.empty());

    // The backend's list has one member more than the one joined with, so a size of 2 can only
    // come from the reload.
    backend->Route(HttpMethod::Get, "/clubhall/7/members/", 200,
                   Page(std::vector<ClubhallMember>{Member(1, Me, "layla", 1), Member(2, 52, "omar", 3)}));
    chat->channel.Activate(7);
    EXPECT_TRUE(shell.NotifyClubhallMembersChanged());
    EXPECT_EQ(chat->channel.membersChanged, std::vector<MemberChangeType>{MemberChangeType::AllMembers});
    // The reload fills the Clubhall object already held here, so the pointer taken at the join
    // sees the new members.
    ASSERT_TRUE(StepUntil([&] { return mine->members && mine->members->size() == 2; }, 10));
}

}  // namespace
}  // namespace oudiro::clubhalltest
