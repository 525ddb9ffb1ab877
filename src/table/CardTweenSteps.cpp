/*
 * Builds the tweens that move, resize, turn and fade a card. Movement and rotation run a plain 0
 * to 1 progress and blend from a start value captured when the tween starts, not when it is built.
 * Apart from Fade, the steps put the caller's tag on every tween they create, including helpers
 * that are not returned, so the tag reaches the whole group while the returned handle reaches one
 * tween.
 */
#include "table/CardTweenSteps.h"

#include <cmath>
#include <memory>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "table/UICardWidget.h"

namespace oudiro::CardTweenSteps {

// fmod keeps the sign and leaves a value within (-360, 360), so one correction is enough: 270
// becomes -90, 540 becomes 180, and -180 becomes 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

namespace {
Tween Progress(float duration, std::function<void(float)> apply) {
    return Tweens::To([] { return 0.0f; }, std::move(apply), 1.0f, duration);
}
}  // namespace

// Runs two tweens: the returned one moves the card, and a separate timer re-parents it. With a
// duration of 0.4 the parent changes at 0.2. The path is set in world space, so it does not depend
// on which parent the card has.
Tween Move(UICardWidget& card, RectTransform& target, Vector2 offset, float duration, const void* tag) {
    EngineObject* cardObject = &card.Object();
    EngineObject* targetObject = &target.Object();
    LivenessWatch cardWatch = cardObject->Watch();
    LivenessWatch targetWatch = targetObject->Watch();
    Progress(duration * 0.5f, [](float) {}).SetId(tag).OnComplete([=] {
        // Checked in both copies: a card destroyed in flight must not be touched.
        if (!cardWatch.IsAlive()) return;
        // With the target gone, the card keeps its present parent.
        if (!targetWatch.IsAlive()) return;
        cardObject->SetParent(targetObject, true);
    });
    RectTransform* rt = &card.Transform();
    RectTransform* to = &target;
    // Shared because the lambdas hold copies of their captures: the start written in OnStart must
    // be the one the step reads.
    auto from = std::make_shared<Vector2>();
    return Progress(duration,
                    [=](float t) {
                        if (!targetWatch.IsAlive()) return;
                        // The target's position is read again at each step, so the card follows a
                        // target that moves in flight.
                        rt->SetWorldPosition(Vector2::Lerp(*from, to->WorldPosition() + offset, t));
                    })
        .OnStart([=] { *from = rt->WorldPosition(); })
        .SetTarget(cardWatch)
        .SetId(tag);
}

// Changes sizeDelta, the card's own size, and leaves localScale alone.
Tween Scale(UICardWidget& card, Vector2 size, float duration, const void* tag) {
    RectTransform* rt = &card.Transform();
    return Tweens::To([rt] { return rt->sizeDelta; }, [rt](Vector2 v) { rt->sizeDelta = v; }, size, duration)
        .SetTarget(card.Object().Watch())
        .SetId(tag);
}

// Each axis is turned separately. From 350 to an end of 10, the shortest way adds 20 and finishes
// at 370, the same direction as 10; the literal way goes back 340 and finishes at 10.
Tween RotateLocal(UICardWidget& card, Vector3 end, float duration, bool shortest, const void* tag) {
    UICardWidget* c = &card;
    auto from = std::make_shared<Vector3>();
    return Progress(duration,
                    [=](float t) {
                        const Vector3 a = *from;
                        auto step = [&](float s, float e) {
                            return s + (shortest ? WrapDegrees(e - s) : e - s) * t;
                        };
                        c->SetLocalEuler({step(a.x, end.x), step(a.y, end.y), step(a.z, end.z)});
                    })
        .OnStart([=] { *from = c->LocalEuler(); })
        .SetTarget(card.Object().Watch())
        .SetId(tag);
}

Tween RotateWorld(UICardWidget& card, Vector3 end, float duration, bool shortest, const void* tag) {
    UICardWidget* c = &card;
    auto from = std::make_shared<Vector3>();
    return Progress(duration,
                    [=](float t) {
                        const Vector3 a = *from;
                        auto step = [&](float s, float e) {
                            return s + (shortest ? WrapDegrees(e - s) : e - s) * t;
                        };
                        c->SetWorldEuler({step(a.x, end.x), step(a.y, end.y), step(a.z, end.z)});
                    })
        .OnStart([=] {
            // Only z is read in world terms; the x and y starts are the local angles.
            const Vector3 l = c->LocalEuler();
            *from = {l.x, l.y, c->WorldRotationZ()};
        })
        .SetTarget(card.Object().Watch())
        .SetId(tag);
}

// Three tweens run side by side for the same time, and the returned one is the move. Here the card
// changes parent at the end, not halfway as in Move.
Tween MoveAndScale(UICardWidget& card, RectTransform& target, Vector2 offset, Vector2 size, const void* tag) {
    constexpr float Duration = 0.55f;
    Scale(card, size, Duration, tag);
    RotateLocal(card, {0, 0, 0}, Duration, true, tag);
    EngineObject* cardObject = &card.Object();
    EngineObject* targetObject = &target.Object();
    LivenessWatch targetWatch = targetObject->Watch();
    RectTransform* rt = &card.Transform();
    RectTransform* to = &target;
    auto from = std::make_shared<Vector2>();
    return Progress(Duration,
                    [=](float t) {
                        if (!targetWatch.IsAlive()) return;
                        rt->SetWorldPosition(Vector2::Lerp(*from, to->WorldPosition() + offset, t));
                    })
        .OnStart([=] { *from = rt->WorldPosition(); })
        .OnComplete([=] {
            if (targetWatch.IsAlive()) cardObject->SetParent(targetObject, true);
        })
        .SetTarget(cardObject->Watch())
        .SetId(tag);
}

Tween Fade(UICardWidget& card, float alpha, bool disableWhenComplete) {
    // The colour goes to white as well as to the given alpha, so a tinted card loses its tint
    // during the fade.
    Tween t = card.TweenColor(Color{1, 1, 1, alpha});
    if (disableWhenComplete) {
        UICardWidget* c = &card;
        t.OnComplete([c] { c->SetVisible(false); });
    }
    return t;
}

}  // namespace oudiro::CardTweenSteps
