/*
 * Connects a sign-in screen to a web-view adapter chosen in Awake: the registered service, or else
 * the adapter for unsupported platforms. Awake must run first, because until then a finish
 * callback is dropped and a page call changes only the title. The callback is kept in the adapter,
 * not here.
 */
#include "social/AuthenticationWebView.h"

#include "cloud/ServiceRegistry.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {

const char* ProviderName(SocialLoginProvider provider) {
    switch (provider) {
        case SocialLoginProvider::Facebook:
            return "Facebook";
        case SocialLoginProvider::Twitter:
            return "Twitter";
        case SocialLoginProvider::Google:
            return "Google";
    }
    return "";
}

}  // namespace

void AuthenticationWebView::Awake() {
    _adapter = ServiceRegistry::GetService<WebViewService>(false);
    if (!_adapter) {
        EngineLog::Warning("No web view on this platform: social sign-in is not available.");
        _adapter = std::make_shared<UnsupportedWebViewAdapter>();
    }
    _adapter->InitAdapter(&Object());
    if (Button* b = btn.Get()) {
        b->onClick.Clear();
        // The weak pointer keeps the button's handler from holding the adapter alive; a click
        // after it is gone does nothing.
        std::weak_ptr<IWebViewAdapter> weak = _adapter;
        b->onClick.Add([weak] {
            if (auto a = weak.lock()) a->Close();
        });
    }
}

APIResponseDelegate AuthenticationWebView::onSocialAuthFinish() const {
    return _adapter ? _adapter->onSocialAuthFinish() : APIResponseDelegate();
}

void AuthenticationWebView::onSocialAuthFinish(APIResponseDelegate callback) {
    if (_adapter) _adapter->onSocialAuthFinish() = std::move(callback);
}

void AuthenticationWebView::CallSocialAuthAPI(SocialLoginProvider provider, CloudUrls::App app) {
    if (Text* t = titleLabel.Get()) t->SetText(std::string("Log in using ") + ProviderName(provider));
    if (!_adapter) return;
    const std::string address = SocialLoginProviders::GetProviderAPI(provider, app);
    try {
        // A std::exception from the adapter is logged and goes no further, so the caller sees a
        // normal return.
        _adapter->CallAPI(address);
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The sign-in page could not be opened: ") + e.what());
    }
}

}  // namespace oudiro
