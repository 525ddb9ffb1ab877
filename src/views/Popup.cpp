/*
 * Shows popups over the current scene and tracks the open ones in one class-wide list, oldest
 * first. ShowPopupInternal lists a popup, then shows it; a handler on its hide event takes it off
 * the list and frees the scene once no popup is left. The show and hide callbacks of Popup manage
 * its fade and its claim on the back key. The list holds weak references, and popups() copies out
 * those still alive.
 */
#include "views/Popup.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/assets/TypeRegistry.h"
#include "views/TypeNames.h"

namespace oudiro::Loomwork {

namespace {
Scene& RequireCurrentScene() {
    Scene* s = Views::currentScene();
    if (!s) throw std::logic_error("There is no current scene to show a popup over");
    return *s;
}
}  // namespace

Event<Popup&>& View::OnPopupWillShow() {
    static Event<Popup&> event;
    return event;
}

std::vector<WeakRef<Popup>>& View::PopupList() {
    static std::vector<WeakRef<Popup>> list;
    return list;
}

// Returns a copy, so callers can hide popups while looping over it even though a hide edits the
// list.
std::vector<Popup*> View::popups() {
    std::vector<Popup*> out;
    for (const auto& p : PopupList())
        if (Popup* popup = p.Get()) out.push_back(popup);
    return out;
}

void View::ResetPopups() {
    PopupList().clear();
    Popup::isPopupShown() = false;
}

EngineObject* View::PopupParentOfCurrentScene() {
    return RequireCurrentScene().PopupParent();
}

// Clears the way for a new popup, newest first. With enqueuOpened the open ones are only
// deactivated and returned, still listed as open; otherwise those of the given type are hidden,
// subtypes included when derivedCount is set.
std::vector<WeakRef<Popup>> View::PrepareShowPopup(const TypeInfo& type, bool derivedCount,
                                                   bool enqueuOpened) {
    auto open = popups();
    std::vector<WeakRef<Popup>> setAside;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Popup* p = *it;
        if (enqueuOpened) {
            p->Object().SetActive(false);
            if (FadeView* f = p->fadeView()) f->Object().SetActive(false);
            // Inserting at the front undoes the reverse walk: with A and B open, B is visited
            // first, yet the result is A, B.
            setAside.insert(setAside.begin(), MakeWeak(p));
            continue;
        }
        const TypeInfo* actual = TypeRegistry::Instance().RuntimeTypeOf(*p);
        // A popup whose type the registry does not know is left open.
        if (actual && (derivedCount ? actual->IsAssignableTo(type) : actual == &type)) p->Hide();
    }
    return setAside;
}

void View::RestoreWhenHiding(Popup& queued, std::vector<WeakRef<Popup>> setAside) {
    if (setAside.empty()) return;
    // The handler must remove its own subscription, which exists only once Add returns, so both
    // share a handle that is filled afterwards.
    auto handle = std::make_shared<EventSubscription>();
    *handle = queued.OnViewWillHide.Add([handle, setAside = std::move(setAside)](View&) {
        handle->Remove();
        // Only those still open come back: one hidden meanwhile has left the list.
        auto open = popups();
        for (const WeakRef<Popup>& weak : setAside) {
            Popup* p = weak.Get();
            if (!p || std::find(open.begin(), open.end(), p) == open.end()) continue;
            if (FadeView* f = p->fadeView(); f && !f->Object().IsDestroyRequested())
                f->Object().SetActive(true);
            p->Object().SetActive(true);
        }
    });
}

Popup& View::ShowPopup(const TypeInfo& type) {
    PrepareShowPopup(type, false, false);
    Popup& popup = Views::InstantiatePopup(type, PopupParentOfCurrentScene());
    ShowPopupInternal(popup);
    return popup;
}

void View::ShowPopupInternal(Popup& popup) {
    // Looked up first, so a missing scene throws before listeners are told or the list changes.
    Scene& scene = RequireCurrentScene();
    OnPopupWillShow().Invoke(popup);
    // Listed before Show, so code that runs during the showing already finds it among the open
    // popups.
    PopupList().push_back(MakeWeak(&popup));
    auto handle = std::make_shared<EventSubscription>();
    Popup* raw = &popup;
    *handle = popup.OnViewWillHide.Add([handle, raw](View&) {
        handle->Remove();
        auto& list = PopupList();
        auto it =
            std::find_if(list.begin(), list.end(), [raw](const WeakRef<Popup>& p) { return p.Get() == raw; });
        if (it != list.end()) list.erase(it);
        // Checked after the removal: with two popups open, hiding one leaves the scene locked and
        // hiding the second unlocks it.
        if (popups().empty())
            if (Scene* s = Views::currentScene()) s->isInteractable(true);
    });
    popup.Show();
    if (!scene.isAlwaysInteractable) scene.isInteractable(false);
}

bool View::HidePopups(const std::vector<const TypeInfo*>& types) {
    for (Popup* p : popups()) {
        const TypeInfo* actual = TypeRegistry::Instance().RuntimeTypeOf(*p);
        if (std::find(types.begin(), types.end(), actual) != types.end()) p->Hide();
    }
    return false;
}

void View::HidePopupsByTag(const std::optional<std::string>& identifierTag) {
    // Two empty optionals are equal, so passing no tag hides the popups that have none.
    for (Popup* p : popups())
        if (p->identifierTag() == identifierTag) p->Hide();
}

bool View::HideLastPopup() {
    auto open = popups();
    if (open.empty()) return false;
    open.back()->Hide();
    return true;
}

void View::HideAllPopups() {
    auto open = popups();
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->Hide();
    // A popup may refuse to close (it asks first) or open another while closing: those stay listed.
    auto& list = PopupList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const WeakRef<Popup>& p) {
                                  const Popup* popup = p.Get();
                                  return !popup || !popup->isVisible();
                              }),
               list.end());
}

// ---- Popup

bool& Popup::isPopupShown() {
    static bool shown = false;
    return shown;
}

Event<const std::string&>& Popup::OnPopupViewWillShow() {
    static Event<const std::string&> event;
    return event;
}

Event<>& Popup::OnPopupViewWillHide() {
    static Event<> event;
    return event;
}

BackAction Popup::HideAction() {
    WeakRef<Popup> self = MakeWeak(this);
    // The target and "Hide" identify the action, so ViewWillHide can remove it by building an
    // equal one. The weak reference makes a late call do nothing once the popup is gone.
    return BackAction{this, "Hide", [self] {
                          if (Popup* p = self.Get()) p->Hide();
                      }};
}

void Popup::Close() {
    Hide();
    // Runs only through Close; a tap on the fade or the back key calls Hide directly and skips it.
    if (onClose) onClose();
}

void Popup::ViewWillShow() {
    isPopupShown() = true;
    if (fadeStyle != PopupFadeStyle::None) {
        // HideOnInteract uses a fully transparent fade that is there just to catch taps; the other
        // two styles dim at 0.5.
        const float alpha = fadeStyle == PopupFadeStyle::HideOnInteract ? 0.0f : 0.5f;
        FadeView& f = FadeView::InstantiateFadeUnder(Object(), alpha, 0.3f);
        fade = MakeWeak(&f);
        if (fadeStyle == PopupFadeStyle::FadeBackgroundAndHideOnInteract ||
            fadeStyle == PopupFadeStyle::HideOnInteract) {
            WeakRef<Popup> self = MakeWeak(this);
            f.AddButton([self] {
                if (Popup* p = self.Get()) p->Hide();
            });
        }
        f.raycastEnabled(true);
    }
    BaseViewWillShow();
    const TypeInfo* t = TypeRegistry::Instance().RuntimeTypeOf(*this);
    OnPopupViewWillShow().Invoke(t ? t->Name() : SimpleNameOf(typeid(*this)));
}

void Popup::ViewDidShow() {
    if (fadeStyle == PopupFadeStyle::FadeBackgroundAndHideOnInteract ||
        fadeStyle == PopupFadeStyle::HideOnInteract)
        MobileDeviceShortcuts::AddActionToStack(HideAction());
    else {
        // The switch is shared, and a later push or another popup's hide turns it on again. The
        // hold lasts until this popup releases it: held at 7, it still blocks an action stamped 6
        // after a popup above has closed.
        MobileDeviceShortcuts::EnableBackButton(false);
        MobileDeviceShortcuts::HoldBackKey(this);
    }
    BaseViewDidShow();
}

void Popup::ViewWillHide() {
    isPopupShown() = false;
    if (fadeStyle != PopupFadeStyle::None)
        if (FadeView* f = fade.Get(); f && !f->Object().IsDestroyRequested()) f->FadeOutAndDestroy(0.3f);
    // Both clean-ups run for every style, since each does nothing when this popup has no action or
    // hold.
    MobileDeviceShortcuts::RemoveActionFromStack(HideAction());
    MobileDeviceShortcuts::ReleaseBackKey(this);
    MobileDeviceShortcuts::EnableBackButton(true);
    BaseViewWillHide();
    OnPopupViewWillHide().Invoke();
}

}  // namespace oudiro::Loomwork
