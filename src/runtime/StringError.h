/*
 * Carries a single text as an error, never a list: errorList returns null, so callers must check
 * before dereferencing it. A default-constructed error has an empty text.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/IError.h"

namespace oudiro {

class StringError final : public IError {
public:
    StringError() = default;
    explicit StringError(std::string err) : text(std::move(err)) {}

    bool isErrorList() const override { return false; }
    std::string fullError() const override { return text; }
    void fullError(std::string value) { text = std::move(value); }
    const std::vector<std::string>* errorList() const override { return nullptr; }

private:
    std::string text;
};

}  // namespace oudiro
