/*
 * Turns the backend's JSON into a Profile, and a Profile into a FeltboxUser. FromJson accepts only
 * an object holding a user with a positive 32-bit id; numbers and texts go through Int and Text,
 * which answer a missing or mistyped member with 0 or empty text instead of throwing.
 */
#include "gameserver/ServerProfile.h"

#include <limits>

namespace oudiro {

namespace {
std::int32_t Int(const nlohmann::json& j, const char* key, std::int32_t fallback = 0) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return fallback;
    // Read as 64 bits so the range can be checked before narrowing: 3000000000 gives the fallback,
    // not a wrapped negative.
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(v);
}
std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

FeltboxUser::FeltboxUser(const Profile& p)
    : name(p.friendlyUserName),
      id(p.userID),
      avatar(p.avatarID),
      experience(p.xp),
      levelValue(p.level),
      rank{p.rankInfo.score, p.rankInfo.rankLevel, p.rankInfo.seasonID} {}

std::shared_ptr<Profile> Profile::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return nullptr;
    auto user = j.find("user");
    if (user == j.end() || !user->is_object()) return nullptr;
    auto id = user->find("id");
    if (id == user->end() || !id->is_number_integer()) return nullptr;
    auto profile = std::make_shared<Profile>();
    profile->userID = Int(*user, "id");
    if (profile->userID <= 0) return nullptr;
    profile->userName = Text(*user, "username");
    if (auto g = user->find("is_guest"); g != user->end() && g->is_boolean())
        profile->isGuest = g->get<bool>();
    // Guest 42 becomes "Guest-42", and FeltboxUser takes this name rather than userName.
    profile->friendlyUserName =
        profile->isGuest ? "Guest-" + std::to_string(profile->userID) : profile->userName;
    profile->avatarID = Int(j, "avatar");
    profile->xp = Int(j, "xp");
    profile->level = Int(j, "level");
    if (auto r = j.find("rank_info"); r != j.end() && r->is_object())
        profile->rankInfo = {Int(*r, "score"), Int(*r, "rank_level"), Int(*r, "season_id")};
    // An object without coins or gems still yields a balance of zeros; without an object it stays
    // unset, and ServerAuthScope::Finish turns such a profile away.
    if (auto b = j.find("balance"); b != j.end() && b->is_object())
        profile->balance = Balance{Int(*b, "coins"), Int(*b, "gems")};
    return profile;
}

}  // namespace oudiro
