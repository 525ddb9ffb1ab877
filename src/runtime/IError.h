#pragma once

#include <string>
#include <vector>

namespace oudiro {

// The structured failure of a backend task: one text or a list of texts.
class IError {
public:
    virtual ~IError() = default;
    virtual bool isErrorList() const = 0;
    // The error as one text.
    virtual std::string fullError() const = 0;
    // The texts, or null when the error is a single text.
    virtual const std::vector<std::string>* errorList() const = 0;
};

}  // namespace oudiro
