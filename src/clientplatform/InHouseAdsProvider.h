#pragma once

#include <memory>
#include <optional>
#include <string>

#include "clientplatform/BannerImageLoader.h"
#include "cloud/records/SocialRecords.h"
#include "engine/Component.h"
#include "engine/Resources.h"

namespace oudiro {

class ICloudService;

// Waits for a logged-in account, fetches the in-house campaigns once, and when the first campaign
// is running on the server's clock (start < now < end, strictly) downloads its picture and shows
// the banner. A failed request logs "Campaign not ready"; a failed picture shows nothing. The
// cloud service is the registered ICloudService unless one is set; the loader is an HTTP one
// unless one is set.
class InHouseAdsProvider : public Component {
public:
    std::optional<InHouseAdCampaign> currentCampaign;
    std::optional<Texture> bannerTex;
    std::string bannerURL;
    bool interstitialAdAvailable = false;

    ICloudService* cloud = nullptr;
    std::shared_ptr<IBannerImageLoader> imageLoader;

    bool IsInterstitialAvailable() const { return interstitialAdAvailable; }
    bool IsAdAvailable() const { return false; }
    bool ShowAd();
    // Whether the campaign runs at that time (both ends strict, an absent end never runs).
    static bool IsRunning(const InHouseAdCampaign& campaign, const DateTime& now);

protected:
    void Start() override;
    void OnDestroy() override { *alive = false; }

private:
    EngineRoutine Run();
    void OnCampaigns(bool success, const std::vector<InHouseAdCampaign>& campaigns);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
