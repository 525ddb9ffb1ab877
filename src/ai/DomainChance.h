#pragma once

#include <cstdint>

#include "ai/DomainType.h"

namespace oudiro {

// One contract being scored in a contract choice.
struct DomainChance {
    DomainChance() = default;
    explicit DomainChance(Ai::DomainType theDomain) : domain(theDomain) {}

    Ai::DomainType domain = Ai::DomainType::King;
    int32_t Chance = 0;
};

}  // namespace oudiro
