// trix-replay: replays a server's match log on a game of its own and reports how far the rules
// followed it.
//
//   trix-replay --log match_-12.matchlog --venues data/backend/venues.json
//
// The game starts with the log's seed and the options of the log's venue, looked up in --venues (a
// list of venue records as the backend serves them; $OUDIRO_RESOURCES/backend/venues.json when not
// given). Without the venue, or with --classic, it plays with the Classic defaults. Then the
// recorded contract choices, declarations and card plays are applied on the virtual clock.
// Options: --no-skip (each step handles one event, seats and time-outs included), --auto-play
// (declarations four at once and cards when their seat is active), --stop-at N (automatic play
// stops once the next event's index passes N; with --auto-play only, 700 by default), --enable-ai-at
// N (the computer players take over at event N and finish the game), --ai-card-at N (once event N
// is reached and a card is due, the active seat plays its computer player's card; the recorded
// events then go on).
// It prints the events applied and refused, each mismatch with its event index, and the final
// standings; the last line is the report as one JSON object. The exit status is 0 when the log
// replayed to the end without a mismatch or a refusal, 1 otherwise, 2 when the log is unusable.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "runtime/CommandLineParser.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"
#include "trixmatch/TrixHistorySimulator.h"

int main(int argc, char** argv) {
    using namespace oudiro;
    CommandLineParser::SetProcessArgs(argc, argv);

    TrixHistorySimulator replay;
    replay.matchLogPath = CommandLineParser::TryGetArgument("--log", "");
    replay.autoSkipNonPlayEvents = !CommandLineParser::ArgumentExists("--no-skip");
    replay.autoPlay = CommandLineParser::ArgumentExists("--auto-play");
    try {
        const long stopAt = std::stol(CommandLineParser::TryGetArgument("--stop-at", "700"));
        if (stopAt < 0) throw std::invalid_argument("negative");
        replay.autoPlayStopAtStep = static_cast<std::size_t>(stopAt);
    } catch (const std::exception&) {
        std::cerr << "trix-replay: --stop-at takes an event index\n";
        return 2;
    }
    for (auto [name, step] : {std::pair{"--enable-ai-at", &replay.enableAIAtStep},
                              std::pair{"--ai-card-at", &replay.aiCardAtStep}}) {
        const std::string at = CommandLineParser::TryGetArgument(name, "");
        if (at.empty()) continue;
        try {
            const long n = std::stol(at);
            if (n < 0) throw std::invalid_argument("negative");
            *step = static_cast<std::size_t>(n);
        } catch (const std::exception&) {
            std::cerr << "trix-replay: " << name << " takes an event index\n";
            return 2;
        }
    }
    if (replay.matchLogPath.empty()) {
        std::cerr << "usage: trix-replay --log FILE [--venues FILE] [--classic] [--no-skip] [--auto-play] "
                     "[--stop-at N] [--enable-ai-at N] [--ai-card-at N]\n";
        return 2;
    }

    HeadlessSession session(0.1);
    // The game's seats need computer controllers even while the computer players are off.
    StubControllerFactory controllers;
    IControllerFactory::Set(&controllers);
    try {
        replay.LoadMatchHistory();
    } catch (const std::exception& e) {
        std::cerr << "trix-replay: " << e.what() << "\n";
        return 2;
    }
    const TrixMatchHistory& log = replay.trixMatchHistory;
    std::cout << "Match log: version " << log.version << ", seed " << log.gameSeed << ", venue "
              << log.venueID << ", " << log.matchEvents.size() << " events\n";

    std::string venuesPath = CommandLineParser::TryGetArgument("--venues", "");
    if (venuesPath.empty())
        if (const char* resources = std::getenv("OUDIRO_RESOURCES"))
            venuesPath = (std::filesystem::path(resources) / "backend" / "venues.json").string();
    std::optional<TrixOptions> options;
    if (!CommandLineParser::ArgumentExists("--classic") && !venuesPath.empty()) {
        std::ifstream in(venuesPath);
        const auto venues = nlohmann::json::parse(in, nullptr, false);
        if (venues.is_discarded())
            std::cerr << "trix-replay: " << venuesPath << " is not a JSON venue list\n";
        else
            options = TrixHistorySimulator::VenueOptions(venues, log.venueID);
    }
    std::cout << "Options: "
              << (options ? "those of venue " + std::to_string(log.venueID) : std::string("Classic defaults"))
              << "\n";

    replay.InitializeSingleplayer(options ? *options : TrixHistorySimulator::ClassicOptions());
    replay.Run([&] { session.engine.Tick(); });
    const auto& report = replay.GetReport();

    std::cout << "Events processed " << replay.nextEventIndex << " of " << log.matchEvents.size()
              << "; applied " << report.applied << ", refused " << report.refused << ", mismatches "
              << report.mismatches.size() << "\n";
    for (const auto& m : report.mismatches)
        std::cout << "Mismatch at event " << m.eventIndex << ": " << m.text << "\n";
    for (const auto& r : report.refusals)
        std::cout << "Refused at event " << r.eventIndex << ": " << r.text << "\n";
    if (report.gameOver) {
        std::cout << "Final standings:";
        for (std::size_t seat = 0; seat < 4; ++seat)
            std::cout << " seat " << seat << " " << report.totals[seat] << " (place " << report.places[seat]
                      << ")";
        std::cout << "\n";
    } else {
        std::cout << "The game did not end.\n";
    }

    nlohmann::json out;
    out["events"] = log.matchEvents.size();
    out["processed"] = replay.nextEventIndex;
    out["applied"] = report.applied;
    out["refused"] = report.refused;
    out["mismatches"] = nlohmann::json::array();
    for (const auto& m : report.mismatches)
        out["mismatches"].push_back({{"event", m.eventIndex}, {"text", m.text}});
    out["gameOver"] = report.gameOver;
    out["aiTookOver"] = replay.Game()->isAIEnabled();
    out["totals"] = report.totals;
    out["places"] = report.places;
    std::cout << out.dump() << "\n";
    IControllerFactory::Set(nullptr);
    const bool clean =
        report.gameOver && report.mismatches.empty() && report.refused == 0 && !replay.EventsLeft();
    return clean ? 0 : 1;
}
