#pragma once

#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace oudiro {

// Turns its object round for ever while enabled (negative angles with flipDirection).
class Spinner : public Component {
public:
    float spinSpeedPerSecond = 25;
    bool flipDirection = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Turn();
};

// Turns its object in eased steps of stepAmount degrees, one every stepTime, while enabled.
class Rotator : public Component {
public:
    float stepAmount = 20;
    float stepTime = 2;
    Ease ease = Ease::Unset;
    Tween tween;

protected:
    void OnEnable() override;
    void OnDisable() override { tween.Kill(); }

private:
    void Step();
};

}  // namespace oudiro
