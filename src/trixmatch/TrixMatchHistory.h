#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "gameserver/FeltboxPeerHistory.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/Domains.h"

namespace oudiro {

enum class TrixMatchEventType : std::uint8_t {
    StartMatch = 0,
    DestroyMatch = 1,
    SeatPlayer = 2,
    UnseatPlayer = 3,
    PlayerSetDomains = 4,
    PlayerDeclare = 5,
    PlayerPlayCard = 6,
    Timeout = 7,
    RejoinAfterTimeout = 8,
    Log = 9,
};

// The binary log of one server match, version 4 (little-endian; strings with a 7-bit length
// prefix): [int32 4][bool time stamps][int32 seed][int32 venue id][bool legacy AI], then one record
// per event: [uint8 type][float32 engine time, when stamped][payload]. A declaration record is
// [uint8 seat][uint8 n] n × [uint8 declaration][uint8 target seat, 0xFF for none] [uint8 source];
// version 3 was the same without the targets, so its super declarations cannot be replayed. The
// bytes written so far always form a complete file.
//
//   TrixMatchHistoryWriter log(seed, venueID, false, true);
//   log.AddPlayerPlayCard(2, card, PlaySource::RemotePlayer);
//   FeltboxNetworkLog::DumpMatchHistory(log, seed);
class TrixMatchHistoryWriter : public IWriteableToFile {
public:
    static constexpr std::int32_t Version = 4;

    TrixMatchHistoryWriter(std::int32_t gameSeed, std::int32_t venueID, bool isLegacyAI, bool addTimeStamp);

    const bool AddTimeStamp;

    void AddStartMatch();
    void AddDestroyMatch();
    void AddSeatPlayer(std::int32_t userID, std::int32_t venueID, std::int32_t seatIndex);
    void AddUnseatPlayer(std::int32_t userID, bool isAbandoner, bool isRejoinAllowed, bool wasKicked);
    void AddPlayerSetDomains(std::int32_t playerIndex, const std::vector<Domains>& domains,
                             PlaySource source);
    // Each declaration of the player's list in its order, with its target's seat.
    void AddPlayerDeclare(std::int32_t playerIndex, const DeclareParams& declareParams, PlaySource source);
    void AddPlayerPlayCard(std::int32_t playerIndex, const Card& card, PlaySource source);
    void AddTimeout(std::int32_t playerIndex);
    void AddRejoinAfterTimeout(std::int32_t playerIndex);
    void WriteLog(const std::string& logText);

    std::vector<std::uint8_t> GetBytes() const { return bytes; }
    // Replaces the file with everything written so far; the writer goes on.
    void WriteToFile(const std::string& path) override;

private:
    void Begin(TrixMatchEventType type);
    void Int(std::int32_t v);
    void Byte(std::uint8_t v) { bytes.push_back(v); }

    std::vector<std::uint8_t> bytes;
};

// One record read back. data holds, by type: SeatPlayer {userID, venueID, seat} as int32;
// UnseatPlayer {userID int32, isAbandoner, isRejoinAllowed, wasKicked bools}; PlayerSetDomains
// {seat int32, std::vector<Domains>, PlaySource}; PlayerDeclare {seat int32, std::vector<Declares>,
// PlaySource, std::vector<int32> the targets' seats, -1 for none (all -1 before version 4)};
// PlayerPlayCard {seat int32, Card, PlaySource}; Timeout and RejoinAfterTimeout the seat as int32;
// Log the text as std::string; nothing for StartMatch and DestroyMatch. A read of the wrong type
// throws std::bad_any_cast.
struct TrixMatchEvent : HistoryEventData {
    TrixMatchEventType type = TrixMatchEventType::StartMatch;
    float eventTime = 0;
};

// A match log read back: version 4 as the writer makes it, version 3 (declarations without
// targets), and the older version 1 (no legacy-AI byte, every record stamped, an unseat without its
// kick flag, declarations without targets).
class TrixMatchHistory {
public:
    std::int32_t version = 0;
    std::int32_t gameSeed = 0;
    std::int32_t venueID = 0;
    bool hasTimeStamps = false;
    bool isLegacyAI = false;
    std::vector<TrixMatchEvent> matchEvents;

    // Throws std::runtime_error on a cut or malformed log (an unknown version or record type, a
    // seat outside 0..3, a count above 5) before anything is returned.
    static TrixMatchHistory FromBytes(const std::vector<std::uint8_t>& bytes);
    // The last record's time minus the first's; 0 with fewer than two records.
    float TotalDuration() const;
};

}  // namespace oudiro
