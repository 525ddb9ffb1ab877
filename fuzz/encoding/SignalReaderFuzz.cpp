// Reads arbitrary bytes the way a signal receiver or a stored file does. Each step takes one byte
// of the input as the kind of the next read, so the input drives both the values and their order.
// Reading past the end must raise SignalReadError and nothing else; bundles and well-formed strings
// that read back must write out to the very bytes they came from.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/CardBundle.h"
#include "encoding/SignalExtensions.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"

namespace {

using namespace oudiro;

struct Record {
    int16_t id = 0;
    std::string text;
    CardBundle cards;

    void Serialize(ISignalWriter& w) const {
        w.Write(id);
        w.Write(text);
        cards.Serialize(w);
    }
    void Deserialize(ISignalReader& r) {
        id = r.ReadInt16();
        text = r.ReadString();
        cards.Deserialize(r);
    }
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The bytes a reader consumed between two positions.
std::span<const uint8_t> Consumed(std::span<const uint8_t> data, size_t from, size_t to) {
    return data.subspan(from, to - from);
}

bool SameBytes(const SignalWriter& w, std::span<const uint8_t> expected) {
    auto written = w.Written();
    return written.size() == expected.size() && std::equal(written.begin(), written.end(), expected.begin());
}

void Step(SignalReader& r, std::span<const uint8_t> data, uint8_t kind) {
    size_t start = r.Position();
    switch (kind % 20) {
        case 0:
            (void)r.ReadBoolean();
            break;
        case 1:
            (void)r.ReadByte();
            break;
        case 2:
            (void)r.ReadFloat();
            break;
        case 3:
            (void)r.ReadInt16();
            break;
        case 4:
            (void)r.ReadInt32();
            break;
        case 5:
            (void)r.ReadInt64();
            break;
        case 6:
            (void)r.ReadUInt16();
            break;
        case 7: {
            std::string s = r.ReadString();
            if (!s.empty()) {
                SignalWriter w;
                w.Write(s);
                // Ill-formed UTF-8 reads as U+FFFD, so only clean text writes back byte for byte;
                // whatever was read must itself read back unchanged.
                if (s.find("\xEF\xBF\xBD") == std::string::npos)
                    Require(SameBytes(w, Consumed(data, start, r.Position())));
                auto written = w.Written();
                SignalReader again(std::vector<uint8_t>(written.begin(), written.end()));
                Require(again.ReadString() == s);
            }
            break;
        }
        case 8:
            (void)r.ReadDateTime();
            break;
        case 9:
            (void)SignalExtensions::ReadArray<int32_t>(r);
            break;
        case 10:
            (void)SignalExtensions::ReadArray<std::string>(r);
            break;
        case 11:
            (void)SignalExtensions::ReadArray<bool>(r);
            break;
        case 12:
            (void)SignalExtensions::ReadArray<DateTime>(r);
            break;
        case 13:
            (void)SignalExtensions::ReadArray<float>(r);
            break;
        case 14:
            (void)SignalExtensions::ReadObjectArray<Record>(r);
            break;
        case 15:
            (void)SignalExtensions::ReadObject<Record>(r);
            break;
        case 16: {
            CardBundle bundle;
            bundle.Deserialize(r);
            SignalWriter w;
            bundle.Serialize(w);
            Require(SameBytes(w, Consumed(data, start, r.Position())));
            for (const Card& c : bundle) {
                Require(!c.ToString().empty());
                (void)c.ToSuitSymbol();
            }
            break;
        }
        case 17:
            (void)SignalExtensions::ReadArray<Card>(r);
            break;
        case 18:
            (void)SignalExtensions::ReadScopeChannel(r);
            break;
        default:
            (void)SignalExtensions::ReadPromiseID(r);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::span<const uint8_t> data(bytes, size);
    SignalReader r(data);
    try {
        while (r.Remaining() > 0) Step(r, data, r.ReadByte());
    } catch (const SignalReadError&) {
        // The expected end of a short or malformed input.
    }
    return 0;
}
