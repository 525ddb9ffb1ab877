#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ai/RuleNode.h"
#include "ai/assets/RuleAssetError.h"
#include "ai/assets/RuleFieldReader.h"

namespace oudiro {

class RuleAssetBuilder;

// What the loader knows of each authored asset class: its exact class name, how to make it with
// its constructor defaults, and its fields by exact authored name (misspellings included).
// Classes register once, at start-up:
//
//   registry.Register<MiniDomainSingle>("MiniDomainSingle")
//       .Field("condition", &MiniDomainSingle::condition)
//       .Field("trueValue", &MiniDomainSingle::trueValue)
//       .Field("falseValue", &MiniDomainSingle::falseValue);
//   registry.Register<IsEmptySuitCondition>("IsEmptySuitCondition")
//       .Field("suit", &IsEmptySuitCondition::suit, FieldRule::RealSuit);   // the node counts the suit
//
// Field types: int32_t, float, bool, std::string, the AI enumerations (by member name), Ai::CardPtr
// ("Queen of Spades" or {"suit": "Spades", "value": "Queen"}), shared_ptr<const X> of any asset
// base (an inline node or {"$ref": "id"}; required, never null), std::vector of any of these, and
// maps from Ai::DomainType to an asset (OrderedMap, IterableDictionary). A field the asset leaves
// out keeps its constructor default, except node references, which must be given.
class RuleAssetRegistry {
public:
    using NodePtr = std::shared_ptr<RuleNode>;
    // Reads one field of a node; throws RuleAssetError with a message about the field.
    using FieldRead = std::function<void(RuleNode& node, const RuleJson& value, RuleAssetBuilder& builder)>;
    // Checks a finished node; answers an error message, empty when the node is fine.
    using NodeCheck = std::function<std::string(const RuleNode& node)>;

    struct ClassSpec {
        std::string name;
        std::function<NodePtr()> make;
        std::map<std::string, FieldRead> fields;
        std::vector<NodeCheck> checks;
    };

    template <class T>
    class ClassBinder {
    public:
        ClassBinder(ClassSpec& spec) : spec(spec) {}  // NOLINT: made by Register only

        template <class M, class C>
        ClassBinder& Field(const std::string& fieldName, M C::*member, FieldRule rule = FieldRule::Any) {
            static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class");
            if (spec.fields.count(fieldName) != 0)
                throw std::logic_error("field \"" + fieldName + "\" of " + spec.name +
                                       " is registered twice");
            spec.fields[fieldName] = [member, rule](RuleNode& node, const RuleJson& value,
                                                    RuleAssetBuilder& builder) {
                M parsed = RuleFieldReader<M>::Read(value, builder);
                const std::string problem = RuleFieldReader<M>::Check(parsed, rule);
                if (!problem.empty()) throw RuleAssetError(problem);
                static_cast<T&>(node).*member = std::move(parsed);
            };
            // Checked on the finished node, so a field the asset left out is caught too.
            spec.checks.push_back([member, rule, fieldName](const RuleNode& node) -> std::string {
                const std::string problem =
                    RuleFieldReader<M>::Check(static_cast<const T&>(node).*member, rule);
                return problem.empty() ? std::string() : "field \"" + fieldName + "\": " + problem;
            });
            return *this;
        }

        // A check of the whole node: answers an error message, empty when the node is fine.
        ClassBinder& Check(std::function<std::string(const T&)> check) {
            spec.checks.push_back([check = std::move(check)](const RuleNode& node) {
                return check(static_cast<const T&>(node));
            });
            return *this;
        }

    private:
        ClassSpec& spec;
    };

    // A class name registered twice throws std::logic_error.
    template <class T>
    ClassBinder<T> Register(const std::string& className) {
        static_assert(std::is_base_of_v<RuleNode, T>, "rule assets derive from RuleNode");
        auto [it, added] = classes.try_emplace(className);
        if (!added) throw std::logic_error("rule asset class \"" + className + "\" is registered twice");
        it->second.name = className;
        it->second.make = [] { return std::make_shared<T>(); };
        return ClassBinder<T>(it->second);
    }

    const ClassSpec* Find(const std::string& className) const;
    bool Contains(const std::string& className) const { return Find(className) != nullptr; }
    std::vector<std::string> ClassNames() const;

    // The managers, contract selectors and objectives of the computer player, and the rule-node
    // library (RegisterRuleNodes).
    static const RuleAssetRegistry& Default();

private:
    std::map<std::string, ClassSpec> classes;
};

// Registers the managers, the contract selector and the objective.
void RegisterCoreRuleAssets(RuleAssetRegistry& registry);
// Registers every node class of the rule-node library (src/ai/nodes).
void RegisterRuleNodes(RuleAssetRegistry& registry);

}  // namespace oudiro
