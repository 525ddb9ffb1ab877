/*
 * Feeds the events of a recorded match, in order, into a running Trix game and notes in a report
 * where the two part ways. Once a history is loaded, the replay works on a game built here from
 * the recorded seed, on a server match's game, or on one attached by its owner; Game() settles
 * which. Run decides when the event at nextEventIndex is due, ProcessNextEvent consumes it, and
 * Apply turns it into a game operation. The listeners set up by Bound bring back the played card
 * and the final scores, so they have to be in place before the game moves.
 */
#include "trixmatch/TrixHistorySimulator.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/EngineLog.h"
#include "trix/driver/TrixMetaGameCore.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixGameStyle.h"
#include "trix/rules/TrixPlayer.h"
#include "trixeconomy/TrixVenue.h"
#include "trixmatch/TrixServerMatchScope.h"

namespace oudiro {

namespace {
// A game that waits this long for the move an event needs will not get there by itself.
constexpr int MaxIdleFrames = 300;
}  // namespace

// The listeners hold this object and write to its report, so they go before DestroyGame runs. A
// server match's or attached game is left to its owner; this destroys just the game built by
// InitializeSingleplayer.
TrixHistorySimulator::~TrixHistorySimulator() {
    subscriptions.clear();
    if (game) game->DestroyGame();
}

// These three kinds are the ones Apply turns into moves. The others are consumed without touching
// the game, which is why ProcessNextEvent may skip over them.
bool TrixHistorySimulator::IsPlayEvent(TrixMatchEventType type) {
    return type == TrixMatchEventType::PlayerSetDomains || type == TrixMatchEventType::PlayerDeclare ||
           type == TrixMatchEventType::PlayerPlayCard;
}

TrixOptions TrixHistorySimulator::ClassicOptions() {
    TrixVenueSettings settings;
    // Goes through the setter although Classic is already the default, because the setter is what
    // adjusts the options to the style.
    settings.gameStyle(TrixGameStyle::Classic);
    return *settings.options;
}

// Finds the record by building a TrixVenue from each one and comparing ids, so the first match
// wins. A list that is not an array, or has no match, gives nullopt; entries that are not objects
// are passed over.
std::optional<TrixOptions> TrixHistorySimulator::VenueOptions(const nlohmann::json& venues,
                                                              std::int32_t venueID) {
    if (!venues.is_array()) return std::nullopt;
    for (const auto& record : venues) {
        if (!record.is_object()) continue;
        TrixVenue venue;
        // A string "url" takes precedence over "id". A record with just the id 12 gets the url
        // "api/trix/venue/12/", so both forms are compared through venue.id().
        if (record.contains("url") && record["url"].is_string())
            venue.data.url = record["url"].get<std::string>();
        else if (record.contains("id") && record["id"].is_number_integer())
            venue.data.url = "api/trix/venue/" + std::to_string(record["id"].get<std::int64_t>()) + "/";
        if (venue.id() != venueID) continue;
        // The two JSON types differ, so the setting crosses over as text. It must be in place
        // before settings() is called, since that reads it on first access and keeps the result.
        if (record.contains("setting")) venue.data.settingsToken = CloudJson::parse(record["setting"].dump());
        const auto team = record.find("team_selection_enabled");
        venue.data.teamSelectionEnabled = team != record.end() && team->is_boolean() && team->get<bool>();
        // As the match host sets it up.
        TrixOptions options = *venue.settings().options;
        // The flag can only turn team play on: a setting that already asks for a team game keeps
        // it when the record's own flag is false or absent.
        if (venue.teamSelectionEnabled()) options.isTeamGame = true;
        return options;
    }
    return std::nullopt;
}

// The old history and position stay as they were if the file is absent or cannot be parsed,
// because both are replaced after the parse has succeeded.
void TrixHistorySimulator::LoadMatchHistory() {
    // With an error code the check does not throw by itself, so a path that cannot be examined
    // ends in the same message as one that does not exist.
    std::error_code error;
    if (!std::filesystem::is_regular_file(matchLogPath, error))
        throw std::runtime_error("Match log file doesn't exist.");
    std::ifstream in(matchLogPath, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    trixMatchHistory = TrixMatchHistory::FromBytes(bytes);
    nextEventIndex = 0;
}

// Needs a loaded history, since the seed comes from it. The same seed with other options may not
// lead to the recorded game, so the options should be those the match was played with.
void TrixHistorySimulator::InitializeSingleplayer(const TrixOptions& options) {
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    const std::int32_t seed = trixMatchHistory.gameSeed;
    if (options.isFastTrixEnabled)
        game = std::make_unique<TrixMetaGameCore>(seed, options, timers, AiSettings{}, false);
    else
        game = std::make_unique<TrixGameCore>(seed, options, timers, AiSettings{}, false);
    game->onExceptionThrown = [](const std::exception& e) { EngineLog::Error(e.what()); };
    // Listening starts before StartGame, so that no play or game end can be missed.
    Bound();
    game->StartGame();
    ProcessNextEvent();
}

void TrixHistorySimulator::InitializeMultiplayer(TrixServerMatchScope& match, const std::string& logPath) {
    matchLogPath = logPath;
    LoadMatchHistory();
    // The seed has to reach the match before anyone is seated, as the deal must be the recorded
    // one for the recorded cards to be playable.
    match.DealFromSeed(trixMatchHistory.gameSeed, {});
    serverMatch = &match;
    // The remade game may sit where the old one did.
    boundGame = nullptr;
    Bound();
}

// Passing null drops the listeners while the game still exists, and clearing boundGame lets a
// later game at the same address be bound afresh.
void TrixHistorySimulator::Attach(TrixGameCore* external) {
    attached = external;
    if (!external) {
        subscriptions.clear();
        boundGame = nullptr;
        return;
    }
    Bound();
}

// A server match comes first, then an attached game, then the replay's own. While a server match
// is set its answer stands, even when it has no game at the moment.
TrixGameCore* TrixHistorySimulator::Game() const {
    if (serverMatch) return serverMatch->Game();
    return attached ? attached : game.get();
}

// Returns the current game and, if it is not the one already listened to, moves the listeners over
// to it. Repeated calls for the same game change nothing, so plays are not reported twice.
TrixGameCore* TrixHistorySimulator::Bound() {
    TrixGameCore* g = Game();
    if (!g || g == boundGame) return g;
    subscriptions.clear();
    boundGame = g;
    // Applies to server matches alone; an attached game keeps the computer players and time-outs
    // its owner chose.
    if (serverMatch) {
        // The recorded moves stand for every seat, computer ones too.
        g->isAIEnabled(false);
        g->SetAutoPlayEnabled(false);
    }
    subscriptions.push_back(
        g->OnPlayerDidPlay().Add([this](TrixPlayer*, const Card& card, PlaySource) { lastPlayed = card; }));
    // Totals and places are indexed by seat, not by finishing order, and are copied here because
    // Run's caller reads them from the report afterwards.
    subscriptions.push_back(g->OnGameDidEnd().Add([this, g](const TrixGameResults& results) {
        const auto players = g->Players();
        for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat) {
            report.totals[seat] = players[seat]->scores.GetLastScore();
            report.places[seat] = static_cast<std::int32_t>(results[players[seat]].finishPlace);
        }
        report.gameOver = true;
    }));
    return g;
}

// Handles one event and then, with autoSkipNonPlayEvents on, the non-play events behind it, so
// that it stops in front of the next play. For StartMatch, SeatPlayer, PlayerSetDomains one call
// handles the first two and leaves nextEventIndex at 2. Does nothing when no event is left.
void TrixHistorySimulator::ProcessNextEvent() {
    const auto& events = trixMatchHistory.matchEvents;
    while (EventsLeft()) {
        const std::size_t index = nextEventIndex;
        // Consumed before it is applied, so a failing event does not come back.
        ++nextEventIndex;
        if (events[index].type == TrixMatchEventType::StartMatch && onStartMatch) onStartMatch();
        // The game is looked up after the callback, so one attached by onStartMatch is already
        // used here. Without a game the event is consumed with no effect.
        if (Game()) Apply(events[index], index);
        if (!EventsLeft() || !autoSkipNonPlayEvents || IsPlayEvent(events[nextEventIndex].type)) return;
    }
}

void TrixHistorySimulator::ProcessSpecificEvent(TrixMatchEventType type) {
    if (EventsLeft() && trixMatchHistory.matchEvents[nextEventIndex].type == type) ProcessNextEvent();
}

// Carries out one play event. An event of the wrong seat becomes a mismatch and counts as neither
// applied nor refused; an exception thrown while the move is made becomes a refusal and does not
// stop the replay.
void TrixHistorySimulator::Apply(const TrixMatchEvent& event, std::size_t index) {
    if (!IsPlayEvent(event.type)) return;
    TrixGameCore* driver = Game();
    const std::int32_t seat = event.GetParameter<std::int32_t>(0);
    TrixPlayer* player = driver->Players().at(static_cast<std::size_t>(seat));
    try {
        switch (event.type) {
            case TrixMatchEventType::PlayerPlayCard: {
                const Card card = event.GetParameter<Card>(1);
                TrixPlayer* active = driver->ActivePlayer();
                // Checked here because PlayCard is given no seat: it would play the card for
                // whoever is active.
                if (!active || active->seatingIndex != seat) {
                    report.mismatches.push_back(
                        {index, "Player mismatch when playing card " + card.ToString()});
                    EngineLog::Error(report.mismatches.back().text);
                    return;
                }
                // Cleared so that a card left from an earlier play is not compared with this one.
                // If the game reports no play during the call, no comparison is made.
                lastPlayed.reset();
                driver->PlayCard(card, PlaySource::Unknown);
                ++report.applied;
                // The game plays its forced card for one the seat cannot play.
                if (lastPlayed && !(*lastPlayed == card)) {
                    // This event still counts as applied, since the game did move on, though with
                    // another card.
                    report.mismatches.push_back({index, "Card mismatch: recorded " + card.ToString() +
                                                            ", played " + lastPlayed->ToString()});
                    EngineLog::Error(report.mismatches.back().text);
                }
                return;
            }
            case TrixMatchEventType::PlayerDeclare: {
                DeclareParams params(player, driver->Kingdom().currentDomains);
                const auto declares = event.GetParameter<std::vector<Declares>>(1);
                // The targets sit at index 3, behind the play source at index 2, and run parallel
                // to the declarations. A target of -1, or one outside the seats, becomes a null
                // player.
                const auto targets = event.GetParameter<std::vector<std::int32_t>>(3);
                const auto players = driver->Players();
                std::string refusal;
                for (std::size_t i = 0; i < declares.size(); ++i) {
                    // A fresh list already stands for "nothing".
                    if (declares[i] == Declares::Nothing) continue;
                    const std::int32_t target = i < targets.size() ? targets[i] : -1;
                    TrixPlayer* aimed = target >= 0 && static_cast<std::size_t>(target) < players.size()
                                            ? players[static_cast<std::size_t>(target)]
                                            : nullptr;
                    const Errors error = params.AddDeclare(declares[i], aimed);
                    // Keeps the first error but goes on adding the rest. If two of three
                    // declarations are refused, the event counts as one refusal with the first
                    // one's text, and the third is still declared.
                    if (error != Errors::NoErrors && refusal.empty())
                        refusal = std::string("Declaration ") + ToString(declares[i]) + " of seat " +
                                  std::to_string(seat) + " refused: " + ToString(error);
                }
                if (refusal.empty()) {
                    driver->Declare(params, PlaySource::Unknown);
                    ++report.applied;
                    return;
                }
                ++report.refused;
                report.refusals.push_back({index, refusal});
                EngineLog::Error(refusal);
                // The seat still declares what was accepted, so that the replay goes on.
                try {
                    // Has its own catch because the outer one would count the same event as
                    // refused a second time.
                    driver->Declare(params, PlaySource::Unknown);
                } catch (const std::exception& e) {
                    EngineLog::Error(e.what());
                }
                return;
            }
            case TrixMatchEventType::PlayerSetDomains: {
                TrixPlayer* king = driver->Kingdom().King;
                // As with cards, SetDomains is given no seat, so the recorded seat is compared
                // with the king's beforehand.
                if (!king || king->seatingIndex != seat) {
                    report.mismatches.push_back(
                        {index,
                         "Player mismatch when setting domains of seat " + std::to_string(seat) +
                             ": the king is " +
                             (king ? "seat " + std::to_string(king->seatingIndex) : std::string("nobody"))});
                    EngineLog::Error(report.mismatches.back().text);
                    return;
                }
                DomainSelector selector(driver->Options(), driver->Kingdom().remainingDomains);
                (void)selector.AddDomains(
                    event.GetParameter<std::vector<Domains>>(1));  // the game refuses a bad choice
                driver->SetDomains(selector, PlaySource::Unknown);
                ++report.applied;
                return;
            }
            default:
                return;
        }
    } catch (const std::exception& e) {
        ++report.refused;
        report.refusals.push_back({index, e.what()});
        EngineLog::Error(e.what());
    }
}

// Needs a game for play events; Run has checked for one before asking. Events that are not plays
// are ready at once.
bool TrixHistorySimulator::IsReadyFor(const TrixMatchEvent& event) const {
    TrixMoveKind kind;
    switch (event.type) {
        case TrixMatchEventType::PlayerSetDomains:
            kind = TrixMoveKind::SetDomains;
            break;
        case TrixMatchEventType::PlayerDeclare:
            kind = TrixMoveKind::Declare;
            break;
        case TrixMatchEventType::PlayerPlayCard:
            kind = TrixMoveKind::PlayCard;
            break;
        default:
            return true;
    }
    const TrixGameCore* driver = Game();
    // Any seat: a move recorded for the wrong seat is then reported rather than waited for.
    for (std::int32_t seat = 0; seat < 4; ++seat)
        if (driver->IsMoveAcceptable(seat, kind)) return true;
    return false;
}

// Leaves nextEventIndex alone: the recorded event stays next and is then judged against the
// position after this card.
void TrixHistorySimulator::AIPlayCard() {
    TrixGameCore* driver = Game();
    if (!driver) return;
    TrixPlayer* active = driver->ActivePlayer();
    if (!active) return;
    try {
        driver->PlayCard(active->GetCard(driver), PlaySource::Unknown);
    } catch (const std::exception& e) {
        EngineLog::Error(e.what());
    }
}

void TrixHistorySimulator::EnableAI() {
    if (TrixGameCore* driver = Game()) driver->isAIEnabled(true);
}

bool TrixHistorySimulator::AutoPlayFrame() {
    TrixGameCore* driver = Game();
    // The stop step itself is still played: with 700, event 700 goes through and 701 does not.
    if (!driver || !EventsLeft() || nextEventIndex > autoPlayStopAtStep) return false;
    const TrixMatchEvent& next = trixMatchHistory.matchEvents[nextEventIndex];
    const GameStates state = driver->State();
    if (next.type == TrixMatchEventType::PlayerDeclare && state == GameStates::Declaring) {
        // One call per seat. ProcessNextEvent is harmless once the events run out, so a log that
        // ends within the declarations needs no extra check.
        for (int i = 0; i < 4; ++i) ProcessNextEvent();
        return true;
    }
    // A card recorded for another seat is not forced here; Run hands it over after its idle limit,
    // and Apply then reports the mismatch.
    if (next.type == TrixMatchEventType::PlayerPlayCard &&
        (state == GameStates::Playing || state == GameStates::FirstPlay) && driver->ActivePlayer() &&
        driver->ActivePlayer()->seatingIndex == next.GetParameter<std::int32_t>(0)) {
        ProcessNextEvent();
        return true;
    }
    return false;
}

// Frames are spent just on waiting: after an event is processed the loop looks at the next one
// without running a frame, so several ready events can go through in a row. The idle count
// restarts with each processed event.
void TrixHistorySimulator::Run(const std::function<void()>& nextFrame, std::int64_t maxFrames) {
    // This pointer is kept for the whole run, so nextFrame must not destroy or replace the game.
    TrixGameCore* driver = Game();
    if (!driver) return;
    int idle = 0;
    std::int64_t frames = 0;
    while (EventsLeft() && frames < maxFrames) {
        if (autoPlay && nextEventIndex > autoPlayStopAtStep) break;
        const TrixMatchEvent& next = trixMatchHistory.matchEvents[nextEventIndex];
        // The computer players take over once the game waits for a move, not inside a pause.
        if (enableAIAtStep && nextEventIndex >= *enableAIAtStep &&
            (IsReadyFor(next) || idle >= MaxIdleFrames)) {
            EnableAI();
            break;
        }
        // Comes before the recorded events are considered, so the computer's card is played ahead
        // of the recorded one. The flag is set first, which keeps a failing attempt from being
        // repeated.
        if (aiCardAtStep && !aiCardPlayed && nextEventIndex >= *aiCardAtStep && driver->ActivePlayer() &&
            driver->IsMoveAcceptable(driver->ActivePlayer()->seatingIndex, TrixMoveKind::PlayCard)) {
            aiCardPlayed = true;
            AIPlayCard();
            idle = 0;
            continue;
        }
        bool processed = false;
        // Holding back the recorded events here cannot wait forever, since the takeover check
        // above also ends the loop after MaxIdleFrames.
        if (enableAIAtStep && nextEventIndex >= *enableAIAtStep) {
            // Waits for the game to come to rest.
        } else if (autoPlay) {
            processed = AutoPlayFrame();
            // The contract choice waits for a press; here it comes once the game asks for it.
            if (!processed && next.type == TrixMatchEventType::PlayerSetDomains && IsReadyFor(next)) {
                ProcessNextEvent();
                processed = true;
            }
        } else if (IsReadyFor(next)) {
            ProcessNextEvent();
            processed = true;
        }
        if (!processed && idle >= MaxIdleFrames) {
            ProcessNextEvent();  // the game will not get there: the event is reported or refused
            processed = true;
        }
        if (processed) {
            idle = 0;
            continue;
        }
        nextFrame();
        ++frames;
        ++idle;
    }
    // The last play's trick, deal and game end follow on later frames; computer players that took
    // over play the rest of the game.
    for (idle = 0; !report.gameOver && (driver->isAIEnabled() || idle < MaxIdleFrames) && frames < maxFrames;
         ++idle, ++frames)
        nextFrame();
}

}  // namespace oudiro
