/*
 * Checks the toggle widgets by setting them in code and reading back sprites, colours, positions
 * and the values their events raised. ToggleImage and the colour helpers act within the call, so
 * their results are read at once, while ToggleSwitch and UISwitch start tweens and need frames
 * stepped before their end state shows. Listeners append to a vector, which lets a test check the
 * number and the order of events together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "support/ScreenTest.h"
#include "widgets/ToggleExtended.h"
#include "widgets/ToggleImage.h"
#include "widgets/ToggleSwitch.h"
#include "widgets/ToggleTintTransitioner.h"
#include "widgets/ToggleViewFilters.h"
#include "widgets/UISwitch.h"

namespace oudiro::testsupport {
namespace {

// Tweened colours are compared within 1e-4 per channel, alpha included, because interpolation can
// end a rounding error away from its target.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class ToggleSwitchTest : public ScreenTest {
protected:
    // Shared by the tests and compared by address, so a widget must show this very sprite and not
    // an equal one.
    Sprite on{"on", "on"}, off{"off", "off"};
    EngineObject& Make(const char* name, EngineObject* parent = nullptr) {
        return engine.GetScene().CreateObject(name, parent);
    }
};

TEST_F(ToggleSwitchTest, ToggleImageStartsOnAndIgnoresAnUnchangedSet) {
    ToggleImage& t = Make("Toggle").AddComponent<ToggleImage>();
    t.onSprite = &on;
    t.offSprite = &off;
    std::vector<bool> raised;
    // Added before the first set, so an event raised by setting the initial value again would be
    // recorded.
    t.onValueChanged.Add([&](bool v) { raised.push_back(v); });
    EXPECT_TRUE(t.IsOn());
    t.SetIsOn(true);
    EXPECT_TRUE(raised.empty());
    t.SetIsOn(false);
    EXPECT_EQ(t.sprite, &off);
    t.SetIsOn(true);
    EXPECT_EQ(t.sprite, &on);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(ToggleSwitchTest, ToggleSwitchReTweensAndReRaisesOnEverySet) {
    EngineObject& root = Make("Switch");
    EngineObject& knob = Make("Knob", &root);
    Image& bg = root.AddComponent<Image>();
    Image& icon = Make("Icon", &root).AddComponent<Image>();
    ToggleSwitch& s = root.AddComponent<ToggleSwitch>();
    s.image = MakeWeak(&bg);
    s.imageOnColor = {0, 1, 0, 1};
    s.imageOffColor = {1, 0, 0, 1};
    s.otherImage = MakeWeak(&icon);
    s.otherImageOnSprite = &on;
    s.otherImageOffSprite = &off;
    s.knobTransform = WeakRef<EngineObject>(&knob, knob.Watch());
    std::vector<bool> raised;
    s.OnChanged.Add([&](bool v) { raised.push_back(v); });

    s.SetIsOn(true);
    EXPECT_EQ(icon.sprite, &on);  // at once
    // Thirty frames are half a second, enough for the tweens to finish; the sprite above needed
    // none.
    Step(30);
    EXPECT_FLOAT_EQ(knob.Transform().anchoredPosition.x, 20);
    EXPECT_TRUE(Near(bg.color, {0, 1, 0, 1}));
    // Put back by hand so that the second set has a distance to cover. Left at 20, the knob would
    // look the same whether or not a new tween had run.
    knob.Transform().anchoredPosition.x = -20;
    s.SetIsOn(true);  // unchanged, yet it moves and raises again
    // A sixth of a second catches the knob between its two ends, which tells a tween from a jump.
    // The next twenty frames finish it.
    Step(10);
    EXPECT_GT(knob.Transform().anchoredPosition.x, -20);
    EXPECT_LT(knob.Transform().anchoredPosition.x, 20);
    Step(20);
    EXPECT_FLOAT_EQ(knob.Transform().anchoredPosition.x, 20);
    s.Toggle();
    Step(30);
    EXPECT_FLOAT_EQ(knob.Transform().anchoredPosition.x, -20);
    EXPECT_TRUE(Near(bg.color, {1, 0, 0, 1}));
    EXPECT_EQ(icon.sprite, &off);
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false}));
}

TEST_F(ToggleSwitchTest, ColourHelpersFollowChangesOnly) {
    EngineObject& root = Make("Root");
    Image& a = Make("A", &root).AddComponent<Image>();
    Image& b = Make("B", &root).AddComponent<Image>();
    // Deactivated before the text is added, so the text sits on an inactive object when the tinter
    // collects the children below.
    Make("Hidden", &root).SetActive(false);
    Text& hidden = root.FindChild("Hidden")->AddComponent<Text>();
    a.color = b.color = {0.1f, 0.1f, 0.1f, 1};

    // The extended toggle repaints on a change, not on enabling.
    ToggleExtended& t = Make("Toggle", &root).AddComponent<ToggleExtended>();
    t.graphicColorState.graphic = MakeWeak<Graphic>(&a);
    t.graphicColorState.otherGraphics = {MakeWeak<Graphic>(&b)};
    t.graphicColorState.onColor = {0, 0, 1, 1};
    t.graphicColorState.offColor = {1, 1, 0, 1};
    // Gives enabling a frame to take effect; the grey of 0.1 must survive it.
    Step();
    EXPECT_EQ(a.color, (Color{0.1f, 0.1f, 0.1f, 1}));
    t.SetIsOn(true);
    EXPECT_EQ(a.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(b.color, (Color{0, 0, 1, 1}));
    t.SetEnabled(false);
    // Were the toggle still enabled, this set would paint the graphic yellow, its off colour.
    t.SetIsOn(false);
    EXPECT_EQ(a.color, (Color{0, 0, 1, 1}));  // unsubscribed while disabled

    ToggleTintTransitioner& tint = root.AddComponent<ToggleTintTransitioner>();
    tint.SetGraphicsFromChildren();
    EXPECT_EQ(tint.graphics.size(), 3u);  // the inactive text too
    tint.UpdateToggleState(false);
    EXPECT_EQ(hidden.color, (Color{0.8f, 0.8f, 0.8f, 1}));
    tint.UpdateToggleState(true);
    EXPECT_EQ(a.color, (Color{1, 1, 1, 1}));

    ToggleViewFilters& filters = root.AddComponent<ToggleViewFilters>();
    filters.outline = MakeWeak<Graphic>(&a);
    filters.Toggle(true);
    EXPECT_EQ(a.outlineColor, (Color{1, 1, 1, 1}));
    filters.Toggle(false);
    EXPECT_EQ(a.outlineColor, (Color{0, 0, 0, 1}));
}

TEST_F(ToggleSwitchTest, UISwitchMovesTheKnobAndRecolours) {
    EngineObject& root = Make("UISwitch");
    Image& bg = root.AddComponent<Image>();
    Image& knob = Make("Knob", &root).AddComponent<Image>();
    UISwitch& s = root.AddComponent<UISwitch>();
    s.knob = MakeWeak<Graphic>(&knob);
    s.bg = MakeWeak(&bg);
    // Starts black so that the recolouring has a way to go and the check at 0.2 s can tell an
    // unfinished tween from a finished one.
    knob.color = {0, 0, 0, 1};
    s.Switch(true);
    Step(12);  // 0.2 s
    EXPECT_NEAR(knob.Transform().LocalPosition().x, 16.2f, 1e-4);
    EXPECT_TRUE(Near(bg.color, s.turnedOnBGColor));
    EXPECT_FALSE(Near(knob.color, s.turnedOnknobColor));  // the knob's colour takes 0.4 s
    Step(12);
    EXPECT_TRUE(Near(knob.color, s.turnedOnknobColor));
    s.Switch(false);
    // Waits the full 0.4 s, so the tweens of this switch have run out before the last checks.
    Step(24);
    EXPECT_NEAR(knob.Transform().LocalPosition().x, -16.2f, 1e-4);
    EXPECT_TRUE(Near(bg.color, s.turnedOffBGColor));
}

}  // namespace
}  // namespace oudiro::testsupport
