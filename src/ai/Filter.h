#pragma once

#include <memory>

#include "ai/Deck.h"
#include "ai/Domain.h"

namespace oudiro {

class AiController;

// Narrows a hand to the cards the computer player may sensibly play under the deal's contracts.
// The answer is rebuilt into the caller's deck (as a new deck would be, its buffers reused) from
// the hand's own card objects (TrixFilter's neighbour cards excepted: they are objects of the
// controller's neighbourObjects, equal to the hand's, with chance 0).
class Filter {
public:
    virtual ~Filter() = default;

    AiController* ai = nullptr;

    // TrixFilter with Trix among the contracts, else DiamondsFilter with Diamonds, else SameSuitFilter;
    // a filter of that kind already there is kept: every deal sets one, and its buffer then stays.
    static void SetFilter(std::unique_ptr<Filter>& filter, const Domain& domain);
    Filter& Initialize(AiController& owner) {
        ai = &owner;
        return *this;
    }

    // `suit` is the led suit, None when leading; `filtered` must not be `deck`.
    virtual void GetFiltered(AiController& ai, const Ai::Deck& deck, Ai::Suit suit,
                             Ai::Deck& filtered) const = 0;

protected:
    // The cards being picked, kept between calls.
    mutable Ai::CardList picked;
};

// The led suit's cards when the hand has any, else the whole hand.
class SameSuitFilter : public Filter {
public:
    void GetFiltered(AiController& ai, const Ai::Deck& deck, Ai::Suit suit,
                     Ai::Deck& filtered) const override;
};

// As SameSuitFilter when following; a leader keeps his diamonds back until they are broken (a
// hand of diamonds alone then has no card).
class DiamondsFilter : public Filter {
public:
    void GetFiltered(AiController& ai, const Ai::Deck& deck, Ai::Suit suit,
                     Ai::Deck& filtered) const override;
};

// The cards that extend the layout by one on either side of each laid suit, and every jack.
class TrixFilter : public Filter {
public:
    void GetFiltered(AiController& ai, const Ai::Deck& deck, Ai::Suit suit,
                     Ai::Deck& filtered) const override;
};

}  // namespace oudiro
