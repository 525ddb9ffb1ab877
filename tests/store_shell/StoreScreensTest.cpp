/*
 * Drives the store's screens from their real templates with taps, and checks what the player sees
 * against what was sent, saved or announced. A test sets the balance and catalogue, opens a
 * screen, taps through it and steps the engine so that popups and animations can advance. The real
 * store service sits between the screens and a fake HTTP client, which holds each purchase until
 * the test answers it. The fake environment records popups, views, saves and sounds, and popups
 * recorded there are separate from those on the Loomwork stack, so a test has to look in the right
 * one.
 */
#include <filesystem>

#include "../client/ClientTestSupport.h"
#include "../store/StoreFixture.h"
#include "client/MainMenuScene.h"
#include "client/TextSafety.h"
#include "store/BalanceViews.h"
#include "store/PurchasePopupViews.h"
#include "store/ShopScreens.h"
#include "store/StoreTypes.h"
#include "store/StoreUtility.h"
#include "visuals/StaticAvatar.h"
#include "visuals/UIGameBackground.h"

namespace oudiro::clienttest {
namespace {

using test::MakeItem;

// Before any test reads the client's template: a type unknown at its first mention stays unknown.
const bool storeTypes = (RegisterStoreTypes(), true);

// The store's templates in the client shell, their rules over the real store service on a
// scripted HTTP client and a recording environment; the art on the search path.
class StoreScreensTest : public ClientFixture {
protected:
    // Shared with the provider, so a test can count the requests in `sent` and answer them by id.
    // The order of these members matters: the provider is built from http, and the store from the
    // provider and the account.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};
    test::FakeEconomyAccount account;
    StoreService store{provider, account, APIOwner::Client};
    std::shared_ptr<test::FakeStoreEnvironment> env;

    // The environment is installed before the client starts and the menu scene appears, so no
    // screen is created without it.
    StoreScreensTest() {
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_TEST_DIR "/../../data"), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        provider.CurrentAPIServerUrl = "https://backend.test/";
        provider.CurrentApp = CloudUrls::App::Trix;
        env = std::make_shared<test::FakeStoreEnvironment>(provider, store, account);
        IStoreEnvironment::Install(env);
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    // An open confirmation is hidden while the environment is still installed and the store still
    // exists; members are destroyed only after this body has run.
    ~StoreScreensTest() override {
        if (auto* open = LegacyPurchaseProductPopup::Open()) open->Hide();
        IStoreEnvironment::Install(nullptr);
    }

    // Creates a screen from its template, shows it and gives it two steps to settle. T must sit on
    // the template's root object, because the component is looked up there. The scene tree holds
    // the object; the caller gets a plain reference.
    template <class T>
    T& Open(const char* path) {
        // In the menu scene, under its popups.
        EngineObject* o = engine.Templates().Instantiate(path, &Views::currentScene()->Object());
        if (!o) throw std::runtime_error(std::string("no template ") + path);
        T* screen = o->GetComponent<T>();
        screen->Show();
        Step(2);
        return *screen;
    }
    // Replaces the whole catalogue and keeps the profile in step with it: every item marked
    // purchased is also listed among the profile's products. The profile is filled first, because
    // the items are moved into the cache afterwards.
    void SetCatalogue(StoreItems items) {
        account.profile->products.clear();
        for (const auto& item : items)
            if (item->isPurchased) account.profile->products.push_back(item->productRecord()->productID());
        store.Items().SetCachedObject(std::make_shared<StoreItems>(std::move(items)), false);
    }
    // Reads the child's own active flag, not that of its parents. A child that does not exist
    // counts as not shown.
    static bool Shown(const EngineObject& cell, const char* child) {
        EngineObject* o = cell.FindChild(child);
        return o && o->ActiveSelf();
    }
    // Accepts a path such as "Purchase/Price". A missing child and a child without a Text both
    // give an empty string, so an expected empty text does not prove that the label exists.
    static std::string TextOf(const EngineObject& cell, const char* child) {
        EngineObject* o = cell.FindChild(child);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : std::string();
    }
    // Taps by position instead of calling a handler, so whatever covers the object's centre takes
    // the tap. Tests can therefore aim at a label or icon and expect its button to react.
    void TapObject(EngineObject& o) {
        TapAt(CentreOf(o));
        Step();
    }
};

TEST_F(StoreScreensTest, TheGridShowsOwnedSelectedAndPriceStatesAndASelectSavesOnce) {
    // The arguments after the type are the id, the price in coins, the price in gems and whether
    // it is owned. This free item joins the three catalogue entries below, which gives the four
    // cells expected in the grid.
    store.SetFreeItems({MakeItem(ItemType::CardBack, 0, 0, 0, true)});
    SetCatalogue({MakeItem(ItemType::CardBack, 1, 500, 0, false),
                  MakeItem(ItemType::CardBack, 2, 0, 8, false), MakeItem(ItemType::CardBack, 3, 0, 0, true)});
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    ProductGridView* grid = shop.productView.Get();
    ASSERT_TRUE(grid && grid->Object().ActiveSelf()) << "the first tab lists card backs";
    EXPECT_FALSE(shop.iapStoreView.Get()->Object().ActiveSelf());
    EXPECT_EQ(shop.currentTabLabel.Get()->GetText(), "CardBack");
    ASSERT_EQ(grid->ShownCells().size(), 4u);

    // Card back 0 is the selected one because the fake environment starts with that choice.
    EngineObject& selected = grid->CellOf(ItemType::CardBack, 0)->Object();
    EngineObject& owned = grid->CellOf(ItemType::CardBack, 3)->Object();
    EngineObject& coins = grid->CellOf(ItemType::CardBack, 1)->Object();
    EngineObject& gems = grid->CellOf(ItemType::CardBack, 2)->Object();
    // A cell shows exactly one of its three states: a price to buy at, a button to select, or the
    // mark of the current choice.
    struct Case {
        EngineObject* cell;
        bool purchase, select, mark;
        std::string price;
    };
    const Case cases[] = {
        {&selected, false, false, true, ""},
        {&owned, false, true, false, ""},
        {&coins, true, false, false, TextUtility::MakeCoinAmount(500)},
        {&gems, true, false, false, TextUtility::MakeGemAmount(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell->Name());
        EXPECT_EQ(Shown(*c.cell, "Purchase"), c.purchase);
        EXPECT_EQ(Shown(*c.cell, "Select"), c.select);
        EXPECT_EQ(Shown(*c.cell, "Selected"), c.mark);
        if (c.purchase) {
            EXPECT_EQ(TextOf(*c.cell, "Purchase/Price"), c.price);
        }
    }
    // The cell's own panel also tells the states apart: gold for the current choice, light for one
    // that is merely owned.
    EXPECT_EQ(owned.GetComponent<Image>()->sprite, engine.Resources().GetSprite("ui/panel_light"));
    EXPECT_EQ(selected.GetComponent<Image>()->sprite, engine.Resources().GetSprite("ui/button_gold_normal"));
    const Sprite* red = engine.Resources().GetSprite("cards/backs/red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(coins.FindChild("CardBack")->GetComponent<Image>()->sprite, red)
        << "card back 1 is the red one";

    // Selecting back 3 has to store the choice, save once and move the mark, so two cells change
    // on one tap.
    TapObject(*owned.FindChild("Select"));
    EXPECT_EQ(env->cardBack, 3);
    EXPECT_EQ(env->saves, 1);
    EXPECT_TRUE(Shown(owned, "Selected"));
    EXPECT_TRUE(Shown(selected, "Select")) << "the previous choice can be chosen again";
    TapObject(*owned.FindChild("Selected"));
    EXPECT_EQ(env->saves, 1) << "the current choice saves nothing";
}

TEST_F(StoreScreensTest, ACatalogueNameIsShownAsTextNotAsTags) {
    auto item = MakeItem(ItemType::CardBack, 1, 0, 0, true);
    // A name comes from catalogue data, and a label that read it as markup would show a red word
    // and swallow the tags. It is changed before the catalogue is set, so the cell is built with
    // it.
    item->productRecord()->name = "<color=red>Red</color>";
    SetCatalogue({item});
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    ProductCellView* cell = shop.productView.Get()->CellOf(ItemType::CardBack, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel.Get()->GetText(), NeutraliseTags("<color=red>Red</color>"));
}

TEST_F(StoreScreensTest, ATapBuysThroughTheConfirmationOnceAndTheCellTurnsSelected) {
    // 600 coins cover the price of 500, so the tap leads to the confirmation and not to the
    // shortfall popup.
    account.profile->balance->coins = 600;
    SetCatalogue(
        {MakeItem(ItemType::CardBack, 0, 0, 0, true), MakeItem(ItemType::CardBack, 1, 500, 0, false)});
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    ProductCellView* cell = shop.productView.Get()->CellOf(ItemType::CardBack, 1);
    ASSERT_NE(cell, nullptr);
    TapObject(*cell->Object().FindChild("Purchase"));
    Step(2);
    ASSERT_FALSE(Loomwork::Popup::popups().empty());
    auto* popup = dynamic_cast<LegacyPurchaseProductPopupView*>(Loomwork::Popup::popups().back());
    ASSERT_NE(popup, nullptr) << "the confirmation is on screen";
    EXPECT_EQ(popup->messageText.Get()->GetText(),
              "PurchaseText(P1, " + TextUtility::MakeCoinAmount(500) + ")");
    Step(20);  // shown
    // Counted after the screens have opened, so that requests made on the way here do not blur the
    // check.
    const std::size_t sent = http->sent.size();
    TapObject(*popup->Object().FindChild("Panel/Buy"));
    // Both taps land before the server has answered, which is the moment a double purchase could
    // happen. The button is no longer interactable after the first, so one request goes out.
    TapObject(*popup->Object().FindChild("Panel/Buy"));
    Step(3);
    ASSERT_EQ(http->sent.size(), sent + 1) << "a second tap buys nothing";
    EXPECT_NE(http->sent.back().request.url.find("purchase"), std::string::npos)
        << http->sent.back().request.url;
    EXPECT_FALSE(popup->purchaseButton.Get()->interactable);
    // The purchase stays pending until this reply; the popup closes and the cell changes only
    // afterwards.
    http->Answer(http->sent.back().id, FakeHttpClient::Reply(200, "{}"));
    ASSERT_TRUE(StepUntil([&] { return Loomwork::Popup::popups().empty(); }, 3));
    Step(2);
    // No select tap was made: a successful purchase also makes the product the current choice.
    EXPECT_EQ(env->cardBack, 1) << "bought and chosen";
    EXPECT_TRUE(Shown(cell->Object(), "Selected"));
    EXPECT_FALSE(Shown(cell->Object(), "Purchase"));
}

TEST_F(StoreScreensTest, CancelSendsNothingAndAShortfallOffersTheStore) {
    account.profile->balance->coins = 600;
    // One back is affordable at 500 of 600 coins, the other costs 8 gems, so the same grid gives
    // both paths.
    SetCatalogue(
        {MakeItem(ItemType::CardBack, 1, 500, 0, false), MakeItem(ItemType::CardBack, 2, 0, 8, false)});
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    ProductGridView& grid = *shop.productView.Get();
    TapObject(*grid.CellOf(ItemType::CardBack, 1)->Object().FindChild("Purchase"));
    Step(20);
    ASSERT_FALSE(Loomwork::Popup::popups().empty());
    // Taken with the confirmation already open, so an unchanged count proves that cancelling sent
    // nothing.
    const std::size_t sent = http->sent.size();
    TapObject(*Loomwork::Popup::popups().back()->Object().FindChild("Panel/Cancel"));
    ASSERT_TRUE(StepUntil([&] { return Loomwork::Popup::popups().empty(); }, 3));
    EXPECT_EQ(http->sent.size(), sent);
    EXPECT_EQ(env->cardBack, 0);
    Step(20);

    TapObject(*grid.CellOf(ItemType::CardBack, 2)->Object().FindChild("Purchase"));
    // The shortfall is announced through the environment, so it is found in its record and not on
    // the popup stack. Its first argument is the price of 8 gems.
    ASSERT_FALSE(env->popups.empty());
    EXPECT_EQ(env->popups.back().messageKey, "OneTime/YouNeedXToBuyY");
    EXPECT_EQ(test::Arg(env->popups.back().args[0]), TextUtility::MakeGemAmount(8));
}

TEST_F(StoreScreensTest, TabsSwitchSectionsAndTheCoinStoreListsTheTableInOrder) {
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    // The table arrives after the shop has opened but before its tab is tapped, so the cells have
    // to be filled when the section is shown.
    store.GemToCoinConversionsObject().SetCachedObject(
        std::make_shared<GemToCoinConversions>(
            GemToCoinConversions{{10, 1000, 1}, {25, 3000, 2}, {60, 8000, 3}}),
        false);
    TapObject(*shop.Object().FindChild("Tabs/GemsToCoins/Label"));
    Step(2);
    EXPECT_FALSE(shop.productView.Get()->Object().ActiveSelf());
    ASSERT_TRUE(shop.iapStoreView.Get()->Object().ActiveSelf());
    auto cells = shop.iapStoreView.Get()->ShownCells();
    ASSERT_EQ(cells.size(), 3u);
    // Titles are numbered from 1 while cells are indexed from 0: the cell at index 2 reads
    // "IAP/Coins3".
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->itemTitle.Get()->GetText(), "IAP/Coins" + std::to_string(i + 1));
    // The first number of a table row is its price in gems, here the 10 of {10, 1000, 1}.
    EXPECT_EQ(cells[0]->itemPrice.Get()->GetText(), TextUtility::MakeGemAmount(10));
    EXPECT_EQ(env->views.back(), "Shop - GemsToCoins");
    // Index 3 is the GemsToCoins tab just tapped and index 0 the CardBack tab that was left; both
    // tints must change, not just the new one.
    const Color tint = shop.tabs[3].button.Get()->Object().GetComponent<Image>()->color;
    EXPECT_EQ(tint, shop.selectedTabColor);
    EXPECT_EQ(shop.tabs[0].button.Get()->Object().GetComponent<Image>()->color, shop.deselectedTabColor);

    // Exactly the price of the first row: a balance equal to the price is enough, so a
    // confirmation is asked for instead of a shortfall.
    account.profile->balance->gems = 10;
    TapObject(*cells[0]->buyButton.Get()->Object().FindChild("Price"));
    ASSERT_FALSE(env->popups.empty());
    EXPECT_EQ(env->popups.back().messageKey, "Confirmation/PurchaseXCoinsForYGems");

    // Going back must swap the two views again, since only one of them may be active at a time.
    TapObject(*shop.Object().FindChild("Tabs/CardBack/Label"));
    Step(2);
    EXPECT_TRUE(shop.productView.Get()->Object().ActiveSelf());
    EXPECT_FALSE(shop.iapStoreView.Get()->Object().ActiveSelf());
}

TEST_F(StoreScreensTest, TheBackgroundPreviewIgnoresTapsInItsFirstFourTenths) {
    SetCatalogue(
        {MakeItem(ItemType::Background, 0, 0, 0, true), MakeItem(ItemType::Background, 1, 0, 3, false)});
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    TapObject(*shop.Object().FindChild("Tabs/Background/Label"));
    Step(2);
    ProductCellView* cell = shop.productView.Get()->CellOf(ItemType::Background, 1);
    ASSERT_NE(cell, nullptr);
    // Background cells are a subtype that carries a small live table, so the cast also proves that
    // the grid picked the right kind of cell for this tab.
    auto* background = dynamic_cast<BackgroundProductCellView*>(cell);
    ASSERT_TRUE(background && background->currentBackground) << "a minified table in the cell";
    EXPECT_TRUE(background->currentBackground->isMinified());
    TapObject(*cell->previewButton.Get()->Object().FindChild("Icon"));
    ASSERT_FALSE(Loomwork::Popup::popups().empty());
    auto* preview = dynamic_cast<ProductFullScreenPreviewPopup*>(Loomwork::Popup::popups().back());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->nameLabel.Get()->GetText(),
              cell->model->currentProductItem->productDefinition()->LocalizedName());
    // Time is read from the game clock, which the preview's delay is compared with. The taps at
    // 0.3 s and 0.45 s fall on either side of the 0.4 s limit, with room for the steps that a tap
    // itself takes.
    const double opened = engine.GameTime();
    StepUntil([&] { return engine.GameTime() - opened >= 0.3; });
    TapAt(CentreOf(preview->Object()));
    Step(2);
    EXPECT_TRUE(preview->isVisible()) << "too early to close";
    StepUntil([&] { return engine.GameTime() - opened >= 0.45; });
    TapAt(CentreOf(preview->Object()));
    // The same tap in the same place now closes the preview, so the earlier one was refused for
    // its timing and not for its position.
    ASSERT_TRUE(StepUntil([&] { return Loomwork::Popup::popups().empty(); }, 2));
}

TEST_F(StoreScreensTest, ABalanceChangeFloatsItsDifferenceInTheColourOfItsSign) {
    // Set before the shop opens, because the panel measures the next change from the balance it
    // first showed: 250 - 100 floats as "+ 150" coins.
    account.profile->balance->coins = 100;
    auto& shop = Open<ShopScreen>("ui/store/ShopView.json");
    account.profile->balance->coins = 250;
    // Changing the balance alone shows nothing; the panel reacts to this event.
    env->profileUpdated.Invoke();
    Step();
    auto floats = engine.GetScene().FindObjectsOfType<CurrencyChangeText>();
    ASSERT_EQ(floats.size(), 1u);
    CurrencyChangeText& change = *floats[0];
    Text& text = *change.Object().GetComponent<Text>();
    EXPECT_EQ(text.GetText(), "+ " + TextUtility::MakeCoinAmount(150));
    EXPECT_NEAR(text.color.g, 0.87f, 1e-4);
    // The floating text is placed beside the currency label, under the same parent, so it moves in
    // the label's coordinates.
    EXPECT_EQ(change.Object().Parent(), shop.coinsPanel.currencyLabel.Get()->Object().Parent());
    EXPECT_EQ(env->coinSounds, 1);
    const double start = engine.GameTime();
    const Vector2 from = change.Transform().anchoredPosition;
    // One second in lies after the 0.6 s fade and well before the end of the move, so full opacity
    // and a lower position can be checked together.
    StepUntil([&] { return engine.GameTime() - start >= 1.0; });
    EXPECT_NEAR(change.Alpha(), 1.0f, 1e-4) << "faded in over 0.6 s";
    EXPECT_LT(change.Transform().anchoredPosition.y, from.y) << "on its way down";
    ASSERT_TRUE(
        StepUntil([&] { return engine.GetScene().FindObjectsOfType<CurrencyChangeText>().empty(); }, 4));
    // The start was read a step after the text appeared, so the measured time falls slightly short
    // of 3.01 s; the tolerance absorbs that.
    EXPECT_NEAR(engine.GameTime() - start, 3.0, 0.05) << "gone once its 3.01 s move ends";

    // The coins are still 250 from the last update, so an event without any difference must not
    // float a text.
    account.profile->balance->gems = 0;
    env->profileUpdated.Invoke();
    Step();
    EXPECT_TRUE(engine.GetScene().FindObjectsOfType<CurrencyChangeText>().empty()) << "gems unchanged";
}

TEST_F(StoreScreensTest, TheLegacyStoreTabWaitsForTheStoreAndPutsThePreviousTabBack) {
    // The shop itself still opens; the flag matters when the IAPCoins tab is tapped.
    env->storeInitialized = false;
    auto& shop = Open<LegacyShopScreen>("ui/store/LegacyShopView.json");
    ASSERT_TRUE(shop.tabs[0].toggleButton.Get()->IsOn());
    TapObject(*shop.Object().FindChild("Tabs/IAPCoins/Label"));
    Step();
    ASSERT_FALSE(env->popups.empty());
    EXPECT_EQ(env->popups.back().messageKey, "Store not initialized.");
    // The tap would normally turn tab 3 on and tab 0 off. The refusal has to undo both toggles and
    // leave the product view in place, or the tab bar would disagree with the content.
    EXPECT_TRUE(shop.tabs[0].toggleButton.Get()->IsOn());
    EXPECT_FALSE(shop.tabs[3].toggleButton.Get()->IsOn());
    EXPECT_TRUE(shop.productView.Get()->Object().ActiveSelf());
    EXPECT_FALSE(shop.iapView.Get()->Object().ActiveSelf());
}

TEST_F(StoreScreensTest, TheLegacyStoreTabFillsItsCellsFromThePackagesAndBuysThroughBilling) {
    env->packages = std::make_unique<CloudCachedObject<Packages>>();
    // The 101 here is the key under which the billing product is registered below. The second
    // package, 102, gets no such product.
    Package small{"", "small", 1000, 0, "0.99", "trix", 101, ""};
    Package big{"", "big", 6000, 0, "4.99", "trix", 102, ""};
    env->packages->SetCachedObject(std::make_shared<Packages>(Packages{small, big}), false);
    env->products["101"] = std::make_shared<test::FakeIAPProduct>("0,99 €");
    auto& shop = Open<LegacyShopScreen>("ui/store/LegacyShopView.json");
    TapObject(*shop.Object().FindChild("Tabs/IAPCoins/Label"));
    Step(2);
    ASSERT_TRUE(shop.iapView.Get()->Object().ActiveSelf());
    EXPECT_FALSE(shop.productView.Get()->Object().ActiveSelf());
    EXPECT_EQ(env->views.back(), "Shop - IAPCoins");
    EngineObject& first = *shop.iapView.Get()->Object().FindChild("Cells/Cell0");
    EXPECT_EQ(TextOf(first, "Name"), "IAP_Coins1");
    EXPECT_EQ(TextOf(first, "Coins"), "1000");
    // The price is the billing product's own text, "0,99 €", and not the "0.99" stored in the
    // package.
    EXPECT_EQ(TextOf(first, "Buy/Price"), "<sprite name=Shop>0,99 €");
    // The name follows the cell's position, and it is filled even though package 102 has no
    // billing product.
    EXPECT_EQ(TextOf(*shop.iapView.Get()->Object().FindChild("Cells/Cell1"), "Name"), "IAP_Coins2");
    TapObject(*first.FindChild("Buy/Price"));
    ASSERT_EQ(env->purchasedItems.size(), 1u);
    // The fake keeps the callback instead of answering, so the test decides when billing succeeds;
    // the completion popup depends on this call.
    env->purchases[0]("p1", PurchaseStatus::Succeeded, nullptr);
    ASSERT_FALSE(env->popups.empty());
    EXPECT_EQ(env->popups.back().messageKey, "PurchaseComplete");
}

TEST_F(StoreScreensTest, ThePictureConfirmationShowsWhatTheProductIs) {
    // Pairs a product with the parts of the popup that should be active. A badge icon is the one
    // type listed twice: with a sprite it shows picture and backdrop, without one it shows
    // neither.
    struct Case {
        std::shared_ptr<StoreItem> item;
        const Sprite* badge;
        bool avatar, generic, backdrop, mask;
    };
    const Sprite* icon = engine.Resources().GetSprite("badges/icon_1");
    const Case cases[] = {
        {MakeItem(ItemType::CardBack, 1, 0, 5, false), nullptr, false, true, false, false},
        {MakeItem(ItemType::Character, 2, 300, 0, false), nullptr, true, false, true, false},
        {MakeItem(ItemType::Background, 1, 0, 4, false), nullptr, false, false, false, true},
        {MakeItem(ItemType::ClubhallBadgeIcon, 1, 0, 2, false), icon, false, true, true, false},
        {MakeItem(ItemType::ClubhallBadgeIcon, 2, 0, 2, false), nullptr, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item->productDefinition()->type()));
        // Nothing closes the popup between rounds, so each call also has to reset the parts that
        // the previous product switched on.
        PurchaseProductPopupView::ShowProduct(c.item, c.badge);
        // Gives the old popup time to go and the new one time to open before the last of the stack
        // is read.
        Step(20);
        auto* view = dynamic_cast<PurchaseProductPopupView*>(Loomwork::Popup::popups().back());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->characterAvatar.Get()->Object().ActiveSelf(), c.avatar);
        EXPECT_EQ(view->genericProductImage.Get()->Object().ActiveSelf(), c.generic);
        EXPECT_EQ(view->productBGRoot.Get()->ActiveSelf(), c.backdrop);
        EXPECT_EQ(view->backgroundMask.Get()->ActiveSelf(), c.mask);
        EXPECT_EQ(view->backgroundFrame.Get()->ActiveSelf(), c.mask);
        EXPECT_EQ(view->priceText.Get()->GetText(), StoreUtility::PriceText(*c.item->productDefinition()));
        if (c.mask) {
            // Exactly one child: the table is present, and none was left over from another
            // product.
            EXPECT_EQ(view->backgroundMask.Get()->ChildCount(), 1u) << "the minified table";
        }
        if (c.badge) {
            EXPECT_EQ(view->genericProductImage.Get()->sprite, icon);
        }
    }
    ASSERT_EQ(Loomwork::Popup::popups().size(), 1u) << "each one closed the one before";
    const Sprite* red = engine.Resources().GetSprite("cards/backs/red");
    // Shown once more to check the picture itself, since the loop compares a sprite only for the
    // badge.
    PurchaseProductPopupView::ShowProduct(MakeItem(ItemType::CardBack, 1, 0, 5, false), nullptr);
    Step(20);
    auto* view = dynamic_cast<PurchaseProductPopupView*>(Loomwork::Popup::popups().back());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->genericProductImage.Get()->sprite, red);
    // Counted with the popup open, just before the tap, so that only the cancel can change it.
    const std::size_t sent = http->sent.size();
    TapObject(*view->Object().FindChild("Panel/Cancel/Label"));
    ASSERT_TRUE(StepUntil([&] { return Loomwork::Popup::popups().empty(); }, 3));
    EXPECT_EQ(http->sent.size(), sent) << "cancel sends nothing";
}

}  // namespace
}  // namespace oudiro::clienttest
