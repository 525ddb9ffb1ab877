#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"

namespace oudiro {

// The screen's safe area (pixels, origin bottom-left) and the unsafe bands at its left and bottom.
struct MobileSafeArea {
    static Rect GetSafeArea();
    static Vector2 GetUnsafeArea();
};

// Narrows (or widens) its rectangle by the screen's left inset plus a margin when it wakes.
// Only the left inset counts: a notch on the right is taken to mirror the left one.
class MobileSafeAreaAdjuster : public Component {
public:
    enum class ExpansionType { Contract = 0, Expand = 1 };

    ExpansionType expansionType = ExpansionType::Contract;
    float marginPerSide = 21;

    void AdjustSafeArea();
    static void ContractTransform(RectTransform& view, float marginPerSide = 0);
    static void ExpandTransform(RectTransform& background, float marginPerSide = 0);

protected:
    void Awake() override { AdjustSafeArea(); }
};

class MobileSafeAreaMultiAdjuster : public Component {
public:
    std::vector<WeakRef<EngineObject>> contractTransforms;
    std::vector<WeakRef<EngineObject>> expandTransforms;
    float marginPerSide = 21;

protected:
    void Awake() override;
};

}  // namespace oudiro
