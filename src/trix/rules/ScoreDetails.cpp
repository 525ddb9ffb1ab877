/*
 * Turns a score-detail key into its name by using the key's number as an index into a fixed table.
 */
#include "trix/rules/ScoreDetails.h"

#include <array>
#include <cstddef>

namespace oudiro {

const char* ToString(ScoreDetails key) {
    // Position is the only link to the enum: HQReductionSuper is 7 + 4 = 11, so its name must be
    // the twelfth string. A string left out would still compile, but would shift the later names
    // and leave a null pointer at the end.
    static constexpr std::array<const char*, 55> names = {
        "SQDouble",
        "SQNormal",
        "SQReductionByMe",
        "SQReductionByOther",
        "SQReductionSuper",
        "SQSuperToMe",
        "SQSuperByMe",
        "HQDouble",
        "HQNormal",
        "HQReductionByMe",
        "HQReductionByOther",
        "HQReductionSuper",
        "HQSuperToMe",
        "HQSuperByMe",
        "CQDouble",
        "CQNormal",
        "CQReductionByMe",
        "CQReductionByOther",
        "CQReductionSuper",
        "CQSuperToMe",
        "CQSuperByMe",
        "DQDouble",
        "DQNormal",
        "DQReductionByMe",
        "DQReductionByOther",
        "DQReductionSuper",
        "DQSuperToMe",
        "DQSuperByMe",
        "KDouble",
        "KNormal",
        "KReductionByMe",
        "KReductionByOther",
        "KReductionSuper",
        "KSuperToMe",
        "KSuperByMe",
        "Diamonds",
        "DiamondsCount",
        "Eats",
        "EatsCount",
        "Trix1st",
        "Trix2nd",
        "Trix3rd",
        "Trix4th",
        "Trix1stJack",
        "Trix2ndJack",
        "Trix3rdJack",
        "Trix4thJack",
        "RoundScore",
        "KingIndex",
        "DomainQ",
        "DomainK",
        "DomainD",
        "DomainE",
        "DomainT",
        "Unknown",
    };
    // A cast can give the enum any int32_t value, so both ends are checked: -1 and 55 answer
    // nullptr, 54 answers "Unknown".
    auto i = static_cast<int32_t>(key);
    if (i < 0 || i >= static_cast<int32_t>(names.size())) return nullptr;
    return names[static_cast<std::size_t>(i)];
}

}  // namespace oudiro
