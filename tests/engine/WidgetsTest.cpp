/*
 * Drives the interactive widgets with simulated taps, drags, wheel turns and keys, and checks
 * their values, callbacks and visible parts. A Stage gives a session and a canvas, Place() puts
 * widgets at known coordinates, input goes in through P(), and Frame() must run before its effects
 * are read. Setting values, references and listeners comes before the first frame. The last two
 * tests cover a list that recycles its items, and widgets whose settings come from JSON templates,
 * including one with a bad enum name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PooledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace oudiro {
namespace {

// A 1000 x 1000 canvas; widgets are placed with their lower-left corner at `at`.
struct Stage {
    HeadlessSession session;
    // `canvas` is created through `scene`, and `scene` comes from `session`, so the order of these
    // three members matters.
    Scene& scene = session.engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    Stage() {
        session.Platform().SetScreen(ScreenMetrics::Of(1000, 1000));
        canvas.AddComponent<Canvas>();
    }
    EngineObject& Place(const char* name, Vector2 at, Vector2 size, EngineObject* parent = nullptr) {
        EngineObject& o = scene.CreateObject(name, parent ? parent : &canvas);
        // Anchors and pivot in the same corner make anchoredPosition an offset from the parent's
        // corner and sizeDelta the plain size, so tests can work out pointer positions directly.
        o.Transform().anchorMin = o.Transform().anchorMax = {0, 0};
        o.Transform().pivot = {0, 0};
        o.Transform().anchoredPosition = at;
        o.Transform().sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    HeadlessPlatform& P() { return session.Platform(); }
    void Frame() { session.engine.Tick(); }
};

TEST(WidgetsTest, TogglesInAGroupKeepOneOnUnlessSwitchingOffIsAllowed) {
    Stage s;
    auto& group = s.canvas.AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The boxes start at x = 100, 300 and 500, so taps at (350, 150) and (550, 150) hit the
        // middle of the second and third.
        EngineObject& o = s.Place(("T" + std::to_string(i)).c_str(), {100.0f + 200 * i, 100}, {100, 100});
        EngineObject& check = s.scene.CreateObject("Check", &o);
        auto& toggle = o.AddComponent<Toggle>();
        toggle.graphic = WeakRef<EngineObject>(&check, check.Watch());
        toggle.group = MakeWeak(&group);
        toggle.SetIsOnWithoutNotify(false);
        toggle.onValueChanged.Add(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
        t.push_back(&toggle);
    }
    s.Frame();  // the group starts with the first on
    EXPECT_TRUE(t[0]->IsOn());
    EXPECT_TRUE(t[0]->Object().FindChild("Check")->ActiveSelf());
    EXPECT_FALSE(t[1]->Object().FindChild("Check")->ActiveSelf());
    // Drops what was logged while setting up and by the first frame, so the log begins with the
    // taps.
    log.clear();
    s.P().Tap({350, 150});
    s.Frame();
    // The toggle that loses goes off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0 off", "1 on"}));
    s.P().Tap({350, 150});  // the only one on stays on
    s.Frame();
    EXPECT_TRUE(t[1]->IsOn());
    group.allowSwitchOff = true;
    s.P().Tap({350, 150});
    s.Frame();
    EXPECT_FALSE(group.AnyTogglesOn());
    t[2]->interactable = false;
    s.P().Tap({550, 150});
    s.Frame();
    EXPECT_FALSE(t[2]->IsOn());
    // Just one entry was added since: neither the tap on the sole active toggle nor the one on the
    // disabled toggle notified anybody.
    EXPECT_EQ(log, (std::vector<std::string>{"0 off", "1 on", "1 off"}));
}

TEST(WidgetsTest, SliderByPressDragAndKeysInEachDirection) {
    // The press is measured from the end where the direction starts: x = 200 is a quarter along,
    // 2.5, or 7.5 from the right, which rounds to 8. y = 460 is 0.9 up, so 9, or 1 from the top.
    // Arrow keys follow the screen, so Right lowers a right-to-left slider.
    struct Case {
        SliderDirection direction;
        Vector2 press;
        float afterPress;
        KeyCode key;
        float afterKey;
    };
    // A 400 x 400 slider at (100, 100), 0..10 in whole numbers.
    const std::vector<Case> cases = {
        {SliderDirection::LeftToRight, {200, 300}, 3, KeyCode::RightArrow, 4},  // 2.5 rounds to 3 (away)
        {SliderDirection::RightToLeft, {200, 300}, 8, KeyCode::RightArrow, 7},
        {SliderDirection::BottomToTop, {200, 460}, 9, KeyCode::UpArrow, 10},
        {SliderDirection::TopToBottom, {200, 460}, 1, KeyCode::UpArrow, 0},
    };
    for (const Case& c : cases) {
        Stage s;
        EngineObject& o = s.Place("Slider", {100, 100}, {400, 400});
        EngineObject& fill = s.scene.CreateObject("Fill", &o);
        auto& slider = o.AddComponent<Slider>();
        slider.direction = c.direction;
        slider.maxValue = 10;
        slider.wholeNumbers = true;
        slider.fillRect = WeakRef<EngineObject>(&fill, fill.Watch());
        std::vector<float> values;
        slider.onValueChanged.Add([&](float v) { values.push_back(v); });
        s.P().Tap(c.press);
        s.P().PressKey(c.key);
        s.P().PressKey(KeyCode::LeftArrow == c.key ? KeyCode::UpArrow : KeyCode::Tab);  // not its axis
        s.Frame();
        EXPECT_EQ(values, (std::vector<float>{c.afterPress, c.afterKey})) << int(c.direction);
        // The fill covers the value's share from the starting end. For right-to-left at 7 its left
        // edge stands at 1 - 0.7 = 0.3.
        const float n = c.afterKey / 10;
        const auto& t = fill.Transform();
        switch (c.direction) {
            case SliderDirection::LeftToRight:
                EXPECT_FLOAT_EQ(t.anchorMax.x, n);
                break;
            case SliderDirection::RightToLeft:
                EXPECT_FLOAT_EQ(t.anchorMin.x, 1 - n);
                break;
            case SliderDirection::BottomToTop:
                EXPECT_FLOAT_EQ(t.anchorMax.y, n);
                break;
            case SliderDirection::TopToBottom:
                EXPECT_FLOAT_EQ(t.anchorMin.y, 1 - n);
                break;
        }
    }
    // A drag follows the pointer, clamped at the ends; continuous values step by a tenth.
    Stage s;
    auto& slider = s.Place("Slider", {100, 100}, {400, 40}).AddComponent<Slider>();
    // The slider ends at x = 500, so letting go at 900 lies far beyond it and the value must stop
    // at 1.
    s.P().Drag({150, 120}, {900, 120}, 3);
    s.Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    s.P().PressKey(KeyCode::LeftArrow);
    s.Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.9f);
}

TEST(WidgetsTest, ScrollbarFollowsItsScrollRectAndMovesIt) {
    Stage s;
    EngineObject& view = s.Place("View", {0, 0}, {200, 200});
    EngineObject& content = s.scene.CreateObject("Content", &view);
    // Content pinned to the view's top left hangs downwards, so the list starts out showing its
    // top.
    content.Transform().anchorMin = content.Transform().anchorMax = {0, 1};
    content.Transform().pivot = {0, 1};
    content.Transform().sizeDelta = {200, 800};
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = WeakRef<EngineObject>(&content, content.Watch());
    EngineObject& barObject = s.Place("Bar", {300, 0}, {20, 200});
    EngineObject& handle = s.scene.CreateObject("Handle", &barObject);
    auto& bar = barObject.AddComponent<Scrollbar>();
    bar.handleRect = WeakRef<EngineObject>(&handle, handle.Watch());
    scroll.verticalScrollbar = MakeWeak(&bar);
    s.Frame();
    // The handle's size is the visible share, 200 of 800. Its lower edge moves over the remaining
    // 0.75 of the bar, so at value 1 it stands at 0.75.
    EXPECT_FLOAT_EQ(bar.Size(), 0.25f);
    EXPECT_NEAR(bar.Value(), 1, 1e-5);  // at the top
    EXPECT_NEAR(handle.Transform().anchorMin.y, 0.75f, 1e-5);
    // The wheel scrolls down two lines of 20 pixels of the 600 there are to scroll.
    s.P().Wheel({100, 100}, {0, -2});
    s.Frame();
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1 - 40.0f / 600, 1e-4);
    EXPECT_NEAR(bar.Value(), scroll.NormalizedPosition().y, 1e-5);
    // Pressing the bar at its middle puts the handle's middle there: half way.
    s.P().Tap({310, 100});
    s.Frame();
    // The handle is 50 high on a bar of 200. With its middle at 100 its lower edge is at 75, half
    // of the 150 it can travel.
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-5);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0.5f, 1e-4);
}

TEST(WidgetsTest, PooledListReusesTheOldestPastItsCapacity) {
    Stage s;
    EngineObject& list = s.scene.CreateObject("Chat", &s.canvas);
    // The pattern is inactive and a child of the list itself, so it counts among the children
    // below.
    EngineObject& line = s.scene.CreateObject("Line", &list, false);
    auto& pool = list.AddComponent<PooledList>();
    pool.capacity = 3;
    pool.itemTemplate = WeakRef<EngineObject>(&line, line.Watch());
    std::vector<EngineObject*> made;
    for (int i = 0; i < 5; ++i) {
        EngineObject& item = pool.Add();
        item.SetName("m" + std::to_string(i));
        made.push_back(&item);
    }
    // With three items in use, the fourth Add takes back the oldest and moves it to the end, so
    // pointers from earlier Adds may come to show a newer entry.
    EXPECT_EQ(made[3], made[0]);
    EXPECT_EQ(made[4], made[1]);
    std::vector<std::string> names;
    for (EngineObject* o : pool.Items()) names.push_back(o->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"m2", "m3", "m4"}));
    EXPECT_EQ(list.ChildCount(), 4u);  // the pattern and three
    EXPECT_EQ(list.GetChild(3)->Name(), "m4");
    EXPECT_TRUE(made[4]->ActiveSelf());
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    // Clear switches items off and keeps them as children; the next Add brings back the one that
    // was oldest, without raising the child count.
    EXPECT_FALSE(made[2]->ActiveSelf());
    EXPECT_EQ(&pool.Add(), made[2]);  // reused, not made
    EXPECT_EQ(list.ChildCount(), 4u);
}

TEST(WidgetsTest, WidgetsAreAuthoredInTemplatesWithEnumsByName) {
    Stage s;
    s.session.engine.Resources().SetFolder(OUDIRO_TEST_DIR "/data");
    EngineObject* w = s.session.engine.Templates().Instantiate("ui/Widgets.json", &s.canvas);
    ASSERT_NE(w, nullptr);
    auto* sound = w->FindChild("Sound")->GetComponent<Toggle>();
    EXPECT_TRUE(sound->IsOn());
    // References written in the template lead to parts of this copy, here to the group on its
    // root.
    EXPECT_EQ(sound->group.Get(), w->GetComponent<ToggleGroup>());
    EXPECT_TRUE(w->GetComponent<ToggleGroup>()->allowSwitchOff);
    auto* volume = w->FindChild("Volume")->GetComponent<Slider>();
    EXPECT_EQ(volume->direction, SliderDirection::TopToBottom);
    EXPECT_FLOAT_EQ(volume->Value(), 7);
    EXPECT_EQ(w->FindChild("OldVolume")->GetComponent<Slider>()->direction, SliderDirection::BottomToTop);
    auto* bar = w->FindChild("Bar")->GetComponent<Scrollbar>();
    EXPECT_EQ(bar->direction, SliderDirection::RightToLeft);
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    auto* name = w->FindChild("Name")->GetComponent<InputField>();
    EXPECT_EQ(name->contentType, InputField::ContentType::IntegerNumber);
    EXPECT_EQ(name->lineType, InputField::LineType::MultiLine);
    EXPECT_EQ(name->GetText(), "123");
    s.Frame();
    // The field holds its text at once, but the child that shows it is checked after a frame has
    // run.
    EXPECT_EQ(w->FindChild("Name/Text")->GetComponent<Text>()->GetText(), "123");
    auto* chat = w->FindChild("Chat")->GetComponent<PooledList>();
    EXPECT_EQ(chat->capacity, 3);
    EXPECT_EQ(chat->itemTemplate.Get(), w->FindChild("Chat/Line"));
    EXPECT_EQ(chat->Add().Name(), "Line(Clone)");

    std::vector<std::string> problems;
    // Declared after `problems`, which the handler fills by reference, so the subscription goes
    // away first.
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) problems.push_back(m);
        });
    EngineObject* bad = s.session.engine.Templates().Instantiate("ui/BadWidget.json", &s.canvas);
    // Two outcomes are accepted: no object, or a slider left at LeftToRight. The null test comes
    // first so that the pointer is not followed when there is no object.
    const bool refused =
        bad == nullptr || bad->GetComponent<Slider>()->direction == SliderDirection::LeftToRight;
    EXPECT_TRUE(refused);
    // Stops the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("Sideways"), std::string::npos) << problems.front();
}

}  // namespace
}  // namespace oudiro
