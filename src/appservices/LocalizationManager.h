#pragma once

#include <string>
#include <string_view>

namespace oudiro {

// The localisation package's current interface language, by name ("English", "Arabic") and code
// ("en", "ar"). A stand-in until the translation tables exist; starts in English. Main thread only.
class LocalizationManager {
public:
    static const std::string& CurrentLanguage();
    static void SetCurrentLanguage(std::string_view languageName);
    // "en" for English, "ar" for Arabic, empty for a language the package does not know.
    static std::string CurrentLanguageCode();
};

}  // namespace oudiro
