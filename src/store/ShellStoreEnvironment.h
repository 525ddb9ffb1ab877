#pragma once

#include <functional>

#include "store/StoreEnvironment.h"

namespace oudiro::Loomwork {
class View;
}

namespace oudiro {

// The store screens' environment over the client shell: the cloud's store, account and package
// services, the game-server connection, the preferences, the shell's popups, loading overlay,
// sounds, analytics and billing. Install it once the services are registered:
//
//   IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
class ShellStoreEnvironment : public IStoreEnvironment {
public:
    // Switches the tab menu's bar to its shop page and returns the page; the tab menu lies above
    // the store, so the program that composes the libraries sets it. Unset, or answering null,
    // the tab shop opens nothing.
    static std::function<Loomwork::View*()>& TabShopPage();

    IStoreService& Store() override;
    std::shared_ptr<Profile> CurrentProfile() override;
    bool HasCurrentAccount() override;
    Event<>* AccountEvents() override;
    bool IsOfflineMode() override;
    std::shared_ptr<APIRequest> PatchAvatar(int32_t avatarIndex) override;
    void UpdateAvatarManually(int32_t avatarIndex) override;
    bool IsMatchmakerActive() override;
    void NotifyAvatarChanged() override;
    void NotifyFriendSentGift(int32_t friendUserID) override;
    bool NotifyClubhallMembersChanged() override;
    int32_t& CardBack() override;
    int32_t& Background() override;
    int32_t& CardFront() override;
    void SavePreferences() override;
    bool CardBackExists(int32_t identifier) override;
    bool BackgroundExists(int32_t identifier) override;
    bool CharacterExists(int32_t identifier) override;
    int32_t CardFaceDeckCount() override;
    void ShowPopup(StorePopup popup) override;
    void ShowLoading(bool atBottom) override;
    void HideLoading() override;
    void PlayCoinSound() override;
    void LogError(const std::string& line) override;
    void SetCurrentView(const std::string& screenName) override;
    void ReportSelectedAvatar(int32_t) override {}
    void ReportSelectedCardBack(int32_t) override {}
    void ReportSelectedBackground(int32_t) override {}
    void ShowShop(ShopType shopType, ItemType itemType) override;
    void ShowAuthenticationScene() override;
    void ShowMenuIAPView() override;
    void ShowTabShop(ShopType shopType, ItemType itemType) override;
    bool IsStoreInitialized() override;
    std::shared_ptr<IIAPProduct> GetProduct(const std::string& itemID) override;
    void PurchasePackage(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                         PurchaseDelegate onFinish) override;
    ITypedCloudCachedObject<Packages>* PackageCatalogue() override;
};

}  // namespace oudiro
