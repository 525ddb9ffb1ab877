#pragma once

#include <any>
#include <cstdint>

namespace oudiro {

class Challenge;

enum class NotificationType : std::int32_t {
    None = -1,
    AddFriend = 0,
    LevelUp = 1,
    ChallengeComplete = 2,
    CoinChange = 3,
    XPChange = 4,
};

// One in-app notification card. What the values hold depends on the kind (see the factories).
//
//   Notifications::NewCoinChangeNotification(1000, 250).Show();
struct Notifications {
    NotificationType notificationType = NotificationType::None;
    std::any value, value2, value3;
    float keepAliveForSeconds = 5;

    // `coins` is the balance before the change.
    static Notifications NewCoinChangeNotification(int coins, int coinDiff);
    static Notifications NewXPChangeNotification(int xp, int xpDiff, int avatarId);
    static Notifications NewChallengeNotification(const Challenge& challenge);

    // Queues the card on the notification view.
    void Show() const;
};

}  // namespace oudiro
