/*
 * Checks CVes_TableBase through the KeyTable double: how rows fall on pages by their printed-row
 * counts, page and row navigation, selection, column moves and the shape-variable cursor. It also
 * covers deleting, locking and clearing rows, taking rows on append, sorting, copying and the
 * modified flags. Each parameterised suite gives its cases a name field, which
 * INSTANTIATE_TEST_SUITE_P turns into the test name. Most tests build a table, add rows, show a
 * page with firstPage or setPageTo, then select positions on that page counted from 1.
 */
#include "tables/framework/tablebase.h"

#include "tests/tables/framework/tablebase_support.h"

#include "core/geometry/text.h"
#include "tables/framework/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using test::KeyLine;
using test::KeyTable;

// Paging

struct PagingCase {
    const char* name;
    int rowsPerPage;
    // Printed-row count of each row added, in order.
    QList<int> printedRows;
    // Expected page of each row, counted from 1.
    QList<int> pageOfRow;
    QList<int> usedOnPage; // printed rows used on the page up to the row
    // Expected result of resetPages, which returns the page count.
    int pages;
};

class Paging : public testing::TestWithParam<PagingCase> {};

TEST_P(Paging, RowsFallOnPagesByPrintedRows)
{
    const PagingCase& c = GetParam();
    KeyTable table;
    table.m_rowNum = c.rowsPerPage;
    table.addRows(c.printedRows);
    EXPECT_EQ(table.resetPages(), c.pages);
    for (qsizetype i = 0; i < c.printedRows.size(); ++i) {
        int page = -7, used = -7;
        // -7 is no valid answer, so a getInfo that writes nothing fails the checks.
        table.getInfo(table.row(int(i)), page, used);
        EXPECT_EQ(page, c.pageOfRow[i]) << "row " << i;
        EXPECT_EQ(used, c.usedOnPage[i]) << "row " << i;
    }
    // getlineOfPage gives each page's rows in order.
    for (int p = 1; p <= c.pages; ++p) {
        QList<CVes_TableBaseLine*> expected;
        for (qsizetype i = 0; i < c.printedRows.size(); ++i) {
            if (c.pageOfRow[i] == p)
                expected.append(table.row(int(i)));
        }
        EXPECT_EQ(table.getlineOfPage(p, 0), expected) << "page " << p;
    }
    // placesOf gives each row's page and rows used, for rows in the sheet's
    // order (one walk), in reverse order and repeated (the places of every
    // row), and the null point for a row the sheet does not hold.
    TableLineList inOrder;
    std::vector<QPoint> expected;
    for (qsizetype i = 0; i < c.printedRows.size(); ++i) {
        inOrder.append(table.row(int(i)));
        expected.emplace_back(c.pageOfRow[i], c.usedOnPage[i]);
    }
    EXPECT_EQ(table.placesOf(inOrder), expected);
    TableLineList reversed(inOrder.crbegin(), inOrder.crend());
    std::vector<QPoint> reversedPlaces(expected.crbegin(), expected.crend());
    KeyLine stranger;
    reversed.append(&stranger);
    // A default QPoint, page 0 with 0 rows used, is the answer for the stranger row.
    reversedPlaces.emplace_back();
    if (!inOrder.isEmpty()) {
        reversed.append(inOrder.first());
        // The first row again shows that a row already passed in the walk is still found.
        reversedPlaces.push_back(expected.front());
    }
    EXPECT_EQ(table.placesOf(reversed), reversedPlaces);
}

// With ten rows a page, ThreesOnTen fits 3 + 3 + 3 = 9 and the fourth row would make 12, so it
// opens page 2 with 3 used. A row taller than a page gets a page to itself: in TallRowAlone the 12
// goes to page 2 and the next row to page 3, and when the tall row comes first, page 1 stays
// empty. With no room at all, each row takes its own page from page 2 on. An empty sheet still has
// one page.
INSTANTIATE_TEST_SUITE_P(
    TableBase, Paging,
    testing::Values(
        PagingCase{"NoRows", 10, {}, {}, {}, 1},
        PagingCase{"ThreesOnTen", 10, {3, 3, 3, 3}, {1, 1, 1, 2}, {3, 6, 9, 3}, 2},
        PagingCase{"ExactFill", 3, {1, 1, 1, 1}, {1, 1, 1, 2}, {1, 2, 3, 1}, 2},
        PagingCase{"TallRowAlone", 10, {1, 12, 1}, {1, 2, 3}, {1, 12, 1}, 3},
        PagingCase{"TallFirstRowStartsPageTwo", 10, {12, 1}, {2, 3}, {12, 1}, 3},
        PagingCase{"NoRoomAtAll", 0, {1, 1}, {2, 3}, {1, 1}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The page count, once counted, follows every change of what it is counted
// from, also a change no edit of the table noted.
struct RecountCase {
    const char* name;
    std::function<void(KeyTable&)> change;
    int pages;
};

class Recount : public testing::TestWithParam<RecountCase> {};

TEST_P(Recount, PageCountFollowsTheRows)
{
    const RecountCase& c = GetParam();
    KeyTable table;
    table.m_rowNum = 10;
    table.addRows({3, 3, 3, 3});
    // Four rows of 3 on ten a page: 9 on page 1 and 3 on page 2.
    ASSERT_EQ(table.resetPages(), 2);
    c.change(table);
    EXPECT_EQ(table.resetPages(), c.pages);
    EXPECT_EQ(table.forEachLinePlace([](CVes_TableBaseLine*, const auto&) { return true; }), c.pages)
        << "as a walk over the rows counts them";
    EXPECT_EQ(table.resetPages(), c.pages) << "counted again with nothing changed";
}

// Worked counts from 3, 3, 3, 3. An appended 8 cannot join the last 3 (11 > 10), so it opens page
// 3. Dropping the last row leaves 9 on one page. Rows 3, 9, 3, 3 give pages of 3, then 9, then 3 +
// 3, and 3, 8, 3, 3 split the same way. Rows 3, 3, 9, 3 give 6, then 9, then 3. With five rows a
// page no two threes fit, so there are four pages.
INSTANTIATE_TEST_SUITE_P(
    TableBase, Recount,
    testing::Values(
        RecountCase{"NothingChanged", [](KeyTable&) {}, 2},
        RecountCase{"RowAppendedToTheList", [](KeyTable& t) { t.m_lines.append(new KeyLine(9, 0, 8)); }, 3},
        RecountCase{"LastRowTakenFromTheList", [](KeyTable& t) { delete t.m_lines.takeLast(); }, 1},
        RecountCase{"RowReplacedInItsPlace",
                    [](KeyTable& t) {
                        delete t.m_lines[1];
                        t.m_lines[1] = new KeyLine(9, 0, 9);
                    },
                    3},
        RecountCase{"RowTakesMorePrintedRows", [](KeyTable& t) { t.row(1)->setRows(8); }, 3},
        RecountCase{"RowAssignedOverByATallerOne",
                    [](KeyTable& t) { *static_cast<KeyLine*>(t.row(2)) = KeyLine(0, 0, 9); }, 3},
        RecountCase{"FewerRowsAPage", [](KeyTable& t) { t.m_rowNum = 5; }, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// -1 is the current page before any page is shown, while the page count already reads 1.
TEST(TableBase, NewTableHasNoPageAndPortraitSongtiTexts)
{
    KeyTable table;
    EXPECT_EQ(table.getCurPage(), -1);
    EXPECT_EQ(table.getPages(), 1);
    EXPECT_EQ(table.isReadOnly(), 1);
    EXPECT_EQ(table.isModified(), 0);
    EXPECT_EQ(table.isCanSortSteel(), 1);
    EXPECT_EQ(table.isCanYouhuaSteel(), 1);
    EXPECT_EQ(table.m_orientation, CVes_Template::kPortrait);
    EXPECT_EQ(table.haveFengmian(), 0);
    for (const CVes_Variable& text : table.m_texts)
        EXPECT_EQ(text.m_fontName, QStringLiteral("宋体"));
    ASSERT_NE(table.getForm(), nullptr);
}

TEST(TableBase, FirstPageOfEmptySheetPadsIt)
{
    KeyTable table;
    // Three padded rows fill the first page; positions count from 1, so position 3 holds the last
    // of them and position 4 none.
    table.m_pad = 3;
    table.firstPage();
    EXPECT_EQ(table.getCurPage(), 1);
    EXPECT_EQ(table.m_padCalls, 1);
    EXPECT_EQ(table.pageLines().size(), 3);
    EXPECT_EQ(table.haveContent(3), 1);
    EXPECT_EQ(table.haveContent(4), 0);
}

TEST(TableBase, PageMovesFollowTheRowsAndStopAtTheEnds)
{
    KeyTable table;
    // Two rows a page over five rows: the pages hold ids {1, 2}, {3, 4} and {5}.
    table.m_rowNum = 2;
    table.addRows({1, 1, 1, 1, 1});
    table.firstPage();
    EXPECT_EQ(table.m_padCalls, 0); // page 1 is not the last
    EXPECT_EQ(table.pageIds(), (QList<int>{1, 2}));
    table.nextPage();
    table.nextPage();
    EXPECT_EQ(table.getCurPage(), 3);
    EXPECT_EQ(table.pageIds(), (QList<int>{5}));
    // Already on the last page, nextPage keeps page 3.
    table.nextPage();
    EXPECT_EQ(table.getCurPage(), 3);
    table.PrevPage();
    EXPECT_EQ(table.pageIds(), (QList<int>{3, 4}));
    table.PrevPage();
    table.PrevPage();
    // Two more steps back reach page 0, the cover, which shows no rows and has no row at position
    // 1.
    EXPECT_EQ(table.getCurPage(), 0);
    EXPECT_TRUE(table.pageLines().isEmpty());
    EXPECT_EQ(table.getLine(1), nullptr);
    // Nothing comes before the cover.
    table.PrevPage();
    EXPECT_EQ(table.getCurPage(), 0);

    // A page past the end lands on the last page, and -1 also leaves page 3 shown.
    table.setPageTo(9, 0);
    EXPECT_EQ(table.getCurPage(), 3);
    table.setPageTo(-1, 1);
    EXPECT_EQ(table.getCurPage(), 3);
    table.endPage();
    EXPECT_EQ(table.getCurPage(), 3);
}

TEST(TableBase, NextPageFromNoPageShowsTheFirst)
{
    KeyTable table;
    table.m_rowNum = 2;
    table.addRows({1, 1, 1});
    // From -1, with no page shown, nextPage goes to page 1.
    table.nextPage();
    EXPECT_EQ(table.getCurPage(), 1);
    EXPECT_EQ(table.pageIds(), (QList<int>{1, 2}));
}

TEST(TableBase, SetCurPageShowsTheRowSelectedAndKeepsTheColumn)
{
    KeyTable table;
    table.m_rowNum = 3;
    // The 2-row id 2 fills page 1 to 3, so ids 3, 4 and 5 make page 2 and row(3), id 4, is its
    // second position.
    table.addRows({1, 2, 1, 1, 1});
    table.firstPage();
    table.setCurCol(4);
    table.setCurPage(table.row(3)); // page 2 holds ids 3, 4 and 5
    EXPECT_EQ(table.getCurPage(), 2);
    EXPECT_EQ(table.getSelection(), (QList<int>{2}));
    EXPECT_EQ(table.getCurRow(), 2);
    EXPECT_EQ(table.getCurCol(), 4);

    KeyLine stranger(99, 0);
    // A row the sheet does not hold, and null, move neither the page nor the current row.
    table.setCurPage(&stranger);
    table.setCurPage(nullptr);
    EXPECT_EQ(table.getCurPage(), 2);
    EXPECT_EQ(table.getCurRow(), 2);
}

// Selection

TEST(TableBase, AddSelectTogglesAndExclusiveReplaces)
{
    KeyTable table;
    table.addRows({1, 1, 1, 1, 1, 1});
    table.firstPage();
    // With 0, AddSelect toggles the position; with 1, it replaces the selection.
    table.AddSelect(4, 0);
    table.AddSelect(4, 0);
    EXPECT_TRUE(table.getSelection().isEmpty());
    table.AddSelect(6, 0);
    table.AddSelect(2, 0);
    // The selection comes back in ascending order whatever the order of adding, and getSelectRow
    // and getSelectRowEnd give its first and last positions.
    EXPECT_EQ(table.getSelection(), (QList<int>{2, 6}));
    EXPECT_EQ(table.getSelectRow(), 2);
    EXPECT_EQ(table.getSelectRowEnd(), 6);
    EXPECT_TRUE(table.isMultSelect());
    table.AddSelect(4, 1);
    EXPECT_EQ(table.getSelection(), (QList<int>{4}));
    // Positions without a row are accepted.
    table.AddSelect(40, 0);
    EXPECT_EQ(table.getSelectRowEnd(), 40);

    // Showing the cover drops the selection bounds to -1 and refuses copying.
    table.setPageTo(0, 1);
    EXPECT_EQ(table.getSelectRow(), -1);
    EXPECT_EQ(table.getSelectRowEnd(), -1);
    EXPECT_EQ(table.canCopy(), 0);
    EXPECT_EQ(table.isContinueSelect(), 0);
}

TEST(TableBase, ContinuousSelection)
{
    KeyTable table;
    // There are no rows and no padding, yet firstPage shows a page of ten positions.
    table.firstPage();
    EXPECT_EQ(table.isContinueSelect(), 0);
    for (int n : {3, 4, 5})
        table.AddSelect(n, 0);
    EXPECT_EQ(table.isContinueSelect(), 1);
    table.AddSelect(4, 0);
    EXPECT_EQ(table.isContinueSelect(), 0);
    // selectAddOne(-2) shifts each selected position by -2, so {3, 5} becomes {1, 3}.
    table.selectAddOne(-2);
    EXPECT_EQ(table.getSelection(), (QList<int>{1, 3}));
    table.selectAllofPage();
    // All ten positions of the page are selected, though none holds a row.
    EXPECT_EQ(table.getSelection().size(), 10);
    table.clearSelect();
    EXPECT_TRUE(table.getSelection().isEmpty());
    EXPECT_EQ(table.getCurRow(), -1);
    EXPECT_EQ(table.getCurCol(), -1);
}

struct MoveCase {
    const char* name;
    int page;
    int selected;
    int addRows;  // rows a page add appends
    // Expected return value of SelectNext.
    int answer;
    int pageAfter;
    int rowAfter; // -1: nothing selected as current
};

class SelectNextMoves : public testing::TestWithParam<MoveCase> {};

// Three rows a page; pages 1 and 2 hold rows, page 2 only two of them.
TEST_P(SelectNextMoves, FindsTheNextRow)
{
    const MoveCase& c = GetParam();
    KeyTable table;
    table.m_rowNum = 3;
    table.m_addRows = c.addRows;
    table.addRows({1, 1, 1, 1, 1});
    table.setPageTo(c.page, 1);
    if (c.selected > 0)
        table.AddSelect(c.selected, 1);
    EXPECT_EQ(table.SelectNext(), c.answer);
    EXPECT_EQ(table.getCurPage(), c.pageAfter);
    EXPECT_EQ(table.getCurRow(), c.rowAfter);
    if (c.rowAfter > 0) {
        EXPECT_EQ(table.getSelection(), (QList<int>{c.rowAfter}));
    }
}

// Pages hold ids 1 to 3 and 4 to 5. The cases expect 2 for a move onto an existing next page, 3
// after a page add, and 0 otherwise. In PageAdded, the two added rows fill position 3 of page 2
// and open page 3, whose first position becomes current. With no rows added, SelectNext stays on
// the page and leaves no current row. From the cover, the move goes to page 1.
INSTANTIATE_TEST_SUITE_P(
    TableBase, SelectNextMoves,
    testing::Values(MoveCase{"NextRowOnPage", 1, 1, 0, 0, 1, 2},
                    MoveCase{"OnToNextPage", 1, 3, 0, 2, 2, 1},
                    MoveCase{"PageAdded", 2, 2, 2, 3, 3, 1},
                    MoveCase{"AddThatAddsNothingStops", 2, 2, 0, 0, 2, -1},
                    MoveCase{"NothingSelected", 1, 0, 0, 0, 1, -1},
                    MoveCase{"FromTheCover", 0, 2, 0, 2, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableBase, SelectNextSkipsEmptyPositionsBeforeAddingAPage)
{
    KeyTable table;
    table.m_rowNum = 3;
    // Page 2 holds only id 4, so positions 2 and 3 are empty. SelectNext passes them and calls
    // addPage once, and the three added rows fill page 2 and open page 3, where the move ends.
    table.addRows({1, 1, 1, 1});
    table.setPageTo(2, 1);
    table.AddSelect(1, 1);
    table.m_addRows = 3;
    EXPECT_EQ(table.SelectNext(), 3);
    EXPECT_EQ(table.m_addPageCalls, 1);
    EXPECT_EQ(table.getCurPage(), 3);
    EXPECT_EQ(table.getCurRow(), 1);
}

TEST(TableBase, SelectNextOnAPageWithoutRowsEnds)
{
    CVes_TableBase table; // its page add adds nothing
    table.m_rowNum = 4;
    table.firstPage();
    table.AddSelect(1, 1);
    // With nothing after position 1 and no rows from the page add, SelectNext answers 0 and leaves
    // no current row.
    EXPECT_EQ(table.SelectNext(), 0);
    EXPECT_EQ(table.getCurRow(), -1);
}

TEST(TableBase, SelectPrevGoesBackAcrossPagesAndStopsOnTheFirst)
{
    KeyTable table;
    table.m_rowNum = 3;
    table.addRows({1, 1, 1, 1, 1});
    table.setPageTo(2, 1);
    table.AddSelect(1, 1);
    // From the first position of page 2, the move goes to the last position of page 1.
    table.SelectPrev();
    EXPECT_EQ(table.getCurPage(), 1);
    EXPECT_EQ(table.getCurRow(), 3);
    EXPECT_EQ(table.getSelection(), (QList<int>{3}));

    table.AddSelect(1, 1);
    // From the first position of page 1 there is nowhere to go, so the current row clears but the
    // selection stays.
    table.SelectPrev();
    EXPECT_EQ(table.getCurPage(), 1);
    EXPECT_EQ(table.getCurRow(), -1);
    EXPECT_EQ(table.getSelection(), (QList<int>{1}));

    // On the cover the search ends at once.
    table.setPageTo(0, 1);
    table.SelectPrev();
    EXPECT_EQ(table.getCurPage(), 0);
}

TEST(TableBase, ColumnMovesSkipHiddenAndLockedColumnsAndWrap)
{
    KeyTable table;
    table.m_rowNum = 5;
    table.m_columnNum = 5;
    // Column 1 has zero width and column 3 is read-only through isEditCurCol, so moves from 0 step
    // to 2, then to 4, then wrap.
    table.m_widths = {10, 0, 10, 10, 10};
    table.m_readOnlyColumn = 3;
    table.addRows({1, 1, 1});
    table.firstPage();
    table.AddSelect(1, 1);
    table.setCurCol(0);
    table.SelectNextCol();
    EXPECT_EQ(table.getCurCol(), 2);
    table.SelectNextCol();
    EXPECT_EQ(table.getCurCol(), 4);
    // Wrapping past the last column returns to column 0 on the next row; wrapping back from column
    // 0 returns to the previous row's last column.
    table.SelectNextCol();
    EXPECT_EQ(table.getCurCol(), 0);
    EXPECT_EQ(table.getCurRow(), 2);
    table.SelectPrevCol();
    EXPECT_EQ(table.getCurCol(), 4);
    EXPECT_EQ(table.getCurRow(), 1);
    EXPECT_EQ(table.getSelection(), (QList<int>{1}));
    table.SelectPrevCol();
    table.SelectPrevCol();
    EXPECT_EQ(table.getCurCol(), 0);

    // Hidden columns at the end stop the search on the column count.
    table.m_widths = {10, 10, 0, 0, 0};
    table.setCurCol(1);
    table.SelectNextCol();
    EXPECT_EQ(table.getCurCol(), 5);
    // And at the start on -1.
    table.m_widths = {0, 10, 10, 10, 10};
    table.setCurCol(1);
    table.SelectPrevCol();
    EXPECT_EQ(table.getCurCol(), -1);
}

TEST(TableBase, LeavingAndEnteringTheShapeCellMovesTheVariableCursor)
{
    KeyTable table;
    table.m_shapeColumn = 3;
    table.addRows({1, 1});
    table.firstPage();
    // Entering the shape column after setShapeVar puts the variable cursor at its start; leaving
    // the column after setShapeVar puts it at the end.
    table.setShapeVar(5);
    table.setCurCol(3);
    EXPECT_TRUE(table.isShapeVarStart());
    table.setShapeVar(5);
    table.setCurCol(1);
    EXPECT_TRUE(table.isShapeVarEnd());
}

// A bar whose dimension variables can be marked as being stepped through.
class MarkedBar : public CVes_BarCore {
public:
    using CVes_BarCore::appendVariable;
    // Needs at least one variable, as the test appends L1 first.
    void mark() { m_arrVar.front()->m_status = 1; }
    unsigned int status() const { return getVarArray().front()->m_status; }
};

TEST(TableBase, LeavingTheShapeCellClearsTheBarsVariableMarks)
{
    KeyTable table;
    MarkedBar bar;
    bar.appendVariable(QStringLiteral("L1"));
    table.m_bar = &bar;
    // getSteel gives the bar only for row 2, the row that is current when the marks are set.
    table.m_barRow = 2;
    table.m_shapeColumn = 3;
    table.addRows({1, 1, 1});
    table.firstPage();
    table.AddSelect(2, 1);
    table.setCurRow(2);
    table.setCurCol(3);
    bar.mark();
    // Leaving row 2 clears the first variable's mark, and the move goes to row 3.
    table.SelectNext();
    EXPECT_EQ(bar.status(), 0u);
    EXPECT_EQ(table.getCurRow(), 3);
    // Still in the shape column: ready for the first variable of the new cell.
    EXPECT_TRUE(table.isShapeVarStart());

    table.setCurRow(2);
    bar.mark();
    // Leaving the shape column on the same row clears the mark as well.
    table.setCurCol(1);
    EXPECT_EQ(bar.status(), 0u);
    EXPECT_TRUE(table.isShapeVarEnd());
}

// Deleting, locking, clearing

TEST(TableBase, DeleteRowKeepsLockedRowsAndReselectsThePosition)
{
    KeyTable table;
    table.addRows({1, 1, 1, 1});
    // Id 3 is locked. Positions 2 and 3 select ids 2 and 3, and only id 2 is deleted.
    table.row(2)->setLock(1);
    table.firstPage();
    table.setCurCol(3);
    table.AddSelect(2, 0);
    table.AddSelect(3, 0);
    table.setModified(0);
    table.setSortSteel(0);
    table.DeleteRow();
    EXPECT_EQ(table.ids(), (QList<int>{1, 3, 4}));
    // The first deleted position is selected again and stays current, with the column kept. The
    // delete also marks the table modified, raises the sort flag and adds one undo step.
    EXPECT_EQ(table.getSelection(), (QList<int>{2}));
    EXPECT_EQ(table.getCurRow(), 2);
    EXPECT_EQ(table.getCurCol(), 3);
    EXPECT_EQ(table.isModified(), 1);
    EXPECT_EQ(table.isCanSortSteel(), 1);
    EXPECT_EQ(table.m_undoSteps, 1);
}

TEST(TableBase, DeleteRowSkipsPositionsWithoutRows)
{
    KeyTable table;
    table.addRows({1, 1, 1});
    table.firstPage();
    // All ten positions are selected, but only the first three hold rows.
    table.selectAllofPage();
    table.DeleteRow();
    EXPECT_TRUE(table.lines().isEmpty());
    EXPECT_TRUE(table.getSelection().isEmpty());
    EXPECT_EQ(table.getCurRow(), -1);
}

TEST(TableBase, DeleteRowWithNothingSelectedChangesNothing)
{
    KeyTable table;
    table.addRows({1});
    table.firstPage();
    table.DeleteRow();
    EXPECT_EQ(table.lines().size(), 1);
    EXPECT_EQ(table.isModified(), 0);
    EXPECT_EQ(table.m_undoSteps, 0);
}

TEST(TableBase, DelPageNeedsTwoPagesAndTakesLockedRowsToo)
{
    KeyTable table;
    table.m_rowNum = 2;
    table.addRows({1, 1});
    table.firstPage();
    // Two rows on two a page make one page, so delPage does nothing.
    table.delPage();
    EXPECT_EQ(table.lines().size(), 2);
    EXPECT_EQ(table.m_undoSteps, 0);

    // Ids 3 and 4 make page 2 and id 5 page 3. The locked id 4 goes with its page, and page 2 then
    // shows id 5.
    table.addRows({1, 1, 1});
    table.row(3)->setLock(1);
    table.setPageTo(2, 1);
    table.AddSelect(1, 1);
    table.delPage();
    EXPECT_EQ(table.ids(), (QList<int>{1, 2, 5}));
    EXPECT_TRUE(table.getSelection().isEmpty());
    EXPECT_EQ(table.getCurPage(), 2);
    EXPECT_EQ(table.pageIds(), (QList<int>{5}));
    EXPECT_EQ(table.m_undoSteps, 1);
}

TEST(TableBase, LockingSelectedAndAllRows)
{
    KeyTable table;
    table.addRows({1, 1, 1});
    table.firstPage();
    // With nothing selected, lockRow neither adds an undo step nor marks the table modified.
    table.lockRow();
    EXPECT_EQ(table.m_undoSteps, 0);
    EXPECT_EQ(table.isModified(), 0);

    table.AddSelect(2, 0);
    table.AddSelect(7, 0); // no row there
    // Only position 2 holds a row, and the lock adds one undo step; unlockRow, lockAllRow and
    // unlockAllRow add one each, for 4.
    table.lockRow();
    EXPECT_EQ(table.row(1)->getLock(), 1);
    EXPECT_EQ(table.row(0)->getLock(), 0);
    EXPECT_EQ(table.m_undoSteps, 1);
    table.unlockRow();
    EXPECT_EQ(table.row(1)->getLock(), 0);

    table.lockAllRow();
    for (CVes_TableBaseLine* row : table.lines())
        EXPECT_EQ(row->getLock(), 1);
    table.unlockAllRow();
    EXPECT_EQ(table.row(2)->getLock(), 0);
    EXPECT_EQ(table.m_undoSteps, 4);

    KeyTable empty;
    empty.lockAllRow();
    // lockAllRow counts as a change even with no rows, unlike lockRow with nothing selected.
    EXPECT_EQ(empty.isModified(), 1);
    EXPECT_EQ(empty.m_undoSteps, 1);
}

TEST(TableBase, TextColourOfSelectedRows)
{
    KeyTable table;
    table.addRows({1, 1, 1});
    table.firstPage();
    // Position 9 holds no row, so setting the colour adds no undo step.
    table.AddSelect(9, 0);
    table.setSelLineTextColor(0xFF);
    EXPECT_EQ(table.m_undoSteps, 0);
    table.AddSelect(3, 0);
    // Position 3 now holds id 3, the row at index 2, and only that row changes colour.
    table.setSelLineTextColor(0xFF);
    EXPECT_EQ(table.row(2)->getTextColor(), 0xFFu);
    EXPECT_EQ(table.row(1)->getTextColor(), 0u);
    EXPECT_EQ(table.m_undoSteps, 1);
}

// Appending: a row is taken once, and each append that takes one counts
// as a change.
struct AppendCase {
    const char* name;
    std::function<void(KeyTable&, KeyLine* held)> append;
    QList<int> ids;
    int changes;
};

class Appending : public testing::TestWithParam<AppendCase> {};

TEST_P(Appending, TakesEachRowOnce)
{
    KeyTable table;
    auto* held = new KeyLine(1, 0);
    table.appendLine(held);
    // Counted after the held row went in, so only the case's own appends count.
    const std::uint64_t before = table.changeCount();
    GetParam().append(table, held);
    EXPECT_EQ(table.ids(), GetParam().ids);
    EXPECT_EQ(table.changeCount() - before, std::uint64_t(GetParam().changes));
}

// Appending the held row again, a null raw pointer or an empty unique_ptr takes nothing and counts
// no change.
const AppendCase kAppends[] = {
    {"ARowHeldAlready", [](KeyTable& t, KeyLine* held) { t.appendLine(held); }, {1}, 0},
    {"NoRow", [](KeyTable& t, KeyLine*) { t.appendLine(static_cast<CVes_TableBaseLine*>(nullptr)); },
     {1}, 0},
    {"NoNewRow", [](KeyTable& t, KeyLine*) { t.appendLine(std::unique_ptr<CVes_TableBaseLine>()); },
     {1}, 0},
    {"ARowNotHeld", [](KeyTable& t, KeyLine*) { t.appendLine(new KeyLine(2, 0)); }, {1, 2}, 1},
    {"NewRows",
     [](KeyTable& t, KeyLine*) {
         t.appendLine(std::make_unique<KeyLine>(2, 0));
         t.appendLine(std::make_unique<KeyLine>(3, 0));
     },
     {1, 2, 3}, 2},
};

INSTANTIATE_TEST_SUITE_P(Rows, Appending, testing::ValuesIn(kAppends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableBase, ClearingRows)
{
    KeyTable table;
    table.addRows({1, 1, 1, 1});
    table.row(1)->setLock(1);
    table.row(3)->setLock(1);
    table.firstPage();
    table.AddSelect(1, 1);
    // Ids 2 and 4 are locked and stay; clearing also hides the page and drops the selection.
    table.clearnAllLineButLock();
    EXPECT_EQ(table.ids(), (QList<int>{2, 4}));
    EXPECT_EQ(table.getCurPage(), -1);
    EXPECT_TRUE(table.pageLines().isEmpty());
    EXPECT_TRUE(table.getSelection().isEmpty());

    table.firstPage();
    // clearnAllLineOnly removes every row, locked or not, and keeps page 1 shown; clearnAllLine
    // then also resets the page to -1.
    table.clearnAllLineOnly();
    EXPECT_TRUE(table.lines().isEmpty());
    EXPECT_EQ(table.getCurPage(), 1);
    table.clearnAllLine();
    EXPECT_EQ(table.getCurPage(), -1);
}

TEST(TableBase, ClearNullLineOfEndStopsAtTheLastRealRow)
{
    KeyTable table;
    table.addRows({1, 1, 1, 1});
    table.row(0)->setNull(1);
    table.row(2)->setNull(1);
    table.row(3)->setNull(1);
    // Only the trailing null rows, ids 3 and 4, are removed; id 1 is null but comes before a real
    // row.
    table.clearNullLineOfEnd();
    EXPECT_EQ(table.ids(), (QList<int>{1, 2}));
    table.row(1)->setNull(1);
    table.clearNullLineOfEnd();
    // Once every row is null, all of them are removed.
    EXPECT_TRUE(table.lines().isEmpty());
}

TEST(TableBase, NeighbourRows)
{
    KeyTable table;
    table.addRows({1, 1, 1, 1});
    // Types 4, 1, 4, 1, with the third row empty.
    table.row(0)->setType(4);
    table.row(1)->setType(1);
    table.row(2)->setType(4);
    table.row(2)->setNull(1);
    table.row(3)->setType(1);
    EXPECT_EQ(table.nextLine(table.row(0)), table.row(1));
    EXPECT_EQ(table.nextLine(table.row(3)), nullptr);
    EXPECT_EQ(table.prevLine(table.row(0)), nullptr);
    KeyLine stranger;
    EXPECT_EQ(table.prevLine(&stranger), nullptr);

    // No table page: no previous row.
    EXPECT_EQ(table.getPrvLine(table.row(3), 0), nullptr);
    table.firstPage();
    // The empty third row is skipped, so the row before id 4 is id 2, for either second argument.
    EXPECT_EQ(table.getPrvLine(table.row(3), 0), table.row(1)); // skips the empty row
    EXPECT_EQ(table.getPrvLine(table.row(3), 1), table.row(1));
    // The third row has type 4 too but is empty, so the answer is the first row.
    EXPECT_EQ(table.getPrvTypeLine(table.row(3), 4), table.row(0));
    EXPECT_EQ(table.getPrvLine(table.row(0), 0), nullptr);
    EXPECT_EQ(table.getLinelist(), table.lines());
}

// Sorting and copying

TEST(TableBase, SortListIsStableAndReversible)
{
    KeyTable table;
    // Ids 1 to 6 with keys 2, 1, 2, 1, 2, 0.
    const int keys[] = {2, 1, 2, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        table.appendLine(new KeyLine(i + 1, keys[i]));
    // SortList(2) leaves the order as it is.
    table.SortList(2);
    EXPECT_EQ(table.ids(), (QList<int>{1, 2, 3, 4, 5, 6}));
    table.SortList(0);
    // Ascending by key, with equal keys in their old order: key 0 is id 6, key 1 ids 2 and 4, key
    // 2 ids 1, 3 and 5.
    EXPECT_EQ(table.ids(), (QList<int>{6, 2, 4, 1, 3, 5}));
    table.SortList(1);
    // SortList(1) gives exactly the previous order read backwards.
    EXPECT_EQ(table.ids(), (QList<int>{5, 3, 1, 4, 2, 6}));
}

TEST(TableBase, SortListOfBaseRowsKeepsEveryRow)
{
    CVes_TableBase table;
    QList<CVes_TableBaseLine*> rows;
    for (int i = 0; i < 7; ++i) {
        rows.append(new CVes_TableBaseLine);
        table.appendLine(rows.last());
    }
    // Sorting base rows must neither lose nor repeat a row; both pointer lists are sorted by
    // address before they are compared.
    table.SortList(0);
    QList<CVes_TableBaseLine*> sorted = table.lines();
    std::sort(sorted.begin(), sorted.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(sorted, rows);
}

TEST(TableBase, CopyTakesTitleTextsAndDesignVariables)
{
    KeyTable source, target;
    for (int i = 0; i < 8; ++i)
        source.m_texts[std::size_t(i)].m_formula = QStringLiteral("src%1").arg(i);
    target.m_texts[1].m_formula = QStringLiteral("mine");
    source.setExVarVal(QStringLiteral("保护层"), 30.0);
    target.setExVarVal(QStringLiteral("抗震等级"), 1.0);
    source.addRows({1});
    source.m_rowNum = 33;

    // copy takes every title text except index 1 and replaces the design variables with copies of
    // the source's. It leaves the rows and the rows a page untouched.
    target.copy(&source);
    for (int i : {0, 2, 3, 4, 5, 6, 7})
        EXPECT_EQ(target.m_texts[std::size_t(i)].m_formula, QStringLiteral("src%1").arg(i));
    EXPECT_EQ(target.m_texts[1].m_formula, QStringLiteral("mine"));
    ASSERT_EQ(target.exVars().size(), 1u);
    EXPECT_EQ(target.getExVarVal(QStringLiteral("保护层")), 30.0);
    // The target's own variable is gone, and a missing variable reads -1.
    EXPECT_EQ(target.getExVarVal(QStringLiteral("抗震等级")), -1.0);
    EXPECT_TRUE(target.lines().isEmpty());
    EXPECT_EQ(target.m_rowNum, 10);
    // The copies are the target's own.
    source.setExVarVal(QStringLiteral("保护层"), 40.0);
    EXPECT_EQ(target.getExVarVal(QStringLiteral("保护层")), 30.0);
    EXPECT_NE(target.exVars()[0].get(), source.exVars()[0].get());
}

TEST(TableBase, SetModifiedRaisesStaleFlagsButClearingLeavesThem)
{
    CVes_TableBase table;
    // Clearing both flags and the modified mark first shows that setModified(1) raises the flags
    // again.
    table.setSortSteel(0);
    table.setYouhuaSteel(0);
    table.setModified(0);
    EXPECT_EQ(table.isCanSortSteel(), 0);
    table.setModified(1);
    EXPECT_EQ(table.isModified(), 1);
    EXPECT_EQ(table.isCanSortSteel(), 1);
    EXPECT_EQ(table.isCanYouhuaSteel(), 1);
    table.setModified(0);
    EXPECT_EQ(table.isModified(), 0);
    EXPECT_EQ(table.isCanSortSteel(), 1);
}

TEST(TableBase, DerivedTableDestroysItsOwnFormOnce)
{
    // The base is the single owner of the page form; a sheet never frees it.
    auto table = std::make_unique<KeyTable>();
    // The form change and two rows give the destructor something to free; the test passes if
    // destruction finishes.
    table->getForm()->SetRowCount(5);
    table->addRows({1, 1});
    table.reset();
    SUCCEED();
}

} // namespace
