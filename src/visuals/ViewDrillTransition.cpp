/*
 * Builds the tween that moves a view in or out by running scale, vertical position and
 * canvas-group alpha side by side, and saves and restores the settings behind it. TransitionIn and
 * TransitionOut both go through AnimateView, which sets the start pose, makes one eased 0-to-1
 * tween for scale and position, and adds a linear fade beside it. Store and Read mirror each other
 * key by key, and a static initializer registers Read under the same kind string that Store
 * writes.
 */
#include "visuals/ViewDrillTransition.h"

#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace oudiro {

namespace {
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

nlohmann::json Triple(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// A missing key keeps the fallback, but a key that is present must hold exactly three elements,
// otherwise this throws.
Vector3 ReadTriple(const nlohmann::json& j, const char* key, Vector3 fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array() || it->size() != 3)
        throw nlohmann::json::type_error::create(302, "a triple", nullptr);
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The variable exists only so that its initializer runs the registration during static
// initialization.
const bool registered = [] {
    Loomwork::StoredTransition::RegisterKind("ViewDrill", &ViewDrillTransition::Read);
    return true;
}();
}  // namespace

// The ease is saved as its integer value, so renumbering the Ease enum would change the meaning of
// stored data.
nlohmann::json ViewDrillTransition::Store() const {
    return {{"kind", Kind()},
            {"animateInUp", animateInUp},
            {"animateOutUp", animateOutUp},
            {"viewTransitionDelay", viewTransitionDelay},
            {"transitionTime", transitionTime},
            {"transitionScaleEase", static_cast<int>(transitionScaleEase)},
            {"drillDownMinSize", Triple(drillDownMinSize)},
            {"drillDownMaxSize", Triple(drillDownMaxSize)},
            {"drillDownShiftYAmountUp", drillDownShiftYAmountUp},
            {"drillDownShiftYAmountDown", drillDownShiftYAmountDown}};
}

// Starts from a freshly constructed transition and passes its own defaults as fallbacks, so data
// with missing keys still loads.
std::shared_ptr<Loomwork::Transition> ViewDrillTransition::Read(const nlohmann::json& j) {
    auto t =
        std::make_shared<ViewDrillTransition>(j.value("animateInUp", true), j.value("animateOutUp", false));
    t->viewTransitionDelay = j.value("viewTransitionDelay", t->viewTransitionDelay);
    t->transitionTime = j.value("transitionTime", t->transitionTime);
    t->transitionScaleEase =
        static_cast<Ease>(j.value("transitionScaleEase", static_cast<int>(t->transitionScaleEase)));
    t->drillDownMinSize = ReadTriple(j, "drillDownMinSize", t->drillDownMinSize);
    t->drillDownMaxSize = ReadTriple(j, "drillDownMaxSize", t->drillDownMaxSize);
    t->drillDownShiftYAmountUp = j.value("drillDownShiftYAmountUp", t->drillDownShiftYAmountUp);
    t->drillDownShiftYAmountDown = j.value("drillDownShiftYAmountDown", t->drillDownShiftYAmountDown);
    return t;
}

Tween ViewDrillTransition::AnimateView(Loomwork::View& view, bool animateIn, bool animateUp) {
    RectTransform& rt = view.rectTransform();
    CanvasGroup* group = view.Group();
    // With the default amounts, entering upward shifts by 100, entering downward by -50, leaving
    // upward by 50 and leaving downward by -50.
    float shift = animateIn && animateUp ? drillDownShiftYAmountDown : drillDownShiftYAmountUp;
    if (!animateUp) shift = -shift;
    const Vector2 original = rt.anchoredPosition;
    // The start pose is applied at once, not when the delay ends, so a view with a group stays
    // transparent while it waits. Entering upward by default starts at y -100 and scale 0.6;
    // halfway through the eased progress it is at y -50 and scale 0.8, and it ends at y 0 and
    // scale 1.
    if (animateIn) {
        if (group) group->alpha = 0;
        rt.localScale = animateUp ? drillDownMinSize : drillDownMaxSize;
        rt.anchoredPosition = {rt.anchoredPosition.x, -shift};
    }
    const Vector3 fromScale = rt.localScale;
    const Vector3 toScale = animateIn   ? Vector3::One()
                            : animateUp ? Vector3{1.2f, 1.2f, 1.2f}
                                        : Vector3{0.8f, 0.8f, 0.8f};
    const float fromY = rt.anchoredPosition.y;
    auto progress = std::make_shared<float>(0.0f);
    Tween move = Tweens::To([progress] { return *progress; },
                            [&rt, progress, fromScale, toScale, fromY, shift](float p) {
                                *progress = p;
                                rt.localScale = Lerp(fromScale, toScale, p);
                                rt.anchoredPosition.y = fromY + shift * p;
                            },
                            1, transitionTime)
                     .SetEase(transitionScaleEase)
                     .SetTarget(view.Object().Watch());
    Sequence s = Tweens::MakeSequence();
    const float start = animateIn ? viewTransitionDelay : 0;
    s.Insert(start, move);
    if (group) s.Insert(start, Tweens::Fade(*group, animateIn ? 1 : 0, transitionTime).SetEase(Ease::Linear));
    // Leaving ends shifted and scaled, so the pose is put back for the next time the view is
    // shown.
    if (!animateIn)
        s.AppendCallback([&rt, original] {
            rt.localScale = Vector3::One();
            rt.anchoredPosition = original;
        });
    s.SetTarget(view.Object().Watch());
    return s;
}

}  // namespace oudiro
