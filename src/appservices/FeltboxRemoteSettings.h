#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "appservices/UserAttributes.h"
#include "engine/Event.h"
#include "runtime/Task.h"

namespace oudiro {

// Values the operators change without a release: the transport stack, the reload pause, automatic
// announcements, the card shine and the maintenance switch. Each read asks the platform services
// (PlatformServicesInitializer) for the fetched value of its key and falls back to the default.
//
//   if (FeltboxRemoteSettings::enableMaintenanceMode()) ShowMaintenance();
class FeltboxRemoteSettings {
public:
    static constexpr const char* UseTcpStackKey = "useTcpStack";
    static constexpr const char* ReloadTimeoutInMinutesKey = "reloadTimeoutInMinutes";
    static constexpr const char* AutoShowAnnouncementsKey = "autoShowAnnouncements";
    static constexpr const char* CardShineWidthKey = "cardShineWidth";
    static constexpr const char* CardShineSpeedKey = "cardShineSpeed";
    static constexpr const char* EnableMaintenanceModeKey = "enableMaintenanceMode";
    static constexpr const char* ServerTlsPinKey = "serverTlsPin";
    static constexpr const char* ServerUdpKeyKey = "serverUdpKey";

    // true: the TCP transport; false: the UDP one. Default true.
    static bool useTcpNetworkStack();
    // Default 20.
    static int32_t reloadTimeoutInMinutes();
    // Default false.
    static bool AutoShowAnnouncements();
    // Default 20.
    static float CardShineWidth();
    // Default 20.
    static float CardShineSpeed();
    // The game server's pinned keys (the SHA-256 of its TLS public key, its X25519 UDP public key, in
    // hex); empty when not set, and the build's pins stay.
    static std::string serverTlsPin();
    static std::string serverUdpKey();
    // The forced state when one is set, else the remote value (default false).
    static bool enableMaintenanceMode();

    // An empty state unsets the forcing.
    static void ForceMaintenanceModeState(std::optional<bool> state);

    // Waits for the platform services, then fetches with all user attributes 0; fails when either step fails.
    static std::shared_ptr<Task<bool>> FetchBareConfigsAsync();
    // Returns at once; then waits for the platform services, signs in anonymously when needed,
    // subscribes the fetch-completed handler exactly once, sets the user id and starts a personalised fetch.
    // A failing step is written to the engine log as an exception.
    static void Initialize(int32_t userId, UserType userType, int32_t avatar, int32_t level, int32_t rank);

    // Raised after every fetch that completes once Initialize has run.
    static Event<>& Updated();
};

}  // namespace oudiro
