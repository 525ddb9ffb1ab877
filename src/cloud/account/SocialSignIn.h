#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/CloudUrls.h"
#include "cloud/ILoomworkService.h"

namespace oudiro {

enum class SocialLoginProvider : std::int32_t { Facebook = 0, Twitter = 1, Google = 2 };

// The backend's social log-in pages; the web view opens them and reports the account token.
class SocialLoginProviders {
public:
    // The page path with the application (lower case) and the device id (percent-encoded) filled
    // in; an unknown provider gives an empty text.
    static std::string GetProviderAPI(SocialLoginProvider provider, CloudUrls::App app);
    static std::string GetProviderAPI(SocialLoginProvider provider, CloudUrls::App app,
                                      const std::string& deviceID);
};

// The platform's web view for the backend's social log-in pages. It calls onSocialAuthFinish
// once: a successful response whose text is the account token, or a failed one.
class IWebViewAdapter {
public:
    virtual ~IWebViewAdapter() = default;
    virtual void InitAdapter(void* rootObject) = 0;
    virtual void Close() = 0;
    virtual void CallAPI(const std::string& url) = 0;
    virtual APIResponseDelegate& onSocialAuthFinish() = 0;
};

// This platform has no web view: every page call fails at once with "WebViewUnsupported".
class UnsupportedWebViewAdapter : public IWebViewAdapter {
public:
    static constexpr const char* Unsupported = "WebViewUnsupported";
    void InitAdapter(void*) override {}
    void Close() override {}
    void CallAPI(const std::string& url) override;
    APIResponseDelegate& onSocialAuthFinish() override { return finish; }

private:
    APIResponseDelegate finish;
};

// The service behind the authentication web view: forwards everything to its adapter.
class WebViewService : public ILoomworkService, public IWebViewAdapter {
public:
    explicit WebViewService(std::shared_ptr<IWebViewAdapter> adapter);
    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool) override {}
    void InitAdapter(void* rootObject) override { adapter->InitAdapter(rootObject); }
    void Close() override { adapter->Close(); }
    void CallAPI(const std::string& url) override { adapter->CallAPI(url); }
    APIResponseDelegate& onSocialAuthFinish() override { return adapter->onSocialAuthFinish(); }

private:
    std::shared_ptr<IWebViewAdapter> adapter;
};

// Makes a WebViewService over the adapter (null: this platform's unsupported one) and registers
// it with the service registry, unless one is registered already: then that one stays and is
// returned. The standard start-up calls it nowhere, so social log-in cannot complete there.
std::shared_ptr<WebViewService> UseWebViewService(std::shared_ptr<IWebViewAdapter> adapter);

// What Sign in with Apple hands back.
struct AppleIDCredential {
    std::string user;
    std::string email;
    std::string fullName;
    std::vector<std::uint8_t> identityToken;
    std::vector<std::uint8_t> authorizationCode;
};

struct AppleSignInError {
    std::int32_t code = 0;
    std::string message;
};

enum class AppleCredentialState : std::int32_t { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

// The platform's Sign in with Apple service.
class IAppleSignInPlatform {
public:
    struct Result {
        // Set for an Apple ID credential; other kinds of credential carry neither.
        std::optional<AppleIDCredential> credential;
        std::optional<AppleSignInError> error;
        bool otherCredential = false;
    };
    using Callback = std::function<void(const Result&)>;

    virtual ~IAppleSignInPlatform() = default;
    virtual bool isSupported() const = 0;
    // Options: full name 1, e-mail 2.
    virtual void LoginWithAppleId(std::int32_t options, Callback onResult) = 0;
    virtual void QuickLogin(Callback onResult) = 0;
    virtual void GetCredentialState(const std::string& userID,
                                    std::function<void(AppleCredentialState)> onState) = 0;
    // Delivers pending results on the main thread.
    virtual void Update() = 0;
};

// This platform has no Sign in with Apple.
class UnsupportedAppleSignInPlatform : public IAppleSignInPlatform {
public:
    bool isSupported() const override { return false; }
    void LoginWithAppleId(std::int32_t, Callback) override {}
    void QuickLogin(Callback) override {}
    void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>) override {}
    void Update() override {}
};

// Sign in with Apple for the welcome screens: one instance, a credential for its caller and the
// Apple user id of the last sign-in under the player setting "appleUserIdKey". No account
// request is made from a credential.
class AppleSignIn {
public:
    static constexpr const char* AppleUserIdKey = "appleUserIdKey";
    using OnFinish = std::function<void(const AppleIDCredential*, const AppleSignInError*)>;

    // Made on first use over the platform's service (the unsupported one by default).
    static AppleSignIn& GetInstance();
    // Before the first GetInstance; tests pass a fake.
    static void UsePlatform(std::shared_ptr<IAppleSignInPlatform> platform);
    static void ResetInstance();

    void Initialize(std::shared_ptr<IAppleSignInPlatform> platform);
    // Once per frame.
    void Update();
    // On a platform without the service, onFinish receives an error at once.
    void RequestSignIn(OnFinish onFinish);
    void QuickLogin();
    void GetCredentialState();
    bool hasManager() const { return manager != nullptr; }

private:
    std::shared_ptr<IAppleSignInPlatform> manager;
};

}  // namespace oudiro
