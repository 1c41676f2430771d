// The sorted and merged bar table: its filters, merging, orders, the merge
// notes, the subtotals and totals, the look of its rows on screen and on
// paper, its workbook rows, sorting on several threads at once, and sorting
// behind the progress window.

#include "tables/quantity/sortbarsheet.h"

#include "tests/support/exportedbook.h"
#include "tests/support/recordinghost.h"
#include "tests/tables/quantity/derived_shapes.h"

#include "core/model/steel.h"
#include "envora/rules.h"
#include "platform/recordingdc.h"
#include "platform/xlsx/workbook.h"
#include "tables/framework/form.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using platform::Rect;
using platform::gdi::RGB;

namespace {

const CSteelRecordId kSortedStraight = test::kStraightShape;
const CSteelRecordId kBent = test::kBentShape;

// The shapes of the bars: one straight side, and two sides.
class SortSheetTest : public testing::Test {
protected:
    // Each test starts from the default rules, so a case changes only the options it names;
    // merging, for one, stays off.
    void SetUp() override { sheet.m_rules = CVes_SortRules(); }

    // A bar of a typed length (mm) on the straight shape.
    static CVes_BarCore bar(const char* number, int grade, float d, int count, float length,
                            CSteelRecordId shape = kSortedStraight)
    {
        CVes_BarCore b;
        b.setRecordId(shape);
        b.number = QString::fromUtf8(number);
        b.grade = grade;
        b.DN = d;
        b.count = count;
        // calcLength 0 keeps the typed length; the computed and graded cases set it to 1 and give
        // variable A instead, so length becomes a stored value that can differ from what the row
        // shows.
        b.calcLength = 0;
        b.length = length;
        return b;
    }

    // All bars are added before one sortSteel, so the rows reflect the whole list; the vector ends
    // when fill returns, so everything read later comes from the sheet.
    void fill(std::vector<CVes_BarCore> bars)
    {
        for (CVes_BarCore& b : bars)
            sheet.Add(&b);
        sheet.sortSteel();
    }

    // Each row's texts joined by '|': a bar row as "number|size|total".
    std::vector<std::string> rows() { return rowsOf(sheet); }
    // Assumes every line is a CVes_SortBarSheetLine; string rows come out as their cells joined,
    // and bar rows as number, diameter and total-length text, so one vector compares a whole
    // sheet.
    static std::vector<std::string> rowsOf(CVes_SortBarSheet& sheet)
    {
        std::vector<std::string> out;
        for (CVes_TableBaseLine* line : sheet.lines()) {
            auto* row = dynamic_cast<CVes_SortBarSheetLine*>(line);
            if (row->m_isString) {
                out.push_back(row->m_strArray.join(u'|').toStdString());
                continue;
            }
            const auto texts = sheet.barTexts(*row->m_steel);
            const QString text = row->m_steel->number + u'|' + QString::number(row->m_steel->DN)
                                 + u'|' + texts.totalLength;
            out.push_back(text.toStdString());
        }
        return out;
    }
    // Only lines that carry a bar contribute, giving the bar order without the subtotal and total
    // rows.
    std::vector<std::string> barNumbers()
    {
        std::vector<std::string> out;
        for (CVes_TableBaseLine* line : sheet.lines()) {
            if (CVes_BarCore* b = line->getSteel())
                out.push_back(b->number.toStdString());
        }
        return out;
    }

    // Declared before sheet, so it is built first and destroyed after it, and stays alive through
    // every sort and draw.
    test::DerivedShapes shapes;
    CVes_SortBarSheet sheet;
};

// Filters

enum class Kind { Straight, Bent, Hooked, Stirrup };

// One bar, 2 × 3000 mm, is added under the case's rules; kept tells whether the sheet holds it
// afterwards.
struct FilterCase {
    const char* name;
    int grade;
    float diameter;
    Kind kind;
    // A bit set of grades. Per the cases, 0x04 covers grade 3 and grades 32 and 33, 0x08 covers
    // grades 4 and 42, 0x10 grade 12 and 0x20 grade 14. 63 lacks 0x40 and drops grade 5, and grade
    // 7 passes even with 0.
    unsigned int sortGrade;
    // Compares the diameter with the DN of 10 set in the test. 0 keeps all, 1 keeps only smaller
    // (8 kept, 10 dropped), 2 only equal (10.5 dropped), and 3 only larger (12 kept, 10 dropped).
    unsigned int dnStyle;
    // A bit set of kinds, per the cases. 0x1 admits stirrups, and 0x2 admits bent bars, including
    // a hooked straight bar and a two-sided bar. 0x4 admits plain straight bars.
    unsigned int state;
    bool kept;
};

class SortSheetFilter : public SortSheetTest, public testing::WithParamInterface<FilterCase> {};

// bars() is read straight after Add with no sort, so the filter acts when a bar is added.
TEST_P(SortSheetFilter, BarIsKeptOrDropped)
{
    const FilterCase& c = GetParam();
    sheet.m_rules.setSortGrade(c.sortGrade);
    sheet.m_rules.setDNstateStyle(c.dnStyle);
    sheet.m_rules.setGuigeDN(10.0f);
    sheet.m_rules.setState(c.state);
    CVes_BarCore b = bar("1", c.grade, c.diameter, 2, 3000.0f,
                         c.kind == Kind::Bent ? kBent : kSortedStraight);
    if (c.kind == Kind::Stirrup)
        b.setStirrup(1);
    // Enabling only the right hook moves a straight-shape bar from the straight kind to the bent
    // kind.
    if (c.kind == Kind::Hooked) {
        CVes_Hook hook;
        hook.enabled = 1;
        b.setHookRight(hook);
    }
    sheet.Add(&b);
    EXPECT_EQ(sheet.bars().size(), c.kept ? 1u : 0u);
}

// 127 sets the seven bits 0x01 to 0x40, and 7 sets the three bits 0x1 to 0x4; cases clear one bit
// with & ~bit to show which bars depend on it.
constexpr unsigned int kAllGrades = 127;
constexpr unsigned int kAllKinds = 7;

INSTANTIATE_TEST_SUITE_P(
    Cases, SortSheetFilter,
    testing::Values(
        FilterCase{"Grade5ShownByDefault", 5, 20, Kind::Straight, CVes_SortRules().m_sortGrade, 0,
                   kAllKinds, true},
        FilterCase{"Grade5Dropped", 5, 20, Kind::Straight, 63, 0, kAllKinds, false},
        FilterCase{"Grade3Dropped", 3, 20, Kind::Straight, kAllGrades & ~0x04u, 0, kAllKinds, false},
        // A grade goes with its strength class in the grade table: the
        // seismic and fine-grained kinds with their class, RRB400 with the
        // 400 class, and 四级 is HRB500 (code 4), never RRB400.
        FilterCase{"SeismicGoesWithItsClass", 33, 20, Kind::Straight, kAllGrades & ~0x04u, 0,
                   kAllKinds, false},
        FilterCase{"Rrb400GoesWithThe400Class", 32, 20, Kind::Straight, kAllGrades & ~0x04u, 0,
                   kAllKinds, false},
        FilterCase{"Rrb400StaysWithoutClassFour", 32, 20, Kind::Straight, kAllGrades & ~0x08u, 0,
                   kAllKinds, true},
        FilterCase{"Hrb500DroppedWithClassFour", 4, 20, Kind::Straight, kAllGrades & ~0x08u, 0,
                   kAllKinds, false},
        FilterCase{"Hrb500eDroppedWithClassFour", 42, 20, Kind::Straight, kAllGrades & ~0x08u, 0,
                   kAllKinds, false},
        FilterCase{"GradeLNeedsItsBit", 12, 8, Kind::Straight, kAllGrades & ~0x10u, 0, kAllKinds,
                   false},
        FilterCase{"GradeNNeedsItsBit", 14, 8, Kind::Straight, 0x20, 0, kAllKinds, true},
        FilterCase{"UnknownGradeAlwaysPasses", 7, 20, Kind::Straight, 0, 0, kAllKinds, true},
        FilterCase{"BelowKeepsSmaller", 3, 8, Kind::Straight, kAllGrades, 1, kAllKinds, true},
        FilterCase{"BelowDropsEqual", 3, 10, Kind::Straight, kAllGrades, 1, kAllKinds, false},
        FilterCase{"EqualKeepsEqual", 3, 10, Kind::Straight, kAllGrades, 2, kAllKinds, true},
        FilterCase{"EqualDropsOther", 3, 10.5f, Kind::Straight, kAllGrades, 2, kAllKinds, false},
        FilterCase{"AboveKeepsLarger", 3, 12, Kind::Straight, kAllGrades, 3, kAllKinds, true},
        FilterCase{"AboveDropsEqual", 3, 10, Kind::Straight, kAllGrades, 3, kAllKinds, false},
        FilterCase{"NoStyleKeepsAll", 3, 10, Kind::Straight, kAllGrades, 0, kAllKinds, true},
        FilterCase{"StirrupNeedsItsBit", 1, 8, Kind::Stirrup, kAllGrades, 0, 0x6, false},
        FilterCase{"StirrupShown", 1, 8, Kind::Stirrup, kAllGrades, 0, 0x1, true},
        FilterCase{"HookedStraightIsBent", 3, 20, Kind::Hooked, kAllGrades, 0, 0x4, false},
        FilterCase{"HookedShownAsBent", 3, 20, Kind::Hooked, kAllGrades, 0, 0x2, true},
        FilterCase{"StraightNeedsItsBit", 3, 20, Kind::Straight, kAllGrades, 0, 0x3, false},
        FilterCase{"StraightShown", 3, 20, Kind::Straight, kAllGrades, 0, 0x4, true},
        FilterCase{"TwoSidesIsBent", 3, 20, Kind::Bent, kAllGrades, 0, 0x5, false},
        FilterCase{"TwoSidesShownAsBent", 3, 20, Kind::Bent, kAllGrades, 0, 0x2, true}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Merging and order

TEST_F(SortSheetTest, EqualBarsMergeWhenAsked)
{
    // Bars 1 and 2 match in grade, diameter and length and become one bar of 2 + 5 = 7 with the
    // merge remark; bar 3 at 3500 stays apart.
    sheet.m_rules.m_mergeSame = 1;
    fill({bar("1", 3, 20, 2, 3000), bar("2", 3, 20, 5, 3000), bar("3", 3, 20, 1, 3500)});
    ASSERT_EQ(sheet.bars().size(), 2u);
    EXPECT_EQ(sheet.bars()[0]->count, 7);
    EXPECT_EQ(sheet.bars()[0]->remark, "多件归并");

    CVes_SortBarSheet apart;
    CVes_BarCore a = bar("1", 3, 20, 2, 3000);
    CVes_BarCore b = bar("2", 3, 20, 5, 3000);
    apart.Add(&a);
    apart.Add(&b);
    EXPECT_EQ(apart.bars().size(), 2u) << "merging is off by default";
}

TEST_F(SortSheetTest, BarsAddedLaterMergeIntoTheFirstEqualBarOfTheListAsItStands)
{
    // Added without merging, then sorted (long bars first), then merging on:
    // a later bar goes to the first equal bar in the list's present order.
    CVes_BarCore a = bar("1", 3, 20, 1, 3000.0f);
    // Bar 4 below, at 3000.04, lies 0.04 mm from both this bar and bar 1, so only the list's
    // present order decides which one takes it.
    CVes_BarCore b = bar("2", 3, 20, 1, 3000.08f);
    CVes_BarCore c = bar("3", 3, 20, 1, 6000.0f);
    for (CVes_BarCore* each : {&a, &b, &c})
        sheet.Add(each);
    sheet.m_rules.m_lenOrder = 0;
    sheet.sortSteel();
    // Long first puts 6000 (bar 3) ahead of 3000.08 (bar 2), which comes ahead of 3000 (bar 1).
    ASSERT_EQ(barNumbers(), (std::vector<std::string>{"3", "2", "1"}));

    sheet.m_rules.m_mergeSame = 1;
    CVes_BarCore d = bar("4", 3, 20, 5, 3000.04f);
    CVes_BarCore e = bar("5", 3, 20, 2, 6000.0f);
    sheet.Add(&d);
    sheet.Add(&e);
    // Neither new bar adds an entry. Bar 5 (2 at 6000) joins bar 3 for a count of 3, bar 4 (5
    // bars) joins bar 2 for 6, and bar 1 keeps its count of 1.
    ASSERT_EQ(sheet.bars().size(), 3u);
    EXPECT_EQ(sheet.bars()[0]->count, 3) << "6000 took bar 5";
    EXPECT_EQ(sheet.bars()[1]->count, 6) << "3000.08, now before 3000, took bar 4";
    EXPECT_EQ(sheet.bars()[2]->count, 1);

    // After clearBars the list is empty, so f has nothing to merge with and is stored as a new
    // bar.
    sheet.clearBars();
    CVes_BarCore f = bar("6", 3, 20, 1, 3000.0f);
    sheet.Add(&f);
    EXPECT_EQ(sheet.bars().size(), 1u) << "nothing merges into bars that are gone";
}

// dnOrder 1 runs small to large and 0 large to small. lenOrder 1 puts short bars first, 0 long
// bars first, and 2 or 3 gives no length order; byBends goes to m_sortZheshu.
struct OrderCase {
    const char* name;
    int dnOrder;
    int lenOrder;
    int byBends;
    std::vector<std::string> numbers;
};

class SortSheetOrder : public SortSheetTest, public testing::WithParamInterface<OrderCase> {};

// Bars: a %%C20 3000, b %%C12 5000, c %%B20 4000, d %%C20 6000 (two sides,
// two bends), e %%C12 1000.
TEST_P(SortSheetOrder, RowsFollowTheRules)
{
    const OrderCase& c = GetParam();
    sheet.m_rules.m_dnOrder = c.dnOrder;
    sheet.m_rules.m_lenOrder = c.lenOrder;
    sheet.m_rules.m_sortZheshu = c.byBends;
    // Only c has grade 2, which separates it from a and d within the 20 mm bars; only d uses the
    // bent shape.
    fill({bar("a", 3, 20, 1, 3000), bar("b", 3, 12, 1, 5000), bar("c", 2, 20, 1, 4000),
          bar("d", 3, 20, 1, 6000, kBent), bar("e", 3, 12, 1, 1000)});
    EXPECT_EQ(barNumbers(), c.numbers);
}

// In SmallFirstNoLength, b and e (12 mm) lead, c (grade 2) precedes a and d, and a precedes the
// bent d. LargeFirst moves the 20 mm group first but keeps a before d and b before e. By bends, d
// alone has bends and leads.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortSheetOrder,
    testing::Values(
        // No length order: diameter, grade, type, then the shape key.
        OrderCase{"SmallFirstNoLength", 1, 3, 0, {"b", "e", "c", "a", "d"}},
        // Large to small reverses diameter, grade and type, not the shape key.
        OrderCase{"LargeFirstNoLength", 0, 3, 0, {"a", "d", "c", "b", "e"}},
        OrderCase{"SmallFirstShortFirst", 1, 1, 0, {"e", "b", "c", "a", "d"}},
        OrderCase{"SmallFirstLongFirst", 1, 0, 0, {"b", "e", "c", "d", "a"}},
        OrderCase{"LengthOptionTwoIsNone", 1, 2, 0, {"b", "e", "c", "a", "d"}},
        // By bends only: most bends first, the others in the order added.
        OrderCase{"BendsIgnoreDiameterAndLength", 1, 1, 1, {"d", "a", "b", "c", "e"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Bits read off the expected keys: dnOrder 1 gives 4 and 0 gives 8; lenOrder 0 gives 2, 1 gives 1
// and 3 gives none; m_sortZheshu 1 adds 16 and 32.
TEST_F(SortSheetTest, SortKeyOfTheRules)
{
    CVes_SortRules r;
    r.m_dnOrder = 1;
    r.m_lenOrder = 0;
    EXPECT_EQ(CVes_SortBarSheet::sortKey(r), 4u | 2u);
    r.m_dnOrder = 0;
    r.m_lenOrder = 1;
    EXPECT_EQ(CVes_SortBarSheet::sortKey(r), 8u | 1u);
    r.m_lenOrder = 3;
    r.m_sortZheshu = 1;
    EXPECT_EQ(CVes_SortBarSheet::sortKey(r), 8u | 16u | 32u);
}

// Rows

TEST_F(SortSheetTest, SubtotalsPerSizeAndTotalWeight)
{
    // Small first puts b (8 mm) before the 20 mm bars; c has steelType 1, so it gets its own
    // subtotal, marked 环 after the size.
    sheet.m_rules.m_dnOrder = 1;
    CVes_BarCore epoxy = bar("c", 3, 20, 1, 1000);
    epoxy.steelType = 1;
    // b is 10 × 1500 mm = 15 m, a is 2 × 3000 = 6 m and d is 4 m, so the plain 20 mm subtotal is
    // 10 m.
    fill({bar("a", 3, 20, 2, 3000), bar("b", 1, 8, 10, 1500), epoxy, bar("d", 3, 20, 1, 4000)});
    // Published unit weights: 0.395 kg/m (8 mm) and 2.47 kg/m (20 mm).
    // 15 m × 0.395 = 5.925, 10 m × 2.47 = 24.70, 1 m × 2.47 = 2.47; 33.095 in all.
    const std::vector<std::string> expected = {
        "b|8|15.00",
        "a|20|6.00",
        "d|20|4.00",
        "c|20|1.00",
        "|合计",
        "|%%A8||||15.00|5.93",
        "|%%C20||||10.00|24.70",
        "|%%C20环||||1.00|2.47",
        "|总重|||||33.095",
    };
    // Subtotal weights show two places (5.925 becomes 5.93), and the total weight shows three,
    // after the 合计 header row.
    EXPECT_EQ(rows(), expected);
    // A sort that builds rows marks the sheet modified.
    EXPECT_EQ(sheet.isModified(), 1);

    // Large to small reverses the subtotals too.
    sheet.sortUp();
    sheet.sortSteel();
    const std::vector<std::string> got = rows();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got[5].substr(0, 9), "|%%C20环");
    EXPECT_EQ(got[7].substr(0, 6), "|%%A8|");
}

// The subtotal weights come from metres whatever the unit of the length
// column, as the bar rows' weights do.
TEST_F(SortSheetTest, SubtotalWeightIndependentOfTheLengthUnit)
{
    // The unit is set before fill, so the rows are built in centimetres: 6 m of bar reads 600.00
    // while its weight stays 6 × 2.47 = 14.82.
    sheet.m_units[CVes_SortBarSheet::kColTotalLength] = CVes_Template::kCentimetre;
    fill({bar("a", 3, 20, 2, 3000)});
    // 6 m × 2.47 kg/m.
    const std::vector<std::string> got = rows();
    // One bar gives four rows: the bar, the 合计 header, one subtotal and the total weight.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2], "|%%C20||||600.00|14.82");
    CVes_BarCore* b = sheet.lines()[0]->getSteel();
    // The bar row's own weight carries three decimals.
    EXPECT_EQ(sheet.barTexts(*b).weight, "14.820");
}

TEST_F(SortSheetTest, GradedBarTotalsItsGroups)
{
    // 3 bars a group from 1000 to 2000 mm, 2 groups: 9 m.
    CVes_BarCore graded = bar("g", 3, 20, 2, 0);
    // With calcLength and multi-value on, each group runs from setVarValue to setVarValueE across
    // three bars: 1000, 1500, 2000.
    graded.calcLength = 1;
    graded.setMultiVal(1);
    graded.setMultiGroup(3);
    graded.setVarValue(QStringLiteral("A"), 1000.0);
    graded.setVarValueE(QStringLiteral("A"), 2000.0);
    // One group is 1000 + 1500 + 2000 = 4500 mm; two groups give 9000 mm, written as 9.00 m.
    fill({graded});
    CVes_BarCore* shown = sheet.lines()[0]->getSteel();
    ASSERT_NE(shown, nullptr);
    const CVes_SortBarSheet::BarTexts texts = sheet.barTexts(*shown);
    EXPECT_EQ(texts.totalLength, "9.00");
    EXPECT_EQ(texts.cutLength, "1000～2000\n等差:500");
    EXPECT_EQ(texts.count, "3支/组\n共2组");
    EXPECT_EQ(shown, sheet.bars()[0].get()) << "the row shows the list's bar, not a copy of it";
    EXPECT_EQ(rows()[2].substr(0, 13), "|%%C20||||9.0");
}

// A bar whose length is computed from its shape reads as a bar whose length
// is typed, whatever the units of the shape, cut-length and total-length
// columns.
constexpr int kMillimetre = CVes_Template::kMillimetre;
constexpr int kCentimetre = CVes_Template::kCentimetre;
constexpr int kMetre = CVes_Template::kMetre;

// Each case sets the units of three columns; a typed bar and a computed bar of the same length
// must read alike under all of them.
struct ComputedCase {
    const char* name;
    int shapeUnit;
    int cutUnit;
    int totalUnit;
    float length; // in the shape unit
};

void PrintTo(const ComputedCase& c, std::ostream* os) { *os << c.name; }

class SortSheetComputed : public SortSheetTest,
                          public testing::WithParamInterface<ComputedCase> {};

TEST_P(SortSheetComputed, ReadsAsTheSameLengthTyped)
{
    const ComputedCase& c = GetParam();
    sheet.m_units[CVes_SortBarSheet::kColShape] = c.shapeUnit;
    sheet.m_units[CVes_SortBarSheet::kColCutLength] = c.cutUnit;
    sheet.m_units[CVes_SortBarSheet::kColTotalLength] = c.totalUnit;
    // Both bars get the same number, in the shape column's unit: one as a typed length, the other
    // as variable A.
    CVes_BarCore typed = bar("t", 3, 20, 3, c.length);
    CVes_BarCore computed = bar("c", 3, 20, 3, 0);
    computed.calcLength = 1;
    computed.setVarValue(QStringLiteral("A"), c.length);
    fill({typed, computed});
    ASSERT_EQ(sheet.bars().size(), 2u);
    const CVes_SortBarSheet::BarTexts a = sheet.barTexts(*sheet.bars()[0]);
    const CVes_SortBarSheet::BarTexts b = sheet.barTexts(*sheet.bars()[1]);
    EXPECT_EQ(b.cutLength, a.cutLength);
    EXPECT_EQ(b.totalLength, a.totalLength);
    EXPECT_EQ(b.weight, a.weight);
    EXPECT_FALSE(b.badLength);
    // Only this case checks exact texts: a 1500 mm cut length and 3 × 1500 = 4500 mm total, shown
    // as 4.50 m.
    if (c.shapeUnit == kMillimetre && c.cutUnit == kMillimetre && c.totalUnit == kMetre) {
        EXPECT_EQ(b.cutLength, "1500");
        EXPECT_EQ(b.totalLength, "4.50");
    }
    // Asked again, the computed bar's texts stay as they were.
    const CVes_SortBarSheet::BarTexts again = sheet.barTexts(*sheet.bars()[1]);
    EXPECT_EQ(again.cutLength, b.cutLength);
    EXPECT_EQ(again.totalLength, b.totalLength);
}

INSTANTIATE_TEST_SUITE_P(
    Units, SortSheetComputed,
    testing::Values(ComputedCase{"mm_mm_m", kMillimetre, kMillimetre, kMetre, 1500},
                    ComputedCase{"mm_cm_m", kMillimetre, kCentimetre, kMetre, 1500},
                    ComputedCase{"mm_m_cm", kMillimetre, kMetre, kCentimetre, 1500},
                    ComputedCase{"cm_mm_m", kCentimetre, kMillimetre, kMetre, 150},
                    ComputedCase{"m_m_m", kMetre, kMetre, kMetre, 2}),
    [](const testing::TestParamInfo<ComputedCase>& info) { return std::string(info.param.name); });

// A cut length is rounded half up, as every other sheet writes it.
struct RoundingCase {
    const char* name;
    float first;       // mm
    float last;        // mm; graded when it differs from the first
    int cutUnit;
    const char* cutLength;
};

void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

class SortSheetRounding : public SortSheetTest,
                          public testing::WithParamInterface<RoundingCase> {};

TEST_P(SortSheetRounding, CutLengthRoundsHalfUp)
{
    const RoundingCase& c = GetParam();
    sheet.m_units[CVes_SortBarSheet::kColCutLength] = c.cutUnit;
    CVes_BarCore b = bar("r", 3, 20, 2, c.first);
    // Equal ends keep a typed length; differing ends make a graded bar of three lengths per group.
    if (c.last != c.first) {
        b.calcLength = 1;
        b.setMultiVal(1);
        b.setMultiGroup(3);
        b.setVarValue(QStringLiteral("A"), c.first);
        b.setVarValueE(QStringLiteral("A"), c.last);
    }
    fill({b});
    EXPECT_EQ(sheet.barTexts(*sheet.lines()[0]->getSteel()).cutLength, c.cutLength);
}

// Traces: 2999.5 mm is 2.9995 m, shown as 3.00, and 299.95 cm, shown as 300. The graded cm case
// spans 1005, 1205 and 1405 mm, that is 100.5 to 140.5 cm in steps of 20. The 1000 to 1001 mm case
// steps 0.5 mm over three bars and shows 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortSheetRounding,
    testing::Values(RoundingCase{"HalfGoesUp", 2999.5f, 2999.5f, CVes_Template::kMillimetre, "3000"},
                    RoundingCase{"BelowHalfGoesDown", 2999.4f, 2999.4f, CVes_Template::kMillimetre,
                                 "2999"},
                    // A typed length is in the shape column's millimetres.
                    RoundingCase{"InMetres", 2999.5f, 2999.5f, CVes_Template::kMetre, "3.00"},
                    RoundingCase{"InCentimetres", 2999.5f, 2999.5f, CVes_Template::kCentimetre,
                                 "300"},
                    // 100.5, 120.5, 140.5 cm: a step of 20; every millimetre
                    // shows.
                    RoundingCase{"GradedInCentimetres", 1005.0f, 1405.0f,
                                 CVes_Template::kCentimetre, "100.5～140.5\n等差:20"},
                    RoundingCase{"GradedInMetres", 1004.0f, 1404.0f, CVes_Template::kMetre,
                                 "1.004～1.404\n等差:0.20"},
                    RoundingCase{"GradedStepOfAHalf", 1000.0f, 1001.0f, CVes_Template::kMillimetre,
                                 "1000～1001\n等差:1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The remark goes on a single bar, and show goes to m_guibingShow. firstRows lists the expected
// leading rows, with bar rows given as their remark.
struct MergeNoteCase {
    const char* name;
    const char* remark;
    int show;
    std::vector<std::string> firstRows;
};

class SortSheetMergeNote : public SortSheetTest,
                           public testing::WithParamInterface<MergeNoteCase> {};

TEST_P(SortSheetMergeNote, OriginsOfMergedBars)
{
    const MergeNoteCase& c = GetParam();
    sheet.m_rules.m_guibingShow = c.show;
    CVes_BarCore b = bar("1", 3, 20, 2, 3000);
    b.remark = QString::fromUtf8(c.remark);
    fill({b});
    std::vector<std::string> got;
    for (CVes_TableBaseLine* line : sheet.lines()) {
        auto* row = dynamic_cast<CVes_SortBarSheetLine*>(line);
        got.push_back(row->m_isString ? row->m_strArray.join(u'|').toStdString()
                                      : row->m_steel->remark.toStdString());
        // Stops once enough rows are gathered, so the subtotal rows after them are not compared.
        if (got.size() == c.firstRows.size())
            break;
    }
    EXPECT_EQ(got, c.firstRows);
}

// Two origins separated by "; " turn the bar's remark into 多项归并. With show 2, a 归并信息 row carrying
// the origins follows; with 0, none does. A single origin, or a text starting with a semicolon,
// stays unchanged with no extra row.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortSheetMergeNote,
    testing::Values(
        MergeNoteCase{"ShownByNumber", "1(2根); 5(3根)", 2,
                      {"多项归并", "归并信息|1(2根); 5(3根)", "|合计"}},
        MergeNoteCase{"NotShown", "1(2根); 5(3根)", 0, {"多项归并", "|合计"}},
        MergeNoteCase{"OneOrigin", "1(2根)", 2, {"1(2根)", "|合计"}},
        MergeNoteCase{"LeadingSemicolonLeftAlone", ";a;b", 2, {";a;b", "|合计"}}),
    [](const testing::TestParamInfo<MergeNoteCase>& info) { return std::string(info.param.name); });

TEST_F(SortSheetTest, ZeroCountRowsFollowTheOption)
{
    // Zero-count bars are shown by default; the two bars tie, and z, added first, stays first.
    fill({bar("z", 3, 20, 0, 3000), bar("a", 3, 20, 1, 3000)});
    EXPECT_EQ(barNumbers(), (std::vector<std::string>{"z", "a"}));
    // The option takes effect at the next sortSteel, which then leaves the zero-count bar out.
    sheet.showZeroNum();
    sheet.sortSteel();
    EXPECT_EQ(barNumbers(), (std::vector<std::string>{"a"}));
}

TEST_F(SortSheetTest, EmptyListGivesNoRowsAndOneBarIsStillTotalled)
{
    // A string row added directly does not survive a sort of an empty list: no rows are made
    // without bars.
    sheet.Add(QStringList{QStringLiteral("old")});
    sheet.sortSteel();
    EXPECT_TRUE(sheet.lines().isEmpty());
    fill({bar("1", 3, 20, 1, 3000)});
    // One bar still gets its 合计 header, subtotal and total weight, four rows in all.
    EXPECT_EQ(sheet.lines().size(), 4);
}

// Drawing

TEST_F(SortSheetTest, FaultyValuesAreRedOnScreenOnly)
{
    // Small first puts the 0.5 mm bar on form row 1, ahead of the 20 mm bar on row 2.
    sheet.m_rules.m_dnOrder = 1;
    // thin has a diameter of 0.5, a count of 0 and a length of 0, the values expected in red in
    // its size, cut-length and count cells.
    fill({bar("thin", 3, 0.5f, 0, 0), bar("ok", 3, 20, 1, 3000)});
    sheet.firstPage();
    const auto draw = [&](bool printing) {
        platform::RecordingDc::Device device;
        // printing false stands for the screen and true for paper; the same sheet is drawn both
        // ways, and the colours are read after each draw.
        device.printing = printing;
        platform::RecordingDc dc(device);
        sheet.Draw(&dc, Rect(0, 0, 1200, 1600));
    };
    const auto colour = [&](int row, int column) {
        return sheet.getForm()->GetCell(row, column)->textColor();
    };
    draw(false);
    const platform::COLORREF red = RGB(255, 0, 0);
    // Bars run small to large here: "thin" first.
    EXPECT_EQ(colour(1, CVes_SortBarSheet::kColSize), red);
    EXPECT_EQ(colour(1, CVes_SortBarSheet::kColCutLength), red);
    EXPECT_EQ(colour(1, CVes_SortBarSheet::kColCount), red);
    EXPECT_EQ(colour(1, CVes_SortBarSheet::kColNumber), RGB(0, 0, 0));
    EXPECT_EQ(colour(2, CVes_SortBarSheet::kColSize), RGB(0, 0, 0));
    // Drawing for print sets the same cells to black, so the red from the screen draw does not
    // carry over.
    draw(true);
    EXPECT_EQ(colour(1, CVes_SortBarSheet::kColSize), RGB(0, 0, 0));
    EXPECT_EQ(colour(1, CVes_SortBarSheet::kColCount), RGB(0, 0, 0));
}

TEST_F(SortSheetTest, MergeNoteSpansTheRowAndSitsUnderTheNumber)
{
    // The remark names two origins, so a merge-information row follows the bar row.
    CVes_BarCore b = bar("7", 3, 20, 2, 3000);
    b.remark = QStringLiteral("1(1根); 2(1根)");
    fill({b});
    sheet.firstPage();
    platform::RecordingDc dc;
    sheet.Draw(&dc, Rect(0, 0, 1200, 1600));
    const CVes_Form& form = *sheet.getForm();
    // The note row is form row 2. Its text sits in the size cell, which spans to the remark
    // column, while the bar's number cell on row 1 runs down to cover row 2.
    EXPECT_EQ(form.GetCell(2, CVes_SortBarSheet::kColSize)->text(), "1(1根); 2(1根)");
    EXPECT_EQ(form.GetCell(1, CVes_SortBarSheet::kColNumber)->mergeEndRow(), 2);
    EXPECT_EQ(form.GetCell(2, CVes_SortBarSheet::kColSize)->mergeEndColumn(),
              CVes_SortBarSheet::kColRemark);
}

// The totals' labels stand over the empty number cell and the narrow size
// cell together, so that a whole page on a screen shows them whole.
TEST_F(SortSheetTest, TotalsLabelsTakeTheNumberCellBesideThem)
{
    fill({bar("1", 3, 20, 1, 3000)});
    sheet.firstPage();
    platform::RecordingDc dc;
    sheet.Draw(&dc, Rect(0, 0, 1200, 1600));
    const CVes_Form& form = *sheet.getForm();
    QStringList labels;
    // The scan looks for total labels in the number column; each one found must span to the size
    // column.
    for (int row = 1; row < form.GetRowCount(); ++row) {
        const CVes_Cell* number = form.GetCell(row, CVes_SortBarSheet::kColNumber);
        if (number->text() == u"合计" || number->text() == u"总重") {
            labels << number->text();
            EXPECT_EQ(number->mergeEndColumn(), CVes_SortBarSheet::kColSize) << row;
        }
    }
    EXPECT_EQ(labels, (QStringList{"合计", "总重"}));
}

TEST_F(SortSheetTest, PrintedTextHeightIgnoresTheScreenZoom)
{
    fill({bar("1", 3, 20, 1, 3000)});
    sheet.firstPage();
    // A zoom of 2.5 must not enlarge printed text: the number and remark cells keep heights of 40
    // and 36.
    sheet.setScale(2.5);
    platform::RecordingDc::Device device;
    device.printing = true;
    platform::RecordingDc dc(device);
    sheet.Draw(&dc, Rect(0, 0, 1200, 1600));
    EXPECT_EQ(sheet.getForm()->GetCell(1, CVes_SortBarSheet::kColNumber)->getTxtHigh(), 40);
    EXPECT_EQ(sheet.getForm()->GetCell(1, CVes_SortBarSheet::kColRemark)->getTxtHigh(), 36);
}

// Workbook

TEST_F(SortSheetTest, WorkbookRowsWithPicturesAndUnitCaptions)
{
    // A default CSteelRecordId leaves the bar without a shape, so the workbook gets no picture for
    // it.
    CVes_BarCore noShape = bar("n", 3, 12, 1, 2000, CSteelRecordId());
    sheet.m_rules.m_dnOrder = 1;
    fill({bar("1", 3, 20, 2, 3000), noShape});
    // The unit is set after the sort but before fillExcel and still reaches the caption, so
    // fillExcel reads the units as it writes.
    sheet.m_units[CVes_SortBarSheet::kColTotalLength] = CVes_Template::kCentimetre;
    platform::xlsx::Worksheet book(platform::xlsx::SheetTemplate{QStringLiteral("S"), false, {}});
    const int rows = sheet.fillExcel(book);
    EXPECT_EQ(rows, int(sheet.lines().size()) + 1);
    // Row 5 holds the captions. The total-length caption gains (cm), while the cut-length cell
    // stays empty because the template names that unit.
    EXPECT_EQ(book.text(5, 6), "总长度\n(cm)");
    EXPECT_EQ(book.text(5, 4), "") << "a unit the template names is left alone";
    // Small first puts n (12 mm) on row 6 and bar 1 (20 mm) on row 7, with cut length 3000 in
    // column 4 and count 2 in column 5; 合计 follows on row 8, column 2.
    EXPECT_EQ(book.text(6, 1), "n");
    EXPECT_EQ(book.text(7, 1), "1");
    EXPECT_EQ(book.text(7, 4), "3000");
    EXPECT_EQ(book.text(7, 5), "2");
    EXPECT_EQ(book.text(8, 2), "合计");
    ASSERT_EQ(book.pictures().size(), 1u) << "a bar without a shape has no picture";
    // The single picture anchors at bar 1's row in column 3, offset by 2.0 and 3.0.
    EXPECT_EQ(book.pictures()[0].row, 7);
    EXPECT_EQ(book.pictures()[0].column, 3);
    EXPECT_DOUBLE_EQ(book.pictures()[0].left, 2.0);
    EXPECT_DOUBLE_EQ(book.pictures()[0].top, 3.0);
}

// The origins of a merged bar span the columns they span on the printed
// page, B to H, instead of being cut at the edges of column B.
TEST_F(SortSheetTest, WorkbookMergeInformationSpansItsColumns)
{
    // A string row led by kMergeInfo is written with its text at row 6, column 2, and merged from
    // there to column 8.
    sheet.Add(QStringList{CVes_SortBarSheet::kMergeInfo, QStringLiteral("1(2根); 5(3根)")});
    platform::xlsx::Worksheet book(platform::xlsx::SheetTemplate{QStringLiteral("S"), false, {}});
    sheet.fillExcel(book);
    EXPECT_EQ(book.text(6, 2), "1(2根); 5(3根)");
    EXPECT_EQ(book.merges(), (std::map<std::pair<int, int>, int>{{{6, 2}, 8}}));
}

// Threads

// Two sheets sorted at once in opposite orders, while the process-wide sort
// mode says something else, each give their own order.
TEST_F(SortSheetTest, SheetsSortOnSeveralThreadsAtOnce)
{
    // Diameters are 6 + (i·7) mod 40, from 6 to 45, repeating every 40 bars. Lengths are 1000 +
    // (i·37) mod 5000, so within each size the length order decides.
    std::vector<CVes_BarCore> bars;
    for (int i = 0; i < 200; ++i)
        bars.push_back(bar(std::to_string(i).c_str(), 3, float(6 + (i * 7) % 40), 1,
                           float(1000 + (i * 37) % 5000)));
    CVes_SortBarSheet up;
    CVes_SortBarSheet down;
    up.m_rules.m_dnOrder = 1;
    up.m_rules.m_lenOrder = 1;
    down.m_rules.m_dnOrder = 0;
    down.m_rules.m_lenOrder = 0;
    // Both sheets are given pointers to the same bars, so the two threads sort sheets built from
    // one set of bars.
    for (CVes_BarCore& b : bars) {
        up.Add(&b);
        down.Add(&b);
    }
    // The process-wide mode is set to sort by bends during the run and reset to 0 only after both
    // joins; each sheet must still follow its own rules.
    CVes_BarCore::setSort(CVes_BarCore::kSortByBends);
    std::thread a([&] {
        for (int i = 0; i < 20; ++i)
            up.sortSteel();
    });
    std::thread b([&] {
        for (int i = 0; i < 20; ++i)
            down.sortSteel();
    });
    a.join();
    b.join();
    CVes_BarCore::setSort(0);
    // Checks neighbours pairwise: a change of diameter must go the sheet's way, and within one
    // diameter so must a change of length.
    const auto ordered = [](const CVes_SortBarSheet& s, bool ascending) {
        for (std::size_t i = 1; i < s.bars().size(); ++i) {
            const CVes_BarCore& p = *s.bars()[i - 1];
            const CVes_BarCore& q = *s.bars()[i];
            if (p.DN != q.DN) {
                if ((p.DN < q.DN) != ascending)
                    return false;
            } else if (p.length != q.length && (p.length < q.length) != ascending) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(ordered(up, true));
    EXPECT_TRUE(ordered(down, false));
}

// Sorting behind the progress window

// Bars that tie on size, so that their order after a sort by size alone is
// the order they stood in before it.
class SortSheetAway : public SortSheetTest {
protected:
    // lenOrder 2 and merging off are set before fill, so the five bars are sorted by size alone
    // and stay five entries.
    void SetUp() override
    {
        SortSheetTest::SetUp();
        sheet.m_rules.m_mergeSame = 0;
        sheet.m_rules.m_lenOrder = 2; // size alone
        // Bars 1, 3 and 5 are 20 mm, and 2 and 4 are 25 mm; the default order gives 2, 4, 1, 3, 5,
        // with ties in the order added.
        fill({bar("1", 3, 20, 2, 3000), bar("2", 3, 25, 1, 4000), bar("3", 3, 20, 4, 6000),
              bar("4", 3, 25, 3, 2000), bar("5", 3, 20, 1, 4500)});
    }
    std::vector<std::string> listOrder()
    {
        std::vector<std::string> out;
        for (const auto& b : sheet.bars())
            out.push_back(b->number.toStdString());
        return out;
    }
};

TEST_F(SortSheetAway, GivesTheRowsAndBarOrderOfASortHere)
{
    // HostScope records the progress runs; here is sorted in place with the same bars and rules
    // and serves as the reference.
    test::HostScope host;
    CVes_SortBarSheet here;
    here.m_rules = sheet.m_rules;
    for (const auto& b : sheet.bars())
        here.Add(b.get());
    // Each length order is applied to both sheets before sorting, here with sortSteel and sheet
    // with sortSteelAway.
    for (const int lenOrder : {0, 1, 2}) {
        sheet.m_rules.m_lenOrder = lenOrder;
        here.m_rules.m_lenOrder = lenOrder;
        here.sortSteel();
        const std::uint64_t changes = sheet.changeCount();
        ASSERT_TRUE(sheet.sortSteelAway());
        EXPECT_GT(sheet.changeCount(), changes) << "a sheet made from it sees the change";
        EXPECT_EQ(rows(), rowsOf(here)) << "length order " << lenOrder;
    }
    // One progress run per sort, three in all; the first must allow cancelling.
    ASSERT_EQ(host->progressRuns().size(), 3u);
    EXPECT_TRUE(host->progressRuns().front().cancellable);
}

// A build taken over: the sheet shows the build's rows and bars, and the
// rows and bars it showed until then stay with the build, which is freed
// away from the window (freeing many on it took long).
TEST_F(SortSheetAway, ATakenBuildKeepsTheRowsAndBarsShownBefore)
{
    // built is sorted on its own with two other bars and stands for a finished build.
    CVes_SortBarSheet built;
    built.m_rules = sheet.m_rules;
    std::vector<CVes_BarCore> bars{bar("7", 3, 16, 2, 1000), bar("8", 3, 12, 1, 2000)};
    for (CVes_BarCore& b : bars)
        built.Add(&b);
    built.sortSteel();
    const std::vector<std::string> builtRows = rowsOf(built);
    std::vector<const CVes_BarCore*> before, made;
    for (const auto& b : sheet.bars())
        before.push_back(b.get());
    for (const auto& b : built.bars())
        made.push_back(b.get());
    const TableLineList shownRows = sheet.lines();
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(made.size(), 2u);

    // takeBuilt swaps both ways: the sheet gets built's rows and bars, and built is left with the
    // sheet's earlier rows and bars, compared by pointer.
    sheet.takeBuilt(built);

    EXPECT_EQ(rows(), builtRows);
    std::vector<const CVes_BarCore*> now, left;
    for (const auto& b : sheet.bars())
        now.push_back(b.get());
    for (const auto& b : built.bars())
        left.push_back(b.get());
    EXPECT_EQ(now, made);
    EXPECT_EQ(left, before);
    EXPECT_EQ(built.lines(), shownRows);
}

// A row shows a bar of the list without a copy of its own: a bar put in a
// row's place, or a row copied, leaves the list's bar and the next sort as
// they were.
TEST_F(SortSheetTest, ARowGivenAnotherBarLeavesTheListsBar)
{
    fill({bar("1", 3, 20, 2, 3000), bar("2", 3, 25, 1, 4000)});
    const std::vector<std::string> shown = rows();
    auto* row = dynamic_cast<CVes_SortBarSheetLine*>(sheet.lines()[0]);
    ASSERT_TRUE(row && row->getSteel());
    const std::string number = row->getSteel()->number.toStdString();
    // Setting the copy's count to 77 must not reach the list's bar; the total length follows the
    // count, and the rows after the next sort are expected unchanged.
    CVes_SortBarSheetLine copy(*row);
    copy.getSteel()->count = 77;
    CVes_Steel other;
    other.number = QStringLiteral("9");
    other.count = 5;
    // setSteel points the row at a bar outside the list; the list must not gain it.
    row->setSteel(&other);
    EXPECT_EQ(row->getSteel()->number, QStringLiteral("9"));
    for (const auto& b : sheet.bars())
        EXPECT_NE(b->number, QStringLiteral("9"));
    // After the sort, the first row shows the bar it showed before setSteel.
    sheet.sortSteel();
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(dynamic_cast<CVes_SortBarSheetLine*>(sheet.lines()[0])->getSteel()->number.toStdString(),
              number);
}

// A computed bar's stored length is not the length its row shows; rows that
// show the list's own bars, drawn and written to a workbook, leave the list
// sorting by length as it sorted before.
TEST_F(SortSheetTest, RowsShownAndWrittenLeaveTheNextSortAsItWas)
{
    // Each computed bar stores one length and shows another, taken from variable A.
    const auto computed = [](const char* number, double length, float stored) {
        CVes_BarCore b = bar(number, 3, 20, 1, stored);
        b.calcLength = 1;
        b.setVarValue(QStringLiteral("A"), length);
        return b;
    };
    // Short first orders by stored length: short (100), typed (3000), long (9000), though the rows
    // show 4000, 3000 and 1500.
    sheet.m_rules.m_lenOrder = 1;
    fill({computed("long", 1500, 9000), bar("typed", 3, 20, 1, 3000), computed("short", 4000, 100)});
    const std::vector<std::string> first = rows();
    ASSERT_EQ(barNumbers(), (std::vector<std::string>{"short", "typed", "long"}));
    // Every bar row must point at a bar held by the list, not at a copy of its own.
    for (CVes_TableBaseLine* line : sheet.lines()) {
        if (CVes_BarCore* shown = line->getSteel()) {
            const bool listsOwn = std::any_of(sheet.bars().begin(), sheet.bars().end(),
                                              [shown](const auto& b) { return b.get() == shown; });
            EXPECT_TRUE(listsOwn) << shown->number.toStdString() << " holds a copy of its bar";
        }
    }
    sheet.firstPage();
    platform::RecordingDc::Device device;
    platform::RecordingDc dc(device);
    sheet.Draw(&dc, Rect(0, 0, 1200, 1600));
    platform::xlsx::Worksheet book(platform::xlsx::SheetTemplate{QStringLiteral("S"), false, {}});
    sheet.fillExcel(book);
    // Row 6 of the workbook is short's row, and column 4 shows its computed 4000, not the stored
    // 100.
    EXPECT_EQ(book.text(6, 4), "4000");
    // Had drawing or writing stored the shown lengths (4000, 3000, 1500), short first would now
    // give long, typed, short.
    sheet.sortSteel();
    EXPECT_EQ(barNumbers(), (std::vector<std::string>{"short", "typed", "long"}));
    EXPECT_EQ(rows(), first);
}

TEST_F(SortSheetAway, ACancelledSortChangesNothing)
{
    test::HostScope recorder;
    const std::vector<std::string> shown = rows();
    const std::vector<std::string> order = listOrder();
    ASSERT_EQ(order, (std::vector<std::string>{"2", "4", "1", "3", "5"}));

    // Long bars first, sorted on the worker, but the user cancelled.
    sheet.m_rules.m_lenOrder = 0;
    // The recording host is saved so it can be put back; the cancelling host must run the progress
    // window (ran), and the sort must report false.
    test::RecordingHost& own = test::RecordingHost::current();
    test::CancelAtEndHost user{QString()};
    platform::setHost(&user);
    const bool sorted = sheet.sortSteelAway();
    // The host is restored before any assertion, so a failing ASSERT cannot leave the cancelling
    // host installed.
    platform::setHost(&own);
    ASSERT_TRUE(user.ran);
    EXPECT_FALSE(sorted);
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(listOrder(), order) << "a later sort starts from the order the bars had";

    // By size alone again: the ties stand as before the cancelled sort.
    sheet.m_rules.m_lenOrder = 2;
    // Sorting by size alone again gives the same rows, because the ties kept their order through
    // the cancelled sort.
    sheet.sortSteel();
    EXPECT_EQ(rows(), shown);
}

} // namespace
