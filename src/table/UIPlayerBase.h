#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "table/RectAlignment.h"
#include "table/UICardLayout.h"
#include "table/UICardLayoutSettings.h"

namespace oudiro {

class IPileTouchHandler;
class IUserProfile;
class Player;
class AnimatedAvatar;
class Routine;

// The seat widget of the card-table framework: name, level, rank badge, robot mark, turn
// indicator with its countdown, a profile button and the seat's hand, which the game's subclass
// makes. The table's authored layout places its parts.
class UIPlayerBase : public Component {
public:
    using ShowProfileAction = std::function<void(std::shared_ptr<IUserProfile>)>;
    // The signed-in player's profile for a local seat that has none; the client's start-up sets
    // it (none, or an empty answer, while nobody is logged in).
    static std::function<std::shared_ptr<IUserProfile>()>& LocalProfile();

    WeakRef<EngineObject> playerRect, cardsRect, nameAreaRect;
    WeakRef<Text> nameLabel, levelLabel;
    WeakRef<Image> avatarPlaceholder;
    WeakRef<EngineObject> avatarParent;
    WeakRef<Image> RankbadgeImage;
    WeakRef<Button> selfButton;
    WeakRef<Image> turnIndicator;
    WeakRef<Image> robotIndicator;
    // The ready panel's check mark and waiting spinner.
    WeakRef<EngineObject> readyCheck;
    WeakRef<Image> readySpinner;
    std::optional<UIPlayerLayoutSettings> playerLayoutSettings;
    float avatarSize = 1;
    Gradient timerGradient;

    void Initialize(Player* associatedPlayer, std::optional<UIPlayerLayoutSettings> playerLayout,
                    const UICardLayoutSettings& cardLayoutSettings, IPileTouchHandler* pileTouchHandler,
                    ShowProfileAction onShowProfile);
    virtual void RefreshPlayerUI();
    virtual void Align();
    // The team colour of a seat, for tables that colour by team.
    virtual Color GetTeamColor(int teamIndex) = 0;
    void OverridePlayer(Player* newPlayer) { player = newPlayer; }

    void EnableTurnIndicator() { SetTurnIndicatorEnabled(true); }
    void EnableTurnIndicator(float timeInSeconds, bool showTimer);
    void DisableTurnIndicator() { SetTurnIndicatorEnabled(false); }
    void SetTurnIndicatorEnabled(bool enabled);
    void RunTurnIndicatorTimer(float timeInSeconds);
    bool IsCountingDown() const { return turnIndicatorTimerTween.IsActive(); }
    void RemovePlayerNameAndAvatar();

    Player* player = nullptr;
    int seatingIndex() const;
    UICardLayout* cardLayout() const { return _cardLayout.get(); }
    AnimatedAvatar* animatedAvatar() const { return _animatedAvatar.Get(); }
    EngineObject* playerViewRect() const { return playerRect.Get(); }
    EngineObject* cardsViewRect() const { return cardsRect.Get(); }

protected:
    // The seat's hand over cardsRect, owned by the widget.
    virtual std::unique_ptr<UICardLayout> CreateCardLayout(const UICardLayoutSettings& settings,
                                                           IPileTouchHandler* pileTouchHandler,
                                                           Routine& routine) = 0;
    void Update() override;
    void OnDestroy() override;

    std::unique_ptr<UICardLayout> _cardLayout;
    WeakRef<AnimatedAvatar> _animatedAvatar;

private:
    void RefreshAvatar();

    Tween turnIndicatorTimerTween;
    ScopedSubscription selfClick;
};

}  // namespace oudiro
