/*
 * Runs a Trix game as a state machine: seats join, cards are dealt, contracts are chosen, cards
 * are declared, then played and scored. Each stage has its own opening and closing steps, and Idle
 * lies between two stages. Refusals come back as Errors, while misuse such as a foreign seat
 * throws. Inner steps also need an open InternalCall guard. Tricks pass from currentTrick to
 * playersEats and into the scores; the Trix contract works on currentPile instead. UpdateDeck
 * finally prepares the deck for the next deal.
 */
#include "trix/rules/Game_Trix.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "trix/rules/TrixTeam.h"

namespace oudiro {

namespace {

const Card KingOfHearts{CardRank::King, CardSuit::Hearts};
const Card AceOfHearts{CardRank::Ace, CardSuit::Hearts};

// A plain loop: the lists hold one to five contracts and the rules ask many times a move.
bool Contains(const std::vector<Domains>& domains, Domains domain) {
    for (const Domains d : domains)
        if (d == domain) return true;
    return false;
}

// One declarable card with its declarations and its block of score keys.
struct DeclarableCard {
    Card card;
    Declares normal;
    Declares super;
    int32_t keyBlock;
};

// The last number is the start of the king's block of score keys; Key adds the KeyKind to it, so
// SuperByMe for the king is 28 + 6 = 34.
const DeclarableCard KingCard{KingOfHearts, Declares::NormalK, Declares::SuperK, 28};
// The order in which the queens are scored and force-declared: hearts, spades, clubs, diamonds.
const DeclarableCard QueenCards[] = {
    {{CardRank::Queen, CardSuit::Hearts}, Declares::NormalHQ, Declares::SuperHQ, 7},
    {{CardRank::Queen, CardSuit::Spades}, Declares::NormalSQ, Declares::SuperSQ, 0},
    {{CardRank::Queen, CardSuit::Clubs}, Declares::NormalCQ, Declares::SuperCQ, 14},
    {{CardRank::Queen, CardSuit::Diamonds}, Declares::NormalDQ, Declares::SuperDQ, 21},
};

enum KeyKind : int32_t {
    Double = 0,
    Normal = 1,
    ReductionByMe = 2,
    ReductionByOther = 3,
    ReductionSuper = 4,
    SuperToMe = 5,
    SuperByMe = 6,
};

// Relies on ScoreDetails numbering seven keys a card in KeyKind order: spades 0 to 6, hearts 7 to
// 13, clubs 14 to 20, diamonds 21 to 27, king 28 to 34. The cast accepts any number, so
// renumbering the enumeration would book scores under wrong keys without an error.
ScoreDetails Key(const DeclarableCard& x, KeyKind kind) {
    return static_cast<ScoreDetails>(x.keyBlock + kind);
}

// The turn ring from `first` closes after exactly `count` seats (so they are all different), and
// every step of it is a seat that deals can serve.
bool IsRingOf(LegacyPlayer* first, int32_t count) {
    if (first == nullptr || count < 1) return false;
    Player* seat = first;
    for (int32_t step = 1; step <= count; ++step) {
        seat = seat->nextPlayer;
        if (seat == nullptr || seat->AsLegacyPlayer() == nullptr) return false;
        // The first seat must come back at step `count` and no sooner. For a count of 4, a ring of
        // two seats fails at step 2 and a ring of five fails at step 4.
        if ((seat == first) != (step == count)) return false;
    }
    return true;
}

// A seat that has not answered yet has no value in `declares` and counts as not having declared;
// the test must come before the optional is read.
bool Declared(const TrixPlayer* player, Declares type) {
    return player != nullptr && player->declares.has_value() && player->declares->DidDeclare(type);
}

// The score details one trick gives: the taker's own map is kept apart and comes last; every
// other seat's map keeps its RoundScore as the sum of its entries. The maps are the caller's, by
// seat index, so that their storage serves trick after trick.
class EatScoreSheet {
public:
    EatScoreSheet(const Game_Trix& theGame, TrixPlayer* theTaker, std::vector<ScoreDetailMap>& theMaps,
                  std::vector<size_t>& theOrder)
        : game(theGame),
          taker(theTaker),
          takerSeat(theGame.IndexOf(theTaker)),
          maps(theMaps),
          order(theOrder) {
        maps.resize(game.players().size());
        // resize keeps the entries of existing maps, so each is emptied here; otherwise the last
        // trick's scores would mix with this one's.
        for (ScoreDetailMap& map : maps) map.clear();
        order.clear();
    }

    TrixPlayer* Taker() const { return taker; }
    // The taker's sum runs in myRoundScore and enters the map in Finish, so a taker without
    // scoring cards still gets a RoundScore, of 0.
    void AddToTaker(ScoreDetails key, int32_t value) {
        maps[takerSeat].insert_or_assign(key, value);
        myRoundScore += value;
    }
    // An entry of the taker's map that is not a score (a count).
    void NoteForTaker(ScoreDetails key, int32_t value) { maps[takerSeat].insert_or_assign(key, value); }
    void AddTo(TrixPlayer* player, ScoreDetails key, int32_t value) {
        if (player == taker) return AddToTaker(key, value);
        const size_t seat = game.IndexOf(player);
        ScoreDetailMap& map = maps[seat];
        // `order` also records which seats already have entries. A seat's first score opens its
        // RoundScore and later ones add to it: 50 and then 25 under another key give 75.
        if (std::find(order.begin(), order.end(), seat) != order.end()) {
            map.insert_or_assign(key, value);
            map[ScoreDetails::RoundScore] += value;
        } else {
            map.Add(key, value);
            map.Add(ScoreDetails::RoundScore, value);
            order.push_back(seat);
        }
    }
    // Call it once, after the last entry. Without it the taker's seat is missing from `order`, and
    // UpdateEatScore, which walks that list, would pass him over.
    void Finish() {
        maps[takerSeat].insert_or_assign(ScoreDetails::RoundScore, myRoundScore);
        order.push_back(takerSeat);
    }

private:
    const Game_Trix& game;
    TrixPlayer* taker;
    size_t takerSeat;
    int32_t myRoundScore = 0;
    std::vector<ScoreDetailMap>& maps;
    std::vector<size_t>& order;
};

// The game's flags tell that a card was declared but not by whom, so the scoring asks the seats in
// seating order. Returns nullptr when no seat holds this exact form, normal or super.
TrixPlayer* WhoDeclared(const Game_Trix& game, Declares type) {
    const auto& players = game.players();
    auto it =
        std::find_if(players.begin(), players.end(), [&](const TrixPlayer* p) { return Declared(p, type); });
    return it == players.end() ? nullptr : *it;
}

// One flag covers both forms of a card, because ApplyDeclare raises the same one for the normal
// and the super declaration. KingCard is the one table entry that reaches the default.
bool IsCardDeclared(const Game_Trix& game, const DeclarableCard& x) {
    switch (x.normal) {
        case Declares::NormalHQ:
            return game.HQDeclared();
        case Declares::NormalSQ:
            return game.SQDeclared();
        case Declares::NormalCQ:
            return game.CQDeclared();
        case Declares::NormalDQ:
            return game.DQDeclared();
        default:
            return game.KDeclared();
    }
}

// A super-declared card taken by its target or by its author: the super value to the taker, the
// other side of the super declaration gets the reduction.
void ScoreSuperDeclared(const Game_Trix& game, const DeclarableCard& x, int32_t base, bool takerIsTarget,
                        EatScoreSheet& sheet) {
    // The two entries add up to `base`. With a base of -75 and both multipliers 2, v is -300 and
    // the other side receives -75 + 300 = 225.
    const int32_t v = base * game.options.declareMultiplier * game.options.superDeclareMultiplier;
    TrixPlayer* taker = sheet.Taker();
    if (takerIsTarget) {
        sheet.AddToTaker(Key(x, SuperToMe), v);
        if (TrixPlayer* author = WhoDeclared(game, x.super))
            sheet.AddTo(author, Key(x, ReductionSuper), base - v);
        return;
    }
    sheet.AddToTaker(Key(x, SuperByMe), v);
    // ScoreDeclarableCard comes here with takerIsTarget false only if the taker super-declared the
    // card himself, so his `declares` has a value. His own entry names the target who receives the
    // reduction.
    const auto& pairs = taker->declares->declares;
    auto pair =
        std::find_if(pairs.begin(), pairs.end(), [&](const DeclarePair& p) { return p.declare == x.super; });
    if (pair != pairs.end() && pair->targetPlayer != nullptr)
        sheet.AddTo(pair->targetPlayer, Key(x, ReductionSuper), base - v);
}

// A declared card taken by anyone else: the doubled value to the taker and the declarer's
// reduction (to the leader instead when the declarer took his own card under another's lead).
void ScoreDoubled(const Game_Trix& game, const Eat& eat, const DeclarableCard& x, int32_t base,
                  EatScoreSheet& sheet) {
    // With a base of -25 and a multiplier of 2 the taker gets -50 and the reduction is -25 + 50 =
    // 25, which again leaves -25 for the trick's seats together.
    const int32_t v = base * game.options.declareMultiplier;
    TrixPlayer* taker = sheet.Taker();
    sheet.AddToTaker(Key(x, Double), v);
    if (TrixPlayer* declarer = WhoDeclared(game, x.normal)) {
        if (declarer != taker) {
            sheet.AddTo(declarer, Key(x, ReductionByMe), base - v);
            return;
        }
        // The declarer has taken his own card. If he also led the trick, both entries are his and
        // cancel down to `base`; if another seat led, that seat gets the reduction and the
        // declarer bears the full doubled value.
        TrixPlayer* leader = eat.players.empty() ? nullptr : game.AsTrixPlayer(eat.players.front());
        if (leader == taker)
            sheet.AddToTaker(Key(x, ReductionByMe), base - v);
        else if (leader != nullptr)
            sheet.AddTo(leader, Key(x, ReductionByOther), base - v);
    } else if (TrixPlayer* author = WhoDeclared(game, x.super)) {
        // Super-declared, taken by a third seat: the author is the one who declared the card, so
        // he gets the declarer's reduction, as when another seat takes a normally declared card.
        // The card then still costs the seats `base` in all.
        sheet.AddTo(author, Key(x, ReductionByMe), base - v);
    }
}

// One scoring card of the trick: its plain value, or its declared forms.
void ScoreDeclarableCard(const Game_Trix& game, const Eat& eat, const DeclarableCard& x, int32_t base,
                         EatScoreSheet& sheet) {
    if (!IsCardDeclared(game, x)) {
        sheet.AddToTaker(Key(x, Normal), base);
        return;
    }
    const TrixPlayer* taker = sheet.Taker();
    // ApplyDeclare fills superDeclaresToMe on the seat aimed at. The super value applies when the
    // taker is that target or the author; a normal declaration, or a super-declared card taken by
    // a third seat, goes to ScoreDoubled.
    const bool takerIsTarget = std::find(taker->superDeclaresToMe.begin(), taker->superDeclaresToMe.end(),
                                         x.super) != taker->superDeclaresToMe.end();
    if (takerIsTarget || Declared(taker, x.super))
        ScoreSuperDeclared(game, x, base, takerIsTarget, sheet);
    else
        ScoreDoubled(game, eat, x, base, sheet);
}

void ScoreIfTaken(const Game_Trix& game, const Eat& eat, const DeclarableCard& x, int32_t base,
                  EatScoreSheet& sheet) {
    if (std::find(eat.cards.begin(), eat.cards.end(), x.card) != eat.cards.end())
        ScoreDeclarableCard(game, eat, x, base, sheet);
}

}  // namespace

Game_Trix::Game_Trix(const TrixOptions& gameOptions, int32_t gameSeed)
    : Game(gameSeed), options(gameOptions) {
    SetGameState(GameStates::New);
    if (options.isTeamGame) teams.emplace();
    // A negative player count becomes 0 before the cast; as a size_t, -1 would ask for an enormous
    // list.
    playersEats.resize(static_cast<size_t>(std::max(options.numPlayers, 0)));
    // Room for every trick of a deal, so that taking one does not move the others.
    const auto tricks = static_cast<size_t>(std::clamp(options.cardsToDeal, 0, 52));
    for (std::vector<Eat>& eats : playersEats) eats.reserve(tricks);
    spentTricks.reserve(tricks);
    dealtCards.reserve(52);
    deck.SetDeckType(Deck::Type::Standard, false);
}

Game_Trix::~Game_Trix() = default;

// The running trick has to move to previousTrick before the new one is stored, or it would be
// overwritten.
void Game_Trix::SetCurrentEat(Eat eat) {
    previousTrick = std::move(currentTrick);
    currentTrick = std::move(eat);
    ++trickNumber;
}

// Accepts any change; whether it is allowed is for the caller to test. Setting the same stage
// twice makes previousStage equal to it and loses the stage before.
void Game_Trix::SetGameState(GameStates state) {
    previousStage = stage;
    stage = state;
}

// A null or foreign seat throws, so callers can use the result as an index into the seat-ordered
// lists without testing it.
size_t Game_Trix::SearchSeat(const LegacyPlayer* player) const {
    auto it = std::find(players().begin(), players().end(), player);
    if (player == nullptr || it == players().end())
        throw std::logic_error("the seat does not belong to this game");
    return static_cast<size_t>(it - players().begin());
}

TrixPlayer* Game_Trix::AsTrixPlayer(LegacyPlayer* player) const {
    return player == nullptr ? nullptr : players()[IndexOf(player)];
}

// Outside fast Trix the factor is 1. In fast Trix a contract without an entry gives 0, which
// cancels its score.
int32_t Game_Trix::DomainMultiplier(Domains domain) const {
    if (!options.isFastTrixEnabled) return 1;
    const int32_t* multiplier = kingdom.currentDomainMultipliers.TryGet(domain);
    return multiplier == nullptr ? 0 : *multiplier;
}

// There is one kingdom a seat: with four players the fourth kingdom must itself be over, not just
// begun.
bool Game_Trix::AreAllKingdomsOver() {
    return numKingdoms == options.numPlayers && kingdom.IsKingdomOver();
}

// ---- Setup stage ----

Errors Game_Trix::StartSetupStage() {
    SetGameState(GameStates::New);
    return Errors::NoErrors;
}

void Game_Trix::Adopt(TrixPlayer& player) {
    player.game = this;
}

Errors Game_Trix::AddPlayer(std::unique_ptr<TrixPlayer> newPlayer) {
    if (stage != GameStates::New) return Errors::StageInvalid;
    if (static_cast<int32_t>(players().size()) >= options.numPlayers) return Errors::MaxPlayersReached;
    if (newPlayer == nullptr) throw std::invalid_argument("AddPlayer: no player");
    Adopt(*newPlayer);
    // `seats` holds plain pointers in seating order and ownedPlayers keeps the players alive. Both
    // must change together, or a pointer in `seats` would outlive its player.
    seats.push_back(newPlayer.get());
    ownedPlayers.push_back(std::move(newPlayer));
    return Errors::NoErrors;
}

Errors Game_Trix::AddAIPlayer(const std::string& playerName, PlayerType type, TrixGameCore* core,
                              ISeatEventSource& events, Round* round) {
    // The checks of AddPlayer are repeated here because the argument of that call is built first;
    // a refusal would otherwise come only after an AI player had been created.
    if (stage != GameStates::New) return Errors::StageInvalid;
    if (static_cast<int32_t>(players().size()) >= options.numPlayers) return Errors::MaxPlayersReached;
    return AddPlayer(TrixPlayer::CreatePlayerWithAI(playerName, type, core, events, round));
}

Errors Game_Trix::AddLegacyAIPlayer(const std::string& playerName, PlayerType type) {
    return AddPlayer(TrixPlayer::CreatePlayer(playerName, type));
}

Errors Game_Trix::RemovePlayerFromGame(const std::string& playerName) {
    if (stage != GameStates::New) return Errors::StageInvalid;
    auto it = std::find_if(players().begin(), players().end(),
                           [&](const TrixPlayer* p) { return p->name == playerName; });
    if (it == players().end()) return Errors::General;
    // Saved before the erase, which invalidates the iterator, because ownedPlayers is searched by
    // this pointer. When two seats share the name, the one seated first goes.
    TrixPlayer* removed = *it;
    seats.erase(it);
    std::erase_if(ownedPlayers, [&](const std::unique_ptr<TrixPlayer>& p) { return p.get() == removed; });
    return Errors::NoErrors;
}

Errors Game_Trix::RemoveAllPlayersFromGame() {
    if (stage != GameStates::New) return Errors::StageInvalid;
    // The pointers go before the players they refer to, so `seats` does not hold dangling entries
    // while the players are destroyed.
    seats.clear();
    ownedPlayers.clear();
    return Errors::NoErrors;
}

Errors Game_Trix::SetPlayerSequence() {
    if (stage != GameStates::New) return Errors::StageInvalid;
    // Without an InternalCall guard in force the step is refused. EndSetupStage opens one just for
    // this call, after it has checked the number of seats.
    if (!internalCalling) return Errors::InternalMethodCalled;
    const size_t n = players().size();
    for (size_t i = 0; i < n; ++i) {
        // Closes the ring in both directions. With four seats, seat 3 is followed by seat 0, and
        // seat 0 is preceded by (0 + 4 - 1) % 4 = 3; adding n first keeps the unsigned index from
        // going below zero.
        players()[i]->SetNext(players()[(i + 1) % n]);
        players()[i]->previous = players()[(i + n - 1) % n];
    }
    if (options.isTeamGame) {
        if (!teams) teams.emplace();
        teams->push_back(TrixTeam::FromPlayers("Team 1", players(), 0));
        teams->push_back(TrixTeam::FromPlayers("Team 2", players(), 1));
    }
    return Errors::NoErrors;
}

Errors Game_Trix::EndSetupStage() {
    if (stage != GameStates::New) return Errors::StageInvalid;
    if (static_cast<int32_t>(players().size()) != options.numPlayers) return Errors::StageNotOver;
    // The seat numbers come before the turn ring: the teams are formed from them.
    for (size_t i = 0; i < players().size(); ++i) players()[i]->seatingIndex = static_cast<int>(i);
    Errors error;
    {
        // The inner braces end the guard as soon as the sequence is set, so the calls that follow
        // run without internal rights.
        InternalCall call(*this);
        error = SetPlayerSequence();
    }
    if (error != Errors::NoErrors) return error;
    for (TrixPlayer* player : players()) player->NewPlay();
    SetGameState(GameStates::Idle);
    return Errors::NoErrors;
}

// ---- The deal ----

Errors Game_Trix::DealCards() {
    if (stage != GameStates::Idle) return Errors::StageInvalid;
    StartShuffle();
    SetGameState(GameStates::Dealing);
    Errors error;
    {
        // A refused step stops the deal where it is; the state stays Dealing.
        InternalCall call(*this);
        error = ResetVars();
        if (error == Errors::NoErrors) {
            // From the second deal on the king is settled first, because SelectDealer takes the
            // seat before him. In the first deal the order is reversed: the first king may be the
            // holder of cardForFirstKingdom, who is known only once the hands are dealt.
            if (numKingdoms > 0) updateKing();
            error = SelectDealer();
        }
        if (error == Errors::NoErrors) error = StartDeal();
        if (error == Errors::NoErrors) {
            if (numKingdoms == 0) updateKing();
            error = RedealSilently(1);
        }
    }
    if (error != Errors::NoErrors) return error;
    SetGameState(GameStates::Idle);
    return Errors::NoErrors;
}

Errors Game_Trix::ResetVars() {
    if (stage != GameStates::Dealing) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    // IsPlayingStageEnded compares these counts with 1, 4 and 13, so they must start each deal at
    // zero. A numK left at 1 would report the king as played before the first trick.
    numK = numQ = numDiamond = 0;
    areDiamondsBroken = false;
    hqDeclared = sqDeclared = cqDeclared = dqDeclared = kDeclared = false;
    for (TrixPlayer* player : players()) player->ResetVars();
    return Errors::NoErrors;
}

Errors Game_Trix::SelectDealer() {
    if (stage != GameStates::Dealing) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    if (players().empty()) throw std::logic_error("SelectDealer: the game has no seats");
    if (numKingdoms > 0 && kingdom.King != nullptr) {
        // The seat before the king deals, so the king is served first.
        playerDealer = kingdom.King->previous;
    } else {
        // This draw comes from the game's own generator and so belongs to the sequence a seed
        // reproduces. Adding or dropping a draw before it would change the dealer and the later
        // draws of a game replayed from its seed.
        playerDealer =
            players()[static_cast<size_t>(gameSeedGenerator.Next(static_cast<int32_t>(players().size())))];
    }
    return Errors::NoErrors;
}

Errors Game_Trix::StartDeal() {
    if (stage != GameStates::Dealing) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    if (playerDealer == nullptr) throw std::logic_error("StartDeal: no dealer");
    const int32_t rounds = Deck::getMaxDealingRound(options.cardsToDeal, options.cardsToDealIncrement);
    // The seat after the dealer takes position 1. `served` follows the ring while `position`
    // counts up, and the two must advance together for each seat to get its own share of the deck.
    LegacyPlayer* served = playerDealer->next();
    if (rounds >= 1 && IsRingOf(served, options.numPlayers) &&
        deck.Fits(options.numPlayers, options.cardsToDealIncrement, options.cardsToDeal)) {
        // Each seat is served once a round and no round is refused: taking all its rounds at once
        // gives every seat the hand the round-by-round deal gives it.
        for (int32_t position = 1; position <= options.numPlayers; ++position) {
            deck.DealHand(position, options.numPlayers, options.cardsToDealIncrement, options.cardsToDeal,
                          dealtCards);
            served->initCardsInHand(options.cardsToDeal);
            served->AddToCardsInHand(dealtCards);
            served = served->next();
        }
        return Errors::NoErrors;
    }
    // Round by round, so that a refused round or a broken ring leaves the seats as far as it got.
    for (int32_t round = 1; round <= rounds; ++round) {
        for (int32_t position = 1; position <= options.numPlayers; ++position) {
            if (served == nullptr) throw std::logic_error("StartDeal: the turn ring is not set");
            // Done in the first round only; the later rounds add to the hand that was started
            // here.
            if (round == 1) served->initCardsInHand(options.cardsToDeal);
            deck.dealCards(position, options.numPlayers, round, options.cardsToDealIncrement,
                           options.cardsToDeal, dealtCards);
            served->AddToCardsInHand(dealtCards);
            served = served->next();
        }
    }
    return Errors::NoErrors;
}

void Game_Trix::updateKing() {
    if (numKingdoms > 0) {
        // An unfinished kingdom keeps its king, so calling this before each later deal changes
        // nothing until the contracts are used up. Then the next seat in the ring becomes king and
        // the count rises by one.
        if (!kingdom.IsKingdomOver()) return;
        kingdom.King = AsTrixPlayer(kingdom.King->next());
        kingdom.ResetKingdom();
        ++numKingdoms;
        return;
    }
    TrixPlayer* king = nullptr;
    if (options.isFirstKingdomOnCard) {
        // HasCard looks at the dealt hands, which is why DealCards calls this after StartDeal in
        // the first deal. If no seat holds the card, the search leaves `king` null for the
        // fallback.
        auto holder = std::find_if(players().begin(), players().end(), [&](const TrixPlayer* p) {
            return p->HasCard(options.cardForFirstKingdom);
        });
        if (holder != players().end()) king = *holder;
    }
    // Also when the card was not dealt (a game dealing fewer than 52 cards): the dealer's next seat.
    if (king == nullptr && playerDealer != nullptr) king = AsTrixPlayer(playerDealer->next());
    kingdom.King = king;
    kingdom.ResetKingdom();
    numKingdoms = 1;
}

Errors Game_Trix::RedealSilently(int32_t dealCount) {
    // The number of further deals allowed: for a dealCount of 1 it is 10 - 1 = 9, for 10 or more
    // it is 0. When it is used up the last hands stand, even if they still meet a criterion.
    int32_t left = std::max(10, dealCount) - dealCount;
    while (true) {
        if (stage != GameStates::Dealing) return Errors::StageInvalid;
        if (!internalCalling) return Errors::InternalMethodCalled;
        if (left == 0) return Errors::NoErrors;
        const std::vector<Domains>& remaining = kingdom.remainingDomains;
        // Cards are dealt again only where the king has nothing to choose: a single contract is
        // left, or complex play is forced and Trix is already gone. In other cases the hands stay
        // as they are.
        const bool noChoice =
            remaining.size() == 1 || (options.isComplexEnabled && options.isForceComplexEnabled &&
                                      !options.isFastTrixEnabled && !Contains(remaining, Domains::Trix));
        if (!noChoice) return Errors::NoErrors;
        if (getRedealCriteria(remaining).empty()) return Errors::NoErrors;
        StartShuffle();
        Errors error = StartDeal();
        if (error != Errors::NoErrors) return error;
        --left;
    }
}

// The redeal checks run for every seat every deal and nearly always find nothing: each counts
// first and lists the cards only for a hand that gives a reason.

std::optional<std::vector<Card>> Game_Trix::shouldRedealKing(const TrixPlayer& player) const {
    // Looks for a hand whose single heart is the king or the ace. A second heart ends the search
    // at once. The count must be tested before onlyHeart is read, since a hand without hearts
    // leaves it null.
    const Card* onlyHeart = nullptr;
    size_t hearts = 0;
    for (const Card& card : player.cards) {
        if (card.Suit != CardSuit::Hearts) continue;
        onlyHeart = &card;
        if (++hearts > 1) return std::nullopt;
    }
    if (hearts == 1 && (*onlyHeart == KingOfHearts || *onlyHeart == AceOfHearts))
        return std::vector<Card>{*onlyHeart};
    return std::nullopt;
}

std::optional<std::vector<Card>> Game_Trix::shouldRedealQueens(const TrixPlayer& player) const {
    // A queen is bare when she is the only card of her suit in the hand. Two such queens give a
    // reason: lone queens of spades and clubs do, but if a second club is held the queen of clubs
    // no longer counts.
    const auto isBareQueen = [&](const Card& card) {
        return card.Rank == CardRank::Queen &&
               std::count_if(player.cards.begin(), player.cards.end(),
                             [&](const Card& c) { return c.Suit == card.Suit; }) == 1;
    };
    if (std::count_if(player.cards.begin(), player.cards.end(), isBareQueen) < 2) return std::nullopt;
    std::vector<Card> bareQueens;
    for (const Card& card : player.cards)
        if (isBareQueen(card)) bareQueens.push_back(card);
    return bareQueens;
}

std::optional<std::vector<Card>> Game_Trix::shouldRedealTrix(const TrixPlayer& player) const {
    const auto isTwo = [](const Card& card) {
        return card.Rank == CardRank::Num2 && card.Suit != CardSuit::Jokers;
    };
    // Three twos in one hand are enough; with two or fewer nothing is listed.
    if (std::count_if(player.cards.begin(), player.cards.end(), isTwo) < 3) return std::nullopt;
    std::vector<Card> twos;
    for (const Card& card : player.cards)
        if (isTwo(card)) twos.push_back(card);
    return twos;
}

RedealCriteria Game_Trix::getRedealCriteria(const std::vector<Domains>& domains) const {
    RedealCriteria criteria;
    const bool king = Contains(domains, Domains::King);
    const bool queens = Contains(domains, Domains::Queens);
    const bool trix = Contains(domains, Domains::Trix);
    // The three hand checks belong to King, Queens and Trix; with only Diamonds or Eats left there
    // is nothing to look for.
    if (!king && !queens && !trix) return criteria;
    for (TrixPlayer* player : players()) {
        // Collects one seat's reasons by contract, since a hand can meet several at once. A seat
        // without a reason is not entered, which lets RedealSilently decide by testing whether the
        // result is empty.
        OrderedMap<Domains, std::vector<Card>> reasons;
        if (king)
            if (auto cards = shouldRedealKing(*player)) reasons.insert(Domains::King, std::move(*cards));
        if (queens)
            if (auto cards = shouldRedealQueens(*player)) reasons.insert(Domains::Queens, std::move(*cards));
        if (trix)
            if (auto cards = shouldRedealTrix(*player)) reasons.insert(Domains::Trix, std::move(*cards));
        if (!reasons.empty()) criteria.insert(player, std::move(reasons));
    }
    return criteria;
}

// ---- Contract choice ----

Errors Game_Trix::StartDomainSelectionRound() {
    if (stage != GameStates::Idle) return Errors::StageInvalid;
    SetGameState(GameStates::DomainSelection);
    // An empty list means that no choice has been made. If the last deal's contracts stayed,
    // SetDomainsInternally would answer SelectedPreviusly and the round could be closed without a
    // choice.
    kingdom.currentDomains.clear();
    return Errors::NoErrors;
}

DomainSelector Game_Trix::GetDomainSelector() const {
    return DomainSelector(options, kingdom.remainingDomains);
}

Errors Game_Trix::SetDomainsInternally(const DomainSelector& selector) {
    const std::vector<Domains>& selected = selector.selectedDomains;
    if (selected.empty()) return Errors::InvalidDomainSelection;
    // Under forced complex play a choice without Trix must name all four other contracts, so King
    // with Queens, a size of 2, is refused. Keeping Trix apart from the others is left to the
    // selector's AddDomain.
    if (options.isForceComplexEnabled && !Contains(selected, Domains::Trix) && selected.size() != 4)
        return Errors::InvalidDomainSelection;
    // Tested before UpdateDomains, so a second choice in the same round cannot replace the first.
    if (!kingdom.currentDomains.empty()) return Errors::SelectedPreviusly;
    kingdom.UpdateDomains(selected);
    return Errors::NoErrors;
}

Errors Game_Trix::EndDomainSelectionRound() {
    if (stage != GameStates::DomainSelection) return Errors::StageInvalid;
    if (kingdom.currentDomains.empty()) return Errors::StageNotOver;
    // Prepares each seat's scores for the deal. It has to run before play, because the scoring
    // steps append to the last score rather than starting one.
    AddPostEndDomainScores();
    SetGameState(GameStates::Idle);
    return Errors::NoErrors;
}

void Game_Trix::AddPostEndDomainScores() {
    for (TrixPlayer* player : players()) {
        if (options.isFastTrixEnabled) {
            player->scores.AddProcessedScore(0, ScoreDetails::RoundScore);
            player->scores.setDomains(kingdom.currentDomainMultipliers);
        } else {
            if (kingdom.King == nullptr) throw std::logic_error("the kingdom has no king");
            player->scores.OpenRound(*kingdom.King, kingdom.currentDomainMultipliers);
        }
    }
}

// ---- Declaring round ----

Errors Game_Trix::StartDeclaringRound() {
    if (!options.isDeclaringEnabled) return Errors::OptionNotEnabled;
    if (stage != GameStates::Idle) return Errors::StageInvalid;
    SetGameState(GameStates::Declaring);
    for (TrixPlayer* player : players()) {
        player->checkForQsAndK();
        // IsDeclaringRoundEnded takes any value here as this round's answer. Left over from the
        // last deal, it would end the round at once, and Declare would return DeclaredPreviusly.
        player->declares.reset();
    }
    return Errors::NoErrors;
}

Errors Game_Trix::ApplyDeclare(const DeclarePair& pair) {
    if (stage != GameStates::Declaring) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    // The first switch deals with the forms that need no target. `Nothing` is accepted and raises
    // no flag, and the super forms break out to the target check below.
    switch (pair.declare) {
        case Declares::Nothing:
            return Errors::NoErrors;
        case Declares::NormalHQ:
            hqDeclared = true;
            return Errors::NoErrors;
        case Declares::NormalSQ:
            sqDeclared = true;
            return Errors::NoErrors;
        case Declares::NormalCQ:
            cqDeclared = true;
            return Errors::NoErrors;
        case Declares::NormalDQ:
            dqDeclared = true;
            return Errors::NoErrors;
        case Declares::NormalK:
            kDeclared = true;
            return Errors::NoErrors;
        case Declares::SuperHQ:
        case Declares::SuperSQ:
        case Declares::SuperCQ:
        case Declares::SuperDQ:
        case Declares::SuperK:
            break;
        default:
            return Errors::InvalidDeclaringType;
    }
    // A super declaration from received data may lack its target; nothing can be aimed then.
    if (pair.targetPlayer == nullptr) return Errors::SuperDiclaresNeedATargetPlayer;
    // Only the five super declarations get this far, so the default branch stands for SuperK.
    switch (pair.declare) {
        case Declares::SuperHQ:
            hqDeclared = true;
            break;
        case Declares::SuperSQ:
            sqDeclared = true;
            break;
        case Declares::SuperCQ:
            cqDeclared = true;
            break;
        case Declares::SuperDQ:
            dqDeclared = true;
            break;
        default:
            kDeclared = true;
            break;
    }
    // ScoreDeclarableCard looks in this list to learn whether the taker of a card was the seat
    // aimed at.
    pair.targetPlayer->superDeclaresToMe.push_back(pair.declare);
    return Errors::NoErrors;
}

Errors Game_Trix::Declare(const DeclareParams& declareParams) {
    if (stage != GameStates::Declaring) return Errors::StageInvalid;
    TrixPlayer* declarer = declareParams.declarer;
    // Seats of another game (or none) are a programming error; checked before anything changes.
    IndexOf(declarer);
    for (const DeclarePair& pair : declareParams.declares)
        if (pair.targetPlayer != nullptr) IndexOf(pair.targetPlayer);
    if (declarer->declares.has_value()) return Errors::DeclaredPreviusly;
    // Declarations from a save or a peer bypass AddDeclare, and a refused one must leave the seat
    // free to declare again: every entry is checked before anything is stored or applied.
    for (const DeclarePair& pair : declareParams.declares) {
        // A `Nothing` entry is a pass, so it is not tested for a held card or a target.
        if (pair.declare == Declares::Nothing) continue;
        if (static_cast<uint8_t>(pair.declare) > 10) return Errors::InvalidDeclaringType;
        // The form is tested against the cards held when the deal began, for normal and super
        // declarations alike.
        if (!declarer->HeldAtDealStart(pair.declare)) return Errors::PlayerDoesNotHaveCard;
        if (!DeclareParams::isSuperDeclare(pair.declare)) {
            if (pair.targetPlayer != nullptr) return Errors::AtargetPlayerIsOnlyValidForSuperDiclares;
            continue;
        }
        if (!options.isSuperDeclareEnabled) return Errors::OptionNotEnabled;
        if (pair.targetPlayer == nullptr) return Errors::SuperDiclaresNeedATargetPlayer;
        if (pair.targetPlayer == declarer) return Errors::CannotSuperDeclareToMySelf;
    }
    // The seat stores its own copy and `applied` refers to that copy. Declarations added by force
    // below thus enter the seat's record, where the scoring finds them, and leave the caller's
    // argument unchanged.
    declarer->declares = declareParams;
    DeclareParams& applied = *declarer->declares;
    {
        InternalCall call(*this);
        for (const DeclarePair& pair : applied.declares) {
            Errors error = ApplyDeclare(pair);
            if (error != Errors::NoErrors) return error;
        }
    }
    if (options.isForceDeclareEnabled) {
        auto declaredEither = [&](const DeclarableCard& x) {
            return applied.DidDeclare(x.normal) || applied.DidDeclare(x.super);
        };
        if (HasDomain(Domains::Queens)) {
            // `holds`, `flags` and QueenCards are read with the same index, so all three must keep
            // the order hearts, spades, clubs, diamonds. A different order in one of them would
            // raise the flag of the wrong queen.
            const bool holds[] = {declarer->haveHQ, declarer->haveSQ, declarer->haveCQ, declarer->haveDQ};
            bool* flags[] = {&hqDeclared, &sqDeclared, &cqDeclared, &dqDeclared};
            for (size_t i = 0; i < 4; ++i) {
                if (!holds[i] || declaredEither(QueenCards[i])) continue;
                // The flag follows an accepted AddDeclare only. Raised without an entry, it would
                // make the card score as doubled while WhoDeclared finds nobody to receive the
                // reduction.
                if (applied.AddDeclare(QueenCards[i].normal) == Errors::NoErrors) *flags[i] = true;
            }
        }
        if (HasDomain(Domains::King) && declarer->haveK && !declaredEither(KingCard)) {
            if (applied.AddDeclare(Declares::NormalK) == Errors::NoErrors) kDeclared = true;
        }
    }
    applied.isDone = true;
    return Errors::NoErrors;
}

// What counts is that `declares` has a value, even one without entries. A seat that wants to
// declare nothing must therefore still go through Declare, or the round stays open.
bool Game_Trix::IsDeclaringRoundEnded() const {
    return std::all_of(players().begin(), players().end(),
                       [](const TrixPlayer* p) { return p->declares.has_value(); });
}

Errors Game_Trix::EndDeclaringRound() {
    if (stage != GameStates::Declaring) return Errors::StageInvalid;
    if (!IsDeclaringRoundEnded()) return Errors::StageNotOver;
    SetGameState(GameStates::Idle);
    return Errors::NoErrors;
}

// ---- Playing stage ----

Errors Game_Trix::StartPlayingStage() {
    if (stage != GameStates::Idle) return Errors::StageInvalid;
    SetGameState(GameStates::FirstPlay);
    // NewEat adds one before the trick is played, so the first trick has number 0.
    trickNumber = -1;
    return Errors::NoErrors;
}

Errors Game_Trix::NewGatta() {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (isTrixGame()) return Errors::InvalidInCurrentDomain;
    // The king leads the first trick and the taker of the trick just finished leads the next. This
    // must be read before NewEat, which empties currentTrick.
    LegacyPlayer* leader = stage == GameStates::FirstPlay ? kingdom.King : currentTrick.GetEatingPlayer();
    if (leader == nullptr) throw std::logic_error("NewGatta: nobody can lead");
    playerRoundStarter = leader;
    playerActive = leader;
    InternalCall call(*this);
    return NewEat();
}

Errors Game_Trix::NewEat() {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    // SetCurrentEat(Eat()) with the lists of the trick before last reused for the new one.
    std::swap(previousTrick, currentTrick);
    // After the swap currentTrick holds the trick before last, which is emptied here; the trick
    // just finished stays readable as previousTrick.
    currentTrick.Dispose();
    ++trickNumber;
    return Errors::NoErrors;
}

Errors Game_Trix::NewPile() {
    if (stage != GameStates::FirstPlay) return Errors::StageInvalid;
    if (!isTrixGame()) return Errors::InvalidInCurrentDomain;
    // The Trix contract leaves FirstPlay as soon as its layout opens, while trick play leaves it
    // in EndGatta. A second NewPile in the same deal therefore returns StageInvalid.
    SetGameState(GameStates::Playing);
    // A layout a deal: the one of the last Trix contract lends its lists' room.
    if (currentPile)
        currentPile->Reset(options.numPlayers, options.isFinishOnJackEnabled);
    else
        currentPile.emplace(options.numPlayers, options.isFinishOnJackEnabled);
    playerActive = kingdom.King;
    return Errors::NoErrors;
}

// Gathers the state the seat's own rules need. In the Trix contract that is the layout, and
// without an open layout nothing is playable. Otherwise it is the led suit, NotSet before the
// first card, with the first-trick and broken-diamonds flags and the contracts in play.
CardBundle Game_Trix::PlayableCards(const TrixPlayer& player) const {
    if (isTrixGame()) {
        if (!currentPile) return CardBundle();
        return player.GetPlayableCards(*currentPile, options.trixSuitStarter);
    }
    return player.GetPlayableCards(currentTrick.eatSuit, stage == GameStates::FirstPlay, areDiamondsBroken,
                                   options, kingdom.currentDomains);
}

// Writes the same answer into the caller's bundle. Without a layout the bundle is cleared, so that
// cards from an earlier question do not pass for playable ones.
void Game_Trix::PlayableCards(const TrixPlayer& player, CardBundle& playable) const {
    if (isTrixGame()) {
        if (currentPile)
            player.GetPlayableCards(*currentPile, options.trixSuitStarter, playable);
        else
            playable.clear();
        return;
    }
    player.GetPlayableCards(currentTrick.eatSuit, stage == GameStates::FirstPlay, areDiamondsBroken, options,
                            kingdom.currentDomains, playable);
}

std::optional<uint64_t> Game_Trix::PlayablePlaces(const TrixPlayer& player) const {
    if (isTrixGame()) {
        // No layout yields a set with no places, 0, and not an empty optional, so a caller must
        // keep the two answers apart.
        if (!currentPile) return uint64_t{0};
        return player.PlayablePlaces(*currentPile, options.trixSuitStarter);
    }
    return player.PlayablePlaces(currentTrick.eatSuit, stage == GameStates::FirstPlay, areDiamondsBroken,
                                 options, kingdom.currentDomains);
}

std::optional<Card> Game_Trix::FirstPlayableCard(const TrixPlayer& player) const {
    if (isTrixGame()) {
        if (!currentPile) return std::nullopt;
        return player.ForcePlayCard(*currentPile, options.trixSuitStarter);
    }
    return player.FirstPlayableCard(currentTrick.eatSuit, stage == GameStates::FirstPlay, areDiamondsBroken,
                                    options, kingdom.currentDomains);
}

std::vector<int32_t> Game_Trix::PlayableCardIndexes(const TrixPlayer& player) const {
    if (isTrixGame()) {
        if (!currentPile) return {};
        return player.GetPlayableCardIndexes(*currentPile, options.trixSuitStarter);
    }
    return player.GetPlayableCardIndexes(currentTrick.eatSuit, stage == GameStates::FirstPlay,
                                         areDiamondsBroken, options, kingdom.currentDomains);
}

std::optional<Card> Game_Trix::GetForcePlayCard() const {
    TrixPlayer* active = ActiveTrixPlayer();
    if (active == nullptr) throw std::logic_error("GetForcePlayCard: no active seat");
    return FirstPlayableCard(*active);
}

std::optional<Card> Game_Trix::PlayerActiveForcePlayWithAI(bool) const {
    return GetForcePlayCard();
}

Errors Game_Trix::PlayCard(const std::optional<Card>& card) {
    if (!IsPlayingState()) return Errors::StageInvalid;
    // An empty card is accepted and leaves the game as it is, so NoErrors alone does not show that
    // a card was played.
    if (!card) return Errors::NoErrors;
    TrixPlayer* active = ActiveTrixPlayer();
    if (active == nullptr) throw std::logic_error("PlayCard: no active seat");
    return PlayActiveSeatCard(*active, *card);
}

Errors Game_Trix::PlayActiveSeatCard(TrixPlayer& active, const Card& card) {
    const bool trix = isTrixGame();
    // Tested before PlayHeldCard, so that a missing layout throws while the seat still has its
    // card and the counters are untouched.
    if (trix && !currentPile) throw std::logic_error("PlayCard: the Trix layout is not open");
    active.PlayHeldCard(card);  // throws, changing nothing, for a card the seat does not hold
    // The three counters follow the scoring cards as they are played, whoever takes them;
    // IsPlayingStageEnded uses them to end trick play early. The queen of diamonds counts twice,
    // in numQ and in numDiamond.
    if (card.Rank == CardRank::Queen) ++numQ;
    if (card.Suit == CardSuit::Diamonds) {
        areDiamondsBroken = true;
        ++numDiamond;
    }
    if (card == KingOfHearts) ++numK;
    if (trix) {
        // Asked after PlayHeldCard, so the card just played no longer counts as held. The layout
        // gets the card next, and updateTrixScore comes last because it reads the seat's place
        // from the layout.
        const bool isDone = !active.HasUnplayedCards();
        currentPile->addCard(&active, card, isDone);
        if (isDone) {
            InternalCall call(*this);
            return updateTrixScore(active);
        }
        return Errors::NoErrors;
    }
    // The turn is not moved here. For the last card of a trick EndGatta needs this seat still
    // active, since IsRoundEnded tests whether the next seat is the one that led.
    currentTrick.AddCardToEat(card, playerActive);
    return Errors::NoErrors;
}

Errors Game_Trix::EndGatta() {
    if (stage == GameStates::FirstPlay)
        SetGameState(GameStates::Playing);
    else if (stage != GameStates::Playing)
        return Errors::StageInvalid;
    if (isTrixGame()) return Errors::InvalidInCurrentDomain;
    if (!IsRoundEnded()) return Errors::RoundNotEnded;
    InternalCall call(*this);
    // The trick is copied to the taker's list, then scored from currentTrick. That trick stays in
    // place afterwards because NewGatta asks it who leads next.
    Errors error = MoveEatToPlayer();
    if (error != Errors::NoErrors) return error;
    return UpdateEatScore();
}

// More than a question in the Trix contract: when a single seat is left without a place, the call
// gives it that place and books its score. In trick play it only reads counters and hands.
bool Game_Trix::IsPlayingStageEnded() {
    if (isTrixGame()) {
        if (!currentPile) return false;
        const int32_t unplaced = currentPile->CountUnplaced();
        // Once every seat has its place the layout stays over (asking again must not reopen it).
        if (unplaced == 0) return true;
        if (unplaced != 1) return false;
        // Exactly one entry is still `init` at this point, so the search finds it, and its
        // position is the seat number.
        auto last = std::find(currentPile->playerResults.begin(), currentPile->playerResults.end(),
                              TrixPlayerResult::init);
        const auto seat = static_cast<int32_t>(last - currentPile->playerResults.begin());
        currentPile->addResultForPlayer(seat);
        InternalCall call(*this);
        // EndPlayingStage asks only in the playing stage, where the score step cannot refuse.
        if (updateTrixScore(*players().at(static_cast<size_t>(seat))) != Errors::NoErrors)
            throw std::logic_error("the last seat of the layout could not be scored");
        return true;
    }
    // With Eats in play each trick scores, so play goes on until the hands are empty. Otherwise it
    // can stop once the scoring cards of the chosen contracts are out: one king of hearts, four
    // queens, thirteen diamonds. King with Queens needs both counts to be full.
    if (HasDomain(Domains::Eats))
        return std::none_of(players().begin(), players().end(),
                            [](const TrixPlayer* p) { return p->HasUnplayedCards(); });
    if (HasDomain(Domains::King) && numK != 1) return false;
    if (HasDomain(Domains::Queens) && numQ != 4) return false;
    if (HasDomain(Domains::Diamonds) && numDiamond != 13) return false;
    return true;
}

Errors Game_Trix::EndPlayingStage() {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (!IsPlayingStageEnded()) return Errors::StageNotOver;
    Errors error;
    {
        InternalCall call(*this);
        // Must come before the change to Idle, because UpdateDeck accepts only a playing stage.
        error = UpdateDeck();
    }
    if (error != Errors::NoErrors) return error;
    SetGameState(GameStates::Idle);
    return Errors::NoErrors;
}

bool Game_Trix::AreEatsLeft() const {
    return std::any_of(playersEats.begin(), playersEats.end(),
                       [](const std::vector<Eat>& e) { return !e.empty(); });
}

Errors Game_Trix::MoveEatToPlayer() {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    // Found before any list is touched: GetEatingPlayer and the seat search can throw, and
    // playersEats then stays as it was.
    const size_t taker = IndexOf(currentTrick.GetEatingPlayer());
    std::vector<Eat>& taken = playersEats.at(taker);
    if (spentTricks.empty()) {
        taken.push_back(currentTrick);
    } else {
        taken.push_back(std::move(spentTricks.back()));
        spentTricks.pop_back();
        // A copy, since currentTrick is still needed for scoring and for the next lead. Assigning
        // over a spent trick lets its lists' storage be used again where a fresh copy would
        // allocate.
        taken.back() = currentTrick;
    }
    return Errors::NoErrors;
}

Errors Game_Trix::UpdateEatScore() {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    if (isTrixGame()) return Errors::InvalidInCurrentDomain;
    getEatScore(currentTrick, trickScoresBySeat, trickScoreOrder);
    // Only seats listed in trickScoreOrder receive something from this trick, the taker last.
    // Going through the maps instead would append empty results to the other seats.
    for (size_t seat : trickScoreOrder) players()[seat]->scores.AppendToLastScore(trickScoresBySeat[seat]);
    return Errors::NoErrors;
}

Errors Game_Trix::UpdateDeck() {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    // The Trix contract moves no cards into tricks, so the deck is only mixed. After trick play it
    // is rebuilt from the tricks taken plus the cards still in hand, which remain when play ended
    // early.
    if (isTrixGame()) {
        deck.Randomize();
        return Errors::NoErrors;
    }
    // Each seat's CardsActuallyInHand, into lists kept from deal to deal.
    unplayedHands.resize(players().size());
    for (size_t seat = 0; seat < players().size(); ++seat) {
        CardBundle& unplayed = unplayedHands[seat];
        unplayed.clear();
        players()[seat]->ForEachCardInHand([&](const Card& card) { unplayed.push_back(card); });
    }
    // spentTricks is passed along so that used tricks can come back to MoveEatToPlayer in the next
    // deal.
    deck.RebuildFromEats(playersEats, unplayedHands, &spentTricks);
    return Errors::NoErrors;
}

// ---- Scoring ----

EatScores Game_Trix::getEatScore(const Eat& eat) const {
    std::vector<ScoreDetailMap> bySeat;
    std::vector<size_t> order;
    getEatScore(eat, bySeat, order);
    EatScores scores;
    // Each listed seat's map is moved out once, and the insertions follow `order`, which puts the
    // taker at the end.
    for (size_t seat : order) scores.insert(players()[seat], std::move(bySeat[seat]));
    return scores;
}

void Game_Trix::getEatScore(const Eat& eat, std::vector<ScoreDetailMap>& bySeat,
                            std::vector<size_t>& order) const {
    // An empty trick has no taker, so GetEatingPlayer throws before the caller's maps are cleared.
    EatScoreSheet sheet(*this, AsTrixPlayer(eat.GetEatingPlayer()), bySeat, order);
    if (HasDomain(Domains::Eats)) {
        sheet.AddToTaker(ScoreDetails::Eats, DomainMultiplier(Domains::Eats) * options.eatScore);
        // Counts go in through NoteForTaker, because AddToTaker would add the 1 to the round score
        // as well.
        sheet.NoteForTaker(ScoreDetails::EatsCount, 1);
    }
    if (HasDomain(Domains::Diamonds)) {
        const auto n = static_cast<int32_t>(std::count_if(
            eat.cards.begin(), eat.cards.end(), [](const Card& c) { return c.Suit == CardSuit::Diamonds; }));
        if (n > 0) {
            // Three diamonds at -10 each with a multiplier of 2 give 3 * -10 * 2 = -60, while
            // DiamondsCount records 3 without touching the sum.
            sheet.AddToTaker(ScoreDetails::Diamonds,
                             n * options.DiamondScore * DomainMultiplier(Domains::Diamonds));
            sheet.NoteForTaker(ScoreDetails::DiamondsCount, n);
        }
    }
    // The king of hearts, then the queens in their scoring order.
    if (HasDomain(Domains::King))
        ScoreIfTaken(*this, eat, KingCard, DomainMultiplier(Domains::King) * options.kingScore, sheet);
    // Most tricks hold no queen: one look at the ranks spares the four searches.
    const auto isQueen = [](const Card& c) { return c.Rank == CardRank::Queen; };
    if (HasDomain(Domains::Queens) && std::any_of(eat.cards.begin(), eat.cards.end(), isQueen)) {
        // The contract's multiplier is already part of `base`, so declared values and reductions
        // grow with it: a score of -25 at multiplier 2 is -50, and doubling by declaration makes
        // it -100.
        const int32_t base = DomainMultiplier(Domains::Queens) * options.queensScore;
        for (const DeclarableCard& queen : QueenCards) ScoreIfTaken(*this, eat, queen, base, sheet);
    }
    sheet.Finish();
}

Errors Game_Trix::updateTrixScore(TrixPlayer& player) {
    if (!IsPlayingState()) return Errors::StageInvalid;
    if (!internalCalling) return Errors::InternalMethodCalled;
    if (!isTrixGame()) return Errors::InvalidInCurrentDomain;
    if (!currentPile) throw std::logic_error("updateTrixScore: the Trix layout is not open");
    // The layout tells which of two score sets applies, one for an ending on a jack and one for
    // the usual ending. Keys and values must come from the same set.
    const bool jack = currentPile->isEndOnJack();
    ScoreDetails key = ScoreDetails::Unknown;
    int32_t value = 0;
    // The seat's place must be on the layout before this runs: PlayActiveSeatCard adds the card
    // first, and IsPlayingStageEnded adds the last place first.
    switch (currentPile->playerResults.at(IndexOf(&player))) {
        case TrixPlayerResult::First:
            key = jack ? ScoreDetails::Trix1stJack : ScoreDetails::Trix1st;
            value = jack ? options.trixFirstJackScore : options.trixFirstScore;
            break;
        case TrixPlayerResult::Second:
            key = jack ? ScoreDetails::Trix2ndJack : ScoreDetails::Trix2nd;
            value = jack ? options.trixSecondJackScore : options.trixSecondScore;
            break;
        case TrixPlayerResult::Third:
            key = jack ? ScoreDetails::Trix3rdJack : ScoreDetails::Trix3rd;
            value = jack ? options.trixThirdJackScore : options.trixThirdScore;
            break;
        case TrixPlayerResult::Last:
            key = jack ? ScoreDetails::Trix4thJack : ScoreDetails::Trix4th;
            value = jack ? options.trixLastJackScore : options.trixLastScore;
            break;
        default:
            break;
    }
    if (options.isFastTrixEnabled) value *= DomainMultiplier(Domains::Trix);
    // The place's score is at the same time the whole addition to the round, so one value goes in
    // under both keys. A first place worth 200 with a fast Trix multiplier of 2 adds 400 to each.
    player.scores.AppendToLastScore(ScoreDetailMap{{key, value}, {ScoreDetails::RoundScore, value}});
    return Errors::NoErrors;
}

// ---- Queries ----

TrixPlayer* Game_Trix::FindBest(bool lowerWins) const {
    if (players().empty()) return nullptr;
    TrixPlayer* best = players().front();
    for (TrixPlayer* player : players()) {
        const int32_t score = player->scores.GetLastScore();
        const int32_t bestScore = best->scores.GetLastScore();
        // The comparison is strict, so the seat that comes first keeps a tie: scores of 40, 10 and
        // 10 with lowerWins set give the second seat.
        if (lowerWins ? score < bestScore : score > bestScore) best = player;
    }
    return best;
}

TrixPlayer* Game_Trix::GetWinningPlayer() const {
    return FindBest(options.winCondition == WinnerScore::lowScore);
}

TrixPlayer* Game_Trix::GetLosingPlayer() const {
    // The loser is the best seat under the opposite condition. When all scores are equal, winner
    // and loser are both the first seat.
    return FindBest(options.winCondition != WinnerScore::lowScore);
}

int32_t Game_Trix::GetWinningPlayerIndex() const {
    TrixPlayer* p = GetWinningPlayer();
    // -1 stands for a game without seats, the one case in which FindBest returns nullptr.
    return p == nullptr ? -1 : static_cast<int32_t>(IndexOf(p));
}

int32_t Game_Trix::GetLosingPlayerIndex() const {
    TrixPlayer* p = GetLosingPlayer();
    return p == nullptr ? -1 : static_cast<int32_t>(IndexOf(p));
}

// Compares the pointer itself, not what it refers to. The first seat that matches is returned, so
// a null argument finds the first seat whose data is null.
TrixPlayer* Game_Trix::FindPlayerWithData(const void* playerData) const {
    auto it = std::find_if(players().begin(), players().end(),
                           [&](const TrixPlayer* p) { return p->data == playerData; });
    return it == players().end() ? nullptr : *it;
}

}  // namespace oudiro
