// Reads arbitrary bytes as the Trix records that arrive from the network and from files: a seat's
// declarations, a score sheet, the options and a seat's rewards. The first byte picks the record.
// A bad record may only raise SignalReadError; one that reads must hold only valid seats and
// declarations, and must write out and read back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "trix/rules/DeclareParamsData.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "trix/rules/TrixPlayerScores.h"

namespace {

using namespace oudiro;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<uint8_t> Write(const ISerializable& record) {
    SignalWriter w;
    record.Serialize(w);
    auto span = w.Written();
    return {span.begin(), span.end()};
}

template <class T>
void RoundTrip(const T& record) {
    std::vector<uint8_t> first = Write(record);
    T again;
    SignalReader r(first);
    again.Deserialize(r);
    Require(r.Remaining() == 0);
    Require(Write(again) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SignalReader reader(std::vector<uint8_t>(data + 1, data + size));
    try {
        switch (data[0] % 4) {
            case 0: {
                DeclareParamsData d;
                d.Deserialize(reader);
                Require(d.declarerSeat >= 0 && d.declarerSeat < DeclareParamsData::MaxSeats);
                Require(!d.declareTypes.empty() && d.declareTypes.size() == d.declareSeatTargets.size());
                for (size_t i = 0; i < d.declareTypes.size(); ++i) {
                    Require(static_cast<uint8_t>(d.declareTypes[i]) <= MaxDeclaresValue);
                    Require(d.declareSeatTargets[i] >= -1 &&
                            d.declareSeatTargets[i] < DeclareParamsData::MaxSeats);
                }
                RoundTrip(d);
                break;
            }
            case 1: {
                TrixPlayerScores s;
                s.Deserialize(reader);
                Require(s.scores.size() == s.scoreDetails.size());
                RoundTrip(s);
                break;
            }
            case 2: {
                TrixOptions o;
                o.Deserialize(reader);
                RoundTrip(o);
                break;
            }
            default: {
                TrixPlayerRewards p;
                p.Deserialize(reader);
                RoundTrip(p);
                break;
            }
        }
    } catch (const SignalReadError&) {
    }
    return 0;
}
