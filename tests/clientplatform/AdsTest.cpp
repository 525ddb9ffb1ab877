/*
 * Runs the advert consent form and the rewarded-video path through AdsService, with a
 * PlatformAdsAdapter over a fake client that the tests script. Consent comes first: until an
 * answer is stored or the form is dismissed, the service stays uninitialised and offers no video.
 * The answer then travels from the form to the settings and on to the client's start. Video tests
 * step frames of half a second, because closes, time-outs and client events reach the callers on
 * later frames and not inside the call that caused them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "PlatformScreenTest.h"
#include "clientplatform/AdConsentForm.h"
#include "clientplatform/AdsService.h"
#include "clientplatform/FeltboxDiag.h"
#include "clientplatform/PlatformAdsAdapter.h"
#include "engine/HeadlessSession.h"
#include "engine/PlayerSettings.h"
#include "support/LogRecorder.h"

namespace oudiro {
namespace {

using testsupport::PlatformScreenTest;

// One run of the application's advert set-up: the facade over the platform adapter and a scripted
// client.
struct AdsRun {
    // Members are initialised in declaration order, so the client has to stand before the adapter
    // that is built from it. It stays reachable here so that a test can script it and read what it
    // recorded.
    std::shared_ptr<FakeRewardedVideoClient> client = std::make_shared<FakeRewardedVideoClient>();
    std::shared_ptr<PlatformAdsAdapter> adapter =
        std::make_shared<PlatformAdsAdapter>(client, "DefaultRewardedVideo");
    AdsService ads;
    AdsRun() { ads.UseAdapter(adapter); }
};

class ConsentFormTest : public PlatformScreenTest {};

// Each case plays two runs of the program: the first meets empty settings, the second meets
// whatever the first left behind. Only the back key leaves nothing stored, so the adverts start
// unpersonalised and the form comes back on the next run.
TEST_F(ConsentFormTest, FirstRunAsksOnceAndTheAnswerReachesTheAdvertClient) {
    enum class Answer { Agree, Decline, BackKey };
    struct Case {
        Answer answer;
        int stored;         // -1: nothing stored
        bool personalised;  // what the advert client was started with
        bool askedAgainNextRun;
    };
    for (Case c : {Case{Answer::Agree, 1, true, false}, Case{Answer::Decline, 0, false, false},
                   Case{Answer::BackKey, -1, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The cases share one engine, so the answer of the case before must go from memory and,
        // through Save, from the file that is read again below.
        engine.Settings().DeleteAll();
        engine.Settings().Save();
        {
            AdsRun run;
            run.ads.InitializeAdsWithConsentPrompt();
            Step();
            ASSERT_NE(OpenPopup<AdConsentForm>(), nullptr);
            EXPECT_FALSE(run.ads.isInitialized());
            run.ads.InitializeAdsWithConsentPrompt();  // the menu showing again keeps one form
            Step();
            EXPECT_EQ(Loomwork::View::popups().size(), 1u);
            if (c.answer == Answer::Agree) TapIn<AdConsentForm>("Agree");
            if (c.answer == Answer::Decline) TapIn<AdConsentForm>("Decline");
            if (c.answer == Answer::BackKey) Key(KeyCode::Escape);
            // The number of frames between the answer and the start is left open; only its arrival
            // is required.
            ASSERT_TRUE(StepUntil([&] { return run.ads.isInitialized(); }));
            EXPECT_EQ(OpenPopup<AdConsentForm>(), nullptr);
            // The default of -1 tells "nothing stored" apart from a stored 0, which is a real
            // answer (Decline).
            EXPECT_EQ(engine.Settings().GetInt(AdConsentForm::consentKey, -1), c.stored);
            // The answer must be on disk by now. If it were only in memory, a program killed at
            // this point would ask again.
            EXPECT_FALSE(engine.Settings().HasUnsavedChanges());
            // Comparing the whole list checks the count as well as the flag: the client was
            // started exactly once, although the prompt was requested twice.
            EXPECT_EQ(run.client->starts, std::vector<bool>{c.personalised});
            EXPECT_TRUE(run.adapter->isInitialized);
        }
        // A second PlayerSettings built from the same file sees only what was really written, not
        // the values the engine holds in memory.
        PlayerSettings reread(engine.Settings().File());
        EXPECT_EQ(reread.GetInt(AdConsentForm::consentKey, -1), c.stored);
        AdsRun next;
        next.ads.InitializeAdsWithConsentPrompt();
        Step();
        EXPECT_EQ(OpenPopup<AdConsentForm>() != nullptr, c.askedAgainNextRun);
        EXPECT_EQ(next.ads.isInitialized(), !c.askedAgainNextRun);
        // Only the back-key case comes here. Its second form is still open, and answering it shows
        // that the later run can start the adverts too.
        if (c.askedAgainNextRun) {
            TapIn<AdConsentForm>("Decline");
            ASSERT_TRUE(StepUntil([&] { return next.ads.isInitialized(); }));
        } else {
            // This client is new, so its single start belongs to the second run and shows that the
            // stored answer was passed on without a form.
            EXPECT_EQ(next.client->starts, std::vector<bool>{c.personalised});
        }
    }
}

// Following the link counts as no answer: nothing is stored, the form stays open, and the adverts
// wait.
TEST_F(ConsentFormTest, LearnMoreOpensThePrivacyPageAndKeepsTheForm) {
    AdsRun run;
    run.ads.InitializeAdsWithConsentPrompt();
    Step();
    TapIn<AdConsentForm>("LearnMore");
    Step();
    EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{"https://www.appodeal.com/privacy-policy"});
    EXPECT_NE(OpenPopup<AdConsentForm>(), nullptr);
    EXPECT_FALSE(AdConsentForm::HasValue());
    EXPECT_FALSE(run.ads.isInitialized());
}

TEST_F(ConsentFormTest, TheFormShowsItsTextsInBothLanguages) {
    for (const char* language : {"English", "Arabic"}) {
        LocalizationManager::SetCurrentLanguage(language);
        AdConsentForm::Show(nullptr);
        Step(2);
        AdConsentForm* form = OpenPopup<AdConsentForm>();
        ASSERT_NE(form, nullptr);
        for (const char* term :
             {"AdConsent/Title", "AdConsent/Agree", "AdConsent/Decline", "AdConsent/LearnMore"}) {
            EXPECT_TRUE(LocalizationManager::GetTermTranslation(term)) << language << " " << term;
        }
        const auto* agree = form->Object().FindChild("Agree/Text")->GetComponent<Text>();
        EXPECT_FALSE(agree->GetText().empty()) << language;
        // A label that shows its own key was never translated, and the check for empty text alone
        // would let that pass.
        EXPECT_NE(agree->GetText(), "AdConsent/Agree") << language;
        // The form has to be gone before the next language, or OpenPopup could find the old one;
        // the thirty steps give the hiding time to finish.
        form->Hide();
        Step(30);
    }
}

TEST_F(ConsentFormTest, TheFormIsRecordedInTheDiagnosticsLog) {
    // The log has to be running before the form opens, since the test looks for the record of that
    // opening.
    FeltboxDiag::Initialize("1");
    AdsRun run;
    run.ads.InitializeAdsWithConsentPrompt();
    Step();
    auto file = FeltboxDiag::GetDiagFile();
    FeltboxDiag::CloseWriter();
    ASSERT_TRUE(file);
    // The bytes are searched as plain text, so this depends only on the name being present and not
    // on the layout of the records.
    const std::string bytes(file->begin(), file->end());
    EXPECT_NE(bytes.find("AdConsentForm"), std::string::npos);
}

TEST_F(ConsentFormTest, UseAdapterLogsTheStoredConsent) {
    testsupport::LogRecorder log;
    AdConsentForm::DidConsent(true);
    AdsService ads;
    // Logging is switched on before UseAdapter because the expected line is written during that
    // call. The adverts themselves are never initialised here.
    ads.Logging = true;
    ads.UseAdapter(std::make_shared<PlatformAdsAdapter>(std::make_shared<FakeRewardedVideoClient>(), "p"));
    EXPECT_TRUE(log.Has("[Ads] Initialize ads with consent True"));
}

// Storing consent before the prompt call lets the adverts start in the constructor without a form.
// The session is declared before the run, so the engine exists before the adverts are set up and
// outlives them.
class RewardedVideoTest : public ::testing::Test {
protected:
    HeadlessSession session{0.5};
    AdsRun run;

    RewardedVideoTest() {
        AdConsentForm::DidConsent(true);
        run.ads.InitializeAdsWithConsentPrompt();
        // At half a second a frame, 10 s is 20 frames.
        run.adapter->showTimeoutSeconds = 10;
    }
    void Frames(int n) { session.engine.StepFrames(n); }
};

TEST_F(RewardedVideoTest, EachVideoReportsWhetherItRewardedOnTheFrameAfterItsClose) {
    using O = FakeRewardedVideoClient::Outcome;
    struct Case {
        O outcome;
        bool reported;
    };
    // A rewarded video first, so an early close after it shows the flag is per video.
    for (Case c : {Case{O::Rewarded, true}, Case{O::ClosedEarly, false}, Case{O::RewardAfterClose, true},
                   Case{O::ClosedEarly, false}}) {
        run.client->ScriptShow(c.outcome);
        std::vector<bool> results;
        run.ads.ShowVideoAd([&](bool rewarded) { results.push_back(rewarded); });
        Frames(1);  // the platform closes the video
        EXPECT_TRUE(results.empty());
        Frames(1);  // the close is handled a frame later
        EXPECT_EQ(results, std::vector<bool>{c.reported}) << static_cast<int>(c.outcome);
        // Extra frames show that nothing reports the same video twice, such as a reward that comes
        // after the close.
        Frames(3);
        EXPECT_EQ(results.size(), 1u);
    }
    EXPECT_EQ(run.client->shows, std::vector<std::string>(4, "DefaultRewardedVideo"));
}

TEST_F(RewardedVideoTest, AVideoThatNeverClosesFailsAfterTheTimeOut) {
    run.client->ScriptShow(FakeRewardedVideoClient::Outcome::NeverCloses);
    std::vector<bool> results;
    run.ads.ShowVideoAd([&](bool rewarded) { results.push_back(rewarded); });
    Frames(18);  // 9 s
    EXPECT_TRUE(results.empty());
    // Now 22 frames, or 11 s, have passed, which is beyond the 10 s limit.
    Frames(4);
    EXPECT_EQ(results, std::vector<bool>{false});
    run.client->CloseNow();  // a close long after calls nobody
    Frames(3);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RewardedVideoTest, ASecondShowReplacesTheFirstCallerAndNoCallbackIsFine) {
    run.client->ScriptShow(FakeRewardedVideoClient::Outcome::NeverCloses);
    int firstCalls = 0;
    std::vector<bool> second;
    run.ads.ShowVideoAd([&](bool) { ++firstCalls; });
    run.ads.ShowVideoAd([&](bool rewarded) { second.push_back(rewarded); });
    // Thirty frames are 15 s, long enough for the first show's time-out to pass as well. The
    // second caller must still get one result, its own true, and no stray false.
    Frames(30);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(second, std::vector<bool>{true});
    run.ads.ShowVideoAd(nullptr);
    Frames(30);
    EXPECT_EQ(run.client->shows.size(), 3u);
}

TEST_F(RewardedVideoTest, AvailabilityAndRevenueArriveOnTheFollowingFrames) {
    int loaded = 0;
    auto sub = run.ads.AddOnAdLoaded([&] { ++loaded; });
    std::vector<double> revenue;
    run.adapter->OnAdRevenueReceived.Add([&](double r) { revenue.push_back(r); });
    // The query sees the video at once, while listeners hear of it two frames later: one for the
    // client's event and one for handling it.
    run.client->MakeAvailable();
    EXPECT_TRUE(run.ads.IsVideoAdAvailable());
    Frames(1);  // the platform's event
    EXPECT_EQ(loaded, 0);
    Frames(1);
    EXPECT_EQ(loaded, 1);
    run.client->revenue = 0.012;
    run.ads.ShowVideoAd(nullptr);
    Frames(4);
    EXPECT_EQ(revenue, std::vector<double>{0.012});
}

// The client has a video ready, but the service answers no until it is initialised. With no
// adapter at all, a subscription comes back inactive and a show never calls its callback.
TEST(RewardedVideoBeforeInitTest, NothingIsAvailableBeforeInitialisation) {
    HeadlessSession session{0.5};
    AdsRun run;
    run.client->MakeAvailable();
    EXPECT_FALSE(run.ads.IsVideoAdAvailable());
    AdsService bare;
    EXPECT_FALSE(bare.IsVideoAdAvailable());
    EXPECT_FALSE(bare.AddOnAdLoaded([] {}).IsActive());
    bare.ShowVideoAd([](bool) { FAIL(); });
}

// Initialisation succeeds even where no video can be shown. A show then reports false, so a caller
// waiting for a result is released, unlike on a service without an adapter.
TEST(UnsupportedVideoTest, TheDesktopReportsNoVideoAndAFailedShow) {
    HeadlessSession session{0.5};
    AdConsentForm::DidConsent(false);
    AdsService ads;
    ads.UseAdapter(std::make_shared<PlatformAdsAdapter>(std::make_shared<UnsupportedRewardedVideoClient>(),
                                                        "DefaultRewardedVideo"));
    ads.InitializeAdsWithConsentPrompt();
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_FALSE(ads.IsVideoAdAvailable());
    std::vector<bool> results;
    ads.ShowVideoAd([&](bool rewarded) { results.push_back(rewarded); });
    session.engine.StepFrames(4);
    EXPECT_EQ(results, std::vector<bool>{false});
}

}  // namespace
}  // namespace oudiro
