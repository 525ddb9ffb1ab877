/*
 * Keeps each chat as a JSON file plus a short tail of its newest messages in memory, loaded by
 * Open on first use. A save runs through Open, Append and Replace, and the tail and last id change
 * only once the new file is in place, so memory does not run ahead of the disk. Histories are
 * answered from the tail alone. Both public calls do their work at once and return a task that is
 * already finished. The chat map has no lock, so calls must not overlap.
 */
#include "chat/LocalChatDatabase.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cloud/CloudJson.h"
#include "engine/EngineLog.h"
#include "runtime/IsoDate.h"

namespace oudiro {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The ordered JSON type keeps the fields in the order they are set here; the plain one would sort
// them by name.
OrderedJson MessageJson(const ChatMessage& m) {
    OrderedJson j;
    j["senderUserID"] = m.senderUserID;
    j["messageText"] = m.messageText;
    j["id"] = m.id;
    j["timestamp"] = LocalChatDatabase::FormatTimestamp(m.timestamp);
    return j;
}

// One array element as the indented writer puts it: every line two spaces further in.
std::string ElementText(const ChatMessage& m) {
    // Line breaks inside a message are escaped by the dump, so the ones indented below are layout
    // and the stored text is not altered.
    std::string text = MessageJson(m).dump(2);
    std::string out = "  ";
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') out += "  ";
    }
    return out;
}

// Civil date of a day count since 1970-01-01.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 0000-03-01, so that a leap day is the last day of its year. Day 0 of 1970
    // becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306 of that year, which
    // comes out as 1970-01-01.
    z += 719468;
    // An era is 400 years, or 146097 days. Integer division rounds toward zero, so negative counts
    // are shifted first to round down: -1 belongs to era -1.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here: 0 is March and 10 is January. January and February therefore
    // belong to the next civil year, which the last line adds.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

// A file that cannot be opened gives an empty string here, where ReadWholeFile returns none.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The whole file, or none when it cannot be read to its end.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// Writes the text to the file and flushes it to the disk; false on any error (a full disk, a
// short write), with the file possibly incomplete.
bool WriteDurably(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    // A write may take fewer bytes than asked, so the loop goes on from what is done; a call
    // interrupted by a signal is repeated.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    // The data must reach the disk before Replace renames the file, or a crash could leave the new
    // name on incomplete contents.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closed even after an error, so the descriptor is not leaked; close can itself report a late
    // write error.
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace

// The limit is raised to at least HeldMessages, so 10 becomes 32 and the file is not cut shorter
// than the tail in memory. A folder that cannot be created raises no error here; the later writes
// fail instead.
LocalChatDatabase::LocalChatDatabase(std::string rootPath, int32_t maxStored)
    : ChatDataRootPath(std::move(rootPath)), maxStoredMessages(std::max<int32_t>(HeldMessages, maxStored)) {
    std::error_code ec;
    std::filesystem::create_directories(ChatDataRootPath, ec);
}

std::string LocalChatDatabase::FilePath(int32_t chatID) const {
    return (std::filesystem::path(ChatDataRootPath) / ("Chat-" + std::to_string(chatID) + ".chat")).string();
}

std::string LocalChatDatabase::FormatTimestamp(const DateTime& time) {
    const DateTime local = time.ToLocalTime();
    // The offset is the difference between the local and universal ticks: 36,000,000,000 ticks of
    // 100 ns are 60 minutes, written +01:00.
    const int64_t offsetTicks = local.ticks - local.ToUniversalTime().ticks;
    const int64_t ticksPerDay = DateTime::TicksPerSecond * 86400;
    const int64_t unixTicks = local.ticks - DateTime::UnixEpochTicks;
    int64_t days = unixTicks / ticksPerDay;
    int64_t rest = unixTicks % ticksPerDay;
    // Times before 1970 leave a negative remainder. One second before the epoch becomes day -1
    // with 86399 seconds, which is 23:59:59.
    if (rest < 0) {
        rest += ticksPerDay;
        --days;
    }
    int64_t year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    const int64_t seconds = rest / DateTime::TicksPerSecond;
    const int64_t fraction = rest % DateTime::TicksPerSecond;
    const int64_t offsetMinutes = offsetTicks / (DateTime::TicksPerSecond * 60);
    const int64_t absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", year, month, day,
                       seconds / 3600, seconds / 60 % 60, seconds % 60, fraction,
                       offsetMinutes < 0 ? '-' : '+', absMinutes / 60, absMinutes % 60);
}

std::string LocalChatDatabase::ToJsonText(const ChatHistory& history) {
    if (history.messages.empty()) return "[]";
    std::string text = "[\n";
    for (size_t i = 0; i < history.messages.size(); ++i) {
        if (i) text += ",\n";
        text += ElementText(history.messages[i]);
    }
    text += "\n]";
    return text;
}

// All or nothing: one element with a missing field, a wrong type or a bad date rejects the whole
// text. A null messageText is accepted and leaves the message text empty.
std::optional<ChatHistory> LocalChatDatabase::FromJsonText(const std::string& text) {
    auto body = BoundedJson::TryParse<nlohmann::json>(text, CloudJsonUtility::MaxDepth);
    if (!body.is_array()) return std::nullopt;
    ChatHistory history;
    for (const auto& e : body) {
        if (!e.is_object()) return std::nullopt;
        ChatMessage m;
        auto sender = e.find("senderUserID");
        auto messageText = e.find("messageText");
        auto id = e.find("id");
        auto stamp = e.find("timestamp");
        if (sender == e.end() || !sender->is_number_integer() || messageText == e.end() ||
            !(messageText->is_string() || messageText->is_null()) || id == e.end() ||
            !id->is_number_integer() || stamp == e.end() || !stamp->is_string())
            return std::nullopt;
        // Read as 64 bits and checked before narrowing, so an id of 2147483648 is refused instead
        // of turning negative.
        const int64_t senderValue = sender->get<int64_t>(), idValue = id->get<int64_t>();
        if (senderValue < INT32_MIN || senderValue > INT32_MAX || idValue < 0 || idValue > INT32_MAX)
            return std::nullopt;
        m.senderUserID = static_cast<int32_t>(senderValue);
        m.id = static_cast<int32_t>(idValue);
        if (messageText->is_string()) m.messageText = messageText->get<std::string>();
        try {
            auto when = IsoDate::Parse(stamp->get<std::string>());
            const int64_t ticks100ns =
                std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
                    when.time_since_epoch())
                    .count();
            m.timestamp = DateTime{DateTime::UnixEpochTicks + ticks100ns, DateTimeKind::Utc}.ToLocalTime();
        } catch (const std::exception&) {
            return std::nullopt;
        }
        history.messages.push_back(std::move(m));
    }
    return history;
}

// The returned reference stays valid while other chats are opened, since a std::map does not move
// its elements.
LocalChatDatabase::Chat& LocalChatDatabase::Open(int32_t chatID) {
    auto it = chats.find(chatID);
    if (it != chats.end()) return it->second;
    Chat& chat = chats[chatID];
    const std::string path = FilePath(chatID);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        auto read = FromJsonText(ReadFile(path));
        if (read) {
            // The highest id counts, not the number of messages: a file cut back to ids 501 to
            // 1500 holds 1000 messages, and the next id is 1501.
            for (const ChatMessage& m : read->messages) chat.lastID = std::max(chat.lastID, m.id);
            // Counted before the tail is trimmed, because Append compares the number in the file
            // with maxStoredMessages.
            chat.stored = static_cast<int64_t>(read->messages.size());
            chat.newest = std::move(*read);
            chat.newest.TrimExcessMessages(HeldMessages);
            return chat;
        }
        // Kept aside rather than overwritten: nothing stored is lost to a file we cannot read.
        const std::string aside = path + ".unreadable";
        std::filesystem::rename(path, aside, ec);
        EngineLog::Error("The chat store " + path + " could not be read; it was moved to " + aside + ".");
    }
    // Reached when there was no readable file: the history is empty, so an empty array is written
    // and ids start from 1.
    Rewrite(chatID, chat.newest);
    return chat;
}

bool LocalChatDatabase::Rewrite(int32_t chatID, const ChatHistory& history) {
    return Replace(chatID, ToJsonText(history));
}

bool LocalChatDatabase::Replace(int32_t chatID, const std::string& text) {
    // A new file renamed over the old one: a failed write leaves the stored history as it was.
    const std::string path = FilePath(chatID);
    // Placed beside the target, since a rename works only within one file system.
    const std::string temporary = path + ".tmp";
    std::error_code ec;
    if (!WriteDurably(temporary, text)) {
        std::filesystem::remove(temporary, ec);
        EngineLog::Error("The chat store " + path + " could not be written.");
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        EngineLog::Error("The chat store " + path + " could not be written.");
        return false;
    }
    return true;
}

bool LocalChatDatabase::Append(int32_t chatID, Chat& chat, const ChatMessage& message) {
    const std::string path = FilePath(chatID);
    // With a limit of 1000, the 1000th message is still added at the end; the 1001st makes this
    // true and drops the oldest.
    const bool cutBack = chat.stored + 1 > static_cast<int64_t>(maxStoredMessages);
    std::error_code ec;
    std::optional<std::string> current =
        std::filesystem::exists(path, ec) ? ReadWholeFile(path) : std::optional<std::string>("[]");
    if (!current) {
        EngineLog::Error("The chat store " + path + " could not be read; the message was not stored.");
        return false;
    }
    std::string text;
    int64_t stored = 0;
    // The size test keeps out an array without elements, where the leading comma would make
    // invalid JSON.
    if (!cutBack && current->size() > 3 && current->front() == '[' && current->ends_with("\n]")) {
        // The usual case: the file as this store wrote it, with one element more.
        text = current->substr(0, current->size() - 2) + ",\n" + ElementText(message) + "\n]";
        stored = chat.stored + 1;
    } else {
        // The first message, a cut back to the newest, or a file changed behind the store's back.
        auto all = FromJsonText(*current);
        if (!all) {
            EngineLog::Error("The chat store " + path + " could not be read; the message was not stored.");
            return false;
        }
        all->messages.push_back(message);
        if (cutBack) all->TrimExcessMessages(maxStoredMessages);
        text = ToJsonText(*all);
        // Taken from what was really read, so the count is right again after a change made outside
        // the store.
        stored = static_cast<int64_t>(all->messages.size());
    }
    if (!Replace(chatID, text)) return false;
    chat.stored = stored;
    return true;
}

std::shared_ptr<Task<bool>> LocalChatDatabase::SaveChatMessage(int32_t chatID, ChatMessage& message) {
    Chat& chat = Open(chatID);
    // The id is set before Append because it is written into the file. On failure lastID stays
    // put: after id 7, a failed save leaves 8 for the next message.
    message.id = chat.lastID + 1;
    auto task = Task<bool>::Create();
    if (!Append(chatID, chat, message)) {
        message.id = 0;
        task->FinishWithFail("The chat message could not be stored.");
        return task;
    }
    chat.lastID = message.id;
    chat.newest.messages.push_back(message);
    chat.newest.TrimExcessMessages(HeldMessages);
    task->FinishWithSuccess(true);
    return task;
}

std::shared_ptr<Task<ChatHistory>> LocalChatDatabase::GetChatHistory(int32_t chatID, int32_t afterID,
                                                                     int32_t maxMessages) {
    Chat& chat = Open(chatID);
    ChatHistory answer;
    // With lastID 100 the tail can hold 69 to 100: afterID 98 gives 99 and 100, afterID 100 gives
    // nothing, and afterID 10 gives just the held 32. An id of 200 is unknown and gives the newest
    // messages.
    const bool known = afterID >= 0 && afterID <= chat.lastID;
    for (const ChatMessage& m : chat.newest.messages)
        if (!known || m.id > afterID) answer.messages.push_back(m);
    answer.TrimExcessMessages(std::min(maxMessages, HeldMessages));
    auto task = Task<ChatHistory>::Create();
    task->FinishWithSuccess(std::move(answer));
    return task;
}

}  // namespace oudiro
