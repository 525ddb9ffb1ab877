#pragma once

// The records the administrators' dashboard answers with, each in its own wire order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "encoding/DateTime.h"
#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"

namespace oudiro {

struct NetworkScopeStats {
    std::int32_t numUsedScopes = 0;

    void Serialize(ISignalWriter& writer) const;
    void Deserialize(ISignalReader& reader);
};

// Counts held in 16 bits; larger counts wrap.
struct GeneralStats {
    std::uint16_t totalPeers = 0;
    std::uint16_t inGamePeers = 0;
    std::uint16_t matchmakingPeers = 0;
    std::uint16_t runningMatches = 0;

    void Serialize(ISignalWriter& writer) const;
    void Deserialize(ISignalReader& reader);
};

namespace ServerDashboard {

// One running match as the dashboard lists it. startedAt is the zero date until the match starts.
struct Match {
    std::int32_t seed = 0;
    std::vector<std::int32_t> playerIDs;
    float progress = 0;
    DateTime startedAt;

    void Serialize(ISignalWriter& writer) const;
    void Deserialize(ISignalReader& reader);
};

// Where the redirect sends players; Unset (no host, port 0) while it is off.
struct HostAddress {
    std::string hostName;
    std::int32_t port = 0;

    static HostAddress Unset() { return {}; }

    // "host:port"
    std::string ToString() const;
    // "host:port", or `unsetText` for the unset address.
    std::string ToString(const std::string& unsetText) const;

    void Serialize(ISignalWriter& writer) const;
    void Deserialize(ISignalReader& reader);

    friend bool operator==(const HostAddress&, const HostAddress&) = default;
};

}  // namespace ServerDashboard

// Wire: uint16 count, then each match.
struct MatchList {
    std::vector<ServerDashboard::Match> matches;

    void Serialize(ISignalWriter& writer) const;
    void Deserialize(ISignalReader& reader);
};

// Which match the dashboard looks for; nothing of it travels.
struct FindMatchFilter {
    std::optional<std::int32_t> seed;
    std::optional<std::int32_t> minPlayers;
    std::optional<std::int32_t> maxPlayers;

    bool Filter(std::int32_t gameSeed, std::int32_t playerCount) const;

    void Serialize(ISignalWriter&) const {}
    void Deserialize(ISignalReader&) {}
};

}  // namespace oudiro

template <>
struct std::hash<oudiro::ServerDashboard::HostAddress> {
    std::size_t operator()(const oudiro::ServerDashboard::HostAddress& a) const noexcept {
        const auto port = static_cast<std::size_t>(static_cast<std::uint32_t>(a.port));
        if (a.hostName.empty()) return port;
        return (std::hash<std::string>{}(a.hostName) * 397) ^ port;
    }
};
