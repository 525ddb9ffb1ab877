/*
 * Builds the binary log of a match in memory and parses such logs back into events. The writer
 * puts a header first and then one record per event: a type byte, a time if the header says so,
 * and the fields of that type. Records carry no length, so reader and writer must agree on each
 * field and its order; one byte too many or too few shifts all that follows. FromBytes also takes
 * older versions, whose records lack some fields, and throws on an unexpected value instead of
 * returning part of a history.
 */
#include "trixmatch/TrixMatchHistory.h"

#include <stdexcept>

#include "gameserver/HistoryBytes.h"
#include "gameserver/ServerUtilities.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// Bounds both the contract list and the declaration list of one event. The reader refuses longer
// lists, so callers of the writer must stay within five.
constexpr std::uint8_t MaxListCount = 5;
// Seats run from 0 to 3.
constexpr std::uint8_t Seats = 4;
// A declaration without a target (every one but a super declaration).
constexpr std::uint8_t NoTarget = 0xFF;
// The last version whose declarations carry no targets.
constexpr std::int32_t UntargetedVersion = 3;

// Returns the byte widened to int32, the type in which the replay asks for the seat parameter.
std::int32_t ReadSeat(HistoryByteReader& r) {
    const std::uint8_t seat = r.Byte();
    if (seat >= Seats) throw std::runtime_error("Unexpected seat " + std::to_string(seat));
    return seat;
}

// The range check relies on Unknown being the highest play source; a source added behind it would
// be refused.
PlaySource ReadSource(HistoryByteReader& r) {
    const std::uint8_t source = r.Byte();
    if (source > static_cast<std::uint8_t>(PlaySource::Unknown))
        throw std::runtime_error("Unexpected play source " + std::to_string(source));
    return static_cast<PlaySource>(source);
}

}  // namespace

// The header is written at once, so a log without events is already readable. The order matches
// the start of FromBytes, with the version first because it decides how the rest is read.
TrixMatchHistoryWriter::TrixMatchHistoryWriter(std::int32_t gameSeed, std::int32_t venueID, bool isLegacyAI,
                                               bool addTimeStamp)
    : AddTimeStamp(addTimeStamp) {
    bytes.reserve(2048);
    Int(Version);
    Byte(addTimeStamp ? 1 : 0);
    Int(gameSeed);
    Int(venueID);
    Byte(isLegacyAI ? 1 : 0);
}

void TrixMatchHistoryWriter::Int(std::int32_t v) {
    HistoryBytes::AppendInt(bytes, v);
}

// Has to come first in each Add method, because the reader takes the type, and then the time,
// before any field. The time is left out when the header announced none.
void TrixMatchHistoryWriter::Begin(TrixMatchEventType type) {
    Byte(static_cast<std::uint8_t>(type));
    if (AddTimeStamp) HistoryBytes::AppendFloat(bytes, EngineSeconds());
}

void TrixMatchHistoryWriter::AddStartMatch() {
    Begin(TrixMatchEventType::StartMatch);
}

void TrixMatchHistoryWriter::AddDestroyMatch() {
    Begin(TrixMatchEventType::DestroyMatch);
}

// The seat is narrowed to a byte, so it must be 0 to 3: a seat of -1 would be stored as 255 and
// refused on reading.
void TrixMatchHistoryWriter::AddSeatPlayer(std::int32_t userID, std::int32_t venueID,
                                           std::int32_t seatIndex) {
    Begin(TrixMatchEventType::SeatPlayer);
    Int(userID);
    Int(venueID);
    Byte(static_cast<std::uint8_t>(seatIndex));
}

void TrixMatchHistoryWriter::AddUnseatPlayer(std::int32_t userID, bool isAbandoner, bool isRejoinAllowed,
                                             bool wasKicked) {
    Begin(TrixMatchEventType::UnseatPlayer);
    Int(userID);
    Byte(isAbandoner ? 1 : 0);
    Byte(isRejoinAllowed ? 1 : 0);
    Byte(wasKicked ? 1 : 0);
}

// The count goes before the contracts so that the reader knows where the play source is. Two
// contracts take five bytes after the type and time: seat, 2, the two contracts, source.
void TrixMatchHistoryWriter::AddPlayerSetDomains(std::int32_t playerIndex,
                                                 const std::vector<Domains>& domains, PlaySource source) {
    Begin(TrixMatchEventType::PlayerSetDomains);
    Byte(static_cast<std::uint8_t>(playerIndex));
    Byte(static_cast<std::uint8_t>(domains.size()));
    for (Domains d : domains) Byte(static_cast<std::uint8_t>(d));
    Byte(static_cast<std::uint8_t>(source));
}

// Each declaration is a pair of bytes, the declaration and its target's seat, since a player
// pointer means nothing in a file. Two declarations take seven bytes after the type and time:
// seat, 2, two pairs, source.
void TrixMatchHistoryWriter::AddPlayerDeclare(std::int32_t playerIndex, const DeclareParams& declareParams,
                                              PlaySource source) {
    Begin(TrixMatchEventType::PlayerDeclare);
    Byte(static_cast<std::uint8_t>(playerIndex));
    Byte(static_cast<std::uint8_t>(declareParams.declares.size()));
    for (const auto& pair : declareParams.declares) {
        Byte(static_cast<std::uint8_t>(pair.declare));
        Byte(pair.targetPlayer != nullptr ? static_cast<std::uint8_t>(pair.targetPlayer->seatingIndex)
                                          : NoTarget);
    }
    Byte(static_cast<std::uint8_t>(source));
}

void TrixMatchHistoryWriter::AddPlayerPlayCard(std::int32_t playerIndex, const Card& card,
                                               PlaySource source) {
    Begin(TrixMatchEventType::PlayerPlayCard);
    Byte(static_cast<std::uint8_t>(playerIndex));
    // Stored low byte first: 0x0102 becomes 02, then 01. The unsigned form keeps a sign out of the
    // shift.
    const auto shortForm = static_cast<std::uint16_t>(card.ToShort());
    Byte(static_cast<std::uint8_t>(shortForm & 0xFF));
    Byte(static_cast<std::uint8_t>(shortForm >> 8));
    Byte(static_cast<std::uint8_t>(source));
}

void TrixMatchHistoryWriter::AddTimeout(std::int32_t playerIndex) {
    Begin(TrixMatchEventType::Timeout);
    Byte(static_cast<std::uint8_t>(playerIndex));
}

void TrixMatchHistoryWriter::AddRejoinAfterTimeout(std::int32_t playerIndex) {
    Begin(TrixMatchEventType::RejoinAfterTimeout);
    Byte(static_cast<std::uint8_t>(playerIndex));
}

void TrixMatchHistoryWriter::WriteLog(const std::string& logText) {
    Begin(TrixMatchEventType::Log);
    HistoryBytes::AppendString(bytes, logText);
}

// The buffer is not emptied, so a later call writes the whole log again, including events added
// since.
void TrixMatchHistoryWriter::WriteToFile(const std::string& path) {
    HistoryBytes::WriteFile(path, bytes);
}

TrixMatchHistory TrixMatchHistory::FromBytes(const std::vector<std::uint8_t>& bytes) {
    HistoryByteReader r(bytes, "match history");
    TrixMatchHistory history;
    history.version = r.Int();
    // Versions other than these three are refused up front, because a guess at their layout would
    // misread the records.
    if (history.version != 1 && history.version != UntargetedVersion &&
        history.version != TrixMatchHistoryWriter::Version)
        throw std::runtime_error("Unknown match history version " + std::to_string(history.version));
    const bool v1 = history.version == 1;
    // The writer always stores targets, so its own Version has to stay above UntargetedVersion for
    // its logs to be read correctly.
    const bool targeted = history.version > UntargetedVersion;
    history.hasTimeStamps = r.Bool();
    history.gameSeed = r.Int();
    history.venueID = r.Int();
    // Version 1 has no such byte; reading one would swallow the start of the first event.
    if (!v1) history.isLegacyAI = r.Bool();
    history.matchEvents.reserve(128);
    while (!r.AtEnd()) {
        TrixMatchEvent event;
        const std::uint8_t type = r.Byte();
        // Relies on Log being the highest event type, and so has to change if a type is added
        // behind it.
        if (type > static_cast<std::uint8_t>(TrixMatchEventType::Log))
            throw std::runtime_error("Unknown match event type " + std::to_string(type));
        event.type = static_cast<TrixMatchEventType>(type);
        // Version 1 records carry a time whatever the header flag says.
        if (v1 || history.hasTimeStamps) event.eventTime = r.Float();
        switch (event.type) {
            case TrixMatchEventType::StartMatch:
            case TrixMatchEventType::DestroyMatch:
                break;
            case TrixMatchEventType::SeatPlayer: {
                const std::int32_t userID = r.Int();
                const std::int32_t venueID = r.Int();
                event.SetParameters({userID, venueID, ReadSeat(r)});
                break;
            }
            case TrixMatchEventType::UnseatPlayer: {
                const std::int32_t userID = r.Int();
                const bool isAbandoner = r.Bool();
                const bool isRejoinAllowed = r.Bool();
                // Version 1 did not store whether the player was kicked, so it is taken as false.
                const bool wasKicked = v1 ? false : r.Bool();
                event.SetParameters({userID, isAbandoner, isRejoinAllowed, wasKicked});
                break;
            }
            case TrixMatchEventType::PlayerSetDomains: {
                const std::int32_t seat = ReadSeat(r);
                const std::uint8_t n = r.Byte();
                // The count is checked before the loop, so a damaged byte cannot make it run
                // through the records behind it.
                if (n > MaxListCount)
                    throw std::runtime_error("Unexpected domain count " + std::to_string(n));
                std::vector<Domains> domains;
                for (std::uint8_t i = 0; i < n; ++i) {
                    const std::uint8_t d = r.Byte();
                    if (d > static_cast<std::uint8_t>(Domains::Trix))
                        throw std::runtime_error("Unexpected domain " + std::to_string(d));
                    domains.push_back(static_cast<Domains>(d));
                }
                event.SetParameters({seat, domains, ReadSource(r)});
                break;
            }
            case TrixMatchEventType::PlayerDeclare: {
                const std::int32_t seat = ReadSeat(r);
                const std::uint8_t n = r.Byte();
                if (n > MaxListCount)
                    throw std::runtime_error("Unexpected declare count " + std::to_string(n));
                std::vector<Declares> declares;
                std::vector<std::int32_t> targets;
                for (std::uint8_t i = 0; i < n; ++i) {
                    const std::uint8_t d = r.Byte();
                    if (d > static_cast<std::uint8_t>(Declares::SuperDQ))
                        throw std::runtime_error("Unexpected declaration " + std::to_string(d));
                    declares.push_back(static_cast<Declares>(d));
                    // Stands for "no target". Logs up to version 3 keep it for each declaration,
                    // and the replay passes it on as a null player.
                    std::int32_t target = -1;
                    if (targeted) {
                        const std::uint8_t t = r.Byte();
                        // NoTarget is let through before the seat range is applied, as 255 would
                        // otherwise fail it.
                        if (t != NoTarget && t >= Seats)
                            throw std::runtime_error("Unexpected seat " + std::to_string(t));
                        if (t != NoTarget) target = t;
                    }
                    // Added even without a target, so that both lists have the same length and
                    // index i means the same declaration in each.
                    targets.push_back(target);
                }
                const PlaySource source = ReadSource(r);
                // The parameters are not in file order: the targets come last, at index 3, which
                // leaves the play source at index 2 as in the contract event. Apply reads them by
                // these positions.
                event.SetParameters({seat, declares, source, targets});
                break;
            }
            case TrixMatchEventType::PlayerPlayCard: {
                const std::int32_t seat = ReadSeat(r);
                const Card card = Card::FromShort(r.Short());
                event.SetParameters({seat, card, ReadSource(r)});
                break;
            }
            case TrixMatchEventType::Timeout:
            case TrixMatchEventType::RejoinAfterTimeout:
                event.SetParameter(ReadSeat(r));
                break;
            case TrixMatchEventType::Log:
                // In version 1 a log event has no text, so the next byte already belongs to the
                // following event.
                if (!v1) event.SetParameter(r.String());
                break;
        }
        history.matchEvents.push_back(std::move(event));
    }
    return history;
}

// Compares the first and last event as recorded, without looking for the smallest or largest time:
// 12.5 and 612.5 give 600. Fewer than two events span no time.
float TrixMatchHistory::TotalDuration() const {
    if (matchEvents.size() < 2) return 0;
    return matchEvents.back().eventTime - matchEvents.front().eventTime;
}

}  // namespace oudiro
