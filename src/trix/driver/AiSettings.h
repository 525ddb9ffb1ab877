#pragma once

namespace oudiro {

class DomainManager;
class ObjectiveManager;
class DeclareManager;

// The three authored rule managers of the rule-based computer player. One record, taken from the
// shared configuration, is handed to every game driver and by it to every seat's controller. The
// managers are shared, stateless assets owned elsewhere; the record only points at them.
struct AiSettings {
    const DomainManager* domainManager = nullptr;
    const ObjectiveManager* objectiveManager = nullptr;
    const DeclareManager* declareManager = nullptr;
};

}  // namespace oudiro
