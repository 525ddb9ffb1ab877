/*
 * Maps each event of the authentication scope to one action: entry sends the account's
 * credentials, a clock signal sets NetworkTime, and a failure is only logged.
 */
#include "netclient/ClientAuthScope.h"

#include "appservices/NetworkTime.h"
#include "encoding/DateTime.h"
#include "messaging/WirefoldDebug.h"

namespace oudiro {

void ClientAuthScope::OnEnterScope() {
    if (AutoAuthenticateAccount)
        SendToServer().Authenticate(AutoAuthenticateAccount->userID, AutoAuthenticateAccount->authToken,
                                    ClientVersion);
    ClientAuthScope_Abstract::OnEnterScope();
}

void ClientAuthScope::SetServerTime(std::int64_t serverTime) {
    // The 64-bit value is a DateTime in binary form, so it is decoded first.
    NetworkTime::SetServerTime(DateTime::FromBinary(serverTime));
}

void ClientAuthScope::OnAuthenticationFailed(std::string reason) {
    WirefoldDebug::Log("Failed to authenticate. " + reason);
}

}  // namespace oudiro
