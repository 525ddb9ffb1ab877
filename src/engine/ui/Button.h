#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class Image;
struct Sprite;

// The visual states of a selectable control.
enum class SelectionState : std::int32_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
};

// The colours a colour-tint button multiplies its target graphic by, per state.
struct ButtonColors {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

// The sprites a sprite-swap button shows instead of its target's own, per state (none: its own).
struct ButtonSprites {
    const Sprite* highlightedSprite = nullptr;
    const Sprite* pressedSprite = nullptr;
    const Sprite* selectedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;
};

template <>
struct RecordFields<ButtonColors> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("normalColor", &ButtonColors::normalColor);
        f("highlightedColor", &ButtonColors::highlightedColor);
        f("pressedColor", &ButtonColors::pressedColor);
        f("selectedColor", &ButtonColors::selectedColor);
        f("disabledColor", &ButtonColors::disabledColor);
        f("colorMultiplier", &ButtonColors::colorMultiplier);
    }
};

template <>
struct RecordFields<ButtonSprites> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("highlightedSprite", &ButtonSprites::highlightedSprite);
        f("pressedSprite", &ButtonSprites::pressedSprite);
        f("selectedSprite", &ButtonSprites::selectedSprite);
        f("disabledSprite", &ButtonSprites::disabledSprite);
    }
};

// Raises onClick when tapped while interactable (its own flag and every canvas group above it).
// It needs a raycast-target graphic on its object or below it to be hit. With a transition its
// target graphic (its own image when none is set) shows the state: pressed while a press that
// would click it is held, highlighted under the mouse, disabled while not interactable. The state
// is read from the event system each frame, so presses still reach the handlers above it.
class Button : public Component, public IPointerClickHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Event<> onClick;
    Transition transition = Transition::None;
    WeakRef<Image> targetGraphic;
    ButtonColors colors;
    ButtonSprites spriteState;

    bool IsInteractable() const;
    void OnPointerClick(const PointerEventData&) override;
    // The state the button shows now.
    virtual SelectionState CurrentSelectionState() const;
    SelectionState ShownState() const { return shown; }

protected:
    void Update() override;
    // Applies the transition's look of the state to the target graphic.
    void ApplyTransition(SelectionState state);

private:
    Image* Target() const;
    SelectionState shown = SelectionState::Normal;
    bool applied = false;
};

}  // namespace oudiro
