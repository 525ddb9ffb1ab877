/*
 * Collects coin changes and cards from other callers in one queue and drains it with a single
 * routine. AddNotification reaches the live view through the weak instance that Start registers,
 * wakes its object and starts RunQueue unless queueRunning is set. RunQueue slides the strip in,
 * passes the cards to Present one by one, slides it out and deactivates the object. Without a
 * registered view a card is dropped.
 */
#include "widgets/NotificationView.h"

#include "cloud/ICloudService.h"
#include "cloud/ServiceRegistry.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

namespace {
WeakRef<NotificationView>& Instance() {
    static WeakRef<NotificationView> kept;
    return kept;
}
}  // namespace

NotificationView* NotificationView::instance() {
    return Instance().Get();
}

void NotificationView::Start() {
    Instance() = MakeWeak(this);
    if (CanvasGroup* strip = mainCanvasGroup.Get()) strip->alpha = 0;
    Object().SetActive(false);
    // The earlier subscription goes first, so none is left over when no account is found below.
    coinsSubscription.Remove();
    auto cloud = ServiceRegistry::GetService<ICloudService>(false);
    account = cloud ? cloud->Account() : nullptr;
    if (account)
        coinsSubscription =
            account->OnProfileCoinsChange().Add([this](std::int32_t diff) { OnProfileCoinsChange(diff); });
}

void NotificationView::OnDestroy() {
    // Another view may have registered since, and its entry must stay.
    if (Instance().Get() == this) Instance() = {};
}

void NotificationView::OnProfileCoinsChange(int coinDiff) {
    auto profile = account ? account->currentProfile() : nullptr;
    // The event carries only the difference, so the old balance is worked back from the current
    // one: 1250 coins after a change of 250 makes a card that starts at 1000.
    const int coins = profile && profile->balance ? profile->balance->coins : 0;
    AddNotification(Notifications::NewCoinChangeNotification(coins - coinDiff, coinDiff));
}

void NotificationView::AddNotification(const Notifications& notification) {
    NotificationView* view = instance();
    if (!view) return;
    view->queue.push_back(notification);
    if (!view->Object().ActiveSelf()) view->Object().SetActive(true);
    if (!view->queueRunning) view->StartRoutine(view->RunQueue());
}

EngineRoutine NotificationView::RunQueue() {
    queueRunning = true;
    RectTransform& rt = Transform();
    if (!queue.empty()) {
        if (CanvasGroup* strip = mainCanvasGroup.Get()) {
            strip->alpha = 0;
            Tweens::Fade(*strip, 1, 0.7f);
        }
        Tweens::AnchorPos(rt, {0, 0}, 0.7f).SetEase(Ease::InOutExpo);
        co_await WaitForSeconds{0.5};
        do {
            Notifications card = std::move(queue.front());
            queue.pop_front();
            co_await Present(std::move(card));
            // The loop tests the queue again after this pause, so a card that arrives during it is
            // still shown in the same run.
            co_await WaitForSeconds{queue.empty() ? 0.3 : 0.8};
        } while (!queue.empty());
    }
    if (CanvasGroup* strip = mainCanvasGroup.Get()) Tweens::Fade(*strip, 0, 0.7f);
    Tween out = Tweens::AnchorPos(rt, {0, rt.sizeDelta.y}, 0.7f).SetEase(Ease::InOutExpo);
    while (out.IsPlaying()) co_await WaitForNextFrame{};
    queueRunning = false;
    Object().SetActive(false);
}

EngineRoutine NotificationView::Present(Notifications card) {
    if (card.notificationType == NotificationType::CoinChange)
        co_await coinView.ShowAnimated(std::move(card));
    else
        co_await WaitForNextFrame{};
    co_await WaitForSeconds{0.4};
}

}  // namespace oudiro
