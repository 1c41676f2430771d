// What the sheets' cells take of a typed length: the user's rule for its
// last digits, worked on whole millimetres, and no typed cut length for a
// varying bar.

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
    double typed; // millimetres
    int family;   // 1 a stirrup
    int barRule;  // envora::dataend for bars and for stirrups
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

TEST_P(EndedLength, WorksOnWholeMillimetres)
{
    const EndedLengthCase& c = GetParam();
    test::CacheScope::resetRules([&c](envora::Settings& s) {
        s.steel.dataEnd = c.barRule;
        s.gu.dataEnd = c.stirrupRule;
    });
    EXPECT_DOUBLE_EQ(cellentry::endedLength(c.typed, c.family), c.expected);
}

using namespace envora::dataend;

INSTANTIATE_TEST_SUITE_P(
    Cases, EndedLength,
    testing::Values(
        // No rule: the nearest whole millimetre, never the whole below.
        EndedLengthCase{"FractionUp", 10500.6, 0, kNone, kNone, 10501.0},
        EndedLengthCase{"FractionDown", 10500.4, 0, kNone, kNone, 10500.0},
        EndedLengthCase{"Whole", 10500.0, 0, kNone, kNone, 10500.0},
        // The rule works on the whole millimetres: 1200.6 is 1201, up to 1210.
        EndedLengthCase{"UpTen", 1203.0, 0, kUp10, kNone, 1210.0},
        EndedLengthCase{"UpTenFromAFraction", 1200.6, 0, kUp10, kNone, 1210.0},
        EndedLengthCase{"UpTenOnATen", 1200.4, 0, kUp10, kNone, 1200.0},
        EndedLengthCase{"NearestFive", 20502.0, 0, kNearest5, kNone, 20500.0},
        // A stirrup follows the stirrups' rule, a bar the bars'.
        EndedLengthCase{"StirrupTakesItsOwnRule", 1201.0, 1, kNone, kUp5, 1205.0},
        EndedLengthCase{"BarIgnoresTheStirrupRule", 1201.0, 0, kNone, kUp5, 1201.0}),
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
