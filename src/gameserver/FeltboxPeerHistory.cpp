/*
 * Appends a player's connection events to a byte buffer and turns such a buffer back into typed
 * records. Each Add method starts its record with Begin, then writes the event's own fields, and
 * FromBytes has a matching case that reads them in the same order. Records carry no length, so the
 * two sides must change together.
 */
#include "gameserver/FeltboxPeerHistory.h"

#include <fmt/format.h>

#include "engine/EngineLog.h"
#include "gameserver/HistoryBytes.h"
#include "gameserver/ServerUtilities.h"

namespace oudiro {

// The header order is version, time stamp flag, user id, name, connect time. The flag comes before
// the records because it tells the reader whether each of them holds a time.
FeltboxPeerHistoryWriter::FeltboxPeerHistoryWriter(std::int32_t userID, const std::string& userName,
                                                   float connectTime, bool addTimeStamp)
    : AddTimeStamp(addTimeStamp) {
    bytes.reserve(128);
    Int(Version);
    Byte(addTimeStamp ? 1 : 0);
    Int(userID);
    String(userName);
    Float(connectTime);
}

void FeltboxPeerHistoryWriter::Int(std::int32_t v) {
    HistoryBytes::AppendInt(bytes, v);
}
void FeltboxPeerHistoryWriter::Float(float v) {
    HistoryBytes::AppendFloat(bytes, v);
}
void FeltboxPeerHistoryWriter::String(const std::string& s) {
    HistoryBytes::AppendString(bytes, s);
}
// Must come first in a record. Without time stamps a found match takes 5 bytes: the type 2, then
// the four of the seed.
void FeltboxPeerHistoryWriter::Begin(FeltboxPeerEventType type) {
    Byte(static_cast<std::uint8_t>(type));
    if (AddTimeStamp) Float(EngineSeconds());
}

void FeltboxPeerHistoryWriter::AddStartMatchmaking(std::int32_t venueID) {
    Begin(FeltboxPeerEventType::StartMatchmaking);
    Int(venueID);
}
void FeltboxPeerHistoryWriter::AddStopMatchmaking() {
    Begin(FeltboxPeerEventType::StopMatchmaking);
}
void FeltboxPeerHistoryWriter::AddFoundMatch(std::int32_t matchSeed) {
    Begin(FeltboxPeerEventType::FoundMatch);
    Int(matchSeed);
}
void FeltboxPeerHistoryWriter::AddHandoverAndSeat(std::int32_t venueID, std::int32_t matchSeed) {
    Begin(FeltboxPeerEventType::HandoverAndSeat);
    Int(venueID);
    Int(matchSeed);
}
void FeltboxPeerHistoryWriter::AddRemovedFromMatch(bool addToAbandoners, bool allowRejoin) {
    Begin(FeltboxPeerEventType::RemoveFromMatch);
    Byte(addToAbandoners ? 1 : 0);
    Byte(allowRejoin ? 1 : 0);
}
void FeltboxPeerHistoryWriter::AddInvitePlayer(std::int32_t userId, std::int32_t venueId) {
    Begin(FeltboxPeerEventType::InvitePlayer);
    Int(userId);
    Int(venueId);
}
void FeltboxPeerHistoryWriter::AddInviteSent(std::int32_t userId) {
    Begin(FeltboxPeerEventType::InviteSent);
    Int(userId);
}
void FeltboxPeerHistoryWriter::AddInviteReceived(std::int32_t profileUserId) {
    Begin(FeltboxPeerEventType::InviteReceived);
    Int(profileUserId);
}
void FeltboxPeerHistoryWriter::AddAcceptInvite(std::int32_t inviterUserId) {
    Begin(FeltboxPeerEventType::AcceptInvite);
    Int(inviterUserId);
}
void FeltboxPeerHistoryWriter::AddStartMatchmakingResult(std::uint8_t result) {
    Begin(FeltboxPeerEventType::StartMatchmakingResult);
    Byte(result);
}

void FeltboxPeerHistoryWriter::WriteToFile(const std::string& path) {
    // Stamped before the write, so it tells when the last dump was tried, even if writing throws.
    LastDumpTime = EngineSeconds();
    HistoryBytes::WriteFile(path, bytes);
}

FeltboxPeerHistory FeltboxPeerHistory::FromBytes(const std::vector<std::uint8_t>& bytes) {
    HistoryByteReader r(bytes, "peer history");
    FeltboxPeerHistory h;
    std::int32_t version = r.Int();
    // Another version only draws a warning, and the bytes are then read in this layout all the
    // same.
    if (version != FeltboxPeerHistoryWriter::Version)
        EngineLog::Warning(fmt::format("Incorrect match history version (current {0}, loaded {1})",
                                       FeltboxPeerHistoryWriter::Version, version));
    h.hasTimestamps = r.Bool();
    h.userID = r.Int();
    h.userName = r.String();
    h.connectTime = r.Float();
    h.peerEvents.reserve(128);
    // No record count is stored, so records run to the end of the bytes. A case that read too much
    // or too little would make the next type byte come from the wrong place.
    while (!r.AtEnd()) {
        FeltboxPeerEvent e;
        std::uint8_t type = r.Byte();
        // The bound is the last enumerator: type 10 throws. An event type added after it must move
        // this bound and get its own case below.
        if (type > static_cast<std::uint8_t>(FeltboxPeerEventType::StartMatchmakingResult))
            throw std::runtime_error("Unknown record type in peer history");
        e.type = static_cast<FeltboxPeerEventType>(type);
        e.eventTime = h.hasTimestamps ? r.Float() : -1.0f;
        switch (e.type) {
            case FeltboxPeerEventType::StartMatchmaking:
            case FeltboxPeerEventType::FoundMatch:
            case FeltboxPeerEventType::InviteSent:
            case FeltboxPeerEventType::InviteReceived:
            case FeltboxPeerEventType::AcceptInvite:
                e.SetParameter(r.Int());
                break;
            case FeltboxPeerEventType::StopMatchmaking:
                break;
            case FeltboxPeerEventType::HandoverAndSeat:
            case FeltboxPeerEventType::InvitePlayer: {
                std::int32_t first = r.Int();
                std::int32_t second = r.Int();
                // Kept as int32 in the order written: venue then seed for a handover, user then
                // venue for an invitation.
                e.SetParameters({first, second});
                break;
            }
            case FeltboxPeerEventType::RemoveFromMatch: {
                bool abandon = r.Bool();
                bool rejoin = r.Bool();
                // Stored as bool, so GetParameter must ask for bool; asking for an integer throws.
                e.SetParameters({abandon, rejoin});
                break;
            }
            case FeltboxPeerEventType::StartMatchmakingResult:
                e.SetParameter(r.Byte());
                break;
        }
        h.peerEvents.push_back(std::move(e));
    }
    return h;
}

// Events at 12.5 and 40 give 27.5. Without time stamps each event holds -1, so the result is 0.
// The connect time plays no part.
float FeltboxPeerHistory::TotalDuration() const {
    if (peerEvents.size() < 2) return 0;
    return peerEvents.back().eventTime - peerEvents.front().eventTime;
}

}  // namespace oudiro
