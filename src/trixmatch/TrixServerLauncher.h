#pragma once

#include <memory>

#include "ai/assets/TrixSharedConfig.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "gameserver/IServerMatchScope.h"
#include "trixmatch/TrixServerMatchScope.h"

namespace oudiro {

// The Trix side of the server launcher: prepares what every Trix match shares (the computer
// players' rule set, the characters) and makes one TrixServerMatchScope per new match.
//
//   TrixServerLauncher trix(launcher);
//   auto match = trix.CreateMatchScope();
class TrixServerLauncher {
public:
    explicit TrixServerLauncher(FeltboxServerLauncher& launcher);

    FeltboxServerLauncher& launcher;

    // The services of a new match, from the launcher's cloud service.
    TrixMatchServices MatchServices();
    std::shared_ptr<IServerMatchScope> CreateMatchScope();
    // Before the launcher starts: composes the Trix economy into its cloud root and makes the
    // launcher ask this object for every new match.
    void Install();

    // Set before the first match; the shared rule set and characters otherwise.
    TrixMatchServices sharedServices;

private:
    // Owns the rule managers that sharedServices.aiSettings points at.
    std::shared_ptr<const TrixSharedConfig> ruleSet;
};

}  // namespace oudiro
