#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devgui/QuickGUI.h"
#include "engine/Component.h"

namespace oudiro::DevGUI {

// A collapsible developer overlay in a corner of the window hosting a tab bar to which developer
// code attaches tabs; the number keys 1 to 9 pick the first nine tabs. Made on the first AddTab
// as the scene object "OverlayGUI"; the expanded state outlives it.
class OverlayGUI : public Component {
public:
    static inline OverlayGUI* instance = nullptr;
    static inline bool isExpandedByDefault = true;

    GUITabBar tabBar;

    static GUITab& AddTab(std::string title);
    static GUITab& AddTab(GUITab& tab);
    static void SelectTab(GUITab& tab);

    // One GUI pass: the expand button and, while expanded, the tab bar beside it.
    void OnGUI(IGUILayer& gui);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static OverlayGUI& Instance();
    std::uint64_t pass = 0;
};

}  // namespace oudiro::DevGUI
