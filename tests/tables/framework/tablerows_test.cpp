// Row operations the sheets share: pasting over rows, removing rows but the
// locked ones, and moving a block of rows, on short sheets and on a long one.

#include "tests/tables/framework/tablebase_support.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using test::KeyLine;
using test::KeyTable;

// Rows of ids 1 … count.
void fillRows(KeyTable& table, int count)
{
    for (int i = 1; i <= count; ++i)
        table.appendLine(new KeyLine(i, 0));
}

TableLineList rowsOfIds(const KeyTable& table, const QList<int>& ids)
{
    TableLineList rows;
    for (int id : ids)
        rows.append(table.row(id - 1));
    return rows;
}

TableLineList newRows(const QList<int>& ids)
{
    TableLineList rows;
    for (int id : ids)
        rows.append(new KeyLine(id, 0));
    return rows;
}

struct ReplaceCase {
    const char* name;
    QList<int> replaced; // ids of the rows pasted over
    QList<int> locked;   // ids of locked rows
    QList<int> expected;
};

class TableRowsReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(TableRowsReplace, CopiesStandWhereTheRowsStood)
{
    const ReplaceCase& c = GetParam();
    KeyTable table;
    fillRows(table, 8);
    for (int id : c.locked)
        table.row(id - 1)->setLock(1);
    table.replaceLines(rowsOfIds(table, c.replaced), newRows({101, 102, 103}));
    EXPECT_EQ(table.ids(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableRowsReplace,
    testing::Values(
        ReplaceCase{"OneRow", {3}, {}, {1, 2, 101, 102, 103, 4, 5, 6, 7, 8}},
        ReplaceCase{"ABlock", {3, 4, 5}, {}, {1, 2, 101, 102, 103, 6, 7, 8}},
        ReplaceCase{"LockedRowStays", {3, 4}, {4}, {1, 2, 4, 101, 102, 103, 5, 6, 7, 8}},
        ReplaceCase{"FirstRow", {1}, {}, {101, 102, 103, 2, 3, 4, 5, 6, 7, 8}},
        ReplaceCase{"LastRowsGoToTheEnd", {7, 8}, {}, {1, 2, 3, 4, 5, 6, 101, 102, 103}}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(TableRows, RemovingSkipsLockedRowsAndKeepsTheOrderOfTheRest)
{
    KeyTable table;
    fillRows(table, 8);
    table.firstPage();
    table.row(4)->setLock(1);
    table.removeUnlockedLines(rowsOfIds(table, {2, 5, 7}));
    EXPECT_EQ(table.ids(), (QList<int>{1, 3, 4, 5, 6, 8}));
    EXPECT_EQ(table.pageIds(), (QList<int>{1, 3, 4, 5, 6, 8}));
}

// A row named twice is removed and freed once (a second free would be a
// crash, or a report of the address sanitizer).
TEST(TableRows, ARowNamedTwiceIsRemovedOnce)
{
    KeyTable table;
    fillRows(table, 4);
    table.removeUnlockedLines(rowsOfIds(table, {2, 3, 2}));
    EXPECT_EQ(table.ids(), (QList<int>{1, 4}));
}

TEST(TableRows, ABlockMovesOneRowUpOrDown)
{
    for (const int direction : {-1, 1}) {
        KeyTable table;
        fillRows(table, 6);
        table.firstPage();
        table.AddSelect(3, 1);
        table.AddSelect(4, 0);
        table.moveSelectedLines(direction);
        EXPECT_EQ(table.ids(), direction < 0 ? (QList<int>{1, 3, 4, 2, 5, 6})
                                             : (QList<int>{1, 2, 5, 3, 4, 6}))
            << "direction " << direction;
    }
}

// A long sheet: a thousand rows pasted over one in the middle, then taken
// out again, leave every row in its place.
TEST(TableRows, ALongSheetKeepsItsOrderThroughAPasteAndARemoval)
{
    constexpr int kRows = 20000;
    constexpr int kPasted = 1000;
    KeyTable table;
    fillRows(table, kRows);
    QList<int> pasted;
    for (int i = 0; i < kPasted; ++i)
        pasted.append(kRows + 1 + i);
    table.replaceLines(rowsOfIds(table, {5000}), newRows(pasted));

    QList<int> expected;
    for (int i = 1; i < 5000; ++i)
        expected.append(i);
    expected += pasted;
    for (int i = 5001; i <= kRows; ++i)
        expected.append(i);
    ASSERT_EQ(table.ids(), expected);

    TableLineList copies;
    for (qsizetype i = 4999; i < 4999 + kPasted; ++i)
        copies.append(table.lines()[i]);
    table.removeUnlockedLines(copies);
    expected.remove(4999, kPasted);
    EXPECT_EQ(table.ids(), expected);
}

} // namespace
