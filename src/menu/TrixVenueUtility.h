#pragma once

#include <memory>
#include <vector>

#include "appservices/TeamMode.h"
#include "trix/rules/TrixGameStyle.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {

class ClientMatchmakerScope;

using TrixVenueList = std::vector<std::shared_ptr<TrixVenue>>;

// Venue choices of the menu's multiplayer pages.
class TrixVenueUtility {
public:
    // The costliest venue of the style, team mode and kind within the player's level.
    static std::shared_ptr<TrixVenue> GetHighestPlayableVenue(const TrixVenueList& venues,
                                                              TrixGameStyle gameStyle, TeamMode teamMode,
                                                              bool isRanked);
    // The costliest venue (by coin cost, equal costs in list order) within the player's level.
    static std::shared_ptr<TrixVenue> GetHighestPlayableVenue(const TrixVenueList& venues);
    // The same with the level given.
    static std::shared_ptr<TrixVenue> GetHighestPlayableVenue(const TrixVenueList& venues, int playerLevel);
    // The standard venues of the cached venue collection that are Trix venues, in order.
    static TrixVenueList StandardVenues();
    // The venue of an id among all cached venues; null when unknown.
    static std::shared_ptr<TrixVenue> FindVenue(int venueID);
    // The client's matchmaker scope; null without a network service.
    static std::shared_ptr<ClientMatchmakerScope> Matchmaker();
    // The current profile's level; 0 without a profile.
    static int PlayerLevel();
    // The current profile's coins; 0 without a profile or balance.
    static int PlayerCoins();
};

}  // namespace oudiro
