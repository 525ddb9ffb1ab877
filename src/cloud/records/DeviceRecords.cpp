#include "cloud/records/DeviceRecords.h"

#include <algorithm>

#include "engine/Engine.h"

namespace oudiro {

std::string Device::uniqueDeviceID() {
    return Engine::Current().DeviceUniqueIdentifier();
}

const RecordTable<Device>& Device::Fields() {
    using D = Device;
    static const auto table = RecordTable<D>()
                                  .Member("d_token", &D::pushToken)
                                  .Member("name", &D::name)
                                  .Member("did", &D::uniqueID)
                                  .Member("n_channel", &D::pushChannel)
                                  .Member("model", &D::model)
                                  .Member("type", &D::type)
                                  .Member("resolution", &D::resolution)
                                  .Member("no_buttons", &D::numberOfButtons)
                                  .Member("last_used", &D::lastUsed)
                                  .Member("url", &D::url)
                                  .Member("os", &D::operatingSystem)
                                  .Member("created_at", &D::createdAt)
                                  .Member("updated_at", &D::updatedAt);
    return table;
}

const RecordTable<Endpoint>& Endpoint::Fields() {
    using E = Endpoint;
    static const auto table = RecordTable<E>()
                                  .Member("url", &E::endpointUrl)
                                  .Member("device", &E::deviceUrl)
                                  .Member("arn", &E::arn)
                                  .Member("status", &E::status)
                                  .Member("modified", &E::dateModified)
                                  .Member("errors", &E::errors);
    return table;
}

const RecordTable<Constants>& Constants::Fields() {
    using C = Constants;
    static const auto table = RecordTable<C>()
                                  .Member("USER_DAILY_REWARD_AMOUNT", &C::dailyRewardInCoins)
                                  .Member("USER_DAILY_REWARD_WAITING_HOURS", &C::dailyRewardWaitingHours)
                                  .Member("USER_MAX_XP", &C::maxXP)
                                  .Member("VERSION_PRODUCTS", &C::version_Products)
                                  .Member("VERSION_REPORT_TYPES", &C::version_ReportTypes)
                                  .Member("VERSION_PACKAGES", &C::version_Packages)
                                  .Member("VERSION_CHALLENGES", &C::version_Challenges)
                                  .Member("VERSION_VENUES", &C::version_Venues)
                                  .Member("USER_VIDEO_REWARD_AMOUNT", &C::videoRewardInCoins)
                                  .Member("USER_VIDEO_REWARD_WAITING_MINUTES", &C::videoRewardWaitingMinutes)
                                  .Member("clubhallCostInGems", &C::clubhallCostInGems)
                                  .Member("clubhallPlayerLimit", &C::clubhallPlayerLimit)
                                  .Member("changeUsernameCost", &C::changeUsernameCost)
                                  .Member("missionRegenCostInGems", &C::missionRegenCostInGems);
    return table;
}

std::vector<MatchmakerSortFilter> MatchmakerSettings::MatchmakingSortOrder() const {
    std::vector<MatchmakerSortFilter> out;
    out.reserve(matchmakingOrder.size());
    for (const auto& entry : matchmakingOrder) {
        if (entry == "level" || entry == "xp")
            out.push_back(MatchmakerSortFilter::XP);
        else if (entry == "venue")
            out.push_back(MatchmakerSortFilter::Venue);
        else
            out.push_back(MatchmakerSortFilter::RankScore);
    }
    return out;
}

int32_t MatchmakerSettings::CalculateMaximumPlayersPerMatch(const IVenue& venue) const {
    int32_t cap = maximumPlayersPerMatch == 0 ? 100 : maximumPlayersPerMatch;
    if (cap < 0) return 1;
    return std::min(cap, venue.MaxPlayers());
}

const RecordTable<MatchmakerSettings>& MatchmakerSettings::Fields() {
    using M = MatchmakerSettings;
    static const auto table =
        RecordTable<M>()
            .Member("minimumMatchmakerPlayers", &M::minimumMatchmakerPlayers)
            .Member("matchmakingOrder", &M::matchmakingOrder)
            .Member("minimumPlayerLevel", &M::minimumPlayerLevel)
            .Member("maxPlayerWaitTime", &M::maxPlayerWaitTime)
            .Member("matchmakerTimeout", &M::matchmakerTimeout)
            .Member("minimumPlayersPerMatch", &M::minimumPlayersPerMatch)
            .Member("maximumPlayersPerMatch", &M::maximumPlayersPerMatch)
            .Derived<std::vector<MatchmakerSortFilter>>("MatchmakingSortOrder",
                                                        [](const M& m) { return m.MatchmakingSortOrder(); });
    return table;
}

const RecordTable<ServerConstants>& ServerConstants::Fields() {
    static const auto table =
        RecordTable<ServerConstants>().Member("MATCHMAKER_SETTINGS", &ServerConstants::matchmakerSettings);
    return table;
}

}  // namespace oudiro
