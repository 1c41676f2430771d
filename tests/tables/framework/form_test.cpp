/*
 * Tests CVes_Form, a grid of CVes_Cell objects laid over a rectangle. The tests cover row and
 * column sizing, cell boxes and hit testing, per-cell, per-row and per-column setters, merged and
 * hidden ranges, clearing, and drawing through a RecordingDc that logs each device-context call.
 * Most tests build a form with SetRowCount, SetColumnCount and setRect in a chosen order, then
 * read sizes through the rowHeights and columnWidths helpers or inspect the records left by
 * OnDraw. The FormGeometry and FormDrawing fixtures give parameterised cases one shared grid. The
 * last groups check ValuesLeftOut tallies of cells whose text overflows, including drawing in
 * resumable parts, and spanWideTexts running a wide text on into empty neighbours.
 */
#include "tables/framework/form.h"

#include "core/model/modelreference.h"
#include "platform/recordingdc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

using namespace platform::gdi;
using platform::DcOp;
using platform::RecordingDc;
using platform::Rect;

namespace {

// Reads GetRowHeight for each row from 0 to GetRowCount() - 1, so a whole layout can be compared
// in one assertion; a hidden row shows as 0.
std::vector<int> rowHeights(const CVes_Form& form)
{
    std::vector<int> out;
    for (int r = 0; r < form.GetRowCount(); ++r)
        out.push_back(form.GetRowHeight(r));
    return out;
}

// Same as rowHeights but over columns; a column hidden by a width of 0 shows as 0.
std::vector<int> columnWidths(const CVes_Form& form)
{
    std::vector<int> out;
    for (int c = 0; c < form.GetColumnCount(); ++c)
        out.push_back(form.GetColumnWidth(c));
    return out;
}

// Every cell exists, knows its place and belongs to the form.
void expectWholeGrid(const CVes_Form& form)
{
    // An ASSERT_NE failure returns from this helper at the first missing cell, so the bound checks
    // below are then skipped, but the calling test goes on.
    for (int r = 0; r < form.GetRowCount(); ++r) {
        for (int c = 0; c < form.GetColumnCount(); ++c) {
            const CVes_Cell* cell = form.GetCell(r, c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->row(), r);
            EXPECT_EQ(cell->column(), c);
        }
    }
    // One past the last row, one past the last column and a negative row must all answer null, so
    // GetCell checks both indices on both sides.
    EXPECT_EQ(form.GetCell(form.GetRowCount(), 0), nullptr);
    EXPECT_EQ(form.GetCell(0, form.GetColumnCount()), nullptr);
    EXPECT_EQ(form.GetCell(-1, 0), nullptr);
}

// layout

TEST(FormLayout, DefaultsToOneCell)
{
    // A default form has one cell, a border 2 wide turned on, and scale 1; its lone cell points
    // back at the form.
    CVes_Form form;
    EXPECT_EQ(form.GetRowCount(), 1);
    EXPECT_EQ(form.GetColumnCount(), 1);
    EXPECT_EQ(form.getBorderWidth(), 2);
    EXPECT_TRUE(form.getBorder());
    EXPECT_EQ(form.getScale(), 1.0);
    ASSERT_NE(form.GetCell(0, 0), nullptr);
    EXPECT_EQ(form.GetCell(0, 0)->form(), &form);

    RecordingDc dc;
    // The two-argument constructor keeps the device context pointer and the rectangle as given.
    CVes_Form kept(&dc, Rect(0, 0, 100, 50));
    EXPECT_EQ(kept.getCDC(), &dc);
    EXPECT_EQ(kept.getRect(), Rect(0, 0, 100, 50));
    EXPECT_TRUE(kept.getBorder());
    // resetCellRect lays rows out over the stored rectangle, so the one row takes the full 50 of
    // height.
    kept.resetCellRect();
    EXPECT_EQ(rowHeights(kept), std::vector<int>{50});
}

// One layout case: the rectangle and the requested counts, with the heights and widths expected
// once setRect has run.
struct LayoutCase {
    const char* name;
    Rect rect;
    int rows;
    int columns;
    std::vector<int> heights;
    std::vector<int> widths;
};

class FormSizes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FormSizes, EqualSharesTruncated)
{
    // Counts are set before the rectangle, so setRect alone must share the sizes out. Each share
    // is span / count, truncated: in Remainders, (120 - 20) / 3 = 33 high and (110 - 10) / 7 = 14
    // wide, leaving 1 and 2 pixels unused.
    const LayoutCase& c = GetParam();
    CVes_Form form;
    form.SetRowCount(c.rows);
    form.SetColumnCount(c.columns);
    form.setRect(c.rect);
    EXPECT_EQ(rowHeights(form), c.heights);
    EXPECT_EQ(columnWidths(form), c.widths);
    expectWholeGrid(form);
}

// In UpsideDown the bottom is above the top, so the span is 0 - 100 = -100 and each of three rows
// gets -33; sizes are not normalised. In ZeroCountKeepsOne, a count of 0 rows and one of -2
// columns both leave 1, so the single row and column take the full 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormSizes,
    ::testing::Values(
        LayoutCase{"Even", Rect(0, 0, 300, 100), 4, 3, {25, 25, 25, 25}, {100, 100, 100}},
        LayoutCase{"Remainders", Rect(10, 20, 110, 120), 3, 7, {33, 33, 33},
                   {14, 14, 14, 14, 14, 14, 14}},
        LayoutCase{"UpsideDown", Rect(0, 100, 10, 0), 3, 1, {-33, -33, -33}, {10}},
        LayoutCase{"ZeroCountKeepsOne", Rect(0, 0, 10, 10), 0, -2, {10}, {10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormCounts, TheSameCountChangesNothingAnotherResetsEverySize)
{
    CVes_Form form;
    form.setRect(Rect(0, 0, 90, 90));
    form.SetRowCount(3);
    form.SetColumnCount(3);
    // SetRowHeight and SetColumnWidth answer 1 when they apply the size.
    ASSERT_EQ(form.SetRowHeight(0, 50), 1);
    ASSERT_EQ(form.SetColumnWidth(2, 5), 1);
    // Setting the count a form already has must keep the hand-set 50 and 5.
    form.SetRowCount(3);
    form.SetColumnCount(3);
    EXPECT_EQ(rowHeights(form), (std::vector<int>{50, 30, 30}));
    EXPECT_EQ(columnWidths(form), (std::vector<int>{30, 30, 5}));

    // A different count shares the rectangle out again and drops every earlier custom size: 90 / 5
    // = 18 and 90 / 2 = 45.
    form.SetRowCount(5);
    form.SetColumnCount(2);
    EXPECT_EQ(rowHeights(form), (std::vector<int>{18, 18, 18, 18, 18}));
    EXPECT_EQ(columnWidths(form), (std::vector<int>{45, 45}));
    expectWholeGrid(form);
}

TEST(FormCounts, ShrinkingDropsCellsAtTheEndAndKeepsTheOthers)
{
    CVes_Form form;
    form.setRect(Rect(0, 0, 100, 100));
    form.SetRowCount(4);
    form.SetColumnCount(4);
    form.setCellText(1, 1, QStringLiteral("kept"), 6, 10, QPoint(), QString());
    // The address is kept to prove that shrinking keeps surviving cell objects rather than
    // rebuilding them.
    CVes_Cell* kept = form.GetCell(1, 1);
    form.SetRowCount(2);
    form.SetColumnCount(2);
    EXPECT_EQ(form.GetCell(1, 1), kept);
    EXPECT_EQ(kept->text(), QStringLiteral("kept"));
    expectWholeGrid(form);
    // Growing again adds fresh cells, and each new cell is tied to the form.
    form.SetRowCount(3);
    EXPECT_EQ(form.GetCell(2, 1)->form(), &form);
    expectWholeGrid(form);
}

// row picks SetRowHeight over SetColumnWidth; answer is the return value expected.
struct SizeCase {
    const char* name;
    bool row;
    int index;
    int size;
    int answer;
};

class FormSizeSetters : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormSizeSetters, RowsRefuseZeroColumnsRefuseNegative)
{
    const SizeCase& c = GetParam();
    CVes_Form form;
    form.setRect(Rect(0, 0, 60, 60));
    form.SetRowCount(3);
    form.SetColumnCount(3);
    const std::vector<int> before = c.row ? rowHeights(form) : columnWidths(form);
    const int answer =
        c.row ? form.SetRowHeight(c.index, c.size) : form.SetColumnWidth(c.index, c.size);
    EXPECT_EQ(answer, c.answer);
    std::vector<int> expected = before;
    // Only a nonzero answer should change the targeted size; a refusal must leave every size as it
    // was.
    if (answer)
        expected[size_t(c.index)] = c.size;
    EXPECT_EQ(c.row ? rowHeights(form) : columnWidths(form), expected);
}

// Rows refuse a height of 0 but take negatives; columns take 0, which hides the column, but refuse
// negatives. An index at the count or below zero is refused in both cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormSizeSetters,
    ::testing::Values(SizeCase{"RowHeight", true, 1, 7, 1}, SizeCase{"RowZero", true, 1, 0, 0},
                      SizeCase{"RowNegative", true, 1, -7, 1},
                      SizeCase{"RowOutside", true, 3, 7, 0}, SizeCase{"RowBelow", true, -1, 7, 0},
                      SizeCase{"ColumnWidth", false, 2, 9, 1},
                      SizeCase{"ColumnZeroHides", false, 2, 0, 1},
                      SizeCase{"ColumnNegative", false, 2, -1, 0},
                      SizeCase{"ColumnOutside", false, 3, 9, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormSizeGetters, OutsideTheGridIsMinusOne)
{
    CVes_Form form;
    // The default form has one row and one column, so index 1 is already outside.
    EXPECT_EQ(form.GetRowHeight(1), -1);
    EXPECT_EQ(form.GetRowHeight(-1), -1);
    EXPECT_EQ(form.GetColumnWidth(1), -1);
}

// geometry

// Rows 10, hidden, 20; columns 30, hidden, 40; from (100, 50).
class FormGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A rectangle without height lays every row out hidden; a height of
        // 0 cannot be set, so pages hide rows this way.
        form.setRect(Rect(100, 50, 170, 50));
        // With the rectangle 70 wide and 0 high, these counts give every row 0 and every column 70
        // / 3 = 23 until the calls below overwrite rows 0 and 2 and all three columns.
        form.SetRowCount(3);
        form.SetColumnCount(3);
        ASSERT_TRUE(form.SetRowHeight(0, 10));
        ASSERT_TRUE(form.SetRowHeight(2, 20));
        ASSERT_TRUE(form.SetColumnWidth(0, 30));
        // Column 1 is hidden by width 0, which columns accept.
        ASSERT_TRUE(form.SetColumnWidth(1, 0));
        ASSERT_TRUE(form.SetColumnWidth(2, 40));
        // Row 1 stays at the 0 it got from the zero-height rectangle.
        ASSERT_EQ(rowHeights(form), (std::vector<int>{10, 0, 20}));
    }

    CVes_Form form;
};

struct CellRectCase {
    int row;
    int column;
    Rect rect;
};

class FormCellRect : public FormGeometry, public ::testing::WithParamInterface<CellRectCase> {};

// Boxes add the sizes of the earlier rows and columns to the rectangle's top-left corner. Row 2
// starts at 50 + 10 + 0 = 60 and column 2 at 100 + 30 + 0 = 130. A hidden row or an index outside
// the grid gives an empty Rect, while a hidden column still gives a box of zero width.
TEST_P(FormCellRect, HiddenRowsTakeNoSpace)
{
    EXPECT_EQ(form.GetCellRect(GetParam().row, GetParam().column), GetParam().rect);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FormCellRect,
    ::testing::Values(CellRectCase{0, 0, Rect(100, 50, 130, 60)},
                      CellRectCase{0, 2, Rect(130, 50, 170, 60)},
                      CellRectCase{2, 2, Rect(130, 60, 170, 80)},
                      CellRectCase{2, 1, Rect(130, 60, 130, 80)}, // hidden column: no width
                      CellRectCase{1, 0, Rect()},                 // hidden row
                      CellRectCase{3, 0, Rect()}, CellRectCase{0, 3, Rect()},
                      CellRectCase{-1, 0, Rect()}));

struct HitCase {
    const char* name;
    QPoint point;
    int hit;
    int row;
    int column;
};

class FormHitTest : public FormGeometry, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FormHitTest, LeftAndTopInsideRightAndBottomOutside)
{
    form.setCellMerge(1, 2, 0, 2, 2); // row 2 is one range headed by (2, 0)
    // The outputs start at -7 so that a miss can be shown to leave them unwritten.
    int row = -7;
    int column = -7;
    // Left and top edges count as inside, right and bottom as outside. So x 130 lands in column 2,
    // past the zero-wide column 1, and y 60 lands in row 2, past the zero-high row 1. A point in a
    // covered cell reports the head of its range.
    EXPECT_EQ(form.HitTest(GetParam().point, row, column), GetParam().hit);
    EXPECT_EQ(row, GetParam().row);
    EXPECT_EQ(column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Points, FormHitTest,
    ::testing::Values(HitCase{"TopLeftCorner", {100, 50}, 1, 0, 0},
                      HitCase{"InsideFirst", {129, 59}, 1, 0, 0},
                      HitCase{"RightEdgeIsTheNextCell", {130, 55}, 1, 0, 2},
                      HitCase{"BottomEdgeIsTheNextRow", {100, 60}, 1, 2, 0},
                      HitCase{"CoveredCellAnswersItsHead", {150, 70}, 1, 2, 0},
                      HitCase{"RightOfTheForm", {170, 55}, 0, -7, -7},
                      HitCase{"BelowTheForm", {120, 80}, 0, -7, -7},
                      HitCase{"LeftOfTheForm", {99, 55}, 0, -7, -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormHitTestEdges, UpsideDownBoxesAreNormalisedAndMissingCellsStillHit)
{
    CVes_Form form;
    form.setRect(Rect(0, 0, 100, 100));
    form.SetRowCount(2);
    form.SetColumnCount(2);
    ASSERT_TRUE(form.SetRowHeight(0, -20)); // from y 0 up to -20
    int row = -1;
    int column = -1;
    // The box of row 0 runs from y 0 to -20 and is normalised before the test, so y -5 hits row 0.
    EXPECT_TRUE(form.HitTest(QPoint(10, -5), row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);

    // Only the cell object goes; the row and column sizes stay, so geometry still finds the box.
    form.DestroyCell(1, 1);
    row = column = -9;
    // Row 1 now starts at -20 and runs 50 down.
    EXPECT_TRUE(form.HitTest(QPoint(60, 0), row, column));
    EXPECT_EQ(row, -9); // a box without a cell answers TRUE and leaves the outputs
    EXPECT_EQ(column, -9);
}

// setters

TEST(FormSetters, AnswerWhetherTheCellExists)
{
    CVes_Form form;
    form.SetRowCount(2);
    form.SetColumnCount(2);
    CVes_ModelReference model;
    CVes_SteelStartReference start;
    const QPoint off(3, 4);
    const QString song = QStringLiteral("宋体");
    // Each entry wraps one setter, so all of them can be tried against the same four positions.
    struct Call {
        const char* name;
        std::function<int(int, int)> call;
    };
    const std::vector<Call> calls{
        {"DrawBorder", [&](int r, int c) { return form.setCellDrawBorder(r, c, 0); }},
        {"DrawBk", [&](int r, int c) { return form.setCellDrawBk(r, c, 1); }},
        {"BkColor", [&](int r, int c) { return form.setCellBkColor(r, c, 5); }},
        {"TxtColor", [&](int r, int c) { return form.setCellTxtColor(r, c, 6); }},
        {"TxtAlign", [&](int r, int c) { return form.setCellTxtAlign(r, c, 2); }},
        {"TxtFont", [&](int r, int c) { return form.setCellTxtFont(r, c, song); }},
        {"TxtHigh", [&](int r, int c) { return form.setCellTxtHigh(r, c, 33); }},
        {"Text", [&](int r, int c) { return form.setCellText(r, c, "t", 0, 12, off, song); }},
        {"String", [&](int r, int c) { return form.AddCellString(r, c, "s", 2, 9, off); }},
        {"Line", [&](int r, int c) { return form.AddCellLine(r, c, 0, 0, 5, 5, 1, 0); }},
        {"ClearLine", [&](int r, int c) { return form.ClearnCellLine(r, c); }},
        {"Model", [&](int r, int c) { return form.setCellModel(r, c, &model, 6); }},
        {"Start", [&](int r, int c) { return form.setCellSteelStart(r, c, &start, 0); }},
        {"Form", [&](int r, int c) { return form.setCellForm(r, c, &form); }},
        {"TriCell", [&](int r, int c) { return form.setTriCell(r, c, 1); }},
    };
    // Every setter should answer 1 for a live cell, and 0 for a destroyed cell or for an index
    // outside the grid on either side.
    form.DestroyCell(1, 1);
    for (const Call& call : calls) {
        EXPECT_EQ(call.call(0, 1), 1) << call.name;
        EXPECT_EQ(call.call(1, 1), 0) << call.name << " on a destroyed cell";
        EXPECT_EQ(call.call(2, 0), 0) << call.name << " below the grid";
        EXPECT_EQ(call.call(0, -1), 0) << call.name << " left of the grid";
    }
    // In the list, setCellText with height 12 runs after setCellTxtHigh with 33, so the later
    // value wins; the destroyed cell answers 0.
    EXPECT_EQ(form.GetCellTxtHigh(0, 1), 12);
    EXPECT_EQ(form.GetCellTxtHigh(1, 1), 0);
}

TEST(FormSetters, TextModelAndStartSetTheirAlignment)
{
    CVes_Form form;
    CVes_ModelReference model;
    CVes_SteelStartReference start;
    CVes_Cell* cell = form.GetCell(0, 0);

    form.setCellText(0, 0, QStringLiteral("12"), 2, 35, QPoint(9, 9), QStringLiteral("宋体"));
    EXPECT_EQ(cell->text(), QStringLiteral("12"));
    EXPECT_EQ(cell->textAlign(), 2u);
    EXPECT_EQ(cell->getTxtHigh(), 35);
    EXPECT_EQ(cell->fontName(), QStringLiteral("宋体"));
    EXPECT_TRUE(cell->textRuns().empty()); // the offset is not used

    // Setting a steel start reference clears the text and forces alignment 0, whatever was set
    // before.
    form.setCellSteelStart(0, 0, &start, 0);
    EXPECT_EQ(cell->startReference(), &start);
    EXPECT_TRUE(cell->text().isEmpty());
    EXPECT_EQ(cell->textAlign(), 0u);

    // Setting a model drops the start reference and takes the alignment it is given.
    form.setCellModel(0, 0, &model, 6);
    EXPECT_EQ(cell->model(), &model);
    EXPECT_EQ(cell->startReference(), nullptr);
    EXPECT_EQ(cell->textAlign(), 6u);
}

TEST(FormSetters, RowsAndColumnsReachEveryCellOfThem)
{
    CVes_Form form;
    form.SetRowCount(3);
    form.SetColumnCount(3);
    // Row and column setters answer 1 and reach every cell of their row or column. Cells left
    // alone keep the defaults: RGB(166, 202, 240) background and black text.
    EXPECT_EQ(form.setRowDrawBk(1, 1), 1);
    EXPECT_EQ(form.setColumnBkColor(2, RGB(1, 1, 1)), 1);
    EXPECT_EQ(form.setRowTxtColor(0, RGB(2, 2, 2)), 1);
    EXPECT_EQ(form.setColumnDrawBk(0, 1), 1);
    EXPECT_EQ(form.setRowBkColor(9, RGB(3, 3, 3)), 1); // no such row: still 1
    // setAllCellTxtHigh reaches all nine cells, whatever their other settings.
    form.setAllCellTxtHigh(44);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const CVes_Cell* cell = form.GetCell(r, c);
            EXPECT_EQ(bool(cell->drawsBackground()), r == 1 || c == 0) << r << c;
            EXPECT_EQ(cell->backgroundColor(), c == 2 ? RGB(1, 1, 1) : RGB(166, 202, 240));
            EXPECT_EQ(cell->textColor(), r == 0 ? RGB(2, 2, 2) : RGB(0, 0, 0));
            EXPECT_EQ(cell->getTxtHigh(), 44);
        }
    }
}

TEST(FormSetters, RowsRunTheColumnCountAndColumnsTheRowCount)
{
    // Two rows of four: a row setter bounded by the row count would stop at
    // the second cell, a column setter bounded by the column count would run
    // past the last row.
    CVes_Form form;
    form.SetRowCount(2);
    form.SetColumnCount(4);
    // Row 1 must colour all four of its cells, and column 3 must reach both of its cells.
    form.setRowBkColor(1, RGB(3, 3, 3));
    form.setColumnDrawBk(3, 1);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            const CVes_Cell* cell = form.GetCell(r, c);
            EXPECT_EQ(cell->backgroundColor(), r == 1 ? RGB(3, 3, 3) : RGB(166, 202, 240)) << r << c;
            EXPECT_EQ(bool(cell->drawsBackground()), c == 3) << r << c;
        }
    }
}

// ranges

TEST(FormMerge, HeadAndCoveredCellsAndBack)
{
    CVes_Form form;
    form.SetRowCount(4);
    form.SetColumnCount(4);
    // A first argument of 1 merges from head (1, 1) to end (2, 3). The head keeps the range end,
    // and every other cell inside is marked merged and points at the head.
    form.setCellMerge(1, 1, 1, 2, 3);
    const CVes_Cell* head = form.GetCell(1, 1);
    EXPECT_TRUE(head->isMerging());
    EXPECT_FALSE(head->isMerged());
    EXPECT_EQ(head->mergeEndRow(), 2);
    EXPECT_EQ(head->mergeEndColumn(), 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Covered means inside rows 1..2 and columns 1..3, the head excepted.
            const bool covered = r >= 1 && r <= 2 && c >= 1 && !(r == 1 && c == 1);
            EXPECT_EQ(bool(form.GetCell(r, c)->isMerged()), covered) << r << c;
            if (covered) {
                EXPECT_EQ(form.GetCell(r, c)->getMergeCell(), head);
            }
        }
    }

    // The same range with a first argument of 0 undoes the merge, and each cell's merge end falls
    // back to its own position.
    form.setCellMerge(0, 1, 1, 2, 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const CVes_Cell* cell = form.GetCell(r, c);
            EXPECT_FALSE(cell->isMerged());
            EXPECT_FALSE(cell->isMerging());
            EXPECT_EQ(cell->mergeEndRow(), r);
            EXPECT_EQ(cell->mergeEndColumn(), c);
        }
    }
}

struct MergeRefusal {
    const char* name;
    int r1, c1, r2, c2;
};

class FormMergeRefused : public ::testing::TestWithParam<MergeRefusal> {};

TEST_P(FormMergeRefused, NothingChanges)
{
    CVes_Form form;
    form.SetRowCount(3);
    form.SetColumnCount(3);
    const MergeRefusal& m = GetParam();
    // A backwards range, or a head outside the grid, must leave every cell neither merged nor
    // merging.
    form.setCellMerge(1, m.r1, m.c1, m.r2, m.c2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(form.GetCell(r, c)->isMerged() || form.GetCell(r, c)->isMerging());
}

INSTANTIATE_TEST_SUITE_P(Ranges, FormMergeRefused,
                         ::testing::Values(MergeRefusal{"RowsBackwards", 2, 0, 1, 2},
                                           MergeRefusal{"ColumnsBackwards", 0, 2, 2, 1},
                                           MergeRefusal{"HeadOutside", 3, 0, 4, 2},
                                           MergeRefusal{"HeadNegative", -1, -1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormMerge, ARangeBeyondTheGridCoversTheCellsThatExist)
{
    CVes_Form form;
    form.SetRowCount(2);
    form.SetColumnCount(2);
    // The head keeps the end row 5 exactly as given, but only cells that exist are marked covered.
    form.setCellMerge(1, 0, 0, 5, 5);
    EXPECT_TRUE(form.GetCell(1, 1)->isMerged());
    EXPECT_EQ(form.GetCell(0, 0)->mergeEndRow(), 5);
}

TEST(FormMerge, DestroyingAHeadFreesTheCellsItCovered)
{
    CVes_Form form;
    form.setRect(Rect(0, 0, 100, 100));
    form.SetRowCount(2);
    form.SetColumnCount(2);
    form.setCellMerge(1, 0, 0, 1, 1);
    // Destroying the head must clear the covered flags on the other cells of its range.
    form.DestroyCell(0, 0);
    const CVes_Cell* covered = form.GetCell(1, 1);
    EXPECT_FALSE(covered->isMerged());
    EXPECT_EQ(covered->getMergeCell(), nullptr);
    int row = -1;
    int column = -1;
    // Point (75, 75) falls in row 1, column 1 of a 100 by 100 form split 50 / 50, and it answers
    // that cell itself, not a head.
    EXPECT_TRUE(form.HitTest(QPoint(75, 75), row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);

    // A replaced head frees them too.
    form.CreateCell(0, 0);
    form.setCellMerge(1, 0, 0, 1, 1);
    // Creating a cell over a live head replaces it and frees its range; drawing then gives (0, 1)
    // its own box, 50 wide.
    form.CreateCell(0, 0);
    EXPECT_FALSE(form.GetCell(0, 1)->isMerged());
    RecordingDc dc;
    form.OnDraw(&dc);
    EXPECT_EQ(form.GetCell(0, 1)->getRect(), Rect(50, 0, 100, 50));
}

TEST(FormHide, ANegativeEndMeansTheStart)
{
    CVes_Form form;
    form.SetRowCount(3);
    form.SetColumnCount(3);
    // A first argument of 1 turns border drawing off. The row end of -1 means row 1 alone, so the
    // range is row 1, columns 0..2.
    form.setCellHide(1, 1, 0, -1, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(bool(form.GetCell(r, c)->drawsBorder()), r != 1) << r << c;
    // A first argument of 0 turns borders back on. With both ends -1, only cell (1, 1) is
    // affected.
    form.setCellHide(0, 1, 1, -1, -1);
    EXPECT_TRUE(form.GetCell(1, 1)->drawsBorder());
    EXPECT_FALSE(form.GetCell(1, 2)->drawsBorder());
    form.setCellHide(1, 0, 0, 9, 9); // a range past the grid stops at its edge
    EXPECT_FALSE(form.GetCell(2, 2)->drawsBorder());
}

TEST(FormClear, ResetsThePageButKeepsColoursRunsAndStart)
{
    CVes_Form form;
    form.SetRowCount(2);
    form.SetColumnCount(2);
    CVes_ModelReference model;
    CVes_SteelStartReference start;
    form.setCellText(0, 0, QStringLiteral("x"), 0, 40, QPoint(), QStringLiteral("黑体"));
    form.setCellBkColor(0, 0, RGB(1, 2, 3));
    form.setCellDrawBk(0, 0, 1);
    form.setCellDrawBorder(0, 0, 0);
    form.setCellTxtColor(0, 0, RGB(4, 5, 6));
    form.GetCell(0, 0)->setTxtWeight(700);
    form.setTriCell(0, 0, 1);
    form.AddCellString(0, 0, QStringLiteral("run"), 0, 10, QPoint());
    form.AddCellLine(0, 0, 0, 0, 1, 1, 1, 0);
    form.setCellMerge(1, 0, 0, 1, 1);
    form.setCellSteelStart(1, 0, &start, 0);
    form.setCellModel(0, 1, &model, 0);

    // After clearnAllCell, text, font, alignment (now 6), height (now 10), background and border
    // flags, lines and merges are reset, and models and forms are detached. Colours, weight, the
    // TriCell flag, text runs and start references stay.
    form.clearnAllCell();
    const CVes_Cell* cell = form.GetCell(0, 0);
    EXPECT_TRUE(cell->text().isEmpty());
    EXPECT_TRUE(cell->fontName().isEmpty());
    EXPECT_EQ(cell->textAlign(), 6u);
    EXPECT_EQ(cell->getTxtHigh(), 10);
    EXPECT_FALSE(cell->drawsBackground());
    EXPECT_TRUE(cell->drawsBorder());
    EXPECT_TRUE(cell->lines().empty());
    EXPECT_FALSE(cell->isMerging());
    EXPECT_FALSE(form.GetCell(1, 1)->isMerged());
    EXPECT_EQ(cell->backgroundColor(), RGB(1, 2, 3));
    EXPECT_EQ(cell->textColor(), RGB(4, 5, 6));
    EXPECT_EQ(cell->textWeight(), 700);
    EXPECT_TRUE(cell->isTriCell());
    EXPECT_EQ(cell->textRuns().size(), 1u);
    EXPECT_EQ(form.GetCell(1, 0)->startReference(), &start);
    EXPECT_EQ(form.GetCell(0, 1)->model(), nullptr);
    // A cleared cell has no form, unlike a fresh one; FormSpanFresh relies on both kinds counting
    // as empty.
    EXPECT_EQ(form.GetCell(0, 1)->form(), nullptr);
}

// drawing

class FormDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 300 by 90 form of three rows and three columns gives cells 100 by 30. Each text is its
        // row and column digits, and only row 0 fills a background, so three fills are expected.
        // Width 5 marks the outer border strokes.
        form.setRect(Rect(0, 0, 300, 90));
        form.SetRowCount(3);
        form.SetColumnCount(3);
        form.setBorderWidth(5);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                form.setCellText(r, c, QString::asprintf("%d%d", r, c), 6, 10, QPoint(), QString());
        form.setRowDrawBk(0, 1);
    }

    CVes_Form form;
    RecordingDc dc;
};

TEST_F(FormDrawing, BackgroundsThenOuterBorderThenCells)
{
    form.OnDraw(&dc);
    const auto& records = dc.records();
    std::vector<DcOp> order;
    // Runs of the same kind of record are folded into one, leaving the phases in order: fills,
    // then the 5-wide outer lines, then texts.
    for (const auto& r : records)
        if (r.op == DcOp::FillSolidRect || r.op == DcOp::TextOut
            || (r.op == DcOp::LineTo && r.pen.width() == 5))
            if (order.empty() || order.back() != r.op)
                order.push_back(r.op);
    EXPECT_EQ(order, (std::vector<DcOp>{DcOp::FillSolidRect, DcOp::LineTo, DcOp::TextOut}));

    const auto fills = dc.records(DcOp::FillSolidRect);
    ASSERT_EQ(fills.size(), 3u);
    // The third fill is row 0, column 2: x from 200 to 300, y from 0 to 30.
    EXPECT_EQ(fills[2].rect, Rect(200, 0, 300, 30));

    std::vector<std::pair<QPoint, QPoint>> outline;
    for (const auto& s : dc.segments())
        if (s.pen.width() == 5)
            outline.emplace_back(s.from, s.to);
    // The outline starts at the top-right corner, runs left along the top, down the left side,
    // right along the bottom and up the right side.
    EXPECT_EQ(outline, (std::vector<std::pair<QPoint, QPoint>>{{{300, 0}, {0, 0}},
                                                               {{0, 0}, {0, 90}},
                                                               {{0, 90}, {300, 90}},
                                                               {{300, 90}, {300, 0}}}));
    EXPECT_EQ(dc.texts().size(), 9);
    // SaveDC and RestoreDC calls must balance, and RestoreDC must be the last record.
    EXPECT_EQ(dc.records().back().op, DcOp::RestoreDC);
    EXPECT_EQ(dc.count(DcOp::SaveDC), dc.count(DcOp::RestoreDC));
    // The null pen is selected last, inside the saved state.
    const auto pens = dc.records(DcOp::SelectPen);
    ASSERT_FALSE(pens.empty());
    EXPECT_TRUE(pens.back().pen.isNull());
}

TEST_F(FormDrawing, FormBorderFlagAndScaleReachEveryCell)
{
    // setBorder(0) turns the outer border off and overrides every cell's border flag, even the one
    // set to 1 after it. The scale is pushed into each cell.
    form.setBorder(0);
    form.setScale(2.6);
    form.setCellDrawBorder(1, 1, 1);
    form.OnDraw(&dc);
    EXPECT_TRUE(dc.segments().empty()); // no outer border, no cell borders
    EXPECT_FALSE(form.GetCell(1, 1)->drawsBorder());
    EXPECT_EQ(form.GetCell(2, 2)->getScale(), 2.6);

    form.setBorder(1);
    dc.clear();
    form.OnDraw(&dc);
    // With the border back on, every cell stroke also comes out 5 wide, the same width as the
    // outer border.
    int cellStrokes = 0;
    for (const auto& s : dc.segments())
        cellStrokes += s.pen.width() == 5; // trunc(2 × 2.6)
    // Four outer strokes plus four for each of the nine cells.
    EXPECT_EQ(cellStrokes, 4 + 9 * 4);
}

TEST_F(FormDrawing, MergedRangeDrawnOnceOverTheWholeRange)
{
    form.setCellMerge(1, 0, 0, 1, 1);
    form.OnDraw(&dc);
    EXPECT_EQ(dc.texts().size(), 6); // 00 covers 01, 10 and 11
    // Both the head and a covered cell report the range's whole box: two columns of 100 and two
    // rows of 30.
    EXPECT_EQ(form.GetCell(0, 0)->getRect(), Rect(0, 0, 200, 60));
    EXPECT_EQ(form.GetCell(1, 1)->getRect(), Rect(0, 0, 200, 60));
    // The head's background fills the whole range.
    const auto fills = dc.records(DcOp::FillSolidRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].rect, Rect(0, 0, 200, 60));
}

TEST_F(FormDrawing, ARangeEndingInAHiddenRowIsDrawnInTheHeadsOwnBox)
{
    form.setRect(Rect(0, 0, 300, 0)); // every row 0 high …
    form.SetRowHeight(0, 30);         // … then two shown again
    form.SetRowHeight(1, 30);
    form.SetColumnWidth(0, 100);
    form.SetColumnWidth(1, 100);
    form.SetColumnWidth(2, 100);
    // The range runs down to row 2, which is 0 high. The head is then drawn in its own box instead
    // of the range's, while (1, 1) stays covered and undrawn.
    form.setCellMerge(1, 0, 0, 2, 1);
    form.OnDraw(&dc);
    EXPECT_EQ(form.GetCell(0, 0)->getRect(), Rect(0, 0, 100, 30));
    const QStringList texts = dc.texts();
    EXPECT_FALSE(texts.contains(QStringLiteral("20"))); // hidden
    EXPECT_FALSE(texts.contains(QStringLiteral("11"))); // covered
    EXPECT_TRUE(texts.contains(QStringLiteral("12")));
}

TEST_F(FormDrawing, HiddenColumnsAndDestroyedCellsAreSkipped)
{
    // Column 1 at width 0 draws none of its texts, and the destroyed cell (2, 2) draws nothing;
    // the rest come in row-major order.
    form.SetColumnWidth(1, 0);
    form.DestroyCell(2, 2);
    form.OnDraw(&dc);
    const QStringList texts = dc.texts();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("00"), QStringLiteral("02"), QStringLiteral("10"),
                                  QStringLiteral("12"), QStringLiteral("20")}));
}

// A window repainting parts of itself only: the cells reaching into a part
// are drawn, the others left out but given the box they would have had.
struct RepaintedPartsCase {
    const char* name;
    std::vector<Rect> parts;
    QStringList drawn;
};

void PrintTo(const RepaintedPartsCase& c, std::ostream* os) { *os << c.name; }

class FormRepaintedParts : public FormDrawing,
                           public ::testing::WithParamInterface<RepaintedPartsCase> {};

TEST_P(FormRepaintedParts, OnlyTheCellsReachingAPartAreDrawn)
{
    const RepaintedPartsCase& c = GetParam();
    // The recorded device context reports only these parts as needing paint; an empty list means
    // the whole form.
    dc.setRepaintedParts(c.parts);
    form.OnDraw(&dc);
    EXPECT_EQ(dc.texts(), c.drawn);
    // Every cell, drawn or skipped, must still get the box GetCellRect computes.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(form.GetCell(r, col)->getRect(), form.GetCellRect(r, col)) << r << col;
}

// inside_one_cell stays within the middle cell. a_row_inside runs y 32..58, strictly inside row 1
// (30..60), so it touches no edge shared with rows 0 or 2.
INSTANTIATE_TEST_SUITE_P(
    Parts, FormRepaintedParts,
    ::testing::Values(
        RepaintedPartsCase{"whole", {},
                           {"00", "01", "02", "10", "11", "12", "20", "21", "22"}},
        RepaintedPartsCase{"inside_one_cell", {Rect(120, 40, 180, 50)}, {"11"}},
        RepaintedPartsCase{"two_corners", {Rect(10, 5, 20, 10), Rect(210, 70, 220, 80)},
                           {"00", "22"}},
        // The rules on a cell's edges belong to its neighbours too.
        RepaintedPartsCase{"a_cells_own_box", {Rect(100, 30, 200, 60)},
                           {"00", "01", "02", "10", "11", "12", "20", "21", "22"}},
        RepaintedPartsCase{"a_row_inside", {Rect(0, 32, 300, 58)}, {"10", "11", "12"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tally of the values the cells leave out on a screen, two cells of
// the nine with texts too long for them (row 0 column 2, row 2 column 1):
// it hears which cells left values out; one that asks only whether any is
// draws no cell after the first that does, the cells it is told of first.
struct LeftOutCase {
    const char* name;
    ValuesLeftOut::Tally tally;
    std::vector<QPoint> drawnFirst; // (column, row)
    int count;
    std::vector<QPoint> leaving;
    QStringList drawn; // the texts that fit, of the cells drawn
};

void PrintTo(const LeftOutCase& c, std::ostream* os) { *os << c.name; }

class FormLeavingOut : public FormDrawing, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(FormLeavingOut, TellsTheCellsAndStopsAtTheFirstWhenAsked)
{
    const LeftOutCase& c = GetParam();
    // Sixty copies of one character give a text far wider than a 100-wide cell; that character
    // later filters such texts out of the drawn list.
    const QString tooLong(60, QChar(0x94A2));
    form.setCellText(0, 2, tooLong, 6, 10, QPoint(), QString());
    form.setCellText(2, 1, tooLong, 6, 10, QPoint(), QString());
    // The tally is not passed to OnDraw. It is built before drawing and read after, with the
    // chosen cells queued to go first.
    ValuesLeftOut tally(c.tally);
    tally.drawFirst(c.drawnFirst);
    form.OnDraw(&dc);
    EXPECT_EQ(tally.count(), c.count);
    EXPECT_EQ(tally.cellsLeavingOut(), c.leaving);
    QStringList drawn = dc.texts();
    drawn.removeIf([](const QString& text) { return text.contains(QChar(0x94A2)); });
    // Under First, drawing stops after the first cell that leaves values out, so only texts drawn
    // before it remain.
    EXPECT_EQ(drawn, c.drawn);
}

// The page drawn in parts with no time for any: a cell a part, each cell
// once, and the tally of the parts the tally of a drawing whole.
TEST_P(FormLeavingOut, TellTheSameDrawnACellAPart)
{
    const LeftOutCase& c = GetParam();
    const QString tooLong(60, QChar(0x94A2));
    form.setCellText(0, 2, tooLong, 6, 10, QPoint(), QString());
    form.setCellText(2, 1, tooLong, 6, 10, QPoint(), QString());
    // Each pass starts at index from with a deadline of now, leaving no time, so exactly one cell
    // is drawn a part. resumeAt names the next index, and the loop ends once the tally settles or
    // resumeAt is negative.
    int count = 0;
    std::vector<QPoint> leaving;
    std::int64_t from = 0;
    int parts = 0;
    for (;;) {
        ValuesLeftOut tally(c.tally);
        tally.drawFirst(c.drawnFirst);
        tally.drawPart(from, std::chrono::steady_clock::now());
        form.OnDraw(&dc);
        ++parts;
        count += tally.count();
        leaving.insert(leaving.end(), tally.cellsLeavingOut().begin(),
                       tally.cellsLeavingOut().end());
        if (tally.settled() || tally.resumeAt() < 0)
            break;
        EXPECT_EQ(tally.resumeAt(), from + 1) << "a cell a part";
        from = tally.resumeAt();
        // Stops a tally that never settles from looping forever.
        ASSERT_LT(parts, 20);
    }
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(leaving, c.leaving);
    QStringList drawn = dc.texts();
    drawn.removeIf([](const QString& text) { return text.contains(QChar(0x94A2)); });
    EXPECT_EQ(drawn, c.drawn);
    // The cells drawn, one a part: those whose texts fit, and those that
    // left values out.
    EXPECT_EQ(parts, int(c.drawn.size() + c.leaving.size()));
}

// first_told_of_one draws (row 2, column 1) first; it leaves values out, so nothing else is drawn.
// In first_told_of_one_that_fits, (1, 1) fits, so drawing goes on in row-major order up to (0, 2).
INSTANTIATE_TEST_SUITE_P(
    Tallies, FormLeavingOut,
    ::testing::Values(
        LeftOutCase{"every", ValuesLeftOut::Tally::Every, {}, 2, {{2, 0}, {1, 2}},
                    {"00", "01", "10", "11", "12", "20", "22"}},
        LeftOutCase{"every_told_of_one_first", ValuesLeftOut::Tally::Every, {{1, 2}}, 2,
                    {{1, 2}, {2, 0}}, {"00", "01", "10", "11", "12", "20", "22"}},
        LeftOutCase{"first", ValuesLeftOut::Tally::First, {}, 1, {{2, 0}}, {"00", "01"}},
        LeftOutCase{"first_told_of_one", ValuesLeftOut::Tally::First, {{1, 2}}, 1, {{1, 2}}, {}},
        // A cell told of that leaves nothing out any more: on to the others.
        LeftOutCase{"first_told_of_one_that_fits", ValuesLeftOut::Tally::First, {{1, 1}}, 1,
                    {{2, 0}}, {"11", "00", "01"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A row of five columns 100 wide, texts 20 high: a text of n GBK bytes is
// 10 n wide with 8 of room, so 9 bytes fit one column, 19 two.
struct SpanCase {
    const char* name;
    std::vector<const char*> texts; // column by column; "" an empty cell
    std::vector<std::pair<int, int>> spans; // (head, last column) merged
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class FormSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(FormSpan, WideTextsRunOnIntoEmptyNeighbours)
{
    const SpanCase& c = GetParam();
    CVes_Form form;
    // Counts are set before the rectangle, so setRect gives five columns of 100 and one row 40
    // high.
    form.SetColumnCount(5);
    form.setRect(Rect(0, 0, 500, 40));
    // Clearing makes every cell an empty neighbour before the texts go in.
    form.clearnAllCell();
    for (int i = 0; i < int(c.texts.size()); ++i)
        form.setCellText(0, i, QString::fromUtf8(c.texts[std::size_t(i)]), 6, 20, QPoint(),
                         QString());
    RecordingDc dc;
    // spanWideTexts works on row 0, merging each text too wide for its cell rightward over empty
    // cells. Merge heads are then listed with their end columns.
    form.spanWideTexts(&dc, 0);
    std::vector<std::pair<int, int>> spans;
    for (int i = 0; i < 5; ++i)
        if (form.GetCell(0, i)->isMerging())
            spans.emplace_back(i, form.GetCell(0, i)->mergeEndColumn());
    EXPECT_EQ(spans, c.spans);
}

// A fitting text stays unmerged. A run stops before the first filled cell, so a filled cell right
// beside a wide text means no merge at all. A run at the right edge ends at the last column.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormSpan,
    ::testing::Values(
        SpanCase{"FittingTextsStay", {"123456789", "", "x"}, {}},
        SpanCase{"ANoteTakesWhatItNeeds", {"各规格合计", "(含损耗=2.5%)", "", "", ""}, {{1, 2}}},
        SpanCase{"AsFarAsTheRowGoes", {"", "", "", "环氧树脂涂层钢筋环氧树脂"}, {{3, 4}}},
        SpanCase{"StopsAtAFilledCell", {"环氧树脂涂层钢筋", "", "7", "", ""}, {{0, 1}}},
        SpanCase{"NoRoomBesideNoSpan", {"环氧树脂涂层钢筋", "12.5", "", "", ""}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cells of a form never cleared hold nothing but their own form: a
// text runs on into them as into cleared ones.
TEST(FormSpanFresh, NewCellsAreEmptyNeighbours)
{
    CVes_Form form;
    form.SetColumnCount(5);
    form.setRect(Rect(0, 0, 500, 40));
    // Without clearnAllCell, fresh cells still point at their form, yet spanWideTexts must treat
    // them as empty.
    form.setCellText(0, 0, QStringLiteral("弯曲（带拐）钢筋合计"), 0, 20, QPoint(), QString());
    RecordingDc dc;
    form.spanWideTexts(&dc, 0);
    EXPECT_TRUE(form.GetCell(0, 0)->isMerging());
    // Only that the merge reaches past column 0 is checked, not how far it runs.
    EXPECT_GT(form.GetCell(0, 0)->mergeEndColumn(), 0);
}

} // namespace
