/*
 * Drives the shop pages, purchase popups, currency panels and avatar changes without a window,
 * against the fixture's fake HTTP client and store environment. The page tests build a view on the
 * stack, fill it from a catalogue, packages or an HTTP answer, press a cell or a popup's button,
 * and read what was recorded. Steps that need the server keep one order: start the request, run a
 * frame, answer it, run two more frames, then look at the result. In-app purchases are finished by
 * calling the callback the environment kept, and confirmations by running a button's action.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "store/BalancePanel.h"
#include "store/IAPStoreView.h"
#include "store/PurchaseProductPopup.h"
#include "store/ShopView.h"
#include "store/StoreUtility.h"

namespace oudiro::test {
namespace {

class StoresTest : public StoreFixture {
protected:
    // Each row pairs its own gem and coin amounts, 10 with 900, 20 with 2000 and 30 with 3000, so
    // a cell bound to the wrong row shows a wrong price.
    std::string ConversionsBody() const {
        // Delivered out of order: the service sorts by gem amount.
        return R"({"count":3,"next":null,"previous":null,"results":[{"id":3,"gem_amount":30,"coin_amount":3000},{"id":1,"gem_amount":10,"coin_amount":900},)"
               R"({"id":2,"gem_amount":20,"coin_amount":2000}]})";
    }
};

TEST_F(StoresTest, CoinCellsAreNumberedInAscendingGemOrder) {
    IAPStoreView view;
    view.LoadCoinStore(nullptr);
    Frames(1);
    AnswerLast(200, ConversionsBody());
    Frames(2);
    auto cells = view.ActiveCells();
    ASSERT_EQ(cells.size(), 3u);
    // The cell at index 0 must cost 10 gems and be called Coins1. The row for 30 gems arrives
    // first but belongs at index 2, as Coins3.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->titleKey, "IAP/Coins" + std::to_string(i + 1));
        EXPECT_EQ(cells[i]->imageTerm, "IAP/Coins" + std::to_string(i + 1) + "_image");
        EXPECT_EQ(cells[i]->itemPrice, TextUtility::MakeGemAmount(10 * (static_cast<int>(i) + 1)));
    }
}

TEST_F(StoresTest, ACoinTableAnswerAfterSwitchingToTheGemStoreIsDropped) {
    IAPStoreView view;
    view.LoadCoinStore(nullptr);
    // Loading the coin store again before an answer has come checks that a repeated load leaves
    // nothing behind that could fill the gem page later.
    view.LoadCoinStore(nullptr);
    view.LoadGemStore(nullptr);
    Frames(1);
    AnswerLast(200, ConversionsBody());
    Frames(2);
    EXPECT_TRUE(view.isGemStore());
    // The test supplies no packages, so the gem page has nothing of its own to show and a cell
    // here could only come from the late coin answer.
    EXPECT_TRUE(view.ActiveCells().empty());
}

TEST_F(StoresTest, CoinPurchaseChecksTheGemsThenConfirms) {
    IAPStoreView view;
    view.LoadCoinStore(nullptr);
    Frames(1);
    AnswerLast(200, ConversionsBody());
    Frames(2);
    ShopIAPItem* cell = view.ActiveCells()[0];  // 10 gems for 900 coins
    // The arguments are coins, then gems. With 4 gems against a price of 10 the popup names the
    // shortfall of 6, not the full price.
    SetBalance(0, 4);
    cell->OnBuy();
    ASSERT_EQ(env->popups.size(), 1u);
    EXPECT_EQ(env->popups[0].messageKey, "OneTime/YouNeedXToBuyY");
    EXPECT_EQ(Arg(env->popups[0].args[0]), TextUtility::MakeGemAmount(6));
    EXPECT_EQ(Arg(env->popups[0].args[1]), TextUtility::MakeCoinAmount(900));

    SetBalance(0, 10);  // exactly enough
    env->popups.clear();
    cell->OnBuy();
    ASSERT_EQ(env->popups.size(), 1u);
    // Copied out of the list, because the failed purchase adds a second popup there while this
    // one's button is still to be pressed.
    StorePopup confirm = env->popups[0];
    EXPECT_EQ(confirm.messageKey, "Confirmation/PurchaseXCoinsForYGems");
    EXPECT_EQ(Arg(confirm.args[0]), "900");
    EXPECT_EQ(Arg(confirm.args[1]), "10");
    // The request for the coin table is already in the list, so the purchase is checked as one
    // more than this count.
    const std::size_t before = http->sent.size();
    ASSERT_EQ(confirm.buttons[0].caption, "Buy");
    confirm.buttons[0].action();
    Frames(1);
    ASSERT_EQ(http->sent.size(), before + 1);
    AnswerLast(400, R"({"detail":"Not enough gems"})");
    Frames(2);
    ASSERT_EQ(env->popups.size(), 2u);
    EXPECT_EQ(env->popups[1].kind, StorePopup::Kind::UntranslatedError);
    // The detail from the server's answer is appended to a fixed sentence, which is why the popup
    // is of the untranslated kind.
    EXPECT_EQ(env->popups[1].messageKey, "Could not purchase coins. Not enough gems");
    // Equal counts mean that each loading display that was opened has been closed again, on the
    // failing path too.
    EXPECT_EQ(env->loadingShown, env->loadingHidden);
}

TEST_F(StoresTest, TheGemStoreIsFilledFromThePackagesWithTheStoresPrice) {
    env->packages = std::make_unique<CloudCachedObject<Packages>>();
    // A package carries a price of its own, such as 4.99, but the cell must show the text of the
    // product registered under the package's number: 203 leads to the entry "203" and its "4,99
    // €".
    Package small{"", "small", 0, 100, "0.99", "trix", 201, ""};
    Package big{"", "big", 0, 500, "4.99", "trix", 203, ""};
    env->packages->SetCachedObject(std::make_shared<Packages>(Packages{small, big}), false);
    env->products["201"] = std::make_shared<FakeIAPProduct>("0,99 €");
    env->products["203"] = std::make_shared<FakeIAPProduct>("4,99 €");
    IAPStoreView view;
    std::vector<PurchaseStatus> relayed;
    // Declared after the view and the list it writes to, so it is destroyed before both of them.
    auto sub = view.OnGemPurchaseCompleted.Add([&](const Package&, const std::shared_ptr<IUserProfile>&,
                                                   PurchaseStatus s) { relayed.push_back(s); });
    view.LoadGemStore(nullptr);
    auto cells = view.ActiveCells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->titleKey, "IAP/Gems1");
    // The title follows the package's number and not the cell's place: package 203 sits in the
    // second cell and is still Gems3.
    EXPECT_EQ(cells[1]->titleKey, "IAP/Gems3");
    EXPECT_EQ(cells[1]->imageTerm, "IAP/Gems3_image");
    EXPECT_EQ(cells[1]->itemPrice, "4,99 €");

    cells[1]->OnBuy();
    ASSERT_EQ(env->popups.size(), 1u);
    EXPECT_EQ(env->popups[0].messageKey, "Confirmation/PurchaseXGemsForY");
    EXPECT_EQ(Arg(env->popups[0].args[1]), "4,99 €");
    env->popups[0].buttons[0].action();
    env->popups[0].buttons[0].action();  // a second tap buys nothing more
    ASSERT_EQ(env->purchases.size(), 1u);
    EXPECT_EQ(env->purchasedItems[0], PackageItem::Gems3);
    // Calling the kept callback plays the billing service's answer. Success must reach the view's
    // own event and also end in a popup.
    env->purchases[0]("Gems3", PurchaseStatus::Succeeded, nullptr);
    EXPECT_EQ(relayed, (std::vector<PurchaseStatus>{PurchaseStatus::Succeeded}));
    EXPECT_EQ(env->popups.back().messageKey, "PurchaseComplete");

    // Cancelling the confirmation sends nothing.
    env->popups.clear();
    cells[0]->OnBuy();
    EXPECT_TRUE(env->popups[0].buttons[1].isCancel);
    // The cancel button has no action at all, so there is nothing to run when it is pressed.
    EXPECT_FALSE(env->popups[0].buttons[1].action);
    // This is still the purchase from above, as the list was not cleared; opening the confirmation
    // added none.
    EXPECT_EQ(env->purchases.size(), 1u);
}

TEST_F(StoresTest, PurchasePopupsCurrencyReplacementAndCancel) {
    // Both items cost 100 coins; the gem price of 1 alone turns the first one's currency into
    // gems.
    auto gems = MakeItem(ItemType::Background, 2, 100, 1, false);
    auto coins = MakeItem(ItemType::CardBack, 2, 100, 0, false);
    EXPECT_STREQ(PurchasePopupBase::PurchaseCurrency(*gems->productDefinition()), "GEMS");
    EXPECT_STREQ(PurchasePopupBase::PurchaseCurrency(*coins->productDefinition()), "COINS");

    // The first popup is examined before the second opens, since that one then takes its place as
    // the open popup.
    auto& first = PurchaseProductPopup::ShowProduct(gems, false);
    EXPECT_TRUE(first.backgroundShown);
    EXPECT_FALSE(first.characterAvatarShown);
    auto& second =
        PurchaseProductPopup::ShowProduct(MakeItem(ItemType::ClubhallBadgeIcon, 1, 0, 5, false), false);
    EXPECT_EQ(PurchaseProductPopup::Open(), &second);
    EXPECT_FALSE(second.genericImageShown || second.productBGRootShown)
        << "a badge without a sprite has no picture";
    bool ran = false;
    // The callback only raises a flag, so a cancel that wrongly went down the purchase path would
    // show even without a request.
    second.onPurchase = [&] { ran = true; };
    second.OnCancel();
    Frames(2);
    EXPECT_TRUE(http->sent.empty());
    EXPECT_FALSE(ran);
    EXPECT_EQ(PurchaseProductPopup::Open(), nullptr);
}

TEST_F(StoresTest, TheStoreServicesOwnHandlingRunsBeforeThePopups) {
    SetBalance(1000, 0);
    // Product id 880 is what the profile must list once the purchase has gone through.
    auto item = MakeItem(ItemType::CardBack, 4, 100, 0, false, 880);
    SetCatalogue({item});
    auto& popup = LegacyPurchaseProductPopup::ShowProduct(item);
    bool ownedWhenCalled = false;
    // The comparison is made inside the callback, because once the frames have run the list would
    // hold 880 whichever of the two came first. A callback that redraws the shop relies on this
    // order to find the item owned.
    popup.onPurchase = [&] { ownedWhenCalled = account.profile->products == std::vector<int32_t>{880}; };
    popup.OnPurchase();
    // The button is already disabled before the request is answered, so a second press cannot
    // start another purchase meanwhile.
    EXPECT_FALSE(popup.purchaseButtonInteractable);
    Frames(1);
    AnswerLast(201);
    Frames(2);
    EXPECT_TRUE(ownedWhenCalled);
    EXPECT_EQ(account.refreshes, 1);
}

TEST_F(StoresTest, LegacyShopStoreTabOnlyWhileBillingIsInitialised) {
    ProductView products;
    LegacyIAPStoreView iap;
    LegacyShopView shop;
    shop.productView = &products;
    shop.iapView = &iap;
    shop.tabs = {{"Avatars", ShopType::ProductShop, ItemType::Character},
                 {"CardBacks", ShopType::ProductShop, ItemType::CardBack},
                 {"Coins", ShopType::IAPShop, ItemType::IAPCoins}};
    SetCatalogue({});
    shop.ViewWillShow();
    EXPECT_EQ(shop.currentTab, 0u);
    EXPECT_TRUE(products.visible);

    env->storeInitialized = false;
    // With billing not ready the switch is refused as a whole: the current tab, both toggles and
    // the visible section must agree on tab 0 again, or the page would show a selected tab with
    // another tab's content.
    shop.SetToggle(2);
    ASSERT_EQ(env->popups.size(), 1u);
    EXPECT_EQ(env->popups[0].messageKey, "Store not initialized.");
    EXPECT_EQ(shop.currentTab, 0u);
    EXPECT_TRUE(shop.tabs[0].toggleOn);
    EXPECT_FALSE(shop.tabs[2].toggleOn);
    EXPECT_TRUE(products.visible);
    EXPECT_FALSE(iap.visible);

    env->storeInitialized = true;
    // The item type given is CardBack, yet the coin tab opens: in this shop, asking for the in-app
    // section finds its tab without a matching item type.
    shop.ShowShopType(ShopType::IAPShop, ItemType::CardBack);
    EXPECT_EQ(shop.currentTab, 2u);
    EXPECT_FALSE(products.visible);
    // The list of screen names grows with each real switch, so an unchanged length shows that the
    // call did nothing.
    const std::size_t views = env->views.size();
    shop.ShowIAPTab();  // the current tab's toggle: nothing changes
    EXPECT_EQ(env->views.size(), views);
    shop.ShowShopType(ShopType::ProductShop, ItemType::Character);
    EXPECT_EQ(shop.currentTab, 0u);
    EXPECT_EQ(env->views.back(), "Shop - Avatars");
}

TEST_F(StoresTest, AGiftSuccessSendsExactlyOneNotice) {
    auto friendProfile = std::make_shared<Profile>("Friend");
    friendProfile->userAcc->userID = 77;
    for (auto [status, notices] :
         {std::pair{PurchaseStatus::Succeeded, 1u}, std::pair{PurchaseStatus::Cancelled, 0u},
          std::pair{PurchaseStatus::Failed, 0u}}) {
        // The recorders are emptied in each round, so the counts belong to one status alone.
        env->giftNotices.clear();
        env->purchases.clear();
        LegacyIAPStoreView iap;
        // The test supplies the one cell itself, and LoadPackages then gives it its name: package
        // 101 becomes IAP_Coins1.
        iap.iapCells.resize(1);
        iap.friendToGift = friendProfile;
        std::vector<PurchaseStatus> told;
        iap.onPurchaseComplete = [&](PurchaseStatus s) { told.push_back(s); };
        iap.LoadPackages({Package{"", "coins", 1000, 0, "0.99", "trix", 101, ""}});
        EXPECT_EQ(iap.iapCells[0].nameTerm, "IAP_Coins1");
        iap.iapCells[0].OnConfirm();
        ASSERT_EQ(env->purchases.size(), 1u);
        // The callback hands the friend's profile back together with the status. On success a
        // notice goes to user 77; on cancel and failure none does, though the listener is told
        // once in all three.
        env->purchases[0]("Coins", status, friendProfile);
        EXPECT_EQ(env->giftNotices.size(), notices);
        if (notices) {
            EXPECT_EQ(env->giftNotices[0], 77);
        }
        EXPECT_EQ(told.size(), 1u);
    }
}

TEST_F(StoresTest, SetAvatarPatchRules) {
    struct Case {
        const char* what;
        int32_t index;
        bool force, loggedIn;
        bool sent;
    };
    account.profile->avatarID(1);
    // Index -1 is refused even when forced, and so is any change without a login. Force matters
    // only when the index equals the current avatar: 1 over 1 is sent with it and skipped without
    // it.
    const Case cases[] = {
        {"-1", -1, true, true, false},
        {"unchanged, not forced", 1, false, true, false},
        {"unchanged, forced", 1, true, true, true},
        {"changed", 2, false, true, true},
        {"not logged in", 2, true, false, false},
    };
    for (const Case& c : cases) {
        env->avatarPatches.clear();
        env->hasAccount = c.loggedIn;
        // Each case starts from avatar 1, whatever the case before left on the profile; otherwise
        // "changed" and "unchanged" would depend on the order of the table.
        account.profile->avatarID(1);
        auto request = ShopView::SetAvatar(c.index, c.force);
        EXPECT_EQ(request != nullptr, c.sent) << c.what;
        EXPECT_EQ(env->avatarPatches.size(), c.sent ? 1u : 0u) << c.what;
        // Cancelled so that no open request from one case reaches into the next.
        if (request) request->Cancel();
    }
    env->hasAccount = true;
    // Offline, a forced change with an account still gives no request, and the player is offered a
    // way back online. The single popup also shows that none of the cases above raised one.
    env->offline = true;
    EXPECT_EQ(ShopView::SetAvatar(3, true), nullptr);
    ASSERT_EQ(env->popups.size(), 1u);
    EXPECT_EQ(env->popups[0].messageKey, "AvatarChangeOffline");
    EXPECT_EQ(env->popups[0].buttons[0].caption, "GoOnline");
}

TEST_F(StoresTest, SetAvatarSuccessNotifiesTheMatchmakerAndTheClubhall) {
    struct Case {
        bool matchmaker, chat;
        int avatarNotices, clubhallNotices;
    };
    // The clubhall notice needs both conditions: chat without the matchmaker gives 0 and 0, the
    // matchmaker alone 1 and 0, both together 1 and 1.
    for (const Case& c : {Case{false, true, 0, 0}, Case{true, false, 1, 0}, Case{true, true, 1, 1}}) {
        env->matchmakerActive = c.matchmaker;
        env->clubhallChatActive = c.chat;
        env->avatarNotices = env->clubhallNotices = 0;
        env->manualAvatars.clear();
        std::vector<bool> results;
        auto request = ShopView::SetAvatar(5, true, [&](bool ok) { results.push_back(ok); });
        Frames(1);
        AnswerLast(200);
        Frames(2);
        EXPECT_EQ(results, (std::vector<bool>{true}));
        EXPECT_EQ(env->avatarNotices, c.avatarNotices);
        EXPECT_EQ(env->clubhallNotices, c.clubhallNotices);
        // The manual choice is recorded on success in all three cases, whether or not anyone was
        // notified.
        EXPECT_EQ(env->manualAvatars, (std::vector<int32_t>{5}));
    }
    env->matchmakerActive = true;
    env->avatarNotices = 0;
    std::vector<bool> results;
    // The returned request is dropped at once and the callback still arrives, so a caller need not
    // hold on to it to learn the result. The matchmaker is active here, so a notice sent on
    // failure would be counted.
    ShopView::SetAvatar(6, true, [&](bool ok) { results.push_back(ok); });
    Frames(1);
    AnswerLast(500);
    Frames(2);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(env->avatarNotices, 0);
}

TEST_F(StoresTest, PickedProductsReportsOnlyWhatChanged) {
    ShopView shop;
    shop.tabs = {{"CardBacks", ShopType::ProductShop, ItemType::CardBack}};
    shop.defaultTabIndex = -1;
    account.profile->avatarID(1);
    // Both picks must be set before the page opens, since the report compares them as they were
    // then with how they are on closing. The card back goes from 1 to 3 and is reported; the
    // avatar goes from 1 to 2 and back and is not.
    env->cardBack = 1;
    shop.ViewWillShow();
    env->cardBack = 3;
    account.profile->avatarID(2);
    account.profile->avatarID(1);  // back to the one the page opened with
    shop.ViewWillHide();
    EXPECT_EQ(env->reports, (std::vector<std::pair<std::string, int32_t>>{{"cardBack", 3}}));
    EXPECT_FALSE(shop.currentTab) << "a default index outside the tabs selects none";
}

TEST_F(StoresTest, ShopTabsSwitchSectionsAndNameTheScreen) {
    ProductView products;
    IAPStoreView iap;
    ShopView shop;
    shop.productView = &products;
    shop.iapStoreView = &iap;
    // Two of the tabs share the in-app section and differ only in item type, so a request for a
    // tab has to match both values.
    shop.tabs = {{"Avatars", ShopType::ProductShop, ItemType::Character},
                 {"Coins", ShopType::IAPShop, ItemType::GemsToCoins},
                 {"Gems", ShopType::IAPShop, ItemType::IAPGems}};
    SetCatalogue({});
    shop.ViewWillShow();
    EXPECT_TRUE(products.visible);
    EXPECT_EQ(products.productType, ItemType::Character);
    shop.ShowShopType(ShopType::IAPShop, ItemType::GemsToCoins);
    EXPECT_FALSE(products.visible);
    EXPECT_TRUE(iap.visible && iap.isCoinStore);
    // Exactly one tab may carry the tint, so the old tab is checked along with the new one.
    EXPECT_TRUE(shop.tabs[1].selectedTint && !shop.tabs[0].selectedTint);
    shop.ShowShopType(ShopType::IAPShop, ItemType::IAPGems);
    EXPECT_TRUE(iap.visible && iap.isGemStore());
    const std::size_t views = env->views.size();
    // Asking for the tab that is already current, or for one the shop lacks, must leave the page
    // as it is and report no screen.
    shop.ShowTab(2);
    shop.ShowShopType(ShopType::ProductShop, ItemType::CardFront);  // no such tab
    EXPECT_EQ(env->views.size(), views);
    EXPECT_EQ(env->views.back(), "Shop - Gems");
    shop.ViewWillHide();
}

TEST_F(StoresTest, CurrencyPanelCountsFloatsAndSoundsOnce) {
    EngineObject& root = session.engine.GetScene().CreateObject("panel", nullptr);
    EngineObject& labelObject = session.engine.GetScene().CreateObject("label", &root);
    auto& text = labelObject.AddComponent<Text>();
    auto& animator = labelObject.AddComponent<TextNumberAnimator>();
    // The animator reaches the text, and the panel the animator, through weak references; the
    // scene's objects keep the components alive for the test.
    animator.textField = MakeWeak(&text);
    CurrencyPanel panel;
    panel.currencyLabel = MakeWeak(&animator);
    panel.changeAnimationType = CurrencyPanel::ChangeAnimationType::Coins;
    std::vector<CurrencyChangeAnimation> floats;
    panel.onChangeAnimation = [&](const CurrencyChangeAnimation& a) { floats.push_back(a); };

    panel.SetValue(100, true);  // the first value never animates
    EXPECT_EQ(env->coinSounds, 0);
    EXPECT_TRUE(floats.empty());
    // The label's text is written while frames run, so even the first value needs one before it
    // can be read.
    session.engine.StepFrames(1);
    EXPECT_EQ(text.GetText(), "100");
    panel.SetValue(250, true);
    EXPECT_EQ(env->coinSounds, 1);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_TRUE(floats[0].increase);
    // The floating text shows the difference with its sign and not the new balance: 250 - 100 =
    // 150.
    EXPECT_EQ(floats[0].text, "+ " + TextUtility::MakeCoinAmount(150));
    EXPECT_FLOAT_EQ(floats[0].green, 0.87f);
    EXPECT_FLOAT_EQ(floats[0].originX, -320);
    EXPECT_FLOAT_EQ(floats[0].destY, -50);
    EXPECT_FLOAT_EQ(floats[0].moveDuration, 3.01f);
    EXPECT_FLOAT_EQ(floats[0].fadeOutStart, 2.4f);
    EXPECT_FLOAT_EQ(floats[0].fadeInDuration, 0.6f);
    session.engine.StepFrames(21);  // 2.1 s: the count is over
    EXPECT_EQ(text.GetText(), "250");
    panel.SetValue(250, true);
    EXPECT_EQ(env->coinSounds, 1) << "the same amount plays nothing";

    CurrencyPanel gems;
    gems.changeAnimationType = CurrencyPanel::ChangeAnimationType::Gems;
    // The new amount comes first and the old one second, so 10 after 40 is a fall of 30 gems.
    auto fall = gems.MakeChangeAnimation(10, 40);
    EXPECT_FALSE(fall.increase);
    EXPECT_EQ(fall.text, "- " + TextUtility::MakeGemAmount(30));
    EXPECT_FLOAT_EQ(fall.red, 0.84f);
    gems.SetValue(5, true);  // no label: nothing at all
    EXPECT_FALSE(gems.lastCurrencyValue);
}

TEST_F(StoresTest, BalancePopupHidesAfterTheDuration) {
    BalancePopup popup;
    popup.ViewDidShow();
    // At a tenth of a second per frame the popup is still up after 2.9 s and gone by 3.1 s.
    // Checking on both sides of the 3 s mark, and not on it, leaves room for rounding in the
    // summed frame times.
    session.engine.StepFrames(29);
    EXPECT_TRUE(popup.shown);
    session.engine.StepFrames(2);
    EXPECT_FALSE(popup.shown);
}

}  // namespace
}  // namespace oudiro::test
