/*
 * Feeds byte streams to the frame reader in pieces of chosen sizes and checks which messages come
 * out and whether the stream is refused. A table of cases covers splits, size limits and bad
 * lengths, and a second test shows that a refusal is final.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NetTestSupport.h"
#include "messaging/tcp/TcpFrameReader.h"

namespace oudiro::nettest {
namespace {

struct Cut {
    const char* name;
    Bytes stream;
    // Together they must not exceed the stream, since the loop takes them without checking.
    std::vector<size_t> chunks;  // sizes the stream arrives in; the rest comes in one piece
    std::vector<Bytes> expected;
    bool ok;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(TcpFrameReaderTest, CutsTheStreamIntoMessagesWhateverTheChunks) {
    // Every message of a conforming peer is a whole writer buffer: 64 bytes doubled k times.
    Bytes a(64, 3), b(128, 9), big(16384, 7);
    std::vector<Cut> cuts = {
        {"two in one read", Concat({Frame(a), Frame(b)}), {}, {a, b}, true},
        {"byte by byte", Concat({Frame(a), Frame(b)}), std::vector<size_t>(200, 1), {a, b}, true},
        {"header split 2+2", Frame(a), {2, 2}, {a}, true},
        {"body split", Frame(a), {5, 1}, {a}, true},
        {"largest message", Frame(big), {4, 10000}, {big}, true},
        {"zero length refused", Concat({Frame(a), Bytes{0, 0, 0, 0}, Frame(b)}), {}, {a}, false},
        {"one byte refused", Concat({Frame({1}), Frame(a)}), {}, {}, false},
        {"below the smallest buffer refused", Frame(Bytes(32, 1)), {}, {}, false},
        {"not a doubling of 64 refused", Concat({Frame(a), Frame(Bytes(192, 1))}), {}, {a}, false},
        {"one past the largest refused", Concat({Bytes{0, 0, 0x40, 0x01}, Bytes(16385, 1)}), {}, {}, false},
        {"the next doubling past the largest refused", Frame(Bytes(32768, 1)), {}, {}, false},
        {"huge length refused before any body", Bytes{0xFF, 0xFF, 0xFF, 0xFF}, {}, {}, false},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        TcpFrameReader reader(64, 16384);
        std::vector<Bytes> got;
        auto sink = [&](Bytes&& m) { got.push_back(std::move(m)); };
        size_t at = 0;
        bool ok = true;
        for (size_t n : cut.chunks) {
            // Feed stands before "&& ok" so that it runs even after an earlier chunk failed.
            ok = reader.Feed(std::span<const uint8_t>(cut.stream.data() + at, n), sink) && ok;
            at += n;
        }
        // May be an empty span: in the byte by byte case the 200 chunks use up both frames, 68 +
        // 132 bytes, and feeding nothing must still succeed.
        ok =
            reader.Feed(std::span<const uint8_t>(cut.stream.data() + at, cut.stream.size() - at), sink) && ok;
        EXPECT_EQ(ok, cut.ok);
        EXPECT_EQ(reader.Failed(), !cut.ok);
        // Messages ahead of a bad length still come out; nothing after it does.
        EXPECT_EQ(got, cut.expected);
    }
}

TEST(TcpFrameReaderTest, StaysFailedAfterABadLength) {
    TcpFrameReader reader(64, 128);
    auto sink = [](Bytes&&) { FAIL() << "nothing may come out after a bad length"; };
    // 65 lies between 64 and 128 but is not a doubling of 64, so a range check alone would let it
    // through.
    EXPECT_FALSE(reader.Feed(Bytes{0, 0, 0, 65}, sink));
    EXPECT_EQ(reader.BadLength(), 65u);
    // A well-formed frame is refused too: after a bad length the reader cannot know where the next
    // message starts.
    EXPECT_FALSE(reader.Feed(Frame(Bytes(64, 1)), sink));
}

}  // namespace
}  // namespace oudiro::nettest
