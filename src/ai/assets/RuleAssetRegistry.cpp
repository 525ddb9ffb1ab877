/*
 * Looks up rule classes by their authored name and fills the shared default registry. Default
 * registers the core classes and the rule-node library on its first call and returns the same
 * constant registry from then on. RegisterCoreRuleAssets binds field names to members and adds the
 * whole-node checks that RuleAssetBuilder runs on each finished node.
 */
#include "ai/assets/RuleAssetRegistry.h"

#include "ai/DeclareManager.h"
#include "ai/DomainManager.h"
#include "ai/DomainSelector.h"
#include "ai/Objective.h"
#include "ai/ObjectiveManager.h"

namespace oudiro {

const RuleAssetRegistry::ClassSpec* RuleAssetRegistry::Find(const std::string& className) const {
    auto it = classes.find(className);
    // The pointer stays valid when more classes are registered, since a std::map does not move its
    // entries.
    return it == classes.end() ? nullptr : &it->second;
}

std::vector<std::string> RuleAssetRegistry::ClassNames() const {
    std::vector<std::string> names;
    // The names come out in the map's sorted order, not in order of registration.
    for (const auto& [name, spec] : classes) names.push_back(name);
    return names;
}

const RuleAssetRegistry& RuleAssetRegistry::Default() {
    // Initialised once, even when threads make the first call together. A class name registered
    // twice throws out of that call.
    static const RuleAssetRegistry registry = [] {
        RuleAssetRegistry r;
        RegisterCoreRuleAssets(r);
        RegisterRuleNodes(r);
        return r;
    }();
    return registry;
}

namespace {

// A manager must answer for every contract: a missing one would fail every choice of that contract.
template <class Map>
std::string CheckEveryContract(const Map& map) {
    std::string missing;
    // Collects the missing contracts before answering, so one load reports them together.
    for (Ai::DomainType domain : Ai::AllDomainTypes)
        if (!map.contains(domain)) missing += std::string(missing.empty() ? "" : ", ") + Ai::ToString(domain);
    return missing.empty() ? std::string() : "no entry for the contract(s) " + missing;
}

}  // namespace

void RegisterCoreRuleAssets(RuleAssetRegistry& registry) {
    // The checks run in the order they are added. With MinValue and MaxValue both 10 the divisor
    // would be 0, and this is caught even if one of them came from its default.
    registry.Register<Ai::DomainSelector>("DomainSelector")
        .Field("miniDomains", &Ai::DomainSelector::miniDomains)
        .Field("MaxValue", &Ai::DomainSelector::MaxValue)
        .Field("MinValue", &Ai::DomainSelector::MinValue)
        .Check([](const Ai::DomainSelector& s) {
            // The mapping divides by MaxValue - MinValue.
            return s.MinValue == s.MaxValue ? "MinValue equals MaxValue (" + std::to_string(s.MinValue) + ")"
                                            : std::string();
        });
    registry.Register<DomainManager>("DomainManager")
        .Field("dictionary", &DomainManager::dictionary)
        .Check([](const DomainManager& m) { return CheckEveryContract(m.dictionary); });
    // FieldRule::RealCard is tested when the field is read and again on the finished node, so
    // leaving ObjectiveCards out does not avoid it.
    registry.Register<Objective>("Objective")
        .Field("type", &Objective::type)
        .Field("miniObjectives", &Objective::miniObjectives)
        .Field("TestObjectiveFinished", &Objective::TestObjectiveFinished)
        .Field("ObjectiveCards", &Objective::ObjectiveCards, FieldRule::RealCard);
    registry.Register<ObjectiveManager>("ObjectiveManager")
        .Field("objectives", &ObjectiveManager::objectives)
        .Check([](const ObjectiveManager& m) { return CheckEveryContract(m.objectives); });
    registry.Register<DeclareManager>("DeclareManager")
        .Field("dictionary", &DeclareManager::dictionary)
        .Check([](const DeclareManager& m) { return CheckEveryContract(m.dictionary); });
}

}  // namespace oudiro
