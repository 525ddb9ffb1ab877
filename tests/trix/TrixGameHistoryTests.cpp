/*
 * Pins the binary form of a game record in both directions: a hand-built record is written and
 * compared byte for byte, and hand-written bytes are read back. Bytes and Read wrap the writer and
 * the reader so that a test handles plain vectors. Example is the shared record, used both for the
 * exact bytes and as the earlier content that a failed read must leave in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "trix/driver/TrixGameHistory.h"

namespace oudiro {
namespace {

std::vector<uint8_t> Bytes(const TrixGameHistory& record) {
    SignalWriter writer;
    record.Serialize(writer);
    return std::vector<uint8_t>(writer.Written().begin(), writer.Written().end());
}

TrixGameHistory Read(std::vector<uint8_t> bytes) {
    SignalReader reader(std::move(bytes));
    TrixGameHistory record;
    record.Deserialize(reader);
    return record;
}

TrixGameHistory Example() {
    TrixGameHistory record(1);
    record.Actions.push_back(TrixGameHistory::Action::SetDomains({Domains::Eats}));
    DeclareParamsData nobody;
    // Seat 0 is an ordinary seat, so that nobody declared shows only in declareTypes being empty.
    nobody.declarerSeat = 0;
    record.Actions.push_back(TrixGameHistory::Action::Declare(nobody));
    record.Actions.push_back(TrixGameHistory::Action::PlayCard(Card(CardRank::Num2, CardSuit::Hearts)));
    return record;
}

TEST(TrixGameHistoryTest, TheExampleRecordHasItsExactBytesAndReadsBack) {
    // Seed 1 and count 3 take four bytes each, lowest byte first. Then 00 opens the contract
    // choice (count 1, value 3), 01 the declaration (three zero bytes) and 02 the card (00 00), 21
    // bytes in total.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                           0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};
    EXPECT_EQ(Bytes(Example()), expected);

    const TrixGameHistory back = Read(expected);
    EXPECT_EQ(back.gameSeed, 1);
    ASSERT_EQ(back.Actions.size(), 3u);
    EXPECT_EQ(*back.Actions[0].DomainsValue(), std::vector<Domains>{Domains::Eats});
    EXPECT_EQ(back.Actions[1].DeclareParamsDataValue()->declarerSeat, 0);
    EXPECT_TRUE(back.Actions[1].DeclareParamsDataValue()->declareTypes.empty());
    EXPECT_EQ(back.Actions[2].CardValue(), Card(CardRank::Num2, CardSuit::Hearts));
}

TEST(TrixGameHistoryTest, AnUnknownActionByteStandsAlone) {
    // seed 9, two actions: an unknown byte 7, then PlayCard of the ace of clubs (12 + 16 * 3 = 60).
    const TrixGameHistory back = Read({9, 0, 0, 0, 2, 0, 0, 0, 7, 2, 60, 0});
    // Byte 7 uses up one of the two counted actions but has no payload, so reading resumes at the
    // very next byte, 2, and only the card is kept.
    ASSERT_EQ(back.Actions.size(), 1u);
    EXPECT_EQ(back.Actions[0].CardValue(), Card(CardRank::Ace, CardSuit::Clubs));
}

TEST(TrixGameHistoryTest, DamagedRecordsAreRefusedWithoutKeepingAnything) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {1, 0, 0},                                             // seed cut short
        {1, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 3},            // three actions, one present
        {1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f},                  // count far beyond the data
        {1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 9},            // contract 9
        {1, 0, 0, 0, 1, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f},   // contract count beyond the data
        {1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 0, 0},                  // declarer seat 4
        {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 11, 0xff, 0xff},  // declaration value 11
        {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 6, 5, 0},         // target seat 5
        {1, 0, 0, 0, 1, 0, 0, 0, 2, 0x40, 0},                  // a joker (suit 4)
        {1, 0, 0, 0, 1, 0, 0, 0, 2, 0x0d, 0},                  // rank 13
    };
    for (const auto& bytes : damaged) {
        SignalReader reader(bytes);
        // The target is filled beforehand, so clearing it or appending to it before the throw
        // would change the size of 3.
        TrixGameHistory record = Example();
        EXPECT_THROW(record.Deserialize(reader), SignalReadError) << bytes.size();
        EXPECT_EQ(record.Actions.size(), 3u);
        EXPECT_EQ(record.gameSeed, 1);
    }
}

TEST(TrixGameHistoryTest, ActionGettersRefuseAnotherKind) {
    const TrixGameHistory::Action play = TrixGameHistory::Action::PlayCard(Card());
    EXPECT_THROW(play.DomainsValue(), std::logic_error);
    EXPECT_THROW(play.DeclareParamsDataValue(), std::logic_error);
    // A default action has no kind to contradict, so these getters return an empty value instead
    // of throwing.
    TrixGameHistory::Action empty;
    EXPECT_EQ(empty.DomainsValue(), nullptr);
    EXPECT_EQ(empty.CardValue(), std::nullopt);
}

}  // namespace
}  // namespace oudiro
