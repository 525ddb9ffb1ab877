/*
 * Checks two kinds of toggle: one that fades a pair of canvas groups, and one that swaps a pair of
 * root objects and can also resize a layout element. The fixtures build their scenes in member
 * initialisers and a constructor, then run a frame; the tests flip the toggle with SetIsOn and
 * step frames to look at the fade at its start, midway and after its end. Six frames are 0.1 s, so
 * the frame counts in the tests stand for fade times.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "support/ScreenTest.h"
#include "widgets/CanvasToggle.h"
#include "widgets/RootToggle.h"

namespace oudiro::testsupport {
namespace {

// Two full-screen groups over a button; the toggle cross-fades them.
class CanvasToggleTest : public ScreenTest {
protected:
    // Declaration order matters here: members are initialised top to bottom, and Group() parents
    // its object to canvas, so canvas has to come first. Below is created ahead of the groups,
    // which makes it an earlier sibling that they cover.
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    EngineObject& below = engine.GetScene().CreateObject("Below", &canvas);
    CanvasGroup& on = Group("On");
    CanvasGroup& off = Group("Off");
    CanvasToggle& toggle = engine.GetScene().CreateObject("Toggle", &canvas).AddComponent<CanvasToggle>();
    int clicks = 0;

    CanvasToggleTest() {
        canvas.AddComponent<Canvas>();
        below.Transform().sizeDelta = {200, 200};
        below.AddComponent<Image>();
        below.AddComponent<Button>().onClick.Add([this] { ++clicks; });
        toggle.onCanvas = MakeWeak(&on);
        toggle.offCanvas = MakeWeak(&off);
        on.alpha = 0;
        Step();
    }
    CanvasGroup& Group(const char* name) {
        EngineObject& o = engine.GetScene().CreateObject(name, &canvas);
        o.Transform().Stretch();
        o.AddComponent<Image>();
        return o.AddComponent<CanvasGroup>();
    }
};

TEST_F(CanvasToggleTest, ADisabledToggleSwitchesAtOnceAndAnUnchangedSetDoesNothing) {
    toggle.SetEnabled(false);
    toggle.SetIsOn(true);
    EXPECT_EQ(on.alpha, 1);
    EXPECT_EQ(off.alpha, 0);
    EXPECT_FALSE(off.interactable);
    EXPECT_FALSE(off.blocksRaycasts);
    EXPECT_TRUE(toggle.defaultState);
    // An alpha of 0.5 is a marker that neither end state uses: if the repeated SetIsOn(true) were
    // applied again, it would go back to 1.
    on.alpha = 0.5f;
    toggle.SetIsOn(true);
    EXPECT_EQ(on.alpha, 0.5f);
}

TEST_F(CanvasToggleTest, FadesOutThenInAndLetsInputThroughTheHiddenGroup) {
    struct Case {
        float crossFade;
        int framesUntilShownMoves;
    };
    // With no cross-fade the shown group waits for the hidden one: 12 frames (0.2 s) at zero, then
    // movement in the 13th. With full cross-fade it moves in the first, so the Step before the
    // zero check runs 0 frames. The second case flips the toggle back, so both directions are run.
    for (const Case& c : {Case{0, 13}, Case{1, 1}}) {
        SCOPED_TRACE(c.crossFade);
        toggle.crossFadeAmount = c.crossFade;
        const bool to = !toggle.IsOn();
        CanvasGroup& shown = to ? on : off;
        CanvasGroup& hidden = to ? off : on;
        hidden.alpha = 1;
        toggle.SetIsOn(to);
        EXPECT_EQ(shown.alpha, 0);
        EXPECT_TRUE(shown.interactable);
        Step(c.framesUntilShownMoves - 1);
        EXPECT_EQ(shown.alpha, 0);
        Step();
        EXPECT_GT(shown.alpha, 0);
        Step(30);
        EXPECT_FLOAT_EQ(shown.alpha, 1);
        EXPECT_NEAR(hidden.alpha, 0, 1e-5);
        EXPECT_TRUE(hidden.Object().ActiveSelf());
        EXPECT_FALSE(hidden.blocksRaycasts);
    }
    // Both groups let input through once hidden, the shown one takes it.
    const int before = clicks;
    toggle.SetEnabled(false);
    on.blocksRaycasts = false;
    off.blocksRaycasts = false;
    Tap("Canvas/Below");
    EXPECT_EQ(clicks, before + 1);
}

TEST_F(CanvasToggleTest, ObjectStyleDeactivatesTheHiddenGroupWhenTheFadeEnds) {
    toggle.toggleStyle = ObjectToggleStyle::ControlObjectActiveState;
    on.Object().SetActive(false);
    toggle.SetIsOn(true);
    EXPECT_TRUE(on.Object().ActiveSelf());
    // Frame 6 falls inside the fade-out and frame 14 (about 0.23 s) after its end, so it is the
    // end of the fade that switches the object off, not the call.
    Step(6);
    EXPECT_TRUE(off.Object().ActiveSelf());
    Step(8);
    EXPECT_FALSE(off.Object().ActiveSelf());
}

class RootToggleTest : public ScreenTest {
protected:
    EngineObject& holder = engine.GetScene().CreateObject("Holder");
    EngineObject& onRoot = engine.GetScene().CreateObject("OnRoot", &holder);
    EngineObject& offRoot = engine.GetScene().CreateObject("OffRoot", &holder);
    RootToggle& toggle = holder.AddComponent<RootToggle>();

    RootToggleTest() {
        onRoot.Transform().sizeDelta = {400, 300};
        offRoot.Transform().sizeDelta = {200, 100};
        toggle.onRoot = WeakRef<EngineObject>(&onRoot, onRoot.Watch());
        toggle.offRoot = WeakRef<EngineObject>(&offRoot, offRoot.Watch());
        onRoot.SetActive(false);
        Step();
    }
};

TEST_F(RootToggleTest, WithoutAResizeElementOnlyTheActiveRootsSwap) {
    toggle.SetIsOn(true);
    EXPECT_TRUE(onRoot.ActiveSelf());
    EXPECT_FALSE(offRoot.ActiveSelf());
    toggle.SetIsOn(false);
    EXPECT_FALSE(onRoot.ActiveSelf());
    EXPECT_TRUE(offRoot.ActiveSelf());
}

TEST_F(RootToggleTest, ResizesAndCrossFadesOrAppliesAtOnceWhenInactive) {
    CanvasGroup& onCanvas = onRoot.AddComponent<CanvasGroup>();
    CanvasGroup& offCanvas = offRoot.AddComponent<CanvasGroup>();
    LayoutElement& element = holder.AddComponent<LayoutElement>();
    toggle.onCanvas = MakeWeak(&onCanvas);
    toggle.offCanvas = MakeWeak(&offCanvas);
    toggle.resizeElement = MakeWeak(&element);
    element.preferredWidth = 200;
    element.preferredHeight = 100;
    onCanvas.alpha = 0;

    toggle.SetIsOn(true);
    EXPECT_TRUE(onRoot.ActiveSelf());
    EXPECT_TRUE(offRoot.ActiveSelf());  // until its fade-out ends
    Step(6);                            // 0.1 s: the resize begins
    EXPECT_FLOAT_EQ(element.preferredWidth, 200);
    // 18 frames in, the fade-out is over while the resize and the fade-in are under way.
    Step(12);
    EXPECT_FALSE(offRoot.ActiveSelf());
    EXPECT_GT(element.preferredWidth, 200);
    EXPECT_GT(onCanvas.alpha, 0);
    Step(30);  // past 0.7 s
    EXPECT_FLOAT_EQ(element.preferredWidth, 400);
    EXPECT_FLOAT_EQ(element.preferredHeight, 300);
    EXPECT_FLOAT_EQ(onCanvas.alpha, 1);

    // With the holder inactive the call must reach the end state by itself, since no Step follows
    // it; 200 x 100 is the size of offRoot. ActiveSelf reads each root's own flag, so the inactive
    // parent does not hide the result.
    holder.SetActive(false);
    toggle.UpdateEnabledRoot(false);
    EXPECT_EQ(element.preferredWidth, 200);
    EXPECT_EQ(element.preferredHeight, 100);
    EXPECT_EQ(offCanvas.alpha, 1);
    EXPECT_EQ(onCanvas.alpha, 0);
    EXPECT_FALSE(onRoot.ActiveSelf());
    EXPECT_TRUE(offRoot.ActiveSelf());
}

}  // namespace
}  // namespace oudiro::testsupport
