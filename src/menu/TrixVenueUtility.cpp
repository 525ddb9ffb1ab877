/*
 * Answers the menu's questions about venues, the matchmaker and the player by asking the
 * registered services on each call, keeping no state of its own. Venue lookups read the cloud's
 * cached collection, then filter it or choose by coin cost and level. A missing service,
 * collection or profile gives an empty list, null or zero instead of an error. The longest
 * GetHighestPlayableVenue narrows the list and hands on to the shorter overloads, which add the
 * player's level and choose.
 */
#include "menu/TrixVenueUtility.h"

#include <algorithm>

#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/economy/VenueService.h"
#include "netclient/FeltboxNetworkService.h"

namespace oudiro {

std::shared_ptr<TrixVenue> TrixVenueUtility::GetHighestPlayableVenue(const TrixVenueList& venues,
                                                                     TrixGameStyle gameStyle,
                                                                     TeamMode teamMode, bool isRanked) {
    TrixVenueList kept;
    for (const auto& v : venues) {
        if (!v) continue;
        if (v->settings().options->GetGameStyle() != gameStyle) continue;
        if (v->isRanked() != isRanked) continue;
        // The mode is reduced to a bool, so any mode other than Team matches the venues without
        // team selection.
        if (v->teamSelectionEnabled() != (teamMode == TeamMode::Team)) continue;
        kept.push_back(v);
    }
    return GetHighestPlayableVenue(kept);
}

std::shared_ptr<TrixVenue> TrixVenueUtility::GetHighestPlayableVenue(const TrixVenueList& venues) {
    // Without a profile the level is 0, so a venue that requires level 1 or more is out of reach.
    return GetHighestPlayableVenue(venues, PlayerLevel());
}

std::shared_ptr<TrixVenue> TrixVenueUtility::GetHighestPlayableVenue(const TrixVenueList& venues,
                                                                     int playerLevel) {
    TrixVenueList sorted;
    for (const auto& v : venues)
        if (v) sorted.push_back(v);
    // Sorts a copy, so the caller's order is untouched; stability keeps list order among equal
    // costs. Take costs 100, 500, 500 with levels 1, 5, 9: at level 6 the first 500 venue is
    // returned, at level 3 the 100 one.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->costInCoins() > b->costInCoins(); });
    for (const auto& v : sorted)
        if (v->levelRequired() <= playerLevel) return v;
    return nullptr;
}

namespace {

IVenueService* VenueServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? cloud->Venues() : nullptr;
}

}  // namespace

TrixVenueList TrixVenueUtility::StandardVenues() {
    TrixVenueList out;
    IVenueService* service = VenueServiceOrNull();
    if (!service) return out;
    auto collection = service->VenueCollection().value();
    if (!collection) return out;
    // The cast gives null both for null entries and for venues of another type, so one test skips
    // both.
    for (const auto& v : collection->GetStandardVenues())
        if (auto trix = std::dynamic_pointer_cast<TrixVenue>(v)) out.push_back(trix);
    return out;
}

std::shared_ptr<TrixVenue> TrixVenueUtility::FindVenue(int venueID) {
    IVenueService* service = VenueServiceOrNull();
    if (!service) return nullptr;
    auto collection = service->VenueCollection().value();
    if (!collection) return nullptr;
    // The first match on id ends the search, and it still yields null if that venue is not a
    // TrixVenue.
    for (const auto& v : collection->GetAllVenues())
        if (v && v->id() == venueID) return std::dynamic_pointer_cast<TrixVenue>(v);
    return nullptr;
}

std::shared_ptr<ClientMatchmakerScope> TrixVenueUtility::Matchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope() : nullptr;
}

int TrixVenueUtility::PlayerLevel() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    return profile ? profile->level() : 0;
}

int TrixVenueUtility::PlayerCoins() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    // The && binds tighter than the conditional, so profile and balance are both tested before
    // coins is read.
    return profile && profile->balance ? profile->balance->coins : 0;
}

}  // namespace oudiro
