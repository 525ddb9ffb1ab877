/*
 * Spreads a fixed set of cards along an arc by turning the local origin about a pivot, with a
 * different angle for each card. Update runs the animated layout, which works out the targets
 * afresh each frame and eases the cards towards them, so a changed config takes effect gradually.
 * UpdateLayout(false) puts the cards on their targets at once.
 */
#include "table/CardLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "table/CardTweenSteps.h"
#include "table/UICardLayout.h"

namespace oudiro {

namespace {
constexpr float RaisedPivot = 5.5f;
float Blend(float a, float b, float t) {
    // Exact at both ends: t = 1 gives b, t = 0 gives a.
    return a * (1 - t) + b * t;
}
}  // namespace

// Values of t outside 0..1 give the nearer end. Spacings 3 and 5 at t = 0.25 blend to 3 * 0.75 + 5
// * 0.25 = 3.5.
CardLayoutConfig CardLayoutConfig::Lerp(const CardLayoutConfig& a, const CardLayoutConfig& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CardLayoutConfig c;
    c.y = Blend(a.y, b.y, t);
    c.anchorX = Blend(a.anchorX, b.anchorX, t);
    c.anchorY = Blend(a.anchorY, b.anchorY, t);
    c.cardSize = {Blend(a.cardSize.x, b.cardSize.x, t), Blend(a.cardSize.y, b.cardSize.y, t)};
    c.cardSpacing = Blend(a.cardSpacing, b.cardSpacing, t);
    c.z = Blend(a.z, b.z, t);
    return c;
}

void CardLayout::Update() {
    if (!cards.empty()) UpdateLayout(true);
}

void CardLayout::Reposition(RectTransform& rt, float x, float y, float rotation) const {
    rt.SetLocalPosition({x, y});
    rt.localPositionZ = config.z;
    rt.localRotationZ = rotation;
}

void CardLayout::LoadCards() {
    cards.clear();
    // Held weakly: a child destroyed later leaves an empty entry that UpdateLayout skips.
    for (EngineObject* child : Object().Children()) cards.push_back(MakeWeak(child));
}

void CardLayout::UpdateLayout(bool animated) {
    Engine* engine = Engine::TryCurrent();
    // Without an engine the step is 0, so animated cards stay put.
    const float dt = engine ? static_cast<float>(engine->DeltaTime()) : 0;
    const int n = static_cast<int>(cards.size());
    const Vector2 pivot{config.anchorX, config.anchorY + (isTurnEnabled ? 0 : RaisedPivot)};
    for (int i = 0; i < n; ++i) {
        EngineObject* o = cards[static_cast<size_t>(i)].Get();
        if (!o) continue;
        RectTransform& rt = o->Transform();
        rt.sizeDelta = config.cardSize;
        // Centred on 0: five cards at spacing 3 get 6, 3, 0, -3, -6. Destroyed cards still count
        // in n, so the others keep their places.
        const float angle = config.cardSpacing * ((static_cast<float>(n) - 1) / 2 - static_cast<float>(i));
        Vector2 target = UICardLayout::RotateAroundPoint({0, 0}, pivot, angle);
        target.y += config.y;
        Vector2 position = target;
        float rotation = angle;
        if (animated) {
            const Vector2 current = rt.LocalPosition();
            const float fx = std::min(dt * 5, 1.0f);
            // Rising y closes faster: at dt = 0.02 the shares are 0.3 rising, 0.2 falling and 0.1
            // sideways. The cap at 1 keeps a long frame from overshooting.
            const float fy = current.y < target.y ? std::min(dt * 15, 1.0f) : std::min(dt * 10, 1.0f);
            // Blended so that a share of 1 lands exactly on the target.
            position = {current.x * (1 - fx) + target.x * fx, current.y * (1 - fy) + target.y * fy};
            const float fr = std::clamp(dt * 5, 0.0f, 1.0f);
            // From 350 to 3 the wrapped difference is 13, not -347.
            rotation = fr >= 1
                           ? angle
                           : rt.localRotationZ + fr * CardTweenSteps::WrapDegrees(angle - rt.localRotationZ);
        }
        Reposition(rt, position.x, position.y, rotation);
    }
}

void CardLayoutAnimator::SetConfigAtCurrentProgress() {
    config = CardLayoutConfig::Lerp(startConfig, endConfig, progress);
}

}  // namespace oudiro
