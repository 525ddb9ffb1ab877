#pragma once

#include <cstdint>

#include "appservices/LevelRangeInfo.h"

namespace oudiro {

// The experience table in use: the application shell's level structure or the backend level service.
class ILevelConfig {
public:
    virtual ~ILevelConfig() = default;
    virtual int32_t GetLevel(int32_t xp) const = 0;
    virtual LevelRangeInfo GetLevelInfo(int32_t xp) const = 0;
};

}  // namespace oudiro
