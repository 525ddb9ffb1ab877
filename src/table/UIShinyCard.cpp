/*
 * Attaches a card's image to a shared shine material or detaches it, and repeats that choice after
 * an immediate flip because the band depends on both the facing side and the enabled flag.
 */
#include "table/UIShinyCard.h"

#include "engine/ui/Graphic.h"
#include "table/GameAssets.h"
#include "table/UIDeck.h"

namespace oudiro {

bool UIShinyCard::isShinynessVisible() const {
    return cardImagePtr() && cardImagePtr()->shine;
}

void UIShinyCard::EnableShiner(bool enabled) {
    shinynessEnabled = enabled;
    EnableShineMaterial(isFacingUp && enabled);
}

// Detaching one card leaves the animator running, since the other cards are moved by the same one.
void UIShinyCard::EnableShineMaterial(bool enabled) {
    Image* img = cardImagePtr();
    if (!img) return;
    GameAssets* assets = GameAssets::Find();
    const std::shared_ptr<ShineMaterial>& material =
        assets ? assets->shineMaterial() : ShineMaterial::Shared();
    if (!enabled) {
        material->Detach(*img);
        return;
    }
    if (assets) assets->shineAnimator().StartShine();
    material->Attach(*img);
}

// The base flip goes first, so isFacingUp is read with the side the card ends on.
void UIShinyCard::FlipImmediately(bool faceUp) {
    UICardWidget::FlipImmediately(faceUp);
    EnableShineMaterial(isFacingUp && shinynessEnabled);
}

}  // namespace oudiro

namespace oudiro {

// The deck's cards share the one animator: it stops with the deck.
void UIShinyDeck::OnDestroy() {
    if (GameAssets* assets = GameAssets::Find()) assets->shineAnimator().StopShine();
    UIDeckBase<UIShinyCard>::OnDestroy();
}

}  // namespace oudiro
