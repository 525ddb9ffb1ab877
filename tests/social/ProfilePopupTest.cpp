/*
 * Drives the profile popup against a scripted backend and checks what it shows at each moment. A
 * test routes the answers for the full profile and the block list, sets up the friend list in the
 * fake service, then opens the popup from a small snapshot as a player panel would. The tests step
 * the client themselves, so the states before, during and after the answers can be looked at one
 * by one. Routes and answer delays have to be set before the popup is opened, since opening it
 * sends the requests.
 */
#include "SocialTestSupport.h"
#include "social/NewProfilePopup.h"
#include "support/LogRecorder.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro::socialtest {
namespace {

// The profile popup over the shell: opened the way a player panel's tap opens it, filled from the
// backend's full profile and the friend and block lists.
class ProfilePopupTest : public SocialFixture {
protected:
    ProfilePopupTest() { LogIn(); }

    static std::string ProfileJson(std::int32_t id, const std::string& name, int bestRank,
                                   bool guest = false) {
        // The record's own id is the user's id plus 1000, so 9 gives 1009 and the two can be told
        // apart. The current rank is fixed at 3 and only the best rank varies, so a label that
        // reads 6 can only come from the best rank.
        return R"({"id": )" + std::to_string(id + 1000) + R"(, "xp": 120, "user": {"id": )" +
               std::to_string(id) + R"(, "username": ")" + name + R"(", "is_guest": )" +
               (guest ? "true" : "false") +
               R"(}, "rank_info": {"score": 40, "rank_level": 3}, "best_rank_info": {"score": 90, "rank_level": )" +
               std::to_string(bestRank) + "}}";
    }
    void RouteBlocked(const std::string& names) {
        backend->Route(HttpMethod::Get, "blacklist", 200,
                       R"({"count": 1, "next": null, "previous": null, "results": [)" + names + "]}");
    }
    static std::string Blocked(const std::string& name) {
        return R"({"url": "http://backend.test/api/account/blacklist/3/", "block_username": ")" + name +
               R"("})";
    }
    // A tap on a panel that shows this player.
    NewProfilePopup* OpenFor(std::int32_t id, const std::string& name, bool guest = false) {
        auto s = std::make_shared<ProfileSnapshot>();
        s->id = id;
        s->name = name;
        s->friendlyName = guest ? "Guest-" + std::to_string(id) : name;
        s->guest = guest;
        s->rank = RankInfo{40, 3, 1, true};
        ProfilePopupOpener::FetchAndShowProfile(s);
        return Popup();
    }
    static NewProfilePopup* Popup() {
        for (auto* p : View::popups())
            if (auto* n = dynamic_cast<NewProfilePopup*>(p)) return n;
        return nullptr;
    }
    // The reference is checked before it is followed, so an object that is unset or destroyed
    // counts as not shown, and so does one whose parent is switched off.
    static bool Shown(const WeakRef<Button>& b) { return b.Get() && b->Object().ActiveInHierarchy(); }
    static bool Shown(const WeakRef<EngineObject>& o) { return o.Get() && o->ActiveInHierarchy(); }
    std::size_t Sent(HttpMethod method, const std::string& part) const { return CountSent(method, part); }
};

TEST_F(ProfilePopupTest, AnotherPlayerShowsAtOnceThenFromHisProfileWithTheBlockListFetchedOnOpening) {
    backend->answers.AnswerLater(3);
    backend->Route(HttpMethod::Get, "profile/9", 200, ProfileJson(9, "Nour", 6));
    RouteBlocked("");
    NewProfilePopup* popup = OpenFor(9, "Nour");
    ASSERT_NE(popup, nullptr);
    // What the panel knew: the name and the current rank; no buttons until the full profile.
    EXPECT_NE(popup->mainPanel.playerPanel.nameLabel->GetText().find("Nour"), std::string::npos);
    EXPECT_EQ(popup->highestRankLabel->GetText(), "3");
    EXPECT_FALSE(Shown(popup->mainPanel.buttonsPanel));
    EXPECT_TRUE(popup->miniPanelLoading->Object().ActiveSelf());
    Step(1);
    EXPECT_EQ(Sent(HttpMethod::Get, "blacklist"), 1u);  // asked on opening, not left to the block-list popup

    ASSERT_TRUE(StepUntil([&] { return popup->HasFullProfile(); }, 2));
    Step(30);
    EXPECT_EQ(popup->highestRankLabel->GetText(), "6");
    EXPECT_TRUE(Shown(popup->mainPanel.buttonsPanel));
    // A stranger: add and block.
    EXPECT_TRUE(Shown(popup->mainPanel.addToFriendsButton));
    EXPECT_TRUE(Shown(popup->mainPanel.blockButton));
    EXPECT_FALSE(Shown(popup->mainPanel.removeFriendButton));
    EXPECT_FALSE(Shown(popup->mainPanel.unBlockButton));
    EXPECT_FALSE(popup->miniPanelLoading->Object().ActiveSelf());  // faded out
}

TEST_F(ProfilePopupTest, TheListsDecideTheButtons) {
    struct Case {
        const char* name;
        std::optional<FriendStatus> status;
        bool blocked;
        bool add, remove, pending, gift, block, unblock;
    };
    using S = FriendStatus;
    // The six flags are add, remove, pending panel, gift, block and unblock. An accepted friend
    // can be removed or sent a gift but not blocked. Both kinds of open request show the pending
    // panel and the remove button, and only the received one, Pending, also offers blocking. For a
    // blocked player just unblocking is left.
    const std::vector<Case> cases = {
        {"friend", S::Accepted, false, false, true, false, true, false, false},
        {"waiting", S::Waiting, false, false, true, true, false, false, false},
        {"pending", S::Pending, false, false, true, true, false, true, false},
        {"blocked", std::nullopt, true, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        friends().friends.clear();
        if (c.status) {
            auto f = MakeFriend(9, "Nour");
            f->status(*c.status);
            friends().friends.push_back(f);
        }
        // Both cached lists are marked stale, so the popup does not decide its buttons from the
        // previous row's data.
        friends().AllFriends().SetDirty(false);
        account().blockedUsers().SetDirty(false);
        RouteBlocked(c.blocked ? Blocked("Nour") : "");
        backend->Route(HttpMethod::Get, "profile/9", 200, ProfileJson(9, "Nour", 4));
        NewProfilePopup* popup = OpenFor(9, "Nour");
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(StepUntil([&] { return popup->HasFullProfile(); }, 2));
        Step(4);
        auto& m = popup->mainPanel;
        EXPECT_EQ(Shown(m.addToFriendsButton), c.add);
        EXPECT_EQ(Shown(m.removeFriendButton), c.remove);
        EXPECT_EQ(Shown(m.pendingPanel), c.pending);
        EXPECT_EQ(Shown(m.sendGiftButton), c.gift);
        EXPECT_EQ(Shown(m.blockButton), c.block);
        EXPECT_EQ(Shown(m.unBlockButton), c.unblock);
        EXPECT_EQ(Shown(m.blockedPanel), c.unblock);
        // The popup must be gone before the next row opens, because Popup returns the first one it
        // finds and could return this one.
        popup->Hide();
        Step(30);
    }
}

TEST_F(ProfilePopupTest, AnAnswerAfterTheCloseIsIgnoredAndAMissingProfileCloses) {
    backend->answers.AnswerLater(20);
    backend->Route(HttpMethod::Get, "profile/9", 200, ProfileJson(9, "Nour", 6));
    RouteBlocked("");
    NewProfilePopup* popup = OpenFor(9, "Nour");
    ASSERT_NE(popup, nullptr);
    // Two steps are well short of the delay of 20, so the popup is closed with its requests still
    // unanswered.
    Step(2);
    popup->Hide();
    Step(40);  // the answer comes after the close
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(OpenPopupCount(), 0u);

    backend->answers.AnswerLater(2);
    backend->Route(HttpMethod::Get, "profile/8", 404, "{}");
    // The recorder has to exist before the popup is opened to catch the line logged when the 404
    // arrives.
    LogRecorder log;
    // Opening is asserted first, so the null awaited below means that the popup closed itself and
    // not that it never came up.
    ASSERT_NE(OpenFor(8, "Gone"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Popup() == nullptr; }, 2));
    EXPECT_TRUE(log.Has("Could not load profile"));
}

TEST_F(ProfilePopupTest, OwnProfileHasNoButtonsAndAGuestViewerIsSentToTheUpgrade) {
    account().userID = 41;
    // The account is made again because the LogIn in the constructor ran before the id was set.
    LogIn();
    account().currentProfile()->userAcc = account().currentAccount();
    NewProfilePopup* own = OpenFor(41, "layla");
    ASSERT_NE(own, nullptr);
    Step(2);
    EXPECT_FALSE(Shown(own->mainPanel.buttonsPanel));
    EXPECT_FALSE(own->clubhallPanel.inviteClubhallButton->Object().ActiveSelf());
    own->Hide();
    Step(30);

    LogIn(true);
    RouteBlocked("");
    backend->Route(HttpMethod::Get, "profile/9", 200, ProfileJson(9, "Nour", 4));
    NewProfilePopup* popup = OpenFor(9, "Nour");
    ASSERT_TRUE(StepUntil([&] { return popup->HasFullProfile(); }, 2));
    // The actions are called directly, without their buttons: each has to stop a guest itself and
    // open the upgrade popup, and the block must not reach the backend.
    popup->mainPanel.AddFriend();
    popup->mainPanel.BlockPlayer();
    Step(2);
    EXPECT_EQ(StubPopup::Openings(),
              (std::vector<std::string>{"UpgradeAccountPopup", "UpgradeAccountPopup"}));
    EXPECT_EQ(Sent(HttpMethod::Post, "blacklist"), 0u);
}

TEST_F(ProfilePopupTest, TheTemplateReadsWithoutAReport) {
    // Reports from templates loaded earlier, by the fixture for instance, would otherwise be
    // counted against this one.
    engine.Templates().Reports().clear();
    ASSERT_NE(engine.Templates().Load("ui/social/NewProfilePopup.json"), nullptr);
    std::string all;
    for (const TemplateReport& r : engine.Templates().Reports()) all += r.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

}  // namespace
}  // namespace oudiro::socialtest
