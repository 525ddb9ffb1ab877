/*
 * Plugs the Trix parts into the cloud service root: a venue service typed with TrixVenue and, when
 * the services are initialized, the mission condition types.
 */
#include "trixeconomy/TrixEconomyPlugin.h"

#include "cloud/economy/VenueService.h"
#include "trixeconomy/TrixMissionConditions.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {

std::shared_ptr<IVenueService> TrixEconomyPlugin::MakeVenueService(TrixCloudService& root) {
    return std::make_shared<VenueService<TrixVenue>>(root, root.EconomyAccount(), root.autoFetchVenueWinners);
}

void TrixEconomyPlugin::InitializeServices(TrixCloudService&, CloudServiceSlots&) {
    TrixMissionCondition::RegisterTypes();
}

}  // namespace oudiro
