/*
 * Checks the configured rule set from two sides: its structure, seen both as loaded objects and as
 * the raw JSON asset, and its play in duplicate matches against stub and legacy controllers. The
 * tests that need the loaded config share one copy, held in a function-local static, and Settings
 * puts its AI settings into the settings of a match. The match tests hand those settings and two
 * controller factories to a DuplicateMatch, then judge both its result and its error list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "MatchSettings.h"
#include "ai/AiControllerFactory.h"
#include "ai/DeclareManager.h"
#include "ai/DomainManager.h"
#include "ai/ObjectiveManager.h"
#include "ai/assets/TrixSharedConfig.h"
#include "ai/nodes/declares/DeclareSelectors.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/DuplicateMatch.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/rules/StubController.h"

namespace oudiro {
namespace {

// The load result is kept in a static, so the config is loaded on the first call and reused
// afterwards. A result without a config is kept too: each later call then throws the same error
// text, which fails the calling test with the loader's own message.
const TrixSharedConfig& Shipped() {
    static const TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load();
    if (!loaded.config) throw std::runtime_error(loaded.error);
    return *loaded.config;
}

// MatchSettings fills in the seed and the game options; the AI settings are put on top of its
// result here.
TrixGameTesterSettings Settings(int32_t masterSeed, TrixGameStyle style, bool team = false) {
    TrixGameTesterSettings settings = selfplaytest::MatchSettings(masterSeed, style, team);
    settings.aiSettings = Shipped().aiSettings;
    return settings;
}

// The lookups use at(), so a contract missing from a dictionary throws and fails the test instead
// of passing unnoticed.
TEST(ShippedRuleSetTest, EveryContractHasItsRulesAndItsDeclarationSelector) {
    const AiSettings& settings = Shipped().aiSettings;
    for (Ai::DomainType d : Ai::AllDomainTypes) {
        SCOPED_TRACE(static_cast<int>(d));
        EXPECT_FALSE(settings.domainManager->dictionary.at(d)->miniDomains.empty());
        const auto& objective = settings.objectiveManager->objectives.at(d);
        EXPECT_EQ(objective->type, d);
        EXPECT_FALSE(objective->miniObjectives.empty());
        // Eats and Trix last the whole deal; the others stop once their point cards are gone.
        const bool ends = d != Ai::DomainType::Ltosh && d != Ai::DomainType::Trix;
        // For Queens ends is true, so the finished test must be on and the card list filled; for
        // Trix ends is false, so the test must be off and the list empty. A mix of the two fails.
        EXPECT_EQ(objective->TestObjectiveFinished, ends);
        EXPECT_EQ(objective->ObjectiveCards.empty(), !ends);
    }
    const auto& declares = settings.declareManager->dictionary;
    // The cast gives null when the contract has a selector of another type. Diamonds and Ltosh are
    // both expected to have the empty selector.
    EXPECT_TRUE(
        dynamic_cast<const Ai::Declares::KingDeclareSelector*>(declares.at(Ai::DomainType::King).get()));
    EXPECT_TRUE(
        dynamic_cast<const Ai::Declares::QueenDeclareSelector*>(declares.at(Ai::DomainType::Queens).get()));
    EXPECT_TRUE(
        dynamic_cast<const Ai::Declares::EmptyDeclareSelector*>(declares.at(Ai::DomainType::Diamonds).get()));
    EXPECT_TRUE(
        dynamic_cast<const Ai::Declares::EmptyDeclareSelector*>(declares.at(Ai::DomainType::Ltosh).get()));
    EXPECT_TRUE(
        dynamic_cast<const Ai::Declares::TrixDeclareSelector*>(declares.at(Ai::DomainType::Trix).get()));
}

// Every scoring node says what it is for; the yes/no questions speak for themselves.
TEST(ShippedRuleSetTest, EveryRuleCarriesItsAuthoringNote) {
    std::ifstream file(TrixSharedConfig::AssetFolder() / TrixSharedConfig::RuleAssetFile);
    const nlohmann::json asset = nlohmann::json::parse(file);
    std::vector<std::string> missing;
    // A std::function, because the lambda calls itself through the captured name. The path grows
    // on the way down, so the first element under a root key "a" is reported as ".a[0]" followed
    // by its class.
    std::function<void(const nlohmann::json&, const std::string&, bool)> walk = [&](const nlohmann::json& j,
                                                                                    const std::string& path,
                                                                                    bool underCondition) {
        if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i)
                walk(j[i], path + "[" + std::to_string(i) + "]", underCondition);
            return;
        }
        if (!j.is_object()) return;
        const bool isNode = j.contains("$class");
        const std::string cls = isNode ? j["$class"].get<std::string>() : "";
        const bool manager = cls == "DomainManager" || cls == "ObjectiveManager" || cls == "DeclareManager";
        // Objects without "$class" are not reported but are still searched, since nodes can lie
        // below them.
        if (isNode && !underCondition && !manager && !j.contains("$comment"))
            missing.push_back(path + " " + cls);
        // Once set, underCondition is passed to the whole subtree, so nodes nested at any depth
        // below a condition are exempt as well.
        for (const auto& [key, value] : j.items())
            walk(value, path + "." + key, underCondition || key == "condition" || key == "conditions");
    };
    walk(asset, "", false);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST(ShippedRuleSetTest, BeatsStubPlayersWidelyInEveryStyle) {
    AiControllerFactory rules;
    StubControllerFactory stubs;
    for (const auto& [style, team] :
         std::vector<std::pair<TrixGameStyle, bool>>{{TrixGameStyle::Classic, false},
                                                     {TrixGameStyle::Complex, false},
                                                     {TrixGameStyle::Mixed, true},
                                                     {TrixGameStyle::Super, false}}) {
        SCOPED_TRACE(TrixTesterCommandLine::StyleName(style));
        // The same master seed serves the four styles; only Mixed is played in teams.
        DuplicateMatch match(Settings(21, style, team), {"rule", &rules, false}, {"stub", &stubs, false});
        const DuplicateMatchResult result = match.Run(10);
        EXPECT_TRUE(match.errors().empty()) << match.errors().front();
        EXPECT_EQ(result.seeds, 10);
        // The interval is optional and is dereferenced below, so the test ends here if there is
        // none, and the remaining styles are not played.
        ASSERT_TRUE(result.ci95);
        // Positive: the rule-based side takes fewer penalty points, by far.
        EXPECT_GT((*result.ci95)[0], 150.0);
    }
}

TEST(ShippedRuleSetTest, PlaysCleanlyAgainstTheLegacyPlayerAndReplays) {
    AiControllerFactory rules;
    LegacyControllerFactory legacy;
    DuplicateMatch match(Settings(4, TrixGameStyle::Classic, true), {"rule", &rules, false},
                         {"legacy", &legacy, true});
    // The same seed is played twice on one match object. State left over in the match or in either
    // factory that changes play would show up as a difference between the two JSON records.
    const DuplicateMatch::SeedResult first = match.PlaySeed(2024);
    EXPECT_TRUE(first.finished);
    EXPECT_TRUE(match.errors().empty()) << match.errors().front();
    const DuplicateMatch::SeedResult again = match.PlaySeed(2024);
    EXPECT_EQ(again.games[0].ToJson(), first.games[0].ToJson());
    EXPECT_EQ(again.games[1].ToJson(), first.games[1].ToJson());
}

}  // namespace
}  // namespace oudiro
