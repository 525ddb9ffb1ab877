/*
 * Turns a press, the pointer's movement and a release into the panel's position, with
 * dragStartPosition marking a drag in progress.
 */
#include "social/ProfilePanelDrag.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

void ProfilePanelDrag::Press(Vector2 pointer) {
    // Stops a spring-back still running, which would otherwise move the panel against the drag.
    Tweens::Kill(this);
    dragStartPosition = pointer;
}

void ProfilePanelDrag::Update() {
    if (!dragStartPosition) return;
    const float offset = Engine::Current().GetInput().PointerPosition().x - dragStartPosition->x;
    // An offset of -100 is held at -40, while 120 stays 120.
    Transform().anchoredPosition = Vector2{std::max(offset, -maxStretchWidth), 0};
}

void ProfilePanelDrag::Release() {
    if (!dragStartPosition) return;
    dragStartPosition.reset();
    if (Transform().anchoredPosition.x > minWidthCloseThreshold) {
        if (onClose) onClose();
        return;
    }
    Tweens::AnchorPos(Transform(), Vector2{0, 0}, springBackDuration).SetId(this);
}

}  // namespace oudiro
