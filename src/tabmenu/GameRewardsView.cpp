/*
 * Plays the reward sequence as one coroutine that starts tweens and number animations without
 * awaiting them, so the fixed waits alone keep the steps apart. Labels, groups and the slider are
 * weak references tested at each use, so a missing one drops its own part while the rest runs on.
 * The sample buttons keep the handle of the routine they start, which lets a second press replace
 * the first run.
 */
#include "tabmenu/GameRewardsView.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

#ifdef OUDIRO_DEVTOOLS
#include "devgui/GUIPass.h"
#include "devgui/QuickGUI.h"
#endif

namespace oudiro {

namespace {

// Resumes once the device clock, not the game clock, has moved on by `seconds`.
EngineRoutine WaitRealSeconds(double seconds) {
    const double until = Engine::Current().RealTimeSinceStartup() + seconds;
    co_await WaitUntil{[until] { return Engine::Current().RealTimeSinceStartup() >= until; }};
}

// Both labels run for the same CountSeconds, so the row empties as the total fills: 100 coins go
// from 100 to 0 in one and from 0 to 100 in the other.
void CountOver(const WeakRef<TextNumberAnimator>& from, const WeakRef<TextNumberAnimator>& to, int amount) {
    if (TextNumberAnimator* a = from.Get()) a->Animate(amount, 0, false, GameRewardsView::CountSeconds);
    if (TextNumberAnimator* a = to.Get()) a->Animate(0, amount, false, GameRewardsView::CountSeconds);
}

void FadeInLater(const WeakRef<CanvasGroup>& group) {
    if (CanvasGroup* g = group.Get())
        Tweens::Fade(*g, 1, GameRewardsView::FadeSeconds).SetDelay(GameRewardsView::FadeDelaySeconds);
}

}  // namespace

void RewardsGrid::Set(const GameRewards& rewards) {
    if (TextNumberAnimator* a = coinRewardLabel.Get()) a->Set(rewards.coinReward);
    if (TextNumberAnimator* a = goldenCardsRewardLabel.Get()) a->Set(rewards.rankChange);
    if (TextNumberAnimator* a = xpRewardLabel.Get()) a->Set(rewards.xpReward);
}

GameRewardsView::~GameRewardsView() {
#ifdef OUDIRO_DEVTOOLS
    if (guiDrawer) DevGUI::GUIPass::Remove(guiDrawer);
#endif
}

void GameRewardsView::Start() {
    _rewardsGrid.Set(SampleRewards());
}

void GameRewardsView::OnEnable() {
#ifdef OUDIRO_DEVTOOLS
    // The panel is built once and kept across disabling; the registered drawer holds its own
    // shared pointer to it.
    if (!devButtons) {
        devButtons = std::make_shared<DevGUI::GUIPanel>();
        devButtons->AddButton("Start", [this] { StartSample(); });
        devButtons->AddButton("Reset", [this] { ResetGrids(); });
    }
    if (!guiDrawer)
        guiDrawer = DevGUI::GUIPass::Add([panel = devButtons](DevGUI::IGUILayer& gui) { panel->Draw(gui); });
#endif
}

void GameRewardsView::OnDisable() {
#ifdef OUDIRO_DEVTOOLS
    if (guiDrawer) DevGUI::GUIPass::Remove(guiDrawer);
    // Zero means no drawer is registered, so the next OnEnable adds one and the destructor does
    // not remove it twice.
    guiDrawer = 0;
#endif
}

void GameRewardsView::StartSample() {
    // Two sequences at once would write the same labels and slider.
    if (running) StopRoutine(running);
    running = StartRoutine(GiveRewards(SampleRewards()));
}

void GameRewardsView::ResetGrids() {
    SlideTo(_highlightGrid.canvasGroup);
    // FadeInLater only fades up to 1, so the groups must return to 0 for the next run's fade to
    // show.
    if (CanvasGroup* g = _highlightGrid.canvasGroup.Get()) g->alpha = 0;
    if (CanvasGroup* g = _currentGrid.canvasGroup.Get()) g->alpha = 0;
}

void GameRewardsView::SlideTo(const WeakRef<CanvasGroup>& grid) {
    EngineObject* strip = parentGrid.Get();
    CanvasGroup* target = grid.Get();
    if (!strip || !target) return;
    // The strip moves so that the grid's place comes under the view.
    Tweens::AnchorPosX(strip->Transform(), target->Object().Transform().anchoredPosition.x, SlideSeconds)
        .SetEase(slideEase);
}

EngineRoutine GameRewardsView::GiveRewards(GameRewards rewards) {
    _rewardsGrid.Set(rewards);
    for (const WeakRef<TextNumberAnimator>* label :
         {&_currentGrid.coinsLabel, &_currentGrid.goldenCardsLabel, &_currentGrid.xpLabel})
        if (TextNumberAnimator* a = label->Get()) a->Set(0);
    // The totals are zeroed before their panel fades in, so no numbers from an earlier run appear.
    if (Slider* s = _currentGrid.xpSlider.Get()) s->SetValue(0);
    SlideTo(_currentGrid.canvasGroup);
    FadeInLater(_currentGrid.canvasGroup);
    // The slide takes 0.4 s and the fade 0.2 s after a 0.2 s delay, so 1.2 s lets both end before
    // counting starts.
    co_await WaitRealSeconds(FirstWait);

    CountOver(_rewardsGrid.coinRewardLabel, _currentGrid.coinsLabel, rewards.coinReward);
    co_await WaitRealSeconds(CoinsWait);

    CountOver(_rewardsGrid.goldenCardsRewardLabel, _currentGrid.goldenCardsLabel, rewards.rankChange);
    co_await WaitRealSeconds(RankWait);

    CountOver(_rewardsGrid.xpRewardLabel, _currentGrid.xpLabel, rewards.xpReward);
    // The bar fills to 1 whatever the experience amount is. The lambdas hold a raw slider pointer,
    // so the tween is given a watch on the slider's object as its target.
    if (Slider* s = _currentGrid.xpSlider.Get())
        Tweens::To([s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, 1.0f, CountSeconds)
            .SetTarget(s->Object().Watch());
    // The count lasts 2 s, which leaves half a second before the highlight's fade is requested.
    co_await WaitRealSeconds(XPWait);

    FadeInLater(_highlightGrid.canvasGroup);
}

}  // namespace oudiro
