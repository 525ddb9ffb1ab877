#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"

namespace oudiro {

class EngineObject;

// Sizes a child of a layout group asks for; negative means "not set" (the child's own size).
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Places the active children of its object in a row or a column, in sibling order (or the
// reverse), inside the padding, `spacing` apart, aligned by `childAlignment`. With child size
// control a child takes its preferred size, or an equal share of the room when it is forced to
// expand. The engine lays out every active group before drawing a frame; SetLayout does it now.
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    virtual bool IsVertical() const = 0;
    void SetLayout();
    // SetLayout, unless neither the group's size and settings nor any child changed since the
    // last time it ran (the engine's per-frame pass).
    void LayoutIfChanged();
    // The size the children need along both axes, padding included.
    Vector2 PreferredSize() const;

private:
    std::vector<float> Signature() const;
    std::vector<float> lastSignature;
    bool laidOut = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    bool IsVertical() const override { return true; }
};

// Sizes its object to the preferred size of the layout group on it, per axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout();
};

// Keeps its object's rectangle at an aspect ratio (width / height).
class AspectRatioFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;
    void SetLayout();
};

// Lays out every active fitter and layout group of the scene, parents first.
void ApplyLayouts(class Scene& scene);
// The same over layout components collected in scene order.
void ApplyLayouts(const std::vector<Component*>& layouts);

}  // namespace oudiro
