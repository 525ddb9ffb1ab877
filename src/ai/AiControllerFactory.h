#pragma once

#include <memory>
#include <vector>

#include "trix/IControllerFactory.h"
#include "trix/IRoundFactory.h"

namespace oudiro {

// Seats rule-based computer players (AiController) in every game, and makes the game's shared
// Round before the seats. The legacy computer player is made by the factory given for it; without
// one a game asking for it fails at construction.
//   AiControllerFactory factory;                 // owned by the program
//   IControllerFactory::Set(&factory);
class AiControllerFactory : public IControllerFactory, public IRoundFactory {
public:
    explicit AiControllerFactory(IControllerFactory* legacyFactory = nullptr) : legacyFactory_(legacyFactory) {}

    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t smartLevel,
                                                 Round* round) override;
    std::unique_ptr<ILegacyAIController> CreateLegacyController(const std::vector<TrixPlayer*>& players) override;
    std::shared_ptr<Round> CreateRound(TrixGameCore& core) override;

private:
    IControllerFactory* legacyFactory_;
};

}  // namespace oudiro
