/*
 * Computes with decimal numbers exactly and rounds only the finished result. Addition, division
 * and comparison scale their operands by powers of ten, in 128-bit integers when the scaled values
 * fit and in the six-limb BigUInt otherwise; both paths have to agree. Sums and quotients go
 * through FitTo96, which drops digits until the coefficient fits 96 bits, and then through
 * FromParts, which checks the ranges and clears the sign of zero. Parse and ToString keep trailing
 * zeros, as these are part of the scale.
 */
#include "ai_legacy/Decimal128.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace oudiro {

namespace {

constexpr UInt128 Limit96 = UInt128(1) << 96;
constexpr UInt128 Max128 = ~UInt128(0);

// 10^0 .. 10^38, every power of ten below 2^128.
constexpr std::array<UInt128, 39> Pow10 = [] {
    std::array<UInt128, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// The largest coefficient that 10^e can scale within 128 bits.
constexpr std::array<UInt128, 39> MaxScalable = [] {
    std::array<UInt128, 39> m{};
    // Rounding down makes the later test exact: c * 10^e fits precisely when c is at most this
    // entry. For e = 38 the entry is 3, since 2^128 is about 3.4 * 10^38.
    for (size_t i = 0; i < m.size(); ++i) m[i] = Max128 / Pow10[i];
    return m;
}();

// c * 10^e when it stays below 2^128.
bool ScaledFits(UInt128 c, int e, UInt128& out) {
    // The table bound is tested before the index is used. `e` must not be negative; the callers
    // see to that, since alignment subtracts from the larger scale and division uses at least 28 -
    // 28.
    if (e >= int(Pow10.size()) || c > MaxScalable[size_t(e)]) return false;
    out = c * Pow10[size_t(e)];
    return true;
}

// A fixed-width unsigned integer wide enough for a 96-bit coefficient times
// 10^56, the largest intermediate a division or an aligned addition needs.
struct BigUInt {
    // 96 bits times 10^56 needs 283 bits, which 6 limbs of 64 hold with room to spare. Limb 0 is
    // the least significant.
    static constexpr int Limbs = 6;
    std::array<uint64_t, Limbs> limb{};

    static BigUInt From(UInt128 v) {
        BigUInt b;
        b.limb[0] = uint64_t(v);
        b.limb[1] = uint64_t(v >> 64);
        return b;
    }

    bool FitsU128() const {
        for (int i = 2; i < Limbs; ++i)
            if (limb[i] != 0) return false;
        return true;
    }
    // Drops the higher limbs, so it gives the value only when FitsU128 holds.
    UInt128 ToU128() const { return (UInt128(limb[1]) << 64) | limb[0]; }
    bool Below96() const { return FitsU128() && ToU128() < Limit96; }
    bool IsOdd() const { return (limb[0] & 1) != 0; }

    void MulSmall(uint64_t m) {
        UInt128 carry = 0;
        for (auto& l : limb) {
            // The largest limb product plus a carry below 2^64 still fits 128 bits, so no step
            // loses a bit; a carry out of the last limb is an overflow.
            UInt128 p = UInt128(l) * m + carry;
            l = uint64_t(p);
            carry = p >> 64;
        }
        if (carry != 0) throw std::overflow_error("Decimal128 intermediate overflow");
    }

    void MulPow10(int e) {
        while (e > 0) {
            // 10^19 is the largest power of ten in 64 bits, so up to 19 places go into one
            // multiplication: 56 places take steps of 19, 19 and 18.
            int step = std::min(e, 19);
            uint64_t m = 1;
            for (int i = 0; i < step; ++i) m *= 10;
            MulSmall(m);
            e -= step;
        }
    }

    // Divides in place and answers the remainder.
    uint64_t DivSmall(uint64_t d) {
        if (FitsU128()) {
            const UInt128 v = ToU128();
            const UInt128 q = v / d;
            limb[0] = uint64_t(q);
            limb[1] = uint64_t(q >> 64);
            return uint64_t(v - q * d);
        }
        // Goes from the top limb down. As `rem` is below `d`, each partial quotient is below 2^64
        // and the cast keeps all of it.
        UInt128 rem = 0;
        for (int i = Limbs - 1; i >= 0; --i) {
            UInt128 cur = (rem << 64) | limb[i];
            limb[i] = uint64_t(cur / d);
            rem = cur % d;
        }
        return uint64_t(rem);
    }

    void Increment() {
        for (auto& l : limb)
            if (++l != 0) return;
        throw std::overflow_error("Decimal128 intermediate overflow");
    }

    friend int Compare(const BigUInt& a, const BigUInt& b) {
        for (int i = Limbs - 1; i >= 0; --i) {
            if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
        }
        return 0;
    }

    friend BigUInt Add(const BigUInt& a, const BigUInt& b) {
        BigUInt r;
        uint64_t carry = 0;
        for (int i = 0; i < Limbs; ++i) {
            UInt128 s = UInt128(a.limb[i]) + b.limb[i] + carry;
            r.limb[i] = uint64_t(s);
            carry = uint64_t(s >> 64);
        }
        if (carry != 0) throw std::overflow_error("Decimal128 intermediate overflow");
        return r;
    }

    // a - b for a >= b.
    friend BigUInt Sub(const BigUInt& a, const BigUInt& b) {
        BigUInt r;
        uint64_t borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            uint64_t x = a.limb[i], y = b.limb[i];
            uint64_t d = x - y - borrow;
            // The unsigned difference wraps to the right limb, and the borrow tells the next limb
            // to pay for it. For 2^64 - 1, limb 0 becomes all ones with a borrow, and limb 1
            // becomes 1 - 0 - 1 = 0.
            borrow = (x < y || (x == y && borrow)) ? 1 : 0;
            r.limb[i] = d;
        }
        return r;
    }

    int BitLength() const {
        for (int i = Limbs - 1; i >= 0; --i)
            if (limb[i] != 0) return i * 64 + 64 - __builtin_clzll(limb[i]);
        return 0;
    }
};

// Rounds `value` (at `scale` places, with an already dropped fraction that is
// below, at or above one half as `cmpHalf` is -1, 0 or 1, and non-zero when
// `dropped`) to the largest scale whose coefficient fits 96 bits, ties to even.
struct Rounded {
    UInt128 coefficient;
    int scale;
    // False once any non-zero digit was lost, before or during the fitting.
    bool exact;
};

Rounded FitTo96(BigUInt value, int scale, int cmpHalf, bool dropped) {
    for (;;) {
        bool up = cmpHalf > 0 || (cmpHalf == 0 && value.IsOdd());
        if (value.Below96()) {
            UInt128 c = value.ToU128() + (up ? 1 : 0);
            // Rounding up can itself reach 2^96. The loop then drops one more digit from the
            // unrounded value, so no result is rounded twice.
            if (c < Limit96) return {c, scale, !dropped};
        }
        // With no decimal places left to drop, the whole part itself is too large.
        if (scale == 0) throw std::overflow_error("Decimal128 overflow");
        uint64_t digit = value.DivSmall(10);
        // A dropped 5 is an exact half only if everything dropped before it was zero; after an
        // earlier non-zero digit it counts as above half. `dropped` must therefore be updated
        // after this line.
        cmpHalf = digit > 5 ? 1 : digit < 5 ? -1 : (dropped ? 1 : 0);
        dropped = dropped || digit != 0;
        --scale;
    }
}

BigUInt Aligned(UInt128 coefficient, int by) {
    BigUInt b = BigUInt::From(coefficient);
    b.MulPow10(by);
    return b;
}

// Drops trailing zeros while the scale lasts, many at a time (an exact quotient such as 1.5
// arrives with 27 of them).
UInt128 StripZeros(UInt128 c, int& scale) {
    if (c == 0) return c;
    for (int k : {16, 8, 4, 2, 1}) {
        // For 1.5, which arrives as 15 * 10^27 at scale 28, the steps 16, 8, 2 and 1 succeed and
        // leave 15 at scale 1.
        while (scale >= k) {
            const UInt128 q = c / Pow10[size_t(k)];
            if (q * Pow10[size_t(k)] != c) break;
            c = q;
            scale -= k;
        }
    }
    return c;
}

}  // namespace

Decimal128 Decimal128::FromParts(UInt128 coefficient, int scale, bool negative) {
    if (coefficient >= Limit96) throw std::invalid_argument("Decimal128 coefficient exceeds 96 bits");
    if (scale < 0 || scale > MaxScale) throw std::invalid_argument("Decimal128 scale outside 0..28");
    Decimal128 d;
    d.coefficient = coefficient;
    d.scale = scale;
    // Zero is stored without a sign.
    d.negative = negative && coefficient != 0;
    return d;
}

Decimal128 Decimal128::Parse(std::string_view text) {
    size_t i = 0;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    UInt128 c = 0;
    int scale = 0;
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '.' && !point) {
            point = true;
            continue;
        }
        if (ch < '0' || ch > '9') throw std::invalid_argument("Decimal128: not a number");
        c = c * 10 + unsigned(ch - '0');
        // Checked at each digit, which also keeps the next `c * 10` far from wrapping. "1.50" ends
        // as coefficient 150 at scale 2.
        if (c >= Limit96) throw std::invalid_argument("Decimal128 coefficient exceeds 96 bits");
        digits = true;
        if (point) ++scale;
    }
    // Refuses an empty text, a lone sign and a lone point, while ".5" and "5." pass. More than 28
    // places are refused by FromParts.
    if (!digits) throw std::invalid_argument("Decimal128: not a number");
    return FromParts(c, scale, neg);
}

std::string Decimal128::ToString() const {
    std::string digits;
    UInt128 c = coefficient;
    // Runs at least once, so zero yields a digit. The padding then leaves one digit before the
    // point: coefficient 5 at scale 2 becomes "500", reversed "005", and prints as "0.05".
    do {
        digits.push_back(char('0' + int(c % 10)));
        c /= 10;
    } while (c != 0);
    while (int(digits.size()) <= scale) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) digits.insert(digits.end() - scale, '.');
    return IsNegative() ? "-" + digits : digits;
}

Decimal128 Decimal128::operator-() const {
    Decimal128 d = *this;
    d.negative = !negative && coefficient != 0;
    return d;
}

Decimal128 operator+(const Decimal128& a, const Decimal128& b) {
    // The larger scale loses nothing: 1.5 + 0.25 is added as 150 + 25 at scale 2.
    int s = std::max(a.scale, b.scale);
    UInt128 x128, y128;
    // Both aligned below 2^127: the sum or difference stays within 128 bits.
    if (ScaledFits(a.coefficient, s - a.scale, x128) && ScaledFits(b.coefficient, s - b.scale, y128) &&
        (x128 >> 127) == 0 && (y128 >> 127) == 0) {
        bool neg;
        UInt128 sum;
        if (a.IsNegative() == b.IsNegative()) {
            sum = x128 + y128;
            neg = a.IsNegative();
        } else if (x128 >= y128) {
            // Equal magnitudes give 0 with the sign of `a`, which FromParts clears.
            sum = x128 - y128;
            neg = a.IsNegative();
        } else {
            sum = y128 - x128;
            neg = b.IsNegative();
        }
        // The aligned sum is exact, so FitTo96 starts with nothing dropped.
        Rounded r = FitTo96(BigUInt::From(sum), s, -1, false);
        return Decimal128::FromParts(r.coefficient, r.scale, neg);
    }
    BigUInt x = Aligned(a.coefficient, s - a.scale);
    BigUInt y = Aligned(b.coefficient, s - b.scale);
    bool neg;
    BigUInt sum;
    if (a.IsNegative() == b.IsNegative()) {
        sum = Add(x, y);
        neg = a.IsNegative();
    } else if (Compare(x, y) >= 0) {
        sum = Sub(x, y);
        neg = a.IsNegative();
    } else {
        sum = Sub(y, x);
        neg = b.IsNegative();
    }
    Rounded r = FitTo96(sum, s, -1, false);
    return Decimal128::FromParts(r.coefficient, r.scale, neg);
}

Decimal128 operator-(const Decimal128& a, const Decimal128& b) {
    return a + (-b);
}

Decimal128 operator/(const Decimal128& a, const Decimal128& b) {
    if (b.coefficient == 0) throw std::domain_error("Decimal128 division by zero");
    bool neg = a.IsNegative() != b.IsNegative();
    if (a.coefficient == 0) return Decimal128();
    // Quotient at the finest scale: a.c * 10^(28 + b.scale - a.scale) / b.c.
    const int e = Decimal128::MaxScale + b.scale - a.scale;
    UInt128 d = b.coefficient;
    BigUInt q;
    UInt128 rem = 0;
    UInt128 n128;
    if (ScaledFits(a.coefficient, e, n128)) {
        const UInt128 q128 = n128 / d;
        q = BigUInt::From(q128);
        rem = n128 - q128 * d;
    } else {
        // Long division 32 bits at a time: rem < d < 2^96, so rem * 2^32 + digit fits 128 bits
        // and each quotient digit is below 2^32.
        const BigUInt n = Aligned(a.coefficient, e);
        // Starts at the highest 32-bit digit that is not zero. Two digits share a limb, and an odd
        // `i` names its upper half.
        for (int i = (n.BitLength() + 31) / 32 - 1; i >= 0; --i) {
            const int shift = 32 * (i % 2);
            const UInt128 cur = (rem << 32) | uint32_t(n.limb[size_t(i / 2)] >> shift);
            const UInt128 digit = cur / d;
            rem = cur - digit * d;
            q.limb[size_t(i / 2)] |= uint64_t(digit) << shift;
        }
    }
    // `rem` is below 2^96, so doubling it cannot wrap. For 2 / 3 the quotient is 28 sixes with
    // remainder 2, and 4 > 3 rounds the last digit up to 7.
    int cmpHalf = rem == 0 ? -1 : (rem * 2 > d ? 1 : rem * 2 < d ? -1 : 0);
    Rounded r = FitTo96(q, Decimal128::MaxScale, cmpHalf, rem != 0);
    int scale = r.scale;
    // An exact 3 / 2 becomes 1.5 in its shortest form; a rounded quotient keeps the places it was
    // rounded to.
    UInt128 c = r.exact ? StripZeros(r.coefficient, scale) : r.coefficient;
    return Decimal128::FromParts(c, scale, neg);
}

std::strong_ordering operator<=>(const Decimal128& a, const Decimal128& b) {
    bool an = a.IsNegative(), bn = b.IsNegative();
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    int s = std::max(a.scale, b.scale);
    UInt128 x, y;
    int c;
    if (ScaledFits(a.coefficient, s - a.scale, x) && ScaledFits(b.coefficient, s - b.scale, y))
        c = x < y ? -1 : x > y ? 1 : 0;
    else
        c = Compare(Aligned(a.coefficient, s - a.scale), Aligned(b.coefficient, s - b.scale));
    // Magnitudes were compared, and of two negative numbers the larger magnitude is the smaller
    // value.
    if (an) c = -c;
    return c < 0   ? std::strong_ordering::less
           : c > 0 ? std::strong_ordering::greater
                   : std::strong_ordering::equal;
}

}  // namespace oudiro
