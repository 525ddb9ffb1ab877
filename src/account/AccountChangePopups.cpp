/*
 * Runs four account dialogs: guest upgrade, password change, username change and account deletion.
 * Each handler reads its input fields, checks what it can locally, fetches the account service,
 * raises the loading overlay and sends the request. The answer comes back in a ContinueWith
 * callback, which may run after the popup has gone, so callbacks that touch the popup carry a
 * LivenessWatch and ask it first. Upgrade and deletion chain a login with their request, and fetch
 * the service anew in each callback instead of keeping the pointer.
 */
#include "account/AccountChangePopups.h"

#include "account/AccountScreens.h"
#include "appservices/TextUtility.h"
#include "client/AuthenticationUtility.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/ExtrasService.h"

namespace oudiro {

using Loomwork::View;

namespace {

// A field that no longer exists reads as empty text, so callers treat it like one left blank.
std::string TextOf(const WeakRef<InputField>& field) {
    const InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

// Skips a missing button. The actions passed in capture a bare this with no liveness check, so
// each subscription goes into the popup's own list and must not outlive the popup.
void OnClick(std::vector<ScopedSubscription>& subs, const WeakRef<Button>& button,
             std::function<void()> action) {
    if (Button* b = button.Get()) subs.emplace_back(b->onClick.Add(std::move(action)));
}

}  // namespace

namespace accountscreens {

void UpgradeAccountPopup::OnCreated() {
    // The outer namespace has a class of the same name. Without the oudiro:: qualifier this would
    // name the present class and call itself without end.
    oudiro::UpgradeAccountPopup::OnCreated();
    OnClick(subs, upgradeButton, [this] { OnUpgrade(); });
    OnClick(subs, confirmUpgradeButton, [this] { OnConfirmUpgrade(); });
    OnClick(subs, cancelButton, [this] { OnCancelUpgrade(); });
}

// Only opens the panel; a second click leaves it open. The request is sent from OnConfirmUpgrade.
void UpgradeAccountPopup::OnUpgrade() {
    CanvasToggle* toggle = upgradePanelToggle.Get();
    if (toggle && !toggle->IsOn()) toggle->SetIsOn(true);
}

// Two requests in a row: the upgrade, then a login with the new name and password. Both strings
// are captured by value, since the fields may have changed or gone by the time the first answer
// arrives.
void UpgradeAccountPopup::OnConfirmUpgrade() {
    const std::string name = TextOf(usernameInput);
    const std::string email = TextOf(emailInput);
    const std::string password = TextOf(password1Input);
    if (!AuthenticationUtility::ValidateRegistration(name, email, password, TextOf(password2Input))) return;
    AccountService* service = AccountScreens::Service();
    if (!service) return;
    LoadingOverlay::ShowLoading();
    LivenessWatch alive = Watch();
    service->UpgradeGuestAccount(name, password, email)
        ->ContinueWith(
            [this, alive, name, password](const std::shared_ptr<Task<std::shared_ptr<Account>>>& t) {
                if (!alive.IsAlive()) return;
                // The cast is unchecked. It holds only while UpgradeGuestAccount hands out an
                // AccountAPITask, the type apiError is read from.
                auto* upgrade = static_cast<AccountAPITask*>(t.get());
                if (!t->isSuccessful) {
                    OnUpgradeFinished(false, nullptr, upgrade->apiError, AccountScreens::FailureOf(t));
                    return;
                }
                AccountService* again = AccountScreens::Service();
                if (!again) return OnUpgradeFinished(false, nullptr, nullptr, "NoInternet");
                // The upgrade has already gone through here, so a failure from this point concerns
                // the login alone.
                again->LogIn(name, password, false, nullptr)->ContinueWith([this, alive](const auto& login) {
                    if (alive.IsAlive())
                        OnUpgradeFinished(login->isSuccessful, login->response, nullptr,
                                          AccountScreens::FailureOf(login));
                });
            });
}

// Common end of every reported outcome. Success needs an account as well as the flag, because the
// auto-login credentials are saved from it. A structured error wins over failureText, which serves
// the cases that pass a null error, such as a failed login or a lost service.
void UpgradeAccountPopup::OnUpgradeFinished(bool success, std::shared_ptr<Account> account,
                                            std::shared_ptr<const IError> error,
                                            const std::string& failureText) {
    LoadingOverlay::HideLoading();
    if (success && account) {
        AuthenticationUtility::SaveAutoLoginCredentials(*account);
        Hide();
        return;
    }
    PopupView& popup = View::ShowPopup<PopupView>();
    if (error)
        popup.SetTranslatedError(*error);
    else
        popup.SetTranslatedErrorMessage(failureText);
}

}  // namespace accountscreens

void ChangePasswordPopup::OnCreated() {
    Popup::OnCreated();
    OnClick(subs, confirmButton, [this] { ResetPass(); });
}

// Only the new password and its confirmation are checked here; the old one is left to the service
// to judge.
void ChangePasswordPopup::ResetPass() {
    const std::string oldPassword = TextOf(oldPass);
    const std::string password = TextOf(newPass1);
    const std::string confirmation = TextOf(newPass2);
    if (!AuthenticationUtility::ValidatePasswordConfirmation(password, confirmation)) return;
    AccountService* service = AccountScreens::Service();
    if (!service) return;
    LoadingOverlay::ShowLoading();
    LivenessWatch alive = Watch();
    service->ChangePassword(oldPassword, password, confirmation)
        ->ContinueWith([this, alive](const std::shared_ptr<Task<bool>>& t) {
            // The overlay does not belong to the popup, so it is lowered before any liveness
            // check. Only Hide needs the popup alive, and a failure leaves it open for another
            // try.
            LoadingOverlay::HideLoading();
            if (!t->isSuccessful) {
                AccountScreens::ShowError(AccountScreens::FailureOf(t));
                return;
            }
            FeltboxPopups::ShowLocalizedPopup("LogIn", "ChangePassSuccessful");
            if (AccountService* s = AccountScreens::Service()) s->RefreshProfile();
            if (alive.IsAlive()) Hide();
        });
}

void ChangeUsernamePopup::OnCreated() {
    Popup::OnCreated();
    OnClick(subs, confirmButton, [this] { OnChangeUsername(); });
    OnClick(subs, cancelButton, [this] { Hide(); });
    auto cloud = Services::Get<ICloudService>(false);
    // The cloud service, the extras service and the constants may each be null, and the label then
    // shows a cost of 0. This is display only: OnChangeUsername never reads the figure.
    IExtrasService* extras = cloud ? cloud->ExtrasService() : nullptr;
    auto constants = extras ? extras->Constants().value() : nullptr;
    if (Text* cost = gemCostText.Get())
        cost->SetText(TextUtility::MakeGemAmount(constants ? constants->changeUsernameCost : 0));
}

void ChangeUsernamePopup::OnChangeUsername() {
    const std::string name = TextOf(newUsername);
    if (!AccountService::ValidateUsername(name)) {
        AccountScreens::ShowError("InvalidUsername");
        return;
    }
    AccountService* service = AccountScreens::Service();
    if (!service) return;
    LoadingOverlay::ShowLoading();
    // The callback captures nothing from the popup, so it needs no LivenessWatch.
    service->ChangeUsername(name)->ContinueWith([](const std::shared_ptr<Task<ChangeUsernameResult>>& t) {
        LoadingOverlay::HideLoading();
        if (!t->isSuccessful) {
            View::ShowPopup<PopupView>().SetTranslatedMessage(AccountScreens::FailureOf(t));
            return;
        }
        // A successful task means only that an answer came. Refusals such as a taken name or too
        // few gems arrive as its response.
        switch (t->response) {
            case ChangeUsernameResult::Success:
                View::ShowPopup<PopupView>()
                    .SetTranslatedMessage("ChangeUsername_Success")
                    .AddConfirmButton("OK", [] { FeltboxSceneUtility::ReloadGame(); });
                break;
            case ChangeUsernameResult::UsernameAlreadyExists:
                AccountScreens::ShowError("ChangeUsername_UsernameAlreadyExists");
                break;
            case ChangeUsernameResult::InsufficientGems:
                AccountScreens::ShowError("ChangeUsername_InsufficientGems");
                break;
        }
    });
}

void DeleteAccountPopup::OnCreated() {
    Popup::OnCreated();
    // OnDelete hides the popup while its requests run and may need it back through ShowAgain. If
    // hiding destroyed it, the liveness checks would fail and the login callback would stop before
    // asking for deletion.
    destroyAfterHiding = false;
    OnClick(subs, deleteButton, [this] { OnDelete(); });
    OnClick(subs, cancelButton, [this] { OnClose(); });
}

// Cancelling is final, so the flag is turned on before Hide to let the popup be destroyed.
void DeleteAccountPopup::OnClose() {
    destroyAfterHiding = true;
    Hide();
}

// Clears the flag again so that the next OnDelete can hide the popup and still return to it.
void DeleteAccountPopup::ShowAgain() {
    destroyAfterHiding = false;
    Show();
}

void DeleteAccountPopup::OnDelete() {
    const std::string typedName = TextOf(usernameInput);
    AccountService* service = AccountScreens::Service();
    auto current = service ? service->currentAccount() : nullptr;
    if (!current) {
        // Nobody to delete while offline: say so rather than send anything.
        View::ShowPopup<PopupView>().SetHeaderTranslated("DeleteAccount").SetTranslatedMessage("NoInternet");
        return;
    }
    if (!AccountScreens::SameUserName(typedName, current->userName)) {
        View::ShowPopup<PopupView>()
            .SetHeaderTranslated("DeleteAccount")
            .SetTranslatedMessage("DeleteAccount_IncorrectUsername");
        return;
    }
    LoadingOverlay::ShowLoading();
    Hide();
    LivenessWatch alive = Watch();
    // The login acts as the password check: DeleteAccount is sent only once it succeeds. The
    // password field is read after Hide, which relies on destroyAfterHiding being false.
    service->LogIn(typedName, TextOf(passwordInput), false, nullptr)
        ->ContinueWith([this, alive, typedName](const std::shared_ptr<AccountTask>& login) {
            // With the popup gone, the chain ends here and no deletion is requested.
            if (!alive.IsAlive()) return LoadingOverlay::HideLoading();
            if (!login->isSuccessful) {
                LoadingOverlay::HideLoading();
                AccountScreens::ShowError("InvalidCredentials").AddConfirmButton("OK", [this, alive] {
                    if (alive.IsAlive()) ShowAgain();
                });
                return;
            }
            AccountService* s = AccountScreens::Service();
            if (!s) return LoadingOverlay::HideLoading();
            s->DeleteAccount()->ContinueWith([this, alive, typedName](const APIResponse& r) {
                if (alive.IsAlive())
                    OnDeleteResponseReceived(r.isSuccess, r.isSuccess ? nullptr : r.GetError(), typedName);
            });
        });
}

void DeleteAccountPopup::OnDeleteResponseReceived(bool success, std::shared_ptr<const IError> error,
                                                  const std::string& typedName) {
    LoadingOverlay::HideLoading();
    PopupView& popup = View::ShowPopup<PopupView>().SetHeaderTranslated("DeleteAccount");
    LivenessWatch alive = Watch();
    if (success) {
        popup.SetTranslatedMessage("Confirmation/AccountDeleted", {NeutraliseTags(typedName)});
        popup.AddCancelButton("OK", [this, alive] {
            // The reload may take the popup with it, so liveness is asked afterwards. A popup that
            // survives is still hidden with destroyAfterHiding off, hence the explicit Destroy.
            FeltboxSceneUtility::ResetPreferencesAndReloadGame();
            if (alive.IsAlive()) Object().Destroy();
        });
        return;
    }
    if (error) popup.SetTranslatedError(*error);
    // Replaces the DeleteAccount header set above, which stays only on success.
    popup.SetHeaderTranslated("Error");
    popup.AddConfirmButton("OK", [this, alive] {
        if (alive.IsAlive()) ShowAgain();
    });
}

}  // namespace oudiro
