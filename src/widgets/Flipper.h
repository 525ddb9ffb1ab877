#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

class FlipperGroup;

// A two-faced panel that turns over in depth: the turn about the vertical axis shows as the
// panel's width times |cos| of the angle, the tilt as its turn in the plane.
class Flipper : public Component {
public:
    float startDuration = 0.2f;
    float endDuration = 0.3f;
    float rotateAngle = 8;
    RotateMode rotmode = RotateMode::Literal;
    Ease startFlipEase = Ease::InQuad;
    Ease endFlipEase = Ease::OutBack;
    WeakRef<EngineObject> frontFace;
    WeakRef<EngineObject> backFace;
    WeakRef<FlipperGroup> group;
    bool IsFacingFront = true;

    Tween FlipToBack(bool swapFaces);
    Tween FlipToFront(bool swapFaces, std::function<void()> onTransition = {});
    void ToggleFlip();
    bool IsFlipping() const;
    // Degrees about x, y and z.
    Vector3 Rotation() const { return rotation; }

protected:
    void Awake() override;

private:
    Tween Flip(bool toBack, bool swapFaces, std::function<void()> onTransition);
    Tween RotateTo(Vector3 end, float duration, Ease ease);
    void SetRotation(Vector3 r);
    Vector3 rotation{};
    float baseScaleX = 1;
};

// Panels of which at most one faces its back: turning one over turns the others back.
class FlipperGroup : public Component {
public:
    std::vector<WeakRef<Flipper>> registeredFlippers;
    bool onlyAllowOneFacingBack = true;

    void RegisterFlipper(Flipper& flipper);
    void SetFlipperFace(Flipper& flipper, bool isFacingUp);
};

}  // namespace oudiro
