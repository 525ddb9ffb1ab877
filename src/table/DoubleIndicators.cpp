/*
 * Maps a declaration to its card's picture and drives that picture through hidden, shown and
 * greyed. Declarations without a picture are ignored.
 */
#include "table/DoubleIndicators.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "table/GraphicColorTween.h"

namespace oudiro {

Image* DoubleIndicators::GetIndicatorImage(Declares declare) const {
    switch (declare) {
        case Declares::NormalSQ:
        case Declares::SuperSQ:
            return queenSpades.Get();
        case Declares::NormalHQ:
        case Declares::SuperHQ:
            return queenHearts.Get();
        case Declares::NormalCQ:
        case Declares::SuperCQ:
            return queenClubs.Get();
        case Declares::NormalDQ:
        case Declares::SuperDQ:
            return queenDiamonds.Get();
        case Declares::NormalK:
            return king.Get();
        default:
            return nullptr;
    }
}

void DoubleIndicators::ShowDeclareIndicator(Declares declare) {
    Image* image = GetIndicatorImage(declare);
    if (!image) return;
    Tweens::Kill(image);
    // Starts from transparent white, which also clears the grey left by an earlier
    // SetDeclarePlayed.
    image->color = Color{1, 1, 1, 0};
    image->Object().SetActive(true);
    Tweens::Fade(*image, 1, 0.3f).SetId(image);
}

// Only the tint changes: a picture that was never shown stays inactive.
void DoubleIndicators::SetDeclarePlayed(Declares declare) {
    Image* image = GetIndicatorImage(declare);
    if (!image) return;
    // A fade-in still running would go on writing the colour while the grey tween does the same.
    Tweens::Kill(image);
    GraphicColorTween(*image, Color{0.5f, 0.5f, 0.5f, 1}, 0.3f);
}

// Leaves the colours alone, since ShowDeclareIndicator sets them afresh.
void DoubleIndicators::Reset() {
    for (Image* image :
         {queenSpades.Get(), queenClubs.Get(), queenHearts.Get(), queenDiamonds.Get(), king.Get()})
        if (image) {
            Tweens::Kill(image);
            image->Object().SetActive(false);
        }
}

}  // namespace oudiro
