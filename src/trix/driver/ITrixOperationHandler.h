#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Eat.h"
#include "trix/rules/GameStates.h"
#include "trix/rules/Kingdom.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {

class TrixPlayer;

// What a table reads of one Trix game and the three moves a player can make, the same whether
// the game runs here (TrixGameCore) or on the server (the online match mirror).
//
//   handler.PlayCard(card, PlaySource::LocalPlayer);
//
// The moves do not check who sent them or whether the stage accepts them: a table offers moves
// only to its own seat in its turn, and a host asks TrixGameCore::IsMoveAcceptable first.
class ITrixOperationHandler {
public:
    virtual ~ITrixOperationHandler() = default;

    // A saved or received game is being rebuilt.
    virtual bool IsReverting() const = 0;
    // Computer seats act.
    virtual bool isAIEnabled() const = 0;
    virtual TrixOptions& Options() = 0;
    virtual GameStates State() const = 0;
    // The number of the deal being played, from 0; -1 before the first playing stage.
    virtual int32_t CurrentGameIndex() const = 0;
    virtual int32_t CurrentTrickIndex() const = 0;
    virtual const Eat& CurrentEat() const = 0;
    // The four seats in seat order (a new list on each call).
    virtual std::vector<TrixPlayer*> Players() const = 0;
    // The seat whose turn it is in the playing stage; nullptr before the first turn and between
    // a complete trick and the next one. Outside the playing stage it means nothing.
    virtual TrixPlayer* ActivePlayer() const = 0;
    // The current king's kingdom.
    virtual oudiro::Kingdom& Kingdom() = 0;
    // The current contracts include Trix.
    virtual bool IsTrixGame() const = 0;
    virtual bool IsGameOver() const = 0;

    // The king's contract choice.
    virtual void SetDomains(const DomainSelector& selector, PlaySource source) = 0;
    // One seat's declarations.
    virtual void Declare(const DeclareParams& dp, PlaySource source) = 0;
    // The active seat's card; a card that is not playable now is replaced by the first playable one.
    virtual void PlayCard(const std::optional<Card>& card, PlaySource source) = 0;
    // Ends the game object: no event or pending step reaches anyone afterwards.
    virtual void DestroyGame() = 0;
};

}  // namespace oudiro
