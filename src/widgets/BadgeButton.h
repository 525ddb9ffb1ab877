#pragma once

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// A button with a count badge, embedded in the screen that owns it; that screen sets the badge.
struct BadgeButton {
    WeakRef<oudiro::Button> button;
    WeakRef<Text> badgeLabel;
    WeakRef<EngineObject> badgeParent;

    oudiro::Button* Button() const { return button.Get(); }
    // The button's click event; null without a button.
    Event<>* onClick() const;
    // Shows or hides the button's parent object.
    void SetActive(bool active) const;
};

template <>
struct RecordFields<BadgeButton> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("button", &BadgeButton::button);
        f("badgeLabel", &BadgeButton::badgeLabel);
        f("badgeParent", &BadgeButton::badgeParent);
    }
};

}  // namespace oudiro
