#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

class InfoPanel;
namespace Loomwork {
class View;
}

// Extra looks of a button's content: the label's (and other graphics') colour and a vertical
// shift of the content while pressed or disabled.
struct FeltboxButtonTransitions {
    WeakRef<Text> text;
    std::vector<WeakRef<Graphic>> otherGraphics;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float pressedYOffset = 0;
    WeakRef<EngineObject> pressedYOverrideTransform;
    float startingOffset = 0;

    void Initialize();
    void SetNormal();
    void SetPressed();
    void SetDisabled();
    void SetColor(Color color);
    void SetOffset(float offset);
};

template <>
struct RecordFields<FeltboxButtonTransitions> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("text", &FeltboxButtonTransitions::text);
        f("otherGraphics", &FeltboxButtonTransitions::otherGraphics);
        f("normalColor", &FeltboxButtonTransitions::normalColor);
        f("pressedColor", &FeltboxButtonTransitions::pressedColor);
        f("disabledColor", &FeltboxButtonTransitions::disabledColor);
        f("pressedYOffset", &FeltboxButtonTransitions::pressedYOffset);
        f("pressedYOverrideTransform", &FeltboxButtonTransitions::pressedYOverrideTransform);
    }
};

// An absent set of extra transitions is null in a template.
template <>
struct FieldCodec<std::optional<FeltboxButtonTransitions>> {
    static nlohmann::json Write(const std::optional<FeltboxButtonTransitions>& v, WriteContext& w) {
        return v ? FieldCodec<FeltboxButtonTransitions>::Write(*v, w) : nlohmann::json();
    }
    static void Read(std::optional<FeltboxButtonTransitions>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Read in place: references in the record are settled after the template is read.
        FieldCodec<FeltboxButtonTransitions>::Read(v.emplace(), j, ctx);
    }
};

// The screens' button: plays the click sound, shrinks while pressed, and has a second disabled
// state, InteractionDisabled, that looks disabled yet takes a tap to show an explanation bubble
// (disabledTranslationKey) instead of acting.
//
//   button.SetDisabledWithMessage("NotEnoughCoins");
class FeltboxButton : public Button, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::optional<FeltboxButtonTransitions> extraTransitions;
    bool scaleAnimationEnabled = true;
    float scaleAnimationPercentage = 0.95f;
    float scaleAnimationDuration = 0.2f;
    bool isInfoPanelShown = false;
    std::optional<Vector3> originalScale;
    std::string disabledTranslationKey;
    bool raiseOnClickEventWhenDisabled = false;
    bool disableClickSFX = false;

    bool InteractionDisabled() const { return interactionDisabled; }
    void InteractionDisabled(bool value);
    void SetDisabledWithMessage(const std::string& messageKey);
    void ProcessStateTransition();
    void InfoPanelWillHide(Loomwork::View& panel);
    // The bubble this button has up, or null.
    InfoPanel* ShownInfoPanel() const { return infoPanel.Get(); }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    // An interaction-disabled button looks disabled whatever its flag says.
    SelectionState CurrentSelectionState() const override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void DoStateTransition(SelectionState state, bool instant);

private:
    void ShowInfoPanel();
    void AnimateScale(SelectionState state, bool instant);

    bool interactionDisabled = false;
    int dirtyFlag = -1;
    WeakRef<InfoPanel> infoPanel;
    ScopedSubscription infoPanelHide;
};

}  // namespace oudiro
