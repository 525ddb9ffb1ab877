#pragma once

#include <memory>
#include <vector>

#include "cloud/CloudService.h"
#include "cloud/economy/LegacyMission.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {

class TrixCloudService;
class IChallengeService;

// The service slots of the game's root that a plug-in may fill.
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
    std::shared_ptr<IMiniGameService>& miniGameService;
};

// What a library above the cloud services adds to the game's root (the venue service typed with
// the game's venue, the progression services), added before the root is enabled. Each hook runs
// for every plug-in in the order they were added.
class ICloudServicePlugin {
public:
    virtual ~ICloudServicePlugin() = default;
    // The venue service of the game's venue type; null leaves it to the next plug-in (with none,
    // the root has no venue service).
    virtual std::shared_ptr<IVenueService> MakeVenueService(TrixCloudService&) { return nullptr; }
    // After the root's own services: fill the slots this plug-in owns (root.apiOwner tells client
    // from server).
    virtual void InitializeServices(TrixCloudService& root, CloudServiceSlots& slots) = 0;
    // The game's free items, as the store service got them.
    virtual void SetFreeItems(const std::vector<StoreItem>&) {}
    // After the legacy profile converter is set: the legacy services and switches.
    virtual void FinishInitialize(TrixCloudService&) {}
    virtual void SetServiceVersioning(CloudCachedVersions&) {}
    virtual void AddCachedObjects(CloudCachedObjectImportanceList&, bool /*serverObjectsOnly*/) {}
    // Account data on log-out, after the root's services and before the stored reward times are
    // cleared.
    virtual void ResetServices() {}
    // After the stored reward times are cleared.
    virtual void ResetAfterPreferences() {}
};

// The game's cloud service root: the shared root with TrixProfile (read from the legacy profile
// path), the game's free items, the legacy missions and, on a client, the legacy friend list and
// packages, plus the progression services (mission sets, seasons, levels, the mini game,
// challenges). The venue service typed with TrixVenue comes from the Trix economy's plug-in.
//
//   TrixCloudService root(http);
//   root.AddPlugin(std::make_shared<TrixEconomyPlugin>());
//   root.OnEnableService();
class TrixCloudService : public CloudService {
public:
    static constexpr const char* IapIdPattern = "com.clubhalllabs.oudiro.coins{0}";

    explicit TrixCloudService(std::shared_ptr<IHttpClient> httpClient = nullptr,
                              std::shared_ptr<IDeviceInfo> deviceInfo = nullptr);
    ~TrixCloudService() override;

    // Before OnEnableService.
    void AddPlugin(std::shared_ptr<ICloudServicePlugin> plugin) { plugins.push_back(std::move(plugin)); }

    oudiro::LegacyMissionService* LegacyMissionService() { return legacyMissions.get(); }
    // Null on a server root.
    IChallengeService* Challenges() { return challenges.get(); }

    static std::vector<StoreItem> GetFreeItems();

    CloudCachedObjectImportanceList MakeCloudCachedObjectList(bool serverObjectsOnly) override;

protected:
    void InitializeServices() override;
    void SetServiceVersioning() override;
    void ResetServices() override;
    std::shared_ptr<IVenueService> MakeVenueService() override;

private:
    CloudServiceSlots Slots();
    void InitializeProgression();

    std::vector<std::shared_ptr<ICloudServicePlugin>> plugins;
    std::shared_ptr<oudiro::LegacyMissionService> legacyMissions;
    std::shared_ptr<IChallengeService> challenges;
};

}  // namespace oudiro
