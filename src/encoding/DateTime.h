#pragma once

#include <cstdint>

namespace oudiro {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A point in time as 100-ns ticks since 0001-01-01 00:00:00, with the kind of clock it is read on.
// This is the date form of stored state and of signals.
struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc) {
        return {UnixEpochTicks + seconds * TicksPerSecond, kind};
    }
    static DateTime UtcNow();

    int64_t ToUnixSeconds() const { return (ticks - UnixEpochTicks) / TicksPerSecond; }

    // The same instant on the other clock; unspecified times are taken as they stand.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit stored form: two kind bits above 62 bits of ticks (a local time stores universal ticks).
    int64_t ToBinary() const;
    // Raises SignalReadError for a time outside the years 1 to 9999.
    static DateTime FromBinary(int64_t data);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace oudiro
