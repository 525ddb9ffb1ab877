#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "trix/rules/Controller.h"
#include "trix/rules/IControllerFactory.h"

namespace oudiro {

// The simplest computer player: the first selectable contract (Trix alone, or the four others
// together, when forced complex contracts leave no other valid choice), no declaration, and the
// first playable card. For tools (the headless tester's stub players) and tests. It reads the
// game through its seat, so the seat must belong to a Game_Trix when it is asked.
class StubController : public Controller {
public:
    using Controller::Controller;

    void OnStartDealing(TrixPlayer*) override {}
    void OnPlayerDidSelectDomain(TrixPlayer*, const std::vector<Domains>&, PlaySource) override {}
    void OnPlayerDidPlay(TrixPlayer*, const Card&, PlaySource) override {}
    std::optional<Card> GetCard(TrixGameCore* trixGameCore) override;
    DeclareParams GetDeclare(const TrixOptions& options, TrixGameCore* trixGameCore) override;
    void GetDomain(DomainSelector& domSelector, const TrixOptions& options) override;
    void GetTeammate() override {}
    void OnRevealedTwos(const std::vector<TrixTwoHolder>&) override {}

    // The same three answers, without a driver.
    static void ChooseDomains(DomainSelector& selector, const TrixOptions& options);
    static DeclareParams ChooseDeclare(TrixPlayer& player);
    static std::optional<Card> ChooseCard(const TrixPlayer& player);
};

// Makes StubControllers; the legacy form answers for every seat the same way.
class StubControllerFactory : public IControllerFactory {
public:
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t smartLevel,
                                                 Round* round) override;
    std::unique_ptr<ILegacyAIController> CreateLegacyController(
        const std::vector<TrixPlayer*>& players) override;
};

}  // namespace oudiro
