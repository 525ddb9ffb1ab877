#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/assets/AssetCache.h"
#include "engine/ui/Button.h"
#include "widgets/CanvasToggle.h"
#include "widgets/FeltboxButton.h"
#include "widgets/NotificationBadge.h"
#include "widgets/SelectorToggle.h"
#include "widgets/ToggleSwitch.h"

namespace oudiro {

// The screen class of the controls gallery ("ui/widgets/ControlsGallery.json"): the shell's
// interactive widgets side by side, wired so a developer can try each in the viewer, in either
// language.
class ControlsGallery : public Component {
public:
    // Installed as the global asset cache when there is none, so buttons find their bubble and
    // click sound.
    WeakRef<AssetCache> assetCache;
    WeakRef<Button> languageButton;
    WeakRef<FeltboxButton> lockedButton;
    std::string lockedMessageKey;
    WeakRef<Button> loadingButton;
    float loadingSeconds = 1.5f;
    WeakRef<Button> coinsButton;
    WeakRef<Button> switchButton;
    WeakRef<ToggleSwitch> toggleSwitch;
    WeakRef<Button> canvasButton;
    WeakRef<CanvasToggle> canvasToggle;
    SelectorToggle selector;
    WeakRef<Button> badgeButton;
    WeakRef<NotificationBadge> badge;

protected:
    void Awake() override;
    void Start() override;

private:
    ScopedSubscription language, loading, coins, switching, canvas, badgeTap;
};

}  // namespace oudiro
