#include "gameserver/FeltboxNetworkLog.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "runtime/FeltboxPaths.h"

namespace oudiro {

namespace {
// Engine-clock seconds since the start; 0 without an engine.
float EngineSeconds() {
    Engine* engine = Engine::TryCurrent();
    return engine ? static_cast<float>(engine->GameTime()) : 0.0f;
}
}  // namespace

void FeltboxNetworkLog::DumpMatchHistory(IWriteableToFile& history, std::int32_t gameSeed) {
    history.WriteToFile(FeltboxPaths::GetMatchLogPath(MatchLogsFolder, gameSeed, true));
}

void FeltboxNetworkLog::DumpPeerHistory(const Profile& peerProfile, FeltboxPeerHistoryWriter& writer) {
    std::string name = fmt::format("peer_{0}_{1:.1f}", peerProfile.userID(), EngineSeconds());
    writer.WriteToFile(FeltboxPaths::GetMatchLogPath(PeerLogsFolder, name, true));
}

}  // namespace oudiro
