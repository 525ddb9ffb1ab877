#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/Event.h"
#include "trix/driver/TrixGameCore.h"
#include "trixmatch/TrixMatchHistory.h"

namespace oudiro {

class TrixServerMatchScope;

// Replays a recorded online match (a binary match log) on a game of its own: the game starts with
// the log's seed, so the rules deal the recorded cards, with the computer players off, and the
// recorded contract choices, declarations and card plays are fed to the game's operations one by
// one (always with the play source Unknown). It counts what the game applied and refused (a
// declaration the rules will not add is a refusal), and reports each recorded play the game could
// not follow as a mismatch at that event: a card or a contract choice of a seat whose turn it is
// not, a card the game replaced.
//
//   TrixHistorySimulator replay;
//   replay.matchLogPath = path;
//   replay.LoadMatchHistory();
//   replay.InitializeSingleplayer(options);
//   replay.Run([&] { session.engine.Tick(); });
//
// Or it drives the game of a server match instead (the match must outlive the replay):
//   replay.InitializeMultiplayer(match, path);  // before anyone is seated
//   ... people are seated and the match starts ...
//   replay.Run(nextFrame);
class TrixHistorySimulator {
public:
    struct Mismatch {
        std::size_t eventIndex = 0;
        std::string text;
    };
    struct Report {
        int applied = 0;
        int refused = 0;
        std::vector<Mismatch> mismatches;
        // The refusals' texts with the index of their event.
        std::vector<Mismatch> refusals;
        bool gameOver = false;
        // Each seat's final score and finishing place, once the game is over.
        std::array<std::int32_t, 4> totals{};
        std::array<std::int32_t, 4> places{};
    };

    TrixHistorySimulator() = default;
    ~TrixHistorySimulator();
    TrixHistorySimulator(const TrixHistorySimulator&) = delete;
    TrixHistorySimulator& operator=(const TrixHistorySimulator&) = delete;

    TrixMatchHistory trixMatchHistory;
    std::size_t nextEventIndex = 0;
    std::string matchLogPath;
    // After each processed event, also pass over the following events that are not plays.
    bool autoSkipNonPlayEvents = true;
    // Run processes play events as the game reaches them: the four declarations of a round at
    // once, a card when its seat is the active one; only until nextEventIndex passes
    // autoPlayStopAtStep. Off: Run processes each event once the game is ready for it.
    bool autoPlay = false;
    std::size_t autoPlayStopAtStep = 700;
    // Run switches the computer players on once nextEventIndex reaches this index and lets them
    // finish the game instead of the recorded events.
    std::optional<std::size_t> enableAIAtStep;
    // Run has the active seat play its computer player's card once, when nextEventIndex has reached
    // this index and the game waits for a card; the recorded events then go on.
    std::optional<std::size_t> aiCardAtStep;
    // Runs when the StartMatch event is passed (a table makes its person's seat a computer seat).
    std::function<void()> onStartMatch;

    // Throws "Match log file doesn't exist." without a file, and the reader's error for a bad one.
    void LoadMatchHistory();
    // Starts a game with the log's seed and these options (fast Trix gets its own driver), then
    // processes the first event.
    void InitializeSingleplayer(const TrixOptions& options);
    // Loads the log at `logPath` and has the fresh, empty match deal from its seed; the replay
    // then drives that match's game, with its computer players and time-outs off, once it runs.
    void InitializeMultiplayer(TrixServerMatchScope& match, const std::string& logPath);
    // Drives a game someone else owns (a table's) instead of one of its own; null lets it go. The
    // owner calls this again before that game is gone.
    void Attach(TrixGameCore* external);
    void ProcessNextEvent();
    // Only when an event is left and it is of that kind.
    void ProcessSpecificEvent(TrixMatchEventType type);
    // The active seat plays the card its computer player chooses.
    void AIPlayCard();
    // The computer players play on from the current position (recorded events still apply).
    void EnableAI();
    // One frame of automatic play; true when it processed an event.
    bool AutoPlayFrame();
    // Drives the replay frame by frame (`nextFrame` runs one engine frame) until the events are
    // done, or automatic play stopped, and the game has gone as far as it goes, within maxFrames.
    void Run(const std::function<void()>& nextFrame, std::int64_t maxFrames = 200000);

    // The game the replay drives: the server match's when there is one, else its own.
    TrixGameCore* Game() const;
    TrixServerMatchScope* ServerMatch() const { return serverMatch; }
    const Report& GetReport() const { return report; }
    bool EventsLeft() const { return nextEventIndex < trixMatchHistory.matchEvents.size(); }

    static bool IsPlayEvent(TrixMatchEventType type);
    // The options of a Classic venue with every other option at its default.
    static TrixOptions ClassicOptions();
    // The options a match of that venue plays with, from a list of venue records as the backend
    // serves them (each with its "url", or an "id", and its "setting"); none when the list does not
    // hold the venue.
    static std::optional<TrixOptions> VenueOptions(const nlohmann::json& venues, std::int32_t venueID);

private:
    void Apply(const TrixMatchEvent& event, std::size_t index);
    // Whether the game waits for a move of this event's kind now.
    bool IsReadyFor(const TrixMatchEvent& event) const;
    // Listens to the game's plays and end; a server match's game also loses its computer players
    // and time-outs. Once per game, as soon as it exists.
    TrixGameCore* Bound();

    std::unique_ptr<TrixGameCore> game;
    TrixGameCore* attached = nullptr;
    TrixServerMatchScope* serverMatch = nullptr;
    const TrixGameCore* boundGame = nullptr;
    std::vector<ScopedSubscription> subscriptions;
    // The card the game played during the last PlayCard call.
    std::optional<Card> lastPlayed;
    bool aiCardPlayed = false;
    Report report;
};

}  // namespace oudiro
