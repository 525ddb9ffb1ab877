/*
 * Drives the real tab menu template through its bar: taps, slides, page loading and the Friends
 * counter. The bar keeps the five pages on one horizontal strip, page i lying i screen widths
 * along, and shows a page by moving the strip to minus that offset while a highlight follows under
 * the tabs. Pages are loaded when first shown, and the cached ones stay alive when hidden. A test
 * calls LogIn before Open if it needs the online menu; without it the bar comes up offline.
 */
#include <gtest/gtest.h>

#include "../social/SocialTestSupport.h"
#include "allscreens/AllScreenTypes.h"
#include "clubhall/ClubhallView.h"
#include "engine/RectTransform.h"
#include "progression/SeasonView.h"
#include "social/FriendsView.h"
#include "store/ShopScreens.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/PlayView.h"

namespace oudiro::socialtest {
namespace {

class TabBarTest : public SocialFixture {
protected:
    TabBarTest() { RegisterAllScreenTypes(); }
    // The season page choice is a static setting that outlives a test, so it is put back to its
    // default for the tests that follow.
    ~TabBarTest() override { TabMenuDesign::UseSeasonPage(false); }

    // LogIn has to come before this call, since the tabs are enabled or disabled for the player
    // found when the menu opens. The template reports are cleared first so that the check below
    // sees only those of this instantiation.
    MainMenuViewSelector& Open(int frames = 2) {
        engine.Templates().Reports().clear();
        menu =
            engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &Views::currentScene()->Object());
        if (!menu) throw std::runtime_error("no tab menu template");
        EXPECT_TRUE(engine.Templates().Reports().empty());
        Step(frames);
        auto* bar = MainMenuViewSelector::Find();
        if (!bar) throw std::runtime_error("no tab bar");
        return *bar;
    }
    EngineObject& Path(const std::string& path) const {
        EngineObject* o = menu->FindChild(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void TapTab(int i) { TapAt(CentreOf(Path("BarArea/Bar/Tab" + std::to_string(i) + "/Icon"))); }
    // The condition is never true, so StepUntil runs for its whole time limit.
    void Wait(double seconds) {
        StepUntil([] { return false; }, seconds);
    }
    float StripX() const { return Path("Pages").Transform().anchoredPosition.x; }
    float HighlightX() const { return Path("BarArea/Bar/Highlight").Transform().anchoredPosition.x; }
    // Tabs are 216 units apart and centred on tab 2: tab 0 lies at -432, tab 2 at 0 and tab 4 at
    // 432.
    static float TabX(int i) { return static_cast<float>(i - 2) * 216.0f; }

    EngineObject* menu = nullptr;
};

// Only one frame is run by Open here, so that the time before the highlight's delay ends can still
// be observed.
TEST_F(TabBarTest, StartsOnPlayWithItsPageTwoWidthsAlongAndTheHighlightFollowingLater) {
    LogIn();
    MainMenuViewSelector& bar = Open(1);
    const float w = bar.screenWidth();
    ASSERT_GT(w, 0);
    ASSERT_EQ(bar.currentTab(), &bar.GetTab(MainMenuViewSelector::Tab::Play));
    Loomwork::View* page = bar.GetTab(2).loadedView.Get();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<PlayView*>(page), nullptr);
    EXPECT_NE(page->Object().GetComponentInChildren<PlayViewMain>(), nullptr) << "the authored body inside";
    EXPECT_FLOAT_EQ(page->Transform().anchoredPosition.x, 2 * w);
    EXPECT_FLOAT_EQ(StripX(), -2 * w);
    for (int i : {0, 1, 3, 4}) EXPECT_FALSE(bar.GetTab(i).isLoaded()) << i;
    Wait(0.15);
    EXPECT_FLOAT_EQ(HighlightX(), 0) << "the highlight waits 0.2 s";
    // The highlight already stands at 0, its target under the Play tab, so its move could not be
    // seen. Pushing it to 300 makes the delayed move visible: about 0.25 s after opening it must
    // be on its way back.
    Path("BarArea/Bar/Highlight").Transform().anchoredPosition.x = 300;
    Wait(0.1);
    EXPECT_LT(HighlightX(), 300) << "it has started moving back under the play tab";
    Wait(0.5);
    EXPECT_FLOAT_EQ(HighlightX(), TabX(2));
}

// No LogIn is called, which is what makes the menu offline. A disabled tab gets its underlay as
// first child, ahead of the icon, and a tap on it must neither change the current tab nor load the
// page.
TEST_F(TabBarTest, OfflineOnlyPlayIsEnabledAndTheOthersAreGreyOverADarkUnderlay) {
    MainMenuViewSelector& bar = Open();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool disabled = i != MainMenuViewSelector::Tab::Play;
        EXPECT_EQ(bar.GetTab(i).isDisabled, disabled);
        EngineObject& tab = Path("BarArea/Bar/Tab" + std::to_string(i));
        const Image* icon = Path("BarArea/Bar/Tab" + std::to_string(i) + "/Icon").GetComponent<Image>();
        EXPECT_EQ(icon->greyscale, disabled);
        EXPECT_EQ(icon->color.r, disabled ? 0.5f : 1.0f);
        EngineObject* first = tab.Children().front();
        EXPECT_EQ(first->Name() == "DisabledButtonUnderlay", disabled);
        if (disabled) {
            const Image* under = first->GetComponent<Image>();
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(under->color.r, 0.1f);
            EXPECT_EQ(first->Transform().anchorMax, (Vector2{1, 1}));
        }
    }
    EXPECT_FALSE(bar.GetTab(2).loadedView->Object().FindChild("Missions")->ActiveSelf())
        << "no missions button offline";
    for (int i : {0, 1, 3, 4}) {
        TapTab(i);
        Wait(0.5);
        EXPECT_EQ(bar.currentTab(), &bar.GetTab(2)) << i;
        EXPECT_FALSE(bar.GetTab(i).isLoaded()) << i;
    }
}

TEST_F(TabBarTest, ATapSlidesToTheTabAndASecondTapDuringTheSlideStartsWhereTheStripIs) {
    LogIn();
    MainMenuViewSelector& bar = Open();
    const float w = bar.screenWidth();
    Wait(0.5);
    TapTab(1);
    EXPECT_EQ(bar.currentTab(), &bar.GetTab(1));
    EXPECT_FALSE(bar.GetTab(2).isShown);
    // Page 1 is placed one width along at once; the slide moves the strip from -2w to -w, not the
    // page.
    EXPECT_FLOAT_EQ(bar.GetTab(1).loadedView->Transform().anchoredPosition.x, w);
    Wait(0.12);
    const float mid = StripX();
    EXPECT_GT(mid, -2 * w);
    EXPECT_LT(mid, -w);
    // The second tap comes while the strip is between -2w and -w. One step later it must be a
    // little beyond mid; a restart from -w, or a jump to the end, would break one of the two
    // bounds.
    TapTab(0);
    Step();
    EXPECT_GT(StripX(), mid) << "no jump back to a start position";
    EXPECT_LT(StripX(), mid + 0.5f * w);
    Wait(0.6);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_FLOAT_EQ(HighlightX(), TabX(0));
    EXPECT_EQ(bar.currentTab(), &bar.GetTab(0));
}

TEST_F(TabBarTest, AnUncachedPageIsMadeAnewAndACachedOneIsKept) {
    LogIn();
    MainMenuViewSelector& bar = Open();
    ASSERT_FALSE(bar.GetTab(4).cacheInstantiatedView);
    ASSERT_TRUE(bar.GetTab(1).cacheInstantiatedView);

    Loomwork::View* shop = bar.ShowShopView();
    ASSERT_NE(shop, nullptr) << "made on the first call";
    EXPECT_NE(dynamic_cast<ShopScreen*>(shop), nullptr) << "the store's shop page";
    FriendsView* friendsPage = bar.ShowFriendsView();
    ASSERT_NE(friendsPage, nullptr);
    // The page is destroyed later in the test and friendsPage then points at nothing, so its fate
    // is followed through a watch taken while it still lives.
    const LivenessWatch firstFriends = friendsPage->Watch();
    Wait(1);
    bar.ShowPlayView();
    Wait(1);
    EXPECT_FALSE(firstFriends.IsAlive()) << "destroyed once hidden";
    EXPECT_FALSE(bar.GetTab(4).isLoaded());
    FriendsView* again = bar.ShowFriendsView();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    Wait(1);
    EXPECT_EQ(bar.ShowShopView(), shop) << "the cached page comes back";
    EXPECT_TRUE(shop->isVisible());
}

TEST_F(TabBarTest, TheFriendsCounterCountsPendingRequests) {
    LogIn();
    struct Case {
        std::vector<FriendStatus> statuses;
        bool shown;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{FriendStatus::Pending, FriendStatus::Pending, FriendStatus::Accepted}, true, "2"},
        {{FriendStatus::Accepted, FriendStatus::Waiting}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        friends().friends.clear();
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            auto f = MakeFriend(static_cast<std::int32_t>(10 + i), "F" + std::to_string(i));
            f->status(c.statuses[i]);
            friends().friends.push_back(f);
        }
        // The friend list was filled directly, so the change is flagged by hand before the menu
        // opens and reads the count.
        friends().AllFriends().SetDirty(false);
        MainMenuViewSelector& bar = Open();
        Wait(0.5);
        EngineObject& counter = Path("BarArea/Bar/Tab4/Counter");
        EXPECT_EQ(counter.ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Path("BarArea/Bar/Tab4/Counter/Text").GetComponent<Text>()->GetText(), c.text);
        }
        EXPECT_EQ(&bar, MainMenuViewSelector::Find());
        // Every row opens a menu of its own. The old one is destroyed and a step run first,
        // because Open looks the bar up through Find() and not through the new menu object.
        menu->Destroy();
        Step();
    }
}

TEST_F(TabBarTest, TheStartUpSettingPutsTheSeasonPageOnTheClubhallTab) {
    LogIn();
    for (bool season : {false, true}) {
        SCOPED_TRACE(season);
        // The setting is read when the menu is built, so it must be made before Open.
        // ShowSeasonView then returns whichever page stands on that tab.
        TabMenuDesign::UseSeasonPage(season);
        MainMenuViewSelector& bar = Open();
        Loomwork::View* page = bar.ShowSeasonView();
        ASSERT_NE(page, nullptr);
        if (season)
            EXPECT_NE(dynamic_cast<SeasonView*>(page), nullptr) << "the season page";
        else
            EXPECT_NE(dynamic_cast<ClubhallView*>(page), nullptr) << "the Clubhall tab's root";
        menu->Destroy();
        Step();
    }
}

TEST_F(TabBarTest, TheMissionsFlowWithoutASetNeedsExactlyThreeSetsAndAFailedFetchOpensNothing) {
    LogIn();
    MainMenuViewSelector& bar = Open();
    PlayView* play = bar.ShowPlayView();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->Object().FindChild("Missions")->ActiveSelf());
    // Three is left out because it is the one count that is accepted. A larger number fails like a
    // smaller one: four sets also give the message.
    for (int sets : {0, 1, 2, 4}) {
        SCOPED_TRACE(sets);
        play->ShowMissionsFromState(
            UserMissionState::CreateAvailableSets(UserMissionSets(static_cast<std::size_t>(sets))));
        Step();
        PopupView* popup = TopPopupView();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->MessageKey(), "NoMissionsAvailable");
        EXPECT_EQ(popup->HeaderKey(), std::optional<std::string>("Missions"));
        View::HideAllPopups();
        ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
    }
    // Neither three sets nor a null state, which stands for the failed fetch, may leave a message
    // popup on top.
    play->ShowMissionsFromState(UserMissionState::CreateAvailableSets(UserMissionSets(3)));
    play->ShowMissionsFromState(nullptr);
    Step();
    EXPECT_EQ(TopPopupView(), nullptr);
}

}  // namespace
}  // namespace oudiro::socialtest
