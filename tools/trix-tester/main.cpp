// trix-tester: plays Trix games with computer players on every seat and rates each deal.
//   trix-tester --ai stub --games 1000 --master-seed 1 --json
//   trix-tester --duplicate rule,legacy --games 2000 --master-seed 1 --style classic --json

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/DuplicateMatch.h"
#include "tabletest/TrixGameTester.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"

namespace {

using namespace oudiro;

// The computer players of one kind, with the rule asset they read (only the rule-based kind has
// one), or why they cannot be made.
struct Players {
    // Null means the kind was refused; ReportRefused tests this pointer, not the error text.
    std::unique_ptr<IControllerFactory> factory;
    // Null for a kind that reads no rule asset. RuleManagers skips such a side.
    std::shared_ptr<const TrixSharedConfig> config;
    std::string error;
};

// The asset is loaded before the factory is made, so a failed load comes back with a null factory
// and the loader's error, and a successful one with both pointers set and an empty error.
Players MakeRulePlayers() {
    TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load();
    if (!loaded.config) return {nullptr, nullptr, loaded.error};
    return {std::make_unique<AiControllerFactory>(), loaded.config, {}};
}

// The computer players the tester can seat; a new kind is one more line.
struct PlayerKind {
    const char* name;
    // Called only once the kind has been chosen, so a run of "stub" never loads the rule asset
    // that "rule" needs.
    std::function<Players()> make;
    // Answers through the game-wide legacy player rather than per-seat controllers.
    bool legacy = false;
};

const PlayerKind playerKinds[] = {
    {"stub",
     [] {
         return Players{std::make_unique<StubControllerFactory>(), nullptr, {}};
     }},
    {"legacy",
     [] {
         return Players{std::make_unique<LegacyControllerFactory>(), nullptr, {}};
     },
     true},
    {"rule", MakeRulePlayers},
};

// A kind that cannot be made ends the program before any game.
bool ReportRefused(const Players& players) {
    // Callers return 2 when this gives true, and may dereference the factory once it gives false.
    if (players.factory) return false;
    std::cerr << "trix-tester: " << players.error << "\n";
    return true;
}

// The rule managers handed to every driver: those of the kinds that read a rule asset.
AiSettings RuleManagers(std::initializer_list<const Players*> sides) {
    // The first side with a config wins. For "stub,rule" the stub is passed over and the rule
    // side's settings are returned.
    for (const Players* side : sides)
        if (side->config) return side->config->aiSettings;
    // No side reads an asset, as with "stub,legacy": the settings keep their defaults.
    return {};
}

// The match is exact and case-sensitive: "rule" is found, "Rule" gives null. The result points
// into the static table, so it stays valid for the whole run.
const PlayerKind* FindPlayerKind(const std::string& name) {
    for (const auto& kind : playerKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

// Returns the exit code for bad usage, so a caller can report and leave in one statement.
int ReportUnknownKind(const std::string& name, const char* option) {
    std::cerr << "trix-tester: unknown " << option << " kind \"" << name << "\"; known:";
    for (const auto& k : playerKinds) std::cerr << " " << k.name;
    std::cerr << "\n";
    return 2;
}

int RunDuplicate(const TrixTesterCommandLine& options) {
    const PlayerKind* kindA = FindPlayerKind(options.duplicate->first);
    const PlayerKind* kindB = FindPlayerKind(options.duplicate->second);
    // Both names are checked before either side is made, so a misspelt second kind is reported
    // without first loading an asset.
    if (!kindA) return ReportUnknownKind(options.duplicate->first, "--duplicate");
    if (!kindB) return ReportUnknownKind(options.duplicate->second, "--duplicate");
    const Players playersA = kindA->make();
    if (ReportRefused(playersA)) return 2;
    const Players playersB = kindB->make();
    if (ReportRefused(playersB)) return 2;

    TrixGameTesterSettings settings;
    settings.masterSeed = options.masterSeed;
    settings.options = options.GameOptions();
    settings.aiSettings = RuleManagers({&playersA, &playersB});
    // The match receives raw factory pointers. playersA and playersB own the factories and are
    // declared earlier, so they outlive it.
    DuplicateMatch match(settings, {kindA->name, playersA.factory.get(), kindA->legacy},
                         {kindB->name, playersB.factory.get(), kindB->legacy});
    const DuplicateMatchResult result = match.Run(options.games);
    for (const auto& error : match.errors()) std::cerr << error << "\n";
    if (options.json) {
        std::cout << result.ToJson() << "\n";
    } else {
        std::printf("%s vs %s, %s%s, %d seeds: %s %.2f, %s %.2f penalty points per seat and game\n",
                    result.a.c_str(), result.b.c_str(), result.style.c_str(), result.team ? " team" : "",
                    result.seeds, result.a.c_str(), result.meanA, result.b.c_str(), result.meanB);
        // The interval is optional, and without it the difference is not printed either. The label
        // reads B minus A, in penalty points.
        if (result.ci95)
            std::printf("%s - %s = %.2f, 95%% interval [%.2f, %.2f]\n", result.b.c_str(), result.a.c_str(),
                        result.diff, (*result.ci95)[0], (*result.ci95)[1]);
    }
    std::cout.flush();
    // Each seed counts as two games: --games 2000 reports 4000 here. The unfinished count below is
    // in seeds, so it is set against the undoubled number.
    std::fprintf(stderr, "%d games: %.1f games per second\n", 2 * options.games, result.gamesPerSecond);
    if (result.unfinishedSeeds) {
        std::fprintf(stderr, "%d of %d seeds had a game that did not end\n", result.unfinishedSeeds,
                     options.games);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = TrixTesterCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    // Bad arguments print the usage to stderr and exit with 2; a request for help prints it to
    // stdout and exits with 0.
    if (!parsed.options) {
        std::cerr << "trix-tester: " << parsed.error << "\n" << TrixTesterCommandLine::Usage();
        return 2;
    }
    const TrixTesterCommandLine& options = *parsed.options;
    if (options.help) {
        std::cout << TrixTesterCommandLine::Usage();
        return 0;
    }
    // Duplicate mode takes over before --ai is looked up, so that option has no effect here.
    if (options.duplicate) return RunDuplicate(options);
    const PlayerKind* kind = FindPlayerKind(options.ai);
    if (!kind) {
        std::cerr << "trix-tester: unknown --ai \"" << options.ai << "\"; known:";
        for (const auto& k : playerKinds) std::cerr << " " << k.name;
        std::cerr << "\n";
        return 2;
    }

    const Players players = kind->make();
    // Must come before the tester is built, which dereferences the factory.
    if (ReportRefused(players)) return 2;
    TrixGameTesterSettings settings;
    settings.masterSeed = options.masterSeed;
    settings.options = options.GameOptions();
    // The legacy player answers only in games whose options ask for it.
    if (kind->legacy) settings.options.useLegacyAI = true;
    settings.aiSettings = RuleManagers({&players});
    TrixGameTester tester(settings, *players.factory);

    // A given seed is played exactly once, whatever --games says.
    const int32_t games = options.seed ? 1 : options.games;
    int32_t unfinished = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < games; ++i) {
        // Without a fixed seed, the tester supplies a new one for each game.
        const int32_t seed = options.seed ? *options.seed : tester.NextRandomSeed();
        const TrixGameRecord game = tester.RunGame(seed);
        // JSON records get their newline here, one record to a line; the text form is written as
        // it comes.
        std::cout << (options.json ? game.ToJson() + "\n" : game.ToText());
        for (const auto& error : tester.errors()) std::cerr << "seed " << seed << ": " << error << "\n";
        // An unfinished game is still printed and still counts in the total; it only changes the
        // exit code to 1.
        if (!game.finished) ++unfinished;
    }
    std::cout.flush();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Timing goes to stderr, keeping stdout to the game records. The time includes printing them,
    // and a zero duration gives a rate of 0.0 instead of a division by zero.
    std::fprintf(stderr, "%d games in %.2f s: %.1f games per second\n", games, seconds,
                 seconds > 0 ? games / seconds : 0.0);
    if (unfinished) {
        std::fprintf(stderr, "%d of %d games did not end\n", unfinished, games);
        return 1;
    }
    return 0;
}
