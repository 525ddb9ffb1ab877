#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cloud/records/ChatRecords.h"
#include "runtime/Task.h"

namespace oudiro {

// The chat server's message store.
class IChatDatabase {
public:
    virtual ~IChatDatabase() = default;
    // Stores the message and gives it the chat's next id (ids count up per chat from 1).
    virtual std::shared_ptr<Task<bool>> SaveChatMessage(int32_t chatID, ChatMessage& message) = 0;
    // The messages after the one with id afterID, at most maxMessages of the newest, oldest first;
    // -1 (or an id the store has not given) answers the newest maxMessages.
    virtual std::shared_ptr<Task<ChatHistory>> GetChatHistory(int32_t chatID, int32_t afterID,
                                                              int32_t maxMessages) = 0;
};

// The store over one JSON file per chat, root/"Chat-{id}.chat": an indented array of message
// objects, oldest first, at most the newest maxStoredMessages. Every change writes a new file and
// renames it over the old one, so a failed write (a full disk) keeps the stored history and fails
// the save; once the file is full each message rewrites it without the oldest. The newest messages
// of each chat used are also held in memory, so a history answer reads no file.
//
//   LocalChatDatabase db(Paths::GetFilePath("LocalChatDB"));
//   db.SaveChatMessage(clubhallID, message);  // message.id is set
class LocalChatDatabase : public IChatDatabase {
public:
    static constexpr const char* FolderName = "LocalChatDB";
    static constexpr int32_t HeldMessages = 32;

    explicit LocalChatDatabase(std::string rootPath, int32_t maxStoredMessages = 1000);

    const std::string ChatDataRootPath;
    const int32_t maxStoredMessages;

    std::shared_ptr<Task<bool>> SaveChatMessage(int32_t chatID, ChatMessage& message) override;
    std::shared_ptr<Task<ChatHistory>> GetChatHistory(int32_t chatID, int32_t afterID,
                                                      int32_t maxMessages) override;

    std::string FilePath(int32_t chatID) const;

    // The file form of a history, and its reading; none for a text that is not such an array.
    static std::string ToJsonText(const ChatHistory& history);
    static std::optional<ChatHistory> FromJsonText(const std::string& text);
    // "2026-12-28T02:30:00.1234567+01:00": the local time with seven fraction digits and its offset.
    static std::string FormatTimestamp(const DateTime& time);

private:
    struct Chat {
        int32_t lastID = 0;
        int64_t stored = 0;
        ChatHistory newest;
    };
    Chat& Open(int32_t chatID);
    bool Append(int32_t chatID, Chat& chat, const ChatMessage& message);
    bool Rewrite(int32_t chatID, const ChatHistory& history);
    bool Replace(int32_t chatID, const std::string& text);

    std::map<int32_t, Chat> chats;
};

}  // namespace oudiro
