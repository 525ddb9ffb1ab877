#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "trix/catalogue/FeltboxCharacter.h"

namespace oudiro {

// The authored list of characters that computer seats and avatars are drawn from.
//   auto sami = catalog.GetCharacter(4);                       // the first character when 4 is unknown
//   auto pick = catalog.GetRandomCharacter({4, 7}, gameSeed);  // the same pick for the same seed
// Lookups that must return a character from an empty catalogue throw std::logic_error.
class CharacterCatalog {
public:
    std::vector<std::shared_ptr<FeltboxCharacter>> characters;

    // Throws std::out_of_range outside the list.
    const std::shared_ptr<FeltboxCharacter>& operator[](std::size_t index) const {
        return characters.at(index);
    }
    int32_t NumberOfCharacters() const { return static_cast<int32_t>(characters.size()); }
    const std::vector<std::shared_ptr<FeltboxCharacter>>& AllCharacters() const { return characters; }

    // Replaces every character of the same asset name, appending the new one at the end.
    void AddCharacter(std::shared_ptr<FeltboxCharacter> character);
    // The first character with that avatar identifier. When there is none: with useDefaultIfNotFound,
    // a warning and the first character; otherwise nullptr.
    std::shared_ptr<FeltboxCharacter> GetCharacter(int32_t avatarIdentifier,
                                                   bool useDefaultIfNotFound = true) const;
    // A seeded pick (the game generator's algorithm): from a drawn start, the first character whose
    // identifier is not excepted, going round; the start character when all are excepted.
    std::shared_ptr<FeltboxCharacter> GetRandomCharacter(int32_t randomizerSeed) const;
    std::shared_ptr<FeltboxCharacter> GetRandomCharacter(
        const std::vector<int32_t>& avatarIdentifierExceptions, int32_t randomizerSeed) const;

private:
    std::shared_ptr<FeltboxCharacter> RandomCharacter(const std::vector<int32_t>* exceptions,
                                                      int32_t seed) const;
};

}  // namespace oudiro
