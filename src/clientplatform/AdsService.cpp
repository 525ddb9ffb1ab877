/*
 * Passes advert calls to an attached adapter and holds back its initialisation until the consent
 * question has been dealt with. Without an adapter the calls do nothing or report that no advert
 * is available.
 */
#include "clientplatform/AdsService.h"

#include "clientplatform/AdConsentForm.h"
#include "engine/EngineLog.h"

namespace oudiro {

void AdsService::UseAdapter(std::shared_ptr<IAdsAdapter> adapter) {
    attached = std::move(adapter);
    if (Logging)
        EngineLog::Log(std::string("[Ads] Initialize ads with consent ") +
                       (AdConsentForm::DidConsent() ? "True" : "False"));
}

void AdsService::InitializeNow() {
    if (initialized) return;
    if (attached) attached->Initialize(Logging);
    // Set even when no adapter is attached, so UseAdapter must come before this; later calls
    // return early.
    initialized = true;
}

void AdsService::InitializeAdsWithConsentPrompt() {
    if (initialized) return;
    if (AdConsentForm::HasValue()) {
        InitializeNow();
        return;
    }
    // The menu shows again while the form is up; one form is enough.
    if (formShown) return;
    formShown = true;
    // The callback keeps a bare this, so the service must outlive the form.
    AdConsentForm::Show([this] {
        formShown = false;
        InitializeNow();
    });
}

bool AdsService::IsVideoAdAvailable() {
    return attached && attached->IsVideoAdAvailable();
}

void AdsService::ShowVideoAd(std::function<void(bool)> onClosedWithReward) {
    // Without an adapter the callback is dropped uncalled.
    if (attached) attached->ShowVideoAd(std::move(onClosedWithReward));
}

EventSubscription AdsService::AddOnAdLoaded(std::function<void()> handler) {
    if (!attached) return {};
    return attached->OnAdLoaded().Add(std::move(handler));
}

void AdsService::OnPauseService(bool paused) {
    if (attached) attached->OnPauseService(paused);
}

}  // namespace oudiro
