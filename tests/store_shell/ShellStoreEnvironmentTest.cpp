/*
 * Checks that the shell's store environment turns store requests into effects a player would meet:
 * a popup, a jump to a shop tab, the menu's store, a relayed gift event. The tests call the
 * environment directly and read the outcome from the popup stack, the live scene or the fake
 * server's record. The fixture brings up the menu scene first, because templates and cells are
 * created under it. The page hook, the installed environment and the localization package are
 * shared beyond one test, so each test that sets one resets it at its end.
 */
#include <algorithm>
#include <filesystem>

#include "../client/ClientTestSupport.h"
#include "client/MainMenuScene.h"
#include "client/StubViews.h"
#include "store/ShellStoreEnvironment.h"
#include "store/ShopScreens.h"
#include "store/StoreSections.h"

namespace oudiro::clienttest {
namespace {

// The store's popups shown as the shell's message popups.
class ShellStoreEnvironmentTest : public ClientFixture {
protected:
    ShellStoreEnvironment shell;
    ShellStoreEnvironmentTest() {
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    // Takes the last popup of the stack, and yields null both when the stack is empty and when
    // that popup is of another type.
    PopupView* Open() {
        auto popups = Loomwork::Popup::popups();
        return popups.empty() ? nullptr : dynamic_cast<PopupView*>(popups.back());
    }
};

TEST_F(ShellStoreEnvironmentTest, PopupsKeepHeaderMessageAndButtonOrder) {
    int opened = 0;
    StorePopup shortfall;
    shortfall.headerKey = "Store";
    shortfall.messageKey = "OneTime/YouNeedXToBuyY";
    shortfall.args = {"50", "P3"};
    shortfall.buttons.push_back({"OpenStore", [&] { ++opened; }});
    shortfall.buttons.push_back({"Cancel", {}, true});
    shell.ShowPopup(shortfall);
    Step();
    PopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderKey(), std::optional<std::string>("Store"));
    EXPECT_EQ(popup->MessageKey(), "OneTime/YouNeedXToBuyY");
    EXPECT_EQ(popup->ButtonCaptions(), (std::vector<std::string>{"OpenStore", "Cancel"}));
    Click(*popup, "OpenStore");
    // The popup leaves over several steps rather than at the click, and the next part needs an
    // empty stack so that Open() finds the new popup.
    ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
    EXPECT_EQ(opened, 1);

    // No field passed here contains "Error", so the header expected below has to come from the
    // popup's kind.
    shell.ShowPopup({StorePopup::Kind::TranslatedError, "", "PurchaseFailed", {}, {}});
    Step();
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderKey(), std::optional<std::string>("Error"));
    EXPECT_EQ(popup->MessageKey(), "PurchaseFailed");
}

// The store's links leave the store: the menu scene's store, the tab bar's shop page, the game
// server's relay of a gift.
TEST_F(ShellStoreEnvironmentTest, TheStoreLinksReachTheMenuTheTabShopAndTheServer) {
    // Without a tab bar nothing opens and nothing throws.
    ShellStoreEnvironment::TabShopPage() = nullptr;
    shell.ShowTabShop(ShopType::IAPShop, ItemType::IAPGems);
    // A hook that is set but returns no page is a separate case from no hook at all.
    ShellStoreEnvironment::TabShopPage() = [] { return static_cast<Loomwork::View*>(nullptr); };
    shell.ShowTabShop(ShopType::IAPShop, ItemType::IAPGems);

    // The shop screen works with this installed instance while the test calls its own `shell`; the
    // page hook is static, so both see the same one.
    IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
    EngineObject* o =
        engine.Templates().Instantiate("ui/store/ShopView.json", &Views::currentScene()->Object());
    ASSERT_NE(o, nullptr);
    auto* shop = o->GetComponent<ShopScreen>();
    shop->Show();
    Step(2);
    int pageAsked = 0;
    ShellStoreEnvironment::TabShopPage() = [&]() -> Loomwork::View* {
        ++pageAsked;
        return shop;
    };
    shell.ShowTabShop(ShopType::IAPShop, ItemType::IAPGems);
    // The hook refers to the locals pageAsked and shop, so it must be cleared before this test
    // returns.
    ShellStoreEnvironment::TabShopPage() = nullptr;
    EXPECT_EQ(pageAsked, 1);
    // currentTab is an optional index into tabs and has to be checked before it is dereferenced.
    ASSERT_TRUE(shop->model.currentTab.has_value());
    EXPECT_EQ(shop->model.tabs[*shop->model.currentTab].shopType, ShopType::IAPShop);
    EXPECT_EQ(shop->model.tabs[*shop->model.currentTab].itemType, ItemType::IAPGems);

    // Emptied so that an "IAP" entry found below can only come from the call that follows.
    StubPopup::Openings().clear();
    // The menu scene's own store view, whichever the menu shows: the game's menu opens its legacy
    // shop, a bare hub records the opening.
    shell.ShowMenuIAPView();
    Step(2);
    const auto& opened = StubPopup::Openings();
    const bool recorded = std::any_of(opened.begin(), opened.end(), [](const std::string& o) {
        return o.find("IAP") != std::string::npos;
    });
    // The game's menu opens its overlays beside the scene.
    EngineObject* root = Views::currentScene()->Object().Parent();
    LegacyShopScreen* legacy = root ? root->GetComponentInChildren<LegacyShopScreen>() : nullptr;
    // A legacy shop may exist in the tree while hidden, so it counts only when it is active in the
    // hierarchy.
    EXPECT_TRUE(recorded || (legacy && legacy->Object().ActiveInHierarchy()));
    IStoreEnvironment::Install(nullptr);

    network->Matchmaker().Enter();
    shell.NotifyFriendSentGift(77);
    ASSERT_EQ(network->Matchmaker().relayedEvents.size(), 1u);
    EXPECT_EQ(network->Matchmaker().relayedEvents[0], std::make_pair(FeltboxEvent::FriendSentGift, 77));
    // Outside a Clubhall no member is told.
    EXPECT_FALSE(shell.NotifyClubhallMembersChanged());
}

// A store entry's picture is the sprite its "_image" term names; an entry whose term has none
// keeps the picture of its kind.
TEST_F(ShellStoreEnvironmentTest, AStoreEntryShowsThePictureItsTermNames) {
    // Covers three outcomes: Gems2 names an existing sprite, Gems3 names one that cannot be found,
    // and other terms such as Gems9 have no translation.
    struct Pictures final : ILocalizationPackage {
        std::optional<std::string> GetTermTranslation(std::string_view term, bool) const override {
            if (term == "IAP/Gems2_image") return "currency/gem_purple";
            if (term == "IAP/Gems3_image") return "currency/no_such_picture";
            return {};
        }
        bool IsRight2Left() const override { return false; }
    } pictures;
    // The package lives on this test's stack and is handed over by pointer, so the previous one is
    // put back before it goes out of scope.
    const ILocalizationPackage* previous = TranslateUtility::LocalizationPackage();
    TranslateUtility::SetLocalizationPackage(&pictures);
    engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
        std::filesystem::path(OUDIRO_TEST_DIR "/../../data"), std::filesystem::path(OUDIRO_ASSETS_DIR)));
    const Sprite* fallback = engine.Resources().GetSprite("currency/gem_blue");
    const Sprite* purple = engine.Resources().GetSprite("currency/gem_purple");
    ASSERT_NE(purple, nullptr);
    const struct {
        const char* term;
        const Sprite* expected;
    } cases[] = {{"IAP/Gems2_image", purple}, {"IAP/Gems3_image", fallback}, {"IAP/Gems9_image", fallback}};
    EngineObject& holder = engine.GetScene().CreateObject("Cell", &Views::currentScene()->Object());
    auto& picture = holder.AddComponent<Image>();
    auto& view = holder.AddComponent<ShopIAPItemView>();
    view.itemPicture = MakeWeak(&picture);
    view.gemPicture = fallback;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        ShopIAPItem item;
        // Marks the entry as a gem one, which makes gemPicture the picture to fall back on.
        item.isGemEntry = true;
        item.imageTerm = c.term;
        // The last two cases both expect the fallback; without this reset the third would pass
        // even if Apply did nothing.
        picture.sprite = nullptr;
        view.model = &item;
        view.Apply();
        EXPECT_EQ(picture.sprite, c.expected);
        // The item dies at the end of each round, so the view must not keep pointing at it.
        view.model = nullptr;
    }
    TranslateUtility::SetLocalizationPackage(previous);
}

}  // namespace
}  // namespace oudiro::clienttest
