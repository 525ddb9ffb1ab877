/*
 * Checks that BillingService passes purchases to a single adapter and starts the store from the
 * package catalogue. The link between them is the cloud's cached packages object: an adapter is
 * attached first, and each catalogue put into that cache then initialises it. Purchases report
 * through a callback, which these tests expect before the call returns, even when there is no
 * adapter or no usable store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "clientplatform/BillingService.h"
#include "cloud/CloudService.h"
#include "cloud/economy/IAPService.h"
#include "engine/HeadlessSession.h"
#include "support/FakeBackend.h"

namespace oudiro {
namespace {

// Records calls in place of a real store. It counts as initialised after the first Initialize,
// even one with an empty catalogue, and it never calls the purchase delegate, so tests of results
// need another adapter.
class RecordingBillingAdapter : public IBillingAdapter {
public:
    bool Logging() const override { return logging; }
    void Logging(bool value) override { logging = value; }
    bool IsInitialized() const override { return !initializations.empty(); }
    void Initialize(IEconomyAccount&, const Packages& packages) override {
        initializations.push_back(packages.size());
    }
    std::shared_ptr<IIAPProduct> GetProduct(const std::string&) override { return nullptr; }
    void PurchaseProduct(PackageItem item, std::shared_ptr<IUserProfile>, PurchaseDelegate) override {
        purchases.push_back(item);
    }
    bool logging = false;
    std::vector<std::size_t> initializations;
    std::vector<PackageItem> purchases;
};

// The item ids are what the tests look products up by: "201" finds the first package, and the
// second sells as "Package 202".
Packages TwoPackages() {
    Package a;
    a.itemID = 201;
    a.storeIAPId = "coins101";
    Package b;
    b.itemID = 202;
    b.storeIAPId = "coins102";
    return {a, b};
}

// The backend is declared before the cloud that is constructed from it, and the cloud is enabled
// before a test reaches for its IAP service.
class BillingTest : public ::testing::Test {
protected:
    HeadlessSession session{0.5};
    std::shared_ptr<testsupport::FakeBackend> backend = std::make_shared<testsupport::FakeBackend>();
    CloudService cloud{backend};
    BillingService billing;

    BillingTest() { cloud.OnEnableService(); }
    // Stands for a finished fetch by placing the packages straight in the cache, with no request
    // to the backend. Whoever listens to that object, such as an attached adapter, reacts during
    // this call.
    void Fetched(const Packages& packages) {
        cloud.IAPService()->PackagesObject().SetCachedObject(std::make_shared<Packages>(packages), false);
    }
};

TEST_F(BillingTest, OneAdapterAndTheStoreStartsOnEveryCatalogueFetch) {
    // Set before UseAdapter, which hands the flag on to the adapter.
    billing.Logging = true;
    auto adapter = std::make_shared<RecordingBillingAdapter>();
    billing.UseAdapter(adapter, cloud);
    EXPECT_TRUE(adapter->logging);
    try {
        billing.UseAdapter(std::make_shared<RecordingBillingAdapter>(), cloud);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Already initialized.");
    }
    EXPECT_EQ(billing.adapter(), adapter.get());
    EXPECT_FALSE(billing.IsStoreInitialized());
    Fetched(TwoPackages());
    Fetched({TwoPackages()[0]});
    // Two fetches mean two starts, the second with the smaller catalogue: first 2 packages, then
    // 1. An adapter must therefore accept being initialised again.
    EXPECT_EQ(adapter->initializations, (std::vector<std::size_t>{2, 1}));
    EXPECT_TRUE(billing.IsStoreInitialized());
    billing.PurchaseProduct(PackageItem::Gems2, nullptr, nullptr);
    EXPECT_EQ(adapter->purchases, std::vector<PackageItem>{PackageItem::Gems2});
}

TEST_F(BillingTest, TheDesktopStoreIsUnsupportedAndAPurchaseFailsAtOnce) {
    billing.UseAdapter(std::make_shared<PlatformIAPAdapter>(std::make_shared<UnsupportedPlatformStore>()),
                       cloud);
    Fetched(TwoPackages());
    // A fetched catalogue is not enough: the store itself must be supported before it counts as
    // initialised.
    EXPECT_FALSE(billing.IsStoreInitialized());
    std::vector<PurchaseStatus> results;
    billing.PurchaseProduct(PackageItem::Gems1, nullptr,
                            [&](const std::string&, PurchaseStatus s, const std::shared_ptr<IUserProfile>&) {
                                results.push_back(s);
                            });
    EXPECT_EQ(results, std::vector<PurchaseStatus>{PurchaseStatus::Failed});
    auto product = billing.GetProduct("201");
    // The product exists but has an empty name, so code that shows it can't take a non-null
    // product as proof of store details.
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->Name(), "");
}

// Here GetProduct gives null, but a purchase must still answer, or its caller would wait forever.
// The callback gets the item's name, "Gems3", as the id.
TEST_F(BillingTest, WithoutAnAdapterAPurchaseFailsAndNothingIsInitialised) {
    EXPECT_FALSE(billing.IsStoreInitialized());
    EXPECT_EQ(billing.GetProduct("201"), nullptr);
    std::vector<PurchaseStatus> results;
    billing.PurchaseProduct(
        PackageItem::Gems3, nullptr,
        [&](const std::string& id, PurchaseStatus s, const std::shared_ptr<IUserProfile>&) {
            EXPECT_EQ(id, "Gems3");
            results.push_back(s);
        });
    EXPECT_EQ(results, std::vector<PurchaseStatus>{PurchaseStatus::Failed});
}

TEST_F(BillingTest, AScriptedStoreSellsThroughTheFacade) {
    auto store = std::make_shared<FakePlatformStore>();
    auto adapter = std::make_shared<PlatformIAPAdapter>(store);
    std::vector<std::string> bought;
    // Set before the purchase, since a successful sale is reported through this hook as well as to
    // the buyer's callback.
    adapter->onBuyIAP = [&](const IIAPProduct& p) { bought.push_back(p.Name()); };
    billing.UseAdapter(adapter, cloud);
    Fetched(TwoPackages());
    ASSERT_TRUE(billing.IsStoreInitialized());
    std::vector<PurchaseStatus> results;
    billing.PurchaseProduct(PackageItem::Gems2, nullptr,
                            [&](const std::string&, PurchaseStatus s, const std::shared_ptr<IUserProfile>&) {
                                results.push_back(s);
                            });
    EXPECT_EQ(results, std::vector<PurchaseStatus>{PurchaseStatus::Succeeded});
    // Gems2 has to resolve to the package with id 202; a sale of the wrong package would show here
    // by its name.
    EXPECT_EQ(bought, std::vector<std::string>{"Package 202"});
}

}  // namespace
}  // namespace oudiro
