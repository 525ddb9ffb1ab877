#pragma once

#include <string>

namespace oudiro {

// A text in English and in Arabic.
class ILocalizedString {
public:
    virtual ~ILocalizedString() = default;
    virtual std::string text_en() const = 0;
    virtual void text_en(std::string value) = 0;
    virtual std::string text_ar() const = 0;
    virtual void text_ar(std::string value) = 0;
};

}  // namespace oudiro
