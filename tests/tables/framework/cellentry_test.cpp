// What the sheets' cells take of a typed length: the user's rule for its
// last digits, worked on whole millimetres in whatever unit the shapes are
// measured, and no typed cut length for a varying bar.

#include "tables/framework/cellentry.h"

#include "core/model/steel.h"
#include "envora/settings.h"
#include "tests/core/model/barcore_shapes.h"
#include "tests/support/recordinghost.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EndedLengthCase {
    const char* name;
    double typed;
    double toShape; // the shape unit's share of a millimetre
    int family;     // 1 a stirrup
    int barRule;    // envora::dataend for bars and for stirrups
    int stirrupRule;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const EndedLengthCase& c)
{
    return os << c.name;
}

class EndedLength : public testing::TestWithParam<EndedLengthCase> {
protected:
    void TearDown() override { test::CacheScope::resetRules(); }
};

TEST_P(EndedLength, WorksOnWholeMillimetresInEveryUnit)
{
    const EndedLengthCase& c = GetParam();
    test::CacheScope::resetRules([&c](envora::Settings& s) {
        s.steel.dataEnd = c.barRule;
        s.gu.dataEnd = c.stirrupRule;
    });
    EXPECT_DOUBLE_EQ(cellentry::endedLength(c.typed, c.toShape, c.family), c.expected);
}

using namespace envora::dataend;

INSTANTIATE_TEST_SUITE_P(
    Cases, EndedLength,
    testing::Values(
        // No rule: a length keeps its fraction of the unit, never its whole units alone.
        EndedLengthCase{"MetresKeepTheirFraction", 10.5, 0.001, 0, kNone, kNone, 10.5},
        EndedLengthCase{"CentimetresKeepTheirFraction", 1050.5, 0.1, 0, kNone, kNone, 1050.5},
        EndedLengthCase{"AFractionOfAMillimetreIsRounded", 10500.6, 1.0, 0, kNone, kNone, 10501.0},
        EndedLengthCase{"MetresToTheNearestMillimetre", 1.2346, 0.001, 0, kNone, kNone, 1.235},
        // Up to 10 mm, in each unit.
        EndedLengthCase{"UpTenInMillimetres", 1203.0, 1.0, 0, kUp10, kNone, 1210.0},
        EndedLengthCase{"UpTenInMetres", 1.203, 0.001, 0, kUp10, kNone, 1.21},
        EndedLengthCase{"UpTenInCentimetres", 120.3, 0.1, 0, kUp10, kNone, 121.0},
        EndedLengthCase{"NearestFiveInMetres", 20.502, 0.001, 0, kNearest5, kNone, 20.5},
        // A stirrup follows the stirrups' rule, a bar the bars'.
        EndedLengthCase{"StirrupTakesItsOwnRule", 1201.0, 1.0, 1, kNone, kUp5, 1205.0},
        EndedLengthCase{"BarIgnoresTheStirrupRule", 1201.0, 1.0, 0, kNone, kUp5, 1201.0},
        // No unit known: millimetres.
        EndedLengthCase{"NoUnitIsMillimetres", 1203.0, 0.0, 0, kUp10, kNone, 1210.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A varying bar's cut lengths follow its shape bar by bar: a typed one is
// refused with the words that say why, and nothing is taken; a plain bar
// takes it.
TEST(TypedCutLength, IsRefusedForAVaryingBarOnly)
{
    test::HostScope host;
    CVes_Steel plain;
    plain.count = 5;
    EXPECT_EQ(cellentry::typedLengthFor(plain, QStringLiteral("2500")), 2500.0);
    EXPECT_TRUE(host->messages().empty());

    CVes_Steel varying = plain;
    varying.setMultiVal(1);
    varying.setMultiGroup(2);
    EXPECT_EQ(cellentry::typedLengthFor(varying, QStringLiteral("2500")), std::nullopt);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Stop);
    EXPECT_EQ(host->messageTexts().front(), cellentry::varyingLengthRefusal());
}

} // namespace
