#pragma once

#include <optional>
#include <vector>

#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/Domains.h"

namespace oudiro {

class DomainSelector;
class Round;
class TrixGameCore;
class TrixOptions;
class TrixPlayer;
class TrixTwoHolder;

// A computer player as one seat and the game driver see it: it answers the driver's three
// questions (contracts, declarations, card) for its seat and follows four of the game's events,
// which the seat forwards to it. The rule-based computer player implements it; the rules only
// ever hold this interface, so they build and run without any computer-player library.
// Controllers are made by the IControllerFactory that the composing program installs.
//
// The pointers do not own: the seat owns its controller, the driver owns the seat, and the shared
// round lives as long as the driver.
class Controller {
public:
    Controller(TrixPlayer* thePlayer, TrixGameCore* theCore, Round* theRound)
        : player(thePlayer), core(theCore), round(theRound) {}
    virtual ~Controller() = default;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    TrixPlayer* player;
    TrixGameCore* core;
    Round* round;
    // False where OnPlayerDidPlay does nothing, so the driver can skip the call on every card.
    bool hearsPlays = true;

    // The cards of a deal have been dealt; the argument is the dealer.
    virtual void OnStartDealing(TrixPlayer* dealer) = 0;
    // The king's contracts are set.
    virtual void OnPlayerDidSelectDomain(TrixPlayer* king, const std::vector<Domains>& domains,
                                         PlaySource source) = 0;
    // Any seat has played a card.
    virtual void OnPlayerDidPlay(TrixPlayer* who, const Card& card, PlaySource source) = 0;
    // The card this seat plays; none lets the driver play its forced card.
    virtual std::optional<Card> GetCard(TrixGameCore* trixGameCore) = 0;
    // This seat's declarations for the deal.
    virtual DeclareParams GetDeclare(const TrixOptions& options, TrixGameCore* trixGameCore) = 0;
    // As king, add the deal's contracts to the selector.
    virtual void GetDomain(DomainSelector& domSelector, const TrixOptions& options) = 0;
    // Find the partner (team game).
    virtual void GetTeammate() = 0;
    // The players' revealed twos before a team game's Trix contract.
    virtual void OnRevealedTwos(const std::vector<TrixTwoHolder>& twoHolders) = 0;
    // A person plays the seat: the controller need not follow the game as it goes, only answer,
    // once it is asked again, as if it had. ResumeFollowing (or the next question) catches it up.
    virtual void PauseFollowing() {}
    virtual void ResumeFollowing() {}
};

}  // namespace oudiro
