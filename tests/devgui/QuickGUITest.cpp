/*
 * Checks the panel tree of the GUI toolkit: conditions, tab bars, lists, selectors, toggles,
 * inputs and lookup of controls. The tests build a tree, queue clicks or typing on a RecordingGUI,
 * and let Pass draw it once. What they compare is the order of the recorded texts and the state
 * left in the controls. Since conditions and getters are lambdas over local variables, changing a
 * local between passes changes what the next pass shows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "devgui/QuickGUI.h"
#include "devgui/RecordingGUI.h"

namespace oudiro::DevGUI {
namespace {

using Strings = std::vector<std::string>;

// Draws the tree once and returns the texts of that pass alone. Clicks and typing queued
// beforehand are consumed by it, so a change of state may need a second call before it is seen.
Strings Pass(GUIPanel& root, RecordingGUI& gui) {
    gui.BeginPass();
    root.Draw(gui);
    return gui.Texts();
}

TEST(QuickGUITest, VisibilityHidesSubtreesAndSkipsOnlyTheHiddenChild) {
    GUIPanel root;
    bool showPanel = true;
    GUIPanel& panel = root.AddPanel();
    // The condition reads showPanel again in each pass, so flipping the local hides the panel
    // without touching the tree.
    panel.SetVisibleCondition([&] { return showPanel; });
    panel.AddLabel("inside");
    root.AddLabel("hidden").SetVisibleCondition([] { return false; });
    root.AddLabel("after");
    RecordingGUI gui;
    EXPECT_EQ(Pass(root, gui), (Strings{"inside", "after"}));
    showPanel = false;
    EXPECT_EQ(Pass(root, gui), (Strings{"after"}));
}

TEST(QuickGUITest, AnEnabledConditionGreysOnlyWhatIsNestedAndIsRestored) {
    GUIPanel root;
    int clicks = 0;
    GUIPanel& locked = root.AddPanel();
    locked.SetEnabledCondition([] { return false; });
    // This button is grey because of the panel around it, not because of the condition set on the
    // next line.
    GUIButton& own = locked.AddButton("nested", [&] { ++clicks; });
    own.SetEnabledCondition([] { return false; });  // its own condition greys its children, not itself
    own.AddButton("grandchild", [&] { ++clicks; });
    root.AddButton("outside", [&] { ++clicks; });

    // The lone panel has no condition, which leaves the button's own condition as the only one at
    // work.
    GUIPanel lone;
    GUIButton& self = lone.AddButton("self", [&] { ++clicks; });
    self.SetEnabledCondition([] { return false; });
    self.AddLabel("child of self");

    RecordingGUI gui;
    // Both clicks are queued for the same pass; the one on the greyed button is ignored, so the
    // counter goes from 0 to 1.
    gui.Click("nested");
    gui.Click("outside");
    Pass(root, gui);
    EXPECT_FALSE(gui.Find("Button", "nested")->enabled);
    EXPECT_FALSE(gui.Find("Button", "grandchild")->enabled);
    EXPECT_TRUE(gui.Find("Button", "outside")->enabled);
    EXPECT_EQ(clicks, 1) << "only the enabled button ran";
    EXPECT_TRUE(gui.enabled) << "the flag is back on after the pass";

    // The button's own condition does not grey it, so this click counts and the total reaches 2.
    gui.Click("self");
    Pass(lone, gui);
    EXPECT_TRUE(gui.Find("Button", "self")->enabled);
    EXPECT_FALSE(gui.Find("Label", "child of self")->enabled);
    EXPECT_EQ(clicks, 2);
}

TEST(QuickGUITest, TabBarSelectsCollapsesGreysAndDropsAHiddenCurrentTab) {
    GUITabBar bar;
    GUITab& first = bar.AddTab("First");
    first.AddLabel("first body");
    GUITab& off = bar.AddTab("Off");
    // Placed between two usable tabs, so that greying which leaks to the next tab would show on
    // Third.
    off.SetEnabledCondition([] { return false; });
    bool showThird = true;
    GUITab& third = bar.AddTab("Third");
    third.SetVisibleCondition([&] { return showThird; });
    third.AddLabel("third body");
    RecordingGUI gui;

    EXPECT_EQ(Pass(bar, gui), (Strings{"First", "Off", "Third"})) << "no current tab: no body";
    EXPECT_FALSE(gui.Find("Button", "Off")->enabled);
    EXPECT_TRUE(gui.Find("Button", "Third")->enabled) << "tabs after a disabled one stay usable";

    gui.Click("Off");
    Pass(bar, gui);
    EXPECT_EQ(bar.currentTab, nullptr) << "a greyed tab ignores the click";

    gui.Click("First");
    // This pass handles the click; the body is checked in the pass after it.
    Pass(bar, gui);
    EXPECT_EQ(bar.currentTab, &first);
    EXPECT_EQ(Pass(bar, gui), (Strings{"First", "Off", "Third", "first body"}));
    EXPECT_EQ(gui.Find("Button", "First")->style, &bar.selected);
    EXPECT_EQ(bar.selected.fontStyle, FontStyle::Bold);
    EXPECT_TRUE(bar.selected.normalLooksHovered);
    EXPECT_EQ(gui.Find("Button", "Third")->style, &bar.normal);
    EXPECT_EQ(bar.normal.hoverText, (GUIColor{0, 1, 0, 1}));

    // Collapsing takes effect within the pass of the click: the body is already missing from its
    // texts.
    gui.Click("First");
    EXPECT_EQ(Pass(bar, gui), (Strings{"First", "Off", "Third"}));
    EXPECT_EQ(bar.currentTab, nullptr) << "a click on the current tab collapses it";
    gui.Click("First");
    Pass(bar, gui);
    EXPECT_EQ(bar.currentTab, &first) << "and a second click selects it again";

    gui.Click("Third");
    Pass(bar, gui);
    ASSERT_EQ(bar.currentTab, &third);
    // Hiding the current tab clears currentTab during the pass, so the body is not drawn even once
    // more.
    showThird = false;
    EXPECT_EQ(Pass(bar, gui), (Strings{"First", "Off"}));
    EXPECT_EQ(bar.currentTab, nullptr) << "a hidden current tab is dropped";
}

// A list without a value differs from a list with no items: the first shows "Empty" under its
// header, the second the header alone. Each item is drawn by the entry drawer and then by the
// ending callback, so {1, 2} gives #1, end 1, #2, end 2.
TEST(QuickGUITest, ListsShowEmptyHeadersAndOneRowPerItem) {
    struct Case {
        std::optional<std::vector<int>> items;
        bool customHeader;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, {"Numbers", "Empty"}},
        {std::vector<int>{}, false, {"Numbers"}},
        {std::vector<int>{1, 2}, false, {"Numbers", "#1", "end 1", "#2", "end 2"}},
        {std::vector<int>{3}, true, {"custom header", "#3", "end 3"}},
    };
    for (const Case& c : cases) {
        GUIPanel root;
        auto& list = root.AddList<int>(
            "Numbers", [&] { return c.items; },
            [](IGUILayer& g, GUIList<int>&, const int& v) { g.Label("#" + std::to_string(v)); });
        list.OnDrawListEntryEnding([](IGUILayer& g, const int& v) { g.Label("end " + std::to_string(v)); });
        // A custom header replaces the title, so "Numbers" is not drawn in that case.
        if (c.customHeader) list.AddHeader([](IGUILayer& g) { g.Label("custom header"); });
        RecordingGUI gui;
        EXPECT_EQ(Pass(root, gui), c.expected);
        if (!c.customHeader) {
            EXPECT_EQ(gui.Find("Label", "Numbers")->font, FontStyle::Bold);
        }
        // The bold of the title has to be undone, or later labels would be bold as well.
        EXPECT_EQ(gui.labelFont, FontStyle::Normal);
    }
}

TEST(QuickGUITest, AListOfPanelsDrawsEachWithItsOwnDraw) {
    GUIPanel a, b;
    a.AddLabel("panel a");
    b.AddButton("panel b", [] {});
    GUIPanel root;
    // No entry drawer is passed here; for panel pointers the list falls back on each panel's Draw.
    // The panels are locals and have to outlive the pass.
    root.AddList<GUIPanel*>("Panels", [&] { return std::optional<std::vector<GUIPanel*>>({&a, &b}); });
    RecordingGUI gui;
    EXPECT_EQ(Pass(root, gui), (Strings{"Panels", "panel a", "panel b"}));
}

// The index is kept between passes while the values are fetched anew, so it can point past the
// end. Two clicks move it from 0 to 2; when one value is left, 2 is out of range, that pass shows
// no value and resets the index to 0, and the next shows x.
TEST(QuickGUITest, SelectorWrapsWhenItsValuesShrink) {
    std::vector<std::string> values = {"a", "b", "c"};
    GUIPanel root;
    auto& selector = root.AddSelector<std::string>([&] { return values; },
                                                   [](IGUILayer& g, const std::string& v) { g.Label(v); });
    RecordingGUI gui;
    EXPECT_EQ(Pass(root, gui), (Strings{"<", "a", ">"}));
    EXPECT_FALSE(gui.Find("Button", "<")->enabled);
    EXPECT_EQ(gui.Find("Button", "<")->options.width, 35);
    gui.Click(">");
    Pass(root, gui);
    gui.Click(">");
    Pass(root, gui);
    EXPECT_EQ(selector.selectedIndex, 2);
    EXPECT_EQ(Pass(root, gui), (Strings{"<", "c", ">"}));
    EXPECT_FALSE(gui.Find("Button", ">")->enabled) << "at the last value";
    EXPECT_EQ(selector.currentValue(), "c");

    values = {"x"};
    EXPECT_EQ(selector.currentValue(), std::nullopt);
    EXPECT_EQ(Pass(root, gui), (Strings{"<", ">"})) << "no value in the pass the index fell outside";
    EXPECT_EQ(selector.selectedIndex, 0);
    EXPECT_EQ(Pass(root, gui), (Strings{"<", "x", ">"}));

    // With no values at all, index 0 is out of range too, so the arrows stand alone.
    values.clear();
    EXPECT_EQ(Pass(root, gui), (Strings{"<", ">"}));
}

// The toggle stores no state of its own choice: the getter is asked in each pass. Here state stays
// false, so switching it on is reported once, and the next pass shows it off again without a
// second report.
TEST(QuickGUITest, TogglesReportOnlyChangesAndInputsKeepTheirText) {
    bool state = false;
    std::vector<bool> changes;
    GUIPanel root;
    GUIToggle& toggle = root.AddToggle("Auto", [&] { return state; });
    toggle.SetOnChanged([&](bool on) { changes.push_back(on); });
    GUIInput& seed = root.AddInput("Seed");
    RecordingGUI gui;
    Pass(root, gui);
    EXPECT_TRUE(changes.empty());
    gui.SetToggle("Auto", true);
    gui.Type(0, "42");
    Pass(root, gui);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(toggle.lastState());
    EXPECT_EQ(seed.text, "42");
    Pass(root, gui);
    EXPECT_EQ(changes.size(), 1u) << "the getter decides what is shown: nothing changed";
    EXPECT_FALSE(toggle.lastState());
}

// The lookup neither descends into nested rows nor accepts derived types, so a caller has to ask
// the direct parent for the exact class.
TEST(QuickGUITest, FindControlTakesTheExactTypeAmongDirectChildrenOnly) {
    GUIPanel root;
    GUIHorizontal& row = root.AddHorizontal(200);
    row.AddInput("nested");
    GUIInput& direct = root.AddInput("direct");
    root.AddPanel(std::make_shared<GUITab>("tab"));
    EXPECT_EQ(root.GetInput("direct"), &direct);
    EXPECT_EQ(root.GetInput("nested"), nullptr);
    EXPECT_NE(row.GetInput("nested"), nullptr);
    EXPECT_EQ(root.FindControl<GUIScroll>(), nullptr) << "a tab is a scroll view, but not exactly one";
    EXPECT_NE(root.FindControl<GUITab>(), nullptr);
    EXPECT_EQ(row.options.width, 200);
    root.RemovePanel(direct);
    EXPECT_EQ(root.GetInput("direct"), nullptr);
}

}  // namespace
}  // namespace oudiro::DevGUI
