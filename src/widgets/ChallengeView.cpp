/*
 * Fills the card from the challenge carried in the notification, starts two staggered fades, and
 * then waits for the notification's keep-alive time.
 */
#include "widgets/ChallengeView.h"

#include <memory>
#include <string>

#include "cloud/records/MissionRecords.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

EngineRoutine ChallengeView::Animate(Notifications notification) {
    std::shared_ptr<Challenge> challenge;
    // The pointer form of any_cast gives null on another type instead of throwing; the card then
    // shows an empty name and zero rewards.
    if (auto* c = std::any_cast<std::shared_ptr<Challenge>>(&notification.value)) challenge = *c;
    if (Text* label = challengeLabel.Get()) {
        label->color = {1, 1, 1, 0};
        label->SetText(challenge ? challenge->nameEN : std::string());
        Tweens::Fade(*label, 1, 0.4f);
    }
    if (Text* coins = coinRewardLabel.Get())
        coins->SetText(std::to_string(challenge ? challenge->rewardInCoins : 0));
    if (Text* xp = xpRewardLabel.Get()) xp->SetText(std::to_string(challenge ? challenge->rewardInXP : 0));
    if (CanvasGroup* rewards = rewardCanvas.Get()) {
        rewards->alpha = 0;
        // The name is fully visible at 0.4 s, while the rewards start at 0.6 s and are complete at
        // 1 s.
        Tweens::Fade(*rewards, 1, 0.4f).SetDelay(0.6f);
    }
    co_await WaitForSeconds{notification.keepAliveForSeconds};
}

}  // namespace oudiro
