// Find and replace without its window: the eight replacement rules, the
// result entries and the histories of typed texts.

#include "tables/framework/findreplace.h"

#include "tables/barlist/setuptable.h"
#include "tables/framework/tablehelpers.h"

#include "tablebase_support.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace findreplace;
using Line = CVes_SetupTableLine;

namespace {

// Drives find and replace's functions straight on a `CVes_SetupTable` that the fixture fills anew
// for each test. `replaceInLine` gets the row, find text, replacement and item, and returns
// whether it changed the item; refusal words go into an optional string, and the sheet's modified
// flag is left alone. `MetreSheet` checks that the same calls read numbers in the shape column's
// unit. The entry texts, the summary of refused rows, the item names and the two histories are
// compared word for word with what the dialog shows.
const CSteelRecordId kStraightBar(190, 1);
// The one dimension each fixture bar is given; the kVariable item searches and replaces its start
// value, end value or formula text.
const QString kVariableL = QStringLiteral("L");

// A bar list of one element and bars of 20 mm, grade 3, each with its own
// twist: 0 element "KL1" remark "角部"; 1 bar "A1" L 3000, count 2, spacing
// 100, remark "梁上"; 2 the same, locked; 3 bar "A3" L 0; 4 bar "A4" L 3000
// to 3500; 5 bar "A5" whose L shows the formula "L1".
class ReplaceFixture : public testing::Test {
protected:
    // Rows are appended in order, so index 0 is the element and indexes 1 to 5 are bars A1 to A5;
    // the `row` numbers of the cases below rest on this order.
    void SetUp() override
    {
        t.clearnAllLine();
        t.m_rowNum = 30;
        auto* element = new Line(int(Line::kElementLine));
        element->setElement(QStringLiteral("KL1"));
        element->setEleRemark(QStringLiteral("角部"));
        element->setEleNum(3);
        element->setNull(0);
        t.appendLine(element);
        bar("A1", 3000);
        // A locked row: replacing its number changes nothing (NumberOfALockedRow).
        bar("A2", 3000)->setLock(1);
        bar("A3", 0);
        // Gives A4 an end value of 3500 apart from its start of 3000, so a replacement can hit the
        // end alone and leave the start.
        bar("A4", 3000)->m_steel.setVarValueE(kVariableL, 3500.0);
        CVes_Variable* text = bar("A5", 3000)->m_steel.getVar(kVariableL);
        // A5's L becomes text showing "L1" while its value stays 3000, so "3000" no longer matches
        // it (VariableFormulaTextIsNotANumber).
        text->m_type = CVes_Variable::kTextKind;
        text->m_formula = QStringLiteral("L1");
        t.firstPage();
        // Cleared last, so the `isModified` check in ChangeWhatTheItemSays sees only what the
        // replacement did.
        t.setModified(0);
    }
    // Every bar shares shape 190-1, size 20 mm of grade 3, count 2, spacing "100" and remark "梁上",
    // so the cases differ only by what `SetUp` changes; the appended line is returned for those
    // changes.
    Line* bar(const char* number, int length)
    {
        CVes_Steel b;
        b.setRecordId(kStraightBar);
        b.setDN(20.0f);
        b.grade = 3;
        b.setVarValue(kVariableL, double(length));
        b.number = QString::fromLatin1(number);
        b.count = 2;
        b.spacing1 = QStringLiteral("100");
        b.remark = QStringLiteral("梁上");
        return t.Add(b);
    }
    // The index runs over all of the sheet's lines, not the page shown.
    Line* row(int index) const { return static_cast<Line*>(t.lines().at(index)); }

    // Rebuilt from empty by each `SetUp`, so no case sees another's replacements.
    CVes_SetupTable t;
};

// Replacement rules

enum class Field { Element, EleRemark, Number, GradeSize, Spacing, Shape, Start, End, Formula, Count, Remark };

// Turns the field a case checks into one text. GradeSize puts grade, diameter and the shape's d
// together, e.g. "3 20 d=20" before and "2 25 d=25" after "C20" becomes "B25", so a case can see
// that d follows the diameter. Spacing joins its three parts with '|', so "150;200" reads
// "150|200|".
QString fieldOf(Line& line, Field field)
{
    CVes_Steel& bar = line.m_steel;
    // Start, End and Formula read through this pointer unchecked, so they are used only on bar
    // rows.
    const CVes_Variable* l = bar.getVar(kVariableL);
    switch (field) {
    case Field::Element: return line.getElement();
    case Field::EleRemark: return line.getEleRemark();
    case Field::Number: return bar.number;
    case Field::GradeSize: return QString("%1 %2 d=%3").arg(bar.grade).arg(bar.DN).arg(bar.getVarValue("d"));
    case Field::Spacing: return bar.spacing1 + '|' + bar.spacing2 + '|' + bar.spacing3;
    case Field::Shape: return bar.getRecordId().ToString();
    case Field::Start: return QString::number(l->m_value);
    // `QString::number` prints large values in exponent form: 1000000 reads "1e+06"
    // (VariableAtTheDimensionsMaximum).
    case Field::End: return QString::number(l->m_value2);
    case Field::Formula: return l->m_formula;
    case Field::Count: return QString::number(bar.count);
    case Field::Remark: return bar.remark;
    }
    return {};
}

// `item` is one of findreplace's item numbers, `row` an index into the sheet's lines, `changed`
// what `replaceInLine` should return and `expected` what `fieldOf` shows afterwards.
struct ReplaceCase {
    const char* name;
    int item;
    int row;
    const char* find;
    const char* replace;
    Field field;
    const char* expected;
    bool changed;
    // A replacement the field refuses, as typing the value into its cell
    // would: the words the user is told begin so (none: nothing is refused).
    const char* refused = "";
};

std::ostream& operator<<(std::ostream& os, const ReplaceCase& c) { return os << c.name; }

// Each case runs on the fixture's freshly built sheet.
class ReplaceRules : public ReplaceFixture, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceRules, ChangeWhatTheItemSays)
{
    const ReplaceCase& c = GetParam();
    Line* line = row(c.row);
    QString words;
    EXPECT_EQ(replaceInLine(t, line, QString::fromUtf8(c.find), QString::fromUtf8(c.replace),
                            c.item, &words),
              c.changed);
    EXPECT_EQ(fieldOf(*line, c.field), QString::fromUtf8(c.expected));
    const QString refused = QString::fromUtf8(c.refused);
    // Words are given exactly when the case names a refusal, and only their start is compared.
    EXPECT_EQ(words.isEmpty(), refused.isEmpty()) << words.toStdString();
    EXPECT_EQ(words.left(refused.size()), refused);
    // The dialog records the change; the rule itself marks nothing.
    EXPECT_EQ(t.isModified(), 0);
}

// Worked cases: "2000+500" puts 2500 into L; "C20" to "B" changes only the grade (3 to 2) and
// keeps 20 mm; a shape with a negative number is refused without words, a shape the library lacks
// with them.
INSTANTIATE_TEST_SUITE_P(
    Items, ReplaceRules,
    testing::Values(
        ReplaceCase{"Element", kElement, 0, "KL", "WKL", Field::Element, "WKL1", true},
        ReplaceCase{"ElementNotFound", kElement, 0, "ZZ", "WKL", Field::Element, "KL1", false},
        ReplaceCase{"Number", kNumber, 1, "A", "B", Field::Number, "B1", true},
        ReplaceCase{"NumberOfALockedRow", kNumber, 2, "A", "B", Field::Number, "A2", false},
        ReplaceCase{"EmptyFindText", kNumber, 1, "", "B", Field::Number, "A1", false},
        ReplaceCase{"GradeAndSize", kGrade, 1, "C20", "B25", Field::GradeSize, "2 25 d=25", true},
        ReplaceCase{"GradeOnlyKeepsTheDiameter", kGrade, 1, "C20", "B", Field::GradeSize, "2 20 d=20", true},
        ReplaceCase{"SizeOnlyKeepsTheGrade", kGrade, 1, "20", "22", Field::GradeSize, "3 22 d=22", true},
        ReplaceCase{"GradeNotFound", kGrade, 1, "C25", "B22", Field::GradeSize, "3 20 d=20", false},
        ReplaceCase{"Spacing", kSpacing, 1, "100", "150;200", Field::Spacing, "150|200|", true},
        ReplaceCase{"Shape", kShape, 1, "190-1", "191-2", Field::Shape, "191-002", true},
        ReplaceCase{"ShapeWithANegativeNumber", kShape, 1, "190-1", "-1-5", Field::Shape, "190-001", false},
        ReplaceCase{"ShapeTheLibraryLacks", kShape, 1, "190-1", "190-999", Field::Shape, "190-001", false,
                    "[190-999] 不是钢筋形状的编号。"},
        ReplaceCase{"VariableValueByAFormula", kVariable, 1, "3000", "2000+500", Field::Start, "2500", true},
        ReplaceCase{"VariableEndValueOnly", kVariable, 4, "3500", "4000", Field::End, "4000", true},
        ReplaceCase{"VariableStartKeptWhenTheEndIsReplaced", kVariable, 4, "3500", "4000", Field::Start, "3000", true},
        ReplaceCase{"VariableNotANumberLeavesZeroValues", kVariable, 3, "x", "100", Field::Start, "0", false},
        ReplaceCase{"VariableBadFormulaChangesNothing", kVariable, 1, "3000", "X9+1", Field::Start, "3000", false,
                    "[X9+1] 不能计算：变量X9没有定义！"},
        ReplaceCase{"VariableFormulaText", kVariable, 5, "L1", "L2", Field::Formula, "L2", true},
        ReplaceCase{"VariableFormulaTextIsNotANumber", kVariable, 5, "3000", "2500", Field::Formula, "L1", false},
        ReplaceCase{"Count", kCount, 1, "2", "5", Field::Count, "5", true},
        ReplaceCase{"CountNotANumber", kCount, 1, "2", "五", Field::Count, "2", false,
                    "[五] 根数必须是0到99999之间的整数"},
        ReplaceCase{"CountAtTheFieldsMaximum", kCount, 1, "2", "99999", Field::Count, "99999", true},
        ReplaceCase{"CountZero", kCount, 1, "2", "0", Field::Count, "0", true},
        ReplaceCase{"SpacingAtTheFieldsEnds", kSpacing, 1, "100", "0;99999", Field::Spacing, "0|99999|", true},
        ReplaceCase{"VariableAtTheDimensionsMaximum", kVariable, 1, "3000", "1000000", Field::Start, "1e+06", true},
        ReplaceCase{"RemarkOfABar", kRemark, 1, "梁", "柱", Field::Remark, "柱上", true},
        ReplaceCase{"RemarkOfAnElement", kRemark, 0, "角", "边", Field::EleRemark, "边部", true},
        ReplaceCase{"CountPastTheMaximum", kCount, 1, "2", "100000", Field::Count, "2", false,
                    "[100000] 根数必须是0到99999之间的整数"},
        ReplaceCase{"CountBeyondInt", kCount, 1, "2", "2147483648", Field::Count, "2", false,
                    "[2147483648] 根数必须是0到99999之间的整数"},
        ReplaceCase{"CountNegative", kCount, 1, "2", "-1", Field::Count, "2", false,
                    "[-1] 根数必须是0到99999之间的整数"},
        ReplaceCase{"SpacingWithUnitText", kSpacing, 1, "100", "150mm", Field::Spacing, "100||", false,
                    "[150mm] 间距必须是0到99999之间的整数"},
        ReplaceCase{"SpacingExponent", kSpacing, 1, "100", "1e6", Field::Spacing, "100||", false,
                    "[1e6] 间距必须是0到99999之间的整数"},
        ReplaceCase{"SpacingLapPartTooBig", kSpacing, 1, "100", "100;200;100000", Field::Spacing, "100||", false,
                    "[100;200;100000] 间距必须是0到99999之间的整数"},
        ReplaceCase{"SizeNamingNone", kGrade, 1, "C20", "abc", Field::GradeSize, "3 20 d=20", false,
                    "[abc] 钢筋规格值输入不正确！"},
        ReplaceCase{"SizeOfAnUnknownDiameter", kGrade, 1, "C20", "B99", Field::GradeSize, "3 20 d=20", false,
                    "[B99] 钢筋规格值输入不正确！"},
        ReplaceCase{"VariablePastTheDimensionsMaximum", kVariable, 1, "3000", "2000000", Field::Start, "3000", false,
                    "[2000000] 尺寸必须是0到1000000之间的数"},
        ReplaceCase{"VariableFormulaBeyondAnyBar", kVariable, 4, "3500", "L*1000", Field::End, "3500", false,
                    "[L*1000] 尺寸必须是0到1000000之间的数"},
        // Full-width digits and marks are the plain ones meant; a sign
        // alone is no number, not 0.
        ReplaceCase{"VariableFullWidth", kVariable, 1, "3000", "４０００", Field::Start, "4000", true},
        ReplaceCase{"VariableFullWidthFormula", kVariable, 1, "3000", "２０００＋５", Field::Start, "2005", true},
        ReplaceCase{"VariableMinusAlone", kVariable, 1, "3000", "-", Field::Start, "3000", false,
                    "[-] 尺寸必须是0到1000000之间的数"},
        ReplaceCase{"CountFullWidth", kCount, 1, "2", "８", Field::Count, "8", true},
        ReplaceCase{"ShapeFullWidth", kShape, 1, "190-1", "１９１－２", Field::Shape, "191-002", true},
        ReplaceCase{"SpacingFullWidth", kSpacing, 1, "100", "１５０；２００", Field::Spacing, "150|200|", true},
        ReplaceCase{"SizeFullWidth", kGrade, 1, "C20", "Ｂ２５", Field::GradeSize, "2 25 d=25", true},
        ReplaceCase{"NumberUnstorable", kNumber, 1, "A", "😀", Field::Number, "A1", false,
                    "[😀] 含有不能保存的字符。"},
        ReplaceCase{"RemarkUnstorable", kRemark, 1, "梁", "😀", Field::Remark, "梁上", false,
                    "[😀] 含有不能保存的字符。"},
        ReplaceCase{"ElementUnstorable", kElement, 0, "KL", "😀", Field::Element, "KL1", false,
                    "[😀] 含有不能保存的字符。"},
        ReplaceCase{"FormulaTextUnstorable", kVariable, 5, "L1", "😀", Field::Formula, "L1", false,
                    "[😀] 含有不能保存的字符。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet whose shapes measure in metres: a number searched for or put in
// a dimension is a length in metres, read to the whole millimetre as its
// cell reads it; an angle or a whole number is read as it is.
class MetreSheet : public ReplaceFixture {
protected:
    // Replaces the fixture's rows with M1 to M5 and sets the shape column to metres; lengths are
    // still held in millimetres, so "7.25" is stored as 7250.
    void SetUp() override
    {
        ReplaceFixture::SetUp();
        t.clearnAllLine();
        t.m_units[CVes_SetupTable::kColShape] = CVes_Template::kMetre;
        // Start and end are set to one length, so these bars have no step between them.
        for (const auto& [number, length] : {std::pair{"M1", 6000}, {"M2", 6500}, {"M3", 450},
                                             {"M4", 0}}) {
            // A plain bar's two ends are its one length, as typed.
            bar(number, length)->m_steel.setVarValueE(kVariableL, double(length));
        }
        CVes_Variable* text = bar("M5", 3000)->m_steel.getVar(kVariableL);
        text->m_type = CVes_Variable::kTextKind;
        text->m_formula = QStringLiteral("L1");
        // M5 keeps a value of 3000 at both ends but shows the text "L1", so it may be found only
        // by that text.
        text->m_value2 = 3000.0;
    }
    // The numbers of the bars the search finds, in order.
    QString found(const char* text)
    {
        QStringList numbers;
        for (CVes_TableBaseLine* line : t.searchAllLine(QString::fromUtf8(text), kVariable, 1, 0, 0))
            numbers << static_cast<Line*>(line)->m_steel.number;
        return numbers.join(u' ');
    }
    // The first bar row with that number, or nullptr when none; the tests name only bars that
    // exist.
    Line* numbered(const char* number) const
    {
        for (CVes_TableBaseLine* line : t.lines()) {
            auto* l = static_cast<Line*>(line);
            if (l->isSteelLine() && l->m_steel.number == QLatin1String(number))
                return l;
        }
        return nullptr;
    }
    double lengthOf(const char* number) const
    {
        return numbered(number)->m_steel.getVar(kVariableL)->m_value;
    }
};

// "6.4996" is 6499.6 mm, which rounds to the whole 6500 mm and so finds M2; "6" finds M1 and not
// M2.
TEST_F(MetreSheet, ASearchedNumberIsALengthInTheSheetsUnit)
{
    EXPECT_EQ(found("6.5"), "M2");
    EXPECT_EQ(found("6"), "M1");
    // 0.45 m, not the zero of its whole metres (every plain bar's step
    // is 0, and M4 is 0 long).
    EXPECT_EQ(found("0.45"), "M3");
    // To the whole millimetre a typed length keeps.
    EXPECT_EQ(found("6.4996"), "M2");
    // The formula a dimension shows is found as text, and a text that is
    // no number finds no value of 0.
    EXPECT_EQ(found("L1"), "M5");
}

// "L+0.05" reads L as 0.45 m, giving 0.5 m and so 500 mm. "2000" m is 2,000,000 mm, past the limit
// of 1,000,000, and the words quote the text as typed.
TEST_F(MetreSheet, AReplacementIsTypedInTheSheetsUnit)
{
    QString words;
    EXPECT_TRUE(replaceInLine(t, numbered("M2"), "6.5", "7.25", kVariable, &words));
    EXPECT_DOUBLE_EQ(lengthOf("M2"), 7250.0);
    // A formula over the bar's dimensions reads them in metres too.
    EXPECT_TRUE(replaceInLine(t, numbered("M3"), "0.45", "L+0.05", kVariable, &words));
    EXPECT_DOUBLE_EQ(lengthOf("M3"), 500.0);
    // The 6 m bar is not the 6.5 m one.
    EXPECT_FALSE(replaceInLine(t, numbered("M1"), "6.5", "7", kVariable, &words));
    EXPECT_DOUBLE_EQ(lengthOf("M1"), 6000.0);
    // A metre length the dimension cannot hold is refused in its words.
    EXPECT_FALSE(replaceInLine(t, numbered("M1"), "6", "2000", kVariable, &words));
    EXPECT_EQ(words, QStringLiteral("[2000] 尺寸必须是0到1000000之间的数"));
    EXPECT_DOUBLE_EQ(lengthOf("M1"), 6000.0);
}

// The count of rows replaced comes first; each refusal reason follows with the rows it names, by
// page and row.
TEST(ReplacedText, SaysHowManyRowsChangedAndWhichWereRefused)
{
    EXPECT_EQ(replacedText(3, {}), QStringLiteral("已替换3行。"));
    EXPECT_EQ(replacedText(0, {{1, 2, QStringLiteral("[x] 根数必须是0到99999之间的整数")}}),
              QStringLiteral("已替换0行。\n以下各行未替换：\n[x] 根数必须是0到99999之间的整数\n    第1页第2行"));
}

// Reasons are listed once each, in the order they first occur, each followed by all its rows: here
// the count reason's rows 3 and 5 share one line.
TEST(RefusedRows, OneMessageNamesEachReasonOnceWithItsRows)
{
    QList<RefusedRow> rows{{1, 3, QStringLiteral("[x] 根数必须是0到99999之间的整数")},
                           {2, 1, QStringLiteral("[x] 尺寸必须是0到1000000之间的数")},
                           {1, 5, QStringLiteral("[x] 根数必须是0到99999之间的整数")}};
    EXPECT_EQ(refusedRowsText(rows),
              QStringLiteral("以下各行未替换：\n[x] 根数必须是0到99999之间的整数\n    第1页第3行、第1页第5行"
                             "\n[x] 尺寸必须是0到1000000之间的数\n    第2页第1行"));
    // Beyond the rows named, the others are counted.
    QList<RefusedRow> many;
    // Two rows more than are named: the text names up to `kMaxNamedRows` and ends with the total,
    // "等N行".
    for (int i = 1; i <= kMaxNamedRows + 2; ++i)
        many.append({1, i, QStringLiteral("w")});
    const QString text = refusedRowsText(many);
    EXPECT_TRUE(text.contains(QStringLiteral("第1页第%1行").arg(kMaxNamedRows)));
    EXPECT_FALSE(text.contains(QStringLiteral("第1页第%1行").arg(kMaxNamedRows + 1)));
    EXPECT_TRUE(text.endsWith(QStringLiteral("等%1行").arg(kMaxNamedRows + 2)));
}

// A null row, or an item number of -1, gives false and changes nothing.
TEST_F(ReplaceFixture, AGradeChangeLeavesNoOtherRowAlone)
{
    // Only the row given is changed, even when others match.
    EXPECT_TRUE(replaceInLine(t, row(1), "A", "Z", kNumber));
    EXPECT_EQ(row(3)->m_steel.number, "A3");
    EXPECT_FALSE(replaceInLine(t, nullptr, "A", "Z", kNumber));
    EXPECT_FALSE(replaceInLine(t, row(1), "Z", "Y", -1));
}

TEST_F(ReplaceFixture, RowsAndVariablesAreCheckedAgainstTheTable)
{
    Line* listed = row(3);
    CVes_Variable* variable = listed->m_steel.getVar(kVariableL);
    EXPECT_TRUE(holdsLine(t, listed));
    EXPECT_TRUE(holdsVariable(t, variable));
    t.clearnAllLine();
    // The pointers are only compared, never followed.
    EXPECT_FALSE(holdsLine(t, listed));
    EXPECT_FALSE(holdsVariable(t, variable));
    EXPECT_FALSE(holdsVariable(t, nullptr));
}

// Result entries

struct EntryCase {
    // `entryText`'s first three numbers become the entry's head: 2, 4 and 7 read "2、第4页，第7行".
    const char* name;
    int item;
    int row;
    const char* expected; // "%s" stands for the bar's size text
};

std::ostream& operator<<(std::ostream& os, const EntryCase& c) { return os << c.name; }

class FindEntries : public ReplaceFixture, public testing::WithParamInterface<EntryCase> {};

TEST_P(FindEntries, ShowWhatTheItemFinds)
{
    const EntryCase& c = GetParam();
    // The size text comes from the library call, so the expected entries do not hold its format.
    const QString size = Steel_GradeDNToString(3, 20.0f, 0);
    const QString expected = QString::fromUtf8(c.expected).replace("%s", size);
    EXPECT_EQ(entryText(t, 2, 4, 7, row(c.row), c.item), expected);
}

// An element row asked for a remark shows only its place, while a bar asked for an element shows
// empty fields and one piece.
INSTANTIATE_TEST_SUITE_P(
    Items, FindEntries,
    testing::Values(
        EntryCase{"Element", kElement, 0, "2、第4页，第7行——构件编号：KL1  件数：3件。  角部  "},
        EntryCase{"Number", kNumber, 1, "2、第4页，第7行——钢筋编号：A1。  规格：%s。  大样编号：190-001  "},
        EntryCase{"Grade", kGrade, 1, "2、第4页，第7行——钢筋编号：A1。  规格：%s。  大样编号：190-001  "},
        EntryCase{"Shape", kShape, 1, "2、第4页，第7行——钢筋编号：A1。  规格：%s。  大样编号：190-001  "},
        EntryCase{"Variable", kVariable, 1, "2、第4页，第7行——钢筋编号：A1。  规格：%s。  大样编号：190-001  "},
        EntryCase{"Spacing", kSpacing, 1, "2、第4页，第7行——钢筋编号：A1。规格：%s。 间距：100  "},
        EntryCase{"Count", kCount, 1, "2、第4页，第7行—— 规格：%s。  大样编号：190-001 。每件根数：2 "},
        EntryCase{"Remark", kRemark, 1, "2、第4页，第7行——钢筋编号：A1； 规格：%s ；  备注：梁上 "},
        EntryCase{"RemarkOfAnElementRow", kRemark, 0, "2、第4页，第7行——"},
        EntryCase{"ElementItemOnABar", kElement, 1, "2、第4页，第7行——构件编号：  件数：1件。    "}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries of bars of other sizes and shapes in turn, as a long list of hits
// gives them, each name their own bar's; a number holding a NUL is shown up
// to it.
TEST_F(ReplaceFixture, EntriesInTurnNameEachBarsOwnSizeAndShape)
{
    // Bar A2 gets another grade, size and shape, and a number with a NUL inside; its entry shows
    // "B7", the part before the NUL.
    CVes_Steel& other = row(2)->m_steel;
    other.grade = 1;
    other.setDN(8.0f);
    other.setRecordId(CSteelRecordId(190, 4));
    other.number = QStringLiteral("B7") + QChar(0) + QStringLiteral("x");
    const QString ownSize = Steel_GradeDNToString(3, 20.0f, 0);
    const QString otherSize = Steel_GradeDNToString(1, 8.0f, 0);
    // Two rounds of alternating entries: each entry must name its own bar's size and shape,
    // whatever entry came before it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(entryText(t, 1, 1, 2, row(1), kNumber),
                  u"1、第1页，第2行——钢筋编号：A1。  规格：" + ownSize + u"。  大样编号：190-001  ");
        EXPECT_EQ(entryText(t, 2, 1, 3, row(2), kNumber),
                  u"2、第1页，第3行——钢筋编号：B7。  规格：" + otherSize + u"。  大样编号：190-004  ");
    }
}

TEST(FindEntry, ARowOfAnotherSheetShowsOnlyItsPlace)
{
    // A row of another sheet, not a setup table line: its entry is the place alone, as it is for a
    // null row.
    test::KeyLine line(1, 0);
    CVes_SetupTable list;
    EXPECT_EQ(entryText(list, 1, 2, 3, &line, kNumber), QStringLiteral("1、第2页，第3行——"));
    EXPECT_EQ(entryText(list, 1, 2, 3, nullptr, kElement), QStringLiteral("1、第2页，第3行——"));
}

TEST(FindItems, EightItemsAndAnEmptyNinth)
{
    // Indexed by the same item numbers that `replaceInLine` takes; the ninth entry is empty.
    const QStringList items = itemTexts();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[kElement], "构件编号");
    EXPECT_EQ(items[kVariable], "钢筋形状变量");
    EXPECT_EQ(items[kRemark], "备注");
    EXPECT_TRUE(items[8].isEmpty());
}

// Histories

TEST(FindHistory, TextsAreKeptOnceInTheirOrder)
{
    // `add` is true only for a text not yet held; the empty text counts as one, and case is not
    // folded.
    TextHistory history;
    EXPECT_TRUE(history.add("B"));
    EXPECT_TRUE(history.add("A"));
    EXPECT_FALSE(history.add("B"));
    EXPECT_TRUE(history.add(""));
    EXPECT_FALSE(history.add(""));
    EXPECT_TRUE(history.add("b")); // compared exactly
    EXPECT_EQ(history.texts(), (QStringList{"B", "A", "", "b"}));
}

TEST(FindHistory, ASearchTextLosesItsLeadingBlanksOnly)
{
    // Leading blanks, the full-width space among them, are dropped, and trailing ones are kept;
    // all blanks give the empty text.
    EXPECT_EQ(searchHistoryText("  A1 "), "A1 ");
    EXPECT_EQ(searchHistoryText("\u3000梁"), "梁");
    EXPECT_EQ(searchHistoryText("   "), "");
    EXPECT_EQ(searchHistoryText(""), "");
}

} // namespace
