#pragma once

#include <vector>

#include "engine/EngineObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "table/TrixMatchSummaryPopup.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "views/Popup.h"
#include "widgets/FeltboxButton.h"

namespace oudiro {

struct AudioClip;
class TrixGameScene;
class TrixRewardsPanel;

// The end of a game for the local player: a medal for the place, the rewards counted up 3.5 s
// in, and leave, report (online, with a human opponent), the game's summary and play again.
//
//   auto& popup = scene.ShowSubView<TrixGameOverPopup>(false);
//   popup.Initialize(scene, rewards, summaryTemplate);
class TrixGameOverPopup : public Loomwork::Popup {
public:
    static constexpr float rewardsDelay = 3.5f;
    static constexpr float autoRematchDelay = 5.0f;

    WeakRef<Image> medalImage;
    WeakRef<Image> medalGlowy;
    WeakRef<EngineObject> particleSystem;
    WeakRef<Button> exitButton;
    WeakRef<FeltboxButton> reportButton;
    WeakRef<Button> scoreSummaryButton;
    WeakRef<Button> rematchButton;
    std::vector<const Sprite*> soloMedalSprites;
    std::vector<const Sprite*> teamMedalSprites_EN;
    std::vector<const Sprite*> teamMedalSprites_AR;
    std::vector<Color> soloGlowyColors;
    std::vector<Color> teamGlowyColors;
    std::vector<float> teamGlowyYPos_EN;
    std::vector<float> teamGlowyYPos_AR;
    WeakRef<TrixRewardsPanel> rewardsPanel;
    std::vector<const AudioClip*> finishPlaceClips;
    // The players reported from this popup; shared with the report popup.
    std::vector<TrixPlayer*> reportedPlayers;

    void Initialize(TrixGameScene& gameScene, const TrixPlayerRewards& playerRewards,
                    const TrixMatchSummaryPopup* matchSummaryPopupTemplate);
    TrixGameScene* gameScene() const { return scene.Get(); }
    FinishPlace finishPlace() const { return place; }
    const TrixMatchSummaryPopup* matchSummaryPopupTemplate() const { return summaryTemplate.Get(); }

    void PlayGameOverSound(FinishPlace fp);
    void OnExit();
    void OnReport();
    void OnScoreSummary();
    void OnRematch();

protected:
    void OnCreated() override;
    void Update() override;
    void ViewWillTransitionOut(float duration) override;

private:
    WeakRef<TrixGameScene> scene;
    WeakRef<TrixMatchSummaryPopup> summaryTemplate;
    FinishPlace place = FinishPlace::First;
    std::vector<ScopedSubscription> clicks;
};

// The banner of a mission completed during an online match. Its authored animation ends in
// Destroy, which tells the table to show the next banner.
class MissionCompletePanel : public Component {
public:
    WeakRef<Text> missionCompleteLabel, missionNameLabel, missionDescriptionLabel;
    WeakRef<Text> coinRewardLabel, xpRewardLabel;
    WeakRef<Image> coinRewardIcon, xpRewardIcon;
    // How long the banner stays when nothing in the template destroys it.
    float fallbackLifetime = 6.0f;
    Event<> OnPanelDestroyed;

    void SetMission(const class LegacyUserMission& mission);
    void Destroy();
    void PlaySound(const AudioClip* clip);

protected:
    void Awake() override;

private:
    bool destroying = false;
};

}  // namespace oudiro
