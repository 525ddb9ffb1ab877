/*
 * Credits the rewards to the cached profile first and then animates from the old values to the new
 * ones, so the widgets trail the data while the count-up runs. AnimateAfter shows the old values
 * and waits before starting, while Animate starts at once, and both end in RunCountUp. That chains
 * coins, experience and rank through completion callbacks, and the last two steps call themselves
 * again for each boundary they cross. The reward amounts travel in `shown`, which supplies the
 * closing label texts. Delayed work holds weak references and stops when the panel or its widget
 * is gone.
 */
#include "tablescene/TrixRewardsPanel.h"

#include <algorithm>
#include <exception>
#include <string>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Configs.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/IAccountService.h"
#include "cloud/records/RecordSupport.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "sound/SFXConfig.h"
#include "sound/SoundEffects.h"
#include "widgets/FeltboxFrontendExtensions.h"

namespace oudiro {

namespace {

// Seconds for the coin count, for each experience stretch and for an upward rank stretch that
// crosses a boundary; the other rank stretches work out their own time.
constexpr float countDuration = 2.0f;

void Sound(SoundEffects effect) {
    try {
        Configs::SFX().PlaySound(effect);
    } catch (const std::exception&) {
        // No sound configuration: the count-up runs silent.
    }
}

// Swallowing the exception matters here: the rank step plays its sound just before it calls itself
// for the next rank, so an exception passing through would end the count-up halfway.
void Sound(std::string_view name) {
    try {
        Configs::SFX().PlaySound(name);
    } catch (const std::exception&) {
    }
}

// The slider runs linearly to `value` over `duration`, then `arrived` runs.
Tween RunSlider(Slider& slider, float value, float duration, std::function<void()> arrived) {
    // Getter and setter look the slider up afresh on each call, so a tween that outlives its
    // slider reads 0 and writes nothing.
    WeakRef<Slider> ref = MakeWeak(&slider);
    return Tweens::To([ref] { return ref ? ref->Value() : 0.0f; },
                      [ref](float v) {
                          if (Slider* s = ref.Get()) s->SetValueWithoutNotify(v);
                      },
                      value, duration)
        .SetEase(Ease::Linear)
        .SetId(&slider)
        .SetTarget(slider.Object().Watch())
        .OnComplete(std::move(arrived));
}

void SetColor(TextNumberAnimator& label, Color c) {
    if (Text* t = label.TextField()) t->color = c;
}

}  // namespace

// An injected source decides alone, even when it returns null. Otherwise a std::exception from the
// account service counts the same as nobody being logged in.
std::shared_ptr<Profile> TrixRewardsPanel::CurrentProfile() const {
    if (profileSource) return profileSource();
    try {
        IAccountService& account = Services::Account();
        return account.isLoggedIn() ? account.currentProfile() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Looks in three places in order: the injected table, the configured one if it has the right type,
// then the file in the asset folder. Callers check for null and skip the level part.
const LevelStructure* TrixRewardsPanel::Levels() const {
    if (levels) return levels.get();
    if (auto* table = dynamic_cast<const LevelStructure*>(RecordConfigs::LevelConfig.get())) return table;
    // Loaded on the first call that gets this far and then shared by all panels. If the load
    // throws, the static stays uninitialised and the next call tries again.
    static const std::shared_ptr<const LevelStructure> shipped = TrixSharedConfig::LoadLevelStructure(
        TrixSharedConfig::AssetFolder() / TrixSharedConfig::LevelStructureFile);
    return shipped.get();
}

// Has no file to fall back on, unlike Levels(), so callers treat null as having no ladder and
// leave the rank part out.
const LegacyRankStructure* TrixRewardsPanel::Ranks() const {
    if (ranks) return ranks.get();
    return RecordConfigs::StarRanks.get();
}

void TrixRewardsPanel::SetBadge(int rankNumber) {
    Image* badge = rankBadgeImage.Get();
    const LegacyRankStructure* ladder = Ranks();
    if (!badge || !ladder) return;
    // A rank without a sprite leaves the previous badge picture in place.
    if (const Sprite* s = Engine::Current().Resources().GetSprite(ladder->GetRankSprite(rankNumber)))
        badge->overrideSprite = s;
}

void TrixRewardsPanel::AnimateAfter(float delay, const TrixPlayerRewards& theRewards) {
    std::shared_ptr<Profile> profile = CurrentProfile();
    if (!profile) {
        // With no profile there is nothing to credit or count from, so the rewards are shown
        // beside zero values and no count-up is scheduled.
        SetValues(0, 0, 0, theRewards);
        return;
    }
    // Must come before ApplyToProfile: it reads the profile, and after the rewards are added it
    // would show the final values before the count-up starts.
    SetValues(*profile, theRewards);
    // The cached profile takes the rewards now: a player who leaves before the count-up keeps them.
    const Start from = ApplyToProfile(*profile, theRewards);
    shown = theRewards;
    WeakRef<TrixRewardsPanel> self = MakeWeak(this);
    // `from` is captured by value, so the count-up starts from the old totals whatever happens to
    // the profile during the delay.
    Routine::GlobalDelay(delay, [self, from] {
        if (TrixRewardsPanel* p = self.Get()) p->RunCountUp(from);
    });
}

// A profile without a balance is shown as 0 coins; the balance object itself is not created until
// ApplyToProfile.
void TrixRewardsPanel::SetValues(Profile& profile, const TrixPlayerRewards& theRewards) {
    SetValues(profile.balance ? profile.balance->coins : 0, profile.xp, profile.rankInfo().score, theRewards);
}

void TrixRewardsPanel::SetValues(int coins, int xp, int rankScore, const TrixPlayerRewards& theRewards) {
    shown = theRewards;
    if (TextNumberAnimator* l = coinValueLabel.Get()) {
        l->Set(coins);
        l->ResetLastNumber(coins);
    }
    if (const LevelStructure* table = Levels()) {
        const LevelRangeInfo info = table->GetLevelInfo(xp);
        if (Slider* s = levelSlider.Get()) {
            // The range is set back to 0..1 because the count-up switches this slider to real
            // experience values, on which a progress fraction would sit almost at the bottom.
            s->minValue = 0;
            s->maxValue = 1;
            s->SetValueWithoutNotify(info.levelProgress());
        }
        if (Text* t = levelLabel.Get()) t->SetText(std::to_string(info.level));
    }
    const LegacyRankStructure* ladder = Ranks();
    if (ladder) {
        const RankStructInfo rank = ladder->GetRank(rankScore);
        if (Slider* s = rankSlider.Get()) {
            s->minValue = 0;
            s->maxValue = 1;
            s->SetValueWithoutNotify(rank.Progress());
        }
        SetBadge(rank.RankNumber);
    }
    // A zero reward gets its finished grey here, since the count-up steps return early for it and
    // do not touch its label.
    auto reward = [](WeakRef<TextNumberAnimator>& ref, int amount) {
        if (TextNumberAnimator* l = ref.Get()) {
            l->Set(amount);
            if (amount == 0) SetColor(*l, completeRewardColor);
        }
    };
    reward(coinRewardLabel, theRewards.coinReward);
    reward(xpRewardLabel, theRewards.xpReward);
    if (TextNumberAnimator* l = rankScoreRewardLabel.Get()) {
        // A score already at the top of the ladder shows "MAX" whatever the reward is. Without a
        // ladder the top is unknown, so the plain amount is shown.
        if (ladder && rankScore >= ladder->MaxStars())
            l->SetText("MAX");
        else
            reward(rankScoreRewardLabel, theRewards.rankReward);
    }
}

// Returns the totals from before the change, which the count-up needs as its starting point: 120
// coins and a reward of 30 leave 150 in the profile and return 120. Experience is added without a
// cap; the cap in AnimateXPReward shapes only what is displayed.
TrixRewardsPanel::Start TrixRewardsPanel::ApplyToProfile(Profile& profile, const TrixPlayerRewards& r) const {
    Start from;
    // Without this a profile that has no balance yet would have nowhere to put the coin reward.
    if (!profile.balance) profile.balance = std::make_shared<Balance>();
    from.coins = profile.balance->coins;
    from.xp = profile.xp;
    RankInfo& rank = profile.rankInfo();
    from.rankScore = rank.score;
    profile.balance->coins += r.coinReward;
    profile.xp += r.xpReward;
    rank.score += r.rankReward;
    // The rank level follows from the new score, so it is recomputed along with it. Without a
    // ladder the old level stays.
    if (const LegacyRankStructure* ladder = Ranks()) rank.rankLevel = ladder->GetRank(rank.score).RankNumber;
    return from;
}

// Credits the profile on each call, so calling it after AnimateAfter with the same rewards would
// add them twice. Without a profile only `shown` changes.
void TrixRewardsPanel::Animate(const TrixPlayerRewards& theRewards) {
    shown = theRewards;
    std::shared_ptr<Profile> profile = CurrentProfile();
    if (!profile) return;
    RunCountUp(ApplyToProfile(*profile, theRewards));
}

void TrixRewardsPanel::RunCountUp(Start from) {
    animating = true;
    // A copy, because AnimateXPReward may lower shown.xpReward while the chain is running.
    const TrixPlayerRewards r = shown;
    WeakRef<TrixRewardsPanel> self = MakeWeak(this);
    // Each step starts the next through its callback, and a step with nothing to animate calls it
    // at once, so a missing widget or a zero reward does not hold up the rest.
    AnimateCoinReward(from.coins, from.coins + r.coinReward, [self, from, r] {
        TrixRewardsPanel* p = self.Get();
        if (!p) return;
        p->AnimateXPReward(from.xp, from.xp + r.xpReward, [self, from, r] {
            if (TrixRewardsPanel* q = self.Get())
                q->AnimateRankScoreReward(from.rankScore, from.rankScore + r.rankReward);
        });
    });
}

void TrixRewardsPanel::AnimateCoinReward(int currentCoins, int targetCoins,
                                         std::function<void()> onComplete) {
    TextNumberAnimator* value = coinValueLabel.Get();
    TextNumberAnimator* reward = coinRewardLabel.Get();
    // Nothing to count, or nowhere to show it: hand over directly so that the experience step
    // still runs.
    if (currentCoins == targetCoins || !value || !reward) {
        if (onComplete) onComplete();
        return;
    }
    value->Animate(currentCoins, targetCoins, true, countDuration, false);
    // Kept for the closing text, because the reward label itself is counted down to 0 while the
    // balance counts up over the same time.
    const int amount = targetCoins - currentCoins;
    WeakRef<TrixRewardsPanel> self = MakeWeak(this);
    WeakRef<TextNumberAnimator> label = MakeWeak(reward);
    reward->Animate(amount, 0, false, countDuration, false).OnComplete([self, label, amount, onComplete] {
        TrixRewardsPanel* p = self.Get();
        if (p && label) p->CompleteRewardLabelAnimation(*label.Get(), amount, true, onComplete);
    });
}

// Animates one level's stretch of the bar and calls itself for the rest. With a range ending at
// 99, going from 80 to 130 runs the bar to 99, reports the level-up and continues from 100 to 130.
void TrixRewardsPanel::AnimateXPReward(int currentXP, int targetXP, std::function<void()> onComplete) {
    const LevelStructure* table = Levels();
    Slider* slider = levelSlider.Get();
    TextNumberAnimator* label = xpRewardLabel.Get();
    if (!table || !slider || !label) {
        if (onComplete) onComplete();
        return;
    }
    const LevelRangeInfo info = table->GetLevelInfo(currentXP);
    // The bar now works in experience points instead of a 0..1 fraction, so the tween can aim at
    // point values directly. This is done before the check for a zero reward, so the bar is
    // consistent in that case too.
    slider->minValue = static_cast<float>(info.minXP);
    slider->maxValue = static_cast<float>(info.maxXP);
    slider->SetValueWithoutNotify(static_cast<float>(currentXP));
    if (Text* t = levelLabel.Get()) t->SetText(std::to_string(info.level));
    if (currentXP == targetXP) {
        if (onComplete) onComplete();
        return;
    }
    // Gains beyond the last level are not shown. The lowered target is handed on to the later
    // stretches, so the amount stored here stays the whole visible gain and not just that of the
    // last stretch.
    if (targetXP > table->MaxXP()) {
        targetXP = table->MaxXP();
        shown.xpReward = table->MaxXP() - currentXP;
    }
    const int remaining = targetXP - currentXP;
    WeakRef<TrixRewardsPanel> self = MakeWeak(this);
    WeakRef<TextNumberAnimator> labelRef = MakeWeak(label);
    if (targetXP > info.maxXP) {
        label->Animate(remaining, remaining - info.xpRequiredUntilNextLevel(), false, countDuration, true);
        const int level = info.level;
        const int next = info.maxXP + 1;
        RunSlider(*slider, static_cast<float>(info.maxXP), countDuration,
                  [self, level, next, targetXP, onComplete] {
                      TrixRewardsPanel* p = self.Get();
                      if (!p) return;
                      Sound(SoundEffects::LevelUp);
                      // Continues from the first point of the next level with the same target;
                      // `onComplete` is passed along and runs once the last stretch is done.
                      p->AnimateXPReward(next, targetXP, onComplete);
                      if (p->onLevelUp)
                          p->onLevelUp(level + 1);
                      else if (auto analytics = Services::Get<AnalyticsService>(false))
                          analytics->SendLevelUp(level + 1);
                  });
        return;
    }
    label->Animate(remaining, 0, false, countDuration, true);
    RunSlider(*slider, static_cast<float>(targetXP), countDuration, [self, labelRef, onComplete] {
        TrixRewardsPanel* p = self.Get();
        // Reads shown.xpReward when the bar arrives, so the label ends on the whole reward, capped
        // if need be, and not on this stretch's part.
        if (p && labelRef)
            p->CompleteRewardLabelAnimation(*labelRef.Get(), p->shown.xpReward, true, onComplete);
    });
}

// Moves the bar up or down one rank at a time until the target lies in the current rank. The end
// of the chain also clears `animating`, so the early returns have to do it as well.
void TrixRewardsPanel::AnimateRankScoreReward(int currentScore, int targetScore) {
    const LegacyRankStructure* ladder = Ranks();
    Slider* slider = rankSlider.Get();
    TextNumberAnimator* label = rankScoreRewardLabel.Get();
    if (!ladder || !slider || !label) {
        animating = false;
        return;
    }
    // The score is already at the floor, so a loss cannot move the bar. A fall through the lowest
    // rank ends here too, because the next score is held at 0.
    if (currentScore == 0 && targetScore < 0) {
        slider->SetValueWithoutNotify(slider->minValue);
        label->Set(0);
        CompleteRewardLabelAnimation(*label, shown.rankReward, false, {});
        animating = false;
        return;
    }
    if (shown.rankReward == 0) {
        animating = false;
        return;
    }
    const RankStructInfo rank = ladder->GetRank(currentScore);
    const bool lastRank = rank.MaximumStars >= ladder->MaxStars();
    // "MAX" stands for the top of the ladder, not the top of a middle rank.
    bool isMaxScore = lastRank && targetScore >= rank.MaximumStars;
    FeltboxFrontendExtensions::SetFromRankStructInfo(*slider, rank);
    const int d = targetScore - currentScore;
    WeakRef<TrixRewardsPanel> self = MakeWeak(this);
    WeakRef<TextNumberAnimator> labelRef = MakeWeak(label);

    // Both ends belong to the rank, so a score equal to MaximumStars or MinimumStars does not
    // cross a boundary.
    const bool up = targetScore > rank.MaximumStars;
    const bool down = targetScore < rank.MinimumStars;
    if ((up && !lastRank) || down) {
        int next = 0;
        float duration = countDuration;
        if (up) {
            label->Animate(d, d - rank.StarsRequiredUntilNextLevel(), false, countDuration, true);
            next = rank.MaximumStars + 1;
            RunSlider(*slider, static_cast<float>(rank.MaximumStars), duration, {});
        } else {
            // The fuller the bar, the longer it takes to empty: half full gives 2 * 0.5 + 0.2 =
            // 1.2 s.
            duration = 2 * rank.Progress() + 0.2f;
            // The label starts at the loss still to come and gives up the part inside this rank.
            // From 105 to 90 with a minimum of 100 it runs from -15 to -10, and the next stretch
            // starts at 99 with -9.
            label->Animate(d, d + (currentScore - rank.MinimumStars), false, duration, true);
            next = std::max(0, rank.MinimumStars - 1);
            RunSlider(*slider, static_cast<float>(rank.MinimumStars), duration, {});
        }
        // Waits exactly as long as the slider tween runs, so the rank change appears when the bar
        // reaches the edge.
        Routine::GlobalDelay(duration, [self, up, next, targetScore] {
            TrixRewardsPanel* p = self.Get();
            if (!p) return;
            Sound(up ? "RankUp" : "RankDown");
            if (p->rankBadgeImage)
                if (const LegacyRankStructure* l = p->Ranks())
                    p->ShowRankChangeIndicator(0.6f, up, l->GetRank(next));
            p->AnimateRankScoreReward(next, targetScore);
        });
        return;
    }
    // There is no rank above to continue into, so the target is cut to the top: from 480 to 510
    // with a top of 500, the label counts down from 20.
    if (up && lastRank) {
        targetScore = ladder->MaxStars();
        isMaxScore = true;
    }
    // The fuller end of the move sets the time: the target's progress when rising, the current
    // progress when falling.
    const float progress =
        targetScore >= currentScore ? ladder->GetRank(targetScore).Progress() : rank.Progress();
    const float duration = 2 * progress + 0.2f;
    RunSlider(*slider, static_cast<float>(targetScore), duration, {});
    animating = false;
    label->Animate(targetScore - currentScore, 0, false, duration, true)
        .OnComplete([self, labelRef, isMaxScore] {
            TrixRewardsPanel* p = self.Get();
            if (!p || !labelRef) return;
            if (isMaxScore)
                p->SetRewardLabelToMax(*labelRef.Get(), true);
            else
                p->CompleteRewardLabelAnimation(*labelRef.Get(), p->shown.rankReward, true, {});
        });
}

// Swaps the badge in two halves: the old one rises 18 units and fades out, then after
// `showDuration` the new one comes in from 18 units below and settles at the old height.
void TrixRewardsPanel::ShowRankChangeIndicator(float showDuration, bool isRankUp,
                                               const RankStructInfo& targetRank) {
    Image* badge = rankBadgeImage.Get();
    if (!badge) return;
    RectTransform& rt = badge->Transform();
    // Read before the tweens start, since both halves are measured from this resting height.
    const float y = rt.anchoredPosition.y;
    Tweens::Kill(badge);
    Tweens::AnchorPosY(rt, y + 18, 0.6f).SetEase(Ease::OutSine).SetId(badge);
    Tweens::Fade(*badge, 0, 0.2f).SetId(badge);
    WeakRef<TrixRewardsPanel> self = MakeWeak(this);
    const int number = targetRank.RankNumber;
    Routine::GlobalDelay(showDuration, [self, y, isRankUp, number] {
        TrixRewardsPanel* p = self.Get();
        Image* b = p ? p->rankBadgeImage.Get() : nullptr;
        if (!b) return;
        // The outgoing move may still be running if `showDuration` is under 0.6 s, and would pull
        // against the position set below.
        Tweens::Kill(b);
        p->SetBadge(number);
        b->Transform().anchoredPosition.y = y - 18;
        Tweens::Fade(*b, 1, 0.2f).SetId(b);
        Tweens::AnchorPosY(b->Transform(), y, 0.6f).SetEase(Ease::OutSine).SetId(b);
        EngineObject* shownArrow = isRankUp ? p->rankChangeUpArrow.Get() : p->rankChangeDownArrow.Get();
        EngineObject* hiddenArrow = isRankUp ? p->rankChangeDownArrow.Get() : p->rankChangeUpArrow.Get();
        if (hiddenArrow) hiddenArrow->SetActive(false);
        if (!shownArrow) return;
        shownArrow->SetActive(true);
        RectTransform& arrow = shownArrow->Transform();
        // Eight steps of 0.22 s make 1.76 s, and the last one brings the arrow back to its normal
        // width.
        Sequence pulse = Tweens::MakeSequence();
        // Four times out and back.
        for (int i = 0; i < 4; ++i) {
            pulse.Append(Tweens::ScaleX(arrow, 1.3f, 0.22f));
            pulse.Append(Tweens::ScaleX(arrow, 1.0f, 0.22f));
        }
        pulse.SetTarget(shownArrow->Watch());
    });
}

// Animated, the old text waits 0.3 s and fades over 0.4 s, the new text is set at 0.8 s while
// hidden, and it fades in from 1.05 s. `onComplete` runs at 0.8 s, so the next step begins before
// this label is visible again.
void TrixRewardsPanel::CompleteLabel(TextNumberAnimator& label, const std::string& text, bool animated,
                                     std::function<void()> onComplete) {
    Text* t = label.TextField();
    if (!animated || !t) {
        SetColor(label, completeRewardColorInvis);
        label.SetText(text);
        if (onComplete) onComplete();
        return;
    }
    WeakRef<TextNumberAnimator> ref = MakeWeak(&label);
    Tweens::Fade(*t, 0, 0.4f).SetDelay(0.3f).SetId(t);
    Routine::GlobalDelay(0.8f, [ref, text, onComplete] {
        TextNumberAnimator* l = ref.Get();
        // A label that has gone takes `onComplete` with it, so the chain stops here.
        if (!l) return;
        // Sets the finished grey with zero alpha, which keeps the new text hidden until the
        // fade-in below.
        SetColor(*l, completeRewardColorInvis);
        l->SetText(text);
        if (onComplete) onComplete();
    });
    Routine::GlobalDelay(1.05f, [ref] {
        if (TextNumberAnimator* l = ref.Get())
            if (Text* tf = l->TextField()) Tweens::Fade(*tf, 1, 0.4f).SetId(tf);
    });
}

// Puts the full amount back on a label that the count has run down to 0.
void TrixRewardsPanel::CompleteRewardLabelAnimation(TextNumberAnimator& label, int rewardAmount,
                                                    bool animated, std::function<void()> onComplete) {
    CompleteLabel(label, TextNumberAnimator::Format(rewardAmount, std::nullopt, label.alwaysShowSign, false),
                  animated, std::move(onComplete));
}

void TrixRewardsPanel::SetRewardLabelToMax(TextNumberAnimator& label, bool animated) {
    CompleteLabel(label, "MAX", animated, {});
}

}  // namespace oudiro
