#pragma once

#include <cstdint>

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
    float localRotationZ = 0;  // degrees, counter-clockwise about the pivot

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
    // The axis-aligned bounds of the world rectangle (the rectangle itself when nothing above
    // turns it).
    Rect WorldRect() const;
    // Local space to world space: parent's map, then the local position, rotation and scale.
    const Affine2& LocalToWorld() const { return Validated().world; }
    // The world corners of the rectangle: bottom-left, bottom-right, top-right, top-left in local
    // terms (a mirror or a turn moves them on screen).
    void WorldCorners(Vector2 (&out)[4]) const;
    // Whether a world point lies inside the (possibly turned or mirrored) rectangle.
    bool ContainsWorldPoint(Vector2 p) const;

    // While a read pass is open nothing may change a transform: each transform checks its
    // inputs at most once per pass. Outside passes every read checks the inputs up to the root,
    // so a field written directly is always seen. Passes nest.
    class ReadPass {
    public:
        ReadPass();
        ~ReadPass();
        ReadPass(const ReadPass&) = delete;
        ReadPass& operator=(const ReadPass&) = delete;
    };

private:
    // Everything the placement depends on; computed results are reused while it is unchanged.
    struct Inputs {
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, scale;
        float rotation = 0;
        const void* parent = nullptr;
        std::uint64_t parentVersion = 0;
        bool rootCanvas = false;
        Vector2 rootSize, rootCenter;
        float rootScale = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Cache {
        Inputs inputs;
        bool valid = false;
        Rect localRect{};
        Vector2 localPosition{};
        Vector2 worldScale{};
        Affine2 world{};
        std::uint64_t version = 0;  // changes whenever the results do
        std::uint64_t pass = 0;     // the read pass it was last checked in
    };
    const Cache& Validated() const;

    EngineObject& object;
    mutable Cache cache;
};

}  // namespace oudiro
