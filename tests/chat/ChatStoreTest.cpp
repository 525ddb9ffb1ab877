/*
 * Tests the chat store that keeps one JSON file per chat: how ids are given, which messages a
 * history request returns, how the file is cut back to a cap, and what happens when it cannot be
 * read or written. The tests save through the store, then read the file itself, so they check what
 * is on disk as well as what the store answers. FileSizeLimit makes the system refuse writes past
 * a size, which gives real write failures. The last test changes the process time zone to pin the
 * timestamp format, and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/resource.h>

#include <csignal>

#include "chat/LocalChatDatabase.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The id is left unset, since SaveChatMessage writes it into the message it is given.
ChatMessage Text(int32_t sender, std::string text) {
    ChatMessage m;
    m.senderUserID = sender;
    m.messageText = std::move(text);
    m.timestamp = DateTime::FromUnixSeconds(1767225600).ToLocalTime();
    return m;
}

class ChatStoreTest : public ::testing::Test {
protected:
    HeadlessSession session;
    // Must stay below session: members are initialised in the order they are declared, and this
    // one reads the session's folder.
    std::string root = (session.dataFolder / "LocalChatDB").string();
};

TEST_F(ChatStoreTest, MessagesAreAppendedToAnIndentedArrayWithIdsCountingUpPerChat) {
    LocalChatDatabase db(root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
    ChatMessage first = Text(42, "hi");
    ASSERT_TRUE(db.SaveChatMessage(7, first)->isSuccessful);
    EXPECT_EQ(first.id, 1);
    const std::string stamp = LocalChatDatabase::FormatTimestamp(first.timestamp);
    // The whole text is compared, so key order, two-space indent and the missing final newline are
    // all fixed.
    EXPECT_EQ(ReadText(db.FilePath(7)),
              "[\n  {\n    \"senderUserID\": 42,\n    \"messageText\": \"hi\",\n    \"id\": 1,\n"
              "    \"timestamp\": \"" +
                  stamp + "\"\n  }\n]");
    ChatMessage second = Text(43, "سلام 🂡");
    ChatMessage other = Text(50, "elsewhere");
    db.SaveChatMessage(7, second);
    db.SaveChatMessage(8, other);
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(other.id, 1);

    ChatHistory all;
    all.messages = {first, second};
    // The file grown by appending must equal the same messages written out in one go.
    EXPECT_EQ(ReadText(db.FilePath(7)), LocalChatDatabase::ToJsonText(all));
    // A new store over the same files continues the count and reads the text back unchanged.
    LocalChatDatabase again(root);
    // With -1 as the last known id the answer starts from the stored messages themselves, here
    // both of them.
    auto history = again.GetChatHistory(7, -1, 32)->response;
    ASSERT_EQ(history.messages.size(), 2u);
    EXPECT_EQ(history.messages[1].messageText, "سلام 🂡");
    EXPECT_EQ(history.messages[1].timestamp, second.timestamp);
    ChatMessage third = Text(42, "three");
    again.SaveChatMessage(7, third);
    EXPECT_EQ(third.id, 3);
}

TEST_F(ChatStoreTest, HistoryAnswersTheMessagesAfterAnIdAtMostThirtyTwoOldestFirst) {
    LocalChatDatabase db(root);
    EXPECT_TRUE(db.GetChatHistory(3, -1, 32)->response.messages.empty());
    // Asking about a chat without a file leaves one that holds an empty array.
    EXPECT_EQ(ReadText(db.FilePath(3)), "[]");
    for (int i = 0; i < 40; ++i) {
        ChatMessage m = Text(1, "m" + std::to_string(i));
        db.SaveChatMessage(3, m);
    }
    struct Case {
        int32_t after;
        int32_t firstID;
        size_t count;
    };
    // Ids run from 1 to 40. After 37 come 38 to 40; after 40 nothing. After 2 there are 38, cut to
    // the newest 32, so the first is 9. An id past the end, 500, is answered like -1 with the
    // newest 32.
    for (const Case& c :
         {Case{-1, 9, 32}, Case{37, 38, 3}, Case{40, 0, 0}, Case{2, 9, 32}, Case{500, 9, 32}}) {
        auto answer = db.GetChatHistory(3, c.after, 32)->response;
        ASSERT_EQ(answer.messages.size(), c.count) << c.after;
        // front and back may not be called on an empty list.
        if (c.count) {
            EXPECT_EQ(answer.messages.front().id, c.firstID) << c.after;
            EXPECT_EQ(answer.messages.back().id, 40) << c.after;
        }
    }
}

TEST_F(ChatStoreTest, TheStoreIsCutBackToTheNewestAndAnUnreadableFileIsKeptAside) {
    EXPECT_EQ(LocalChatDatabase(root).maxStoredMessages, 1000);
    LocalChatDatabase db(root, 40);
    for (int i = 0; i < 81; ++i) {
        ChatMessage m = Text(1, std::to_string(i));
        db.SaveChatMessage(4, m);
        // Never more than the newest 40 in the file.
        if (i == 39 || i == 40 || i == 60) {
            auto now = LocalChatDatabase::FromJsonText(ReadText(db.FilePath(4)));
            ASSERT_TRUE(now.has_value());
            ASSERT_EQ(now->messages.size(), 40u) << i;
            EXPECT_EQ(now->messages.back().id, i + 1);
        }
    }
    auto kept = LocalChatDatabase::FromJsonText(ReadText(db.FilePath(4)));
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->messages.size(), 40u);
    // 81 saves with 40 kept leave ids 42 to 81.
    EXPECT_EQ(kept->messages.front().id, 42);
    EXPECT_EQ(kept->messages.back().id, 81);

    // An array that is never closed, so it does not parse. The store moves it aside and starts
    // this chat again at id 1.
    std::ofstream(LocalChatDatabase(root).FilePath(5)) << "[{\"senderUserID\": 1, \"messageText\": \"x\"";
    LocalChatDatabase fresh(root);
    ChatMessage m = Text(2, "after");
    ASSERT_TRUE(fresh.SaveChatMessage(5, m)->isSuccessful);
    EXPECT_EQ(m.id, 1);
    EXPECT_TRUE(std::filesystem::exists(fresh.FilePath(5) + ".unreadable"));
    EXPECT_EQ(LocalChatDatabase::FromJsonText(ReadText(fresh.FilePath(5)))->messages.size(), 1u);
}

// A real short write: the process may not grow any file past `bytes` while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // The default action of SIGXFSZ ends the process; when it is ignored, the write fails with
        // an error the store can handle.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Lowers the soft limit alone, because an unprivileged process could not raise a lowered
        // hard limit again.
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    bool active = false;

private:
    rlimit saved{};
    void (*previous)(int) = SIG_DFL;
};

TEST_F(ChatStoreTest, AFailedWriteKeepsTheStoredHistoryAndFailsTheSave) {
    LocalChatDatabase db(root, 40);
    for (int i = 0; i < 5; ++i) {
        ChatMessage m = Text(1, "kept " + std::to_string(i));
        ASSERT_TRUE(db.SaveChatMessage(6, m)->isSuccessful);
    }
    struct Case {
        const char* name;
        int extraMessages;  // saved first, so that the failing one is a cut back
    };
    for (const Case& c : {Case{"an append", 0}, Case{"a cut back to the newest", 75}}) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.extraMessages; ++i) {
            ChatMessage m = Text(1, "more " + std::to_string(i));
            ASSERT_TRUE(db.SaveChatMessage(6, m)->isSuccessful);
        }
        const std::string stored = ReadText(db.FilePath(6));
        // The text is 33 bytes, more than the 20 spare bytes of the append case, so that write
        // breaks off partway through the record.
        ChatMessage lost = Text(2, "this one does not fit on the disk");
        {
            // The cut back writes about half the file; an append a little more than all of it.
            FileSizeLimit full(c.extraMessages > 0 ? stored.size() / 4 : stored.size() + 20);
            // The limit ends with this inner block, so the checks and the next save below run
            // without it.
            ASSERT_TRUE(full.active);
            auto saved = db.SaveChatMessage(6, lost);
            EXPECT_FALSE(saved->isSuccessful);
            EXPECT_EQ(lost.id, 0);
        }
        // Whatever part of the record was written must be gone again, byte for byte.
        EXPECT_EQ(ReadText(db.FilePath(6)), stored);
        EXPECT_FALSE(std::filesystem::exists(db.FilePath(6) + ".tmp"));
        // The store goes on from the history it kept, in this run and the next.
        ChatMessage next = Text(3, "after the disk was freed");
        ASSERT_TRUE(db.SaveChatMessage(6, next)->isSuccessful);
        auto reread = LocalChatDatabase::FromJsonText(ReadText(db.FilePath(6)));
        ASSERT_TRUE(reread.has_value());
        EXPECT_EQ(reread->messages.back().messageText, "after the disk was freed");
        // The failed save used up no id: the next message follows directly on the last one stored.
        EXPECT_EQ(reread->messages.back().id, reread->messages[reread->messages.size() - 2].id + 1);
        EXPECT_GE(reread->messages.size(), 6u);
    }
}

TEST(ChatStoreTimestamp, TheLocalTimeCarriesSevenFractionDigitsAndItsOffset) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    // In this notation the sign is reversed: -2 means two hours ahead of UTC.
    setenv("TZ", "XYZ-2", 1);
    tzset();
    DateTime utc = DateTime::FromUnixSeconds(1767225600);  // 2026-01-01T00:00:00Z
    // A tick is 100 ns, so this adds 0.1234567 seconds and fills all seven digits.
    utc.ticks += 1234567;
    EXPECT_EQ(LocalChatDatabase::FormatTimestamp(utc.ToLocalTime()), "2026-01-01T02:00:00.1234567+02:00");
    auto read = LocalChatDatabase::FromJsonText(
        R"([{"senderUserID": 3, "messageText": "x", "id": 0, "timestamp": "2026-01-01T02:00:00.1234567+02:00"}])");
    ASSERT_TRUE(read.has_value());
    // Compared in UTC, so the result does not depend on how the parsed time holds its zone.
    EXPECT_EQ(read->messages[0].timestamp.ToUniversalTime().ticks, utc.ticks);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library goes by the restored zone once tzset has read it.
    tzset();
}

}  // namespace
}  // namespace oudiro
