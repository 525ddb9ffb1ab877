#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

// Lets a side panel be pulled sideways by the pointer: to the left at most `maxStretchWidth`, to
// the right without limit; released beyond `minWidthCloseThreshold` it asks to close, otherwise
// it springs back to rest over `springBackDuration`.
class ProfilePanelDrag : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float maxStretchWidth = 40;
    static constexpr float minWidthCloseThreshold = 80;
    float springBackDuration = 0.2f;
    // Run on a release beyond the threshold.
    std::function<void()> onClose;

    void OnPointerDown(const PointerEventData& e) override { Press(e.position); }
    void OnPointerUp(const PointerEventData&) override { Release(); }
    void Press(Vector2 pointer);
    void Release();
    bool IsDragging() const { return dragStartPosition.has_value(); }

protected:
    void Update() override;

private:
    std::optional<Vector2> dragStartPosition;
};

}  // namespace oudiro
