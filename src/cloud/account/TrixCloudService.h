#pragma once

#include <memory>
#include <vector>

#include "cloud/CloudServiceRoot.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/DeviceService.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {

class TrixCloudService;

// The service slots of the game's root as a plug-in fills them.
struct CloudServiceSlots {
    std::shared_ptr<IVenueService>& venues;
    std::shared_ptr<IClubhallService>& clubhalls;
    std::shared_ptr<IFriendService>& friends;
    std::shared_ptr<ILeaderboardService>& leaderboards;
    std::shared_ptr<IAnnouncementService>& announcements;
    std::shared_ptr<IMessagesService>& messages;
    std::shared_ptr<IStoreService>& storeService;
    std::shared_ptr<IIAPService>& iapService;
    std::shared_ptr<IInHouseAdService>& inHouseAdService;
    std::shared_ptr<IMissionService>& missionService;
    std::shared_ptr<ISeasonService>& seasonService;
    std::shared_ptr<ILevelService>& levelService;
    std::shared_ptr<IReportService>& reportService;
};

// The services the game's root does not make itself (economy, social), added before the root is
// enabled. Each hook runs for every plug-in in the order they were added.
class ICloudServicePlugin {
public:
    virtual ~ICloudServicePlugin() = default;
    // The base set-up: fill the slots this plug-in owns (root.apiOwner tells client from server).
    virtual void InitializeServices(TrixCloudService& root, CloudServiceSlots& slots) = 0;
    // The game's free items, for the store service.
    virtual void SetFreeItems(const std::vector<StoreItem>&) {}
    // After the legacy profile converter is set: the legacy services and switches.
    virtual void FinishInitialize(TrixCloudService&) {}
    virtual void SetServiceVersioning(CloudCachedVersions&) {}
    virtual void AddCachedObjects(CloudCachedObjectImportanceList&, bool /*serverObjectsOnly*/) {}
    // Account data on log-out, before the stored reward times are cleared.
    virtual void ResetServices() {}
    // After the stored reward times are cleared (the legacy missions).
    virtual void ResetAfterPreferences() {}
};

// The game's cloud service root: the account service typed with TrixProfile and reading the
// legacy profile path, the extras service and, unless it runs in the game server, the device
// service; the economy and social services come from plug-ins.
//
//   TrixCloudService root;
//   root.AddPlugin(std::make_shared<EconomyServices>());
//   root.OnEnableService();
class TrixCloudService : public CloudServiceRoot {
public:
    static constexpr const char* IapIdPattern = "com.clubhalllabs.oudiro.coins{0}";

    explicit TrixCloudService(std::shared_ptr<IHttpClient> httpClient = nullptr,
                              std::shared_ptr<IDeviceInfo> deviceInfo = nullptr);

    // Before OnEnableService.
    void AddPlugin(std::shared_ptr<ICloudServicePlugin> plugin) { plugins.push_back(std::move(plugin)); }

    oudiro::AccountService* AccountService() { return accountService.get(); }
    oudiro::ExtrasService* Extras() { return extras.get(); }

    static std::vector<StoreItem> GetFreeItems();

    CloudCachedObjectImportanceList MakeCloudCachedObjectList(bool serverObjectsOnly) override;

protected:
    void InitializeServices() override;
    void SetServiceVersioning() override;
    void ResetServices() override;
    void FetchConstantsNow(std::function<void()> afterFetch) override;
    ICloudCachedObject* ModelVersionsObject() override;

private:
    CloudServiceSlots Slots();

    std::shared_ptr<IDeviceInfo> deviceInfo;
    std::shared_ptr<oudiro::AccountService> accountService;
    std::shared_ptr<oudiro::ExtrasService> extras;
    std::vector<std::shared_ptr<ICloudServicePlugin>> plugins;
};

}  // namespace oudiro
