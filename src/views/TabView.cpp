/*
 * Switches between tab views and keeps the button colours and the label in step with the choice. A
 * click, a typed lookup or an index ends in ShowTab(Tab*), which hides the current tab, shows the
 * new one and records its index. Tab views are created from their templates when first shown and
 * reused while they live.
 */
#include "views/TabView.h"

#include "engine/EngineLog.h"
#include "engine/assets/TemplateIO.h"
#include "views/TypeNames.h"

namespace oudiro::Loomwork {

void TabView::Tab::Show(EngineObject& parent) {
    View* loaded = loadedTabView.Get();
    // A view whose destruction has been requested can still resolve, so that is checked too and a
    // fresh one is made.
    if (!loaded || loaded->Object().IsDestroyRequested()) {
        View* t = tabViewTemplate.Get();
        if (!t) return;
        loaded = &oudiro::Instantiate(*t, &parent, false);
        loadedTabView = MakeWeak(loaded);
    }
    loaded->Show();
}

void TabView::Tab::Hide() {
    if (View* v = loadedTabView.Get()) v->Hide();
}

bool TabView::Tab::enabled() const {
    const Button* b = tabButton.Get();
    return b && b->Object().ActiveSelf();
}

void TabView::Tab::enabled(bool value) {
    if (Button* b = tabButton.Get()) b->Object().SetActive(value);
}

std::string TabView::SimpleNameOfTab(const std::type_info& type) {
    return SimpleNameOf(type);
}

void TabView::WarnNoTab(const std::string& name) {
    EngineLog::Warning("Could not load tab of type " + name);
}

// The button has no target graphic of its own: the first graphic on its object stands for it.
void TabView::Paint(Tab& tab, Color color) {
    if (Button* b = tab.tabButton.Get())
        if (Graphic* g = b->Object().GetComponent<Graphic>()) g->color = color;
}

void TabView::ShowTab(Tab* tab) {
    if (!tab) return;
    // Pointer arithmetic gives the index, so tab must point into tabs and not at a copy.
    const int index = static_cast<int>(tab - tabs.data());
    if (index == current) return;
    if (current >= 0) HideCurrentTab();
    if (EngineObject* content = tabContent.Get())
        tab->Show(*content);
    else
        tab->Show(Object());
    Paint(*tab, selectedTabColor);
    current = index;
    if (Text* label = TabLabel.Get()) label->SetText(tab->tabLabelValue);
}

void TabView::ShowTab(int tabIndex) {
    ShowTab(&tabs.at(static_cast<std::size_t>(tabIndex)));
}

void TabView::HideCurrentTab() {
    // Needs a current tab: with -1 the cast gives a huge index and at() throws std::out_of_range.
    Tab& tab = tabs.at(static_cast<std::size_t>(current));
    tab.Hide();
    Paint(tab, deselectedTabColor);
    current = -1;
}

void TabView::OnCreated() {
    View::OnCreated();
    WeakRef<TabView> self = MakeWeak(this);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (Button* b = tabs[i].tabButton.Get())
            clicks.emplace_back(b->onClick.Add([self, i] {
                // The index is captured, not a Tab pointer, which would dangle if tabs
                // reallocated.
                if (TabView* t = self.Get()) t->ShowTab(static_cast<int>(i));
            }));
    // A default of 2 shows the third of three tabs and is ignored when there are just two.
    if (defaultTabIndex != -1 && defaultTabIndex < static_cast<int>(tabs.size())) ShowTab(defaultTabIndex);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (i != current) Paint(tabs[static_cast<std::size_t>(i)], deselectedTabColor);
}

}  // namespace oudiro::Loomwork
