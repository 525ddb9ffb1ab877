/*
 * Keeps objects turning by chaining rotation tweens, each completion starting the next while the
 * component is alive and enabled. Spinner finds its tween again by id, Rotator by the stored
 * handle.
 */
#include "widgets/Spinner.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

void Spinner::OnEnable() {
    Turn();
}

void Spinner::OnDisable() {
    Tweens::Kill(this);
}

void Spinner::Turn() {
    // The speed divides 360 below, so zero must stop here. At 25 degrees per second one turn takes
    // 14.4 s.
    if (spinSpeedPerSecond <= 0) return;
    const float turn = flipDirection ? -360.0f : 360.0f;
    WeakRef<Spinner> self = MakeWeak(this);
    Tweens::Rotate(Transform(), turn, 360 / spinSpeedPerSecond, RotateMode::Add)
        .SetEase(Ease::Linear)
        .SetId(this)
        .OnComplete([self] {
            if (Spinner* s = self.Get(); s && s->IsActiveAndEnabled()) s->Turn();
        });
}

void Rotator::OnEnable() {
    Step();
}

void Rotator::Step() {
    WeakRef<Rotator> self = MakeWeak(this);
    tween =
        Tweens::Rotate(Transform(), stepAmount, stepTime, RotateMode::Add).SetEase(ease).OnComplete([self] {
            if (Rotator* r = self.Get(); r && r->IsActiveAndEnabled()) r->Step();
        });
}

}  // namespace oudiro
