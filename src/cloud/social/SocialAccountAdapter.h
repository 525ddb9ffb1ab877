#pragma once

#include "cloud/IAccountService.h"
#include "cloud/social/ISocialAccount.h"

namespace oudiro {

// The account service seen as the social services read it; the cloud service root makes one over
// its account service and hands it to each social service it creates.
class SocialAccountAdapter final : public ISocialAccount {
public:
    explicit SocialAccountAdapter(IAccountService& accountService) : account(accountService) {}

    bool IsLoggedIn() const override { return account.isLoggedIn(); }
    std::string Token() const override { return account.AuthToken(); }
    const Account* CurrentAccount() const override { return account.currentAccount().get(); }
    const Profile* CurrentProfile() const override { return account.currentProfile().get(); }
    void RefreshProfile() override { account.RefreshProfile(); }

private:
    IAccountService& account;
};

}  // namespace oudiro
