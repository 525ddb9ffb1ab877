/*
 * Joins a file name to the current engine's persistent data folder, which is read anew on each
 * call.
 */
#include "runtime/Paths.h"

#include <filesystem>

#include "engine/Engine.h"

namespace oudiro {

std::string Paths::GetFilePath(std::string_view name) {
    return (std::filesystem::path(Engine::Current().PersistentDataPath()) / std::filesystem::path(name))
        .string();
}

}  // namespace oudiro
