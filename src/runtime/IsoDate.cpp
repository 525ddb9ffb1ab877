/*
 * Converts between system clock times and ISO 8601 text. Format splits a time into day, whole
 * seconds and fraction. Parse reads from left to right with one position, which Digits and Expect
 * advance or else throw, and applies the offset only at the end, once the local time is complete.
 */
#include "runtime/IsoDate.h"

#include <stdexcept>

#include "runtime/StringFormattingExtensions.h"

namespace oudiro {

namespace {
using namespace std::chrono;

// Fixed-width digits at pos; advances pos.
int Digits(std::string_view s, std::size_t& pos, int count, std::string_view whole) {
    // Checked up front, so the loop cannot read past the end of the text.
    if (pos + static_cast<std::size_t>(count) > s.size())
        throw std::invalid_argument("Not an ISO 8601 date: " + std::string(whole));
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos++];
        if (c < '0' || c > '9') throw std::invalid_argument("Not an ISO 8601 date: " + std::string(whole));
        v = v * 10 + (c - '0');
    }
    return v;
}

void Expect(std::string_view s, std::size_t& pos, char c, std::string_view whole) {
    if (pos >= s.size() || s[pos] != c)
        throw std::invalid_argument("Not an ISO 8601 date: " + std::string(whole));
    ++pos;
}
}  // namespace

std::string IsoDate::Format(TimePoint when) {
    // Rounding down keeps inDay non-negative before 1970 as well: half a second before the epoch
    // is day -1 plus 86399.5 seconds.
    const auto day = floor<days>(when);
    const year_month_day ymd{day};
    const auto inDay = when - day;
    const auto secs = floor<seconds>(inDay);
    const hh_mm_ss<seconds> hms{secs};
    // Hundreds of nanoseconds, the finest a stored date carries.
    auto ticks = duration_cast<nanoseconds>(inDay - secs).count() / 100;
    std::string fraction;
    // 0.15 seconds are 1500000 ticks, written ".1500000" and trimmed to ".15". A tick count above
    // zero has a nonzero digit, where the trimming stops.
    if (ticks > 0) {
        fraction = StringFormattingExtensions::Format(".{0:07}", ticks);
        while (fraction.back() == '0') fraction.pop_back();
    }
    return StringFormattingExtensions::Format(
        "{0:04}-{1:02}-{2:02}T{3:02}:{4:02}:{5:02}{6}Z", static_cast<int>(ymd.year()),
        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hms.hours().count(),
        hms.minutes().count(), hms.seconds().count(), fraction);
}

IsoDate::TimePoint IsoDate::Parse(std::string_view text) {
    std::size_t pos = 0;
    const int y = Digits(text, pos, 4, text);
    Expect(text, pos, '-', text);
    const int mo = Digits(text, pos, 2, text);
    Expect(text, pos, '-', text);
    const int d = Digits(text, pos, 2, text);
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Refuses days the month lacks, such as 2023-02-29.
    if (!ymd.ok()) throw std::invalid_argument("Not an ISO 8601 date: " + std::string(text));
    nanoseconds inDay{0};
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        const int h = Digits(text, pos, 2, text);
        Expect(text, pos, ':', text);
        const int mi = Digits(text, pos, 2, text);
        int s = 0;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            s = Digits(text, pos, 2, text);
        }
        if (h > 23 || mi > 59 || s > 59)
            throw std::invalid_argument("Not an ISO 8601 date: " + std::string(text));
        inDay = hours{h} + minutes{mi} + seconds{s};
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            // The nanoseconds one unit of the next digit is worth: ".25" adds 2 * 100000000 and 5
            // * 10000000. After nine digits it is 0, so further digits are read but add nothing.
            std::int64_t scale = 100000000;
            std::int64_t frac = 0;
            std::size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                if (scale > 0) frac += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) throw std::invalid_argument("Not an ISO 8601 date: " + std::string(text));
            inDay += nanoseconds{frac};
        }
    }
    minutes offset{0};
    if (pos < text.size()) {
        const char c = text[pos];
        if (c == 'Z') {
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            const int oh = Digits(text, pos, 2, text);
            if (pos < text.size() && text[pos] == ':') ++pos;
            const int om = Digits(text, pos, 2, text);
            // "+03:00" gives 180 minutes and "-0130" gives -90.
            offset = minutes{oh * 60 + om};
            if (c == '-') offset = -offset;
        }
    }
    // Catches trailing text, and also a character after the date or time that starts no known
    // part.
    if (pos != text.size()) throw std::invalid_argument("Not an ISO 8601 date: " + std::string(text));
    // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    constexpr long long ClockDays = 106750;
    const long long days = sys_days{ymd}.time_since_epoch().count();
    // Compared in whole days, before the sum below turns the date into nanoseconds, where a year
    // such as 2300 would overflow.
    if (days > ClockDays || days < -ClockDays)
        throw std::invalid_argument("ISO 8601 date out of range: " + std::string(text));
    const auto local = sys_days{ymd} + inDay;
    // Local time is ahead of universal time by the offset, hence the subtraction: 14:07+03:00
    // becomes 11:07Z.
    return time_point_cast<system_clock::duration>(local - offset);
}

}  // namespace oudiro
