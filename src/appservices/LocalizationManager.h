#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oudiro {

// The localisation package: the interface language by name ("English", "Arabic") and code ("en",
// "ar"), and one term table per language (key to text). Tables are JSON objects of strings, one
// file per language named after it ("English.json", "Arabic.json"). Loading them installs the
// package under the translation helpers. Starts in English with no tables. Main thread only.
//   LocalizationManager::LoadTermTables(dataFolder / "localization");
class LocalizationManager {
public:
    static const std::string& CurrentLanguage();
    static void SetCurrentLanguage(std::string_view languageName);
    // "en" for English, "ar" for Arabic, empty for a language the package does not know.
    static std::string CurrentLanguageCode();
    // Arabic reads from the right.
    static bool IsRight2Left();

    // Reads "English.json" and "Arabic.json" from the folder. A file that is missing or not an
    // object of strings is logged and leaves that language's table as it was; false then.
    static bool LoadTermTables(const std::string& folder);
    // Replaces one language's table from JSON text; false (table unchanged) when it is not an
    // object of strings.
    static bool LoadTermTable(std::string_view languageName, std::string_view json);
    static void ClearTermTables();
    // The term's text in the current language as authored, or empty.
    static std::optional<std::string> GetTermTranslation(std::string_view term);
    // The same in a given language.
    static std::optional<std::string> GetTermTranslation(std::string_view term,
                                                         std::string_view languageName);
    // Makes this package the one the translation helpers use (loading tables does it too).
    static void Install();
};

}  // namespace oudiro
