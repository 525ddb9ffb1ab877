#include "widgets/ShineAnimator.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "widgets/ShineAnimation.h"

namespace oudiro::testsupport {
namespace {

TEST(ShineCurve, IsSmootherstep) {
    for (const float p : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(ShineAnimator::ShineCurve(p), 6 * p * p * p * p * p - 15 * p * p * p * p + 10 * p * p * p,
                    1e-6)
            << p;
    EXPECT_FLOAT_EQ(ShineAnimator::ShineCurve(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ShineAnimator::ShineCurve(0), 0);
    EXPECT_FLOAT_EQ(ShineAnimator::ShineCurve(1), 1);
}

class ShineAnimatorTest : public WidgetTest {
protected:
    std::shared_ptr<ShineMaterial> material = std::make_shared<ShineMaterial>();
    Image& card = Make("Card").AddComponent<Image>();
    ShineAnimator shine;
    ShineAnimatorTest() {
        material->Attach(card);
        shine.sharedShineMaterial = material;
        shine.shineSpeed = 2;  // half a second a sweep
        shine.shineWaitTime = 0.25f;
    }
    float Location() const { return material->GetFloat(ShineMaterial::ShineLocationId); }
};

TEST_F(ShineAnimatorTest, StartingTwiceLeavesOneRoutine) {
    const std::size_t before = engine.Routines().Count();
    shine.StartShine();
    const RoutineHandle first = shine.Routine();
    shine.StartShine();
    Step();
    EXPECT_EQ(engine.Routines().Count(), before + 1);
    EXPECT_FALSE(engine.Routines().IsRunning(first));
    EXPECT_TRUE(shine.IsRunning());
}

TEST_F(ShineAnimatorTest, ACountedShineRunsItsSweepsAfterEachWaitAndClearsItsHandle) {
    shine.loopForever = false;
    shine.shineRepeats = 3;
    shine.StartShine();
    StepSeconds(0.2);
    EXPECT_EQ(shine.SweepsStarted(), 0);
    StepSeconds(0.3);  // mid-sweep: the band moves across the image
    EXPECT_EQ(shine.SweepsStarted(), 1);
    EXPECT_GT(Location(), 0);
    EXPECT_LT(Location(), 1);
    EXPECT_TRUE(card.shine);
    EXPECT_FLOAT_EQ(card.shineLocation, Location());
    StepSeconds(3);
    EXPECT_EQ(shine.SweepsStarted(), 3);
    EXPECT_FALSE(shine.IsRunning());
    EXPECT_FALSE(shine.Routine());
    EXPECT_NEAR(Location(), 1, 0.05);  // the last value stays
}

TEST_F(ShineAnimatorTest, NoSpeedNoSweepAndAStopMidSweepLeavesTheBandAtZero) {
    shine.shineSpeed = 0;
    shine.StartShine();
    StepSeconds(1);
    EXPECT_EQ(shine.SweepsStarted(), 0);
    EXPECT_FALSE(shine.Routine());

    shine.shineSpeed = 2;
    shine.PlayOneShineLoop();
    StepSeconds(0.4);
    EXPECT_GT(Location(), 0);
    shine.StopShine();
    EXPECT_FLOAT_EQ(Location(), 0);
    EXPECT_FLOAT_EQ(card.shineLocation, 0);
    StepSeconds(1);
    EXPECT_EQ(shine.SweepsStarted(), 1);
    EXPECT_FLOAT_EQ(Location(), 0);
}

TEST_F(WidgetTest, AShineAnimationWithACopyKeepsItsOwnWidthAndStopsWhenDisabled) {
    EngineObject& o = Make("Shiny");
    o.SetActive(false);
    Image& image = o.AddComponent<Image>();
    ShineAnimation& anim = o.AddComponent<ShineAnimation>();
    anim.image = MakeWeak(&image);
    anim.useMaterialCopy = true;
    anim.effectAnimator.shineSpeed = 2;
    o.SetActive(true);
    ASSERT_TRUE(anim.materialCopy);
    EXPECT_NE(anim.materialCopy, ShineMaterial::Shared());
    EXPECT_FLOAT_EQ(anim.materialCopy->GetFloat(ShineMaterial::ShineWidthId), 0.03f);
    EXPECT_FLOAT_EQ(anim.effectAnimator.shineSpeed, 2);  // a material set beforehand keeps the speed
    EXPECT_TRUE(anim.effectAnimator.IsRunning());
    const auto copy = anim.materialCopy;
    anim.Initialize();
    EXPECT_EQ(anim.materialCopy, copy);
    o.SetActive(false);
    EXPECT_FALSE(anim.effectAnimator.IsRunning());
}

}  // namespace
}  // namespace oudiro::testsupport
