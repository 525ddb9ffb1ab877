/*
 * Builds a player's card from a backend profile and moves it to and from the signal stream.
 * Serialize and Deserialize must keep the same field order and widths, since the stream carries no
 * field names.
 */
#include "gameserver/FeltboxUser.h"

#include "cloud/Utilities.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"

namespace oudiro {

FeltboxUser::FeltboxUser(const Profile& p)
    : name(p.friendlyUserName()),
      id(p.userID()),
      avatar(p.avatarID()),
      experience(p.xp),
      levelValue(p.storedLevel()),
      rank(p.rankInfo().value_or(RankInfo{})) {
    // A copy: the shared Clubhall cache may change under a card already sent or logged.
    if (auto source = p.clubhall()) club = std::make_shared<Clubhall>(*source);
}

std::string FeltboxUser::friendlyUserName() const {
    return guest ? Utilities::MakeGuestName(id) : name;
}

void FeltboxUser::Serialize(ISignalWriter& writer) const {
    writer.Write(name);
    writer.Write(guest);
    writer.Write(id);
    // Narrowed to 16 bits: 40000 is read back as -25536.
    writer.Write(static_cast<std::int16_t>(avatar));
    writer.Write(experience);
    writer.Write(levelValue);
    writer.Write(profile);
    rank.Serialize(writer);
    // The flag tells the reader whether a Clubhall follows.
    writer.Write(club != nullptr);
    if (club) club->Serialize(writer);
}

void FeltboxUser::Deserialize(ISignalReader& reader) {
    name = reader.ReadString();
    guest = reader.ReadBoolean();
    id = reader.ReadInt32();
    avatar = reader.ReadInt16();
    experience = reader.ReadInt32();
    levelValue = reader.ReadInt32();
    profile = reader.ReadInt32();
    rank = RankInfo{};
    rank.Deserialize(reader);
    // A fresh object is made rather than the old one refilled, because other holders may share it;
    // a card without a Clubhall ends up with null.
    club.reset();
    if (reader.ReadBoolean()) {
        club = std::make_shared<Clubhall>();
        club->Deserialize(reader);
    }
}

}  // namespace oudiro
