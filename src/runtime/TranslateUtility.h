#pragma once

#include <optional>
#include <string>

namespace oudiro {

// Translation of terms. Until translations exist every term is its own translation.
class TranslateUtility {
public:
    static std::string Translate(const std::string& term, std::optional<bool> forceFixRTL = std::nullopt) {
        (void)forceFixRTL;
        return term;
    }
};

}  // namespace oudiro
