/*
 * Holds two separate ways to sign in. The web route builds a log-in page path and opens it through
 * the registered WebViewService, whose adapter reports the result. The Apple route goes through
 * one shared AppleSignIn, which takes the chosen platform when it is created and keeps it only if
 * it is supported. A null manager is therefore the sign for "no Apple sign-in" that its other
 * methods test.
 */
#include "cloud/account/SocialSignIn.h"

#include "cloud/ServiceRegistry.h"
#include "cloud/records/DeviceRecords.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

std::string SocialLoginProviders::GetProviderAPI(SocialLoginProvider provider, CloudUrls::App app) {
    return GetProviderAPI(provider, app, Device::uniqueDeviceID());
}

// The escaping keeps the device id inside its own parameter: an id "a&b" is sent as "a%26b" and
// cannot begin another one.
std::string SocialLoginProviders::GetProviderAPI(SocialLoginProvider provider, CloudUrls::App app,
                                                 const std::string& deviceID) {
    // Stays null for a number outside the enumeration, such as a cast 7, and the result is then
    // empty.
    const char* backend = nullptr;
    switch (provider) {
        case SocialLoginProvider::Facebook:
            backend = "facebook";
            break;
        case SocialLoginProvider::Twitter:
            backend = "twitter";
            break;
        case SocialLoginProvider::Google:
            backend = "google-oauth2";
            break;
    }
    if (!backend) return {};
    return std::string("account/login/") + backend +
           "/?next=/account/social-auth-success/&app=" + CloudUrls::AppName(app) +
           "&device=" + BaseAPIRequest::EscapeDataString(deviceID);
}

// The answer comes before CallAPI returns, so the delegate must be set through
// onSocialAuthFinish() beforehand.
void UnsupportedWebViewAdapter::CallAPI(const std::string&) {
    if (finish) finish(APIResponse(Unsupported, false));
}

// The fallback keeps adapter from being null, which is why the forwarding methods call it without
// a check.
WebViewService::WebViewService(std::shared_ptr<IWebViewAdapter> webViewAdapter)
    : adapter(webViewAdapter ? std::move(webViewAdapter) : std::make_shared<UnsupportedWebViewAdapter>()) {}

std::shared_ptr<WebViewService> UseWebViewService(std::shared_ptr<IWebViewAdapter> adapter) {
    if (auto registered = ServiceRegistry::GetService<WebViewService>(false)) return registered;
    auto service = std::make_shared<WebViewService>(std::move(adapter));
    ServiceRegistry::RegisterServiceAs<WebViewService>(service);
    return service;
}

namespace {
// A static inside a function is built on first use, so the order in which source files initialise
// their globals does not matter.
std::shared_ptr<IAppleSignInPlatform>& ChosenPlatform() {
    static std::shared_ptr<IAppleSignInPlatform> platform;
    return platform;
}
std::unique_ptr<AppleSignIn>& Instance() {
    static std::unique_ptr<AppleSignIn> instance;
    return instance;
}
}  // namespace

AppleSignIn& AppleSignIn::GetInstance() {
    auto& instance = Instance();
    if (!instance) {
        instance = std::make_unique<AppleSignIn>();
        // The choice is read only while the instance is being made; a later UsePlatform changes
        // nothing until ResetInstance.
        auto platform =
            ChosenPlatform() ? ChosenPlatform() : std::make_shared<UnsupportedAppleSignInPlatform>();
        instance->Initialize(platform);
    }
    return *instance;
}

void AppleSignIn::UsePlatform(std::shared_ptr<IAppleSignInPlatform> platform) {
    ChosenPlatform() = std::move(platform);
}

// Clears the chosen platform as well, so a fake has to be passed to UsePlatform again afterwards.
// References from an earlier GetInstance become invalid.
void AppleSignIn::ResetInstance() {
    Instance().reset();
    ChosenPlatform().reset();
}

void AppleSignIn::Initialize(std::shared_ptr<IAppleSignInPlatform> platform) {
    if (platform && platform->isSupported()) {
        manager = std::move(platform);
    } else {
        manager.reset();
        EngineLog::Error("[AppleSignIn] Current platform is not supported.");
    }
}

void AppleSignIn::Update() {
    if (manager) manager->Update();
}

void AppleSignIn::RequestSignIn(OnFinish onFinish) {
    if (!manager) {
        // The error is a local object: onFinish may use the pointer only during the call and must
        // copy what it keeps. The same holds for the pointers into result below.
        const AppleSignInError unsupported{0, "[AppleSignIn] Current platform is not supported."};
        if (onFinish) onFinish(nullptr, &unsupported);
        return;
    }
    // 1 | 2 is 3: full name and e-mail together.
    manager->LoginWithAppleId(1 | 2, [onFinish](const IAppleSignInPlatform::Result& result) {
        if (result.error) {
            if (onFinish) onFinish(nullptr, &*result.error);
            return;
        }
        if (!result.credential) return;
        // Without a running engine the user id is not stored, but the caller still receives the
        // credential.
        if (auto* engine = Engine::TryCurrent()) {
            engine->Settings().SetString(AppleUserIdKey, result.credential->user);
            engine->Settings().Save();
        }
        if (onFinish) onFinish(&*result.credential, nullptr);
    });
}

void AppleSignIn::QuickLogin() {
    if (manager) manager->QuickLogin([](const IAppleSignInPlatform::Result&) {});
}

void AppleSignIn::GetCredentialState() {
    if (!manager) return;
    // Without a running engine the platform is asked about an empty user id.
    const std::string user =
        Engine::TryCurrent() ? Engine::TryCurrent()->Settings().GetString(AppleUserIdKey) : "";
    manager->GetCredentialState(user, [](AppleCredentialState) {});
}

}  // namespace oudiro
