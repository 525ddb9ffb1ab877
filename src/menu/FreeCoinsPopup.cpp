/*
 * Runs the claims for the daily and the video reward and keeps their buttons and countdowns
 * current. A click locks the popup, asks the account service (for a video, after the ad has been
 * watched) and ends in a static answer handler, which shows a message and unlocks the popup. Waits
 * are stored in the preferences as points in time, and Update reads them back several times a
 * second, so the countdown survives closing the popup. Answers can arrive after the popup is gone,
 * so the handlers reach it only through a weak reference.
 */
#include "menu/FreeCoinsPopup.h"

#include <cmath>

#include "appservices/NetworkTime.h"
#include "appservices/TextUtility.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AdsService.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/Utilities.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

using Loomwork::View;

namespace {

constexpr Color DimmedButton{0.55f, 0.55f, 0.55f, 1};

// Null when the services throw or the account service is of another type; callers then drop the
// claim.
AccountService* Accounts() {
    try {
        return dynamic_cast<AccountService*>(&Services::Account());
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Null when the cloud services cannot be reached, so each caller needs its own fallback, which is
// 0 in this code.
std::shared_ptr<const Constants> CurrentConstants() {
    try {
        IExtrasService* extras = Services::Cloud().ExtrasService();
        return extras ? extras->Constants().value() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// "1:30" split at the colon into hours and minutes.
std::pair<std::string, std::string> HoursAndMinutes(TimeSpan wait) {
    const std::string text = Utilities::GetTimespanString(wait);
    const auto colon = text.find(':');
    // Text without a colon counts wholly as hours, with "0" for the minutes, so the message still
    // gets both of its arguments.
    if (colon == std::string::npos) return {text, "0"};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Used for the log only: the stored time point is turned into the device's time zone here.
std::string FormatTime(FreeCoinsPopup::TimePoint when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A button that cannot be used is also drawn dimmed.
void SetUsable(Button* button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    if (auto* image = button->Object().GetComponent<Image>())
        image->color = usable ? Color{1, 1, 1, 1} : DimmedButton;
}

}  // namespace

// The network clock's time is converted to UTC and counted from the Unix epoch, which makes it
// comparable with the stored time points and with system_clock conversions. Stored times are both
// written and checked with this clock; mixing in another would shift the waits.
FreeCoinsPopup::TimePoint FreeCoinsPopup::Now() {
    const DateTime now = NetworkTime::LocalTime().ToUniversalTime();
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(TimeSpan(now.ticks - DateTime::UnixEpochTicks)));
}

std::int32_t FreeCoinsPopup::VideoRewardWaitingMinutes() {
    auto constants = CurrentConstants();
    return constants ? constants->videoRewardWaitingMinutes : 0;
}

// Shows the larger units only. 27 hours are 1620 minutes: hours is 27, days is 1 and 27 - 24
// leaves 3, giving "1d 3h ". Minutes and seconds appear only below one day, and zero days or hours
// are left out.
std::string FreeCoinsPopup::CountdownText(std::chrono::milliseconds remaining) {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(remaining).count();
    const auto hours = static_cast<std::int64_t>(std::floor(minutes / 60));
    const auto days = static_cast<std::int64_t>(std::floor(static_cast<double>(hours) / 24));
    std::string text;
    if (days > 0) text += std::to_string(days) + "d ";
    if (const std::int64_t h = hours - 24 * days; h > 0) text += std::to_string(h) + "h ";
    if (days == 0) {
        const double m = minutes - 60.0 * static_cast<double>(hours);
        if (m >= 1) {
            text += std::to_string(static_cast<std::int64_t>(m)) + "m ";
        } else {
            // Seconds replace the minutes when less than a whole minute is left over. For 2 h 30 s
            // the total is 7230 seconds, and 7230 - 2 * 3600 gives 30; nothing left at all gives
            // "0s ".
            const auto seconds =
                std::chrono::duration_cast<std::chrono::seconds>(remaining).count() - hours * 3600;
            text += std::to_string(seconds) + "s ";
        }
    }
    return text;
}

void FreeCoinsPopup::RewardCell::SetLoadingEnabled(bool enabled) {
    if (EngineObject* o = loadingSpinner.Get()) o->SetActive(enabled);
}

void FreeCoinsPopup::RewardCell::SetAvailableAtTime(TimePoint availableAt) {
    Text* label = timeRemainingLabel.Get();
    if (!label) return;
    const TimePoint now = Now();
    // Now is read afresh here, so a wait that ran out since the caller's check hides the label
    // instead of showing a negative time.
    label->Object().SetActive(availableAt >= now);
    if (availableAt < now) return;
    label->SetText(CountdownText(std::chrono::duration_cast<std::chrono::milliseconds>(availableAt - now)));
}

void FreeCoinsPopup::RewardCell::ClearAvailableAtTime() {
    if (Text* label = timeRemainingLabel.Get()) label->Object().SetActive(false);
}

void FreeCoinsPopup::RewardCell::SetTimeRemaining(TimeSpan) {
    if (Text* label = timeRemainingLabel.Get()) label->SetText("");
}

void FreeCoinsPopup::OnCreated() {
    Popup::OnCreated();
    // The handlers capture this, so their subscriptions are held in members of the popup and not
    // dropped here.
    if (Button* b = dailyReward.button.Get()) dailyClick = b->onClick.Add([this] { OnDailyReward(); });
    if (Button* b = videoReward.button.Get()) videoClick = b->onClick.Add([this] { OnVideoReward(); });
    dailyReward.SetLoadingEnabled(false);
    videoReward.SetLoadingEnabled(false);
}

void FreeCoinsPopup::Update() {
    Popup::Update();
    const double now = Engine::Current().GameTime();
    // lastUpdateTime starts at the lowest float, so the first frame always refreshes; after that
    // more than 0.2 seconds of game time must pass.
    if (now <= lastUpdateTime + updateEverySeconds) return;
    lastUpdateTime = now;
    UpdateDailyRewardRemainingTime();
    UpdateVideoRewardAvailability();
}

void FreeCoinsPopup::UpdateDailyRewardRemainingTime() {
    const auto& next = Preferences::Instance().nextDailyRewardAvailableAt;
    // No stored time means that nothing is being waited for, so the button stays usable and the
    // backend decides on the click.
    const bool waiting = next && *next > Now();
    if (waiting)
        dailyReward.SetAvailableAtTime(*next);
    else
        dailyReward.ClearAvailableAtTime();
    SetUsable(dailyReward.button.Get(), !waiting);
}

void FreeCoinsPopup::UpdateVideoRewardAvailability() {
    const auto& next = Preferences::Instance().nextVideoRewardAvailableAt;
    const bool waiting = next && *next > Now();
    if (waiting)
        videoReward.SetAvailableAtTime(*next);
    else
        videoReward.ClearAvailableAtTime();
    // The video button needs both an expired wait and an ad ready to play, so it can be dimmed
    // with no countdown beside it.
    bool usable = false;
    if (!waiting)
        if (auto ads = Services::Get<AdsService>(false)) usable = ads->IsVideoAdAvailable();
    SetUsable(videoReward.button.Get(), usable);
}

// The spinner belongs to one cell, but the canvas group covers the popup, so a running claim also
// holds back the other reward. Every path that ends a claim must call this with false, or the
// popup stays locked.
void FreeCoinsPopup::SetClaimRunning(RewardCell& cell, bool running) {
    cell.SetLoadingEnabled(running);
    if (CanvasGroup* group = Group()) group->interactable = !running;
}

void FreeCoinsPopup::OnDailyReward() {
    AccountService* accounts = Accounts();
    // Checked before the lock is set, so leaving here needs no unlocking.
    if (!accounts) return;
    SetClaimRunning(dailyReward, true);
    WeakRef<FreeCoinsPopup> self = MakeWeak(this);
    accounts->ClaimDailyReward()->ContinueWith([self](TypedAPIResponse<RewardStatus>& r) {
        OnDailyAnswer(self, r.ReadSafe(), r.GetFailureReason());
    });
}

// Static, because the message, the analytics and the saved wait are due even when the popup has
// closed; only the steps on the popup itself depend on self.
void FreeCoinsPopup::OnDailyAnswer(WeakRef<FreeCoinsPopup> self, std::shared_ptr<RewardStatus> status,
                                   const std::string& failure) {
    // A missing status is a failed request, not a refusal: the stored time is left alone and the
    // player may try again.
    if (!status) {
        View::ShowPopup<PopupView>().SetTranslatedErrorMessage(failure);
    } else if (status->didReceiveReward()) {
        View::ShowPopup<PopupView>().SetTranslatedMessage(
            "RewardSuccessMsg", {TextUtility::MakeCoinAmount(status->rewardAmount)});
        if (auto analytics = Services::Get<AnalyticsService>(false)) {
            auto constants = CurrentConstants();
            analytics->EarnCoinsFromDailyReward(constants ? constants->dailyRewardInCoins : 0);
        }
    } else {
        // A refusal carries the remaining wait. 5400 seconds become a time point an hour and a
        // half from now, and the message gets "1" and "30".
        const TimeSpan wait = std::chrono::seconds(status->timeUntilNextRewardInSeconds);
        const auto [hours, minutes] = HoursAndMinutes(wait);
        Preferences& prefs = Preferences::Instance();
        prefs.nextDailyRewardAvailableAt = Now() + std::chrono::duration_cast<TimePoint::duration>(wait);
        prefs.Save();
        EngineLog::Log("next available at " + FormatTime(*prefs.nextDailyRewardAvailableAt));
        if (FreeCoinsPopup* p = self.Get()) p->UpdateDailyRewardRemainingTime();
        View::ShowPopup<PopupView>().SetTranslatedMessage("RewardClaimed", {hours, minutes});
    }
    if (FreeCoinsPopup* p = self.Get()) p->SetClaimRunning(p->dailyReward, false);
}

void FreeCoinsPopup::OnVideoReward() {
    auto ads = Services::Get<AdsService>(false);
    if (!ads) return;
    SetClaimRunning(videoReward, true);
    WeakRef<FreeCoinsPopup> self = MakeWeak(this);
    // The lock set above spans both the ad and the claim that follows, so each early exit in this
    // callback has to release it. The account service is looked up only after the ad, when it is
    // needed.
    ads->ShowVideoAd([self](bool didReceiveReward) {
        if (!didReceiveReward) {
            if (FreeCoinsPopup* p = self.Get()) p->SetClaimRunning(p->videoReward, false);
            return;
        }
        AccountService* accounts = Accounts();
        if (!accounts) {
            if (FreeCoinsPopup* p = self.Get()) p->SetClaimRunning(p->videoReward, false);
            return;
        }
        accounts->ClaimVideoReward()->ContinueWith(
            [self](TypedAPIResponse<RewardStatus>& r) { OnVideoAnswer(self, r.isSuccess, r.ReadSafe()); });
    });
}

void FreeCoinsPopup::OnVideoAnswer(WeakRef<FreeCoinsPopup> self, bool success,
                                   std::shared_ptr<RewardStatus> status) {
    // Unlocking comes first because the branch without a status returns early and shows nothing.
    if (FreeCoinsPopup* p = self.Get()) p->SetClaimRunning(p->videoReward, false);
    TimeSpan wait{};
    std::string key;
    if (success && status && status->didReceiveReward()) {
        // After a granted reward the wait comes from the constants; only a refusal takes it from
        // the status. Without constants it is 0 minutes, so the next check finds the wait already
        // over.
        wait = std::chrono::minutes(VideoRewardWaitingMinutes());
        key = "RewardClaimed";
    } else if (!status) {
        return;
    } else {
        wait = std::chrono::seconds(status->timeUntilNextRewardInSeconds);
        key = "VideoAdNotAvailable";
    }
    Preferences& prefs = Preferences::Instance();
    prefs.nextVideoRewardAvailableAt = Now() + std::chrono::duration_cast<TimePoint::duration>(wait);
    prefs.Save();
    // Runs after the new time is stored, so the button and countdown change at once and not at the
    // next timed refresh.
    if (FreeCoinsPopup* p = self.Get()) p->UpdateVideoRewardAvailability();
    const auto [hours, minutes] = HoursAndMinutes(wait);
    View::ShowPopup<PopupView>().SetTranslatedMessage(key, {hours, minutes});
}

}  // namespace oudiro
