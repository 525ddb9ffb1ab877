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

// Textures, sprites, atlases, sound clips and fonts, loaded by name from the resource folder and
// kept for the engine's life. A sprite name is "atlas/sprite" for a sprite of an atlas file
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

    const std::filesystem::path& Folder() const { return folder; }
    void SetFolder(std::filesystem::path value) { folder = std::move(value); }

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
    std::filesystem::path folder;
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
