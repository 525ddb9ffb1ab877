#pragma once

#include <memory>
#include <vector>

#include "trix/driver/IRoundFactory.h"
#include "trix/rules/IControllerFactory.h"

namespace oudiro {

// Seats a rule-based computer player (AiController) at every seat of a game, a person's seat
// included, and makes the game's shared Round before the seats. It has no legacy computer
// player: a program that also offers `useLegacyAI` installs it through LegacyControllerFactory,
// which asks this factory for the seats and the round.
//   AiControllerFactory rules;                     // owned by the program
//   LegacyControllerFactory factory(rules);
//   IControllerFactory::Set(&factory);             // or Set(&rules) without the legacy player
class AiControllerFactory : public IControllerFactory, public IRoundFactory {
public:
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t smartLevel,
                                                 Round* round) override;
    // Throws std::logic_error: see LegacyControllerFactory.
    std::unique_ptr<ILegacyAIController> CreateLegacyController(
        const std::vector<TrixPlayer*>& players) override;
    std::shared_ptr<Round> CreateRound(TrixGameCore& core) override;
};

}  // namespace oudiro
