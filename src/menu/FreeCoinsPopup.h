#pragma once

#include <chrono>
#include <limits>
#include <optional>
#include <string>

#include "appservices/Preferences.h"
#include "appservices/TimeSpan.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/Popup.h"

namespace oudiro {

class RewardStatus;

// The menu's free coins: a daily reward and one for watching a rewarded video. The backend grants
// or refuses each claim and says how long to wait; the popup only keeps, in the preferences, the
// local time each reward is next free, and counts down to it.
//
//   View::ShowPopup<FreeCoinsPopup>();
class FreeCoinsPopup : public Loomwork::Popup {
public:
    using TimePoint = Preferences::TimePoint;
    static constexpr float updateEverySeconds = 0.2f;

    // One reward's controls.
    struct RewardCell {
        WeakRef<Button> button;
        WeakRef<EngineObject> loadingSpinner;
        WeakRef<Text> timeRemainingLabel;

        void SetLoadingEnabled(bool enabled);
        void SetAvailableAtTime(TimePoint availableAt);
        void ClearAvailableAtTime();
        void SetTimeRemaining(TimeSpan);
    };

    RewardCell dailyReward;
    RewardCell videoReward;

    // The countdown's words for a time left: "1d 3h ", "2h 5m ", "2h 30s ", "45s " (blank kept).
    static std::string CountdownText(std::chrono::milliseconds remaining);
    // The device's local now, on the clock the stored times are read against.
    static TimePoint Now();
    static std::int32_t VideoRewardWaitingMinutes();

    void OnDailyReward();
    void OnVideoReward();

protected:
    void OnCreated() override;
    void Update() override;

private:
    void UpdateDailyRewardRemainingTime();
    void UpdateVideoRewardAvailability();
    void SetClaimRunning(RewardCell& cell, bool running);
    static void OnDailyAnswer(WeakRef<FreeCoinsPopup> self, std::shared_ptr<RewardStatus> status,
                              const std::string& failure);
    static void OnVideoAnswer(WeakRef<FreeCoinsPopup> self, bool success,
                              std::shared_ptr<RewardStatus> status);

    double lastUpdateTime = std::numeric_limits<float>::lowest();
    ScopedSubscription dailyClick, videoClick;
};

}  // namespace oudiro
