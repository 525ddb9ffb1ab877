#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cloud/records/AccountRecords.h"
#include "gameserver/AuthProtocol.h"

namespace oudiro {

// The client half of the authentication scope: on every entry (the server puts each new connection
// here) it proves the account it was given, and it takes the server's clock.
class ClientAuthScope : public ClientAuthScope_Abstract {
public:
    // Authenticated on entering the scope; none sends nothing.
    std::shared_ptr<const Account> AutoAuthenticateAccount;
    // Sent with the authentication.
    std::string ClientVersion;

protected:
    void OnEnterScope() override;
    void SetServerTime(std::int64_t serverTime) override;
    void OnAuthenticationFailed(std::string reason) override;
};

}  // namespace oudiro
