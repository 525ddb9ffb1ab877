#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"
#include "trix/rules/Eat.h"
#include "trix/rules/GameStates.h"
#include "trix/rules/Kingdom.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

// A scriptable Trix game for table tests: the test sets the state the table reads, raises any of
// the 21 events by hand, and reads back every move the table sent. No rules run: a move is only
// recorded (and handed to the test's hook, which may throw to stand for a refused move).
//
//   FakeTrixGameHandler game;
//   game.localSeat->cards = {...};
//   game.RaisePlayerWillPlay(0, {Card(...)});
//   ... touch the table ...
//   ASSERT_EQ(game.moves.size(), 1u);
//   EXPECT_EQ(game.moves[0].kind, FakeTrixGameHandler::MoveKind::PlayCard);
class FakeTrixGameHandler : public ITrixHandler {
public:
    enum class MoveKind { SetDomains, Declare, PlayCard, DestroyGame };

    // One move as the table sent it, copied (the table's arguments live for the call only).
    struct Move {
        MoveKind kind = MoveKind::PlayCard;
        PlaySource source = PlaySource::LocalPlayer;
        std::vector<Domains> domains;    // SetDomains: the selected contracts
        TrixPlayer* declarer = nullptr;  // Declare
        std::vector<Declares> declares;  // Declare: the declarations in order
        std::optional<Card> card;        // PlayCard
    };

    FakeTrixGameHandler();
    ~FakeTrixGameHandler() override;

    // ---- state the table reads; set freely ----
    bool reverting = false;
    bool aiEnabled = true;
    TrixOptions options;
    GameStates state = GameStates::Idle;
    int32_t gameIndex = -1;
    int32_t trickIndex = 0;
    Eat eat;
    oudiro::Kingdom kingdom;
    TrixPlayer* activePlayer = nullptr;
    bool trixGame = false;
    bool gameOver = false;
    // The four seats in seat order (seatingIndex 0..3).
    std::array<std::unique_ptr<TrixPlayer>, 4> seats;
    TrixPlayer* Seat(int index) const { return seats.at(static_cast<size_t>(index)).get(); }

    // ---- what the table did ----
    std::vector<Move> moves;
    // Called after a move is recorded; throwing from here makes the move fail at the caller.
    std::function<void(const Move&)> onMove;
    bool destroyed = false;
    // The recorded moves of one kind.
    std::vector<Move> MovesOf(MoveKind kind) const;

    // ---- raising events (the Event members are public too, for exact arguments) ----
    void RaisePlayerWillPlay(int seat, const std::vector<Card>& playable);
    void RaisePlayerDidPlay(int seat, const Card& card, PlaySource source = PlaySource::LocalPlayer);
    void RaisePlayerWillSelectDomains(int seat);
    void RaiseStartDealing(int dealer);

    Event<TrixPlayer*> playerDidSitIn, playerDidSitOut, computerCharacterChanged, startDealing,
        playerWillPass, playerDidFinishTrix;
    Event<> gameWillStart, playersWillDeclare, diamondsDidBreak, roundWillEnd, newRoundWillStart;
    Event<const RedealCriteria&> gameWillRedeal;
    Event<const std::vector<TrixTwoHolder>&> playersRevealedTwos;
    Event<TrixPlayer*, const DomainSelector&> playerWillSelectDomains;
    Event<TrixPlayer*, const std::vector<Domains>&, PlaySource> playerDidSelectDomains;
    Event<const DeclareParams&, PlaySource> playerDidDeclare;
    Event<TrixPlayer*, const CardBundle&> playerWillPlay;
    Event<TrixPlayer*, const Card&, PlaySource> playerDidPlay;
    Event<const Eat&> gattaDidEnd;
    Event<const TrixGameResults&> gameDidEnd;
    Event<const TrixPlayerRewards&> gameDidEndWithRewards;

    // ---- ITrixOperationHandler ----
    bool IsReverting() const override { return reverting; }
    bool isAIEnabled() const override { return aiEnabled; }
    TrixOptions& Options() override { return options; }
    GameStates State() const override { return state; }
    int32_t CurrentGameIndex() const override { return gameIndex; }
    int32_t CurrentTrickIndex() const override { return trickIndex; }
    const Eat& CurrentEat() const override { return eat; }
    std::vector<TrixPlayer*> Players() const override;
    TrixPlayer* ActivePlayer() const override { return activePlayer; }
    oudiro::Kingdom& Kingdom() override { return kingdom; }
    bool IsTrixGame() const override { return trixGame; }
    bool IsGameOver() const override { return gameOver; }
    void SetDomains(const DomainSelector& selector, PlaySource source) override;
    void Declare(const DeclareParams& dp, PlaySource source) override;
    void PlayCard(const std::optional<Card>& card, PlaySource source) override;
    void DestroyGame() override;

    // ---- ITrixEventHandler ----
    Event<TrixPlayer*>& OnPlayerDidSitIn() override { return playerDidSitIn; }
    Event<TrixPlayer*>& OnPlayerDidSitOut() override { return playerDidSitOut; }
    Event<TrixPlayer*>& OnComputerCharacterChanged() override { return computerCharacterChanged; }
    Event<>& OnGameWillStart() override { return gameWillStart; }
    Event<TrixPlayer*>& OnStartDealing() override { return startDealing; }
    Event<const RedealCriteria&>& OnGameWillRedeal() override { return gameWillRedeal; }
    Event<const std::vector<TrixTwoHolder>&>& OnPlayersRevealedTwos() override { return playersRevealedTwos; }
    Event<TrixPlayer*, const DomainSelector&>& OnPlayerWillSelectDomains() override {
        return playerWillSelectDomains;
    }
    Event<TrixPlayer*, const std::vector<Domains>&, PlaySource>& OnPlayerDidSelectDomains() override {
        return playerDidSelectDomains;
    }
    Event<>& OnPlayersWillDeclare() override { return playersWillDeclare; }
    Event<const DeclareParams&, PlaySource>& OnPlayerDidDeclare() override { return playerDidDeclare; }
    Event<TrixPlayer*, const CardBundle&>& OnPlayerWillPlay() override { return playerWillPlay; }
    Event<TrixPlayer*, const Card&, PlaySource>& OnPlayerDidPlay() override { return playerDidPlay; }
    Event<>& OnDiamondsDidBreak() override { return diamondsDidBreak; }
    Event<TrixPlayer*>& OnPlayerWillPass() override { return playerWillPass; }
    Event<TrixPlayer*>& OnPlayerDidFinishTrix() override { return playerDidFinishTrix; }
    Event<const Eat&>& OnGattaDidEnd() override { return gattaDidEnd; }
    Event<>& OnRoundWillEnd() override { return roundWillEnd; }
    Event<>& OnNewRoundWillStart() override { return newRoundWillStart; }
    Event<const TrixGameResults&>& OnGameDidEnd() override { return gameDidEnd; }
    Event<const TrixPlayerRewards&>& OnGameDidEndWithRewards() override { return gameDidEndWithRewards; }

private:
    void Record(Move move);
};

}  // namespace oudiro
