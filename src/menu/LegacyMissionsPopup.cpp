/*
 * Shows the player's missions in a fixed set of cells placed in advance, so nothing is created or
 * pooled. Showing the popup binds a weak callback to the service's cached mission list; each
 * delivery goes through SetMissions, which fills the cells by index and hides the rest. Each
 * filled cell redraws its data at once and then fades in. Hiding unbinds the callback, which must
 * still be stored at that point.
 */
#include "menu/LegacyMissionsPopup.h"

#include "appservices/Preferences.h"
#include "client/Services.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/tween/Tweens.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

void TrixMissionCell::SetCell(std::shared_ptr<LegacyUserMission> userMission, float animationDelay) {
    _mission = std::move(userMission);
    UpdateMissionData();
    if (CanvasGroup* group = canvasGroup.Get()) {
        // The cell is the tween's id, so a new delivery stops the fade still pending from the last
        // one before starting its own.
        Tweens::Kill(this);
        Tweens::Fade(*group, 1, FadeSeconds).SetDelay(animationDelay).SetId(this);
    }
}

void TrixMissionCell::UpdateMissionData() {
    if (!_mission) return;
    const Language language = Preferences::Instance().Language();
    const bool completed = _mission->IsCompleted();
    const Color tint = completed ? completedColor : normalColor;
    const LegacyMissionCondition* condition = _mission->condition.get();
    auto setText = [&](Text* label, const std::string& text) {
        if (!label) return;
        TranslateUtility::SetPreTranslatedText(*label, text, true);
        label->color = tint;
    };
    // A mission without a condition gets empty texts, which also clears what the cell showed
    // before.
    setText(missionName.Get(), condition ? condition->name.GetString(language) : std::string());
    setText(missionDesc.Get(), condition ? condition->description.GetString(language) : std::string());
    if (Text* xp = missionXP.Get()) {
        // Hides the label's whole parent when there is no reward, so no bare "0" is shown; the
        // coin reward works the same way.
        if (EngineObject* parent = xp->Object().Parent()) parent->SetActive(_mission->xpReward > 0);
        xp->SetText(std::to_string(_mission->xpReward));
    }
    if (Text* coins = missionCoins.Get()) {
        if (EngineObject* parent = coins->Object().Parent()) parent->SetActive(_mission->coinReward > 0);
        coins->SetText(std::to_string(_mission->coinReward));
    }
    const std::int32_t maximum = _mission->maximumProgress();
    if (Text* progress = missionProgress.Get()) {
        progress->SetText(std::to_string(_mission->progress) + "/" + std::to_string(maximum));
        progress->color = tint;
    }
    if (Image* icon = missionIconImg.Get()) icon->color = tint;
    if (Image* fill = sliderFill.Get()) fill->sprite = completed ? completedSliderSprite : normalSliderSprite;
    if (Slider* slider = progressSlider.Get()) {
        // The range is set before the value, so the value is placed on this mission's scale:
        // progress 3 of 5 fills three fifths.
        slider->minValue = 0;
        slider->maxValue = static_cast<float>(maximum);
        slider->SetValue(static_cast<float>(_mission->progress));
    }
}

LegacyMissionService& LegacyMissionsPopup::MissionService() {
    auto& trix = dynamic_cast<TrixCloudService&>(Services::Cloud());
    LegacyMissionService* missions = trix.LegacyMissionService();
    // The reference cast already throws std::bad_cast for another cloud service; a null mission
    // service is reported the same way, so callers handle one exception.
    if (!missions) throw std::bad_cast();
    return *missions;
}

void LegacyMissionsPopup::ViewWillShow() {
    Popup::ViewWillShow();
    if (LoadingPanel* panel = loading.Get()) panel->ShowLoading();
    // Weak: a popup destroyed while shown leaves only a callback that does nothing.
    bound = [self = MakeWeak(this)](const std::shared_ptr<LegacyMissionService::UserMissionList>& list) {
        if (LegacyMissionsPopup* p = self.Get()) p->SetMissions(list);
    };
    boundService = &MissionService();
    boundService->UserMissions.BindObject(bound, true);
}

void LegacyMissionsPopup::ViewWillHide() {
    Popup::ViewWillHide();
    // boundService is still null if MissionService threw while showing, and there is nothing to
    // unbind then.
    if (bound && boundService) boundService->UserMissions.UnbindObject(bound);
    bound = {};
    boundService = nullptr;
}

void LegacyMissionsPopup::SetMissions(
    const std::shared_ptr<LegacyMissionService::UserMissionList>& userMissions) {
    if (LoadingPanel* panel = loading.Get()) panel->HideLoading();
    const std::size_t count = userMissions ? userMissions->size() : 0;
    for (std::size_t i = 0; i < missionCells.size(); ++i) {
        TrixMissionCell* cell = missionCells[i].Get();
        if (!cell) continue;
        cell->Object().SetActive(i < count);
        // Later cells start later: cell 0 at once, cell 3 after 0.3 seconds, ending at 0.5 with
        // the 0.2 second fade.
        if (i < count) cell->SetCell((*userMissions)[i], static_cast<float>(i) * CellDelaySeconds);
    }
}

}  // namespace oudiro
