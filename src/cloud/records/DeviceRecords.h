#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "cloud/records/RecordLayer.h"
#include "encoding/DateTime.h"

namespace oudiro {

// One registered device of an account; posted whole at registration, so unset members travel as
// null texts and minimum dates.
struct Device {
    static constexpr const char* currentDevicePushChannel = "GCM";
    // The platform's unique device identifier, read anew at each call.
    static std::string uniqueDeviceID();

    std::string pushToken;
    std::string name;
    std::string uniqueID;
    std::string pushChannel;
    std::string model;
    std::string type;
    std::string resolution;
    int32_t numberOfButtons = 0;
    DateTime lastUsed;
    std::string url;
    std::string operatingSystem;
    DateTime createdAt;
    DateTime updatedAt;

    static const RecordTable<Device>& Fields();
};

// A push-notification endpoint of a registered device.
struct Endpoint {
    std::string endpointUrl;
    std::string deviceUrl;
    std::string arn;
    std::string status;
    DateTime dateModified;
    std::string errors;
    static const RecordTable<Endpoint>& Fields();
};

// The application's constants; the four members without a key of their own travel under their
// member names.
struct Constants {
    int32_t dailyRewardInCoins = 0;
    int32_t dailyRewardWaitingHours = 0;
    int32_t maxXP = 0;
    int32_t version_Products = 0;
    int32_t version_ReportTypes = 0;
    int32_t version_Packages = 0;
    int32_t version_Challenges = 0;
    int32_t version_Venues = 0;
    int32_t videoRewardInCoins = 0;
    int32_t videoRewardWaitingMinutes = 0;
    int32_t clubhallCostInGems = 0;
    int32_t clubhallPlayerLimit = 0;
    int32_t changeUsernameCost = 0;
    int32_t missionRegenCostInGems = 0;

    static const RecordTable<Constants>& Fields();
};

// The matchmaker's settings, under their member names; a missing key keeps the default.
enum class MatchmakerSortFilter : int32_t { RankScore = 0, XP = 1, Venue = 2 };

// The matchmaker's tuning record: authored in the server's matchmaker asset and sent in the
// backend's server constants. The defaults are those of a new record.
struct MatchmakerSettings {
    int32_t minimumMatchmakerPlayers = 8;
    std::vector<std::string> matchmakingOrder{"rank", "level", "venue"};
    int32_t minimumPlayerLevel = 0;
    float maxPlayerWaitTime = 8;
    float matchmakerTimeout = 10;
    int32_t minimumPlayersPerMatch = 1;
    int32_t maximumPlayersPerMatch = 0;

    // "rank" RankScore, "xp" or "level" XP, "venue" Venue, anything else RankScore.
    std::vector<MatchmakerSortFilter> MatchmakingSortOrder() const;
    // The cap (0 meaning 100; negative giving 1), at most the venue's seats.
    int32_t CalculateMaximumPlayersPerMatch(const IVenue& venue) const;

    static const RecordTable<MatchmakerSettings>& Fields();
};

// The game server's constants.
struct ServerConstants {
    std::shared_ptr<MatchmakerSettings> matchmakerSettings;
    static const RecordTable<ServerConstants>& Fields();
};

}  // namespace oudiro
