#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace oudiro::Loomwork {

// One back action: a call bound to a target and an operation, equal to another of the same
// target and operation.
struct BackAction {
    const void* target = nullptr;
    std::string operation;
    std::function<void()> call;

    friend bool operator==(const BackAction& a, const BackAction& b) {
        return a.target == b.target && a.operation == b.operation;
    }
};

// Gives the back key (Escape) its meaning: it runs the newest action of one class-wide stack,
// unless the key is switched off. Screens push their handler when they show and remove it when
// they hide. Also keeps the screen from sleeping.
class MobileDeviceShortcuts : public Component {
public:
    static void AddActionToStack(BackAction action);
    static void RemoveActionFromStack(const BackAction& action);
    static void EnableBackButton(bool enable) { BackButtonEnabled() = enable; }
    static bool& BackButtonEnabled();
    static const std::vector<BackAction>& onBackStack() { return Stack(); }
    // Empties the stack and switches the key on; for a new engine.
    static void Reset();

protected:
    void Awake() override;
    void Update() override;

private:
    static std::vector<BackAction>& Stack();
};

}  // namespace oudiro::Loomwork
