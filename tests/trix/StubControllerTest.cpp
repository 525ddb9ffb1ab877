/*
 * Checks how a computer player is attached to a seat, how it hears the seat events and how the
 * stub answers for it. A seat gets its controller from the factory installed in
 * IControllerFactory, which all tests share, so each test installs its own and takes it out again.
 * Events travel from the fake source through the handlers registered for the seat to the
 * controller, which writes them to the factory's log. The answers are then fed back into a real
 * game, stage by stage.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TrixRulesTestKit.h"
#include "trix/driver/ISeatEventSource.h"
#include "trix/rules/StubController.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {
namespace {

using testkit::C;
using testkit::Cards;
using D = Domains;

// The four seat events, raised by hand.
class FakeEvents : public ISeatEventSource {
public:
    // Handlers are only ever added. They stay in these lists after their seat is destroyed, which
    // lets a test raise events for a seat that is gone.
    std::vector<PlayerDidPlayHandler> didPlay;
    std::vector<PlayerDidSelectDomainsHandler> didSelect;
    std::vector<StartDealingHandler> startDealing;
    std::vector<PlayersRevealedTwosHandler> revealedTwos;

    void AddOnPlayerDidPlay(PlayerDidPlayHandler h) override { didPlay.push_back(std::move(h)); }
    void AddOnPlayerDidSelectDomains(PlayerDidSelectDomainsHandler h) override {
        didSelect.push_back(std::move(h));
    }
    void AddOnStartDealing(StartDealingHandler h) override { startDealing.push_back(std::move(h)); }
    void AddOnPlayersRevealedTwos(PlayersRevealedTwosHandler h) override {
        revealedTwos.push_back(std::move(h));
    }

    // The fixed order of the four loops is the order in which the log is expected. The arguments
    // show up there too: one contract gives "domains 1", and the remote source gives the 2 at the
    // end of the play entry.
    void RaiseAll(TrixPlayer* who) {
        for (auto& h : startDealing) h(who);
        for (auto& h : didSelect) h(who, {D::King}, PlaySource::LocalPlayer);
        for (auto& h : didPlay) h(who, C("KH"), PlaySource::RemotePlayer);
        for (auto& h : revealedTwos) h({});
    }
};

// Notes what it hears.
class RecordingController : public StubController {
public:
    using StubController::StubController;
    // Borrowed from the factory and null until CreateController sets it. The handlers below use it
    // unchecked, so it has to be set before the first event.
    std::vector<std::string>* log = nullptr;
    void OnStartDealing(TrixPlayer*) override { log->push_back("dealing"); }
    void OnPlayerDidSelectDomain(TrixPlayer*, const std::vector<Domains>& d, PlaySource) override {
        log->push_back("domains " + std::to_string(d.size()));
    }
    void OnPlayerDidPlay(TrixPlayer*, const Card& card, PlaySource source) override {
        log->push_back("play " + card.ToString() + " " + std::to_string(static_cast<int>(source)));
    }
    void OnRevealedTwos(const std::vector<TrixTwoHolder>&) override { log->push_back("twos"); }
};

class RecordingFactory : public StubControllerFactory {
public:
    // The log lives in the factory and not in the controller, so it can still be read after the
    // seat and its controller are gone.
    std::vector<std::string> log;
    int32_t smartLevel = -1;
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t level,
                                                 Round* round) override {
        smartLevel = level;
        auto c = std::make_unique<RecordingController>(&player, core, round);
        // Set before the controller is handed over, so no event can reach it without a log.
        c->log = &log;
        return c;
    }
};

// Installs a factory for one test and uninstalls it afterwards.
struct Installed {
    // The destructor also runs when an ASSERT leaves the test early, so no later test finds a
    // stale factory. Declare the factory before this object: destruction goes in reverse, and the
    // pointer is then cleared while the factory still exists.
    explicit Installed(IControllerFactory* f) { IControllerFactory::Set(f); }
    ~Installed() { IControllerFactory::Set(nullptr); }
};

TEST(StubControllerTest, SeatsWithAComputerPlayerHearTheirEvents) {
    FakeEvents events;
    EXPECT_FALSE(IControllerFactory::IsSet());
    // Without a factory the creation throws, and the check after it makes sure that no handler was
    // registered for the seat that never came into being.
    EXPECT_THROW(TrixPlayer::CreatePlayerWithAI("x", PlayerType::Local, nullptr, events, nullptr),
                 std::logic_error);
    EXPECT_TRUE(events.didPlay.empty());

    RecordingFactory factory;
    Installed installed(&factory);
    auto seat = TrixPlayer::CreatePlayerWithAI("Sami", PlayerType::Local, nullptr, events, nullptr);
    // The type and name passed in are not kept: a seat with a controller is a computer player with
    // an empty name, even when Local and "Sami" were given.
    EXPECT_EQ(seat->type, PlayerType::Computer);
    EXPECT_EQ(seat->name, "");
    EXPECT_TRUE(seat->HasController());
    EXPECT_EQ(seat->controller->player, seat.get());
    EXPECT_EQ(factory.smartLevel, 100);
    events.RaiseAll(seat.get());
    EXPECT_EQ(factory.log, (std::vector<std::string>{"dealing", "domains 1", "play K-Hearts 2", "twos"}));

    // A seat that is gone is never called again.
    seat.reset();
    // The handlers of the destroyed seat are still called here and have to notice by themselves
    // that it is gone. The log therefore stays at the four entries from before.
    events.RaiseAll(nullptr);
    EXPECT_EQ(factory.log.size(), 4u);
}

TEST(StubControllerTest, AnswersThroughItsSeatsGame) {
    StubControllerFactory factory;
    Installed installed(&factory);
    // Declared ahead of the game, so the event source outlives the seats registered with it.
    FakeEvents events;
    Game_Trix game(TrixOptions(), 3);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(game.AddAIPlayer("", PlayerType::Computer, nullptr, events, nullptr), Errors::NoErrors);
    ASSERT_EQ(game.EndSetupStage(), Errors::NoErrors);
    ASSERT_EQ(game.DealCards(), Errors::NoErrors);
    TrixPlayer& king = *game.kingdom.King;
    ASSERT_EQ(game.StartDomainSelectionRound(), Errors::NoErrors);
    DomainSelector selector = game.GetDomainSelector();
    // The seat only fills in the selector; nothing changes in the game until SetDomainsInternally
    // receives it. Without forced complex the stub takes the first contract on offer, here King.
    king.GetDomain(selector, game.options);
    EXPECT_EQ(selector.selectedDomains, (std::vector<Domains>{D::King}));
    ASSERT_EQ(game.SetDomainsInternally(selector), Errors::NoErrors);
    ASSERT_EQ(game.EndDomainSelectionRound(), Errors::NoErrors);

    // The driver passes itself; the stub reads the rules through its seat instead.
    TrixGameCore* noCore = nullptr;
    ASSERT_EQ(game.StartDeclaringRound(), Errors::NoErrors);
    DeclareParams dp = king.GetDeclare(game.options, noCore);
    ASSERT_EQ(dp.declares.size(), 1u);
    EXPECT_EQ(dp.declares.front().declare, Declares::Nothing);
    EXPECT_EQ(dp.declarer, &king);
    // The king is asked again in this loop, because the answer above was only inspected and never
    // handed to the game.
    for (TrixPlayer* p : game.players())
        ASSERT_EQ(game.Declare(p->GetDeclare(game.options, noCore)), Errors::NoErrors);
    ASSERT_EQ(game.EndDeclaringRound(), Errors::NoErrors);
    ASSERT_EQ(game.StartPlayingStage(), Errors::NoErrors);
    ASSERT_EQ(game.NewGatta(), Errors::NoErrors);
    // The stub plays the very card the game would force, so the gatta must have been started
    // before the two are compared.
    EXPECT_EQ(king.GetCard(noCore), game.GetForcePlayCard());

    // A seat outside any game cannot answer.
    auto loose = TrixPlayer::CreatePlayerWithAI("", PlayerType::Computer, nullptr, events, nullptr);
    EXPECT_THROW(loose->GetCard(noCore), std::logic_error);
}

// ChooseDomains is called without a seat or a game; the options and the remaining contracts alone
// decide. Under forced complex it takes Trix by itself as long as it remains, then the four others
// in the fixed order Diamonds, Eats, King, Queens. An empty list gives an empty choice and no
// error.
TEST(StubControllerTest, ContractChoiceUnderForcedComplexContracts) {
    struct Case {
        const char* what;
        bool forceComplex;
        std::vector<Domains> remaining;
        std::vector<Domains> expected;
    };
    const Case cases[] = {
        {"first selectable", false, {D::Queens, D::Trix}, {D::Queens}},
        {"forced: Trix alone while it remains",
         true,
         {D::King, D::Queens, D::Diamonds, D::Eats, D::Trix},
         {D::Trix}},
        {"forced: the four others",
         true,
         {D::King, D::Queens, D::Diamonds, D::Eats},
         {D::Diamonds, D::Eats, D::King, D::Queens}},
        {"nothing left", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.isForceComplexEnabled = c.forceComplex;
        DomainSelector selector(o, c.remaining);
        StubController::ChooseDomains(selector, o);
        EXPECT_EQ(selector.selectedDomains, c.expected);
    }
}

}  // namespace
}  // namespace oudiro
