/*
 * Applies a stored placement to a rectangle, setting the anchors before the sizes, which are
 * resolved against the current anchors.
 */
#include "table/RectAlignment.h"

namespace oudiro {

void RectAlignment::Align(RectTransform& rect, float scale) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = offset * scale;
    rect.SetSizeWithCurrentAnchors(0, size.x);
    rect.SetSizeWithCurrentAnchors(1, size.y);
    rect.localRotationZ = rotation;
}

}  // namespace oudiro
