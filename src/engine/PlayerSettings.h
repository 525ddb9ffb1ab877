#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace oudiro {

// Key-value player settings (int, float or string by key), kept in one file of the data folder.
// Changes are held in memory until Save(); the engine also saves on quit and shutdown.
// A key holds one kind of value: reading it as another kind gives the default.
class PlayerSettings {
public:
    static constexpr const char* FileName = "PlayerSettings.json";

    // Reads the file if it exists; an unreadable file is logged and treated as empty.
    explicit PlayerSettings(std::filesystem::path file);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file (through a temporary file, so a crash never leaves half a file);
    // returns false and logs when it cannot.
    bool Save();
    bool HasUnsavedChanges() const { return dirty; }
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    std::filesystem::path file;
    std::map<std::string, Value> values;
    bool dirty = false;
};

}  // namespace oudiro
