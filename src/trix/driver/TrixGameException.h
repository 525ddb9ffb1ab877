#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace oudiro {

// A failure of the game driver, with its fixed English text. When it wraps another failure (a
// computer player's, for "AI Error: …"), `inner` holds it.
class TrixGameException : public std::runtime_error {
public:
    explicit TrixGameException(const std::string& message, std::exception_ptr innerException = nullptr)
        : std::runtime_error(message), inner(std::move(innerException)) {}

    std::exception_ptr inner;
};

}  // namespace oudiro
