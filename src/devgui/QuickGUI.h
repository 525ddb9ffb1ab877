/*
 * Defines controls that are set up once and then read their changing data through callbacks
 * whenever they are drawn. A parent shares ownership of its children, while the Add calls hand out
 * plain references that hold as long as the control stays owned. The list and the selector vary by
 * item type, so they are templates written out wholly in this header.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "devgui/GUILayer.h"

namespace oudiro::DevGUI {

// A small retained tree of developer controls drawn through the immediate-mode GUI layer: built
// once with the fluent Add… calls (each returns the new control), drawn on every GUI pass with
// Draw on the root. A control draws its own widget, then its children.
//
//   GUIPanel root;
//   root.AddButton("Reset", [&] { Reset(); });
//   root.AddToggle("Auto play", [&] { return autoPlay; }).SetOnChanged([&](bool on) { autoPlay = on; });
//   root.Draw(gui);  // every pass
class GUIHorizontal;
// Declared ahead because GUIPanel's methods return references to types that derive from it.
class GUILabel;
class GUIInput;
class GUIButton;
class GUIToggle;
class GUISpace;
class GUICustomControl;
template <class T>
class GUIList;
template <class T>
class GUISelector;

class GUIPanel {
public:
    virtual ~GUIPanel() = default;

    // The order here is the drawing order. Entries must not be null, since Draw and FindControl
    // dereference them untested.
    std::vector<std::shared_ptr<GUIPanel>> controls;
    // Empty means visible. A condition may be asked twice in a pass, by the parent and by the
    // control's own GUIPanel::Draw, so its answer should not change in between.
    std::function<bool()> onGetVisibe;
    std::function<bool()> onGetEnabled;

    bool isVisible() const { return !onGetVisibe || onGetVisibe(); }
    bool isEnabled() const { return !onGetEnabled || onGetEnabled(); }

    // Draws the visible children in order; a false enabled condition greys out everything nested.
    virtual void Draw(IGUILayer& gui);

    GUIPanel& AddPanel();
    GUIPanel& AddPanel(std::shared_ptr<GUIPanel> panel);
    void RemovePanel(const GUIPanel& panel);
    GUIHorizontal& AddHorizontal();
    GUIHorizontal& AddHorizontal(float size);
    GUILabel& AddLabel(std::string labelTitle, std::function<std::string()> getLabelText = {});
    GUIInput& AddInput(std::string label);
    GUIButton& AddButton(std::string label, std::function<void()> onClick);
    GUIToggle& AddToggle(std::string label, std::function<bool()> getState);
    GUISpace& AddSpace();
    GUICustomControl& AddCustomControl(std::function<void(IGUILayer&)> drawCustomControl);
    template <class T>
    GUISelector<T>& AddSelector(std::function<std::vector<T>()> values,
                                std::function<void(IGUILayer&, const T&)> drawValue);
    template <class T>
    GUIList<T>& AddList(std::string label, std::function<std::optional<std::vector<T>>()> getListArray,
                        std::function<void(IGUILayer&, GUIList<T>&, const T&)> drawListEntry);
    // A list of sub-panels, each drawn with its own Draw.
    template <class T>
    requires std::is_base_of_v<GUIPanel, std::remove_pointer_t<T>> GUIList<T>
    &AddList(std::string label, std::function<std::optional<std::vector<T>>()> getListArray);

    // Returns the base type, so settings of a derived control, such as SetOnChanged, have to come
    // earlier in a chain.
    GUIPanel& SetVisibleCondition(std::function<bool()> visibilityCondition) {
        onGetVisibe = std::move(visibilityCondition);
        return *this;
    }
    GUIPanel& SetEnabledCondition(std::function<bool()> enabledCondition) {
        onGetEnabled = std::move(enabledCondition);
        return *this;
    }

    // The first direct child of exactly the type T (not a subclass) for which the condition holds.
    template <class T>
    T* FindControl(const std::function<bool(const T&)>& controlCondition = {}) const {
        // FindControl<GUIScroll> passes over a GUITab; the exact match is what makes the
        // static_cast below valid. An empty condition accepts the first control of the type, and
        // null means none was found.
        for (const auto& c : controls)
            if (typeid(*c) == typeid(T) && (!controlCondition || controlCondition(static_cast<const T&>(*c))))
                return static_cast<T*>(c.get());
        return nullptr;
    }
    GUIInput* GetInput(const std::string& name) const;

protected:
    template <class T, class... Args>
    T& Append(Args&&... args) {
        // The control sits in its own heap allocation, so ref stays valid when controls grows and
        // reallocates.
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *made;
        controls.push_back(std::move(made));
        return ref;
    }
};

class GUIHorizontal : public GUIPanel {
public:
    GUIOptions options;
    void Draw(IGUILayer& gui) override;
};

class GUIScroll : public GUIPanel {
public:
    Vector2 scrollPos;
    void Draw(IGUILayer& gui) override;
};

// enable_shared_from_this lets OverlayGUI::AddTab find an existing owner and share it; a tab held
// in any other way must outlive the overlay's use of it.
class GUITab : public GUIScroll, public std::enable_shared_from_this<GUITab> {
public:
    explicit GUITab(std::string title = {}) : title(std::move(title)) {}
    std::string title;
    // Hands the tab to the developer overlay.
    GUITab& Attach();
};

class GUITabBar : public GUIPanel {
public:
    // Only avoids early reallocations; a seventh tab still fits.
    GUITabBar() { tabs.reserve(6); }
    std::vector<std::shared_ptr<GUITab>> tabs;
    // Not owning; null shows no tab content. It must point to a living tab, as Draw dereferences
    // it.
    GUITab* currentTab = nullptr;
    GUIStyle normal;
    GUIStyle selected;

    GUITab& AddTab(std::string title);
    GUITab& AddTab(std::shared_ptr<GUITab> tab);
    void Draw(IGUILayer& gui) override;

private:
    bool stylesMade = false;
};

class GUILabel : public GUIPanel {
public:
    std::string labelTitle;
    // Asked on each Draw, so the text follows the data; when empty, just the title is shown.
    std::function<std::string()> getLabelText;
    FontStyle fontStyle = FontStyle::Normal;
    void SetStyle(FontStyle style) { fontStyle = style; }
    void Draw(IGUILayer& gui) override;
};

class GUIInput : public GUIPanel {
public:
    // Also the key for GUIPanel::GetInput, so of two sibling inputs with one label only the first
    // is found.
    std::string label;
    // Replaced on each Draw by what the text field returns; a value set beforehand is shown as the
    // initial text.
    std::string text;
    void Draw(IGUILayer& gui) override;
};

class GUIButton : public GUIPanel {
public:
    std::string label;
    std::function<void()> onClick;
    FontStyle fontStyle = FontStyle::Normal;
    void SetStyle(FontStyle style) { fontStyle = style; }
    void Draw(IGUILayer& gui) override;
};

class GUIToggle : public GUIPanel {
public:
    std::string label;
    // Without it the toggle is drawn as off on each pass.
    std::function<bool()> getState;
    std::function<void(bool)> onStateChanged;
    // The state as of the latest Draw, false before the first; it does not ask getState.
    bool lastState() const { return last; }
    GUIToggle& SetOnChanged(std::function<void(bool)> handler) {
        onStateChanged = std::move(handler);
        return *this;
    }
    void Draw(IGUILayer& gui) override;

private:
    bool last = false;
};

class GUISpace : public GUIPanel {
public:
    float pixels = 10;
    void Draw(IGUILayer& gui) override;
};

class GUICustomControl : public GUIPanel {
public:
    std::function<void(IGUILayer&)> drawAction;
    void SetCustomDrawAction(std::function<void(IGUILayer&)> action) { drawAction = std::move(action); }
    void Draw(IGUILayer& gui) override;
};

template <class T>
class GUIList : public GUIPanel {
public:
    std::string label;
    // No value shows "Empty" under the header, while a vector with no items shows the header
    // alone.
    std::function<std::optional<std::vector<T>>()> GetListArray;
    std::function<void(IGUILayer&, GUIList&, const T&)> DrawListEntry;
    std::function<void(IGUILayer&)> DrawHeader;
    std::function<void(IGUILayer&, const T&)> DrawListEntryEnding;

    GUIList& AddHeader(std::function<void(IGUILayer&)> onDrawHeader) {
        DrawHeader = std::move(onDrawHeader);
        return *this;
    }
    GUIList& OnDrawListEntryEnding(std::function<void(IGUILayer&, const T&)> onEnding) {
        DrawListEntryEnding = std::move(onEnding);
        return *this;
    }

    // No children of its own: only the header and one row per item.
    void Draw(IGUILayer& gui) override {
        if (DrawHeader) {
            DrawHeader(gui);
        } else {
            gui.labelFont = FontStyle::Bold;
            gui.Label(label);
            gui.labelFont = FontStyle::Normal;
        }
        // The items are a copy for this pass, so a row callback may change the source list without
        // disturbing the loop.
        const std::optional<std::vector<T>> items = GetListArray ? GetListArray() : std::nullopt;
        if (!items) {
            gui.Label("Empty");
            return;
        }
        for (const T& item : *items) {
            gui.BeginHorizontal();
            if (DrawListEntry) DrawListEntry(gui, *this, item);
            if (DrawListEntryEnding) DrawListEntryEnding(gui, item);
            gui.EndHorizontal();
        }
    }
};

template <class T>
class GUISelector : public GUIPanel {
public:
    std::function<std::vector<T>()> getValues;
    std::function<void(IGUILayer&, const T&)> drawValue;
    // A position, not a value: if the list is reordered, a different value becomes selected.
    int selectedIndex = 0;

    // The value at selectedIndex, while the index lies inside the current values.
    std::optional<T> currentValue() const {
        if (!getValues) return std::nullopt;
        const std::vector<T> values = getValues();
        if (selectedIndex < 0 || selectedIndex >= static_cast<int>(values.size())) return std::nullopt;
        return values[static_cast<std::size_t>(selectedIndex)];
    }

    void Draw(IGUILayer& gui) override {
        gui.BeginHorizontal();
        const std::vector<T> values = getValues ? getValues() : std::vector<T>{};
        const int count = static_cast<int>(values.size());
        const bool saved = gui.enabled;
        // Combined with saved so that the arrows stay off inside a disabled parent.
        gui.enabled = saved && selectedIndex != 0;
        if (gui.Button("<", GUIOptions::Width(35))) --selectedIndex;
        gui.enabled = saved;
        // A click on "<" above already shows the new value in this pass; the bounds test covers a
        // list that has become shorter.
        if (selectedIndex >= 0 && selectedIndex < count && drawValue)
            drawValue(gui, values[static_cast<std::size_t>(selectedIndex)]);
        // With three values, index 2 gives 2 + 1 == 3 and turns the button off.
        gui.enabled = saved && selectedIndex + 1 != count;
        if (gui.Button(">", GUIOptions::Width(35))) ++selectedIndex;
        gui.enabled = saved;
        gui.EndHorizontal();
        // If the list shrinks from five values to two while index 4 is selected, this pass draws
        // no value and the index returns to 0 here for the next.
        if (selectedIndex >= count) selectedIndex = 0;
        GUIPanel::Draw(gui);
    }
};

template <class T>
GUISelector<T>& GUIPanel::AddSelector(std::function<std::vector<T>()> values,
                                      std::function<void(IGUILayer&, const T&)> drawValue) {
    // Append needs the complete GUISelector, which is why this body stands after the class.
    auto& s = Append<GUISelector<T>>();
    s.getValues = std::move(values);
    s.drawValue = std::move(drawValue);
    return s;
}

template <class T>
GUIList<T>& GUIPanel::AddList(std::string label, std::function<std::optional<std::vector<T>>()> getListArray,
                              std::function<void(IGUILayer&, GUIList<T>&, const T&)> drawListEntry) {
    auto& l = Append<GUIList<T>>();
    l.label = std::move(label);
    l.GetListArray = std::move(getListArray);
    l.DrawListEntry = std::move(drawListEntry);
    return l;
}

// Meant for items that are plain pointers, such as GUITab*, because the lambda tests and
// dereferences them; a null item leaves an empty row. Items held by shared_ptr do not meet the
// constraint and need the three-argument form.
template <class T>
requires std::is_base_of_v<GUIPanel, std::remove_pointer_t<T>> GUIList<T>
&GUIPanel::AddList(std::string label, std::function<std::optional<std::vector<T>>()> getListArray) {
    return AddList<T>(std::move(label), std::move(getListArray),
                      [](IGUILayer& gui, GUIList<T>&, const T& item) {
                          if (item) item->Draw(gui);
                      });
}

}  // namespace oudiro::DevGUI
