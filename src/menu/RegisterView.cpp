/*
 * Checks the registration form and either passes the values to RegisterAction or shows one popup
 * with the first problem found.
 */
#include "menu/RegisterView.h"

#include "client/PopupView.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

namespace {

std::string TextOf(const WeakRef<InputField>& field) {
    const InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

// Characters, not bytes: a password of three Arabic letters is three long.
std::size_t Characters(const std::string& utf8) {
    std::size_t n = 0;
    // Skips UTF-8 continuation bytes, which have the form 10xxxxxx. In "é" (C3 A9), C3 counts and
    // A9 does not, giving 1.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void RegisterView::OnRegister() {
    const std::string user = TextOf(userInput), email = TextOf(emailInput);
    const std::string pass = TextOf(passInput), confirm = TextOf(confirmPassInput);
    std::string reason;
    // The order decides the message: "abc" against "abcd" is reported as too short, not as a
    // mismatch. Four characters is the least accepted.
    if (user.empty() || email.empty() || pass.empty() || confirm.empty())
        reason = "This field is required.";
    else if (Characters(pass) <= 3 || Characters(confirm) <= 3)
        reason = "Password Length Short";
    else if (confirm == pass) {
        if (RegisterAction) RegisterAction(user, pass, email);
        return;
    } else {
        View::ShowPopup<PopupView>().SetTranslatedMessage("PasswordMismatch");
        return;
    }
    View::ShowPopup<PopupView>().SetPreTranslatedMessage(TranslateUtility::Translate("_RegisterFailed") +
                                                         " \n" + TranslateUtility::Translate(reason));
}

}  // namespace oudiro
