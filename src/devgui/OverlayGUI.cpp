/*
 * Hosts a tab bar in a scene component that draws through a registered GUI pass. Adding a tab
 * makes the component on demand; Awake registers the pass, and OnDestroy removes it before the
 * captured this can go stale. Clicks and number keys both act on tabBar.currentTab.
 */
#include "devgui/OverlayGUI.h"

#include "devgui/GUIPass.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace oudiro::DevGUI {

OverlayGUI& OverlayGUI::Instance() {
    if (!instance) Engine::Current().GetScene().CreateObject("OverlayGUI").AddComponent<OverlayGUI>();
    return *instance;
}

GUITab& OverlayGUI::AddTab(std::string title) {
    return AddTab(*std::make_shared<GUITab>(std::move(title)));
}

GUITab& OverlayGUI::AddTab(GUITab& tab) {
    OverlayGUI& overlay = Instance();
    // A tab already owned by a shared_ptr, such as the temporary made in the title overload, is
    // shared here and so survives that call.
    std::shared_ptr<GUITab> owned = tab.weak_from_this().lock();
    if (!owned) owned = std::shared_ptr<GUITab>(&tab, [](GUITab*) {});  // the caller keeps it alive
    GUITab& added = overlay.tabBar.AddTab(std::move(owned));
    // With nothing selected the new tab opens at once; otherwise the selection stays.
    if (!overlay.tabBar.currentTab) overlay.tabBar.currentTab = &added;
    return added;
}

void OverlayGUI::SelectTab(GUITab& tab) {
    if (instance) instance->tabBar.currentTab = &tab;
}

void OverlayGUI::Awake() {
    instance = this;
    pass = GUIPass::Add([this](IGUILayer& gui) { OnGUI(gui); });
}

void OverlayGUI::OnDestroy() {
    GUIPass::Remove(pass);
    if (instance == this) instance = nullptr;
}

void OverlayGUI::Update() {
    const Input& input = Engine::Current().GetInput();
    const auto& tabs = tabBar.tabs;
    // Key codes run on from 49: index 0 tests 49, index 8 tests 57. They change the selection
    // while the overlay is collapsed too.
    for (std::size_t i = 0; i < tabs.size() && i < 9; ++i)
        if (input.GetKeyDown(static_cast<KeyCode>(49 + i))) tabBar.currentTab = tabs[i].get();
}

void OverlayGUI::OnGUI(IGUILayer& gui) {
    gui.BeginHorizontal();
    if (gui.Button(isExpandedByDefault ? "-" : "+", GUIOptions::Width(28)))
        isExpandedByDefault = !isExpandedByDefault;
    if (isExpandedByDefault) {
        gui.BeginVertical();
        tabBar.Draw(gui);
        gui.EndVertical();
    }
    gui.EndHorizontal();
}

}  // namespace oudiro::DevGUI
