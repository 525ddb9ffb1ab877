#pragma once

#include <cstdint>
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
    // When it was pushed; set by AddActionToStack, not part of equality.
    uint64_t pushedAt = 0;

    friend bool operator==(const BackAction& a, const BackAction& b) {
        return a.target == b.target && a.operation == b.operation;
    }
};

// Gives the back key (Escape) its meaning: it runs the newest action of one class-wide stack,
// unless the key is switched off. Screens push their handler when they show and remove it when
// they hide. A popup that must be answered holds the key (HoldBackKey) while it is open: only
// actions pushed after the newest hold still run, so a dismissable popup above it closes but
// nothing beneath it is reached. Also keeps the screen from sleeping.
class MobileDeviceShortcuts : public Component {
public:
    static void AddActionToStack(BackAction action);
    static void RemoveActionFromStack(const BackAction& action);
    static void EnableBackButton(bool enable) { BackButtonEnabled() = enable; }
    static bool& BackButtonEnabled();
    static const std::vector<BackAction>& onBackStack() { return Stack(); }
    // Held by an owner from now until it releases it; releasing an owner that holds nothing does
    // nothing.
    static void HoldBackKey(const void* owner);
    static void ReleaseBackKey(const void* owner);
    static bool IsBackKeyHeld() { return !Holds().empty(); }
    // Empties the stack and switches the key on; for a new engine.
    static void Reset();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Hold {
        const void* owner;
        uint64_t heldAt;
    };
    static std::vector<BackAction>& Stack();
    static std::vector<Hold>& Holds();
    static uint64_t NextOrder();
};

}  // namespace oudiro::Loomwork
