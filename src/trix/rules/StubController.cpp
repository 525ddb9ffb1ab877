#include "trix/rules/StubController.h"

#include <algorithm>
#include <stdexcept>

#include "trix/driver/TrixGameCore.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

Game_Trix& GameOf(const TrixPlayer& player) {
    if (player.game == nullptr) throw std::logic_error("seat " + player.ToString() + " belongs to no game");
    return *player.game;
}

// The first playable card, from the list the driver has just read for this seat's turn when it
// is still current (the same answer), else from the rules. Inline: asked on every card.
inline std::optional<Card> CardOfTurn(const TrixPlayer& player, const TrixGameCore* core) {
    std::optional<Card> first;
    if (core != nullptr && core->TurnFirstPlayableCard(player, first)) return first;
    return StubController::ChooseCard(player);
}

class StubLegacyController : public ILegacyAIController {
public:
    void getAIDomain(DomainSelector& theSelector, TrixPlayer&, const TrixOptions& theOptions) override {
        StubController::ChooseDomains(theSelector, theOptions);
    }
    DeclareParams getAIDeclare(TrixPlayer& thePlayer, const TrixOptions&, TrixGameCore*) override {
        return StubController::ChooseDeclare(thePlayer);
    }
    std::optional<Card> getAICard(TrixPlayer& player, TrixGameCore* core) override {
        return CardOfTurn(player, core);
    }
};

}  // namespace

void StubController::ChooseDomains(DomainSelector& selector, const TrixOptions& options) {
    const std::vector<Domains>& selectable = *selector.selectableDomains;
    if (selectable.empty()) return;
    // A refused contract is simply not chosen; the driver refuses an empty or partial choice.
    if (options.isComplexEnabled && options.isForceComplexEnabled) {
        if (std::find(selectable.begin(), selectable.end(), Domains::Trix) != selectable.end())
            static_cast<void>(selector.AddDomain(Domains::Trix));
        else
            static_cast<void>(selector.AddAllNonTrixDomains());
        return;
    }
    static_cast<void>(selector.AddDomain(selectable.front()));
}

DeclareParams StubController::ChooseDeclare(TrixPlayer& player) {
    return DeclareParams(&player, GameOf(player).kingdom.currentDomains);
}

std::optional<Card> StubController::ChooseCard(const TrixPlayer& player) {
    return GameOf(player).FirstPlayableCard(player);
}

std::optional<Card> StubController::GetCard(TrixGameCore* core) {
    return CardOfTurn(*player, core);
}

DeclareParams StubController::GetDeclare(const TrixOptions&, TrixGameCore*) {
    return ChooseDeclare(*player);
}

void StubController::GetDomain(DomainSelector& domSelector, const TrixOptions& options) {
    ChooseDomains(domSelector, options);
}

std::unique_ptr<Controller> StubControllerFactory::CreateController(TrixPlayer& player, TrixGameCore* core,
                                                                    int32_t, Round* round) {
    auto controller = std::make_unique<StubController>(&player, core, round);
    // Its own OnPlayerDidPlay does nothing (a subclass's may, so only here).
    controller->hearsPlays = false;
    return controller;
}

std::unique_ptr<ILegacyAIController> StubControllerFactory::CreateLegacyController(
    const std::vector<TrixPlayer*>&) {
    return std::make_unique<StubLegacyController>();
}

}  // namespace oudiro
