#pragma once

#include <cstdint>

namespace oudiro {

// Result codes of the rules engine's operations. A refused request changes nothing;
// NoErrors means the request was applied. The names (misspellings included) appear in texts.
enum class [[nodiscard]] Errors : int32_t{
    NoErrors = 0,
    StageNotOver = 1,
    StageInvalid = 2,
    OptionNotEnabled = 3,
    InternalMethodCalled = 4,
    RoundNotEnded = 5,
    PlayerDoesNotHaveCard = 6,
    DeclaredPreviusly = 7,
    InvalidDeclaringType = 8,
    InvalidDeclaringOptions = 9,
    InvalidComplexOptions = 10,
    DuplicateDomain = 11,
    DomainNotSelectable = 12,
    ComplexKingdomsNotAllowed = 13,
    CannotMixTrixDomainWithOthers = 14,
    DomainNotFound = 15,
    SuperDiclaresNeedATargetPlayer = 16,
    AtargetPlayerIsOnlyValidForSuperDiclares = 17,
    DuplicateDeclare = 18,
    DeclareNotFound = 19,
    CannotSuperDeclareToMySelf = 20,
    AtleastOneStageHasToBeActive = 21,
    InvalidDeclareInCurrentDomain = 22,
    MaxPlayersReached = 23,
    InvalidInCurrentDomain = 24,
    InvalidDomainSelection = 25,
    SelectedPreviusly = 26,
    General = 100,
    InvalidCardForFirstKingdom = 101,
    InvalidCardForTrixSuitStarter = 102,
    ScoresDontSumToZero = 103,
};

// The enumerator's name, e.g. "DeclaredPreviusly"; nullptr for a value outside the enumeration.
const char* ToString(Errors error);

}  // namespace oudiro
