/*
 * Checks how doubles become integers, with halves going to the even neighbour and unrepresentable
 * values throwing or saturating, and which exception each arithmetic fault raises.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <climits>

namespace quorio {
namespace {

TEST(Numbers, HalvesRoundToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.51, 3}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(Round(value), rounded) << value;
    for (int dividend = 0; dividend < 50; ++dividend) {
        for (int divisor = 1; divisor < 9; ++divisor) {
            // The factor 1.0 keeps the fraction for Round to settle: 5 / 2 is 2.5 and gives 2, 7 /
            // 2 is 3.5 and gives 4.
            EXPECT_EQ(RoundedQuotient(dividend, divisor), Round(1.0 * dividend / divisor));
        }
    }
}

TEST(Numbers, ValuesWithoutAnIntegerThrowOrSaturate) {
    EXPECT_THROW(Round(NAN), EInvalidOp);
    EXPECT_THROW(Trunc64(1e19), EInvalidOp);
    // Unlike 1e19, which exceeds even 64 bits, 3e9 only exceeds int, hence the different
    // exception.
    EXPECT_THROW(Round(3e9), EIntOverflow);
    EXPECT_EQ(RoundSaturated(NAN), 0);
    EXPECT_EQ(RoundSaturated(1e300), INT_MAX);
    EXPECT_EQ(TruncSaturated(-INFINITY), INT_MIN);
}

TEST(Numbers, ArithmeticFaultsThrow) {
    EXPECT_THROW(CheckedAdd(INT_MAX, 1), EIntOverflow);
    EXPECT_THROW(CheckedSub(0U, 1), EIntOverflow);
    EXPECT_THROW(CheckedMul(65536, 32768), EIntOverflow);
    // The quotient would be 2^31, one above INT_MAX.
    EXPECT_THROW(CheckedDiv(INT_MIN, -1), EIntOverflow);
    EXPECT_THROW(CheckedMod(1, 0), EDivByZero);
    EXPECT_THROW(CheckedRatio(1, 0), EZeroDivide);
    EXPECT_THROW(CheckedRatio(0, 0), EInvalidOp);
}

}  // namespace
}  // namespace quorio
