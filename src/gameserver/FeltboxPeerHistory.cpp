#include "gameserver/FeltboxPeerHistory.h"

#include <bit>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {
// Engine-clock seconds since the start; 0 without an engine.
float EngineSeconds() {
    Engine* engine = Engine::TryCurrent();
    return engine ? static_cast<float>(engine->GameTime()) : 0.0f;
}
}  // namespace

namespace {
// Strings longer than this are refused when read: a history never holds one.
constexpr std::uint32_t MaxStringBytes = 1 << 20;

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& data) : data(data) {}
    bool AtEnd() const { return at >= data.size(); }
    std::uint8_t Byte() {
        Need(1);
        return data[at++];
    }
    std::int32_t Int() {
        Need(4);
        std::uint32_t v = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                          std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24;
        at += 4;
        return static_cast<std::int32_t>(v);
    }
    float Float() { return std::bit_cast<float>(Int()); }
    bool Bool() { return Byte() != 0; }
    std::string String() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw std::runtime_error("Bad string length in peer history");
            std::uint8_t b = Byte();
            length |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > MaxStringBytes) throw std::runtime_error("String too long in peer history");
        Need(length);
        std::string s(reinterpret_cast<const char*>(data.data() + at), length);
        at += length;
        return s;
    }

private:
    void Need(std::size_t n) const {
        if (data.size() - at < n) throw std::runtime_error("Unexpected end of peer history");
    }
    const std::vector<std::uint8_t>& data;
    std::size_t at = 0;
};
}  // namespace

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
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void FeltboxPeerHistoryWriter::Float(float v) {
    Int(std::bit_cast<std::int32_t>(v));
}
void FeltboxPeerHistoryWriter::String(const std::string& s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
}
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
    LastDumpTime = EngineSeconds();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Could not open " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("Could not write " + path);
}

FeltboxPeerHistory FeltboxPeerHistory::FromBytes(const std::vector<std::uint8_t>& bytes) {
    Reader r(bytes);
    FeltboxPeerHistory h;
    std::int32_t version = r.Int();
    if (version != FeltboxPeerHistoryWriter::Version)
        EngineLog::Warning(fmt::format("Incorrect match history version (current {0}, loaded {1})",
                                       FeltboxPeerHistoryWriter::Version, version));
    h.hasTimestamps = r.Bool();
    h.userID = r.Int();
    h.userName = r.String();
    h.connectTime = r.Float();
    h.peerEvents.reserve(128);
    while (!r.AtEnd()) {
        FeltboxPeerEvent e;
        std::uint8_t type = r.Byte();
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
                e.SetParameters({first, second});
                break;
            }
            case FeltboxPeerEventType::RemoveFromMatch: {
                bool abandon = r.Bool();
                bool rejoin = r.Bool();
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

float FeltboxPeerHistory::TotalDuration() const {
    if (peerEvents.size() < 2) return 0;
    return peerEvents.back().eventTime - peerEvents.front().eventTime;
}

}  // namespace oudiro
