/*
 * Gives the text name of a result code by one switch over the enumeration. Each text repeats its
 * enumerator letter for letter, so the code and a message can be found with the same search word.
 * Nothing is stored, and the returned literals stay valid for the whole run.
 */
#include "trix/rules/Errors.h"

namespace oudiro {

const char* ToString(Errors error) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a code is added to the header without a name.
    switch (error) {
        case Errors::NoErrors:
            return "NoErrors";
        case Errors::StageNotOver:
            return "StageNotOver";
        case Errors::StageInvalid:
            return "StageInvalid";
        case Errors::OptionNotEnabled:
            return "OptionNotEnabled";
        case Errors::InternalMethodCalled:
            return "InternalMethodCalled";
        case Errors::RoundNotEnded:
            return "RoundNotEnded";
        case Errors::PlayerDoesNotHaveCard:
            return "PlayerDoesNotHaveCard";
        case Errors::DeclaredPreviusly:
            // The spelling has to follow the enumerator; correcting it in one place only would
            // make name and text differ.
            return "DeclaredPreviusly";
        case Errors::InvalidDeclaringType:
            return "InvalidDeclaringType";
        case Errors::InvalidDeclaringOptions:
            return "InvalidDeclaringOptions";
        case Errors::InvalidComplexOptions:
            return "InvalidComplexOptions";
        case Errors::DuplicateDomain:
            return "DuplicateDomain";
        case Errors::DomainNotSelectable:
            return "DomainNotSelectable";
        case Errors::ComplexKingdomsNotAllowed:
            return "ComplexKingdomsNotAllowed";
        case Errors::CannotMixTrixDomainWithOthers:
            return "CannotMixTrixDomainWithOthers";
        case Errors::DomainNotFound:
            return "DomainNotFound";
        case Errors::SuperDiclaresNeedATargetPlayer:
            return "SuperDiclaresNeedATargetPlayer";
        case Errors::AtargetPlayerIsOnlyValidForSuperDiclares:
            return "AtargetPlayerIsOnlyValidForSuperDiclares";
        case Errors::DuplicateDeclare:
            return "DuplicateDeclare";
        case Errors::DeclareNotFound:
            return "DeclareNotFound";
        case Errors::CannotSuperDeclareToMySelf:
            return "CannotSuperDeclareToMySelf";
        case Errors::AtleastOneStageHasToBeActive:
            return "AtleastOneStageHasToBeActive";
        case Errors::InvalidDeclareInCurrentDomain:
            return "InvalidDeclareInCurrentDomain";
        case Errors::MaxPlayersReached:
            return "MaxPlayersReached";
        case Errors::InvalidInCurrentDomain:
            return "InvalidInCurrentDomain";
        case Errors::InvalidDomainSelection:
            return "InvalidDomainSelection";
        case Errors::SelectedPreviusly:
            return "SelectedPreviusly";
        case Errors::General:
            // The values jump from 26 to 100 here. A table indexed by value would need to bridge
            // that gap, the switch does not.
            return "General";
        case Errors::InvalidCardForFirstKingdom:
            return "InvalidCardForFirstKingdom";
        case Errors::InvalidCardForTrixSuitStarter:
            return "InvalidCardForTrixSuitStarter";
        case Errors::ScoresDontSumToZero:
            return "ScoresDontSumToZero";
    }
    // Reached for a number cast to Errors that is no enumerator, such as 27 or 99. Building a
    // std::string from this null pointer is not allowed, so test it first.
    return nullptr;
}

}  // namespace oudiro
