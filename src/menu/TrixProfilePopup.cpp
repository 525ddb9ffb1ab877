/*
 * Shows a player's profile with a solo and a team chart, one count-up label serving both.
 * ShowProfile checks and stores the profile, fills the labels and empties both charts; ViewDidShow
 * then draws the chart for the preferred team mode. After that the toggles switch charts, each
 * handler showing or hiding only its own. _profile is the shared state: without it the drawing
 * methods return at once.
 */
#include "menu/TrixProfilePopup.h"

#include "appservices/Preferences.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/records/RecordSupport.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "widgets/FeltboxFrontendExtensions.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

// dynamic_cast gives null both for a null profile and for another profile type, so either throws.
// The reference is valid only as long as the profile is held.
const TrixProfile& Statistics(const std::shared_ptr<Profile>& profile) {
    const auto* trix = dynamic_cast<const TrixProfile*>(profile.get());
    if (!trix) throw std::bad_cast();
    return *trix;
}

}  // namespace

void TrixProfilePopup::OnCreated() {
    Popup::OnCreated();
    if (oudiro::Toggle* t = soloChartToggle.Get())
        toggles.push_back(t->onValueChanged.Add([this](bool on) { OnSoloToggle(on); }));
    if (oudiro::Toggle* t = teamChartToggle.Get())
        toggles.push_back(t->onValueChanged.Add([this](bool on) { OnTeamToggle(on); }));
}

void TrixProfilePopup::ShowProfile(std::shared_ptr<Profile> profile) {
    if (!profile) throw std::invalid_argument("ShowProfile needs a profile");
    // Called only for its check, before _profile changes: a profile of the wrong type throws and
    // leaves the popup as it was.
    Statistics(profile);
    _profile = std::move(profile);
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, _profile->avatarID());
    if (Text* name = playerNameLabel.Get()) PlayerPanelSources::SetName(*name, _profile->friendlyUserName());
    if (Image* flag = countryFlagImage.Get()) {
        // A missing flag must not stop the level, rank and charts below, so the error is only
        // logged.
        try {
            FeltboxFrontendExtensions::SetCountrySprite(*flag,
                                                        _profile->userAcc ? _profile->userAcc->country : "");
        } catch (const std::exception& e) {
            EngineLog::Warning(std::string("No country flags: ") + e.what());
        }
    }
    if (Text* level = levelLabel.Get()) level->SetText(std::to_string(_profile->level()));
    if (Slider* slider = levelSlider.Get()) FeltboxFrontendExtensions::SetFromXP(*slider, _profile->xp);
    const std::int32_t rankLevel = _profile->rankInfo().rankLevel;
    if (Image* rank = rankImage.Get()) rank->sprite = PlayerPanelSources::RankSprite(rankLevel);
    if (Text* rank = rankLabel.Get()) TranslateUtility::SetTranslationTerm(*rank, "RankNum", {rankLevel});
    InitializeCharts();
}

// The slices are emptied after the toggles are set, so anything a toggle handler drew is cleared
// until ViewDidShow. ShowProfile stores _profile before this call, as those handlers read it.
void TrixProfilePopup::InitializeCharts() {
    const TeamMode mode = Preferences::Instance().preferredTeamMode;
    if (oudiro::Toggle* t = soloChartToggle.Get()) t->SetIsOn(mode == TeamMode::Solo);
    if (oudiro::Toggle* t = teamChartToggle.Get()) t->SetIsOn(mode == TeamMode::Team);
    if (PieChartV2* c = soloChart.Get()) c->HideAllSlices();
    if (PieChartV2* c = teamChart.Get()) c->HideAllSlices();
}

void TrixProfilePopup::ViewDidShow() {
    Popup::ViewDidShow();
    if (!_profile) return;
    // A mode other than Team falls to the solo chart.
    if (Preferences::Instance().preferredTeamMode == TeamMode::Team)
        ShowTeamChart();
    else
        ShowSoloChart();
}

void TrixProfilePopup::ShowSoloChart() {
    if (!_profile) return;
    const TrixProfile& s = Statistics(_profile);
    // tricksFirst alone is the win count: with 5, 3, 2 and 1 in the four fields, the label counts
    // up to 5 and the chart gets all four numbers.
    if (TextNumberAnimator* wins = numWinsLabel.Get()) wins->Animate(0, s.tricksFirst, false, CountUpSeconds);
    if (PieChartV2* chart = soloChart.Get()) {
        chart->Object().SetActive(true);
        chart->SetValues({static_cast<float>(s.tricksFirst), static_cast<float>(s.tricksSecond),
                          static_cast<float>(s.tricksThird), static_cast<float>(s.tricksFourth)},
                         true);
    }
}

void TrixProfilePopup::ShowTeamChart() {
    if (!_profile) return;
    const TrixProfile& s = Statistics(_profile);
    // Reuses the solo chart's label: 12 wins and 8 losses count it up to 12, also when there is no
    // team chart.
    if (TextNumberAnimator* wins = numWinsLabel.Get()) wins->Animate(0, s.teamWins, false, CountUpSeconds);
    if (PieChartV2* chart = teamChart.Get()) {
        chart->Object().SetActive(true);
        chart->SetValues({static_cast<float>(s.teamWins), static_cast<float>(s.teamLosses)}, true);
    }
}

void TrixProfilePopup::OnSoloToggle(bool isOn) {
    PieChartV2* chart = soloChart.Get();
    // Switching off leaves the shared label alone; the other toggle's handler sets it when that
    // one is switched on.
    if (!isOn) {
        if (chart) chart->Object().SetActive(false);
        return;
    }
    if (chart) chart->HideAllSlices();
    ShowSoloChart();
}

void TrixProfilePopup::OnTeamToggle(bool isOn) {
    PieChartV2* chart = teamChart.Get();
    if (!isOn) {
        if (chart) chart->Object().SetActive(false);
        return;
    }
    if (chart) chart->HideAllSlices();
    ShowTeamChart();
}

}  // namespace oudiro
