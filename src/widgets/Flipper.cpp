/*
 * Turns a panel over in two tweens and lets a group keep a single panel turned back. Flip() runs
 * the first tween to an edge-on angle, swaps the faces there while the width is zero, and starts
 * the second towards a full turn. RotateTo() moves the stored rotation, and SetRotation() shows it
 * on the transform.
 */
#include "widgets/Flipper.h"

#include <cmath>

#include "engine/Engine.h"

namespace oudiro {

namespace {

// Gives the turn equal to `to` that lies nearest to `from`: 350 to 10 leaves -340, which becomes
// 20, so the result is 370.
float Shortest(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
}

}  // namespace

void Flipper::Awake() {
    baseScaleX = Transform().localScale.x;
    if (FlipperGroup* g = group.Get()) g->RegisterFlipper(*this);
}

void Flipper::SetRotation(Vector3 r) {
    rotation = r;
    RectTransform& rt = Transform();
    rt.localRotationZ = r.z;
    // A y of 60 gives half the base width, 90 or -270 none. Working from baseScaleX and not from
    // the current width lets the panel come back from zero.
    rt.localScale.x = baseScaleX * std::fabs(std::cos(r.y * 3.14159265358979f / 180));
}

bool Flipper::IsFlipping() const {
    return Engine::Current().Tweens().IsTweening(IdOf(this));
}

Tween Flipper::RotateTo(Vector3 end, float duration, Ease ease) {
    auto from = std::make_shared<Vector3>();
    const RotateMode mode = rotmode;
    Flipper* self = this;
    auto progress = std::make_shared<float>(0);
    return Tweens::To(
               [progress, from, self] {
                   *from = self->rotation;
                   return *progress = 0;
               },
               [progress, from, self, end, mode](float p) {
                   *progress = p;
                   Vector3 to = end;
                   if (mode == RotateMode::Shortest)
                       to = {Shortest(from->x, end.x), Shortest(from->y, end.y), Shortest(from->z, end.z)};
                   else if (mode == RotateMode::Add)
                       to = {from->x + end.x, from->y + end.y, from->z + end.z};
                   self->SetRotation({from->x + (to.x - from->x) * p, from->y + (to.y - from->y) * p,
                                      from->z + (to.z - from->z) * p});
               },
               1, duration)
        .SetEase(ease)
        .SetId(this)
        .SetTarget(Object().Watch());
}

Tween Flipper::Flip(bool toBack, bool swapFaces, std::function<void()> onTransition) {
    // A group may turn a panel back while it still turns: the new flip replaces the old.
    Tweens::Kill(this);
    IsFacingFront = !toBack;
    if (FlipperGroup* g = group.Get()) g->SetFlipperFace(*this, IsFacingFront);
    SetRotation({0, 0, 0});
    WeakRef<Flipper> self = MakeWeak(this);
    // The returned tween ends at the swap. The second half runs under the same id, so IsFlipping()
    // covers both.
    return RotateTo({0, -270, toBack ? rotateAngle : -rotateAngle}, startDuration, startFlipEase)
        .OnComplete([self, toBack, swapFaces, onTransition] {
            Flipper* f = self.Get();
            if (!f) return;
            if (!toBack && onTransition) onTransition();
            if (swapFaces) {
                if (EngineObject* o = f->frontFace.Get()) o->SetActive(!toBack);
                if (EngineObject* o = f->backFace.Get()) o->SetActive(toBack);
            }
            // Mirroring the tilt, 8 to -8 with the default angle, happens while the panel has no
            // width, which hides the jump.
            f->SetRotation({f->rotation.x, f->rotation.y, -f->rotation.z});
            f->RotateTo({0, 360, 360}, f->endDuration, f->endFlipEase);
        });
}

Tween Flipper::FlipToBack(bool swapFaces) {
    return Flip(true, swapFaces, {});
}

Tween Flipper::FlipToFront(bool swapFaces, std::function<void()> onTransition) {
    return Flip(false, swapFaces, std::move(onTransition));
}

void Flipper::ToggleFlip() {
    if (IsFlipping()) return;
    if (IsFacingFront)
        FlipToBack(true);
    else
        FlipToFront(true);
}

void FlipperGroup::RegisterFlipper(Flipper& flipper) {
    registeredFlippers.push_back(MakeWeak(&flipper));
}

void FlipperGroup::SetFlipperFace(Flipper& flipper, bool isFacingUp) {
    if (!onlyAllowOneFacingBack || isFacingUp) return;
    // Turning the others to the front calls this method again with isFacingUp true, which returns
    // above, so the calls do not go round.
    for (auto& w : registeredFlippers) {
        Flipper* other = w.Get();
        if (other && other != &flipper && !other->IsFacingFront) other->FlipToFront(true);
    }
}

}  // namespace oudiro
