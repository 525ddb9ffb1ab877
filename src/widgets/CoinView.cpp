/*
 * Runs the coin-change notification as one coroutine that reads the old balance from value and the
 * signed change from value2. It shows the card, sends the coins along the path, and starts the
 * window slide and the balance count, all of which overlap. Timed waits then hide the coins first
 * and the window and card last.
 */
#include "widgets/CoinView.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

namespace {
// Only an exact int is read; an empty value or another number type counts as 0.
int IntOf(const std::any& v) {
    if (const int* i = std::any_cast<int>(&v)) return *i;
    return 0;
}

// A world point in the anchored space of `rt`, which is not turned.
Vector2 AnchoredAt(const RectTransform& rt, Vector2 world) {
    // Anchored positions are in the parent's units, so the world offset is divided by the parent's
    // scale: 100 world units under a scale of 2 become 50. A zero scale leaves the offset
    // undivided.
    const Vector2 scale = rt.Parent() ? rt.Parent()->WorldScale() : Vector2{1, 1};
    const Vector2 delta = world - rt.WorldPosition();
    return rt.anchoredPosition +
           Vector2{scale.x != 0 ? delta.x / scale.x : delta.x, scale.y != 0 ? delta.y / scale.y : delta.y};
}
}  // namespace

EngineRoutine CoinView::Animate(Notifications notification) {
    const int old = IntOf(notification.value);
    const int change = IntOf(notification.value2);
    if (CanvasGroup* card = mainCanvasGroup.Get()) card->Object().SetActive(true);
    if (EngineObject* window = coinsWindow.Get()) window->SetActive(true);
    if (Text* label = coinsLabel.Get()) label->SetText(std::to_string(change));
    if (Text* balance = currentCoinsLabel.Get()) balance->SetText(std::to_string(old));

    std::vector<Vector2> path;
    for (const auto& ref : coinPath)
        if (EngineObject* p = ref.Get()) path.push_back(p->Transform().WorldPosition());
    // The path is authored for gains, so spent coins, and a change of zero, run it backwards.
    if (change <= 0) std::reverse(path.begin(), path.end());
    const EngineObject* origin = origCoinIcon.Get();
    for (std::size_t i = 0; i < coinsIcons.size() && i < 10; ++i) {
        Image* coin = coinsIcons[i].Get();
        if (!coin) continue;
        RectTransform& rt = coin->Transform();
        // Gained coins start from the origin icon if there is one; otherwise coins start at the
        // first path point.
        if (change >= 1 && origin)
            rt.SetWorldPosition(origin->Transform().WorldPosition());
        else if (!path.empty())
            rt.SetWorldPosition(path.front());
        coin->Object().SetActive(true);
        if (path.empty()) continue;
        std::vector<Vector2> points;
        points.reserve(path.size());
        for (Vector2 w : path) points.push_back(AnchoredAt(rt, w));
        // Each coin starts 0.1 s after the one before, so the coin at index 3 leaves at 0.3 s and
        // arrives at 1.65 s.
        Tweens::Path(rt, std::move(points), 1.35f)
            .SetEase(Ease::Linear)
            .SetDelay(0.1f * static_cast<float>(i));
    }

    if (EngineObject* window = coinsWindow.Get()) {
        RectTransform& rt = window->Transform();
        Sequence slide = Tweens::MakeSequence();
        slide.Append(Tweens::AnchorPos(rt, {0, 0}, 0.3f))
            .AppendInterval(2)
            .Append(Tweens::AnchorPos(rt, {350, 0}, 0.5f));
        slide.SetTarget(window->Watch());
    }
    if (Text* balance = currentCoinsLabel.Get()) {
        Text* b = balance;
        const float from = static_cast<float>(old);
        // For 1000 plus 250 the count starts at 0.6 s and reads 1125 at 1.1 s.
        Tweens::To([from] { return from; },
                   [b](float v) { b->SetText(std::to_string(static_cast<long long>(std::lround(v)))); },
                   static_cast<float>(old + change), 1)
            .SetEase(Ease::Linear)
            .SetDelay(0.6f)
            .SetTarget(balance->Watch());
    }

    co_await WaitForSeconds{2.2};
    // References are resolved again after each wait, because the objects may have been destroyed
    // in the meantime.
    for (const auto& ref : coinsIcons)
        if (Image* coin = ref.Get()) coin->Object().SetActive(false);
    co_await WaitForSeconds{0.5};
    if (EngineObject* window = coinsWindow.Get()) window->SetActive(false);
    if (CanvasGroup* card = mainCanvasGroup.Get()) card->Object().SetActive(false);
}

}  // namespace oudiro
