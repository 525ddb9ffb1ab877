#pragma once

#include <vector>

#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/assets/FieldCodec.h"
#include "table/GameAssets.h"

namespace oudiro {

class EngineObject;

// What the table shows differently in solo and team games: the mode's picture and the score
// pad's templates (player header, one round row, totals row).
struct TrixModeAssets {
    const Sprite* modeIndicator = nullptr;
    WeakRef<EngineObject> scorePlayersView;
    WeakRef<EngineObject> scoreCell;
    WeakRef<EngineObject> scoreTotalsView;
};

template <>
struct RecordFields<TrixModeAssets> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("modeIndicator", &TrixModeAssets::modeIndicator);
        f("scorePlayersView", &TrixModeAssets::scorePlayersView);
        f("scoreCell", &TrixModeAssets::scoreCell);
        f("scoreTotalsView", &TrixModeAssets::scoreTotalsView);
    }
};

// The Trix game's table assets ("ui/config/TrixGameAssets.json"), found under GameAssets: the
// card designs plus the per-mode assets and the per-team pictures and colours.
class TrixGameAssets : public GameAssets {
public:
    static constexpr int TeamCount = 2;

    TrixGameAssets()
        : teamPlayerPlaceholders(TeamCount),
          teamPlayerSmallPlaceholders(TeamCount),
          teamParticleColors(TeamCount) {}

    TrixModeAssets soloModeAssets;
    TrixModeAssets teamModeAssets;
    std::vector<const Sprite*> teamPlayerPlaceholders;
    std::vector<const Sprite*> teamPlayerSmallPlaceholders;
    std::vector<Color> teamParticleColors;
};

}  // namespace oudiro
