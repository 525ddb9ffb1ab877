/*
 * Tests the venues page from its plain rules up to the whole menu. VenuePageRules sorts the
 * venues, derives the score tabs, picks the active venue and checks a tap; the page turns those
 * answers into score cells, pooled panels and special venue cells. Tests put a venue collection
 * into the cloud service's cache and set the player's level and balance before they open the page,
 * because it reads both while it is being built. Special venues also depend on the server clock,
 * which the fixture sets back afterwards.
 */
#include <gtest/gtest.h>

#include "../social/SocialTestSupport.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/NetworkTime.h"
#include "client/ClientApplication.h"
#include "cloud/economy/VenueService.h"
#include "cloud/records/RecordSupport.h"
#include "engine/RectTransform.h"
#include "engine/assets/TypeRegistry.h"
#include "progression/LeaderboardPopup.h"
#include "runtime/ILocalizationPackage.h"
#include "runtime/TranslateUtility.h"
#include "store/ShellStoreEnvironment.h"
#include "store/ShopScreens.h"
#include "store/StoreEnvironment.h"
#include "support/LogRecorder.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/SpecialVenueCell.h"
#include "tabmenu/TabFriendlyMatchPopup.h"
#include "tabmenu/VenuesView.h"
#include "trixeconomy/TrixVenue.h"
#include "views/LoomworkEngine.h"

namespace oudiro::socialtest {
namespace {

// A venue of any score limit and seat count; the game's own venues have one of each.
class TestVenue : public TrixVenue {
public:
    int score = 101;
    int seats = 4;
    int32_t ScoreLimit() const override { return score; }
    int32_t MaxPlayers() const override { return seats; }
};

// The id is not stored in a field of its own: it is written into the url, and the tests read it
// back through id(), so /venue/3/ gives 3. A ranked venue is one without invitations, which is why
// inviteEnabled is the opposite of ranked.
std::shared_ptr<TestVenue> MakeVenue(int id, bool ranked, int score, int level, int coins = 100, int gems = 0,
                                     int seats = 4) {
    auto v = std::make_shared<TestVenue>();
    v->data.url = "http://backend.test/api/trix/venue/" + std::to_string(id) + "/";
    v->data.text_en = "Venue " + std::to_string(id);
    v->data.inviteEnabled = !ranked;
    v->data.levelRequired = level;
    v->data.costInCoins = coins;
    v->data.costInGems = gems;
    v->score = score;
    v->seats = seats;
    return v;
}

// The list shares the venues but has an order of its own, so sorting it leaves the vector passed
// in as it was.
VenueList AsList(const std::vector<std::shared_ptr<TestVenue>>& venues) {
    return {venues.begin(), venues.end()};
}

std::vector<int> Ids(const VenueList& venues) {
    std::vector<int> ids;
    // A null entry shows up as -1 and does not stop the listing.
    for (const auto& v : venues) ids.push_back(v ? v->id() : -1);
    return ids;
}

// Venues 1 and 2 share the limit 101 and give one tab. The flag chooses the kind of venue: false
// looks at ranked ones only, so 201 is absent from the first list and alone in the second.
TEST(VenuePageRulesTest, OneScoreTabPerLimitOfTheShownVenues) {
    auto venues = AsList({MakeVenue(1, true, 101, 1), MakeVenue(2, true, 101, 2), MakeVenue(3, true, 151, 1),
                          MakeVenue(4, false, 201, 1)});
    VenuePageRules::Sort(venues);
    EXPECT_EQ(VenuePageRules::ScoreTabs(venues, false), (std::vector<int>{101, 151}));
    EXPECT_EQ(VenuePageRules::ScoreTabs(venues, true), (std::vector<int>{201}));
}

// Score 151 puts venue 1 last although it is the cheapest. Among the 101s, level 1 puts venue 4
// first although it costs 900, and the two of level 5 are ordered by cost, 100 before 500.
TEST(VenuePageRulesTest, TheOrderIsScoreThenLevelThenCost) {
    auto venues = AsList({MakeVenue(1, true, 151, 1, 10), MakeVenue(2, true, 101, 5, 500),
                          MakeVenue(3, true, 101, 5, 100), MakeVenue(4, true, 101, 1, 900)});
    VenuePageRules::Sort(venues);
    EXPECT_EQ(Ids(venues), (std::vector<int>{4, 3, 2, 1}));
}

TEST(VenuePageRulesTest, TheActiveVenue) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<TestVenue>> venues;
        bool friendly;
        int level;
        int expected;  // -1: none
    };
    // In the first row the player's level is 7, so venue 4 with level 10 is locked. Venues 2 and 3
    // tie at level 5, and the price of 500 decides for venue 3. In the third row nothing is
    // unlocked at level 1; venues 2 and 3 tie at level 3, and the earlier one wins.
    const std::vector<Case> cases = {
        {"highest unlocked level, then the costlier",
         {MakeVenue(1, true, 101, 1, 100), MakeVenue(2, true, 101, 5, 100), MakeVenue(3, true, 101, 5, 500),
          MakeVenue(4, true, 101, 10, 100)},
         false,
         7,
         3},
        {"a full tie keeps the earlier",
         {MakeVenue(1, true, 101, 5, 100), MakeVenue(2, true, 101, 5, 100)},
         false,
         7,
         1},
        {"none unlocked: the lowest locked, the earlier on ties",
         {MakeVenue(1, true, 101, 5), MakeVenue(2, true, 151, 3), MakeVenue(3, true, 101, 3)},
         false,
         1,
         2},
        {"the friendly page judges only unranked venues",
         {MakeVenue(1, true, 101, 1, 900), MakeVenue(2, false, 101, 1, 50)},
         true,
         7,
         2},
        {"none shown", {MakeVenue(1, true, 101, 1)}, true, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto active = VenuePageRules::ActiveVenue(AsList(c.venues), c.friendly, c.level);
        EXPECT_EQ(active ? active->id() : -1, c.expected);
    }
}

TEST(VenuePageRulesTest, TheTapChecksTheConnectionThenCoinsThenGems) {
    auto venue = MakeVenue(1, true, 101, 1, 100, 5);
    using C = VenuePageRules::TapCheck;
    struct Case {
        bool connected;
        int coins, gems;
        C expected;
    };
    // Each row fails the check it names, and the first two would fail later ones too, so they also
    // fix the order: with 99 coins and no gems the coins are reported. Having exactly the price,
    // 100 coins and 5 gems, is enough.
    for (const Case& c : std::vector<Case>{{false, 0, 0, C::NoInternet},
                                           {true, 99, 0, C::InsufficientCoins},
                                           {true, 100, 4, C::InsufficientGems},
                                           {true, 100, 5, C::Go}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.gems) + " gems");
        EXPECT_EQ(VenuePageRules::CheckTap(*venue, c.connected, c.coins, c.gems), c.expected);
    }
}

// Common ground for the page tests. The usual order is Player, then Connect where a match is to be
// started, then SetVenues, then Open.
class VenuesPageTest : public SocialFixture {
protected:
    VenuesPageTest() { RegisterAllScreenTypes(); }
    // The server clock is global and some tests shift it by hours, so it is set back to the
    // device's time for whatever runs next.
    ~VenuesPageTest() override { NetworkTime::SetServerTime(DateTime::UtcNow()); }

    // Replaces both venue lists at once. It must run before Open, and the collection stays in a
    // member so that a test can look at it again after the page has sorted it.
    void SetVenues(std::vector<std::shared_ptr<TestVenue>> standard,
                   std::vector<std::shared_ptr<TestVenue>> special = {}) {
        collection = std::make_shared<VenueCollection<TrixVenue>>();
        collection->StandardVenues.assign(standard.begin(), standard.end());
        collection->SpecialVenues.assign(special.begin(), special.end());
        // The cast reaches the concrete service, which has the cache object. If it fails, ASSERT
        // leaves only this helper, and the calling test goes on.
        auto* service = dynamic_cast<VenueService<TrixVenue>*>(cloud->Venues());
        ASSERT_NE(service, nullptr);
        service->VenueCollectionObject().SetCachedObject(collection, false);
    }
    // The default balance covers the prices in tests that are not about money.
    void Player(int level, int coins = 5000, int gems = 50) {
        // The stored level stands, not one of the level table.
        RecordConfigs::LevelConfig = nullptr;
        // The login comes first because it provides the account whose current profile is changed
        // below.
        LogIn();
        auto profile = account().currentProfile();
        profile->balance = std::make_shared<Balance>();
        profile->balance->coins = coins;
        profile->balance->gems = gems;
        profile->storedLevel(level);
    }
    // Makes the connection that a tap on Play checks for. It needs the account that Player logs
    // in, so Player has to run before it.
    void Connect() {
        // The scope action and the immediate answers are set before connecting, as the connection
        // attempt already depends on them. The scope then becomes active without an action of its
        // own, and three steps are enough.
        matchmaker().EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
        network->answers.AnswerNow();
        network->ConnectToMatchmaker(account().currentAccount(), HostAddress("play.test", 7777), "1.0");
        Step(3);
        ASSERT_TRUE(network->IsConnected());
        ASSERT_TRUE(matchmaker().IsActive());
    }
    VenuesView& Open(bool friendly) {
        engine.Templates().Reports().clear();
        EngineObject* o =
            engine.Templates().Instantiate("ui/tabmenu/VenuesView.json", &Views::currentScene()->Object());
        if (!o) throw std::runtime_error("no venues page template");
        EXPECT_TRUE(engine.Templates().Reports().empty());
        auto* page = o->GetComponent<VenuesView>();
        // The kind of page has to be chosen before Show. The steps afterwards give the page time
        // to finish opening, so that callers can read its panels at once.
        page->InitializeVenues(friendly);
        page->Show();
        Step(30);
        return *page;
    }
    // Gives the ids in panel order, so a comparison checks the sorting along with the selection.
    static std::vector<int> PanelIds(const VenuesView& page) {
        std::vector<int> ids;
        for (IVenuePanel* p : page.ActivePanels()) ids.push_back(p->venue()->id());
        return ids;
    }
    // Uses the name under which the type is registered for templates. That tells ranked from
    // friendly panels, and a type that is not registered gives "?".
    static std::string TypeOf(const Component& c) {
        const TypeInfo* t = TypeRegistry::Instance().RuntimeTypeOf(c);
        return t ? t->fullName : "?";
    }
    // The interface knows nothing of engine objects, so the cast goes across to the component side
    // of the same object. The panel must be a Component, since the result is dereferenced at once.
    static Component& AsComponent(IVenuePanel& p) { return *dynamic_cast<Component*>(&p); }
    // Calls the button's handler directly, without a touch, so the panel's place on the screen
    // does not matter. A panel that is not a VenuePanel fails the assertion.
    void TapPlay(IVenuePanel& panel) {
        auto* vp = dynamic_cast<VenuePanel*>(&panel);
        ASSERT_NE(vp, nullptr);
        vp->findMatchButton->onClick.Invoke();
        Step();
    }

    // The same object the venue service hands out, so changes the page makes to it can be seen
    // here.
    std::shared_ptr<VenueCollection<TrixVenue>> collection;
};

// At level 7 venue 4 is locked, and venue 3 is active: the highest unlocked level is 5 and 500 is
// the higher price there. Its score limit of 101 selects the first tab, which lists venues 1 to 4.
// The unranked venue 8 gets no tab here.
TEST_F(VenuesPageTest, ALevelSevenPlayerSeesTheActiveVenuesTabWithTheLevelTenVenueLocked) {
    Player(7);
    SetVenues({MakeVenue(9, true, 151, 1), MakeVenue(4, true, 101, 10), MakeVenue(3, true, 101, 5, 500),
               MakeVenue(2, true, 101, 5, 100), MakeVenue(1, true, 101, 1), MakeVenue(8, false, 201, 1)});
    VenuesView& page = Open(false);

    // The collection's own array is sorted: other screens read it in this order afterwards.
    std::vector<int> stored;
    for (const auto& v : collection->StandardVenues) stored.push_back(v->id());
    // Sorting does not filter: the unranked venue 8 stays in the collection and comes last because
    // of its limit of 201.
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 4, 9, 8}));

    const auto tabs = page.ScoreCells();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->score(), 101);
    EXPECT_EQ(tabs[0]->scoreLabel->GetText(), "101");
    EXPECT_EQ(tabs[1]->score(), 151);
    EXPECT_EQ(page.selectedScoreCell(), tabs[0]) << "the tab of the level-5 venue costing 500";
    EXPECT_TRUE(tabs[0]->toggle->IsOn());
    EXPECT_FALSE(tabs[1]->toggle->IsOn());

    ASSERT_EQ(PanelIds(page), (std::vector<int>{1, 2, 3, 4}));
    const auto& panels = page.ActivePanels();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TypeOf(AsComponent(*panels[i])), "TabMenu.RankedVenuePanel") << i;
    auto* locked = dynamic_cast<LockedVenuePanel*>(panels[3]);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->levelValue->GetText(), "10");
    EXPECT_EQ(locked->venueNameLabel->GetText(), "Classic") << "the style's term, the game's venue name";
    // The order in the hierarchy must match the list too, since a locked panel and the ranked ones
    // come from different templates.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(AsComponent(*panels[i]).Object().GetSiblingIndex(), i);
    auto* ranked = dynamic_cast<VenuePanel*>(panels[2]);
    EXPECT_NE(ranked->costLabel->GetText().find("500"), std::string::npos);
}

TEST_F(VenuesPageTest, ScoreTabsRebuildThePanelsFromThePoolsButTheSelectedTabDoesNot) {
    Player(7);
    SetVenues({MakeVenue(1, true, 101, 1), MakeVenue(2, true, 101, 2), MakeVenue(3, true, 151, 1)});
    VenuesView& page = Open(false);
    const auto tabs = page.ScoreCells();
    ASSERT_EQ(tabs.size(), 2u);
    ASSERT_EQ(PanelIds(page), (std::vector<int>{1, 2}));
    auto* first = dynamic_cast<VenuePanel*>(page.ActivePanels()[0]);
    // A marker text: any rebuild would write the venue's name over it, so its survival proves that
    // the panel was not filled again.
    first->venueNameLabel->SetText("untouched");

    tabs[0]->toggle->SetIsOn(true);
    Step();
    EXPECT_EQ(first->venueNameLabel->GetText(), "untouched") << "the selected tab does not rebuild";

    TapAt(CentreOf(tabs[1]->Object()));
    Step(15);
    EXPECT_EQ(page.selectedScoreCell(), tabs[1]);
    ASSERT_EQ(PanelIds(page), (std::vector<int>{3}));
    EXPECT_FALSE(tabs[0]->toggle->IsOn());
    // Two panels were made for the first tab and one is needed now. The first is taken again, and
    // the second remains as an inactive child, which is why the count below includes inactive
    // objects.
    EXPECT_EQ(page.ActivePanels()[0], static_cast<IVenuePanel*>(first)) << "the pooled panel is reused";
    EXPECT_TRUE(first->Object().ActiveSelf());
    std::size_t hidden = 0;
    for (auto* p : page.Object().GetComponentsInChildren<RankedVenuePanel>(true))
        if (!p->Object().ActiveSelf()) ++hidden;
    EXPECT_EQ(hidden, 1u) << "the other panel waits in its pool";
    EXPECT_NEAR(tabs[1]->targetGraphic->color.b, tabs[1]->onColor.b, 1e-3) << "tinted on over 0.2 s";
}

// Levels 5, 3 and 4 are all above the player's level 1, so the lowest, venue 2 with level 3,
// decides the tab. That is the tab for 151, although 101 comes first.
TEST_F(VenuesPageTest, ALevelOnePlayerBelowEveryVenueGetsTheLowestLevelsTabAllLocked) {
    Player(1);
    SetVenues({MakeVenue(1, true, 101, 5), MakeVenue(2, true, 151, 3), MakeVenue(3, true, 151, 4)});
    VenuesView& page = Open(false);
    ASSERT_NE(page.selectedScoreCell(), nullptr);
    EXPECT_EQ(page.selectedScoreCell()->score(), 151);
    ASSERT_EQ(PanelIds(page), (std::vector<int>{2, 3}));
    for (IVenuePanel* p : page.ActivePanels()) EXPECT_NE(dynamic_cast<LockedVenuePanel*>(p), nullptr);
}

TEST_F(VenuesPageTest, TheFriendlyPageListsUnrankedVenuesAndOpensTheLobbyAsLeaderOnTeamOne) {
    Player(7);
    Connect();
    SetVenues({MakeVenue(1, true, 101, 1), MakeVenue(2, false, 201, 1), MakeVenue(3, false, 201, 2)});
    VenuesView& page = Open(true);
    ASSERT_EQ(page.ScoreCells().size(), 1u);
    ASSERT_EQ(PanelIds(page), (std::vector<int>{2, 3}));
    for (IVenuePanel* p : page.ActivePanels())
        EXPECT_EQ(TypeOf(AsComponent(*p)), "TabMenu.FriendlyVenuePanel");
    // The second panel belongs to venue 3, so the lobby's venue id shows that the tapped panel was
    // used and not simply the first.
    TapPlay(*page.ActivePanels()[1]);
    EXPECT_FALSE(matchmaker().LastMatchmakingVenueID.has_value()) << "no matchmaking from the friendly page";
    ASSERT_FALSE(View::popups().empty());
    auto* lobby = dynamic_cast<TabFriendlyMatchPopup*>(View::popups().back());
    ASSERT_NE(lobby, nullptr) << TypeOf(*View::popups().back());
    EXPECT_EQ(lobby->venueID(), 3);
    EXPECT_TRUE(lobby->isGroupLeader());
    EXPECT_EQ(lobby->teamPreference(), TeamPreference::Team1);
}

// The player has 100 coins and 4 gems. Venue 1 costs exactly 100 coins, venue 2 needs 5 gems, and
// venue 3 needs 101 coins and 50 gems, so that it lacks both and must report the coins.
TEST_F(VenuesPageTest, ATapOnAMultiplayerVenueChecksThenMatchmakes) {
    Player(7, 100, 4);
    SetVenues({MakeVenue(1, true, 101, 1, 100, 0), MakeVenue(2, true, 101, 2, 100, 5),
               MakeVenue(3, true, 101, 3, 101, 50)});
    VenuesView& page = Open(false);
    ASSERT_EQ(PanelIds(page), (std::vector<int>{1, 2, 3}));

    // Venue 1 is affordable, so the missing connection is the only thing that can stop this tap.
    TapPlay(*page.ActivePanels()[0]);
    PopupView* popup = TopPopupView();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MessageKey(), "NoInternet") << "not connected";
    EXPECT_FALSE(matchmaker().LastMatchmakingVenueID.has_value());
    View::HideAllPopups();
    Step(30);

    Connect();
    struct Case {
        int panel;
        const char* message;
    };
    // The numbers are panel positions, not venue ids: position 2 is venue 3 and position 1 is
    // venue 2.
    for (const Case& c : std::vector<Case>{{2, "InsufficientCoins"}, {1, "InsufficientGems"}}) {
        SCOPED_TRACE(c.message);
        TapPlay(*page.ActivePanels()[static_cast<std::size_t>(c.panel)]);
        popup = TopPopupView();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->HeaderKey().value_or(""), "Store");
        EXPECT_EQ(popup->MessageKey(), c.message);
        EXPECT_EQ(popup->ButtonCaptions(), (std::vector<std::string>{"OpenStore", "Cancel"}));
        EXPECT_FALSE(matchmaker().LastMatchmakingVenueID.has_value());
        Click(*popup, "Cancel");
        Step(30);
        EXPECT_EQ(TopPopupView(), nullptr);
    }

    // The same panel that was refused without a connection now starts the search, on the page that
    // has stayed open throughout.
    TapPlay(*page.ActivePanels()[0]);
    EXPECT_EQ(matchmaker().LastMatchmakingVenueID, 1);
}

TEST_F(VenuesPageTest, MatchmakingFailuresAreShownByNameWhileThePageIsActive) {
    Player(7);
    Connect();
    SetVenues({MakeVenue(1, true, 101, 1)});
    VenuesView& page = Open(false);
    // An empty key means that no popup may appear, as for success and cancelling. The other keys
    // are built from the name of the result.
    const std::vector<std::pair<MatchmakingResult, std::string>> cases = {
        {MatchmakingResult::Success, ""},
        {MatchmakingResult::Canceled, ""},
        {MatchmakingResult::TeamIsFull, "OneTime/MatchmakingResult.TeamIsFull"},
        {MatchmakingResult::VenueDoesNotExist, "OneTime/MatchmakingResult.VenueDoesNotExist"},
        {MatchmakingResult::UnknownError, "OneTime/MatchmakingResult.UnknownError"},
    };
    for (const auto& [result, key] : cases) {
        SCOPED_TRACE(key);
        // The previous row's popup has to be gone before the next result arrives, or a row that
        // expects none would find it.
        View::HideAllPopups();
        Step(30);
        page.OnMatchmakingResultReceived(result);
        Step();
        PopupView* popup = TopPopupView();
        if (key.empty()) {
            EXPECT_EQ(popup, nullptr);
        } else {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->MessageKey(), key);
        }
    }
    // Through the scope's own event too, only while the page is enabled.
    View::HideAllPopups();
    Step(30);
    matchmaker().OnMatchmakingResultReceived.Invoke(MatchmakingResult::AlreadyMatchmaking);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "OneTime/MatchmakingResult.AlreadyMatchmaking");
    View::HideAllPopups();
    Step(30);
    // The page is still alive and is then only switched off. The silence that follows therefore
    // comes from its being disabled, not from its being destroyed.
    ASSERT_TRUE(page.Watch().IsAlive());
    page.Object().SetActive(false);
    matchmaker().OnMatchmakingResultReceived.Invoke(MatchmakingResult::TeamIsFull);
    EXPECT_EQ(TopPopupView(), nullptr);
}

TEST_F(VenuesPageTest, SixSeatsShowTheThirdIndicatorEntryAndThreeSeatsOnlyWarn) {
    Player(7);
    SetVenues({MakeVenue(1, true, 101, 1, 100, 0, 6), MakeVenue(2, true, 101, 2, 100, 0, 3)});
    // The recorder must exist before the page opens, because the warning is written while the
    // panels are filled.
    testsupport::LogRecorder log;
    VenuesView& page = Open(false);
    ASSERT_EQ(PanelIds(page), (std::vector<int>{1, 2}));
    auto* six = dynamic_cast<VenuePanel*>(page.ActivePanels()[0])->maxPlayersIndicator.Get();
    auto* three = dynamic_cast<VenuePanel*>(page.ActivePanels()[1])->maxPlayersIndicator.Get();
    EXPECT_EQ(six->label->GetText(), "TabMenu/Seats6");
    // Six seats use the entry at index 2. Three seats have no entry, so that label is not written
    // and the page opens all the same.
    EXPECT_EQ(six->image->sprite, six->contentSource.at(2).sprite);
    EXPECT_EQ(three->label->GetText(), "") << "left as it was";
    EXPECT_TRUE(log.Has("No seat indicator for 3 seats"));
}

TEST_F(VenuesPageTest, ShownItReportsItsNameAndTheBackKeyHidesIt) {
    Player(7);
    SetVenues({MakeVenue(1, false, 101, 1)});
    VenuesView& page = Open(true);
    EXPECT_EQ(page.AnalyticsName(), "Play - Friendly");
    const auto& stack = Loomwork::MobileDeviceShortcuts::onBackStack();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back().target, &page);
    // Hiding ends in the page's destruction, so the reference must not be used after the key
    // press; the watch can still answer.
    const LivenessWatch watch = page.Watch();
    Key(KeyCode::Escape);
    Step(60);
    EXPECT_FALSE(watch.IsAlive());
}

// ---- special venues

std::shared_ptr<TestVenue> Special(int id, TimeSpan fromNow, TimeSpan length) {
    auto v = MakeVenue(id, true, 151, 1, 200);
    v->data.isSpecialVenue = true;
    // Both times are counted from the server clock at this moment, so a test that shifts the clock
    // has to do so before calling this. The length runs from the opening: -6 h with a length of 5
    // h is a venue that ended an hour ago.
    const DateTime now = NetworkTime::ServerTime();
    v->data.specialFrom = AddTime(now, fromNow);
    v->data.specialTo = AddTime(v->data.specialFrom, length);
    v->data.specialPrizeFirst = 1000;
    v->data.specialPrizeSecond = 500;
    v->data.specialPrizeThird = 250;
    return v;
}

// Knows one term: the end text a venue may name.
class OneTermPackage final : public ILocalizationPackage {
public:
    // The package is global. The earlier one is remembered in the initializer, before this one
    // takes its place, and the destructor puts it back.
    OneTermPackage() : previous(TranslateUtility::LocalizationPackage()) {
        TranslateUtility::SetLocalizationPackage(this);
    }
    ~OneTermPackage() override { TranslateUtility::SetLocalizationPackage(previous); }
    std::optional<std::string> GetTermTranslation(std::string_view term, bool) const override {
        if (term == "Venue/Ended50") return std::string("Won by the Falcons");
        // Any other term has no translation, which is what sends an unknown text to the default
        // end message.
        return {};
    }
    bool IsRight2Left() const override { return false; }

private:
    const ILocalizationPackage* previous;
};

// Adds shortcuts for special venue cells to the page fixture; these cells take their state from
// the server clock.
class SpecialVenueTest : public VenuesPageTest {
protected:
    // Throws when there is not exactly one cell, so that a test cannot go on with the wrong one.
    SpecialVenueCell& OnlyCell(VenuesView& page) {
        auto cells = page.SpecialCells();
        if (cells.size() != 1) throw std::runtime_error("expected one special venue cell");
        return *cells[0];
    }
    // A null root counts as not shown, so the positive checks also prove that the root exists.
    static bool Shows(EngineObject* root) { return root && root->ActiveSelf(); }
};

TEST_F(SpecialVenueTest, AVenueOpeningInAnHourCountsDownInDigitsAndOpensOnItsOwn) {
    Player(7);
    // The server's clock runs two hours behind the device's: the cell reads the server's.
    NetworkTime::SetServerTime(AddTime(DateTime::UtcNow(), -std::chrono::hours(2)));
    SetVenues({MakeVenue(1, true, 101, 1)}, {Special(50, std::chrono::hours(1), std::chrono::hours(5)),
                                             Special(51, std::chrono::seconds(2), std::chrono::hours(5))});
    VenuesView& page = Open(false);
    auto cells = page.SpecialCells();
    // The cells stand in the order in which the special venues were given, so the first is the one
    // that opens in an hour.
    ASSERT_EQ(cells.size(), 2u);
    SpecialVenueCell& hour = *cells[0];
    EXPECT_EQ(hour.VenueState(), SpecialVenueState::Waiting);
    EXPECT_TRUE(Shows(hour.WaitingStateRoot()));
    EXPECT_FALSE(Shows(hour.RunningStateRoot()));
    EXPECT_FALSE(Shows(hour.EndedStateRoot()));
    EXPECT_TRUE(hour.CountdownRunning());
    const std::string label = hour.waitingStatePanel.timeCounterLabel->GetText();
    // Opening the page takes a little time, so the label has normally dropped below the hour; the
    // full hour is accepted in case no whole second has passed.
    EXPECT_TRUE(label.rfind("00:59:", 0) == 0 || label.rfind("01:00:00", 0) == 0) << label;
    EXPECT_NE(hour.waitingStatePanel.coinRewardLabel->GetText().find("1000"), std::string::npos)
        << "the first prize while waiting";

    SpecialVenueCell& soon = *cells[1];
    ASSERT_EQ(soon.VenueState(), SpecialVenueState::Waiting);
    // This venue opens two seconds after it was made. Nothing but frames passes here, so the
    // change to Running must come from the cell's own countdown.
    ASSERT_TRUE(StepUntil([&] { return soon.VenueState() == SpecialVenueState::Running; }, 5));
    EXPECT_TRUE(Shows(soon.RunningStateRoot()));
    EXPECT_FALSE(Shows(soon.WaitingStateRoot()));
    EXPECT_EQ(soon.prizesLabels[0]->GetText(), "1000");
    EXPECT_EQ(soon.prizesLabels[1]->GetText(), "500");
    EXPECT_EQ(soon.prizesLabels[2]->GetText(), "250");
    EXPECT_EQ(soon.scoreLimit->GetText(), "151");
    const std::string ends = soon.runningStatePanel.timeCounterLabel->GetText();
    // The countdown ran on the frame clock, the server's clock only on the real one: about 5 hours.
    EXPECT_TRUE(ends.rfind("04:59:", 0) == 0 || ends.rfind("05:00:0", 0) == 0) << ends;
}

TEST_F(SpecialVenueTest, ThreeDaysAwayIsWrittenOnceInWords) {
    Player(7);
    // The five extra minutes keep the distance above 72 hours while the page opens.
    SetVenues({}, {Special(50, std::chrono::hours(72) + std::chrono::minutes(5), std::chrono::hours(5))});
    VenuesView& page = Open(false);
    SpecialVenueCell& cell = OnlyCell(page);
    EXPECT_EQ(cell.VenueState(), SpecialVenueState::Waiting);
    // At this distance no countdown runs, so the text is written once and must still be the same
    // after 120 steps. A colon would mean digits instead of words.
    EXPECT_FALSE(cell.CountdownRunning());
    const std::string words = cell.waitingStatePanel.timeCounterLabel->GetText();
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(words.find(':'), std::string::npos) << words;
    Step(120);
    EXPECT_EQ(cell.waitingStatePanel.timeCounterLabel->GetText(), words);
}

TEST_F(SpecialVenueTest, PausedTheCountdownStopsAndResumedTheStateComesFromTheServerClock) {
    Player(7);
    SetVenues({}, {Special(50, std::chrono::hours(1), std::chrono::hours(5))});
    VenuesView& page = Open(false);
    SpecialVenueCell& cell = OnlyCell(page);
    ASSERT_TRUE(cell.CountdownRunning());
    Loomwork::LoomworkEngine::OnPause().Invoke(true);
    EXPECT_FALSE(cell.CountdownRunning());
    // While away the venue opened: the server's clock moved on two hours.
    NetworkTime::SetServerTime(AddTime(NetworkTime::ServerTime(), std::chrono::hours(2)));
    // The venue was to open in one hour and the clock has moved by two, so on return it is one
    // hour into its five. The remaining time counted before the pause would still have said
    // Waiting.
    Loomwork::LoomworkEngine::OnPause().Invoke(false);
    EXPECT_EQ(cell.VenueState(), SpecialVenueState::Running);
    EXPECT_TRUE(cell.CountdownRunning());
    EXPECT_TRUE(Shows(cell.RunningStateRoot()));
}

TEST_F(SpecialVenueTest, ARunningVenuesPlayButtonTakesThePagesRoad) {
    Player(7);
    Connect();
    // Opened an hour ago with a length of five hours, so four remain and the cell is Running from
    // the start.
    SetVenues({}, {Special(50, -std::chrono::hours(1), std::chrono::hours(5))});
    VenuesView& page = Open(false);
    SpecialVenueCell& cell = OnlyCell(page);
    ASSERT_EQ(cell.VenueState(), SpecialVenueState::Running);
    cell.startMatchButton_runningState->onClick.Invoke();
    Step();
    // The cell's own button leads to the same matchmaking as a panel's, with the special venue's
    // id.
    EXPECT_EQ(matchmaker().LastMatchmakingVenueID, 50);
}

TEST_F(SpecialVenueTest, AnEndedVenueShowsItsWinnersOrItsEndMessage) {
    Player(7);
    struct Case {
        const char* what;
        int winners;
        std::string winnerText;
        std::string message;  // empty: the winners are shown
    };
    const std::vector<Case> cases = {
        {"three winners", 3, "", ""},
        {"two winners: the third place hidden", 2, "", ""},
        {"no winners, no term", 0, "not a term at all", "OneTime/SpecialVenueEndedDefault"},
        {"no winners, an empty text", 0, "", "OneTime/SpecialVenueEndedDefault"},
        {"no winners, a term", 0, "Venue/Ended50", "Won by the Falcons"},
    };
    // Lives for the whole loop, because the end text is looked up when each row's page is opened.
    OneTermPackage terms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto venue = Special(50, -std::chrono::hours(6), std::chrono::hours(5));
        std::vector<VenueWinner> winners;
        for (int i = 0; i < c.winners; ++i) winners.emplace_back("winner" + std::to_string(i), i + 1);
        venue->specialWinners(winners);
        // Without winners this text is tried as a term. "Venue/Ended50" has a translation, while
        // an unknown term and an empty text both lead to the default message.
        venue->data._specialWinnerFirst = c.winnerText;
        SetVenues({}, {venue});
        VenuesView& page = Open(false);
        SpecialVenueCell& cell = OnlyCell(page);
        EXPECT_EQ(cell.VenueState(), SpecialVenueState::Ended);
        EXPECT_TRUE(Shows(cell.EndedStateRoot()));
        EXPECT_FALSE(Shows(cell.RunningStateRoot()));
        EXPECT_FALSE(cell.spinner->ActiveSelf());
        if (c.message.empty()) {
            EXPECT_TRUE(cell.winnersPanelsRoot->ActiveSelf());
            EXPECT_FALSE(cell.endMessage->Object().ActiveSelf());
            const int prizes[] = {1000, 500, 250};
            for (int i = 0; i < 3; ++i) {
                const bool shown = i < c.winners;
                // The parent of the name label is the object of the whole place. With two winners
                // the third place must be hidden, and its texts are then not checked.
                EXPECT_EQ(cell.winnerPanels[i].nameLabel->Object().Parent()->ActiveSelf(), shown) << i;
                if (!shown) continue;
                EXPECT_EQ(cell.winnerPanels[i].nameLabel->GetText(), "winner" + std::to_string(i));
                EXPECT_EQ(cell.endPrizeValues[i]->GetText(), std::to_string(prizes[i]));
            }
        } else {
            EXPECT_FALSE(cell.winnersPanelsRoot->ActiveSelf());
            EXPECT_TRUE(cell.endMessage->Object().ActiveSelf());
            EXPECT_EQ(cell.endMessage->GetText(), c.message);
        }
        // Each row has a page and a cell of its own; two steps let the old page go before the next
        // one opens.
        page.Object().Destroy();
        Step(2);
    }
}

}  // namespace
}  // namespace oudiro::socialtest

namespace oudiro::socialtest {
namespace {

// The play tab of the tab menu opens the pages, and the store offers of the venues page land on
// the shop tab's section.
class PlayTabPagesTest : public VenuesPageTest {
protected:
    // The store's shell services, as the program installs them.
    PlayTabPagesTest() { IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>()); }
    // Takes the store environment out again, as it is installed globally and not owned by the
    // fixture.
    ~PlayTabPagesTest() override { IStoreEnvironment::Install(nullptr); }

    // Opens the whole tab menu, which the inherited Open does not: that one makes a venues page
    // alone.
    MainMenuViewSelector& OpenMenu() {
        engine.Templates().Reports().clear();
        menu =
            engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &Views::currentScene()->Object());
        if (!menu) throw std::runtime_error("no tab menu template");
        EXPECT_TRUE(engine.Templates().Reports().empty());
        Step(30);
        auto* bar = MainMenuViewSelector::Find();
        if (!bar) throw std::runtime_error("no tab bar");
        return *bar;
    }
    EngineObject* menu = nullptr;
};

TEST_F(PlayTabPagesTest, ThePlayTabsButtonsOpenTheSinglePlayerChoiceAndBothVenuesPages) {
    Player(7);
    SetVenues({MakeVenue(1, true, 101, 1), MakeVenue(2, false, 201, 1)});
    MainMenuViewSelector& bar = OpenMenu();
    Loomwork::View* play = bar.GetTab(MainMenuViewSelector::Tab::Play).loadedView.Get();
    ASSERT_NE(play, nullptr);
    struct Case {
        const char* button;
        std::string type;
        std::optional<bool> friendly;
    };
    for (const Case& c :
         std::vector<Case>{{"SinglePlayer", "Menu.TrixSinglePlayerSelectionView", std::nullopt},
                           {"Venues", "TabMenu.VenuesView", false},
                           {"Friendly", "TabMenu.VenuesView", true}}) {
        SCOPED_TRACE(c.button);
        EngineObject* button = play->Object().FindChild(std::string("PlayViewMain/Panel/") + c.button);
        // The button is first looked for at its usual path and then by name anywhere below the
        // tab, inactive ones included, so the test does not depend on the exact nesting.
        if (!button)
            for (auto* b : play->Object().GetComponentsInChildren<PlayPageButton>(true))
                if (b->Object().Name() == c.button) button = &b->Object();
        ASSERT_NE(button, nullptr);
        TapAt(CentreOf(*button));
        Step(2);
        // A second request two steps after the tap, made directly because the new page may already
        // cover the button. It must not add another page.
        button->GetComponent<PlayPageButton>()->OpenPage();
        Step(30);
        Loomwork::View* page = nullptr;
        int pages = 0;
        // Pages opened from the Play tab are its direct children. Only visible ones of the
        // expected type are counted, so other children do not disturb the result.
        for (EngineObject* child : play->Object().Children())
            if (auto* v = child->GetComponent<Loomwork::View>();
                v && v->isVisible() && TypeOf(*v) == c.type) {
                page = v;
                ++pages;
            }
        ASSERT_NE(page, nullptr) << "shown over the play tab";
        EXPECT_EQ(pages, 1) << "a second tap while it is up opens no second page";
        if (c.friendly) {
            auto* venues = dynamic_cast<VenuesView*>(page);
            EXPECT_EQ(venues->showsInviteEnabledVenues(), *c.friendly);
            // Venue 2 is the only unranked one and venue 1 the only ranked one, so each page must
            // list exactly one.
            EXPECT_EQ(PanelIds(*venues), (std::vector<int>{*c.friendly ? 2 : 1}));
        }
        // Two of the rows open the same type, so a page still visible from the row before would be
        // counted in the next.
        page->Hide();
        Step(60);
    }
}

TEST_F(PlayTabPagesTest, OpenStoreForMissingGemsShowsTheGemPackagesOnTheShopTab) {
    // There are plenty of coins but no gems, so the price of 100 coins and 5 gems fails on the
    // gems alone and the offer must lead to the gem packages.
    Player(7, 5000, 0);
    Connect();
    SetVenues({MakeVenue(1, true, 101, 1, 100, 5)});
    // The menu has to be open before the offer is accepted, because the store is shown on its Shop
    // tab. The venues page itself is opened separately in the same scene.
    MainMenuViewSelector& bar = OpenMenu();
    VenuesView& page = Open(false);
    TapPlay(*page.ActivePanels()[0]);
    PopupView* popup = TopPopupView();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->MessageKey(), "InsufficientGems");
    Click(*popup, "OpenStore");
    Step(60);
    EXPECT_EQ(bar.currentTab(), &bar.GetTab(MainMenuViewSelector::Tab::Shop));
    auto* shop = dynamic_cast<ShopScreen*>(bar.GetTab(MainMenuViewSelector::Tab::Shop).loadedView.Get());
    ASSERT_NE(shop, nullptr);
    // Stops the test before the value is read below, as an empty currentTab has no index to look
    // up.
    ASSERT_TRUE(shop->model.currentTab.has_value());
    const ShopTab& tab = shop->model.tabs.at(*shop->model.currentTab);
    EXPECT_EQ(tab.shopType, ShopType::IAPShop);
    EXPECT_EQ(tab.itemType, ItemType::IAPGems);
}

}  // namespace
}  // namespace oudiro::socialtest

namespace oudiro::socialtest {
namespace {

using MenuDesignTest = SocialFixture;

TEST_F(MenuDesignTest, TheClientsMenuIsTheGamesOwnUnlessTheTabDesignIsChosen) {
    // The plain social fixture is used here, so the types that the other fixtures register in
    // their constructors are registered by hand.
    RegisterAllScreenTypes();
    View::HideAllPopups();
    Step(30);
    EXPECT_EQ(MainMenuViewSelector::Find(), nullptr) << "the game's own menu by default";
    // A template whose root is no scene and one that does not exist are both refused with false,
    // so the caller can tell that the choice was not taken.
    EXPECT_FALSE(UseMenuSceneTemplate(engine, *client, "ui/tabmenu/VenueScoreCell.json")) << "not a scene";
    EXPECT_FALSE(UseMenuSceneTemplate(engine, *client, "ui/tabmenu/NoSuchScene.json"));

    // The choice must be made before ShowScene, which builds the menu from it. The scene is still
    // found as a MainMenuScene, so code that asks for that type works with either design.
    ASSERT_TRUE(UseMenuSceneTemplate(engine, *client, TabMenuSceneTemplate));
    LogIn();
    Views::ShowScene<MainMenuScene>();
    Step(30);
    auto* scene = Views::CurrentSceneAs<MainMenuScene>();
    ASSERT_NE(scene, nullptr);
    MainMenuViewSelector* bar = MainMenuViewSelector::Find();
    ASSERT_NE(bar, nullptr) << "the tab scene stands for the menu scene";
    EXPECT_TRUE(bar->Object().GetComponentInParent<MainMenuScene>() == scene);
    EXPECT_EQ(bar->currentTab(), &bar->GetTab(MainMenuViewSelector::Tab::Play));
}

}  // namespace
}  // namespace oudiro::socialtest

namespace oudiro::socialtest {
namespace {

TEST_F(SpecialVenueTest, TheLeaderboardButtonsOpenTheVenuesLeaderboardOnce) {
    Player(7);
    SetVenues({MakeVenue(1, true, 101, 1)}, {Special(50, -std::chrono::hours(1), std::chrono::hours(5))});
    VenuesView& page = Open(false);
    auto* ranked = dynamic_cast<RankedVenuePanel*>(page.ActivePanels().at(0));
    ASSERT_NE(ranked, nullptr);
    SpecialVenueCell& cell = OnlyCell(page);
    // The ranked panel's button comes twice, around the special cell's, so the popup is opened for
    // one venue, then another, then the first again, each time with one already up.
    for (Button* b :
         {ranked->leaderboardButton.Get(), cell.leaderboardButton.Get(), ranked->leaderboardButton.Get()}) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
        Step(5);
        // A popup that is being closed can stay in the list for some frames, so those already
        // marked for destruction or no longer visible are not counted.
        std::size_t open = 0;
        for (auto* p : View::popups())
            if (dynamic_cast<LeaderboardPopup*>(p) && !p->IsDestroyRequested() && p->isVisible()) ++open;
        EXPECT_EQ(open, 1u) << "an open one is closed first";
    }
}

}  // namespace
}  // namespace oudiro::socialtest

namespace oudiro::socialtest {
namespace {

TEST_F(VenuesPageTest, TheActiveVenuesTabIsSelectedWhereverItStands) {
    Player(7);
    // At level 7 the venue of level 9 is locked, and level 5 is the highest one left. Its tab is
    // the middle one, so selecting simply the first or the last would fail.
    SetVenues({MakeVenue(1, true, 101, 1), MakeVenue(2, true, 151, 5), MakeVenue(3, true, 201, 9)});
    VenuesView& page = Open(false);
    const auto tabs = page.ScoreCells();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(page.selectedScoreCell(), tabs[1]);
    EXPECT_FALSE(tabs[0]->toggle->IsOn()) << "the group does not turn its first tab on by itself";
    EXPECT_TRUE(tabs[1]->toggle->IsOn());
    EXPECT_EQ(PanelIds(page), (std::vector<int>{2}));
}

}  // namespace
}  // namespace oudiro::socialtest
