#pragma once

#include <functional>
#include <memory>

#include "cloud/CloudServiceRoot.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/DeviceService.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/economy/IAPService.h"
#include "cloud/economy/IEconomyAccount.h"
#include "cloud/economy/StoreService.h"
#include "cloud/economy/VenueService.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/social/FriendService.h"
#include "cloud/social/ISocialAccount.h"
#include "cloud/social/MessagesService.h"
#include "cloud/social/ReportService.h"

namespace oudiro {

class IMiniGameService;

// The root every game shares: it makes the account service with the game's profile type, the
// venue service with the game's venue type (MakeVenueService), the store and the extras service
// for every owner, and for a client also devices, friends, leaderboards, announcements, the
// inbox, packages, in-house adverts and reports, in that order. It switches version caching on
// for the objects the backend versions and resets the account data of its services on log-out.
//
//   class GameCloud : public CloudService { std::shared_ptr<IVenueService> MakeVenueService() override; };
//   GameCloud root(http, ProfileType::Of<GameProfile>());
//   root.OnEnableService();
class CloudService : public CloudServiceRoot {
public:
    explicit CloudService(std::shared_ptr<IHttpClient> httpClient = nullptr,
                          ProfileType profileType = ProfileType::Of<Profile>(),
                          std::shared_ptr<IDeviceInfo> deviceInfo = nullptr);
    ~CloudService() override;

    oudiro::AccountService* AccountService() { return accountService.get(); }
    oudiro::ExtrasService* Extras() { return extras.get(); }
    oudiro::StoreService* Store() { return store.get(); }
    oudiro::IAPService* Packages() { return packages.get(); }
    oudiro::ReportService* Reports() { return reports.get(); }
    IMiniGameService* MiniGameService() { return miniGameService.get(); }

    // The account service as the economy, social and progression services read it.
    IEconomyAccount& EconomyAccount() { return *economyAccount; }
    ISocialAccount& SocialAccount() { return *socialAccount; }
    CurrentAccountSource CurrentAccount();

    CloudCachedObjectImportanceList MakeCloudCachedObjectList(bool serverObjectsOnly) override;

protected:
    void InitializeServices() override;
    void SetServiceVersioning() override;
    void ResetServices() override;
    void FetchConstantsNow(std::function<void()> afterFetch) override;
    ICloudCachedObject* ModelVersionsObject() override;

    // The venue service typed with the game's venue record (a Venue is abstract: without a game's
    // venue type the root has no venue service).
    virtual std::shared_ptr<IVenueService> MakeVenueService();

    // Set by a subclass that makes it (the root's enabling never does).
    std::shared_ptr<IMiniGameService> miniGameService;

private:
    ProfileType profileType;
    std::shared_ptr<IDeviceInfo> deviceInfo;
    std::shared_ptr<oudiro::AccountService> accountService;
    std::unique_ptr<IEconomyAccount> economyAccount;
    std::unique_ptr<ISocialAccount> socialAccount;
    std::shared_ptr<oudiro::ExtrasService> extras;
    std::shared_ptr<oudiro::StoreService> store;
    std::shared_ptr<oudiro::IAPService> packages;
    std::shared_ptr<oudiro::ReportService> reports;
};

}  // namespace oudiro
