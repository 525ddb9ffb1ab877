/*
 * Assembles the game's cloud root on top of CloudService. Start-up runs in layers: the base
 * services, the client's progression services, the plug-ins' changes to the slots, then the free
 * items, the legacy services and a last plug-in hook. The slots are references to the root's own
 * pointers, so a plug-in replaces a service by assigning to one. Log-out and the list of cached
 * objects follow the same pattern, with the base first and the plug-ins after it.
 */
#include "cloud/account/TrixCloudService.h"

#include "appservices/Preferences.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/progression/ChallengeService.h"
#include "cloud/progression/LevelService.h"
#include "cloud/progression/MissionService.h"
#include "cloud/progression/SeasonService.h"

namespace oudiro {

TrixCloudService::TrixCloudService(std::shared_ptr<IHttpClient> httpClient, std::shared_ptr<IDeviceInfo> info)
    : CloudService(std::move(httpClient), ProfileType::Of<TrixProfile>(), std::move(info)) {}

// The services below hold the base's account adapters by reference.
TrixCloudService::~TrixCloudService() {
    // The mission, season, level and mini game pointers belong to the base class and would
    // otherwise live on into its destructor. A reset drops only the root's share, so nobody else
    // should hold these services longer than the root.
    challenges.reset();
    miniGameService.reset();
    levelService.reset();
    seasonService.reset();
    missionService.reset();
    legacyMissions.reset();
    plugins.clear();
}

// The values are matched to the fields of CloudServiceSlots by position, so both lists must keep
// the same order. The result must not outlive the root.
CloudServiceSlots TrixCloudService::Slots() {
    return {venues,        clubhalls,    friends,       leaderboards,     announcements,
            messages,      storeService, iapService,    inHouseAdService, missionService,
            seasonService, levelService, reportService, miniGameService};
}

// Ids count within their type: 0 is a character, a background and a card back, so only type and id
// together name an item. Gaps are allowed, as with backgrounds 0 and 2.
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

std::shared_ptr<IVenueService> TrixCloudService::MakeVenueService() {
    // The first plug-in that returns a service wins and later ones are not asked, so the order of
    // AddPlugin decides.
    for (const auto& plugin : plugins)
        if (auto made = plugin->MakeVenueService(*this)) return made;
    return CloudService::MakeVenueService();
}

void TrixCloudService::InitializeProgression() {
    // Like the rest of the player's own services, only a client has them.
    if (apiOwner == APIOwner::Server) return;
    // Each slot is filled only while empty, so a service already in place survives a repeated
    // call.
    if (!missionService) missionService = std::make_shared<oudiro::MissionService>(*this, CurrentAccount());
    if (!seasonService) seasonService = std::make_shared<oudiro::SeasonService>(*this, CurrentAccount());
    if (!levelService) {
        // The limit is looked up on every call, not stored, so constants that arrive later take
        // effect. Until then it is 0.
        levelService = std::make_shared<oudiro::LevelService>(*this, CurrentAccount(), [this]() -> int32_t {
            auto constants = Extras() ? Extras()->Constants().value() : nullptr;
            return constants ? constants->maxXP : 0;
        });
    }
    if (!miniGameService)
        miniGameService = std::make_shared<oudiro::MiniGameService>(*this, CurrentAccount());
    if (!challenges) challenges = std::make_shared<ChallengeService>(*this, CurrentAccount());
}

void TrixCloudService::InitializeServices() {
    iapIdFormat = IapIdPattern;
    CloudService::InitializeServices();
    // Runs before the plug-ins so that they find these slots filled and can still replace them.
    InitializeProgression();
    auto slots = Slots();
    for (const auto& plugin : plugins) plugin->InitializeServices(*this, slots);
    const auto freeItems = GetFreeItems();
    StoreItems owned;
    // The store takes shared pointers, so each item is copied for it; the plug-ins get the plain
    // list.
    for (const auto& item : freeItems) owned.push_back(std::make_shared<StoreItem>(item));
    Store()->SetFreeItems(std::move(owned));
    for (const auto& plugin : plugins) plugin->SetFreeItems(freeItems);
    AccountService()->LegacyProfileConverter = &TrixLegacyProfileConverter::Convert;
    // The qualifier is needed because the member function LegacyMissionService() hides the class
    // name here. Unlike the progression services, this one is made on a server too.
    if (!legacyMissions)
        legacyMissions = std::make_shared<oudiro::LegacyMissionService>(*this, EconomyAccount());
    if (apiOwner != APIOwner::Server) {
        // Comes after the plug-ins had the slots, so the switch reaches the service they may have
        // put there.
        if (friends) friends->useLegacyFriends(true);
        if (iapService) iapService->useLegacyPackages(true);
    }
    for (const auto& plugin : plugins) plugin->FinishInitialize(*this);
}

void TrixCloudService::SetServiceVersioning() {
    CloudService::SetServiceVersioning();
    for (const auto& plugin : plugins) plugin->SetServiceVersioning(Extras()->ModelVersions());
}

void TrixCloudService::ResetServices() {
    CloudService::ResetServices();
    for (const auto& plugin : plugins) plugin->ResetServices();
    auto& preferences = Preferences::Instance();
    // These times belong to the player who logs out; left in place, they would hold back the next
    // account's rewards.
    preferences.nextDailyRewardAvailableAt.reset();
    preferences.nextVideoRewardAvailableAt.reset();
    preferences.Save();
    // Either may be missing: the legacy missions before start-up, the challenges on a server.
    if (legacyMissions) legacyMissions->ResetAccountSpecificData();
    if (challenges) challenges->ResetAccountSpecificData();
    for (const auto& plugin : plugins) plugin->ResetAfterPreferences();
}

CloudCachedObjectImportanceList TrixCloudService::MakeCloudCachedObjectList(bool serverObjectsOnly) {
    CloudCachedObjectImportanceList list = CloudService::MakeCloudCachedObjectList(serverObjectsOnly);
    for (const auto& plugin : plugins) plugin->AddCachedObjects(list, serverObjectsOnly);
    return list;
}

}  // namespace oudiro
