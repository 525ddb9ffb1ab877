#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "runtime/BoundedJson.h"

namespace oudiro {

// Every body and record of the backend keeps its keys in insertion order: the order is part of
// what the backend receives, so the alphabetical json type is never used for them. A record gives
// to_json and from_json on CloudJson (responses, cached objects and disk copies read and write
// through them), reading each key with ReadField so that a null or missing value leaves the
// member's initial value:
//
//   void from_json(const CloudJson& j, Venue& v) { CloudJsonUtility::ReadField(j, "id", v.id); }
using CloudJson = nlohmann::ordered_json;

class CloudJsonUtility {
public:
    // The deepest nesting of arrays and objects read from the backend, a disk copy or a saved
    // request (the backend itself refuses 32 levels in what it is sent); every walk over a value
    // read here is then bounded.
    static constexpr int MaxDepth = 64;
    static constexpr const char* TooDeepText = "(JSON nested too deeply)";

    // CloudJson::parse with the depth bound: throws CloudJson::parse_error (or
    // std::invalid_argument) for text that is not JSON, JsonTooDeepError beyond MaxDepth.
    static CloudJson Parse(std::string_view text);
    // The same without exceptions: a discarded value for either failure.
    static CloudJson TryParse(std::string_view text);

    // The text with the value of every property whose name contains "password" or equals "token"
    // replaced by asterisks, at any depth; indented by `indent` (-1 compact). A text that is not
    // JSON comes back unchanged; one nested too deeply comes back as TooDeepText.
    static std::string MaskSecrets(const std::string& text, int indent = 2);
    // Walks the value without recursion, so any depth is safe.
    static void MaskSecrets(CloudJson& value);
    static bool IsSecretName(std::string_view name);

    // Reads j[key] into member when the key is present and not null (the backend's null values
    // leave a member at its initial value).
    template <class T>
    static void ReadField(const CloudJson& j, const char* key, T& member) {
        auto it = j.find(key);
        if (it != j.end() && !it->is_null()) it->get_to(member);
    }
};

}  // namespace oudiro
