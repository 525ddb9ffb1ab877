#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "trix/driver/IRoundFactory.h"
#include "trix/rules/IControllerFactory.h"

namespace oudiro {

// One side of a self-play match: the factory of its computer players and whether they are the
// legacy kind, which answers through its game-wide player (CreateLegacyController) rather than
// through per-seat controllers.
struct MatchSide {
    std::string name;
    IControllerFactory* players = nullptr;  // not owned
    bool legacy = false;
};

// Seats two kinds of computer player in one game: the seats of even index get the first side's
// players, the odd seats the second side's, so in a team game each side is one team. A legacy
// side answers for its seats through a per-seat adapter over its legacy player, so the game runs
// without `useLegacyAI` and every seat is asked through its own controller. The game's shared
// round comes from the first side whose factory makes one.
//
//   SeatedControllerFactory match({"rule", &rules, false}, {"legacy", &legacy, true});
//   TrixGameTester tester(settings, match);      // rule on seats 0 and 2, legacy on 1 and 3
class SeatedControllerFactory : public IControllerFactory, public IRoundFactory {
public:
    SeatedControllerFactory(MatchSide evenSeats, MatchSide oddSeats);

    // The seat is the one about to join `core` (its players so far give its index).
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t smartLevel,
                                                 Round* round) override;
    // Throws std::logic_error: a mixed game never switches `useLegacyAI` on.
    std::unique_ptr<ILegacyAIController> CreateLegacyController(
        const std::vector<TrixPlayer*>& players) override;
    std::shared_ptr<Round> CreateRound(TrixGameCore& core) override;

    const MatchSide& SideOfSeat(int32_t seat) const { return sides[static_cast<std::size_t>(seat & 1)]; }

private:
    std::array<MatchSide, 2> sides;
};

}  // namespace oudiro
