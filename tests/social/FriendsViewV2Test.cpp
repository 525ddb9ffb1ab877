/*
 * Opens the second friends view from its template and checks its browse and add-friends modes, its
 * search and its live statuses, along with a separately built invite cell. As in a running scene,
 * the view takes its records from the friends service and its presence from the matchmaker's
 * answers; the tests fill the first before opening and send the second by hand. Toggles and
 * buttons are driven through their own events, and the results are read from the active cells,
 * whose order is the order shown.
 */
#include "SocialTestSupport.h"
#include "social/FriendsViewV2.h"

namespace oudiro::socialtest {
namespace {

class FriendsViewV2Test : public SocialFixture {
protected:
    FriendsViewV2Test() { LogIn(); }

    std::shared_ptr<Friend> Add(std::int32_t id, const std::string& name,
                                FriendStatus status = FriendStatus::Accepted) {
        auto f = MakeFriend(id, name);
        f->status(status);
        friends().friends.push_back(f);
        return f;
    }
    static std::shared_ptr<Friend> Stranger(std::int32_t id, const std::string& name) {
        auto f = MakeFriend(id, name);
        f->status(FriendStatus::NotFriends);
        return f;
    }
    // Steps a few frames after showing, so the tests start from a list that is already built.
    FriendsViewV2& Open() {
        EngineObject* o =
            engine.Templates().Instantiate("ui/social/FriendsViewV2.json", &Views::currentScene()->Object());
        if (!o) throw std::runtime_error("no template");
        auto* view = o->GetComponent<FriendsViewV2>();
        view->Show();
        Step(3);
        return *view;
    }
    static std::vector<std::string> Names(const FriendsViewV2& view) {
        std::vector<std::string> out;
        for (FriendCellV2* c : view.ActiveCells()) out.push_back(c->friendRecord()->userName());
        return out;
    }
    // Looks at the button's own object, and gives false for a button that is not set or no longer
    // exists.
    static bool Shown(const WeakRef<Button>& b) { return b.Get() && b->Object().ActiveSelf(); }
    static PlayerStatusCollection Statuses(std::vector<std::pair<std::int32_t, PlayerOnlineStatus>> entries) {
        PlayerStatusCollection s;
        for (const auto& e : entries) s.OverridePlayerStatus(e.first, e.second);
        return s;
    }
};

TEST_F(FriendsViewV2Test, EveryListReturnsToBrowseModeAndTheBadgeCountsBothKindsOfRequest) {
    Add(1, "amal");
    Add(2, "badr", FriendStatus::Waiting);
    Add(3, "carm", FriendStatus::Pending);
    FriendsViewV2& view = Open();
    EXPECT_TRUE(view.IsBrowseMode());
    EXPECT_EQ(Names(view), std::vector<std::string>{"amal"});
    // One sent and one received request make 2; the accepted friend is not counted.
    EXPECT_EQ(view.pendingFriendsNotificationBadge->countLabel->GetText(), "2");

    view.filterPendingFriends->SetIsOn(true);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"badr", "carm"}));
    // Buttons by status: a sent request is cancelled, a received one accepted or rejected.
    FriendCellV2* waiting = view.ActiveCells()[0];
    FriendCellV2* pending = view.ActiveCells()[1];
    EXPECT_FALSE(Shown(waiting->acceptFriendButton));
    // The same button serves both kinds of request; which action it raises depends on the cell's
    // status, as the clicks below show.
    EXPECT_TRUE(Shown(waiting->rejectFriendButton));
    EXPECT_TRUE(Shown(pending->acceptFriendButton));
    std::vector<FriendAction> raised;
    // Initialises the cells again with their own records but with a handler of the test, so that
    // the clicks can be read from raised.
    waiting->Initialize(waiting->friendRecord(), [&](const auto&, FriendAction a) { raised.push_back(a); });
    pending->Initialize(pending->friendRecord(), [&](const auto&, FriendAction a) { raised.push_back(a); });
    waiting->rejectFriendButton->onClick.Invoke();
    pending->rejectFriendButton->onClick.Invoke();
    EXPECT_EQ(raised, (std::vector<FriendAction>{FriendAction::CancelRequest, FriendAction::RejectFriend}));

    view.showAddFriendsMode->onClick.Invoke();
    EXPECT_FALSE(view.IsBrowseMode());
    // Add-friends mode starts out empty until a search is made, even though the requests toggle is
    // still on.
    EXPECT_TRUE(Names(view).empty());
    // A new list (a friend added elsewhere) brings browse mode back, with the requests toggle on.
    friends().AllFriends().SetDirty(true);
    Step(3);
    EXPECT_TRUE(view.IsBrowseMode());
    // The toggle has kept its state, so the requests come back and not the accepted friends.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"badr", "carm"}));
}

TEST_F(FriendsViewV2Test, SearchPutsAnExactFriendFirstAndLeavesOutSelfAndOtherFriends) {
    Add(1, "Nour");
    Add(2, "nourah");  // a friend who only starts with the text: not shown
    account().userID = 41;
    LogIn();
    search().found = {Stranger(50, "xnour"), Stranger(41, "nour_me"), Stranger(51, "nourx"),
                      MakeFriend(2, "nourah")};
    // The friends, the user's id and the search results are in place before the view opens.
    FriendsViewV2& view = Open();
    view.showAddFriendsMode->onClick.Invoke();
    view.searchInput->SetText("  NOUR ");
    view.OnSearch();
    // The repeated call has the same text while the first search is still running, so the service
    // must see one search.
    view.OnSearch();
    ASSERT_TRUE(StepUntil([&] { return !view.IsSearching(); }, 2));
    EXPECT_EQ(search().searches, std::vector<std::string>{"nour"});
    // "Nour" is not among the service's results: he comes from the friends list, matched without
    // regard to case. "nourah" is returned by the service but is already a friend, and "nour_me"
    // has the user's own id, so both are dropped. "nourx" starts with the text and goes before
    // "xnour".
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Nour", "nourx", "xnour"}));
    // The friend keeps his own buttons; a stranger only the add button.
    EXPECT_TRUE(Shown(view.ActiveCells()[0]->unfriendButton));
    EXPECT_TRUE(Shown(view.ActiveCells()[1]->addFriendButton));
    EXPECT_FALSE(view.noResultsCell->ActiveSelf());
    EXPECT_TRUE(view.searchInput->interactable);
}

TEST_F(FriendsViewV2Test, StatusesFillCellsInPlaceAndStopWhenHidden) {
    Add(1, "amal");
    Add(3, "carm", FriendStatus::Pending);
    EnterMatchmaker();
    FriendsViewV2& view = Open();
    FriendCellV2* cell = view.ActiveCells()[0];
    // Until an answer names the friend, the cell counts him as offline.
    EXPECT_EQ(cell->OnlineStatus(), PlayerOnlineStatus::Offline);
    matchmaker().OnPlayerStatuses(Statuses({{1, PlayerOnlineStatus::InGame}}));
    // The same cell object must be in place, because the answer updates it and does not rebuild
    // the list.
    EXPECT_EQ(view.ActiveCells()[0], cell);
    EXPECT_EQ(cell->onlineStatusLabel->GetText(), "In-Game");
    EXPECT_TRUE(cell->onlineStatusLabel->Object().ActiveSelf());

    // Keeps the view alive after hiding, so the cell pointer can still be read and the view can be
    // shown again.
    view.destroyAfterHiding = false;
    view.Hide();
    // Gives the hiding time to finish before the next answer is sent.
    Step(30);
    matchmaker().OnPlayerStatuses(Statuses({{1, PlayerOnlineStatus::InMatchmaker}}));
    // The answer says the friend is in the menus, but the hidden view no longer listens and the
    // old label stays.
    EXPECT_EQ(cell->onlineStatusLabel->GetText(), "In-Game");
    // Shown again: subscribed once more, and only once.
    const std::size_t listenersWhileHidden = matchmaker().OnPlayerStatusesReceived.Count();
    view.Show();
    Step(3);
    // Exactly one listener more: none would leave the statuses frozen, and two would handle each
    // answer twice.
    EXPECT_EQ(matchmaker().OnPlayerStatusesReceived.Count(), listenersWhileHidden + 1);
    matchmaker().OnPlayerStatuses(Statuses({{1, PlayerOnlineStatus::InMatchmaker}}));
    // The cell is fetched again, since showing the view may have built the list anew.
    EXPECT_EQ(view.ActiveCells()[0]->onlineStatusLabel->GetText(), "Online");
}

TEST_F(FriendsViewV2Test, AnInviteCellIsUsableOnlyForAFriendInTheMenus) {
    // Built by hand without a template, so the button is the one part of the cell that is wired
    // up.
    InviteFriendCellV2& cell = engine.GetScene().CreateObject("Invite").AddComponent<InviteFriendCellV2>();
    Button& button = engine.GetScene().CreateObject("Button", &cell.Object()).AddComponent<Button>();
    cell.inviteButton = MakeWeak(&button);
    int invited = 0;
    cell.Initialize(MakeFriend(5, "Sami"), [&](const auto&) { ++invited; });
    for (auto [status, usable] :
         std::vector<std::pair<PlayerOnlineStatus, bool>>{{PlayerOnlineStatus::InMatchmaker, true},
                                                          {PlayerOnlineStatus::InGame, false},
                                                          {PlayerOnlineStatus::Offline, false}}) {
        cell.UpdateOnlineStatus(status);
        // Being online is not enough: a friend who is in a match cannot be invited either, so that
        // status disables the button just as being offline does.
        EXPECT_EQ(button.interactable, usable) << static_cast<int>(status);
        EXPECT_EQ(cell.OnlineStatus(), status);
    }
}

TEST_F(FriendsViewV2Test, TheTemplateReadsWithoutAReport) {
    // Clears what earlier loads reported, so that a report found below belongs to this template.
    engine.Templates().Reports().clear();
    ASSERT_NE(engine.Templates().Load("ui/social/FriendsViewV2.json"), nullptr);
    std::string all;
    for (const TemplateReport& r : engine.Templates().Reports()) all += r.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

}  // namespace
}  // namespace oudiro::socialtest
