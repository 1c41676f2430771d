// Conversions and sums held to the range of their result: a value beyond
// it gives the nearest one the type holds, never a wrapped one.

#include "platform/saturate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// Checks the platform saturating helpers against tables of cases: a 64-bit product of up to three
// factors, int add, subtract and multiply, and conversions from double and 64-bit int to int and
// from double to float. Each parameterized suite feeds a struct of inputs and the expected result
// to one test body, and PrintTo and the name lambda use the case name for output. The tables
// expect symmetric bounds: a result below the range comes back as minus the maximum, not as the
// type's least value, and that least value is itself mapped there.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

struct ProductCase {
    const char* name;
    std::vector<std::int64_t> factors;
    std::int64_t product;
};

// Gives gtest the case name to print instead of a dump of the struct and its vector.
void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }

class SaturatedProduct : public ::testing::TestWithParam<ProductCase> {};

TEST_P(SaturatedProduct, IsExactWithin64BitsAndHeldBeyond)
{
    const ProductCase& c = GetParam();
    // Through an initializer list, as the counting code calls it.
    std::int64_t product = 0;
    // An initializer list cannot be built from a vector of runtime length, so each size is spelled
    // out; a fourth factor fails the test, since FAIL returns from the body.
    switch (c.factors.size()) {
    case 0: product = platform::saturatedProduct({}); break;
    case 1: product = platform::saturatedProduct({c.factors[0]}); break;
    case 2: product = platform::saturatedProduct({c.factors[0], c.factors[1]}); break;
    case 3: product = platform::saturatedProduct({c.factors[0], c.factors[1], c.factors[2]}); break;
    default: FAIL() << "no more than three factors";
    }
    EXPECT_EQ(product, c.product);
}

// AllIntMaxima stays exact: (2^31-1)^2 is about 4.6e18, under the 64-bit maximum of about 9.2e18.
// A third int maximum takes it near 9.9e27, so it holds at kMost. A product past the bottom gives
// -kMost, not kLeast, and kLeast times -2 gives kMost.
INSTANTIATE_TEST_SUITE_P(
    Factors, SaturatedProduct,
    ::testing::Values(
        ProductCase{"NoFactorIsOne", {}, 1},
        ProductCase{"SmallCounts", {12, 5, 3}, 180},
        // 100,000 bars in each of 100,000 pieces, three times: far above
        // what an int holds, well within 64 bits.
        ProductCase{"AboveTheIntRange", {100'000, 100'000, 3}, 30'000'000'000},
        ProductCase{"JustAboveTheIntRange", {65'536, 32'768}, std::int64_t(1) << 31},
        ProductCase{"AllIntMaxima", {kIntMax, kIntMax}, std::int64_t(kIntMax) * kIntMax},
        ProductCase{"ThreeIntMaximaPast64Bits", {kIntMax, kIntMax, kIntMax}, kMost},
        ProductCase{"All64BitMaxima", {kMost, kMost, kMost}, kMost},
        ProductCase{"ANegativeFactor", {-2, 100'000, 100'000}, -20'000'000'000},
        ProductCase{"TwoNegativeFactors", {-100'000, -100'000, 3}, 30'000'000'000},
        ProductCase{"ANegativeFactorPast64Bits", {kIntMax, -kIntMax, kIntMax}, -kMost},
        ProductCase{"TwoNegativeFactorsPast64Bits", {kLeast, -2}, kMost},
        ProductCase{"AZeroFactor", {kIntMax, 0, kIntMax}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntCase {
    const char* name;
    int (*op)(int, int);
    int a;
    int b;
    int result;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class SaturatedIntOp : public ::testing::TestWithParam<IntCase> {};

TEST_P(SaturatedIntOp, IsExactWithinTheRangeAndHeldToPlusOrMinusIntMax)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(c.op(c.a, c.b), c.result);
}

// Add lands exactly on kIntMax, as 2,000,000,000 + 147,483,647 = 2,147,483,647. Mul of 46,340
// squared is 2,147,395,600, the largest square under it. kIntMin plus -1 gives -kIntMax, and
// kIntMin times -1, one past kIntMax, gives kIntMax.
INSTANTIATE_TEST_SUITE_P(
    Operations, SaturatedIntOp,
    ::testing::Values(
        IntCase{"Add", platform::saturatedAdd, 2'000'000'000, 147'483'647, kIntMax},
        IntCase{"AddPastTheTop", platform::saturatedAdd, kIntMax, 1, kIntMax},
        IntCase{"AddPastTheBottom", platform::saturatedAdd, kIntMin, -1, -kIntMax},
        IntCase{"AddOfOppositeSigns", platform::saturatedAdd, kIntMax, kIntMin, -1},
        IntCase{"SubPastTheTop", platform::saturatedSub, kIntMax, -1, kIntMax},
        IntCase{"SubPastTheBottom", platform::saturatedSub, -kIntMax, kIntMax, -kIntMax},
        IntCase{"Sub", platform::saturatedSub, -5, 7, -12},
        IntCase{"Mul", platform::saturatedMul, 46'340, 46'340, 2'147'395'600},
        IntCase{"MulPastTheTop", platform::saturatedMul, 100'000, 100'000, kIntMax},
        IntCase{"MulOfMaxima", platform::saturatedMul, kIntMax, kIntMax, kIntMax},
        IntCase{"MulPastTheBottom", platform::saturatedMul, -100'000, 100'000, -kIntMax},
        IntCase{"MulOfTheLeastByMinusOne", platform::saturatedMul, kIntMin, -1, kIntMax}),
    [](const auto& info) { return std::string(info.param.name); });

struct DoubleCase {
    const char* name;
    double value;
    int result;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

class SaturatedIntOfDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(SaturatedIntOfDouble, TruncatesTowardZeroAndHoldsToTheRange)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(platform::saturatedInt(c.value), c.result);
}

// Fractions are dropped toward zero, 2.9 to 2 and -2.9 to -2. Infinities clamp like finite excess,
// kIntMin as a double clamps to -kIntMax, and NaN, which has no nearest int, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Values, SaturatedIntOfDouble,
    ::testing::Values(
        DoubleCase{"Positive", 2.9, 2}, DoubleCase{"Negative", -2.9, -2},
        DoubleCase{"JustBelowTheTop", 2147483646.9, 2147483646},
        DoubleCase{"AboveTheTop", 3e10, kIntMax}, DoubleCase{"BelowTheBottom", -3e10, -kIntMax},
        DoubleCase{"TheLeastInt", double(kIntMin), -kIntMax},
        DoubleCase{"Infinity", std::numeric_limits<double>::infinity(), kIntMax},
        DoubleCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), -kIntMax},
        DoubleCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 64-bit overload keeps the same symmetric bounds, while a value in range such as -123 passes
// through unchanged.
TEST(SaturatedInt, Of64BitsHoldsToPlusOrMinusIntMax)
{
    EXPECT_EQ(platform::saturatedInt(std::int64_t(30'000'000'000)), kIntMax);
    EXPECT_EQ(platform::saturatedInt(std::int64_t(-30'000'000'000)), -kIntMax);
    EXPECT_EQ(platform::saturatedInt(std::int64_t(kIntMin)), -kIntMax);
    EXPECT_EQ(platform::saturatedInt(std::int64_t(-123)), -123);
}

// Doubles beyond the float range clamp to plus or minus the float maximum rather than becoming
// infinity. 2.5 is exact in float, so plain equality holds.
TEST(SaturatedFloat, HoldsToTheFloatRangeAndKeepsNaN)
{
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    EXPECT_EQ(platform::saturatedFloat(1e300), kFloatMax);
    EXPECT_EQ(platform::saturatedFloat(-1e300), -kFloatMax);
    EXPECT_EQ(platform::saturatedFloat(2.5), 2.5f);
    EXPECT_TRUE(std::isnan(platform::saturatedFloat(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
