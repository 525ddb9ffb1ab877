/*
 * Mixes two kinds of computer player in one game by giving each joining seat to the side its
 * parity picks. CreateController asks that side's own factory for a controller or, for a legacy
 * side, wraps one of its legacy players in an adapter that answers for a single seat. The sides
 * are checked once at construction, and the later calls rely on that.
 */
#include "tabletest/SeatedControllerFactory.h"

#include <optional>
#include <stdexcept>

#include "trix/driver/TrixGameCore.h"
#include "trix/rules/Controller.h"
#include "trix/rules/ILegacyAIController.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// A seat answered by a legacy computer player. That player keeps no memory of its own (it reads
// the game at every question), so it needs none of the seat's events.
class LegacySeatController : public Controller {
public:
    LegacySeatController(TrixPlayer* player, TrixGameCore* core, Round* round,
                         std::unique_ptr<ILegacyAIController> legacy)
        : Controller(player, core, round), legacy(std::move(legacy)) {}

    void OnStartDealing(TrixPlayer*) override {}
    void OnPlayerDidSelectDomain(TrixPlayer*, const std::vector<Domains>&, PlaySource) override {}
    void OnPlayerDidPlay(TrixPlayer*, const Card&, PlaySource) override {}
    // The held `player` tells the legacy player which seat is asking; the game is the one passed
    // with the question, not the one given at construction.
    std::optional<Card> GetCard(TrixGameCore* trixGameCore) override {
        return legacy->getAICard(*player, trixGameCore);
    }
    DeclareParams GetDeclare(const TrixOptions& options, TrixGameCore* trixGameCore) override {
        return legacy->getAIDeclare(*player, options, trixGameCore);
    }
    void GetDomain(DomainSelector& domSelector, const TrixOptions& options) override {
        legacy->getAIDomain(domSelector, *player, options);
    }
    void GetTeammate() override {}
    void OnRevealedTwos(const std::vector<TrixTwoHolder>&) override {}

private:
    std::unique_ptr<ILegacyAIController> legacy;
};

}  // namespace

SeatedControllerFactory::SeatedControllerFactory(MatchSide evenSeats, MatchSide oddSeats)
    : sides{std::move(evenSeats), std::move(oddSeats)} {
    // Null is refused here because the other methods use `side.players` unchecked.
    for (const auto& side : sides)
        if (side.players == nullptr) throw std::invalid_argument("A match side needs its computer players");
}

std::unique_ptr<Controller> SeatedControllerFactory::CreateController(TrixPlayer& player, TrixGameCore* core,
                                                                      int32_t smartLevel, Round* round) {
    // With two players already in the game the newcomer is seat 2, so the even side answers.
    // Without a game the seat counts as 0, which is the even side again.
    const int32_t seat = core != nullptr ? static_cast<int32_t>(core->players().size()) : 0;
    const MatchSide& side = SideOfSeat(seat);
    if (!side.legacy) return side.players->CreateController(player, core, smartLevel, round);
    // The ordinary path above passes a null game on, but the legacy path reads the seat list from
    // it.
    if (core == nullptr) throw std::logic_error("A legacy seat needs its game");
    // The game's own seat list, read live by the legacy player.
    return std::make_unique<LegacySeatController>(&player, core, round,
                                                  side.players->CreateLegacyController(core->players()));
}

std::unique_ptr<ILegacyAIController> SeatedControllerFactory::CreateLegacyController(
    const std::vector<TrixPlayer*>&) {
    throw std::logic_error("A mixed game answers every seat through its own controller");
}

std::shared_ptr<Round> SeatedControllerFactory::CreateRound(TrixGameCore& core) {
    // The cast gives null for a factory that makes no rounds. The odd side is asked only when the
    // even side yields none.
    for (const auto& side : sides)
        if (auto* rounds = dynamic_cast<IRoundFactory*>(side.players))
            if (auto round = rounds->CreateRound(core)) return round;
    return nullptr;
}

}  // namespace oudiro
