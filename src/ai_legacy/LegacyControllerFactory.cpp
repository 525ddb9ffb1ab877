/*
 * Passes requests for per-seat players and their shared round on to the seat factory, and answers
 * a request for the legacy player with one TrixAIController over the given list.
 */
#include "ai_legacy/LegacyControllerFactory.h"

#include "ai_legacy/TrixAIController.h"
#include "trix/rules/StubController.h"

namespace oudiro {

LegacyControllerFactory::LegacyControllerFactory()
    : ownedSeatFactory(std::make_unique<StubControllerFactory>()), seatFactory(*ownedSeatFactory) {}

std::unique_ptr<Controller> LegacyControllerFactory::CreateController(TrixPlayer& player, TrixGameCore* core,
                                                                      int32_t smartLevel, Round* round) {
    return seatFactory.CreateController(player, core, smartLevel, round);
}

std::unique_ptr<ILegacyAIController> LegacyControllerFactory::CreateLegacyController(
    const std::vector<TrixPlayer*>& players) {
    return std::make_unique<TrixAIController>(players);
}

std::shared_ptr<Round> LegacyControllerFactory::CreateRound(TrixGameCore& core) {
    // A seat factory need not make rounds, so the cast may answer null, and the caller then gets
    // no round.
    auto* rounds = dynamic_cast<IRoundFactory*>(&seatFactory);
    return rounds != nullptr ? rounds->CreateRound(core) : nullptr;
}

}  // namespace oudiro
