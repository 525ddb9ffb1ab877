/*
 * Copies a challenge's figures and the player's percentage into whichever of the row's controls
 * can be reached.
 */
#include "menu/ChallengeCell.h"

namespace oudiro {

void ChallengeCell::SetChallenge(const Challenge& chal, const UserChallenge& userChal) {
    if (Text* t = chalName_TMP.Get()) t->SetText(chal.nameEN);
    if (Text* t = chalRewardCoins_TMP.Get()) t->SetText(std::to_string(chal.rewardInCoins));
    if (Text* t = chalRewardsXP_TMP.Get()) t->SetText(std::to_string(chal.rewardInXP));
    if (Text* t = chalProgress_TMP.Get()) t->SetText(std::to_string(userChal.progress) + "%");
    // A progress of 45 reads "45%" in the text and puts the slider at 0.45.
    if (Slider* s = slider.Get()) s->SetValue(static_cast<float>(userChal.progress) / 100.0f);
}

}  // namespace oudiro
