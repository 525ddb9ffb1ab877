/*
 * Writes and reads the dashboard's records field by field. The stream carries no field names, so
 * each Deserialize must read in the same order and with the same widths as its Serialize writes.
 * The two lists check their count against the bytes left before they read any entry.
 */
#include "gameserver/DashboardRecords.h"

#include "encoding/SignalExtensions.h"
#include "encoding/SignalReadError.h"
#include "gameserver/VenueCounts.h"

namespace oudiro {

void NetworkScopeStats::Serialize(ISignalWriter& writer) const {
    writer.Write(numUsedScopes);
}
void NetworkScopeStats::Deserialize(ISignalReader& reader) {
    numUsedScopes = reader.ReadInt32();
}

void GeneralStats::Serialize(ISignalWriter& writer) const {
    // The member's type selects the width written, so each of these must stay 16 bits wide to
    // match ReadUInt16 below.
    writer.Write(totalPeers);
    writer.Write(inGamePeers);
    writer.Write(matchmakingPeers);
    writer.Write(runningMatches);
}

void GeneralStats::Deserialize(ISignalReader& reader) {
    totalPeers = reader.ReadUInt16();
    inGamePeers = reader.ReadUInt16();
    matchmakingPeers = reader.ReadUInt16();
    runningMatches = reader.ReadUInt16();
}

namespace ServerDashboard {

void Match::Serialize(ISignalWriter& writer) const {
    writer.Write(seed);
    SignalExtensions::WriteArray(writer, playerIDs);
    writer.Write(progress);
    writer.Write(startedAt);
}

void Match::Deserialize(ISignalReader& reader) {
    seed = reader.ReadInt32();
    playerIDs = SignalExtensions::ReadArray<std::int32_t>(reader);
    progress = reader.ReadFloat();
    startedAt = reader.ReadDateTime();
}

std::string HostAddress::ToString() const {
    return hostName + ":" + std::to_string(port);
}

std::string HostAddress::ToString(const std::string& unsetText) const {
    // The text replaces the address only if the whole of it equals Unset().
    return *this == Unset() ? unsetText : ToString();
}

void HostAddress::Serialize(ISignalWriter& writer) const {
    writer.Write(hostName);
    writer.Write(port);
}

void HostAddress::Deserialize(ISignalReader& reader) {
    hostName = reader.ReadString();
    port = reader.ReadInt32();
}

}  // namespace ServerDashboard

void MatchList::Serialize(ISignalWriter& writer) const {
    // The count travels in 16 bits: 65536 matches would wrap to 0 and the reader would take the
    // entries for other data.
    if (matches.size() > 0xFFFF) throw std::length_error("too many matches for one list");
    writer.Write(static_cast<std::uint16_t>(matches.size()));
    for (const auto& m : matches) m.Serialize(writer);
}

void MatchList::Deserialize(ISignalReader& reader) {
    // The least a match takes: seed, id count, progress and start time.
    constexpr std::size_t LeastMatchBytes = 4 + 4 + 4 + 8;
    const std::uint16_t n = reader.ReadUInt16();
    // Refuses an impossible count before reserve allocates for it. A match takes at least 20
    // bytes, so with 50 bytes left at most 2 can be announced.
    if (n > reader.Remaining() / LeastMatchBytes)
        throw SignalReadError("match count " + std::to_string(n) + " exceeds the data left");
    // Drops what the list held before, so a reused object ends up with just the matches read.
    matches.clear();
    matches.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) matches.emplace_back().Deserialize(reader);
}

bool FindMatchFilter::Filter(std::int32_t gameSeed, std::int32_t playerCount) const {
    // A condition that is not set passes, and both limits are inclusive: 2 to 4 accepts 2, 3 and 4
    // players.
    return (!seed || *seed == gameSeed) && (!minPlayers || playerCount >= *minPlayers) &&
           (!maxPlayers || playerCount <= *maxPlayers);
}

void VenueCounts::Serialize(ISignalWriter& writer) const {
    SignalExtensions::WriteCount(writer, counts.size());
    for (const auto& [venueID, players] : counts) {
        writer.Write(venueID);
        writer.Write(players);
    }
}

void VenueCounts::Deserialize(ISignalReader& reader) {
    // Venue id and player count. With 20 bytes left, 3 entries fit and a count of 4 is refused.
    constexpr std::size_t EntryBytes = 4 + 2;
    const std::int32_t n = reader.ReadInt32();
    if (n < 0 || static_cast<std::size_t>(n) > reader.Remaining() / EntryBytes)
        throw SignalReadError("venue count " + std::to_string(n) + " does not fit the data left");
    counts.clear();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t venueID = reader.ReadInt32();
        // If a venue id occurs twice, the later count replaces the earlier one.
        counts[venueID] = reader.ReadUInt16();
    }
}

}  // namespace oudiro
