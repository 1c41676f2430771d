// Commits of edited cell texts into a processing sheet: grade and diameter,
// counts and groups, shape dimensions and ranges, the other bar fields, the
// row-kind names of column 0 and the texts of heading rows; and the texts
// the editors open with.

#include "tests/tables/processing/processing_support.h"

#include "envora/rules.h"
#include "envora/settings.h"
#include "tests/support/recordinghost.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using test::EditLine;

// Sheet rows are 1-based: a heading in row 1, a bar in row 2, an empty row in row 3, with the bar
// selected.
class ProcessTableEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KL1")));
        // Bar 5, straight, L 3000 mm, four bars, grade 2, diameter 16.
        sheet.appendLine(test::barRow(test::shapedBar("5", test::kStraight, "L", 3000, 4, 2, 16.0f)));
        sheet.appendLine(test::emptyRow());
        sheet.firstPage();
        sheet.AddSelect(2, 1);
    }
    // Maps a sheet row to lineAt, which counts from 0.
    CVes_ProcessSteel& bar(int row = 2) { return *sheet.lineAt(row - 1)->getProcessSteel(); }

    // Collects the messages a commit raises instead of showing them, so tests can count them and
    // read their texts.
    test::HostScope host;
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
};

// grade and diameter

struct EditGradeCase {
    const char* name;
    const char* text;
    int grade;      // -1: the default grade of the diameter typed
    float d;
    bool message;   // the diameter is refused
};

void PrintTo(const EditGradeCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableGradeEntry : public ProcessTableEdit,
                               public ::testing::WithParamInterface<EditGradeCase> {};

TEST_P(ProcessTableGradeEntry, SetsGradeAndDiameter)
{
    const EditGradeCase& c = GetParam();
    // Both diameters start at 16, so a refused size shows up as the old 16 kept.
    bar().setDN(16.0f);
    bar().getLConnect()->farDN = 16.0f;
    // A grade entry reports 1 even when its diameter is refused; the refusal shows only in the
    // message.
    EXPECT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColGrade, QString::fromUtf8(c.text)), 1);
    EXPECT_EQ(bar().grade, c.grade < 0 ? Info_getSteelGrade(c.d) : c.grade);
    EXPECT_EQ(bar().DN, c.d);
    EXPECT_EQ(bar().getLConnect()->farDN, c.d) << "a connection follows its bar's diameter";
    // The diameter also lands in the bar's variable d.
    EXPECT_DOUBLE_EQ(bar().getVar(QStringLiteral("d"))->m_value, c.d);
    if (c.message) {
        ASSERT_EQ(host->messages().size(), 1u);
        EXPECT_EQ(host->messages()[0].icon, platform::MessageIcon::Stop);
        EXPECT_TRUE(host->messageTexts().first().endsWith(QStringLiteral(" ——钢筋直径值输入不正确！\n")));
    } else {
        EXPECT_TRUE(host->messageTexts().isEmpty());
    }
}

// A letter sets the grade and the number sets the diameter. A lone letter or a refused diameter
// still sets the grade (c gives 3, A7.3 gives 1), while an unknown letter keeps the grade at 2;
// every refused case keeps the diameter at 16.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProcessTableGradeEntry,
    ::testing::Values(EditGradeCase{"letter_and_diameter", "C20", 3, 20.0f, false},
                      EditGradeCase{"letter_overrides_the_default_grade", "A20", 1, 20.0f, false},
                      EditGradeCase{"repeated_letter_lower_case", " ee25", 5, 25.0f, false},
                      EditGradeCase{"cold_rolled_letters", "N12", 14, 12.0f, false},
                      EditGradeCase{"diameter_takes_its_default_grade", "20", -1, 20.0f, false},
                      EditGradeCase{"letter_alone", "c", 3, 16.0f, false},
                      EditGradeCase{"bad_diameter_keeps_the_letter", "A7.3", 1, 16.0f, true},
                      EditGradeCase{"unknown_letter", "X12", 2, 16.0f, true},
                      EditGradeCase{"letters_naming_no_size", "abc", 2, 16.0f, true},
                      EditGradeCase{"letter_and_no_number", "C mm", 2, 16.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The name in the message depends on what the text holds: a number is named by its value, and a
// text that yields none is named whole.
TEST_F(ProcessTableEdit, ARefusedSizeIsNamedAsTyped)
{
    // A diameter by its value; a text that is no number as it was typed,
    // never as a diameter of 0.
    for (const auto& [typed, named] : {std::pair{"A7.3", "7.3"}, std::pair{"X99", "X99"}}) {
        // Clears the messages of the previous commit, so that each text is checked alone.
        host->clear();
        sheet.commitCell(2, CVes_ProcessTable::kColGrade, QString::fromUtf8(typed));
        EXPECT_EQ(host->messageTexts(),
                  QStringList{QString::fromUtf8(named) + QStringLiteral(" ——钢筋直径值输入不正确！\n")})
            << typed;
    }
}

TEST_F(ProcessTableEdit, EmptyGradeEntryChangesNothing)
{
    // An empty text returns 0 and leaves both the grade and the diameter untouched.
    EXPECT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColGrade, QString()), 0);
    EXPECT_EQ(bar().grade, 2);
    EXPECT_EQ(bar().DN, 16.0f);
}

// counts

// How the sheet reads a count is the one reading of every sheet's count
// cell (tables/framework): here, that the sheet uses it with its own
// rounding, up from three tenths, and its rows' largest count.
struct CountCase {
    const char* text;
    bool graded;
    int count;
    int groups;
    const char* message = nullptr; // a refused count keeps the bar's
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.text; }

class ProcessTableCountEntry : public ProcessTableEdit,
                               public ::testing::WithParamInterface<CountCase> {};

TEST_P(ProcessTableCountEntry, RoundsUpFromThreeTenths)
{
    const CountCase& c = GetParam();
    bar().setMultiVal(c.graded ? 1 : 0);
    // Each case starts from a multiGroup of 1, which the plain cases then keep.
    bar().setMultiGroup(1);
    // A refused count returns 0 and keeps the bar's count of 4.
    EXPECT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColCount, QString::fromUtf8(c.text)),
              c.message ? 0 : 1);
    EXPECT_EQ(bar().count, c.count);
    EXPECT_EQ(bar().getMultiGroup(), c.groups);
    EXPECT_EQ(host->messageTexts(),
              c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
}

// 2.3 is 0.3 above 2 and rounds up to 3, while 2.29 stays 2. The form groups/count is taken only
// on a graded bar, where 3/12 gives count 12 and multiGroup 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProcessTableCountEntry,
    ::testing::Values(CountCase{"12", false, 12, 1}, CountCase{"2.3", false, 3, 1},
                      CountCase{"2.29", false, 2, 1}, CountCase{"3/12", true, 12, 3},
                      CountCase{"100000000", false, 100000000, 1},
                      CountCase{"3/12", false, 4, 1, "[3/12] 根数必须是0到999999999之间的整数"}));

// shape dimensions

struct VariableCase {
    const char* name;
    bool graded;
    const char* text;
    double first;
    double end;
    // Shapes are read in millimetres unless a case names another unit.
    int shapeUnit = CVes_Template::kMillimetre;
};

void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableVariableEntry : public ProcessTableEdit,
                                  public ::testing::WithParamInterface<VariableCase> {};

// Lengths end on a whole 10 mm, rounded up, in whatever unit the shapes
// are typed in: 20.5 m is held as 20500 mm, never the 20 m of its whole
// metres.
TEST_P(ProcessTableVariableEntry, RoundsByTheLengthEndingRule)
{
    const VariableCase& c = GetParam();
    sheet.m_units[CVes_ProcessTable::kColShape] = c.shapeUnit;
    // The rounding rule is switched to rounding up to 10 mm for this test and put back at its end.
    test::CacheScope::resetRules(
        [](envora::Settings& s) { s.steel.dataEnd = envora::dataend::kUp10; });
    if (c.graded) {
        bar().setMultiVal(1);
        // Only a graded bar keeps the second value of a range.
        bar().setMultiGroup(4);
    }
    // The last argument names the dimension that the text is for.
    sheet.commitCell(2, CVes_ProcessTable::kColShape, QString::fromUtf8(c.text),
                     QStringLiteral("L"));
    const CVes_Variable* L = bar().getVar(QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(L->m_value, c.first);
    EXPECT_DOUBLE_EQ(L->m_value2, c.end);
    // Puts back the default rules, so that later tests do not run with the rule set above.
    test::CacheScope::resetRules();
}

// A formula is worked out from the bar's own L: 3000 − 3 = 2997, which rounds up to 3000. On a
// graded bar 1201~1799 becomes 1210 to 1800, while an open range or a plain bar ends at its first
// value.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProcessTableVariableEntry,
    ::testing::Values(VariableCase{"one_value", false, "1203", 1210, 1210},
                      VariableCase{"formula", false, "L-3", 3000, 3000},
                      VariableCase{"range_on_a_graded_bar", true, "1201~1799", 1210, 1800},
                      // A plain bar holds one value: its end is the value.
                      VariableCase{"range_on_a_plain_bar_keeps_the_first", false, "1201~1799",
                                   1210, 1210},
                      VariableCase{"open_range_on_a_graded_bar", true, "1201~", 1210, 1210},
                      // 1200.6 mm is 1201 mm before it is ended.
                      VariableCase{"fraction_of_a_millimetre", false, "1200.6", 1210, 1210},
                      VariableCase{"metres", false, "6.7", 6700, 6700, CVes_Template::kMetre},
                      VariableCase{"range_in_metres", true, "20.5~10.5", 20500, 10500,
                                   CVes_Template::kMetre},
                      // 2050.5 cm is 20505 mm, ended at 20510 mm.
                      VariableCase{"range_in_centimetres", true, "2050.5~1050.5", 20510, 10510,
                                   CVes_Template::kCentimetre}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessTableEdit, UnknownDimensionChangesNoValue)
{
    // Q names no dimension of the bar, and the next commit names none at all; after both, L is
    // still 3000.
    sheet.commitCell(2, CVes_ProcessTable::kColShape, QStringLiteral("100"), QStringLiteral("Q"));
    sheet.commitCell(2, CVes_ProcessTable::kColShape, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(bar().getVar(QStringLiteral("L"))->m_value, 3000);
}

// the other bar fields

TEST_F(ProcessTableEdit, OtherColumnsWriteTheirField)
{
    sheet.commitCell(2, CVes_ProcessTable::kColNumber, QStringLiteral("A12"));
    // The length column takes a formula: 2000 + 350 = 2350.
    sheet.commitCell(2, CVes_ProcessTable::kColLength, QStringLiteral("2000+350"));
    sheet.commitCell(2, CVes_ProcessTable::kColStock, QStringLiteral("9m"));
    sheet.commitCell(2, CVes_ProcessTable::kColRemark, QStringLiteral("见图"));
    // A commit to the tags column reports 1, but the text typed into it is not checked here.
    EXPECT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColTags, QStringLiteral("x")), 1);
    EXPECT_EQ(bar().number, "A12");
    EXPECT_EQ(bar().length, 2350.0f);
    EXPECT_EQ(bar().tags.front().text, "9m");
    EXPECT_EQ(bar().remark, "见图");
    // Every commit renumbers: the bar is the first available one.
    EXPECT_EQ(bar().tags.front().mark, 1);
}

// A cut length is typed, and its editor opens, in the unit the length column
// shows; the bar keeps it in the shape column's unit.
struct LengthUnitCase {
    const char* name;
    int shapeUnit;
    int lengthUnit;
    const char* typed;
    float stored;
    const char* opening;
};

void PrintTo(const LengthUnitCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableLengthUnit : public ProcessTableEdit,
                               public ::testing::WithParamInterface<LengthUnitCase> {};

TEST_P(ProcessTableLengthUnit, MeansWhatTheCellShows)
{
    const LengthUnitCase& c = GetParam();
    sheet.m_units[CVes_ProcessTable::kColShape] = c.shapeUnit;
    sheet.m_units[CVes_ProcessTable::kColLength] = c.lengthUnit;
    // A length of 0 here means the bar's length is typed and not computed from its shape, so the
    // length cell can be edited and opened.
    bar().calcLength = 0;
    ASSERT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColLength, QString::fromUtf8(c.typed)), 1);
    EXPECT_FLOAT_EQ(bar().length, c.stored);
    QString text;
    ASSERT_EQ(sheet.getCellEditText(2, CVes_ProcessTable::kColLength, text), 1);
    // The editor opens on the stored length, in the length column's unit.
    EXPECT_EQ(text, QString::fromUtf8(c.opening));
}

// In all four cases the length is stored in millimetres; a cell in metres opens to three decimals,
// so 6505 mm opens as "6.505".
INSTANTIATE_TEST_SUITE_P(
    Units, ProcessTableLengthUnit,
    ::testing::Values(
        // Held in millimetres whatever unit the shapes show in; a cell in
        // millimetres opens to a tenth of one.
        LengthUnitCase{"mm_over_m", CVes_Template::kMetre, CVes_Template::kMillimetre, "6500", 6500.0f,
                       "6500.0"},
        LengthUnitCase{"mm_over_cm", CVes_Template::kCentimetre, CVes_Template::kMillimetre, "6505",
                       6505.0f, "6505.0"},
        LengthUnitCase{"m_over_mm", CVes_Template::kMillimetre, CVes_Template::kMetre, "6.505", 6505.0f,
                       "6.505"},
        LengthUnitCase{"mm_over_mm", CVes_Template::kMillimetre, CVes_Template::kMillimetre, "6500",
                       6500.0f, "6500.0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bar of no count typed shorter than a metre is still a bar of some
// length in every unit: it keeps its tag, and the bars after it theirs.
struct ShortUncountedCase {
    const char* name;
    int unit;
    const char* typed; // 800 mm
};

void PrintTo(const ShortUncountedCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableShortUncounted : public ProcessTableEdit,
                                   public ::testing::WithParamInterface<ShortUncountedCase> {};

TEST_P(ProcessTableShortUncounted, KeepsItsTagAndTheNextBarsTheirs)
{
    const ShortUncountedCase& c = GetParam();
    sheet.m_units[CVes_ProcessTable::kColShape] = c.unit;
    sheet.m_units[CVes_ProcessTable::kColLength] = c.unit;
    // With calcLength at 0, the typed length is the one kept.
    bar().calcLength = 0;
    ASSERT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColLength, QString::fromUtf8(c.typed)), 1);
    // A count of 0 is taken, and the bar keeps its length of 800 mm.
    ASSERT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColCount, QStringLiteral("0")), 1);
    // Row 3 is the fixture's empty row, and a count typed there turns it into a bar.
    ASSERT_EQ(sheet.commitCell(3, CVes_ProcessTable::kColCount, QStringLiteral("7")), 1);
    EXPECT_FLOAT_EQ(bar(2).length, 800.0f);
    EXPECT_EQ(bar(2).count, 0);
    // The bar of count 0 keeps mark 1, and the new bar after it gets mark 2.
    EXPECT_EQ(bar(2).tags.front().mark, 1);
    EXPECT_EQ(bar(3).tags.front().mark, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ProcessTableShortUncounted,
    ::testing::Values(ShortUncountedCase{"mm", CVes_Template::kMillimetre, "800"},
                      ShortUncountedCase{"cm", CVes_Template::kCentimetre, "80"},
                      ShortUncountedCase{"m", CVes_Template::kMetre, "0.8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessTableEdit, EmptyRowTakesTheBarAboveFirst)
{
    // A count typed into the empty row fills it with a copy of the bar above, with that count.
    EXPECT_EQ(sheet.commitCell(3, CVes_ProcessTable::kColCount, QStringLiteral("7")), 1);
    const CVes_ProcessSteel& filled = bar(3);
    EXPECT_EQ(sheet.lineAt(2)->isNull(), 0);
    EXPECT_EQ(filled.count, 7);
    // The copy's number comes after the one above it, so bar 5 is followed by 6.
    EXPECT_EQ(filled.number, "6");
    EXPECT_EQ(filled.DN, 16.0f);
    EXPECT_EQ(filled.tags.front().mark, 2);
}

TEST_F(ProcessTableEdit, NoRowNoChange)
{
    // The sheet has three rows, so row 30 is past its end; row 0 is refused as well, since rows
    // start at 1.
    EXPECT_EQ(sheet.commitCell(30, CVes_ProcessTable::kColNumber, QStringLiteral("1")), 0);
    EXPECT_EQ(sheet.commitCell(0, CVes_ProcessTable::kColNumber, QStringLiteral("1")), 0);
}

// row kinds and heading texts

TEST_F(ProcessTableEdit, RowKindOnABarInsertsAHeadingBeforeTheSelection)
{
    // Records the state before the edit, so that one Undo takes the whole edit back.
    sheet.AddUndo();
    // A row kind's name typed into the part column of a bar row inserts a heading line before the
    // bar, and the bar moves down to lineAt(2).
    EXPECT_EQ(sheet.commitCell(2, CVes_ProcessTable::kColPart, QStringLiteral("构件编号")), 1);
    EXPECT_EQ(test::rowText(sheet.lineAt(1)), "E:");
    EXPECT_EQ(test::rowText(sheet.lineAt(2)), "5x4");
    sheet.AddUndo();
    sheet.Undo();
    EXPECT_EQ(test::rowText(sheet.lineAt(1)), "5x4") << "one step for the edit";
}

TEST_F(ProcessTableEdit, RowKindOnAnEmptyRowChangesTheRowItself)
{
    // On an empty row the name changes the row's own kind, and the row then stops being empty.
    sheet.commitCell(3, CVes_ProcessTable::kColPart, QStringLiteral("所在层行"));
    EXPECT_EQ(sheet.lineAt(2)->getType(), EditLine::kStoryRow);
    EXPECT_EQ(sheet.lineAt(2)->isNull(), 0);

    // Any other text makes a heading a bar row.
    sheet.commitCell(1, CVes_ProcessTable::kColPart, QStringLiteral("工程"));
    EXPECT_EQ(sheet.lineAt(0)->getType(), EditLine::kSteelRow);
    EXPECT_EQ(sheet.lineAt(0)->isNull(), 0);
}

TEST_F(ProcessTableEdit, HeadingTakesTheTextInAnyOtherColumn)
{
    // A heading row takes text in any column as its element text, and its bar stays null.
    sheet.commitCell(1, CVes_ProcessTable::kColRemark, QStringLiteral("KL9"));
    EXPECT_EQ(sheet.lineAt(0)->getEle(), "KL9");
    EXPECT_EQ(sheet.lineAt(0)->getProcessSteel()->isNull(), 1);
}

TEST(ProcessRowTypeNames, NamesAndKinds)
{
    EXPECT_EQ(processRowTypeNames(),
              (QStringList{"工程行", "所在层行", "构件类型", "构件编号"}));
    // Each name maps to its kind, and the empty name maps to a bar row; the bar row's own name is
    // empty.
    EXPECT_EQ(processRowKindOfName(QStringLiteral("工程行")), EditLine::kProjectRow);
    EXPECT_EQ(processRowKindOfName(QStringLiteral("构件编号")), EditLine::kEleRow);
    EXPECT_EQ(processRowKindOfName(QString()), EditLine::kSteelRow);
    EXPECT_EQ(processRowTypeName(EditLine::kStoryRow), "所在层行");
    EXPECT_EQ(processRowTypeName(EditLine::kSteelRow), "");
}

// the texts editors open with

struct OpenCase {
    const char* name;
    int row;
    int column;
    bool computed;   // the bar's length follows its shape
    bool tags;
    bool opens;
    const char* text;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableEditText : public ProcessTableEdit,
                             public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ProcessTableEditText, OfEachColumn)
{
    const OpenCase& c = GetParam();
    // Whether the length follows the shape decides whether the length cell opens at all.
    bar().calcLength = c.computed ? 1 : 0;
    bar().length = 2500.0f;
    bar().grade = 3;
    bar().setMultiGroup(3);
    // Without tags the stock cell refuses to open; with one, it opens on that tag's text.
    if (!c.tags)
        bar().tags.clear();
    else
        bar().tags.front().text = QStringLiteral("9m");
    QString text;
    // getCellEditText returns 1 when the cell opens for editing and 0 when it does not.
    EXPECT_EQ(sheet.getCellEditText(c.row, c.column, text), c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

// A heading opens on its element text in any column. Grade 3 with d 16 opens as "C16", a typed
// length opens in mm to one decimal, and the shape, computed length and tags cells never open.
INSTANTIATE_TEST_SUITE_P(
    Columns, ProcessTableEditText,
    ::testing::Values(OpenCase{"heading_any_column", 1, 4, true, true, true, "KL1"},
                      OpenCase{"number", 2, 1, true, true, true, "5"},
                      OpenCase{"grade", 2, 2, true, true, true, "C16"},
                      OpenCase{"shape", 2, 3, true, true, false, ""},
                      OpenCase{"computed_length", 2, 4, true, true, false, ""},
                      OpenCase{"typed_length", 2, 4, false, true, true, "2500.0"},
                      OpenCase{"count", 2, 5, true, true, true, "4"},
                      OpenCase{"tags_never", 2, 6, true, true, false, ""},
                      OpenCase{"stock_with_a_tag", 2, 7, true, true, true, "9m"},
                      OpenCase{"stock_without_tags", 2, 7, true, false, false, ""},
                      OpenCase{"remark", 2, 8, true, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessTableEdit, GradedCountOpensAsGroupsAndCount)
{
    bar().setMultiVal(1);
    bar().setMultiGroup(3);
    QString text;
    ASSERT_EQ(sheet.getCellEditText(2, CVes_ProcessTable::kColCount, text), 1);
    // A graded count opens as multiGroup/count, the same form that a graded count is typed in.
    EXPECT_EQ(text, "3/4");
}

} // namespace

namespace {

// Typed as meant, or refused with a word

struct ProcessEntryCase {
    const char* name;
    int column;
    const char* variable; // the dimension edited; empty: a shape number
    bool graded;
    const char* typed;
    const char* message;  // the one message, or none
    double start;         // the bar's L after it
    double end;
    int count;
};

void PrintTo(const ProcessEntryCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableTyped : public ProcessTableEdit, public ::testing::WithParamInterface<ProcessEntryCase> {};

TEST_P(ProcessTableTyped, IsTakenAsMeantOrRefusedLeavingTheBar)
{
    const ProcessEntryCase& c = GetParam();
    bar().setMultiVal(c.graded ? 1 : 0);
    // The shape's record id is kept, so the test can show that no entry changes the bar's shape.
    const CSteelRecordId shape = bar().getRecordId();
    // An empty variable name sends the text to the shape number itself rather than to a dimension.
    const int taken = sheet.commitCell(2, c.column, QString::fromUtf8(c.typed),
                                       QString::fromUtf8(c.variable));
    EXPECT_EQ(taken, c.message ? 0 : 1);
    if (c.message) {
        EXPECT_EQ(host->messageTexts(), QStringList{QString::fromUtf8(c.message)});
    } else {
        EXPECT_TRUE(host->messageTexts().isEmpty());
    }
    // Taken or refused, every entry leaves the shape as it was; a refused entry also leaves L and
    // the count.
    EXPECT_EQ(bar().getRecordId(), shape);
    EXPECT_EQ(bar().getVarValue(QStringLiteral("L")), c.start);
    EXPECT_EQ(bar().getVarValueE(QStringLiteral("L")), c.end);
    EXPECT_EQ(bar().count, c.count);
}

// A negative range is refused by its first value alone. Full-width digits and the full-width tilde
// are read as their ASCII forms, so the range sets 1200 to 1800 and the count sets 8.
INSTANTIATE_TEST_SUITE_P(
    Entries, ProcessTableTyped,
    ::testing::Values(
        ProcessEntryCase{"minus_dimension", CVes_ProcessTable::kColShape, "L", false, "-3000",
                  "[-3000] 尺寸必须是0到1000000之间的数", 3000, 3000, 4},
        ProcessEntryCase{"minus_range", CVes_ProcessTable::kColShape, "L", true, "-100~500",
                  "[-100] 尺寸必须是0到1000000之间的数", 3000, 3000, 4},
        ProcessEntryCase{"full_width_range", CVes_ProcessTable::kColShape, "L", true, "１２００～１８００",
                  nullptr, 1200, 1800, 4},
        ProcessEntryCase{"full_width_count", CVes_ProcessTable::kColCount, "", false, "８", nullptr, 3000,
                  3000, 8},
        ProcessEntryCase{"unknown_shape_number", CVes_ProcessTable::kColShape, "", false, "190-999",
                  "[190-999] 不是钢筋形状的编号。", 3000, 3000, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows whose bar has a dimension marked as being edited.
QList<int> markedRows(CVes_ProcessTable& sheet)
{
    QList<int> rows;
    for (qsizetype i = 0; i < sheet.lines().size(); ++i) {
        // Lines with no bar, such as headings, return null and are skipped.
        CVes_BarCore* bar = sheet.lines()[i]->getSteel();
        if (!bar)
            continue;
        const auto& variables = bar->getVarArray();
        if (std::any_of(variables.begin(), variables.end(), [](const auto& v) {
                // A dimension counts as marked when the kEditing bit is set in its status.
                return (v->m_status & CVes_ReferenceBase::kEditing) != 0;
            }))
            rows.append(int(i) + 1);
    }
    return rows;
}

// A bar row inserted after a bar whose dimension was being edited, and taken
// back, leaves no value marked but the one the next keys go to: none once
// the current cell is not the shape cell.
TEST_F(ProcessTableEdit, AnInsertTakenBackLeavesNoValueMarked)
{
    // Clears the undo history, so that Undo and Redo below act only on the insert.
    sheet.resetUndo();
    sheet.setCurRow(2);
    sheet.setCurCol(CVes_ProcessTable::kColShape);
    // Marks the first dimension of row 2 as being edited, which the assert then confirms.
    sheet.useFirstDimension(2);
    ASSERT_EQ(markedRows(sheet), QList<int>{2});
    // Moving off the shape cell before the insert means no marked value should be left anywhere
    // afterwards.
    sheet.setCurCol(CVes_ProcessTable::kColNumber);
    ASSERT_NE(sheet.InsertRow(), nullptr);
    EXPECT_TRUE(markedRows(sheet).isEmpty()) << "the inserted copy";
    // Undo and Redo must not bring back the mark on the copy or on row 2.
    sheet.Undo();
    EXPECT_TRUE(markedRows(sheet).isEmpty()) << "after Undo";
    sheet.Redo();
    EXPECT_TRUE(markedRows(sheet).isEmpty()) << "after Redo";
}

} // namespace
