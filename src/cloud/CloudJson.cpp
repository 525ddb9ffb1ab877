#include "cloud/CloudJson.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "runtime/BoundedJson.h"

namespace oudiro {

bool CloudJsonUtility::IsSecretName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("password") != std::string::npos || lower == "token";
}

CloudJson CloudJsonUtility::Parse(std::string_view text) {
    return BoundedJson::Parse<CloudJson>(text, MaxDepth);
}

CloudJson CloudJsonUtility::TryParse(std::string_view text) {
    return BoundedJson::TryParse<CloudJson>(text, MaxDepth);
}

void CloudJsonUtility::MaskSecrets(CloudJson& value) {
    std::vector<CloudJson*> open{&value};
    while (!open.empty()) {
        CloudJson* current = open.back();
        open.pop_back();
        if (current->is_object()) {
            for (auto it = current->begin(); it != current->end(); ++it) {
                if (IsSecretName(it.key())) {
                    it.value() = "********";
                } else if (it->is_structured()) {
                    open.push_back(&it.value());
                }
            }
        } else if (current->is_array()) {
            for (auto& item : *current)
                if (item.is_structured()) open.push_back(&item);
        }
    }
}

std::string CloudJsonUtility::MaskSecrets(const std::string& text, int indent) {
    CloudJson parsed;
    try {
        parsed = Parse(text);
    } catch (const JsonTooDeepError&) {
        return TooDeepText;
    } catch (const std::exception&) {
        return text;
    }
    MaskSecrets(parsed);
    return parsed.dump(indent, ' ', false, CloudJson::error_handler_t::replace);
}

}  // namespace oudiro
