/*
 * Builds the tweens that bring views and their parts on and off the screen. Stored transitions are
 * created from JSON by a reader looked up under their kind, and View calls their hooks around the
 * tweens they return. Slides work out an off-screen position from the root object's size, and
 * scene fades hand the work to the global FadeView. Authored animations run either as a paused
 * tween moved with Goto, which needs InitializeTween first, or as fresh tweens put together by
 * ViewAnimationGroup.
 */
#include "views/Transitions.h"

#include <stdexcept>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro::Loomwork {

namespace {
std::map<std::string, StoredTransition::Reader>& Readers() {
    // Built on first use, so RegisterKind works from static initialisers in other files and finds
    // the built-in kinds already there.
    static std::map<std::string, StoredTransition::Reader> readers = [] {
        std::map<std::string, StoredTransition::Reader> r;
        r["Fade"] = [](const nlohmann::json& j) {
            auto t = std::make_shared<FadeTransition>();
            // A missing field keeps the class default; one of the wrong type throws, which Read
            // turns into null.
            t->duration = j.value("duration", t->duration);
            t->deactivateWhenHidden = j.value("deactivateWhenHidden", t->deactivateWhenHidden);
            return t;
        };
        r["Slide"] = [](const nlohmann::json& j) {
            auto t = std::make_shared<SlideTransition>();
            t->duration = j.value("duration", t->duration);
            t->slideDirection = static_cast<SlideDirection>(j.value("slideDirection", 0));
            t->ease = static_cast<Ease>(j.value("ease", static_cast<int>(t->ease)));
            return t;
        };
        r["SceneFade"] = [](const nlohmann::json& j) {
            auto t = std::make_shared<SceneFadeTransition>();
            t->duration = j.value("duration", t->duration);
            return t;
        };
        return r;
    }();
    return readers;
}

CanvasGroup& GroupOf(View& view) {
    CanvasGroup* g = view.Group();
    if (!g) throw std::logic_error("The view has no canvas group");
    return *g;
}

Vector2 RootSize(RectTransform& rt) {
    // Climbs to the topmost ancestor, so slides clear the whole root and not just the direct
    // parent.
    EngineObject* o = &rt.Object();
    while (o->Parent()) o = o->Parent();
    return o->Transform().Size();
}
}  // namespace

void StoredTransition::RegisterKind(const std::string& kind, Reader reader) {
    // Registering a kind again replaces its reader, built-in ones included.
    Readers()[kind] = std::move(reader);
}

std::shared_ptr<Transition> StoredTransition::Read(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) return nullptr;
    auto it = Readers().find(j["kind"].get<std::string>());
    if (it == Readers().end()) return nullptr;
    try {
        return it->second(j);
    } catch (const nlohmann::json::exception&) {
        return nullptr;  // a field of the wrong type: no transition rather than a failed template
    }
}

// ---- FadeTransition

void FadeTransition::Initialize(View& view) {
    GroupOf(view).alpha = 0;
}

// View::Show calls this directly and again when the tween starts, so it must bear repeating. Alpha
// is cleared before the object goes active, so the view does not flash at its old alpha.
void FadeTransition::BeforeTransitionIn(View& view) {
    CanvasGroup& g = GroupOf(view);
    g.alpha = 0;
    if (deactivateWhenHidden) g.Object().SetActive(true);
}

void FadeTransition::AfterTransitionOut(View& view) {
    if (deactivateWhenHidden) GroupOf(view).Object().SetActive(false);
}

Tween FadeTransition::TransitionIn(View& view) {
    return Tweens::Fade(GroupOf(view), 1, duration);
}

Tween FadeTransition::TransitionOut(View& view) {
    return Tweens::Fade(GroupOf(view), 0, duration);
}

nlohmann::json FadeTransition::Store() const {
    return {{"kind", Kind()}, {"duration", duration}, {"deactivateWhenHidden", deactivateWhenHidden}};
}

// ---- SlideTransition

Tween SlideTransition::TransitionIn(View& view) {
    return LoomworkViewTransitions::DoSlideFrom(view, slideDirection, duration, 0, 0, 10).SetEase(ease);
}

Tween SlideTransition::TransitionOut(View& view) {
    return LoomworkViewTransitions::DoSlideTo(view, slideDirection, duration, 0, 0, 10).SetEase(ease);
}

nlohmann::json SlideTransition::Store() const {
    return {{"kind", Kind()},
            {"duration", duration},
            {"slideDirection", static_cast<int>(slideDirection)},
            {"ease", static_cast<int>(ease)}};
}

// ---- SceneFadeTransition

void SceneFadeTransition::Initialize(View& view) {
    view.Object().SetActive(false);
}

void SceneFadeTransition::BeforeTransitionIn(View& view) {
    view.Object().SetActive(true);
}

void SceneFadeTransition::AfterTransitionOut(View& view) {
    // A view about to be destroyed is left active, because ViewDidHide follows and destroys it.
    if (!view.destroyAfterHiding) view.Object().SetActive(false);
}

// The names are the overlay's: fading the overlay out uncovers this view, and TransitionOut fades
// it in to cover the view before it is switched off.
Tween SceneFadeTransition::TransitionIn(View&) {
    return FadeView::FadeSceneOut(duration);
}

Tween SceneFadeTransition::TransitionOut(View&) {
    return FadeView::FadeSceneIn(duration);
}

nlohmann::json SceneFadeTransition::Store() const {
    return {{"kind", Kind()}, {"duration", duration}};
}

// ---- LoomworkViewTransitions

Tween LoomworkViewTransitions::DoFadeTo(View& view, float to, float duration) {
    return Tweens::Fade(GroupOf(view), to, duration);
}

Tween LoomworkViewTransitions::DoSlideFrom(View& view, SlideDirection direction, float duration,
                                           float offsetX, float offsetY, float margin) {
    return DoSlideFrom(view.rectTransform(), direction, duration, offsetX, offsetY, margin);
}

// Jumps the rect off-screen at once, then returns a tween to (offsetX, offsetY). With a root 1920
// wide and a margin of 10, Left starts at x = -1930 and Right at 1930.
Tween LoomworkViewTransitions::DoSlideFrom(RectTransform& rt, SlideDirection direction, float duration,
                                           float offsetX, float offsetY, float margin) {
    const Vector2 size = RootSize(rt);
    switch (direction) {
        case SlideDirection::Left:
            rt.anchoredPosition = {-size.x - margin, 0};
            break;
        case SlideDirection::Right:
            rt.anchoredPosition = {size.x + margin, 0};
            break;
        case SlideDirection::Top:
            rt.anchoredPosition = {0, size.y + margin};
            break;
        case SlideDirection::Bottom:
            rt.anchoredPosition = {0, -size.y - margin};
            break;
    }
    return Tweens::AnchorPos(rt, {offsetX, offsetY}, duration);
}

Tween LoomworkViewTransitions::DoSlideTo(View& view, SlideDirection direction, float duration, float offsetX,
                                         float offsetY, float margin) {
    return DoSlideTo(view.rectTransform(), direction, duration, offsetX, offsetY, margin);
}

Tween LoomworkViewTransitions::DoSlideTo(RectTransform& rt, SlideDirection direction, float duration,
                                         float offsetX, float offsetY, float margin) {
    const Vector2 size = RootSize(rt);
    Vector2 target{-size.x - margin, 0};
    switch (direction) {
        case SlideDirection::Right:
            target = {size.x + margin, 0};
            break;
        case SlideDirection::Top:
            target = {0, size.y + margin};
            break;
        case SlideDirection::Bottom:
            target = {0, -size.y - margin};
            break;
        default:
            break;
    }
    // Here the offset shifts the off-screen target, while in DoSlideFrom it is the resting
    // position. Right with a width of 1920, a margin of 10 and an offsetX of 5 ends at 1935.
    return Tweens::AnchorPos(rt, target + Vector2{offsetX, offsetY}, duration);
}

Tween LoomworkViewTransitions::PunchScaleY(RectTransform& rt, float targetYScale, float duration,
                                           bool initialize) {
    // Flattened right away, so the rect stays flat during any delay added to the tween.
    if (initialize) rt.localScale.y = 0;
    return Tweens::ScaleY(rt, targetYScale, duration).SetEase(Ease::OutBack);
}

Tween LoomworkViewTransitions::SlideUp(RectTransform& rt, float slideUpAmount, float duration, Ease ease) {
    // The current y is taken as the resting place: 100 with an amount of 30 jumps to 70 and glides
    // back to 100. Call it while the rect is at rest, or a displaced y becomes the target.
    const float y = rt.anchoredPosition.y;
    rt.anchoredPosition.y = y - slideUpAmount;
    return Tweens::AnchorPosY(rt, y, duration).SetEase(ease);
}

void LoomworkViewTransitions::PunchSlideIn(RectTransform& rt, float scaleDuration, float scaleDelay,
                                           float slideUpDuration, float slideUpAmount) {
    // Both tweens run side by side, and just the scaling waits for scaleDelay.
    PunchScaleY(rt, 1, scaleDuration, true).SetDelay(scaleDelay);
    SlideUp(rt, slideUpAmount, slideUpDuration, Ease::OutBack);
}

void LoomworkViewTransitions::PunchSlideIn(RectTransform& rt, float slideUpAmount) {
    // Scaling starts at 0.2 and lasts 0.3, so it ends together with the 0.5 slide.
    PunchSlideIn(rt, 0.3f, 0.2f, 0.5f, slideUpAmount);
}

void LoomworkViewTransitions::PunchSlideIn(Text& text) {
    // The slide grows with the text: a font size of 24 gives 48 units.
    PunchSlideIn(text.Transform(), 0.3f, 0.2f, 0.5f, 2 * text.fontSize);
}

// ---- animations

void BaseAnimation::InitializeTween() {
    tween = CreateTween();
    // Paused so that Goto sets its position; the target is then put in its start state.
    tween.Pause();
    GotoDefault();
}

// Time includes the delay. With a delay of 0.2, a time of 0.5 puts the tween at 0.3, and a time of
// 0.1 gives the start state.
void BaseAnimation::Goto(float time) {
    if (time < delay) {
        GotoDefault();
        return;
    }
    tween.Goto(time - delay, false);
}

Tween FadeAnimation::CreateTween() {
    Image* i = image.Get();
    if (!i) throw std::logic_error("FadeAnimation has no image");
    return Tweens::Fade(*i, direction == Direction::Out ? 0.0f : 1.0f, duration);
}

// Runs back to the state CreateTween starts from: alpha 1 for Out, 0 for In.
Tween FadeAnimation::CreateTweenReversed() {
    Image* i = image.Get();
    if (!i) throw std::logic_error("FadeAnimation has no image");
    return Tweens::Fade(*i, direction == Direction::Out ? 1.0f : 0.0f, duration);
}

// Reads the direction off the image as it looks now: visible at the start means it will fade out.
// SetTargetParameters reads the end state, so there visible means fading in.
void FadeAnimation::SetStartParameters() {
    if (Image* i = image.Get()) direction = i->color.a > 0 ? Direction::Out : Direction::In;
}

void FadeAnimation::SetTargetParameters() {
    if (Image* i = image.Get()) direction = i->color.a > 0 ? Direction::In : Direction::Out;
}

void FadeAnimation::GotoDefault() {
    if (Image* i = image.Get()) i->color.a = direction == Direction::Out ? 1.0f : 0.0f;
}

// transform is a plain pointer, so it must be set before use and outlive the animation.
Tween MoveAnimation::CreateTween() {
    return Tweens::AnchorPos(*transform, {targetPosition.x, targetPosition.y}, duration).SetEase(ease);
}

Tween MoveAnimation::CreateTweenReversed() {
    return Tweens::AnchorPos(*transform, {startPosition.x, startPosition.y}, duration).SetEase(ease);
}

void MoveAnimation::SetStartParameters() {
    startPosition = {transform->anchoredPosition.x, transform->anchoredPosition.y, 0};
}

void MoveAnimation::SetTargetParameters() {
    targetPosition = {transform->anchoredPosition.x, transform->anchoredPosition.y, 0};
}

void MoveAnimation::GotoDefault() {
    transform->anchoredPosition = {startPosition.x, startPosition.y};
}

void ViewAnimationGroup::InitializeTweens() {
    for (auto& a : animations) a->InitializeTween();
}

void ViewAnimationGroup::Goto(float time) {
    for (auto& a : animations) a->Goto(time);
}

Tween ViewAnimationGroup::Animate() {
    Sequence s = Tweens::MakeSequence();
    // Each tween starts at its own delay, so they can overlap: delays of 0 and 0.3 with durations
    // of 0.5 end at 0.8.
    for (auto& a : animations) s.Insert(a->delay, a->CreateTween());
    return s;
}

Tween ViewAnimationGroup::AnimateReverse() {
    Sequence s = Tweens::MakeSequence();
    // Delays are not mirrored: what starts first forwards also starts first in reverse.
    for (auto& a : animations) s.Insert(a->delay, a->CreateTweenReversed());
    return s;
}

}  // namespace oudiro::Loomwork
