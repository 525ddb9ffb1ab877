/*
 * Checks two pie chart widgets. The first takes a list of values, turns them into shares of their
 * total and can animate the slices in one after another; the second is filled slice by slice with
 * ready fractions. In both, a slice is a filled image turned by the sum of the shares before it,
 * though the two express the turn differently.
 */
#include "widgets/PieChart.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/tween/Tweens.h"

namespace oudiro::testsupport {
namespace {

class PieChartV2Test : public WidgetTest {
protected:
    EngineObject& chartObject = Make("Pie");
    PieChartV2& chart = chartObject.AddComponent<PieChartV2>();
    Image* slice[3]{};
    EngineObject* cover[3]{};
    CanvasGroup* legend[3]{};
    Image& empty = Make("Empty", &chartObject).AddComponent<Image>();
    // The three lists are matched by index: slice, cover and legend i belong to the same value.
    PieChartV2Test() {
        for (int i = 0; i < 3; ++i) {
            slice[i] = &Make("Slice" + std::to_string(i), &chartObject).AddComponent<Image>();
            slice[i]->type = Image::Type::Filled;
            cover[i] = &Make("Cover" + std::to_string(i), &chartObject);
            legend[i] = &Make("Legend" + std::to_string(i), &chartObject).AddComponent<CanvasGroup>();
            chart.slices.push_back(MakeWeak(slice[i]));
            chart.coverUpperRotator.emplace_back(cover[i], cover[i]->Watch());
            chart.optionalLegend.push_back(MakeWeak(legend[i]));
        }
        chart.noContentSlice = MakeWeak(&empty);
    }
};

TEST_F(PieChartV2Test, SlicesAreSharesOfTheTotalTurnedToFollowEachOther) {
    chart.SetValues({1, 1, 2}, false);
    // The total is 4, so the shares are 1/4, 1/4 and 2/4. Each angle is minus 360 times the shares
    // before it: 0, then -90, then -180.
    const float fills[] = {0.25f, 0.25f, 0.5f}, angles[] = {0, -90, -180};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slice[i]->fillAmount, fills[i]) << i;
        EXPECT_FLOAT_EQ(slice[i]->Transform().localRotationZ, angles[i]) << i;
        EXPECT_FLOAT_EQ(cover[i]->Transform().localRotationZ, angles[i]) << i;
        EXPECT_FLOAT_EQ(legend[i]->alpha, 1) << i;
    }
    EXPECT_FALSE(empty.Object().ActiveSelf());
}

TEST_F(PieChartV2Test, AllZeroShowsTheNoContentSliceAndFillsNothing) {
    // A total of zero has no shares to divide into, so the separate image stands in for the
    // slices.
    chart.SetValues({0, 0, 0}, false);
    EXPECT_TRUE(empty.Object().ActiveSelf());
    for (Image* s : slice) EXPECT_FLOAT_EQ(s->fillAmount, 0);
}

TEST_F(PieChartV2Test, AnimatedSlicesStartAfterTheirDelayAndHideAllKillsThem) {
    chart.SetValues({1, 1, 2}, true);
    EXPECT_FLOAT_EQ(slice[2]->fillAmount, 0);
    EXPECT_FLOAT_EQ(legend[2]->alpha, 0);
    // 0.38 s is just before the third slice's start at 0.4 s, while the first is already growing;
    // 0.1 s more takes the clock past it.
    StepSeconds(0.38);  // the third slice waits 2 x 0.2 s
    EXPECT_FLOAT_EQ(slice[2]->fillAmount, 0);
    EXPECT_GT(slice[0]->fillAmount, 0);
    StepSeconds(0.1);
    EXPECT_GT(slice[2]->fillAmount, 0);
    chart.HideAllSlices();
    // The chart's tweens are found under the chart's own id. One left running would fill the
    // slices again after they were cleared.
    EXPECT_FALSE(Tweens::IsTweening(IdOf(&chart)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slice[i]->fillAmount, 0);
        EXPECT_FLOAT_EQ(cover[i]->Transform().localRotationZ, 0);
        EXPECT_FLOAT_EQ(legend[i]->alpha, 0);
    }
    // A fresh animation after the kill must still run to its full values.
    chart.SetValues({1, 1, 2}, true);
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(slice[2]->fillAmount, 0.5f);
    EXPECT_NEAR(slice[2]->Transform().localRotationZ, -180, 1e-3);
}

TEST_F(WidgetTest, PieChartSlicesFollowTheFillsBeforeThemAndTheAutoSliceTakesTheRest) {
    EngineObject& o = Make("Pie");
    PieChart& chart = o.AddComponent<PieChart>();
    Image* s[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = &Make("S" + std::to_string(i), &o).AddComponent<Image>();
        chart.pieSliceImages.push_back(MakeWeak(s[i]));
    }
    chart.Reset();
    chart.SetSliceValue(0, 0.25f);
    chart.SetSliceValue(1, 0.5f);
    // The rest is 1 - 0.25 - 0.5 = 0.25.
    chart.SetSliceAutoValue(2);
    EXPECT_FLOAT_EQ(s[2]->fillAmount, 0.25f);
    // Angles read here as positive: 360 - 0.25 x 360 = 270, and 360 - 0.75 x 360 = 90.
    EXPECT_FLOAT_EQ(s[1]->Transform().localRotationZ, 270);
    EXPECT_FLOAT_EQ(s[2]->Transform().localRotationZ, 90);
    EXPECT_EQ(chart.SliceCount(), 3);
}

}  // namespace
}  // namespace oudiro::testsupport
