/*
 * Runs the store service against a local backend over HTTP, so prices, balances and refusals come
 * from the backend's own fixtures. The fixture starts the backend, signs up an account where a
 * test needs one, and pumps the engine until an answer has arrived. Tests then compare three views
 * of a purchase: the event the service raised, the account's profile, and the requests the backend
 * recorded. The look-up test at the end needs no backend and works on items set by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EconomyTestAccount.h"
#include "LogCapture.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/economy/StoreService.h"
#include "localbackend/LocalBackend.h"

namespace oudiro {
namespace {

using localbackend::LocalBackend;
using test::EconomyTestAccount;
using test::PumpUntil;

std::string FixturesDir() {
    return std::string(OUDIRO_TEST_DIR) + "/../../data/backend";
}

// Matches method and path exactly. Recorded paths have no leading slash, and the query is kept
// apart from them.
int CountRequests(const LocalBackend& backend, const std::string& method, const std::string& path) {
    auto all = backend.RecordedRequests();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [&](const auto& r) { return r.method == method && r.path == path; }));
}

class EconomyStoreTest : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    // The options are filled in by a lambda that is called on the spot, so the backend can be
    // configured as a member initialiser.
    LocalBackend backend{[] {
        localbackend::BackendOptions options;
        options.fixturesDir = FixturesDir();
        options.adminToken = "economy-test-admin";
        return options;
    }()};
    // Held by pointer because they can be built only once the backend runs and its base URL is
    // known. The subscription is declared after the store and so is destroyed before it.
    std::unique_ptr<APIRequestProvider> provider;
    std::unique_ptr<EconomyTestAccount> account;
    std::unique_ptr<StoreService> store;
    std::vector<ProductPurchaseResponse> purchases;
    ScopedSubscription onPurchase;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        provider = test::MakeBackendProvider(backend.BaseUrl());
        account = std::make_unique<EconomyTestAccount>(*provider, session.engine);
        store = std::make_unique<StoreService>(*provider, *account, APIOwner::Client);
        onPurchase = store->onProductPurchase().Add([this](const ProductPurchaseResponse& r) {
            // Listeners run before the owned flag of the bought item flips.
            auto item = store->FindItem(r.productDef->type(), r.productDef->Identifier);
            flagAtEvent.push_back(item && item->isPurchased);
            purchases.push_back(r);
        });
    }

    // The answer comes over HTTP, so the engine is pumped until the callback has run. The result
    // can be null, which is why done is tracked apart from the value.
    std::shared_ptr<StoreItems> FetchCatalogue() {
        std::shared_ptr<StoreItems> got;
        bool done = false;
        CloudCachedObject<StoreItems>::Callback onItems([&](const std::shared_ptr<StoreItems>& v) {
            got = v;
            done = true;
        });
        store->Items().Fetch(onItems, FetchStyle::FetchNow);
        EXPECT_TRUE(PumpUntil(session.engine, [&] { return done; }));
        return got;
    }

    // Searches the catalogue already held by the store, so FetchCatalogue must have succeeded
    // first. An unknown id gives null.
    std::shared_ptr<StoreItem> ItemWithId(int32_t productID) {
        for (const auto& item : *store->Items().value())
            if (item->productRecord()->productID() == productID) return item;
        return nullptr;
    }

    // Waits for the answer to the purchase alone. The profile refetch that follows a success may
    // still be under way, so tests wait for refreshesAnswered before they read a balance.
    APIResponse Buy(const std::shared_ptr<StoreItem>& item) {
        APIResponse answer;
        bool done = false;
        store->PurchaseProduct(*item)->ContinueWith([&](const APIResponse& r) {
            answer = r;
            done = true;
        });
        EXPECT_TRUE(PumpUntil(session.engine, [&] { return done; }));
        return answer;
    }

    std::vector<bool> flagAtEvent;
};

TEST_F(EconomyStoreTest, TheCatalogueIsNotRequestedWhileLoggedOut) {
    bool done = false;
    CloudCachedObject<StoreItems>::Callback onItems([&](const std::shared_ptr<StoreItems>&) { done = true; });
    store->Items().Fetch(onItems, FetchStyle::FetchNow);
    // True before a single frame has run: while logged out, the fetch fails inside the call. The
    // frames stepped afterwards give a stray request time to show up before the count is checked.
    EXPECT_TRUE(done);
    EXPECT_TRUE(store->Items().hasError());
    session.engine.StepFrames(3);
    EXPECT_EQ(CountRequests(backend, "GET", "api/v2/store/product/"), 0);
}

TEST_F(EconomyStoreTest, PurchasesDebitTheirCurrencyAndRefetchTheProfile) {
    ASSERT_TRUE(account->SignUp("buyer"));
    ASSERT_EQ(account->profile->balance->coins, 1000);
    ASSERT_EQ(account->profile->balance->gems, 10);
    auto items = FetchCatalogue();
    ASSERT_TRUE(items);
    ASSERT_FALSE(items->empty());
    // The catalogue request was the latest one sent, so it is the last on record.
    auto product = backend.RecordedRequests().back();
    EXPECT_EQ(product.query, "page_size=1000&app=trix");

    // 500 coins.
    auto desert = ItemWithId(1);
    ASSERT_TRUE(desert && !desert->isPurchased);
    APIResponse r = Buy(desert);
    ASSERT_TRUE(r.isSuccess) << r.ResponseText;
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_TRUE(purchases[0].success);
    EXPECT_EQ(purchases[0].productID, 1);
    // The listener looked up the item during the event and found it not yet owned. The flag is
    // true by the time Buy returns.
    EXPECT_EQ(flagAtEvent, std::vector<bool>{false});
    EXPECT_TRUE(desert->isPurchased);
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return account->refreshesAnswered == 1; }));
    EXPECT_EQ(account->refreshes, std::vector<int32_t>{CompleteProfileRefresh});
    // 1000 coins less the price of 500, with the 10 gems untouched. The figures come from the
    // refetched profile, hence the wait above.
    EXPECT_EQ(account->profile->balance->coins, 500);
    EXPECT_EQ(account->profile->balance->gems, 10);
    EXPECT_NE(std::find(account->profile->products.begin(), account->profile->products.end(), 1),
              account->profile->products.end());

    // Sold for gems only: 5 gems.
    auto cedar = ItemWithId(2);
    // This one takes 5 of the 10 gems and leaves the 500 coins as they were. The recorded purchase
    // bodies confirm it, COINS first and then GEMS.
    ASSERT_TRUE(Buy(cedar).isSuccess);
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return account->refreshesAnswered == 2; }));
    EXPECT_EQ(account->profile->balance->coins, 500);
    EXPECT_EQ(account->profile->balance->gems, 5);
    const auto bodies = backend.RecordedRequests();
    std::vector<std::string> currencies;
    for (const auto& q : bodies)
        if (q.path == "api/trix/trix-purchase/") currencies.push_back(CloudJson::parse(q.body)["currency"]);
    EXPECT_EQ(currencies, (std::vector<std::string>{"COINS", "GEMS"}));
}

TEST_F(EconomyStoreTest, AnUnaffordablePurchaseIsRefusedAndChangesNothing) {
    ASSERT_TRUE(account->SignUp("poor"));
    ASSERT_TRUE(FetchCatalogue());
    auto expensive = ItemWithId(7);  // 12 gems against 10
    ASSERT_TRUE(expensive);
    test::LogCapture log;
    APIResponse r = Buy(expensive);
    EXPECT_FALSE(r.isSuccess);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_FALSE(purchases[0].success);
    EXPECT_EQ(purchases[0].productID, 7);
    EXPECT_TRUE(log.Contains("Cannot purchase product! Reason: "));
    EXPECT_FALSE(expensive->isPurchased);
    EXPECT_TRUE(account->refreshes.empty());
    // A refused purchase triggers no refresh, so the profile is fetched by hand. The unchanged
    // balances are then the backend's own figures and not ones remembered from before.
    ASSERT_TRUE(account->FetchProfile());
    EXPECT_EQ(account->profile->balance->coins, 1000);
    EXPECT_EQ(account->profile->balance->gems, 10);
    EXPECT_TRUE(account->profile->products.empty());
}

TEST_F(EconomyStoreTest, TheConversionTableIsSortedAndAConversionNamesItsRow) {
    ASSERT_TRUE(account->SignUp("converter"));
    bool done = false;
    std::shared_ptr<GemToCoinConversions> rows;
    CloudCachedObject<GemToCoinConversions>::Callback onRows([&](const auto& v) {
        rows = v;
        done = true;
    });
    store->GemToCoinConversionsObject().Fetch(onRows, FetchStyle::FetchNow);
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return done; }));
    ASSERT_TRUE(rows && !rows->empty());
    EXPECT_TRUE(std::is_sorted(rows->begin(), rows->end(),
                               [](const auto& a, const auto& b) { return a.gemAmount < b.gemAmount; }));
    done = false;
    store->ConvertGemsToCoins(rows->front())->ContinueWith([&](const APIResponse&) { done = true; });
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return done; }));
    const auto sent = backend.RecordedRequests().back();
    EXPECT_EQ(sent.path, "api/trix/convert-gem-to-coin/");
    // The row is named by a resource path built from its id. That path starts with a slash, unlike
    // the recorded request path checked above.
    EXPECT_EQ(CloudJson::parse(sent.body)["gemtocoin"],
              "/api/trix/gemtocoin/" + std::to_string(rows->front().id) + "/");
}

// The look-ups without a backend: free items first, characters by avatar id and at random.
TEST(EconomyStoreLookUpTest, FreeItemsComeFirstAndRandomCharactersHonourExceptions) {
    HeadlessSession session{0.1};
    APIRequestProvider provider(std::make_shared<FakeHttpClient>());
    EconomyTestAccount account(provider, session.engine);
    StoreService store(provider, account, APIOwner::Client);
    // Two characters, 0 and 4, and one card back. The look-ups below work on these alone, since no
    // catalogue has been fetched.
    store.SetFreeItems({std::make_shared<StoreItem>(ItemType::Character, 0, "Default", true),
                        std::make_shared<StoreItem>(ItemType::CardBack, 1, "Plain", true),
                        std::make_shared<StoreItem>(ItemType::Character, 4, "Falcon", true)});
    EXPECT_EQ(store.GetItems(ItemType::CardBack).size(), 1u);
    EXPECT_EQ(store.GetCharacter(4)->productRecord()->name, "Falcon");
    test::LogCapture log;
    // No character has avatar id 9, so the look-up falls back to the default one and logs it
    // instead of returning null.
    EXPECT_EQ(store.GetCharacter(9)->productRecord()->name, "Default");
    EXPECT_TRUE(log.Contains("Could not find Character with avatar ID 9. Using default character."));
    // A fixed seed keeps the draws the same on each run. With 0 excluded, 4 is the one character
    // left, so all eight draws must give it.
    std::mt19937 random(3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(store.GetRandomCharacterProduct(random, {0})->productRecord()->Identifier, 4);
    // Every character excluded: the one at the random start comes back anyway.
    EXPECT_NE(store.GetRandomCharacterProduct(random, {0, 4}), nullptr);
    EXPECT_EQ(store.FindItem(ItemType::CardBack, 1)->productRecord()->name, "Plain");
    EXPECT_EQ(store.FindItem(ItemType::CardBack, 2), nullptr);
    StoreService empty(provider, account, APIOwner::Client);
    // Null comes back when there are no characters at all, unlike the case above, where all are
    // excluded and one is returned anyway.
    EXPECT_EQ(empty.GetRandomCharacterProduct(random, {}), nullptr);
}

}  // namespace
}  // namespace oudiro
