/*
 * Checks decimal arithmetic through text: operands are parsed from strings, combined, and the
 * result is printed back, so digits and scale are both pinned. A parameterized table drives
 * division, addition and subtraction, while separate tests cover comparison, accumulated rounding
 * and the inputs that must throw.
 */
#include "ai_legacy/Decimal128.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace oudiro {
namespace {

Decimal128 D(const char* text) {
    return Decimal128::Parse(text);
}

struct OpCase {
    const char* a;
    char op;
    const char* b;
    const char* expected;  // text with the result's own scale
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OpCase.
void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.a << ' ' << c.op << ' ' << c.b;
}

class Decimal128OpTest : public ::testing::TestWithParam<OpCase> {};

TEST_P(Decimal128OpTest, RoundsToNearestRepresentableTiesToEven) {
    const OpCase& c = GetParam();
    Decimal128 a = D(c.a), b = D(c.b);
    // Any operator other than '/' and '+' is taken as subtraction, so a new one in the table needs
    // its own branch here.
    Decimal128 r = c.op == '/' ? a / b : c.op == '+' ? a + b : a - b;
    // Text is compared because == ignores scale and would accept "3.0" where "3" is expected.
    EXPECT_EQ(r.ToString(), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Decimal128OpTest,
    ::testing::Values(
        // Inexact quotients keep as many places as 96 bits allow.
        OpCase{"1", '/', "3", "0.3333333333333333333333333333"},
        OpCase{"10", '/', "3", "3.3333333333333333333333333333"},
        OpCase{"20", '/', "3", "6.6666666666666666666666666667"},
        OpCase{"80", '/', "3", "26.666666666666666666666666667"},
        OpCase{"-2", '/', "3", "-0.6666666666666666666666666667"},
        // Chained the way layout scores are: (d / n) / n and n / (d / n).
        OpCase{"2.3333333333333333333333333333", '/', "3", "0.7777777777777777777777777778"},
        OpCase{"3", '/', "2.3333333333333333333333333333", "1.2857142857142857142857142857"},
        OpCase{"3", '/', "3.3333333333333333333333333333", "0.9000000000000000000000000000"},
        // Exact quotients drop trailing zeros.
        OpCase{"1", '/', "4", "0.25"}, OpCase{"6", '/', "2", "3"}, OpCase{"5.0", '/', "2.0", "2.5"},
        // Ties in division go to the even neighbour.
        OpCase{"79228162514264337593543950335", '/', "2", "39614081257132168796771975168"},
        OpCase{"79228162514264337593543950333", '/', "2", "39614081257132168796771975166"},
        OpCase{"0.0000000000000000000000000001", '/', "2", "0.0000000000000000000000000000"},
        OpCase{"0.0000000000000000000000000003", '/', "2", "0.0000000000000000000000000002"},
        OpCase{"0.0000000000000000000000000005", '/', "2", "0.0000000000000000000000000002"},
        // Addition is exact while it fits, then loses places with the same rule.
        OpCase{"1.0", '+', "2.00", "3.00"},
        OpCase{"1", '+', "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
        OpCase{"10", '+', "0.0000000000000000000000000001", "10.000000000000000000000000000"},
        OpCase{"10", '+', "0.0000000000000000000000000005", "10.000000000000000000000000000"},
        OpCase{"10", '+', "0.0000000000000000000000000015", "10.000000000000000000000000002"},
        OpCase{"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        OpCase{"79228162514264337593543950333", '+', "0.5", "79228162514264337593543950334"},
        OpCase{"0.3333333333333333333333333333", '+', "0.6666666666666666666666666667",
               "1.0000000000000000000000000000"},
        OpCase{"1", '+', "-2.5", "-1.5"}, OpCase{"1.5", '-', "1.5", "0.0"}));

TEST(Decimal128Test, ComparesExactValuesNotScales) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("1"), Decimal128(1));
    EXPECT_EQ(D("-0"), Decimal128(0));
    // Parsing a negative zero drops the sign, so zero has one form for sign checks.
    EXPECT_FALSE(D("-0").IsNegative());
    EXPECT_LT(D("-1"), D("-0.5"));
    EXPECT_LT(D("-0.5"), Decimal128(0));
    EXPECT_LT(Decimal128(0), D("0.0000000000000000000000000001"));
    EXPECT_GT(D("2.5"), D("2.4999999999999999999999999999"));
}

TEST(Decimal128Test, FractionsEqualOnPaperCanDifferInTheLastPlace) {
    Decimal128 third = Decimal128(1) / Decimal128(3);
    Decimal128 twoThirds = Decimal128(2) / Decimal128(3);
    // The left side was rounded up and ends in 7; the sum of two rounded-down thirds ends in 6.
    EXPECT_GT(twoThirds, third + third);
    EXPECT_LT(third + third + third, Decimal128(1));
    // Here rounding twice happens to land on the same digits, 0.7777777777777777777777777778.
    EXPECT_EQ((Decimal128(7) / Decimal128(3)) / Decimal128(3), Decimal128(7) / Decimal128(9));
}

TEST(Decimal128Test, RefusesOverflowZeroDivisorAndBadText) {
    Decimal128 max = D("79228162514264337593543950335");
    EXPECT_THROW(max + Decimal128(1), std::overflow_error);
    // The quotient is ten times the maximum, with no decimal places left to give up.
    EXPECT_THROW(max / D("0.1"), std::overflow_error);
    EXPECT_THROW(Decimal128(1) / Decimal128(0), std::domain_error);
    EXPECT_THROW(D("79228162514264337593543950336"), std::invalid_argument);
    // This has 29 decimal places, and parsing refuses it instead of rounding to 28.
    EXPECT_THROW(D("0.00000000000000000000000000001"), std::invalid_argument);
    EXPECT_THROW(D("1.2.3"), std::invalid_argument);
    EXPECT_THROW(D(""), std::invalid_argument);
    EXPECT_THROW(Decimal128::FromParts(1, 29, false), std::invalid_argument);
    EXPECT_EQ((max / Decimal128(1)).ToString(), "79228162514264337593543950335");
}

}  // namespace
}  // namespace oudiro
