#pragma once

#include <stdexcept>
#include <string>

namespace oudiro {

// A refused rule asset. Raised inside the loader only; the loader's callers get the message as a
// value. Once the message names its file and node, `located` is set and outer nodes pass it on.
class RuleAssetError : public std::runtime_error {
public:
    explicit RuleAssetError(const std::string& message, bool isLocated = false)
        : std::runtime_error(message), located(isLocated) {}
    bool located;
};

}  // namespace oudiro
