/*
 * Reads the tester's arguments into a set of options, or explains in one sentence why they are
 * refused. Parse walks the arguments once, stops at the first bad one, and checks for options that
 * exclude each other only after the walk, so their order doesn't matter. Style names are spelled
 * in StyleName alone, and ParseStyle compares against it. GameOptions then turns the parsed
 * switches into the options a game is played with.
 */
#include "tabletest/TrixTesterCommandLine.h"

#include <charconv>

namespace oudiro {

namespace {

// The whole text must be a number that fits 32 bits: "-5" gives -5, while "12x" is refused because
// reading stops at the x. A leading plus or blank is refused as well, since from_chars skips
// neither.
std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// The two switches are assigned after the style, so they have the last word on their fields.
TrixOptions TrixTesterCommandLine::GameOptions() const {
    TrixOptions options;
    options.SetGameStyle(style);
    options.isDeclaringEnabled = declaring;
    options.isTeamGame = team;
    return options;
}

const char* TrixTesterCommandLine::StyleName(TrixGameStyle style) {
    switch (style) {
        case TrixGameStyle::Classic:
            return "classic";
        case TrixGameStyle::Mixed:
            return "mixed";
        case TrixGameStyle::Complex:
            return "complex";
        case TrixGameStyle::Super:
            return "super";
    }
    return "";
}

std::optional<TrixGameStyle> TrixTesterCommandLine::ParseStyle(const std::string& name) {
    // The comparison is exact, so "classic" is found and "Classic" is not. A new style has to be
    // added both to this list and to StyleName.
    for (auto style :
         {TrixGameStyle::Classic, TrixGameStyle::Mixed, TrixGameStyle::Complex, TrixGameStyle::Super})
        if (name == StyleName(style)) return style;
    return std::nullopt;
}

const char* TrixTesterCommandLine::Usage() {
    return "usage: trix-tester [--ai NAME] [--games N] [--master-seed M | --seed S]\n"
           "                   [--style classic|mixed|complex|super] [--no-declaring] [--team] [--json]\n"
           "       trix-tester --duplicate A,B [--games N] [--master-seed M] [--style ...] [--no-declaring]\n"
           "                   [--team] [--json]\n"
           "Plays games with computer players on every seat and rates each deal.\n"
           "  --ai NAME         the computer players (default stub)\n"
           "  --duplicate A,B   duplicate match: every seed played with A on seats 0 and 2, then on 1 and "
           "3;\n"
           "                    prints each side's mean penalty points per seat and game and the 95%\n"
           "                    interval of B minus A\n"
           "  --games N         number of games, seeds drawn from the master seed (default 1)\n"
           "  --master-seed M   seed of the seed sequence (default 0)\n"
           "  --seed S          one game with this seed\n"
           "  --style NAME      contract style (default mixed; super is the voted style)\n"
           "  --no-declaring    no declaring round\n"
           "  --team            two teams of opposite seats\n"
           "  --json            one JSON object per game on its own line\n";
}

TrixTesterCommandLine::Result TrixTesterCommandLine::Parse(const std::vector<std::string>& args) {
    TrixTesterCommandLine options;
    // These flags record that an option was given at all, which its value can't show:
    // "--master-seed 0" leaves the same value as no option.
    bool gamesGiven = false;
    bool masterSeedGiven = false;
    bool aiGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to the value, so the loop doesn't read it as an option of its own. The next
        // argument is taken whatever it looks like; null means the list has ended.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        // Returns the error text, empty on success, and leaves `into` unchanged on failure.
        auto number = [&](int32_t& into) -> std::string {
            const std::string* text = value();
            if (!text) return arg + " needs a value";
            const auto parsed = ParseInt(*text);
            if (!parsed) return arg + " needs a whole number, not \"" + *text + "\"";
            into = *parsed;
            return {};
        };
        std::string error;
        if (arg == "--ai") {
            const std::string* text = value();
            if (!text || text->empty())
                error = "--ai needs a player kind";
            else
                options.ai = *text;
            aiGiven = true;
        } else if (arg == "--duplicate") {
            const std::string* text = value();
            const std::size_t comma = text ? text->find(',') : std::string::npos;
            // A missing value also ends up as npos, and that test comes first, so `text` is not
            // dereferenced when null. "A,B" passes; ",B", "A," and "A,B,C" are refused for an
            // empty name or a second comma.
            if (comma == std::string::npos || comma == 0 || comma + 1 == text->size() ||
                text->find(',', comma + 1) != std::string::npos)
                error = "--duplicate needs two player kinds: A,B";
            else
                options.duplicate.emplace(text->substr(0, comma), text->substr(comma + 1));
        } else if (arg == "--games") {
            error = number(options.games);
            // The range is checked only if the number was read, so the first error text isn't
            // replaced.
            if (error.empty() && options.games < 1) error = "--games needs at least 1";
            gamesGiven = true;
        } else if (arg == "--master-seed") {
            error = number(options.masterSeed);
            masterSeedGiven = true;
        } else if (arg == "--seed") {
            int32_t seed = 0;
            error = number(seed);
            // Set even if the number was bad, which does no harm because the error ends the parse
            // below.
            options.seed = seed;
        } else if (arg == "--style") {
            const std::string* text = value();
            const auto style = text ? ParseStyle(*text) : std::nullopt;
            if (!style)
                error = "--style needs classic, mixed, complex or super";
            else
                options.style = *style;
        } else if (arg == "--no-declaring") {
            options.declaring = false;
        } else if (arg == "--team") {
            options.team = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help doesn't stop the walk, so a bad option after it is still refused.
            options.help = true;
        } else {
            error = "unknown option \"" + arg + "\"";
        }
        if (!error.empty()) return {std::nullopt, error};
    }
    // "--seed 5 --games 1" is accepted because it asks for the same single game; "--seed 5 --games
    // 3" is not. Any --master-seed is refused next to --seed, whatever its value.
    if (options.seed && (masterSeedGiven || (gamesGiven && options.games != 1)))
        return {std::nullopt, "--seed plays one game: leave out --master-seed and --games"};
    if (options.duplicate && options.seed)
        return {std::nullopt, "--duplicate draws its seeds: leave out --seed"};
    // Tested by the flag because `ai` has a default and so is never empty.
    if (options.duplicate && aiGiven)
        return {std::nullopt, "--duplicate names both player kinds: leave out --ai"};
    return {options, {}};
}

}  // namespace oudiro
