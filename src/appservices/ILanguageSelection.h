#pragma once

#include <string>

#include "appservices/Language.h"

namespace oudiro {

// The interface language as the push-notification service sees it.
class ILanguageSelection {
public:
    virtual ~ILanguageSelection() = default;
    virtual oudiro::Language Language() const = 0;
    virtual void Language(oudiro::Language value) = 0;
    virtual std::string LanguageCode() const = 0;
};

}  // namespace oudiro
