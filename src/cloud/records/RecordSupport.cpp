#include "cloud/records/RecordSupport.h"

#include <stdexcept>

#include "appservices/Preferences.h"
#include "cloud/Utilities.h"
#include "engine/EngineLog.h"

namespace oudiro {

std::shared_ptr<const ILevelConfig> RecordConfigs::LevelConfig;
std::shared_ptr<const LegacyRankStructure> RecordConfigs::StarRanks;
std::function<bool()> RecordConfigs::isEnglish = [] { return Preferences::Instance().isEnglish(); };

std::int32_t IdOf(std::string_view url) {
    try {
        return Utilities::UrlToID(url);
    } catch (const std::out_of_range&) {
        EngineLog::Warning("The id of a resource URL is too large");
        return -1;
    }
}

const std::string& Localized(const std::string& english, const std::string& arabic) {
    return RecordConfigs::isEnglish && RecordConfigs::isEnglish() ? english : arabic;
}

const RecordTable<RankInfo>& RecordFields<RankInfo>::Get() {
    static const auto table = RecordTable<RankInfo>()
                                  .Member("score", &RankInfo::score)
                                  .Member("rank_level", &RankInfo::rankLevel)
                                  .Member("season_id", &RankInfo::seasonID)
                                  .Member("is_active", &RankInfo::isActive);
    return table;
}

}  // namespace oudiro
