#pragma once

#include <cstdint>

#include "cloud/records/AccountRecords.h"
#include "gameserver/FeltboxPeerHistory.h"

namespace oudiro {

// The server's file logs: a finished match's binary log as "match_{seed}.matchlog" in a folder of
// the UTC date (day-month-year) under "match_logs", and a player's history as "peer_{id}_{clock}"
// under "peer_logs", both in the data folder.
class FeltboxNetworkLog {
public:
    static constexpr const char* MatchLogsFolder = "match_logs";
    static constexpr const char* PeerLogsFolder = "peer_logs";

    static void DumpMatchHistory(IWriteableToFile& history, std::int32_t gameSeed);
    static void DumpPeerHistory(const Profile& peerProfile, FeltboxPeerHistoryWriter& writer);
};

}  // namespace oudiro
