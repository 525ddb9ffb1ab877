#include "cloud/records/RecordSupport.h"

#include <stdexcept>

#include "appservices/LocalizationManager.h"
#include "cloud/Utilities.h"
#include "engine/EngineLog.h"

namespace oudiro {

std::shared_ptr<const ILevelConfig> RecordConfigs::LevelConfig;
std::shared_ptr<const LegacyRankStructure> RecordConfigs::StarRanks;
// The language the stored preferences report (Preferences::isEnglish), read without loading the
// preferences file, so that a record can be written where no engine runs (the game server's
// logs, tests).
bool RecordConfigs::DefaultIsEnglish() {
    return LocalizationManager::CurrentLanguage() == "English";
}
std::function<bool()> RecordConfigs::isEnglish = &RecordConfigs::DefaultIsEnglish;

std::int32_t IdOf(std::string_view url) {
    try {
        return Utilities::UrlToID(url);
    } catch (const std::out_of_range&) {
        EngineLog::Warning("The id of a resource URL is too large");
        return -1;
    }
}

const std::string& Localized(const std::string& englishText, const std::string& arabic) {
    const bool english =
        RecordConfigs::isEnglish ? RecordConfigs::isEnglish() : RecordConfigs::DefaultIsEnglish();
    return english ? englishText : arabic;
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
