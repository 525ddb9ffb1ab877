/*
 * Converts between ISO 8601 texts and DateTime ticks, and supplies the key comparison and type
 * error that the record tables use. Parse walks the text with a Cursor, checks the ranges and
 * turns the date into ticks through DaysFromCivil; Format goes back through CivilFromDays. Both
 * helpers count days from 0001-01-01 as day 0 and must stay exact inverses, or a date would change
 * when written and read again.
 */
#include "cloud/records/RecordLayer.h"

#include <cctype>
#include <cstdio>

namespace oudiro {
namespace records_detail {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Compares byte by byte. The cast matters because tolower is undefined for a negative char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string JsonTypeName(const CloudJson& j) {
    return j.type_name();
}

void WrongType(const char* expected, const CloudJson& j) {
    throw RecordReadError(std::string("expected ") + expected + ", found " + JsonTypeName(j));
}

}  // namespace records_detail

namespace {

constexpr std::int64_t TicksPerDay = 864'000'000'000;
constexpr std::int64_t TicksPerMinute = 600'000'000;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, since it indexes the table directly.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 to the given date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Only finished years count here; the leap day of y itself comes in through DaysInMonth.
    std::int64_t yy = y - 1;
    std::int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
    return days + d - 1;
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    std::int64_t n400 = days / 146097;
    days %= 146097;
    std::int64_t n100 = days / 36524;
    // The last day of a 400-year cycle divides to a fifth century: 146096 / 36524 is 4. Capped at
    // 3, it stays 31 December of year 400 instead of spilling into year 401. The cap on n1 does
    // the same for the last day of a 4-year cycle.
    if (n100 == 4) n100 = 3;
    days -= n100 * 36524;
    std::int64_t n4 = days / 1461;
    days %= 1461;
    std::int64_t n1 = days / 365;
    if (n1 == 4) n1 = 3;
    days -= n1 * 365;
    y = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    m = 1;
    while (days >= DaysInMonth(y, m)) days -= DaysInMonth(y, m++);
    d = static_cast<int>(days) + 1;
}

// Keeps a view, not a copy, so the text must outlive the cursor.
class Cursor {
public:
    explicit Cursor(std::string_view t) : text(t) {}
    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    int Digits(std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (AtEnd() || !std::isdigit(static_cast<unsigned char>(text[pos]))) Fail();
            value = value * 10 + (text[pos++] - '0');
        }
        return value;
    }
    bool NextIsDigit() const { return !AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos])); }
    [[noreturn]] void Fail() const { throw RecordReadError("the text is not an ISO 8601 date"); }

private:
    std::string_view text;
    std::size_t pos = 0;
};

}  // namespace

DateTime RecordDate::Parse(std::string_view text) {
    Cursor c(text);
    int year = c.Digits(4);
    if (!c.Take('-')) c.Fail();
    int month = c.Digits(2);
    if (!c.Take('-')) c.Fail();
    int day = c.Digits(2);
    // The month is tested before DaysInMonth is called, which keeps its table index in range.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) c.Fail();
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    // The time is optional and defaults to midnight; seconds are optional too.
    if (c.Take('T') || c.Take(' ')) {
        hour = c.Digits(2);
        if (!c.Take(':')) c.Fail();
        minute = c.Digits(2);
        if (c.Take(':')) {
            second = c.Digits(2);
            if (c.Take('.') || c.Take(',')) {
                if (!c.NextIsDigit()) c.Fail();
                // The first digit is worth 1,000,000 ticks, so ".5" gives 5,000,000, half a
                // second. After seven digits the scale is 0 and further digits are consumed but
                // dropped, without rounding.
                std::int64_t scale = 1'000'000;
                while (c.NextIsDigit()) {
                    int digit = c.Digits(1);
                    if (scale > 0) fraction += digit * scale;
                    scale /= 10;
                }
            }
        }
        if (hour > 23 || minute > 59 || second > 59) c.Fail();
    }
    std::int64_t ticks = (DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) *
                             DateTime::TicksPerSecond +
                         fraction;
    DateTime result{ticks, DateTimeKind::Unspecified};
    if (c.Take('Z') || c.Take('z')) {
        result.kind = DateTimeKind::Utc;
    } else if (c.Peek() == '+' || c.Peek() == '-') {
        bool negative = c.Peek() == '-';
        c.Take(c.Peek());
        int oh = c.Digits(2);
        c.Take(':');
        int om = c.Digits(2);
        if (oh > 14 || om > 59) c.Fail();
        std::int64_t offset = (oh * 60 + om) * TicksPerMinute;
        // The offset is what local time is ahead of UTC, so it is taken away: 10:00+03:00 is 07:00
        // UTC.
        std::int64_t utc = negative ? ticks + offset : ticks - offset;
        // The offset can push a date near either end out of years 1 to 9999, so the range is
        // tested before the conversion to local time and again after it.
        if (utc < 0 || utc >= DaysFromCivil(10000, 1, 1) * TicksPerDay) c.Fail();
        result = DateTime{utc, DateTimeKind::Utc}.ToLocalTime();
    }
    if (!c.AtEnd()) c.Fail();
    if (result.ticks < 0 || result.ticks >= DaysFromCivil(10000, 1, 1) * TicksPerDay) c.Fail();
    return result;
}

std::string RecordDate::Format(const DateTime& value) {
    std::int64_t ticks = value.ticks < 0 ? 0 : value.ticks;
    std::int64_t days = ticks / TicksPerDay;
    std::int64_t rest = ticks % TicksPerDay;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    std::int64_t seconds = rest / DateTime::TicksPerSecond;
    std::int64_t fraction = rest % DateTime::TicksPerSecond;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    std::string out = buffer;
    // Trailing zeros go, so 5,000,000 ticks become ".5". A nonzero fraction guarantees that the
    // loop stops at a digit.
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        std::string digits = buffer;
        while (digits.back() == '0') digits.pop_back();
        out += digits;
    }
    if (value.kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (value.kind == DateTimeKind::Local) {
        // The offset is the value's distance from its own universal time, in whole minutes.
        std::int64_t offset = (value.ticks - value.ToUniversalTime().ticks) / TicksPerMinute;
        char sign = offset < 0 ? '-' : '+';
        if (offset < 0) offset = -offset;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", sign, static_cast<int>(offset / 60),
                      static_cast<int>(offset % 60));
        out += buffer;
    }
    return out;
}

}  // namespace oudiro
