#pragma once

#include <cstdint>
#include <string_view>

namespace oudiro::HashExtensions {

// The signal-id hash: two djb2-style accumulators over the UTF-16 code units of a name, taken in pairs.
// It is fixed by the wire protocol, the same on every platform and run, and usable at compile time.
class ConsistentHash {
public:
    constexpr void Add(char16_t unit) {
        if (!hasPending) {
            pending = unit;
            hasPending = true;
            return;
        }
        h1 = (h1 * 33u) ^ pending;
        h2 = (h2 * 33u) ^ unit;
        hasPending = false;
    }

    // Feeds UTF-8 text as UTF-16 units; bytes that are not valid UTF-8 count as U+FFFD.
    constexpr void AddUtf8(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
            uint32_t b0 = byte(i);
            uint32_t cp = 0xFFFD;
            size_t len = 1;
            if (b0 < 0x80) {
                cp = b0;
            } else {
                size_t need = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : 0;
                if (b0 >= 0xF5) need = 0;
                uint32_t value = need == 3 ? (b0 & 0x07) : need == 2 ? (b0 & 0x0F) : (b0 & 0x1F);
                size_t k = 1;
                for (; k <= need && i + k < text.size() && (byte(i + k) & 0xC0) == 0x80; ++k)
                    value = (value << 6) | (byte(i + k) & 0x3F);
                bool complete = need > 0 && k == need + 1;
                bool minimal = (need == 2 && value >= 0x800 && (value < 0xD800 || value > 0xDFFF)) ||
                               (need == 3 && value >= 0x10000 && value <= 0x10FFFF) || need == 1;
                if (complete && minimal) {
                    cp = value;
                    len = need + 1;
                } else {
                    len = need > 0 ? k : 1;
                }
            }
            if (cp >= 0x10000) {
                cp -= 0x10000;
                Add(static_cast<char16_t>(0xD800 + (cp >> 10)));
                Add(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                Add(static_cast<char16_t>(cp));
            }
            i += len;
        }
    }

    constexpr int32_t Result() const {
        uint32_t a = h1, b = h2;
        if (hasPending) {  // the last unit of an odd-length name feeds both accumulators
            a = (a * 33u) ^ pending;
            b = (b * 33u) ^ pending;
        }
        return static_cast<int32_t>(a + b * 1566083941u);
    }

private:
    uint32_t h1 = 5381, h2 = 5381;
    char16_t pending = 0;
    bool hasPending = false;
};

constexpr int32_t GetConsistentHashCode(std::u16string_view source) {
    ConsistentHash hash;
    for (char16_t unit : source) hash.Add(unit);
    return hash.Result();
}

// The same hash of UTF-8 text (the form our names and strings take in code).
constexpr int32_t GetConsistentHashCode(std::string_view utf8) {
    ConsistentHash hash;
    hash.AddUtf8(utf8);
    return hash.Result();
}
constexpr int32_t GetConsistentHashCode(const char* utf8) {
    return GetConsistentHashCode(std::string_view(utf8));
}

}  // namespace oudiro::HashExtensions

namespace oudiro {

// The id of the signal that stands for a method name, e.g. SignalId("PlayCard") == 0x5E87AA8E.
constexpr int32_t SignalId(std::string_view name) {
    return HashExtensions::GetConsistentHashCode(name);
}

// The id of the reply to the promise request `name`: the hash of "#" followed by the name.
constexpr int32_t PromiseReplyId(std::string_view name) {
    HashExtensions::ConsistentHash hash;
    hash.Add(u'#');
    hash.AddUtf8(name);
    return hash.Result();
}

// A signal name given as a literal; its id is computed at compile time:
//   Send("PlayCard", card);   // SignalName{"PlayCard"}.id == 0x5E87AA8E
struct SignalName {
    std::string_view name;
    int32_t id;

    consteval SignalName(const char* literal) : name(literal), id(SignalId(literal)) {}
    // A name known only at run time.
    static constexpr SignalName FromRuntime(std::string_view text) {
        return SignalName(text, SignalId(text));
    }

private:
    constexpr SignalName(std::string_view text, int32_t value) : name(text), id(value) {}
};

}  // namespace oudiro
