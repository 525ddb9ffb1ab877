/*
 * Pins the byte layout of a stored chat history, its round trip through a file, the refusal of
 * damaged files and the trimming to the newest messages. Message builds the sample records, and
 * the expected bytes are spelled out by hand, so a change of layout fails here even if writer and
 * reader change together. Two literal hash values fix the signal ids in the same way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cloud/records/ChatRecords.h"
#include "encoding/HashExtensions.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

ChatMessage Message(int32_t id, int32_t sender, std::string text, int64_t unixSeconds = 1767225600) {
    ChatMessage m;
    m.id = id;
    m.senderUserID = sender;
    m.messageText = std::move(text);
    m.timestamp = DateTime::FromUnixSeconds(unixSeconds);
    return m;
}

void ExpectSame(const ChatMessage& a, const ChatMessage& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.senderUserID, b.senderUserID);
    EXPECT_EQ(a.messageText, b.messageText);
    EXPECT_EQ(a.timestamp, b.timestamp);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ChatHistoryFile, TheLayoutIsTheSignalFormPaddedToSixtyFourTimesAPowerOfTwo) {
    ChatHistory empty;
    // An empty history still fills one 64-byte block: a zero count in 4 bytes, then padding.
    EXPECT_EQ(empty.Encode(), std::vector<uint8_t>(64, 0));

    ChatHistory one;
    one.messages.push_back(Message(7, 42, "hi"));
    std::vector<uint8_t> bytes = one.Encode();
    ASSERT_EQ(bytes.size(), 64u);
    // Numbers are 4 bytes, lowest byte first: count 1, id 7, sender 42, text length 2, then the
    // text without a terminator.
    const std::vector<uint8_t> head{1, 0, 0, 0, 7, 0, 0, 0, 42, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    const int64_t binary = one.messages[0].timestamp.ToBinary();
    // The 8-byte time starts at 18, right after the text, so the content ends at 26 and the rest
    // is padding.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[18 + i], static_cast<uint8_t>(binary >> (8 * i)));
    EXPECT_TRUE(std::all_of(bytes.begin() + 26, bytes.end(), [](uint8_t b) { return b == 0; }));

    // 4 + 20 + 41 = 65 bytes of content: the buffer doubles once.
    ChatHistory longer;
    // The 20 bytes are id, sender and text length at 4 each, and 8 for the time. One byte over 64
    // is enough to double the buffer.
    longer.messages.push_back(Message(1, 1, std::string(41, 'x')));
    EXPECT_EQ(longer.Encode().size(), 128u);
}

TEST(ChatHistoryFile, SavedAndLoadedAgainKeepsEveryFieldAndUtf8) {
    HeadlessSession session;
    // Loading a history that was never saved gives nothing and must not create the folder as a
    // side effect.
    EXPECT_FALSE(ChatHistory::Load(5).has_value());
    EXPECT_FALSE(std::filesystem::exists(session.dataFolder / "ChatHistory"));

    ChatHistory history;
    history.messages.push_back(Message(1, 10, "أهلاً بكم 🂡"));
    history.messages.push_back(Message(2, 11, ""));
    history.messages.push_back(Message(3, 10, "third", 1767229200));
    ASSERT_TRUE(history.Save(5));
    const auto path = session.dataFolder / "ChatHistory" / "Chat-5.chat";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path) % 64, 0u);

    auto loaded = ChatHistory::Load(5);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->messages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) ExpectSame(loaded->messages[i], history.messages[i]);
}

TEST(ChatHistoryFile, AFileCutShortOrClaimingTooManyMessagesIsNoHistory) {
    HeadlessSession session;
    ChatHistory history;
    history.messages.push_back(Message(1, 10, "a message long enough to matter"));
    ASSERT_TRUE(history.Save(9));
    const auto path = (session.dataFolder / "ChatHistory" / "Chat-9.chat").string();
    std::vector<uint8_t> bytes = ReadBytes(path);

    // Count, id, sender and length take 16 bytes, so the cut falls four bytes into the 31-byte
    // text.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 20);
    std::vector<uint8_t> huge = bytes;
    // With the next line this makes the count 0x7FFFFFFF, the largest a signed 32-bit number
    // holds, in a file with one message.
    huge[0] = huge[1] = huge[2] = 0xFF;
    huge[3] = 0x7F;
    std::vector<uint8_t> negative = bytes;
    // The low byte is still 1, so the count reads 0x80000001, a negative number.
    negative[3] = 0x80;
    for (const auto& broken : {cut, huge, negative}) {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before Load reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
        EXPECT_FALSE(ChatHistory::Load(9).has_value());
    }
}

TEST(ChatHistory, TrimKeepsTheNewestAndTheSignalFormAppends) {
    ChatHistory history;
    for (int i = 1; i <= 40; ++i) history.messages.push_back(Message(i, 1, std::to_string(i)));
    history.TrimExcessMessages(32);
    ASSERT_EQ(history.messages.size(), 32u);
    // 40 messages less 32 leaves 8 to drop, ids 1 to 8, so 9 is now the oldest.
    EXPECT_EQ(history.messages.front().id, 9);
    EXPECT_EQ(history.messages.back().id, 40);
    history.TrimExcessMessages(32);
    EXPECT_EQ(history.messages.size(), 32u);

    SignalWriter writer;
    history.Serialize(writer);
    SignalReader reader(writer.Buffer());
    ChatHistory target;
    target.messages.push_back(Message(99, 2, "held"));
    target.Deserialize(reader);
    ASSERT_EQ(target.messages.size(), 33u);
    // Deserialize adds to what the target holds: the one message stays in front and the 32 read
    // follow it.
    EXPECT_EQ(target.messages[0].id, 99);
    EXPECT_EQ(target.messages[1].id, 9);
}

TEST(ChatProtocolIds, SignalIdsAreTheHashesOfTheirNames) {
    EXPECT_EQ(HashExtensions::GetConsistentHashCode("Authenticate"), 2003524861);
    EXPECT_EQ(HashExtensions::GetConsistentHashCode("GetChatHistory"), 599933264);
}

}  // namespace
}  // namespace oudiro
