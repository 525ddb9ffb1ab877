/*
 * Keeps the character list and chooses from it by avatar identifier or by seeded draw. Both
 * GetRandomCharacter overloads end in RandomCharacter, where a null pointer means that there are
 * no exceptions. List order matters: the front entry is the fallback, and a draw is an index into
 * the list, so adding or replacing a character can change what a seed picks.
 */
#include "trix/catalogue/CharacterCatalog.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/Log.h"
#include "trix/rules/SeededRandom.h"

namespace oudiro {

void CharacterCatalog::AddCharacter(std::shared_ptr<FeltboxCharacter> character) {
    if (!character) throw std::invalid_argument("AddCharacter: no character");
    // Null entries are kept. Replacing B in A, B, C gives A, C, B, so later indexes shift.
    std::erase_if(characters, [&](const auto& c) { return c && c->name == character->name; });
    characters.push_back(std::move(character));
}

std::shared_ptr<FeltboxCharacter> CharacterCatalog::GetCharacter(int32_t avatarIdentifier,
                                                                 bool useDefaultIfNotFound) const {
    for (const auto& c : characters)
        if (c && c->Identifier() == avatarIdentifier) return c;
    if (!useDefaultIfNotFound) return nullptr;
    // Logged before the empty check, so the unknown identifier is reported even when the next line
    // throws.
    Log::Warning("Could not find Character with avatar ID {0}. Using default character.", avatarIdentifier);
    if (characters.empty()) throw std::logic_error("Character catalogue is empty: no default character");
    return characters.front();
}

std::shared_ptr<FeltboxCharacter> CharacterCatalog::GetRandomCharacter(int32_t randomizerSeed) const {
    return RandomCharacter(nullptr, randomizerSeed);
}

std::shared_ptr<FeltboxCharacter> CharacterCatalog::GetRandomCharacter(
    const std::vector<int32_t>& avatarIdentifierExceptions, int32_t randomizerSeed) const {
    return RandomCharacter(&avatarIdentifierExceptions, randomizerSeed);
}

std::shared_ptr<FeltboxCharacter> CharacterCatalog::RandomCharacter(const std::vector<int32_t>* exceptions,
                                                                    int32_t seed) const {
    if (characters.empty()) throw std::logic_error("Character catalogue is empty: nothing to pick");
    const size_t count = characters.size();
    SeededRandom random(seed);
    auto start = static_cast<size_t>(random.Next(static_cast<int32_t>(count)));
    // With 5 characters and start 3 the order tried is 3, 4, 0, 1, 2, so each entry is looked at
    // no more than once.
    for (size_t i = 0; i < count; ++i) {
        const auto& c = characters[(start + i) % count];
        if (exceptions == nullptr) return c;
        if (c && std::find(exceptions->begin(), exceptions->end(), c->Identifier()) == exceptions->end())
            return c;
    }
    return characters[start];
}

}  // namespace oudiro
