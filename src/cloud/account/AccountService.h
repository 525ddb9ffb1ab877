#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "cloud/ICloudService.h"
#include "cloud/ItemPage.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/RecordCaches.h"

namespace oudiro {

class IDeviceService;

// How the account service reads, writes and merges the application's profile type, which it
// holds as a Profile. ProfileType::Of<TrixProfile>() for the game.
struct ProfileType {
    std::function<std::shared_ptr<Profile>(const CloudJson&)> read;
    std::function<CloudJson(const Profile&)> write;
    std::function<void(const CloudJson&, Profile&)> readInto;

    template <class T>
    static ProfileType Of() {
        return {[](const CloudJson& j) -> std::shared_ptr<Profile> {
                    return std::make_shared<T>(RecordJson::Read<T>(j));
                },
                [](const Profile& p) { return RecordJson::Write(static_cast<const T&>(p)); },
                [](const CloudJson& j, Profile& p) { RecordJson::Read(j, static_cast<T&>(p)); }};
    }
};

// Reads a legacy profile reply into the application's profile type; null for a failed reply.
using LegacyProfileConverterFn = std::function<std::shared_ptr<Profile>(const APIResponse&)>;

// The client-side owner of the signed-in player: the account, its token and its own profile,
// with the log-in family, registration and guest accounts, account changes and profile reads.
// Created once by the cloud service root, which is its request provider; never fetches at
// construction. Tokens and passwords never reach a log line of its own.
//
//   auto account = std::make_shared<AccountService>(root, ProfileType::Of<TrixProfile>());
//   account->LogIn("layla", password, true, root.Device())->ContinueWith(...);
class AccountService : public IAccountService {
public:
    using ProfileDelegate = std::function<void(std::shared_ptr<Profile>)>;
    using ProfilesDelegate = std::function<void(std::shared_ptr<std::vector<std::shared_ptr<Profile>>>)>;
    using BlockedUsers = std::vector<std::shared_ptr<BlockedUser>>;

    explicit AccountService(ISimpleCloudService& cloud, ProfileType profileType = ProfileType::Of<Profile>());
    ~AccountService() override = default;
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // When set, own and other profiles are read from the legacy path through it.
    LegacyProfileConverterFn LegacyProfileConverter;

    // Events.
    Event<bool>& OnPlayerlogInChange() override { return onPlayerLogInChange; }
    Event<>& OnLogInSuccess() override { return onLogInSuccess; }
    Event<std::string>& OnLogInFailed() override { return onLogInFailed; }
    Event<>& OnProfileUpdated() override { return onProfileUpdated; }
    Event<std::int32_t>& OnProfileCoinsChange() override { return onProfileCoinsChange; }
    Event<std::int32_t>& OnProfileAvatarChange() override { return onProfileAvatarChange; }
    Event<std::int32_t>& OnProfileLevelChange() override { return onProfileLevelChange; }

    // State.
    bool isLoggedIn() const override { return account != nullptr; }
    std::shared_ptr<Account> currentAccount() const override { return account; }
    std::shared_ptr<Profile> currentProfile() const override { return profile; }
    template <class T>
    std::shared_ptr<T> currentAppProfile() const {
        return std::dynamic_pointer_cast<T>(profile);
    }
    std::string AuthToken() const override { return account ? account->authToken : std::string(); }
    const HostAddress& gameServerHost() const override { return host; }
    void gameServerHost(HostAddress value) override { host = std::move(value); }
    CloudCachedObject<BlockedUsers>& blockedUsers() { return blocked; }
    ProfileCache<Profile>& profileCache();

    // Log-in and tokens.
    std::shared_ptr<AccountTask> LogIn(const std::string& userName, const std::string& password,
                                       bool registerDevice, IDeviceService* deviceService) override;
    std::shared_ptr<AccountTask> Authenticate(const std::string& authToken) override;
    void Authenticate(const std::string& authToken, AccountResponseDelegate onComplete) override;
    std::shared_ptr<AccountTask> QuickAuthenticate(std::int32_t userID,
                                                   const std::string& authToken) override;
    // The game and chat servers' check of a connecting player: the user the token itself belongs
    // to (never a user id the peer names), with the token set; the signed-in account is untouched.
    std::shared_ptr<AccountTask> IdentifyPlayer(const std::string& playerToken);
    // The request behind it, for a caller that must tell the backend's refusal from its failure.
    std::shared_ptr<TypedAPIRequest<Account>> CurrentUserRequest(const std::string& authToken);
    void AuthenticateLocally(const std::string& authToken) override;
    void AuthenticateLocally(const std::string& authToken, std::shared_ptr<Profile> profile) override;
    std::shared_ptr<Task<bool>> LogOut(bool callAPI) override;

    // Registration, guest accounts and account changes.
    std::shared_ptr<AccountAPITask> Register(const std::string& userName, const std::string& password,
                                             const std::string& emailAddress, bool registerDevice,
                                             IDeviceService* deviceService) override;
    std::shared_ptr<AccountTask> LogInGuest(bool registerDevice, IDeviceService* deviceService) override;
    // The device id without "-", in lower case.
    static std::string GuestUserName(const std::string& deviceID);
    std::shared_ptr<AccountAPITask> UpgradeGuestAccount(const std::string& username,
                                                        const std::string& password,
                                                        const std::string& email);
    std::shared_ptr<Task<bool>> ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                                               const std::string& confirmPassword);
    std::shared_ptr<Task<bool>> ResetPassword(const std::string& emailAddress);
    std::shared_ptr<APITask<std::shared_ptr<EmailHintResponse>>> GetEmailHint(const std::string& userName);
    static bool ValidateUsername(const std::string& newUsername);
    std::shared_ptr<APITask<ChangeUsernameResult>> ChangeUsername(const std::string& newUsername);
    std::shared_ptr<APIRequest> DeleteAccount();
    void FetchBlockedUsers(std::function<void(bool, std::shared_ptr<BlockedUsers>)> onFetchComplete);
    std::shared_ptr<TypedAPIRequest<BlockedUser>> BlockUser(std::int32_t userID);
    std::shared_ptr<APIRequest> UnblockUser(const std::shared_ptr<BlockedUser>& blockedUser);

    // Profiles and search.
    std::shared_ptr<TypedAPIRequest<Profile>> GetProfile(std::int32_t userID, const std::string& authToken,
                                                         std::int32_t flags) override;
    std::shared_ptr<Task<std::shared_ptr<Profile>>> GetUserProfile(std::int32_t userID,
                                                                   const std::string& authToken) override;
    void FindProfile(std::int32_t userID, ProfileDelegate onFinish) override;
    std::shared_ptr<APIRequest> FindAccountAndProfile(
        std::int32_t userID, const std::string& authToken,
        std::function<void(std::shared_ptr<Account>, std::shared_ptr<Profile>)> onFinish);
    void SearchProfile(const std::string& userName,
                       std::function<void(TypedAPIResponse<Profile>&)> onComplete);
    void SearchProfile(const std::vector<std::int32_t>& ids, ProfilesDelegate onComplete) override;
    // The typed twins read the reply as T (a Profile or a subclass with its own field table)
    // whatever the service's own profile type; called with T named: FindProfile<TrixProfile>(...).
    // With the legacy converter set, FindProfile's profile is the converter's, and none when
    // that is not a T.
    template <class T>
    void FindProfile(std::int32_t userID, std::function<void(std::shared_ptr<T>)> onFinish) {
        FindProfileAs(userID, ProfileType::Of<T>(), [onFinish](std::shared_ptr<Profile> p) {
            onFinish(std::dynamic_pointer_cast<T>(std::move(p)));
        });
    }
    template <class T>
    std::shared_ptr<APIRequest> FindAccountAndProfile(
        std::int32_t userID, const std::string& authToken,
        std::function<void(std::shared_ptr<Account>, std::shared_ptr<T>)> onFinish) {
        return FindAccountAndProfileAs(userID, authToken, ProfileType::Of<T>(),
                                       [onFinish](std::shared_ptr<Account> user, std::shared_ptr<Profile> p) {
                                           onFinish(std::move(user),
                                                    std::static_pointer_cast<T>(std::move(p)));
                                       });
    }
    template <class T>
    void SearchProfile(const std::vector<std::int32_t>& ids,
                       std::function<void(std::shared_ptr<std::vector<std::shared_ptr<T>>>)> onComplete) {
        SearchProfileAs(ids, ProfileType::Of<T>(),
                        [onComplete](std::shared_ptr<std::vector<std::shared_ptr<Profile>>> found) {
                            if (!found) return onComplete(nullptr);
                            auto typed = std::make_shared<std::vector<std::shared_ptr<T>>>();
                            typed->reserve(found->size());
                            for (auto& p : *found) typed->push_back(std::static_pointer_cast<T>(p));
                            onComplete(typed);
                        });
    }
    void RefreshProfile() override;
    void RefreshProfile(std::int32_t flags) override;
    void TriggerProfileUpdated() override;
    std::shared_ptr<APIRequest> PatchAvatar(std::int32_t newAvatar);
    void UpdateAvatarManually(std::int32_t avatarID);
    std::shared_ptr<TypedAPIRequest<RewardStatus>> ClaimDailyReward();
    std::shared_ptr<TypedAPIRequest<RewardStatus>> CheckVideoReward();
    std::shared_ptr<TypedAPIRequest<RewardStatus>> ClaimVideoReward();
    std::shared_ptr<AccountTask> GetAccount(const std::string& userName);
    // Throws std::logic_error "You are not logged in." without a current account.
    std::shared_ptr<TypedAPIRequest<ItemPage<Account>>> FindAccounts(const std::string& userName);
    std::shared_ptr<TypedAPIRequest<Account>> FindAccount(
        std::int32_t userID, const std::string& authToken,
        std::function<void(std::shared_ptr<Account>)> onFinish);

    // The own-profile load on which every log-in ends.
    void GetOwnProfile(std::int32_t userID, const std::string& authToken, std::function<void(bool)> onFinish);
    std::shared_ptr<TypedAPIRequest<Profile>> MakeProfileRequest(std::int32_t userID,
                                                                 const std::string& authToken);

    // Merges a reply's JSON into a record's JSON: objects recursively, arrays appended, the rest
    // overwritten; keys absent from the reply keep their values.
    static void MergeInto(CloudJson& target, const CloudJson& reply);

private:
    APIRequestProvider& provider() { return cloud.requestProvider(); }
    std::string App() const;
    void LogInInternal(const std::string& userName, const std::string& password, bool shouldRegisterDevice,
                       IDeviceService* deviceService, AccountResponseDelegate onFinish);
    void LogInAndAppendDevice(const std::string& userName, const std::string& password, bool appendDevice,
                              AccountResponseDelegate onFinish);
    void LogInAndRegisterDevice(const std::string& userName, const std::string& password,
                                IDeviceService* deviceService, AccountResponseDelegate onFinish);
    // The guest password kept in the preferences, made and stored first when there is none;
    // nothing when it cannot be stored.
    static std::optional<std::string> GuestSecret();
    void LogInGuestCycle(bool registerDevice, IDeviceService* deviceService, int creationsLeft,
                         std::shared_ptr<AccountTask> task);
    void ProcessOwnProfile(std::shared_ptr<Profile> newProfile);
    std::shared_ptr<Profile> ReadProfile(const APIResponse& response, const ProfileType& type) const;
    std::shared_ptr<TypedAPIRequest<Profile>> MakeProfileRequest(std::int32_t userID,
                                                                 const std::string& authToken,
                                                                 ProfileType type);
    std::shared_ptr<Task<std::shared_ptr<Profile>>> GetUserProfile(std::int32_t userID,
                                                                   const std::string& authToken,
                                                                   ProfileType type);
    void FindProfileAs(std::int32_t userID, ProfileType type, ProfileDelegate onFinish);
    std::shared_ptr<APIRequest> FindAccountAndProfileAs(
        std::int32_t userID, const std::string& authToken, ProfileType type,
        std::function<void(std::shared_ptr<Account>, std::shared_ptr<Profile>)> onFinish);
    void SearchProfileAs(const std::vector<std::int32_t>& ids, ProfileType type, ProfilesDelegate onComplete);
    std::shared_ptr<TypedAPIRequest<RewardStatus>> RewardRequest(const std::string& path, bool refresh);

    ISimpleCloudService& cloud;
    ProfileType profileType;
    std::shared_ptr<Account> account;
    std::shared_ptr<Profile> profile;
    HostAddress host;
    CloudCachedObject<BlockedUsers> blocked;
    std::unique_ptr<ProfileCache<Profile>> profiles;

    Event<bool> onPlayerLogInChange;
    Event<> onLogInSuccess;
    Event<std::string> onLogInFailed;
    Event<> onProfileUpdated;
    Event<std::int32_t> onProfileCoinsChange;
    Event<std::int32_t> onProfileAvatarChange;
    Event<std::int32_t> onProfileLevelChange;
};

}  // namespace oudiro
