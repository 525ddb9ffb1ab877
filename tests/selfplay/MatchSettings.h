#pragma once

#include <cstdint>

#include "tabletest/TrixGameTester.h"
#include "tabletest/TrixTesterCommandLine.h"

namespace oudiro::selfplaytest {

// The tester's settings for a match in one style, built the way the command line builds them.
inline TrixGameTesterSettings MatchSettings(int32_t masterSeed, TrixGameStyle style, bool team = false) {
    TrixTesterCommandLine line;
    line.style = style;
    line.team = team;
    TrixGameTesterSettings settings;
    settings.masterSeed = masterSeed;
    settings.options = line.GameOptions();
    return settings;
}

}  // namespace oudiro::selfplaytest
