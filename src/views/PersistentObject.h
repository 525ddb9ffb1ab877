#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "views/TypeNames.h"

namespace oudiro::Loomwork {

// Reads the whole file; false when it cannot be opened.
bool ReadTextFile(const std::filesystem::path& path, std::string& text);
// Writes beside the file, then renames over it, so a crash leaves the old file or the new one.
// Throws std::runtime_error when the folder or the file cannot be written.
void WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text);

// One shared instance of T, read on first use from the JSON file named after T in the persistent
// data folder, and written back by Save(). T converts with nlohmann's to_json and from_json.
// A file that cannot be read gives a new T and a warning; the file stays until the next save.
//
//   struct Notes : PersistentObject<Notes> { std::vector<std::string> lines; };
//   Notes::Instance().lines.push_back("x");
//   Notes::Save();
template <class T>
class PersistentObject {
public:
    static T& Instance() {
        if (!instance()) instance() = Load();
        return *instance();
    }
    static std::string& FilePath() {
        static std::string path;
        return path;
    }
    // The T read from the text; a new T for "null".
    static std::unique_ptr<T> Load(const std::string& json) {
        const nlohmann::json j = nlohmann::json::parse(json);
        auto value = std::make_unique<T>();
        if (!j.is_null()) from_json(j, *value);
        return value;
    }
    static void Save() {
        if (!instance()) return;
        nlohmann::json j;
        to_json(j, *instance());
        WriteTextFileAtomically(FilePath(), j.dump());
    }
    // Forgets the loaded instance and its path, so the next use reads again (a new data folder).
    static void Unload() {
        instance().reset();
        FilePath().clear();
    }

protected:
    PersistentObject() = default;

private:
    static std::unique_ptr<T>& instance() {
        static std::unique_ptr<T> value;
        return value;
    }
    static std::unique_ptr<T> Load() {
        if (FilePath().empty())
            FilePath() =
                (std::filesystem::path(Engine::Current().PersistentDataPath()) / SimpleNameOf<T>()).string();
        std::error_code ec;
        if (std::filesystem::exists(FilePath(), ec)) {
            std::string text;
            try {
                if (!ReadTextFile(FilePath(), text)) throw std::runtime_error("the file cannot be read");
                return Load(text);
            } catch (const std::exception& e) {
                EngineLog::Warning("Failed to deserialize type " + SimpleNameOf<T>() + ". " + e.what());
            }
        }
        return std::make_unique<T>();
    }
};

// The first live component of T in the scene; later ones are reported and left alone.
template <class T>
class SharedSingleton : public Component {
public:
    static T* Instance() { return instance().Get(); }

protected:
    void Awake() override {
        if (instance()) {
            EngineLog::Warning("Multiple instances of Shared Singleton class '" + SimpleNameOf<T>() +
                               "' were found.");
            return;
        }
        T& self = dynamic_cast<T&>(*this);
        instance() = MakeWeak(&self);
    }

private:
    static WeakRef<T>& instance() {
        static WeakRef<T> value;
        return value;
    }
};

// As SharedSingleton, with the instance readable only by the base.
template <class T>
class PrivateSingleton : public Component {
protected:
    void Awake() override {
        if (instance()) {
            EngineLog::Warning("Multiple instances of Private Singleton class '" + SimpleNameOf<T>() +
                               "' were found.");
            return;
        }
        T& self = dynamic_cast<T&>(*this);
        instance() = MakeWeak(&self);
    }
    // Whether this component is the instance.
    bool IsInstance() const { return instance().Get() == dynamic_cast<const T*>(this); }

private:
    static WeakRef<T>& instance() {
        static WeakRef<T> value;
        return value;
    }
};

}  // namespace oudiro::Loomwork
