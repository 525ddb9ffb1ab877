#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/ILevelConfig.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/RecordLayer.h"

namespace oudiro {

// One row of the backend's level table; a default record is the empty answer.
struct LevelRecord {
    std::string url;
    int32_t level = 0;
    int32_t minXP = 0;
    int32_t gemReward = 0;
    static const RecordTable<LevelRecord>& Fields();
};

using LevelRecords = std::vector<LevelRecord>;

class ILevelService : public ILevelConfig {
public:
    virtual LevelRecord GetLevelRecord(int32_t xp) const = 0;
    virtual LevelRecord GetLevelByLevel(int32_t level) const = 0;
    virtual CloudCachedObject<LevelRecords>& Levels() = 0;
};

// Experience to levels through the backend's level table (sorted by level). The XP cap is the
// backend constant maxXP, read through maxXP(); 0 (constants not loaded yet) means no cap. The
// first instance alive is Shared.
//
//   LevelService levels(provider, account, [&] { return constants ? constants->maxXP : 0; });
//   levels.Levels().Fetch(FetchStyle::Cached);  ...  levels.GetLevelInfo(profile.xp);
class LevelService : public ILevelService {
public:
    LevelService(APIRequestProvider& provider, CurrentAccountSource currentAccount,
                 std::function<int32_t()> maxXP);
    ~LevelService() override;
    LevelService(const LevelService&) = delete;
    LevelService& operator=(const LevelService&) = delete;

    static LevelService* Shared;

    int32_t GetLevel(int32_t xp) const override;
    LevelRangeInfo GetLevelInfo(int32_t xp) const override;
    LevelRecord GetLevelRecord(int32_t xp) const override;
    LevelRecord GetLevelByLevel(int32_t level) const override;
    CloudCachedObject<LevelRecords>& Levels() override { return levels; }

private:
    std::optional<std::size_t> LevelIndex(int32_t xp) const;
    int32_t Cap() const;

    APIRequestProvider& provider;
    CurrentAccountSource currentAccount;
    std::function<int32_t()> maxXP;
    CloudCachedObject<LevelRecords> levels;
};

class IMiniGameService {
public:
    virtual ~IMiniGameService() = default;
    virtual CloudCachedObject<MiniGame>& ZideMiniGameDefinition() = 0;
    virtual std::shared_ptr<APIRequest> StartMiniGame(const MiniGame& miniGame, int32_t userID,
                                                      int32_t seed) = 0;
    virtual std::shared_ptr<APIRequest> EndMiniGame(const MiniGame& miniGame, int32_t userID, int32_t seed,
                                                    int32_t numCorrectGuesses) = 0;
};

// The Zide mini game's definition and the reports of each play's start and end. The client names
// the reward by its key; the backend pays it.
class MiniGameService : public IMiniGameService {
public:
    MiniGameService(APIRequestProvider& provider, CurrentAccountSource currentAccount);

    CloudCachedObject<MiniGame>& ZideMiniGameDefinition() override { return zide; }
    std::shared_ptr<APIRequest> StartMiniGame(const MiniGame& miniGame, int32_t userID,
                                              int32_t seed) override;
    std::shared_ptr<APIRequest> EndMiniGame(const MiniGame& miniGame, int32_t userID, int32_t seed,
                                            int32_t numCorrectGuesses) override;

private:
    std::shared_ptr<APIRequest> PostPlay(const std::string& path, const MiniGame& miniGame, int32_t userID,
                                         int32_t seed);

    APIRequestProvider& _requestProvider;
    CurrentAccountSource _accountService;
    CloudCachedObject<MiniGame> zide;
};

}  // namespace oudiro
