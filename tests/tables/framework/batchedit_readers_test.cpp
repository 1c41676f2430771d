// The common value of the selected bar rows, as the bar-property pane shows
// it: the value every row shares, or the reader's not-same value.

#include "tests/tables/framework/batchedit_support.h"

#include "core/geometry/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using test::BarTable;
using BarEdit = std::function<void(CVes_Steel&)>;

// With a page shown and no row selected, each reader answers its own not-same value: -1 for most,
// 0 for grade and the bar-group mark, -1.0f for diameter, (-1, -1) for the shape, an empty text
// for the connection count and "NOTSAME" for a variable's text.
TEST(BatchEditReaders, NothingSelectedGivesEveryNotSameValue)
{
    BarTable table;
    table.addBar(12.0f, 3);
    table.addBar(12.0f, 3);
    table.show(1, {});

    EXPECT_EQ(table.isSameDNOfSelLine(), -1.0f);
    EXPECT_EQ(table.isSameGradeOfSelLine(), 0);
    EXPECT_EQ(table.isSameSteelTypeOfSelLine(), -1);
    EXPECT_EQ(table.isSameSteelRecordOfSelLIne(), CSteelRecordId(-1, -1));
    EXPECT_EQ(table.isSameGenshuOfselLine(), -1);
    EXPECT_EQ(table.isSameAutoCalOfLine(), -1);
    EXPECT_EQ(table.isSameSteelTypeOfLine(), -1);
    EXPECT_EQ(table.isSameOutDimOfLine(), -1);
    EXPECT_EQ(table.isSameDlLengthOfSelLine(), -1);
    EXPECT_EQ(table.isSameMultVarOfSelLine(), -1);
    EXPECT_EQ(table.isSameGroupOfSelLine(), -1);
    EXPECT_EQ(table.isSameHookLeftOfSelLine(), -1);
    EXPECT_EQ(table.isSameHookRightDirectOfSelLine(), -1);
    EXPECT_EQ(table.isSameConnect_Style_LeftOfSelLine(), -1);
    EXPECT_EQ(table.isSameConnect_DNOrther_RightOfSelLine(), -1);
    EXPECT_EQ(table.isSameMidConnect_StyleOfSelLine(), -1);
    EXPECT_EQ(table.isSameMidConnect_NumStringOfSelLine(), QString());
    EXPECT_EQ(table.isSameMidConnect_HaveSteelGroupOfSelLine(), 0);
    EXPECT_EQ(table.isSameChaochang_SelLine(), -1);
    // The variable readers answer -2.22 with nothing to read, a value apart from the -1.11 they
    // give when selected rows differ.
    EXPECT_EQ(table.isSameVarStringOfSelLine(QStringLiteral("L")), QStringLiteral("NOTSAME"));
    EXPECT_DOUBLE_EQ(table.isSameVarvalueOfSelLine(QStringLiteral("L")), -2.22);
    EXPECT_DOUBLE_EQ(table.isSameVarvalueEOfSelLine(QStringLiteral("L")), -2.22);
}

// One reader, the rows it reads, the answer

struct RowSpec {
    // By default a row is an unedited, full, unlocked bar line of 12 mm, grade 3 and the straight
    // shape.
    float d = 12.0f;
    int grade = 3;
    BarEdit edit = {};
    CSteelRecordId key = test::kStraightBar;
    bool empty = false;
    bool text = false;  // an (empty) text line instead of a bar line
    bool locked = false;
};

// Each reader is widened to double so one table of cases covers int, float and shape-id readers
// alike.
struct ReaderCase {
    const char* name;
    std::vector<RowSpec> rows;  // all selected
    std::function<double(CVes_TableBase&)> read;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const ReaderCase& c)
{
    return os << c.name;
}

class Reader : public testing::TestWithParam<ReaderCase> {};

TEST_P(Reader, AnswersTheSharedValueOrNotSame)
{
    const ReaderCase& c = GetParam();
    // Ten rows a page keeps every case's rows on page 1; with two a page, as the page test below
    // shows, a third row moves to page 2.
    BarTable table(10);
    for (const RowSpec& r : c.rows) {
        // addBar applies the row's edit to the bar it makes; a text line takes no edit.
        CVes_SetupTableLine* line = r.text ? table.addTextLine()
                                           : table.addBar(r.d, r.grade, r.edit, r.key);
        // An emptied row makes the readers answer their not-same value, as the empty-row cases
        // show: -1 for diameter, 0 for grade.
        if (r.empty)
            line->setNull(1);
        // The lock is set on every row, either way, so the locked case alone differs in it.
        line->setLock(r.locked ? 1 : 0);
    }
    // Rows are then selected by their one-based number on the page, first to last.
    table.setPageTo(1, 1);
    for (int n = 1; n <= int(c.rows.size()); ++n)
        table.AddSelect(n, 0);
    // EXPECT_DOUBLE_EQ holds a float such as 6.5f exactly, since 6.5 is exact in binary.
    EXPECT_DOUBLE_EQ(c.read(table), c.expected);
}

// Adapters giving each reader one signature; the stored connection and variable readers keep their
// own names.
double grade(CVes_TableBase& t) { return t.isSameGradeOfSelLine(); }
double diameter(CVes_TableBase& t) { return t.isSameDNOfSelLine(); }
double barType(CVes_TableBase& t) { return t.isSameSteelTypeOfSelLine(); }
double count(CVes_TableBase& t) { return t.isSameGenshuOfselLine(); }
double otherDiameter(CVes_TableBase& t) { return t.isSameConnect_DNOrther_LeftOfSelLine(); }
double storedLength(CVes_TableBase& t) { return t.isSameDlLengthOfSelLine(); }
double calcType(CVes_TableBase& t) { return t.isSameSteelTypeOfLine(); }
double varL(CVes_TableBase& t) { return t.isSameVarvalueOfSelLine(QStringLiteral("L")); }
double varLEnd(CVes_TableBase& t) { return t.isSameVarvalueEOfSelLine(QStringLiteral("L")); }
double varMissing(CVes_TableBase& t) { return t.isSameVarvalueOfSelLine(QStringLiteral("H9")); }
double barGroup(CVes_TableBase& t) { return t.isSameMidConnect_HaveSteelGroupOfSelLine(); }
double rightHookDirection(CVes_TableBase& t) { return t.isSameHookRightDirectOfSelLine(); }
double midStyle(CVes_TableBase& t) { return t.isSameMidConnect_StyleOfSelLine(); }
// The shape id is read in its two parts, so each part's answer is checked on its own.
double shapeMain(CVes_TableBase& t) { return t.isSameSteelRecordOfSelLIne().m_mainId; }
double shapeNo(CVes_TableBase& t) { return t.isSameSteelRecordOfSelLIne().m_recordNo; }

// Each maker captures its value by copy, so the returned edit outlives the call that made it.
BarEdit farDN(float d) { return [d](CVes_Steel& b) { b.getLConnect()->farDN = d; }; }
BarEdit stored(float length) { return [length](CVes_Steel& b) { b.length = length; }; }
BarEdit typeOf(int type) { return [type](CVes_Steel& b) { b.steelType = type; }; }
BarEdit countOf(int n) { return [n](CVes_Steel& b) { b.count = n; }; }
BarEdit lengthL(double value)
{
    return [value](CVes_Steel& b) {
        b.setVarValue(QStringLiteral("L"), value);
        b.setVarValueE(QStringLiteral("L"), value);
    };
}
// The hook is changed on a local copy, so the change reaches the bar only through setHookRight.
BarEdit rightHook(int direction)
{
    return [direction](CVes_Steel& b) {
        CVes_Hook hook = b.getHookRight();
        hook.param = direction;
        b.setHookRight(hook);
    };
}
// The first intermediate connection is changed in place through the pointer it returns.
BarEdit midConnectStyle(int style) { return [style](CVes_Steel& b) { b.getFirstMidConnect()->style = style; }; }

// Worked lengths: 2500.7 and 2500.7 answer 2501, but 2500.7 and 2500.2, which both round to 2501,
// answer -1, so rows are compared before rounding. Grade 0 then 3 answers 3, while 3 then 0
// answers 0: a grade-0 row after a graded one is a difference. A locked grade-2 row beside grade 3
// answers 0, so locked rows count. An empty text line changes the count's answer to -1 but leaves
// the grade at 3.
INSTANTIATE_TEST_SUITE_P(
    BatchEdit, Reader,
    testing::Values(
        // Rows of grade 0 are passed over until the first graded row.
        ReaderCase{"GradeZeroThenThree", {{12, 0}, {12, 3}}, grade, 3},
        ReaderCase{"GradeThreeThenZero", {{12, 3}, {12, 0}}, grade, 0},
        ReaderCase{"GradeShared", {{12, 3}, {14, 3}}, grade, 3},
        ReaderCase{"GradeOfEmptyRow", {{12, 3}, {12, 3, {}, test::kStraightBar, true}}, grade, 0},
        ReaderCase{"DiameterShared", {{6.5f}, {6.5f}}, diameter, 6.5},
        ReaderCase{"DiameterDiffers", {{6.5f}, {8}}, diameter, -1.0},
        ReaderCase{"DiameterOfEmptyRow", {{8, 1, {}, test::kStraightBar, true}}, diameter, -1.0},
        ReaderCase{"TypeShared", {{12, 3, typeOf(1)}, {12, 3, typeOf(1)}}, barType, 1},
        ReaderCase{"TypeOfEmptyRow", {{12, 3, typeOf(1), test::kStraightBar, true}}, barType, -1},
        ReaderCase{"CountShared", {{12, 3, countOf(6)}, {12, 3, countOf(6)}}, count, 6},
        ReaderCase{"CountDiffers", {{12, 3, countOf(6)}, {12, 3, countOf(7)}}, count, -1},
        // The count reader looks at every selected row, bar row or not.
        ReaderCase{"CountBesideEmptyTextLine", {{12, 3, countOf(6)}, {.text = true}}, count, -1},
        ReaderCase{"GradeBesideEmptyTextLine", {{12, 3}, {.text = true}}, grade, 3},
        ReaderCase{"LockedRowsAreRead", {{12, 3}, {12, 2, {}, test::kStraightBar, false, false, true}}, grade, 0},
        // The other bar's diameter is answered as stored, 6.5 mm not 6.
        ReaderCase{"OtherDiameterShared", {{12, 3, farDN(6.5f)}, {12, 3, farDN(6.5f)}}, otherDiameter, 6.5},
        ReaderCase{"OtherDiameterDiffers", {{12, 3, farDN(6.5f)}, {12, 3, farDN(7)}}, otherDiameter, -1},
        // Lengths are compared as stored and answered in the whole
        // millimetres every sheet counts.
        ReaderCase{"StoredLengthShared", {{12, 3, stored(2500.7f)}, {12, 3, stored(2500.7f)}}, storedLength, 2501},
        ReaderCase{"StoredLengthDiffers", {{12, 3, stored(2500.7f)}, {12, 3, stored(2500.2f)}}, storedLength, -1},
        ReaderCase{"CalcTypeOfStirrups", {{8, 1, {}, test::kStirrup}, {10, 1, {}, test::kStirrup}}, calcType, 1},
        ReaderCase{"CalcTypeMixed", {{8, 1, {}, test::kStirrup}, {10, 1}}, calcType, -1},
        ReaderCase{"ShapeShared", {{}, {}}, shapeMain, 190},
        ReaderCase{"ShapeNumberShared", {{}, {}}, shapeNo, 1},
        ReaderCase{"ShapeDiffers", {{}, {12, 3, {}, test::kStirrup}}, shapeMain, -1},
        ReaderCase{"VariableShared", {{12, 3, lengthL(3600)}, {12, 3, lengthL(3600)}}, varL, 3600},
        ReaderCase{"VariableDiffers", {{12, 3, lengthL(3600)}, {12, 3, lengthL(3000)}}, varL, -1.11},
        ReaderCase{"VariableEndShared", {{12, 3, lengthL(3600)}, {12, 3, lengthL(3600)}}, varLEnd, 3600},
        ReaderCase{"VariableTheShapeLacks", {{}, {}}, varMissing, -1.11},
        ReaderCase{"BarGroupAbsent", {{}, {}}, barGroup, 0},
        ReaderCase{"HookDirectionDiffers", {{12, 3, rightHook(8)}, {12, 3, rightHook(16)}}, rightHookDirection, -1},
        ReaderCase{"HookDirectionShared", {{12, 3, rightHook(16)}, {12, 3, rightHook(16)}}, rightHookDirection, 16},
        ReaderCase{"MidConnectStyleShared", {{12, 3, midConnectStyle(3)}, {12, 3, midConnectStyle(3)}}, midStyle, 3},
        ReaderCase{"MidConnectStyleDiffers", {{12, 3, midConnectStyle(3)}, {12, 3, midConnectStyle(7)}}, midStyle, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two rows a page: rows 1 and 2 fill page 1 and the third bar is row 1 of page 2.
TEST(BatchEditReaders, RowsOutsideTheSelectionOrPageAreNotRead)
{
    BarTable table(2);
    table.addBar(12.0f, 3);
    table.addBar(14.0f, 2);   // not selected
    table.addBar(16.0f, 4);   // page 2
    table.show(1, {1});
    // Only the selected row 1 is read, so grade 3 stands beside row 2's grade 2.
    EXPECT_EQ(table.isSameGradeOfSelLine(), 3);
    EXPECT_EQ(table.isSameDNOfSelLine(), 12.0f);
    // Showing page 2 with row 1 selected reads the third bar, grade 4.
    table.show(2, {1});
    EXPECT_EQ(table.isSameGradeOfSelLine(), 4);
}

// The page layout marks over-long bars on the bars it lays out.
TEST(BatchEditReaders, OverLongMarkOfTheRows)
{
    BarTable table;
    table.addBar();
    table.addBar();
    table.addBar();
    // bar() counts from zero while show() selects rows counted from one: bars 0 and 1 are rows 1
    // and 2.
    table.bar(0).work = 1;
    table.bar(1).work = 1;
    table.show(1, {1, 2});
    EXPECT_EQ(table.isSameChaochang_SelLine(), 1);
    table.show(1, {1, 2, 3});
    // Row 3's bar keeps its unset mark, so the three rows no longer share one value.
    EXPECT_EQ(table.isSameChaochang_SelLine(), -1);
}

TEST(BatchEditReaders, BarGroupShapesAndMarkedBarsCount)
{
    // For either shape id, one such bar selected beside an ordinary bar makes the group reader
    // answer 1, where two ordinary bars answer 0.
    for (const CSteelRecordId key : {CSteelRecordId(109, 1), CSteelRecordId(110, 3)}) {
        BarTable table;
        table.addBar();
        table.addBar(10.0f, 1, {}, key);
        table.show(1, {1, 2});
        EXPECT_EQ(table.isSameMidConnect_HaveSteelGroupOfSelLine(), 1) << key.m_mainId;
    }
}

TEST(BatchEditReaders, TextsAnswerTheSharedTextOrTheirNotSameText)
{
    BarTable table;
    // Makes an edit that sets a bar's first intermediate connection count to the given text.
    auto formula = [](const QString& text) {
        return [text](CVes_Steel& b) { b.getFirstMidConnect()->countText = text; };
    };
    table.addBar(12.0f, 3, formula(QStringLiteral("L/9000")));
    table.addBar(12.0f, 3, formula(QStringLiteral("L/9000")));
    table.addBar(12.0f, 3, formula(QStringLiteral("2")));
    table.show(1, {1, 2});
    EXPECT_EQ(table.isSameMidConnect_NumStringOfSelLine(), QStringLiteral("L/9000"));
    // Rows 1 and 3 hold different counts, so the reader answers the empty text as its not-same
    // value.
    table.show(1, {1, 3});
    EXPECT_EQ(table.isSameMidConnect_NumStringOfSelLine(), QString());
    // A shape without text variables gives each row the empty text: shared.
    EXPECT_EQ(table.isSameVarStringOfSelLine(QStringLiteral("L")), QString());
}

// A bar with no intermediate connection is read as if it had a default one.
TEST(BatchEditReaders, ReadingAnIntermediateConnectionAddsNoneToTheBar)
{
    BarTable table;
    table.addBar(12.0f, 3, [](CVes_Steel& b) { b.clearMidConnectArray(); });
    table.show(1, {1});
    // The defaults come from a newly made connection, so the test follows whatever the type starts
    // with.
    const CVes_MidConnect defaults;
    EXPECT_EQ(table.isSameMidConnect_StyleOfSelLine(), defaults.style);
    EXPECT_EQ(table.isSameMidConnect_DingChiOfSelLine(), defaults.fixedLength);
    EXPECT_EQ(table.isSameMidConnect_NumStringOfSelLine(), defaults.countText);
    // Reading leaves the bar's connection list empty: no connection was added to answer.
    EXPECT_TRUE(table.bar(0).getMidConnectArray().empty());
}

} // namespace
