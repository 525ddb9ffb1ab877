/*
 * Runs the main menu: it keeps one centre view up, feeds three badges from cloud lists and passes
 * answers to invitations on to the matchmaker. Start shows the play buttons, then binds four list
 * callbacks if an account is logged in; each fetch recounts a badge, and announcements may also
 * open popups. A new centre view passes through SetupCurrentCenterView, whose hide hook leads back
 * to the play buttons unless isSwappingCenterViews says another view is taking over. Unbinding in
 * OnDestroyed must mirror the binding in Start, so a list added to one belongs in the other.
 */
#include "menu/TrixMainMenuScene.h"

#include "account/FeltboxAppRating.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/NetworkTime.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/Services.h"
#include "client/ShellSounds.h"
#include "clientplatform/AdsService.h"
#include "cloud/IAccountService.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/Engine.h"
#include "menu/FreeCoinsPopup.h"
#include "menu/LegacyInboxPopup.h"
#include "menu/TrixMainMenuButtonsView.h"
#include "menu/TrixMainMenuNavigation.h"
#include "menu/TrixSinglePlayerSelectionView.h"
#include "menu/TrixVenueDetailView.h"
#include "menu/TrixVenueUtility.h"
#include "netclient/ClientMatchmakerScope.h"
#include "runtime/Log.h"
#include "store/ShopScreens.h"
#include "store/StoreUtility.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

using Loomwork::View;
using Loomwork::Views;

// Both ends count as inside, and a missing end leaves that side open. With a window of 100 to 200
// ticks, an unread announcement is due at 100 and at 200 but not at 201.
bool IsAnnouncementDue(const Announcement& announcement, DateTime serverTime) {
    if (announcement.isRead) return false;
    // The window and the clock both come from the server: converting one side to local time would
    // shift the window by the player's time zone.
    if (announcement.announceFrom && announcement.announceFrom->ticks > serverTime.ticks) return false;
    if (announcement.announceTo && announcement.announceTo->ticks < serverTime.ticks) return false;
    return true;
}

// Returns a reference to a function-local static, so assigning through it replaces the action for
// every later call, also from other scene instances. It may be set empty, which is why callers
// test it first.
std::function<void()>& TrixMainMenuScene::TryShowRatingPopup() {
    static std::function<void()> tryShow = [] { (void)FeltboxAppRating::TryShowPopup(); };
    return tryShow;
}

std::function<void()>& TrixMainMenuScene::ShowInbox() {
    static std::function<void()> show = [] { (void)View::ShowPopup<LegacyInboxPopup>(); };
    return show;
}

std::function<void()>& TrixMainMenuScene::ShowFreeCoins() {
    static std::function<void()> show = [] { (void)View::ShowPopup<FreeCoinsPopup>(); };
    return show;
}

namespace {

// A store without its environment knows no product: nothing counts as new.
bool ProductExists(const StoreItem& item) {
    try {
        return StoreUtility::StoreProductExists(item);
    } catch (const std::logic_error& e) {
        Log::Warning("The shop badge cannot check products: {0}", e.what());
        return false;
    }
}

}  // namespace

bool TrixMainMenuScene::IsDefaultCenterView(const View& view) {
    return dynamic_cast<const TrixMainMenuButtonsView*>(&view) != nullptr;
}

void TrixMainMenuScene::OnCreated() {
    MainMenuScene::OnCreated();
    if (Button* b = goOnlineButton.Get())
        buttonSubs.emplace_back(b->onClick.Add([] { FeltboxSceneUtility::ShowSplashScene(); }));
}

void TrixMainMenuScene::Start() {
    if (Button* b = profileButton.Get()) buttonSubs.emplace_back(b->onClick.Add([this] { OnProfile(); }));
    if (Button* b = inboxButton.Get())
        buttonSubs.emplace_back(b->onClick.Add([] {
            // Looks the action up at each click, so a replacement made after Start still takes
            // effect.
            if (ShowInbox()) ShowInbox()();
        }));
    if (Button* b = coinsButton.Get())
        buttonSubs.emplace_back(b->onClick.Add([] {
            if (ShowFreeCoins()) ShowFreeCoins()();
        }));
    ShowDefaultCenterView();
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    if (cloud && account && account->isLoggedIn()) {
        // The callbacks hold the scene weakly, so a call after it has gone does nothing. They are
        // kept as members because OnDestroyed hands the same ones to UnbindObject.
        WeakRef<TrixMainMenuScene> self = MakeWeak(this);
        announcementsAction = [self](const std::shared_ptr<AnnouncementList>& v) {
            if (auto* s = self.Get()) s->OnAnnouncementsFetched(v);
        };
        messagesAction = [self](const std::shared_ptr<InboxMessageList>& v) {
            if (auto* s = self.Get()) s->OnMessagesFetched(v);
        };
        friendsAction = [self](const std::shared_ptr<FriendList>& v) {
            if (auto* s = self.Get()) s->OnFriendsFetched(v);
        };
        storeAction = [self](const std::shared_ptr<StoreItems>& v) {
            if (auto* s = self.Get()) s->OnStoreItemsFetched(v);
        };
        if (auto* a = cloud->Announcements()) a->AllAnnouncements().BindObject(announcementsAction, true);
        if (auto* m = cloud->Messages()) m->AllMessages().BindObject(messagesAction, true);
        if (auto* f = cloud->Friends()) f->AllFriends().BindObject(friendsAction, true);
        if (auto* st = cloud->StoreService()) st->Items().BindObject(storeAction, true);
        bound = true;
        if (auto* trix = dynamic_cast<TrixCloudService*>(cloud.get()))
            if (auto* missions = trix->LegacyMissionService())
                missions->UserMissions.Fetch(FetchStyle::Cached);
    }
    if (Services::isOfflineMode()) {
        if (EngineObject* o = onlineHeader.Get()) o->SetActive(false);
        if (EngineObject* o = offlineHeader.Get()) o->SetActive(true);
    } else if (auto mm = TrixVenueUtility::Matchmaker()) {
        if (mm->IsActive()) mm->GetOnlinePlayerCount();
    }
    if (Image* footer = footerImage.Get()) {
        footerAnimation = std::make_shared<Loomwork::ViewAnimationGroup>();
        footerAnimation->duration = footerAnimationDuration;
        auto fade = std::make_shared<Loomwork::FadeAnimation>();
        fade->image = MakeWeak(footer);
        fade->direction = Loomwork::FadeAnimation::Direction::Out;
        fade->duration = footerAnimationDuration;
        footerAnimation->animations.push_back(fade);
        footerAnimation->InitializeTweens();
    }
    // One animation group serves both views, so the footer fades the same way for each. Without a
    // footer image the field is passed on as it stands.
    SetSubviewAnimation<TrixSinglePlayerSelectionView>(footerAnimation);
    SetSubviewAnimation<TrixVenueDetailView>(footerAnimation);
}

void TrixMainMenuScene::ShowDefaultCenterView() {
    // The view manager may name another scene, as while this menu is being made; the buttons are
    // then not shown and currentCenterView keeps its value.
    if (Views::currentScene() != this) return;
    TrixMainMenuButtonsView& buttons = ShowSubView<TrixMainMenuButtonsView>(true);
    // The play buttons get no hide hook: their own hiding must not call them back.
    currentCenterView = MakeWeak<View>(&buttons);
}

void TrixMainMenuScene::SetupCurrentCenterView(View& view) {
    currentCenterView = MakeWeak(&view);
    HookCenterView(view);
}

void TrixMainMenuScene::HookCenterView(View& view) {
    WeakRef<TrixMainMenuScene> self = MakeWeak(this);
    centerHook = view.OnViewDidHide.Add([self](View& v) {
        if (TrixMainMenuScene* s = self.Get()) s->ShowPreviousCenterView(v);
    });
}

// A view that hides by itself finds neither a transition nor a swap, and the play buttons return.
// In a swap isSwappingCenterViews is true, so the buttons stay away, and the flag is cleared here
// so that the next hide counts as an ordinary one.
void TrixMainMenuScene::ShowPreviousCenterView(View&) {
    if (!isTransitioning() && !isSwappingCenterViews) ShowDefaultCenterView();
    isSwappingCenterViews = false;
}

void TrixMainMenuScene::ShowIAPView() {
    TrixMainMenuNavigation* nav = navigation.Get();
    if (!nav) return;
    View* shop = nav->ShowShopView();
    // shop is null when another overlay is open or the template is missing; the cast then yields
    // null as well. A shop of another class is opened without a page being chosen.
    if (auto* legacy = dynamic_cast<LegacyShopScreen*>(shop))
        legacy->ShowShopType(ShopType::IAPShop, ItemType::IAPCoins);
}

void TrixMainMenuScene::OnProfile() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    if (!profile) return;
    ProfilePopupOpener::FetchAndShowProfile(profile->userID(), profile->friendlyUserName());
}

void TrixMainMenuScene::OnInviteReceived(const std::string& playerName, int inviterUserID, int avatarID,
                                         int exp, int venueId, TeamPreference teamPref) {
    PlayShellSound(SoundEffects::Invite);
    MainMenuScene::OnInviteReceived(playerName, inviterUserID, avatarID, exp, venueId, teamPref);
}

void TrixMainMenuScene::OnInviteAccepted(int inviterUserID, std::shared_ptr<TrixVenue> venue,
                                         TeamPreference teamPreference) {
    HideAllSubViews();
    // venue is moved away here and must not be read below. The detail view is opened even when
    // there is no matchmaker to take the acceptance.
    TrixVenueDetailView::ShowAsCenterView(std::move(venue), true, nullptr);
    if (auto mm = TrixVenueUtility::Matchmaker()) mm->AcceptMatchInvite(inviterUserID, teamPreference);
}

void TrixMainMenuScene::OnInviteDeclined(int inviterUserID) {
    if (auto mm = TrixVenueUtility::Matchmaker()) mm->RejectMatchInvite(inviterUserID);
}

// A null list, or the remote setting being off, skips the popups but still refreshes the badge.
// The due test comes before the insert, so an announcement whose window has not opened is not
// recorded and can be offered at a later fetch.
void TrixMainMenuScene::OnAnnouncementsFetched(const std::shared_ptr<AnnouncementList>& announcements) {
    if (FeltboxRemoteSettings::AutoShowAnnouncements() && announcements) {
        const DateTime now = NetworkTime::ServerTime();
        auto due = std::make_shared<std::vector<std::shared_ptr<Announcement>>>();
        // Marking one read re-announces the list: each is offered once per menu.
        for (const auto& a : *announcements)
            if (a && IsAnnouncementDue(*a, now) && offeredAnnouncements.insert(a.get()).second)
                due->push_back(a);
        ShowAnnouncementsInTurn(due, 0);
    }
    UpdateInboxNotificationBadge();
}

void TrixMainMenuScene::ShowAnnouncementsInTurn(
    std::shared_ptr<std::vector<std::shared_ptr<Announcement>>> due, std::size_t index) {
    // One popup each, in list order; the next waits for the last to hide, since a message popup
    // replaces an open one and the replaced announcement would be marked read unseen.
    if (index >= due->size()) return;
    PopupView& popup = FeltboxPopups::ShowAnnouncementPopup((*due)[index], true);
    WeakRef<TrixMainMenuScene> self = MakeWeak(this);
    // The handlers share due, which keeps the list alive between popups. With two entries, the
    // hides lead to index 1 and then 2, where the size test ends the chain.
    popup.OnViewDidHide.Add([self, due, index](View&) {
        if (TrixMainMenuScene* s = self.Get()) s->ShowAnnouncementsInTurn(due, index + 1);
    });
}

void TrixMainMenuScene::OnMessagesFetched(const std::shared_ptr<InboxMessageList>&) {
    UpdateInboxNotificationBadge();
}

// Recounts both lists each time because they share one badge: 2 unread announcements and 3 unread
// messages show 5. Without a cloud service the count is 0.
void TrixMainMenuScene::UpdateInboxNotificationBadge() {
    int count = 0;
    if (auto cloud = Services::Get<ICloudService>(false)) {
        if (auto* a = cloud->Announcements())
            if (auto list = a->AllAnnouncements().value())
                for (const auto& e : *list)
                    if (e && !e->isRead) ++count;
        if (auto* m = cloud->Messages())
            if (auto list = m->AllMessages().value())
                for (const auto& e : *list)
                    if (e && !e->isRead()) ++count;
    }
    if (NotificationBadge* b = inboxNotificationBadge.Get()) b->Count(count);
}

// Counts only friends still pending; a null list sets the badge to 0.
void TrixMainMenuScene::OnFriendsFetched(const std::shared_ptr<FriendList>& friends) {
    int count = 0;
    if (friends)
        for (const auto& f : *friends)
            if (f && f->status() == FriendStatus::Pending) ++count;
    if (NotificationBadge* b = friendsNotificationBadge.Get()) b->Count(count);
}

void TrixMainMenuScene::OnStoreItemsFetched(const std::shared_ptr<StoreItems>& items) {
    int count = 0;
    if (items)
        for (const auto& item : *items) {
            if (!item || item->isPurchased) continue;
            auto product = item->productDefinition();
            // ProductExists comes last, so the store is asked, and a warning possibly logged, only
            // for unbought items whose product is new.
            if (product && product->IsNewProduct() && ProductExists(*item)) ++count;
        }
    if (NotificationBadge* b = shopNotificationBadge.Get()) b->Count(count);
}

void TrixMainMenuScene::ViewDidShow() {
    MainMenuScene::ViewDidShow();
    if (auto ads = Services::Get<AdsService>(false)) ads->InitializeAdsWithConsentPrompt();
    Engine* engine = Engine::TryCurrent();
    // At 299 seconds after engine start nothing is asked; from 300 on the prompt is tried each
    // time the menu has shown.
    if (engine && engine->RealTimeSinceStartup() >= RatingPromptAfterSeconds && TryShowRatingPopup())
        TryShowRatingPopup()();
}

void TrixMainMenuScene::ViewWillHide() {
    MainMenuScene::ViewWillHide();
    // Without this, a centre view hidden along with the scene would reach ShowPreviousCenterView
    // and could bring the play buttons back.
    centerHook.Remove();
}

void TrixMainMenuScene::OnDestroyed() {
    if (bound)
        if (auto cloud = Services::Get<ICloudService>(false)) {
            if (auto* a = cloud->Announcements()) a->AllAnnouncements().UnbindObject(announcementsAction);
            if (auto* m = cloud->Messages()) m->AllMessages().UnbindObject(messagesAction);
            if (auto* f = cloud->Friends()) f->AllFriends().UnbindObject(friendsAction);
            if (auto* st = cloud->StoreService()) st->Items().UnbindObject(storeAction);
        }
    bound = false;
    MainMenuScene::OnDestroyed();
}

}  // namespace oudiro
