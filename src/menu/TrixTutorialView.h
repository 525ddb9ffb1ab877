#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "sound/Speakers.h"
#include "views/View.h"

namespace oudiro {

// The navigation bar's template type for the tutorial overlay.
class TutorialView : public Loomwork::View {};

// The rules tutorial: one long authored page with an index whose buttons scroll smoothly to
// their section; the page fades in once it is laid out at its final size.
class TrixTutorialView : public TutorialView {
public:
    static constexpr float ScrollDuration = 0.5f;
    static constexpr float FadeInDuration = 0.5f;

    WeakRef<ScrollRect> scrollRect;
    WeakRef<LayoutGroup> tutorialContent;
    WeakRef<CanvasGroup> contentCanvasGroup;
    WeakRef<Button> closeButton;

    void ScrollTo(float toY);
    void OnIndexButton(const RectTransform& target);
    void ScrollToTargetImage(const RectTransform& target);

protected:
    void OnCreated() override;
    void Start() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void OnDestroyed() override;

private:
    ScopedSubscription close;
};

// Voices the game's name on the splash screen with the announcer character's "Trix" cue. The
// splash template carries it; it speaks once, as the splash starts.
class TrixSplashAnnouncement : public SoundPlayer {
public:
    void PlaySplashSound();

protected:
    void Start() override { PlaySplashSound(); }
};

}  // namespace oudiro

namespace oudiro {

// An index button or picture link of the tutorial page: scrolls the page to its target.
class TutorialIndexButton : public Component {
public:
    WeakRef<Button> button;
    WeakRef<EngineObject> target;
    // A picture link scrolls by the target's anchored position rather than its section offset.
    bool isPictureLink = false;

protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

// A back or close control that hides the view it belongs to.
class HideViewButton : public Component {
public:
    WeakRef<Button> button;

protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

}  // namespace oudiro
