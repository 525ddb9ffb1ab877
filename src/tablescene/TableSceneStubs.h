#pragma once

#include <string>
#include <vector>

#include "client/StubViews.h"

namespace oudiro {

class TrixPlayer;

// The report popup of the game-over popup until the reporting screens land: it records the
// players it was given.
class ReportPlayerPopup : public StubPopup {
public:
    void Initialize(const std::vector<TrixPlayer*>& players, std::vector<TrixPlayer*>& reportedPlayers);

protected:
    std::string StubName() const override { return "ReportPlayerPopup"; }
};

}  // namespace oudiro
