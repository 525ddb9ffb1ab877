#pragma once

#include <cstdint>

namespace oudiro {

// The keys of a score-detail record. The first 35 form a grid: for each declarable card a block of
// seven (block base + kind offset): SQ 0, HQ 7, CQ 14, DQ 21, K 28; kinds Double 0, Normal 1,
// ReductionByMe 2, ReductionByOther 3, ReductionSuper 4, SuperToMe 5, SuperByMe 6.
enum class ScoreDetails : int32_t {
    SQDouble = 0,
    SQNormal,
    SQReductionByMe,
    SQReductionByOther,
    SQReductionSuper,
    SQSuperToMe,
    SQSuperByMe,
    HQDouble = 7,
    HQNormal,
    HQReductionByMe,
    HQReductionByOther,
    HQReductionSuper,
    HQSuperToMe,
    HQSuperByMe,
    CQDouble = 14,
    CQNormal,
    CQReductionByMe,
    CQReductionByOther,
    CQReductionSuper,
    CQSuperToMe,
    CQSuperByMe,
    DQDouble = 21,
    DQNormal,
    DQReductionByMe,
    DQReductionByOther,
    DQReductionSuper,
    DQSuperToMe,
    DQSuperByMe,
    KDouble = 28,
    KNormal,
    KReductionByMe,
    KReductionByOther,
    KReductionSuper,
    KSuperToMe,
    KSuperByMe,
    Diamonds = 35,
    DiamondsCount = 36,
    Eats = 37,
    EatsCount = 38,
    Trix1st = 39,
    Trix2nd = 40,
    Trix3rd = 41,
    Trix4th = 42,
    Trix1stJack = 43,
    Trix2ndJack = 44,
    Trix3rdJack = 45,
    Trix4thJack = 46,
    RoundScore = 47,
    KingIndex = 48,
    DomainQ = 49,
    DomainK = 50,
    DomainD = 51,
    DomainE = 52,
    DomainT = 53,
    Unknown = 54,
};

// The enumerator's name, e.g. "HQReductionSuper"; nullptr for a value outside 0..54.
const char* ToString(ScoreDetails key);

// A seat's finishing order in the Trix contract.
enum class TrixPlayerResult : int32_t { init = 0, First = 1, Second = 2, Third = 3, Last = 4 };

}  // namespace oudiro
