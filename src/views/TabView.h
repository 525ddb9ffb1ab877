/*
 * Holds the tab list and the current selection, and lets callers pick a tab by pointer, index or
 * view type. The typed lookup examines the templates, so it works before a tab view has been
 * created. ShowTab then returns the loaded view, which the tab refers to weakly.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/View.h"

namespace oudiro::Loomwork {

// Shows one tab view at a time in its content area when the tab's button is clicked.
class TabView : public View {
public:
    struct Tab {
        WeakRef<Button> tabButton;
        WeakRef<View> tabViewTemplate;
        // Empty until the first Show, and refilled when the view has been destroyed.
        WeakRef<View> loadedTabView;
        std::string tabLabelValue;

        void Show(EngineObject& parent);
        void Hide();
        bool enabled() const;
        void enabled(bool value);
    };

    std::vector<Tab> tabs;
    int defaultTabIndex = -1;
    WeakRef<EngineObject> tabContent;
    WeakRef<Text> TabLabel;
    Color selectedTabColor{1, 1, 1, 1};
    Color deselectedTabColor{0.5f, 0.5f, 0.5f, 1};

    // The index of the current tab in `tabs`, or -1.
    int CurrentTabIndex() const { return current; }
    const Tab* CurrentTab() const {
        // Points into tabs, so it is valid just until the vector reallocates.
        return current >= 0 ? &tabs[static_cast<std::size_t>(current)] : nullptr;
    }

    void ShowTab(Tab* tab);
    void ShowTab(int tabIndex);
    template <class T>
    T* ShowTab() {
        Tab* tab = GetTab<T>();
        ShowTab(tab);
        // Null when no tab matches or its view could not be loaded.
        return tab ? dynamic_cast<T*>(tab->loadedTabView.Get()) : nullptr;
    }
    template <class T>
    Tab* GetTab() {
        // The first template that is a T or a subclass of it wins.
        for (Tab& t : tabs)
            if (dynamic_cast<T*>(t.tabViewTemplate.Get())) return &t;
        WarnNoTab(SimpleNameOfTab(typeid(T)));
        return nullptr;
    }
    void HideCurrentTab();

protected:
    void OnCreated() override;

private:
    static std::string SimpleNameOfTab(const std::type_info& type);
    static void WarnNoTab(const std::string& name);
    static void Paint(Tab& tab, Color color);
    int current = -1;
    std::vector<ScopedSubscription> clicks;
};

}  // namespace oudiro::Loomwork
