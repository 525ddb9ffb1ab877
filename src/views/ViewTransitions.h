/*
 * Declares an interface for animating a view with a completion callback, and three ways to do it:
 * a slide from an edge, a scale with a fade, and a pair of functions supplied by the caller. The
 * first two share duration, fade ease and optional delays through a common base; the third stands
 * apart from that base and takes its timing from the tweens its functions return. Settings are
 * public and read when an animation starts, so a change applies from the next one.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "views/Transitions.h"
#include "views/View.h"

namespace oudiro::Loomwork {

// Transitions built in code: each animates a view in or out and then calls onComplete. Their
// tweens carry the view as id, and each kills the view's earlier tweens first.
class IViewTransitioner {
public:
    virtual ~IViewTransitioner() = default;
    // A hook for setting up the view ahead of the way in; the transitions below do nothing here.
    virtual void PrepareToAnimateIn(View& view) = 0;
    virtual void AnimateViewIn(View& view, std::function<void()> onComplete) = 0;
    virtual void AnimateViewOut(View& view, std::function<void()> onComplete) = 0;
};

struct ViewTransitions {
    class BaseTransition : public IViewTransitioner {
    public:
        float duration = 0;
        Ease fadeEase = Ease::Unset;
        // Empty means no delay is set on the tween at all; the way out has its own.
        std::optional<float> inDelay;
        std::optional<float> outDelay;

        BaseTransition(float duration, Ease fadeEase) : duration(duration), fadeEase(fadeEase) {}
        void PrepareToAnimateIn(View&) override {}
    };

    class SlideTransition : public BaseTransition {
    public:
        SlideDirection FromDirection;
        Vector2 slideOffset{0, 0};

        SlideTransition(SlideDirection fromDirection, float duration, Ease fadeEase)
            : BaseTransition(duration, fadeEase), FromDirection(fromDirection) {}
        void AnimateViewIn(View& view, std::function<void()> onComplete) override;
        void AnimateViewOut(View& view, std::function<void()> onComplete) override;

    private:
        using SlideTween = Tween (*)(View&, SlideDirection, float, float, float, float);
        // Shared by both ways: slide is the function that builds the tween, and delay is the one
        // for that way.
        void Slide(View& view, SlideTween slide, const std::optional<float>& delay,
                   std::function<void()> onComplete);
    };

    class PopUpTransition : public BaseTransition {
    public:
        // When true, the way in sets the group's alpha to 0 first; the scale restarts at 0.8
        // either way.
        bool initializeBeforeAnimatingIn = true;
        Ease scaleEase = Ease::Unset;
        // The constructor leaves this empty. It must refer to a live group whenever an animation
        // starts, or a std::logic_error is thrown.
        WeakRef<CanvasGroup> canvasGroup;

        PopUpTransition(float duration, Ease scaleEase, Ease fadeEase)
            : BaseTransition(duration, fadeEase), scaleEase(scaleEase) {}
        void AnimateViewIn(View& view, std::function<void()> onComplete) override;
        void AnimateViewOut(View& view, std::function<void()> onComplete) override;
    };

    class CustomTransition : public IViewTransitioner {
    public:
        using Tweener = std::function<Tween()>;
        Tweener inTweener;
        Tweener outTweener;

        CustomTransition(Tweener inTween, Tweener outTween)
            : inTweener(std::move(inTween)), outTweener(std::move(outTween)) {}
        // Leaves the way out empty, so AnimateViewOut calls its completion at once.
        static CustomTransition In(Tweener inTweenFunc) {
            return CustomTransition(std::move(inTweenFunc), {});
        }
        static CustomTransition Out(Tweener outTweenFunc) {
            return CustomTransition({}, std::move(outTweenFunc));
        }

        void PrepareToAnimateIn(View&) override {}
        void AnimateViewIn(View& view, std::function<void()> onComplete) override;
        void AnimateViewOut(View& view, std::function<void()> onComplete) override;
        std::string ToString() const;
    };
};

}  // namespace oudiro::Loomwork
