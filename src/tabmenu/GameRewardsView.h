#pragma once

#include <cstdint>
#include <memory>

#include "cards/GameRewards.h"
#include "engine/Component.h"
#include "engine/EngineRoutine.h"
#include "engine/RoutineHandle.h"
#include "engine/assets/FieldCodec.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

namespace DevGUI {
class GUIPanel;
}

// What a game gave: coins, rank change (the golden cards) and experience.
struct RewardsGrid {
    WeakRef<TextNumberAnimator> coinRewardLabel;
    WeakRef<TextNumberAnimator> goldenCardsRewardLabel;
    WeakRef<TextNumberAnimator> xpRewardLabel;

    // All three labels at once.
    void Set(const GameRewards& rewards);
};

template <>
struct RecordFields<RewardsGrid> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("coinRewardLabel", &RewardsGrid::coinRewardLabel);
        f("goldenCardsRewardLabel", &RewardsGrid::goldenCardsRewardLabel);
        f("xpRewardLabel", &RewardsGrid::xpRewardLabel);
    }
};

// The totals the rewards move into.
struct CurrentGrid {
    WeakRef<CanvasGroup> canvasGroup;
    WeakRef<TextNumberAnimator> coinsLabel;
    WeakRef<TextNumberAnimator> goldenCardsLabel;
    WeakRef<TextNumberAnimator> xpLabel;
    WeakRef<Slider> xpSlider;
};

template <>
struct RecordFields<CurrentGrid> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("canvasGroup", &CurrentGrid::canvasGroup);
        f("coinsLabel", &CurrentGrid::coinsLabel);
        f("goldenCardsLabel", &CurrentGrid::goldenCardsLabel);
        f("xpLabel", &CurrentGrid::xpLabel);
        f("xpSlider", &CurrentGrid::xpSlider);
    }
};

// The closing panel; its contents are authored, the view only fades it in.
struct RewardHighlightGrid {
    WeakRef<CanvasGroup> canvasGroup;
    WeakRef<Text> titleLabel;
    WeakRef<Image> rankImage;
    WeakRef<Text> rankLabel;
    WeakRef<Image> xpImage;
    WeakRef<Text> xpLabel;
};

template <>
struct RecordFields<RewardHighlightGrid> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("canvasGroup", &RewardHighlightGrid::canvasGroup);
        f("titleLabel", &RewardHighlightGrid::titleLabel);
        f("rankImage", &RewardHighlightGrid::rankImage);
        f("rankLabel", &RewardHighlightGrid::rankLabel);
        f("xpImage", &RewardHighlightGrid::xpImage);
        f("xpLabel", &RewardHighlightGrid::xpLabel);
    }
};

// Animates a finished game's rewards: the strip slides to the totals, coins, rank change and
// experience count from the reward row into the totals one after the other, the experience bar
// fills, and the highlight fades in. Its waits are in real time. Developer builds draw "Start"
// and "Reset" buttons on the developer GUI.
//
//   view.StartRoutine(view.GiveRewards({250, 40, 3}));
class GameRewardsView : public Component {
public:
    static constexpr float SlideSeconds = 0.4f;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float FadeDelaySeconds = 0.2f;
    static constexpr float CountSeconds = 2;
    static constexpr double FirstWait = 1.2, CoinsWait = 2, RankWait = 2, XPWait = 2.5;

    RewardsGrid _rewardsGrid;
    CurrentGrid _currentGrid;
    RewardHighlightGrid _highlightGrid;
    WeakRef<EngineObject> parentGrid;
    Ease slideEase = Ease::OutExpo;

    static GameRewards SampleRewards() { return {100, 100, -1}; }

    EngineRoutine GiveRewards(GameRewards rewards);
    // The developer buttons' actions.
    void StartSample();
    void ResetGrids();

    ~GameRewardsView() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SlideTo(const WeakRef<CanvasGroup>& grid);

    RoutineHandle running;
    std::uint64_t guiDrawer = 0;
    std::shared_ptr<DevGUI::GUIPanel> devButtons;
};

}  // namespace oudiro
