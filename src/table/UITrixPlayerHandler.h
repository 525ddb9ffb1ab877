#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Resources.h"
#include "engine/ui/ParticleSystem.h"
#include "table/UIPlayerHandler.h"
#include "table/UITrixPlayer.h"

namespace oudiro {

class IPileTouchHandler;
class TrixPlayer;
struct UITrixPlayerConfig;

// The four seats of the Trix table in slot order (slot 0 the local player's, at the bottom),
// with the turn particles that follow the seat whose turn it is.
class UITrixPlayerHandler : public Component, public UIPlayerHandler<UITrixPlayer> {
public:
    std::vector<WeakRef<UITrixPlayer>> trixUIPlayers;
    WeakRef<ParticleSystem> playerTurnParticle;
    bool enableAutoplayTimers = false;
    // Per team index: the avatar placeholder and the turn particles' colour.
    std::vector<const Sprite*> teamPlayerPlaceholders;
    std::vector<Color> teamParticleColors;

    // cardLayouts: the hand settings per slot (may be null before the table has them).
    void Initialize(const std::vector<Player*>& players, bool isTeamMode,
                    const std::vector<const UICardLayoutSettings*>& cardLayouts, IPileTouchHandler* pileTouchHandler,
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
