#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/economy/BillingAdapter.h"
#include "cloud/economy/IAPService.h"
#include "cloud/economy/StoreService.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Event.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

enum class ShopType : int32_t { ProductShop = 0, IAPShop = 1 };

// One button of a store message popup; a cancel button sits last and only closes without action.
struct StorePopupButton {
    std::string caption;
    std::function<void()> action;
    bool isCancel = false;
};

// A message popup as the store screens ask for it; the shell shows it as its PopupView.
struct StorePopup {
    enum class Kind { Localized, TranslatedError, UntranslatedError };
    Kind kind = Kind::Localized;
    std::string headerKey;  // empty for the error kinds (header "Error")
    std::string messageKey;
    std::vector<TranslateArgument> args;
    std::vector<StorePopupButton> buttons;
};

// Everything the store screens need from the rest of the client, as one seam: the shell installs
// the implementation over its services, tests a fake that answers later, never or with a failure.
class IStoreEnvironment {
public:
    virtual ~IStoreEnvironment() = default;

    virtual IStoreService& Store() = 0;
    virtual std::shared_ptr<Profile> CurrentProfile() = 0;
    virtual bool HasCurrentAccount() = 0;
    // The account service's profile-updated event, or null without an account service.
    virtual Event<>* AccountEvents() = 0;
    virtual bool IsOfflineMode() = 0;
    // Sets the local profile's avatar and sends the patch; the request is queued.
    virtual std::shared_ptr<APIRequest> PatchAvatar(int32_t avatarIndex) = 0;
    virtual void UpdateAvatarManually(int32_t avatarIndex) = 0;

    virtual bool IsMatchmakerActive() = 0;
    virtual void NotifyAvatarChanged() = 0;
    virtual void NotifyFriendSentGift(int32_t friendUserID) = 0;
    // With an active Clubhall chat channel: sends the all-members change, reloads the members and
    // answers true; otherwise does nothing and answers false.
    virtual bool NotifyClubhallMembersChanged() = 0;

    // Selections kept in the preferences (the caller saves them through SavePreferences).
    virtual int32_t& CardBack() = 0;
    virtual int32_t& Background() = 0;
    virtual int32_t& CardFront() = 0;
    virtual void SavePreferences() = 0;

    // The application's assets, looked up without substituting a default.
    virtual bool CardBackExists(int32_t identifier) = 0;
    virtual bool BackgroundExists(int32_t identifier) = 0;
    virtual bool CharacterExists(int32_t identifier) = 0;
    virtual int32_t CardFaceDeckCount() = 0;

    virtual void ShowPopup(StorePopup popup) = 0;
    virtual void ShowLoading(bool atBottom) = 0;
    virtual void HideLoading() = 0;
    virtual void PlayCoinSound() = 0;
    virtual void LogError(const std::string& line) = 0;
    virtual void SetCurrentView(const std::string& screenName) = 0;
    virtual void ReportSelectedAvatar(int32_t identifier) = 0;
    virtual void ReportSelectedCardBack(int32_t identifier) = 0;
    virtual void ReportSelectedBackground(int32_t identifier) = 0;
    virtual void ShowShop(ShopType shopType, ItemType itemType) = 0;
    virtual void ShowAuthenticationScene() = 0;
    // The menu scene's store (MainMenuScene.ShowIAPView) and the tab bar's shop page on a section.
    virtual void ShowMenuIAPView() = 0;
    virtual void ShowTabShop(ShopType shopType, ItemType itemType) = 0;

    virtual bool IsStoreInitialized() = 0;
    virtual std::shared_ptr<IIAPProduct> GetProduct(const std::string& itemID) = 0;
    virtual void PurchasePackage(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                                 PurchaseDelegate onFinish) = 0;
    virtual ITypedCloudCachedObject<Packages>* PackageCatalogue() = 0;

    // The installed environment; throws std::logic_error when none is installed.
    static IStoreEnvironment& Current();
    static bool IsInstalled();
    static void Install(std::shared_ptr<IStoreEnvironment> environment);
};

}  // namespace oudiro
