/*
 * Builds a new rule-based controller for whichever player it is asked about and gives the caller
 * ownership; the factory itself keeps no state between calls.
 */
#include "ai/AiControllerFactory.h"

#include <stdexcept>

#include "ai/AiController.h"
#include "ai/Round.h"

namespace oudiro {

std::unique_ptr<Controller> AiControllerFactory::CreateController(TrixPlayer& player, TrixGameCore* core,
                                                                  int32_t smartLevel, Round* round) {
    return std::make_unique<AiController>(&player, core, smartLevel, round);
}

std::unique_ptr<ILegacyAIController> AiControllerFactory::CreateLegacyController(
    const std::vector<TrixPlayer*>&) {
    throw std::logic_error(
        "the rule-based computer players have no legacy player; install LegacyControllerFactory");
}

std::shared_ptr<Round> AiControllerFactory::CreateRound(TrixGameCore&) {
    // Every call makes a separate Round, so seats share one only when the caller passes the same
    // pointer to CreateController.
    return std::make_shared<Round>();
}

}  // namespace oudiro
