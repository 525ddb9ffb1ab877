#include "widgets/TextNumberAnimator.h"

#include <gtest/gtest.h>

#include <optional>

#include "WidgetTest.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace oudiro::testsupport {
namespace {

TEST(TextNumberAnimatorFormat, FirstMatchingRuleWins) {
    struct Case {
        int value;
        std::optional<int> max;
        bool sign, hideZero;
        const char* shown;
    };
    const Case cases[] = {
        {5, std::nullopt, true, false, "+5"}, {5, 10, true, false, "+5"},
        {0, std::nullopt, false, true, ""},   {0, 10, false, true, ""},
        {3, 10, false, false, "3/10"},        {-2, std::nullopt, true, false, "-2"},
        {0, std::nullopt, true, false, "0"},  {-2, 10, true, true, "-2/10"},
        {7, std::nullopt, false, false, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextNumberAnimator::Format(c.value, c.max, c.sign, c.hideZero), c.shown)
            << c.value << " sign " << c.sign << " hideZero " << c.hideZero;
}

class TextNumberAnimatorTest : public WidgetTest {
protected:
    EngineObject& label = Make("Score");
    Text& text = label.AddComponent<Text>();
    TextNumberAnimator& animator = label.AddComponent<TextNumberAnimator>();
    TextNumberAnimatorTest() { animator.textField = MakeWeak(&text); }
};

TEST_F(TextNumberAnimatorTest, SetWritesAndKeepsTheNumberSetTextDoesNot) {
    animator.Set(3, 10);
    EXPECT_EQ(text.GetText(), "3/10");
    EXPECT_EQ(animator.lastNumber, 3);
    animator.SetText("---");
    EXPECT_EQ(text.GetText(), "---");
    EXPECT_EQ(animator.lastNumber, 3);
    animator.ResetLastNumber(9);
    EXPECT_EQ(text.GetText(), "---");
    EXPECT_EQ(animator.lastNumber, 9);
}

TEST_F(TextNumberAnimatorTest, PulsesOnlyWhenTheNumbersDifferAScaleIsAskedAndTheTimeIsLongEnough) {
    animator.Animate(10, 10, true);
    EXPECT_FALSE(animator.Pulse().IsActive());
    animator.Animate(0, 50, false);
    EXPECT_FALSE(animator.Pulse().IsActive());
    animator.Animate(0, 50, true, 0.1f);  // not longer than 2 x 0.06
    EXPECT_FALSE(animator.Pulse().IsActive());
    animator.Animate(0, 50, true, 0.13f);
    EXPECT_TRUE(animator.Pulse().IsActive());
}

TEST_F(TextNumberAnimatorTest, CountsToTheTargetAndPulsesUntilDurationLessTwiceTheScaleUp) {
    Tween count = animator.Animate(0, 50, true);
    float largest = 1;
    while (engine.GameTime() < 1.85) {
        Step();
        largest = std::max(largest, label.Transform().localScale.x);
    }
    EXPECT_TRUE(animator.Pulse().IsActive());
    EXPECT_NEAR(largest, 1.25f, 0.02f);
    StepSeconds(0.06);  // past 1.88 s
    EXPECT_FALSE(animator.Pulse().IsActive());
    StepSeconds(0.2);  // the scale settles back to 1 over the scale-down time, then the count ends
    EXPECT_FLOAT_EQ(label.Transform().localScale.x, 1);
    EXPECT_FALSE(count.IsActive());
    EXPECT_EQ(text.GetText(), "50");
    EXPECT_EQ(animator.lastNumber, 50);
}

TEST_F(TextNumberAnimatorTest, ANewCountKillsTheRunningOneWithoutCompletingIt) {
    Tween first = animator.Animate(0, 1000, false, 2, true);
    StepSeconds(0.5);
    const int reached = animator.lastNumber;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1000);
    animator.AnimateFromLastNumber(reached - 100, false, 1, true, 500);
    EXPECT_FALSE(first.IsActive());
    EXPECT_NE(text.GetText(), "1000");
    StepSeconds(1.1);
    EXPECT_EQ(text.GetText(), std::to_string(reached - 100) + "/500");
    EXPECT_FALSE(Tweens::IsTweening(IdOf(&animator)));
}

TEST_F(TextNumberAnimatorTest, TheCountDiesWithItsObject) {
    Tween count = animator.Animate(0, 100, true);
    StepSeconds(0.3);
    label.Destroy();
    Step(3);
    EXPECT_FALSE(count.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(IdOf(&animator)));
    StepSeconds(2);  // the scheduled pulse stop finds nothing to touch
}

}  // namespace
}  // namespace oudiro::testsupport
