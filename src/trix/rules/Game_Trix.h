#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/CardBundle.h"
#include "cards/PlayerType.h"
#include "runtime/OrderedMap.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Domains.h"
#include "trix/rules/Eat.h"
#include "trix/rules/Errors.h"
#include "trix/rules/Game.h"
#include "trix/rules/GameStates.h"
#include "trix/rules/Kingdom.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPile.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixPlayerScores.h"

namespace oudiro {

class ISeatEventSource;
class Round;
class TrixGameCore;

// Per player, per contract, the cards of his hand that justify a redeal (seat order).
using RedealCriteria = OrderedMap<TrixPlayer*, OrderedMap<Domains, std::vector<Card>>>;
// Per player, the score-detail map one trick adds to his sheet; the taker comes last.
using EatScores = OrderedMap<TrixPlayer*, ScoreDetailMap>;

// The rule book of one four-player Trix game: stage-checked steps that each answer an Errors code
// and change nothing when they refuse. It knows nothing of time, events or screens; the game
// driver derives from it and chains the steps:
//   Game_Trix game(options, seed);
//   game.AddPlayer(TrixPlayer::CreatePlayer("", PlayerType::Computer));   // four times
//   game.EndSetupStage();
//   game.DealCards();  game.StartDomainSelectionRound();  game.SetDomainsInternally(selector); ...
// The game owns its seats. Internal steps answer InternalMethodCalled unless an operation of the
// game is running them. Cases the rules never meet (a card played with no active seat, a trick
// closed before its taker is known) throw std::logic_error instead of touching a missing seat.
class Game_Trix : public Game {
public:
    Game_Trix(const TrixOptions& gameOptions, int32_t gameSeed);
    explicit Game_Trix(int32_t gameSeed) : Game_Trix(TrixOptions(), gameSeed) {}
    ~Game_Trix() override;

    TrixOptions options;
    // The Trix layout of the deal; present once a Trix contract's layout is opened.
    std::optional<TrixPile> currentPile;
    bool areDiamondsBroken = false;
    // Per seat (same index as players), the tricks taken in the current deal.
    std::vector<std::vector<Eat>> playersEats;
    Kingdom kingdom;
    int32_t numKingdoms = 0;
    int32_t numK = 0;
    int32_t numQ = 0;
    int32_t numDiamond = 0;

    // The trick being played; setting it moves the old one to lastEat and counts the trick.
    const Eat& currentEat() const { return currentTrick; }
    Eat& currentEat() { return currentTrick; }
    void SetCurrentEat(Eat eat);
    const Eat& lastEat() const { return previousTrick; }
    int32_t trickIndex() const { return trickNumber; }
    void SetTrickIndex(int32_t index) { trickNumber = index; }
    // Setting the stage keeps the old one as the previous stage.
    GameStates gameState() const { return stage; }
    void SetGameState(GameStates state);
    GameStates previusGameState() const { return previousStage; }
    // The active seat as a Trix seat; none between tricks. Asked several times a move, so the
    // seat is found by its number without a search.
    TrixPlayer* ActiveTrixPlayer() const {
        if (playerActive == nullptr) return nullptr;
        const auto seat = static_cast<size_t>(playerActive->seatingIndex);
        if (seat < seats.size() && seats[seat] == playerActive) return seats[seat];
        return seats[SearchSeat(playerActive)];
    }
    // The seats in seat order (owned by the game).
    const std::vector<TrixPlayer*>& players() const { return seats; }
    // True only while an operation runs one of its internal steps.
    bool IsInternalCall() const { return internalCalling; }
    // Someone declared (normally or super) this card in the deal: the queens of hearts, spades,
    // clubs, diamonds and the king of hearts. The scoring reads them, not who declared.
    bool HQDeclared() const { return hqDeclared; }
    bool SQDeclared() const { return sqDeclared; }
    bool CQDeclared() const { return cqDeclared; }
    bool DQDeclared() const { return dqDeclared; }
    bool KDeclared() const { return kDeclared; }

    virtual bool AreAllKingdomsOver();
    virtual Errors DealCards();
    virtual Errors StartDomainSelectionRound();
    virtual Errors SetDomainsInternally(const DomainSelector& selector);
    virtual Errors StartDeclaringRound();
    virtual Errors StartPlayingStage();
    virtual Errors EndGatta();
    virtual Errors EndPlayingStage();

    // Setup stage (state New).
    Errors StartSetupStage();
    Errors AddPlayer(std::unique_ptr<TrixPlayer> newPlayer);
    // `events` is the driver; see TrixPlayer::CreatePlayerWithAI.
    Errors AddAIPlayer(const std::string& playerName, PlayerType type, TrixGameCore* core,
                       ISeatEventSource& events, Round* round);
    Errors AddLegacyAIPlayer(const std::string& playerName, PlayerType type);
    Errors RemovePlayerFromGame(const std::string& playerName);
    Errors RemoveAllPlayersFromGame();
    Errors SetPlayerSequence();
    Errors EndSetupStage();

    // Contract choice.
    DomainSelector GetDomainSelector() const;
    bool IsDomainSelectionRoundEnded() const { return !kingdom.currentDomains.empty(); }
    Errors EndDomainSelectionRound();
    void AddPostEndDomainScores();

    // The deal's internal steps.
    Errors ResetVars();
    Errors SelectDealer();
    Errors StartDeal();
    Errors RedealSilently(int32_t dealCount);
    void updateKing();

    RedealCriteria getRedealCriteria(const std::vector<Domains>& domains) const;
    std::optional<std::vector<Card>> shouldRedealKing(const TrixPlayer& player) const;
    std::optional<std::vector<Card>> shouldRedealQueens(const TrixPlayer& player) const;
    std::optional<std::vector<Card>> shouldRedealTrix(const TrixPlayer& player) const;

    // Declaring round. The seat keeps its own copy of the declarations: after Declare, read the
    // applied form (forced declarations added, isDone set) from the declarer's `declares`.
    Errors Declare(const DeclareParams& declareParams);
    bool IsDeclaringRoundEnded() const;
    Errors EndDeclaringRound();

    // Playing stage.
    Errors NewGatta();
    Errors NewPile();
    Errors NewEat();
    CardBundle PlayableCards(const TrixPlayer& player) const;
    // The same into `playable` (emptied first), so a caller can reuse one list.
    void PlayableCards(const TrixPlayer& player, CardBundle& playable) const;
    // PlayableCards as places of the seat's hand (see TrixPlayer::PlayablePlaces), without writing
    // the list out; none for a hand that takes the list form.
    std::optional<uint64_t> PlayablePlaces(const TrixPlayer& player) const;
    // The first card of PlayableCards without building the list; none when nothing is playable.
    std::optional<Card> FirstPlayableCard(const TrixPlayer& player) const;
    std::vector<int32_t> PlayableCardIndexes(const TrixPlayer& player) const;
    // The active seat's first playable card; none when it has none (a Trix pass).
    std::optional<Card> GetForcePlayCard() const;
    std::optional<Card> PlayerActiveForcePlayWithAI(bool useAI) const;
    // Plays the active seat's card; without a card nothing happens. The card is not checked for
    // playability and the turn does not move: the driver does both.
    Errors PlayCard(const std::optional<Card>& card);
    bool IsPlayingStageEnded();
    bool AreEatsLeft() const;
    Errors MoveEatToPlayer();
    Errors UpdateEatScore();
    Errors UpdateDeck();

    // Scoring.
    EatScores getEatScore(const Eat& eat) const;
    // getEatScore's maps by seat index into `bySeat` (its order into `order`), reusing their storage.
    void getEatScore(const Eat& eat, std::vector<ScoreDetailMap>& bySeat, std::vector<size_t>& order) const;
    Errors updateTrixScore(TrixPlayer& player);

    // Queries no rule calls.
    // Inline, with a plain loop: the rules and the driver ask it several times a card, of one to
    // five contracts.
    bool isTrixGame() const { return HasDomain(Domains::Trix); }
    TrixPlayer* GetWinningPlayer() const;
    TrixPlayer* GetLosingPlayer() const;
    int32_t GetWinningPlayerIndex() const;
    int32_t GetLosingPlayerIndex() const;
    TrixPlayer* FindPlayerWithData(const void* playerData) const;

    bool HasDomain(Domains domain) const {
        for (const Domains d : kingdom.currentDomains)
            if (d == domain) return true;
        return false;
    }
    // The seat's position in players; throws std::logic_error for a seat of another game.
    size_t IndexOf(const LegacyPlayer* player) const {
        // A seat's number is its place once the setup is over.
        if (player != nullptr) {
            const auto seat = static_cast<size_t>(player->seatingIndex);
            if (seat < seats.size() && seats[seat] == player) return seat;
        }
        return SearchSeat(player);
    }
    TrixPlayer* AsTrixPlayer(LegacyPlayer* player) const;

protected:
    // Runs an operation's internal steps with internalCalling on, and off again afterwards.
    class InternalCall {
    public:
        explicit InternalCall(Game_Trix& game) : owner(game), wasInternal(game.internalCalling) {
            owner.internalCalling = true;
        }
        ~InternalCall() { owner.internalCalling = wasInternal; }
        InternalCall(const InternalCall&) = delete;
        InternalCall& operator=(const InternalCall&) = delete;

    private:
        Game_Trix& owner;
        bool wasInternal;
    };

    bool IsPlayingState() const { return stage == GameStates::Playing || stage == GameStates::FirstPlay; }
    // PlayCard once its checks have passed: in the playing stage, `active` is the active seat. The
    // driver has made both checks itself before every card.
    Errors PlayActiveSeatCard(TrixPlayer& active, const Card& card);
    int32_t DomainMultiplier(Domains domain) const;

private:
    // IndexOf for a seat whose number is not its place (during the setup).
    size_t SearchSeat(const LegacyPlayer* player) const;
    Errors ApplyDeclare(const DeclarePair& pair);
    TrixPlayer* FindBest(bool lowerWins) const;
    void Adopt(TrixPlayer& player);

    friend class Game_TrixTestPeer;

    std::vector<TrixPlayer*> seats;
    bool internalCalling = false;
    bool hqDeclared = false;
    bool sqDeclared = false;
    bool cqDeclared = false;
    bool dqDeclared = false;
    bool kDeclared = false;
    std::vector<std::unique_ptr<TrixPlayer>> ownedPlayers;
    Eat currentTrick;
    Eat previousTrick;
    // The last scored trick's maps, kept so that scoring a trick reuses their storage.
    std::vector<ScoreDetailMap> trickScoresBySeat;
    std::vector<size_t> trickScoreOrder;
    // Tricks of past deals, kept for the room of their lists: a taken trick is copied into one.
    std::vector<Eat> spentTricks;
    // The cards a deal hands one seat, and each seat's unplayed cards at a deal's end, kept for their room.
    std::vector<Card> dealtCards;
    std::vector<CardBundle> unplayedHands;
    int32_t trickNumber = -1;
    GameStates stage = GameStates::New;
    GameStates previousStage = GameStates::New;
};

}  // namespace oudiro
