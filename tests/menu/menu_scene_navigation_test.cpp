#include "MenuSceneFixture.h"
#include "menu/MenuStubViews.h"
#include "menu/TrixTutorialView.h"
#include "support/LogRecorder.h"

namespace oudiro::menutest {
namespace {

class NavigationTest : public MenuFixture {
protected:
    static std::string bar_path(const WeakRef<Button>& b) { return b.Get()->Object().Path(); }
};

TEST_F(NavigationTest, AnOverlaySwitchesTheSceneOffOnceShownAndOnAtItsHide) {
    EnterMenu();
    Loomwork::View* settings = nav().ShowSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(menu().isInteractable());
    Step(30);
    EXPECT_FALSE(menu().Object().ActiveSelf());
    // Closed and at once the shop: the shop may open while the settings still hide.
    settings->Hide();
    EXPECT_TRUE(menu().Object().ActiveSelf());
    EXPECT_TRUE(menu().isInteractable());
    EXPECT_EQ(nav().currentView.Get(), nullptr);
    Loomwork::View* shop = nav().ShowShopView();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(dynamic_cast<MenuStubs::LegacyShopView*>(shop), nullptr);
    Step(30);
    EXPECT_EQ(StubPopup::Openings(), (std::vector<std::string>{"TrixSettingsPopup", "LegacyShopView"}));
}

TEST_F(NavigationTest, ASecondOverlayIsRefusedWithTheClassNamesOfBoth) {
    EnterMenu();
    LogRecorder log;
    ASSERT_NE(nav().ShowFriends(), nullptr);
    Step(30);
    EXPECT_EQ(nav().ShowShopView(), nullptr);
    EXPECT_TRUE(log.Has("Cannot show view 'LegacyShopView' while 'FriendsViewV2' is still active."));
    EXPECT_NE(dynamic_cast<MenuStubs::FriendsViewV2*>(nav().currentView.Get()), nullptr);
    EXPECT_FALSE(menu().Object().ActiveSelf());
    // The not-enough-coins popup's coin button asks through the scene and is refused the same way.
    menu().ShowIAPView();
    EXPECT_EQ(StubPopup::Openings(), std::vector<std::string>{"FriendsViewV2"});
}

TEST_F(NavigationTest, TheInAppViewOpensTheShopOnItsPurchaseTab) {
    EnterMenu();
    menu().ShowIAPView();
    EXPECT_EQ(StubPopup::Openings(),
              (std::vector<std::string>{"LegacyShopView", "LegacyShopView.ShowIAPTab"}));
}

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
    EXPECT_NE(Center<MenuStubs::ContactUsViewV2>(), nullptr);
    Tap(bar_path(nav().moreGamesButton));
    Step(3);
    EXPECT_NE(Center<MenuStubs::MoreGamesViewV2>(), nullptr);
    EXPECT_EQ(nav().currentView.Get(), nullptr);
    EXPECT_TRUE(menu().Object().ActiveSelf());
}

TEST_F(NavigationTest, TheTutorialFadesInOnceShownAndItsIndexScrollsToASection) {
    EnterMenu();
    auto* tutorial = dynamic_cast<TrixTutorialView*>(nav().ShowTutorial());
    ASSERT_NE(tutorial, nullptr);
    CanvasGroup& content = *tutorial->contentCanvasGroup.Get();
    Step(1);
    EXPECT_LT(content.alpha, 0.2f);
    const double from = engine.GameTime();
    StepUntil([&] { return engine.GameTime() - from > 0.6; }, 2);
    EXPECT_FLOAT_EQ(content.alpha, 1.0f);
    // A section at local y -1000 brings the content to anchored y 850.
    EngineObject& probe = content.Object().GetScene().CreateObject("Probe");
    probe.SetParent(&content.Object(), false);
    probe.Transform().anchorMin = probe.Transform().anchorMax = {0.5f, 0.5f};
    probe.Transform().anchoredPosition = {0, 0};
    const float offset = probe.Transform().LocalPosition().y;
    probe.Transform().anchoredPosition = {0, -1000 - offset};
    ASSERT_FLOAT_EQ(probe.Transform().LocalPosition().y, -1000);
    tutorial->OnIndexButton(probe.Transform());
    Step(60);
    EXPECT_FLOAT_EQ(tutorial->scrollRect.Get()->content.Get()->Transform().anchoredPosition.y, 850);
}

}  // namespace
}  // namespace oudiro::menutest
