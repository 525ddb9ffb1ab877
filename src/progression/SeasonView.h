#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "views/View.h"

namespace oudiro {

class LeaderboardPopup;
class SeasonInfoPopup;
struct SeasonRankInfo;

// The season tab: the season information while a season runs, else the board of the season that
// ended last, else nothing. Chosen once, after it is made. The tab bar makes it from
// "ui/progression/SeasonView.json"; a menu page embeds "ui/progression/SeasonPanels.json".
class SeasonView : public Loomwork::View {
public:
    WeakRef<SeasonInfoPopup> seasonInfoPopup;
    WeakRef<LeaderboardPopup> leaderboardPopup;

    static bool ShouldShowCurrentSeasonInfo();
    static bool ShouldShowSeasonLeaderboards();
    static bool ShouldShowAny() { return ShouldShowCurrentSeasonInfo() || ShouldShowSeasonLeaderboards(); }
    // The tab bar's switch to the season tab; the shell sets it.
    static std::function<void()>& ShowSeasonView();

protected:
    void Start() override;

private:
    bool decided = false;
};

// The rank, its progress and the time left of the running season.
class CurrentSeasonPanel : public Component {
public:
    WeakRef<Button> button;
    WeakRef<Slider> rankProgressSlider;
    WeakRef<Image> currentRankImage;
    WeakRef<Image> nextRankImage;
    WeakRef<Text> rankScoreText;
    WeakRef<Text> rankNumberText;
    WeakRef<Text> seasonCounter;
    Tween countdownTweener;

    void UpdateSeasonSlider(const SeasonRankInfo& seasonRankInfo);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The rank level the slider shows, kept rather than read back from the translated text.
    std::optional<int32_t> lastShownRankLevel;
    float tweenFrom = 0, tweenTo = 0, tweenElapsed = 0;
    bool tweening = false;
    ScopedSubscription click;
};

// The time until the next season starts.
class NextSeasonPanel : public Component {
public:
    WeakRef<Button> button;
    WeakRef<Text> nextSeasonCounter;
    Tween countdownTweener;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ScopedSubscription click;
};

// Exactly one of the current-season and next-season panels, or none.
class SeasonPanels : public Component {
public:
    WeakRef<CurrentSeasonPanel> currentSeasonPanel;
    WeakRef<NextSeasonPanel> nextSeasonPanel;
    WeakRef<EngineObject> noSeasonPanel;
    // Optional: enabled exactly when a panel is shown.
    WeakRef<Component> rootLayoutElement;

    void UpdateSeasonState();
    void DisableAllPanels() { SetCurrentPanel(nullptr); }
    void SetCurrentPanel(EngineObject* panel);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ScopedSubscription profileUpdated;
};

enum class Trophy : int32_t { None = 0, Gold = 1, Silver = 2, Bronze = 3 };

// A gold, silver or bronze trophy with a coloured glow; hidden for None.
class TrophyImage : public Component {
public:
    Trophy trophy = Trophy::None;
    WeakRef<Image> image;
    std::vector<const Sprite*> trophySprites;
    WeakRef<Image> glowImage;
    std::vector<Color> glowColors;

    void SetTrophy(Trophy t);

protected:
    void Awake() override { SetTrophy(trophy); }
};

}  // namespace oudiro
