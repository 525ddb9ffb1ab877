#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/IError.h"

namespace oudiro {

// A list of error texts; whoever makes one gives it at least one text (fullError of an empty
// list throws std::out_of_range).
class StringListError final : public IError {
public:
    StringListError() = default;
    explicit StringListError(std::vector<std::string> errList) : texts(std::move(errList)) {}

    bool isErrorList() const override { return true; }
    std::string fullError() const override { return texts.at(0); }
    const std::vector<std::string>* errorList() const override { return &texts; }
    void errorList(std::vector<std::string> value) { texts = std::move(value); }

private:
    std::vector<std::string> texts;
};

}  // namespace oudiro
