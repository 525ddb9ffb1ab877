#pragma once

#include <functional>
#include <memory>
#include <string>

namespace oudiro {

// The developer panel as the shell fills it: created once, then rows added. The developer tools
// install the panel; without one Initialize fails and nothing is added.
class IDebugPanel {
public:
    virtual ~IDebugPanel() = default;
    // False when a panel exists already or no scene is shown.
    virtual bool Initialize() = 0;
    virtual void AddAction(const std::string& label, const std::string& buttonText,
                           std::function<void()> action) = 0;
    virtual void AddToggle(const std::string& label, std::function<bool()> getter,
                           std::function<void(bool)> setter) = 0;
    virtual void ToggleShow() = 0;

    static IDebugPanel* Current();
    static void Install(std::shared_ptr<IDebugPanel> panel);
};

}  // namespace oudiro
