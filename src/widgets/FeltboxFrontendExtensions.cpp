/*
 * Fills sliders and a flag image from player data: the level slider takes levelProgress() for the
 * XP, the rank slider a star count between its two bounds.
 */
#include "widgets/FeltboxFrontendExtensions.h"

#include "appservices/Configs.h"
#include "appservices/ILevelConfig.h"
#include "cloud/records/RecordSupport.h"
#include "visuals/CountryFlagCatalog.h"

namespace oudiro {

void FeltboxFrontendExtensions::SetFromXP(Slider& levelSlider, std::int32_t xp, const ILevelConfig* levels) {
    if (!levels) levels = RecordConfigs::LevelConfig.get();
    if (!levels) return;
    levelSlider.SetValue(levels->GetLevelInfo(xp).levelProgress());
}

void FeltboxFrontendExtensions::SetCountrySprite(Image& countryImg, std::string_view countryCode) {
    const CountryFlagCatalog& flags = Configs::CountryFlagCatalog();
    const Sprite* s = flags.GetCountryFlagSprite(countryCode);
    // A null from the second lookup is not caught and ends up as the image's sprite.
    countryImg.sprite = s ? s : flags.GetCountryFlagSprite("_unknown");
}

void FeltboxFrontendExtensions::SetFromRankStructInfo(Slider& rankSlider, const RankStructInfo& info) {
    // The range goes in before the value, so SetValue() meets the new bounds and not those set
    // before.
    rankSlider.minValue = static_cast<float>(info.MinimumStars);
    rankSlider.maxValue = static_cast<float>(info.MaximumStars);
    rankSlider.SetValue(static_cast<float>(info.CurrentStars));
}

}  // namespace oudiro
