/*
 * Holds the process's argument list and answers lookups of flags and of name-value pairs. The list
 * comes from SetProcessArgs or, failing that, is read from the system on first use and cached.
 * Once custom arguments are added, the combined list answers every lookup, so a later
 * SetProcessArgs no longer has any effect on them.
 */
#include "runtime/CommandLineParser.h"

#include <fstream>
#include <iterator>

namespace oudiro {

namespace {
std::optional<std::vector<std::string>> processArgs;

std::vector<std::string> ReadOwnCommandLine() {
    // Linux ends each argument in this file with a NUL byte, so empty arguments survive the split.
    // Where the file can't be opened, the result is an empty list.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string current;
    for (char c : all) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) args.push_back(current);
    return args;
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

void CommandLineParser::SetProcessArgs(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    SetProcessArgs(std::move(args));
}

void CommandLineParser::SetProcessArgs(std::vector<std::string> args) {
    processArgs = std::move(args);
}

std::vector<std::string> CommandLineParser::CommandLineArgs() {
    if (customCommandLineArgs) return *customCommandLineArgs;
    if (!processArgs) processArgs = ReadOwnCommandLine();
    return *processArgs;
}

void CommandLineParser::SetCustomCommandLineArgs(const std::vector<std::string>& args) {
    // Starts from the current list, custom arguments included, so repeated calls add up instead of
    // replacing each other.
    std::vector<std::string> combined = CommandLineArgs();
    combined.insert(combined.end(), args.begin(), args.end());
    customCommandLineArgs = std::move(combined);
}

bool CommandLineParser::ArgumentExists(std::string_view argName) {
    for (const auto& a : CommandLineArgs()) {
        if (a == argName) return true;
    }
    return false;
}

std::string CommandLineParser::TryGetArgument(std::string_view argName, std::string defaultValue) {
    const auto args = CommandLineArgs();
    // Stops one short of the end, so a name in last place has no value and yields the default. The
    // first match wins.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == argName) return args[i + 1];
    }
    return defaultValue;
}

std::int32_t CommandLineParser::TryGetArgument(std::string_view argName, std::int32_t defaultValue) {
    const auto args = CommandLineArgs();
    std::int32_t result = defaultValue;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != argName) continue;
        if (auto n = ParseInt32(args[i + 1])) return *n;
        // An unreadable value gives 0, not the default, but the search goes on: "-n x" gives 0 and
        // "-n x -n 5" gives 5.
        result = 0;
    }
    return result;
}

std::optional<std::int32_t> CommandLineParser::ParseInt32(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Allows one more than the largest int32 because the sign is applied later, which lets
        // -2147483648 through; the check after the loop refuses the positive 2147483648. Stopping
        // here also keeps long digit runs from overflowing the 64-bit value.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace oudiro
