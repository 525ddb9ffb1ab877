// trix-tester: plays Trix games with computer players on every seat and rates each deal.
//   trix-tester --ai stub --games 1000 --master-seed 1 --json

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/TrixGameTester.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/IControllerFactory.h"
#include "trix/StubController.h"
#include "trix/TrixGameCore.h"

namespace {

using namespace oudiro;

// The rule managers of the rule-based players: the shared configuration's rule asset, loaded when
// that kind is chosen. A refused asset ends the program before any game.
std::shared_ptr<const TrixSharedConfig> sharedConfig;

std::unique_ptr<IControllerFactory> MakeRulePlayers() {
    TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load();
    if (!loaded.config) {
        std::cerr << "trix-tester: " << loaded.error << "\n";
        std::exit(2);
    }
    sharedConfig = loaded.config;
    return std::make_unique<AiControllerFactory>();
}

// The computer players the tester can seat; a new kind is one more line.
struct PlayerKind {
    const char* name;
    std::function<std::unique_ptr<IControllerFactory>()> make;
};

const PlayerKind playerKinds[] = {
    {"stub", [] { return std::make_unique<StubControllerFactory>(); }},
    // The legacy player answers only in games whose options ask for it: the host override does.
    {"legacy", [] { TrixGameCore::forceLegacyAI = true; return std::make_unique<LegacyControllerFactory>(); }},
    {"rule", MakeRulePlayers},
};

const PlayerKind* FindPlayerKind(const std::string& name) {
    for (const auto& kind : playerKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = TrixTesterCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "trix-tester: " << parsed.error << "\n" << TrixTesterCommandLine::Usage();
        return 2;
    }
    const TrixTesterCommandLine& options = *parsed.options;
    if (options.help) {
        std::cout << TrixTesterCommandLine::Usage();
        return 0;
    }
    const PlayerKind* kind = FindPlayerKind(options.ai);
    if (!kind) {
        std::cerr << "trix-tester: unknown --ai \"" << options.ai << "\"; known:";
        for (const auto& k : playerKinds) std::cerr << " " << k.name;
        std::cerr << "\n";
        return 2;
    }

    const std::unique_ptr<IControllerFactory> players = kind->make();
    TrixGameTesterSettings settings;
    settings.masterSeed = options.masterSeed;
    settings.options = options.GameOptions();
    if (sharedConfig) settings.aiSettings = sharedConfig->aiSettings;
    TrixGameTester tester(settings, *players);

    const int32_t games = options.seed ? 1 : options.games;
    int32_t unfinished = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < games; ++i) {
        const int32_t seed = options.seed ? *options.seed : tester.NextRandomSeed();
        const TrixGameRecord game = tester.RunGame(seed);
        std::cout << (options.json ? game.ToJson() + "\n" : game.ToText());
        for (const auto& error : tester.errors()) std::cerr << "seed " << seed << ": " << error << "\n";
        if (!game.finished) ++unfinished;
    }
    std::cout.flush();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%d games in %.2f s: %.1f games per second\n", games, seconds,
                 seconds > 0 ? games / seconds : 0.0);
    if (unfinished) {
        std::fprintf(stderr, "%d of %d games did not end\n", unfinished, games);
        return 1;
    }
    return 0;
}
