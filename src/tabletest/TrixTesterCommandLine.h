#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trix/rules/TrixGameStyle.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {

// The options of the headless table tester:
//   trix-tester [--ai NAME] [--games N] [--master-seed M | --seed S] [--style classic|mixed|complex|super]
//               [--no-declaring] [--team] [--json]
//   trix-tester --duplicate A,B [--games N] [--master-seed M] [--style ...] [--no-declaring] [--team]
//   [--json]
// Parse gives either the options or the reason they are refused.
struct TrixTesterCommandLine {
    std::string ai = "stub";
    // A duplicate match of two player kinds instead of games of one kind: N seeds, each played
    // with A on seats 0 and 2 and then with A on seats 1 and 3.
    std::optional<std::pair<std::string, std::string>> duplicate;
    int32_t games = 1;
    int32_t masterSeed = 0;
    // One game with this seed instead of seeds drawn from the master seed.
    std::optional<int32_t> seed;
    TrixGameStyle style = TrixGameStyle::Mixed;
    bool declaring = true;
    bool team = false;
    bool json = false;
    bool help = false;

    // The options of every game: defaults with the style, declaring and team switches applied.
    TrixOptions GameOptions() const;

    struct Result;
    // `args` without the program's name.
    static Result Parse(const std::vector<std::string>& args);
    static const char* Usage();
    // "classic", "mixed", "complex", "super".
    static const char* StyleName(TrixGameStyle style);
    static std::optional<TrixGameStyle> ParseStyle(const std::string& name);
};

struct TrixTesterCommandLine::Result {
    std::optional<TrixTesterCommandLine> options;
    std::string error;
};

}  // namespace oudiro
