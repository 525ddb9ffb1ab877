#pragma once

#include <string>
#include <vector>

#include "appservices/IRankConfig.h"

namespace oudiro {

// The authored rank sprites, one per rank.
class RankConfig : public IRankConfig {
public:
    std::vector<std::string> rankSprites;

    // The empty name when no sprite is authored.
    std::string GetRankSprite(int32_t rankLevel) const override;
};

}  // namespace oudiro
