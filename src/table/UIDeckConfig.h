#pragma once

#include <vector>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// One entry of a card-front design: a card and its face picture.
struct UICardDictionaryEntry {
    CardRank rank = CardRank::Num2;
    CardSuit suit = CardSuit::Hearts;
    const Sprite* sprite = nullptr;
};

template <>
struct RecordFields<UICardDictionaryEntry> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("rank", &UICardDictionaryEntry::rank);
        f("suit", &UICardDictionaryEntry::suit);
        f("sprite", &UICardDictionaryEntry::sprite);
    }
};

// One card-front design: the face picture of each of the 52 cards.
class UIDeckConfig : public Component {
public:
    std::vector<UICardDictionaryEntry> cardDictionary;

    int NumberOfCards() const { return static_cast<int>(cardDictionary.size()); }
    // Throws std::out_of_range for a card the design lacks.
    const Sprite* GetCardSprite(const Card& card) const;
};

}  // namespace oudiro
