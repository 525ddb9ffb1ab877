/*
 * Holds the state of a Trix deal and converts it to and from a stream. The stream carries no field
 * tags, so Serialize and Deserialize must keep the same order and widths, and a change to one
 * needs the same change in the other. AddDeclare and ResetRound pass declaration records between
 * declares and spareDeclares, so that later deals can reuse them.
 */
#include "trix/driver/TrixDetailedState.h"

#include <string>
#include <utility>

#include "encoding/SignalReadError.h"
#include "trix/rules/DeclareParams.h"

namespace oudiro {

TrixDetailedState::TrixDetailedState() {
    currentDomains.reserve(4);
    declares.reserve(4);
    spareDeclares.reserve(4);
    playedCards.reserve(52);
}

// Takes a spare record when there is one. The filling overload must overwrite whatever the record
// held from an earlier deal.
void TrixDetailedState::AddDeclare(const DeclareParams& applied) {
    if (spareDeclares.empty()) {
        declares.push_back(applied.ToDeclareParamsData());
        return;
    }
    // Filled before it joins, so a failure leaves `declares` as it was.
    applied.ToDeclareParamsData(spareDeclares.back());
    declares.push_back(std::move(spareDeclares.back()));
    spareDeclares.pop_back();
}

// Clears what belongs to one deal. The king, the multipliers and the scores are left alone and
// carry over.
void TrixDetailedState::ResetRound() {
    currentDomains.clear();
    // Records move to the spare list before declares is cleared, which would otherwise destroy
    // them.
    for (DeclareParamsData& record : declares) spareDeclares.push_back(std::move(record));
    declares.clear();
    playedCards.clear();
    for (PlayerState& state : playerStates) state.numCardsInHand = CardsInFullHand;
}

void TrixDetailedState::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<int16_t>(kingPlayerIndex));
    writer.Write(static_cast<uint8_t>(domainMultipliers.size()));
    for (const auto& [domain, multiplier] : domainMultipliers) {
        writer.Write(static_cast<uint8_t>(domain));
        writer.Write(static_cast<int16_t>(multiplier));
    }
    writer.Write(static_cast<uint8_t>(currentDomains.size()));
    for (Domains domain : currentDomains) writer.Write(static_cast<uint8_t>(domain));
    writer.Write(static_cast<uint8_t>(declares.size()));
    for (const DeclareParamsData& declare : declares) declare.Serialize(writer);
    // No seat count is written, so writer and reader must agree on the size of playerStates.
    for (const PlayerState& state : playerStates) {
        writer.Write(static_cast<uint8_t>(state.numCardsInHand));
        state.scores().Serialize(writer);
    }
    writer.Write(static_cast<int16_t>(playedCards.size()));
    for (const auto& [seat, card] : playedCards) {
        writer.Write(static_cast<uint8_t>(seat));
        card.Serialize(writer);
    }
    gameOptions().Serialize(writer);
}

namespace {

Domains ReadDomain(ISignalReader& reader) {
    const uint8_t value = reader.ReadByte();
    // Relies on Trix being the highest contract value; a contract numbered above it would be
    // refused here.
    if (value > static_cast<uint8_t>(Domains::Trix))
        throw SignalReadError("game state: contract " + std::to_string(value) + " is not a contract");
    return static_cast<Domains>(value);
}

// Refuses an impossible count before the loop starts adding items. With 10 bytes left and 3-byte
// items, 10 / 3 = 3, so a count of 4 throws. Dividing avoids the overflow that multiplying could
// bring; itemBytes must not be zero.
void CheckCount(ISignalReader& reader, size_t count, size_t itemBytes) {
    if (count > reader.Remaining() / itemBytes)
        throw SignalReadError("game state: count " + std::to_string(count) + " exceeds the data left");
}

}  // namespace

void TrixDetailedState::Deserialize(ISignalReader& reader) {
    // Everything is read into a separate object, so an exception part way leaves this one
    // unchanged, though the reader has already moved on.
    TrixDetailedState read;
    const int16_t king = reader.ReadInt16();
    if (king < -1 || king >= NumSeats)
        throw SignalReadError("game state: king seat " + std::to_string(king) + " is not a seat");
    read.kingPlayerIndex = king;
    const uint8_t m = reader.ReadByte();
    // Three bytes an entry: one for the contract and two for its multiplier.
    CheckCount(reader, m, 3);
    for (uint8_t i = 0; i < m; ++i) {
        const Domains domain = ReadDomain(reader);
        // If a contract comes twice, the later multiplier wins.
        read.domainMultipliers.insert_or_assign(domain, reader.ReadInt16());
    }
    const uint8_t n = reader.ReadByte();
    CheckCount(reader, n, 1);
    for (uint8_t i = 0; i < n; ++i) read.currentDomains.push_back(ReadDomain(reader));
    const uint8_t d = reader.ReadByte();
    CheckCount(reader, d, 3);
    for (uint8_t i = 0; i < d; ++i) {
        DeclareParamsData declare;
        declare.Deserialize(reader);
        read.declares.push_back(std::move(declare));
    }
    for (PlayerState& state : read.playerStates) {
        state.numCardsInHand = reader.ReadByte();
        state.scores().Deserialize(reader);
    }
    const int16_t p = reader.ReadInt16();
    // A zero or negative count means no played cards and is not an error. The test also keeps a
    // negative number from becoming a huge size_t in the check below.
    if (p > 0) {
        CheckCount(reader, static_cast<size_t>(p), 3);
        for (int16_t i = 0; i < p; ++i) {
            const uint8_t seat = reader.ReadByte();
            if (seat >= NumSeats)
                throw SignalReadError("game state: seat " + std::to_string(seat) + " is not a seat");
            Card card;
            card.Deserialize(reader);
            read.playedCards.emplace_back(seat, card);
        }
    }
    // The final read that can throw; the finished object then replaces this one whole, spare
    // records included.
    read.gameOptions().Deserialize(reader);
    *this = std::move(read);
}

}  // namespace oudiro
