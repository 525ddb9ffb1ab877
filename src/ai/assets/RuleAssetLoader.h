#pragma once

#include <filesystem>
#include <string>

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/assets/RuleSet.h"

namespace oudiro {

// Reads the authored rule asset of the computer player, a JSON file (format in data/ai/README.md):
//
//   {
//     "nodes": { "noRules": {"$class": "DomainSelector", "miniDomains": []}, ... },
//     "domainManager": {"$class": "DomainManager", "dictionary": {"King": {"$ref": "noRules"}, ...}},
//     "objectiveManager": {...},
//     "declareManager": {...}
//   }
//
// Every node of the file is built and checked, used or not; any refusal (bad JSON, unknown class
// or field, a value of the wrong type, a missing or unknown reference, a manager without an entry
// for every contract, MinValue equal to MaxValue, the suit None where a rule counts a suit, a card
// of the suit None or left out where a rule looks it up among the played cards) fails the whole
// load, so an invalid asset never reaches a game.
class RuleAssetLoader {
public:
    // Objects and lists may nest this deep (the shipped rules use 15 levels); a deeper file is
    // refused before it is built, as is a key given twice in one object.
    static constexpr int MaxNesting = 64;

    static RuleSetLoadResult LoadFile(const std::filesystem::path& path,
                                      const RuleAssetRegistry& registry = RuleAssetRegistry::Default());
    // `fileName` names the text in messages.
    static RuleSetLoadResult LoadText(const std::string& text, const std::string& fileName,
                                      const RuleAssetRegistry& registry = RuleAssetRegistry::Default());
};

}  // namespace oudiro
