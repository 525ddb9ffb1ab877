#pragma once

#include <cstdint>
#include <memory>

#include "cards/profile/IThinProfile.h"
#include "cards/profile/IUserProfile.h"
#include "cloud/records/IAccount.h"

namespace oudiro {

enum class FriendStatus : int32_t;

// A friend of the current friend interface. Like the user interfaces (IAccount.h), it is
// implemented one level below its record, whose members carry the same names.
class IFriend : public IUserProfile {
public:
    ~IFriend() override = default;
    virtual int32_t friendID() const = 0;
    virtual std::shared_ptr<IAccount> user() const = 0;
    virtual std::shared_ptr<IThinProfile> profile() const = 0;
    virtual FriendStatus status() const = 0;
    virtual void status(FriendStatus value) = 0;
};

}  // namespace oudiro
