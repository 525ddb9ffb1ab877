#include "views/MobileDeviceShortcuts.h"

#include <algorithm>

#include "engine/Engine.h"

namespace oudiro::Loomwork {

std::vector<BackAction>& MobileDeviceShortcuts::Stack() {
    static std::vector<BackAction> stack;
    return stack;
}

bool& MobileDeviceShortcuts::BackButtonEnabled() {
    static bool enabled = true;
    return enabled;
}

void MobileDeviceShortcuts::AddActionToStack(BackAction action) {
    Stack().push_back(std::move(action));
    BackButtonEnabled() = true;
}

void MobileDeviceShortcuts::RemoveActionFromStack(const BackAction& action) {
    auto& s = Stack();
    auto it = std::find(s.begin(), s.end(), action);
    if (it != s.end()) s.erase(it);
}

void MobileDeviceShortcuts::Reset() {
    Stack().clear();
    BackButtonEnabled() = true;
}

void MobileDeviceShortcuts::Awake() {
    Engine::Current().SetSleepTimeout(-1);
}

void MobileDeviceShortcuts::Update() {
    if (!Engine::Current().GetInput().GetKeyDown(KeyCode::Escape)) return;
    if (Stack().empty() || !BackButtonEnabled()) return;
    // A copy: the action may change the stack while it runs.
    std::function<void()> call = Stack().back().call;
    if (call) call();
}

}  // namespace oudiro::Loomwork
