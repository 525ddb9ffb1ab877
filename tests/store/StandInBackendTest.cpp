/*
 * Runs purchases from the cell click to the changed balance against a local backend that answers
 * over real requests. Setup starts the backend, signs up an account, and puts the real store
 * service behind the recording environment. As answers arrive in their own time, the tests pump
 * frames until a condition holds where the scripted tests count frames. The test spends the
 * starting balance step by step, so the order of its purchases matters.
 */
#include <gtest/gtest.h>

#include "../cloud/EconomyTestAccount.h"
#include "StoreFixture.h"
#include "localbackend/LocalBackend.h"
#include "store/IAPStoreView.h"
#include "store/ProductView.h"
#include "store/PurchaseProductPopup.h"

namespace oudiro::test {
namespace {

// The store screens against the stand-in backend with the real store service.
class StandInBackendTest : public ::testing::Test {
protected:
    // The order of the members matters: the store refers to the provider and the account, and the
    // environment to all three, so each must be destroyed before what it refers to.
    HeadlessSession session{0.1};
    localbackend::LocalBackend backend{[] {
        localbackend::BackendOptions options;
        options.fixturesDir = std::string(OUDIRO_TEST_DIR) + "/../../data/backend";
        options.adminToken = "store-test-admin";
        return options;
    }()};
    std::unique_ptr<APIRequestProvider> provider;
    std::unique_ptr<EconomyTestAccount> account;
    std::unique_ptr<StoreService> store;
    std::shared_ptr<FakeStoreEnvironment> env;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        provider = MakeBackendProvider(backend.BaseUrl());
        account = std::make_unique<EconomyTestAccount>(*provider, session.engine);
        ASSERT_TRUE(account->SignUp("shopper"));
        store = std::make_unique<StoreService>(*provider, *account, APIOwner::Client);
        env = std::make_shared<FakeStoreEnvironment>(*provider, *store, *account);
        IStoreEnvironment::Install(env);
    }
    // Uninstalled before the members go, so no screen can reach an environment whose references
    // have ended.
    void TearDown() override { IStoreEnvironment::Install(nullptr); }

    ProductCell* CellOf(ProductView& view, int32_t identifier) {
        for (ProductCell* cell : view.ActiveCells())
            if (cell->currentProductItem->productDefinition()->Identifier() == identifier) return cell;
        return nullptr;
    }
    // A failed ASSERT leaves this helper only, and the calling test goes on. The view is shown
    // once; a second purchase on the same view changes the type and relies on the refresh. The
    // popup closing is the sign that the purchase has been answered.
    void Buy(ProductView& view, ItemType type, int32_t identifier) {
        view.productType = type;
        if (!view.visible) view.ViewWillShow();
        view.RefreshItems();
        ASSERT_TRUE(PumpUntil(session.engine, [&] { return CellOf(view, identifier) != nullptr; }));
        CellOf(view, identifier)->OnProductClicked();
        auto* popup = LegacyPurchaseProductPopup::Open();
        ASSERT_NE(popup, nullptr);
        popup->OnPurchase();
        ASSERT_TRUE(PumpUntil(session.engine, [&] { return LegacyPurchaseProductPopup::Open() == nullptr; }));
    }
};

TEST_F(StandInBackendTest, BuyACardBackWithCoinsAndABackgroundWithGemsThenConvertGems) {
    ASSERT_EQ(account->profile->balance->coins, 1000);
    ASSERT_EQ(account->profile->balance->gems, 10);
    ProductView view;
    Buy(view, ItemType::CardBack, 1);  // 500 coins
    EXPECT_EQ(env->cardBack, 1);
    EXPECT_EQ(env->saves, 1);
    Buy(view, ItemType::Background, 2);  // 8 gems
    EXPECT_EQ(env->background, 2);
    EXPECT_EQ(env->saves, 2) << "the preferences are written once per choice";
    // The profile is fetched anew so that the figures are the backend's own: 1000 - 500 = 500
    // coins and 10 - 8 = 2 gems.
    ASSERT_TRUE(account->FetchProfile());
    EXPECT_EQ(account->profile->balance->coins, 500);
    EXPECT_EQ(account->profile->balance->gems, 2);
    ASSERT_TRUE(CellOf(view, 2));
    EXPECT_TRUE(CellOf(view, 2)->selectedMarkShown);
    view.ViewWillHide();

    IAPStoreView coins;
    coins.LoadCoinStore(nullptr);
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return coins.ActiveCells().size() == 3; }));
    // With the true 2 gems the purchase could be stopped on the client; the raised local figure
    // lets it through to the backend.
    account->profile->balance->gems = 10;  // enough locally; the backend decides
    coins.ActiveCells()[0]->OnBuy();
    ASSERT_FALSE(env->popups.empty());
    EXPECT_EQ(env->popups.back().messageKey, "Confirmation/PurchaseXCoinsForYGems");
    env->popups.back().buttons[0].action();
    // Both counts are taken after the action and before any frame is pumped, so the popup and the
    // hidden loading screen that follow belong to the answer.
    const std::size_t before = env->popups.size();
    const int hidden = env->loadingHidden;
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return env->loadingHidden > hidden; }));
    // 2 gems against 10: the backend refuses, with its reason after the fixed text.
    ASSERT_EQ(env->popups.size(), before + 1);
    EXPECT_EQ(env->popups.back().kind, StorePopup::Kind::UntranslatedError);
    EXPECT_EQ(env->popups.back().messageKey.rfind("Could not purchase coins. ", 0), 0u);
}

}  // namespace
}  // namespace oudiro::test
