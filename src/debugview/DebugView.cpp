/*
 * Builds one debug panel beside the current scene and fills it with rows cloned from two template
 * rows. An instance has to exist before rows are added, since the add calls dereference the static
 * pointer. A row gets its callbacks first, is then activated, and is listed so that hiding the
 * panel can run its exit action. Showing and hiding switches just the canvas, so Update still
 * hears the gesture that brings a hidden panel back.
 */
#include "debugview/DebugView.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/Input.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "views/Scene.h"
#include "views/Views.h"

namespace oudiro {

// The text changes even when no button is bound. Clearing first keeps one click from running an
// earlier action too, and an empty action leaves the button with no listener.
void ButtonControl::Set(const std::string& buttonText, std::function<void()> action) {
    SetText(buttonText);
    if (!button) return;
    button->onClick.Clear();
    if (action) button->onClick.Add(std::move(action));
}

void ButtonControl::SetText(const std::string& buttonText) {
    if (text) text->SetText(buttonText);
}

void ActionCell::Awake() {
    Bind();
}

// The row is filled before it is first active, so before its Awake.
void ActionCell::Bind() {
    // Only empty pointers are filled, so repeated calls are cheap and a control assigned
    // beforehand is kept.
    if (!button.button) button.button = buttonRef.Get();
    if (!button.text) button.text = buttonText.Get();
}

void ActionCell::SetLabel(const std::string& label) {
    if (Text* t = labelText.Get()) t->SetText(label);
}

void ActionCell::SetAction(const std::string& label, const std::string& text, std::function<void()> action) {
    SetLabel(label);
    Bind();
    button.Set(text, std::move(action));
}

void ActionCell::SetButton(const std::string& text, std::function<void()> action) {
    Bind();
    button.Set(text, std::move(action));
}

void ActionCell::SetButtonText(const std::string& text) {
    Bind();
    button.SetText(text);
}

void ToggleCell::SetToggle(const std::string& label, std::function<bool()> getValue,
                           std::function<void(bool)> setValue) {
    if (Text* t = labelText.Get()) t->SetText(label);
    getter = std::move(getValue);
    setter = std::move(setValue);
    if (Toggle* t = toggle.Get()) {
        // The starting state goes in before the listener is added, so this first write cannot
        // reach the new setter. The listener captures this row and is added anew on each call, so
        // call this once per row.
        t->SetIsOn(getter ? getter() : false);
        t->onValueChanged.Add([this](bool on) {
            if (setter) setter(on);
        });
    }
}

void ToggleCell::Update() {
    Toggle* t = toggle.Get();
    if (!t || !getter) return;
    const bool value = getter();
    // Writing only on a difference leaves the toggle alone while it already agrees with the
    // getter.
    if (t->IsOn() != value) t->SetIsOn(value);
}

bool DebugView::Initialize() {
    if (instance) return false;
    Loomwork::Scene* scene = Loomwork::Views::currentScene();
    if (!scene) return false;
    // The scene's parent makes the panel a sibling of the scene, not a child that would go away
    // with it.
    EngineObject* parent = scene->Object().Parent();
    DebugView* view = nullptr;
    AssetCache* cache = AssetCache::Global();
    // A preloaded asset is preferred; the template file is the fallback.
    if (cache && cache->ContainsAsset<DebugView>()) {
        view = &cache->InstantiateComponent<DebugView>(parent);
    } else {
        EngineObject* made = Engine::Current().Templates().Instantiate(TemplatePath, parent);
        view = made ? made->GetComponent<DebugView>() : nullptr;
    }
    if (!view) {
        EngineLog::Error("The debug panel's template is missing.");
        return false;
    }
    instance = view;
    return true;
}

ActionCell& DebugView::AddAction(const std::string& label, const std::string& buttonText,
                                 std::function<void()> action) {
    DebugView& view = *instance;
    ActionCell& cell = Instantiate(*view.actionTemplate.Get(), view.contentParent.Get());
    EngineObject& row = cell.Object();
    cell.SetAction(label, buttonText, std::move(action));
    row.SetActive(true);
    // The list holds plain pointers that ToggleShow follows, so a listed row has to live as long
    // as the panel.
    view.cells.push_back(&cell);
    return cell;
}

ToggleCell& DebugView::AddToggle(const std::string& label, std::function<bool()> getValue,
                                 std::function<void(bool)> setValue) {
    DebugView& view = *instance;
    ToggleCell& cell = Instantiate(*view.toggleTemplate.Get(), view.contentParent.Get());
    EngineObject& row = cell.Object();
    cell.SetToggle(label, std::move(getValue), std::move(setValue));
    row.SetActive(true);
    view.cells.push_back(&cell);
    return cell;
}

bool DebugView::IsShown() const {
    const Canvas* c = canvas.Get();
    return c && c->Enabled();
}

void DebugView::ToggleShow() {
    Canvas* c = canvas.Get();
    if (!c) return;
    const bool show = !c->Enabled();
    // Access is asked only on the way to showing, so a panel already open can still be hidden
    // after access is lost.
    if (show && !(access && access())) return;
    c->SetEnabled(show);
    if (show) return;
    for (IDebugCell* cell : cells)
        if (cell->onExit) cell->onExit();
}

void DebugView::Close() {
    if (IsShown()) ToggleShow();
}

void DebugView::Awake() {
    if (!instance) instance = this;
}

void DebugView::OnDestroy() {
    // A second view being destroyed must not unregister the one in use.
    if (instance == this) instance = nullptr;
}

void DebugView::ResetForTests() {
    instance = nullptr;
    access = {};
}

void DebugView::Update() {
    const Input& input = Engine::Current().GetInput();
    if (input.GetKeyDown(KeyCode::F12)) {
        ToggleShow();
        // Leaving here keeps a key press and a touch in the same frame from toggling twice.
        return;
    }
    const Touch* fingers[3] = {nullptr, nullptr, nullptr};
    int count = 0;
    for (const Touch& t : input.Touches())
        if (t.touch && count < 3) fingers[count++] = &t;
    // Counting stops at three, which is enough to tell two fingers from more. With one finger
    // resting and a second landing, the count is 2 and one phase is Began, so the panel toggles
    // once; on later frames neither is Began and nothing happens.
    if (count != 2) return;
    if (fingers[0]->phase == Touch::Phase::Began || fingers[1]->phase == Touch::Phase::Began) ToggleShow();
}

}  // namespace oudiro
