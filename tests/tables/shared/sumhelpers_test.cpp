#include "tables/shared/sumhelpers.h"

#include "core/model/midconnect.h"
#include "core/model/steel.h"
#include "tables/framework/template.h"
#include "tables/shared/sortrules.h"
#include "tests/support/datafolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

// The joints an over-long bar row is counted with: on 9 m stock a bar of
// 20 m needs two, and with the reverse-thread option one of two coupler
// joints between bars of opposite threads is a reverse-thread coupler,
// counted on the bar's second connection. That second connection, left
// from an earlier count with a count of its own, takes the new count when
// the first connection counts automatically, and keeps its count when the
// user typed the first's.
struct JointCountCase {
    const char* name;
    float length;
    int style;         // of the first connection: 8 straight-thread coupler, 3 weld
    int reverseOption;
    int autoOption;
    int autoCount;     // whether the first connection counts by itself
    bool group;        // a bar group: nothing is counted
    const char* first; // count text of the first connection afterwards
    int connections;   // connections left on the bar
    const char* second; // count text of the second, when there is one
};

void PrintTo(const JointCountCase& c, std::ostream* os) { *os << c.name; }

class JointCounts : public ::testing::TestWithParam<JointCountCase> {
protected:
    test::FreshDataFolder data;
};

TEST_P(JointCounts, CountTextsOfTheConnections)
{
    const JointCountCase& c = GetParam();
    CVes_SortRules rules;
    rules.m_reverseSleeve = c.reverseOption;
    rules.m_autoMidConnect = c.autoOption;
    CVes_Steel bar;
    bar.grade = 3;
    bar.DN = 25.0f;
    bar.count = 1;
    bar.calcLength = 0;
    bar.length = c.length;
    if (c.group)
        bar.setRecordId({109, 1});
    CVes_MidConnect* first = bar.getFirstMidConnect();
    first->stat = 1;
    first->style = c.style;
    first->fixedLength = 9000;
    first->autoCount = c.autoCount;
    first->countText = QStringLiteral("7");
    bar.getSecendMidConnect()->countText = QStringLiteral("5");

    double length = 0.0;
    std::int64_t count = 0;
    std::int64_t midFactor = 0;
    barsum::singleSteelAmount(&bar, 1, rules, length, count, midFactor);
    ASSERT_EQ(int(bar.getMidConnectArray().size()), c.connections);
    EXPECT_EQ(bar.getMidConnectArray()[0]->countText, QString::fromUtf8(c.first));
    if (c.connections > 1) {
        EXPECT_EQ(bar.getMidConnectArray()[1]->countText, QString::fromUtf8(c.second));
    }
    if (c.connections > 1 && !c.group) {
        EXPECT_EQ(bar.getMidConnectArray()[1]->valueC, 0) << "a reverse thread";
    }
    EXPECT_EQ(midFactor, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JointCounts,
    ::testing::Values(
        JointCountCase{"CouplerWithReverse", 20000.0f, 8, 1, 1, 1, false, "1", 2, "1"},
        JointCountCase{"TypedCountKeepsTheReverseCount", 20000.0f, 8, 1, 1, 0, false, "1", 2, "5"},
        JointCountCase{"CouplerWithoutReverse", 20000.0f, 8, 0, 1, 1, false, "2", 1, ""},
        JointCountCase{"OneJointNeedsNoReverse", 15000.0f, 8, 1, 1, 1, false, "1", 1, ""},
        JointCountCase{"WeldNeedsNoReverse", 20000.0f, 3, 1, 1, 1, false, "2", 1, ""},
        JointCountCase{"ShorterThanStock", 8000.0f, 8, 1, 1, 1, false, "0", 1, ""},
        JointCountCase{"AutomaticOptionOff", 20000.0f, 8, 1, 0, 1, false, "0", 1, ""},
        JointCountCase{"BarGroupIsLeftAlone", 20000.0f, 8, 1, 1, 1, true, "7", 2, "5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The length one bar of a row is counted with, in millimetres: worked out
// from its shape, or as typed, or as typed when its shape is in no
// library; always in whole millimetres, rounded to the nearest.
struct SingleLengthCase {
    const char* name;
    CSteelRecordId shape;
    double dimension; // "L" of the straight bar
    int calcLength;
    float typed;
    double expected;
};

void PrintTo(const SingleLengthCase& c, std::ostream* os) { *os << c.name; }

class SingleLength : public ::testing::TestWithParam<SingleLengthCase> {
protected:
    test::FreshDataFolder data;
};

TEST_P(SingleLength, CountsWholeMillimetres)
{
    const SingleLengthCase& c = GetParam();
    CVes_Steel bar;
    bar.setRecordId(c.shape);
    bar.setSteel(3, 20.0f, 0);
    bar.count = 2;
    bar.setVarValue(QStringLiteral("L"), c.dimension);
    bar.calcLength = c.calcLength;
    bar.length = c.typed;
    EXPECT_DOUBLE_EQ(barsum::singleLength(bar), c.expected);
    // Counted metres take the same length: 3 pieces of 2 bars.
    EXPECT_DOUBLE_EQ(barsum::countedMetres(bar, 3, 0.001), c.expected * 3 * 2 * 0.001);
}

const CSteelRecordId kStraightBar(190, 1);
const CSteelRecordId kNoSuchShape(190, 998);

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLength,
    ::testing::Values(SingleLengthCase{"Computed", kStraightBar, 6700, 1, 0.0f, 6700},
                      SingleLengthCase{"TypedFractionDown", kStraightBar, 6700, 0, 2500.4f, 2500},
                      SingleLengthCase{"TypedFractionUp", kStraightBar, 6700, 0, 2500.6f, 2501},
                      // A shape no library holds keeps the length last worked out.
                      SingleLengthCase{"ComputedButTheShapeIsMissing", kNoSuchShape, 6700, 1, 4200.0f, 4200}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
