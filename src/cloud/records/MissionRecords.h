#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "appservices/LocalizedString.h"
#include "cloud/records/RecordSupport.h"
#include "runtime/DiffSaveable.h"

namespace oudiro {

// A two-language text travels under the keys "en" and "ar".
template <>
struct RecordFields<LocalizedString> {
    static const RecordTable<LocalizedString>& Get();
};

// A mission definition as the mission service posts and patches it.
class Mission : public DiffSaveable {
public:
    std::string url;
    std::string nameEN;
    std::string nameAR;
    std::string descriptionEN;
    std::string descriptionAR;

    nlohmann::json ToJsonForm() const override;
    static const RecordTable<Mission>& Fields();
};

// One progress increment of one mission of a player.
struct MissionProgress {
    int32_t missionID = 0;
    int32_t incrementProgressBy = 0;
    static const RecordTable<MissionProgress>& Fields();
};

// One mission of a user's mission set; a plain one has no progress.
class UserMission {
public:
    virtual ~UserMission() = default;

    int32_t id = 0;
    std::string descriptionEN;
    std::string descriptionAR;
    int32_t maxProgress = 0;
    int32_t coinReward = 0;
    int32_t gemReward = 0;
    int32_t xpReward = 0;

    virtual int32_t progress() const { return 0; }

    static const RecordTable<UserMission>& Fields();
};

// A mission of the set the user selected; a game supplies the concrete type.
class SelectedUserMission : public UserMission {
public:
    int32_t gemSkipCost = 0;
    bool isCollected = false;

    int32_t progress() const override { return currentProgress; }
    bool IsCompleted() const { return progress() >= maxProgress; }
    void SetCollectedAndComplete() {
        isCollected = true;
        currentProgress = maxProgress;
    }
    void OverrideProgress(int32_t newProgress) { currentProgress = newProgress; }

    static const RecordTable<SelectedUserMission>& Fields();

protected:
    int32_t currentProgress = 0;
};

enum class StarRating : int32_t { OneStar = 0, TwoStar = 1, ThreeStar = 2 };

// The condition of a challenge. A game registers its concrete conditions by name with
// RegisterConditionType; a condition whose "conditionTypeName" names none reads as this base.
class ChallengeCondition {
public:
    using Factory = std::function<std::shared_ptr<ChallengeCondition>()>;

    ChallengeCondition() = default;
    virtual ~ChallengeCondition() = default;

    std::shared_ptr<LocalizedString> description = std::make_shared<LocalizedString>();
    int32_t maximumProgress = 1;
    std::string challengeGroupName;
    StarRating challengeStarRating = StarRating::OneStar;

    // The name of the concrete condition class.
    virtual std::string conditionTypeName() const { return "ChallengeCondition"; }

    virtual void RegisterEvents(std::function<void(ChallengeCondition&)> onGainProgress) {
        progressCallback = std::move(onGainProgress);
    }
    virtual void UnregisterEvents() { progressCallback = nullptr; }
    void IncrementProgress() {
        if (progressCallback) progressCallback(*this);
    }

    static void RegisterConditionType(const std::string& typeName, Factory factory);
    // The registered condition of the object's "conditionTypeName", read from it.
    static std::shared_ptr<ChallengeCondition> Read(const CloudJson& j);
    // The base fields, then whatever the concrete condition adds.
    virtual CloudJson Write() const;
    virtual void ReadFrom(const CloudJson& j);

    static const RecordTable<ChallengeCondition>& Fields();

private:
    std::function<void(ChallengeCondition&)> progressCallback;
};

// A challenge definition (opt-in). "name" and "name_en" both set the English name, the later key
// of the object winning, and both are written.
class Challenge : public DiffSaveable {
public:
    std::string url;
    std::string nameEN;
    std::string nameAR;
    std::string nameFR;
    std::string nameSP;
    int32_t order = 0;
    int32_t track = 0;
    int32_t rewardInGems = 0;
    int32_t rewardInCoins = 0;
    int32_t rewardInXP = 0;
    int32_t minimumLevelRequired = 0;
    int32_t version = 0;
    std::shared_ptr<ChallengeCondition> condition;

    int32_t id() const { return IdOf(url); }
    const std::string& name() const { return nameEN; }

    std::string Serialize() const;
    // Throws RecordReadError for text that is not a challenge.
    static Challenge Deserialize(const std::string& text);
    Challenge DeepCopy() const { return Deserialize(Serialize()); }

    nlohmann::json ToJsonForm() const override;
    static const RecordTable<Challenge>& Fields();
};

// A user's progress in one challenge (opt-in): its bodies carry "user", "challenge", "progress".
class UserChallenge : public DiffSaveable {
public:
    std::string url;
    std::string userUrl;
    std::string challengeUrl;
    int32_t progress = 0;
    DateTime createdAt;
    int32_t track = 0;
    std::shared_ptr<Challenge> challenge;

    int32_t Id() const { return IdOf(url); }
    int32_t challengeId() const { return IdOf(challengeUrl); }
    bool IsPosted() const { return !url.empty(); }
    // Without a linked challenge: logs that the record is not initialised and answers false.
    bool IsCompleted() const;

    nlohmann::json ToJsonForm() const override;
    static const RecordTable<UserChallenge>& Fields();
};

// Coin rewards of the mini game by the number of correct guesses.
class MiniGameRewards {
public:
    int32_t GetReward(int32_t correctGuesses) const;
    std::string GetRewardIdentifier(int32_t correctGuesses) const;
    // Best first: 0 gives the reward for 5, 1 for 4, 2 for 3, any other the none reward.
    int32_t GetRewardWithIndex(int32_t index) const;

    static const RecordTable<MiniGameRewards>& Fields();

private:
    int32_t noneReward = 0;
    int32_t reward1 = 0;
    int32_t reward2 = 0;
    int32_t reward3 = 0;
};

struct MiniGame {
    std::string url;
    std::string name;
    int32_t costInCoins = 0;
    int32_t costInGems = 0;
    std::shared_ptr<MiniGameRewards> rewards;
    int32_t id() const { return IdOf(url); }
    static const RecordTable<MiniGame>& Fields();
};

}  // namespace oudiro
