#pragma once

#include "engine/EngineObject.h"
#include "engine/RoutineHandle.h"
#include "engine/ui/ScrollRect.h"

namespace oudiro {

// Scrolling a scroll view to a place, to its end or to one of its cells.
//
//   ScrollRectExtensions::ScrollToBottom(chatList);
struct ScrollRectExtensions {
    // Animated: only the vertical position, over 0.2 s out-quad; else both axes at once.
    static void ScrollToValue(ScrollRect& scrollRect, Vector2 value, bool animated = true);
    static void ScrollToBottom(ScrollRect& scrollRect, bool animated = true) {
        ScrollToValue(scrollRect, {0, 0}, animated);
    }
    // On the global routine host, so it outlives the screen that asked.
    static RoutineHandle ScrollToElement(ScrollRect& scrollRect, RectTransform& target, bool animated = true);
    static EngineRoutine ScrollToCell(WeakRef<ScrollRect> scrollRect, WeakRef<EngineObject> target,
                                      bool animated = true);
    // The vertical position that shows a cell at anchored y `y` and height `h` in content `H` high.
    static float CellPosition(float y, float H, float h);
};

struct RectExtensions {
    static void SetAnchoredPositionX(RectTransform& rect, float x) { rect.anchoredPosition.x = x; }
    static void SetAnchoredPositionY(RectTransform& rect, float y) { rect.anchoredPosition.y = y; }
};

}  // namespace oudiro
