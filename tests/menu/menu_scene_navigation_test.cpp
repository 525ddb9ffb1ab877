/*
 * Checks how the menu's bar opens views: as overlays that take the place of the scene, or as
 * centre views inside it. The navigation holds one current overlay. It blocks the scene's input at
 * once, switches the scene off after the overlay has been shown, and releases both as soon as the
 * overlay starts to hide. While an overlay is current a second one is refused, so tests that open
 * several in a row hide each before the next. The store environment is installed before the menu
 * is entered and its readiness can be changed at any time after that.
 */
#include "MenuSceneFixture.h"
#include "account/ContactViews.h"
#include "menu/TrixSettingsPopup.h"
#include "menu/TrixTutorialView.h"
#include "social/FriendsViewV2.h"
#include "social/MoreGamesViewV2.h"
#include "store/ShellStoreEnvironment.h"
#include "store/ShopScreens.h"
#include "support/LogRecorder.h"

namespace oudiro::menutest {
namespace {

// The client's own store environment with the platform store's readiness set by the test.
class StoreEnvironment : public ShellStoreEnvironment {
public:
    // Read on each query, so a test can change it between two openings of the shop without
    // installing the environment again.
    bool storeReady = true;
    bool IsStoreInitialized() override { return storeReady; }
};

class NavigationTest : public MenuFixture {
protected:
    // A member initialiser runs before the constructor body, so the environment exists when it is
    // installed. The fixture keeps its own pointer to change the readiness later.
    std::shared_ptr<StoreEnvironment> store = std::make_shared<StoreEnvironment>();
    NavigationTest() { IStoreEnvironment::Install(store); }
    ~NavigationTest() override { IStoreEnvironment::Install(nullptr); }
    // Taps are addressed by object path, so a button of the bar is turned into its path first.
    static std::string bar_path(const WeakRef<Button>& b) { return b.Get()->Object().Path(); }
    // The shop screens alive beside the scene, shown or hiding.
    std::size_t ShopsOpen() const {
        // The true includes inactive objects, so a shop that was made but is not showing is
        // counted as well.
        return menu().Object().GetScene().FindObjectsOfType<LegacyShopScreen>(true).size();
    }
    // The shop tab the screen shows, or none.
    static std::optional<LegacyShopView::Tab> CurrentTab(const LegacyShopScreen& shop) {
        // The model keeps the current tab as an index into its tabs, and that index may be unset.
        if (!shop.model.currentTab) return std::nullopt;
        return shop.model.tabs[*shop.model.currentTab];
    }
};

TEST_F(NavigationTest, AnOverlaySwitchesTheSceneOffOnceShownAndOnAtItsHide) {
    EnterMenu();
    Loomwork::View* settings = nav().ShowSettings();
    ASSERT_NE(dynamic_cast<TrixSettingsPopup*>(settings), nullptr);
    // Input is off at once, while the scene object itself stays active until the overlay has been
    // shown, which takes the steps that follow.
    EXPECT_FALSE(menu().isInteractable());
    Step(30);
    EXPECT_FALSE(menu().Object().ActiveSelf());
    // Closed and at once the shop: the shop may open while the settings still hide.
    settings->Hide();
    // There is no step after the hide: the scene, its input and the free place for the next
    // overlay must be back within the call itself.
    EXPECT_TRUE(menu().Object().ActiveSelf());
    EXPECT_TRUE(menu().isInteractable());
    EXPECT_EQ(nav().currentView.Get(), nullptr);
    Loomwork::View* shop = nav().ShowShopView();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(dynamic_cast<LegacyShopScreen*>(shop), nullptr);
    Step(30);
    EXPECT_TRUE(shop->isVisible());
    EXPECT_FALSE(menu().Object().ActiveSelf());
}

// The refusal is checked on both ways to the shop: directly through the navigation and through the
// scene's purchase request.
TEST_F(NavigationTest, ASecondOverlayIsRefusedWithTheClassNamesOfBoth) {
    EnterMenu();
    LogRecorder log;
    ASSERT_NE(nav().ShowFriends(), nullptr);
    Step(30);
    EXPECT_EQ(nav().ShowShopView(), nullptr);
    // The refused view is named first and the active one second. The shop appears under the name
    // LegacyShopView although the object created for it is a LegacyShopScreen.
    EXPECT_TRUE(log.Has("Cannot show view 'LegacyShopView' while 'FriendsViewV2' is still active."));
    EXPECT_NE(dynamic_cast<FriendsViewV2*>(nav().currentView.Get()), nullptr);
    EXPECT_FALSE(menu().Object().ActiveSelf());
    // The not-enough-coins popup's coin button asks through the scene and is refused the same way.
    menu().ShowIAPView();
    Step(3);
    // A refused request must also leave no shop object behind, not even an inactive one.
    EXPECT_EQ(ShopsOpen(), 0u);
    EXPECT_NE(dynamic_cast<FriendsViewV2*>(nav().currentView.Get()), nullptr);
}

TEST_F(NavigationTest, TheInAppViewOpensTheShopOnItsPurchaseTabOnceTheStoreIsReady) {
    EnterMenu();
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        store->storeReady = ready;
        menu().ShowIAPView();
        Step(30);
        auto* shop = dynamic_cast<LegacyShopScreen*>(nav().currentView.Get());
        ASSERT_NE(shop, nullptr);
        auto tab = CurrentTab(*shop);
        ASSERT_TRUE(tab);
        // Not ready, the shop itself refuses its purchase tab and stays on its products.
        EXPECT_EQ(tab->shopType == ShopType::IAPShop, ready);
        // The next pass would be refused while this shop is current, so the shop and any popup
        // raised on the way are closed first.
        shop->Hide();
        View::HideAllPopups();
        Step(30);
    }
}

TEST_F(NavigationTest, TheSettingsShortcutsCloseTheSettingsAndOpenTheShopOnTheirProductTab) {
    struct Case {
        // A pointer to the member function lets one loop run the three shortcuts through the same
        // checks.
        void (TrixSettingsPopup::*choose)();
        ItemType tab;
    };
    for (const Case& c : {Case{&TrixSettingsPopup::OnChooseAvatar, ItemType::Character},
                          Case{&TrixSettingsPopup::OnChooseCardBack, ItemType::CardBack},
                          Case{&TrixSettingsPopup::OnChooseGameTheme, ItemType::Background}}) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        // The first pass enters the menu. Later passes find it still current and reuse it.
        if (!Views::IsCurrentSceneOfType<TrixMainMenuScene>()) EnterMenu();
        auto* settings = dynamic_cast<TrixSettingsPopup*>(nav().ShowSettings());
        ASSERT_NE(settings, nullptr);
        Step(30);
        // Closed popups are destroyed: watched through a weak reference.
        WeakRef<TrixSettingsPopup> watched = MakeWeak(settings);
        (settings->*c.choose)();
        // Read without a step in between, so the shortcut must have released the settings and
        // opened the shop within its own call.
        auto* shop = dynamic_cast<LegacyShopScreen*>(nav().currentView.Get());
        ASSERT_NE(shop, nullptr);
        Step(30);
        // Either outcome is fine: the popup may be destroyed already or still exist without being
        // visible.
        EXPECT_TRUE(!watched.Get() || !watched.Get()->isVisible());
        auto tab = CurrentTab(*shop);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->shopType, ShopType::ProductShop);
        EXPECT_EQ(tab->itemType, c.tab);
        shop->Hide();
        Step(30);
        // The place must be free again, or the next pass could not open its settings.
        EXPECT_EQ(nav().currentView.Get(), nullptr);
    }
}

// Goes through the six buttons of the bar, then checks the header shown and that the multiplayer
// button is off too.
TEST_F(NavigationTest, OfflineOnlySettingsAndTutorialCanBeUsed) {
    EnterMenuOffline();
    TrixMainMenuNavigation& bar = nav();
    struct Case {
        const WeakRef<Button>* button;
        bool usable;
    };
    for (const Case& c : {Case{&bar.shopButton, false}, Case{&bar.friendsButton, false},
                          Case{&bar.contactUsButton, false}, Case{&bar.moreGamesButton, false},
                          Case{&bar.settingsButton, true}, Case{&bar.tutorialButton, true}})
        EXPECT_EQ(c.button->Get()->interactable, c.usable) << c.button->Get()->Object().Name();
    EXPECT_TRUE(menu().offlineHeader.Get()->ActiveSelf());
    EXPECT_FALSE(menu().onlineHeader.Get()->ActiveSelf());
    EXPECT_FALSE(Center<TrixMainMenuButtonsView>()->multiplayerButton.Get()->interactable);
}

TEST_F(NavigationTest, ContactAndMoreGamesReplaceTheCentreViewNotTheOverlay) {
    EnterMenu();
    Tap(bar_path(nav().contactUsButton));
    Step(3);
    EXPECT_NE(Center<ContactUsViewV2>(), nullptr);
    Tap(bar_path(nav().moreGamesButton));
    Step(3);
    EXPECT_NE(Center<MoreGamesViewV2>(), nullptr);
    // An overlay would have set the current view and switched the scene off. Neither happened, so
    // both pages went into the centre.
    EXPECT_EQ(nav().currentView.Get(), nullptr);
    EXPECT_TRUE(menu().Object().ActiveSelf());
}

TEST_F(NavigationTest, TheTutorialFadesInOnceShownAndItsIndexScrollsToASection) {
    EnterMenu();
    auto* tutorial = dynamic_cast<TrixTutorialView*>(nav().ShowTutorial());
    ASSERT_NE(tutorial, nullptr);
    CanvasGroup& content = *tutorial->contentCanvasGroup.Get();
    Step(1);
    // One step after opening, the fade has barely begun. Within 0.6 seconds of game time it must
    // be complete.
    EXPECT_LT(content.alpha, 0.2f);
    const double from = engine.GameTime();
    StepUntil([&] { return engine.GameTime() - from > 0.6; }, 2);
    EXPECT_FLOAT_EQ(content.alpha, 1.0f);
    // A section at local y -1000 brings the content to anchored y 850.
    EngineObject& probe = content.Object().GetScene().CreateObject("Probe");
    probe.SetParent(&content.Object(), false);
    // Centred anchors tie the probe to one point of the content, which makes the relation of
    // anchored to local position a fixed offset.
    probe.Transform().anchorMin = probe.Transform().anchorMax = {0.5f, 0.5f};
    probe.Transform().anchoredPosition = {0, 0};
    // With the anchored position at zero, the local position is the offset itself. Were it -200,
    // the next line would set -800 and the local y would still come to -1000.
    const float offset = probe.Transform().LocalPosition().y;
    probe.Transform().anchoredPosition = {0, -1000 - offset};
    ASSERT_FLOAT_EQ(probe.Transform().LocalPosition().y, -1000);
    tutorial->OnIndexButton(probe.Transform());
    Step(60);
    // The 850 stops 150 short of the section's depth of 1000.
    EXPECT_FLOAT_EQ(tutorial->scrollRect.Get()->content.Get()->Transform().anchoredPosition.y, 850);
}

}  // namespace
}  // namespace oudiro::menutest
