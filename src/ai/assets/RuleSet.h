#pragma once

#include <memory>
#include <string>

#include "ai/DeclareManager.h"
#include "ai/DomainManager.h"
#include "ai/ObjectiveManager.h"
#include "trix/driver/AiSettings.h"

namespace oudiro {

// One loaded rule asset: the three managers and, through them, every node they hold. It owns the
// nodes; the AiSettings it hands out only point at them, so it must outlive every game that uses
// them.
class RuleSet {
public:
    std::shared_ptr<const DomainManager> domainManager;
    std::shared_ptr<const ObjectiveManager> objectiveManager;
    std::shared_ptr<const DeclareManager> declareManager;

    AiSettings Settings() const {
        return {domainManager.get(), objectiveManager.get(), declareManager.get()};
    }
};

// The loader's answer: the rules, or the reason they were refused (naming the file and the node).
struct RuleSetLoadResult {
    std::shared_ptr<const RuleSet> rules;
    std::string error;
    bool Succeeded() const { return rules != nullptr; }
};

}  // namespace oudiro
