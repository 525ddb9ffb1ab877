#pragma once

#include <vector>

#include "cards/Card.h"
#include "cards/CardBundle.h"
#include "cards/PlaySource.h"
#include "engine/Event.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Domains.h"
#include "trix/rules/Eat.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {

class TrixPlayer;

// The 21 events of one Trix game that a table follows, the same whether the game runs here
// (TrixGameCore) or on the server (the online match mirror). Each accessor returns the event
// itself: Add a handler and keep the subscription token (or a ScopedSubscription) to remove it.
// Handlers run synchronously, in the order they were added, inside the step that raises the
// event, and may call the game's operations from there; adding and removing handlers during a
// game is allowed.
//
//   ScopedSubscription s = game.OnPlayerDidPlay().Add([](TrixPlayer* who, const Card& card, PlaySource) { ...
//   });
//
// Arguments passed by reference are valid for the call only; copy what you keep.
class ITrixEventHandler {
public:
    virtual ~ITrixEventHandler() = default;

    // A seat was given to a person.
    virtual Event<TrixPlayer*>& OnPlayerDidSitIn() = 0;
    // A person's seat went back to a computer character.
    virtual Event<TrixPlayer*>& OnPlayerDidSitOut() = 0;
    // A computer seat got a new character.
    virtual Event<TrixPlayer*>& OnComputerCharacterChanged() = 0;
    virtual Event<>& OnGameWillStart() = 0;
    // The cards are dealt; the argument is the dealer.
    virtual Event<TrixPlayer*>& OnStartDealing() = 0;
    // The contract choice voids the deal: per player, per contract, the cards that justify it.
    virtual Event<const RedealCriteria&>& OnGameWillRedeal() = 0;
    // Before a team game's Trix contract: the players holding twos.
    virtual Event<const std::vector<TrixTwoHolder>&>& OnPlayersRevealedTwos() = 0;
    // The king is to choose; the selector offers the kingdom's remaining contracts.
    virtual Event<TrixPlayer*, const DomainSelector&>& OnPlayerWillSelectDomains() = 0;
    virtual Event<TrixPlayer*, const std::vector<Domains>&, PlaySource>& OnPlayerDidSelectDomains() = 0;
    virtual Event<>& OnPlayersWillDeclare() = 0;
    virtual Event<const DeclareParams&, PlaySource>& OnPlayerDidDeclare() = 0;
    // A turn starts; the bundle holds the seat's playable cards.
    virtual Event<TrixPlayer*, const CardBundle&>& OnPlayerWillPlay() = 0;
    // The card actually played.
    virtual Event<TrixPlayer*, const Card&, PlaySource>& OnPlayerDidPlay() = 0;
    // The first diamond of a deal whose contracts include Diamonds.
    virtual Event<>& OnDiamondsDidBreak() = 0;
    // Trix contract: the seat has no playable card.
    virtual Event<TrixPlayer*>& OnPlayerWillPass() = 0;
    // Trix contract: the seat laid its last card, or was placed last at the layout's end.
    virtual Event<TrixPlayer*>& OnPlayerDidFinishTrix() = 0;
    // A trick is complete and scored.
    virtual Event<const Eat&>& OnGattaDidEnd() = 0;
    // The deal's play is over, before the next deal or the game's end.
    virtual Event<>& OnRoundWillEnd() = 0;
    // Before the next deal and before a redeal.
    virtual Event<>& OnNewRoundWillStart() = 0;
    virtual Event<const TrixGameResults&>& OnGameDidEnd() = 0;
    // Raised by the online match mirror with the player's rewards; a local game never raises it.
    virtual Event<const TrixPlayerRewards&>& OnGameDidEndWithRewards() = 0;
};

}  // namespace oudiro
