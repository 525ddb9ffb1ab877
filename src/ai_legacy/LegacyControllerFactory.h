#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trix/driver/IRoundFactory.h"
#include "trix/rules/IControllerFactory.h"

namespace oudiro {

// Composes the legacy computer player into a program: games whose options switch `useLegacyAI`
// on get one TrixAIController over their four seats; per-seat computer players still come from
// the factory given here (the rule-based one, or StubControllerFactory in tools and tests), and so
// does their shared round when that factory makes one.
//
//   StubControllerFactory seats;
//   LegacyControllerFactory factory(seats);
//   IControllerFactory::Set(&factory);
class LegacyControllerFactory : public IControllerFactory, public IRoundFactory {
public:
    // `seatFactory` is not owned and must outlive this factory.
    explicit LegacyControllerFactory(IControllerFactory& seatFactory) : seatFactory(seatFactory) {}
    // Per-seat computer players from a StubControllerFactory of its own (for tools).
    LegacyControllerFactory();

    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t smartLevel,
                                                 Round* round) override;
    // The list must be the game's own (it is read live, never copied).
    std::unique_ptr<ILegacyAIController> CreateLegacyController(
        const std::vector<TrixPlayer*>& players) override;
    // The seat factory's round; none when it makes none.
    std::shared_ptr<Round> CreateRound(TrixGameCore& core) override;

private:
    std::unique_ptr<IControllerFactory> ownedSeatFactory;  // before seatFactory, which may refer to it
    IControllerFactory& seatFactory;
};

}  // namespace oudiro
