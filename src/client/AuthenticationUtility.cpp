/*
 * Turns every kind of log-in into an account task whose finished result reaches
 * ProcessAuthenticationResponse through Continue. A success saves the credentials and starts the
 * preload, which reports back to this object and ends in the matchmaker connection or in
 * PreloadFailed. The default failure paths hide the loading overlay before showing a popup, while
 * the success path leaves it up for the progress. Instances must be owned by a shared_ptr, because
 * shared_from_this throws without one.
 */
#include "client/AuthenticationUtility.h"

#include "appservices/Preferences.h"
#include "client/ClientSettings.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/NetworkServiceUtility.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/ShellFacades.h"
#include "client/ShellPopups.h"
#include "cloud/account/ExtrasService.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/StringError.h"

namespace oudiro {

using Loomwork::View;

std::size_t AuthenticationUtility::Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length; a four-byte character takes two UTF-16 units.
        // An "é" followed by an emoji is 2 + 4 bytes and counts 1 + 2 = 3. A stray byte counts as
        // one unit, so the loop still moves on.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

void AuthenticationUtility::Continue(const std::shared_ptr<AccountTask>& task) {
    if (!task) return;
    // The pipeline outlives the page that started it until the answer is handled.
    auto self = shared_from_this();
    task->ContinueWith(
        [self](const std::shared_ptr<AccountTask>& t) { self->ProcessAuthenticationResponse(t); });
}

void AuthenticationUtility::LogIn(const std::string& userName, const std::string& password) {
    LoadingOverlay::ShowLoading();
    ICloudService& cloud = Services::Cloud();
    Continue(cloud.Account()->LogIn(userName, password, true, cloud.Device()));
}

void AuthenticationUtility::Register(const std::string& userName, const std::string& password,
                                     const std::string& emailAddress) {
    LoadingOverlay::ShowLoading();
    ICloudService& cloud = Services::Cloud();
    std::shared_ptr<AccountTask> task =
        cloud.Account()->Register(userName, password, emailAddress, true, cloud.Device());
    Continue(task);
}

void AuthenticationUtility::GuestLogIn() {
    LoadingOverlay::ShowLoading();
    // Switched off before the request, so it is off even when the guest log-in fails.
    Preferences::Instance().autoLogin = false;
    ICloudService& cloud = Services::Cloud();
    Continue(cloud.Account()->LogInGuest(true, cloud.Device()));
}

// Shows no overlay of its own; ProcessSocialAuthenticationResponse raises it before calling here.
void AuthenticationUtility::Authenticate(const std::string& authToken) {
    Continue(Services::Cloud().Account()->Authenticate(authToken));
}

void AuthenticationUtility::QuickAuthenticate(std::int32_t userID, const std::string& authToken) {
    ICloudService& cloud = Services::Cloud();
    // The extras service may be absent, and the log-in goes ahead without it.
    if (IExtrasService* extras = cloud.ExtrasService()) extras->Constants().Fetch(FetchStyle::Cached);
    Continue(cloud.Account()->QuickAuthenticate(userID, authToken));
}

void AuthenticationUtility::ProcessSocialAuthenticationResponse(bool isSuccess,
                                                                const std::string& responseText) {
    if (isSuccess) {
        LoadingOverlay::ShowLoading();
        Authenticate(responseText);
        return;
    }
    // On failure responseText is the message for the popup and no request is made.
    LoadingOverlay::HideLoading();
    FeltboxPopups::ShowLocalizedPopup("LoginFailed", responseText);
}

namespace {
// The task's own error comes first, then the full text of its API error; with neither, the result
// is empty.
std::string ErrorText(const AccountTask& task) {
    if (!task.error.empty()) return task.error;
    if (auto* api = dynamic_cast<const AccountAPITask*>(&task); api && api->apiError)
        return api->apiError->fullError();
    return {};
}
}  // namespace

void AuthenticationUtility::ProcessAuthenticationResponse(const std::shared_ptr<AccountTask>& authTask) {
    if (!authTask) return;
    const std::string error = authTask->isSuccessful ? std::string() : ErrorText(*authTask);
    // Tested before the caller's handler, so a disabled or deleted account ends here whichever
    // screen started the log-in.
    if (!authTask->isSuccessful &&
        (error == "AccountDisabled" || error.find("User inactive or deleted") != std::string::npos)) {
        LoadingOverlay::HideLoading();
        Preferences::Instance().autoLogin = false;
        auto& popup = View::ShowPopup<AccountSuspendedPopup>();
        // The splash scene waits until the popup is closing, so the player can read it first.
        popup.OnViewWillHide.Add([](Loomwork::View&) { FeltboxSceneUtility::ShowSplashScene(); });
        return;
    }
    // The handler sees successes as well as failures. Returning true skips everything below,
    // including hiding the overlay and saving the credentials.
    if (HandleAuthenticationResponse && HandleAuthenticationResponse(authTask)) return;
    if (authTask->isSuccessful && authTask->response) {
        const Account& account = *authTask->response;
        IShellFacades::Current().DiagWriteLoggedIn(account.userID, account.userName);
        IShellFacades::Current().AnalyticsSendLoggedIn(account.userID);
        // Saved before the preload, so the token is kept even if the preload fails.
        SaveAutoLoginCredentials(account);
        Services::Cloud().PreloadServiceData(shared_from_this());
        return;
    }
    LoadingOverlay::HideLoading();
    PopupView& popup = View::ShowPopup<PopupView>();
    auto* api = dynamic_cast<const AccountAPITask*>(authTask.get());
    // An API error goes to the popup as a whole object; other failures pass just their text, and
    // playing offline is offered for "NoInternet" alone.
    if (api && api->apiError) {
        popup.SetTranslatedError(*api->apiError);
    } else {
        popup.SetTranslatedErrorMessage(error);
        if (error == "NoInternet") {
            popup.AddConfirmButton("PlayOffline", [] { FeltboxSceneUtility::ShowMainMenuOfflineScene(); });
            popup.AddCancelButton("Cancel");
        }
    }
    // After the error form, whose own "Error" header it replaces.
    popup.SetHeaderTranslated("LoginFailed");
}

// A guest's token and id are stored too, but the name is left empty and automatic log-in is off.
void AuthenticationUtility::SaveAutoLoginCredentials(const Account& account) {
    Preferences& prefs = Preferences::Instance();
    prefs.cloudToken = account.authToken;
    prefs.lastUserID = account.userID;
    prefs.lastUser = account.isGuest ? std::string() : account.userName;
    prefs.autoLogin = !account.isGuest;
    prefs.Save();
}

void AuthenticationUtility::OnCloudDataProgressChanged(float progress, bool animate) {
    LoadingOverlay::Progress(progress, animate);
}

void AuthenticationUtility::OnCloudDataPreloadFinished(bool success) {
    if (success)
        ConnectToMatchmaker(Services::Account().currentAccount());
    else
        PreloadFailed();
}

void AuthenticationUtility::ConnectToMatchmaker(std::shared_ptr<const Account> loggedInAccount) {
    // Without a current account there is nothing to connect, and the call ends without a message.
    if (!loggedInAccount) return;
    Services::Network().ConnectToMatchmaker(loggedInAccount, Services::Account().gameServerHost(),
                                            NetworkServiceUtility::ClientVersion());
}

void AuthenticationUtility::PreloadFailed() {
    LoadingOverlay::HideLoading();
    PopupView& popup = View::ShowPopup<PopupView>().SetTranslatedErrorMessage("UnableToConnectToServer");
    // The button keeps this object alive, since the page that started the log-in may be gone when
    // it is pressed.
    auto self = shared_from_this();
    popup.AddConfirmButton("TryAgain", [self] { self->RetryPreloadServiceData(); });
    popup.AddConfirmButton("PlayOffline", [] { FeltboxSceneUtility::ShowMainMenuOfflineScene(); });
}

// Logs out and goes back to the splash scene rather than repeating the preload alone.
void AuthenticationUtility::RetryPreloadServiceData() {
    Services::Account().LogOut(false);
    FeltboxSceneUtility::ShowSplashScene();
}

namespace {
// Returns false so that a check can show its popup and fail in one statement.
bool Fail(const char* key) {
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage(key);
    return false;
}
}  // namespace

bool AuthenticationUtility::ValidateRegistration(const std::string& userName, const std::string& emailAddress,
                                                 const std::string& password,
                                                 const std::string& passwordConfirmation) {
    const std::size_t nameLength = Utf16Length(userName);
    if (nameLength < 4) return Fail("OneTime/UsernameMustBe>=4Chars");
    if (nameLength > 40) return Fail("OneTime/UsernameMustBe<=40Chars");
    if (emailAddress.find('@') == std::string::npos || Utf16Length(emailAddress) <= 5)
        return Fail("OneTime/InvalidEmail");
    return ValidatePasswordConfirmation(password, passwordConfirmation);
}

bool AuthenticationUtility::ValidatePasswordConfirmation(const std::string& password,
                                                         const std::string& confirmPassword) {
    // A mismatch is reported before the length: "abc" typed twice fails the length check, "abcd"
    // typed twice passes.
    if (password != confirmPassword) return Fail("OneTime/PasswordsDoNotMatch");
    if (Utf16Length(password) <= 3) return Fail("OneTime/PasswordMustBe4Chars");
    return true;
}

}  // namespace oudiro
