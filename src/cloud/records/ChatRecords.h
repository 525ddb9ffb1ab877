#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cloud/records/ClubhallRecords.h"
#include "encoding/DateTime.h"
#include "encoding/ISerializable.h"

namespace oudiro {

// One Clubhall chat text as the server stamped it. Its signal form is also its form in the
// client's history file. Equality is identity; the hash covers the content fields.
class ChatMessage : public ISerializable {
public:
    // Given by the chat server's store, one counter per chat; 0 for a message not stored yet.
    int32_t id = 0;
    int32_t senderUserID = 0;
    std::string messageText;
    DateTime timestamp;

    ChatObjectType chatObjectType() const { return ChatObjectType::ChatMessage; }
    int32_t GetHashCode() const;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;

    // The least bytes one message takes in its signal form (empty text).
    static constexpr size_t MinEncodedSize = 4 + 4 + 4 + 8;
};

// The messages of one chat, oldest first. The client keeps the newest of its Clubhall's chat in
// "ChatHistory/Chat-{id}.chat" (the signal form in a 64 x 2^k byte buffer, zeros after it).
//
//   auto history = ChatHistory::Load(clubhallID).value_or(ChatHistory{});
//   history.messages.push_back(message);
//   history.TrimExcessMessages(32);
//   history.Save(clubhallID);
class ChatHistory : public ISerializable {
public:
    std::vector<ChatMessage> messages;

    // Drops the oldest messages beyond maxMessages in one step.
    void TrimExcessMessages(int32_t maxMessages);

    void Serialize(ISignalWriter& writer) const override;
    // Appends the counted messages; a count larger than the bytes left can hold is a SignalReadError.
    void Deserialize(ISignalReader& reader) override;

    // The client file: none when it does not exist, and none (with an error line) when it cannot be
    // decoded completely, so that the channel starts empty instead of failing.
    static std::optional<ChatHistory> Load(int32_t chatID);
    // Creates the folder when missing and replaces the file. False (with an error line) when the
    // file cannot be written.
    bool Save(int32_t chatID) const;
    static std::string FilePath(int32_t chatID);

    // The file's bytes: the whole writer buffer. Decode reads the counted messages and ignores the rest.
    std::vector<uint8_t> Encode() const;
    static std::optional<ChatHistory> Decode(std::span<const uint8_t> bytes);

    static constexpr const char* FolderName = "ChatHistory";
};

}  // namespace oudiro
