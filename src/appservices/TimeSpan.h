#pragma once

#include <chrono>
#include <cstdint>

#include "encoding/DateTime.h"

namespace oudiro {

// A length of time in the 100-ns ticks of DateTime.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

inline DateTime AddTime(DateTime time, TimeSpan span) {
    return {time.ticks + span.count(), time.kind};
}

// later − earlier. Two times on different clocks are compared as instants (an unmarked time counts as
// universal), so a local and a universal reading of the same moment are zero apart.
inline TimeSpan TimeBetween(DateTime later, DateTime earlier) {
    if (later.kind != earlier.kind) {
        later = later.ToUniversalTime();
        earlier = earlier.ToUniversalTime();
    }
    return TimeSpan(later.ticks - earlier.ticks);
}

}  // namespace oudiro
