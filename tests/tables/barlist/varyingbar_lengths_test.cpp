// A varying bar keeps the lengths of its shape's range whatever command sets
// a length. The bar: C28, straight, 20500 to 10500 mm in steps of 2500, so
// five bars a group (20500, 18000, 15500, 13000, 10500), sixteen groups a
// piece, four pieces: 320 bars, 320 × 15.5 m = 4,960.00 m, 4,960 m × 4.83
// kg/m = 23,956.800 kg. Taken as one length of 20500 mm it would be
// 6,560.00 m, 31,684.800 kg.

#include "tables/barlist/barentry.h"
#include "tables/barlist/setuptable.h"

#include "tables/framework/cellentry.h"
#include "tables/framework/form.h"
#include "tables/shared/sumhelpers.h"
#include "tests/support/recordinghost.h"
#include "tests/tables/barlist/barlist_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

constexpr int kVaryingPieces = 4;
constexpr int kVaryingRow = 2;
constexpr int kPlainRow = 3; // a plain bar beside it, C28 straight 6000
constexpr double kRangeMetres = 4960.0;
constexpr double kRangeKilograms = 23956.8;
constexpr double kOneLengthMetres = 6560.0;

class VaryingBarLengths : public testing::Test {
protected:
    void SetUp() override
    {
        list.clearnAllLine();
        list.m_rowNum = 10;
        test::addElement(list, "KL1", kVaryingPieces);
        test::addBar(list, "1", 3, 28.0f, test::kListStraight, {{"L", 20500.0}}, 16);
        CVes_Steel& b = bar();
        b.setMultiVal(1);
        b.setMultiGroup(5);
        b.setVarValueE(QStringLiteral("L"), 10500.0);
        test::addBar(list, "2", 3, 28.0f, test::kListStraight, {{"L", 6000.0}}, 2);
        list.setPageTo(1, 1);
        select();
        list.resetUndo();
        list.setModified(0);
    }
    CVes_Steel& bar() { return static_cast<CVes_SetupTableLine*>(list.lines()[1])->m_steel; }
    CVes_Steel& plain() { return static_cast<CVes_SetupTableLine*>(list.lines()[2])->m_steel; }
    void select()
    {
        list.clearSelect();
        list.AddSelect(kVaryingRow, 0);
        list.setCurRow(kVaryingRow);
        list.setCurCol(CVes_SetupTable::kColCutLength);
    }
    // The metres of the bar over its element's pieces, as the summaries count them.
    double metres()
    {
        double length = 0.0;
        std::int64_t count = 0;
        std::int64_t midFactor = 0;
        list.singleSteelAmount(&bar(), kVaryingPieces, length, count, midFactor);
        return length;
    }
    QString shownCutLength()
    {
        return test::LaidOutPage(list, false).text(kVaryingRow, CVes_SetupTable::kColCutLength);
    }
    // The bar as it is when each of its lengths follows its shape.
    void expectRangeKept()
    {
        EXPECT_EQ(bar().calcLength, 1);
        EXPECT_NEAR(metres(), kRangeMetres, 1e-6);
        EXPECT_NEAR(barsum::weightOf(3, 28.0f, metres(), 1.0), kRangeKilograms, 1e-6);
        EXPECT_EQ(shownCutLength(), QStringLiteral("20500～10500\n△2500"));
    }
    // The bar turned to one typed length, as a file may hold it.
    void typeOneLength()
    {
        bar().calcLength = 0;
        bar().length = 20500.0f;
        ASSERT_NEAR(metres(), kOneLengthMetres, 1e-6);
    }

    test::HostScope host;
    CVes_SetupTable list;
};

// Every command that gives bars a typed length, tried on the varying bar.
struct VaryingLengthCommand {
    const char* name;
    std::function<bool(CVes_SetupTable&)> run; // whether the command took it
};

void PrintTo(const VaryingLengthCommand& c, std::ostream* os)
{
    *os << c.name;
}

bool typedVaryingEntry(CVes_SetupTable& t, const char* text)
{
    barlist::EditedVariable edited;
    return barlist::commitEntry(t, kVaryingRow, CVes_SetupTable::kColCutLength,
                                QString::fromUtf8(text), edited);
}

const VaryingLengthCommand kVaryingLengthCommands[] = {
    {"switch_to_typed", [](CVes_SetupTable& t) { t.setSelLineAutoCal(0); return t.CanUndo() != 0; }},
    {"typed_in_the_pane", [](CVes_SetupTable& t) { t.setSelLineDlLength(20500); return t.CanUndo() != 0; }},
    {"typed_in_the_cell", [](CVes_SetupTable& t) { return typedVaryingEntry(t, "20500"); }},
    {"range_typed_in_the_cell", [](CVes_SetupTable& t) { return typedVaryingEntry(t, "20500~10500"); }},
};

class VaryingBarCommands : public VaryingBarLengths, public testing::WithParamInterface<VaryingLengthCommand> {};

TEST_P(VaryingBarCommands, ComputedRangeStaysAndTheUserIsTold)
{
    expectRangeKept();
    EXPECT_FALSE(GetParam().run(list));
    expectRangeKept();
    EXPECT_EQ(list.CanUndo(), 0);
    EXPECT_EQ(list.isModified(), 0);
    // Typing into a computed length's cell is no command at all; the others say why not.
    const QStringList said = host->messageTexts();
    for (const QString& text : said)
        EXPECT_EQ(text, cellentry::varyingLengthRefusal());
}

TEST_P(VaryingBarCommands, OneTypedLengthIsNotChangedIntoAnother)
{
    typeOneLength();
    EXPECT_FALSE(GetParam().run(list));
    EXPECT_EQ(bar().calcLength, 0);
    EXPECT_EQ(bar().length, 20500.0f);
    EXPECT_EQ(list.CanUndo(), 0);
    EXPECT_EQ(host->messageTexts(), QStringList{cellentry::varyingLengthRefusal()});
}

INSTANTIATE_TEST_SUITE_P(EveryLengthCommand, VaryingBarCommands, testing::ValuesIn(kVaryingLengthCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VaryingBarLengths, SwitchingBackToComputedGivesTheRangeAgain)
{
    typeOneLength();
    list.setSelLineAutoCal(1);
    expectRangeKept();
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

TEST_F(VaryingBarLengths, PlainBarsOfTheSelectionStillTakeTheirTypedLength)
{
    list.AddSelect(kPlainRow, 0);
    list.setSelLineAutoCal(0);
    EXPECT_EQ(plain().calcLength, 0);
    EXPECT_EQ(plain().length, 6000.0f);
    expectRangeKept();
    EXPECT_EQ(host->messageTexts(), QStringList{cellentry::varyingLengthRefusal()});
    EXPECT_EQ(list.CanUndo(), 1);
}

TEST_F(VaryingBarLengths, ABarWithATypedLengthMadeVaryingFollowsItsShape)
{
    bar().setMultiVal(0);
    bar().setMultiGroup(1);
    bar().count = 80;
    typeOneLength();
    list.setSelLineMultVar(1);
    EXPECT_EQ(bar().isMultiVal(), 1);
    EXPECT_EQ(bar().calcLength, 1);
}

TEST_F(VaryingBarLengths, PastedRowKeepsTheRange)
{
    list.CopyRow();
    list.clearSelect();
    list.AddSelect(kPlainRow, 0);
    list.setCurRow(kPlainRow);
    list.PasteRow();
    EXPECT_EQ(plain().number, QStringLiteral("1"));
    EXPECT_EQ(plain().isMultiVal(), 1);
    EXPECT_EQ(plain().calcLength, 1);
    EXPECT_EQ(plain().getLength(0), 20500.0f);
    EXPECT_EQ(plain().getLength(1), 10500.0f);
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

// The data check names a typed length that its own shape's range is not.
struct VaryingCheckCase {
    const char* name;
    int computed;
    double typed;
    double last;     // the shape's last length; its first is 20500
    const char* finding; // empty: the list passes
};

void PrintTo(const VaryingCheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class VaryingBarCheck : public VaryingBarLengths, public testing::WithParamInterface<VaryingCheckCase> {};

TEST_P(VaryingBarCheck, ReportsALengthOtherThanTheRange)
{
    const VaryingCheckCase& c = GetParam();
    bar().setVarValueE(QStringLiteral("L"), c.last);
    bar().calcLength = c.computed;
    bar().length = float(c.typed);
    QString findings;
    const int passed = list.CheckData(findings);
    const QString finding = QString::fromUtf8(c.finding);
    EXPECT_EQ(passed, finding.isEmpty() ? 1 : 0);
    if (finding.isEmpty())
        EXPECT_EQ(findings, QStringLiteral("<UL></UL>"));
    else
        EXPECT_EQ(findings, QStringLiteral("<UL>\n\n <LI>第1页/第2行 <b>第1号钢筋</b>是变长钢筋，人工填写的"
                                           "<b>断料长度</b>%1不符！</UL>").arg(finding));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, VaryingBarCheck,
    testing::Values(VaryingCheckCase{"computed_range", 1, 0.0, 10500.0, ""},
                    VaryingCheckCase{"one_length_for_a_range", 0, 20500.0, 10500.0, "20500与其形状的长度20500～10500"},
                    VaryingCheckCase{"last_length_typed", 0, 10500.0, 10500.0, "10500与其形状的长度20500～10500"},
                    VaryingCheckCase{"range_of_one_length_typed_alike", 0, 20500.0, 20500.0, ""},
                    VaryingCheckCase{"range_of_one_length_typed_otherwise", 0, 20000.0, 20500.0,
                              "20000与其形状的长度20500～20500"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
