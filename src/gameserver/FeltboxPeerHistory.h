#pragma once

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace oudiro {

// Something that writes itself to a file path (the match log, a peer's history).
class IWriteableToFile {
public:
    virtual ~IWriteableToFile() = default;
    virtual void WriteToFile(const std::string& path) = 0;
};

enum class FeltboxPeerEventType : std::uint8_t {
    StartMatchmaking = 0,
    StopMatchmaking = 1,
    FoundMatch = 2,
    HandoverAndSeat = 3,
    RemoveFromMatch = 4,
    InvitePlayer = 5,
    InviteSent = 6,
    InviteReceived = 7,
    AcceptInvite = 8,
    StartMatchmakingResult = 9,
};

// What a history record carries: one value, an array of values (std::vector<std::any>), or
// nothing. A read of the wrong type throws std::bad_any_cast.
struct HistoryEventData {
    std::any data;

    void SetParameter(std::any value) { data = std::move(value); }
    void SetParameters(std::vector<std::any> values) { data = std::move(values); }
    template <class T>
    T GetParameter() const {
        return std::any_cast<T>(data);
    }
    template <class T>
    T GetParameter(std::size_t index) const {
        return std::any_cast<T>(std::any_cast<const std::vector<std::any>&>(data).at(index));
    }
};

// One record of a peer's history.
struct FeltboxPeerEvent : HistoryEventData {
    FeltboxPeerEventType type = FeltboxPeerEventType::StartMatchmaking;
    float eventTime = -1;
};

// Writes a player's connection history in the binary peer-history form, version 1 (little-endian;
// strings with a 7-bit length prefix): the header, then one record per event.
class FeltboxPeerHistoryWriter : public IWriteableToFile {
public:
    static constexpr std::int32_t Version = 1;

    FeltboxPeerHistoryWriter(std::int32_t userID, const std::string& userName, float connectTime,
                             bool addTimeStamp);

    bool AddTimeStamp;
    float LastDumpTime = 0;

    void AddStartMatchmaking(std::int32_t venueID);
    void AddStopMatchmaking();
    void AddFoundMatch(std::int32_t matchSeed);
    void AddHandoverAndSeat(std::int32_t venueID, std::int32_t matchSeed);
    void AddRemovedFromMatch(bool addToAbandoners, bool allowRejoin);
    void AddInvitePlayer(std::int32_t userId, std::int32_t venueId);
    void AddInviteSent(std::int32_t userId);
    void AddInviteReceived(std::int32_t profileUserId);
    void AddAcceptInvite(std::int32_t inviterUserId);
    void AddStartMatchmakingResult(std::uint8_t result);

    std::vector<std::uint8_t> GetBytes() const { return bytes; }
    // Replaces the file with everything written so far; the writer goes on.
    void WriteToFile(const std::string& path) override;

private:
    void Begin(FeltboxPeerEventType type);
    void Int(std::int32_t v);
    void Float(float v);
    void Byte(std::uint8_t v) { bytes.push_back(v); }
    void String(const std::string& s);

    std::vector<std::uint8_t> bytes;
};

// A peer history read back. The reader follows the writer's version-1 layout record for record.
struct FeltboxPeerHistory {
    std::int32_t userID = 0;
    std::string userName;
    float connectTime = 0;
    bool hasTimestamps = false;
    std::vector<FeltboxPeerEvent> peerEvents;

    // Throws std::runtime_error on a cut or malformed stream (an unknown record type included).
    static FeltboxPeerHistory FromBytes(const std::vector<std::uint8_t>& bytes);
    // The last record's time minus the first's; 0 with fewer than two records.
    float TotalDuration() const;
};

}  // namespace oudiro
