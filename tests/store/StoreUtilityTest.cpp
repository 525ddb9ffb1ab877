/*
 * Checks the helpers that read and write the player's selected items, validate them against the
 * catalogue, format prices and announce purchase results. Each test calls StoreUtility against the
 * fixture's fakes and checks either the returned value or what the fakes recorded, such as saves,
 * popups, errors and avatar patches. Card backs, backgrounds and card fronts are held as ids in
 * the environment, while the avatar sits on the account's profile and goes out through a request
 * kept in the caller's pending slot. The recorders add up across calls, so tests that loop reset
 * them before each case.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "store/StoreUtility.h"

namespace oudiro::test {
namespace {

class StoreUtilityTest : public StoreFixture {};

TEST_F(StoreUtilityTest, PreferenceSelectionsAreSavedOnlyOnAChange) {
    std::shared_ptr<APIRequest> pending;
    struct Case {
        ItemType type;
        // A pointer to member lets one loop body check three different fields of the environment.
        int32_t FakeStoreEnvironment::*field;
    };
    for (auto [type, field] : {Case{ItemType::CardBack, &FakeStoreEnvironment::cardBack},
                               Case{ItemType::Background, &FakeStoreEnvironment::background},
                               Case{ItemType::CardFront, &FakeStoreEnvironment::cardFront}}) {
        env->saves = 0;
        // Writing 0 must count as no change, which relies on the field still holding 0 at this
        // point. Then 3 is saved once and the second 3 is not, so the counter ends at 1.
        StoreUtility::SetSelectedProductIdentifier(type, 0, pending);
        EXPECT_EQ(env->saves, 0) << static_cast<int>(type);
        StoreUtility::SetSelectedProductIdentifier(type, 3, pending);
        EXPECT_EQ((*env).*field, 3);
        EXPECT_EQ(StoreUtility::GetSelectedProductIdentifier(type), 3);
        StoreUtility::SetSelectedProductIdentifier(type, 3, pending);
        EXPECT_EQ(env->saves, 1) << static_cast<int>(type);
    }
    // Reading and writing differ for a type without a stored selection: the read answers -1, while
    // the write throws.
    EXPECT_EQ(StoreUtility::GetSelectedProductIdentifier(ItemType::ClubhallBadgeIcon), -1);
    EXPECT_THROW(StoreUtility::SetSelectedProductIdentifier(ItemType::ClubhallBadgeIcon, 1, pending),
                 std::logic_error);
}

TEST_F(StoreUtilityTest, AnAvatarChangeCancelsThePendingOneFirstEvenForTheSameId) {
    std::shared_ptr<APIRequest> pending;
    StoreUtility::SetSelectedProductIdentifier(ItemType::Character, 2, pending);
    ASSERT_TRUE(pending);
    // A second reference is needed because the next call empties the slot, and the cancelled
    // request could not be asked about its state otherwise.
    auto first = pending;
    EXPECT_EQ(account.profile->avatarID(), 2);
    // The same id again: the request in flight is cancelled and the slot left empty.
    StoreUtility::SetSelectedProductIdentifier(ItemType::Character, 2, pending);
    EXPECT_TRUE(first->IsCanceled());
    EXPECT_FALSE(pending);
    // Two calls left one patch: the second found avatar 2 already set, so it cancelled the open
    // request and sent nothing in its place.
    EXPECT_EQ(env->avatarPatches, (std::vector<int32_t>{2}));

    StoreUtility::SetSelectedProductIdentifier(ItemType::Character, 3, pending);
    ASSERT_TRUE(pending);
    Frames(1);
    AnswerLast(500, R"({"detail":"nope"})");
    Frames(2);
    ASSERT_EQ(env->popups.size(), 1u);
    EXPECT_EQ(env->popups[0].messageKey, "ErrorChangingAvatar");
    EXPECT_EQ(env->popups[0].kind, StorePopup::Kind::TranslatedError);
    EXPECT_EQ(account.profile->avatarID(), 3);  // the local choice stays
}

TEST_F(StoreUtilityTest, ValidationFallsBackToTheFirstFreeItem) {
    // The order of the list counts: card back 1 stands before 2 and is the one the fallback picks.
    // The avatar entry comes first and must be passed over when a card back is sought.
    store.SetFreeItems({MakeItem(ItemType::Character, 0, 0, 0, true),
                        MakeItem(ItemType::CardBack, 1, 0, 0, true),
                        MakeItem(ItemType::CardBack, 2, 0, 0, true)});
    struct Case {
        const char* what;
        std::shared_ptr<StoreItem> selected;  // the catalogue's entry of card back 4, if any
        int32_t expected;
        bool logged;
    };
    // Card back 4 is selected at the start of each case. At 100 coins and unowned it gives way to
    // 1; owned, or at a price of 0, it stays. When the catalogue has no entry for it the result is
    // also 1, but only this case logs an error.
    const Case cases[] = {
        {"unowned paid", MakeItem(ItemType::CardBack, 4, 100, 0, false), 1, false},
        {"owned paid", MakeItem(ItemType::CardBack, 4, 100, 0, true), 4, false},
        {"free in catalogue", MakeItem(ItemType::CardBack, 4, 0, 0, false), 4, false},
        {"missing", nullptr, 1, true},
    };
    for (const Case& c : cases) {
        SetCatalogue(c.selected ? StoreItems{c.selected} : StoreItems{});
        env->cardBack = 4;
        env->errors.clear();
        // Avatar 0 is in the free list, so validating all the types together must leave it alone
        // and start no request.
        account.profile->avatarID(0);
        std::shared_ptr<APIRequest> pending;
        StoreUtility::ValidateSelectedProducts(pending);
        EXPECT_EQ(env->cardBack, c.expected) << c.what;
        ASSERT_EQ(env->errors.size(), c.logged ? 1u : 0u) << c.what;
        if (c.logged) {
            EXPECT_EQ(
                env->errors[0],
                "Could not find selected product of type CardBack identifier 4. Selecting first available "
                "free item.");
        }
        EXPECT_FALSE(pending) << "the avatar was a free item already";
    }
    // With an empty free list there is nothing to fall back to, so the unowned card back 4 stays
    // selected and an error says so. Validating this one type keeps errors about other types out
    // of the count.
    store.SetFreeItems({});
    SetCatalogue({MakeItem(ItemType::CardBack, 4, 100, 0, false)});
    env->errors.clear();
    env->cardBack = 4;
    std::shared_ptr<APIRequest> pending;
    StoreUtility::ValidateSelectedProduct(ItemType::CardBack, pending);
    EXPECT_EQ(env->cardBack, 4);
    ASSERT_EQ(env->errors.size(), 1u);
    EXPECT_EQ(env->errors[0], "Could not find any free product of type CardBack");
}

TEST_F(StoreUtilityTest, RefundsOnlyForBackgroundsUpToNineteen) {
    // The last argument is the product id that the profile's list of owned products is matched
    // against, so 501 means background 19.
    SetCatalogue({MakeItem(ItemType::Background, 19, 10, 0, true, 501),
                  MakeItem(ItemType::Background, 20, 10, 0, true, 502),
                  MakeItem(ItemType::CardBack, 3, 10, 0, true, 503)});
    struct Case {
        std::vector<int32_t> owned;
        bool refundable;
    };
    // 502 is a background just past the limit and 503 a card back, so neither counts. 999 is not
    // in the catalogue; the pair of 999 and 501 shows that an unknown id is skipped and does not
    // end the search.
    for (const Case& c : {Case{{501}, true}, Case{{502, 503}, false}, Case{{999, 502}, false},
                          Case{{}, false}, Case{{999, 501}, true}}) {
        account.profile->products = c.owned;
        EXPECT_EQ(StoreUtility::HaveRefundableProducts(), c.refundable) << ::testing::PrintToString(c.owned);
    }
}

TEST_F(StoreUtilityTest, PriceTextShowsGemsWhenTheGemPriceIsAtLeastOne) {
    EXPECT_EQ(StoreUtility::PriceText(*MakeItem(ItemType::CardBack, 1, 0, 0, false)->productDefinition()),
              TextUtility::MakeCoinAmount(0));
    EXPECT_EQ(StoreUtility::PriceText(*MakeItem(ItemType::CardBack, 1, 50, 0, false)->productDefinition()),
              TextUtility::MakeCoinAmount(50));
    // Both prices are set here, 50 coins and 1 gem, and the gem price wins.
    EXPECT_EQ(StoreUtility::PriceText(*MakeItem(ItemType::CardBack, 1, 50, 1, false)->productDefinition()),
              TextUtility::MakeGemAmount(1));
}

TEST_F(StoreUtilityTest, AssetChecksAndSelectionMatching) {
    EXPECT_TRUE(StoreUtility::StoreProductExists(*MakeItem(ItemType::CardFront, 1, 0, 0, false)));
    EXPECT_FALSE(StoreUtility::StoreProductExists(*MakeItem(ItemType::CardFront, 2, 0, 0, false)));
    EXPECT_FALSE(StoreUtility::StoreProductExists(*MakeItem(ItemType::CardFront, -1, 0, 0, false)));
    EXPECT_FALSE(StoreUtility::StoreProductExists(*MakeItem(ItemType::CardBack, 9, 0, 0, false)));
    EXPECT_FALSE(StoreUtility::StoreProductExists(*MakeItem(ItemType::ClubhallBadgeIcon, 1, 0, 0, false)));
    EXPECT_FALSE(StoreUtility::IsProductItemSelected(*MakeItem(ItemType::ClubhallBadgeIcon, 0, 0, 0, false)));
    // A badge's selection reads as -1, so an item with identifier -1 matches it and one with 0
    // does not.
    EXPECT_TRUE(StoreUtility::IsProductItemSelected(*MakeItem(ItemType::ClubhallBadgeIcon, -1, 0, 0, false)));
}

TEST_F(StoreUtilityTest, PurchaseResultPopups) {
    // The status 7 is none of the three before it and must still end in a popup, the one for a
    // failure.
    for (auto [status, key] : {std::pair{PurchaseStatus::Cancelled, "PurchaseCanceled"},
                               std::pair{PurchaseStatus::Succeeded, "PurchaseComplete"},
                               std::pair{PurchaseStatus::Failed, "PurchaseFailed"},
                               std::pair{static_cast<PurchaseStatus>(7), "PurchaseFailed"}}) {
        env->popups.clear();
        StoreUtility::ShowPurchaseResultPopup(status);
        ASSERT_EQ(env->popups.size(), 1u);
        EXPECT_EQ(env->popups[0].headerKey, "Store");
        EXPECT_EQ(env->popups[0].messageKey, key);
    }
}

}  // namespace
}  // namespace oudiro::test
