/*
 * Checks a card that flips in two turns and can swap its front and back faces on the way, and a
 * group that can limit its cards to one showing its back. IsFacingFront changes as soon as a flip
 * is accepted, while the visible faces follow during the 0.6 s the tests allow, so the tests read
 * the flag at once and the faces after stepping.
 */
#include "widgets/Flipper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WidgetTest.h"

namespace oudiro::testsupport {
namespace {

class FlipperTest : public WidgetTest {
protected:
    EngineObject& groupObject = Make("Cards");
    FlipperGroup& group = groupObject.AddComponent<FlipperGroup>();

    Flipper& MakeFlipper(const std::string& name) {
        EngineObject& o = Make(name, &groupObject, {200, 300});
        // Inactive until the faces and the group are wired, so that the flipper wakes with them
        // set and can register with its group.
        o.SetActive(false);
        Flipper& f = o.AddComponent<Flipper>();
        EngineObject& front = Make("Front", &o);
        EngineObject& back = Make("Back", &o);
        back.SetActive(false);
        f.frontFace = WeakRef<EngineObject>(&front, front.Watch());
        f.backFace = WeakRef<EngineObject>(&back, back.Watch());
        f.group = MakeWeak(&group);
        o.SetActive(true);
        return f;
    }
    static bool ShowsBack(const Flipper& f) {
        return f.backFace.Get()->ActiveSelf() && !f.frontFace.Get()->ActiveSelf();
    }
};

TEST_F(FlipperTest, AFlipTurnsInTwoTweensSwapsTheFacesAndIgnoresTogglesWhileItRuns) {
    Flipper& f = MakeFlipper("A");
    EXPECT_EQ(group.registeredFlippers.size(), 1u);
    f.ToggleFlip();
    EXPECT_FALSE(f.IsFacingFront);  // set at the start, before the turn ends
    EXPECT_TRUE(Tweens::IsTweening(IdOf(&f)));
    StepSeconds(0.1);
    const float y = f.Rotation().y;
    EXPECT_LT(y, 0);
    EXPECT_GT(y, -270);
    // The width follows the absolute cosine of the turn: 1 face-on, 0.5 at -60 degrees, 0 edge-on.
    EXPECT_NEAR(f.Transform().localScale.x, std::fabs(std::cos(y * 3.14159265f / 180)), 1e-5);
    f.ToggleFlip();  // ignored
    EXPECT_FALSE(f.IsFacingFront);
    StepSeconds(0.15);
    EXPECT_TRUE(ShowsBack(f));
    StepSeconds(0.35);
    EXPECT_FALSE(f.IsFlipping());
    EXPECT_NEAR(f.Rotation().y, 360, 1e-3);
    EXPECT_NEAR(f.Transform().localScale.x, 1, 1e-5);
    f.ToggleFlip();
    EXPECT_TRUE(f.IsFacingFront);
    StepSeconds(0.6);
    EXPECT_FALSE(ShowsBack(f));
}

TEST_F(FlipperTest, TheFirstTurnTiltsTowardsItsSideAndTheFrontCallbackRunsBetweenTheTurns) {
    Flipper& f = MakeFlipper("A");
    bool transitioned = false;
    f.FlipToBack(false);
    StepSeconds(0.18);
    EXPECT_GT(f.Rotation().z, 4);
    // About 0.63 s in all, so the first flip is over before the next is asked for.
    StepSeconds(0.45);
    EXPECT_FALSE(ShowsBack(f));  // no swap asked
    f.FlipToFront(true, [&] { transitioned = true; });
    StepSeconds(0.18);
    EXPECT_LT(f.Rotation().z, -4);
    EXPECT_FALSE(transitioned);
    // Frames 11 and 13 bracket the end of the first turn, near 0.2 s, where the callback runs.
    StepSeconds(0.04);
    EXPECT_TRUE(transitioned);
}

TEST_F(FlipperTest, InAGroupOnlyOnePanelFacesItsBack) {
    Flipper& a = MakeFlipper("A");
    Flipper& b = MakeFlipper("B");
    Flipper& c = MakeFlipper("C");
    a.FlipToBack(true);
    StepSeconds(0.6);
    b.FlipToBack(true);
    // The call on b changes a's flag at once; the faces of both need the steps below.
    EXPECT_TRUE(a.IsFacingFront);
    EXPECT_FALSE(b.IsFacingFront);
    EXPECT_TRUE(c.IsFacingFront);
    StepSeconds(0.6);
    EXPECT_FALSE(ShowsBack(a));
    EXPECT_TRUE(ShowsBack(b));

    group.onlyAllowOneFacingBack = false;
    c.FlipToBack(true);
    // With the limit off, b keeps showing its back when c turns.
    EXPECT_FALSE(b.IsFacingFront);
    EXPECT_FALSE(c.IsFacingFront);
}

}  // namespace
}  // namespace oudiro::testsupport
