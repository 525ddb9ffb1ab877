/*
 * Registers the consent form, the in-house banner and its provider with their template names and
 * bound fields.
 */
#include "clientplatform/ClientPlatformTypes.h"

#include "clientplatform/AdConsentForm.h"
#include "clientplatform/InHouseAdBanner.h"
#include "clientplatform/InHouseAdsProvider.h"
#include "engine/assets/TypeRegistry.h"
#include "views/ViewTypes.h"

namespace oudiro {

void RegisterClientPlatformTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // AdConsentForm stands for the whole set: once it is known, a repeated call does nothing.
    if (r.Of<AdConsentForm>()) return;
    // Both popups name Loomwork::Popup as their base, so the view types are entered first.
    Loomwork::RegisterViewTypes();
    r.Register<AdConsentForm, Loomwork::Popup>("oudiro.AdConsentForm")
        .Field("learnMoreButton", &AdConsentForm::learnMoreButton)
        .Field("agreeButton", &AdConsentForm::agreeButton)
        .Field("declineButton", &AdConsentForm::declineButton)
        .Field("privacyPageUrl", &AdConsentForm::privacyPageUrl);
    r.Register<InHouseAdBanner, Loomwork::Popup>("oudiro.InHouseAdBanner")
        .Field("bannerTex", &InHouseAdBanner::bannerTex)
        .Field("bannerButton", &InHouseAdBanner::bannerButton)
        .Field("closeButton", &InHouseAdBanner::closeButton);
    r.Register<InHouseAdsProvider, Component>("oudiro.InHouseAdsProvider");
}

}  // namespace oudiro
