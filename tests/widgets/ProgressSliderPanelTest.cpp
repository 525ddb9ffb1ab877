#include "widgets/ProgressSliderPanel.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/tween/Tweens.h"

namespace oudiro::testsupport {
namespace {

class ProgressSliderPanelTest : public WidgetTest {
protected:
    EngineObject& panelObject = Make("Progress");
    EngineObject& sliderObject = Make("Slider", &panelObject);
    EngineObject& labelObject = Make("Label", &panelObject);
    ProgressSliderPanel panel;
    ProgressSliderPanelTest() {
        panel.canvasGroup = MakeWeak(&panelObject.AddComponent<CanvasGroup>());
        panel.slider = MakeWeak(&sliderObject.AddComponent<Slider>());
        panel.label = MakeWeak(&labelObject.AddComponent<Text>());
    }
};

TEST_F(ProgressSliderPanelTest, TheLabelTruncatesThePercentage) {
    for (const auto& [target, shown] :
         {std::pair{0.5f, "50%"}, std::pair{0.999f, "99%"}, std::pair{1.0f, "100%"}}) {
        panel.SetProgress(0);
        panel.AnimateProgress(target);
        StepSeconds(1.05);
        EXPECT_EQ(panel.label.Get()->GetText(), shown) << target;
        EXPECT_FLOAT_EQ(panel.slider.Get()->Value(), target);
    }
}

TEST_F(ProgressSliderPanelTest, SetProgressLeavesTheLabelAndANewAnimationKillsTheOld) {
    panel.label.Get()->SetText("x");
    panel.SetProgress(0.3f);
    EXPECT_EQ(panel.label.Get()->GetText(), "x");
    panel.AnimateProgress(1);
    StepSeconds(0.2);
    panel.AnimateProgress(0.4f);
    EXPECT_EQ(engine.Tweens().Count(), 1u);
    StepSeconds(1.05);
    EXPECT_EQ(panel.label.Get()->GetText(), "40%");
}

TEST_F(ProgressSliderPanelTest, EnableFadesInFromZeroAndDisableHidesTheObject) {
    panel.SetProgress(0.7f);
    panel.Enable(true);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FLOAT_EQ(panel.canvasGroup.Get()->alpha, 0);
    EXPECT_FLOAT_EQ(panel.slider.Get()->Value(), 0);
    EXPECT_TRUE(Tweens::IsTweening(IdOf(panel.canvasGroup.Get())));
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(panel.canvasGroup.Get()->alpha, 1);
    panel.Enable(false);
    EXPECT_FALSE(panel.isVisible());
}

}  // namespace
}  // namespace oudiro::testsupport
