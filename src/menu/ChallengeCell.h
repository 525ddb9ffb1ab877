#pragma once

#include "cloud/records/MissionRecords.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace oudiro {

// A row of a challenge and the player's progress in it (a percentage); the name is the English one
// in every language.
class ChallengeCell : public Component {
public:
    WeakRef<Slider> slider;
    WeakRef<Text> chalName_TMP;
    WeakRef<Text> chalRewardCoins_TMP;
    WeakRef<Text> chalRewardsXP_TMP;
    WeakRef<Text> chalProgress_TMP;

    void SetChallenge(const Challenge& chal, const UserChallenge& userChal);
};

}  // namespace oudiro
