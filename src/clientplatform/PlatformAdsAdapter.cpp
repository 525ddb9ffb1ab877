/*
 * Runs a rewarded video from request to result. ShowVideoAd keeps the callback under a new show
 * number, starts a time-out and asks the client for the video; the client answers through
 * OnAdRewarded and OnAdClosed, and Finish delivers the result. The show number and the emptied
 * callback stop a late or repeated answer from reaching a caller twice. Queued work holds a weak
 * pointer to the adapter's alive flag and does nothing once the adapter is gone. Initialize must
 * come before a show, since it sets the listener.
 */
#include "clientplatform/PlatformAdsAdapter.h"

#include "clientplatform/AdConsentForm.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

// On the next frame of the main thread; at once when no engine runs (nothing would ever run it).
void NextFrame(std::function<void()> action) {
    if (Engine::TryCurrent()) {
        Routine::GlobalInstance().CallImmediately(std::move(action));
    } else {
        action();
    }
}

double RealTime() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->RealTimeSinceStartup() : 0;
}

}  // namespace

void UnsupportedRewardedVideoClient::Start(bool) {
    EngineLog::Log("[Ads] Rewarded videos are not supported on this platform.");
}

void UnsupportedRewardedVideoClient::ShowRewardedVideo(const std::string&) {
    EngineLog::Log("[Ads] Rewarded videos are not supported on this platform.");
    IRewardedVideoListener* target = listener;
    if (target) NextFrame([target] { target->OnAdClosed(); });
}

void FakeRewardedVideoClient::Start(bool personalisedAdsConsent) {
    starts.push_back(personalisedAdsConsent);
}

void FakeRewardedVideoClient::MakeAvailable() {
    ready = true;
    NextFrame([this] {
        if (listener) listener->OnAdAvailable();
    });
}

void FakeRewardedVideoClient::ShowRewardedVideo(const std::string& placement) {
    shows.push_back(placement);
    Outcome outcome = Outcome::Rewarded;
    // Outcomes are used up in the order they were scripted: after ClosedEarly and then
    // NeverCloses, a third show falls back to Rewarded.
    if (!scripted.empty()) {
        outcome = scripted.front();
        scripted.erase(scripted.begin());
    }
    // Copied now, so changing revenue before the event arrives does not alter this show.
    const std::optional<double> impressionRevenue = revenue;
    switch (outcome) {
        case Outcome::Rewarded:
            NextFrame([this, placement, impressionRevenue] {
                if (!listener) return;
                listener->OnAdRewarded(placement, impressionRevenue);
                listener->OnAdClosed();
            });
            break;
        case Outcome::ClosedEarly:
            NextFrame([this] {
                if (listener) listener->OnAdClosed();
            });
            break;
        // The reward comes second, yet the adapter still reports true when an engine runs, because
        // it reads didReceiveReward a frame after the close.
        case Outcome::RewardAfterClose:
            NextFrame([this, placement, impressionRevenue] {
                if (!listener) return;
                listener->OnAdClosed();
                listener->OnAdRewarded(placement, impressionRevenue);
            });
            break;
        case Outcome::NeverCloses:
            break;
    }
}

void FakeRewardedVideoClient::CloseNow() {
    if (listener) listener->OnAdClosed();
}

PlatformAdsAdapter::PlatformAdsAdapter(std::shared_ptr<IRewardedVideoClient> videoClient,
                                       std::string placement)
    : placementName(std::move(placement)), client(std::move(videoClient)) {}

PlatformAdsAdapter::~PlatformAdsAdapter() {
    *alive = false;
    // The client is shared and may outlive the adapter, so it must drop the listener pointer that
    // Initialize gave it.
    if (client && isInitialized) client->SetListener(nullptr);
    if (timeoutWait && Engine::TryCurrent()) Routine::GlobalStopRoutine(timeoutWait);
}

void PlatformAdsAdapter::Log(const std::string& text) const {
    if (enableLogging) EngineLog::Log("[Ads] " + text);
}

void PlatformAdsAdapter::Initialize(bool logging) {
    enableLogging = logging;
    const bool consent = AdConsentForm::DidConsent();
    // The listener goes in before Start, so an event raised while the client starts is not missed.
    client->SetListener(this);
    client->Start(consent);
    isInitialized = true;
    Log(std::string("Initialization succeeded, loading ads (") +
        (consent ? "personalised" : "non-personalised") + ").");
}

bool PlatformAdsAdapter::IsVideoAdAvailable() {
    return isInitialized && client->IsRewardedVideoReady();
}

void PlatformAdsAdapter::ShowVideoAd(std::function<void(bool)> callback) {
    // A new number makes results still queued for an earlier show fail the check in Finish.
    const std::uint64_t show = ++showCount;
    onClosedWithReward = std::move(callback);
    // Cleared for each show, or a reward from the previous video would count for this one.
    didReceiveReward = false;
    if (timeoutWait && Engine::TryCurrent()) Routine::GlobalStopRoutine(timeoutWait);
    timeoutWait = {};
    if (onClosedWithReward && Engine::TryCurrent()) {
        // A show begun at 30 s with the default 120 s gives up at 150 s.
        const double deadline = RealTime() + showTimeoutSeconds;
        std::weak_ptr<bool> weak = alive;
        timeoutWait =
            Routine::GlobalInstance().WaitForCondition([deadline] { return RealTime() >= deadline; },
                                                       [this, weak, show] {
                                                           if (weak.expired()) return;
                                                           // Cleared before Finish, which would otherwise try
                                                           // to stop the very routine that is running this
                                                           // code.
                                                           timeoutWait = {};
                                                           if (show != showCount || !onClosedWithReward)
                                                               return;
                                                           Log("The video did not close in time.");
                                                           Finish(show, false);
                                                       },
                                                       0.25f);
    }
    // Comes last: without an engine the close can arrive inside this call, and the callback must
    // already be in place.
    client->ShowRewardedVideo(placementName);
}

void PlatformAdsAdapter::OnPauseService(bool paused) {
    if (client) client->SetPaused(paused);
}

void PlatformAdsAdapter::OnAdAvailable() {
    std::weak_ptr<bool> weak = alive;
    NextFrame([this, weak] {
        if (!weak.expired()) OnAdLoadedEvent.Invoke();
    });
}

void PlatformAdsAdapter::OnAdRewarded(const std::string&, std::optional<double> revenue) {
    Log("Rewarded");
    didReceiveReward = true;
    if (revenue) {
        std::weak_ptr<bool> weak = alive;
        const double value = *revenue;
        NextFrame([this, weak, value] {
            if (!weak.expired()) OnAdRevenueReceived.Invoke(value);
        });
    }
}

void PlatformAdsAdapter::OnAdClosed() {
    Log("Ad closed");
    if (!onClosedWithReward) return;
    std::weak_ptr<bool> weak = alive;
    const std::uint64_t show = showCount;
    NextFrame([this, weak, show] {
        // The flag is read when this runs, not when the close arrives, which lets a reward just
        // after the close count.
        if (!weak.expired()) Finish(show, didReceiveReward);
    });
}

void PlatformAdsAdapter::Finish(std::uint64_t show, bool rewarded) {
    if (show != showCount || !onClosedWithReward) return;
    if (timeoutWait && Engine::TryCurrent()) Routine::GlobalStopRoutine(timeoutWait);
    timeoutWait = {};
    // Taken out and cleared before the call, so a callback that starts another show does not have
    // its new callback wiped.
    auto callback = std::move(onClosedWithReward);
    onClosedWithReward = nullptr;
    callback(rewarded);
}

}  // namespace oudiro
