#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "trix/catalogue/CharacterCatalog.h"

namespace oudiro {

struct CharacterCatalogLoadResult {
    // Never null: an empty catalogue when the asset was refused.
    std::shared_ptr<const CharacterCatalog> catalog = std::make_shared<CharacterCatalog>();
    // Empty when the asset was read; otherwise why it was refused, naming the file.
    std::string error;

    bool Succeeded() const { return error.empty(); }
};

// Reads the authored character catalogue, a JSON file (format in data/characters/README.md):
//
//   {"characters": [
//      {"name": "Character-Sami",
//       "avatarReference": {"avatarIdentifier": 0, "faceSprite": "avatars/face_1", ...},
//       "voiceBundle": "Arabic", "voiceBundlePreview": "Arabic"}, ...]}
//
// The whole file is refused when it is not such JSON, a value has the wrong type, a character has
// no avatar identifier, a name is not "Character-" and a shown name, or two characters share a
// name or an avatar identifier: a catalogue with a clash would seat the wrong character.
class CharacterCatalogAsset {
public:
    static constexpr const char* NamePrefix = "Character-";

    static CharacterCatalogLoadResult LoadFile(const std::filesystem::path& path);
    // `fileName` names the text in messages.
    static CharacterCatalogLoadResult LoadText(const std::string& text, const std::string& fileName);
};

}  // namespace oudiro
