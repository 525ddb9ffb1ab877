#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tabletest/TrixGameRecord.h"
#include "trix/driver/AiSettings.h"
#include "trix/rules/SeededRandom.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {

class IControllerFactory;

// What every tested game starts from.
struct TrixGameTesterSettings {
    // Seed of the tester's own generator, which draws the seeds of random-seed games.
    int32_t masterSeed = 0;
    // Seed of the next game.
    int32_t gameSeed = 0;
    // Options of every game; the voted style (isFastTrixEnabled) runs the voted-style driver.
    TrixOptions options;
    // Rule managers handed to every driver (the rule-based players read them); not owned.
    AiSettings aiSettings;
};

// Runs Trix games without a table: computer players on all four seats, the driver's timers
// zeroed, a headless engine of its own per game on a virtual clock, and a record of every deal
// with its rating. A given master seed always yields the same sequence of game seeds, and a
// given seed (with the same computer players) the same game.
//
//   StubControllerFactory players;
//   TrixGameTester tester({.masterSeed = 1}, players);
//   TrixGameRecord game = tester.RunGame(tester.NextRandomSeed());
class TrixGameTester {
public:
    // Frames after which a game that has not ended is given up.
    static constexpr int64_t MaxFramesPerGame = 200000;
    // Seconds per frame: every zeroed pause of the driver is due by the next frame.
    static constexpr double FrameSeconds = 2.0;

    // `players` makes the seats' computer players; it must outlive the tester.
    TrixGameTester(TrixGameTesterSettings settings, IControllerFactory& players);

    // The next value of the tester's generator over the whole int range: the seed of the next
    // random-seed game, which also becomes settings().gameSeed.
    int32_t NextRandomSeed();
    // Plays one game with that seed to its end (or until MaxFramesPerGame) and records it.
    TrixGameRecord RunGame(int32_t seed);
    // Plays the game of settings().gameSeed.
    TrixGameRecord RunGame() { return RunGame(gameSettings.gameSeed); }

    const TrixGameTesterSettings& settings() const { return gameSettings; }
    // What the driver reported as failures in the last game, in order.
    const std::vector<std::string>& errors() const { return gameErrors; }

private:
    TrixGameTesterSettings gameSettings;
    IControllerFactory& players;
    SeededRandom randomizer;
    std::vector<std::string> gameErrors;
};

}  // namespace oudiro
