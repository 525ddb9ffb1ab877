/*
 * Converts rank fields to and from JSON; writing emits every key, while reading changes only the
 * fields whose keys hold a value.
 */
#include "appservices/RankInfoBase.h"

#include <nlohmann/json.hpp>

namespace oudiro {
namespace {

// An absent or null key leaves the field as it was, so reading into a used object keeps its old
// values.
template <class T>
void ReadIfPresent(const nlohmann::json& j, const char* key, T& field) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) field = it->get<T>();
}

}  // namespace

void to_json(nlohmann::json& j, const RankInfoBase& rank) {
    j = nlohmann::json{{"score", rank.score},
                       {"rank_level", rank.rankLevel},
                       {"season_id", rank.seasonID},
                       {"is_active", rank.isActive}};
}

void from_json(const nlohmann::json& j, RankInfoBase& rank) {
    ReadIfPresent(j, "score", rank.score);
    ReadIfPresent(j, "rank_level", rank.rankLevel);
    ReadIfPresent(j, "season_id", rank.seasonID);
    ReadIfPresent(j, "is_active", rank.isActive);
}

}  // namespace oudiro
