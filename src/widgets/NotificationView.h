#pragma once

#include <deque>

#include "engine/Component.h"
#include "engine/EngineRoutine.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/CanvasGroup.h"
#include "widgets/CoinView.h"
#include "widgets/Notifications.h"

namespace oudiro {

class IAccountService;

// The strip of in-app notification cards over every screen. Cards wait in a first-in,
// first-out queue and are shown one after another; a coin change of the own profile queues a
// coin card. Only coin cards are presented; other kinds are consumed without display.
//
//   NotificationView::AddNotification(Notifications::NewCoinChangeNotification(1000, 250));
class NotificationView : public Component {
public:
    WeakRef<CanvasGroup> mainCanvasGroup;
    CoinView coinView;

    static NotificationView* instance();
    static void AddNotification(const Notifications& notification);

    bool isNotificationQueueRunning() const { return queueRunning; }
    const std::deque<Notifications>& notifications() const { return queue; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnProfileCoinsChange(int coinDiff);
    EngineRoutine RunQueue();
    EngineRoutine Present(Notifications card);

    std::deque<Notifications> queue;
    bool queueRunning = false;
    IAccountService* account = nullptr;
    ScopedSubscription coinsSubscription;
};

}  // namespace oudiro
