/*
 * Checks how the character catalogue is read from JSON, looked up and refused when broken. The
 * shipped file is tested for unique identifiers and names, existing voice templates and a
 * translated name for each character, while short inline texts cover single fields and each
 * refusal. A bad entry rejects the whole text with an error, yet the result still carries an empty
 * catalogue. Loading through TrixSharedConfig turns such an error into one logged warning and
 * keeps the rules usable. WarningCapture collects those warnings while it is in scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "ai/assets/CharacterCatalogAsset.h"
#include "ai/assets/TrixSharedConfig.h"
#include "appservices/LocalizationManager.h"
#include "runtime/Log.h"

namespace oudiro {
namespace {

// Collects warning texts from the log for as long as it lives. The callback writes through this,
// so an instance has to stay where it was built: a copy or a move would leave the callback filling
// the old object.
struct WarningCapture {
    // Declared before the subscription, so it is built first and destroyed last, and the callback
    // never sees a vector that is already gone.
    std::vector<std::string> warnings;
    ScopedSubscription sub =
        Log::AddOnLogCallback([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
};

std::filesystem::path ShippedCatalogPath() {
    return TrixSharedConfig::AssetFolder() / TrixSharedConfig::CharacterCatalogFile;
}

TEST(CharacterCatalogAsset, TheShippedCatalogueIsWellFormed) {
    const CharacterCatalogLoadResult loaded = CharacterCatalogAsset::LoadFile(ShippedCatalogPath());
    ASSERT_TRUE(loaded.Succeeded()) << loaded.error;
    const CharacterCatalog& catalog = *loaded.catalog;
    // The lower bound leaves room for more characters; the loop at the end pins down the eight
    // identifiers 0 to 7.
    ASSERT_GE(catalog.NumberOfCharacters(), 8);

    std::set<int32_t> ids;
    std::set<std::string> names;
    for (const auto& c : catalog.AllCharacters()) {
        SCOPED_TRACE(c->name);
        // insert().second is false when the value was already there, so a duplicate fails at the
        // second character that uses it.
        EXPECT_TRUE(ids.insert(c->Identifier()).second);
        EXPECT_TRUE(names.insert(c->name).second);
        // "Character-" is 10 characters long, which makes index 10 the first one of the shown
        // name. This assertion has to come before that index is read.
        ASSERT_GT(c->name.size(), std::string("Character-").size());
        EXPECT_EQ(c->name.substr(0, 10), "Character-");
        EXPECT_NE(c->name[10], ' ');
        EXPECT_FALSE(c->avatarReference.faceSprite.empty());
        for (const std::string* sprite :
             {&c->avatarReference.sayRestSprite, &c->avatarReference.saySmallSprite,
              &c->avatarReference.sayMediumSprite, &c->avatarReference.sayLargeSprite})
            EXPECT_FALSE(sprite->empty());
        // Every voice named is one of the shipped voice templates.
        for (const std::string& voice : {c->voiceBundleName, c->voiceBundlePreviewName})
            EXPECT_TRUE(std::filesystem::exists(TrixSharedConfig::AssetFolder() / "ui" / "sound" / "voices" /
                                                (voice + ".json")))
                << voice;
    }
    // Saved games, profiles and the store refer to these.
    for (int32_t id = 0; id < 8; ++id) EXPECT_EQ(ids.count(id), 1u) << id;
}

// A seat given up is named with the translation of "Character_<id>": every shipped character has
// one in each term table, in English its shown name.
TEST(CharacterCatalogAsset, EveryCharacterHasItsNameInTheTermTables) {
    const CharacterCatalogLoadResult loaded = CharacterCatalogAsset::LoadFile(ShippedCatalogPath());
    ASSERT_TRUE(loaded.Succeeded()) << loaded.error;
    ASSERT_TRUE(
        LocalizationManager::LoadTermTables((TrixSharedConfig::AssetFolder() / "localization").string()));
    // LocalizedName below is compared with the English name, so the test means nothing under
    // another current language.
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "English");
    for (const auto& c : loaded.catalog->AllCharacters()) {
        SCOPED_TRACE(c->name);
        // English text is the name without its prefix, as "Umm Ali" is for "Character-Umm Ali".
        // Renaming a character therefore means changing the term table as well.
        EXPECT_EQ(c->LocalizedName(), c->name.substr(std::string("Character-").size()));
        const auto arabic =
            LocalizationManager::GetTermTranslation("Character_" + std::to_string(c->Identifier()), "Arabic");
        // The presence check comes first, because reading through an empty optional is undefined.
        EXPECT_TRUE(arabic.has_value() && !arabic->empty());
    }
    // The tables are held by the class and not by this test, so they are dropped for the tests
    // that follow in the same process.
    LocalizationManager::ClearTermTables();
}

TEST(CharacterCatalogAsset, LookupsOnTheSharedConfiguration) {
    const TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load();
    ASSERT_TRUE(loaded.config) << loaded.error;
    const CharacterCatalog& catalog = *loaded.config->characterCatalog;
    ASSERT_GE(catalog.NumberOfCharacters(), 8);
    // Created after loading, so that only warnings from the lookups below are counted.
    WarningCapture log;

    const auto hit = catalog.GetCharacter(5);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Identifier(), 5);
    EXPECT_TRUE(log.warnings.empty());

    // An unknown identifier falls back to the first character and logs one warning.
    EXPECT_EQ(catalog.GetCharacter(4242), catalog[0]);
    EXPECT_EQ(log.warnings, std::vector<std::string>{
                                "Could not find Character with avatar ID 4242. Using default character."});
    // With false as the second argument there is neither fallback nor warning: the result is null
    // and the count stays at 1.
    EXPECT_EQ(catalog.GetCharacter(4242, false), nullptr);
    EXPECT_EQ(log.warnings.size(), 1u);

    // The client's mirrors share one copy of the same characters.
    const auto shared = TrixSharedConfig::SharedCharacterCatalog();
    EXPECT_EQ(shared, TrixSharedConfig::SharedCharacterCatalog());
    // Equal counts have to be certain before the loop indexes both catalogues by the same
    // position.
    ASSERT_EQ(shared->NumberOfCharacters(), catalog.NumberOfCharacters());
    for (int32_t i = 0; i < catalog.NumberOfCharacters(); ++i) {
        // Names and identifiers are compared instead of pointers, since the shared copy need not
        // hold the same objects as this configuration.
        EXPECT_EQ(shared->AllCharacters()[i]->name, catalog[i]->name);
        EXPECT_EQ(shared->AllCharacters()[i]->Identifier(), catalog[i]->Identifier());
    }
}

TEST(CharacterCatalogAsset, ReadsEveryField) {
    // The first character fills each field and the second gives only a name and an identifier,
    // which shows what may be left out. An unknown key such as "$comment" is no error.
    const CharacterCatalogLoadResult loaded = CharacterCatalogAsset::LoadText(R"({
      "$comment": "ignored",
      "characters": [
        {"name": "Character-Umm Ali",
         "avatarReference": {"avatarIdentifier": 12, "faceSprite": "f", "sayRestSprite": "r",
                             "saySmallSprite": "s", "sayMediumSprite": "m", "sayLargeSprite": "l",
                             "extraSpriteLayers": [{"name": "hat", "sprite": "h", "position": {"x": 0.5, "y": -2}}]},
         "voiceBundle": "Arabic", "voiceBundlePreview": "English"},
        {"name": "Character-B", "avatarReference": {"avatarIdentifier": -3}}
      ]})",
                                                                              "test.json");
    ASSERT_TRUE(loaded.Succeeded()) << loaded.error;
    const CharacterCatalog& catalog = *loaded.catalog;
    ASSERT_EQ(catalog.NumberOfCharacters(), 2);
    // Refers into the loaded catalogue, so the load result has to outlive it.
    const FeltboxCharacter& a = *catalog[0];
    EXPECT_EQ(a.name, "Character-Umm Ali");
    EXPECT_EQ(a.Identifier(), 12);
    const AvatarRef& ref = a.avatarReference;
    // Each sprite has its own letter, so two fields read the wrong way round would change the
    // joined string, for example to "fsrml".
    EXPECT_EQ(
        ref.faceSprite + ref.sayRestSprite + ref.saySmallSprite + ref.sayMediumSprite + ref.sayLargeSprite,
        "frsml");
    ASSERT_EQ(ref.extraSpriteLayers.size(), 1u);
    EXPECT_EQ(ref.extraSpriteLayers[0].name, "hat");
    EXPECT_EQ(ref.extraSpriteLayers[0].sprite, "h");
    // 0.5 and -2 are exact in a float, which is why plain equality is enough.
    EXPECT_EQ(ref.extraSpriteLayers[0].position.x, 0.5f);
    EXPECT_EQ(ref.extraSpriteLayers[0].position.y, -2.0f);
    EXPECT_EQ(a.voiceBundleName, "Arabic");
    EXPECT_EQ(a.voiceBundlePreviewName, "English");
    // A negative identifier is accepted, and a voice that is not given stays an empty string
    // instead of failing the load.
    EXPECT_EQ(catalog[1]->Identifier(), -3);
    EXPECT_TRUE(catalog[1]->voiceBundleName.empty());
}

TEST(CharacterCatalogAsset, ABrokenAssetIsRefusedWhole) {
    // Valid on its own, so the cases that add it show the fault lies in the combination with the
    // other entry.
    const std::string good = R"({"name": "Character-A", "avatarReference": {"avatarIdentifier": 1}})";
    struct Case {
        std::string text;
        std::string why;
    };
    // Some cases fix the order of the checks. A null entry is refused for its empty name before
    // its missing avatar, and two copies of the valid entry share name and identifier but are
    // reported for the name. The index in a message is that of the later duplicate. 4294967296 is
    // 2^32, too large for a 32-bit identifier, and "1" in quotes is not taken as a number.
    const std::vector<Case> cases = {
        {"{\"characters\": [", "not JSON"},
        {"[]", "an object"},
        {"{}", "\"characters\" is missing"},
        {"{\"characters\": []}", "no character"},
        {"{\"characters\": {}}", "an array"},
        {"{\"characters\": [null]}", "the name \"\" does not start with"},
        {"{\"characters\": [{\"name\": \"Character-A\"}]}", "\"avatarReference\" is missing"},
        {"{\"characters\": [{\"name\": \"Character-A\", \"avatarReference\": {}}]}",
         "\"avatarIdentifier\" is missing"},
        {R"({"characters": [{"name": "Character-A", "avatarReference": {"avatarIdentifier": "1"}}]})",
         "an integer"},
        {R"({"characters": [{"name": "Character-A", "avatarReference": {"avatarIdentifier": 4294967296}}]})",
         "out of range"},
        {R"({"characters": [{"name": "Character-A", "avatarReference": {"avatarIdentifier": 1, "extraSpriteLayers": [{"position": [0, 1]}]}}]})",
         "an object"},
        {R"({"characters": [{"name": "Sami", "avatarReference": {"avatarIdentifier": 1}}]})",
         "characters[0]: the name \"Sami\" does not start with \"Character-\""},
        {R"({"characters": [{"name": "Character-", "avatarReference": {"avatarIdentifier": 1}}]})",
         "no shown name"},
        {R"({"characters": [{"name": "Character- Sami", "avatarReference": {"avatarIdentifier": 1}}]})",
         "a space"},
        {"{\"characters\": [{\"name\": \"Character-A\\u0007\", \"avatarReference\": {\"avatarIdentifier\": "
         "1}}]}",
         "control character"},
        {"{\"characters\": [" + good + ", " + good + "]}",
         "characters[1]: the name \"Character-A\" is given twice"},
        {"{\"characters\": [" + good +
             R"(, {"name": "Character-B", "avatarReference": {"avatarIdentifier": 1}}]})",
         "characters[1]: the avatar identifier 1 is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CharacterCatalogLoadResult loaded = CharacterCatalogAsset::LoadText(c.text, "broken.json");
        EXPECT_FALSE(loaded.Succeeded());
        // rfind with position 0 only matches at the start, so the message has to begin with the
        // source name passed to LoadText.
        EXPECT_EQ(loaded.error.rfind("broken.json: ", 0), 0u) << loaded.error;
        EXPECT_NE(loaded.error.find(c.why), std::string::npos) << loaded.error;
        // A failed load still gives a catalogue object, so callers can ask for its count without
        // testing for null.
        ASSERT_NE(loaded.catalog, nullptr);
        EXPECT_EQ(loaded.catalog->NumberOfCharacters(), 0);
    }
}

TEST(CharacterCatalogAsset, AMissingOrBrokenFileLeavesTheConfigurationWithNoCharacters) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("oudiro-characters-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path broken = folder / "CharacterCatalog.json";
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // Load reads it. It is valid JSON, but the character lacks its avatarReference.
    std::ofstream(broken) << R"({"characters": [{"name": "Character-A"}]})";
    const std::filesystem::path rules =
        std::filesystem::path(OUDIRO_TEST_DIR) / "data" / "minimal-rules.json";

    for (const std::filesystem::path& path : {broken, folder / "missing.json"}) {
        SCOPED_TRACE(path.string());
        // A new capture for each path, created before Load, so the count of 1 below belongs to
        // this load alone.
        WarningCapture log;
        const TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load(rules, path);
        // The rules still load; the catalogue is empty, which the lookups answer without a crash.
        ASSERT_TRUE(loaded.config) << loaded.error;
        ASSERT_NE(loaded.config->characterCatalog, nullptr);
        EXPECT_EQ(loaded.config->characterCatalog->NumberOfCharacters(), 0);
        EXPECT_EQ(loaded.config->characterCatalog->GetCharacter(0, false), nullptr);
        // Exactly one warning, checked before the first is read. Its start names the path, so a
        // log tells which file was refused.
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_EQ(
            log.warnings[0].rfind("The character catalogue is not available: " + path.string() + ": ", 0), 0u)
            << log.warnings[0];
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
