#include "table/UIShinyCard.h"

#include "engine/ui/Graphic.h"

namespace oudiro {

bool UIShinyCard::isShinynessVisible() const {
    return cardImagePtr() && cardImagePtr()->shine;
}

void UIShinyCard::EnableShiner(bool enabled) {
    shinynessEnabled = enabled;
    EnableShineMaterial(isFacingUp && enabled);
}

void UIShinyCard::EnableShineMaterial(bool enabled) {
    if (Image* img = cardImagePtr()) img->shine = enabled;
}

void UIShinyCard::FlipImmediately(bool faceUp) {
    UICardWidget::FlipImmediately(faceUp);
    EnableShineMaterial(isFacingUp && shinynessEnabled);
}

}  // namespace oudiro
