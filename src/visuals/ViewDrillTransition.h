#pragma once

#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "views/Transitions.h"
#include "views/View.h"

namespace oudiro {

// A view drills in or out: it grows from small (or shrinks from large) while it rises or sinks and
// its canvas group fades. Out, the view's scale and position are restored at the end. Stored
// under the kind "ViewDrill", so a copied view keeps it.
//
//   view.transition = std::make_shared<ViewDrillTransition>(true, false);
class ViewDrillTransition : public Loomwork::StoredTransition {
public:
    ViewDrillTransition(bool animateInUp, bool animateOutUp)
        : animateInUp(animateInUp), animateOutUp(animateOutUp) {}

    float viewTransitionDelay = 0.2f;
    float transitionTime = 0.25f;
    Ease transitionScaleEase = Ease::OutQuad;
    Vector3 drillDownMinSize{0.6f, 0.6f, 0.6f};
    Vector3 drillDownMaxSize{1.4f, 1.4f, 0};
    float drillDownShiftYAmountUp = 50;
    float drillDownShiftYAmountDown = 100;
    bool animateInUp;
    bool animateOutUp;

    float Duration() const override { return viewTransitionDelay + transitionTime; }
    Tween TransitionIn(Loomwork::View& view) override { return AnimateView(view, true, animateInUp); }
    Tween TransitionOut(Loomwork::View& view) override { return AnimateView(view, false, animateOutUp); }
    Tween AnimateView(Loomwork::View& view, bool animateIn, bool animateUp);
    std::string Kind() const override { return "ViewDrill"; }
    nlohmann::json Store() const override;
    static std::shared_ptr<Loomwork::Transition> Read(const nlohmann::json& j);
};

}  // namespace oudiro
