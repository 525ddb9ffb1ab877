/*
 * Drives the colour and opacity of four weakly held pictures, one per suit. Show makes them white
 * and visible, SetPlayed greys one, and Reset fades them away; each first kills the picture's
 * running tween so that two don't fight over its colour.
 */
#include "table/TrixTwoIndicators.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "table/GraphicColorTween.h"

namespace oudiro {

Image* TrixTwoIndicators::GetSuitIndicatorImage(CardSuit suit) const {
    switch (suit) {
        case CardSuit::Hearts:
            return twoHeart.Get();
        case CardSuit::Spades:
            return twoSpade.Get();
        case CardSuit::Diamonds:
            return twoDiamond.Get();
        case CardSuit::Clubs:
            return twoClub.Get();
        default:
            return nullptr;
    }
}

void TrixTwoIndicators::Show(const std::vector<CardSuit>& suits, bool animated) {
    for (CardSuit suit : suits) {
        Image* image = GetSuitIndicatorImage(suit);
        if (!image) continue;
        Tweens::Kill(image);
        // Set before activation, so an animated picture starts transparent instead of flashing.
        // White also undoes an earlier grey.
        image->color = Color{1, 1, 1, animated ? 0.0f : 1.0f};
        image->Object().SetActive(true);
        if (animated) Tweens::Fade(*image, 1, 0.3f).SetId(image);
    }
}

void TrixTwoIndicators::SetPlayed(CardSuit suit, bool animated) {
    Image* image = GetSuitIndicatorImage(suit);
    if (!image) return;
    Tweens::Kill(image);
    // Full alpha, so a picture caught half-way through its fade-in still ends opaque.
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    if (animated)
        GraphicColorTween(*image, grey, 0.3f);
    else
        image->color = grey;
}

void TrixTwoIndicators::Reset() {
    const CardSuit order[] = {CardSuit::Hearts, CardSuit::Spades, CardSuit::Diamonds, CardSuit::Clubs};
    for (int i = 0; i < 4; ++i) {
        Image* image = GetSuitIndicatorImage(order[i]);
        if (!image) continue;
        Tweens::Kill(image);
        // The fades start at 1.2, 1.4, 1.6 and 1.8 s. A missing picture leaves its gap in the
        // rhythm.
        Tweens::Fade(*image, 0, 0.3f).SetDelay(1.2f + 0.2f * static_cast<float>(i)).SetId(image);
    }
}

}  // namespace oudiro
