#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clientplatform/AdsService.h"
#include "engine/Event.h"
#include "engine/RoutineHandle.h"

namespace oudiro {

// The platform's rewarded-video events; they may arrive on any thread.
class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void OnAdAvailable() = 0;
    // The impression's revenue when the platform reports one.
    virtual void OnAdRewarded(const std::string& placement, std::optional<double> revenue) = 0;
    virtual void OnAdClosed() = 0;
};

// The platform's rewarded-video client. Start carries the stored consent: without it only
// non-personalised adverts are requested.
class IRewardedVideoClient {
public:
    virtual ~IRewardedVideoClient() = default;
    virtual void Start(bool personalisedAdsConsent) = 0;
    virtual void SetListener(IRewardedVideoListener* listener) = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    virtual void SetPaused(bool paused) = 0;
};

// The desktop has no advert network: never ready, and a video asked for closes on the next frame
// without a reward.
class UnsupportedRewardedVideoClient : public IRewardedVideoClient {
public:
    void Start(bool) override;
    void SetListener(IRewardedVideoListener* value) override { listener = value; }
    bool IsRewardedVideoReady() override { return false; }
    void ShowRewardedVideo(const std::string& placement) override;
    void SetPaused(bool) override {}

private:
    IRewardedVideoListener* listener = nullptr;
};

// A scripted client for tests: each event is delivered on a later frame (through the global
// dispatcher), as the platform's thread would.
//
//   client->MakeAvailable();  client->ScriptShow(FakeRewardedVideoClient::Outcome::Rewarded);
class FakeRewardedVideoClient : public IRewardedVideoClient {
public:
    enum class Outcome { Rewarded, ClosedEarly, RewardAfterClose, NeverCloses };

    void Start(bool personalisedAdsConsent) override;
    void SetListener(IRewardedVideoListener* value) override { listener = value; }
    bool IsRewardedVideoReady() override { return ready; }
    void ShowRewardedVideo(const std::string& placement) override;
    void SetPaused(bool paused) override { pauses.push_back(paused); }

    // Ready from now on; the availability event follows on a later frame.
    void MakeAvailable();
    // The outcome of the next show (Rewarded when none is scripted).
    void ScriptShow(Outcome outcome) { scripted.push_back(outcome); }
    // Delivers a close now, for a video left open.
    void CloseNow();

    std::vector<bool> starts;  // the consent of each Start
    std::vector<std::string> shows;
    std::vector<bool> pauses;
    std::optional<double> revenue;

private:
    IRewardedVideoListener* listener = nullptr;
    bool ready = false;
    std::vector<Outcome> scripted;
};

// The advert adapter over the platform's rewarded-video client for one placement. Every event is
// moved to the next frame of the main thread. A video that never closes reports false to its
// callback after `showTimeoutSeconds` of real time; a close arriving later calls nobody.
class PlatformAdsAdapter : public IAdsAdapter, private IRewardedVideoListener {
public:
    PlatformAdsAdapter(std::shared_ptr<IRewardedVideoClient> client, std::string placement);
    ~PlatformAdsAdapter() override;

    Event<> OnAdLoadedEvent;
    Event<double> OnAdRevenueReceived;
    bool isInitialized = false;
    bool enableLogging = false;
    std::string placementName;
    bool didReceiveReward = false;
    std::function<void(bool)> onClosedWithReward;
    float showTimeoutSeconds = 120;

    Event<>& OnAdLoaded() override { return OnAdLoadedEvent; }
    // Starts the client with the stored consent (personalised only when it is 1).
    void Initialize(bool logging) override;
    bool IsVideoAdAvailable() override;
    void ShowVideoAd(std::function<void(bool)> callback) override;
    void OnPauseService(bool paused) override;

private:
    void OnAdAvailable() override;
    void OnAdRewarded(const std::string& placement, std::optional<double> revenue) override;
    void OnAdClosed() override;
    void Log(const std::string& text) const;
    // Calls the kept callback once with the result and forgets it.
    void Finish(std::uint64_t show, bool rewarded);

    std::shared_ptr<IRewardedVideoClient> client;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::uint64_t showCount = 0;
    RoutineHandle timeoutWait;
};

}  // namespace oudiro
