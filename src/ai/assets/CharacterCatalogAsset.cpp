/*
 * Turns the JSON text of a character catalogue into a CharacterCatalog, or into an error beside an
 * empty catalogue. The record tables pair JSON keys with struct members, and RecordJson::Parse
 * uses them to fill a CatalogFile. LoadFile only fetches the bytes and hands them to LoadText,
 * which checks names and identifiers across the entries and moves each character into the
 * catalogue. The first problem ends the load, so a half-filled catalogue is never returned.
 */
#include "ai/assets/CharacterCatalogAsset.h"

#include <fstream>
#include <set>
#include <sstream>

#include "cloud/records/RecordLayer.h"

namespace oudiro {

// The table is a function-local static, built on the first call and shared afterwards. A
// specialization must be declared before code that would instantiate RecordFields for its type, so
// these stay above the loader.
template <>
struct RecordFields<SpriteLayerPosition> {
    static const RecordTable<SpriteLayerPosition>& Get() {
        static const auto table = RecordTable<SpriteLayerPosition>()
                                      .Member("x", &SpriteLayerPosition::x)
                                      .Member("y", &SpriteLayerPosition::y);
        return table;
    }
};

template <>
struct RecordFields<SpriteLayer> {
    static const RecordTable<SpriteLayer>& Get() {
        static const auto table = RecordTable<SpriteLayer>()
                                      .Member("name", &SpriteLayer::name)
                                      .Member("sprite", &SpriteLayer::sprite)
                                      .Member("position", &SpriteLayer::position);
        return table;
    }
};

template <>
struct RecordFields<AvatarRef> {
    static const RecordTable<AvatarRef>& Get() {
        // The identifier is the one member marked Required here; LoadText refuses two characters
        // that share it.
        static const auto table = RecordTable<AvatarRef>()
                                      .Member("avatarIdentifier", &AvatarRef::avatarIdentifier, Required)
                                      .Member("faceSprite", &AvatarRef::faceSprite)
                                      .Member("sayRestSprite", &AvatarRef::sayRestSprite)
                                      .Member("saySmallSprite", &AvatarRef::saySmallSprite)
                                      .Member("sayMediumSprite", &AvatarRef::sayMediumSprite)
                                      .Member("sayLargeSprite", &AvatarRef::sayLargeSprite)
                                      .Member("extraSpriteLayers", &AvatarRef::extraSpriteLayers);
        return table;
    }
};

template <>
struct RecordFields<FeltboxCharacter> {
    static const RecordTable<FeltboxCharacter>& Get() {
        // Two keys differ from their members: "voiceBundle" fills voiceBundleName and
        // "voiceBundlePreview" fills voiceBundlePreviewName. Renaming a member leaves the file
        // format alone; renaming a key changes it.
        static const auto table =
            RecordTable<FeltboxCharacter>()
                .Member("name", &FeltboxCharacter::name, Required)
                .Member("avatarReference", &FeltboxCharacter::avatarReference, Required)
                .Member("voiceBundle", &FeltboxCharacter::voiceBundleName)
                .Member("voiceBundlePreview", &FeltboxCharacter::voiceBundlePreviewName);
        return table;
    }
};

namespace {

// The top-level object of the file. It lives only while LoadText runs, which moves the characters
// out one by one.
struct CatalogFile {
    std::vector<FeltboxCharacter> characters;

    static const RecordTable<CatalogFile>& Fields() {
        static const auto table =
            RecordTable<CatalogFile>().Member("characters", &CatalogFile::characters, Required);
        return table;
    }
};

// "Character-" and a shown name: not empty, no control character, no space at either end.
std::string NameProblem(const std::string& name) {
    // In "Character-Sami" the prefix takes 10 characters and the shown name is "Sami".
    const std::string prefix = CharacterCatalogAsset::NamePrefix;
    // A name shorter than the prefix, such as "Char", compares unequal without throwing. Once the
    // prefix has matched, the substr below cannot start past the end.
    if (name.compare(0, prefix.size(), prefix) != 0) return "does not start with \"" + prefix + "\"";
    const std::string shown = name.substr(prefix.size());
    if (shown.empty()) return "has no shown name after \"" + prefix + "\"";
    // As unsigned char, the bytes of a non-ASCII UTF-8 letter are 0x80 or more and pass; as a
    // signed char they would be negative and count as below 0x20.
    for (unsigned char c : shown)
        if (c < 0x20 || c == 0x7F) return "holds a control character";
    if (shown.front() == ' ' || shown.back() == ' ') return "has a space at an end of its shown name";
    return {};
}

CharacterCatalogLoadResult Refuse(const std::string& fileName, const std::string& why) {
    // The catalogue keeps its default, a new empty one, so callers need no null test after a
    // refusal.
    CharacterCatalogLoadResult result;
    result.error = fileName + ": " + why;
    return result;
}

}  // namespace

CharacterCatalogLoadResult CharacterCatalogAsset::LoadFile(const std::filesystem::path& path) {
    // Binary mode passes the bytes on without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(path.string(), "the character catalogue cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Refuse(path.string(), "the character catalogue cannot be read");
    return LoadText(text.str(), path.string());
}

CharacterCatalogLoadResult CharacterCatalogAsset::LoadText(const std::string& text,
                                                           const std::string& fileName) {
    CatalogFile file;
    try {
        file = RecordJson::Parse<CatalogFile>(text);
    } catch (const RecordReadError& e) {
        return Refuse(fileName, e.what());
    }
    if (file.characters.empty()) return Refuse(fileName, "the catalogue lists no character");

    auto catalog = std::make_shared<CharacterCatalog>();
    std::set<std::string> names;
    std::set<int32_t> identifiers;
    for (std::size_t i = 0; i < file.characters.size(); ++i) {
        FeltboxCharacter& character = file.characters[i];
        const std::string where = "characters[" + std::to_string(i) + "]: ";
        if (std::string problem = NameProblem(character.name); !problem.empty())
            return Refuse(fileName, where + "the name \"" + character.name + "\" " + problem);
        // The set keeps its own copy of the name, so later entries can still be compared after
        // this character is moved away.
        if (!names.insert(character.name).second)
            return Refuse(fileName, where + "the name \"" + character.name + "\" is given twice");
        if (!identifiers.insert(character.Identifier()).second)
            return Refuse(fileName, where + "the avatar identifier " +
                                        std::to_string(character.Identifier()) + " is given twice");
        // The move leaves the entry without dependable contents, so it must follow the checks and
        // messages that read it.
        catalog->AddCharacter(std::make_shared<FeltboxCharacter>(std::move(character)));
    }
    CharacterCatalogLoadResult result;
    result.catalog = std::move(catalog);
    return result;
}

}  // namespace oudiro
