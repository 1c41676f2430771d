// The bar list's numbering, default values of a new bar row, spacing and
// start-style edits over the selection, cell categories and the search.

#include "tables/barlist/setuptable.h"

#include "envora/rules.h"
#include "envora/usercustom.h"
#include "tables/framework/tablehelpers.h"
#include "tests/tables/barlist/edithabits.h"
#include "tests/support/recordinghost.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using Line = CVes_SetupTableLine;

// Shape record id given to every bar that bar() makes; the cell-category case expects the shape
// column to show it as "190-001", and the shape search matches it with "190-1".
const CSteelRecordId kStraightBar(190, 1);
const CSteelRecordId kStirrup(192, 1);
// Name of the length variable that bar() sets; the variable-value search and the cell-category
// cases look it up by this name.
const QString kL = QStringLiteral("L");

// Keeps the user's copy set and grade mode for the test's lifetime.
class HabitScope : public test::EditHabits {
public:
    // content is the copy bitmask read by getDefualtValueFromPrvLine, one bit per field in the
    // order CopyCase lists; gradeMode switches how getDefualtGrade picks a grade, as
    // DefaultGradeByDiameterAndGradeMode shows.
    HabitScope(int content, int gradeMode) : EditHabits(content, 5, 1, 0, gradeMode) {}
};

class SetupTableEdit : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an empty list, so the rows it adds are the only rows; selection
        // and cell rows count from 1, while lines() indices count from 0.
        t.clearnAllLine();
        // Thirty rows a page keep every row a test adds on the page that show() turns to;
        // SearchScopes lowers it to spread its bars over several pages.
        t.m_rowNum = 30;
    }

    Line* element(const QString& name, const QString& remark = {})
    {
        // An element row with count 1, marked filled and appended after the rows already added.
        auto* line = new Line(int(Line::kElementLine));
        line->setElement(name);
        line->setEleRemark(remark);
        line->setEleNum(1);
        line->setNull(0);
        t.appendLine(line);
        return line;
    }
    // A straight bar; bars of the same diameter and length are the same bar.
    Line* bar(float d, const QString& number = {}, int length = 3000)
    {
        // Every bar gets grade 3, count 2 and the straight-bar shape, with its length stored in
        // the shape's L variable; t.Add places it as the next row and returns that row for further
        // changes.
        CVes_Steel b;
        b.setRecordId(kStraightBar);
        b.setDN(d);
        b.grade = 3;
        b.setVarValue(kL, double(length));
        b.number = number;
        b.count = 2;
        return t.Add(b);
    }
    Line* emptyBarRow()
    {
        // A bar row marked null: numbering, getSameIDSteel, search and copying pass over it, while
        // the spacing setter fills it and clears the mark.
        auto* line = new Line(int(Line::kSteelLine));
        line->setNull(1);
        t.appendLine(line);
        return line;
    }
    void show(std::initializer_list<int> selected)
    {
        // Selection is by 1-based row in column 0; clearing the modified flag and the undo history
        // afterwards means the isModified and CanUndo checks see only the command under test.
        t.firstPage();
        t.clearSelect();
        for (int n : selected)
            t.AddSelect(n, 0);
        t.setModified(0);
        t.resetUndo();
    }
    QString numbers() const
    {
        // Only filled bar rows contribute, in table order, with "-" for an empty number, so "1 2
        // 1" describes three bars and element rows leave no trace.
        QStringList out;
        for (CVes_TableBaseLine* row : t.lines()) {
            auto* line = static_cast<Line*>(row);
            if (!line->isNull() && line->isSteelLine())
                out << (line->m_steel.number.isEmpty() ? QStringLiteral("-")
                                                       : line->m_steel.number);
        }
        return out.join(' ');
    }

    CVes_SetupTable t;
};

// Numbering

// A row of a numbering case: "E" an element row, "a"/"b"/"c" a bar of that
// kind (equal kinds are equal bars), then ":" and its number, then "!" when
// it is locked.
struct NumberCase {
    const char* name;
    std::vector<const char*> rows;
    // Passed unchanged as NumberSteel's three flags; the cases show share=1 giving equal bars one
    // number, all=0 keeping given numbers, and continuous=0 restarting at 1 after each element
    // row.
    int share, all, continuous;
    const char* expected; // the bar rows' numbers, "-" for none
};

// Printing only the name makes a failing parameter show as its case name.
std::ostream& operator<<(std::ostream& os, const NumberCase& c) { return os << c.name; }

class SetupTableNumbering : public SetupTableEdit,
                            public testing::WithParamInterface<NumberCase> {};

TEST_P(SetupTableNumbering, GivesTheNumbers)
{
    const NumberCase& c = GetParam();
    // A trailing "!" locks the row, the text after ":" is its given number, and the letter sets
    // the diameter to 10 + 2·(letter − 'a'): "a" 10, "b" 12, "c" 14, all 3000 long, so equal
    // letters are equal bars.
    for (const char* rowText : c.rows) {
        QString s = QString::fromUtf8(rowText);
        const bool locked = s.endsWith('!');
        if (locked)
            s.chop(1);
        const QString number = s.section(':', 1);
        Line* line = s.startsWith('E') ? element(QStringLiteral("E"))
                                       : bar(10.0f + 2 * float(s[0].unicode() - 'a'), number);
        line->setLock(locked ? 1 : 0);
    }
    // With nothing selected NumberSteel works over the whole list.
    show({});
    // A numbering that leaves every number as it was records nothing.
    const bool changes = numbers() != QString::fromUtf8(c.expected);
    t.NumberSteel(c.share, c.all, c.continuous);
    EXPECT_EQ(numbers(), QString::fromUtf8(c.expected));
    // The modified flag and the undo step appear exactly when the numbers changed; AlreadyNumbered
    // expects neither.
    EXPECT_EQ(t.isModified(), changes ? 1 : 0);
    EXPECT_EQ(t.CanUndo(), changes ? 1 : 0);
}

// AllShared renumbers "a:9" to 1, and the second "a" repeats it. AllSkipsLocked keeps the locked 9
// yet still gives 1 and 2 to the others. With all=0, given numbers stay, a new number is one past
// the highest kept (5, 7, then 8), a locked empty row stays "-", and an unnumbered bar equal to a
// kept one takes its number. "0" counts as unnumbered, becoming 3+1=4. Beside a kept 20-digit
// number, the expected new number is 2147483648, one more than the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Commands, SetupTableNumbering,
    testing::Values(
        NumberCase{"AllShared", {"E", "a:9", "b", "a"}, 1, 1, 1, "1 2 1"},
        NumberCase{"AllSharedAcrossElements", {"E", "a", "b", "E", "a", "c"}, 1, 1, 1, "1 2 1 3"},
        NumberCase{"AllNotShared", {"E", "a", "b", "a"}, 0, 1, 1, "1 2 3"},
        NumberCase{"AllSkipsLocked", {"a:9!", "b:4", "c"}, 0, 1, 1, "9 1 2"},
        NumberCase{"PerElement", {"E", "a", "b", "E", "a", "b"}, 0, 1, 0, "1 2 1 2"},
        NumberCase{"PerElementShared", {"E", "a", "b", "a", "E", "b", "a"}, 1, 1, 0,
                   "1 2 1 1 2"},
        NumberCase{"UnnumberedKeepsAndContinues", {"a:5", "b:7", "c", "c!", "a"}, 1, 0, 1,
                   "5 7 8 - 5"},
        NumberCase{"UnnumberedZeroIsRenumbered", {"a:0", "b:3"}, 1, 0, 1, "4 3"},
        NumberCase{"UnnumberedAloneStartsAtOne", {"E", "a", "b:0"}, 1, 0, 1, "1 2"},
        NumberCase{"UnnumberedHugeKeptNumber", {"a:99999999999999999999", "b"}, 1, 0, 1,
                   "99999999999999999999 2147483648"},
        NumberCase{"NoBars", {"E"}, 1, 1, 1, ""},
        NumberCase{"AlreadyNumbered", {"E", "a:1", "b:2", "a:1"}, 1, 1, 1, "1 2 1"}));

TEST_F(SetupTableEdit, ClearNumberEmptiesProcessedBarsLockedOnesToo)
{
    // clearNumber empties locked rows too, but the bar whose setProcess(0) was called keeps its 3,
    // giving "- - 3"; a single Undo restores all three.
    bar(10.0f, "1");
    bar(12.0f, "2")->setLock(1);
    bar(14.0f, "3")->m_steel.setProcess(0);
    show({});
    t.clearNumber();
    EXPECT_EQ(numbers(), "- - 3");
    EXPECT_EQ(t.isModified(), 1);
    ASSERT_EQ(t.CanUndo(), 1);
    t.Undo();
    EXPECT_EQ(numbers(), "1 2 3");
}

TEST_F(SetupTableEdit, GetSameIdSteelFindsAnotherBarWithTheSameNumber)
{
    // a and b find each other, so the null row that also holds "A1" is passed over.
    Line* a = bar(10.0f, "A1");
    emptyBarRow()->m_steel.number = QStringLiteral("A1");
    Line* b = bar(12.0f, "A1");
    Line* c = bar(14.0f, "");
    Line* d = bar(16.0f, "");
    EXPECT_EQ(t.getSameIDSteel(&a->m_steel), &b->m_steel);
    EXPECT_EQ(t.getSameIDSteel(&b->m_steel), &a->m_steel);
    // Two unnumbered bars count as sharing a number.
    EXPECT_EQ(t.getSameIDSteel(&c->m_steel), &d->m_steel);
    CVes_Steel other;
    other.number = QStringLiteral("A");
    // "A" is only a prefix of "A1", so it matches nothing; a null argument gives null as well.
    EXPECT_EQ(t.getSameIDSteel(&other), nullptr);
    EXPECT_EQ(t.getSameIDSteel(nullptr), nullptr);
}

// Defaults of a new row

TEST_F(SetupTableEdit, DefaultGradeByDiameterAndGradeMode)
{
    Line* first = bar(20.0f);
    first->m_steel.grade = 4;
    bar(12.0f)->m_steel.grade = 2;
    element(QStringLiteral("E"));
    Line* fresh = emptyBarRow();
    {
        // The list holds a bar of 20 with grade 4 and a bar of 12 with grade 2, then an element
        // row, then the empty row asked about.
        HabitScope habits(0xFF, 0);
        // An earlier bar of that diameter decides even in grade mode 0.
        EXPECT_EQ(t.getDefualtGrade(20.0, fresh), 4);
        EXPECT_EQ(t.getDefualtGrade(25.0, fresh), Info_getSteelGrade(25.0f));
        // The first row has no earlier bar, so even diameter 20 falls back to Info_getSteelGrade.
        EXPECT_EQ(t.getDefualtGrade(20.0, first), Info_getSteelGrade(20.0f));
    }
    {
        HabitScope habits(0xFF, 1);
        // The nearest earlier bar's grade.
        EXPECT_EQ(t.getDefualtGrade(25.0, fresh), 2);
        // Still 4 rather than the nearest bar's 2: an earlier bar of the same diameter takes
        // precedence in mode 1 too.
        EXPECT_EQ(t.getDefualtGrade(20.0, fresh), 4);
        // A row not held by the table has no earlier bars, so it gets the default grade.
        Line* outside = new Line(int(Line::kSteelLine));
        EXPECT_EQ(t.getDefualtGrade(25.0, outside), Info_getSteelGrade(25.0f));
        delete outside;
    }
}

struct CopyCase {
    const char* name;
    int content; // the user's copy set
    // Whether each field was copied: number, grade+diameter, spacing, start,
    // shape, variables, count, remark.
    bool number, grade, spacing, start, shape, vars, count, remark;
};

std::ostream& operator<<(std::ostream& os, const CopyCase& c) { return os << c.name; }

class SetupTableCopyPrevious : public SetupTableEdit,
                               public testing::WithParamInterface<CopyCase> {};

TEST_P(SetupTableCopyPrevious, CopiesWhatTheSetHolds)
{
    const CopyCase& c = GetParam();
    // The source bar is numbered B7, has diameter 20 and an L of 4500, and its fields below are
    // all distinct from a new row's, so every copied field shows.
    Line* prev = bar(20.0f, "B7", 4500);
    CVes_Steel& p = prev->m_steel;
    p.grade = 4;
    p.getLConnect()->farDN = 20.0f;
    p.getRConnect()->farDN = 16.0f;
    p.count = 5;
    p.remark = QStringLiteral("梁");
    p.spacing1 = "100";
    p.spacing2 = "200";
    p.spacing3 = "300";
    p.start.setRecordId(CSteelRecordId(1, 2));
    CVes_Hook hook;
    hook.enabled = 1;
    p.setHookLeft(hook);
    Line* fresh = emptyBarRow();
    fresh->setNull(0);

    HabitScope habits(c.content, 0);
    t.getDefualtValueFromPrvLine(fresh);
    const CVes_Steel& b = fresh->m_steel;
    EXPECT_EQ(b.number, c.number ? "B7" : "");
    // grade is expected to be 4 in every case, and the right end's farDN 16 in every case; only
    // the diameter and the left end's farDN follow the grade bit.
    EXPECT_EQ(b.grade, 4);
    EXPECT_EQ(b.DN, c.grade ? 20.0f : 0.0f);
    EXPECT_EQ(b.getLConnect()->farDN, c.grade ? 20.0f : 0.0f);
    EXPECT_EQ(b.getRConnect()->farDN, 16.0f);
    EXPECT_EQ(b.spacing1 + b.spacing2 + b.spacing3, c.spacing ? "100200300" : "");
    // An uncopied start or shape leaves the unset id (-1, -1).
    EXPECT_EQ(b.start.getRecordId(), c.start ? CSteelRecordId(1, 2) : CSteelRecordId(-1, -1));
    EXPECT_EQ(b.getRecordId(), c.shape ? kStraightBar : CSteelRecordId(-1, -1));
    EXPECT_EQ(b.isHaveLeftHook(), c.shape ? 1 : 0);
    // The L value is checked only when the shape was copied.
    if (c.shape) {
        EXPECT_EQ(b.getVarValue(kL), c.vars ? 4500.0 : 0.0);
    }
    EXPECT_EQ(b.count, c.count ? 5 : 0);
    EXPECT_EQ(b.remark, c.remark ? "梁" : "");
}

// Each case clears one bit of 0xFF in CopyCase's field order: 0xFE clears bit 0 (number), 0xFD bit
// 1 (grade and diameter), up to 0x7F clearing bit 7 (remark).
INSTANTIATE_TEST_SUITE_P(
    ContentBits, SetupTableCopyPrevious,
    testing::Values(CopyCase{"Everything", 0xFF, true, true, true, true, true, true, true, true},
                    CopyCase{"NoNumber", 0xFE, false, true, true, true, true, true, true, true},
                    CopyCase{"NoGrade", 0xFD, true, false, true, true, true, true, true, true},
                    CopyCase{"NoSpacing", 0xFB, true, true, false, true, true, true, true, true},
                    CopyCase{"NoStart", 0xF7, true, true, true, false, true, true, true, true},
                    CopyCase{"NoShape", 0xEF, true, true, true, true, false, true, true, true},
                    CopyCase{"NoVariables", 0xDF, true, true, true, true, true, false, true, true},
                    CopyCase{"NoCount", 0xBF, true, true, true, true, true, true, false, true},
                    CopyCase{"NoRemark", 0x7F, true, true, true, true, true, true, true, false}));

TEST_F(SetupTableEdit, EmptyCopySetCopiesNothing)
{
    bar(20.0f, "B7");
    Line* fresh = emptyBarRow();
    // With no bits set the null row keeps its empty number and the unset shape id.
    HabitScope habits(0, 0);
    t.getDefualtValueFromPrvLine(fresh);
    EXPECT_EQ(fresh->m_steel.number, "");
    EXPECT_EQ(fresh->m_steel.getRecordId(), CSteelRecordId(-1, -1));
}

TEST_F(SetupTableEdit, NextRowOfAnUnnumberedBarIsNumberOne)
{
    // The source bar has no number: with the number bit set the new row is proposed "1", and with
    // it clear (0xFE) it stays empty.
    bar(20.0f, "");
    Line* fresh = emptyBarRow();
    {
        HabitScope habits(0xFF, 0);
        t.getDefualtValueFromPrvLine(fresh);
        EXPECT_EQ(fresh->m_steel.number, "1");
    }
    // Emptied so that the second copy's result is its own.
    fresh->m_steel.number.clear();
    HabitScope habits(0xFE, 0);
    t.getDefualtValueFromPrvLine(fresh);
    EXPECT_EQ(fresh->m_steel.number, "");
}

TEST_F(SetupTableEdit, StirrupTakesTheEarlierStirrupAndABarAnyBar)
{
    Line* stirrup = bar(8.0f, "S");
    stirrup->m_steel.setStirrup(1);
    bar(20.0f, "O");
    element(QStringLiteral("E"));
    Line* fresh = emptyBarRow();
    HabitScope habits(0xFF, 0);
    // Flagged as a stirrup before copying, so the source is the earlier stirrup S, reached past
    // the ordinary bar O and the element row.
    fresh->m_steel.setStirrup(1);
    t.getDefualtValueFromPrvLine(fresh);
    EXPECT_EQ(fresh->m_steel.number, "S");

    Line* next = emptyBarRow();
    t.getDefualtValueFromPrvLine(next);
    // An ordinary bar takes the nearest non-empty bar row of any kind; the
    // stirrup row just filled is still empty.
    EXPECT_EQ(next->m_steel.number, "O");
    // Once filled, the stirrup row is the nearest bar row, so next now copies S.
    fresh->setNull(0);
    t.getDefualtValueFromPrvLine(next);
    EXPECT_EQ(next->m_steel.number, "S");
    // Both flag values find fresh here; the first row has nothing before it and gives null.
    EXPECT_EQ(t.getPrvLine(next, 1, 0), fresh);
    EXPECT_EQ(t.getPrvLine(next, 0, 0), fresh);
    EXPECT_EQ(t.getPrvLine(t.lines().first(), 0, 0), nullptr);
}

TEST_F(SetupTableEdit, GetPrvLineOfTheSameKind)
{
    Line* first = bar(8.0f, "1");
    Line* e = element(QStringLiteral("E"));
    emptyBarRow();
    Line* last = bar(10.0f, "2");
    // The first flag at 0 returns the nearest earlier non-null row of any kind, here the element,
    // skipping the null bar row; at 1 only bar rows count, reaching the first bar.
    EXPECT_EQ(t.getPrvLine(last, 0, 0), e);
    EXPECT_EQ(t.getPrvLine(last, 1, 0), first);
    // With the last flag also set, the expected answer is null.
    EXPECT_EQ(t.getPrvLine(last, 1, 1), nullptr);
    EXPECT_EQ(t.getPrvLine(nullptr, 1, 0), nullptr);
}

TEST_F(SetupTableEdit, InsertedBarRowTakesThePreviousBar)
{
    HabitScope habits(0xFF, 0);
    element(QStringLiteral("E"));
    bar(20.0f, "7");
    Line* after = bar(22.0f, "8");
    // Row 3 is bar "8", counting the element as row 1; the new row goes before it and, under the
    // full copy set, copies bar "7": number 7 and diameter 20.
    show({3});
    Line* inserted = t.InsertSteelRow(0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(t.lines().indexOf(inserted), t.lines().indexOf(after) - 1);
    EXPECT_EQ(inserted->m_steel.number, "7");
    EXPECT_EQ(inserted->m_steel.DN, 20.0f);
}

// Spacing and start style over the selection

TEST_F(SetupTableEdit, CommonSpacingTakesOverAnEmptyFirstText)
{
    bar(10.0f)->m_steel.spacing1 = "";
    bar(10.0f)->m_steel.spacing1 = "150";
    bar(10.0f)->m_steel.spacing1 = "";
    // Rows 1 and 2 hold "" and "150": an empty first text gives way to the next one, so the common
    // text is 150; rows 2 and 3 give "" because a later empty text differs.
    show({1, 2});
    EXPECT_EQ(t.isSameDistMiOfSelLine(), "150");
    show({2, 3});
    EXPECT_EQ(t.isSameDistMiOfSelLine(), "");
    // With nothing selected every common query answers its no-common value: "", "NOTSAME" and the
    // unset id.
    show({});
    EXPECT_EQ(t.isSameDistMiOfSelLine(), "");
    EXPECT_EQ(t.isSameVarStringOfSelLineSteelStart(kL), "NOTSAME");
    EXPECT_EQ(t.isSameSteelStartOfSelLIne(), CSteelRecordId(-1, -1));
}

TEST_F(SetupTableEdit, SpacingSetterSkipsLockedRowsAndFillsEmptyOnes)
{
    Line* open = bar(10.0f);
    Line* locked = bar(10.0f);
    locked->setLock(1);
    Line* filler = emptyBarRow();
    // All three rows are selected: the unlocked bar and the null row take 200, the locked bar
    // keeps "", and the null row is marked filled.
    show({1, 2, 3});
    t.setSelLineDistFei(QStringLiteral("200"));
    EXPECT_EQ(open->m_steel.spacing2, "200");
    EXPECT_EQ(locked->m_steel.spacing2, "");
    EXPECT_EQ(filler->m_steel.spacing2, "200");
    EXPECT_EQ(filler->isNull(), 0);
    EXPECT_EQ(t.isModified(), 1);
    EXPECT_EQ(t.CanUndo(), 1);
    // The locked row still counts for the common text.
    EXPECT_EQ(t.isSameDistFeiOfSelLine(), "");

    // With only the locked row selected, none of the three setters changes a bar, so nothing is
    // marked modified or undoable.
    show({2});
    t.setSelLineDistDa(QStringLiteral("300"));
    t.setSelLineSteelStart(CSteelRecordId(1, 1));
    t.setSelLineStartMirrorHor();
    EXPECT_EQ(t.isModified(), 0);
    EXPECT_EQ(t.CanUndo(), 0);
}

// The bar pane's spacings are held to what the spacing column shows: a text
// that would show as nothing or as another number is refused, saying what
// the field takes, and no bar changes.
TEST_F(SetupTableEdit, SpacingSetterRefusesWhatWouldNotShowAsTyped)
{
    using Setter = void (CVes_SetupTable::*)(const QString&);
    // setSelLineDistMi writes spacing1 and setSelLineDistFei spacing2, as the checks at the end
    // show; each setter must refuse every text below.
    const Setter setters[] = {&CVes_SetupTable::setSelLineDistMi,
                              &CVes_SetupTable::setSelLineDistFei,
                              &CVes_SetupTable::setSelLineDistDa};
    Line* one = bar(10.0f);
    show({1});
    for (const Setter setter : setters) {
        // Letters, a negative number, 100000 just past 99999, an integer past 32 bits, a unit
        // suffix, exponent notation and a prefix sign; each gives one message quoting the text and
        // leaves all three spacings empty.
        for (const char* typed : {"abc", "-100", "100000", "99999999999", "150mm", "1e6", "@150"}) {
            SCOPED_TRACE(typed);
            // A fresh host for each attempt, so messageTexts holds only the messages of this text.
            test::HostScope host;
            (t.*setter)(QString::fromUtf8(typed));
            EXPECT_EQ(host->messageTexts(),
                      QStringList{QStringLiteral("[%1] 间距必须是0到99999之间的整数").arg(typed)});
            EXPECT_EQ(QStringList({one->m_steel.spacing1, one->m_steel.spacing2,
                                   one->m_steel.spacing3}).join(u'|'), QStringLiteral("||"));
            EXPECT_EQ(t.isModified(), 0);
            EXPECT_EQ(t.CanUndo(), 0);
        }
    }
    t.setSelLineDistMi(QStringLiteral("150"));
    EXPECT_EQ(one->m_steel.spacing1, QStringLiteral("150"));
    // 99999, the top of the accepted range, is kept as typed.
    t.setSelLineDistFei(QStringLiteral("99999"));
    EXPECT_EQ(one->m_steel.spacing2, QStringLiteral("99999"));
}

// A start-sketch dimension typed into the bar pane is held as the start
// cell holds it.
TEST_F(SetupTableEdit, StartDimensionSetterRefusesWhatTheCellRefuses)
{
    Line* one = bar(10.0f);
    // Setting the start record id gives the start sketch its variable b, which the assertion
    // checks before the edits.
    one->m_steel.start.setRecordId(CSteelRecordId(190, 1));
    const QString b = QStringLiteral("b");
    ASSERT_NE(one->m_steel.start.getVar(b), nullptr);
    const double before = one->m_steel.start.getVarValue(b);
    show({1});
    // One message each: what the cell takes, or why the text gives no value.
    const std::pair<const char*, const char*> refused[] = {
        {"abc", "[abc] 不能计算：变量abc没有定义！"},
        {"99999999999", "[99999999999] 尺寸必须是0到1000000之间的数"},
        {"-5", "[-5] 尺寸必须是0到1000000之间的数"},
        {"1e7", "[1e7] 不能计算：变量e7没有定义！"}};
    // "1e7" is read as an expression, so its message names an undefined e7 rather than a range.
    for (const auto& [typed, message] : refused) {
        SCOPED_TRACE(typed);
        test::HostScope host;
        t.setSelLineSteelStartVarValue(b, QString::fromUtf8(typed));
        EXPECT_EQ(host->messageTexts(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(one->m_steel.start.getVarValue(b), before);
        EXPECT_EQ(t.isModified(), 0);
        EXPECT_EQ(t.CanUndo(), 0);
    }
    // An accepted value replaces b.
    t.setSelLineSteelStartVarValue(b, QStringLiteral("350"));
    EXPECT_EQ(one->m_steel.start.getVarValue(b), 350.0);
}

TEST_F(SetupTableEdit, CommonStartStylePassesOverBarsWithout)
{
    // Bar 1 has no start style, bars 2 and 3 share (1,3), and bar 4 has (1,4); rows 1 to 3 give
    // (1,3) because a bar without a style is passed over.
    bar(10.0f);
    bar(10.0f)->m_steel.start.setRecordId(CSteelRecordId(1, 3));
    bar(10.0f)->m_steel.start.setRecordId(CSteelRecordId(1, 3));
    bar(10.0f)->m_steel.start.setRecordId(CSteelRecordId(1, 4));
    show({1, 2, 3});
    EXPECT_EQ(t.isSameSteelStartOfSelLIne(), CSteelRecordId(1, 3));
    show({1, 2, 3, 4});
    EXPECT_EQ(t.isSameSteelStartOfSelLIne(), CSteelRecordId(-1, -1));
    show({1, 4});
    // Setting (1,5) on rows 1 and 4 makes their start style common and records an undo step.
    t.setSelLineSteelStart(CSteelRecordId(1, 5));
    EXPECT_EQ(t.isSameSteelStartOfSelLIne(), CSteelRecordId(1, 5));
    EXPECT_EQ(t.CanUndo(), 1);
}

// Cell categories

struct UnitCase {
    int row, column;
    unsigned int category;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const UnitCase& c)
{
    return os << "row" << c.row << "col" << c.column;
}

class SetupTableCellCategory : public SetupTableEdit, public testing::WithParamInterface<UnitCase> {
protected:
    // Row 1 is element KL1, rows 2 and 3 are bars 3 and 4, and row 4 is an empty bar row.
    void fill()
    {
        element(QStringLiteral("KL1"));
        Line* b = bar(20.0f, "3");
        b->m_steel.spacing1 = "100";
        b->m_steel.spacing3 = "300";
        b->m_steel.remark = QStringLiteral("梁上");
        b->m_steel.count = 12;
        Line* v = bar(12.0f, "4");
        v->m_steel.spacing1 = "";
        v->m_steel.spacing2 = "200";
        // Marking L as being edited makes row 3's shape column report category 5 and show L's
        // value, 3000, in place of the shape id.
        v->m_steel.getVar(kL)->setStatus(CVes_ReferenceBase::kEditing);
        emptyBarRow();
        show({});
    }
};

TEST_P(SetupTableCellCategory, CategoryAndText)
{
    fill();
    const UnitCase& c = GetParam();
    EXPECT_EQ(t.getUNITType(c.row, c.column), c.category);
    QString expected = QString::fromUtf8(c.text);
    // "grade" stands for the table's own text for grade 3 at diameter 20.
    if (expected == "grade")
        expected = Steel_GradeDNToString(3, 20.0f, 0);
    EXPECT_EQ(t.getUNITString(c.row, c.column), expected);
}

// An element row shows its name in columns 0 to 3 and nothing after them. A bar row shows its
// number (1), grade (2), spacings joined by ";" (3; "100", "", "300" give "100;300", and "",
// "200", "" give ";200"), shape (4), count (6) and remark in column 10 (7). Columns 3, 5 and 7
// have no category (~0u), and neither do the empty row, row 99 past the end, or row 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, SetupTableCellCategory,
    testing::Values(UnitCase{1, 0, 0, "KL1"}, UnitCase{1, 3, 0, "KL1"},
                    UnitCase{1, 4, ~0u, ""}, UnitCase{2, 0, 1, "3"},
                    UnitCase{2, 1, 2, "grade"}, UnitCase{2, 2, 3, "100;300"},
                    UnitCase{3, 2, 3, ";200"}, UnitCase{2, 3, ~0u, ""},
                    UnitCase{2, 4, 4, "190-001"}, UnitCase{3, 4, 5, "3000"},
                    UnitCase{2, 5, ~0u, ""}, UnitCase{2, 6, 6, "12"},
                    UnitCase{2, 7, ~0u, ""}, UnitCase{2, 10, 7, "梁上"},
                    UnitCase{4, 0, ~0u, ""}, UnitCase{99, 0, ~0u, ""},
                    UnitCase{0, 0, ~0u, ""}));

// Search

struct FindCase {
    const char* name;
    unsigned int category;
    const char* text;
    const char* found; // the rows found, by index in the table
};

std::ostream& operator<<(std::ostream& os, const FindCase& c) { return os << c.name; }

class SetupTableFind : public SetupTableEdit, public testing::WithParamInterface<FindCase> {
protected:
    // 0 element KL1 "角部", 1 bar 20 "A1" L3000 count 4 "100;200", 2 bar 20.05
    // grade 2 "A12", 3 element KL2, 4 bar 22 "B1" L2500 count 40 "角部加密",
    // 5 empty bar row "A1", 6 bar 20.08 "X", 7 bar 20.2 "Y".
    void fill()
    {
        element(QStringLiteral("KL1"), QStringLiteral("角部"));
        Line* a = bar(20.0f, "A1");
        a->m_steel.count = 4;
        a->m_steel.spacing1 = "100";
        a->m_steel.spacing2 = "200";
        Line* b = bar(20.05f, "A12", 2800);
        b->m_steel.grade = 2;
        b->m_steel.spacing3 = "150";
        element(QStringLiteral("KL2"));
        Line* c = bar(22.0f, "B1", 2500);
        c->m_steel.count = 40;
        c->m_steel.remark = QStringLiteral("角部加密");
        // Filled like bar 1 and then made null, so the number search returns only rows 1 and 2.
        Line* e = bar(20.0f, "A1");
        e->setNull(1);
        bar(20.08f, "X");
        bar(20.2f, "Y");
        show({});
    }
    // Maps the found rows to their 0-based indices in lines().
    QString found(const TableLineList& rows) const
    {
        QStringList out;
        for (CVes_TableBaseLine* row : rows)
            out << QString::number(t.lines().indexOf(row));
        return out.join(' ');
    }
};

TEST_P(SetupTableFind, MatchingRows)
{
    fill();
    const FindCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    if (text == "grade20")
        text = Steel_GradeDNToString(3, 20.0f, 0);
    // Scope 1 searches the whole list, as SearchScopes shows.
    EXPECT_EQ(found(t.searchAllLine(text, c.category, 1, 0, 0)), QString::fromUtf8(c.found));
}

// "A1" also finds A12, so text matches by containment, yet a count of 4 does not find 40. The
// grade search finds 20 and 20.08 but not 20.2, nor the grade 2 bar. The shape search finds every
// filled bar and skips null row 5. The remark search finds both the element and the bar remark.
// Category 9 and empty text find nothing.
INSTANTIATE_TEST_SUITE_P(
    Categories, SetupTableFind,
    testing::Values(FindCase{"Element", 0, "KL", "0 3"}, FindCase{"ElementOne", 0, "2", "3"},
                    FindCase{"Number", 1, "A1", "1 2"}, FindCase{"NumberNone", 1, "C", ""},
                    FindCase{"GradeAndSizeWithinATenth", 2, "grade20", "1 6"},
                    FindCase{"GradeUnreadable", 2, "xyz", ""},
                    FindCase{"Spacing", 3, "150", "2"}, FindCase{"SpacingSecond", 3, "20", "1"},
                    FindCase{"Shape", 4, "190-1", "1 2 4 6 7"}, FindCase{"ShapeOther", 4, "191-1", ""},
                    FindCase{"Variable", 5, "2500", "4"},
                    FindCase{"VariableNone", 5, "1234", ""},
                    FindCase{"Count", 6, "4", "1"}, FindCase{"CountWhole", 6, "40", "4"},
                    FindCase{"Remark", 7, "角部", "0 4"}, FindCase{"UnknownCategory", 9, "A", ""},
                    FindCase{"EmptyText", 1, "", ""}));

TEST_F(SetupTableEdit, SearchScopes)
{
    t.m_rowNum = 3;
    for (int i = 0; i < 7; ++i)
        bar(10.0f, QString("N%1").arg(i));
    show({});
    // Counts the matches of "N" in the number column under a scope and two page arguments.
    const auto count = [this](unsigned int scope, int p1, int p2) {
        return t.searchAllLine(QStringLiteral("N"), 1, scope, p1, p2).size();
    };
    // With three rows a page the seven bars fill pages of 3, 3 and 1, and the counts fit this:
    // scope 0 gives 3, scope 1 gives all 7, pages 3 to 2 give 3+1=4, and page 2 alone gives 3.
    EXPECT_EQ(count(0, 0, 0), 3);
    EXPECT_EQ(count(1, 0, 0), 7);
    EXPECT_EQ(count(2, 3, 2), 4);
    EXPECT_EQ(count(2, 2, 2), 3);
}

TEST_F(SetupTableEdit, SearchNextDoesNotWrapAndMarksTheVariable)
{
    Line* a = bar(10.0f, "A", 3000);
    bar(10.0f, "B", 1000);
    Line* c = bar(10.0f, "AC", 3000);
    show({});
    t.setCurRow(-1);
    // From no start and no current row the first match is a; from a the search passes over B to
    // AC, and from c it gives null instead of wrapping round; empty text gives null.
    EXPECT_EQ(t.searchNextLine(nullptr, QStringLiteral("A"), 1, 1, 0, 0), a);
    EXPECT_EQ(t.searchNextLine(a, QStringLiteral("A"), 1, 1, 0, 0), c);
    EXPECT_EQ(t.searchNextLine(c, QStringLiteral("A"), 1, 1, 0, 0), nullptr);
    EXPECT_EQ(t.searchNextLine(a, QString(), 1, 1, 0, 0), nullptr);
    // From the current row when no start is given.
    t.setCurRow(1);
    // With current row 1 the expected hit is c, not a.
    EXPECT_EQ(t.searchNextLine(nullptr, QStringLiteral("A"), 1, 1, 0, 0), c);

    EXPECT_EQ(c->m_steel.getUsingVar(), nullptr);
    // A variable-value search for 3000 from a passes over b, whose L is 1000, stops at c and marks
    // c's L as the variable in use, so row 3's shape column then reports category 5.
    EXPECT_EQ(t.searchNextLine(a, QStringLiteral("3000"), 5, 1, 0, 0), c);
    CVes_Variable* var = c->m_steel.getUsingVar();
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->m_text, kL);
    EXPECT_EQ(t.getUNITType(3, CVes_SetupTable::kColShape), 5u);
}

} // namespace
