/*
 * Opens the friends view from its template in a test scene and checks which cells it shows, in
 * what order and with which buttons and placeholders. Tests fill the friends service first, and in
 * some cases the matchmaker statuses or the search results, because the view builds its list from
 * them once it is open. After that they feed it status answers, search texts or toggle changes and
 * read the active cells again. Frames are stepped by hand, so states between a request and its
 * answer can be observed.
 */
#include "SocialTestSupport.h"
#include "social/FriendsView.h"

namespace oudiro::socialtest {
namespace {

class FriendsViewTest : public SocialFixture {
protected:
    FriendsViewTest() { LogIn(); }

    // The same record goes to the friends list and to the caller. The tests add their friends
    // before opening the view.
    std::shared_ptr<Friend> Add(std::int32_t id, const std::string& name,
                                FriendStatus status = FriendStatus::Accepted) {
        auto f = MakeFriend(id, name);
        f->status(status);
        friends().friends.push_back(f);
        return f;
    }
    // Not added to the friends list: such records reach the view only as search results.
    static std::shared_ptr<Friend> Stranger(std::int32_t id, const std::string& name) {
        auto f = MakeFriend(id, name);
        f->status(FriendStatus::NotFriends);
        return f;
    }
    // With zero frames the caller sees the list as Show() left it, before a frame could bring in a
    // status answer.
    FriendsView& Open(int frames = 2) {
        EngineObject* parent = &Views::currentScene()->Object();
        EngineObject* o = engine.Templates().Instantiate("ui/social/FriendsView.json", parent);
        if (!o) throw std::runtime_error("no friends view template");
        auto* view = o->GetComponent<FriendsView>();
        view->Show();
        Step(frames);
        return *view;
    }
    static std::vector<std::string> Names(const FriendsView& view) {
        std::vector<std::string> out;
        for (PlayerCell* c : view.ActiveCells()) out.push_back(c->playerInfo->userName());
        return out;
    }
    // A reference whose object is gone counts as hidden.
    static bool Shown(const WeakRef<EngineObject>& o) { return o.Get() && o->ActiveSelf(); }
    static PlayerStatusCollection Statuses(std::vector<std::pair<std::int32_t, PlayerOnlineStatus>> entries) {
        PlayerStatusCollection s;
        for (const auto& e : entries) s.OverridePlayerStatus(e.first, e.second);
        return s;
    }
};

TEST_F(FriendsViewTest, BuiltOfflineFirstThenReorderedOnlineFirstByAStatusAnswer) {
    using O = PlayerOnlineStatus;
    Add(1, "amal");
    Add(2, "badr");
    Add(3, "carm");
    Add(4, "dana", FriendStatus::Pending);
    EnterMatchmaker();
    // What the status polling gets when the view's object is enabled, before the list is built.
    matchmaker().playerStatuses = {{1, O::InGame}, {2, O::InMatchmaker}, {4, O::InGame}};
    // "carm" has no status and counts as offline, so she comes first, followed by "badr" in the
    // menus. "amal" and "dana" are both in a match, and there the friend status puts the accepted
    // friend before the pending one.
    FriendsView& view = Open(0);
    // Built in the filter order: online status ascending first, friend status next.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"carm", "badr", "amal", "dana"}));
    const std::vector<PlayerCell*> before = view.ActiveCells();

    // The answer reorders the same cells: friend status first, then in a match, in the menus, offline.
    matchmaker().OnPlayerStatuses(Statuses({{1, O::InGame}, {2, O::InMatchmaker}, {3, O::InGame}}));
    // "carm" is now in a match and so passes "badr". "dana" stays last because friend status is
    // compared before presence.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"amal", "carm", "badr", "dana"}));
    std::vector<PlayerCell*> after = view.ActiveCells();
    // Both lists of pointers are sorted so that they compare as sets: the order has changed, but
    // the cells must be the same objects.
    std::sort(after.begin(), after.end());
    std::vector<PlayerCell*> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);  // no cell rebuilt
    for (PlayerCell* c : view.ActiveCells()) {
        Text* label = c->onlineStatusLabel.Get();
        ASSERT_NE(label, nullptr);
        const std::string& name = c->playerInfo->userName();
        if (name == "carm" || name == "amal") {
            EXPECT_EQ(label->GetText(), "In-Game") << name;
        }
        if (name == "badr") {
            EXPECT_EQ(label->GetText(), "Online");
        }
        // Presence shows only for accepted friends.
        EXPECT_EQ(label->Object().Parent()->ActiveSelf(), name != "dana") << name;
    }
}

TEST_F(FriendsViewTest, TheTemplateReadsWithoutAReport) {
    // Reports are cleared first so that those of earlier loads do not count. The template is
    // loaded without creating a view, and the joined reports become the failure message.
    engine.Templates().Reports().clear();
    ASSERT_NE(engine.Templates().Load("ui/social/FriendsView.json"), nullptr);
    std::string all;
    for (const TemplateReport& r : engine.Templates().Reports()) all += r.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

TEST_F(FriendsViewTest, CellsShowTheButtonsOfTheirStatus) {
    Add(1, "amal");
    Add(2, "badr", FriendStatus::Waiting);
    Add(3, "carm", FriendStatus::Pending);
    FriendsView& view = Open();
    for (PlayerCell* c : view.ActiveCells()) {
        const FriendStatus s = c->playerInfo->status();
        SCOPED_TRACE(c->playerInfo->userName());
        // None of the three is a stranger, so the add button stays hidden throughout.
        EXPECT_FALSE(c->addFriendButton->ActiveSelf());
        EXPECT_EQ(c->unFriendButton->ActiveSelf(), s == FriendStatus::Accepted);
        EXPECT_EQ(c->giftFriendButton->ActiveSelf(), s == FriendStatus::Accepted);
        EXPECT_EQ(c->acceptFriendRequestButton->ActiveSelf(), s == FriendStatus::Pending);
        EXPECT_EQ(c->blockFriendRequestButton->ActiveSelf(), s == FriendStatus::Pending);
        EXPECT_EQ(c->cancelFriendRequestButton->ActiveSelf(), s == FriendStatus::Waiting);
    }
    // An unknown spelling throws; it does not fall back to some default action.
    EXPECT_THROW(PlayerCell::ParseAction("addfriend"), std::invalid_argument);
    EXPECT_EQ(PlayerCell::ParseAction("CancelRequest"), FriendAction::CancelRequest);
}

TEST_F(FriendsViewTest, SearchIsTrimmedLowerCasedAndSentOncePerText) {
    Add(1, "nourfriend");
    // The results arrive in an order unlike the expected one, and include the user's own id and
    // somebody who is already a friend.
    search().found = {Stranger(50, "xnour"), Stranger(41, "nour_self"), Stranger(51, "nourah"),
                      Stranger(52, "nour"), MakeFriend(1, "nourfriend")};
    account().userID = 41;
    // Logs in again after the id has changed, so that id 41 is the user's own when the results are
    // filtered.
    LogIn();
    FriendsView& view = Open();
    view.OnSubmitSearch("  NoUr ");
    // After trimming and lower-casing this is the same text as before, so it must not start a
    // second search.
    view.OnSubmitSearch("nour");
    ASSERT_TRUE(StepUntil([&] { return !view.IsSearching(); }, 2));
    EXPECT_EQ(search().searches, std::vector<std::string>{"nour"});
    // The friend first (the list), then exact, prefix, the rest; self and known friends left out.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"nourfriend", "nour", "nourah", "xnour"}));
    EXPECT_FALSE(Shown(view.noResultsCell));
    // A stranger found keeps only the add button.
    PlayerCell* stranger = view.ActiveCells()[1];
    EXPECT_TRUE(stranger->addFriendButton->ActiveSelf());
    EXPECT_FALSE(stranger->unFriendButton->ActiveSelf());
    // A status answer moves only the friends.
    EnterMatchmaker();
    matchmaker().OnPlayerStatuses(Statuses({{50, PlayerOnlineStatus::InGame}}));
    // "xnour" is reported in a match and would move up if statuses also ordered the strangers.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"nourfriend", "nour", "nourah", "xnour"}));

    // Results the service sent, all left out: no "no results".
    search().found = {Stranger(41, "me")};
    view.OnSubmitSearch("me");
    // The service did find somebody, namely the user. The placeholder stays hidden here and
    // appears only after the empty answer that follows.
    ASSERT_TRUE(StepUntil([&] { return !view.IsSearching(); }, 2));
    EXPECT_FALSE(Shown(view.noResultsCell));
    search().found = {};
    view.OnSubmitSearch("zzz");
    ASSERT_TRUE(StepUntil([&] { return !view.IsSearching(); }, 2));
    EXPECT_TRUE(Shown(view.noResultsCell));
}

TEST_F(FriendsViewTest, ANewSearchCancelsTheLastAndTypingDropsTheResults) {
    Add(1, "amal");
    FriendsView& view = Open();
    // Delays the answers so that the first search is still running when the second one is
    // submitted.
    friends().answers.AnswerLater(3);
    search().found = {Stranger(60, "first")};
    view.OnSubmitSearch("fir");
    EXPECT_TRUE(Shown(view.loadingCell));
    // The field is locked while a search runs. The test calls the submit handler directly, so the
    // second text gets through all the same.
    EXPECT_FALSE(view.searchInput->interactable);
    search().found = {Stranger(61, "second")};
    view.OnSubmitSearch("sec");
    // Enough frames for both answers to have come: "first" must not appear, even late.
    Step(6);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"amal", "second"}));
    EXPECT_FALSE(Shown(view.loadingCell));
    EXPECT_TRUE(view.searchInput->interactable);
    // Typing filters the friends locally and drops the search results.
    view.searchInput->SetText("am");
    view.OnSearchFieldChanged("am");
    // "second" disappears along with the search, leaving the friend whose name matches the typed
    // text.
    EXPECT_EQ(Names(view), std::vector<std::string>{"amal"});
    view.searchInput->SetText("zz");
    view.OnSearchFieldChanged("zz");
    EXPECT_TRUE(Names(view).empty());
    EXPECT_FALSE(Shown(view.noFriendsCell));  // a search text is there
}

TEST_F(FriendsViewTest, TheRequestsFilterShowsItsOwnPlaceholder) {
    Add(1, "amal");
    FriendsView& view = Open();
    view.filterPendingToggle->SetIsOn(true);
    Step(2);
    // The one friend is accepted, so the requests filter leaves nothing to show, and the general
    // placeholder must not appear beside the one for requests.
    EXPECT_TRUE(Names(view).empty());
    EXPECT_TRUE(Shown(view.noPendingFriendsCell));
    EXPECT_FALSE(Shown(view.noFriendsCell));
}

TEST_F(FriendsViewTest, AGuestBlockingFromACellGetsTheUpgradePopupOnly) {
    Add(3, "carm", FriendStatus::Pending);
    LogIn(true);
    FriendsView& view = Open();
    ASSERT_EQ(view.ActiveCells().size(), 1u);
    // Passes the action by its name. The cell belongs to a pending request, a status for which the
    // block button is shown.
    view.ActiveCells()[0]->OnCellClicked("BlockFriend");
    Step(2);
    EXPECT_EQ(StubPopup::Openings(), std::vector<std::string>{"UpgradeAccountPopup"});
    // No confirmation question is put to a guest, and nothing is counted.
    EXPECT_EQ(TopPopupView(), nullptr);
    EXPECT_TRUE(analytics->events.empty());
}

}  // namespace
}  // namespace oudiro::socialtest
