/*
 * Starts the client's root against recording fakes and checks what start-up and later events
 * cause. The tests drive the code by invoking events directly (log-in change, pause, quit, push
 * messages) and then read the fakes: the facade's call list, the remote settings' fetches, the
 * developer panel's rows and the open popups. Those records keep growing, so a test that counts or
 * compares clears them first or allows for what start-up already added. Fakes such as the
 * developer panel must be installed before the root starts, and frames are stepped between an
 * event and the check of its deferred effects.
 */
#include <clocale>
#include <locale>
#include <map>
#include <sstream>

#include "ClientTestSupport.h"
#include "account/AccountTypes.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/social/ZendeskService.h"
#include "debugview/DebugView.h"

namespace oudiro::clienttest {
namespace {

class StartupTest : public ClientFixture {};

// A decimal comma, as some desktop locales write numbers.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 means groups of three digits, so under this locale 1234.5 would
    // be written as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(StartupTest, ServicesStartInTheirOrderAndRegister) {
    StartRoot();
    // The whole list is compared, so a call that is added, missing or moved fails the test. A
    // change to the start-up order has to be made here as well.
    const std::vector<std::string> expected = {"DiagInitialize(1.0)",
                                               "RegisterAnalytics",
                                               "RegisterBilling",
                                               "RegisterAds",
                                               "InitializePlatformServices",
                                               "AttachBilling",
                                               "AttachAnalytics",
                                               "UsePushNotifications",
                                               "UseGallery",
                                               "AttachAds(DefaultRewardedVideo)"};
    EXPECT_EQ(facades->calls, expected);
    EXPECT_EQ(ServiceRegistry::GetService<ICloudService>(false), cloud);
    EXPECT_EQ(ServiceRegistry::GetService<FeltboxNetworkService>(false), network);
    EXPECT_EQ(cloud->requestProvider().CurrentAppVersion, "1.0");
    // The network service's scopes are made and the shell's hooks attached.
    ASSERT_NE(network->MatchmakerScope(), nullptr);
    // The start-up neither logs in nor starts the adverts.
    EXPECT_FALSE(account().isLoggedIn());
    EXPECT_TRUE(account().answers.Calls().empty());
    // A second start must add nothing to the list, hence the comparison of its size with the first
    // run's.
    root->StartUp();
    EXPECT_EQ(facades->calls.size(), expected.size());  // once
}

TEST_F(StartupTest, NumbersAreWrittenTheSameWhateverTheMachinesLocale) {
    // The locale takes ownership of the facet, which is why the bare new needs no delete. It is
    // made global before the root starts, so the start-up has something to undo.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    StartRoot();
    // A stream takes the global locale when it is constructed, so it has to be created after the
    // start to show the start-up's effect.
    std::ostringstream out;
    out << 1234.5;
    EXPECT_EQ(out.str(), "1234.5");
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
    EXPECT_EQ(TranslateUtility::TranslateFormat("N", {2.5}), "N(2.5)");
}

TEST_F(StartupTest, LogInChangeStartsRemoteSettingsWithTheAccountsAttributes) {
    StartRoot();
    struct Case {
        const char* name;
        bool guest;
        // With -1 no rank object is attached to the profile, and the attributes are expected to
        // carry rank 0.
        std::int32_t rank;  // -1: no rank information
        UserAttributes sent;
    };
    const std::vector<Case> cases = {
        // Level 1: the start-up made the shipped level table the records' own.
        {"guest without rank", true, -1, {0, 0, 1, 0}},
        {"registered with rank 4", false, 4, {1, 0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are cleared in each round, otherwise the first round's fetch and user id
        // calls would count towards the second.
        remote->fetches.clear();
        facades->calls.clear();
        account().isGuest = c.guest;
        account().answers.AnswerNow();
        auto task = account().LogIn("layla", "pw", false, nullptr);
        if (c.rank >= 0) {
            auto rank = std::make_shared<RankInfo>();
            // The rank is attached only after the log-in, so the change event is raised again by
            // hand to have the attributes read anew.
            rank->rankLevel = c.rank;
            account().currentProfile()->rankInfo(rank);
            account().OnPlayerlogInChange().Invoke(true);
        }
        Step(3);
        ASSERT_FALSE(remote->fetches.empty());
        // The last fetch is the one that counts: in the ranked case an earlier one may have gone
        // out before the rank was there.
        EXPECT_EQ(remote->fetches.back(), c.sent);
        // The log-in itself reports the user id once. The ranked case raises the event a second
        // time, which gives two.
        EXPECT_EQ(facades->Count("AnalyticsSetUserId(41)"), c.rank >= 0 ? 2u : 1u);
        account().LogOut(false);
    }
}

// The developer panel fake: counts its rows.
class CountingPanel : public IDebugPanel {
public:
    int initialized = 0;
    std::vector<std::string> rows;
    std::map<std::string, std::function<void()>> actions;
    // True for the first call alone: the counter is compared before it is raised, so 0 gives true,
    // then 1 gives false. The count also shows whether the panel was asked for at all.
    bool Initialize() override { return initialized++ == 0; }
    void AddAction(const std::string& label, const std::string&, std::function<void()> action) override {
        rows.push_back(label);
        actions[label] = std::move(action);
    }
    // Keeps the label only, so toggles count as rows but cannot be run through the actions map.
    void AddToggle(const std::string& label, std::function<bool()>, std::function<void(bool)>) override {
        rows.push_back(label);
    }
    void ToggleShow() override {}
};

TEST_F(StartupTest, ASuperUsersLogInBuildsTheDeveloperPanelOncePerRun) {
    auto panel = std::make_shared<CountingPanel>();
    // Installed before the start, so that the root finds this panel when a log-in asks for one.
    IDebugPanel::Install(panel);
    StartRoot();
    account().LogOut(false);  // no endpoint override: no panel
    account().OnPlayerlogInChange().Invoke(false);
    EXPECT_EQ(panel->initialized, 0);
    account().isSuperUser = true;
    account().answers.AnswerNow();
    account().LogIn("layla", "pw", false, nullptr);
    Step();
    ASSERT_EQ(panel->rows.size(), 8u);
    EXPECT_EQ(panel->rows.front(), "API Endpoint");
    EXPECT_EQ(panel->rows.back(), "Match Win Event");
    // A repeated log-in change must not append the rows again: 8 stay 8, not 16.
    account().OnPlayerlogInChange().Invoke(true);
    EXPECT_EQ(panel->rows.size(), 8u);
}

// The win row counts as the rating prompt counts: a guest's win is not counted; the message shows
// the stored counters either way.
TEST_F(StartupTest, TheDebugWinRowCountsOnlyAFullAccountsWin) {
    RegisterAccountTypes();
    // The win counter lives in the stored settings. Wiping them makes it start from its default of
    // 3, and the wipe at the end keeps the lowered value from later tests.
    engine.Settings().DeleteAll();
    auto panel = std::make_shared<CountingPanel>();
    IDebugPanel::Install(panel);
    Start();
    Views::ShowScene<MainMenuScene>();
    Step(2);
    account().isSuperUser = true;
    account().isGuest = true;
    account().answers.AnswerNow();
    account().LogIn("layla", "pw", false, nullptr);
    Step();
    ASSERT_TRUE(panel->actions.count("Match Win Event"));
    const auto winRow = panel->actions["Match Win Event"];
    struct Case {
        bool guest;
        int winsLeft;
    };
    // The rounds build on each other: the guest's win leaves 3, the first registered win gives 2
    // and the second gives 1. Reordering them changes the expected numbers.
    for (const Case& c : {Case{true, 3}, Case{false, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.guest ? "guest" : "registered");
        // The flag is switched on the account already logged in, so the row has to read it at each
        // press and not at the time it was built.
        account().currentAccount()->isGuest = c.guest;
        winRow();
        Step();
        EXPECT_EQ(engine.Settings().GetInt("AppRating.WinsLeft", 3), c.winsLeft);
        PopupView* p = TopPopupView();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->MessageKey(), "Disabled={0}, WinsLeft={1}, MissionRewardsLeft={2}");
        ASSERT_EQ(p->MessageArgs().size(), 3u);
        EXPECT_EQ(std::get<std::string>(p->MessageArgs()[0].Value()), "False");
        // Reading the argument as a 64-bit integer throws if it holds another type, so this checks
        // the type as well as the number.
        EXPECT_EQ(std::get<int64_t>(p->MessageArgs()[1].Value()), c.winsLeft);
    }
    engine.Settings().DeleteAll();
}

TEST_F(StartupTest, WithoutAPanelOfItsOwnTheDebugViewTakesTheRowsAndClosesOnLogOut) {
    // The debug view is a static instance, so it is reset at both ends to keep rows and visibility
    // inside this test.
    DebugView::ResetForTests();
    Start();
    Views::ShowScene<MainMenuScene>();
    Step(2);
    account().isSuperUser = true;
    account().answers.AnswerNow();
    account().LogIn("layla", "pw", false, nullptr);
    Step();
    ASSERT_NE(DebugView::Instance(), nullptr);
    EXPECT_EQ(DebugView::Instance()->cells.size(), 8u) << "every row, the win event among them";
    DebugView::Instance()->ToggleShow();
    EXPECT_TRUE(DebugView::Instance()->IsShown()) << "a super user opens it";
    account().LogOut(false);
    account().OnPlayerlogInChange().Invoke(false);
    EXPECT_FALSE(DebugView::Instance()->IsShown()) << "a log-out closes it";
    DebugView::Instance()->ToggleShow();
    EXPECT_FALSE(DebugView::Instance()->IsShown()) << "and it stays closed without a super user";
    DebugView::ResetForTests();
}

TEST_F(StartupTest, EveryLogInChangeDropsTheCachedTickets) {
    StartRoot();
    Account player;
    // The same player is asked for both times, so only the event in between can account for a
    // different object.
    const auto before = ZendeskService::GetTicketsCachedObject(&player);
    account().OnPlayerlogInChange().Invoke(false);
    const auto after = ZendeskService::GetTicketsCachedObject(&player);
    EXPECT_NE(before, after);
}

TEST_F(StartupTest, PushMessagesInFrontShowAPopupAndOnlyWebLinksGetButtons) {
    Start();
    Views::ShowScene<MainMenuScene>();
    Step(2);
    ASSERT_TRUE(facades->push);
    // The first field decides whether a popup opens at all: with false nothing is shown, whatever
    // the text.
    facades->push({false, "Hidden", ""});
    EXPECT_EQ(OpenPopupCount(), 0u);
    struct Case {
        const char* link;
        std::vector<std::string> captions;
    };
    // The link alone decides the buttons: an empty link or one with a file scheme gets just OK,
    // while https adds Cancel. Popups from earlier rounds are not closed, so each round looks at
    // the top one.
    for (const Case& c : std::vector<Case>{{"", {"OK"}},
                                           {"https://oudiro.example/news", {"OK", "Cancel"}},
                                           {"file:///etc/passwd", {"OK"}}}) {
        SCOPED_TRACE(c.link);
        facades->push({true, "Tournament <b>tonight</b>", c.link});
        Step();
        PopupView* p = TopPopupView();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ButtonCaptions(), c.captions);
        EXPECT_EQ(p->Kind(), PopupView::MessageKind::PreTranslated);
        // Markup in a pushed text must not reach the popup's message, so the bold tag has to be
        // gone.
        EXPECT_EQ(p->MessageText().find("<b>"), std::string::npos);
    }
}

TEST_F(StartupTest, PauseResumeAndQuitWriteSessionRecordsAndCloseTheLog) {
    Start();
    // Drops the start-up's calls, so the list below holds just what the three events cause: 1 on
    // pause, 2 on resume, then the close on quit.
    facades->calls.clear();
    Loomwork::LoomworkEngine::OnPause().Invoke(true);
    Loomwork::LoomworkEngine::OnPause().Invoke(false);
    Loomwork::LoomworkEngine::OnQuit().Invoke();
    EXPECT_EQ(facades->calls,
              (std::vector<std::string>{"DiagWriteSession(1)", "DiagWriteSession(2)", "DiagClose"}));
}

}  // namespace
}  // namespace oudiro::clienttest
