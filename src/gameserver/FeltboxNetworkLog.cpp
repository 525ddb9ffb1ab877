/*
 * Builds the path for each kind of log file and hands it to the object that writes itself there.
 */
#include "gameserver/FeltboxNetworkLog.h"

#include <fmt/format.h>

#include "gameserver/ServerUtilities.h"
#include "runtime/FeltboxPaths.h"

namespace oudiro {

void FeltboxNetworkLog::DumpMatchHistory(IWriteableToFile& history, std::int32_t gameSeed) {
    history.WriteToFile(FeltboxPaths::GetMatchLogPath(MatchLogsFolder, gameSeed, true));
}

void FeltboxNetworkLog::DumpPeerHistory(const Profile& peerProfile, FeltboxPeerHistoryWriter& writer) {
    // The clock keeps one decimal: user 42 at 12.34 s gives "peer_42_12.3".
    std::string name = fmt::format("peer_{0}_{1:.1f}", peerProfile.userID(), EngineSeconds());
    writer.WriteToFile(FeltboxPaths::GetMatchLogPath(PeerLogsFolder, name, true));
}

}  // namespace oudiro
