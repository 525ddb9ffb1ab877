#pragma once

#include "engine/Component.h"

namespace oudiro {

class EngineObject;

// Fades, and switches input for, its object and everything below it. Alphas multiply down the
// tree; a group that ignores parent groups starts afresh.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the groups on `object` and above it.
    static float EffectiveAlpha(const EngineObject& object);
    // Whether every group on `object` and above it lets input through.
    static bool AllowsInteraction(const EngineObject& object);
    static bool AllowsRaycasts(const EngineObject& object);
};

// Clips what is drawn and hit below its object to the object's rectangle.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace oudiro
