#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oudiro {

// Reads options from the command line by name. The process's arguments are those handed over by
// the program (SetProcessArgs), else the ones the system started it with; the first is the
// program's path. Injected arguments, once set, replace them.
class CommandLineParser {
public:
    // Injected arguments, or none.
    static inline std::optional<std::vector<std::string>> customCommandLineArgs;

    static void SetProcessArgs(int argc, const char* const* argv);
    static void SetProcessArgs(std::vector<std::string> args);

    static std::vector<std::string> CommandLineArgs();
    // The injected arguments become the current ones followed by `args`.
    static void SetCustomCommandLineArgs(const std::vector<std::string>& args);
    // Whether any argument equals argName exactly.
    static bool ArgumentExists(std::string_view argName);
    // The argument after the first one equal to argName; defaultValue when there is none.
    static std::string TryGetArgument(std::string_view argName, std::string defaultValue);
    // The number after argName. A match followed by a non-number makes the result 0 and the search
    // goes on; defaultValue only when argName never matched (before the last position).
    static std::int32_t TryGetArgument(std::string_view argName, std::int32_t defaultValue);

    // A 32-bit signed decimal with an optional sign and surrounding blanks.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
};

}  // namespace oudiro
