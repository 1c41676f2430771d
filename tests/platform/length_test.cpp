// A length is one count of micrometres: made only from a number with its
// unit, read only into a named unit, rounded to whole millimetres the way the
// sheets count, and moved between a file's unit and millimetres without
// changing a stored byte.

#include "platform/length.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

using platform::Length;
using platform::LengthUnit;

// Short names for the three units, used by every case table below.
constexpr LengthUnit kMm = LengthUnit::Millimetre;
constexpr LengthUnit kCm = LengthUnit::Centimetre;
constexpr LengthUnit kM = LengthUnit::Metre;

// One case for fromUnit: a figure typed in a unit and the micrometres it must hold; 650.5 cm, for
// example, is 650.5 × 10,000 = 6,505,000 µm.
struct FromCase {
    const char* name;
    double value;
    LengthUnit unit;
    std::int64_t micrometres;
};

// Makes gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FromCase& c, std::ostream* os) { *os << c.name; }

class LengthFrom : public ::testing::TestWithParam<FromCase> {};

// Covers the edges as well as plain figures: NaN gives 0, and values past the range, infinity
// included, are held at ±kMaxMicrometres with their sign.
TEST_P(LengthFrom, HoldsTheNearestMicrometre)
{
    const FromCase& c = GetParam();
    EXPECT_EQ(Length::fromUnit(c.value, c.unit).toMicrometres(), c.micrometres);
}

// The lambda names each instance after its case, so every name must be unique and usable as a
// gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    Units, LengthFrom,
    ::testing::Values(
        FromCase{"Millimetres", 6000.5, kMm, 6'000'500},
        FromCase{"Centimetres", 650.5, kCm, 6'505'000},
        FromCase{"Metres", 6.5, kM, 6'500'000},
        // Typed in metres, a length is what the same figure typed in
        // millimetres is, though 6.646 has no exact double.
        FromCase{"MetresWithoutExactDouble", 6.646, kM, 6'646'000},
        FromCase{"MetresKeptAsFloatToTheMicrometre", double(6.646f), kM, 6'646'000},
        FromCase{"MicrometreOfAMetre", 0.000001, kM, 1},
        FromCase{"Negative", -2.5, kCm, -25'000},
        FromCase{"Nothing", 0.0, kM, 0},
        FromCase{"NotANumber", std::nan(""), kMm, 0},
        FromCase{"BeyondTheRange", 1e300, kMm, Length::kMaxMicrometres},
        FromCase{"BelowTheRange", -1e300, kM, -Length::kMaxMicrometres},
        FromCase{"Infinite", std::numeric_limits<double>::infinity(), kCm,
                 Length::kMaxMicrometres}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    std::int64_t micrometres;
    double mm;
    double cm;
    double m;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LengthRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LengthRead, IntoEachUnit)
{
    const ReadCase& c = GetParam();
    const Length length = Length::fromMicrometres(c.micrometres);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so the division behind each reading
    // need not be exact.
    EXPECT_DOUBLE_EQ(length.toMm(), c.mm);
    // toMm and toUnit(kMm) must agree.
    EXPECT_DOUBLE_EQ(length.toUnit(kMm), c.mm);
    EXPECT_DOUBLE_EQ(length.toUnit(kCm), c.cm);
    EXPECT_DOUBLE_EQ(length.toUnit(kM), c.m);
}

INSTANTIATE_TEST_SUITE_P(
    Units, LengthRead,
    ::testing::Values(ReadCase{"Bar", 6'500'000, 6500.0, 650.0, 6.5},
                      ReadCase{"HalfMillimetre", 500, 0.5, 0.05, 0.0005},
                      ReadCase{"Negative", -1'000, -1.0, -0.1, -0.001}),
    [](const auto& info) { return std::string(info.param.name); });

// A length in millimetres and what each whole-millimetre operation gives. For 6000.5, rounding
// gives 6001 (a half goes away from zero), truncation gives 6000, and the text in each unit is
// that of the rounded 6001: "6001", "600.1", "6.001".
struct RoundCase {
    const char* name;
    double mm;
    std::int64_t roundedMm;
    std::int64_t truncatedMm;
    // An int, unlike the 64-bit fields: BeyondAnInt expects it held at INT_MAX while the rounded
    // length stays exact.
    int wholeMm;
    const char* inMm;
    const char* inCm;
    const char* inM;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class LengthRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(LengthRounding, ToWholeMillimetres)
{
    const RoundCase& c = GetParam();
    const Length length = Length::fromMm(c.mm);
    // Whole millimetres are compared as micrometres, hence the × 1000.
    EXPECT_EQ(length.roundedToMm().toMicrometres(), c.roundedMm * 1000);
    EXPECT_EQ(length.wholeMm(), c.wholeMm);
    EXPECT_EQ(length.truncatedToMm().toMicrometres(), c.truncatedMm * 1000);
    // The cases show the text trailing zeros dropped: 6500 mm reads "6.5" in metres, and 6000.499
    // mm rounds and reads "6".
    EXPECT_EQ(length.text(kMm), QString::fromUtf8(c.inMm));
    EXPECT_EQ(length.text(kCm), QString::fromUtf8(c.inCm));
    EXPECT_EQ(length.text(kM), QString::fromUtf8(c.inM));
}

INSTANTIATE_TEST_SUITE_P(
    Halves, LengthRounding,
    ::testing::Values(
        RoundCase{"Whole", 6500.0, 6500, 6500, 6500, "6500", "650", "6.5"},
        RoundCase{"HalfGoesUp", 6000.5, 6001, 6000, 6001, "6001", "600.1", "6.001"},
        RoundCase{"BelowHalfGoesDown", 6000.499, 6000, 6000, 6000, "6000", "600", "6"},
        RoundCase{"NegativeHalfAwayFromZero", -5.5, -6, -5, -6, "-6", "-0.6", "-0.006"},
        // The fraction of a hook: 155.7 mm counts 156 and truncates to 155.
        RoundCase{"HookFraction", 155.7, 156, 155, 156, "156", "15.6", "0.156"},
        RoundCase{"UnderOneMetre", 450.0, 450, 450, 450, "450", "45", "0.45"},
        RoundCase{"Nothing", 0.0, 0, 0, 0, "0", "0", "0"},
        RoundCase{"BeyondAnInt", 1e12, 1'000'000'000'000, 1'000'000'000'000,
                  std::numeric_limits<int>::max(),
                  "1000000000000", "100000000000", "1000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// 0.5 m is 500 mm. Against 6500 mm, the cases check the sum (7000), the difference (6000 = 600
// cm), × 4 (2000), the absolute value of −6000, and negation.
TEST(LengthArithmetic, AddsSubtractsScalesAndCompares)
{
    const Length a = Length::fromMm(6500);
    const Length b = Length::fromUnit(0.5, kM);
    EXPECT_EQ(a + b, Length::fromMm(7000));
    EXPECT_EQ(a - b, Length::fromUnit(600, kCm));
    EXPECT_EQ(b * 4, Length::fromMm(2000));
    EXPECT_EQ((b - a).abs(), Length::fromMm(6000));
    EXPECT_EQ(-b, Length::fromMm(-500));
    EXPECT_LT(b, a);
    EXPECT_GT(a, b);
    // A default-constructed Length must be zero, or the 6000 checked below would not come out.
    Length sum;
    sum += a;
    sum -= b;
    EXPECT_EQ(sum, Length::fromMm(6000));
}

// 2,147,483,647 mm is 2,147,483,647,000 µm; 200,000 of them is about 4.3e17 µm, well inside an
// int64, so the loop's sum must match the product exactly.
TEST(LengthArithmetic, TheLargestSumsOfAListFit)
{
    // 200,000 rows, each as long as an int of millimetres: the whole list's
    // length is exact.
    const Length longest = Length::fromMm(double(std::numeric_limits<int>::max()));
    Length sum;
    for (int i = 0; i < 200'000; ++i)
        sum += longest;
    EXPECT_EQ(sum.toMicrometres(), std::int64_t(std::numeric_limits<int>::max()) * 1000 * 200'000);
    // Beyond anything a list holds, a product is held, never wrapped.
    EXPECT_EQ((longest * std::numeric_limits<std::int64_t>::max()).toMicrometres(),
              Length::kMaxMicrometres);
    EXPECT_EQ((longest * std::numeric_limits<std::int64_t>::min()).toMicrometres(),
              -Length::kMaxMicrometres);
}

// A column code, the unit it maps to, and the code that unit maps back to. Codes outside 0–2, such
// as −1 and 4, fall to millimetres and come back as 0.
struct UnitCodeCase {
    const char* name;
    int code;
    LengthUnit unit;
    int back;
};

void PrintTo(const UnitCodeCase& c, std::ostream* os) { *os << c.name; }

class LengthUnitCodes : public ::testing::TestWithParam<UnitCodeCase> {};

TEST_P(LengthUnitCodes, MapTheColumnCodes)
{
    const UnitCodeCase& c = GetParam();
    EXPECT_EQ(platform::lengthUnitOfColumn(c.code), c.unit);
    EXPECT_EQ(platform::columnCodeOf(c.unit), c.back);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LengthUnitCodes,
    ::testing::Values(UnitCodeCase{"Millimetre", 0, kMm, 0},
                      UnitCodeCase{"Centimetre", 1, kCm, 1}, UnitCodeCase{"Metre", 2, kM, 2},
                      UnitCodeCase{"NoUnit", -1, kMm, 0},
                      UnitCodeCase{"Kilogram", 4, kMm, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A figure as a file stores it in its unit, and the exact millimetres storedToMm must give for it.
struct StoredCase {
    const char* name;
    double stored;
    LengthUnit unit;
    double mm;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredLength : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredLength, IsHeldAsTypedInMillimetresAndStoredBack)
{
    const StoredCase& c = GetParam();
    // Exact equality, not a tolerance: 6.646 m must give 6646.0 itself.
    const double mm = platform::storedToMm(c.stored, c.unit);
    EXPECT_EQ(mm, c.mm);
    const double back = platform::mmToStored(mm, c.unit);
    // Bytes are compared, so the round trip must return the stored double bit for bit; unlike ==,
    // this also tells −0.0 from 0.0.
    EXPECT_EQ(std::memcmp(&back, &c.stored, sizeof back), 0) << back;

    // The float path: float(6.646) is not 6.646 as a double, so its millimetres are compared only
    // after narrowing both sides to float.
    const float storedFloat = float(c.stored);
    const double mmOfFloat = platform::storedToMm(storedFloat, c.unit);
    EXPECT_EQ(float(mmOfFloat), float(c.mm));
    // mmToStoredFloat must return the original float byte for byte.
    const float backFloat = platform::mmToStoredFloat(mmOfFloat, c.unit);
    EXPECT_EQ(std::memcmp(&backFloat, &storedFloat, sizeof backFloat), 0) << backFloat;
}

INSTANTIATE_TEST_SUITE_P(
    Units, StoredLength,
    ::testing::Values(
        StoredCase{"Millimetres", 6646.0, kMm, 6646.0},
        StoredCase{"MillimetresAsTheyAre", 1000.0 / 3.0, kMm, 1000.0 / 3.0},
        // 6.646 × 1000 is 6646.000000000001 in doubles; shifting the point
        // gives the 6646 that typing it in millimetres gives.
        StoredCase{"Metres", 6.646, kM, 6646.0},
        StoredCase{"MetresHalfMillimetre", 6.0005, kM, 6000.5},
        StoredCase{"Centimetres", 650.5, kCm, 6505.0},
        StoredCase{"CentimetresFraction", 0.07, kCm, 0.7},
        StoredCase{"Negative", -0.45, kM, -450.0},
        StoredCase{"Nothing", 0.0, kM, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredLength, EveryTypedFigureComesBackByteForByte)
{
    // Whatever figure a user typed, a file holds it as the nearest double or
    // float; read and written unchanged it gives the same bytes, in each
    // unit: random figures of up to ten digits (floats: seven), from
    // micrometres of a metre to thousands of kilometres. A float's
    // millimetres are held as a double.
    std::mt19937_64 random(74);
    // Mantissas of one to ten digits and exponents −9 to 3 make figures such as "6646e-3", which
    // is 6.646.
    std::uniform_int_distribution<std::int64_t> digits(1, 9'999'999'999);
    std::uniform_int_distribution<int> exponent(-9, 3);
    // Each unit gets 20,000 doubles and 20,000 floats from one seeded generator, so every run
    // draws the same figures.
    for (const LengthUnit unit : {kMm, kCm, kM}) {
        for (int i = 0; i < 20'000; ++i) {
            const std::int64_t mantissa = digits(random);
            const QByteArray figure =
                QByteArray::number(qlonglong(mantissa)) + 'e' + QByteArray::number(exponent(random));
            const double stored = figure.toDouble();
            const double back = platform::mmToStored(platform::storedToMm(stored, unit), unit);
            // ASSERT stops at the first figure that fails and prints its text.
            ASSERT_EQ(std::memcmp(&back, &stored, sizeof back), 0) << figure.constData();

            // Taking the mantissa modulo 10,000,000 keeps at most seven digits, about what a float
            // holds; its exponent is drawn fresh.
            const QByteArray shortFigure =
                QByteArray::number(qlonglong(mantissa % 10'000'000)) + 'e'
                + QByteArray::number(exponent(random));
            const float storedFloat = shortFigure.toFloat();
            const float backFloat =
                platform::mmToStoredFloat(platform::storedToMm(storedFloat, unit), unit);
            // A failing float figure is printed the same way, by its text.
            ASSERT_EQ(std::memcmp(&backFloat, &storedFloat, sizeof backFloat), 0)
                << shortFigure.constData();
        }
    }
}

} // namespace
