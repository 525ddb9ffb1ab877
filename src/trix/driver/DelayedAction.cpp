/*
 * Maps each delayed step to the literal spelling of its enumerator. The results are string
 * literals, so callers may keep the pointer and must not free it.
 */
#include "trix/driver/DelayedAction.h"

namespace oudiro {

const char* ToString(DelayedAction action) {
    // There is no default label, which lets compilers that check enum switches report an
    // enumerator added without a case.
    switch (action) {
        case DelayedAction::None:
            return "None";
        case DelayedAction::StartNextStage:
            return "StartNextStage";
        case DelayedAction::EndPlayingStage:
            return "EndPlayingStage";
        case DelayedAction::StartNewHand:
            return "StartNewHand";
        case DelayedAction::EndPlayCard:
            return "EndPlayCard";
        case DelayedAction::ProcessTrixPlayer:
            return "ProcessTrixPlayer";
        case DelayedAction::ProcessNextTrixPlayer:
            return "ProcessNextTrixPlayer";
        case DelayedAction::AutoPlaySelectDomains:
            return "AutoPlaySelectDomains";
        case DelayedAction::AutoPlayDeclare:
            return "AutoPlayDeclare";
        case DelayedAction::AutoPlayCard:
            return "AutoPlayCard";
        case DelayedAction::AISelectDomains:
            return "AISelectDomains";
        case DelayedAction::AIPlayCard:
            return "AIPlayCard";
        case DelayedAction::EndRoundOrGame:
            return "EndRoundOrGame";
        case DelayedAction::EndGame:
            return "EndGame";
        case DelayedAction::Redeal:
            return "Redeal";
    }
    // Reached by a value cast from an unlisted number, such as 14. Test for null before making a
    // std::string from the result; None does have text of its own.
    return nullptr;
}

}  // namespace oudiro
