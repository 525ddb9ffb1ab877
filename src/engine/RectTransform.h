#pragma once

#include "engine/Math.h"

namespace oudiro {

class EngineObject;

// The placement of an object inside its parent's rectangle. Every engine object has one. Units
// are the canvas's: y grows upwards, the origin of a rectangle is its pivot. A root canvas sizes
// itself to the screen divided by its scale factor; its world space is screen pixels with the
// origin at the bottom-left corner.
//
//   rt.anchorMin = {0, 0}; rt.anchorMax = {1, 1}; rt.SetOffsets({10, 10}, {-10, -10});
class RectTransform {
public:
    explicit RectTransform(EngineObject& owner) : object(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    Vector3 localScale = Vector3::One();
    float localPositionZ = 0;
    float localRotationZ = 0;  // degrees; kept for authored data, not applied to layout

    EngineObject& Object() const { return object; }
    RectTransform* Parent() const;

    // The rectangle in local space, relative to the pivot.
    Rect LocalRect() const;
    Vector2 Size() const { return LocalRect().Size(); }
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetOffsets(Vector2 min, Vector2 max) {
        SetOffsetMin(min);
        SetOffsetMax(max);
    }
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors spanning the parent and no offsets.
    void Stretch();

    // The pivot's position in the parent's local space.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 value);
    // World placement: the pivot's position and the accumulated scale.
    Vector2 WorldPosition() const;
    Vector2 WorldScale() const;
    void SetWorldPosition(Vector2 value);
    void SetWorldScale(Vector2 value);
    Rect WorldRect() const;

private:
    EngineObject& object;
};

}  // namespace oudiro
