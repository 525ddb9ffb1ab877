/*
 * Keeps typed settings in a map and mirrors them to a JSON object where each key holds a small
 * object naming the kind, such as {"volume": {"float": 0.5}}. The constructor fills the map, the
 * getters and setters touch memory alone, and Save writes the whole map out. Changes raise the
 * dirty flag, and a completed Save lowers it.
 */
#include "engine/PlayerSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/EngineLog.h"

namespace oudiro {

PlayerSettings::PlayerSettings(std::filesystem::path settingsFile) : file(std::move(settingsFile)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    try {
        const auto doc = nlohmann::json::parse(in);
        for (const auto& [key, entry] : doc.items()) {
            // An entry with none of the three kinds is skipped, so it is gone from the file after
            // the next Save.
            if (entry.contains("int")) {
                values[key] = entry.at("int").get<std::int32_t>();
            } else if (entry.contains("float")) {
                values[key] = entry.at("float").get<float>();
            } else if (entry.contains("string")) {
                values[key] = entry.at("string").get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        // A value of the wrong type throws after earlier keys are already stored; clearing makes
        // the load all or nothing.
        values.clear();
        EngineLog::Warning("Player settings file " + file.string() + " could not be read: " + e.what());
    }
}

std::int32_t PlayerSettings::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return defaultValue;
}

float PlayerSettings::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string PlayerSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void PlayerSettings::SetInt(const std::string& key, std::int32_t value) {
    values[key] = value;
    dirty = true;
}

void PlayerSettings::SetFloat(const std::string& key, float value) {
    values[key] = value;
    dirty = true;
}

void PlayerSettings::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}

bool PlayerSettings::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

void PlayerSettings::DeleteKey(const std::string& key) {
    // erase returns 0 for an absent key, which leaves the settings counted as unchanged.
    if (values.erase(key)) dirty = true;
}

void PlayerSettings::DeleteAll() {
    values.clear();
    dirty = true;
}

bool PlayerSettings::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        std::visit(
            [&, &k = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // These names must match the ones the constructor looks for, or saved values would
                // be skipped on load.
                const char* kind = std::is_same_v<V, std::int32_t> ? "int"
                                   : std::is_same_v<V, float>      ? "float"
                                                                   : "string";
                doc[k] = nlohmann::json{{kind, v}};
            },
            value);
    }
    std::error_code ec;
    // The error is ignored here: if the folder is really missing, opening the temporary file fails
    // and is reported below.
    std::filesystem::create_directories(file.parent_path(), ec);
    auto temp = file;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2);
        if (!out) {
            EngineLog::Error("Player settings could not be written to " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        EngineLog::Error("Player settings could not be stored as " + file.string() + ": " + ec.message());
        return false;
    }
    // Reached only after the rename, so a failed save still counts as unsaved.
    dirty = false;
    return true;
}

}  // namespace oudiro
