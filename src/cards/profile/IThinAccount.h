#pragma once

#include <cstdint>
#include <string>

namespace oudiro {

// The slice of an account that other layers may read: who the user is and how to show the name.
class IThinAccount {
public:
    virtual ~IThinAccount() = default;
    virtual std::int32_t userID() const = 0;
    virtual std::string userName() const = 0;
    // "Guest-{id}" for a guest account, else the user name.
    virtual std::string friendlyUserName() const = 0;
    virtual bool isGuest() const = 0;
};

}  // namespace oudiro
