/*
 * Keeps the current language name and one term table per language in function-local statics, and
 * answers term lookups from them. Loading a table parses it in full, stores it under its language
 * and then installs a Package object, through which the translation helpers reach the same
 * lookups. A change of language or a reloaded table therefore shows in the next lookup.
 */
#include "appservices/LocalizationManager.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"
#include "text/RTLSupport.h"

namespace oudiro {

namespace {

using TermTable = std::map<std::string, std::string, std::less<>>;

std::string& Current() {
    static std::string language = "English";
    return language;
}

// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, TermTable, std::less<>>& Tables() {
    static std::map<std::string, TermTable, std::less<>> tables;
    return tables;
}

// Holds no state of its own and forwards to the static methods, so one shared instance is enough.
class Package final : public ILocalizationPackage {
public:
    std::optional<std::string> GetTermTranslation(std::string_view term, bool fixForRTL) const override {
        std::optional<std::string> text = LocalizationManager::GetTermTranslation(term);
        // Right-to-left text is fixed for drawing in either interface language: the English table
        // names the Arabic language in Arabic.
        if (text && fixForRTL && RTLSupport::IsRTLInput(*text))
            return RTLSupport::FixRTLKeepingPlaceholders(*text);
        return text;
    }
    bool IsRight2Left() const override { return LocalizationManager::IsRight2Left(); }
};

}  // namespace

const std::string& LocalizationManager::CurrentLanguage() {
    return Current();
}

void LocalizationManager::SetCurrentLanguage(std::string_view languageName) {
    // The name is not checked: one without a table is accepted, and its lookups then give no
    // value.
    Current() = std::string(languageName);
}

std::string LocalizationManager::CurrentLanguageCode() {
    if (Current() == "English") return "en";
    if (Current() == "Arabic") return "ar";
    return {};
}

bool LocalizationManager::IsRight2Left() {
    return Current() == "Arabic";
}

bool LocalizationManager::LoadTermTable(std::string_view languageName, std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value, which the object test
    // below refuses.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) return false;
    TermTable table;
    for (const auto& [key, value] : parsed.items()) {
        // One entry that is not a string refuses the whole table; the stored one is replaced only
        // after the loop.
        if (!value.is_string()) return false;
        table.emplace(key, value.get<std::string>());
    }
    Tables()[std::string(languageName)] = std::move(table);
    Install();
    return true;
}

bool LocalizationManager::LoadTermTables(const std::string& folder) {
    bool ok = true;
    for (const char* language : {"English", "Arabic"}) {
        const std::filesystem::path path = std::filesystem::path(folder) / (std::string(language) + ".json");
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // A failed open leaves the stream in a failed state, so its text is never parsed. The loop
        // goes on, so one bad file does not keep the other language from loading.
        if (!file || !LoadTermTable(language, text.str())) {
            Log::Warning("The term table {0} could not be read", path.string());
            ok = false;
        }
    }
    return ok;
}

void LocalizationManager::ClearTermTables() {
    Tables().clear();
}

std::optional<std::string> LocalizationManager::GetTermTranslation(std::string_view term) {
    return GetTermTranslation(term, Current());
}

std::optional<std::string> LocalizationManager::GetTermTranslation(std::string_view term,
                                                                   std::string_view languageName) {
    auto table = Tables().find(languageName);
    if (table == Tables().end()) return std::nullopt;
    auto it = table->second.find(term);
    if (it == table->second.end()) return std::nullopt;
    return it->second;
}

void LocalizationManager::Install() {
    // The helpers receive a pointer, so the object needs static lifetime; repeated calls pass the
    // same one.
    static const Package package;
    TranslateUtility::SetLocalizationPackage(&package);
}

}  // namespace oudiro
