#pragma once

#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"
#include "trix/rules/Declares.h"

namespace oudiro {

// A seat's declared cards: a picture per declarable card, shown when declared and greyed once
// the card is played. Held by the seat view.
struct DoubleIndicators {
    WeakRef<Image> queenSpades, queenClubs, queenHearts, queenDiamonds, king;

    // The picture of a declaration (normal or super of the same card); none for Nothing. The
    // super king has no picture of its own and shows none.
    Image* GetIndicatorImage(Declares declare) const;
    void ShowDeclareIndicator(Declares declare);
    void SetDeclarePlayed(Declares declare);
    void Reset();
};

}  // namespace oudiro
