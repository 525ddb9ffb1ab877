#include "cloud/CloudJson.h"

#include <algorithm>
#include <cctype>

namespace oudiro {

bool CloudJsonUtility::IsSecretName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("password") != std::string::npos || lower == "token";
}

void CloudJsonUtility::MaskSecrets(CloudJson& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsSecretName(it.key())) {
                it.value() = "********";
            } else {
                MaskSecrets(it.value());
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) MaskSecrets(item);
    }
}

std::string CloudJsonUtility::MaskSecrets(const std::string& text, int indent) {
    CloudJson parsed = CloudJson::parse(text, nullptr, false);
    if (parsed.is_discarded()) return text;
    MaskSecrets(parsed);
    return parsed.dump(indent, ' ', false, CloudJson::error_handler_t::replace);
}

}  // namespace oudiro
