#include "cloud/CloudService.h"

#include "cloud/economy/EconomyAccountAdapter.h"
#include "cloud/progression/LevelService.h"
#include "cloud/progression/MissionService.h"
#include "cloud/progression/SeasonService.h"
#include "cloud/social/ClubhallService.h"
#include "cloud/social/SocialAccountAdapter.h"

namespace oudiro {

CloudService::CloudService(std::shared_ptr<IHttpClient> httpClient, ProfileType type,
                           std::shared_ptr<IDeviceInfo> info)
    : CloudServiceRoot(std::move(httpClient)), profileType(std::move(type)), deviceInfo(std::move(info)) {}

// The services hold the adapters and the account service by reference: they go first.
CloudService::~CloudService() {
    reportService.reset();
    inHouseAdService.reset();
    iapService.reset();
    messages.reset();
    announcements.reset();
    leaderboards.reset();
    friends.reset();
    device.reset();
    storeService.reset();
    venues.reset();
    reports.reset();
    packages.reset();
    store.reset();
}

CurrentAccountSource CloudService::CurrentAccount() {
    return [this]() -> std::shared_ptr<const oudiro::Account> {
        return accountService ? accountService->currentAccount() : nullptr;
    };
}

std::shared_ptr<IVenueService> CloudService::MakeVenueService() {
    return nullptr;
}

void CloudService::InitializeServices() {
    // The same objects across re-enables: a new log-in reuses the services.
    if (!accountService) {
        accountService = std::make_shared<oudiro::AccountService>(*this, profileType);
        economyAccount = std::make_unique<EconomyAccountAdapter>(*accountService);
        socialAccount = std::make_unique<SocialAccountAdapter>(*accountService);
    }
    account = accountService;
    if (!venues) venues = MakeVenueService();
    if (!store) {
        store = std::make_shared<oudiro::StoreService>(*this, *economyAccount, apiOwner);
        store->modelVersionsKnown = [this] { return extras && extras->ModelVersions().hasValue(); };
    }
    storeService = store;
    if (!extras) extras = std::make_shared<oudiro::ExtrasService>(*this);
    extrasService = extras;
    if (apiOwner == APIOwner::Server) return;

    if (!device) device = std::make_shared<DeviceService>(*this, deviceInfo);
    if (!friends) friends = std::make_shared<FriendService>(*this, *socialAccount);
    if (!leaderboards) leaderboards = std::make_shared<LeaderboardService>(*this, CurrentAccount());
    if (!announcements) announcements = std::make_shared<AnnouncementService>(*this, *socialAccount);
    if (!messages) messages = std::make_shared<MessagesService>(*this, *socialAccount);
    if (!packages) packages = std::make_shared<oudiro::IAPService>(*this, *economyAccount, iapIdFormat);
    iapService = packages;
    if (!inHouseAdService)
        inHouseAdService = std::make_shared<oudiro::InHouseAdService>(*this, *economyAccount);
    if (!reports) reports = std::make_shared<oudiro::ReportService>(*this, *socialAccount);
    reportService = reports;
}

void CloudService::SetServiceVersioning() {
    CloudCachedVersions* table = &extras->ModelVersions();
    if (venues) venues->VenueCollection().EnableVersionCaching(table, VersionedCloudModel::Venues);
    store->Items().EnableVersionCaching(table, VersionedCloudModel::Products);
    if (apiOwner == APIOwner::Server) return;
    store->GemToCoinConversionsObject().EnableVersionCaching(table, VersionedCloudModel::GemToCoinTable);
    if (seasonService) {
        seasonService->AllSeasons().EnableVersionCaching(table, VersionedCloudModel::Seasons);
        seasonService->Ranks().EnableVersionCaching(table, VersionedCloudModel::RankStructure);
    }
    if (packages) packages->PackagesObject().EnableVersionCaching(table, VersionedCloudModel::Packages);
    if (levelService) levelService->Levels().EnableVersionCaching(table, VersionedCloudModel::Levels);
    if (reports) reports->reportTypes().EnableVersionCaching(table, VersionedCloudModel::ReportTypes);
}

void CloudService::ResetServices() {
    if (clubhalls) clubhalls->ResetAccountSpecificData();
    if (friends) friends->ResetAccountSpecificData();
    if (messages) messages->ResetAccountSpecificData();
    if (missionService) missionService->ResetAccountSpecificData();
    if (announcements) announcements->ResetAccountSpecificData();
    if (leaderboards) leaderboards->ResetAccountSpecifiedData();
}

void CloudService::FetchConstantsNow(std::function<void()> afterFetch) {
    if (!extras) {
        afterFetch();
        return;
    }
    extras->Constants().Fetch([afterFetch](const auto&) { afterFetch(); }, FetchStyle::FetchNow);
}

ICloudCachedObject* CloudService::ModelVersionsObject() {
    return extras ? &extras->ModelVersions() : nullptr;
}

CloudCachedObjectImportanceList CloudService::MakeCloudCachedObjectList(bool serverObjectsOnly) {
    CloudCachedObjectImportanceList list;
    if (extras) list.Add(extras->Constants(), true);
    if (venues) list.Add(venues->VenueCollection(), true);
    if (store) list.Add(store->Items(), true);
    if (serverObjectsOnly) return list;
    if (clubhalls) {
        list.Add(clubhalls->Roles(), true);
        list.Add(clubhalls->PendingMembers(), true);
    }
    if (levelService) list.Add(levelService->Levels(), true);
    if (packages) list.Add(packages->PackagesObject(), true);
    if (seasonService) {
        list.Add(seasonService->AllSeasons(), false);
        list.Add(seasonService->Ranks(), false);
    }
    return list;
}

}  // namespace oudiro
