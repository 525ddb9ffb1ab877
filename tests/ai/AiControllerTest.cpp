/*
 * Plays games between computer-driven seats on a virtual clock and checks what the seats'
 * controllers do along the way. GameRun installs a controller factory globally, builds the game,
 * and records plays and reported exceptions through handlers; Finish then steps frames until the
 * game is over. The installed factory is shared state that GameRun's destructor clears, so two
 * runs must not be alive together. Two of the tests hang further handlers on a run to look into or
 * disturb the controllers while the game goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "AiTestKit.h"
#include "ai/AiControllerFactory.h"
#include "ai/CardConversion.h"
#include "ai/assets/RuleAssetLoader.h"
#include "ai/assets/TrixSharedConfig.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "engine/HeadlessSession.h"
#include "runtime/Routine.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {
namespace {

// The minimal rule set kept with these tests (the shipped one is data/ai/rules.json).
std::shared_ptr<const RuleSet> MinimalRules() {
    // Being static, the result is loaded once per process and keeps the rule set alive for the
    // tests that share it.
    static const TrixSharedConfig::LoadResult loaded =
        TrixSharedConfig::Load(std::filesystem::path(OUDIRO_TEST_DIR) / "data" / "minimal-rules.json");
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed load is thrown
    // with the loader's message.
    if (!loaded.config) throw std::runtime_error(loaded.error);
    return loaded.config->rules;
}

// The seat must already have a controller. The reference cast throws std::bad_cast if that
// controller is of another class.
AiController& ControllerOf(TrixPlayer* seat) {
    return dynamic_cast<AiController&>(*seat->controller);
}

// One game of four rule-based computer players on a 60 fps virtual clock with zeroed timers.
struct GameRun {
    HeadlessSession session{1.0 / 60.0};
    AiControllerFactory factory;
    std::shared_ptr<const RuleSet> rules = MinimalRules();
    // Members are destroyed in reverse order, so the game goes before the rules its settings come
    // from, and before the factory and the session.
    std::unique_ptr<TrixGameCore> game;
    std::vector<std::string> failures;
    std::vector<std::string> plays;
    // Declared last so that the subscriptions are dropped first, while the game they listen to
    // still exists.
    std::vector<ScopedSubscription> subs;

    // A null factory selects this run's own one, and a null rule set keeps the minimal rules.
    explicit GameRun(int32_t seed, TrixOptions options = TrixOptions(),
                     IControllerFactory* installed = nullptr,
                     std::shared_ptr<const RuleSet> ruleSet = nullptr) {
        if (ruleSet) rules = std::move(ruleSet);
        // This has to come before the game is built: the constructor already consults the factory,
        // so seats have their controllers before StartGame.
        IControllerFactory::Set(installed != nullptr ? installed : &factory);
        TrixPlayTimers timers;
        timers.ZeroOutTimers();
        game = std::make_unique<TrixGameCore>(seed, options, timers, rules->Settings(), true);
        // This handler and the next one capture this, so a GameRun must stay where it was built
        // and not be copied or moved.
        game->onExceptionThrown = [this](const std::exception& e) { failures.emplace_back(e.what()); };
        subs.emplace_back(game->OnPlayerDidPlay().Add([this](TrixPlayer* who, const Card& card, PlaySource) {
            // The seat index leads the entry, so the same card played by a different seat makes
            // the records differ.
            plays.push_back(std::to_string(who->seatingIndex) + card.ToString());
        }));
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // factory is still alive.
    ~GameRun() { IControllerFactory::Set(nullptr); }

    // The frame limit turns a stuck game into a false result instead of an endless loop: 200000
    // frames at 1/60 s are about 55 minutes of virtual time.
    bool Finish(int maxFrames = 200000) {
        game->StartGame();
        for (int i = 0; i < maxFrames && !game->IsGameOver(); ++i) session.engine.StepFrames(1);
        return game->IsGameOver();
    }
    int AiErrors() const {
        int n = 0;
        // With start position 0, rfind can only match at the beginning, so this is a prefix test:
        // text that merely contains the words further on is not counted.
        for (const std::string& f : failures) n += f.rfind("AI Error", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST(AiController, FourPlayersWithEmptyRulesFinishWholeGames) {
    // The rows below fill these fields by position, so reordering the flags would silently change
    // what each style means.
    struct Style {
        const char* name;
        bool complex, force, team, declaring;
    };
    const Style styles[] = {
        {"classic", false, false, false, true},       {"complex", true, false, false, true},
        {"forced complex", true, true, false, true},  {"team", false, false, true, true},
        {"no declaring", false, false, false, false},
    };
    for (const Style& style : styles) {
        // Five styles with three seeds each make 15 games.
        for (int32_t seed : {1, 2, 3}) {
            TrixOptions options;
            options.isComplexEnabled = style.complex;
            options.isForceComplexEnabled = style.force;
            options.isTeamGame = style.team;
            options.isDeclaringEnabled = style.declaring;
            GameRun run(seed, options);
            ASSERT_TRUE(run.Finish()) << style.name << " seed " << seed;
            // The message is built only when the check fails, and then there is at least one
            // failure, so front() has an element to return.
            EXPECT_EQ(run.AiErrors(), 0) << style.name << " seed " << seed << ": " << run.failures.front();
            // The optional is tested first, so a seat holding no declaration passes; a seat that
            // holds one may have a single entry at most.
            for (TrixPlayer* seat : run.game->players())
                EXPECT_FALSE(seat->declares.has_value() && seat->declares->declares.size() > 1);
        }
    }
}

TEST(AiController, GamesReplayFromTheirSeed) {
    auto plays = [](int32_t seed) {
        GameRun run(seed);
        // EXPECT, not ASSERT, because the lambda returns a value.
        EXPECT_TRUE(run.Finish());
        return run.plays;
    };
    const std::vector<std::string> first = plays(7);
    EXPECT_EQ(plays(7), first);
    // Guards the check above: if the seed were ignored, two games with seed 7 would match for the
    // wrong reason.
    EXPECT_NE(plays(8), first);
}

// A person's seat may pause its controller; caught up at its next question it answers as if it
// had followed every card. Here every seat is paused after every card (so each also misses deals
// and contract choices) and the game must go card for card as the same game followed live.
TEST(AiController, SeatsPausedAfterEveryCardCatchUpAtTheirNextQuestionAndPlayTheSameGame) {
    static const TrixSharedConfig::LoadResult shipped = TrixSharedConfig::Load();
    ASSERT_TRUE(shipped.config) << shipped.error;
    struct Style {
        const char* name;
        bool complex, team;
    };
    for (const Style& style :
         {Style{"classic", false, false}, Style{"complex", true, false}, Style{"team", false, true}}) {
        for (int32_t seed : {3, 11}) {
            SCOPED_TRACE(std::string(style.name) + " seed " + std::to_string(seed));
            TrixOptions options;
            options.isComplexEnabled = style.complex;
            options.isTeamGame = style.team;
            std::vector<std::string> livePlays, liveFailures;
            {
                // The block ends the live run, with its session and factory, before the paused one
                // is built. What is compared later is therefore copied out first.
                GameRun live(seed, options, nullptr, shipped.config->rules);
                ASSERT_TRUE(live.Finish());
                livePlays = live.plays;
                liveFailures = live.failures;
            }
            GameRun paused(seed, options, nullptr, shipped.config->rules);
            // Kept in the run's own list so that it is dropped before the game is destroyed.
            paused.subs.emplace_back(
                paused.game->OnPlayerDidPlay().Add([&](TrixPlayer*, const Card&, PlaySource) {
                    // All seats are paused, not just the one that played, so a seat that led a
                    // trick misses the other three cards before its next turn.
                    for (TrixPlayer* seat : paused.game->players()) seat->controller->PauseFollowing();
                }));
            ASSERT_TRUE(paused.Finish());
            EXPECT_EQ(paused.plays, livePlays);
            // The failures need not be empty, but the same ones must appear in the same order.
            EXPECT_EQ(paused.failures, liveFailures);
        }
    }
}

TEST(AiController, EverySeatFollowsTheGameAndRebuildsItsHandEachDeal) {
    GameRun run(5);
    run.game->ReserveLocalSeatAtIndex(0, "Sara", 3);  // a person's seat has a controller too
    // Counted because the expectations inside the handler would pass unnoticed if it never ran.
    int deals = 0;
    run.subs.emplace_back(run.game->OnStartDealing().Add([&](TrixPlayer*) {
        ++deals;
        for (TrixPlayer* seat : run.game->players()) {
            AiController& ai = ControllerOf(seat);
            // Both hands are copied and sorted, so the comparison ignores card order and leaves
            // the seat's real hand untouched.
            std::vector<Card> dealt = seat->cards, known = Ai::CardConversion::Convert(ai.deck.cards);
            std::sort(dealt.begin(), dealt.end());
            std::sort(known.begin(), known.end());
            EXPECT_EQ(known, dealt);
            // 52 cards dealt to four seats give 13 each.
            EXPECT_EQ(ai.currentDeck.Count(), 13);
            EXPECT_NE(ai.deck.cards.at(0), ai.currentDeck.cards.at(0));  // separate card objects
            // The memory points at the controller's own deck instead of holding a copy, so cards
            // leaving that deck are gone for the memory too.
            EXPECT_EQ(ai.memory.myCards, &ai.currentDeck);
            // Fresh decks: no suit remembered from the deal before.
            EXPECT_EQ(ai.deck.currentTestingSuit, Ai::Suit::None);
            EXPECT_EQ(ai.currentDeck.currentTestingSuit, Ai::Suit::None);
        }
    }));
    // The local seat declares and plays through the computer player, as a timed-out person does.
    run.subs.emplace_back(
        run.game->OnPlayerWillSelectDomains().Add([&](TrixPlayer* king, const DomainSelector& offer) {
            if (king != run.game->players()[0]) return;
            // The offer is const, so a copy is taken for GetDomain to work on. The inner lambda is
            // mutable for the same reason, and passes that very copy on to SetDomains.
            DomainSelector choice = offer;
            Routine::GlobalInstance().CallImmediately([&run, choice]() mutable {
                run.game->players()[0]->GetDomain(choice, run.game->Options());
                run.game->SetDomains(choice, PlaySource::LocalPlayer);
            });
        }));
    run.subs.emplace_back(run.game->OnPlayersWillDeclare().Add([&] {
        Routine::GlobalInstance().CallImmediately([&run] {
            TrixPlayer* me = run.game->players()[0];
            // A seat that already has its declaration must not declare a second time.
            if (!me->declares)
                run.game->Declare(me->GetDeclare(run.game->Options(), run.game.get()),
                                  PlaySource::LocalPlayer);
        });
    }));
    run.subs.emplace_back(run.game->OnPlayerWillPlay().Add([&](TrixPlayer* who, const CardBundle&) {
        // The other three seats are left to the driver; only the reserved one is answered for
        // here.
        if (who != run.game->players()[0]) return;
        Routine::GlobalInstance().CallImmediately([&run] {
            run.game->PlayCard(run.game->players()[0]->GetCard(run.game.get()), PlaySource::LocalPlayer);
        });
    }));
    // At the end of each deal's play every controller has seen every card played, and holds its
    // seat's unplayed cards.
    int playedThisDeal = 0;
    // The reset must come before the deal's first card, or the count would carry over and no
    // longer match the controllers' memory.
    run.subs.emplace_back(run.game->OnNewRoundWillStart().Add([&] { playedThisDeal = 0; }));
    run.subs.emplace_back(
        run.game->OnPlayerDidPlay().Add([&](TrixPlayer*, const Card&, PlaySource) { ++playedThisDeal; }));
    run.subs.emplace_back(run.game->OnRoundWillEnd().Add([&] {
        for (TrixPlayer* seat : run.game->players()) {
            const AiController& ai = ControllerOf(seat);
            int seen = 0;
            // The memory files played cards by suit, so the total is the sum over the four suits.
            for (Ai::Suit s : Ai::RealSuits) seen += ai.memory.playedCardDictionary.at(s).Count();
            EXPECT_EQ(seen, playedThisDeal);
            EXPECT_EQ(ai.currentDeck.Count(), seat->GetActualCardCount());
        }
        // As a short-suit search during this deal's play would leave them.
        for (TrixPlayer* seat : run.game->players()) {
            // Leaves both markers dirty on purpose: without this they might be None anyway, and
            // the checks at the next deal would not show that they are reset.
            ControllerOf(seat).deck.currentTestingSuit = Ai::Suit::Clubs;
            ControllerOf(seat).currentDeck.currentTestingSuit = Ai::Suit::Clubs;
        }
    }));
    ASSERT_TRUE(run.Finish());
    EXPECT_GE(deals, 20);
    EXPECT_EQ(run.AiErrors(), 0);
}

TEST(AiController, EverySeatGetsARuleBasedPlayerUnlessTheLegacyOneIsAsked) {
    AiControllerFactory rules;
    LegacyControllerFactory composed(rules);
    {
        GameRun run(4, TrixOptions(), &composed);
        // The pointer cast gives null for another class, so a wrong controller shows up as a
        // failed check and not as an exception.
        for (TrixPlayer* seat : run.game->players())
            EXPECT_NE(dynamic_cast<AiController*>(seat->controller.get()), nullptr);
        // Here the seats hold the controllers and the game has none of its own; in the legacy game
        // below it is the other way round.
        EXPECT_EQ(run.game->AIController(), nullptr);
        ASSERT_TRUE(run.Finish());
        EXPECT_EQ(run.AiErrors(), 0);
    }
    {
        TrixOptions legacy;
        legacy.useLegacyAI = true;
        GameRun run(4, legacy, &composed);
        for (TrixPlayer* seat : run.game->players()) EXPECT_FALSE(seat->HasController());
        EXPECT_NE(run.game->AIController(), nullptr);
    }
    // Installed alone, the rule-based factory refuses a legacy game at once.
    HeadlessSession session;
    // Each run above cleared the installed factory when it ended, so this one has to be set anew.
    IControllerFactory::Set(&rules);
    TrixOptions legacy;
    legacy.useLegacyAI = true;
    EXPECT_THROW(TrixGameCore(1, legacy, TrixPlayTimers(), AiSettings(), true), std::logic_error);
    // The factory is a local, so the global pointer must not outlive this test.
    IControllerFactory::Set(nullptr);
}

TEST(AiController, PartnersInATeamGame) {
    {
        TrixOptions team;
        team.isTeamGame = true;
        GameRun run(3, team);
        run.game->StartGame();
        // Partners sit two seats apart: seat 0 with 2, and seat 3 with (3 + 2) % 4 = 1.
        EXPECT_EQ(ControllerOf(run.game->players()[0]).teammate, run.game->players()[2]);
        EXPECT_EQ(ControllerOf(run.game->players()[3]).teammate, run.game->players()[1]);
        // Seat 1 leaves out itself and its partner, seat 3; the others are expected in seat order.
        EXPECT_EQ(ControllerOf(run.game->players()[1]).memory.oponents,
                  (std::vector<TrixPlayer*>{run.game->players()[0], run.game->players()[2]}));
    }
    GameRun solo(3);
    solo.game->StartGame();
    for (TrixPlayer* seat : solo.game->players()) EXPECT_EQ(ControllerOf(seat).teammate, nullptr);
    // Without partners, everyone but the seat itself is an opponent: 4 - 1 = 3.
    EXPECT_EQ(ControllerOf(solo.game->players()[1]).memory.oponents.size(), 3u);
}

TEST(AiController, AFailingChoiceIsReportedAndTheGameGoesOn) {
    // Without card rules for the Eats contract the choice fails; the driver plays its forced card.
    auto broken = std::make_shared<RuleSet>(*MinimalRules());
    // Copying the rule set still shares its manager, so the manager is copied as well. Erasing
    // from the shared one would break the rules for the other tests.
    auto objectives = std::make_shared<ObjectiveManager>(*broken->objectiveManager);
    objectives->objectives.erase(Ai::DomainType::Ltosh);
    broken->objectiveManager = objectives;
    GameRun run(2);
    // The run has to own the broken set, because the new game works with settings taken from it.
    run.rules = broken;
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    run.game = std::make_unique<TrixGameCore>(2, TrixOptions(), timers, broken->Settings(), true);
    // The handler belongs to the game object, so the replacement game needs its own.
    run.game->onExceptionThrown = [&run](const std::exception& e) { run.failures.emplace_back(e.what()); };
    ASSERT_TRUE(run.Finish());
    // ASSERT, because front() below needs at least one failure.
    ASSERT_GT(run.AiErrors(), 0);
    EXPECT_NE(run.failures.front().find("The given key was not present"), std::string::npos)
        << run.failures.front();
}

}  // namespace
}  // namespace oudiro
