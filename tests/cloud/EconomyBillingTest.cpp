/*
 * Covers buying coin packages: fetching the list and giving it store ids, then selling through an
 * adapter over a scripted platform store. The package test feeds canned HTTP answers to the
 * service, while the purchase tests build their packages by hand and skip the network. Each
 * purchase is followed through its finish callback, the profile refreshes counted on the test
 * account and the purchase the adapter still holds.
 */
#include <gtest/gtest.h>

#include "EconomyTestAccount.h"
#include "LogCapture.h"
#include "ProviderFixture.h"
#include "cloud/economy/BillingAdapter.h"
#include "cloud/economy/IAPService.h"

namespace oudiro {
namespace {

using Outcome = FakePlatformStore::Outcome;

// A gift recipient with fixed answers. Its name is what the purchase log is later searched for.
class FriendProfile : public IUserProfile {
public:
    int32_t userID() const override { return 0; }
    std::string userName() const override { return "Rami"; }
    std::string friendlyUserName() const override { return "Rami"; }
    bool isGuest() const override { return false; }
    int32_t avatarID() const override { return 1; }
    std::optional<RankInfo> rankInfo() const override { return std::nullopt; }
};

class EconomyBillingTest : public test::ProviderFixture {
protected:
    test::EconomyTestAccount account{provider, session.engine};
    IAPService iap{provider, account, "com.clubhalllabs.oudiro.coins{0}"};

    // Scripts the answer before fetching, then steps up to five frames until the callback has run.
    // The separate done flag is needed because a failed fetch can deliver null, which would look
    // the same as no answer yet.
    std::shared_ptr<Packages> FetchPackages(const std::string& body) {
        http->Script(HttpResponse{200, "OK", body});
        std::shared_ptr<Packages> got;
        bool done = false;
        CloudCachedObject<Packages>::Callback onPackages([&](const std::shared_ptr<Packages>& v) {
            got = v;
            done = true;
        });
        iap.PackagesObject().Fetch(onPackages, FetchStyle::FetchNow);
        for (int i = 0; i < 5 && !done; ++i) Frames(1);
        return got;
    }
};

TEST_F(EconomyBillingTest, PackagesGetTheirStoreIdsAndAreSortedByCoinsThenGems) {
    auto packages = FetchPackages(R"({"count":3,"next":null,"previous":null,"results":[
        {"url":"u/1/","coins":500,"gems":0,"setup_id":205},
        {"url":"u/2/","coins":100,"gems":5,"setup_id":202},
        {"url":"u/3/","coins":100,"gems":2,"setup_id":201}]})");
    ASSERT_TRUE(packages);
    ASSERT_EQ(packages->size(), 3u);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/v2/trix/package/.json");
    // Setup id 201 becomes 101 in place of {0}, and 205 becomes 105. The order is by coins, then
    // gems: 100 with 2, 100 with 5, 500 with 0, the reverse of how the answer listed them.
    EXPECT_EQ((*packages)[0].storeIAPId, "com.clubhalllabs.oudiro.coins101");
    EXPECT_EQ((*packages)[1].gems, 5);
    EXPECT_EQ((*packages)[2].storeIAPId, "com.clubhalllabs.oudiro.coins105");

    // The legacy switch changes the path from api/v2/trix to api/trix. An answer without results
    // gives an empty list, not null.
    iap.useLegacyPackages(true);
    auto empty = FetchPackages(R"({"count":0,"next":null,"previous":null,"results":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/package/.json");
}

TEST_F(EconomyBillingTest, ScriptedPurchasesReportTheirOutcomeOnce) {
    auto store = std::make_shared<FakePlatformStore>();
    PlatformIAPAdapter adapter(store);
    adapter.Logging(true);
    Packages packages(2);
    packages[0].itemID = 201;
    packages[0].storeIAPId = "com.clubhalllabs.oudiro.coins101";
    packages[1].itemID = 202;
    packages[1].storeIAPId = "com.clubhalllabs.oudiro.coins102";
    test::LogCapture log;
    adapter.Initialize(account, packages);
    ASSERT_TRUE(adapter.IsInitialized());
    EXPECT_TRUE(log.Contains("[Billing] Registering package com.clubhalllabs.oudiro.coins101"));
    // Products are looked up by item id written as text. An unknown id still gives a product to
    // read, with an empty ProductID.
    EXPECT_EQ(adapter.GetProduct("202")->ProductID(), "com.clubhalllabs.oudiro.coins102");
    EXPECT_EQ(adapter.GetProduct("299")->ProductID(), "");

    // Keeps what a finish callback was told: the outcome, and whether a friend's profile came with
    // it.
    struct Report {
        PurchaseStatus status;
        bool toFriend;
    };
    std::vector<Report> reports;
    auto onFinish = [&](const std::string&, PurchaseStatus status, const std::shared_ptr<IUserProfile>& f) {
        reports.push_back({status, f != nullptr});
    };
    auto rami = std::make_shared<FriendProfile>();

    // The outcome is scripted before the purchase starts, and the report is there as soon as
    // PurchaseProduct returns.
    store->Script(Outcome::Success);
    adapter.PurchaseProduct(PackageItem::Gems1, nullptr, onFinish);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, PurchaseStatus::Succeeded);
    // A purchase for oneself asks for one complete profile refresh and clears the current
    // purchase. The cancelled one further down leaves its purchase in place.
    EXPECT_EQ(account.refreshes, std::vector<int32_t>{CompleteProfileRefresh});
    EXPECT_FALSE(adapter.currentPurchase().has_value());

    // A cancelled gift reports no friend; the purchase stays in place.
    store->Script(Outcome::Cancel);
    adapter.PurchaseProduct(PackageItem::Gems2, rami, onFinish);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].status, PurchaseStatus::Cancelled);
    EXPECT_FALSE(reports[1].toFriend);
    EXPECT_TRUE(adapter.currentPurchase().has_value());
    EXPECT_TRUE(log.Contains("Purchase Failed Prod: 202 Reason: UserCancelled"));

    store->Script(Outcome::Failure);
    adapter.PurchaseProduct(PackageItem::Gems2, nullptr, onFinish);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].status, PurchaseStatus::Failed);

    // A pending purchase reports nothing until the store settles it; a gift leaves the buyer's
    // profile alone.
    store->Script(Outcome::Pending);
    adapter.PurchaseProduct(PackageItem::Gems1, rami, onFinish);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_TRUE(store->ResolvePending(Outcome::Success));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[3].status, PurchaseStatus::Succeeded);
    EXPECT_TRUE(reports[3].toFriend);
    // Still the single refresh from the first purchase: the settled gift added none.
    EXPECT_EQ(account.refreshes.size(), 1u);
    EXPECT_TRUE(log.Contains("Target friend = Rami"));

    // Unknown to the store: Failed at once, without reaching it.
    const auto started = store->purchasesStarted.size();
    adapter.PurchaseProduct(PackageItem::Gems5, nullptr, onFinish);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[4].status, PurchaseStatus::Failed);
    EXPECT_EQ(store->purchasesStarted.size(), started);
}

TEST_F(EconomyBillingTest, BeforeInitialisationNothingIsSold) {
    auto store = std::make_shared<FakePlatformStore>();
    // Makes the store refuse to initialise, so the adapter stays unready although it was given a
    // package.
    store->failInitialization = InitializationFailureReason::NoProductsAvailable;
    PlatformIAPAdapter adapter(store);
    Packages packages(1);
    packages[0].itemID = 201;
    adapter.Initialize(account, packages);
    EXPECT_FALSE(adapter.IsInitialized());
    EXPECT_EQ(adapter.GetProduct("201")->Name(), "");
    std::vector<PurchaseStatus> statuses;
    // The caller still gets its one report, Failed, before the call returns. Nothing reaches the
    // store and no profile refresh is requested.
    adapter.PurchaseProduct(
        PackageItem::Gems1, nullptr,
        [&](const std::string&, PurchaseStatus s, const auto&) { statuses.push_back(s); });
    EXPECT_EQ(statuses, std::vector<PurchaseStatus>{PurchaseStatus::Failed});
    EXPECT_TRUE(store->purchasesStarted.empty());
    EXPECT_TRUE(account.refreshes.empty());
}

}  // namespace
}  // namespace oudiro
