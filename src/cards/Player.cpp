/*
 * Assigns a seat to a computer, local or remote player by setting its name, avatar and type
 * together. Seats given a profile go through TakeProfile, which also keeps a shared reference to
 * it; the overloads taking a plain name leave userProfile as it was.
 */
#include "cards/Player.h"

#include <stdexcept>
#include <utility>

namespace oudiro {

void Player::SetToComputer(const std::string& playerName, int avatar) {
    name = playerName;
    avatarID = avatar;
    type = PlayerType::Computer;
}

void Player::SetToLocal(std::shared_ptr<IUserProfile> profile) {
    TakeProfile(std::move(profile), PlayerType::Local);
}

void Player::SetToLocal(const std::string& playerName, int avatar) {
    name = playerName;
    avatarID = avatar;
    type = PlayerType::Local;
}

void Player::SetToRemote(std::shared_ptr<IUserProfile> profile) {
    TakeProfile(std::move(profile), PlayerType::Remote);
}

void Player::TakeProfile(std::shared_ptr<IUserProfile> profile, PlayerType newType) {
    // Seating a person needs their profile; refuse before anything changes.
    if (!profile) throw std::invalid_argument("a person's seat needs a profile");
    // Name and avatar must be read before the move below, which leaves profile null.
    name = profile->friendlyUserName();
    avatarID = profile->avatarID();
    userProfile = std::move(profile);
    type = newType;
}

}  // namespace oudiro
