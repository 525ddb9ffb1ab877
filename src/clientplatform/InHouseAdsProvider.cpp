/*
 * Fetches the in-house campaigns once an account is available and shows the first one if it is
 * running. Start launches the Run routine, which requests the list; OnCampaigns checks the dates
 * and loads the picture, and the loader's callback stores picture and link before calling ShowAd.
 */
#include "clientplatform/InHouseAdsProvider.h"

#include "appservices/NetworkTime.h"
#include "clientplatform/InHouseAdBanner.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/ICloudService.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/economy/IAPService.h"
#include "engine/EngineLog.h"

namespace oudiro {

// Both ends are exclusive and compared in UTC: a campaign from 10:00 to 12:00 runs at 11:00 but
// not at exactly 10:00 or 12:00. A missing date means not running.
bool InHouseAdsProvider::IsRunning(const InHouseAdCampaign& campaign, const DateTime& now) {
    if (!campaign.dateFrom || !campaign.dateTo) return false;
    const std::int64_t at = now.ToUniversalTime().ticks;
    return campaign.dateFrom->ToUniversalTime().ticks < at && at < campaign.dateTo->ToUniversalTime().ticks;
}

bool InHouseAdsProvider::ShowAd() {
    if (!interstitialAdAvailable || !bannerTex) {
        EngineLog::Log("Ad Not Available!!");
        return false;
    }
    EngineLog::Log("Ad Available!!");
    InHouseAdBanner& banner = InHouseAdBanner::ShowBanner();
    banner.SetBanner(*bannerTex, bannerURL);
    return true;
}

void InHouseAdsProvider::Start() {
    // A cloud service that is already set takes precedence over the registry.
    if (!cloud) {
        auto registered = ServiceRegistry::GetService<ICloudService>(false);
        cloud = registered.get();
    }
    if (!cloud) {
        EngineLog::Warning("The in-house adverts have no cloud service.");
        return;
    }
    StartRoutine(Run());
}

EngineRoutine InHouseAdsProvider::Run() {
    ICloudService* service = cloud;
    // Either a login or a known current account ends the wait.
    co_await WaitUntil{[service] {
        IAccountService* account = service->Account();
        return account && (account->isLoggedIn() || account->currentAccount() != nullptr);
    }};
    IInHouseAdService* ads = service->InHouseAdService();
    if (!ads) co_return;
    // The answer may arrive after this provider is gone; the expired weak pointer then stops the
    // callback before it touches any member.
    std::weak_ptr<bool> weak = alive;
    ads->GetAllCampaigns([this, weak](TypedAPIResponse<ItemPage<InHouseAdCampaign>>& response) {
        if (weak.expired()) return;
        if (!response.isSuccess) {
            OnCampaigns(false, {});
            return;
        }
        auto page = response.Read();
        // A successful response whose body cannot be read counts as a failure.
        OnCampaigns(page != nullptr, page ? page->items : std::vector<InHouseAdCampaign>{});
    });
}

void InHouseAdsProvider::OnCampaigns(bool success, const std::vector<InHouseAdCampaign>& campaigns) {
    if (!success) {
        EngineLog::Log("Campaign not ready");
        return;
    }
    if (campaigns.empty()) return;
    // Only the first campaign is considered; if it is not running, later ones are not tried.
    const InHouseAdCampaign& first = campaigns.front();
    // The server's clock: a device clock set wrong neither hides nor shows a campaign.
    if (!IsRunning(first, NetworkTime::ServerTime())) return;
    currentCampaign = first;
    if (!imageLoader) imageLoader = std::make_shared<HttpBannerImageLoader>(CurlHttpClient::Shared());
    std::weak_ptr<bool> weak = alive;
    imageLoader->LoadImage(first.creativeURL, [this, weak](std::optional<Texture> texture) {
        if (weak.expired()) return;
        if (!texture) {
            EngineLog::Log("The in-house advert's picture could not be loaded.");
            return;
        }
        // Picture and link are stored before the flag is set, because ShowAd needs both the flag
        // and the picture.
        bannerTex = *texture;
        bannerURL = currentCampaign ? currentCampaign->clickURL : std::string();
        interstitialAdAvailable = true;
        ShowAd();
    });
}

}  // namespace oudiro
