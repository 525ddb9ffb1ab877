#pragma once

#include "engine/Liveness.h"
#include "table/TrixGameAssets.h"
#include "table/UITrixPlayerConfig.h"
#include "visuals/GameConfig.h"

namespace oudiro {

// The Trix client's game configuration ("ui/config/GameConfig.json"): the framework's game
// configuration plus the table's player configuration (one hand layout per seat) and its assets.
class TrixGameConfig : public GameConfig {
public:
    WeakRef<UITrixPlayerConfig> playerConfig;
    WeakRef<TrixGameAssets> trixGameAssets;
};

}  // namespace oudiro
