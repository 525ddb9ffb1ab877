#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace oudiro {

__extension__ typedef unsigned __int128 UInt128;

// A 128-bit decimal number: a 96-bit unsigned coefficient, a sign and a
// power-of-ten scale from 0 to 28, so the value is ±coefficient / 10^scale.
// Division and addition round their exact result to the nearest value with as
// many decimal places as the coefficient and scale allow, ties to even, which
// makes near-equal Trix layout scores compare the same way on every machine.
//
//   Decimal128 third = Decimal128(1) / Decimal128(3);  // 0.3333333333333333333333333333
//
// Comparison is exact on the values (1.0 equals 1.00). Overflow throws
// std::overflow_error, division by zero std::domain_error.
class Decimal128 {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal128() = default;
    constexpr Decimal128(int64_t value)  // NOLINT: implicit like a built-in number
        : coefficient(value < 0 ? UInt128(0) - UInt128(value) : UInt128(value)),
          scale(0),
          negative(value < 0) {}

    // Builds ±coefficient / 10^scale; throws std::invalid_argument when the
    // coefficient needs more than 96 bits or the scale lies outside 0..28.
    static Decimal128 FromParts(UInt128 coefficient, int scale, bool negative);
    // Reads "-12.345" style text (no exponent); throws std::invalid_argument.
    static Decimal128 Parse(std::string_view text);

    UInt128 Coefficient() const { return coefficient; }
    int Scale() const { return scale; }
    bool IsNegative() const { return negative && coefficient != 0; }
    bool IsZero() const { return coefficient == 0; }

    // The value with its stored scale, e.g. "2.50".
    std::string ToString() const;

    friend Decimal128 operator+(const Decimal128& a, const Decimal128& b);
    friend Decimal128 operator-(const Decimal128& a, const Decimal128& b);
    friend Decimal128 operator/(const Decimal128& a, const Decimal128& b);
    Decimal128 operator-() const;

    friend std::strong_ordering operator<=>(const Decimal128& a, const Decimal128& b);
    friend bool operator==(const Decimal128& a, const Decimal128& b) { return (a <=> b) == 0; }

private:
    UInt128 coefficient = 0;
    int scale = 0;
    bool negative = false;
};

}  // namespace oudiro
