/*
 * Routes a press of Escape to the newest back action. One counter stamps both actions and holds,
 * so comparing two stamps tells which came later. Update lets an empty stack, the switch or a
 * newer hold swallow the press.
 */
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

std::vector<MobileDeviceShortcuts::Hold>& MobileDeviceShortcuts::Holds() {
    static std::vector<Hold> holds;
    return holds;
}

// The first stamp is 1, so 0 can stand for "no hold" in Update.
uint64_t MobileDeviceShortcuts::NextOrder() {
    static uint64_t order = 0;
    return ++order;
}

void MobileDeviceShortcuts::HoldBackKey(const void* owner) {
    // Keeps one hold per owner; holding again renews its stamp.
    ReleaseBackKey(owner);
    Holds().push_back({owner, NextOrder()});
}

void MobileDeviceShortcuts::ReleaseBackKey(const void* owner) {
    auto& h = Holds();
    h.erase(std::remove_if(h.begin(), h.end(), [owner](const Hold& x) { return x.owner == owner; }), h.end());
}

void MobileDeviceShortcuts::AddActionToStack(BackAction action) {
    action.pushedAt = NextOrder();
    Stack().push_back(std::move(action));
    BackButtonEnabled() = true;
}

// Equality ignores the stamp, so a freshly built action finds the pushed one. Of several equal
// actions the oldest goes.
void MobileDeviceShortcuts::RemoveActionFromStack(const BackAction& action) {
    auto& s = Stack();
    auto it = std::find(s.begin(), s.end(), action);
    if (it != s.end()) s.erase(it);
}

void MobileDeviceShortcuts::Reset() {
    Stack().clear();
    Holds().clear();
    BackButtonEnabled() = true;
}

void MobileDeviceShortcuts::Awake() {
    Engine::Current().SetSleepTimeout(-1);
}

void MobileDeviceShortcuts::Update() {
    if (!Engine::Current().GetInput().GetKeyDown(KeyCode::Escape)) return;
    if (Stack().empty() || !BackButtonEnabled()) return;
    // An action from before the newest hold belongs beneath a popup that must be answered.
    uint64_t newestHold = 0;
    for (const Hold& h : Holds()) newestHold = std::max(newestHold, h.heldAt);
    // With a hold stamped 4, an action stamped 3 is blocked and one stamped 5 runs.
    if (Stack().back().pushedAt < newestHold) return;
    // A copy: the action may change the stack while it runs.
    std::function<void()> call = Stack().back().call;
    if (call) call();
}

}  // namespace oudiro::Loomwork
