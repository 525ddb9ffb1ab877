#pragma once

#include <cstdint>

namespace oudiro {

enum class UserType : int32_t { Guest = 0, Standard = 1, VIP = 2 };

// Sent with a personalised fetch of the remote settings; field names as the service receives them.
struct UserAttributes {
    int32_t userType = 0;
    int32_t avatar = 0;
    int32_t level = 0;
    int32_t rank = 0;

    friend bool operator==(const UserAttributes&, const UserAttributes&) = default;
};

struct AppAttributes {
    friend bool operator==(const AppAttributes&, const AppAttributes&) = default;
};

}  // namespace oudiro
