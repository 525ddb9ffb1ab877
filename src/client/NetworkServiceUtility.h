#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace oudiro {

class FeltboxNetworkService;

// Turns the game-server connection's events into popups and scene changes: a failed connection,
// a disconnect with a reason, and entering the matchmaker scope (which brings up the menu after a
// log-in); records connects and disconnects in the diagnostics log.
class NetworkServiceUtility {
public:
    // The disconnect reasons a server sends.
    static constexpr std::uint8_t ReasonIncompatibleVersion = 1;
    static constexpr std::uint8_t ReasonInvalidCredentials = 2;
    static constexpr std::uint8_t ReasonLoggedInElsewhere = 3;

    // A service-only client (no screens) never changes scene on entering the matchmaker scope.
    static inline bool useThinClient = false;

    // The three hooks of the game's network service, in their order: scope-entry routing, the
    // failure and disconnect popups, the diagnostics records.
    static void AttachShellHooks(FeltboxNetworkService& networkService);
    static void RegisterCallbackHandlers(FeltboxNetworkService& networkService);
    static void Handler_OnConnectFailed(FeltboxNetworkService& networkService);
    static void Handler_OnDisconnected(FeltboxNetworkService& client, std::uint8_t disconnectmsg);
    static void RegisterScopeEntryHandling(FeltboxNetworkService& networkService);
    static void EnableDiagnostics(FeltboxNetworkService& networkService);
    // The routing run each time the client enters the matchmaker scope.
    static void OnEnterMatchmakerScope(FeltboxNetworkService& networkService);
    // The client's version sent to the server: the latest of the shared configuration's list.
    static std::string ClientVersion();
};

// Asks the game server every 5 s, while the matchmaker scope is active, for the online status of
// the player's friends (and of the Clubhall's members), for the screens that show them.
class FeltboxNetworkUtility {
public:
    static constexpr double PollInterval = 5.0;
    // Runs as a routine of the executor, so it ends when the executor is disabled or destroyed.
    static RoutineHandle GetPlayerStatusesPeriodically(Component& executor, bool friends,
                                                       bool clubhallMembers);
};

}  // namespace oudiro
