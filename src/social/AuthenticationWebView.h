#pragma once

#include <memory>

#include "cloud/account/SocialSignIn.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Hosts the platform's web view for a social sign-in page and hands the backend's answer to the
// log-in flow. Without a registered web-view service (a desktop has none) it takes this
// platform's unsupported adapter: a page call then fails at once, and no button throws.
//
//   view.onSocialAuthFinish([](APIResponse& r) { ... });
//   view.CallSocialAuthAPI(SocialLoginProvider::Google, CloudUrls::App::Trix);
class AuthenticationWebView : public Component {
public:
    WeakRef<Button> btn;
    WeakRef<Text> titleLabel;

    APIResponseDelegate onSocialAuthFinish() const;
    void onSocialAuthFinish(APIResponseDelegate callback);
    void CallSocialAuthAPI(SocialLoginProvider provider, CloudUrls::App app);
    IWebViewAdapter* adapter() const { return _adapter.get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<IWebViewAdapter> _adapter;
};

}  // namespace oudiro
