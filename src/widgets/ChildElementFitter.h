#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {

// Sizes its own rectangle to its listed children every frame: each dimension the sum or the
// largest of theirs, plus the margin, within a cap.
class ChildContentFitter : public Component {
public:
    std::vector<WeakRef<EngineObject>> targetChildren;
    bool ignoreInactiveChildren = true;
    bool additiveHorizontalSize = false;
    bool additiveVerticalSize = false;
    Vector2 transformMaxSize{};  // a component above 0 caps that dimension, margin included
    Vector2 margin{};

    void UpdateLayout();

protected:
    void Update() override { UpdateLayout(); }
};

// Sets its layout element's preferred size from its listed children every frame.
class ChildElementFitter : public Component {
public:
    enum class SizeStyle { None = 0, Additive = 1, Maximum = 2 };

    std::vector<WeakRef<EngineObject>> targetChildren;
    bool ignoreInactiveChildren = true;
    float minimumWidth = 0;
    float minimumHeight = 0;
    SizeStyle horizontalSizeStyle = SizeStyle::None;
    SizeStyle verticalSizeStyle = SizeStyle::None;
    Vector2 margin{};
    Vector2 spacing{};

    void UpdateLayout();
    LayoutElement* Element() const { return layoutElem.Get(); }

protected:
    void Awake() override;
    void Update() override { UpdateLayout(); }

private:
    WeakRef<LayoutElement> layoutElem;
};

}  // namespace oudiro
