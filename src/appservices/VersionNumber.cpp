/*
 * Parses, orders and prints decimal numbers kept as digit strings, so no precision is lost and
 * length is not limited by a numeric type. Parse reduces each number to one form, without outer
 * zeros or a negative zero. The comparison and ToString rely on that form.
 */
#include "appservices/VersionNumber.h"

#include <algorithm>

namespace oudiro {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// With leading zeros gone, the longer whole part is the larger: "10" beats "9" by length. At equal
// length, text order is numeric order.
std::strong_ordering CompareMagnitude(const std::string& wholeA, const std::string& fractionA,
                                      const std::string& wholeB, const std::string& fractionB) {
    if (wholeA.size() != wholeB.size()) return wholeA.size() <=> wholeB.size();
    if (int c = wholeA.compare(wholeB); c != 0) return c <=> 0;
    // Fractions compare digit by digit; a missing digit counts as zero.
    size_t n = std::max(fractionA.size(), fractionB.size());
    for (size_t i = 0; i < n; ++i) {
        // For 1.27 against 1.3, the first digits 2 and 3 already decide that 1.27 is older.
        char a = i < fractionA.size() ? fractionA[i] : '0';
        char b = i < fractionB.size() ? fractionB[i] : '0';
        if (a != b) return a <=> b;
    }
    return std::strong_ordering::equal;
}

}  // namespace

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
    VersionNumber v;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        v.negative = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (inFraction) return std::nullopt;
            inFraction = true;
        } else if (IsDigit(c)) {
            anyDigit = true;
            (inFraction ? v.fraction : v.whole).push_back(c);
        } else {
            return std::nullopt;
        }
    }
    // Refuses "", "-" and ".", while "5." and ".5" pass.
    if (!anyDigit) return std::nullopt;
    // For all zeros the search gives npos, which min cuts to the size, so "00" becomes empty.
    v.whole.erase(0, std::min(v.whole.find_first_not_of('0'), v.whole.size()));
    // For all zeros npos + 1 wraps to 0, and the whole fraction is erased.
    v.fraction.erase(v.fraction.find_last_not_of('0') + 1);
    if (v.whole.empty() && v.fraction.empty()) v.negative = false;  // -0 is 0
    return v;
}

std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
    if (a.negative != b.negative)
        return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
    auto magnitude = CompareMagnitude(a.whole, a.fraction, b.whole, b.fraction);
    // Between negatives the larger magnitude is the lesser number, so the result is reversed: -2
    // comes before -1.
    return a.negative ? 0 <=> magnitude : magnitude;
}

std::string VersionNumber::ToString() const {
    std::string s = negative ? "-" : "";
    s += whole.empty() ? "0" : whole;
    if (!fraction.empty()) s += "." + fraction;
    return s;
}

}  // namespace oudiro
