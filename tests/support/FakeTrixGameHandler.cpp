/*
 * Stands in for a running game in two directions: the Raise methods fire events at the table,
 * mostly after setting the state it will read, and the table's moves come back through Record as
 * copies. No move advances the game by itself, so the test raises the next turn.
 */
#include "support/FakeTrixGameHandler.h"

#include <utility>

#include "cards/CardBundle.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"

namespace oudiro {

FakeTrixGameHandler::FakeTrixGameHandler() {
    for (size_t i = 0; i < seats.size(); ++i) {
        seats[i] = TrixPlayer::CreatePlayer("", PlayerType::Computer);
        seats[i]->seatingIndex = static_cast<int32_t>(i);
        seats[i]->name = "Seat" + std::to_string(i);
    }
    // Needs a second loop because seat 0 points at seat 3, which must exist first: (0 + 3) % 4 =
    // 3, and (1 + 3) % 4 = 0.
    for (size_t i = 0; i < seats.size(); ++i) seats[i]->previous = seats[(i + 3) % 4].get();
    kingdom.King = seats[0].get();
}

FakeTrixGameHandler::~FakeTrixGameHandler() = default;

std::vector<TrixPlayer*> FakeTrixGameHandler::Players() const {
    std::vector<TrixPlayer*> out;
    for (const auto& s : seats) out.push_back(s.get());
    return out;
}

std::vector<FakeTrixGameHandler::Move> FakeTrixGameHandler::MovesOf(MoveKind kind) const {
    std::vector<Move> out;
    for (const Move& m : moves)
        if (m.kind == kind) out.push_back(m);
    return out;
}

void FakeTrixGameHandler::Record(Move move) {
    // Stored before the hook runs, so a move the hook refuses by throwing is still in the list.
    moves.push_back(std::move(move));
    if (onMove) onMove(moves.back());
}

void FakeTrixGameHandler::SetDomains(const DomainSelector& selector, PlaySource source) {
    Move m;
    m.kind = MoveKind::SetDomains;
    m.source = source;
    m.domains = selector.selectedDomains;
    Record(std::move(m));
}

void FakeTrixGameHandler::Declare(const DeclareParams& dp, PlaySource source) {
    Move m;
    m.kind = MoveKind::Declare;
    m.source = source;
    m.declarer = dp.declarer;
    // Keeps just the declaration of each pair.
    for (const DeclarePair& p : dp.declares) m.declares.push_back(p.declare);
    Record(std::move(m));
}

void FakeTrixGameHandler::PlayCard(const std::optional<Card>& card, PlaySource source) {
    Move m;
    m.kind = MoveKind::PlayCard;
    m.source = source;
    m.card = card;
    Record(std::move(m));
}

void FakeTrixGameHandler::DestroyGame() {
    // Set first, so it holds even if the hook throws.
    destroyed = true;
    Move m;
    m.kind = MoveKind::DestroyGame;
    Record(std::move(m));
}

void FakeTrixGameHandler::RaisePlayerWillPlay(int seat, const std::vector<Card>& playable) {
    state = GameStates::Playing;
    // A seat outside 0..3 throws std::out_of_range, -1 included, since it becomes a huge size_t.
    activePlayer = Seat(seat);
    const CardBundle bundle(playable);
    playerWillPlay.Invoke(activePlayer, bundle);
}

void FakeTrixGameHandler::RaisePlayerDidPlay(int seat, const Card& card, PlaySource source) {
    // Leaves state, active player and the seat's cards as they are; the test changes them itself.
    playerDidPlay.Invoke(Seat(seat), card, source);
}

void FakeTrixGameHandler::RaisePlayerWillSelectDomains(int seat) {
    state = GameStates::DomainSelection;
    kingdom.King = Seat(seat);
    // Built from the current options and remaining contracts, so a test narrows the choice by
    // editing those before the call.
    DomainSelector selector(options, kingdom.remainingDomains);
    playerWillSelectDomains.Invoke(Seat(seat), selector);
}

void FakeTrixGameHandler::RaiseStartDealing(int dealer) {
    state = GameStates::Dealing;
    startDealing.Invoke(Seat(dealer));
}

}  // namespace oudiro
