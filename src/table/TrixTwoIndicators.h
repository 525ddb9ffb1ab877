#pragma once

#include <vector>

#include "cards/Card.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// The twos a seat's player revealed before a team game's Trix deal: a picture per suit, shown
// and greyed once the two is played. Held by the seat view.
struct TrixTwoIndicators {
    WeakRef<Image> twoHeart, twoSpade, twoDiamond, twoClub;

    void Show(const std::vector<CardSuit>& suits, bool animated);
    Image* GetSuitIndicatorImage(CardSuit suit) const;
    void SetPlayed(CardSuit suit, bool animated);
    // Fades every picture out, one suit after the other; they stay active.
    void Reset();
};

}  // namespace oudiro
