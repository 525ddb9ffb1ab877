#pragma once

#include <string>

namespace oudiro {

// The slice of an account that other layers may show: its display name.
class IThinAccount {
public:
    virtual ~IThinAccount() = default;
    virtual std::string friendlyUserName() const = 0;
};

}  // namespace oudiro
