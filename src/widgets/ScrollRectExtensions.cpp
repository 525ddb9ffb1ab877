/*
 * Scrolls a ScrollRect to a normalized position, where vertical 0 is the bottom and 1 the top.
 * ScrollToElement starts ScrollToCell on the global host; that routine waits a frame, turns the
 * cell's place into such a position and passes it to ScrollToValue.
 */
#include "widgets/ScrollRectExtensions.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "runtime/Routine.h"

namespace oudiro {

void ScrollRectExtensions::ScrollToValue(ScrollRect& scrollRect, Vector2 value, bool animated) {
    // The normalized position depends on the content's size, so pending layout has to be applied
    // first.
    ApplyLayouts(Engine::Current().GetScene());
    if (!animated) {
        scrollRect.SetNormalizedPosition(value);
        return;
    }
    ScrollRect* s = &scrollRect;
    Tweens::To([s] { return s->NormalizedPosition().y; },
               [s](float y) {
                   s->SetNormalizedPosition({s->NormalizedPosition().x, y});
               },
               value.y, 0.2f)
        .SetEase(Ease::OutQuad)
        .SetTarget(scrollRect.Object().Watch());
}

float ScrollRectExtensions::CellPosition(float y, float H, float h) {
    // Aims 1.3 cell heights past the cell towards the nearer end. With H 1000 and h 100, y 200
    // gives 1 - 70/1000 = 0.93 and y 800 gives 1 - 930/1000 = 0.07. The result is not clamped: y 0
    // gives 1.13.
    const float s = y > H / 2 ? h : -h;
    return H != 0 ? 1 - (y + 1.3f * s) / H : 0;
}

RoutineHandle ScrollRectExtensions::ScrollToElement(ScrollRect& scrollRect, RectTransform& target,
                                                    bool animated) {
    return Routine::GlobalStartRoutine(ScrollToCell(
        MakeWeak(&scrollRect), WeakRef<EngineObject>(&target.Object(), target.Object().Watch()), animated));
}

EngineRoutine ScrollRectExtensions::ScrollToCell(WeakRef<ScrollRect> scrollRect, WeakRef<EngineObject> target,
                                                 bool animated) {
    // The target's place and the content's size settle in this frame's layout pass.
    co_await WaitForNextFrame{};
    ScrollRect* s = scrollRect.Get();
    // Either object may have been destroyed during the wait.
    EngineObject* t = target.Get();
    if (!s || !t) co_return;
    EngineObject* content = s->content.Get();
    if (!content) co_return;
    // Cells placed downwards from the top have a negative y; CellPosition expects the distance.
    const float y = std::fabs(t->Transform().anchoredPosition.y);
    const float H = content->Transform().Size().y;
    const float h = t->Transform().Size().y;
    ScrollToValue(*s, {0, CellPosition(y, H, h)}, animated);
}

}  // namespace oudiro
