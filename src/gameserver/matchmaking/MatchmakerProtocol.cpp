/*
 * Holds the log names of the matchmaker's results and the player status table that travels in its
 * signals. The table is filled from the status cache or from a reader, and the lookup, the
 * override and the writer all work on that one map. Serialize and Deserialize must change
 * together, since one reads exactly the layout the other writes.
 */
#include "gameserver/matchmaking/MatchmakerProtocol.h"

#include "encoding/SignalReadError.h"
#include "gameserver/matchmaking/PlayerStatusCache.h"

namespace oudiro {

const char* ToString(MatchmakingResult result) {
    // There is no default case, so compilers that check enum switches can point out an enumerator
    // added without a name here. A number outside the enum falls through to the last return.
    switch (result) {
        case MatchmakingResult::Success:
            return "Success";
        case MatchmakingResult::AlreadyMatchmaking:
            return "AlreadyMatchmaking";
        case MatchmakingResult::VenueDoesNotExist:
            return "VenueDoesNotExist";
        case MatchmakingResult::VenueValidationFailed:
            return "VenueValidationFailed";
        case MatchmakingResult::ConnectionError:
            return "ConnectionError";
        case MatchmakingResult::UndefinedCommand:
            return "UndefinedCommand";
        case MatchmakingResult::TeamIsFull:
            return "TeamIsFull";
        case MatchmakingResult::Canceled:
            return "Canceled";
        case MatchmakingResult::MaintenanceMode:
            return "MaintenanceMode";
        case MatchmakingResult::UnknownError:
            return "UnknownError";
    }
    return "Unknown";
}

const char* ToString(InviteResult result) {
    switch (result) {
        case InviteResult::InviteSuccessful:
            return "InviteSuccessful";
        case InviteResult::PlayerOffline:
            return "PlayerOffline";
        case InviteResult::PlayerInGame:
            return "PlayerInGame";
        case InviteResult::PlayerDoesNotMeetCoinRequirements:
            return "PlayerDoesNotMeetCoinRequirements";
        case InviteResult::PlayerDoesNotMeetLevelRequirements:
            return "PlayerDoesNotMeetLevelRequirements";
        case InviteResult::TeamIsFull:
            return "TeamIsFull";
    }
    return "Unknown";
}

PlayerStatusCollection::PlayerStatusCollection(const std::vector<std::int32_t>& userIDs,
                                               const PlayerStatusCache& statusCache) {
    for (std::int32_t id : userIDs) {
        PlayerOnlineStatus status = statusCache.GetPlayerStatus(id);
        // An Offline player takes no entry: asking for ids 1, 2 and 3 with only 2 in a game stores
        // one entry, and the other two still read as Offline.
        if (status != PlayerOnlineStatus::Offline) statuses.insert_or_assign(id, status);
    }
}

PlayerOnlineStatus PlayerStatusCollection::GetPlayerStatus(std::int32_t userID) const {
    const PlayerOnlineStatus* status = statuses.TryGet(userID);
    return status ? *status : PlayerOnlineStatus::Offline;
}

void PlayerStatusCollection::OverridePlayerStatus(std::int32_t userID, PlayerOnlineStatus status) {
    if (status == PlayerOnlineStatus::Offline)
        statuses.erase(userID);
    else
        statuses.insert_or_assign(userID, status);
}

void PlayerStatusCollection::Serialize(ISignalWriter& writer) const {
    // The count comes first so that the reader knows where the table ends. Two players take 4 + 2
    // * 5 = 14 bytes.
    writer.Write(static_cast<std::int32_t>(statuses.size()));
    for (const auto& [id, status] : statuses) {
        writer.Write(id);
        writer.Write(static_cast<std::uint8_t>(status));
    }
}

void PlayerStatusCollection::Deserialize(ISignalReader& reader) {
    // The count is checked before it is used: with 14 bytes left, 14 / 5 allows two entries, so a
    // count of 3 throws.
    const std::int32_t n = reader.ReadInt32();
    // Each entry takes five bytes: a count that cannot fit in what is left is refused before
    // anything is stored.
    if (n < 0 || static_cast<std::size_t>(n) > reader.Remaining() / 5)
        throw SignalReadError("player status count " + std::to_string(n) + " exceeds the data left");
    // Cleared only after the check, so a refused count leaves the old table as it was.
    statuses.clear();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t id = reader.ReadInt32();
        statuses.insert_or_assign(id, static_cast<PlayerOnlineStatus>(reader.ReadByte()));
    }
}

}  // namespace oudiro
