#pragma once

#include <string>

#include "cloud/records/AccountRecords.h"

namespace oudiro {

// What the social services read of the signed-in player: whether someone is signed in, the token
// their requests carry, the account and profile, and the profile reload after a gift. The account
// service implements it; tests give their own.
class ISocialAccount {
public:
    virtual ~ISocialAccount() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string Token() const = 0;
    // Null when nobody is signed in.
    virtual const Account* CurrentAccount() const = 0;
    virtual const Profile* CurrentProfile() const = 0;
    virtual void RefreshProfile() = 0;
};

}  // namespace oudiro
