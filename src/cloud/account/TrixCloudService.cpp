#include "cloud/account/TrixCloudService.h"

#include "appservices/Preferences.h"
#include "cloud/account/TrixProfile.h"

namespace oudiro {

TrixCloudService::TrixCloudService(std::shared_ptr<IHttpClient> httpClient, std::shared_ptr<IDeviceInfo> info)
    : CloudServiceRoot(std::move(httpClient)), deviceInfo(std::move(info)) {}

CloudServiceSlots TrixCloudService::Slots() {
    return {venues,        clubhalls,    friends,      leaderboards,     announcements,
            messages,      storeService, iapService,   inHouseAdService, missionService,
            seasonService, levelService, reportService};
}

std::vector<StoreItem> TrixCloudService::GetFreeItems() {
    return {
        StoreItem(ItemType::Character, 0, "Samir", true),
        StoreItem(ItemType::Character, 1, "Nour", true),
        StoreItem(ItemType::Background, 0, "Default", true),
        StoreItem(ItemType::Background, 2, "Dark Pattern", true),
        StoreItem(ItemType::CardBack, 0, "Clubhall Labs", true),
        StoreItem(ItemType::CardBack, 1, "Standard Red", true),
        StoreItem(ItemType::CardBack, 2, "Standard Blue", true),
    };
}

void TrixCloudService::InitializeServices() {
    iapIdFormat = IapIdPattern;
    // The same objects across re-enables: a new log-in reuses the services.
    if (!accountService)
        accountService = std::make_shared<oudiro::AccountService>(*this, ProfileType::Of<TrixProfile>());
    account = accountService;
    if (!extras) extras = std::make_shared<oudiro::ExtrasService>(*this);
    extrasService = extras;
    if (apiOwner != APIOwner::Server) {
        if (!device) device = std::make_shared<DeviceService>(*this, deviceInfo);
    } else {
        device.reset();
    }
    auto slots = Slots();
    for (const auto& plugin : plugins) plugin->InitializeServices(*this, slots);
    const auto freeItems = GetFreeItems();
    for (const auto& plugin : plugins) plugin->SetFreeItems(freeItems);
    accountService->LegacyProfileConverter = &TrixLegacyProfileConverter::Convert;
    for (const auto& plugin : plugins) plugin->FinishInitialize(*this);
}

void TrixCloudService::SetServiceVersioning() {
    for (const auto& plugin : plugins) plugin->SetServiceVersioning(extras->ModelVersions());
}

void TrixCloudService::ResetServices() {
    for (const auto& plugin : plugins) plugin->ResetServices();
    auto& preferences = Preferences::Instance();
    preferences.nextDailyRewardAvailableAt.reset();
    preferences.nextVideoRewardAvailableAt.reset();
    preferences.Save();
    for (const auto& plugin : plugins) plugin->ResetAfterPreferences();
}

void TrixCloudService::FetchConstantsNow(std::function<void()> afterFetch) {
    if (!extras) {
        afterFetch();
        return;
    }
    extras->Constants().Fetch([afterFetch](const auto&) { afterFetch(); }, FetchStyle::FetchNow);
}

ICloudCachedObject* TrixCloudService::ModelVersionsObject() {
    return extras ? &extras->ModelVersions() : nullptr;
}

CloudCachedObjectImportanceList TrixCloudService::MakeCloudCachedObjectList(bool serverObjectsOnly) {
    CloudCachedObjectImportanceList list;
    if (extras) list.Add(extras->Constants(), true);
    for (const auto& plugin : plugins) plugin->AddCachedObjects(list, serverObjectsOnly);
    return list;
}

}  // namespace oudiro
