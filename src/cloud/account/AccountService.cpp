/*
 * Signs players in and out and runs the account, block list, profile and reward requests. The
 * shared state is the signed-in account, the player's own profile, the block list and the game
 * server address. Password and guest log-ins lead to Authenticate, which loads the account and
 * then the profile; QuickAuthenticate asks for both at once. A full load of the own profile ends
 * in ProcessOwnProfile, which swaps it in and raises the change events. Replies are handled in
 * callbacks that use this object, so it has to outlive its pending requests.
 */
#include "cloud/account/AccountService.h"

#include "appservices/Preferences.h"

#include <algorithm>
#include <stdexcept>

#include "cloud/Utilities.h"
#include "cloud/account/DeviceService.h"
#include "cloud/records/DeviceRecords.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {

// LogInInternal looks for this text inside the backend's failure reason. If the two stop matching,
// a new device is no longer registered during log-in.
constexpr const char* DeviceNotFound = "Device cannot be found";
// A backend that accepts a guest's creation while refusing its log-in must not loop for ever.
constexpr int GuestCreationsAllowed = 1;

// Turns a failed reply of another type into the type the log-in callbacks take, with no account in
// it.
AccountResponse FailedLike(const APIResponse& r) {
    return AccountResponse(r, nullptr);
}

}  // namespace

// The block list's loader only forwards to FetchBlockedUsers, so loading while signed out reports
// false and a null list.
AccountService::AccountService(ISimpleCloudService& cloudService, ProfileType type)
    : cloud(cloudService),
      profileType(std::move(type)),
      blocked(false, [this](CloudCachedObject<BlockedUsers>::Completion done) {
          FetchBlockedUsers(
              [done](bool ok, std::shared_ptr<BlockedUsers> list) { done(ok, std::move(list)); });
      }) {}

std::string AccountService::App() const {
    return CloudUrls::AppName(cloud.requestProvider().CurrentApp);
}

// The cache is built on first use. It loads a single profile through FindProfile and a group of
// ids through SearchProfile, which asks for them in one request.
ProfileCache<Profile>& AccountService::profileCache() {
    if (!profiles) {
        profiles = std::make_unique<ProfileCache<Profile>>(
            [this](std::int32_t userID, std::function<void(std::shared_ptr<Profile>)> done) {
                FindProfile(userID, std::move(done));
            },
            std::chrono::minutes(5), 1000,
            [this](const std::vector<std::int32_t>& ids,
                   std::function<void(std::shared_ptr<ProfileCache<Profile>::Profiles>)> done) {
                SearchProfile(ids, std::move(done));
            });
    }
    return *profiles;
}

// ---- log-in and tokens ----

std::shared_ptr<AccountTask> AccountService::LogIn(const std::string& userName, const std::string& password,
                                                   bool registerDevice, IDeviceService* deviceService) {
    auto task = AccountTask::Create();
    LogInInternal(userName, password, registerDevice, deviceService, [task](AccountResponse& r) {
        if (r.isSuccess) {
            task->FinishWithSuccess(r.Read());
        } else {
            task->FinishWithFail(r.GetFailureReason());
        }
    });
    return task;
}

// Tries the log-in with the device id in the request when a device is wanted. If the backend does
// not know the device, the player is logged in without it and the device is registered afterwards.
// Other failures raise onLogInFailed before the callback runs.
void AccountService::LogInInternal(const std::string& userName, const std::string& password,
                                   bool shouldRegisterDevice, IDeviceService* deviceService,
                                   AccountResponseDelegate onFinish) {
    LogInAndAppendDevice(
        userName, password, shouldRegisterDevice,
        [this, userName, password, shouldRegisterDevice, deviceService, onFinish](AccountResponse& r) {
            if (r.isSuccess) {
                onFinish(r);
                return;
            }
            const std::string reason = r.GetFailureReason();
            if (reason.find(DeviceNotFound) != std::string::npos) {
                if (shouldRegisterDevice) {
                    // This path calls LogInInternal again with device registration off, so it
                    // cannot reach this branch a second time and the recursion ends after one
                    // step.
                    LogInAndRegisterDevice(userName, password, deviceService, onFinish);
                } else {
                    // An unknown device is passed to the caller without raising onLogInFailed.
                    onFinish(r);
                }
                return;
            }
            onLogInFailed.Invoke(reason);
            onFinish(r);
        });
}

void AccountService::LogInAndAppendDevice(const std::string& userName, const std::string& password,
                                          bool appendDevice, AccountResponseDelegate onFinish) {
    auto request = provider().Post<LoginResponse>(CloudUrls::AccountAuthenticate);
    request->AddPayloadParameter("username", userName);
    request->AddPayloadParameter("password", password);
    request->AddAppPaylodParameter();
    if (appendDevice) request->AddPayloadParameter("device", Device::uniqueDeviceID());
    // The log-in reply yields only a token; the account and profile come from Authenticate, so
    // onFinish succeeds only once those are loaded too.
    request->ContinueWith([this, onFinish](TypedAPIResponse<LoginResponse>& r) {
        std::shared_ptr<LoginResponse> login = r.isSuccess ? r.ReadSafe() : nullptr;
        if (!login) {
            AccountResponse failed = FailedLike(r);
            // A successful reply whose body gave no token record has no failure of its own to
            // report, so it is turned into a server error.
            if (r.isSuccess) failed = AccountResponse(APIResponse::ServerError, false);
            onFinish(failed);
            return;
        }
        Authenticate(login->token, onFinish);
    });
}

void AccountService::LogInAndRegisterDevice(const std::string& userName, const std::string& password,
                                            IDeviceService* deviceService, AccountResponseDelegate onFinish) {
    LogInInternal(userName, password, false, nullptr, [this, deviceService, onFinish](AccountResponse& r) {
        // Without a device service the plain log-in already counts as the result. The account is
        // tested because registration needs it.
        if (!r.isSuccess || !deviceService || !account) {
            onFinish(r);
            return;
        }
        // The log-in's reply is copied to the heap because it is reported only after the
        // registration's reply has arrived.
        auto loggedIn = std::make_shared<AccountResponse>(r);
        deviceService->Register(*account)->ContinueWithUntyped([loggedIn, onFinish](const APIResponse& reg) {
            if (reg.isSuccess) {
                onFinish(*loggedIn);
            } else {
                // A failed registration fails the whole log-in, and the caller gets the
                // registration's failure.
                AccountResponse failed = FailedLike(reg);
                onFinish(failed);
            }
        });
    });
}

std::shared_ptr<TypedAPIRequest<Account>> AccountService::CurrentUserRequest(const std::string& authToken) {
    auto request = provider().Get<Account>(CloudUrls::AccountUserCurrent, authToken);
    request->AddAppPaylodParameter();
    return request;
}

// Loads the account for the token first, because the profile request needs its user id. Success is
// reported only when both have arrived.
void AccountService::Authenticate(const std::string& authToken, AccountResponseDelegate onComplete) {
    CurrentUserRequest(authToken)->ContinueWith([this, authToken, onComplete](AccountResponse& r) {
        std::shared_ptr<Account> read = r.isSuccess ? r.Read() : nullptr;
        if (!read) {
            if (r.isSuccess) {
                AccountResponse failed(APIResponse::ServerError, false);
                onComplete(failed);
            } else {
                onComplete(r);
            }
            return;
        }
        // The account and its token are in place before the profile is requested, so handlers of
        // the profile and log-in events can already use them.
        account = read;
        account->authToken = authToken;
        auto response = std::make_shared<AccountResponse>(r);
        GetOwnProfile(account->userID, authToken, [this, response, onComplete](bool loaded) {
            if (loaded) {
                // The events come before the callback, so their listeners have run by the time the
                // caller learns of the success.
                onLogInSuccess.Invoke();
                onPlayerLogInChange.Invoke(true);
                onComplete(*response);
            } else {
                AccountResponse failed("Profile could not be loaded", false);
                onComplete(failed);
            }
        });
    });
}

std::shared_ptr<AccountTask> AccountService::Authenticate(const std::string& authToken) {
    auto task = AccountTask::Create();
    Authenticate(authToken, [this, task](AccountResponse& r) {
        if (r.isSuccess) {
            task->FinishWithSuccess(r.Read());
        } else {
            // The callback form leaves the account as it is when it fails, even when just the
            // profile was missing. This form clears account and profile, so after a failed token
            // log-in nobody is signed in.
            account.reset();
            profile.reset();
            task->FinishWithFail(r.GetFailureReason());
        }
    });
    return task;
}

// Asks for account and profile in parallel, which works because the caller already knows the user
// id; Authenticate has to wait for the first reply to learn it. The task succeeds when both have
// arrived, in whichever order.
std::shared_ptr<AccountTask> AccountService::QuickAuthenticate(std::int32_t userID,
                                                               const std::string& authToken) {
    auto task = AccountTask::Create();
    struct Progress {
        int successes = 0;
        bool finished = false;
    };
    // Shared by both callbacks, which run after this method has returned.
    auto progress = std::make_shared<Progress>();
    // Both replies may fail: the task finishes once, with the first failure.
    auto fail = [task, progress](const std::string& reason) {
        if (progress->finished) return;
        progress->finished = true;
        task->FinishWithFail(reason);
    };
    auto check = [this, task, progress] {
        // The first success counts 1 and returns; the second counts 2 and finishes the task. After
        // a failure the flag stops a late success from raising the log-in events.
        if (progress->finished || ++progress->successes != 2) return;
        progress->finished = true;
        onLogInSuccess.Invoke();
        onPlayerLogInChange.Invoke(true);
        task->FinishWithSuccess(account);
    };
    CurrentUserRequest(authToken)->ContinueWith([this, authToken, fail, check](AccountResponse& r) {
        std::shared_ptr<Account> read = r.isSuccess ? r.Read() : nullptr;
        if (!read) {
            fail(r.isSuccess ? std::string(APIResponse::ServerError) : r.GetFailureReason());
            return;
        }
        // Set before check, which may finish the task with this account right away.
        account = read;
        account->authToken = authToken;
        check();
    });
    GetOwnProfile(userID, authToken, [fail, check](bool loaded) {
        if (loaded) {
            check();
        } else {
            fail("Could not load profile.");
        }
    });
    return task;
}

// Finds out whose token this is without signing that player in: the account, the profile and the
// events of this service are left alone.
std::shared_ptr<AccountTask> AccountService::IdentifyPlayer(const std::string& playerToken) {
    auto task = AccountTask::Create();
    CurrentUserRequest(playerToken)->ContinueWith([task, playerToken](AccountResponse& r) {
        std::shared_ptr<Account> read = r.isSuccess ? r.ReadSafe() : nullptr;
        if (!read) {
            task->FinishWithFail(r.isSuccess ? std::string(APIResponse::ServerError) : r.GetFailureReason());
            return;
        }
        // The token is written to a copy, so the record held by the reply stays as it was read.
        auto player = std::make_shared<Account>(*read);
        player->authToken = playerToken;
        task->FinishWithSuccess(player);
    });
    return task;
}

// Takes the token without asking the backend. The account then has a token and a fixed name but no
// user id from the backend; no event is raised and the profile is left as it was.
void AccountService::AuthenticateLocally(const std::string& authToken) {
    auto placeholder = std::make_shared<Account>();
    placeholder->authToken = authToken;
    placeholder->userName = "Unknown";
    account = std::move(placeholder);
}

void AccountService::AuthenticateLocally(const std::string& authToken,
                                         std::shared_ptr<Profile> localProfile) {
    AuthenticateLocally(authToken);
    // Set directly and not through ProcessOwnProfile, so listeners are not told of the new
    // profile.
    profile = std::move(localProfile);
}

std::shared_ptr<Task<bool>> AccountService::LogOut(bool callAPI) {
    auto task = Task<bool>::Create();
    if (!account) {
        task->FinishWithFail("AlreadyLoggedIn");
        return task;
    }
    // Used by both ways out: at once when the backend is not to be told, otherwise only after it
    // has confirmed. The account is already null when the listeners run.
    auto signOut = [this, task] {
        account.reset();
        onPlayerLogInChange.Invoke(false);
        // After the event, so its handlers still see the old profile.
        profile.reset();
        task->FinishWithSuccess(true);
    };
    if (!callAPI) {
        signOut();
        return task;
    }
    auto request = provider().Get(CloudUrls::AccountLogOut);
    request->NoJson();
    request->ContinueWith([task, signOut](const APIResponse& r) {
        if (r.isSuccess) {
            signOut();
        } else {
            // The account and profile stay, so after a failed request the player is still signed
            // in here.
            task->FinishWithFail("Logout failed.");
        }
    });
    return task;
}

// ---- registration, guests and account changes ----

std::shared_ptr<AccountAPITask> AccountService::Register(const std::string& userName,
                                                         const std::string& password,
                                                         const std::string& emailAddress, bool registerDevice,
                                                         IDeviceService* deviceService) {
    auto task = AccountAPITask::Create();
    auto request = provider().Post(CloudUrls::AccountUser);
    request->AddPayloadParameter("username", userName);
    request->AddPayloadParameter("password", password);
    request->AddPayloadParameter("email", emailAddress);
    request->AddAppPaylodParameter();
    request->ContinueWith(
        [this, task, userName, password, registerDevice, deviceService](const APIResponse& r) {
            if (!r.isSuccess) {
                task->FinishWithFail(r.GetError());
                return;
            }
            // Creating the user does not sign it in, so a normal log-in follows with the same name
            // and password. If that fails, the task fails with the log-in's error although the
            // user now exists on the backend.
            LogIn(userName, password, registerDevice, deviceService)
                ->ContinueWith([task](const std::shared_ptr<AccountTask>& login) {
                    if (login->isSuccessful) {
                        task->FinishWithSuccess(login->response);
                    } else {
                        task->FinishWithFail(login->error);
                    }
                });
        });
    return task;
}

// Drops the dashes and lower-cases the rest: "3F2A-9C" gives "3f2a9c". The same device id has to
// give the same name each time, because the guest logs in again under it.
std::string AccountService::GuestUserName(const std::string& deviceID) {
    std::string name;
    name.reserve(deviceID.size());
    for (char c : deviceID) {
        if (c == '-') continue;
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name;
}

std::optional<std::string> AccountService::GuestSecret() {
    Preferences& preferences = Preferences::Instance();
    // A stored secret is used again, as the guest's password must stay the same between sessions;
    // an empty one counts as missing.
    if (preferences.guestSecret && !preferences.guestSecret->empty()) return preferences.guestSecret;
    try {
        preferences.guestSecret = Utilities::NewGuestSecret();
        // Saved before it is handed out, so no guest account is created with a password that was
        // not stored.
        preferences.Save();
    } catch (const std::exception& e) {
        // A secret that is not stored would lock the guest out at its next log-in.
        preferences.guestSecret.reset();
        EngineLog::Error(std::string("Could not store the guest account's secret: ") + e.what());
        return std::nullopt;
    }
    return preferences.guestSecret;
}

std::shared_ptr<AccountTask> AccountService::LogInGuest(bool registerDevice, IDeviceService* deviceService) {
    auto task = AccountTask::Create();
    LogInGuestCycle(registerDevice, deviceService, GuestCreationsAllowed, task);
    return task;
}

// One round is a log-in and, if that fails, the creation of the guest followed by another round.
// Starting with one creation allowed, a new device goes through a failed log-in, a creation and a
// second log-in; if that fails too, no creations are left and the task ends with its error.
void AccountService::LogInGuestCycle(bool registerDevice, IDeviceService* deviceService, int creationsLeft,
                                     std::shared_ptr<AccountTask> task) {
    const std::string userName = GuestUserName(Device::uniqueDeviceID());
    const std::optional<std::string> secret = GuestSecret();
    // Ends before any request is sent, since a guest without a stored secret could not come back.
    if (!secret) {
        task->FinishWithFail("Could not store the guest account's secret");
        return;
    }
    LogIn(userName, *secret, registerDevice, deviceService)
        ->ContinueWith([this, userName, secret, registerDevice, deviceService, creationsLeft,
                        task](const std::shared_ptr<AccountTask>& login) {
            if (login->isSuccessful) {
                task->FinishWithSuccess(login->response);
                return;
            }
            // Kept for the case that the creation fails as well: the caller is then told why the
            // log-in failed, not why the creation did. The creation is tried after any failed
            // log-in, whatever its reason.
            const std::string firstFailure = login->error;
            if (creationsLeft <= 0) {
                task->FinishWithFail(firstFailure);
                return;
            }
            auto create = provider().Post(CloudUrls::AccountUserCreateGuest);
            create->AddPayloadParameter("username", userName);
            create->AddPayloadParameter("password", *secret);
            create->ContinueWith([this, registerDevice, deviceService, creationsLeft, task,
                                  firstFailure](const APIResponse& r) {
                if (!r.isSuccess) {
                    task->FinishWithFail(firstFailure);
                    return;
                }
                // The next round logs in with the same name and secret, both of which are read
                // again.
                LogInGuestCycle(registerDevice, deviceService, creationsLeft - 1, task);
            });
        });
}

std::shared_ptr<AccountAPITask> AccountService::UpgradeGuestAccount(const std::string& username,
                                                                    const std::string& password,
                                                                    const std::string& email) {
    auto task = AccountAPITask::Create();
    // Without an account the path is built for user id 0, and it is left to the backend to answer.
    auto request = provider().Put<Account>(CloudUrls::AccountUserConvertGuest(account ? account->userID : 0),
                                           AuthToken());
    request->AddPayloadParameter("username", username);
    request->AddPayloadParameter("password", password);
    request->AddPayloadParameter("email", email);
    request->ContinueWith([task](AccountResponse& r) {
        auto read = r.isSuccess ? r.ReadSafe() : nullptr;
        if (read) {
            // The converted account goes to the task only; the account held by this service is not
            // replaced here.
            task->FinishWithSuccess(read);
        } else {
            task->FinishWithFail(r.GetError());
        }
    });
    return task;
}

std::shared_ptr<Task<bool>> AccountService::ChangePassword(const std::string& oldPassword,
                                                           const std::string& newPassword,
                                                           const std::string& confirmPassword) {
    auto task = Task<bool>::Create();
    auto request =
        provider().Put(CloudUrls::AccountUserChangePassword(account ? account->userID : 0), AuthToken());
    request->AddPayloadParameter("old_password", oldPassword);
    request->AddPayloadParameter("password", newPassword);
    request->AddPayloadParameter("confirm_password", confirmPassword);
    request->ContinueWith([task](const APIResponse& r) {
        if (r.isSuccess) {
            task->FinishWithSuccess(true);
        } else {
            task->FinishWithFail(r.GetFailureReason());
        }
    });
    return task;
}

std::shared_ptr<Task<bool>> AccountService::ResetPassword(const std::string& emailAddress) {
    auto task = Task<bool>::Create();
    auto request = provider().Post(CloudUrls::AccountForgotPassword);
    request->AddPayloadParameter("email", emailAddress);
    request->ContinueWith([task](const APIResponse& r) {
        if (r.isSuccess) {
            task->FinishWithSuccess(true);
        } else {
            task->FinishWithFail(r.GetFailureReason());
        }
    });
    return task;
}

// The user name is sent in lower case, and the hint comes back through the request's own task.
std::shared_ptr<APITask<std::shared_ptr<EmailHintResponse>>> AccountService::GetEmailHint(
    const std::string& userName) {
    auto request = provider().Post<EmailHintResponse>(CloudUrls::AccountForgotPasswordV2);
    request->NoJson();
    std::string lower = userName;
    // Going through unsigned char keeps tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    request->AddPayloadParameter("username", lower);
    return request->GetTask();
}

// A local check that sends nothing. It compares ASCII ranges, so the result does not depend on the
// locale: "ab.1" passes, "abc" is too short, and a name with an accented letter fails.
bool AccountService::ValidateUsername(const std::string& newUsername) {
    if (newUsername.size() < 4) return false;
    return std::all_of(newUsername.begin(), newUsername.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_' || c == '.';
    });
}

std::shared_ptr<APITask<ChangeUsernameResult>> AccountService::ChangeUsername(
    const std::string& newUsername) {
    auto task = APITask<ChangeUsernameResult>::Create();
    auto request = provider().Post(CloudUrls::AccountChangeUsername, AuthToken());
    request->AddAppPaylodParameter();
    request->AddPayloadParameter("new_username", newUsername);
    // The two refusals a player can act on finish the task as successes with their own result
    // value, so callers must look at the value and not just at the success flag. They are
    // recognised by the backend's wording in the reply; any other refusal fails the task.
    request->ContinueWith([task](const APIResponse& r) {
        if (r.isSuccess) {
            task->FinishWithSuccess(ChangeUsernameResult::Success);
        } else if (r.ResponseText.find("UsernameAlreadyExists") != std::string::npos) {
            task->FinishWithSuccess(ChangeUsernameResult::UsernameAlreadyExists);
        } else if (r.ResponseText.find("profile doesn't have enough gems") != std::string::npos) {
            task->FinishWithSuccess(ChangeUsernameResult::InsufficientGems);
        } else {
            task->FinishWithFail(r.GetError());
        }
    });
    return task;
}

// Only sends the deletion: the account and profile kept here stay set until the player is logged
// out.
std::shared_ptr<APIRequest> AccountService::DeleteAccount() {
    auto request = provider().Delete(CloudUrls::AccountUserByID(account ? account->userID : 0), AuthToken());
    request->NoJson();
    return request;
}

void AccountService::FetchBlockedUsers(
    std::function<void(bool, std::shared_ptr<BlockedUsers>)> onFetchComplete) {
    if (!account) {
        // The callback runs before this method returns, so a signed-out caller must be ready for
        // it at once.
        onFetchComplete(false, nullptr);
        EngineLog::Error("You are not logged in yet.");
        return;
    }
    auto request = provider().Get<ItemPage<BlockedUser>>(CloudUrls::AccountBlockList, AuthToken());
    request->AddAppPaylodParameter();
    request->ContinueWith([onFetchComplete](TypedAPIResponse<ItemPage<BlockedUser>>& r) {
        auto page = r.isSuccess ? r.ReadSafe() : nullptr;
        if (!page) {
            onFetchComplete(false, nullptr);
            return;
        }
        auto list = std::make_shared<BlockedUsers>();
        // The entries are moved out of the page into shared objects, so that the list and the
        // screens can hold the same entry; UnblockUser relies on that identity.
        for (auto& item : page->items) list->push_back(std::make_shared<BlockedUser>(std::move(item)));
        onFetchComplete(true, list);
    });
}

std::shared_ptr<TypedAPIRequest<BlockedUser>> AccountService::BlockUser(std::int32_t userID) {
    auto request = provider().Post<BlockedUser>(CloudUrls::AccountBlockList, AuthToken());
    request->AddAppPaylodParameter();
    // The blocked user is named in the body by resource path, with a slash put in front of it.
    request->AddPayloadParameter("block", "/" + CloudUrls::AccountUserByID(userID));
    request->ContinueWith([this](TypedAPIResponse<BlockedUser>& r) {
        auto entry = r.isSuccess ? r.ReadSafe() : nullptr;
        // The list is extended only if one has been loaded; otherwise the new entry comes with the
        // next fetch.
        if (entry && blocked.value()) blocked.value()->push_back(entry);
    });
    return request;
}

std::shared_ptr<APIRequest> AccountService::UnblockUser(const std::shared_ptr<BlockedUser>& blockedUser) {
    auto request = provider().Delete(blockedUser ? blockedUser->url : std::string(), AuthToken());
    request->ContinueWith([this, blockedUser](const APIResponse& r) {
        if (!r.isSuccess || !blocked.value()) return;
        auto& list = *blocked.value();
        // Entries are compared by pointer, so the caller has to pass the object taken from this
        // list; an equal copy would leave the list unchanged.
        list.erase(std::remove(list.begin(), list.end(), blockedUser), list.end());
    });
    return request;
}

// ---- profiles and search ----

std::shared_ptr<Profile> AccountService::ReadProfile(const APIResponse& response,
                                                     const ProfileType& type) const {
    // A legacy converter, when set, takes the whole reply and the given type is not used.
    if (LegacyProfileConverter) return LegacyProfileConverter(response);
    CloudJson j = CloudJsonUtility::TryParse(response.ResponseText);
    // TryParse marks bad text as discarded and does not throw. This turns it into the error type
    // that the record readers use.
    if (j.is_discarded()) throw RecordReadError("the text is not JSON");
    return type.read(j);
}

std::shared_ptr<TypedAPIRequest<Profile>> AccountService::MakeProfileRequest(std::int32_t userID,
                                                                             const std::string& authToken) {
    return MakeProfileRequest(userID, authToken, profileType);
}

std::shared_ptr<TypedAPIRequest<Profile>> AccountService::MakeProfileRequest(std::int32_t userID,
                                                                             const std::string& authToken,
                                                                             ProfileType type) {
    const auto app = provider().CurrentApp;
    // Path and reader hang on the same setting: the legacy path goes with the legacy converter in
    // ReadProfile. Both must switch together, or a reply would be read in the wrong form.
    const std::string path = LegacyProfileConverter ? CloudUrls::LegacyProfileByUserID(app, userID)
                                                    : CloudUrls::ProfileByUserID(app, userID);
    auto request = provider().Get<Profile>(path, authToken);
    request->ConvertUsing(
        [this, type = std::move(type)](const APIResponse& r) { return ReadProfile(r, type); });
    return request;
}

// Loads the signed-in player's profile, takes the game server address from the same reply and
// hands the profile to ProcessOwnProfile. The token is a parameter because QuickAuthenticate calls
// this before the account is set.
void AccountService::GetOwnProfile(std::int32_t userID, const std::string& authToken,
                                   std::function<void(bool)> onFinish) {
    auto request = MakeProfileRequest(userID, authToken);
    const std::string version = provider().CurrentAppVersion;
    // The version is noted at the time of sending: the reply is searched for a game server address
    // only if a version was sent with the request.
    if (!version.empty()) request->AddPostfix("version", version);
    request->ContinueWith([this, version, onFinish](TypedAPIResponse<Profile>& r) {
        std::shared_ptr<Profile> read = r.isSuccess ? r.Read() : nullptr;
        if (!read) {
            onFinish(false);
            return;
        }
        if (!version.empty()) {
            // A reply without a usable address keeps the last one.
            CloudJson body = CloudJsonUtility::TryParse(r.ResponseText);
            if (body.is_object()) {
                auto it = body.find("game_server");
                if (it != body.end() && it->is_object()) {
                    // An address that cannot be read is only a warning; the profile itself still
                    // counts as loaded and the previous address remains.
                    try {
                        host = it->get<HostAddress>();
                    } catch (const std::exception&) {
                        EngineLog::Warning("The profile's game server address could not be read.");
                    }
                }
            }
        }
        // The legacy form names no Clubhall: a reload keeps the one the player is known to be in
        // (the Clubhall service follows the changes).
        if (LegacyProfileConverter && profile && profile->userID() == read->userID() && !read->isInClubhall())
            if (auto clubhall = profile->clubhall()) read->clubhall(clubhall);
        // The new profile is in place and its events have been raised before the caller is told.
        ProcessOwnProfile(read);
        onFinish(true);
    });
}

// Compares the old profile with the new one, swaps them, and only then raises the events, so
// listeners that ask the service see the new profile. The first profile after a start or log-out
// has nothing to compare with and raises just onProfileUpdated.
void AccountService::ProcessOwnProfile(std::shared_ptr<Profile> newProfile) {
    std::shared_ptr<Profile> old = profile;
    std::int32_t coinDifference = 0;
    bool levelRose = false;
    bool avatarChanged = false;
    if (old) {
        // A missing balance counts as 0 coins. Going from 500 to 450 coins reports a difference of
        // -50.
        const std::int32_t oldCoins = old->balance ? old->balance->coins : 0;
        const std::int32_t newCoins = newProfile->balance ? newProfile->balance->coins : 0;
        coinDifference = newCoins - oldCoins;
        // Only a rise is announced; a lower level in the new profile raises no level event.
        levelRose = old->xp != newProfile->xp && old->level() < newProfile->level();
        avatarChanged = old->avatarID() != newProfile->avatarID();
    }
    profile = newProfile;
    if (coinDifference != 0) onProfileCoinsChange.Invoke(coinDifference);
    if (levelRose) onProfileLevelChange.Invoke(newProfile->level());
    if (avatarChanged) onProfileAvatarChange.Invoke(newProfile->avatarID());
    onProfileUpdated.Invoke();
}

// Asks for chosen parts of a profile. Each flag set adds its own parameter, so Balance together
// with Products sends "balance" and "products" next to "selected_only". The reply may therefore be
// incomplete, which is why RefreshProfile with flags merges it and does not replace the profile.
// The legacy converter plays no part here.
std::shared_ptr<TypedAPIRequest<Profile>> AccountService::GetProfile(std::int32_t userID,
                                                                     const std::string& authToken,
                                                                     std::int32_t flags) {
    auto request =
        provider().Get<Profile>(CloudUrls::ProfileByUserID(provider().CurrentApp, userID), authToken);
    request->ConvertUsing([type = profileType](const APIResponse& r) {
        return type.read(CloudJsonUtility::Parse(r.ResponseText));
    });
    request->AddPayloadParameter("selected_only", true);
    if (flags & static_cast<std::int32_t>(ProfileFlags::BaseFields))
        request->AddPayloadParameter("base_fields", true);
    if (flags & static_cast<std::int32_t>(ProfileFlags::Balance))
        request->AddPayloadParameter("balance", true);
    if (flags & static_cast<std::int32_t>(ProfileFlags::Statistics))
        request->AddPayloadParameter("statistics", true);
    if (flags & static_cast<std::int32_t>(ProfileFlags::Products))
        request->AddPayloadParameter("products", true);
    return request;
}

std::shared_ptr<Task<std::shared_ptr<Profile>>> AccountService::GetUserProfile(std::int32_t userID,
                                                                               const std::string& authToken) {
    return GetUserProfile(userID, authToken, profileType);
}

std::shared_ptr<Task<std::shared_ptr<Profile>>> AccountService::GetUserProfile(std::int32_t userID,
                                                                               const std::string& authToken,
                                                                               ProfileType type) {
    auto task = Task<std::shared_ptr<Profile>>::Create();
    MakeProfileRequest(userID, authToken, std::move(type))
        ->ContinueWith([task](TypedAPIResponse<Profile>& r) {
            // A reply that succeeded but gave no profile is reported as a server error, since it
            // has no failure reason of its own.
            std::shared_ptr<Profile> read = r.isSuccess ? r.Read() : nullptr;
            if (read) {
                task->FinishWithSuccess(read);
            } else {
                task->FinishWithFail(r.isSuccess ? std::string(APIResponse::ServerError)
                                                 : r.GetFailureReason());
            }
        });
    return task;
}

void AccountService::FindProfile(std::int32_t userID, ProfileDelegate onFinish) {
    FindProfileAs(userID, profileType, std::move(onFinish));
}

void AccountService::FindProfileAs(std::int32_t userID, ProfileType type, ProfileDelegate onFinish) {
    GetUserProfile(userID, AuthToken(), std::move(type))
        ->ContinueWith([onFinish](const std::shared_ptr<Task<std::shared_ptr<Profile>>>& t) {
            // The failure reason is dropped here; callers, among them the profile cache, see just
            // a null profile.
            onFinish(t->isSuccessful ? t->response : nullptr);
        });
}

std::shared_ptr<APIRequest> AccountService::FindAccountAndProfile(
    std::int32_t userID, const std::string& authToken,
    std::function<void(std::shared_ptr<Account>, std::shared_ptr<Profile>)> onFinish) {
    return FindAccountAndProfileAs(userID, authToken, profileType, std::move(onFinish));
}

std::shared_ptr<APIRequest> AccountService::FindAccountAndProfileAs(
    std::int32_t userID, const std::string& authToken, ProfileType type,
    std::function<void(std::shared_ptr<Account>, std::shared_ptr<Profile>)> onFinish) {
    // An untyped request, because one reply holds two records: the profile at the top level and
    // the account under "user".
    auto request = provider().Get(CloudUrls::ProfileByUserID(provider().CurrentApp, userID), authToken);
    request->ContinueWith([type = std::move(type), onFinish](const APIResponse& r) {
        std::shared_ptr<Account> user;
        std::shared_ptr<Profile> read;
        if (r.isSuccess) {
            try {
                CloudJson body = CloudJsonUtility::Parse(r.ResponseText);
                read = type.read(body);
                user = std::make_shared<Account>(RecordJson::Read<Account>(body.at("user")));
            } catch (const std::exception& e) {
                EngineLog::Error(std::string("The account and profile could not be read: ") + e.what());
                // The profile may already have been read when the account fails. Both are cleared,
                // so the callback gets either both or neither.
                user.reset();
                read.reset();
            }
        }
        onFinish(user, read);
    });
    return request;
}

void AccountService::SearchProfile(const std::string& userName,
                                   std::function<void(TypedAPIResponse<Profile>&)> onComplete) {
    auto request = provider().Get(CloudUrls::Profile(provider().CurrentApp), AuthToken());
    request->AddPostfix("username", userName);
    request->ContinueWith([type = profileType, onComplete](const APIResponse& r) {
        std::shared_ptr<Profile> first;
        if (r.isSuccess) {
            try {
                CloudJson body = CloudJsonUtility::Parse(r.ResponseText);
                const auto& results = body.at("results");
                // An empty result list is not an error: the profile simply stays null.
                if (results.is_array() && !results.empty()) first = type.read(results.at(0));
            } catch (const std::exception& e) {
                EngineLog::Error(std::string("The profile search could not be read: ") + e.what());
            }
        }
        // The reply's own outcome is kept apart from the profile found, so a caller has to check
        // for a null profile even when the request succeeded.
        auto response = r.ConvertResponseTo(first);
        onComplete(*response);
    });
}

void AccountService::SearchProfile(const std::vector<std::int32_t>& ids, ProfilesDelegate onComplete) {
    SearchProfileAs(ids, profileType, std::move(onComplete));
}

void AccountService::SearchProfileAs(const std::vector<std::int32_t>& ids, ProfileType type,
                                     ProfilesDelegate onComplete) {
    auto request = provider().Get(CloudUrls::Profile(provider().CurrentApp), AuthToken());
    // The parameter is repeated once per id: 3 and 8 are sent as two "id" entries of one request.
    for (std::int32_t id : ids) request->AddPostfix("id", std::to_string(id));
    request->ContinueWith([type = std::move(type), onComplete](const APIResponse& r) {
        std::shared_ptr<std::vector<std::shared_ptr<Profile>>> found;
        if (r.isSuccess) {
            try {
                CloudJson body = CloudJsonUtility::Parse(r.ResponseText);
                auto list = std::make_shared<std::vector<std::shared_ptr<Profile>>>();
                for (const auto& item : body.at("results")) list->push_back(type.read(item));
                // Published only after each item has been read, so one bad item gives null and not
                // a partial list. Null thus means failure, while an empty list means that nobody
                // was found.
                found = list;
            } catch (const std::exception& e) {
                EngineLog::Error(std::string("The profiles could not be read: ") + e.what());
            }
        }
        onComplete(found);
    });
}

// Reloads the whole profile. The result is a new profile object, with the change events of
// ProcessOwnProfile; a failed reload is silent and keeps the old one. Does nothing while signed
// out.
void AccountService::RefreshProfile() {
    if (!account) return;
    GetOwnProfile(account->userID, account->authToken, [](bool) {});
}

// Lays the reply over the target: objects are merged key by key, arrays are appended, anything
// else is overwritten, also by null. A balance {"coins":5,"gems":2} with a reply {"coins":9}
// becomes {"coins":9,"gems":2}, and [1] with [2] becomes [1,2].
void AccountService::MergeInto(CloudJson& target, const CloudJson& reply) {
    if (!reply.is_object()) return;
    if (!target.is_object()) target = CloudJson::object();
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        auto existing = target.find(it.key());
        if (existing != target.end() && existing->is_object() && it->is_object()) {
            MergeInto(*existing, *it);
        } else if (existing != target.end() && existing->is_array() && it->is_array()) {
            for (const auto& element : *it) existing->push_back(element);
        } else {
            target[it.key()] = *it;
        }
    }
}

// Refreshes parts of the profile inside the existing object, so screens holding the pointer see
// the new values. The current profile is written to JSON, the reply merged over it and the result
// read back, which keeps the fields the reply does not mention.
void AccountService::RefreshProfile(std::int32_t flags) {
    if (!account) return;
    auto request = GetProfile(account->userID, account->authToken, flags);
    request->ContinueWith([this, flags](TypedAPIResponse<Profile>& r) {
        if (!r.isSuccess) {
            EngineLog::Error("Failed to refresh profile. " + r.GetFailureReason());
            return;
        }
        // The player may have logged out while the request was under way; the reply then has
        // nothing to update.
        if (!profile) return;
        CloudJson reply = CloudJsonUtility::TryParse(r.ResponseText);
        if (!reply.is_object()) {
            EngineLog::Error(std::string("Failed to refresh profile. ") + APIResponse::ServerError);
            return;
        }
        // MergeInto appends arrays, so without this the refreshed products would be added behind
        // the old ones and appear twice.
        if (flags & static_cast<std::int32_t>(ProfileFlags::Products)) profile->products.clear();
        CloudJson merged = profileType.write(*profile);
        MergeInto(merged, reply);
        // Screens follow the balance object's own event: it stays the same object too.
        std::shared_ptr<oudiro::Balance> heldBalance = profile->balance;
        try {
            profileType.readInto(merged, *profile);
        } catch (const std::exception& e) {
            EngineLog::Error(std::string("Failed to refresh profile. ") + e.what());
            return;
        }
        // If reading put a new balance object in place, its values are copied into the one held
        // before, which is then put back.
        if (heldBalance && profile->balance && profile->balance != heldBalance) {
            *heldBalance = *profile->balance;
            profile->balance = heldBalance;
        }
        // Raised alone: the separate coin, level and avatar events do not come from this path.
        onProfileUpdated.Invoke();
    });
}

void AccountService::TriggerProfileUpdated() {
    if (profile) onProfileUpdated.Invoke();
}

std::shared_ptr<APIRequest> AccountService::PatchAvatar(std::int32_t newAvatar) {
    // The local profile shows the new avatar at once, before the backend has answered. No event is
    // raised here; UpdateAvatarManually is the call that tells the listeners.
    if (profile) profile->avatarID(newAvatar);
    const auto app = provider().CurrentApp;
    const std::int32_t userID = account ? account->userID : 0;
    auto request = provider().Patch(LegacyProfileConverter ? CloudUrls::LegacyProfileByUserID(app, userID)
                                                           : CloudUrls::ProfileByUserID(app, userID),
                                    AuthToken());
    request->AddPayloadParameter("avatar", newAvatar);
    return request;
}

void AccountService::UpdateAvatarManually(std::int32_t avatarID) {
    if (profile) profile->avatarID(avatarID);
    onProfileAvatarChange.Invoke(avatarID);
}

std::shared_ptr<TypedAPIRequest<RewardStatus>> AccountService::RewardRequest(const std::string& path,
                                                                             bool refresh) {
    auto request = provider().Get<RewardStatus>(path, AuthToken());
    // Claims pass true, because they can change the player's profile and it is reloaded after a
    // success; a mere check passes false.
    if (refresh) {
        request->ContinueWith([this](TypedAPIResponse<RewardStatus>& r) {
            if (r.isSuccess) RefreshProfile();
        });
    }
    return request;
}

std::shared_ptr<TypedAPIRequest<RewardStatus>> AccountService::ClaimDailyReward() {
    return RewardRequest(CloudUrls::ClaimDailyReward(provider().CurrentApp), true);
}

std::shared_ptr<TypedAPIRequest<RewardStatus>> AccountService::CheckVideoReward() {
    return RewardRequest(CloudUrls::CheckVideoReward(provider().CurrentApp), false);
}

std::shared_ptr<TypedAPIRequest<RewardStatus>> AccountService::ClaimVideoReward() {
    return RewardRequest(CloudUrls::ClaimVideoReward(provider().CurrentApp), true);
}

std::shared_ptr<AccountTask> AccountService::GetAccount(const std::string& userName) {
    auto task = AccountTask::Create();
    std::string lower = userName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto request = provider().Get<ItemPage<Account>>(CloudUrls::AccountUser, AuthToken());
    request->AddPostfix("exact_username", lower);
    request->ContinueWith([task](TypedAPIResponse<ItemPage<Account>>& r) {
        if (!r.isSuccess) {
            task->FinishWithFail(r.GetFailureReason());
            return;
        }
        auto page = r.ReadSafe();
        // A success with an empty page, or with a body that cannot be read, is reported to the
        // caller as a player who does not exist.
        if (!page || page->items.empty()) {
            task->FinishWithFail("Player not found");
            return;
        }
        // The account is copied out of the page, so the result does not keep the page alive.
        task->FinishWithSuccess(std::make_shared<Account>(page->items.front()));
    });
    return task;
}

std::shared_ptr<TypedAPIRequest<ItemPage<Account>>> AccountService::FindAccounts(
    const std::string& userName) {
    // Thrown from the call itself and not reported through the request, so callers must make sure
    // that a player is signed in first.
    if (!account) throw std::logic_error("You are not logged in.");
    auto request = provider().Get<ItemPage<Account>>(CloudUrls::AccountUser, AuthToken());
    request->AddPostfix("username", userName);
    request->AddPostfix("page_size", "100");
    // The parameter's name depends on the application: if App answers "trix", it is
    // "has_trix_profile".
    request->AddPostfix("has_" + App() + "_profile", "True");
    return request;
}

std::shared_ptr<TypedAPIRequest<Account>> AccountService::FindAccount(
    std::int32_t userID, const std::string& authToken,
    std::function<void(std::shared_ptr<Account>)> onFinish) {
    auto request = provider().Get<Account>(CloudUrls::AccountUserByID(userID), authToken);
    // The callback gets null for a failed request as well as for an unreadable account; the
    // request is also returned to the caller.
    request->ContinueWith([onFinish](AccountResponse& r) { onFinish(r.isSuccess ? r.ReadSafe() : nullptr); });
    return request;
}

}  // namespace oudiro
