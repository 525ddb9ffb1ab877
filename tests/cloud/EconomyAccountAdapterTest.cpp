/*
 * Signs an account in locally and checks that the economy side sees it through the adapter, down
 * to the request a store purchase sends. The fixture doubles as the cloud service that
 * AccountService is built on.
 */
#include <gtest/gtest.h>

#include "ProviderFixture.h"
#include "cloud/account/AccountService.h"
#include "cloud/economy/EconomyAccountAdapter.h"
#include "cloud/economy/StoreService.h"

namespace oudiro {
namespace {

class EconomyAccountAdapterTest : public test::ProviderFixture, public ISimpleCloudService {
protected:
    APIRequestProvider& requestProvider() override { return provider; }
    IAccountService* Account() override { return &account; }

    AccountService account{*this};
    EconomyAccountAdapter economy{account};
};

TEST_F(EconomyAccountAdapterTest, TheEconomyServicesSeeTheSignedInAccount) {
    EXPECT_FALSE(economy.isLoggedIn());
    auto profile = std::make_shared<Profile>("Salma");
    account.AuthenticateLocally("adapter-token", profile);
    EXPECT_TRUE(economy.isLoggedIn());
    EXPECT_EQ(economy.AuthToken(), "adapter-token");
    EXPECT_EQ(economy.CurrentProfile(), profile);

    StoreService store(provider, economy, APIOwner::Client);
    StoreItem item(ItemType::CardBack, 3, "Night", false);
    // Both prices are set, 1 gem and 500 coins, so the request has to choose a currency, and it
    // names GEMS.
    item.productRecord()->priceInGems = 1;
    item.productRecord()->priceInCoins = 500;
    store.PurchaseProduct(item);
    Frames(1);
    EXPECT_EQ(CloudJson::parse(LastSent().body)["currency"], "GEMS");
    bool carriesToken = false;
    // Searches the header values for the token, so the check does not depend on which header
    // carries it.
    for (const auto& [name, value] : LastSent().headers)
        if (value.find("adapter-token") != std::string::npos) carriesToken = true;
    EXPECT_TRUE(carriesToken);
}

}  // namespace
}  // namespace oudiro
