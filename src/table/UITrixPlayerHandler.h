#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Resources.h"
#include "engine/ui/ParticleSystem.h"
#include "table/TrixGameAssets.h"
#include "table/UIPlayerHandler.h"
#include "table/UITrixPlayer.h"

namespace oudiro {

class IPileTouchHandler;
class TrixPlayer;
class UITrixPlayerConfig;

// The four seats of the Trix table in slot order (slot 0 the local player's, at the bottom),
// with the turn particles that follow the seat whose turn it is.
class UITrixPlayerHandler : public Component, public UIPlayerHandler<UITrixPlayer> {
public:
    std::vector<WeakRef<UITrixPlayer>> trixUIPlayers;
    WeakRef<ParticleSystem> playerTurnParticle;
    bool enableAutoplayTimers = false;
    // The team pictures and particle colours; the global cache's table assets when not set.
    WeakRef<TrixGameAssets> gameAssets;

    void Initialize(const std::vector<Player*>& players, bool isTeamMode,
                    const UITrixPlayerConfig& playerConfig, IPileTouchHandler* pileTouchHandler,
                    UIPlayerBase::ShowProfileAction onShowProfile);
    void UpdatePlayer(Player* player) override;
    void EnablePlayerTurn(TrixPlayer* player, bool enabled, std::optional<float> timeoutAfterDuration,
                          bool isTeamMode);
    void ShowRoundScoreLabels();
    void ResetRoundScoreLabels();
    void ShowKingIndicator(const TrixPlayer* king);
    void SetTeamPlaceholders();
    void FixNameLabelDrawCalls();

    bool isTeamMode() const { return _isTeamMode; }

private:
    bool _isTeamMode = false;
};

}  // namespace oudiro
