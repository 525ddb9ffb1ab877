/*
 * Converts redeal cards and score data between player objects and payloads keyed by seat number,
 * since a TrixPlayer pointer has no meaning outside its own process. The constructors and Create
 * methods copy values off the players, Serialize and Deserialize carry them through a writer and a
 * reader, and toRedealReasons and the append methods map them onto the receiver's own players.
 * Each Deserialize fills a local container and moves it into the member as its last step, so a
 * read that throws leaves the payload as it was. Counts travel as single bytes, so a container
 * must hold at most 255 items to be written whole.
 */
#include "trixmatch/TrixMatchPayloads.h"

#include <stdexcept>
#include <string>

#include "encoding/SignalReadError.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

constexpr int32_t Seats = 4;
// Unknown and Trix serve as the upper bounds for bytes read as keys and contracts; an enumerator
// given a higher value is refused on reading until its bound here moves too.
constexpr uint8_t LastScoreKey = static_cast<uint8_t>(ScoreDetails::Unknown);
constexpr uint8_t LastDomain = static_cast<uint8_t>(Domains::Trix);

int32_t ReadSeat(ISignalReader& reader, const char* what) {
    const uint8_t seat = reader.ReadByte();
    // The byte is unsigned, so the upper bound alone confines the result to 0..3.
    if (seat >= Seats)
        throw SignalReadError(std::string(what) + ": seat " + std::to_string(seat) + " is not a seat");
    return seat;
}

ScoreDetails ReadScoreKey(ISignalReader& reader, const char* what) {
    const uint8_t key = reader.ReadByte();
    if (key > LastScoreKey)
        throw SignalReadError(std::string(what) + ": score key " + std::to_string(key) + " is not a key");
    return static_cast<ScoreDetails>(key);
}

// A count of items of at least `itemBytes` bytes each must fit in what is left.
void CheckCount(ISignalReader& reader, size_t count, size_t itemBytes, const char* what) {
    // Dividing the remainder avoids a product that could overflow. With 12 bytes left and 5-byte
    // items, 12 / 5 = 2, so a count of 3 throws before any item is read.
    if (count > reader.Remaining() / itemBytes)
        throw SignalReadError(std::string(what) + ": count " + std::to_string(count) +
                              " exceeds the data left");
}

// Turns a seat number back into a player. A negative seat, a seat past the span and a null slot
// all throw std::out_of_range, so callers may dereference the result without a test.
TrixPlayer* SeatOf(std::span<TrixPlayer* const> players, int32_t seat) {
    if (seat < 0 || static_cast<size_t>(seat) >= players.size() || !players[static_cast<size_t>(seat)])
        throw std::out_of_range("no player at seat " + std::to_string(seat));
    return players[static_cast<size_t>(seat)];
}

// Each entry is a key byte and an int32, the 5 bytes per entry that the Deserialize methods assume
// in their count checks.
void WriteDetails(ISignalWriter& writer, const ScoreDetailMap& details) {
    writer.Write(static_cast<uint8_t>(details.size()));
    for (const auto& [key, value] : details) {
        writer.Write(static_cast<uint8_t>(key));
        writer.Write(value);
    }
}

}  // namespace

RedealReasonsData::RedealReasonsData(const RedealCriteria& criteria) {
    for (const auto& [player, domains] : criteria) reasons.insert_or_assign(player->seatingIndex, domains);
}

// Each stored seat needs a player in the span; otherwise SeatOf throws and no criteria are
// returned.
RedealCriteria RedealReasonsData::toRedealReasons(std::span<TrixPlayer* const> players) const {
    RedealCriteria criteria;
    for (const auto& [seat, domains] : reasons) criteria.insert_or_assign(SeatOf(players, seat), domains);
    return criteria;
}

// One seat with one contract and three cards takes 1 + 2 + 2 + 3 * 2 = 11 bytes.
void RedealReasonsData::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(reasons.size()));
    for (const auto& [seat, domains] : reasons) {
        writer.Write(static_cast<uint8_t>(seat));
        writer.Write(static_cast<uint8_t>(domains.size()));
        for (const auto& [domain, cards] : domains) {
            writer.Write(static_cast<uint8_t>(domain));
            writer.Write(static_cast<uint8_t>(cards.size()));
            for (const Card& card : cards) card.Serialize(writer);
        }
    }
}

void RedealReasonsData::Deserialize(ISignalReader& reader) {
    Reasons read;
    const uint8_t seats = reader.ReadByte();
    // A seat takes at least 2 bytes, its number and a contract count of zero.
    CheckCount(reader, seats, 2, "redeal reasons");
    for (uint8_t s = 0; s < seats; ++s) {
        const int32_t seat = ReadSeat(reader, "redeal reasons");
        const uint8_t contracts = reader.ReadByte();
        CheckCount(reader, contracts, 2, "redeal reasons");
        // The lookup creates the seat's entry even when no contract follows. A seat sent twice
        // adds to the same map, and a contract sent twice for it keeps the later cards.
        auto& domains = read[seat];
        for (uint8_t c = 0; c < contracts; ++c) {
            const uint8_t domain = reader.ReadByte();
            if (domain > LastDomain)
                throw SignalReadError("redeal reasons: contract " + std::to_string(domain) +
                                      " is not a contract");
            const uint8_t n = reader.ReadByte();
            CheckCount(reader, n, 2, "redeal reasons");
            std::vector<Card> cards(n);
            for (Card& card : cards) card.Deserialize(reader);
            domains.insert_or_assign(static_cast<Domains>(domain), std::move(cards));
        }
    }
    reasons = std::move(read);
}

TrixScoreDelta::TrixScoreDelta(const TrixPlayer& player) {
    deltas.insert_or_assign(player.seatingIndex, player.scores.GetLastScoreDelta());
}

TrixScoreDelta::TrixScoreDelta(std::span<TrixPlayer* const> players) {
    for (const TrixPlayer* player : players)
        deltas.insert_or_assign(player->seatingIndex, player->scores.GetLastScoreDelta());
}

TrixScoreDelta::TrixScoreDelta(const OrderedMap<TrixPlayer*, ScoreDetailMap>& changes) {
    for (const auto& [player, details] : changes) deltas.insert_or_assign(player->seatingIndex, details);
}

void TrixScoreDelta::appendPlayerSocres(std::span<TrixPlayer* const> players) const {
    for (const auto& [seat, details] : deltas) {
        // Tested before the sheet is touched, so the failing entry itself adds nothing.
        if (!details.contains(ScoreDetails::RoundScore))
            throw std::invalid_argument("score change for seat " + std::to_string(seat) +
                                        " has no round score");
        SeatOf(players, seat)->scores.AppendToLastScore(details);
    }
}

void TrixScoreDelta::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(deltas.size()));
    for (const auto& [seat, details] : deltas) {
        writer.Write(static_cast<uint8_t>(seat));
        WriteDetails(writer, details);
    }
}

void TrixScoreDelta::Deserialize(ISignalReader& reader) {
    OrderedMap<int32_t, ScoreDetailMap> read;
    const uint8_t seats = reader.ReadByte();
    CheckCount(reader, seats, 2, "score change");
    for (uint8_t s = 0; s < seats; ++s) {
        const int32_t seat = ReadSeat(reader, "score change");
        const uint8_t k = reader.ReadByte();
        CheckCount(reader, k, 5, "score change");
        ScoreDetailMap& details = read[seat];
        for (uint8_t i = 0; i < k; ++i) {
            // The key is read in its own statement because C++ does not fix the order in which
            // call arguments are evaluated. A repeated key keeps its later value here, while
            // TrixRoundScores refuses one.
            const ScoreDetails key = ReadScoreKey(reader, "score change");
            details.insert_or_assign(key, reader.ReadInt32());
        }
    }
    deltas = std::move(read);
}

TrixRoundScores TrixRoundScores::CreateLastScores(std::span<TrixPlayer* const> players) {
    TrixRoundScores result;
    for (const TrixPlayer* player : players) {
        PlayerScores entry;
        entry.score.push_back(player->scores.GetLastScore());
        const ScoreDetailMap* last = player->scores.GetLastScoreDetails();
        // An empty sheet still gets a map, which keeps both vectors the same length; Serialize
        // would otherwise drop the round.
        entry.scoreDetails.push_back(last ? *last : ScoreDetailMap{});
        result.playerScoresArr.push_back(std::move(entry));
    }
    return result;
}

TrixRoundScores TrixRoundScores::CreateAllScores(std::span<TrixPlayer* const> players) {
    TrixRoundScores result;
    for (const TrixPlayer* player : players)
        result.playerScoresArr.push_back({player->scores.scores, player->scores.scoreDetails});
    return result;
}

void TrixRoundScores::AppendPlayerScores(std::span<TrixPlayer* const> players) const {
    for (size_t i = 0; i < playerScoresArr.size(); ++i) {
        // The entry's position is its seat. An entry without a matching player throws, with the
        // rounds of the seats before it already appended.
        TrixPlayer* player = SeatOf(players, static_cast<int32_t>(i));
        const PlayerScores& entry = playerScoresArr[i];
        for (size_t j = 0; j < entry.score.size() && j < entry.scoreDetails.size(); ++j)
            player->scores.AddProcessedScores(entry.score[j], entry.scoreDetails[j]);
    }
}

void TrixRoundScores::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(playerScoresArr.size()));
    for (const PlayerScores& entry : playerScoresArr) {
        // Only totals that have a matching details map are sent. With 3 totals and 2 maps, the
        // count is 2 and the third total stays behind.
        const size_t rounds = std::min(entry.score.size(), entry.scoreDetails.size());
        writer.Write(static_cast<uint8_t>(rounds));
        for (size_t j = 0; j < rounds; ++j) {
            writer.Write(entry.score[j]);
            WriteDetails(writer, entry.scoreDetails[j]);
        }
    }
}

void TrixRoundScores::Deserialize(ISignalReader& reader) {
    std::vector<PlayerScores> read;
    const uint8_t seats = reader.ReadByte();
    // No seat number is sent with an entry, so the bound has to be on the number of entries.
    if (seats > Seats) throw SignalReadError("round scores: " + std::to_string(seats) + " seats");
    CheckCount(reader, seats, 1, "round scores");
    for (uint8_t s = 0; s < seats; ++s) {
        PlayerScores entry;
        const uint8_t rounds = reader.ReadByte();
        // A round takes at least 5 bytes, its int32 total and a details count of zero.
        CheckCount(reader, rounds, 5, "round scores");
        for (uint8_t j = 0; j < rounds; ++j) {
            entry.score.push_back(reader.ReadInt32());
            const uint8_t k = reader.ReadByte();
            CheckCount(reader, k, 5, "round scores");
            ScoreDetailMap details;
            for (uint8_t i = 0; i < k; ++i) {
                const ScoreDetails key = ReadScoreKey(reader, "round scores");
                if (!details.insert(key, reader.ReadInt32()))
                    throw SignalReadError("round scores: a key repeated in one round");
            }
            entry.scoreDetails.push_back(std::move(details));
        }
        read.push_back(std::move(entry));
    }
    playerScoresArr = std::move(read);
}

}  // namespace oudiro
