#pragma once

#include <cstdint>

#include "runtime/Routine.h"

namespace oudiro {

// The steps a game driver can hold in its single delayed slot.
enum class DelayedAction : int32_t {
    None = -1,
    StartNextStage = 0,
    EndPlayingStage = 1,
    StartNewHand = 2,
    EndPlayCard = 3,
    ProcessTrixPlayer = 4,
    ProcessNextTrixPlayer = 5,
    AutoPlaySelectDomains = 6,
    AutoPlayDeclare = 7,
    AutoPlayCard = 8,
    AISelectDomains = 9,
    AIPlayCard = 10,
    EndRoundOrGame = 11,
    EndGame = 12,
    Redeal = 13,
};

// The enumerator's name; nullptr for a value outside the enumeration.
const char* ToString(DelayedAction action);

// The driver's one pending step: arming it again replaces whatever was pending. Due times are on
// the shared frame clock of Routine (seconds).
struct DelayedActionStruct {
    DelayedAction timerAction = DelayedAction::None;
    float timerActionExectionTime = 0.0f;
    bool isSet = false;

    // Due at the frame clock now + delay. Inline: armed once a card.
    void Set(DelayedAction action, float delay) {
        timerAction = action;
        timerActionExectionTime = Routine::currentTime() + delay;
        isSet = true;
    }
    void Cancel() {
        isSet = false;
        timerAction = DelayedAction::None;
    }
    // Clears the slot; the action value itself stays readable.
    DelayedAction GetAndClear() {
        isSet = false;
        return timerAction;
    }
};

}  // namespace oudiro
