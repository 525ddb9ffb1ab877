#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/assets/FieldCodec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "views/View.h"

namespace oudiro::Loomwork {

enum class SlideDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class TransitionType { None = -1, Fade = 0, SceneFade = 1, Slide = 2 };

// A transition as written in a template: {"kind": "Fade", "duration": 0.2, ...}. Kinds made
// elsewhere register a reader under their kind.
class StoredTransition : public Transition {
public:
    virtual std::string Kind() const = 0;
    virtual nlohmann::json Store() const = 0;

    using Reader = std::function<std::shared_ptr<Transition>(const nlohmann::json&)>;
    static void RegisterKind(const std::string& kind, Reader reader);
    // Null for an unknown kind or a value that is not an object.
    static std::shared_ptr<Transition> Read(const nlohmann::json& j);
};

// Fades the view's canvas group in and out; with deactivateWhenHidden the group's object is off
// while hidden.
class FadeTransition : public StoredTransition {
public:
    float duration = 0.2f;
    bool deactivateWhenHidden = true;

    float Duration() const override { return duration; }
    void Initialize(View& view) override;
    void BeforeTransitionIn(View& view) override;
    void AfterTransitionOut(View& view) override;
    Tween TransitionIn(View& view) override;
    Tween TransitionOut(View& view) override;
    std::string Kind() const override { return "Fade"; }
    nlohmann::json Store() const override;
};

// Slides the view in from a canvas edge to (0, 0), and out to the same edge, 10 units clear.
class SlideTransition : public StoredTransition {
public:
    float duration = 0.4f;
    SlideDirection slideDirection = SlideDirection::Left;
    Ease ease = Ease::InOutExpo;

    float Duration() const override { return duration; }
    Tween TransitionIn(View& view) override;
    Tween TransitionOut(View& view) override;
    std::string Kind() const override { return "Slide"; }
    nlohmann::json Store() const override;
};

// Fades the whole screen through the global fade view: opaque on the way out, clear on the way in.
class SceneFadeTransition : public StoredTransition {
public:
    float duration = 0.35f;

    float Duration() const override { return duration; }
    void Initialize(View& view) override;
    void BeforeTransitionIn(View& view) override;
    void AfterTransitionOut(View& view) override;
    Tween TransitionIn(View& view) override;
    Tween TransitionOut(View& view) override;
    std::string Kind() const override { return "SceneFade"; }
    nlohmann::json Store() const override;
};

// Slides and punches offered to screens.
struct LoomworkViewTransitions {
    static Tween DoFadeTo(View& view, float to, float duration);
    static Tween DoSlideFrom(View& view, SlideDirection direction, float duration, float offsetX,
                             float offsetY, float margin);
    static Tween DoSlideFrom(RectTransform& rt, SlideDirection direction, float duration, float offsetX,
                             float offsetY, float margin);
    static Tween DoSlideTo(View& view, SlideDirection direction, float duration, float offsetX, float offsetY,
                           float margin);
    static Tween DoSlideTo(RectTransform& rt, SlideDirection direction, float duration, float offsetX,
                           float offsetY, float margin);
    static Tween PunchScaleY(RectTransform& rt, float targetYScale, float duration, bool initialize);
    static Tween SlideUp(RectTransform& rt, float slideUpAmount, float duration, Ease ease);
    static void PunchSlideIn(RectTransform& rt, float scaleDuration, float scaleDelay, float slideUpDuration,
                             float slideUpAmount);
    static void PunchSlideIn(RectTransform& rt, float slideUpAmount);
    static void PunchSlideIn(Text& text);
};

// One authored animation of a sub-view, kept as a paused tween that can be moved to a time.
class BaseAnimation {
public:
    float duration = 0.5f;
    float delay = 0;

    virtual ~BaseAnimation() = default;
    void InitializeTween();
    void Goto(float time);
    virtual Tween CreateTween() = 0;
    virtual Tween CreateTweenReversed() = 0;
    virtual void SetStartParameters() = 0;
    virtual void SetTargetParameters() = 0;
    virtual void GotoDefault() = 0;

protected:
    Tween tween;
};

class FadeAnimation : public BaseAnimation {
public:
    enum class Direction { In = 0, Out = 1 };
    WeakRef<Image> image;
    Direction direction = Direction::In;

    Tween CreateTween() override;
    Tween CreateTweenReversed() override;
    void SetStartParameters() override;
    void SetTargetParameters() override;
    void GotoDefault() override;
};

class MoveAnimation : public BaseAnimation {
public:
    RectTransform* transform = nullptr;
    Ease ease = Ease::InOutSine;
    Vector3 startPosition{};
    Vector3 targetPosition{};

    Tween CreateTween() override;
    Tween CreateTweenReversed() override;
    void SetStartParameters() override;
    void SetTargetParameters() override;
    void GotoDefault() override;
};

class ViewAnimationGroup {
public:
    float duration = 1;
    std::vector<std::shared_ptr<BaseAnimation>> animations;

    void InitializeTweens();
    void Goto(float time);
    Tween Animate();
    Tween AnimateReverse();
};

}  // namespace oudiro::Loomwork

namespace oudiro {
template <>
struct FieldCodec<std::shared_ptr<Loomwork::Transition>> {
    static nlohmann::json Write(const std::shared_ptr<Loomwork::Transition>& t, WriteContext&) {
        auto* stored = dynamic_cast<const Loomwork::StoredTransition*>(t.get());
        return stored ? stored->Store() : nlohmann::json();
    }
    static void Read(std::shared_ptr<Loomwork::Transition>& t, const nlohmann::json& j, ReadContext&) {
        t = Loomwork::StoredTransition::Read(j);
    }
};
}  // namespace oudiro
