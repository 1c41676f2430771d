// How every sheet writes a cut length: whole millimetres rounded half up,
// in millimetres, centimetres (a decimal where the millimetre needs it) or
// metres (two decimals, three where the millimetre needs them), a graded
// bar's range with its step.

#include "tables/framework/lengthtext.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct NumberCase {
    const char* name;
    double millimetres;
    int unit; // 0 mm, 1 cm, 2 m
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class LengthNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(LengthNumber, AsEverySheetWritesIt)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(lengthtext::number(c.millimetres, c.unit), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LengthNumber,
    testing::Values(NumberCase{"HalfGoesUp", 2999.5, 0, "3000"},
                    NumberCase{"BelowHalfGoesDown", 2999.49, 0, "2999"},
                    NumberCase{"Whole", 3000.0, 0, "3000"},
                    NumberCase{"BeyondTwoBillion", 3.0e9 + 0.5, 0, "3000000001"},
                    NumberCase{"NoNumber", std::numeric_limits<double>::quiet_NaN(), 0, "0"},
                    NumberCase{"BeyondAnyBar", 1.0e300, 0, "0"},
                    NumberCase{"Metres", 2990.0, 2, "2.99"},
                    NumberCase{"MetresWhole", 6000.0, 2, "6.00"},
                    // A millimetre is never lost in metres: 6001 is not "6.00".
                    NumberCase{"MetresKeepTheMillimetre", 6001.0, 2, "6.001"},
                    NumberCase{"MetresHalfGoesUp", 12944.5, 2, "12.945"},
                    NumberCase{"Centimetres", 6001.0, 1, "600.1"},
                    NumberCase{"CentimetresWhole", 6000.0, 1, "600"},
                    NumberCase{"Negative", -1500.0, 2, "-1.50"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LengthRange, FirstLastAndStep)
{
    EXPECT_EQ(lengthtext::rangeText(1000.0, 1001.0, 0.5, 0), "1000～1001\n等差:1");
    EXPECT_EQ(lengthtext::rangeText(1000.0, 1500.0, 250.0, 2), "1.00～1.50\n等差:0.25");
    // One step in every unit: 62.5 mm is 63 mm, "0.063" m.
    EXPECT_EQ(lengthtext::rangeText(4000.0, 4500.0, 62.5, 2), "4.00～4.50\n等差:0.063");
    EXPECT_EQ(lengthtext::rangeText(4000.0, 4500.0, 62.5, 0), "4000～4500\n等差:63");
}

} // namespace
