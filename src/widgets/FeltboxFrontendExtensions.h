#pragma once

#include <cstdint>
#include <string_view>

#include "appservices/RankStructInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace oudiro {

class ILevelConfig;

// Slider and flag helpers of the player panels.
struct FeltboxFrontendExtensions {
    // The level progress of `xp` from the level configuration (the records' one when none given);
    // without a configuration the slider is left alone.
    static void SetFromXP(Slider& levelSlider, std::int32_t xp, const ILevelConfig* levels = nullptr);
    // The flag of the code, else the "_unknown" flag.
    static void SetCountrySprite(Image& countryImg, std::string_view countryCode);
    static void SetFromRankStructInfo(Slider& rankSlider, const RankStructInfo& rankStructInfo);
};

}  // namespace oudiro
