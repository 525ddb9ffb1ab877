/*
 * Sends rule assets, whole or damaged on purpose, through RuleAssetLoader and checks either the
 * rule objects that come out or the error text. Most tests take the JSON of ValidAsset, change it
 * in memory and pass it to Load, which turns it back into text, so parsing, checking and building
 * all run. Where RuleJson cannot express the fault, such as a key given twice, the test edits the
 * text itself. A refused asset is reported through the result's error and not by an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AiTestKit.h"
#include "ai/assets/RuleAssetLoader.h"
#include "ai/assets/TrixSharedConfig.h"

namespace oudiro {
namespace {

using testkit::TestRegistry;

// Built on first use and then shared by the tests, so it is handed out as const; a test that
// registers classes makes its own registry.
const RuleAssetRegistry& Registry() {
    static const RuleAssetRegistry registry = TestRegistry();
    return registry;
}

// A valid asset whose parts a test can replace: every contract maps to the same named nodes.
RuleJson ValidAsset() {
    // The three dictionaries start empty and would be refused like this, since each manager needs
    // an entry for every contract; the loop below fills them.
    RuleJson asset = RuleJson::parse(R"({
      "nodes": {
        "selector": {"$class": "DomainSelector", "miniDomains": []},
        "objective": {"$class": "Objective"},
        "declare": {"$class": "FixedDeclare"}
      },
      "domainManager": {"$class": "DomainManager", "dictionary": {}},
      "objectiveManager": {"$class": "ObjectiveManager", "objectives": {}},
      "declareManager": {"$class": "DeclareManager", "dictionary": {}}
    })");
    // Each entry becomes an object with the one key "$ref", so replacing a node under its id
    // changes it for all five contracts at once.
    for (const char* d : {"King", "Queens", "Diamonds", "Ltosh", "Trix"}) {
        asset["domainManager"]["dictionary"][d] = {{"$ref", "selector"}};
        asset["objectiveManager"]["objectives"][d] = {{"$ref", "objective"}};
        asset["declareManager"]["dictionary"][d] = {{"$ref", "declare"}};
    }
    return asset;
}

// The name given here is what the expected messages begin with.
RuleSetLoadResult Load(const RuleJson& asset) {
    return RuleAssetLoader::LoadText(asset.dump(), "rules.json", Registry());
}

TEST(RuleAssetLoader, TheMinimalAssetLoads) {
    TrixSharedConfig::LoadResult loaded =
        TrixSharedConfig::Load(std::filesystem::path(OUDIRO_TEST_DIR) / "data" / "minimal-rules.json");
    ASSERT_TRUE(loaded.config) << loaded.error;
    const AiSettings settings = loaded.config->aiSettings;
    // The settings hold plain pointers to managers owned by the loaded rules, so loaded must
    // outlive them.
    EXPECT_EQ(settings.domainManager, loaded.config->rules->domainManager.get());
    for (Ai::DomainType d : Ai::AllDomainTypes) {
        EXPECT_TRUE(settings.domainManager->dictionary.at(d)->miniDomains.empty());
        EXPECT_EQ(settings.domainManager->dictionary.at(d)->MaxValue, 400);
        EXPECT_TRUE(settings.objectiveManager->objectives.at(d)->miniObjectives.empty());
        EXPECT_TRUE(settings.declareManager->dictionary.ContainsKey(d));
    }
    EXPECT_EQ(settings.objectiveManager->objectives.at(Ai::DomainType::Ltosh)->type, Ai::DomainType::Ltosh);
}

TEST(RuleAssetLoader, FieldsBindByNameWithDefaultsAndSharedNodes) {
    RuleJson asset = ValidAsset();
    asset["nodes"]["bonus"] = {{"$class", "AddChance"}, {"amount", -25}};
    // "bonus" is referred to twice, once directly and once inside the branch, to show that both
    // places get one object. "$comment" is accepted as a note, although an unknown field would be
    // refused.
    asset["nodes"]["kingSelector"] = RuleJson::parse(R"({
        "$class": "DomainSelector", "$comment": "shares the bonus node twice", "MinValue": -200,
        "miniDomains": [{"$ref": "bonus"},
                        {"$class": "Branch", "condition": {"$class": "Always"}, "trueValue": [{"$ref": "bonus"}]}]})");
    // Only King moves to the new selector; Queens and Trix still refer to "selector", which the
    // comparison of the two below relies on.
    asset["domainManager"]["dictionary"]["King"] = {{"$ref", "kingSelector"}};
    // This replaces the node that all contracts refer to. One card is written as a text and the
    // other as an object with suit and value, as both forms are accepted.
    asset["nodes"]["objective"] = RuleJson::parse(R"({"$class": "Objective", "type": "Queens",
        "TestObjectiveFinished": true, "ObjectiveCards": ["Queen of Spades", {"suit": "Hearts", "value": "Queen"}],
        "miniObjectives": [{"$class": "BoostCard", "card": "Two of Clubs", "amount": 7}]})");
    asset["nodes"]["declare"] =
        RuleJson::parse(R"({"$class": "FixedDeclare", "options": ["QueenSpades", "KingHearts"]})");

    RuleSetLoadResult loaded = Load(asset);
    ASSERT_TRUE(loaded.Succeeded()) << loaded.error;
    const auto& king = *loaded.rules->domainManager->dictionary.at(Ai::DomainType::King);
    EXPECT_EQ(king.MinValue, -200);
    EXPECT_EQ(king.MaxValue, 400);  // the default stays
    // The size is asserted first because the next lines index into the list.
    ASSERT_EQ(king.miniDomains.size(), 2u);
    // The list holds its nodes by their base type, so a cast is needed to reach the fields of the
    // concrete class.
    auto branch = std::dynamic_pointer_cast<const testkit::Branch>(king.miniDomains[1]);
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->trueValue.at(0), king.miniDomains[0]);  // one node in two trees
    EXPECT_EQ(std::dynamic_pointer_cast<const testkit::AddChance>(king.miniDomains[0])->amount, -25);
    // Every contract refers to the same selector node.
    EXPECT_EQ(loaded.rules->domainManager->dictionary.at(Ai::DomainType::Queens),
              loaded.rules->domainManager->dictionary.at(Ai::DomainType::Trix));

    const auto& objective = *loaded.rules->objectiveManager->objectives.at(Ai::DomainType::King);
    // The type comes from the node's own field and not from the key it is filed under: King's
    // objective says Queens.
    EXPECT_EQ(objective.type, Ai::DomainType::Queens);
    EXPECT_TRUE(objective.TestObjectiveFinished);
    ASSERT_EQ(objective.ObjectiveCards.size(), 2u);
    EXPECT_EQ(objective.ObjectiveCards[1]->ToString(), "Queen of Hearts");
    auto boost = std::dynamic_pointer_cast<const testkit::BoostCard>(objective.miniObjectives.at(0));
    EXPECT_EQ(boost->card->ToString(), "Two of Clubs");

    auto declare = std::dynamic_pointer_cast<const testkit::FixedDeclare>(
        loaded.rules->declareManager->dictionary.at(Ai::DomainType::Diamonds));
    // The options must keep the order in which the asset lists them.
    EXPECT_EQ(declare->options, (std::vector<Ai::DeclareOption>{Ai::DeclareOption::QueenSpades,
                                                                Ai::DeclareOption::KingHearts}));
}

TEST(RuleAssetLoader, MalformedAssetsAreRefusedNamingFileAndNode) {
    struct Case {
        const char* what;
        // Changes one thing in a fresh valid asset, so that the message can only come from that
        // change.
        std::function<void(RuleJson&)> damage;
        // The whole text is compared, so rewording an error in the loader means changing it here
        // as well.
        std::string message;
    };
    const Case cases[] = {
        {"unknown class", [](RuleJson& a) { a["nodes"]["objective"]["$class"] = "Objectiv"; },
         R"(rules.json: node "objective" (Objectiv): unknown class "Objectiv")"},
        {"unknown field", [](RuleJson& a) { a["nodes"]["selector"]["MaxValu"] = 3; },
         R"(rules.json: node "selector" (DomainSelector): unknown field "MaxValu")"},
        {"missing contract", [](RuleJson& a) { a["objectiveManager"]["objectives"].erase("Ltosh"); },
         R"(rules.json: node "objectiveManager" (ObjectiveManager): no entry for the contract(s) Ltosh)"},
        {"missing contracts of the declarations",
         [](RuleJson& a) {
             // Two contracts are removed to show that the message lists all the missing ones and
             // does not stop at the first.
             a["declareManager"]["dictionary"].erase("King");
             a["declareManager"]["dictionary"].erase("Trix");
         },
         R"(rules.json: node "declareManager" (DeclareManager): no entry for the contract(s) King, Trix)"},
        {"Min equal to Max", [](RuleJson& a) { a["nodes"]["selector"]["MinValue"] = 400; },
         R"(rules.json: node "selector" (DomainSelector): MinValue equals MaxValue (400))"},
        {"suit None where the rule counts a suit",
         [](RuleJson& a) {
             // An inline node has no id, so the message names it by its path from the nearest
             // named node: first entry of miniDomains, then condition.
             a["nodes"]["selector"]["miniDomains"] = RuleJson::parse(
                 R"([{"$class": "Branch", "condition": {"$class": "CountSuit", "suit": "None"}, "trueValue": []}])");
         },
         R"(rules.json: node "selector.miniDomains[0].condition" (CountSuit): field "suit": the suit None is not allowed here (the rule counts the cards of the suit))"},
        {"a counted suit left at its default None",
         [](RuleJson& a) {
             // "suit" is left out, so its default None is checked as if it had been written. No
             // contract refers to "c", which shows that unused nodes are checked too.
             a["nodes"]["c"] = RuleJson::parse(R"({"$class": "CountSuit", "suits": ["Clubs"]})");
         },
         R"(rules.json: node "c" (CountSuit): field "suit": the suit None is not allowed here (the rule counts the cards of the suit))"},
        {"None in a list of counted suits",
         [](RuleJson& a) {
             // "suit" is valid here, so the refusal must come from the list; entries count from 0,
             // which makes "None" entry 1.
             a["nodes"]["c"] =
                 RuleJson::parse(R"({"$class": "CountSuit", "suit": "Hearts", "suits": ["Clubs", "None"]})");
         },
         R"(rules.json: node "c" (CountSuit): field "suits": entry 1: the suit None is not allowed here (the rule counts the cards of the suit))"},
        {"missing node reference",
         [](RuleJson& a) { a["nodes"]["b"] = RuleJson::parse(R"({"$class": "Branch", "trueValue": []})"); },
         R"(rules.json: node "b" (Branch): field "condition": a Condition is needed (an inline node or {"$ref": id}))"},
        {"reference to a missing id",
         [](RuleJson& a) {
             // An unresolved reference is reported at the place that holds it, as there is no node
             // to name.
             a["domainManager"]["dictionary"]["Trix"] = {{"$ref", "nope"}};
         },
         R"(rules.json: node "domainManager.dictionary.Trix": refers to "nope", which is not in "nodes")"},
        {"node of the wrong kind",
         [](RuleJson& a) {
             // This id exists, so the reference resolves and the refusal comes from the field,
             // which takes only a DomainSelector.
             a["domainManager"]["dictionary"]["Trix"] = {{"$ref", "objective"}};
         },
         R"(rules.json: node "domainManager" (DomainManager): field "dictionary": contract Trix: expected a DomainSelector, got "Objective")"},
        {"wrong value type", [](RuleJson& a) { a["nodes"]["selector"]["MaxValue"] = "400"; },
         R"(rules.json: node "selector" (DomainSelector): field "MaxValue": expected an integer, got "400")"},
        {"integer beyond 32 bits", [](RuleJson& a) { a["nodes"]["selector"]["MaxValue"] = 4294967296LL; },
         R"(rules.json: node "selector" (DomainSelector): field "MaxValue": the integer 4294967296 does not fit 32 bits)"},
        {"unknown enumeration member", [](RuleJson& a) { a["nodes"]["objective"]["type"] = "Eats"; },
         R"(rules.json: node "objective" (Objective): field "type": expected a DomainType (King, Queens, Diamonds, Ltosh, Trix), got "Eats")"},
        {"unknown contract key",
         [](RuleJson& a) {
             // The five proper contracts stay in place, so the extra key is the only fault.
             a["domainManager"]["dictionary"]["Eats"] = {{"$ref", "selector"}};
         },
         R"(rules.json: node "domainManager" (DomainManager): field "dictionary": expected a DomainType (King, Queens, Diamonds, Ltosh, Trix), got "Eats")"},
        {"bad card", [](RuleJson& a) { a["nodes"]["objective"]["ObjectiveCards"] = {"Queen of Spade"}; },
         R"(rules.json: node "objective" (Objective): field "ObjectiveCards": entry 0: card "Queen of Spade": expected a Suit (None, Spades, Diamonds, Clubs, Hearts), got "Spade")"},
        {"a card of the suit None where the objective looks its cards up",
         [](RuleJson& a) {
             // Bare texts in braces make a JSON list, unlike the braced pairs above, which make an
             // object. The first card is valid, so the message has to name entry 1.
             a["nodes"]["objective"]["ObjectiveCards"] = {"King of Hearts", "Queen of None"};
         },
         R"(rules.json: node "objective" (Objective): field "ObjectiveCards": entry 1: the card "Queen of None" has the suit None (the rule looks it up among the played cards of its suit))"},
        {"a node inside itself",
         [](RuleJson& a) {
             // The node refers to its own id, so a builder that simply followed references would
             // never finish. The message names the cycle, not the nesting limit.
             a["nodes"]["loop"] = RuleJson::parse(
                 R"({"$class": "Branch", "condition": {"$class": "Always"}, "trueValue": [{"$ref": "loop"}]})");
         },
         R"(rules.json: node "loop": contains itself through its references)"},
        {"a node without class", [](RuleJson& a) { a["nodes"]["objective"].erase("$class"); },
         R"(rules.json: node "objective": the node has no "$class" text)"},
        {"missing manager", [](RuleJson& a) { a.erase("declareManager"); },
         R"(rules.json: "declareManager" is missing)"},
        {"unknown top-level entry", [](RuleJson& a) { a["objectives"] = 1; },
         R"(rules.json: unknown top-level entry "objectives")"},
    };
    for (const Case& c : cases) {
        // A new asset for each case, so damage never carries over to the next one.
        RuleJson asset = ValidAsset();
        c.damage(asset);
        RuleSetLoadResult loaded = Load(asset);
        EXPECT_FALSE(loaded.Succeeded()) << c.what;
        EXPECT_EQ(loaded.error, c.message) << c.what;
    }
    // The counter-check: the undamaged asset loads, so each refusal above is due to its damage
    // alone.
    EXPECT_TRUE(Load(ValidAsset()).Succeeded());
}

// The shipped rules load, and every node, the managers too, carries its authoring note.
TEST(RuleAssetLoader, EveryNodeOfTheShippedRulesCarriesANote) {
    const std::filesystem::path path = TrixSharedConfig::AssetFolder() / TrixSharedConfig::RuleAssetFile;
    // Asserted first, so that the walk below runs over a file the loader accepts.
    ASSERT_TRUE(RuleAssetLoader::LoadFile(path).Succeeded());
    // The file is read again as plain JSON, because the notes are looked for in the text's own
    // structure and not in the built rules.
    std::ifstream in(path);
    const RuleJson shipped = RuleJson::parse(in);
    // Collects the path of every node without a note, so one failing run shows them all.
    std::vector<std::string> silent;
    // A std::function and not auto, because the lambda calls itself through the captured name.
    const std::function<void(const RuleJson&, const std::string&)> visit = [&](const RuleJson& value,
                                                                               const std::string& where) {
        if (value.is_object()) {
            // An object counts as a node only if it has a "$class". References and dictionaries
            // need no note, but the walk still goes through them.
            if (value.contains("$class") && !value.contains("$comment")) silent.push_back(where);
            for (auto it = value.begin(); it != value.end(); ++it) visit(it.value(), where + "." + it.key());
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) visit(value[i], where + "[" + std::to_string(i) + "]");
        }
    };
    visit(shipped, "");
    EXPECT_EQ(silent, std::vector<std::string>());
}

TEST(RuleAssetLoader, UnreadableFilesAndBadJson) {
    RuleSetLoadResult missing = RuleAssetLoader::LoadFile("/nonexistent/rules.json", Registry());
    EXPECT_EQ(missing.error, "/nonexistent/rules.json: the rule asset cannot be opened");
    RuleSetLoadResult bad = RuleAssetLoader::LoadText("{\"nodes\": ", "broken.json", Registry());
    EXPECT_FALSE(bad.Succeeded());
    // Only the beginning is compared, since the rest is the parser's own wording; rfind from
    // position 0 returns 0 only for a prefix.
    EXPECT_EQ(bad.error.rfind("broken.json: not valid JSON: ", 0), 0u) << bad.error;
    // A list is valid JSON, so this is refused for its shape and not as a parsing error.
    EXPECT_EQ(RuleAssetLoader::LoadText("[]", "list.json", Registry()).error,
              "list.json: the rule asset must be a JSON object");
}

// The builder recurses once per level, so a deep file is refused before it is built.
TEST(RuleAssetLoader, NestingPastTheLimitIsRefused) {
    const auto withComment = [](int lists) {
        std::string text = ValidAsset().dump();
        // Position 1 is just behind the opening brace. With two lists the text begins {"$comment":
        // [[]], so the note's own depth is what gets measured.
        text.insert(1, R"("$comment": )" + std::string(lists, '[') + std::string(lists, ']') + ",");
        return RuleAssetLoader::LoadText(text, "rules.json", Registry());
    };
    // The top-level object and 63 lists: the deepest accepted.
    EXPECT_TRUE(withComment(RuleAssetLoader::MaxNesting - 1).Succeeded());
    // One list more: the top-level object and 64 lists make 65 levels, one past the limit.
    EXPECT_EQ(
        withComment(RuleAssetLoader::MaxNesting).error,
        R"(rules.json: objects and lists nest deeper than 64 levels, at "$comment)" +
            [] {
                std::string path;
                // "$comment" is itself the first list and each "[0]" goes one deeper, so 63 steps
                // name list 64, the first one too deep.
                for (int i = 0; i < RuleAssetLoader::MaxNesting - 1; ++i) path += "[0]";
                return path;
            }() +
            "\"");
    // Ten thousand nested nodes once overflowed the stack.
    std::string deep = R"({"nodes": {"deep": )";
    // Each round opens an object and a list, so the text nests two levels per node.
    for (int i = 0; i < 10000; ++i)
        deep += R"({"$class": "Branch", "condition": {"$class": "Always"}, "trueValue": [)";
    // Closes the list and the object of each round, which keeps the text well-formed. The managers
    // are absent, yet the message is about nesting, so that check comes before the one for
    // managers.
    for (int i = 0; i < 10000; ++i) deep += "]}";
    deep += "}}";
    RuleSetLoadResult refused = RuleAssetLoader::LoadText(deep, "deep.json", Registry());
    // The path runs on much further, so only its beginning is compared.
    EXPECT_EQ(refused.error.rfind(
                  "deep.json: objects and lists nest deeper than 64 levels, at \"nodes.deep.trueValue[0]", 0),
              0u)
        << refused.error;
}

TEST(RuleAssetLoader, NodesNestedPastTheLimitThroughReferencesAreRefused) {
    // n0 holds n1, which holds n2, ...; the last is a plain rule. A branch's condition is one level
    // below it too.
    const auto chain = [](int length) {
        // The nodes lie side by side and are linked by "$ref", so the text itself stays shallow
        // and only the count through references can refuse it.
        RuleJson asset = ValidAsset();
        // Makes length - 1 branches: for a length of 3, n0 and n1 are branches and n2 is the plain
        // rule added after the loop.
        for (int i = 0; i + 1 < length; ++i)
            asset["nodes"]["n" + std::to_string(i)] = {
                {"$class", "Branch"},
                {"condition", {{"$class", "Always"}}},
                {"trueValue", {{{"$ref", "n" + std::to_string(i + 1)}}}}};
        asset["nodes"]["n" + std::to_string(length - 1)] = {{"$class", "AddChance"}, {"amount", 1}};
        return Load(asset);
    };
    // With 64 nodes, n0 is level 1 and n63, the plain rule, is level 64. The condition of n62 is
    // at level 64 too, so everything just fits.
    EXPECT_TRUE(chain(RuleAssetBuilder::MaxNodeNesting).Succeeded());
    // With 65 nodes, n63 is a branch at level 64, so its condition falls on level 65. It is
    // reported before n64, which is just as deep.
    EXPECT_EQ(
        chain(RuleAssetBuilder::MaxNodeNesting + 1).error,
        R"(rules.json: node "n63.condition" (Always): nodes nest deeper than 64 levels (counting references))");
    // A far longer chain is refused at the same node, so the builder stops at the limit and does
    // not follow the chain to its end.
    EXPECT_EQ(
        chain(10000).error,
        R"(rules.json: node "n63.condition" (Always): nodes nest deeper than 64 levels (counting references))");
}

TEST(RuleAssetLoader, AKeyGivenTwiceIsRefusedByName) {
    // A RuleJson object keeps one value per key, so a repeated key can only be written into the
    // text.
    const std::string valid = ValidAsset().dump();
    const auto withNode = [&valid](const std::string& node) {
        std::string text = valid;
        // The searched text is 9 characters long, so the new node lands just behind the brace. The
        // search relies on dump() writing no spaces.
        text.insert(text.find(R"("nodes":{)") + 9, node + ",");
        return RuleAssetLoader::LoadText(text, "rules.json", Registry()).error;
    };
    EXPECT_EQ(withNode(R"("s": {"$class": "DomainSelector", "MaxValue": 100, "MaxValue": 300})"),
              R"(rules.json: the key "MaxValue" is given twice in one object, at "nodes.s")");
    // ValidAsset already has a "selector", so the added one repeats an id; the place named is the
    // object holding both.
    EXPECT_EQ(withNode(R"("selector": {"$class": "DomainSelector"})"),
              R"(rules.json: the key "selector" is given twice in one object, at "nodes")");
    // The repeat sits in the second entry of the list, and the path counts from 0, hence [1].
    EXPECT_EQ(withNode(R"("b": {"$class": "Branch", "condition": {"$class": "Always"},
                         "trueValue": [{"$ref": "selector"}, {"$class": "AddChance", "amount": 1, "amount": 2}]})"),
              R"(rules.json: the key "amount" is given twice in one object, at "nodes.b.trueValue[1]")");
    std::string twice = valid;
    // Added in front of the asset's own "declareManager". An object at the top has no path, so the
    // message describes the place in words.
    twice.insert(1, R"("declareManager": {},)");
    EXPECT_EQ(RuleAssetLoader::LoadText(twice, "rules.json", Registry()).error,
              R"(rules.json: the key "declareManager" is given twice in one object, at the top level)");
    // The same key in two objects is fine.
    EXPECT_EQ(withNode(R"("t": {"$class": "DomainSelector", "MaxValue": 100})"), "");
}

TEST(RuleAssetRegistry, RefusesTwoClassesOfOneName) {
    // A registry of its own, because Register changes it and the shared one is const.
    RuleAssetRegistry registry = TestRegistry();
    // The class is the same one already registered under this name, and even that is refused.
    EXPECT_THROW(registry.Register<testkit::Always>("Always"), std::logic_error);
    EXPECT_TRUE(registry.Contains("DomainManager"));
    EXPECT_TRUE(RuleAssetRegistry::Default().Contains("ObjectiveManager"));
}

}  // namespace
}  // namespace oudiro
