/*
 * Asks the advert consent question and keeps the answer in the player settings. The buttons write
 * the answer and hide the form, and the hide step then saves the settings and reports back to
 * whoever showed it.
 */
#include "clientplatform/AdConsentForm.h"

#include "clientplatform/PushNotificationsService.h"
#include "engine/Engine.h"

namespace oudiro {

bool AdConsentForm::HasValue() {
    return Engine::Current().Settings().GetInt(consentKey, -1) != -1;
}

bool AdConsentForm::DidConsent() {
    // Both a refusal (0) and no answer (-1) give false; HasValue tells them apart.
    return Engine::Current().Settings().GetInt(consentKey, -1) == 1;
}

void AdConsentForm::DidConsent(bool consented) {
    Engine::Current().Settings().SetInt(consentKey, consented ? 1 : 0);
}

AdConsentForm& AdConsentForm::Show(std::function<void()> finish) {
    AdConsentForm& form = Loomwork::View::ShowPopup<AdConsentForm>();
    form.onFinish = std::move(finish);
    return form;
}

void AdConsentForm::OnCreated() {
    Popup::OnCreated();
    // Handlers hold a weak reference, so a click arriving after the form is gone does nothing.
    WeakRef<AdConsentForm> self = MakeWeak(this);
    if (Button* b = learnMoreButton.Get())
        learnMoreClick = b->onClick.Add([self] {
            if (auto* form = self.Get()) form->OnLearnMore();
        });
    if (Button* b = agreeButton.Get())
        agreeClick = b->onClick.Add([self] {
            if (auto* form = self.Get()) form->OnAgree();
        });
    if (Button* b = declineButton.Get())
        declineClick = b->onClick.Add([self] {
            if (auto* form = self.Get()) form->OnDecline();
        });
}

void AdConsentForm::OnLearnMore() {
    OpenWebLink(privacyPageUrl);
}

void AdConsentForm::OnAgree() {
    DidConsent(true);
    Hide();
}

void AdConsentForm::OnDecline() {
    DidConsent(false);
    Hide();
}

void AdConsentForm::ViewDidHide() {
    Engine::Current().Settings().Save();
    // The callback is moved to a local first, so it runs at most once and no member is read after
    // the base class has finished hiding.
    auto finish = std::move(onFinish);
    onFinish = nullptr;
    Popup::ViewDidHide();
    if (finish) finish();
}

}  // namespace oudiro
