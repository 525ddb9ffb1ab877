/*
 * Checks how fitters turn the sizes of listed children into a preferred size or a rect size, and
 * how safe-area adjusters change widths by the left inset. The fitter tests set fields and then
 * run a frame before reading the new size. The adjusters do their work on waking, so the screen
 * and their fields have to be set beforehand.
 */
#include "widgets/ChildElementFitter.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/HeadlessPlatform.h"
#include "widgets/MobileSafeAreaAdjuster.h"

namespace oudiro::testsupport {
namespace {

class FitterTest : public WidgetTest {
protected:
    EngineObject& box = Make("Box");
    EngineObject* child[3]{};
    FitterTest() {
        const float heights[] = {10, 20, 30};
        // The children measure 40 x 10, 50 x 20 and 60 x 30, so a sum and a maximum differ on both
        // axes.
        for (int i = 0; i < 3; ++i)
            child[i] = &Make("C" + std::to_string(i), &box, {40.0f + 10 * i, heights[i]});
    }
    template <class F>
    void ListChildren(F& fitter) {
        for (EngineObject* c : child) fitter.targetChildren.emplace_back(c, c->Watch());
    }
};

TEST_F(FitterTest, ElementFitterSumsOrTakesTheLargestWithSpacingAndMargin) {
    box.AddComponent<LayoutElement>();
    ChildElementFitter& fitter = box.AddComponent<ChildElementFitter>();
    ListChildren(fitter);
    fitter.spacing = {0, 5};
    fitter.margin = {0, 4};
    struct Case {
        ChildElementFitter::SizeStyle style;
        float height;
    };
    // Additive gives 10 + 20 + 30, plus two gaps of 5, plus the margin of 4, which is 74. Maximum
    // counts the gaps as well: 30 + 10 + 4 = 44.
    for (const Case c : {Case{ChildElementFitter::SizeStyle::Additive, 74},
                         Case{ChildElementFitter::SizeStyle::Maximum, 44}}) {
        fitter.verticalSizeStyle = c.style;
        Step();
        EXPECT_FLOAT_EQ(fitter.Element()->preferredHeight, c.height);
        EXPECT_FLOAT_EQ(fitter.Element()->preferredWidth, -1);  // None leaves it alone
    }
    child[2]->SetActive(false);  // inactive children drop out, with their spacing
    fitter.verticalSizeStyle = ChildElementFitter::SizeStyle::Additive;
    fitter.minimumHeight = 50;
    Step();
    // The minimum applies before the margin: the two active children need 10 + 20 + 5 = 35, which
    // is raised to 50, and the margin brings it to 54.
    EXPECT_FLOAT_EQ(fitter.Element()->preferredHeight, 54);
}

TEST_F(FitterTest, ContentFitterCapsWidthMarginIncludedAndShrinksToNothingWithoutChildren) {
    ChildContentFitter& fitter = box.AddComponent<ChildContentFitter>();
    ListChildren(fitter);
    fitter.additiveHorizontalSize = true;
    fitter.margin = {20, 6};
    // A zero in the maximum leaves that axis uncapped, as the height of 30 + 6 = 36 shows.
    fitter.transformMaxSize = {300, 0};
    Step();
    EXPECT_FLOAT_EQ(box.Transform().Size().x, 170);  // 40 + 50 + 60 + 20
    EXPECT_FLOAT_EQ(box.Transform().Size().y, 36);
    child[0]->Transform().sizeDelta.x = 400;
    Step();
    EXPECT_FLOAT_EQ(box.Transform().Size().x, 300);
    for (EngineObject* c : child) c->SetActive(false);
    fitter.margin = {};
    Step();
    EXPECT_FLOAT_EQ(box.Transform().Size().x, 0);
    EXPECT_FLOAT_EQ(box.Transform().Size().y, 0);
}

TEST_F(WidgetTest, SafeAreaAdjustersUseTheLeftInsetOnly) {
    ScreenMetrics screen = ScreenMetrics::Of(1080, 1920);
    EngineObject& plain = Make("Plain", nullptr, {500, 100});
    plain.AddComponent<MobileSafeAreaAdjuster>();  // wakes at once: no inset, the default margin
    EXPECT_FLOAT_EQ(plain.Transform().sizeDelta.x, 479);

    screen.safeArea = Rect{40, 30, 1080 - 40 - 90, 1920 - 30};  // 40 left, 90 right, 30 bottom
    platform.SetScreen(screen);
    EXPECT_EQ(MobileSafeArea::GetUnsafeArea(), (Vector2{40, 30}));
    EngineObject& contracted = Make("Contracted", nullptr, {500, 100});
    contracted.AddComponent<MobileSafeAreaAdjuster>();
    // The inset of 40 comes on top of the default margin of 21 seen on the first object: 500 - 40
    // - 21 = 439.
    EXPECT_FLOAT_EQ(contracted.Transform().sizeDelta.x, 439);
    EXPECT_FLOAT_EQ(contracted.Transform().sizeDelta.y, 100);

    EngineObject& multi = Make("Multi", nullptr);
    EngineObject& a = Make("A", &multi, {500, 100});
    EngineObject& b = Make("B", &multi, {500, 100});
    // The object is inactive while its lists and margin are filled, because the component would
    // otherwise wake with the lists empty. Waking then changes both widths by 40 + 10.
    multi.SetActive(false);
    auto& m = multi.AddComponent<MobileSafeAreaMultiAdjuster>();
    m.contractTransforms.emplace_back(&a, a.Watch());
    m.expandTransforms.emplace_back(&b, b.Watch());
    m.marginPerSide = 10;
    multi.SetActive(true);
    EXPECT_FLOAT_EQ(a.Transform().sizeDelta.x, 450);
    EXPECT_FLOAT_EQ(b.Transform().sizeDelta.x, 550);
}

}  // namespace
}  // namespace oudiro::testsupport
