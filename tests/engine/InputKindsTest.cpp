/*
 * Feeds pointer, finger, wheel, key, text and dropped-file input through a headless platform and
 * checks who receives it. Queued events take effect when Frame() ticks the engine, in the order
 * they were queued, so one tick can carry a whole gesture. The probes on both images write to one
 * shared log, which lets a test compare the order of calls across objects as a single list. Polled
 * state such as touches, scroll and held keys is read from Input after the tick. The log grows
 * across frames, so tests clear it before checking a later step. The padding and address tests
 * call the code directly and need no frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace oudiro {
namespace {

// Two images side by side on a 1000 x 1000 canvas: A at x 0..200 and B at x 300..500 (both
// y 400..600), each with a probe that logs what reaches it.
struct Probe : Component, IPointerEnterHandler, IPointerExitHandler, IScrollHandler, ISelectHandler {
    // Borrowed from the Board, which sets it right after adding the component. The handlers use it
    // without a null check, so a Probe added elsewhere needs it set before the first tick.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const PointerEventData& e) override {
        log->push_back("enter " + Object().Name() + (e.pressed ? " pressed" : ""));
    }
    void OnPointerExit(const PointerEventData& e) override {
        log->push_back("exit " + Object().Name() + (e.pressed ? " pressed" : ""));
    }
    void OnScroll(const PointerEventData& e) override {
        log->push_back("scroll " + Object().Name() + " " + std::to_string(int(e.scroll.y)));
    }
    void OnSelect() override { log->push_back("select " + Object().Name()); }
    void OnDeselect() override { log->push_back("deselect " + Object().Name()); }
    // Committed text, a composition in progress and plain keys arrive through this one call, so
    // the type decides which fields of the event are logged.
    void OnKeyEvent(const InputEvent& e) override {
        if (e.type == InputEventType::TextInput)
            log->push_back("text " + e.text);
        else if (e.type == InputEventType::TextEditing)
            log->push_back("compose " + e.text + " " + std::to_string(e.editStart));
        else
            log->push_back("key " + std::to_string(int(e.key)) + " mods " + std::to_string(e.mods));
    }
};

// Members are initialised in the order they are declared: the session must come first because the
// scene reference points into it, and the canvas must precede the two objects that take it as
// parent.
struct Board {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    EngineObject& a = scene.CreateObject("A", &canvas);
    EngineObject& b = scene.CreateObject("B", &canvas);
    std::vector<std::string> log;

    Board() {
        session.Platform().SetScreen(ScreenMetrics::Of(1000, 1000));
        canvas.AddComponent<Canvas>();
        // With both anchors at the canvas corner, the anchored position is the place of the
        // image's centre in canvas units. For A that is 100, and half the width of 200 to either
        // side gives x 0..200.
        for (auto [o, x] : {std::pair{&a, 100.0f}, std::pair{&b, 400.0f}}) {
            o->Transform().anchorMin = o->Transform().anchorMax = {0, 0};
            o->Transform().anchoredPosition = {x, 500};
            o->Transform().sizeDelta = {200, 200};
            o->AddComponent<Image>();
            o->AddComponent<Probe>().log = &log;
        }
    }
    HeadlessPlatform& P() { return session.Platform(); }
    void Frame() { session.engine.Tick(); }
    Input& In() { return session.engine.GetInput(); }
};

// The three hovers share one tick yet log each crossing, so moves within a frame are not merged
// into the last one. The middle point, x 250, lies in the gap between the images (200..300), which
// gives an exit with no enter beside it.
TEST(InputKindsTest, HoverEntersAndExitsWithAndWithoutAPress) {
    Board t;
    t.P().Hover({100, 500});
    t.P().Hover({250, 500});
    t.P().Hover({400, 500});
    t.Frame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"enter A", "exit A", "enter B"}));
    t.log.clear();
    // A press slides from B across to A: hover follows it, marked as pressed.
    t.P().Inject({InputEventType::PointerDown, {400, 500}});
    t.P().Inject({InputEventType::PointerMove, {100, 500}});
    t.P().Inject({InputEventType::PointerUp, {100, 500}});
    t.Frame();
    // The mouse was already over B, so pressing there logs the selection and no second enter.
    // Releasing over A changes neither hover nor selection, which is why no "select A" follows.
    EXPECT_EQ(t.log, (std::vector<std::string>{"select B", "exit B pressed", "enter A pressed"}));
    t.log.clear();
    // A finger enters on touching and leaves on lifting; the mouse hover stays on A.
    t.P().Finger(InputEventType::PointerDown, 0, {400, 500});
    // The exit logged for this lift carries no pressed mark, since the press is over by the time
    // the finger leaves.
    t.P().Finger(InputEventType::PointerUp, 0, {400, 500});
    t.Frame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"enter B pressed", "exit B"}));  // B stays selected
    EXPECT_EQ(t.session.engine.Events().Hovered().size(), 2u);                  // A and the canvas
}

TEST(InputKindsTest, KeysTextAndCompositionsGoToTheSelectedObject) {
    Board t;
    // Queued ahead of the tap in the same frame, so at its turn there is no selection yet. Moving
    // it below the tap would add an entry to the log.
    t.P().PressKey(KeyCode::LeftArrow);  // nothing selected: nobody gets it
    t.P().Tap({100, 500});
    // The key logged for 'A' is 97, the code of the small letter, so case is carried by the
    // modifiers. Ctrl and Shift combine to 3, and Alt is 4.
    t.P().PressKey(KeyOfChar('A'), ModCtrl | ModShift);
    t.P().PressKey(KeyCode::Home, ModAlt);
    t.P().TypeText("سلام");
    t.P().Compose("ka", 2);
    t.Frame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"enter A pressed", "select A", "key 97 mods 3",
                                               "key 278 mods 4", "text سلام", "compose ka 2"}));
    // The composition "ka" is missing here because it was not committed; it reaches the selected
    // object but does not count as typed text.
    EXPECT_EQ(t.In().InputString(), "سلام");
    // The modifiers are those of the latest key press: Alt from Home has replaced the earlier Ctrl
    // and Shift instead of being added to them.
    EXPECT_EQ(t.In().Modifiers(), ModAlt);
    t.log.clear();
    t.P().Tap({900, 900});  // a tap on nothing clears the selection
    t.Frame();
    EXPECT_EQ(t.log, (std::vector<std::string>{"exit A pressed", "deselect A"}));
    EXPECT_EQ(t.session.engine.Events().Selected(), nullptr);
}

TEST(InputKindsTest, WheelScrollsWhatIsUnderThePointer) {
    Board t;
    t.P().Wheel({400, 500}, {0, -3});
    // No image lies at this point, so no probe logs it, but it still counts in the frame's total:
    // -3 + 1 = -2.
    t.P().Wheel({900, 900}, {0, 1});
    t.Frame();
    EXPECT_EQ(t.log, std::vector<std::string>{"scroll B -3"});
    EXPECT_FLOAT_EQ(t.In().ScrollDelta().y, -2);
    // The scroll delta belongs to a single frame, so a tick without wheel events brings it back to
    // 0.
    t.Frame();
    EXPECT_FLOAT_EQ(t.In().ScrollDelta().y, 0);
}

TEST(InputKindsTest, RaycastPaddingShrinksOrGrowsTheHitArea) {
    Board t;
    auto* img = t.a.GetComponent<Image>();
    struct Case {
        // The order is left, bottom, right, top. Positive values move that edge inwards and
        // negative ones outwards: 20 on the left of A (x 0..200) makes x 10 a miss, while -50 on
        // the right moves that edge to 250 and makes x 240 a hit.
        float pad[4];
        Vector2 at;
        bool hit;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {10, 500}, true},    {{20, 0, 0, 0}, {10, 500}, false},
        {{0, 0, -50, 0}, {240, 500}, true}, {{0, 0, 0, 0}, {240, 500}, false},
        {{0, 0, 0, 30}, {100, 590}, false}, {{0, -10, 0, 0}, {100, 395}, true},
    };
    for (const Case& c : cases) {
        // The same image serves all the cases, so all four values are overwritten and nothing
        // carries over from the case before.
        std::copy(std::begin(c.pad), std::end(c.pad), img->raycastPadding);
        Graphic* g = EventSystem::Raycast(t.scene, c.at);
        EXPECT_EQ(g == img, c.hit) << c.at.x << "," << c.at.y;
    }
}

TEST(InputKindsTest, PrimaryPointerAndFingersByTheirIds) {
    Board t;
    Input& in = t.In();
    // The first finger down becomes the primary pointer. The ids 7 and 9 differ from the list
    // positions 0 and 1, so mixing up id and index would show here.
    t.P().Finger(InputEventType::PointerDown, 7, {10, 10});
    t.P().Finger(InputEventType::PointerDown, 9, {50, 50});
    t.Frame();
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 10);
    ASSERT_EQ(in.Touches().size(), 2u);
    EXPECT_EQ(in.Touches()[0].id, 7);
    EXPECT_EQ(in.Touches()[1].id, 9);
    EXPECT_EQ(in.Touches()[1].phase, Touch::Phase::Began);

    t.P().Finger(InputEventType::PointerMove, 9, {60, 60});  // the second finger is not primary
    t.Frame();
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 10);
    // Finger 7 sent no event this frame but is still down, so it stays in the list as stationary.
    EXPECT_EQ(in.Touches()[0].phase, Touch::Phase::Stationary);
    EXPECT_EQ(in.Touches()[1].phase, Touch::Phase::Moved);

    t.P().Finger(InputEventType::PointerUp, 7, {12, 12});
    t.Frame();
    EXPECT_TRUE(in.GetPointerUp());
    // Finger 9 is still touching, yet the primary pointer reads as up: the role does not pass on
    // to the remaining finger.
    EXPECT_FALSE(in.GetPointer());
    EXPECT_EQ(in.Touches()[0].phase, Touch::Phase::Ended);
    // An ended touch stays listed for the frame in which it ended and is gone after the next tick,
    // so finger 9 moves up to index 0.
    t.Frame();
    EXPECT_FALSE(in.GetPointerUp());
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].id, 9);
}

TEST(InputKindsTest, TheInputSwitchBlocksPointersAndKeysButNotDroppedFiles) {
    Board t;
    Input& in = t.In();
    // Only the key-down is injected, so Space is still held when the switch goes off.
    t.P().Inject({InputEventType::KeyDown, {}, 0, KeyCode::Space});
    t.Frame();
    EXPECT_TRUE(in.GetKey(KeyCode::Space));
    // Takes effect at once: the held key reads as released on the next line, with no tick between.
    in.SetEnabled(false);
    EXPECT_FALSE(in.GetKey(KeyCode::Space));  // let go
    t.P().Tap({100, 500});
    t.P().PressKey(KeyCode::Return);
    t.P().TypeText("x");
    t.P().DropFile("/tmp/a b.png");
    t.Frame();
    EXPECT_TRUE(t.log.empty());
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_TRUE(in.InputString().empty());
    EXPECT_EQ(in.DroppedFiles(), std::vector<std::string>{"/tmp/a b.png"});
    in.SetEnabled(true);
    // A press held across the switch does not click when it ends.
    int clicks = 0;
    struct Clicks : Component, IPointerClickHandler {
        int* n = nullptr;
        void OnPointerClick(const PointerEventData&) override { ++*n; }
    };
    t.b.AddComponent<Clicks>().n = &clicks;
    // The press lands while input is on, but the switch is off for the frame between it and the
    // release. That cancels the press, so the release finds nothing to click although it falls on
    // the same object.
    t.P().Inject({InputEventType::PointerDown, {400, 500}});
    t.Frame();
    in.SetEnabled(false);
    t.Frame();
    in.SetEnabled(true);
    t.P().Inject({InputEventType::PointerUp, {400, 500}});
    t.Frame();
    EXPECT_EQ(clicks, 0);
    t.log.clear();
    t.P().Tap({100, 500});
    t.Frame();
    // B was still selected and hovered when this tap came, so cancelling the press did not clear
    // the selection.
    EXPECT_EQ(t.log,
              (std::vector<std::string>{"exit B pressed", "enter A pressed", "deselect B", "select A"}));
}

TEST(InputKindsTest, OnlyWebAndMailAddressesAreOpened) {
    Board t;
    int warnings = 0;
    // Declared after the counter, so it is destroyed before the counter that its callback captures
    // by reference.
    ScopedSubscription s = EngineLog::OnMessage().Add(
        [&](const std::string&, const std::string&, LogType type) { warnings += type == LogType::Warning; });
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is compared without regard to case, and http, https and mailto pass. An address
    // with an accepted scheme is still refused when it has a space or a line break in it or
    // nothing after the slashes.
    const std::vector<Case> cases = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"mailto:a@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a b", false},
        {"https://", false},
        {"ftp://example.org", false},
        {"--help", false},
        {"http://x\n", false},
    };
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(t.P().OpenUrl(c.url), c.opened) << c.url;
        refused += !c.opened;
    }
    EXPECT_EQ(t.P().OpenedUrls().size(), 3u);
    // The seven refused addresses must give seven warnings in total, so an accepted address that
    // also warned would fail this check.
    EXPECT_EQ(warnings, refused);
}

}  // namespace
}  // namespace oudiro
