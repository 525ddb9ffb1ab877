#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "cloud/records/IDevice.h"
#include "cloud/records/RecordLayer.h"
#include "encoding/DateTime.h"

namespace oudiro {

// The interfaces' operations over the records' members (IAccount.h says why they sit below the
// records).
template <class R>
class DeviceOperations : public IDevice {
public:
    std::string pushToken() const override { return Self().pushToken; }
    void pushToken(std::string value) override { static_cast<R&>(*this).pushToken = std::move(value); }
    std::string name() const override { return Self().name; }
    std::string uniqueID() const override { return Self().uniqueID; }
    std::string pushChannel() const override { return Self().pushChannel; }
    std::string model() const override { return Self().model; }
    std::string type() const override { return Self().type; }
    std::string resolution() const override { return Self().resolution; }
    int32_t numberOfButtons() const override { return Self().numberOfButtons; }
    DateTime lastUsed() const override { return Self().lastUsed; }
    std::string url() const override { return Self().url; }
    std::string operatingSystem() const override { return Self().operatingSystem; }
    DateTime createdAt() const override { return Self().createdAt; }
    DateTime updatedAt() const override { return Self().updatedAt; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

template <class R>
class EndpointOperations : public IEndpoint {
public:
    std::string endpointUrl() const override { return Self().endpointUrl; }
    std::string deviceUrl() const override { return Self().deviceUrl; }
    std::string arn() const override { return Self().arn; }
    std::string status() const override { return Self().status; }
    DateTime dateModified() const override { return Self().dateModified; }
    std::string errors() const override { return Self().errors; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

template <class R>
class CloudModelVersionsOperations : public ICloudModelVersions {
public:
    int32_t version_Venues() const override { return Self().version_Venues; }
    int32_t version_Products() const override { return Self().version_Products; }
    int32_t version_Challenges() const override { return Self().version_Challenges; }
    int32_t version_ReportTypes() const override { return Self().version_ReportTypes; }
    int32_t version_Packages() const override { return Self().version_Packages; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// One registered device of an account; posted whole at registration, so unset members travel as
// null texts and minimum dates.
struct Device : public DeviceOperations<Device> {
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
struct Endpoint : public EndpointOperations<Endpoint> {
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
struct Constants : public CloudModelVersionsOperations<Constants> {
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
