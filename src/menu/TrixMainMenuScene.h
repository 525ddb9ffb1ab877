#pragma once

#include <functional>
#include <memory>
#include <set>
#include <typeinfo>

#include "client/MainMenuScene.h"
#include "cloud/economy/StoreService.h"
#include "cloud/social/FriendService.h"
#include "cloud/social/MessagesService.h"
#include "encoding/DateTime.h"
#include "engine/ui/Button.h"
#include "views/Transitions.h"
#include "views/Views.h"
#include "widgets/NotificationBadge.h"

namespace oudiro {

class TrixMainMenuNavigation;
class TrixVenue;

// Whether an announcement is due now: unread, its start not after the server clock and its end
// not before it, all on the server's clock. Shared by both menu designs.
bool IsAnnouncementDue(const Announcement& announcement, DateTime serverTime);

// The main menu of the game's own design: a header, three count badges, the navigation bar and
// one centre view at a time (the play buttons by default). When a non-default centre view hides
// by itself the play buttons come back; when one replaces another they do not show in between.
//
//   scene.ShowCenterView<TrixVenuesView>([](TrixVenuesView& list) { ... });
class TrixMainMenuScene : public MainMenuScene {
public:
    static constexpr double RatingPromptAfterSeconds = 300;

    // The footer faded out while the single-player choice or the venue detail is the centre view.
    WeakRef<Image> footerImage;
    float footerAnimationDuration = 0.3f;
    std::shared_ptr<Loomwork::ViewAnimationGroup> footerAnimation;
    WeakRef<Loomwork::View> currentCenterView;
    WeakRef<TrixMainMenuNavigation> navigation;
    WeakRef<EngineObject> onlineHeader;
    WeakRef<EngineObject> offlineHeader;
    WeakRef<Button> goOnlineButton;
    WeakRef<Button> profileButton;
    WeakRef<Button> inboxButton;
    WeakRef<Button> coinsButton;
    WeakRef<NotificationBadge> inboxNotificationBadge;
    WeakRef<NotificationBadge> friendsNotificationBadge;
    WeakRef<NotificationBadge> shopNotificationBadge;
    bool isSwappingCenterViews = false;

    // Tries the rating prompt; replaceable (the prompt is its own screen).
    static std::function<void()>& TryShowRatingPopup();
    // Opens the legacy inbox and the free-coins popup from the header; replaceable.
    static std::function<void()>& ShowInbox();
    static std::function<void()>& ShowFreeCoins();

    // Whether the view is the play buttons.
    static bool IsDefaultCenterView(const Loomwork::View& view);
    template <class T>
    void ShowCenterView(std::function<void(T&)> onShown = {});
    void SetupCurrentCenterView(Loomwork::View& view);
    void ShowDefaultCenterView();
    void ShowIAPView() override;
    void OnProfile();
    void OnInviteReceived(const std::string& playerName, int inviterUserID, int avatarID, int exp,
                          int venueId, TeamPreference teamPref) override;
    void OnInviteAccepted(int inviterUserID, std::shared_ptr<TrixVenue> venue, TeamPreference teamPreference);
    void OnInviteDeclined(int inviterUserID);

    void OnAnnouncementsFetched(const std::shared_ptr<AnnouncementList>& announcements);
    void OnMessagesFetched(const std::shared_ptr<InboxMessageList>& messages);
    void OnFriendsFetched(const std::shared_ptr<FriendList>& friends);
    void OnStoreItemsFetched(const std::shared_ptr<StoreItems>& items);
    void UpdateInboxNotificationBadge();

protected:
    void OnCreated() override;
    void Start() override;
    void ViewDidShow() override;
    void ViewWillHide() override;
    void OnDestroyed() override;

private:
    void ShowPreviousCenterView(Loomwork::View& view);
    void ShowAnnouncementsInTurn(std::shared_ptr<std::vector<std::shared_ptr<Announcement>>> due,
                                 std::size_t index);
    void HookCenterView(Loomwork::View& view);

    ScopedSubscription centerHook;
    std::set<const Announcement*> offeredAnnouncements;
    std::vector<ScopedSubscription> buttonSubs;
    bool bound = false;
    CloudCallback<const std::shared_ptr<AnnouncementList>&> announcementsAction;
    CloudCallback<const std::shared_ptr<InboxMessageList>&> messagesAction;
    CloudCallback<const std::shared_ptr<FriendList>&> friendsAction;
    CloudCallback<const std::shared_ptr<StoreItems>&> storeAction;
};

template <class T>
void TrixMainMenuScene::ShowCenterView(std::function<void(T&)> onShown) {
    Loomwork::View* current = currentCenterView.Get();
    if (current && typeid(*current) == typeid(T)) return;
    WeakRef<TrixMainMenuScene> self = MakeWeak(this);
    auto onWillShow = [self, onShown](T& view) {
        if (TrixMainMenuScene* s = self.Get()) s->SetupCurrentCenterView(view);
        if (onShown) onShown(view);
    };
    if (!current || !current->isVisible()) {
        // Nothing to replace (the scene has not shown its default yet): show the view at once.
        isSwappingCenterViews = false;
        onWillShow(ShowSubView<T>(true));
        return;
    }
    isSwappingCenterViews = !IsDefaultCenterView(*current);
    ReplaceSubView<T>(*current, onWillShow);
}

}  // namespace oudiro
