/*
 * Runs the password reset page, which works in two modes. In e-mail mode the typed address goes
 * straight to the reset request. In username mode the page first fetches a masked hint of the
 * account's address, then asks for the full address and sends the request only if it fits the
 * hint. The hint is kept together with the username it was fetched for, and editing that name
 * discards it. Service replies and tween callbacks hold the page weakly, since it can be closed
 * before they arrive.
 */
#include "client/ForgotPassView.h"

#include <algorithm>
#include <cctype>

#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/WelcomeViewV3.h"
#include "cloud/account/AccountService.h"
#include "engine/tween/Tweens.h"
#include "text/TextConvert.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

namespace {
constexpr float FadeDuration = 0.3f;
// Longer than FadeDuration, so what fades in starts 0.1 seconds after what fades out has gone.
constexpr float ModeDelay = 0.4f;

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

// Only ASCII letters are folded; other characters must match exactly.
char16_t Upper(char16_t c) {
    return c < 0x80 ? static_cast<char16_t>(std::toupper(static_cast<int>(c))) : c;
}

// Null when the account service is not an AccountService; the requests below then return without
// doing anything.
AccountService* Accounts() {
    return dynamic_cast<AccountService*>(Services::Cloud().Account());
}

std::string TextOf(const WeakRef<InputField>& field) {
    InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

void Interactable(const WeakRef<Button>& button, bool value) {
    if (Button* b = button.Get()) b->interactable = value;
}

EngineObject* ObjectOf(const WeakRef<InputField>& field) {
    return field ? &field.Get()->Object() : nullptr;
}
EngineObject* ObjectOf(const WeakRef<Button>& button) {
    return button ? &button.Get()->Object() : nullptr;
}
}  // namespace

void ForgotPassView::OnCreated() {
    View::OnCreated();
    // The handlers capture this directly, so their subscriptions are collected in subs and must
    // not outlive the page.
    if (Button* b = forgotPassButton.Get()) subs.emplace_back(b->onClick.Add([this] { ForgotPass(); }));
    if (Button* b = closeButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnCancel(); }));
    for (auto* b : {enterUsernameModeButton.Get(), exitUsernameModeButton.Get()})
        if (b) subs.emplace_back(b->onClick.Add([this] { OnToggleMode(); }));
    for (auto* f : {emailInput.Get(), usernameInput.Get()})
        if (f)
            subs.emplace_back(f->onValueChanged.Add([this](const std::string&) { ValidateConfirmButton(); }));
    if (InputField* u = usernameInput.Get())
        subs.emplace_back(u->onEndEdit.Add([this](const std::string&) { TryGetEmailHint(); }));
}

bool ForgotPassView::IsEmailValid() const {
    const std::string e = TextOf(emailInput);
    return !e.empty() && e.find('@') != std::string::npos;
}

// Decides whether the confirm button is enabled, in either mode. It also edits the field: any '@'
// is removed from a username, so "an@na" becomes "anna". Without a hint the name needs at least
// three UTF-16 units: "ab" fails, "abc" passes.
bool ForgotPassView::IsUsernameValid() {
    if (!enteringUsername) return IsEmailValid();
    if (hint && !hint->empty()) return true;
    InputField* u = usernameInput.Get();
    if (!u) return false;
    std::string name = u->GetText();
    if (name.find('@') != std::string::npos) {
        name.erase(std::remove(name.begin(), name.end(), '@'), name.end());
        u->SetText(name);
    }
    return ToUtf16(name).size() > 2;
}

bool ForgotPassView::ShouldGetHint() {
    if (!IsUsernameValid()) return false;
    // A fetch is due when there is no hint or it belongs to another name. Case is ignored, so
    // going from "Anna" to "anna" keeps the hint and "anna2" needs a new one.
    return !hint || hint->empty() || !hintUsername || !EqualsIgnoreCase(*hintUsername, TextOf(usernameInput));
}

bool ForgotPassView::HintMatches(const std::string& hintText, const std::string& typed) {
    const std::u16string h = ToUtf16(hintText), t = ToUtf16(typed);
    if (h.size() != t.size()) return false;
    for (std::size_t i = 0; i < h.size(); ++i)
        if (h[i] != u'*' && Upper(h[i]) != Upper(t[i])) return false;
    return true;
}

bool ForgotPassView::HintMatches() const {
    return hint && HintMatches(*hint, TextOf(emailInput));
}

void ForgotPassView::ValidateConfirmButton() {
    Interactable(forgotPassButton, IsUsernameValid());
    if (hint && !hint->empty() &&
        (!hintUsername || !EqualsIgnoreCase(*hintUsername, TextOf(usernameInput)))) {
        hint.reset();
        hintUsername.reset();
    }
}

void ForgotPassView::TryGetEmailHint() {
    if (ShouldGetHint()) FetchHint();
}

void ForgotPassView::ForgotPass() {
    if (enteringUsername) {
        // In username mode the first confirm may only fetch the hint; the player then types the
        // address and confirms again.
        if (ShouldGetHint()) {
            FetchHint();
            return;
        }
        if (!HintMatches()) {
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage("EmailHintMismatch");
            return;
        }
    }
    RequestReset();
}

void ForgotPassView::FetchHint() {
    AccountService* accounts = Accounts();
    if (!accounts) return;
    LoadingOverlay::ShowLoading();
    // Hidden while the request runs; only a hint that is accepted below brings the field back.
    if (EngineObject* e = ObjectOf(emailInput)) e->SetActive(false);
    // Stored with the reply as the hint's owner. If the player edits the name while the request
    // runs, the two differ and ShouldGetHint asks for a fresh hint.
    const std::string asked = TextOf(usernameInput);
    auto task = accounts->GetEmailHint(Lower(asked));
    WeakRef<ForgotPassView> self = MakeWeak(this);
    task->ContinueWith([self, asked](const auto& t) {
        LoadingOverlay::HideLoading();
        ForgotPassView* v = self.Get();
        if (!t->isSuccessful || !t->response) {
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage("UsernameDoesNotExist");
            return;
        }
        // A hint that arrives after the player went back to e-mail mode is ignored.
        if (!v || !v->enteringUsername) return;
        v->hint = t->response->emailHint;
        v->hintUsername = asked;
        if (InputField* email = v->emailInput.Get()) {
            email->SetText("");
            if (auto* placeholder = dynamic_cast<Text*>(email->placeholder.Get())) {
                // The hint is an e-mail address, which reads left to right even when the interface
                // language does not.
                placeholder->isRightToLeftText = false;
                placeholder->SetText(*v->hint);
            }
        }
        v->SetEmailPosition(EmailBelowUsernamePosition);
        if (EngineObject* e = ObjectOf(v->emailInput)) {
            // Set to zero before the object becomes active, so the field does not flash at full
            // strength ahead of its fade.
            if (auto* g = e->GetComponent<CanvasGroup>()) g->alpha = 0;
            e->SetActive(true);
            if (auto* g = e->GetComponent<CanvasGroup>()) Tweens::Fade(*g, 1, 0.2f);
        }
        if (EngineObject* x = ObjectOf(v->exitUsernameModeButton)) x->SetActive(false);
    });
}

void ForgotPassView::RequestReset() {
    AccountService* accounts = Accounts();
    if (!accounts) return;
    LoadingOverlay::ShowLoading();
    const std::string email = TextOf(emailInput);
    auto task = accounts->ResetPassword(Lower(email));
    WeakRef<ForgotPassView> self = MakeWeak(this);
    task->ContinueWith([self, email](const std::shared_ptr<Task<bool>>& t) {
        LoadingOverlay::HideLoading();
        if (t->isSuccessful && t->response) {
            FeltboxPopups::ShowLocalizedPopup("Message", "ResetPassSuccessful");
            // The page may have closed during the request; the success message is shown either
            // way, and only a living page is replaced.
            if (ForgotPassView* v = self.Get()) v->ReplaceWithView<WelcomeViewV3>();
            return;
        }
        // An empty address gets its own message; otherwise the task's error text serves as the
        // translation key.
        View::ShowPopup<PopupView>().SetTranslatedErrorMessage(email.empty() ? std::string("RequiredField")
                                                                             : t->error);
    });
}

void ForgotPassView::SetEmailPosition(float y) {
    if (InputField* e = emailInput.Get()) e->Transform().anchoredPosition.y = y;
}

// Fades an element in or out and switches its object on or off to match. onComplete runs in every
// case, even for a null element, so callers can rely on it. For a fade-in it runs at once, before
// the delay; for a fade-out it waits for the tween, unless there is no CanvasGroup to fade.
void ForgotPassView::Fade(EngineObject* element, float alpha, float delay, std::function<void()> onComplete) {
    if (!element) {
        if (onComplete) onComplete();
        return;
    }
    CanvasGroup* group = element->GetComponent<CanvasGroup>();
    if (alpha > 0) {
        // Faded in: active at once, and the completion step runs at once.
        element->SetActive(true);
        if (group) Tweens::Fade(*group, alpha, FadeDuration).SetDelay(delay);
        if (onComplete) onComplete();
        return;
    }
    if (!group) {
        element->SetActive(false);
        if (onComplete) onComplete();
        return;
    }
    // The element may be destroyed before the tween ends, so the callback holds it weakly.
    WeakRef<EngineObject> target(element, element->Watch());
    Tweens::Fade(*group, 0, FadeDuration).SetDelay(delay).OnComplete([target, onComplete] {
        if (EngineObject* o = target.Get()) o->SetActive(false);
        if (onComplete) onComplete();
    });
}

void ForgotPassView::CrossFadeInfo(const std::string& term) {
    Text* label = infoLabel.Get();
    if (!label) return;
    WeakRef<Text> weak = MakeWeak(label);
    // The term changes while the label is invisible, so the text is never seen to jump.
    Tweens::Fade(*label, 0, 0.2f).OnComplete([weak, term] {
        Text* l = weak.Get();
        if (!l) return;
        TranslateUtility::SetTranslationTerm(*l, term);
        Tweens::Fade(*l, 1, 0.2f).SetDelay(0.1f);
    });
}

void ForgotPassView::OnToggleMode() {
    // An empty hint counts as none in IsUsernameValid and ShouldGetHint, so the new mode starts
    // without one.
    hint = std::string();
    hintUsername.reset();
    if (InputField* e = emailInput.Get()) e->SetText("");
    if (InputField* u = usernameInput.Get()) u->SetText("");
    EngineObject* enterPanel =
        enterUsernameModeButton ? enterUsernameModeButton.Get()->Object().Parent() : nullptr;
    if (enteringUsername) {
        CrossFadeInfo("ForgotPasswordMessage");
        // Puts back the ordinary placeholder, which a fetched hint may have replaced.
        if (InputField* e = emailInput.Get())
            if (auto* placeholder = dynamic_cast<Text*>(e->placeholder.Get()))
                TranslateUtility::SetTranslationTerm(*placeholder, "Email");
        // Disabled at once, so a second click during the fade-out cannot toggle the mode again.
        Interactable(exitUsernameModeButton, false);
        Fade(ObjectOf(exitUsernameModeButton), 0, 0);
        Fade(ObjectOf(usernameInput), 0, 0);
        SetEmailPosition(EmailOnlyPosition);
        Fade(ObjectOf(emailInput), 1, ModeDelay);
        WeakRef<Button> enter = enterUsernameModeButton;
        Fade(enterPanel, 1, ModeDelay, [enter] { Interactable(enter, true); });
    } else {
        CrossFadeInfo("ForgotUsernameMessage");
        Interactable(enterUsernameModeButton, false);
        Fade(enterPanel, 0, 0);
        WeakRef<ForgotPassView> self = MakeWeak(this);
        // The field moves only after it has faded out, so the player does not see it shift below
        // the username.
        Fade(ObjectOf(emailInput), 0, 0, [self] {
            if (ForgotPassView* v = self.Get()) v->SetEmailPosition(EmailBelowUsernamePosition);
        });
        Fade(ObjectOf(usernameInput), 1, ModeDelay);
        WeakRef<Button> exit = exitUsernameModeButton;
        Fade(ObjectOf(exitUsernameModeButton), 1, ModeDelay, [exit] { Interactable(exit, true); });
    }
    // Flipped last, because the branch above needs the mode being left.
    enteringUsername = !enteringUsername;
}

void ForgotPassView::OnCancel() {
    ReplaceWithView<WelcomeViewV3>();
}

}  // namespace oudiro
