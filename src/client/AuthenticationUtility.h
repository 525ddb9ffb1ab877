#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud/CloudPreload.h"
#include "cloud/IAccountService.h"

namespace oudiro {

// The one log-in pipeline of the client. Every way of getting an account ends in
// ProcessAuthenticationResponse, which stores the credentials, preloads the backend data with a
// progress bar on the loading overlay and connects to the game server; the menu follows when the
// client enters the matchmaker scope. Each screen keeps its own instance alive until its result
// has been handled.
//
//   auto auth = std::make_shared<AuthenticationUtility>();
//   auth->LogIn(name, password);
class AuthenticationUtility : public ICloudPreloader,
                              public std::enable_shared_from_this<AuthenticationUtility> {
public:
    // Given the finished account task; true when the caller handled it and the default stops.
    std::function<bool(const std::shared_ptr<AccountTask>&)> HandleAuthenticationResponse;

    void LogIn(const std::string& userName, const std::string& password);
    void Register(const std::string& userName, const std::string& password, const std::string& emailAddress);
    void GuestLogIn();
    void Authenticate(const std::string& authToken);
    void QuickAuthenticate(std::int32_t userID, const std::string& authToken);
    // The social sign-in's answer: the token on success.
    void ProcessSocialAuthenticationResponse(bool isSuccess, const std::string& responseText);
    void ProcessAuthenticationResponse(const std::shared_ptr<AccountTask>& authTask);

    static void SaveAutoLoginCredentials(const Account& account);

    void OnCloudDataProgressChanged(float progress, bool animate) override;
    void OnCloudDataPreloadFinished(bool success) override;
    static void ConnectToMatchmaker(std::shared_ptr<const Account> loggedInAccount);
    void PreloadFailed();
    void RetryPreloadServiceData();

    // Both show the first failing check's popup and return false; true when all pass. Lengths
    // count UTF-16 units.
    static bool ValidateRegistration(const std::string& userName, const std::string& emailAddress,
                                     const std::string& password, const std::string& passwordConfirmation);
    static bool ValidatePasswordConfirmation(const std::string& password, const std::string& confirmPassword);

    // The length of a text in UTF-16 units.
    static std::size_t Utf16Length(const std::string& utf8);

private:
    void Continue(const std::shared_ptr<AccountTask>& task);
};

}  // namespace oudiro
