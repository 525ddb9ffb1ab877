#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/assets/AssetCache.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro::Loomwork {

class View;
class Popup;
class ViewAnimationGroup;

// Plays a view in and out between its will and did steps (a fade, a slide, a scene fade).
// Its tweens carry the transition as id so the view can kill them.
class Transition {
public:
    virtual ~Transition() = default;
    virtual float Duration() const = 0;
    virtual void Initialize(View&) {}
    virtual void BeforeTransitionIn(View&) {}
    virtual void AfterTransitionOut(View&) {}
    virtual Tween TransitionIn(View& view) = 0;
    virtual Tween TransitionOut(View& view) = 0;
};

// The base of every screen element: a component on an object with a canvas group. Show and Hide
// run the will step, play the transition when there is one, then the did step; a hidden view with
// destroyAfterHiding destroys its object.
//
//   auto& popup = View::ShowPopup<ConfirmPopup>();
//   popup.OnViewDidHide.Add([](View&) { ... });
class View : public Component {
public:
    using ViewEvent = Event<View&>;

    bool destroyAfterHiding = true;
    bool isAlwaysInteractable = false;
    WeakRef<CanvasGroup> canvasGroup;  // the object's own when not set
    std::shared_ptr<Transition> transition;
    std::shared_ptr<ViewAnimationGroup> animations;
    WeakRef<AssetCache> assetCache;

    ViewEvent OnViewWillShow, OnViewDidShow, OnViewWillHide, OnViewDidHide, OnViewWillClose;
    static Event<Popup&>& OnPopupWillShow();

    bool isVisible() const { return visible; }
    bool isTransitioning() const { return transitioning; }
    bool isInteractable() const;
    void isInteractable(bool value);
    CanvasGroup* Group() const { return canvasGroup.Get(); }
    RectTransform& rectTransform() const { return Transform(); }

    virtual void Show();
    virtual void Hide();
    bool Toggle();
    void Kill();
    void AddPendingRequest(std::shared_ptr<IRequest> request);
    std::size_t PendingRequestCount() const { return pendingRequests ? pendingRequests->size() : 0; }
    template <class T>
    void ReplaceWithView();

    // The open popups, oldest first.
    static std::vector<Popup*> popups();
    template <class T>
    static T& ShowPopup(bool enqueuOpened = false);
    static Popup& ShowPopup(const TypeInfo& type);
    template <class T>
    static T& InstantiateAndShowPopup(const T& popupTemplate);
    static void ShowPopupInternal(Popup& popup);
    template <class T>
    static bool TogglePopup(T*& popup);
    template <class T>
    static bool IsPopupShown();
    template <class T>
    static bool HidePopup();
    static bool HidePopups(const std::vector<const TypeInfo*>& types);
    static void HidePopupsByTag(const std::optional<std::string>& identifierTag);
    static bool HideLastPopup();
    static void HideAllPopups();
    // Clears the class-wide popup state; for a new engine.
    static void ResetPopups();

protected:
    // The engine-driven steps. OnDisabled and OnDestroyed are replaced, not extended, by
    // subclasses that define their own.
    virtual void OnCreated();
    virtual void OnDisabled();
    virtual void OnDestroyed();

    virtual void ViewWillShow();
    virtual void ViewDidShow();
    virtual void ViewWillHide();
    virtual void ViewDidHide();
    virtual void ViewWillTransitionIn(float) {}
    virtual void ViewWillTransitionOut(float) {}

    // The base behaviour of the steps, for overrides that reorder them.
    void BaseViewWillShow();
    void BaseViewDidShow();
    void BaseViewWillHide();
    void BaseViewDidHide();
    void BaseOnDestroyed();

    void Awake() final { OnCreated(); }
    void OnDisable() final { OnDisabled(); }
    void OnDestroy() final { OnDestroyed(); }

    bool visible = false;
    bool transitioning = false;

private:
    static std::vector<WeakRef<Popup>>& PopupList();
    // The popups set aside for a queued popup (enqueuOpened), oldest first; empty otherwise.
    static std::vector<WeakRef<Popup>> PrepareShowPopup(const TypeInfo& type, bool derivedCount,
                                                        bool enqueuOpened);
    // Brings the set-aside popups back, in their order, once the queued popup starts hiding.
    static void RestoreWhenHiding(Popup& queued, std::vector<WeakRef<Popup>> setAside);
    static EngineObject* PopupParentOfCurrentScene();

    std::unique_ptr<std::vector<std::shared_ptr<IRequest>>> pendingRequests;
};

// A view that ignores Show once destroyed.
class DrillView : public View {
public:
    void Show() override;
    bool isDestroyed() const { return destroyed; }

protected:
    void OnDestroyed() override;

private:
    bool destroyed = false;
};

// The full-screen image faded behind popups and, as the global instance, over scene changes.
class FadeView : public Component {
public:
    WeakRef<Image> fadeImage;  // the object's own when not set

    static FadeView* instance();
    static void ResetInstance();

    Tween FadeTo(float alpha, float duration);
    void FadeOutAndDestroy(float fadeDuration);
    bool raycastEnabled() const;
    void raycastEnabled(bool value);
    void AddButton(std::function<void()> call);
    Image* FadeImage() const { return fadeImage.Get(); }

    static FadeView& InstantiateFadeUnder(EngineObject& target, float fadeAmount, float fadeDuration);
    static void FadeTemporarily(EngineObject& target, float fadeAmount, float fadeDuration,
                                float stayDuration);
    static Tween FadeSceneTo(float alpha, float duration);
    static Tween FadeSceneIn(float duration);
    static Tween FadeSceneOut(float duration);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static WeakRef<FadeView>& Instance();
    static FadeView& Copy(EngineObject& target);
    Tween currentTween;
    bool isCopy = false;
};

// A button that shows a popup copied from its own template.
class ShowPopupButton : public Component {
public:
    WeakRef<Button> button;
    WeakRef<Popup> popupTemplate;

protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

enum class ShowViewType { Scene = 0, Popup = 1 };

// A button that shows a scene or a popup of a type from the view cache.
class ShowViewButton : public Component {
public:
    TypeReference viewType;
    ShowViewType showType = ShowViewType::Scene;

protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

}  // namespace oudiro::Loomwork
