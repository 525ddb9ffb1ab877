#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/APIRequestProvider.h"
#include "cloud/ICloudService.h"

namespace oudiro {

// The request provider that is also a registered service.
class BaseCloudService : public APIRequestProvider, public ILoomworkService {
public:
    using APIRequestProvider::APIRequestProvider;
    virtual bool isServiceEnabled() const = 0;
};

// The one object through which the rest of the system reaches the backend: the request provider
// of every service it holds, their owner, and a registered service. This core class runs the
// root's life (enable, disable, log-out resets, the update pass and the preload); the service
// layer derives the game's root from it, fills the service slots in InitializeServices, switches
// version caching on in SetServiceVersioning, resets account data in ResetServices and lists the
// important objects in MakeCloudCachedObjectList, and gives the constants and versions objects.
//
//   class GameCloudService : public CloudServiceRoot { ... InitializeServices() override { account = ...; }
//   }; root.OnEnableService();  // services made, versioning wired, log-outs followed
class CloudServiceRoot : public BaseCloudService, public ICloudService {
public:
    explicit CloudServiceRoot(std::shared_ptr<IHttpClient> httpClient = nullptr);
    ~CloudServiceRoot() override = default;

    APIOwner apiOwner = APIOwner::Client;
    bool autoFetchVenueWinners = false;
    std::int32_t PreloadTimeoutInSeconds = 30;
    std::string iapIdFormat;

    // ILoomworkService.
    void OnEnableService() override;
    void OnDisableService() override;
    void OnPauseService(bool) override {}
    bool isServiceEnabled() const override { return account != nullptr; }

    // ISimpleCloudService / ICloudService.
    APIRequestProvider& requestProvider() override { return *this; }
    IAccountService* Account() override { return account.get(); }
    APIEndpoint DefaultEndpoint() const override { return defaultEndpoint; }
    void DefaultEndpoint(APIEndpoint endpoint) override { defaultEndpoint = endpoint; }
    APIEndpoint CurrentEndpoint() const override { return APIRequestProvider::CurrentEndpoint(); }
    void CurrentEndpoint(APIEndpoint endpoint) override { APIRequestProvider::CurrentEndpoint(endpoint); }
    IVenueService* Venues() override { return venues.get(); }
    IClubhallService* Clubhalls() override { return clubhalls.get(); }
    IDeviceService* Device() override { return device.get(); }
    IFriendService* Friends() override { return friends.get(); }
    ILeaderboardService* Leaderboards() override { return leaderboards.get(); }
    IAnnouncementService* Announcements() override { return announcements.get(); }
    IMessagesService* Messages() override { return messages.get(); }
    IStoreService* StoreService() override { return storeService.get(); }
    IIAPService* IAPService() override { return iapService.get(); }
    IInHouseAdService* InHouseAdService() override { return inHouseAdService.get(); }
    IMissionService* MissionService() override { return missionService.get(); }
    ISeasonService* SeasonService() override { return seasonService.get(); }
    ILevelService* LevelService() override { return levelService.get(); }
    IExtrasService* ExtrasService() override { return extrasService.get(); }
    IReportService* ReportService() override { return reportService.get(); }

    // The update pass: the constants with FetchNow, then (whatever the outcome) the versions table
    // with FetchNow and the update check of every important object.
    void FetchConstantsThenCheckForUpdates(bool serverObjectsOnly) override;
    void CheckCloudCachedObjectsForUpdate(bool serverObjectsOnly) override;
    void PreloadServiceData(std::shared_ptr<ICloudPreloader> preloaderInterface) override;

    void OnPlayerLogInChange(bool logIn);

    // The Clubhall service exists only once asked for: made with this root and kept as Clubhalls;
    // a second call keeps the first. Its role table stays unversioned (versioning is wired at enabling).
    void UseClubhallService();
    // The chat server for the Clubhall service's chat; throws std::logic_error without a Clubhall
    // service.
    void UseChatService(const std::string& serverHostname, std::int32_t serverPort);

protected:
    virtual void InitializeServices() = 0;
    virtual void SetServiceVersioning() = 0;
    virtual void ResetServices() = 0;
    // The update pass's first step: the extras service's constants fetched with FetchNow and a
    // callback that calls afterFetch whatever the outcome (nothing when there is no extras service).
    virtual void FetchConstantsNow(std::function<void()> afterFetch) = 0;
    // The extras service's versions table; null while absent.
    virtual ICloudCachedObject* ModelVersionsObject() = 0;

    APIEndpoint defaultEndpoint = APIEndpoint::Staging;
    // The service slots; readable by all through the getters, set only by the root and its subclasses.
    std::shared_ptr<IAccountService> account;
    std::shared_ptr<IVenueService> venues;
    std::shared_ptr<IClubhallService> clubhalls;
    std::shared_ptr<IDeviceService> device;
    std::shared_ptr<IFriendService> friends;
    std::shared_ptr<ILeaderboardService> leaderboards;
    std::shared_ptr<IAnnouncementService> announcements;
    std::shared_ptr<IMessagesService> messages;
    std::shared_ptr<IStoreService> storeService;
    std::shared_ptr<IIAPService> iapService;
    std::shared_ptr<IInHouseAdService> inHouseAdService;
    std::shared_ptr<IMissionService> missionService;
    std::shared_ptr<ISeasonService> seasonService;
    std::shared_ptr<ILevelService> levelService;
    std::shared_ptr<IExtrasService> extrasService;
    std::shared_ptr<IReportService> reportService;

private:
    ScopedSubscription logInChange;
};

}  // namespace oudiro
