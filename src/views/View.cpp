/*
 * Runs the life of a view: Show and Hide call the hooks, flip the visible flag and play the
 * optional transition, and the did-hooks follow when its tween completes. The Base methods behind
 * the hooks keep the transitioning and interactable state, raise the events and destroy the view
 * after hiding if asked. Tween and request callbacks hold weak references, since the view can die
 * first. FadeView provides the shared screen overlay and copies of it, and two button components
 * open popups and scenes on a click.
 */
#include "views/View.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "views/Popup.h"
#include "views/Views.h"

namespace oudiro::Loomwork {

bool View::isInteractable() const {
    const CanvasGroup* g = Group();
    return g && g->interactable;
}

void View::isInteractable(bool value) {
    if (CanvasGroup* g = Group()) g->interactable = value;
}

void View::OnCreated() {
    // Found before Initialize, because FadeTransition throws when the view has no canvas group.
    if (!canvasGroup) canvasGroup = MakeWeak(Object().GetComponent<CanvasGroup>());
    if (transition) transition->Initialize(*this);
}

void View::Show() {
    if (visible) return;
    ViewWillShow();
    // Set before the tween runs, so a second Show is ignored and a Hide during the transition is
    // accepted.
    visible = true;
    if (!transition) {
        ViewDidShow();
        return;
    }
    // The callback captures this copy, so the transition stays alive even if the member is
    // replaced meanwhile.
    std::shared_ptr<Transition> t = transition;
    t->BeforeTransitionIn(*this);
    Tween tween = t->TransitionIn(*this);
    WeakRef<View> self = MakeWeak(this);
    tween.OnStart([self, t] {
        if (View* v = self.Get()) t->BeforeTransitionIn(*v);
    });
    // OnDisabled kills tweens by this id.
    tween.SetId(t.get());
    tween.OnComplete([self] {
        if (View* v = self.Get()) v->ViewDidShow();
    });
    ViewWillTransitionIn(t->Duration());
}

void View::Hide() {
    if (!visible) return;
    ViewWillHide();
    visible = false;
    if (!transition) {
        ViewDidHide();
        return;
    }
    std::shared_ptr<Transition> t = transition;
    Tween tween = t->TransitionOut(*this);
    tween.SetId(t.get());
    WeakRef<View> self = MakeWeak(this);
    tween.OnComplete([self, t] {
        if (View* v = self.Get()) {
            // The transition tidies up first, as ViewDidHide may destroy the view.
            t->AfterTransitionOut(*v);
            v->ViewDidHide();
        }
    });
    ViewWillTransitionOut(t->Duration());
}

bool View::Toggle() {
    if (visible) {
        Hide();
        return false;
    }
    Show();
    return true;
}

// Hides without playing the transition, then destroys. ViewDidHide may already have requested the
// destruction, hence the check before Destroy.
void View::Kill() {
    if (visible) {
        ViewWillHide();
        ViewDidHide();
        visible = false;
    }
    if (IsAlive() && !Object().IsDestroyRequested()) Object().Destroy();
}

void View::AddPendingRequest(std::shared_ptr<IRequest> request) {
    if (!request) return;
    if (!pendingRequests) {
        pendingRequests = std::make_unique<std::vector<std::shared_ptr<IRequest>>>();
        pendingRequests->reserve(2);
    }
    pendingRequests->push_back(request);
    WeakRef<View> self = MakeWeak(this);
    // Used just to compare identities in the callback. A request added twice has two callbacks,
    // and each removes one entry.
    IRequest* raw = request.get();
    request->ContinueWith([self, raw] {
        View* v = self.Get();
        if (!v || !v->pendingRequests) return;
        auto& list = *v->pendingRequests;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == raw) {
                list.erase(it);
                break;
            }
    });
}

// Overrides of this and the three hooks below need to call the matching Base method, which keeps
// the flags and raises the event.
void View::ViewWillShow() {
    BaseViewWillShow();
}
void View::ViewDidShow() {
    BaseViewDidShow();
}
void View::ViewWillHide() {
    BaseViewWillHide();
}
void View::ViewDidHide() {
    BaseViewDidHide();
}

void View::BaseViewWillShow() {
    transitioning = true;
    // Input is allowed from the start of the show and cut at the start of the hide, not when the
    // transitions end.
    isInteractable(true);
    OnViewWillShow.Invoke(*this);
}

void View::BaseViewDidShow() {
    transitioning = false;
    OnViewDidShow.Invoke(*this);
}

void View::BaseViewWillHide() {
    transitioning = true;
    isInteractable(false);
    OnViewWillHide.Invoke(*this);
}

void View::BaseViewDidHide() {
    transitioning = false;
    OnViewDidHide.Invoke(*this);
    if (destroyAfterHiding) {
        OnViewWillClose.Invoke(*this);
        // A handler above may have destroyed the object already.
        if (IsAlive() && !Object().IsDestroyRequested()) Object().Destroy();
    }
}

void View::OnDisabled() {
    // Stops a running transition from driving a disabled view; skipped when there is no current
    // engine.
    if (transition && Engine::TryCurrent()) Tweens::Kill(transition.get());
}

void View::OnDestroyed() {
    BaseOnDestroyed();
}

void View::BaseOnDestroyed() {
    // A view destroyed while visible still reports its hide, so listeners can clean up as usual.
    if (visible) {
        ViewWillHide();
        ViewDidHide();
        visible = false;
    }
    if (pendingRequests) {
        // Cancelling drops the request's finish callbacks, so the list is not changed under us.
        for (const auto& r : *pendingRequests) r->Cancel();
        pendingRequests->clear();
    }
}

void DrillView::Show() {
    if (!destroyed) View::Show();
}

void DrillView::OnDestroyed() {
    // Set before the hooks, so a Show from here on does nothing.
    destroyed = true;
    if (visible) {
        ViewWillHide();
        ViewDidHide();
    }
}

// ---- FadeView

WeakRef<FadeView>& FadeView::Instance() {
    static WeakRef<FadeView> value;
    return value;
}

FadeView* FadeView::instance() {
    return Instance().Get();
}

void FadeView::ResetInstance() {
    Instance() = {};
}

void FadeView::Awake() {
    if (!fadeImage) fadeImage = MakeWeak(Object().GetComponent<Image>());
    if (isCopy) return;  // copies show as soon as they are placed; see Copy
    // The first view to wake becomes the global one and switches itself off until a fade needs it.
    if (!Instance()) {
        Instance() = MakeWeak(this);
        Object().SetActive(false);
    }
}

void FadeView::OnDestroy() {
    currentTween.Kill();
}

Tween FadeView::FadeTo(float alpha, float duration) {
    Image* image = FadeImage();
    if (!image) throw std::logic_error("FadeView has no image");
    WeakRef<FadeView> self = MakeWeak(this);
    return Tweens::Fade(*image, alpha, duration).OnStart([self, alpha] {
        // Activation waits for the tween's start, so a delayed fade does not show early. A fade to
        // 0 leaves an inactive overlay off.
        if (FadeView* f = self.Get(); f && alpha > 0.01f) f->Object().SetActive(true);
    });
}

void FadeView::FadeOutAndDestroy(float fadeDuration) {
    WeakRef<FadeView> self = MakeWeak(this);
    currentTween = FadeTo(0, fadeDuration).OnComplete([self] {
        if (FadeView* f = self.Get()) {
            f->Object().Destroy();
            f->currentTween = {};
        }
    });
}

bool FadeView::raycastEnabled() const {
    const Image* image = FadeImage();
    return image && image->raycastTarget;
}

void FadeView::raycastEnabled(bool value) {
    if (Image* image = FadeImage()) image->raycastTarget = value;
}

void FadeView::AddButton(std::function<void()> call) {
    auto& button = Object().AddComponent<Button>();
    button.onClick.Add(std::move(call));
}

// Clones the global overlay under the target's parent, so a global one must exist first.
FadeView& FadeView::Copy(EngineObject& target) {
    FadeView* global = instance();
    if (!global) throw std::logic_error("There is no global fade view");
    EngineObject& copy = oudiro::Instantiate(global->Object(), target.Parent(), false);
    FadeView* fade = copy.GetComponent<FadeView>();
    fade->isCopy = true;
    return *fade;
}

FadeView& FadeView::InstantiateFadeUnder(EngineObject& target, float fadeAmount, float fadeDuration) {
    FadeView& fade = Copy(target);
    if (Image* image = fade.FadeImage()) image->SetEnabled(true);
    // Taking the target's own place among the siblings puts the fade beneath it.
    fade.Object().SetSiblingIndex(target.GetSiblingIndex());
    fade.Object().SetActive(true);
    if (!fade.fadeImage) fade.fadeImage = MakeWeak(fade.Object().GetComponent<Image>());
    fade.FadeTo(fadeAmount, fadeDuration);
    return fade;
}

// Chains fade, wait, fade back and destroy: a fadeDuration of 0.3 and a stay of 1 take 1.6 in all.
// There is no SetActive call, so a copy that starts inactive relies on FadeTo, which needs a
// fadeAmount above 0.01.
void FadeView::FadeTemporarily(EngineObject& target, float fadeAmount, float fadeDuration,
                               float stayDuration) {
    FadeView& fade = Copy(target);
    fade.Object().SetAsLastSibling();
    if (!fade.fadeImage) fade.fadeImage = MakeWeak(fade.Object().GetComponent<Image>());
    if (Image* image = fade.FadeImage()) image->SetEnabled(true);
    WeakRef<FadeView> self = MakeWeak(&fade);
    fade.FadeTo(fadeAmount, fadeDuration).OnComplete([self, fadeDuration, stayDuration] {
        FadeView* f = self.Get();
        if (!f) return;
        f->FadeTo(0, fadeDuration).SetDelay(stayDuration).OnComplete([self] {
            if (FadeView* g = self.Get()) g->Object().Destroy();
        });
    });
}

Tween FadeView::FadeSceneTo(float alpha, float duration) {
    return instance()->FadeTo(alpha, duration);
}

Tween FadeView::FadeSceneIn(float duration) {
    FadeView* global = instance();
    if (!global) throw std::logic_error("There is no global fade view");
    if (Image* image = global->FadeImage()) image->SetEnabled(true);
    return global->FadeTo(1, duration);
}

Tween FadeView::FadeSceneOut(float duration) {
    FadeView* global = instance();
    if (!global) throw std::logic_error("There is no global fade view");
    WeakRef<FadeView> self = MakeWeak(global);
    // A sequence, so the overlay is switched off once it is clear; after FadeSceneIn it stays on.
    Sequence s = Tweens::MakeSequence();
    s.Append(global->FadeTo(0, duration));
    s.AppendCallback([self] {
        if (FadeView* f = self.Get()) f->Object().SetActive(false);
    });
    return s;
}

// ---- buttons

void ShowPopupButton::Awake() {
    if (!button) button = MakeWeak(Object().GetComponent<Button>());
    if (Button* b = button.Get()) {
        // Weak, since the button may outlive this component.
        WeakRef<ShowPopupButton> self = MakeWeak(this);
        click = b->onClick.Add([self] {
            if (ShowPopupButton* me = self.Get())
                if (Popup* t = me->popupTemplate.Get()) View::InstantiateAndShowPopup(*t);
        });
    }
}

void ShowViewButton::Awake() {
    Button* b = Object().GetComponent<Button>();
    if (!b) return;
    WeakRef<ShowViewButton> self = MakeWeak(this);
    click = b->onClick.Add([self] {
        ShowViewButton* me = self.Get();
        // The type is looked up at click time, and an unresolved one makes the click do nothing.
        if (!me || !me->viewType.Type()) return;
        switch (me->showType) {
            case ShowViewType::Popup:
                View::ShowPopup(*me->viewType.Type());
                break;
            case ShowViewType::Scene:
                Views::ShowScene(*me->viewType.Type());
                break;
        }
    });
}

}  // namespace oudiro::Loomwork
