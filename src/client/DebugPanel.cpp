/*
 * Keeps the one installed developer panel in a function-local static, so Current returns null
 * until Install supplies a panel.
 */
#include "client/DebugPanel.h"

namespace oudiro {

namespace {
std::shared_ptr<IDebugPanel>& Installed() {
    static std::shared_ptr<IDebugPanel> panel;
    return panel;
}
}  // namespace

IDebugPanel* IDebugPanel::Current() {
    return Installed().get();
}
void IDebugPanel::Install(std::shared_ptr<IDebugPanel> panel) {
    Installed() = std::move(panel);
}

}  // namespace oudiro
