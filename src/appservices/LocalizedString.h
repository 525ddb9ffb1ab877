#pragma once

#include <string>

#include "appservices/Language.h"

namespace oudiro {

// A text that carries its own English and Arabic forms (mission texts, product descriptions);
// the backend sends it as {"en": ..., "ar": ...}.
//
//   label.SetText(mission.name.GetString(Preferences::Instance().Language()));
class LocalizedString {
public:
    std::string english;
    std::string arabic;

    // english for EN, arabic for any other value.
    const std::string& GetString(Language lang) const { return lang == Language::EN ? english : arabic; }
};

}  // namespace oudiro
