#pragma once

#include <memory>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "views/Popup.h"
#include "visuals/StaticAvatar.h"

namespace oudiro {

class VoiceBundle;

// The menus' settings: effect and voice volumes with an audible preview (one gate for both
// sliders, a voice cue holding it until the cue ends), the language, the account actions that
// depend on who is logged in, the maker's pages and the rating prompt.
class SettingsPopup : public Loomwork::Popup {
public:
    static constexpr float PreviewInterval = 0.5f;

    WeakRef<Slider> effectsSlider;
    WeakRef<Slider> voicesSlider;
    WeakRef<EngineObject> upgradeUserCell;
    WeakRef<EngineObject> changePassCell;
    WeakRef<Button> languageButton;
    WeakRef<Button> blockedUsersButton;
    WeakRef<Button> changeUsernameButton;
    WeakRef<Button> upgradeAccountButton;
    WeakRef<Button> changePasswordButton;
    WeakRef<Button> logOutButton;
    WeakRef<Button> deleteAccountButton;
    WeakRef<Button> termsOfUseButton;
    WeakRef<Button> privacyPolicyButton;
    WeakRef<Button> rateButton;

    float nextSoundPreviewAt = 0;
    std::shared_ptr<const VoiceBundle> currentVoiceBundle;

    bool ShouldPreview(float minInterval);
    void OnSFXValueChanged(float volume);
    void OnVoicesValueChanged(float volume);
    void OnLanguageToggle();
    void OnLogout();
    void OnChangeUsername();
    void OnChangePassword();
    void OnUpgradeGuestAccount();
    void OnBlockedUsersClicked();
    void OnDeleteAccount();
    void OnUsageTerms();
    void OnPrivacyPolicy();
    void OnRateApp();

protected:
    void Start() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void PlayRandomVoiceCue(float volume);
    void Wire(const WeakRef<Button>& button, void (SettingsPopup::*handler)());
    std::vector<ScopedSubscription> subs;
};

// The table's small popup with the two volume sliders only; it plays no preview.
class VolumeSettingsPopup : public Loomwork::Popup {
public:
    WeakRef<Slider> effectsSlider;
    WeakRef<Slider> voicesSlider;

    void OnFXValueChanged(float volume);
    void OnVoicesValueChanged(float volume);

protected:
    void OnEnable() override;
    void OnDisabled() override;

private:
    std::vector<ScopedSubscription> subs;
};

// One blocked player: avatar, name and the unblock button.
class BlockedUserCell : public Component {
public:
    WeakRef<Text> userName;
    WeakRef<StaticAvatar> avatar;
    WeakRef<Button> unblockButton;

    void Set(std::shared_ptr<BlockedUser> user, std::function<void(std::shared_ptr<BlockedUser>)> onUnblock);
    const std::shared_ptr<BlockedUser>& User() const { return blockedUser; }

protected:
    void Awake() override;

private:
    std::shared_ptr<BlockedUser> blockedUser;
    std::function<void(std::shared_ptr<BlockedUser>)> onUnblockUser;
    std::vector<ScopedSubscription> subs;
};

// The players the account has blocked, each with an unblock button; fetched when shown.
class BlockListPopup : public Loomwork::Popup {
public:
    WeakRef<EngineObject> blockListGrid;
    WeakRef<BlockedUserCell> cellTemplate;

    void UpdateBlockedUsers(const std::shared_ptr<std::vector<std::shared_ptr<BlockedUser>>>& list);
    void OnUnblockUser(std::shared_ptr<BlockedUser> user);
    std::vector<BlockedUserCell*> Cells() const;

protected:
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    CloudCachedObject<std::vector<std::shared_ptr<BlockedUser>>>::Callback onBlocked;
};

}  // namespace oudiro
