#pragma once

#include <optional>

#include "cards/Card.h"
#include "trix/rules/DeclareParams.h"

namespace oudiro {

class DomainSelector;
class TrixGameCore;
class TrixOptions;
class TrixPlayer;

// The legacy computer player as the game driver calls it: one object that answers for every seat
// of a game whose options ask for it (`useLegacyAI`). The legacy computer-player library
// implements it (as TrixAIController); the factory makes it over the game's four seats.
class ILegacyAIController {
public:
    virtual ~ILegacyAIController() = default;

    // Adds the king's contract or contracts to the selector.
    virtual void getAIDomain(DomainSelector& theSelector, TrixPlayer& thePlayer,
                             const TrixOptions& theOptions) = 0;
    // The seat's declarations.
    virtual DeclareParams getAIDeclare(TrixPlayer& thePlayer, const TrixOptions& theOptions,
                                       TrixGameCore* game) = 0;
    // The card to play; asked only when the seat has at least one playable card.
    virtual std::optional<Card> getAICard(TrixPlayer& player, TrixGameCore* game) = 0;
};

}  // namespace oudiro
