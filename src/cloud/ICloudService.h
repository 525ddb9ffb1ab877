#pragma once

#include <cstdint>
#include <memory>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudPreload.h"
#include "cloud/IAccountService.h"
#include "cloud/ILoomworkService.h"

namespace oudiro {

// Who runs a cloud service root: the application (Client, and ThinClient treated alike) or the
// game server (Server: only the services a server needs, only the server objects versioned).
enum class APIOwner : std::int32_t { Client = 0, ThinClient = 1, Server = 2 };

// The services a root may hold; each is defined by the service layer above this core.
class IVenueService;
class IClubhallService;
class IDeviceService;
class IFriendService;
class ILeaderboardService;
class IAnnouncementService;
class IMessagesService;
class IStoreService;
class IIAPService;
class IInHouseAdService;
class IMissionService;
class ISeasonService;
class ILevelService;
class IExtrasService;
class IReportService;

// The narrow view of the root: its request provider and the account service.
class ISimpleCloudService {
public:
    virtual ~ISimpleCloudService() = default;
    virtual APIRequestProvider& requestProvider() = 0;
    // Null while the root is not enabled.
    virtual IAccountService* Account() = 0;
};

// The full view of the root that services and screens hold. A getter of a service that does not
// exist answers null.
class ICloudService : public ISimpleCloudService, public ILoomworkService {
public:
    virtual APIEndpoint DefaultEndpoint() const = 0;
    virtual void DefaultEndpoint(APIEndpoint endpoint) = 0;
    virtual APIEndpoint CurrentEndpoint() const = 0;
    virtual void CurrentEndpoint(APIEndpoint endpoint) = 0;
    virtual IVenueService* Venues() = 0;
    virtual IClubhallService* Clubhalls() = 0;
    virtual IDeviceService* Device() = 0;
    virtual IFriendService* Friends() = 0;
    virtual ILeaderboardService* Leaderboards() = 0;
    virtual IAnnouncementService* Announcements() = 0;
    virtual IMessagesService* Messages() = 0;
    virtual IStoreService* StoreService() = 0;
    virtual IIAPService* IAPService() = 0;
    virtual IInHouseAdService* InHouseAdService() = 0;
    virtual IMissionService* MissionService() = 0;
    virtual ISeasonService* SeasonService() = 0;
    virtual ILevelService* LevelService() = 0;
    virtual IExtrasService* ExtrasService() = 0;
    virtual IReportService* ReportService() = 0;
    virtual CloudCachedObjectImportanceList MakeCloudCachedObjectList(bool serverObjectsOnly) = 0;
    virtual void FetchConstantsThenCheckForUpdates(bool serverObjectsOnly) = 0;
    virtual void CheckCloudCachedObjectsForUpdate(bool serverObjectsOnly) = 0;
    virtual void PreloadServiceData(std::shared_ptr<ICloudPreloader> preloaderInterface) = 0;
};

}  // namespace oudiro
