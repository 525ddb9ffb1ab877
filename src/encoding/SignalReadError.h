#pragma once

#include <stdexcept>

namespace oudiro {

// Raised when a value's bytes are not all there, or a value or count read from the data cannot be right.
class SignalReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace oudiro
