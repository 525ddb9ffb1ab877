/*
 * Checks how a character catalogue looks entries up by identifier, falls back to a default, picks
 * one from a seed and replaces entries on adding. Each test builds a small catalogue through
 * MakeCatalog, and LogCapture records warnings where a lookup is expected to log. Random picks are
 * predicted by running SeededRandom with the same seed, so a change in how the catalogue draws
 * shows up here.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Log.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/rules/SeededRandom.h"

namespace oudiro {
namespace {

// Asset names derive from the ids, so distinct ids append in the given order, while a repeated id
// would replace the earlier entry.
CharacterCatalog MakeCatalog(const std::vector<int32_t>& ids) {
    CharacterCatalog catalog;
    for (int32_t id : ids)
        catalog.AddCharacter(std::make_shared<FeltboxCharacter>("Character-" + std::to_string(id), id));
    return catalog;
}

// The callback captures this, so an instance must not be copied or moved. The subscription is
// declared after the vector and is therefore destroyed first, before the list it writes to.
struct LogCapture {
    std::vector<std::string> warnings;
    ScopedSubscription sub =
        Log::AddOnLogCallback([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
};

TEST(CharacterCatalogTest, GetCharacterWithAndWithoutDefault) {
    CharacterCatalog catalog = MakeCatalog({10, 11, 12});
    LogCapture log;
    EXPECT_EQ(catalog.GetCharacter(11)->Identifier(), 11);
    EXPECT_TRUE(log.warnings.empty());

    // An unknown identifier yields the first entry plus one warning.
    EXPECT_EQ(catalog.GetCharacter(99), catalog[0]);
    EXPECT_EQ(log.warnings, std::vector<std::string>{
                                "Could not find Character with avatar ID 99. Using default character."});
    EXPECT_EQ(catalog.GetCharacter(99, false), nullptr);
    EXPECT_EQ(log.warnings.size(), 1u);  // silent without the default

    // With no entry to serve as default, asking for one throws, while a lookup that declines the
    // default still returns null.
    CharacterCatalog empty;
    EXPECT_EQ(empty.GetCharacter(1, false), nullptr);
    EXPECT_THROW(empty.GetCharacter(1), std::logic_error);
    EXPECT_THROW(empty.GetRandomCharacter(5), std::logic_error);
    EXPECT_THROW(empty[0], std::out_of_range);
}

TEST(CharacterCatalogTest, RandomPickIsSeededAndSkipsExceptions) {
    CharacterCatalog catalog = MakeCatalog({1, 2, 3, 4, 5});
    for (int32_t seed : {0, 1, 77, -3}) {
        auto start = static_cast<size_t>(SeededRandom(seed).Next(5));
        EXPECT_EQ(catalog.GetRandomCharacter(seed), catalog[start]) << seed;
        EXPECT_EQ(catalog.GetRandomCharacter({}, seed), catalog[start]) << seed;

        // Excepting the start and the one after it moves the pick two places round.
        std::vector<int32_t> except = {catalog[start]->Identifier(), catalog[(start + 1) % 5]->Identifier()};
        EXPECT_EQ(catalog.GetRandomCharacter(except, seed), catalog[(start + 2) % 5]) << seed;
        // Repeating the call gives the same pick, since the result depends on the seed and not on
        // earlier calls.
        EXPECT_EQ(catalog.GetRandomCharacter(except, seed), catalog.GetRandomCharacter(except, seed));

        // Everyone excepted: the start character.
        EXPECT_EQ(catalog.GetRandomCharacter({1, 2, 3, 4, 5}, seed), catalog[start]) << seed;
    }
}

TEST(CharacterCatalogTest, AddCharacterReplacesByAssetNameAndMovesToTheEnd) {
    CharacterCatalog catalog = MakeCatalog({1, 2, 3});
    // Same asset name but a new identifier: the order becomes 2, 3, 40, and identifier 1 can no
    // longer be found.
    auto replacement = std::make_shared<FeltboxCharacter>("Character-1", 40);
    catalog.AddCharacter(replacement);
    ASSERT_EQ(catalog.NumberOfCharacters(), 3);
    EXPECT_EQ(catalog[0]->Identifier(), 2);
    EXPECT_EQ(catalog[2], replacement);
    EXPECT_EQ(catalog.GetCharacter(1, false), nullptr);
    EXPECT_THROW(catalog.AddCharacter(nullptr), std::invalid_argument);
}

TEST(CharacterCatalogTest, CharacterNames) {
    FeltboxCharacter c("Character-Sami", 7);
    EXPECT_EQ(c.Identifier(), 7);
    // The displayed name is built from the identifier; the asset name "Character-Sami" plays no
    // part.
    EXPECT_EQ(c.LocalizedName(), "Character_7");
    EXPECT_EQ(c.Name(), c.LocalizedName());
    EXPECT_EQ(FeltboxCharacter::MakeCharacterName(12), "Character_12");
}

}  // namespace
}  // namespace oudiro
