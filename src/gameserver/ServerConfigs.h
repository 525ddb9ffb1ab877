#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appservices/LegacyRankStructure.h"
#include "appservices/VersionControl.h"
#include "cloud/records/DeviceRecords.h"
#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

class TypeRegistry;

enum class MatchLogType : std::int32_t { None = 0, ErroredMatches = 1, AllMatches = 2 };

// The matchmaker settings as the asset and the server constants write them, by field name.
void to_json(nlohmann::json& j, const MatchmakerSettings& s);
// Members of the wrong type are passed over (the default stays).
void from_json(const nlohmann::json& j, MatchmakerSettings& s);

// Configuration shared by client and server: the version list and the star-rank ladder (seen as
// IRankConfig by the screens; none when the asset names no valid ladder).
class SharedConfig : public Component {
public:
    VersionControl versionControl;
    std::optional<LegacyRankStructure> rankConfig;
};

// The game server's configuration asset.
class ServerConfig : public Component {
public:
    WeakRef<SharedConfig> sharedConfig;
    MatchLogType matchLogType = MatchLogType::None;
    std::int32_t destroyStaleMatchesAfterSeconds = 300;
    std::int32_t sitOutPlayersAfterTimeouts = 1;
    bool allowRejoinAfterLeave = false;
    float updateCloudObjectsEverySeconds = 600;
    float preStartMatchWaitTime = 30;
    // The UDP transport's connection key, a setting shared with the clients (not a secret: every
    // client carries it).
    std::string udpConnectionKey;
};

// The matchmaker service's configuration asset.
class MatchmakerConfig : public Component {
public:
    WeakRef<SharedConfig> sharedConfig;
    MatchmakerSettings settings;
    bool useDynamicSettings = true;
};

template <>
struct FieldCodec<VersionControl> {
    static nlohmann::json Write(const VersionControl& v, WriteContext&);
    static void Read(VersionControl& v, const nlohmann::json& j, ReadContext&);
};

// {"ranks": [{"starsRequired": 10, "sprite": "…"}, …], "winRewards": [10, 0, -5, -10]}; a ladder the
// rules refuse is left out with a warning.
template <>
struct FieldCodec<std::optional<LegacyRankStructure>> {
    static nlohmann::json Write(const std::optional<LegacyRankStructure>& v, WriteContext&);
    static void Read(std::optional<LegacyRankStructure>& v, const nlohmann::json& j, ReadContext& ctx);
};

template <>
struct FieldCodec<MatchmakerSettings> {
    static nlohmann::json Write(const MatchmakerSettings& v, WriteContext&) { return v; }
    static void Read(MatchmakerSettings& v, const nlohmann::json& j, ReadContext&) {
        if (j.is_object()) v = j.get<MatchmakerSettings>();
    }
};

// Enters the three asset classes in the type registry (once), under "oudiro.SharedConfig" and so on,
// so that their authored JSON files under data/server/ can be read. Only registered classes can be
// made from a file.
void RegisterServerConfigTypes();

}  // namespace oudiro
