#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cards/profile/IUserProfile.h"
#include "cards/profile/RankInfo.h"
#include "encoding/ISerializable.h"

namespace oudiro {

class Clubhall;
class Profile;

// A player's public card as the server and the clients exchange it (group and match signals).
// The avatar travels as int16: an identifier outside that range comes back as its low 16 bits,
// sign-extended. The Clubhall travels only when there is one.
//
//   FeltboxUser card(*peer->profile);   // server: from the backend profile
//   card.Serialize(writer);             // userName, isGuest, userID, avatar, xp, level, ...
class FeltboxUser : public IUserProfile, public ISerializable {
public:
    FeltboxUser() = default;
    // From the backend profile: the account's friendly name becomes the user name; isGuest and
    // profileID stay false and 0.
    explicit FeltboxUser(const Profile& profile);

    std::int32_t userID() const override { return id; }
    void userID(std::int32_t value) { id = value; }
    std::string userName() const override { return name; }
    void userName(std::string value) { name = std::move(value); }
    // "Guest-{id}" for a guest, else the user name.
    std::string friendlyUserName() const override;
    bool isGuest() const override { return guest; }
    void isGuest(bool value) { guest = value; }
    std::int32_t profileID() const { return profile; }
    void profileID(std::int32_t value) { profile = value; }
    std::int32_t avatarID() const override { return avatar; }
    void avatarID(std::int32_t value) { avatar = value; }
    std::int32_t xp() const { return experience; }
    void xp(std::int32_t value) { experience = value; }
    std::int32_t level() const { return levelValue; }
    void level(std::int32_t value) { levelValue = value; }
    // Always present.
    std::optional<RankInfo> rankInfo() const override { return rank; }
    const RankInfo& rankRecord() const { return rank; }
    void rankInfo(const RankInfo& value) { rank = value; }
    const std::shared_ptr<Clubhall>& clubhall() const { return club; }
    void clubhall(std::shared_ptr<Clubhall> value) { club = std::move(value); }
    bool isInClubhall() const { return club != nullptr; }

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;

private:
    std::string name;
    bool guest = false;
    std::int32_t id = 0;
    std::int32_t profile = 0;
    std::int32_t avatar = 0;
    std::int32_t experience = 0;
    std::int32_t levelValue = 0;
    RankInfo rank;
    std::shared_ptr<Clubhall> club;
};

}  // namespace oudiro
