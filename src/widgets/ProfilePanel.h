#pragma once

#include <functional>
#include <string>

#include "cards/profile/IUserProfile.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

class IAccountService;

// The fuller card of one profile: name, avatar, rank with its progress, golden cards, level with
// its progress and the country flag. Every field is optional.
class ProfilePanel : public Component {
public:
    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> playerNameLabel;
    WeakRef<Image> rankImage;
    WeakRef<Slider> rankSlider;
    WeakRef<Text> goldenCardsLabel;
    WeakRef<Text> levelLabel;
    WeakRef<Slider> levelSlider;
    WeakRef<Image> countryFlag;
    bool autoLoadLocalProfile = false;

    // The signed-in player's account service; the start-up sets it (none: offline).
    static std::function<IAccountService*()>& AccountService();

    void SetProfile(const IUserProfile& profile, const std::string& country);
    void EnableLevelIndicator(bool en);
    void EnableRankIndicator(bool en);

protected:
    void OnEnable() override;
};

// Keeps a level-slider panel filled with the signed-in player's own profile; offline it shows
// "Player" at level 1.
class LocalPlayerPanel : public Component {
public:
    PlayerPanelWithLevelSlider playerPanel;

    void UpdatePlayerPanel();
    void OnAvatarChanged(std::int32_t newAvatar);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ScopedSubscription profileUpdated;
    ScopedSubscription avatarChanged;
};

}  // namespace oudiro
