/*
 * Plays a whole game without a table and returns what happened as a record. RunGame installs the
 * computer players, builds a headless session and a driver, and ticks the engine until the
 * recorder marks the record finished or the frames run out. The recorder learns everything from
 * the driver's events, so it has to be attached before the game starts. Failures go to a separate
 * list that covers the latest game only.
 */
#include "tabletest/TrixGameTester.h"

#include <limits>
#include <memory>

#include "engine/HeadlessSession.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/driver/TrixMetaGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// A null player becomes -1, the record's value for no seat.
int32_t SeatOf(const LegacyPlayer* player) {
    return player ? player->seatingIndex : -1;
}

// Installs the tester's computer players for one game and puts back whatever was installed before.
class FactoryScope {
public:
    // Get is called only if a factory is set; otherwise null is remembered and put back at the
    // end.
    explicit FactoryScope(IControllerFactory& players)
        : previous(IControllerFactory::IsSet() ? &IControllerFactory::Get() : nullptr) {
        IControllerFactory::Set(&players);
    }
    // Being a destructor, this also restores the earlier factory when a game leaves RunGame by an
    // exception.
    ~FactoryScope() { IControllerFactory::Set(previous); }
    FactoryScope(const FactoryScope&) = delete;
    FactoryScope& operator=(const FactoryScope&) = delete;

private:
    IControllerFactory* previous;
};

// Follows one game's events into its record.
class GameRecorder {
public:
    GameRecorder(TrixGameCore& theGame, TrixGameRecord& theRecord, std::vector<std::string>& errors)
        : game(theGame), record(theRecord) {
        // This handler is assigned to the game itself and not kept in `subscriptions`, so it can
        // outlast the recorder. It therefore captures just the error list, which must live as long
        // as the game.
        game.onExceptionThrown = [&errors](const std::exception& e) { errors.emplace_back(e.what()); };
        subscriptions.emplace_back(game.OnStartDealing().Add([this](TrixPlayer*) { StartDeal(); }));
        subscriptions.emplace_back(game.OnPlayerDidSelectDomains().Add(
            [this](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource) {
                Deal().king = SeatOf(king);
                Deal().contracts = domains;  // in the voted style the last call carries the deal's contracts
            }));
        subscriptions.emplace_back(game.OnPlayerDidDeclare().Add([this](const DeclareParams& dp, PlaySource) {
            const DeclareParamsData data = dp.ToDeclareParamsData();
            // The seat indexes an array of four, so a declaration from outside 0 to 3 is dropped.
            if (data.declarerSeat < 0 || data.declarerSeat >= 4) return;
            auto& seat = Deal().declares[static_cast<std::size_t>(data.declarerSeat)];
            // The target list may be shorter than the list of types: with two types and one
            // target, the second declaration gets -1.
            for (std::size_t i = 0; i < data.declareTypes.size(); ++i)
                seat.emplace_back(data.declareTypes[i],
                                  i < data.declareSeatTargets.size() ? data.declareSeatTargets[i] : -1);
        }));
        subscriptions.emplace_back(
            game.OnPlayerDidPlay().Add([this](TrixPlayer* who, const Card& card, PlaySource) {
                Deal().plays.emplace_back(SeatOf(who), card);
            }));
        subscriptions.emplace_back(game.OnGattaDidEnd().Add([this](const Eat& eat) {
            TrixDealRecord::Trick trick;
            // The first player of the trick is recorded as its leader, or -1 if the trick lists
            // nobody.
            trick.leader = eat.players.empty() ? -1 : SeatOf(eat.players.front());
            trick.taker = SeatOf(eat.GetEatingPlayer());
            Deal().tricks.push_back(trick);
        }));
        subscriptions.emplace_back(game.OnGameWillRedeal().Add([this](const RedealCriteria&) {
            Deal().redealt = true;
            Deal().scores = {};
        }));
        subscriptions.emplace_back(game.OnRoundWillEnd().Add([this] {
            const auto players = game.Players();
            for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat)
                Deal().scores[seat] = players[seat]->roundScore();
        }));
        subscriptions.emplace_back(game.OnGameDidEnd().Add([this](const TrixGameResults& results) {
            const auto players = game.Players();
            for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat) {
                record.totals[seat] = players[seat]->scores.GetLastScore();
                record.places[seat] = static_cast<int32_t>(results[players[seat]].finishPlace);
            }
            // This flag is what ends RunGame's loop, so totals and places are filled in before it
            // is set.
            record.finished = true;
        }));
    }

private:
    // Each deal opens a new record, and the later events write to the last one. The hands are
    // copied here, so the record keeps them as dealt whatever happens to the players' cards during
    // play.
    void StartDeal() {
        TrixDealRecord& deal = record.deals.emplace_back();
        const auto players = game.Players();
        for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat)
            deal.hands[seat].assign(players[seat]->cards.begin(), players[seat]->cards.end());
        deal.rating = DealRating::Rate(deal.hands);
    }
    // Events before the first deal have nowhere else to go.
    TrixDealRecord& Deal() {
        // A record made here has empty hands and an unrated default rating. The next StartDeal
        // adds its own record after it and does not reuse it.
        if (record.deals.empty()) record.deals.emplace_back();
        return record.deals.back();
    }

    TrixGameCore& game;
    TrixGameRecord& record;
    std::vector<ScopedSubscription> subscriptions;
};

}  // namespace

// The generator is seeded from the member because `settings` has been moved from by then. This
// relies on `gameSettings` being declared before `randomizer`.
TrixGameTester::TrixGameTester(TrixGameTesterSettings settings, IControllerFactory& players)
    : gameSettings(std::move(settings)), players(players), randomizer(gameSettings.masterSeed) {}

// Each call moves the generator on. RunGame never touches it, so replaying a given seed between
// two draws leaves the sequence unchanged.
int32_t TrixGameTester::NextRandomSeed() {
    gameSettings.gameSeed =
        randomizer.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return gameSettings.gameSeed;
}

TrixGameRecord TrixGameTester::RunGame(int32_t seed) {
    gameErrors.clear();
    TrixGameRecord record;
    record.seed = seed;
    record.style = TrixTesterCommandLine::StyleName(gameSettings.options.GetGameStyle());

    // Declared before the session and the game so that it is destroyed last: the players stay
    // installed until both are gone.
    FactoryScope installed(players);
    HeadlessSession session(FrameSeconds);
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    const AiSettings aiSettings = gameSettings.aiSettings;
    std::unique_ptr<TrixGameCore> game;
    if (gameSettings.options.isFastTrixEnabled)
        game = std::make_unique<TrixMetaGameCore>(seed, gameSettings.options, timers, aiSettings, true);
    else
        game = std::make_unique<TrixGameCore>(seed, gameSettings.options, timers, aiSettings, true);
    {
        // The recorder holds a reference to the game, so this block ends it first. It is attached
        // before StartGame to catch events raised during the start, and it still listens during
        // DestroyGame.
        GameRecorder recorder(*game, record, gameErrors);
        game->StartGame();
        // The flag is checked before each tick, so no frame runs after the end. The cap of 200000
        // frames at 2 seconds each allows 400000 seconds of virtual time.
        for (int64_t frame = 0; frame < MaxFramesPerGame && !record.finished; ++frame) session.engine.Tick();
        game->DestroyGame();
    }
    // Added after the driver's own failures, so it comes last in errors(). The unfinished record
    // is still returned with the deals played so far.
    if (!record.finished)
        gameErrors.push_back("The game did not end within " + std::to_string(MaxFramesPerGame) + " frames");
    return record;
}

}  // namespace oudiro
