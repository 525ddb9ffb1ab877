#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/profile/IUserProfile.h"
#include "cloud/records/IAccount.h"
#include "cloud/records/RecordSupport.h"
#include "encoding/DateTime.h"
#include "engine/Event.h"

namespace oudiro {

class Clubhall;
class IVenue;

// IThinAccount's operations over a ThinAccount's members (IAccount.h says why they sit below the record).
template <class R>
class ThinAccountOperations : public virtual IThinAccount {
public:
    int32_t userID() const override { return Self().userID; }
    std::string userName() const override { return Self().userName; }
    bool isGuest() const override { return Self().isGuest; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// The account part of a user as other records embed it ("user" in profiles and friends).
class ThinAccount : public ThinAccountOperations<ThinAccount> {
public:
    int32_t userID = 0;
    bool isActive = false;
    std::string userName;
    bool isGuest = true;
    std::string country;

    // "Guest-{id}" for a guest, else the user name.
    std::string friendlyUserName() const override;

    static const RecordTable<ThinAccount>& Fields();
};

// IAccount's operations over an Account's members (IAccount.h says why they sit below the record).
template <class R>
class AccountOperations : public IAccount {
public:
    std::string authToken() const override { return Self().authToken; }
    void authToken(std::string value) override { static_cast<R&>(*this).authToken = std::move(value); }
    std::string url() const override { return Self().url; }
    std::string email() const override { return Self().email; }
    std::string country() const override { return Self().country; }
    bool isSuperUser() const override { return Self().isSuperUser; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// The signed-in account, and the account nested in friends and profiles. authToken is set by the
// account service after log-in and is never written by any serialisation.
class Account : public ThinAccount, public AccountOperations<Account> {
public:
    using ThinAccount::country;  // the member, not the operation
    std::string url;
    std::string email;
    bool isSuperUser = false;
    std::string authToken;

    static const RecordTable<Account>& Fields();
};

// The answer of the password-hint call.
struct EmailHintResponse {
    std::string status;
    std::string emailHint;
    static const RecordTable<EmailHintResponse>& Fields();
};

// The answer of the token log-in: "last_used" must be present, null or not.
struct LoginResponse {
    std::string deviceID;
    std::optional<DateTime> lastUsed;
    std::string token;
    std::string userID;
    static const RecordTable<LoginResponse>& Fields();
};

// One entry of the account's block list.
struct BlockedUser {
    std::string url;
    std::string userUrl;
    std::string userName;
    int32_t avatar = 0;
    DateTime blockedAt;
    static const RecordTable<BlockedUser>& Fields();
};

// The answer of a daily-reward or rewarded-video claim (opt-in).
class RewardStatus {
public:
    std::string message;
    int32_t rewardAmount = 0;
    int32_t timeUntilNextRewardInSeconds = 0;

    bool didReceiveReward() const { return !status.empty() && status == "OK"; }

    static const RecordTable<RewardStatus>& Fields();

private:
    std::string status;
};

enum class ChangeUsernameResult : int32_t { Success = 0, UsernameAlreadyExists = 1, InsufficientGems = 2 };

enum class ProfileFlags : int32_t { BaseFields = 1, Balance = 2, Statistics = 4, Products = 8 };

// A profile's currencies. Only the two deductions raise OnChanged.
class Balance {
public:
    int32_t gems = 0;
    int32_t coins = 0;

    Balance();
    Balance(const Balance& other) : gems(other.gems), coins(other.coins) {
        OnChanged.Add([] {});
    }
    Balance& operator=(const Balance& other) {
        gems = other.gems;
        coins = other.coins;
        return *this;
    }

    Event<> OnChanged;

    // No check for sufficient funds: the local balance may fall below zero until the next refresh.
    void DeductBlanaceWithValue(int32_t coinAmount, int32_t gemAmount);
    void DeductBalanceFromVenueCost(const IVenue* venue);

    static const RecordTable<Balance>& Fields();
};

// Times of the profile's timed rewards; each absent when the player never had that reward.
struct Timings {
    std::optional<DateTime> lastWatchedAd;
    std::optional<DateTime> claimedDailyRewardOn;
    std::optional<DateTime> lastPlayedMinigame;
    static const RecordTable<Timings>& Fields();
};

// IProfile's operations over a Profile's members (IAccount.h says why they sit below the record).
template <class R>
class ProfileOperations : public IProfile {
public:
    std::shared_ptr<IAccount> userAcc() const override { return Self().userAcc; }
    const std::vector<int32_t>& products() const override { return Self().products; }
    int32_t friendsCount() const override { return Self().friendsCount; }
    int32_t challengesCount() const override { return Self().challengesCount; }
    std::shared_ptr<Balance> balance() const override { return Self().balance; }
    std::shared_ptr<Timings> timings() const override { return Self().timings; }
    bool mustResolveSeasonReward() const override { return Self().mustResolveSeasonReward; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// A user's game profile. It holds only the id of its Clubhall: the record itself lives in the
// shared Clubhall cache, so every profile of one Clubhall's members sees the latest record.
class Profile : public ProfileOperations<Profile> {
public:
    Profile() = default;
    // A stand-alone profile: a new active guest account with that name and a default rank.
    explicit Profile(const std::string& userName);
    ~Profile() override = default;

    std::shared_ptr<Account> userAcc;
    std::shared_ptr<RankInfo> oldRankInfo;
    std::vector<int32_t> products;
    int32_t friendsCount = 0;
    int32_t challengesCount = 0;
    int32_t xp = 0;
    bool mustResolveSeasonReward = false;
    std::shared_ptr<oudiro::Balance> balance;
    std::shared_ptr<Timings> timings;
    int32_t maxLevel = 0;

    int32_t avatarID() const override { return avatar; }
    void avatarID(int32_t value) { avatar = value; }

    // The stored rank info; a default one is made, kept and returned when none was read.
    RankInfo& rankInfo();
    std::optional<RankInfo> rankInfo() const override;
    void rankInfo(std::shared_ptr<RankInfo> value) { storedRankInfo = std::move(value); }
    const std::shared_ptr<RankInfo>& storedRank() const { return storedRankInfo; }
    RankInfo& bestRankInfo();
    void bestRankInfo(std::shared_ptr<RankInfo> value) { storedBestRankInfo = std::move(value); }

    // The shared cache's record for the stored id (null until that entry has a value).
    std::shared_ptr<Clubhall> clubhall() const;
    // Puts the Clubhall into the shared cache and keeps its id; null only clears the link.
    void clubhall(std::shared_ptr<Clubhall> value);
    bool isInClubhall() const { return clubhall() != nullptr; }
    int32_t clubhallID() const { return storedClubhallID; }

    // The level of xp in the level table, also stored as the record's level.
    int32_t level();
    int32_t storedLevel() const { return levelValue; }
    void storedLevel(int32_t value) { levelValue = value; }

    // The nested account's members; 0 or empty while the profile has no account.
    int32_t userID() const override { return userAcc ? userAcc->userID : 0; }
    std::string userName() const override { return userAcc ? userAcc->userName : std::string(); }
    bool isGuest() const override { return userAcc ? userAcc->isGuest : false; }
    std::string friendlyUserName() const override {
        return userAcc ? userAcc->friendlyUserName() : std::string();
    }

    static const RecordTable<Profile>& Fields();

private:
    std::shared_ptr<RankInfo> storedRankInfo;
    std::shared_ptr<RankInfo> storedBestRankInfo;
    int32_t storedClubhallID = -1;
    int32_t levelValue = 0;
    int32_t avatar = 0;
};

// The profile part of a friend record; its Clubhall is held in the record itself.
class ThinProfile : public IThinProfile {
public:
    int32_t profileID = 0;
    std::shared_ptr<Clubhall> clubhall;
    int32_t xp = 0;

    int32_t avatarID() const override { return avatar; }
    void avatarID(int32_t value) { avatar = value; }
    RankInfo& rankInfo();
    std::optional<RankInfo> rankInfo() const override;
    void rankInfo(std::shared_ptr<RankInfo> value) { storedRankInfo = std::move(value); }
    int32_t level();
    int32_t storedLevel() const { return levelValue; }
    bool isInClubhall() const { return clubhall != nullptr; }

    // Same id and same xp; rank, avatar and Clubhall do not count.
    bool Equals(const ThinProfile* other) const {
        return other && other->profileID == profileID && other->xp == xp;
    }

    static const RecordTable<ThinProfile>& Fields();

private:
    friend struct ThinProfileAccess;
    std::shared_ptr<RankInfo> storedRankInfo;
    int32_t levelValue = 0;
    int32_t avatar = 0;
};

// ISuperThinProfile's members that a record holds as data (IAccount.h says why they sit below it).
template <class R>
class SuperThinProfileOperations : public ISuperThinProfile {
public:
    int32_t avatarID() const override { return static_cast<const R&>(*this).avatarID; }
    int32_t xp() const override { return static_cast<const R&>(*this).xp; }
};

// The smallest form of a user: sender and receiver of Clubhall messages. Its level is kept as sent.
class SuperThinProfile : public SuperThinProfileOperations<SuperThinProfile> {
public:
    int32_t profileID = 0;
    int32_t xp = 0;
    int32_t avatarID = 0;
    int32_t clubhallID = 0;
    int32_t level = 0;
    std::shared_ptr<ThinAccount> user;

    int32_t userID() const override { return user ? user->userID : 0; }
    std::string userName() const override { return user ? user->userName : std::string(); }
    std::string friendlyUserName() const override { return user ? user->friendlyUserName() : std::string(); }

    static const RecordTable<SuperThinProfile>& Fields();
};

}  // namespace oudiro
