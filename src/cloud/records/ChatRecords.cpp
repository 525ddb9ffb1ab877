/*
 * Turns chat messages into their signal form and back, and keeps one chat's history in a client
 * file. Save encodes the count followed by the messages and replaces the file; Load reads all its
 * bytes and hands them to Decode, which gives nothing when the data cannot be read. The bytes
 * carry no field names, so each Deserialize must read in exactly the order its Serialize writes,
 * and a changed order makes stored histories unreadable.
 */
#include "cloud/records/ChatRecords.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "encoding/HashExtensions.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/EngineLog.h"
#include "runtime/Paths.h"

namespace oudiro {

int32_t ChatMessage::GetHashCode() const {
    // Multiplies as unsigned because a signed overflow would be undefined, while an unsigned one
    // wraps.
    auto times397 = [](int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) * 397u); };
    const int32_t textHash = messageText.empty() ? 0 : HashExtensions::GetConsistentHashCode(messageText);
    const int64_t binary = timestamp.ToBinary();
    // Folds the 64-bit time into 32 bits by combining its halves: a high half of 1 and a low half
    // of 3 give 2. The id is left out, so a message hashes the same before and after it is stored.
    const int32_t timeHash = static_cast<int32_t>(binary) ^ static_cast<int32_t>(binary >> 32);
    return times397(times397(senderUserID) ^ textHash) ^ timeHash;
}

void ChatMessage::Serialize(ISignalWriter& writer) const {
    writer.Write(id);
    writer.Write(senderUserID);
    writer.Write(std::string_view(messageText));
    writer.Write(timestamp);
}

void ChatMessage::Deserialize(ISignalReader& reader) {
    id = reader.ReadInt32();
    senderUserID = reader.ReadInt32();
    messageText = reader.ReadString();
    timestamp = reader.ReadDateTime();
}

void ChatHistory::TrimExcessMessages(int32_t maxMessages) {
    if (maxMessages < 0) maxMessages = 0;
    // Keeps the iterator below from reaching before the start of the list. With 40 messages and a
    // limit of 32, the first 8 are erased.
    if (messages.size() <= static_cast<size_t>(maxMessages)) return;
    messages.erase(messages.begin(), messages.end() - maxMessages);
}

void ChatHistory::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<int32_t>(messages.size()));
    for (const ChatMessage& m : messages) m.Serialize(writer);
}

void ChatHistory::Deserialize(ISignalReader& reader) {
    const int32_t count = reader.ReadInt32();
    // Checked before the loop so that a damaged count cannot drive it. With 100 bytes left and 20
    // as the least size, a count of 5 passes and 6 is refused.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / ChatMessage::MinEncodedSize)
        throw SignalReadError("Invalid chat history count " + std::to_string(count));
    for (int32_t i = 0; i < count; ++i) {
        ChatMessage m;
        m.Deserialize(reader);
        messages.push_back(std::move(m));
    }
}

std::vector<uint8_t> ChatHistory::Encode() const {
    SignalWriter writer;
    Serialize(writer);
    return writer.Buffer();
}

std::optional<ChatHistory> ChatHistory::Decode(std::span<const uint8_t> bytes) {
    try {
        SignalReader reader(bytes);
        ChatHistory history;
        history.Deserialize(reader);
        return history;
    } catch (const SignalReadError&) {
        return std::nullopt;
    }
}

std::string ChatHistory::FilePath(int32_t chatID) {
    return (std::filesystem::path(Paths::GetFilePath(FolderName)) /
            ("Chat-" + std::to_string(chatID) + ".chat"))
        .string();
}

std::optional<ChatHistory> ChatHistory::Load(int32_t chatID) {
    const std::string path = FilePath(chatID);
    std::error_code ec;
    // The error code overload does not throw; a path that cannot be examined counts as a missing
    // file.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto history = Decode(bytes);
    if (!history) EngineLog::Error("The stored chat history " + path + " could not be read; it is ignored.");
    return history;
}

bool ChatHistory::Save(int32_t chatID) const {
    std::error_code ec;
    // The error is not looked at here, because a missing folder shows up when the file is written.
    std::filesystem::create_directories(Paths::GetFilePath(FolderName), ec);
    const std::string path = FilePath(chatID);
    const std::vector<uint8_t> bytes = Encode();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failed last write is seen by the check that
    // follows.
    out.close();
    if (!out) {
        EngineLog::Error("The chat history " + path + " could not be written.");
        return false;
    }
    return true;
}

}  // namespace oudiro
