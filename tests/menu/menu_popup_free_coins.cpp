/*
 * Checks the popup that gives coins once a day and for watching a video. A claim runs from the
 * button press, for the video by way of the faked player's close, to the faked backend's answer,
 * and ends in a message, a stored time for the next claim, or both. That stored time in
 * Preferences drives the countdown label and keeps the button off until it has passed. A route has
 * to be set before the press whose claim it answers.
 */
#include <gtest/gtest.h>

#include "appservices/TextUtility.h"
#include "menu/FreeCoinsPopup.h"
#include "menu_popup_support.h"

namespace oudiro::menutest {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// At most two units are shown, a unit of zero is left out and parts of a second are cut off. So 2
// h 0 min 30 s gives "2h 30s ", but a day and 30 seconds gives just "1d ".
TEST(FreeCoinsCountdown, WordsTheTimeLeftWithTheTrailingBlank) {
    struct Case {
        milliseconds left;
        const char* text;
    };
    const Case cases[] = {
        {hours(27) + minutes(20), "1d 3h "},
        {hours(48), "2d "},
        {hours(2) + minutes(5) + seconds(40), "2h 5m "},
        {hours(2) + seconds(30), "2h 30s "},
        {seconds(45), "45s "},
        {minutes(1), "1m "},
        {milliseconds(59'900), "59s "},
        {hours(24) + seconds(30), "1d "},
    };
    for (const Case& c : cases) EXPECT_EQ(FreeCoinsPopup::CountdownText(c.left), c.text) << c.text;
}

class FreeCoinsTest : public MenuPopupFixture {
protected:
    FreeCoinsPopup* popup = nullptr;

    // The 100 comes back as the coins reported to analytics for the daily reward, the 30 as the
    // minutes of waiting after a video.
    FreeCoinsTest() { SetConstants(100, 30); }

    FreeCoinsPopup& Open() {
        popup = &View::ShowPopup<FreeCoinsPopup>();
        // The popup gets two steps before a test reads its labels and buttons.
        Step(2);
        return *popup;
    }
    // The click event is invoked directly and not through a pointer click, so the button is first
    // checked to be usable.
    void Press(FreeCoinsPopup::RewardCell& cell) {
        Button* b = cell.button.Get();
        ASSERT_TRUE(b->IsInteractable());
        b->onClick.Invoke();
    }
    bool Usable(FreeCoinsPopup::RewardCell& cell) { return cell.button.Get()->IsInteractable(); }
    // A hidden label gives "-", which keeps it apart from a shown label with an empty text.
    std::string Countdown(FreeCoinsPopup::RewardCell& cell) {
        Text* t = cell.timeRemainingLabel.Get();
        return t->Object().ActiveSelf() ? t->GetText() : "-";
    }
    bool Spinning(FreeCoinsPopup::RewardCell& cell) { return cell.loadingSpinner.Get()->ActiveSelf(); }
    // Whole seconds left by the popup's own clock, or -1 when no time is stored. The tests compare
    // exact values, so that clock must not run on between storing and reading.
    seconds StoredIn(const std::optional<Preferences::TimePoint>& at) {
        return at ? std::chrono::duration_cast<seconds>(*at - FreeCoinsPopup::Now()) : seconds(-1);
    }
    // Counts over the whole test and not since the last press, so the numbers expected grow from
    // claim to claim.
    std::size_t Claims(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& s : backend->SentRequests())
            if (s.url.find(path) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(FreeCoinsTest, TheFirstFrameShowsBothCountdownsAndTheyEndWithoutAnEvent) {
    Preferences::Instance().nextDailyRewardAvailableAt =
        FreeCoinsPopup::Now() + hours(2) + minutes(5) + seconds(40);
    Preferences::Instance().nextVideoRewardAvailableAt = FreeCoinsPopup::Now() + seconds(45);
    Open();
    EXPECT_EQ(Countdown(popup->dailyReward), "2h 5m ");
    EXPECT_EQ(Countdown(popup->videoReward), "45s ");
    EXPECT_FALSE(Usable(popup->dailyReward));
    EXPECT_FALSE(Usable(popup->videoReward));

    // The device clock moves on: the next refresh, within 0.2 s, frees the video.
    Advance(seconds(46));
    // The limit of 0.25 s leaves room for one refresh and little more.
    ASSERT_TRUE(StepUntil([&] { return Usable(popup->videoReward); }, 0.25));
    EXPECT_EQ(Countdown(popup->videoReward), "-");
    // 2 h 5 min 40 s less the 46 s is 2 h 4 min 54 s, and the seconds are not shown beside hours
    // and minutes.
    EXPECT_EQ(Countdown(popup->dailyReward), "2h 4m ");

    // With no video ready the free reward's button stays off.
    videos->available = false;
    // Enough steps for another refresh to notice that no video is ready.
    Step(15);
    EXPECT_FALSE(Usable(popup->videoReward));
}

TEST_F(FreeCoinsTest, AGrantedDailyRewardKeepsTheButtonAndTheRefusalStartsTheCountdown) {
    // The delay leaves a time in which the claim is under way, so the spinner and the locked popup
    // can be seen.
    backend->answers.AnswerLater(2);
    // The 150 differs from the constants' 100 on purpose: the message must show the one and
    // analytics the other.
    backend->Route(HttpMethod::Get, "claim-daily-reward", 200, R"({"status":"OK","reward_amount":150})");
    Open();
    Press(popup->dailyReward);
    EXPECT_TRUE(Spinning(popup->dailyReward));
    EXPECT_FALSE(popup->Group()->interactable);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    EXPECT_EQ(LastMessage(), "RewardSuccessMsg(" + TextUtility::MakeCoinAmount(150) + ")");
    EXPECT_EQ(analytics->events, std::vector<std::string>{"EarnCoinsFromDailyReward(100)"})
        << "the constants' amount, not the granted one";
    EXPECT_FALSE(Spinning(popup->dailyReward));
    EXPECT_TRUE(popup->Group()->interactable);
    // A grant stores no time. The button therefore stays usable, and it is the next claim that
    // brings the wait from the backend.
    EXPECT_FALSE(Preferences::Instance().nextDailyRewardAvailableAt);
    // The message has to go first, or the next wait for a message would end at once on this old
    // one.
    View::HidePopup<PopupView>();
    Step(30);
    EXPECT_TRUE(Usable(popup->dailyReward));

    backend->Route(HttpMethod::Get, "claim-daily-reward", 200,
                   R"({"status":"Claimed","time_remaining":5400})");
    Press(popup->dailyReward);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    // 5400 seconds are 1 hour and 30 minutes.
    EXPECT_EQ(LastMessage(), "RewardClaimed(1, 30)");
    EXPECT_EQ(StoredIn(Preferences::Instance().nextDailyRewardAvailableAt), seconds(5400));
    EXPECT_EQ(Countdown(popup->dailyReward), "1h 30m ");
    EXPECT_FALSE(Usable(popup->dailyReward));
    EXPECT_EQ(Claims("claim-daily-reward"), 2u);
    // The stored time lives in the preferences file.
    EXPECT_TRUE(Preferences::LoadFrom(Preferences::Path()).nextDailyRewardAvailableAt);
}

// Hours are not turned into days: 25 * 3600 seconds give 25 hours and 0 minutes, unlike the
// countdown label, which does show days.
TEST_F(FreeCoinsTest, RefusalsSplitTheWaitIntoHoursAndMinutes) {
    struct Case {
        int seconds;
        const char* message;
    };
    for (const Case& c : {Case{90 * 60, "RewardClaimed(1, 30)"}, Case{5 * 60, "RewardClaimed(0, 5)"},
                          Case{25 * 3600, "RewardClaimed(25, 0)"}}) {
        SCOPED_TRACE(c.message);
        View::HideAllPopups();
        // The wait stored by the case before would keep the button off, and Press would fail.
        Preferences::Instance().nextDailyRewardAvailableAt.reset();
        backend->Route(HttpMethod::Get, "claim-daily-reward", 200,
                       R"({"status":"Claimed","time_remaining":)" + std::to_string(c.seconds) + "}");
        Open();
        Press(popup->dailyReward);
        ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
        EXPECT_EQ(LastMessage(), c.message);
    }
}

TEST_F(FreeCoinsTest, AnUnreadableDailyAnswerShowsTheErrorAndStoresNothing) {
    // The body is a web page and not JSON, so there is no status and no waiting time to take from
    // it.
    backend->Route(HttpMethod::Get, "claim-daily-reward", 500, "<html>busy</html>");
    Open();
    Press(popup->dailyReward);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    EXPECT_EQ(LastMessage(), "Error: ServerError");
    EXPECT_FALSE(Preferences::Instance().nextDailyRewardAvailableAt);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(popup->Group()->interactable);
}

TEST_F(FreeCoinsTest, AnAnswerAfterTheCloseStillStoresAndShowsItsMessage) {
    // The answer is held back so that it comes after the Hide below.
    backend->answers.AnswerLater(5);
    backend->Route(HttpMethod::Get, "claim-daily-reward", 200,
                   R"({"status":"Claimed","time_remaining":600})");
    Open();
    Press(popup->dailyReward);
    popup->Hide();
    // Covers both the closing of the popup and the late answer. From here on the test no longer
    // touches the popup itself.
    Step(40);
    EXPECT_FALSE(View::IsPopupShown<FreeCoinsPopup>());
    EXPECT_EQ(LastMessage(), "RewardClaimed(0, 10)");
    EXPECT_EQ(StoredIn(Preferences::Instance().nextDailyRewardAvailableAt), seconds(600));
}

// The cases share one popup and follow on from each other, so each has to leave the button usable
// for the next.
TEST_F(FreeCoinsTest, TheVideoAnswers) {
    Open();
    // Closed before its reward: nothing is claimed.
    Press(popup->videoReward);
    EXPECT_TRUE(Spinning(popup->videoReward));
    // The argument says whether the reward was earned; with false the popup unlocks without asking
    // the backend.
    videos->Close(false);
    EXPECT_FALSE(Spinning(popup->videoReward));
    EXPECT_TRUE(popup->Group()->interactable);
    // A few steps pass so that a claim sent by mistake would show up in the count.
    Step(3);
    EXPECT_EQ(Claims("claim-video-reward"), 0u);
    EXPECT_EQ(LastMessage(), "none");

    // Unreadable: no message, nothing stored, the button usable again.
    backend->Route(HttpMethod::Get, "claim-video-reward", 502, "");
    Press(popup->videoReward);
    videos->Close(true);
    Step(15);
    EXPECT_EQ(Claims("claim-video-reward"), 1u);
    EXPECT_EQ(LastMessage(), "none");
    EXPECT_FALSE(Preferences::Instance().nextVideoRewardAvailableAt);
    EXPECT_TRUE(Usable(popup->videoReward));

    // Refused in a failed request whose body is a status: the backend's wait.
    backend->Route(HttpMethod::Get, "claim-video-reward", 400, R"({"status":"Wait","time_remaining":3600})");
    Press(popup->videoReward);
    videos->Close(true);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    EXPECT_EQ(LastMessage(), "VideoAdNotAvailable(1, 0)");
    // 3600 seconds is the backend's own figure, the "1, 0" of the message, and not the 30 minutes
    // of the constants.
    EXPECT_EQ(StoredIn(Preferences::Instance().nextVideoRewardAvailableAt), seconds(3600));
    EXPECT_FALSE(Usable(popup->videoReward));

    // Granted: the countdown starts at the constants' waiting minutes.
    View::HidePopup<PopupView>();
    // The hour stored by the refusal is taken away, and the steps after it let a refresh turn the
    // button on again.
    Preferences::Instance().nextVideoRewardAvailableAt.reset();
    Step(15);
    backend->Route(HttpMethod::Get, "claim-video-reward", 200, R"({"status":"OK","reward_amount":50})");
    Press(popup->videoReward);
    videos->Close(true);
    ASSERT_TRUE(StepUntil([&] { return !MessagePopups().empty(); }, 1));
    // The granted answer carries no waiting time, so the 30 minutes can come only from the
    // constants. The message tells the wait and not the 50 coins.
    EXPECT_EQ(LastMessage(), "RewardClaimed(0, 30)");
    EXPECT_EQ(StoredIn(Preferences::Instance().nextVideoRewardAvailableAt), minutes(30));
    EXPECT_EQ(Countdown(popup->videoReward), "30m ");
}

}  // namespace
}  // namespace oudiro::menutest
