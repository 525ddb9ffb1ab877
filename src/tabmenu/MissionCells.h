#pragma once

#include <memory>
#include <optional>

#include "cloud/CloudCachedObject.h"
#include "cloud/ICloudService.h"
#include "cloud/progression/MissionService.h"
#include "engine/Event.h"
#include "engine/assets/FieldCodec.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "tabmenu/MissionsButtonLook.h"
#include "widgets/BadgeButton.h"

namespace oudiro {

class ShineAnimation;

// What a mission row of the selected set shows, apart from the row itself.
struct MissionCellFlags {
    bool canSkip = false;
    bool canClaim = false;
    bool unfinishedIcon = false;
    bool expiredIcon = false;
    bool finishedIcon = false;
    bool skipButton = false;
    bool claimButton = false;

    static MissionCellFlags Of(const SelectedUserMission& mission, bool setExpired, bool showButtons);
};

// The mission state's service, the player's gems and the missions button's shared steps.
struct MissionScreens {
    // The mission-set service of the running cloud; null when there is none.
    static MissionService* Service();
    // The current profile's gems; 0 without a profile.
    static int32_t Gems();
    // "{0}h" with whole hours above 59 minutes, else "{0}m".
    static std::string DurationText(int32_t minutes);
    // Opens the chosen set, the choice of three new sets or the "no missions" message; `again`
    // runs the missions button's flow once a set was chosen or a new one is to be picked.
    static void OpenFromState(UserMissionState& state, std::function<void()> again);
    // Leaves every popup for the shop tab's gem packages; nothing more while the shop page is not
    // the tab design's own.
    static void BuyMoreGems();
    // "Store": "OneTime/YouNeedXTo" with the gems missing and the named action; "OpenStore" leaves
    // for the gem packages.
    static void ShowNotEnoughGemsPopup(int32_t gemsNeeded, const std::string& actionKey);
    // Hides the overlay; success refreshes the balance, failure shows the reason as a key.
    static void AfterMissionAction(const APIResponse& response);
};

// One offered mission: description, coin reward and (when authored) the target count.
struct MissionCell {
    WeakRef<Text> missionDescLabel;
    WeakRef<Text> coinRewardValue;
    WeakRef<Text> missionMaxProgressLabel;

    void Set(const UserMission& mission);
};

// A mission of the selected set: progress, state icon, skip and claim buttons.
struct CurrentMissionCell : MissionCell {
    WeakRef<Button> completeMissionButton;
    WeakRef<Text> completeCostValue;
    WeakRef<Button> collectRewardButton;
    WeakRef<EngineObject> unfinishedMissionIcon;
    WeakRef<EngineObject> finishedMissionIcon;
    WeakRef<EngineObject> expiredMissionIcon;
    WeakRef<Slider> progressSlider;
    WeakRef<Text> progressText;
    WeakRef<Image> cellImage;

    void Set(const SelectedUserMission& mission, const UserMissionSet& set, Color completedColor,
             Color claimedColor, bool showButtons);
    static void BuyMoreGems() { MissionScreens::BuyMoreGems(); }

private:
    void UseSkipUI(const SelectedUserMission& mission);
    void UseClaimUI(const SelectedUserMission& mission);

    // The authored looks, taken at the first fill: a row refilled with an unfinished mission
    // goes back to them.
    std::optional<Color> authoredCellColor, authoredCoinColor;
};

// The missions button of a menu: badge of finished, unclaimed missions, set icon, countdown to
// the set's expiry and a pulsing highlight while no set is chosen. Offline it hides its button.
class MissionsPanel : public Component {
public:
    BadgeButton missionsButton;
    WeakRef<ShineAnimation> missionsShineAnimation;
    WeakRef<Text> missionsTimer;
    const Sprite* missionIconSprite_selected = nullptr;
    const Sprite* missionIconSprite_unselected = nullptr;

    static constexpr Vector3 missionHighlightScaleUp = MissionsButtonLook::HighlightScaleUp;
    static constexpr Vector3 missionHighlightScaleDown = MissionsButtonLook::HighlightScaleDown;
    static constexpr float missionHighlightScaleDuration = MissionsButtonLook::HighlightScaleDuration;
    static constexpr float missionHighlightScaleDelay = MissionsButtonLook::HighlightScaleDelay;

    void OnMissionsPanelClicked();
    // A null state (the fetch failed) only hides the overlay.
    void ShowMissionsFromState(const std::shared_ptr<UserMissionState>& state);
    void UpdateMissionStateAfterCollection(const std::shared_ptr<UserMissionState>& state);
    void UpdateMissionTimer(const std::shared_ptr<UserMissionState>& state);
    void EnableMissionHighlightAnimation(bool enable);
    bool HighlightRunning() const { return missionHighlightTween.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateMissionIcon(bool hasSelectedSet);
    void RefreshFromCache();
    void StopTimer();

    Tween missionHighlightTween;
    ScopedSubscription tap, collected, stateChanged, pause;
    MissionService* bound = nullptr;  // the service lives as long as the cloud
    std::shared_ptr<ICloudService> boundCloud;
    CloudCallback<const std::shared_ptr<UserMissionState>&> onMissionState;
};

template <>
struct RecordFields<MissionCell> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("missionDescLabel", &MissionCell::missionDescLabel);
        f("coinRewardValue", &MissionCell::coinRewardValue);
        f("missionMaxProgressLabel", &MissionCell::missionMaxProgressLabel);
    }
};

template <>
struct RecordFields<CurrentMissionCell> {
    static constexpr bool isRecord = true;
    static constexpr auto Own(WeakRef<Text> MissionCell::*m) {
        return static_cast<WeakRef<Text> CurrentMissionCell::*>(m);
    }
    template <class F>
    static void Visit(F&& f) {
        f("missionDescLabel", Own(&MissionCell::missionDescLabel));
        f("coinRewardValue", Own(&MissionCell::coinRewardValue));
        f("missionMaxProgressLabel", Own(&MissionCell::missionMaxProgressLabel));
        f("completeMissionButton", &CurrentMissionCell::completeMissionButton);
        f("completeCostValue", &CurrentMissionCell::completeCostValue);
        f("collectRewardButton", &CurrentMissionCell::collectRewardButton);
        f("unfinishedMissionIcon", &CurrentMissionCell::unfinishedMissionIcon);
        f("finishedMissionIcon", &CurrentMissionCell::finishedMissionIcon);
        f("expiredMissionIcon", &CurrentMissionCell::expiredMissionIcon);
        f("progressSlider", &CurrentMissionCell::progressSlider);
        f("progressText", &CurrentMissionCell::progressText);
        f("cellImage", &CurrentMissionCell::cellImage);
    }
};

}  // namespace oudiro
