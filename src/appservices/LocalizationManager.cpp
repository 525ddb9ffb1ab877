#include "appservices/LocalizationManager.h"

namespace oudiro {

namespace {
std::string& Current() {
    static std::string language = "English";
    return language;
}
}  // namespace

const std::string& LocalizationManager::CurrentLanguage() {
    return Current();
}

void LocalizationManager::SetCurrentLanguage(std::string_view languageName) {
    Current() = std::string(languageName);
}

std::string LocalizationManager::CurrentLanguageCode() {
    if (Current() == "English") return "en";
    if (Current() == "Arabic") return "ar";
    return {};
}

}  // namespace oudiro
