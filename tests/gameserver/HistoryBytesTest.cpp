// The byte form of the server's binary logs: 7-bit string lengths at their boundaries, and every
// malformed stream refused with the log's own name before anything is read past the end.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gameserver/HistoryBytes.h"

namespace oudiro {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HistoryBytes, StringLengthsTakeSevenBitsPerByte) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The lengths sit where the prefix grows: 127 is the last that fits one byte, 128 the first in
    // two, 16384 the first in three. Each byte carries seven bits, lowest first, and a set top bit
    // says that more follow: 300 is 2 * 128 + 44, so 44 with the top bit set gives 0xAC, then
    // 0x02.
    for (const Case& k : std::vector<Case>{{0, {0x00}},
                                           {127, {0x7F}},
                                           {128, {0x80, 0x01}},
                                           {300, {0xAC, 0x02}},
                                           {16384, {0x80, 0x80, 0x01}}}) {
        const std::string text(k.length, 'x');
        Bytes bytes;
        HistoryBytes::AppendString(bytes, text);
        HistoryBytes::AppendInt(bytes, -2);
        HistoryBytes::AppendFloat(bytes, 1.5f);
        // The 8 is four bytes for the int and four for the float. A wrong size must stop the test
        // here, since the slice below could run past the end of a short buffer.
        ASSERT_EQ(bytes.size(), k.prefix.size() + k.length + 8) << k.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(k.prefix.size())),
                  k.prefix);
        HistoryByteReader r(bytes, "match history");
        EXPECT_EQ(r.String(), text);
        EXPECT_EQ(r.Int(), -2);
        EXPECT_EQ(r.Float(), 1.5f);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(HistoryBytes, MalformedStreamsAreRefusedByName) {
    struct Case {
        Bytes bytes;
        std::string error;
    };
    for (const Case& k :
         std::vector<Case>{{{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "Bad string length in peer history"},
                           {{0x81, 0x80, 0x80, 0x01}, "String too long in peer history"},  // 2 MiB + 1
                           {{0x05, 'a', 'b'}, "Unexpected end of peer history"},
                           {{0x80}, "Unexpected end of peer history"},
                           {{1, 2, 3}, "Unexpected end of peer history"}}) {
        HistoryByteReader r(k.bytes, "peer history");
        try {
            // {1, 2, 3} goes through Int, which lacks one of its four bytes. As a string it would
            // read well: length 1, then one character.
            if (k.bytes.size() == 3 && k.bytes[0] == 1)
                r.Int();
            else
                r.String();
            ADD_FAILURE() << k.error;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), k.error);
        }
    }
}

}  // namespace
}  // namespace oudiro
