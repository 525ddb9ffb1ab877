/*
 * Translates the server's configuration assets to and from JSON and enters their classes in the
 * type registry. Reading is lenient: a member that is missing or of the wrong type leaves the
 * value already there, so defaults survive an incomplete file. The rank ladder is the exception,
 * since it is taken whole or not at all. Registration pairs each JSON field name with a class
 * member, and the codecs here handle the members that have a structure of their own.
 */
#include "gameserver/ServerConfigs.h"

#include <algorithm>

#include "ai/assets/TrixSharedConfig.h"
#include "engine/EngineLog.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TypeRegistry.h"

namespace oudiro {

namespace {
// The branch is chosen at compile time from the type of `out`. A type without a branch still
// compiles but is never read, so a settings member of a new type needs a branch here.
template <class V>
void ReadMember(const nlohmann::json& j, const char* key, V& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<V, float>) {
        // Whole numbers are accepted too, so 30 is read as 30.0.
        if (it->is_number()) out = it->get<float>();
    } else if constexpr (std::is_same_v<V, std::int32_t>) {
        // A fraction such as 2.5 is not an integer in JSON terms and is passed over, not rounded.
        if (it->is_number_integer()) {
            auto v = it->get<std::int64_t>();
            // The value is read in 64 bits so that the range can be tested before narrowing:
            // 3000000000 is above 2147483647 and leaves the old value in place.
            if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<std::int32_t>(v);
        }
    } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
        if (!it->is_array()) return;
        // The list is built aside and then replaces the old one whole: ["a", 3, "b"] gives "a" and
        // "b", and an array without strings gives an empty list.
        std::vector<std::string> texts;
        for (const auto& e : *it)
            if (e.is_string()) texts.push_back(e.get<std::string>());
        out = std::move(texts);
    }
}
}  // namespace

void to_json(nlohmann::json& j, const MatchmakerSettings& s) {
    // These keys must stay the same as those in from_json, or a written record would not read
    // back.
    j = nlohmann::json{{"minimumMatchmakerPlayers", s.minimumMatchmakerPlayers},
                       {"matchmakingOrder", s.matchmakingOrder},
                       {"minimumPlayerLevel", s.minimumPlayerLevel},
                       {"maxPlayerWaitTime", s.maxPlayerWaitTime},
                       {"matchmakerTimeout", s.matchmakerTimeout},
                       {"minimumPlayersPerMatch", s.minimumPlayersPerMatch},
                       {"maximumPlayersPerMatch", s.maximumPlayersPerMatch}};
}

// Through j.get the record starts default-constructed, so absent keys end as defaults; called on a
// filled record, it keeps that record's values for them.
void from_json(const nlohmann::json& j, MatchmakerSettings& s) {
    if (!j.is_object()) return;
    ReadMember(j, "minimumMatchmakerPlayers", s.minimumMatchmakerPlayers);
    ReadMember(j, "matchmakingOrder", s.matchmakingOrder);
    ReadMember(j, "minimumPlayerLevel", s.minimumPlayerLevel);
    ReadMember(j, "maxPlayerWaitTime", s.maxPlayerWaitTime);
    ReadMember(j, "matchmakerTimeout", s.matchmakerTimeout);
    ReadMember(j, "minimumPlayersPerMatch", s.minimumPlayersPerMatch);
    ReadMember(j, "maximumPlayersPerMatch", s.maximumPlayersPerMatch);
}

nlohmann::json FieldCodec<VersionControl>::Write(const VersionControl& v, WriteContext&) {
    // Made an array explicitly, so that an empty version list is written as [] and not as null,
    // which Read would pass over.
    nlohmann::json versions = nlohmann::json::array();
    for (const auto& e : v.versions)
        versions.push_back({{"number", e.number}, {"isRequired", e.isRequired}, {"changes", e.changes}});
    return {{"versions", versions}, {"BuildNumber", v.BuildNumber}, {"LastBuildTime", v.LastBuildTime}};
}

void FieldCodec<VersionControl>::Read(VersionControl& v, const nlohmann::json& j, ReadContext&) {
    if (!j.is_object()) return;
    if (auto it = j.find("versions"); it != j.end() && it->is_array()) {
        // The old list is dropped only once an array is known to replace it; without one, the
        // present versions stay.
        v.versions.clear();
        for (const auto& e : *it) {
            // Entries that are not objects are dropped, but an object with no usable member still
            // adds a version with default values.
            if (!e.is_object()) continue;
            VersionControl::Version version;
            if (auto n = e.find("number"); n != e.end() && n->is_string())
                version.number = n->get<std::string>();
            if (auto r = e.find("isRequired"); r != e.end() && r->is_boolean())
                version.isRequired = r->get<bool>();
            if (auto c = e.find("changes"); c != e.end() && c->is_string())
                version.changes = c->get<std::string>();
            v.versions.push_back(std::move(version));
        }
    }
    if (auto b = j.find("BuildNumber"); b != j.end() && b->is_number_integer())
        v.BuildNumber = b->get<std::int32_t>();
    if (auto t = j.find("LastBuildTime"); t != j.end() && t->is_number_integer())
        v.LastBuildTime = t->get<std::int64_t>();
}

nlohmann::json FieldCodec<std::optional<LegacyRankStructure>>::Write(
    const std::optional<LegacyRankStructure>& v, WriteContext&) {
    // No ladder is written as null, which Read turns back into no ladder.
    if (!v) return nullptr;
    nlohmann::json ranks = nlohmann::json::array();
    for (const auto& r : v->ranks())
        ranks.push_back({{"starsRequired", r.starsRequired}, {"sprite", r.sprite}});
    return {{"ranks", ranks}, {"winRewards", v->winRewards()}};
}

void FieldCodec<std::optional<LegacyRankStructure>>::Read(std::optional<LegacyRankStructure>& v,
                                                          const nlohmann::json& j, ReadContext& ctx) {
    // Emptied first, so a ladder from an earlier read does not outlive a null or a refused one.
    v.reset();
    if (j.is_null()) return;
    std::string error;
    v = LegacyRankStructure::FromJson(j, &error);
    // A refusal is only logged, with the reason and the source it came from; the value stays empty
    // and the read returns normally.
    if (!v) EngineLog::Warning(error + " in " + ctx.source);
}

void RegisterServerConfigTypes() {
    auto& registry = TypeRegistry::Instance();
    // The three classes are registered together, so finding ServerConfig stands for all of them
    // and a repeated call does nothing.
    if (registry.Of<ServerConfig>()) return;
    // The quoted names are what the authored files use. A C++ member can be renamed freely, but
    // changing a quoted name cuts off the files that carry it.
    registry.Register<SharedConfig, Component>("oudiro.SharedConfig")
        .Field("versionControl", &SharedConfig::versionControl)
        .Field("rankConfig", &SharedConfig::rankConfig);
    registry.Register<ServerConfig, Component>("oudiro.ServerConfig")
        .Field("sharedConfig", &ServerConfig::sharedConfig)
        .Field("matchLogType", &ServerConfig::matchLogType)
        .Field("destroyStaleMatchesAfterSeconds", &ServerConfig::destroyStaleMatchesAfterSeconds)
        .Field("sitOutPlayersAfterTimeouts", &ServerConfig::sitOutPlayersAfterTimeouts)
        .Field("allowRejoinAfterLeave", &ServerConfig::allowRejoinAfterLeave)
        .Field("updateCloudObjectsEverySeconds", &ServerConfig::updateCloudObjectsEverySeconds)
        .Field("preStartMatchWaitTime", &ServerConfig::preStartMatchWaitTime)
        .Field("udpConnectionKey", &ServerConfig::udpConnectionKey);
    registry.Register<MatchmakerConfig, Component>("oudiro.MatchmakerConfig")
        .Field("sharedConfig", &MatchmakerConfig::sharedConfig)
        .Field("settings", &MatchmakerConfig::settings)
        .Field("useDynamicSettings", &MatchmakerConfig::useDynamicSettings);
}

// Beside the shared configuration's type, so the Trix configuration's reader needs no link to it.
const LegacyRankStructure* TrixSharedConfig::RankStructure() {
    AssetCache* cache = AssetCache::Global();
    SharedConfig* shared = cache ? cache->GetAsset<SharedConfig>(true) : nullptr;
    // Null when there is no global cache, no shared configuration or no ladder in it. Otherwise
    // the pointer leads into the asset's own optional, so the caller must not delete it or use it
    // after that asset is gone or its ladder is read again.
    return shared && shared->rankConfig ? &*shared->rankConfig : nullptr;
}

}  // namespace oudiro
