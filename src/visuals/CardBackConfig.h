#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// What names a card back's picture: its identifier (stored in the player's preferences), the
// sprite and the sprite's name in the table's atlas.
struct CardBackRef {
    std::int32_t cardBackIdentifier = 0;
    const Sprite* sprite = nullptr;
    std::string cardBackSpriteName;
};

struct CardBack {
    std::string name;
    CardBackRef cardBackReference;
};

template <>
struct RecordFields<CardBackRef> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("cardBackIdentifier", &CardBackRef::cardBackIdentifier);
        f("sprite", &CardBackRef::sprite);
        f("cardBackSpriteName", &CardBackRef::cardBackSpriteName);
    }
};

template <>
struct RecordFields<CardBack> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("name", &CardBack::name);
        f("cardBackReference", &CardBack::cardBackReference);
    }
};

// The card backs on offer ("ui/config/CardBacks.json").
class CardBackConfig : public Component {
public:
    std::vector<CardBack> cardBacks;

    const CardBack& operator[](std::size_t index) const { return cardBacks.at(index); }
    std::size_t NumberOfCardBacks() const { return cardBacks.size(); }
    const std::vector<CardBack>& AllCardBacks() const { return cardBacks; }
    // Replaces every card back of the same name, then appends.
    void AddCardBack(CardBack cardBack);
    // The first card back whose reference has that identifier, or null.
    const CardBack* GetCardBack(std::int32_t identifier) const;
};

}  // namespace oudiro
