/*
 * Checks small display helpers: two tiling images, an image that grows to whole tiles, text and
 * number functions, and the build label. The widgets are driven by calling setters, by activating
 * their object or by stepping a frame; the plain functions are called directly and need no scene.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "widgets/BuildInfoText.h"
#include "widgets/LayoutAdjusters.h"
#include "widgets/TextFormatter.h"
#include "widgets/TileImages.h"

namespace oudiro::testsupport {
namespace {

TEST_F(WidgetTest, TiledImagesScrollWithinOneTile) {
    Sprite tile{"tile", "tile", nullptr, Rect{0, 0, 100, 64}};
    EngineObject& strip = Make("Strip");
    InfiniteTileImage& infinite = strip.AddComponent<InfiniteTileImage>();
    infinite.sprite = &tile;
    // Anchored to the parent's corners, so the left offset read below is the distance from the
    // parent's left edge.
    strip.Transform().anchorMin = {0, 0};
    strip.Transform().anchorMax = {1, 1};
    // The offset wraps by the tile width of 100 into a shift to the left: 250 leaves 50, -30 wraps
    // up to 70 and 100 leaves 0. The getter still returns the offset as it was set.
    for (const auto& [offset, left] :
         {std::pair{250.0f, -50.0f}, std::pair{-30.0f, -70.0f}, std::pair{100.0f, 0.0f}}) {
        infinite.Offset(offset);
        EXPECT_FLOAT_EQ(strip.Transform().OffsetMin().x, left) << offset;
        EXPECT_FLOAT_EQ(infinite.Offset(), offset);
    }

    EngineObject& scrollerObject = Make("Scroller");
    Image& image = Make("Tiles", &scrollerObject).AddComponent<Image>();
    image.sprite = &tile;
    ScrollingTileImage& scroller = scrollerObject.AddComponent<ScrollingTileImage>();
    scroller.image = MakeWeak(&image);
    struct Case {
        float position, anchored, size;
    };
    // The expected size is the distance up to the next multiple of 64, and the position is minus
    // half of it. From 100 to 128 is 28, giving -14; from -10 to 0 is 10, giving -5; 64 is a
    // multiple itself.
    for (const Case c : {Case{100, -14, 28}, Case{64, 0, 0}, Case{-10, -5, 10}}) {
        scroller.TilePosition(c.position);
        EXPECT_FLOAT_EQ(image.Transform().anchoredPosition.x, c.anchored) << c.position;
        EXPECT_FLOAT_EQ(image.Transform().sizeDelta.x, c.size) << c.position;
    }
    scroller.TileDirection = ScrollingTileImage::Direction::Vertical;
    scroller.TilePosition(100);
    // The last horizontal case left x at -5 and the width at 10, so the zeros show that the other
    // axis is cleared.
    EXPECT_EQ(image.Transform().anchoredPosition, (Vector2{0, -14}));
    EXPECT_EQ(image.Transform().sizeDelta, (Vector2{0, 28}));
}

TEST(SmallHelpers, MarkupAndNumberMapping) {
    EXPECT_EQ(TextFormatter::ColorizeAndBoldify("7", "red"), "<b><color=red>7</color></b>");
    // Whole-number arguments give a whole-number result: 5 * 3 / 10 is 1.5, cut to 1. The same
    // numbers as floats keep the half.
    EXPECT_EQ(FloatExtensions::Remap(5, 0, 10, 0, 3), 1);
    EXPECT_FLOAT_EQ(FloatExtensions::Remap(5.0f, 0.0f, 10.0f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(FloatExtensions::Remap(-5, 0, 10, 0, 3), -1);  // toward zero
    EXPECT_TRUE(FloatExtensions::Between(10, 0, 10));
    EXPECT_FALSE(FloatExtensions::Between(10.01f, 0, 10));
    // With two bounds, a fraction is mapped into the range: 10 + 0.25 * 10. With four, 15 is
    // half-way from 10 to 20 and so lands half-way from 0 to 1.
    EXPECT_FLOAT_EQ(MathExtensions::Map(0.25f, 10, 20), 12.5f);
    EXPECT_FLOAT_EQ(MathExtensions::Map(15, 10, 20, 0, 1), 0.5f);
}

TEST_F(WidgetTest, ImageExpanderCoversWholeTiles) {
    Sprite tile{"tile", "tile", nullptr, Rect{0, 0, 30, 40}};
    EngineObject& o = Make("Expanded", nullptr, {100, 80});
    // Kept inactive until the image is assigned, because the expander does its work when the
    // object becomes active.
    o.SetActive(false);
    Image& image = o.AddComponent<Image>();
    image.sprite = &tile;
    o.AddComponent<ImageExpander>().image = MakeWeak(&image);
    o.SetActive(true);
    // A width of 100 needs four tiles of 30, hence 120; 80 is exactly two tiles of 40 and stays.
    EXPECT_EQ(o.Transform().sizeDelta, (Vector2{120, 80}));
}

TEST_F(WidgetTest, BuildInfoShowsVersionAndBuildAndADateOnlyWhenAsked) {
    auto versions = std::make_shared<VersionControl>();
    versions->versions = {VersionControl::Version("1.4.0"), VersionControl::Version("1.5.2")};
    versions->BuildNumber = 812;
    versions->LastBuildTime = 638400096000000000;  // 2024-01-05
    BuildInfoText::Versions() = versions;
    // The last entry of the list is the current version.
    EXPECT_EQ(BuildInfoText::Format("$version build $build", *versions), "1.5.2 build 812");
    EXPECT_EQ(BuildInfoText::Format("$version ($date)", *versions), "1.5.2 (5-1-2024)");
    EngineObject& o = Make("Build");
    Text& label = o.AddComponent<Text>();
    o.AddComponent<BuildInfoText>().textField = MakeWeak(&label);
    Step();
    EXPECT_EQ(label.GetText(), "1.5.2 build 812");
    // The holder is static, so it is emptied here to keep these versions out of later tests.
    BuildInfoText::Versions().reset();
}

}  // namespace
}  // namespace oudiro::testsupport
