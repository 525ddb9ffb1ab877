#include "tabletest/TrixGameTester.h"

#include <limits>
#include <memory>

#include "engine/HeadlessSession.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/IControllerFactory.h"
#include "trix/TrixGameCore.h"
#include "trix/TrixMetaGameCore.h"
#include "trix/TrixPlayer.h"

namespace oudiro {

namespace {

int32_t SeatOf(const LegacyPlayer* player) {
    return player ? player->seatingIndex : -1;
}

// Installs the tester's computer players for one game and puts back whatever was installed before.
class FactoryScope {
public:
    explicit FactoryScope(IControllerFactory& players)
        : previous_(IControllerFactory::IsSet() ? &IControllerFactory::Get() : nullptr) {
        IControllerFactory::Set(&players);
    }
    ~FactoryScope() { IControllerFactory::Set(previous_); }
    FactoryScope(const FactoryScope&) = delete;
    FactoryScope& operator=(const FactoryScope&) = delete;

private:
    IControllerFactory* previous_;
};

// Follows one game's events into its record.
class GameRecorder {
public:
    GameRecorder(TrixGameCore& game, TrixGameRecord& record, std::vector<std::string>& errors)
        : game_(game), record_(record) {
        game.onExceptionThrown = [&errors](const std::exception& e) { errors.emplace_back(e.what()); };
        subscriptions_.emplace_back(game.OnStartDealing().Add([this](TrixPlayer*) { StartDeal(); }));
        subscriptions_.emplace_back(game.OnPlayerDidSelectDomains().Add(
            [this](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource) {
                Deal().king = SeatOf(king);
                Deal().contracts = domains;  // in the voted style the last call carries the deal's contracts
            }));
        subscriptions_.emplace_back(
            game.OnPlayerDidDeclare().Add([this](const DeclareParams& dp, PlaySource) {
                const DeclareParamsData data = dp.ToDeclareParamsData();
                if (data.declarerSeat < 0 || data.declarerSeat >= 4) return;
                auto& seat = Deal().declares[static_cast<std::size_t>(data.declarerSeat)];
                for (std::size_t i = 0; i < data.declareTypes.size(); ++i)
                    seat.emplace_back(data.declareTypes[i],
                                      i < data.declareSeatTargets.size() ? data.declareSeatTargets[i] : -1);
            }));
        subscriptions_.emplace_back(
            game.OnPlayerDidPlay().Add([this](TrixPlayer* who, const Card& card, PlaySource) {
                Deal().plays.emplace_back(SeatOf(who), card);
            }));
        subscriptions_.emplace_back(game.OnGattaDidEnd().Add([this](const Eat& eat) {
            TrixDealRecord::Trick trick;
            trick.leader = eat.players.empty() ? -1 : SeatOf(eat.players.front());
            trick.taker = SeatOf(eat.GetEatingPlayer());
            Deal().tricks.push_back(trick);
        }));
        subscriptions_.emplace_back(game.OnGameWillRedeal().Add([this](const RedealCriteria&) {
            Deal().redealt = true;
            Deal().scores = {};
        }));
        subscriptions_.emplace_back(game.OnRoundWillEnd().Add([this] {
            const auto players = game_.Players();
            for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat)
                Deal().scores[seat] = players[seat]->roundScore();
        }));
        subscriptions_.emplace_back(game.OnGameDidEnd().Add([this](const TrixGameResults& results) {
            const auto players = game_.Players();
            for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat) {
                record_.totals[seat] = players[seat]->scores.GetLastScore();
                record_.places[seat] = static_cast<int32_t>(results[players[seat]].finishPlace);
            }
            record_.finished = true;
        }));
    }

private:
    void StartDeal() {
        TrixDealRecord& deal = record_.deals.emplace_back();
        const auto players = game_.Players();
        for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat)
            deal.hands[seat].assign(players[seat]->cards.begin(), players[seat]->cards.end());
        deal.rating = DealRating::Rate(deal.hands);
    }
    // Events before the first deal have nowhere else to go.
    TrixDealRecord& Deal() {
        if (record_.deals.empty()) record_.deals.emplace_back();
        return record_.deals.back();
    }

    TrixGameCore& game_;
    TrixGameRecord& record_;
    std::vector<ScopedSubscription> subscriptions_;
};

}  // namespace

TrixGameTester::TrixGameTester(TrixGameTesterSettings settings, IControllerFactory& players)
    : settings_(std::move(settings)), players_(players), randomizer_(settings_.masterSeed) {}

int32_t TrixGameTester::NextRandomSeed() {
    settings_.gameSeed =
        randomizer_.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return settings_.gameSeed;
}

TrixGameRecord TrixGameTester::RunGame(int32_t seed) {
    errors_.clear();
    TrixGameRecord record;
    record.seed = seed;
    record.style = TrixTesterCommandLine::StyleName(settings_.options.GetGameStyle());

    FactoryScope installed(players_);
    HeadlessSession session(FrameSeconds);
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    const AiSettings aiSettings = settings_.aiSettings;
    std::unique_ptr<TrixGameCore> game;
    if (settings_.options.isFastTrixEnabled)
        game = std::make_unique<TrixMetaGameCore>(seed, settings_.options, timers, aiSettings, true);
    else
        game = std::make_unique<TrixGameCore>(seed, settings_.options, timers, aiSettings, true);
    {
        GameRecorder recorder(*game, record, errors_);
        game->StartGame();
        for (int64_t frame = 0; frame < MaxFramesPerGame && !record.finished; ++frame) session.engine.Tick();
        game->DestroyGame();
    }
    if (!record.finished)
        errors_.push_back("The game did not end within " + std::to_string(MaxFramesPerGame) + " frames");
    return record;
}

}  // namespace oudiro
