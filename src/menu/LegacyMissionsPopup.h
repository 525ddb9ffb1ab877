#pragma once

#include <memory>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "cloud/economy/LegacyMission.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "views/Popup.h"
#include "widgets/LoadingView.h"

namespace oudiro {

class TrixCloudService;

// One authored mission row: name, description, rewards and progress, tinted when complete (the
// progress exactly at its maximum), faded in after a delay.
class TrixMissionCell : public Component {
public:
    static constexpr float FadeSeconds = 0.2f;

    WeakRef<Image> missionIconImg;
    WeakRef<Slider> progressSlider;
    WeakRef<Image> sliderFill;
    WeakRef<Text> missionName;
    WeakRef<Text> missionDesc;
    WeakRef<Text> missionCoins;
    WeakRef<Text> missionXP;
    WeakRef<Text> missionProgress;
    Color normalColor{1, 1, 1, 1};
    Color completedColor{1, 1, 1, 1};
    const Sprite* normalSliderSprite = nullptr;
    const Sprite* completedSliderSprite = nullptr;
    WeakRef<CanvasGroup> canvasGroup;

    void SetCell(std::shared_ptr<LegacyUserMission> userMission, float animationDelay);
    void UpdateMissionData();
    const std::shared_ptr<LegacyUserMission>& mission() const { return _mission; }

private:
    std::shared_ptr<LegacyUserMission> _mission;
};

// The player's current live missions in the authored cells, in the backend's order; missions
// beyond the cells are not shown. The table scene's missions button shows and hides it.
class LegacyMissionsPopup : public Loomwork::Popup {
public:
    static constexpr float CellDelaySeconds = 0.1f;

    std::vector<WeakRef<TrixMissionCell>> missionCells;
    WeakRef<LoadingPanel> loading;

    // The game's missions; std::bad_cast when the cloud service is not the game's.
    static LegacyMissionService& MissionService();
    void SetMissions(const std::shared_ptr<LegacyMissionService::UserMissionList>& userMissions);

protected:
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    CloudCachedObject<LegacyMissionService::UserMissionList>::Callback bound;
    LegacyMissionService* boundService = nullptr;  // the service lives as long as the application
};

}  // namespace oudiro
