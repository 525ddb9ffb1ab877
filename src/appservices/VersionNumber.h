#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace oudiro {

// An application version read as an exact decimal number, so 1.10 equals 1.1 and is older than 1.9.
// Example: VersionNumber::Parse("1.27") < *VersionNumber::Parse("1.3").
class VersionNumber {
public:
    // An optional sign, digits and at most one point, with at least one digit; anything else is none.
    static std::optional<VersionNumber> Parse(std::string_view text);

    friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b);
    friend bool operator==(const VersionNumber& a, const VersionNumber& b) { return (a <=> b) == 0; }

    // The canonical decimal text ("1.1" for "01.10").
    std::string ToString() const;

private:
    bool negative = false;
    std::string whole;     // without leading zeros; empty for zero
    std::string fraction;  // without trailing zeros
};

}  // namespace oudiro
