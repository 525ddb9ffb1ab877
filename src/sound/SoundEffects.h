#pragma once

#include <string>

namespace oudiro {

// The interface and table effects; a value's name is the name of its sound in the effects bundle.
enum class SoundEffects {
    GunShot = 0,
    Swoosh = 1,
    MatchFound = 2,
    TurnIndicator = 3,
    EatIndicator = 4,
    CardDeal = 5,
    CardPlay1 = 6,
    CardPlay2 = 7,
    CardPlay3 = 8,
    CardPlay4 = 9,
    CardPlay5 = 10,
    SpecialEffect = 11,
    RoundWin = 12,
    RoundLoss = 13,
    MatchWin = 14,
    MatchLoss = 15,
    Click = 16,
    Coin = 17,
    Challenge = 18,
    LevelUp = 19,
    Invite = 20,
    PlayerLeft = 21,
    PlayerReturned = 22,
    Searching1 = 23,
    Searching2 = 24,
    FriendRequest = 25,
};

// The value's name ("Click"); the number as text for a value outside the list.
std::string SoundEffectName(SoundEffects effect);

}  // namespace oudiro
