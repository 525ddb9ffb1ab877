#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appservices/HostAddress.h"
#include "cloud/APIRequest.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Event.h"
#include "runtime/APITask.h"
#include "runtime/Task.h"

namespace oudiro {

class IDeviceService;

using AccountTask = Task<std::shared_ptr<Account>>;
using AccountAPITask = APITask<std::shared_ptr<Account>>;
using AccountResponse = TypedAPIResponse<Account>;
using AccountResponseDelegate = std::function<void(AccountResponse&)>;

// The signed-in account as every other part sees it: the account with its token, the own
// profile (of the game's profile type, seen as a Profile), the log-in family, the profile reads
// and the log-in and profile events. The root follows log-ins and log-outs through
// OnPlayerlogInChange.
class IAccountService {
public:
    virtual ~IAccountService() = default;

    // Raised with true after a log-in and false after a log-out.
    virtual Event<bool>& OnPlayerlogInChange() = 0;
    virtual Event<>& OnLogInSuccess() = 0;
    virtual Event<std::string>& OnLogInFailed() = 0;
    virtual Event<>& OnProfileUpdated() = 0;
    virtual Event<std::int32_t>& OnProfileCoinsChange() = 0;
    virtual Event<std::int32_t>& OnProfileAvatarChange() = 0;
    virtual Event<std::int32_t>& OnProfileLevelChange() = 0;

    virtual bool isLoggedIn() const = 0;
    // Null while signed out.
    virtual std::shared_ptr<Account> currentAccount() const = 0;
    virtual std::shared_ptr<Profile> currentProfile() const = 0;
    // The current account's token; empty while signed out.
    virtual std::string AuthToken() const = 0;
    virtual const HostAddress& gameServerHost() const = 0;
    virtual void gameServerHost(HostAddress host) = 0;

    virtual std::shared_ptr<AccountTask> LogIn(const std::string& userName, const std::string& password,
                                               bool registerDevice, IDeviceService* deviceService) = 0;
    virtual std::shared_ptr<AccountTask> LogInGuest(bool registerDevice, IDeviceService* deviceService) = 0;
    virtual std::shared_ptr<AccountAPITask> Register(const std::string& userName, const std::string& password,
                                                     const std::string& emailAddress, bool registerDevice,
                                                     IDeviceService* deviceService) = 0;
    virtual std::shared_ptr<AccountTask> Authenticate(const std::string& authToken) = 0;
    virtual void Authenticate(const std::string& authToken, AccountResponseDelegate onComplete) = 0;
    virtual std::shared_ptr<AccountTask> QuickAuthenticate(std::int32_t userID,
                                                           const std::string& authToken) = 0;
    virtual void AuthenticateLocally(const std::string& authToken) = 0;
    virtual void AuthenticateLocally(const std::string& authToken, std::shared_ptr<Profile> profile) = 0;
    virtual std::shared_ptr<Task<bool>> LogOut(bool callAPI) = 0;

    // Profile reads. The request forms are queued already; the caller attaches its continuation.
    virtual std::shared_ptr<TypedAPIRequest<Profile>> GetProfile(std::int32_t userID,
                                                                 const std::string& authToken,
                                                                 std::int32_t flags) = 0;
    virtual std::shared_ptr<Task<std::shared_ptr<Profile>>> GetUserProfile(std::int32_t userID,
                                                                           const std::string& authToken) = 0;
    virtual void FindProfile(std::int32_t userID, std::function<void(std::shared_ptr<Profile>)> onFinish) = 0;
    virtual void SearchProfile(
        const std::vector<std::int32_t>& ids,
        std::function<void(std::shared_ptr<std::vector<std::shared_ptr<Profile>>>)> onComplete) = 0;
    virtual void RefreshProfile() = 0;
    virtual void RefreshProfile(std::int32_t flags) = 0;
    virtual void TriggerProfileUpdated() = 0;
};

}  // namespace oudiro
