/*
 * Checks how a bar graph turns values into bar sizes, at once through UpdateBars and staggered
 * over time through UpdateBarsAnimated. The fixture supplies three bars that tests alter before
 * calling either one.
 */
#include "widgets/UIBarGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WidgetTest.h"

namespace oudiro::testsupport {
namespace {

// The graph is 400 by 200 and the bars hold 0.25, 0.5 and 0.75, so their horizontal lengths are
// 100, 200 and 300. The bar array keeps direct pointers, which stay right when a test inserts into
// graph.bars.
class UIBarGraphTest : public WidgetTest {
protected:
    EngineObject& graphObject = Make("Graph", nullptr, {400, 200});
    UIBarGraph& graph = graphObject.AddComponent<UIBarGraph>();
    EngineObject* bar[3]{};
    UIBarGraphTest() {
        for (int i = 0; i < 3; ++i) {
            bar[i] = &Make("Bar" + std::to_string(i), &graphObject, {10, 30});
            graph.bars.push_back(
                {WeakRef<EngineObject>(bar[i], bar[i]->Watch()), 0.25f * static_cast<float>(i + 1)});
        }
    }
};

TEST_F(UIBarGraphTest, BarsAreFractionsOfTheGraphLengthAlongItsOrientation) {
    // A value that is not a number gives a bar of length 0 instead of spreading into the layout.
    graph.bars[1].value = std::numeric_limits<float>::quiet_NaN();
    graph.UpdateBars();
    EXPECT_FLOAT_EQ(bar[0]->Transform().sizeDelta.x, 100);
    EXPECT_FLOAT_EQ(bar[0]->Transform().sizeDelta.y, 30);
    EXPECT_FLOAT_EQ(bar[1]->Transform().sizeDelta.x, 0);
    graph.orientation = UIBarGraph::Orientation::Vertical;
    graph.UpdateBars();
    // The length is now 0.75 * 200 = 150 along y, while x keeps the 300 of the horizontal pass.
    EXPECT_FLOAT_EQ(bar[2]->Transform().sizeDelta.y, 150);
    EXPECT_FLOAT_EQ(bar[2]->Transform().sizeDelta.x, 300);
}

TEST_F(UIBarGraphTest, AnimatedBarsStartOneAfterAnotherCountingBarsWithoutATransform) {
    graph.bars.insert(graph.bars.begin() + 1, UIBarGraph::Bar{});  // no transform, still an index
    graph.UpdateBarsAnimated();
    // The delay grows by 0.125 s per index from 0.6 s. Index 1 would start at 0.725 s, but has
    // nothing to animate.
    const double starts[] = {0.6, 0.85, 0.975};  // indexes 0, 2, 3
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(bar[i]->Transform().sizeDelta.x, 0) << i;
    for (int i = 0; i < 3; ++i) {
        // The wait is worked out from the current time, so rounding up to whole frames does not
        // add up over the bars. The margin of 0.02 s is longer than a frame (about 0.0167 s),
        // which keeps that rounding short of the start.
        StepSeconds(starts[i] - engine.GameTime() - 0.02);
        EXPECT_FLOAT_EQ(bar[i]->Transform().sizeDelta.x, 0) << i;
        StepSeconds(0.05);
        EXPECT_GT(bar[i]->Transform().sizeDelta.x, 0) << i;
    }
    StepSeconds(1);
    EXPECT_FLOAT_EQ(bar[2]->Transform().sizeDelta.x, 300);
    EXPECT_FLOAT_EQ(bar[2]->Transform().sizeDelta.y, 30);
    EXPECT_FLOAT_EQ(UIBarGraph::StartDelay(1), 0.725f);
}

TEST_F(WidgetTest, ABarGraphWithoutBarsDoesNothing) {
    UIBarGraph& g = Make("G").AddComponent<UIBarGraph>();
    g.UpdateBars();
    g.UpdateBarsAnimated();
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

}  // namespace
}  // namespace oudiro::testsupport
