/*
 * Checks how TrixTwoHolder picks out the suits of the twos in a hand and carries them through its
 * byte form, and that a bad record is refused with the holder left as it was.
 */
#include <gtest/gtest.h>

#include "TrixRulesTestKit.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {
namespace {

using testkit::Cards;

std::vector<uint8_t> Written(const TrixTwoHolder& holder) {
    SignalWriter w;
    holder.Serialize(w);
    auto span = w.Written();
    return {span.begin(), span.end()};
}

TEST(TrixTwoHolderTest, TwosInHandOrderAndTheByteExample) {
    TrixPlayer seat;
    seat.seatingIndex = 1;
    // 5C and KH are skipped; 2S and 2H give their suits in the order held, not in suit order.
    TrixTwoHolder holder(seat, Cards({"5C", "2S", "KH", "2H"}));
    EXPECT_EQ(holder.playerIndex, 1);
    EXPECT_EQ(holder.suits, (std::vector<CardSuit>{CardSuit::Spades, CardSuit::Hearts}));

    seat.seatingIndex = 2;
    TrixTwoHolder clubs(seat, Cards({"2C", "3C"}));
    // Seat 2, one suit, then suit 3 for clubs.
    const std::vector<uint8_t> bytes = {0x02, 0x01, 0x03};
    EXPECT_EQ(Written(clubs), bytes);
    SignalReader reader(bytes);
    TrixTwoHolder read;
    read.Deserialize(reader);
    EXPECT_EQ(read, clubs);
    EXPECT_EQ(Written(read), bytes);
}

TEST(TrixTwoHolderTest, RefusesBadRecords) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"seat 4", {0x04, 0x00}},
        {"seat 255", {0xFF, 0x00}},
        {"joker suit", {0x01, 0x01, 0x04}},
        {"suit 255", {0x01, 0x02, 0x00, 0xFF}},
        {"count beyond the data", {0x01, 0x03, 0x00, 0x01}},
        {"truncated", {0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SignalReader reader(c.bytes);
        TrixTwoHolder holder;
        // A valid seat other than the ones in the records, so a read that stored the first byte
        // before failing would show.
        holder.playerIndex = 3;
        EXPECT_THROW(holder.Deserialize(reader), SignalReadError);
        EXPECT_EQ(holder.playerIndex, 3);  // nothing kept
        EXPECT_TRUE(holder.suits.empty());
    }
}

}  // namespace
}  // namespace oudiro
