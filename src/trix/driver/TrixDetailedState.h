#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cards/Card.h"
#include "cards/Player.h"
#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"
#include "trix/rules/DeclareParamsData.h"
#include "trix/rules/Domains.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayerScores.h"

namespace oudiro {

class DeclareParams;

// The resumable snapshot of a running game that the game driver keeps current, for a host to
// send to a late joiner. A snapshot made on its own holds its own options and four empty score
// sheets; the driver makes the snapshot share its options object and each seat's own score sheet
// instead (Share…), so the sheets never need copying. Movable, not copyable: it refers to what
// it shares.
//
//   TrixDetailedState state;
//   state.ShareOptions(game.options);
//   state.playerStates[0].ShareScores(seat0.scores);
class TrixDetailedState {
public:
    static constexpr int32_t NumSeats = 4;
    static constexpr int32_t CardsInFullHand = 13;

    class PlayerState {
    public:
        int32_t numCardsInHand = CardsInFullHand;

        TrixPlayerScores& scores() const { return *sharedScores; }
        void ShareScores(TrixPlayerScores& sheet) { sharedScores = &sheet; }

    private:
        std::unique_ptr<TrixPlayerScores> ownScores = std::make_unique<TrixPlayerScores>();
        TrixPlayerScores* sharedScores = ownScores.get();
    };

    TrixDetailedState();
    TrixDetailedState(TrixDetailedState&&) = default;
    TrixDetailedState& operator=(TrixDetailedState&&) = default;

    TrixOptions& gameOptions() const { return *sharedOptions; }
    void ShareOptions(TrixOptions& options) { sharedOptions = &options; }

    // -1 until the first contract choice opens.
    int32_t kingPlayerIndex = -1;
    std::vector<Domains> currentDomains;
    std::vector<DeclareParamsData> declares;
    std::array<PlayerState, NumSeats> playerStates;
    DomainMultiplierMap domainMultipliers;
    // (seat, card) of the trick in play, or of the whole Trix layout.
    std::vector<std::pair<int32_t, Card>> playedCards;

    // The seat's hand count drops by one and (seat, card) joins playedCards. Inline: once a card.
    void AddPlayedCard(const Card& card, const Player& player) {
        const int32_t seat = player.seatingIndex;
        // Only the driver's own seats come here; a seat outside the table is recorded without a count.
        if (seat >= 0 && seat < NumSeats) --playerStates[static_cast<size_t>(seat)].numCardsInHand;
        playedCards.emplace_back(seat, card);
    }
    // The seat's applied declarations join `declares`, in a record of an earlier deal where one
    // is spare (its lists keep their room).
    void AddDeclare(const DeclareParams& applied);
    void ResetTrick() { playedCards.clear(); }
    void ResetDomains() {
        domainMultipliers.clear();
        currentDomains.clear();
    }
    // Contracts, declarations and played cards cleared, every hand count back to 13; the king and
    // the score sheets stay.
    void ResetRound();

    // The wire form a late joiner receives: [int16 king][uint8 m, m x (uint8 Domains, int16 multiplier)]
    // [uint8 n, n x uint8 Domains][uint8 d, d x declarations][4 x (uint8 cards in hand, score sheet)]
    // [int16 p, p x (uint8 seat, int16 card)][five option switches].
    void Serialize(ISignalWriter& writer) const;
    // Reads into a fresh snapshot of its own (own options with defaults, four own sheets) that then
    // replaces this one. Seats, contracts and counts are checked before anything is kept.
    void Deserialize(ISignalReader& reader);

private:
    // The records `declares` held in earlier deals, kept for the room of their lists.
    std::vector<DeclareParamsData> spareDeclares;
    std::unique_ptr<TrixOptions> ownOptions = std::make_unique<TrixOptions>();
    TrixOptions* sharedOptions = ownOptions.get();
};

}  // namespace oudiro
