#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "appservices/ILevelConfig.h"
#include "appservices/LegacyRankStructure.h"
#include "cards/profile/RankInfo.h"
#include "cloud/records/RecordLayer.h"

namespace oudiro {

// What the records read from the application's configuration: the level table, the star-rank
// ladder and the interface language. The application sets them at start-up; tests set their own.
struct RecordConfigs {
    static std::shared_ptr<const ILevelConfig> LevelConfig;
    static std::shared_ptr<const LegacyRankStructure> StarRanks;
    // Defaults to the stored interface language (DefaultIsEnglish).
    static std::function<bool()> isEnglish;
    static bool DefaultIsEnglish();
};

// The id of a resource URL (the last run of digits, -1 without one). A run of digits too long for
// an int32 also gives -1: a hostile URL must not make a record throw outside its read.
std::int32_t IdOf(std::string_view url);

// The English text when the interface language is English, else the Arabic one.
const std::string& Localized(const std::string& english, const std::string& arabic);

template <>
struct RecordFields<RankInfo> {
    static const RecordTable<RankInfo>& Get();
};

}  // namespace oudiro
