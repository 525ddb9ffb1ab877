/*
 * Checks helpers that fill UI elements from game data: a slider from experience points or a rank
 * band, and an image from a country code. The tests build their data in place; the flag test puts
 * the atlas in the engine's resources and the catalog in the global AssetCache before asking for a
 * sprite.
 */
#include "widgets/FeltboxFrontendExtensions.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "appservices/LevelStructure.h"
#include "engine/assets/AssetCache.h"
#include "visuals/CountryFlagCatalog.h"

namespace oudiro::testsupport {
namespace {

TEST_F(WidgetTest, SlidersFollowLevelAndRankBands) {
    Slider& slider = Make("Level").AddComponent<Slider>();
    const LevelStructure levels({100, 300, 600});
    FeltboxFrontendExtensions::SetFromXP(slider, 200, &levels);
    // The band that holds 200 runs from 100 to 299, one short of the next threshold, so 200 points
    // give 100 / 199.
    EXPECT_NEAR(slider.Value(), 100.0f / 199, 1e-5);
    FeltboxFrontendExtensions::SetFromXP(slider, 5000, &levels);  // past the table: the last band is full
    EXPECT_FLOAT_EQ(slider.Value(), 1);

    Slider& rank = Make("Rank").AddComponent<Slider>();
    FeltboxFrontendExtensions::SetFromRankStructInfo(rank, RankStructInfo(3, 42, 30, 59, "rank3"));
    EXPECT_FLOAT_EQ(rank.minValue, 30);
    EXPECT_FLOAT_EQ(rank.maxValue, 59);
    // Here the slider takes the raw value and the band's own limits, not a fraction of 1.
    EXPECT_FLOAT_EQ(rank.Value(), 42);
}

TEST_F(WidgetTest, AnUnknownCountryShowsTheUnknownFlag) {
    SpriteAtlas flags{"flags", {}};
    flags.sprites["JO"] = Sprite{"JO", "flags/JO"};
    flags.sprites["_unknown"] = Sprite{"_unknown", "flags/_unknown"};
    engine.Resources().AddAtlas(std::move(flags));
    AssetCache::InitializeIfNull();
    EngineObject& catalogObject = Make("Flags");
    CountryFlagCatalog& catalog = catalogObject.AddComponent<CountryFlagCatalog>();
    // The first name has no atlas behind it, so the lookup must carry on to the second.
    catalog.atlases = {"missing", "flags"};
    AssetCache::Global()->AddAsset(catalog);

    Image& flag = Make("Flag").AddComponent<Image>();
    FeltboxFrontendExtensions::SetCountrySprite(flag, "JO");
    ASSERT_NE(flag.sprite, nullptr);
    EXPECT_EQ(flag.sprite->name, "JO");
    FeltboxFrontendExtensions::SetCountrySprite(flag, "XX");
    ASSERT_NE(flag.sprite, nullptr);
    EXPECT_EQ(flag.sprite->name, "_unknown");
}

}  // namespace
}  // namespace oudiro::testsupport
