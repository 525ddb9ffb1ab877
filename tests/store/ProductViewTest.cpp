/*
 * Drives the product grid through its cells and checks what it shows, what it asks of the
 * environment and what it sends to the backend. A test fills the catalogue, opens the view for one
 * product type, then finds cells by product identifier and clicks them. A click on an owned item
 * selects it; a click on an unowned one leads to a shortfall popup or a confirmation, and from
 * there to a request that the test answers by hand. The device clock is held at a fixed date, so
 * release dates and the new banner do not depend on the day of the run.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "appservices/NetworkTime.h"
#include "store/ProductView.h"
#include "store/PurchaseProductPopup.h"
#include "store/StoreUtility.h"

namespace oudiro::test {
namespace {

constexpr int64_t Hour = 3600LL * DateTime::TicksPerSecond;

class ProductViewTest : public StoreFixture {
protected:
    ProductView view;
    DateTime now = DateTime::FromUnixSeconds(1'800'000'000);

    ProductViewTest() {
        NetworkTime::SetDeviceClock([this] { return now; });
    }
    // The clock function captures this fixture, so it has to be removed before the fixture is
    // gone. The confirmation is reached through a static call and could stay open into the next
    // test; it is hidden here while the environment is still installed, as the base destructor
    // runs later.
    ~ProductViewTest() override {
        NetworkTime::SetDeviceClock(nullptr);
        if (auto* open = LegacyPurchaseProductPopup::Open()) open->Hide();
    }

    std::vector<int32_t> ShownIdentifiers() const {
        std::vector<int32_t> ids;
        for (ProductCell* cell : view.ActiveCells())
            ids.push_back(cell->currentProductItem->productDefinition()->Identifier());
        return ids;
    }
    // Returns the first match, so with two entries of the same identifier the later one is not
    // reachable this way.
    ProductCell* CellOf(int32_t identifier) const {
        for (ProductCell* cell : view.ActiveCells())
            if (cell->currentProductItem->productDefinition()->Identifier() == identifier) return cell;
        return nullptr;
    }
    void Open(ItemType type) {
        view.productType = type;
        view.ViewWillShow();
    }
    // 24LL makes the whole sum 64-bit, which tick counts need. DaysAgo(31, 1) goes back 31 * 24 +
    // 1 = 745 hours.
    DateTime DaysAgo(int days, int extraHours = 0) const {
        return DateTime{now.ticks - (days * 24LL + extraHours) * Hour, DateTimeKind::Utc};
    }
};

TEST_F(ProductViewTest, FreeItemsFirstThenTheCatalogueSortTable) {
    store.SetFreeItems(
        {MakeItem(ItemType::CardBack, 3, 0, 0, true), MakeItem(ItemType::CardBack, 0, 0, 0, true)});
    // Item 4 is the newest yet comes before 1 and 2, so being free outranks the release date.
    // Items 1 and 2 share one date, which leaves the gem price to decide. Item 9 is not among the
    // card backs the fake environment knows.
    SetCatalogue({
        MakeItem(ItemType::CardBack, 1, 0, 5, false, 0, DaysAgo(100)),   // paid, gems 5
        MakeItem(ItemType::CardBack, 2, 50, 0, false, 0, DaysAgo(100)),  // paid, coins only
        MakeItem(ItemType::CardBack, 4, 0, 0, false, 0, DaysAgo(1)),     // free in the catalogue
        MakeItem(ItemType::CardBack, 9, 0, 0, false),                    // no asset: skipped
        MakeItem(ItemType::Background, 1, 0, 0, false),                  // another type
    });
    Open(ItemType::CardBack);
    // Free 3 and 0 in their own order; the catalogue: free 4, then 2 (gems 0) before 1 (gems 5).
    EXPECT_EQ(ShownIdentifiers(), (std::vector<int32_t>{3, 0, 4, 2, 1}));

    // Release date before gem price.
    SetCatalogue({MakeItem(ItemType::CardBack, 1, 0, 1, false, 0, DaysAgo(50)),
                  MakeItem(ItemType::CardBack, 2, 0, 9, false, 0, DaysAgo(60))});
    store.SetFreeItems({});
    // Hiding and showing again makes the view take up the replaced catalogue. Item 2 costs more
    // gems but is ten days older, so it leads.
    view.ViewWillHide();
    view.ViewWillShow();
    EXPECT_EQ(ShownIdentifiers(), (std::vector<int32_t>{2, 1}));
}

TEST_F(ProductViewTest, FilterTimesOwned) {
    store.SetFreeItems({MakeItem(ItemType::CardBack, 0, 0, 0, true)});
    SetCatalogue(
        {MakeItem(ItemType::CardBack, 1, 10, 0, true), MakeItem(ItemType::CardBack, 2, 10, 0, false)});
    Open(ItemType::CardBack);
    struct Case {
        ProductView::Filter filter;
        std::vector<int32_t> shown;
    };
    // The free item 0 counts as owned: it is left out of AvailableOnly and listed with the bought
    // item 1 under OwnedOnly.
    for (const Case& c :
         {Case{ProductView::Filter::All, {0, 1, 2}}, Case{ProductView::Filter::AvailableOnly, {2}},
          Case{ProductView::Filter::OwnedOnly, {0, 1}}}) {
        view.SetFilter(c.filter);
        EXPECT_EQ(ShownIdentifiers(), c.shown) << static_cast<int>(c.filter);
    }
}

TEST_F(ProductViewTest, CellStatesOwnedSelectedAndPrice) {
    // The current card back is set before the view opens, so that cell 1 comes up already
    // selected.
    env->cardBack = 1;
    SetCatalogue({MakeItem(ItemType::CardBack, 1, 10, 0, true), MakeItem(ItemType::CardBack, 2, 10, 0, true),
                  MakeItem(ItemType::CardBack, 3, 30, 2, false, 0, DaysAgo(31)),
                  MakeItem(ItemType::CardBack, 4, 30, 0, false, 0, DaysAgo(31, 1))});
    Open(ItemType::CardBack);
    ProductCell* selected = CellOf(1);
    ProductCell* owned = CellOf(2);
    ProductCell* newOne = CellOf(3);
    ProductCell* oldOne = CellOf(4);
    ASSERT_TRUE(selected && owned && newOne && oldOne);
    EXPECT_TRUE(selected->selectedMarkShown && !selected->selectButtonShown && !selected->priceShown);
    EXPECT_EQ(view.selectedProductCell, selected);
    EXPECT_TRUE(owned->selectButtonShown && !owned->selectedMarkShown && !owned->purchaseButtonShown);
    EXPECT_TRUE(newOne->purchaseButtonShown && newOne->priceShown);
    // Item 3 costs both 30 coins and 2 gems and shows the gems; item 4 has no gem price and falls
    // back to coins.
    EXPECT_EQ(newOne->priceText, TextUtility::MakeGemAmount(2));
    EXPECT_EQ(oldOne->priceText, TextUtility::MakeCoinAmount(30));
    EXPECT_TRUE(newOne->newBannerShown) << "exactly 31 days is still new";
    EXPECT_FALSE(oldOne->newBannerShown) << "31 days and an hour is not";

    // Selecting an owned card back moves the mark and saves once; tapping the current one does nothing.
    owned->OnProductClicked();
    EXPECT_EQ(env->cardBack, 2);
    EXPECT_EQ(env->saves, 1);
    EXPECT_TRUE(owned->selectedMarkShown);
    EXPECT_FALSE(selected->isSelected);
    EXPECT_TRUE(selected->selectButtonShown);
    owned->OnProductClicked();
    EXPECT_EQ(env->saves, 1);
}

TEST_F(ProductViewTest, ACoinShortfallIsReportedBeforeAGemShortfall) {
    SetCatalogue({MakeItem(ItemType::CardBack, 3, 100, 10, false)});
    Open(ItemType::CardBack);
    struct Case {
        int32_t coins, gems;
        const char* amount;  // the missing amount text, or empty for the confirmation
        ItemType store;
    };
    // The item costs 100 coins and 10 gems. The first row lacks 60 coins and 8 gems and hears of
    // the coins alone; the second lacks 8 gems; the third has exactly enough, which is accepted.
    // The third must stay last, because it leaves the confirmation open and the shortfall rows
    // expect none. Its store value is not read.
    const Case cases[] = {
        {40, 2, "coins", ItemType::GemsToCoins},
        {100, 2, "gems", ItemType::IAPGems},
        {100, 10, "", ItemType::CardBack},
    };
    for (const Case& c : cases) {
        env->popups.clear();
        env->shopsShown.clear();
        SetBalance(c.coins, c.gems);
        CellOf(3)->OnProductClicked();
        EXPECT_FALSE(CellOf(3)->isSelected);
        if (*c.amount) {
            ASSERT_EQ(env->popups.size(), 1u);
            const StorePopup& p = env->popups[0];
            EXPECT_EQ(p.headerKey, "Store");
            EXPECT_EQ(p.messageKey, "OneTime/YouNeedXToBuyY");
            const std::string expected = std::string(c.amount) == "coins"
                                             ? TextUtility::MakeCoinAmount(100 - c.coins)
                                             : TextUtility::MakeGemAmount(10 - c.gems);
            ASSERT_EQ(p.args.size(), 2u);
            EXPECT_EQ(Arg(p.args[0]), expected);
            EXPECT_EQ(Arg(p.args[1]), "P3");
            ASSERT_EQ(p.buttons.size(), 2u);
            EXPECT_EQ(p.buttons[0].caption, "OpenStore");
            EXPECT_TRUE(p.buttons[1].isCancel);
            // Popups are recorded, not shown, so the test runs the button's action itself to
            // follow the way to the shop.
            p.buttons[0].action();
            ASSERT_EQ(env->shopsShown.size(), 1u);
            EXPECT_EQ(env->shopsShown[0].second, c.store);
            EXPECT_EQ(LegacyPurchaseProductPopup::Open(), nullptr);
        } else {
            EXPECT_TRUE(env->popups.empty());
            ASSERT_NE(LegacyPurchaseProductPopup::Open(), nullptr);
        }
    }
}

TEST_F(ProductViewTest, APurchaseMarksEveryEntryOwnedAndSelectsIt) {
    SetBalance(500, 50);
    auto first = MakeItem(ItemType::Character, 2, 0, 5, false, 700);
    SetCatalogue({first});
    Open(ItemType::Character);
    int voices = 0;
    // The callback is hung on the cells before the purchase, so the count also covers the
    // selection that follows it.
    for (ProductCell* cell : view.ActiveCells()) cell->onPreviewProduct = [&](const StoreItem&) { ++voices; };
    CellOf(2)->OnProductClicked();
    auto* popup = LegacyPurchaseProductPopup::Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->priceText, TextUtility::MakeGemAmount(5));
    popup->OnPurchase();
    popup->OnPurchase();  // a second tap buys nothing more
    Frames(1);
    // Counted before the answer, while the purchase is the one exchange sent; a request from the
    // second tap would make it two.
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_NE(http->sent[0].request.body.find("\"GEMS\""), std::string::npos);
    AnswerLast(201);
    Frames(2);
    EXPECT_TRUE(first->isPurchased);
    EXPECT_EQ(LegacyPurchaseProductPopup::Open(), nullptr);
    // The cell is looked up again, since the purchase may have refreshed the grid.
    ProductCell* cell = CellOf(2);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isSelected);
    EXPECT_TRUE(cell->selectedMarkShown);
    // A character is chosen through the avatar call of the environment, not through the stored
    // preferences as a card back is.
    EXPECT_EQ(env->avatarPatches, (std::vector<int32_t>{2}));
    EXPECT_EQ(voices, 1) << "an avatar plays its preview voice once selected";
    EXPECT_EQ(account.profile->products, (std::vector<int32_t>{700}));
}

TEST_F(ProductViewTest, ASuccessMarksEveryEntryOfThatTypeAndIdentifier) {
    auto first = MakeItem(ItemType::CardBack, 2, 10, 0, false, 700);
    auto twin = MakeItem(ItemType::CardBack, 2, 10, 0, false, 701);
    auto other = MakeItem(ItemType::CardBack, 3, 10, 0, false, 702);
    SetCatalogue({first, twin, other});
    Open(ItemType::CardBack);
    // The response is handed over directly, without a request. It names product 700, yet the twin
    // with ID 701 becomes owned too, because type and identifier are what is compared. The bought
    // item is owned but not selected here, so its select button shows.
    view.OnProductPurchaseResponse({700, first->productRecord(), true});
    EXPECT_TRUE(first->isPurchased && twin->isPurchased);
    EXPECT_FALSE(other->isPurchased);
    EXPECT_TRUE(CellOf(2)->selectButtonShown);
}

TEST_F(ProductViewTest, AFailedPurchaseShowsPurchaseFailedAndChangesNothing) {
    SetBalance(500, 0);
    auto item = MakeItem(ItemType::CardBack, 3, 100, 0, false);
    SetCatalogue({item});
    Open(ItemType::CardBack);
    CellOf(3)->OnProductClicked();
    LegacyPurchaseProductPopup::Open()->OnPurchase();
    Frames(1);
    EXPECT_NE(http->sent.back().request.body.find("\"COINS\""), std::string::npos);
    AnswerLast(400, R"({"detail":"Not enough coins"})");
    Frames(2);
    EXPECT_FALSE(item->isPurchased);
    ASSERT_EQ(env->popups.size(), 1u);
    // The popup carries a fixed key to translate; the detail text from the reply is not that key.
    EXPECT_EQ(env->popups[0].messageKey, "PurchaseFailed");
    EXPECT_EQ(env->popups[0].kind, StorePopup::Kind::TranslatedError);
    EXPECT_FALSE(CellOf(3)->isSelected);
}

TEST_F(ProductViewTest, ACatalogueThatNeverComesLeavesTheGridEmpty) {
    // SetCatalogue is not called, so the store has no cached items to offer, and a further refresh
    // must cope with that as well.
    http->Script(std::nullopt);
    Open(ItemType::CardBack);
    Frames(3);
    EXPECT_TRUE(view.ActiveCells().empty());
    view.RefreshItems();
    EXPECT_TRUE(view.ActiveCells().empty());
}

TEST_F(ProductViewTest, BackgroundsNeverPlayAVoice) {
    SetCatalogue(
        {MakeItem(ItemType::Background, 1, 10, 0, true), MakeItem(ItemType::Background, 2, 10, 0, true)});
    Open(ItemType::Background);
    int voices = 0;
    for (ProductCell* cell : view.ActiveCells()) cell->onPreviewProduct = [&](const StoreItem&) { ++voices; };
    // The same click plays a voice for a character; for a background the selection goes through
    // silently, even though its cell has a preview button.
    CellOf(2)->OnProductClicked();
    EXPECT_EQ(env->background, 2);
    EXPECT_EQ(voices, 0);
    EXPECT_TRUE(CellOf(2)->previewButtonShown);
}

}  // namespace
}  // namespace oudiro::test
