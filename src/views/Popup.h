/*
 * Declares the popup view and defines the popup templates of View, which need Popup as a complete
 * type. ShowPopup deals with the open popups first, then instantiates the new one, arranges the
 * restore and shows it. The templates that look for a type differ in how they match it, by exact
 * type or by cast.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/Event.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/View.h"
#include "views/Views.h"

namespace oudiro::Loomwork {

// FadeBackgroundAndHideOnInteract and HideOnInteract let a tap or the back key dismiss the popup;
// the other two hold the back key instead.
enum class PopupFadeStyle {
    None = 0,
    FadeBackground = 1,
    FadeBackgroundAndHideOnInteract = 2,
    HideOnInteract = 3
};

// A view shown above the current scene. Its fade style decides the dimming background behind it,
// whether a tap there or the back key hides it, and whether the back key is off while it shows.
//
//   View::ShowPopup<ConfirmPopup>().SetOnCloseAction([] { ... });
class Popup : public View {
public:
    // Set it before showing: the fade and the back key handling are chosen from it during the
    // show.
    PopupFadeStyle fadeStyle = PopupFadeStyle::None;

    // Null when no fade was made, as with style None, or when the fade is gone.
    FadeView* fadeView() const { return fade.Get(); }
    const std::optional<std::string>& identifierTag() const { return tag; }
    Popup& SetIdentifierTag(std::optional<std::string> value) {
        tag = std::move(value);
        return *this;
    }
    void SetOnCloseAction(std::function<void()> action) { onClose = std::move(action); }
    virtual void Close();
    template <class T>
    T& ReplacePopup(bool reopenOriginalAfterHiding);
    // The back action that hides this popup.
    BackAction HideAction();

    static bool& isPopupShown();
    static Event<const std::string&>& OnPopupViewWillShow();
    static Event<>& OnPopupViewWillHide();

protected:
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    std::function<void()> onClose;
    WeakRef<FadeView> fade;
    std::optional<std::string> tag;
};

template <class T>
T& View::ShowPopup(bool enqueuOpened) {
    // Runs before the new popup exists, so the new one cannot be hidden or set aside itself.
    std::vector<WeakRef<Popup>> setAside = PrepareShowPopup(ClassTypeOf<T>(), true, enqueuOpened);
    T& popup = Views::InstantiatePopup<T>(PopupParentOfCurrentScene());
    RestoreWhenHiding(popup, std::move(setAside));
    ShowPopupInternal(popup);
    return popup;
}

template <class T>
T& View::InstantiateAndShowPopup(const T& popupTemplate) {
    // Skips PrepareShowPopup, so popups already open stay as they are, even those of the same
    // type.
    T& popup = oudiro::Instantiate(popupTemplate, PopupParentOfCurrentScene(), false);
    ShowPopupInternal(popup);
    return popup;
}

template <class T>
bool View::TogglePopup(T*& popup) {
    // Any open popup counts, whatever its type; the newest is then hidden and the caller's pointer
    // cleared.
    if (popups().empty()) {
        popup = &ShowPopup<T>(false);
        return true;
    }
    popup = nullptr;
    HideLastPopup();
    return false;
}

// Matches the exact type only, while HidePopup casts and so also accepts a class derived from T.
template <class T>
bool View::IsPopupShown() {
    for (Popup* p : popups())
        if (std::type_index(typeid(*p)) == std::type_index(typeid(T))) return true;
    return false;
}

template <class T>
bool View::HidePopup() {
    auto open = popups();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (dynamic_cast<T*>(*it)) {
            (*it)->Hide();
            return true;
        }
    return false;
}

template <class T>
T& Popup::ReplacePopup(bool reopenOriginalAfterHiding) {
    // Must be cleared before Hide, because this same object is shown again when the replacement
    // hides.
    if (reopenOriginalAfterHiding) destroyAfterHiding = false;
    Hide();
    T& replacement = ShowPopup<T>(false);
    if (reopenOriginalAfterHiding) {
        WeakRef<Popup> self = MakeWeak(this);
        replacement.OnViewWillHide.Add([self](View&) {
            if (Popup* p = self.Get()) p->Show();
        });
    }
    return replacement;
}

}  // namespace oudiro::Loomwork
