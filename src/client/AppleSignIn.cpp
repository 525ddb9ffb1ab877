/*
 * Sends an Apple sign-in request and logs how it ended; the callback captures nothing, so it does
 * not depend on who pressed the button.
 */
#include "client/AppleSignIn.h"

#include <nlohmann/json.hpp>

#include "clientplatform/FeltboxDiag.h"
#include "cloud/account/SocialSignIn.h"
#include "engine/EngineLog.h"

namespace oudiro {

void StartAppleSignIn() {
    FeltboxDiag::EnableVerboseLogging = true;
    EngineLog::Log("[AppleSignIn] Logging in...");
    AppleSignIn::GetInstance().RequestSignIn(
        [](const AppleIDCredential* credential, const AppleSignInError* error) {
            // The credential itself (tokens, codes, e-mail) is never written to a log.
            if (credential) {
                EngineLog::Log("[AppleSignIn] Success");
            } else if (error) {
                EngineLog::Log("[AppleSignIn] Error code " + std::to_string(error->code) + ".");
                // The JSON dump escapes line breaks in the message, so the entry stays on one log
                // line.
                EngineLog::Log("[AppleSignIn] " +
                               nlohmann::json{{"code", error->code}, {"message", error->message}}.dump());
            } else {
                // Reached when both pointers are null.
                EngineLog::Log("[AppleSignIn] Unknown error");
            }
        });
}

}  // namespace oudiro
