#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "table/UICardLayoutSettings.h"

namespace oudiro {

// The table's player configuration ("ui/config/TrixPlayerConfig.json"): one hand layout per
// screen position (0 is the local player).
class UITrixPlayerConfig : public Component {
public:
    static constexpr int SeatCount = 4;

    UITrixPlayerConfig() : cardLayouts(SeatCount) {}

    Vector2 pileCardSize{164, 164};
    std::vector<UICardLayoutSettings> cardLayouts;
};

}  // namespace oudiro
