#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "table/UIDeckConfig.h"
#include "widgets/ShineAnimator.h"

namespace oudiro {

// The table's authored assets found in the global asset cache: the card-front designs (the index
// is the design's number, as stored in the player's preferences).
class GameAssets : public Component {
public:
    std::vector<WeakRef<UIDeckConfig>> deckConfigs;
    // Sweeps the shine over every shiny card at once, through their common material.
    ShineAnimator _shineAnimator;

    int DeckCount() const { return static_cast<int>(deckConfigs.size()); }
    // Wraps the number modulo the designs; null when there are none.
    UIDeckConfig* GetDeckConfig(int deckIndex) const;
    // The card shine's material, shared by every shiny card.
    const std::shared_ptr<ShineMaterial>& shineMaterial() const { return ShineMaterial::Shared(); }
    ShineAnimator& shineAnimator() { return _shineAnimator; }
    // The global cache's assets, or null when there are none.
    static GameAssets* Find();
};

}  // namespace oudiro
