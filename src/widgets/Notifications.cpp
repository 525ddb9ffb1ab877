/*
 * Packs the arguments of each kind of card into untyped values and hands finished cards to the
 * notification view. Readers must cast to the exact stored type: int for coin and XP cards,
 * std::shared_ptr<Challenge> for challenges.
 */
#include "widgets/Notifications.h"

#include <memory>

#include "cloud/records/MissionRecords.h"
#include "widgets/NotificationView.h"

namespace oudiro {

Notifications Notifications::NewCoinChangeNotification(int coins, int coinDiff) {
    Notifications n;
    n.notificationType = NotificationType::CoinChange;
    n.value = coins;
    n.value2 = coinDiff;
    n.keepAliveForSeconds = 5;
    return n;
}

Notifications Notifications::NewXPChangeNotification(int xp, int xpDiff, int avatarId) {
    Notifications n;
    n.notificationType = NotificationType::XPChange;
    n.value = xp;
    n.value2 = xpDiff;
    n.value3 = avatarId;
    n.keepAliveForSeconds = 3;
    return n;
}

Notifications Notifications::NewChallengeNotification(const Challenge& challenge) {
    Notifications n;
    n.notificationType = NotificationType::ChallengeComplete;
    // The deep copy keeps the card independent of the caller's record; copies of the card then
    // share this one Challenge.
    n.value = std::make_shared<Challenge>(challenge.DeepCopy());
    n.keepAliveForSeconds = 5;
    return n;
}

void Notifications::Show() const {
    NotificationView::AddNotification(*this);
}

}  // namespace oudiro
