#pragma once

#include <memory>
#include <vector>

#include "cloud/IAccountService.h"
#include "cloud/economy/IEconomyAccount.h"

namespace oudiro {

// The account service seen as the economy services need it; the game's cloud service makes one
// over its account service and hands it to each economy service it creates.
//
//   EconomyAccountAdapter economyAccount(*root.Account());
//   StoreService store(root.requestProvider(), economyAccount, root.apiOwner);
class EconomyAccountAdapter final : public IEconomyAccount {
public:
    explicit EconomyAccountAdapter(IAccountService& accountService) : account(accountService) {}

    bool isLoggedIn() const override { return account.isLoggedIn(); }
    std::string AuthToken() const override { return account.AuthToken(); }
    std::shared_ptr<Profile> CurrentProfile() override { return account.currentProfile(); }
    void RefreshProfile(std::int32_t flags) override { account.RefreshProfile(flags); }
    void SearchProfile(const std::vector<std::int32_t>& userIDs, ProfilesDelegate onFinish) override {
        account.SearchProfile(userIDs, [onFinish = std::move(onFinish)](
                                           std::shared_ptr<std::vector<std::shared_ptr<Profile>>> profiles) {
            // No answer counts as an empty list.
            if (onFinish) onFinish(profiles ? *profiles : std::vector<std::shared_ptr<Profile>>{});
        });
    }
    Event<>& OnLogInSuccess() override { return account.OnLogInSuccess(); }

private:
    IAccountService& account;
};

}  // namespace oudiro
