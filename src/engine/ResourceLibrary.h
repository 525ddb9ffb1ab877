#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"

namespace oudiro {

class IPlatform;

// Textures, sprites, atlases, sound clips and fonts, loaded by name from the resource search path
// (the authored data folder, then the generated assets folder: the first folder holding a file
// serves it) and kept for the engine's life. A sprite name is "atlas/sprite" for a sprite of an atlas file
// "atlas.atlas.json", otherwise the path of a picture without its extension (the whole picture).
// Names are checked to stay inside the folder. Lookups that miss log a warning and return null.
//
// An atlas that is not loaded is first asked for through the late binding of SpriteAtlasManager.
//
// Atlas file: {"texture": "cards.png", "sprites": {"ace_spades": [x, y, w, h], ...}} with
// rectangles in pixels from the picture's top-left corner.
class ResourceLibrary {
public:
    ResourceLibrary(IPlatform& platform, std::filesystem::path folder);
    ResourceLibrary(IPlatform& platform, std::vector<std::filesystem::path> searchPath);

    // The first folder of the search path.
    const std::filesystem::path& Folder() const { return folders.front(); }
    // Replaces the first folder of the search path.
    void SetFolder(std::filesystem::path value) { folders.front() = std::move(value); }
    const std::vector<std::filesystem::path>& SearchPath() const { return folders; }
    void SetSearchPath(std::vector<std::filesystem::path> value);
    // The file a relative name stands for in the first folder that has it; empty when the name
    // leaves the folders or no folder has it.
    std::optional<std::filesystem::path> Find(std::string_view relative) const;

    const Texture* GetTexture(std::string_view path);
    const Sprite* GetSprite(std::string_view name);
    const SpriteAtlas* GetAtlas(std::string_view name);
    const AudioClip* GetClip(std::string_view path);
    // A font by name: fonts/<name>.ttf|.otf in the folder, else the system's font folders.
    const Font* GetFont(std::string_view name);

    // Entries made in code (tests, generated art), found by the same names.
    const Texture& AddTexture(Texture texture);
    const Sprite& AddSprite(Sprite sprite);
    const AudioClip& AddClip(AudioClip clip);
    const SpriteAtlas& AddAtlas(SpriteAtlas atlas);

private:
    std::optional<std::filesystem::path> Resolve(std::string_view relative,
                                                 std::string_view extension = {}) const;

    IPlatform& platform;
    std::vector<std::filesystem::path> folders;  // never empty
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    // Entries replaced under a name stay alive: components may still point at them.
    std::vector<std::shared_ptr<void>> retired;
};

// Reads a RIFF WAVE file of 8-, 16- or 32-bit PCM or 32-bit float into mono samples.
std::optional<AudioClip> ReadWaveFile(const std::string& path);

}  // namespace oudiro
