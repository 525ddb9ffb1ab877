/*
 * Checks which friends the invite popup lists, in what order and with which buttons usable, and
 * that a choice is reported before the popup hides. Friends are built with Pal and put into the
 * friend service's cache by Give before Open runs, so Initialize already finds a list. The
 * matchmaker scope is entered in the fixture's constructor, and its playerStatuses decide order
 * and buttons once an answer to GetPlayerStatuses has come in.
 */
#include <gtest/gtest.h>

#include "menu/LegacyInviteSelectorPopup.h"
#include "menu_popup_support.h"
#include "support/FakeFriendService.h"

namespace oudiro::menutest {
namespace {

std::shared_ptr<Friend> Pal(int id, const std::string& name, int rank, int xp,
                            FriendStatus status = FriendStatus::Accepted) {
    auto f = MakeFriend(id, name);
    f->user->isGuest = false;
    f->profile = std::make_shared<ThinProfile>();
    f->profile->xp = xp;
    auto info = std::make_shared<RankInfo>();
    info->rankLevel = rank;
    f->profile->rankInfo(info);
    f->status(status);
    return f;
}

class InviteSelectorTest : public MenuPopupFixture {
protected:
    std::vector<std::string> chosen;

    InviteSelectorTest() { network->Matchmaker().Enter(); }

    void Give(FriendList friends) {
        cloud->Friends()->AllFriends().SetCachedObject(std::make_shared<FriendList>(std::move(friends)),
                                                       false);
    }
    LegacyInviteSelectorPopup& Open(std::set<std::int32_t> placed = {}) {
        auto& popup = View::ShowPopup<LegacyInviteSelectorPopup>();
        // The suffix is added only if the popup is still shown and no hide has been seen, so a
        // recorded name also tells when the callback ran. popupRef is still null during
        // Initialize, which is why it is tested before use.
        popup.Initialize(std::move(placed), [this](const auto& f) {
            chosen.push_back(f->userName() + (View::IsPopupShown<LegacyInviteSelectorPopup>() && popupRef &&
                                                      popupRef->isVisible() && !hidingSeen
                                                  ? " (before the hide)"
                                                  : ""));
        });
        popupRef = &popup;
        hide = popup.OnViewWillHide.Add([this](Loomwork::View&) { hidingSeen = true; });
        return popup;
    }
    static std::vector<std::string> Names(LegacyInviteSelectorPopup& p) {
        std::vector<std::string> out;
        for (auto* row : p.Rows()) out.push_back(row->friendEntry()->userName());
        return out;
    }

    LegacyInviteSelectorPopup* popupRef = nullptr;
    bool hidingSeen = false;
    ScopedSubscription hide;
};

TEST_F(InviteSelectorTest, OnlyAcceptedUninvitedFriendsSortedByStatusRankExperienceAndOrdinalName) {
    Give({Pal(1, "adam", 2, 100), Pal(2, "Zed", 2, 100), Pal(3, "Waiting", 9, 900, FriendStatus::Waiting),
          Pal(4, "Pending", 9, 900, FriendStatus::Pending), Pal(5, "Placed", 9, 900), Pal(6, "Gamer", 1, 10),
          Pal(7, "Ranked", 5, 50), Pal(8, "Senior", 2, 400)});
    auto& mm = network->Matchmaker();
    mm.playerStatuses = {{6, PlayerOnlineStatus::InGame},
                         {1, PlayerOnlineStatus::InMatchmaker},
                         {2, PlayerOnlineStatus::InMatchmaker},
                         {7, PlayerOnlineStatus::InMatchmaker},
                         {8, PlayerOnlineStatus::InMatchmaker}};
    // Holding the status answer back leaves time to see the list in its given order. Waiting and
    // Pending are already dropped by their friend status and Placed by its id 5 in the set.
    mm.answers.AnswerLater(3);
    LegacyInviteSelectorPopup& popup = Open({5});
    EXPECT_EQ(Names(popup), (std::vector<std::string>{"adam", "Zed", "Gamer", "Ranked", "Senior"}))
        << "the list's order until the first status answer";
    ASSERT_TRUE(StepUntil([&] { return mm.answers.CallCount("GetPlayerStatuses") > 0; }, 6));
    Step(3);
    // Gamer leads with rank 1 because InGame sorts above InMatchmaker. Then rank 5 beats rank 2,
    // and within rank 2 Senior's 400 experience beats 100. Zed and adam tie on all of that, and
    // byte order puts the capital Z before the small a.
    EXPECT_EQ(Names(popup), (std::vector<std::string>{"Gamer", "Ranked", "Senior", "Zed", "adam"}));
    std::vector<bool> usable;
    for (auto* row : popup.Rows()) usable.push_back(row->inviteButton.Get()->interactable);
    EXPECT_EQ(usable, (std::vector<bool>{false, true, true, true, true}))
        << "only a friend in the matchmaker";
    EXPECT_FALSE(popup.noFriendsCell.Get()->ActiveSelf());

    // Offline now: below every online friend.
    mm.playerStatuses.erase(7);
    // No new request is made by the test: the popup has to ask again by itself to notice that the
    // player has gone.
    ASSERT_TRUE(StepUntil([&] { return Names(popup).back() == "Ranked"; }, 6));
    EXPECT_FALSE(popup.Rows().back()->inviteButton.Get()->interactable);
}

TEST_F(InviteSelectorTest, ChoosingRunsTheCallbackBeforeTheHide) {
    Give({Pal(1, "adam", 2, 100)});
    network->Matchmaker().playerStatuses = {{1, PlayerOnlineStatus::InMatchmaker}};
    LegacyInviteSelectorPopup& popup = Open();
    // The button is not usable before the first status answer, so the click has to wait for it.
    ASSERT_TRUE(StepUntil([&] { return popup.Rows()[0]->inviteButton.Get()->interactable; }, 6));
    popup.Rows()[0]->inviteButton.Get()->onClick.Invoke();
    EXPECT_EQ(chosen, std::vector<std::string>{"adam (before the hide)"});
    // No frame is stepped after the click, so the hide must have begun within the same Invoke,
    // after the callback.
    EXPECT_TRUE(hidingSeen);
}

TEST_F(InviteSelectorTest, NoAcceptedUninvitedFriendShowsTheEmptyCell) {
    Give({Pal(1, "Waiting", 2, 100, FriendStatus::Waiting), Pal(2, "Placed", 2, 100)});
    LegacyInviteSelectorPopup& popup = Open({2});
    EXPECT_TRUE(popup.noFriendsCell.Get()->ActiveSelf());
    EXPECT_TRUE(popup.Rows().empty());
}

}  // namespace
}  // namespace oudiro::menutest
