#pragma once

#include "engine/Liveness.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"

namespace oudiro {

// A toggle that shows one of two content roots; with a resize element the layout grows or
// shrinks to the shown root while the roots cross-fade.
class RootToggle : public Toggle {
public:
    WeakRef<EngineObject> onRoot;
    WeakRef<EngineObject> offRoot;
    WeakRef<CanvasGroup> onCanvas;
    WeakRef<CanvasGroup> offCanvas;
    WeakRef<LayoutElement> resizeElement;
    float resizeDelay = 0.1f;
    float resizeDuration = 0.6f;
    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.2f;
    float fadeInDelay = 0.2f;
    float fadeOutDelay = 0;
    Ease resizeEase = Ease::InOutSine;

    void UpdateEnabledRoot(bool isOn);

protected:
    void Awake() override;

private:
    void AnimateToggleRoot(bool isOn);
    ScopedSubscription subscription;
};

}  // namespace oudiro
