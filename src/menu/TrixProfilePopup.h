#pragma once

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "views/Popup.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PieChart.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

class Profile;

// The menu's profile popup: avatar, name, country, level and rank, and a pie of the player's solo
// finishing places or team results, the pie chosen by the player's team preference (shown only,
// never written). The profile must be the game's own record.
//
//   View::ShowPopup<TrixProfilePopup>().ShowProfile(profile);
class TrixProfilePopup : public Loomwork::Popup {
public:
    static constexpr float CountUpSeconds = 2;

    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> playerNameLabel;
    WeakRef<Image> countryFlagImage;
    WeakRef<Text> levelLabel;
    WeakRef<Slider> levelSlider;
    WeakRef<Image> rankImage;
    WeakRef<Text> rankLabel;
    WeakRef<TextNumberAnimator> numWinsLabel;
    WeakRef<PieChartV2> soloChart;
    WeakRef<PieChartV2> teamChart;
    WeakRef<oudiro::Toggle> soloChartToggle;
    WeakRef<oudiro::Toggle> teamChartToggle;

    // Throws std::bad_cast for a profile that is not the game's record.
    void ShowProfile(std::shared_ptr<Profile> profile);
    const std::shared_ptr<Profile>& profile() const { return _profile; }

protected:
    void OnCreated() override;
    void ViewDidShow() override;

private:
    void InitializeCharts();
    void ShowSoloChart();
    void ShowTeamChart();
    void OnSoloToggle(bool isOn);
    void OnTeamToggle(bool isOn);

    std::shared_ptr<Profile> _profile;
    std::vector<ScopedSubscription> toggles;
};

}  // namespace oudiro
