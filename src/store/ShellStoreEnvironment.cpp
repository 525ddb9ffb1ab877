/*
 * Answers the store screens' requests by forwarding them to the client's services, preferences,
 * configurations and views. It keeps no state of its own apart from the static hook that leads to
 * the tab menu's shop page; services are looked up again on every call. Where a service or screen
 * can be absent, the call mostly does nothing or answers false or null, but a missing store
 * service throws and a purchase without billing reports failure to its callback.
 */
#include "store/ShellStoreEnvironment.h"

#include <stdexcept>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Configs.h"
#include "appservices/Preferences.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/MainMenuScene.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/ShellFacades.h"
#include "clientplatform/BillingService.h"
#include "cloud/account/AccountService.h"
#include "cloud/social/ClubhallService.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/Scene.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "sound/SFXConfig.h"
#include "store/ShopScreens.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "views/Views.h"
#include "visuals/CardBackConfig.h"
#include "visuals/GameBackgroundConfig.h"
#include "widgets/LoadingView.h"

namespace oudiro {

namespace {
// Null when no billing service is found, so callers test the result before using it.
std::shared_ptr<BillingService> Billing() {
    return Services::Get<BillingService>(false);
}

// Null both when there is no network service and when that service has no scope at the moment;
// callers need only one test.
std::shared_ptr<ClientMatchmakerScope> Matchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope() : nullptr;
}
}  // namespace

// The interface returns a reference, so a missing service cannot be answered with null and throws
// instead.
IStoreService& ShellStoreEnvironment::Store() {
    IStoreService* store = Services::Cloud().StoreService();
    if (!store) throw std::logic_error("The cloud service has no store service.");
    return *store;
}

std::shared_ptr<Profile> ShellStoreEnvironment::CurrentProfile() {
    return Services::Account().currentProfile();
}
bool ShellStoreEnvironment::HasCurrentAccount() {
    return Services::Account().currentAccount() != nullptr;
}
Event<>* ShellStoreEnvironment::AccountEvents() {
    // The event belongs to the account service, and the caller only borrows the pointer.
    return &Services::Account().OnProfileUpdated();
}
bool ShellStoreEnvironment::IsOfflineMode() {
    return Services::isOfflineMode();
}

std::shared_ptr<APIRequest> ShellStoreEnvironment::PatchAvatar(int32_t avatarIndex) {
    // The avatar calls are reached through the concrete AccountService, so the cast decides
    // whether they are available. With another implementation the result is null and no request is
    // made.
    auto* account = dynamic_cast<AccountService*>(&Services::Account());
    return account ? account->PatchAvatar(avatarIndex) : nullptr;
}

void ShellStoreEnvironment::UpdateAvatarManually(int32_t avatarIndex) {
    // With another account implementation the local avatar stays unchanged, without an error.
    if (auto* account = dynamic_cast<AccountService*>(&Services::Account()))
        account->UpdateAvatarManually(avatarIndex);
}

bool ShellStoreEnvironment::IsMatchmakerActive() {
    auto scope = Matchmaker();
    // Having no scope counts as not active, so callers need not tell the two apart.
    return scope && scope->IsActive();
}

void ShellStoreEnvironment::NotifyAvatarChanged() {
    if (auto scope = Matchmaker()) scope->NotifyAvatarChanged();
}

// The game server relays the notice so that the friend's menu refreshes his inbox.
void ShellStoreEnvironment::NotifyFriendSentGift(int32_t friendUserID) {
    if (auto scope = Matchmaker()) scope->NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, friendUserID);
}

// Returns true only when the notice was handed to the chat channel. That takes membership of a
// clubhall, an enabled chat service and an active channel; if one of these is lacking, neither the
// notice nor the reload below happens.
bool ShellStoreEnvironment::NotifyClubhallMembersChanged() {
    auto* clubhalls = dynamic_cast<ClubhallService*>(Services::Cloud().Clubhalls());
    if (!clubhalls || !clubhalls->isInClubhall() || !clubhalls->isChatServiceEnabled()) return false;
    IClubhallChannel* channel = clubhalls->ClubhallChatChannel();
    if (!channel || !channel->isChannelActive()) return false;
    channel->SendMembersChanged(MemberChangeType::AllMembers);
    // The notice goes out to the channel, while this reloads the member list on this client.
    clubhalls->LoadClubhallMembers(clubhalls->currentClubhall());
    return true;
}

// This and the two getters below return references into the live preferences, so an assignment
// takes effect in memory immediately. SavePreferences must follow for the change to be stored.
int32_t& ShellStoreEnvironment::CardBack() {
    return Preferences::Instance().currentCardBack;
}
int32_t& ShellStoreEnvironment::Background() {
    return Preferences::Instance().currentBackgroundIdentifier;
}
int32_t& ShellStoreEnvironment::CardFront() {
    return Preferences::Instance().currentCardFront;
}
void ShellStoreEnvironment::SavePreferences() {
    Preferences::Instance().Save();
}

bool ShellStoreEnvironment::CardBackExists(int32_t identifier) {
    // Existence is decided by a lookup in the configuration, not by a range of identifiers, so
    // gaps in the numbering are handled.
    return Configs::CardBackConfig().GetCardBack(identifier) != nullptr;
}

bool ShellStoreEnvironment::BackgroundExists(int32_t identifier) {
    return Configs::BackgroundConfig().GetBackground(identifier, false) != nullptr;
}

bool ShellStoreEnvironment::CharacterExists(int32_t identifier) {
    auto catalog = TrixSharedConfig::SharedCharacterCatalog();
    // While no character catalogue is available, every identifier counts as missing.
    return catalog && catalog->GetCharacter(identifier, false) != nullptr;
}

// One deck of card faces ships with the game's assets.
int32_t ShellStoreEnvironment::CardFaceDeckCount() {
    return 1;
}

// Builds the popup in two steps: the kind selects how the message is set, then the buttons are
// added to the view that came out of it. Each kind handled must set view, because the button loop
// uses it without a test.
void ShellStoreEnvironment::ShowPopup(StorePopup popup) {
    PopupView* view = nullptr;
    switch (popup.kind) {
        case StorePopup::Kind::Localized:
            // Without a header the plain popup is enough; with one, the helper that also takes the
            // header key is used.
            if (popup.headerKey.empty())
                view = &Loomwork::View::ShowPopup<PopupView>().SetTranslatedMessage(popup.messageKey,
                                                                                    popup.args);
            else
                view = &FeltboxPopups::ShowLocalizedPopup(popup.headerKey, popup.messageKey, popup.args);
            break;
        case StorePopup::Kind::TranslatedError:
            view = &Loomwork::View::ShowPopup<PopupView>().SetTranslatedErrorMessage(popup.messageKey,
                                                                                     popup.args);
            break;
        case StorePopup::Kind::UntranslatedError:
            // Here messageKey holds the finished text rather than a key, and popup.args is not
            // used.
            view = &Loomwork::View::ShowPopup<PopupView>().SetErrorMessage(popup.messageKey);
            break;
    }
    // Buttons are added in the order of the list. The popup was taken by value, so their actions
    // can be moved out without touching the caller's copy.
    for (auto& button : popup.buttons) {
        if (button.isCancel)
            view->AddCancelButton(button.caption, std::move(button.action));
        else
            view->AddTranslatedButton(button.caption, std::move(button.action));
    }
}

void ShellStoreEnvironment::ShowLoading(bool atBottom) {
    if (atBottom)
        LoadingView::ShowLoadingAtBottom(false);
    else
        LoadingView::ShowLoading(false);
}

void ShellStoreEnvironment::HideLoading() {
    LoadingView::HideLoading();
}
void ShellStoreEnvironment::PlayCoinSound() {
    Configs::SFX().PlaySound(SoundEffects::Coin);
}
void ShellStoreEnvironment::LogError(const std::string& line) {
    EngineLog::Error(line);
}
void ShellStoreEnvironment::SetCurrentView(const std::string& screenName) {
    IShellFacades::Current().AnalyticsSetCurrentView(screenName);
}
// The game's own shop of the scene; without one nothing opens.
void ShellStoreEnvironment::ShowShop(ShopType shopType, ItemType itemType) {
    if (auto* shop = Engine::Current().GetScene().FindFirstComponent<LegacyShopScreen>(true)) {
        // A shop already on screen is not shown again; only its section changes.
        if (!shop->isVisible()) shop->Show();
        shop->ShowShopType(shopType, itemType);
    }
}

// A function-local static, so the hook exists from its first use, whichever library sets or reads
// it first. It starts out empty.
std::function<Loomwork::View*()>& ShellStoreEnvironment::TabShopPage() {
    static std::function<Loomwork::View*()> page;
    return page;
}

void ShellStoreEnvironment::ShowMenuIAPView() {
    // Outside the main menu scene the cast gives null and the call does nothing.
    if (auto* menu = Loomwork::Views::CurrentSceneAs<MainMenuScene>()) menu->ShowIAPView();
}

void ShellStoreEnvironment::ShowTabShop(ShopType shopType, ItemType itemType) {
    if (!TabShopPage()) return;
    // Calling the hook already switches the tab bar, so it is called once and its result kept.
    Loomwork::View* page = TabShopPage()();
    if (!page) return;
    // The page can be the shop screen itself or a different view with the shop screen as a
    // component on the same object; both are tried in that order.
    auto* shop = dynamic_cast<ShopScreen*>(page);
    if (!shop) shop = page->Object().GetComponent<ShopScreen>();
    if (shop) shop->ShowShopType(shopType, itemType);
}

void ShellStoreEnvironment::ShowAuthenticationScene() {
    FeltboxSceneUtility::ShowAuthenticationScene();
}

bool ShellStoreEnvironment::IsStoreInitialized() {
    auto billing = Billing();
    // No billing service reads the same as a store that is not initialized yet.
    return billing && billing->IsStoreInitialized();
}

std::shared_ptr<IIAPProduct> ShellStoreEnvironment::GetProduct(const std::string& itemID) {
    auto billing = Billing();
    // Null stands for a missing billing service here, so callers must expect it.
    return billing ? billing->GetProduct(itemID) : nullptr;
}

void ShellStoreEnvironment::PurchasePackage(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                                            PurchaseDelegate onFinish) {
    auto billing = Billing();
    if (!billing) {
        // The callback runs before this function returns, with an empty first argument and the
        // same friend, so the caller gets an answer even without billing. An empty callback is
        // skipped.
        if (onFinish) onFinish({}, PurchaseStatus::Failed, purchaseForFriend);
        return;
    }
    billing->PurchaseProduct(item, std::move(purchaseForFriend), std::move(onFinish));
}

ITypedCloudCachedObject<Packages>* ShellStoreEnvironment::PackageCatalogue() {
    IIAPService* iap = Services::Cloud().IAPService();
    // The catalogue object stays with the purchase service; null means that the cloud offers no
    // such service.
    return iap ? &iap->PackagesObject() : nullptr;
}

}  // namespace oudiro
