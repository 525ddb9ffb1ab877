/*
 * Declares a spotlight whose window, borders and fade group are separate objects held by weak
 * references, so the methods look them up on use and skip those that are gone. Show, ShowAndFollow
 * and Hide control visibility, and the other methods place the parts.
 */
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Darkens everything but a window over a target: four dark borders around a clear image.
//
//   spotlight.Show(playButton.Transform(), 20, 20);
class UISpotlight : public Component {
public:
    // The values are indexes into spotlightBorders, so the list has to keep this order.
    enum class BorderPosition { Top = 0, Left = 1, Right = 2, Bottom = 3 };

    WeakRef<Image> spotlightImage;
    std::vector<WeakRef<Image>> spotlightBorders;  // by BorderPosition
    WeakRef<CanvasGroup> _canvasGroup;
    WeakRef<EngineObject> followTarget;
    // Update hands both offsets to MoveTo, which adds them after scaling, in the units of the
    // window's parent.
    float followTargetSizeOffsetX = 0;
    float followTargetSizeOffsetY = 0;

    CanvasGroup* canvasGroup() const { return _canvasGroup.Get(); }
    float alpha() const;
    void alpha(float value);

    void Show(RectTransform& target, float sizeOffsetX, float sizeOffsetY);
    void ShowAndFollow(RectTransform& target, float sizeOffsetX, float sizeOffsetY);
    void Hide();
    void MoveTo(RectTransform& target, float sizeOffsetX, float sizeOffsetY);
    void UpdateSpotlightLayout();
    void SetBorder(BorderPosition borderPos, float width, float height);
    void SetOffset(BorderPosition borderPos, float offsetX, float offsetY);

protected:
    void Update() override;

private:
    Image* Border(BorderPosition p) const;
};

}  // namespace oudiro
