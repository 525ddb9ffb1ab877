#include "widgets/ScrollRectExtensions.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"

namespace oudiro::testsupport {
namespace {

class ScrollRectExtensionsTest : public WidgetTest {
protected:
    EngineObject& view = Make("List", nullptr, {400, 200});
    EngineObject& content = Make("Content", &view, {400, 1000});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    ScrollRectExtensionsTest() {
        content.Transform().anchorMin = {0, 1};
        content.Transform().anchorMax = {1, 1};
        content.Transform().pivot = {0.5f, 1};
        content.Transform().sizeDelta = {0, 1000};
        scroll.content = WeakRef<EngineObject>(&content, content.Watch());
        scroll.horizontal = true;
        Step();
    }
    EngineObject& Cell(float y) {
        EngineObject& c = Make("Cell", &content, {400, 100});
        c.Transform().anchoredPosition = {0, y};
        return c;
    }
};

TEST_F(ScrollRectExtensionsTest, ScrollToElementWaitsAFrameThenGoesFurtherDownForALowerCell) {
    EngineObject& lower = Cell(-700);
    const float before = scroll.NormalizedPosition().y;
    ScrollRectExtensions::ScrollToElement(scroll, lower.Transform(), false);
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, before);  // not yet: the layout settles first
    Step(2);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1 - (700 + 130) / 1000.0f, 1e-4);

    EngineObject& upper = Cell(-200);
    ScrollRectExtensions::ScrollToElement(scroll, upper.Transform(), true);
    Step(2);
    StepSeconds(0.25);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1 - (200 - 130) / 1000.0f, 1e-4);
    EXPECT_FLOAT_EQ(ScrollRectExtensions::CellPosition(700, 1000, 100), 0.17f);
}

TEST_F(ScrollRectExtensionsTest, AnimatedScrollToBottomMovesOnlyTheVerticalPosition) {
    content.Transform().sizeDelta = {400, 1000};  // wider than the view, so it scrolls sideways
    Step();
    scroll.SetNormalizedPosition({0.5f, 1});
    ScrollRectExtensions::ScrollToBottom(scroll);
    StepSeconds(0.25);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4);
    EXPECT_NEAR(scroll.NormalizedPosition().x, 0.5f, 1e-4);
    scroll.SetNormalizedPosition({0.5f, 1});
    ScrollRectExtensions::ScrollToBottom(scroll, false);
    EXPECT_NEAR(scroll.NormalizedPosition().x, 0, 1e-4);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4);
}

}  // namespace
}  // namespace oudiro::testsupport
