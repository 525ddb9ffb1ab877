/*
 * Builds the control tree and draws it recursively. The Add methods append a child and return it
 * for further set-up; a Draw override emits its own widget and, where the control supports
 * children, passes on to GUIPanel::Draw. Typed text, scroll positions and the selected tab live in
 * the controls between passes.
 */
#include "devgui/QuickGUI.h"

#include <algorithm>

#include "devgui/OverlayGUI.h"

namespace oudiro::DevGUI {

void GUIPanel::Draw(IGUILayer& gui) {
    if (!isVisible()) return;
    const bool saved = gui.enabled;
    // Enabling only narrows: a panel cannot switch on what an ancestor switched off, and its
    // condition is not even asked then. The saved value comes back after the children.
    if (gui.enabled && onGetEnabled && !onGetEnabled()) gui.enabled = false;
    // A child may add or remove controls while it draws: walk a copy.
    const auto children = controls;
    // The copied pointers also keep a child alive if it is removed during its own Draw. Visibility
    // is tested before the call because overrides emit their widget before reaching the test in
    // GUIPanel::Draw.
    for (const auto& c : children)
        if (c->isVisible()) c->Draw(gui);
    gui.enabled = saved;
}

GUIPanel& GUIPanel::AddPanel() {
    return Append<GUIPanel>();
}

GUIPanel& GUIPanel::AddPanel(std::shared_ptr<GUIPanel> panel) {
    GUIPanel& ref = *panel;
    controls.push_back(std::move(panel));
    return ref;
}

// Matches by address among the direct children; without a match nothing changes. Erasing drops
// this panel's share, which may destroy the control and leave references to it dangling.
void GUIPanel::RemovePanel(const GUIPanel& panel) {
    auto it =
        std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.get() == &panel; });
    if (it != controls.end()) controls.erase(it);
}

GUIHorizontal& GUIPanel::AddHorizontal() {
    return Append<GUIHorizontal>();
}

GUIHorizontal& GUIPanel::AddHorizontal(float size) {
    auto& h = Append<GUIHorizontal>();
    h.options = GUIOptions::Width(size);
    return h;
}

GUILabel& GUIPanel::AddLabel(std::string labelTitle, std::function<std::string()> getLabelText) {
    auto& l = Append<GUILabel>();
    l.labelTitle = std::move(labelTitle);
    l.getLabelText = std::move(getLabelText);
    return l;
}

GUIInput& GUIPanel::AddInput(std::string label) {
    auto& i = Append<GUIInput>();
    i.label = std::move(label);
    return i;
}

GUIButton& GUIPanel::AddButton(std::string label, std::function<void()> onClick) {
    auto& b = Append<GUIButton>();
    b.label = std::move(label);
    b.onClick = std::move(onClick);
    return b;
}

GUIToggle& GUIPanel::AddToggle(std::string label, std::function<bool()> getState) {
    auto& t = Append<GUIToggle>();
    t.label = std::move(label);
    t.getState = std::move(getState);
    return t;
}

GUISpace& GUIPanel::AddSpace() {
    return Append<GUISpace>();
}

GUICustomControl& GUIPanel::AddCustomControl(std::function<void(IGUILayer&)> drawCustomControl) {
    auto& c = Append<GUICustomControl>();
    c.drawAction = std::move(drawCustomControl);
    return c;
}

// Finds the first direct child input whose label equals name exactly, or null; nested panels are
// not searched.
GUIInput* GUIPanel::GetInput(const std::string& name) const {
    return FindControl<GUIInput>([&](const GUIInput& i) { return i.label == name; });
}

void GUIHorizontal::Draw(IGUILayer& gui) {
    gui.BeginHorizontal(options);
    GUIPanel::Draw(gui);
    gui.EndHorizontal();
}

void GUIScroll::Draw(IGUILayer& gui) {
    // The returned position has to be stored and passed in again on the next pass, or scrolling
    // would be lost.
    scrollPos = gui.BeginScrollView(scrollPos);
    GUIPanel::Draw(gui);
    gui.EndScrollView();
}

GUITab& GUITab::Attach() {
    return OverlayGUI::AddTab(*this);
}

GUITab& GUITabBar::AddTab(std::string title) {
    return AddTab(std::make_shared<GUITab>(std::move(title)));
}

GUITab& GUITabBar::AddTab(std::shared_ptr<GUITab> tab) {
    GUITab& ref = *tab;
    tabs.push_back(std::move(tab));
    return ref;
}

void GUITabBar::Draw(IGUILayer& gui) {
    if (!stylesMade) {
        constexpr GUIColor green{0, 1, 0, 1};
        normal = GUIStyle{FontStyle::Normal, green, false};
        selected = GUIStyle{FontStyle::Bold, green, true};
        stylesMade = true;
    }
    gui.BeginHorizontal();
    for (const auto& tab : tabs) {
        if (!tab->isVisible()) {
            // A hidden tab loses the selection, so its content is not drawn below; it does not
            // regain it on reappearing.
            if (currentTab == tab.get()) currentTab = nullptr;
            continue;
        }
        const bool saved = gui.enabled;
        if (!tab->isEnabled()) gui.enabled = false;
        const bool isCurrent = currentTab == tab.get();
        const bool clicked = gui.Button(tab->title, GUIOptions::NoStretch(), isCurrent ? &selected : &normal);
        gui.enabled = saved;
        // Clicking the current tab closes it, leaving no content.
        if (clicked) currentTab = isCurrent ? nullptr : tab.get();
    }
    gui.FlexibleSpace();
    gui.enabled = true;
    gui.EndHorizontal();
    if (currentTab) currentTab->Draw(gui);
}

void GUILabel::Draw(IGUILayer& gui) {
    gui.BeginHorizontal();
    gui.labelFont = fontStyle;
    gui.Label(labelTitle);
    if (getLabelText) gui.Label(getLabelText());
    gui.labelFont = FontStyle::Normal;
    gui.EndHorizontal();
}

void GUIInput::Draw(IGUILayer& gui) {
    gui.BeginHorizontal();
    gui.Label(label, GUIOptions::NoStretch());
    text = gui.TextField(text);
    gui.EndHorizontal();
    GUIPanel::Draw(gui);
}

void GUIButton::Draw(IGUILayer& gui) {
    gui.buttonFont = fontStyle;
    const bool clicked = gui.Button(label, GUIOptions::NoStretch());
    // The font is reset before onClick runs, so anything the handler draws has the normal one.
    gui.buttonFont = FontStyle::Normal;
    if (clicked && onClick) onClick();
    GUIPanel::Draw(gui);
}

void GUIToggle::Draw(IGUILayer& gui) {
    // getState holds the real value: a click makes last true against asked false and calls the
    // handler, but unless that changes what getState reports, the next pass draws the old state.
    const bool asked = getState ? getState() : false;
    last = gui.Toggle(asked, label);
    if (last != asked && onStateChanged) onStateChanged(last);
    GUIPanel::Draw(gui);
}

void GUISpace::Draw(IGUILayer& gui) {
    gui.Space(pixels);
    GUIPanel::Draw(gui);
}

void GUICustomControl::Draw(IGUILayer& gui) {
    if (drawAction) drawAction(gui);
    GUIPanel::Draw(gui);
}

}  // namespace oudiro::DevGUI
