#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "appservices/LegacyRankStructure.h"
#include "appservices/LevelStructure.h"
#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

class Profile;

// The end-of-game count-up of the game-over popup: the coin balance, then the experience bar
// (a level-up per level boundary), then the rank bar (a rank change per boundary). The rewards
// go to the cached profile when the panel is handed them, so leaving the table early loses
// nothing.
//
//   panel.AnimateAfter(3.5f, rewards);
class TrixRewardsPanel : public Component {
public:
    WeakRef<TextNumberAnimator> coinValueLabel;
    WeakRef<TextNumberAnimator> coinRewardLabel;
    WeakRef<Slider> levelSlider;
    WeakRef<Text> levelLabel;
    WeakRef<TextNumberAnimator> xpRewardLabel;
    WeakRef<Slider> rankSlider;
    WeakRef<Image> rankBadgeImage;
    WeakRef<TextNumberAnimator> rankScoreRewardLabel;
    WeakRef<EngineObject> rankChangeUpArrow;
    WeakRef<EngineObject> rankChangeDownArrow;

    static constexpr Color completeRewardColor{0.56f, 0.56f, 0.56f, 1};
    static constexpr Color completeRewardColorInvis{0.56f, 0.56f, 0.56f, 0};

    // Where the panel reads and writes the logged-in player's cached profile; the account
    // service's by default. Null means nobody is logged in.
    std::function<std::shared_ptr<Profile>()> profileSource;
    // The level table and the rank ladder; the application's configuration when not set.
    std::shared_ptr<const LevelStructure> levels;
    std::shared_ptr<const LegacyRankStructure> ranks;
    // A level reached during the count-up; reported to analytics by default.
    std::function<void(int newLevel)> onLevelUp;

    bool isAnimating() const { return animating; }
    const TrixPlayerRewards& rewards() const { return shown; }

    void AnimateAfter(float delay, const TrixPlayerRewards& rewards);
    void SetValues(Profile& profile, const TrixPlayerRewards& rewards);
    void SetValues(int coins, int xp, int rankScore, const TrixPlayerRewards& rewards);
    void Animate(const TrixPlayerRewards& rewards);

    void AnimateCoinReward(int currentCoins, int targetCoins, std::function<void()> onComplete);
    void AnimateXPReward(int currentXP, int targetXP, std::function<void()> onComplete);
    void AnimateRankScoreReward(int currentScore, int targetScore);
    void ShowRankChangeIndicator(float showDuration, bool isRankUp, const RankStructInfo& targetRank);
    void SetRewardLabelToMax(TextNumberAnimator& label, bool animated);
    void CompleteRewardLabelAnimation(TextNumberAnimator& label, int rewardAmount, bool animated,
                                      std::function<void()> onComplete);

private:
    struct Start {
        int coins = 0, xp = 0, rankScore = 0;
    };
    std::shared_ptr<Profile> CurrentProfile() const;
    const LevelStructure* Levels() const;
    const LegacyRankStructure* Ranks() const;
    // Adds the rewards to the profile; what it held before.
    Start ApplyToProfile(Profile& profile, const TrixPlayerRewards& rewards) const;
    void RunCountUp(Start from);
    void CompleteLabel(TextNumberAnimator& label, const std::string& text, bool animated,
                       std::function<void()> onComplete);
    void SetBadge(int rankNumber);

    TrixPlayerRewards shown;
    bool animating = false;
};

}  // namespace oudiro
