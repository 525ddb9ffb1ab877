#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"

namespace oudiro {

class Text;
namespace DevGUI {
class IGUILayer;
}

// Tries Arabic and mixed texts on one label: a term with arguments or a raw text, optionally
// reversed, in either interface language. Settings take effect through Apply (when the scene
// starts and whenever code changes them); the overlay's "test" button shows the shell's message
// popup with a formatted term.
class ArabicTester : public Component {
public:
    WeakRef<Text> tmp;
    bool autoTranslate = false;
    std::string input;
    std::vector<std::string> formatArgs;
    bool reverse = false;
    bool arabish = false;

    void Apply();
    void OnGUI(DevGUI::IGUILayer& gui);
    // The "test" button's popup.
    static void ShowTestPopup();

protected:
    void Start() override { Apply(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t guiDrawer = 0;
};

}  // namespace oudiro
