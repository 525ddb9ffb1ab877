#pragma once

#include <functional>
#include <string>
#include <vector>

#include "debugview/FeltboxDebugPreferences.h"
#include "engine/Component.h"
#include "engine/Liveness.h"

namespace oudiro {
class Button;
class Canvas;
class EngineObject;
class Text;
class Toggle;
}  // namespace oudiro

namespace oudiro {

// One row of the debug panel; its exit action runs each time the panel is hidden.
class IDebugCell {
public:
    virtual ~IDebugCell() = default;
    std::function<void()> onExit;
};

// A button and its label, the button's one click action replaced on each Set.
struct ButtonControl {
    Button* button = nullptr;
    Text* text = nullptr;
    void Set(const std::string& buttonText, std::function<void()> action);
    void SetText(const std::string& buttonText);
};

// A row with a label and a button.
class ActionCell : public Component, public IDebugCell {
public:
    WeakRef<Text> labelText;
    WeakRef<Button> buttonRef;
    WeakRef<Text> buttonText;
    ButtonControl button;

    void SetLabel(const std::string& label);
    void SetAction(const std::string& label, const std::string& text, std::function<void()> action);
    void SetButton(const std::string& text, std::function<void()> action);
    void SetButtonText(const std::string& text);

protected:
    void Awake() override;

private:
    void Bind();
};

// A row with a label and a toggle that follows its getter every frame.
class ToggleCell : public Component, public IDebugCell {
public:
    WeakRef<Text> labelText;
    WeakRef<Toggle> toggle;

    void SetToggle(const std::string& label, std::function<bool()> getValue,
                   std::function<void(bool)> setValue);

protected:
    void Update() override;

private:
    std::function<bool()> getter;
    std::function<void(bool)> setter;
};

// The in-app panel for super users and testers: a scrolling list of rows that the services
// owning a setting register once, shown and hidden with two fingers put on the screen (or the
// developer key F12 on a window without touch). One instance lives beside the scenes for the
// rest of the run.
//
//   if (DebugView::Initialize()) DebugView::AddAction("Quit Game", "Quit", [] { Engine::Current().Quit(); });
class DebugView : public Component {
public:
    static constexpr const char* TemplatePath = "ui/debug/DebugView.json";

    WeakRef<Canvas> canvas;
    WeakRef<EngineObject> contentParent;
    WeakRef<ActionCell> actionTemplate;
    WeakRef<ToggleCell> toggleTemplate;
    bool hideInHierarchy = true;
    std::vector<IDebugCell*> cells;

    static DebugView* Instance() { return instance; }
    static bool IsInitialized() { return instance != nullptr; }
    // False, doing nothing, with an instance already or without a current scene.
    static bool Initialize();
    static ActionCell& AddAction(const std::string& label, const std::string& buttonText,
                                 std::function<void()> action);
    static ToggleCell& AddToggle(const std::string& label, std::function<bool()> getValue,
                                 std::function<void(bool)> setValue);

    // Who may open the panel, asked again at every toggle (a super user logged in, or a stored
    // endpoint override in a developer build); without it the panel never opens.
    static void SetAccessCheck(std::function<bool()> check) { access = std::move(check); }
    bool IsShown() const;
    void ToggleShow();
    // Hides the panel (running the exit actions) when it shows; on log-out.
    void Close();

    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline DebugView* instance = nullptr;
    static inline std::function<bool()> access;
};

}  // namespace oudiro
