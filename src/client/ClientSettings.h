#pragma once

#include <string>

namespace oudiro {

// Settings of the client that programs and tests set before the service root starts.
struct ClientSettings {
    // The client's version sent to the backend and the game server; the service root takes the
    // latest of the shared configuration's list when that asset is present.
    std::string versionString = "1.0";
    // The stand-in's support-ticket proxy; the player's own token authorises the calls, so no
    // support credential is built into the client.
    std::string supportTicketUrl;
    // The maker's pages the older log-in scene may open (http or https only).
    std::string privacyPolicyUrl;
    std::string usageTermsUrl;

    static ClientSettings& Instance() {
        static ClientSettings settings;
        return settings;
    }
};

}  // namespace oudiro
