#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "views/Popup.h"

namespace oudiro {

// The one-time advert consent question. The answer is the player setting "appodeal_consent_value":
// absent (read as -1) no answer, 1 consented, 0 declined. Agree and decline store the answer and
// hide the form; learn more opens the privacy page and leaves it open; the back key hides it
// without an answer. When the form has hidden it saves the player settings, then runs onFinish.
//
//   AdConsentForm::Show([] { adapter.Initialize(logging); });
class AdConsentForm : public Loomwork::Popup {
public:
    static constexpr const char* consentKey = "appodeal_consent_value";

    WeakRef<Button> learnMoreButton;
    WeakRef<Button> agreeButton;
    WeakRef<Button> declineButton;
    // The advert network's privacy page; opened only when it is an http(s) address.
    std::string privacyPageUrl;
    std::function<void()> onFinish;

    static bool HasValue();
    static bool DidConsent();
    static void DidConsent(bool consented);
    static AdConsentForm& Show(std::function<void()> onFinish);

    void OnLearnMore();
    void OnAgree();
    void OnDecline();

protected:
    void OnCreated() override;
    void ViewDidHide() override;

private:
    ScopedSubscription learnMoreClick, agreeClick, declineClick;
};

}  // namespace oudiro
