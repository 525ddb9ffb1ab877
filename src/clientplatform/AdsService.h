#pragma once

#include <functional>
#include <memory>

#include "cloud/ILoomworkService.h"
#include "engine/Event.h"

namespace oudiro {

// The rewarded-video adapter behind the advert facade.
class IAdsAdapter {
public:
    virtual ~IAdsAdapter() = default;
    // Raised when a video has become available.
    virtual Event<>& OnAdLoaded() = 0;
    virtual void Initialize(bool logging) = 0;
    virtual bool IsVideoAdAvailable() = 0;
    // The callback (may be empty) learns whether the video granted its reward.
    virtual void ShowVideoAd(std::function<void(bool)> onClosedWithReward) = 0;
    virtual void OnPauseService(bool paused) = 0;
};

// The advert facade screens use. The adverts are initialised once per run, behind the one-time
// consent form.
//
//   ads.UseAdapter(std::make_shared<PlatformAdsAdapter>(client, "DefaultRewardedVideo"));
//   ads.InitializeAdsWithConsentPrompt();   // the main menu, every time it has shown
class AdsService : public ILoomworkService {
public:
    bool Logging = false;

    // Logs "[Ads] Initialize ads with consent {0}" while logging.
    void UseAdapter(std::shared_ptr<IAdsAdapter> adapter);
    IAdsAdapter* adapter() const { return attached.get(); }
    bool isInitialized() const { return initialized; }

    void InitializeAdsWithConsentPrompt();
    // False without an adapter.
    bool IsVideoAdAvailable();
    void ShowVideoAd(std::function<void(bool)> onClosedWithReward);
    // Forwarded to the adapter; without one nothing is subscribed (an inactive subscription).
    EventSubscription AddOnAdLoaded(std::function<void()> handler);
    void RemoveOnAdLoaded(EventSubscription& subscription) { subscription.Remove(); }

    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool paused) override;

private:
    void InitializeNow();

    std::shared_ptr<IAdsAdapter> attached;
    bool initialized = false;
    bool formShown = false;
};

}  // namespace oudiro
