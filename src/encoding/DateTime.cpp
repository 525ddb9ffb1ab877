#include "encoding/DateTime.h"

#include <chrono>
#include <ctime>
#include <string>

#include "encoding/SignalReadError.h"

namespace oudiro {
namespace {

constexpr int64_t TicksMask = (int64_t{1} << 62) - 1;
// Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
constexpr int64_t TicksPerDay = 864'000'000'000;

DateTime InRange(DateTime time) {
    if (time.ticks < 0 || time.ticks > MaxTicks)
        throw SignalReadError("date: ticks " + std::to_string(time.ticks) + " lie outside years 1 to 9999");
    return time;
}

// Offset of local time from universal time at a universal instant, in ticks.
int64_t LocalOffsetTicksAtUtc(int64_t utcTicks) {
    std::time_t t =
        static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t hundredNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return {UnixEpochTicks + hundredNs, DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind != DateTimeKind::Local)
        return {ticks, kind == DateTimeKind::Unspecified ? DateTimeKind::Utc : kind};
    // The offset is looked up at the approximate instant, then corrected once for a DST edge.
    int64_t guess = ticks - LocalOffsetTicksAtUtc(ticks);
    return {ticks - LocalOffsetTicksAtUtc(guess), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return {ticks + LocalOffsetTicksAtUtc(ticks), DateTimeKind::Local};
}

int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        int64_t utc = ToUniversalTime().ticks;
        if (utc < 0) utc += int64_t{1} << 62;
        return static_cast<int64_t>(uint64_t{2} << 62 | (static_cast<uint64_t>(utc) & TicksMask));
    }
    return static_cast<int64_t>(static_cast<uint64_t>(kind) << 62 |
                                (static_cast<uint64_t>(ticks) & TicksMask));
}

DateTime DateTime::FromBinary(int64_t data) {
    auto bits = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(bits & TicksMask);
    switch (bits >> 62) {
        case 1:
            return InRange({ticks, DateTimeKind::Utc});
        case 2:
        case 3:
            // A local time just after year 1 may have stored a negative universal time, wrapped by 2^62;
            // no offset reaches a day, so only the last day below 2^62 stands for one.
            if (ticks > (int64_t{1} << 62) - TicksPerDay) ticks -= int64_t{1} << 62;
            return InRange(DateTime{ticks, DateTimeKind::Utc}.ToLocalTime());
        default:
            return InRange({ticks, DateTimeKind::Unspecified});
    }
}

}  // namespace oudiro
