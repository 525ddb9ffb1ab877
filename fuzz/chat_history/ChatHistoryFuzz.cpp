// The two chat history readers as they meet a file: the client's binary cache and the server's JSON
// store. Any bytes either read or are refused, never past the end; what reads writes back to a form
// that reads to the same messages.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "chat/LocalChatDatabase.h"
#include "cloud/records/ChatRecords.h"

namespace {

bool Same(const oudiro::ChatHistory& a, const oudiro::ChatHistory& b, bool compareTimes) {
    if (a.messages.size() != b.messages.size()) return false;
    for (size_t i = 0; i < a.messages.size(); ++i) {
        const auto &x = a.messages[i], &y = b.messages[i];
        if (x.id != y.id || x.senderUserID != y.senderUserID || x.messageText != y.messageText) return false;
        if (compareTimes && !(x.timestamp == y.timestamp)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    if (auto binary = ChatHistory::Decode(std::span<const uint8_t>(data, size))) {
        auto bytes = binary->Encode();
        if (bytes.size() % 64 != 0) std::abort();
        auto again = ChatHistory::Decode(bytes);
        if (!again || !Same(*binary, *again, true)) std::abort();
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto json = LocalChatDatabase::FromJsonText(text)) {
        auto again = LocalChatDatabase::FromJsonText(LocalChatDatabase::ToJsonText(*json));
        if (!again || !Same(*json, *again, false)) std::abort();
    }
    return 0;
}
