/*
 * Checks the library of rule nodes as a whole, from registration to complete games. It counts the
 * registered classes by family, confirms that a JSON fixture uses each of them, pins constructor
 * defaults, and checks which missing suits and cards the builder refuses and with what message.
 * Finally the rules loaded from that fixture drive four computer players through whole games. The
 * fixture is loaded once and shared between tests, while each game installs a process-wide
 * controller factory that has to be removed again before the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "NodeTable.h"
#include "ai/AiControllerFactory.h"
#include "ai/Condition.h"
#include "ai/DeclareSelector.h"
#include "ai/MiniDomain.h"
#include "ai/MiniObjective.h"
#include "ai/assets/RuleAssetLoader.h"
#include "ai/assets/TrixSharedConfig.h"
#include "ai/nodes/domains/SuitShapeMiniDomains.h"
#include "ai/nodes/objectives/FollowingMiniObjectives.h"
#include "ai/nodes/objectives/GeneralMiniObjectives.h"
#include "ai/nodes/objectives/LeadingMiniObjectives.h"
#include "ai/nodes/objectives/TrixMiniObjectives.h"
#include "engine/HeadlessSession.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {
namespace {

// OUDIRO_TEST_DIR is a macro that must expand to a string at compile time, so the fixture is not
// looked up relative to the directory the tests are started from.
const std::filesystem::path FixturePath = std::filesystem::path(OUDIRO_TEST_DIR) / "EveryRuleNode.json";

std::shared_ptr<const RuleSet> EveryNodeRules() {
    // A function-local static loads the file on the first call only; later callers share the same
    // RuleSet. The expectation below it is outside that initialisation, so a failed load is
    // reported in each test that asks for the rules.
    static const RuleSetLoadResult loaded = RuleAssetLoader::LoadFile(FixturePath);
    EXPECT_TRUE(loaded.Succeeded()) << loaded.error;
    return loaded.rules;
}

// Walks the whole JSON tree and adds to the caller's set, so a class used several times is kept
// once. Strings, numbers and booleans match neither branch and end the recursion.
void CollectClasses(const RuleJson& value, std::set<std::string>& classes) {
    if (value.is_object()) {
        if (auto it = value.find("$class"); it != value.end()) classes.insert(it->get<std::string>());
        // Iterating an object yields its values, including the class name just recorded, which is
        // a string and so adds nothing.
        for (const auto& item : value) CollectClasses(item, classes);
    } else if (value.is_array()) {
        for (const auto& item : value) CollectClasses(item, classes);
    }
}

// The totals are exact: 36 + 21 + 64 + 4 = 125 family entries. Registering or removing a class
// means changing the number here and the fixture as well.
TEST(RuleNodeLibrary, RegistersEveryFamilyByName) {
    const RuleAssetRegistry& registry = RuleAssetRegistry::Default();
    std::map<std::string, int> families;
    for (const std::string& name : registry.ClassNames()) {
        // The family is read from the type of a freshly made object, so the name a class is
        // registered under plays no part.
        const std::shared_ptr<RuleNode> node = registry.Find(name)->make();
        // The tests are independent ifs, not an else chain: a class deriving from two families
        // would count in both, and one deriving from none would count nowhere.
        if (dynamic_cast<Condition*>(node.get())) ++families["conditions"];
        if (dynamic_cast<MiniDomain*>(node.get())) ++families["contract rules"];
        if (dynamic_cast<MiniObjective*>(node.get())) ++families["card rules"];
        if (dynamic_cast<DeclareSelector*>(node.get())) ++families["declaration selectors"];
    }
    EXPECT_EQ(
        families,
        (std::map<std::string, int>{
            {"conditions", 36}, {"contract rules", 21}, {"card rules", 64}, {"declaration selectors", 4}}));
}

TEST(RuleNodeLibrary, TheFixtureUsingEveryClassLoads) {
    // Stops here on a failed load, since comparing class names would say nothing more about it.
    ASSERT_NE(EveryNodeRules(), nullptr);
    // Read a second time as plain JSON, because the class names are collected from the text and
    // not from the built rules.
    std::ifstream in(FixturePath);
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> used;
    CollectClasses(RuleJson::parse(text.str()), used);
    // Kept in a variable because begin and end below must come from the same container.
    const std::vector<std::string> names = RuleAssetRegistry::Default().ClassNames();
    // Set equality works in both directions: a registered class that the fixture omits fails, and
    // so does a name in the fixture that is not registered.
    EXPECT_EQ(used, std::set<std::string>(names.begin(), names.end()));
}

// A node of the default registry, built from its class name alone (or with fields), as its class.
template <class T>
std::shared_ptr<const T> Built(const std::string& json) {
    auto node = std::dynamic_pointer_cast<const T>(nodetest::Node<RuleNode>(json));
    // Throwing ends the test with the offending JSON, where returning null would let the caller
    // dereference it.
    if (!node) throw std::invalid_argument("not the expected class: " + json);
    return node;
}

// The JSON in the first group gives nothing but the class name, so the values compared are those
// set by the constructors. Rule files that leave these fields out depend on them, and a changed
// default would alter play without any load error.
TEST(RuleNodeLibrary, ConstructorDefaultsAndUnreadFieldsAreKept) {
    using namespace Ai::Objectives::MiniObjectives;
    const auto letGo = Built<Ai::Objectives::IfContainsACardAndWantToLetGo>(
        R"({"$class": "IfContainsACardAndWantToLetGo"})");
    EXPECT_EQ(letGo->StartValue, 50);
    EXPECT_EQ(letGo->Modifier, -5);
    EXPECT_EQ(Built<DecreaseAccourdingToRiskInSuitMiniObjective>(
                  R"({"$class": "DecreaseAccourdingToRiskInSuitMiniObjective"})")
                  ->AffectiveAfterRound,
              5);
    EXPECT_EQ(
        Built<IfEnderAndCanEatToPressureSuit>(R"({"$class": "IfEnderAndCanEatToPressureSuit"})")->cardLimit,
        Ai::CardValue::Ace);
    EXPECT_EQ(Built<IfNoRemainingCardsMiniObjective>(R"({"$class": "IfNoRemainingCardsMiniObjective"})")
                  ->ValueToAddPerCard,
              -500);
    EXPECT_EQ(Built<TrixIfHasHigherCard>(R"({"$class": "TrixIfHasHigherCard"})")->Multiplier, 1);
    EXPECT_EQ(Built<TrixIfHasLowerCard>(R"({"$class": "TrixIfHasLowerCard"})")->Multiplier, 1);
    EXPECT_EQ(
        Built<TrixIncreaseJackBasedOnSmallestCard>(R"({"$class": "TrixIncreaseJackBasedOnSmallestCard"})")
            ->Multiplier,
        1);
    EXPECT_EQ(Built<TrixSabotageOponents>(R"({"$class": "TrixSabotageOponents"})")->ValueToAdd, 1);
    // Fields no operation reads still load and keep their authored values.
    EXPECT_EQ(Built<Ai::Domainss::MiniDomains::IfAllCardsAreLessThanMiniDomain>(
                  R"({"$class": "IfAllCardsAreLessThanMiniDomain", "testSuit": ["Spades", "Hearts"]})")
                  ->testSuit,
              (std::vector<Ai::Suit>{Ai::Suit::Spades, Ai::Suit::Hearts}));
    // The enumerator is written by name in the JSON and has to arrive as the matching CardValue.
    EXPECT_EQ(
        Built<PressureASuitMiniObjective>(R"({"$class": "PressureASuitMiniObjective", "limit": "Nine"})")
            ->limit,
        Ai::CardValue::Nine);
}

// None is refused in each form it can take: the field left out, None written out, and None as one
// entry of a list whose other entry is a real suit.
TEST(RuleNodeLibrary, ASuitNoneWhereARuleCountsASuitIsRefused) {
    const char* const refused[] = {
        R"({"$class": "AddChanceAccourdingToNumberOfSuitCountMiniDomain"})",
        R"({"$class": "IfDoesntContainCardMiniDomain", "suits": ["Hearts", "None"]})",
        R"({"$class": "ModifySuitByCardMiniObjective", "testSuit": "None"})",
        R"({"$class": "ifConsecutiveCardsChangeChance"})",
        R"({"$class": "IfComfortableSuitPlayLessThan", "suit": "None"})",
        R"({"$class": "IfEnderAndFloorHasDangerSuitAvoidElseEat"})",
        R"({"$class": "IsLowOrDirtySuitCondition"})",
        R"({"$class": "IfSuitNotSupportedCondition"})",
    };
    for (const char* node : refused) {
        // A builder of its own for each node keeps one refusal from affecting the next.
        RuleAssetBuilder builder(RuleAssetRegistry::Default(), "test", nullptr);
        EXPECT_THROW(builder.BuildNode(RuleJson::parse(node)), RuleAssetError) << node;
    }
    // Where None means every suit, or matches no card, it is accepted.
    for (const char* node :
         {R"({"$class": "SuitContainsNumberOfMiniDomain"})",
          R"({"$class": "ModifySuitChanceFromBiggestToLowestObjective"})",
          R"({"$class": "PressureASuitMiniObjective"})", R"({"$class": "ContainsHighCardCondition"})"}) {
        RuleAssetBuilder builder(RuleAssetRegistry::Default(), "test", nullptr);
        EXPECT_NO_THROW(builder.BuildNode(RuleJson::parse(node))) << node;
    }
}

// A card the rule looks up among the played cards of its suit must have a real suit: otherwise every
// choice of the contract would fail in play. The message names the node's path and the field.
TEST(RuleNodeLibrary, ACardOfNoSuitWhereARuleLooksItUpIsRefused) {
    struct Case {
        const char* node;
        // The part of the message after the opening bracket that precedes the class name; the
        // common front is added where it is compared.
        const char* message;
    };
    // The rows cover a card left out, a card written as text, and list entries written as text or
    // as an object. Entries are numbered from 0, so "entry 1" is the second card, and the object
    // form is reported in the same wording as the text form, "Queen of None".
    const Case cases[] = {
        {R"({"$class": "IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective", "ValueToAdd": -5})",
         R"(IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective): field "testCard": the card is left out (the rule looks it up among the played cards of its suit))"},
        {R"({"$class": "IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective", "testCard": "Ace of None"})",
         R"(IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective): field "testCard": the card "Ace of None" has the suit None (the rule looks it up among the played cards of its suit))"},
        {R"({"$class": "IfContainsACardAndSpecificCardsRemainingMiniObjective", "cardToPlay": "Two of Spades",
             "RemainingCards": ["King of Spades", {"suit": "None", "value": "Queen"}]})",
         R"(IfContainsACardAndSpecificCardsRemainingMiniObjective): field "RemainingCards": entry 1: the card "Queen of None" has the suit None (the rule looks it up among the played cards of its suit))"},
        {R"({"$class": "IfHasCardAndOnlyOneOrTwoRemaining", "card": "Two of Spades", "eatingCard": ["Queen of None"]})",
         R"(IfHasCardAndOnlyOneOrTwoRemaining): field "eatingCard": entry 0: the card "Queen of None" has the suit None (the rule looks it up among the played cards of its suit))"},
        {R"({"$class": "PressureASuitMiniObjective", "pressureSuit": "Spades", "CheckIfAlreadyPlayed": ["King of None"]})",
         R"(PressureASuitMiniObjective): field "CheckIfAlreadyPlayed": entry 0: the card "King of None" has the suit None (the rule looks it up among the played cards of its suit))"},
    };
    for (const Case& c : cases) {
        RuleJson rule = RuleJson::parse(c.node);
        // Wrapping the rule in an objective gives it a place in a list, so that the reported path
        // has to include the index, as in objective.miniObjectives[0].
        RuleJson objective = {{"$class", "Objective"}, {"miniObjectives", RuleJson::array({rule})}};
        RuleAssetBuilder builder(RuleAssetRegistry::Default(), "rules.json", nullptr);
        // Names the root of the path. It has to stay alive while BuildNode runs, since the path is
        // put into the message at that time.
        RuleAssetBuilder::PathScope scope(builder, "objective");
        // A plain try block is used because the full text is compared, not just the exception
        // type.
        try {
            builder.BuildNode(objective);
            ADD_FAILURE() << "accepted: " << c.node;
        } catch (const RuleAssetError& e) {
            // The std::string on the right makes this a comparison of text; two char pointers
            // would be compared by address.
            EXPECT_EQ(e.what(),
                      std::string(R"(rules.json: node "objective.miniObjectives[0]" ()") + c.message);
        }
    }
    // A card the rule only looks for in the hand or on the floor may be left out.
    for (const char* node : {R"({"$class": "IfContainsACardAndWantToLetGo"})",
                             R"({"$class": "IfContainsSpecificCardChangeSuitChance"})",
                             R"({"$class": "IfGroundContainsCardCondition"})"}) {
        RuleAssetBuilder builder(RuleAssetRegistry::Default(), "test", nullptr);
        EXPECT_NO_THROW(builder.BuildNode(RuleJson::parse(node))) << node;
    }
}

struct GameResult {
    // Stays false when the frame limit runs out before the game does.
    bool over = false;
    std::vector<std::string> failures;
    // Each play as the seat number followed by the card's text, in playing order, so two games can
    // be compared move by move.
    std::vector<std::string> plays;
};

// One game of four rule-based computer players on a 60 fps virtual clock with zeroed timers.
GameResult PlayGame(const RuleSet& rules, int32_t seed, const TrixOptions& options) {
    // Declared outside the inner block so that it outlives the game it steps.
    HeadlessSession session{1.0 / 60.0};
    AiControllerFactory factory;
    // The global pointer refers to a local object, so it must be cleared before this function
    // returns.
    IControllerFactory::Set(&factory);
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    GameResult result;
    {
        TrixGameCore game(seed, options, timers, rules.Settings(), true);
        // Exceptions reported by the game are collected as text, so that the caller can show the
        // first one beside the style and seed.
        game.onExceptionThrown = [&](const std::exception& e) { result.failures.emplace_back(e.what()); };
        // Declared after the game and therefore destroyed before it, which ends the subscription
        // while its event still exists.
        ScopedSubscription plays =
            game.OnPlayerDidPlay().Add([&](TrixPlayer* who, const Card& card, PlaySource) {
                result.plays.push_back(std::to_string(who->seatingIndex) + card.ToString());
            });
        // Started only once both handlers are in place, so that nothing played or thrown at the
        // start is missed.
        game.StartGame();
        // The limit ends a game that would never finish: 200000 frames at 1/60 second are about
        // 3333 seconds of virtual time.
        for (int frame = 0; frame < 200000 && !game.IsGameOver(); ++frame) session.engine.StepFrames(1);
        // Read before DestroyGame, while the game still holds its final state.
        result.over = game.IsGameOver();
        game.DestroyGame();
    }
    IControllerFactory::Set(nullptr);
    return result;
}

TEST(RuleNodeLibrary, FourPlayersDrivenByEveryNodeFinishWholeGames) {
    struct Style {
        const char* name;
        bool complex, team;
    };
    for (const Style style :
         {Style{"classic", false, false}, Style{"complex", true, false}, Style{"team", false, true}}) {
        for (int32_t seed : {1, 2}) {
            TrixOptions options;
            options.isComplexEnabled = style.complex;
            options.isTeamGame = style.team;
            const GameResult game = PlayGame(*EveryNodeRules(), seed, options);
            EXPECT_TRUE(game.over) << style.name << " seed " << seed;
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(game.failures.empty())
                << style.name << " seed " << seed << ": " << game.failures.front();
        }
    }
    // The rules do steer the play: the committed minimal rule set plays the same deal otherwise.
    const auto minimal =
        RuleAssetLoader::LoadFile(TrixSharedConfig::AssetFolder() / TrixSharedConfig::RuleAssetFile);
    ASSERT_TRUE(minimal.Succeeded()) << minimal.error;
    // Seed and options are equal, so only the rules differ between the two games. One different
    // card, or a different order of plays, is enough to pass.
    EXPECT_NE(PlayGame(*minimal.rules, 1, TrixOptions()).plays,
              PlayGame(*EveryNodeRules(), 1, TrixOptions()).plays);
}

}  // namespace
}  // namespace oudiro
