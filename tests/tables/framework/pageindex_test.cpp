// A sheet's pages, kept as its rows change: after every kind of change the
// pages hold the rows a walk over every row gives them, and a page turn or
// an edit reads the rows of the pages it changes, not every row of the
// sheet.

#include "tables/framework/tablebase.h"

#include "tests/tables/framework/tablebase_support.h"

#include "tables/framework/sharedrows.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

namespace {

using test::KeyLine;
using test::KeyTable;

// A row that counts how often paging reads its height.
class CountedLine : public KeyLine {
public:
    explicit CountedLine(int rows) : KeyLine(0, 0, rows) {}
    int getRows() const override
    {
        ++reads;
        return KeyLine::getRows();
    }
    static inline long reads = 0;
};

// Heights of 1 to 3 printed rows in a pattern that breaks pages unevenly.
int heightAt(int i)
{
    return 1 + (i * 7 + i / 5) % 3;
}

void fill(KeyTable& table, int rows)
{
    for (int i = 0; i < rows; ++i)
        table.appendLine(std::make_unique<CountedLine>(heightAt(i)));
}

// A sheet whose rows go on over the next page where they do not fit, each
// taking a unit at least (as the processing sheets fill their pages).
class GoingOnTable : public KeyTable {
public:
    bool rowsGoOnOverPages() const override { return true; }
};

// Each page's rows, and each row's page and units used there up to its end,
// as a walk over every row lays them.
struct Walked {
    std::vector<TableLineList> pages;
    std::vector<QPoint> places;
};

Walked walk(const KeyTable& table, bool goesOn)
{
    Walked walked{{TableLineList()}, {}};
    const int perPage = goesOn ? std::max(table.rowsPerPage(), 1) : table.rowsPerPage();
    int used = 0;
    for (CVes_TableBaseLine* row : table.lines()) {
        if (!goesOn) {
            const int units = CVes_TableBase::rowsOf(*row);
            if (units > perPage - used) {
                walked.pages.emplace_back();
                used = 0;
            }
            used += units;
            walked.pages.back().append(row);
            walked.places.emplace_back(int(walked.pages.size()), used);
            continue;
        }
        int left = std::max(row->getRows(), 1);
        bool first = true;
        while (left > 0) {
            if (used >= perPage) {
                walked.pages.emplace_back();
                used = 0;
            }
            const int take = std::min(left, perPage - used);
            used += take;
            left -= take;
            walked.pages.back().append(row);
            if (first)
                walked.places.emplace_back(int(walked.pages.size()), used);
            first = false;
        }
    }
    return walked;
}

// Puts a new row of the same height in place of the row at `at`, as an undo
// step that gives back a copy of a row does.
void replaceRow(KeyTable& table, qsizetype at)
{
    CVes_TableBaseLine* old = table.m_lines[at];
    table.m_lines[at] = new CountedLine(static_cast<KeyLine*>(old)->KeyLine::getRows());
    delete old;
}

// The first rows given back as copies and the empty rows after the last
// dropped, as an undo back to the state a file was read in does.
void replaceFirstRowsAndDropTheLast(KeyTable& table)
{
    // The rows that go are freed last: no new row takes the address of one
    // (which the index would read as a row changed in its place).
    std::vector<std::unique_ptr<CVes_TableBaseLine>> gone;
    for (qsizetype i = 0; i < 10; ++i) {
        gone.emplace_back(table.m_lines[i]);
        table.m_lines[i] = new CountedLine(static_cast<KeyLine*>(gone.back().get())->KeyLine::getRows());
    }
    for (int i = 0; i < 5; ++i)
        gone.emplace_back(table.m_lines.takeLast());
}

struct ChangeCase {
    const char* name;
    std::function<void(KeyTable&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PageIndexChanges : public testing::TestWithParam<std::tuple<ChangeCase, bool>> {};

// The pages once counted, the page shown and turned, then a change, and the
// pages again: the same as laid out from the first row, whether rows keep
// whole or go on over the next page.
TEST_P(PageIndexChanges, PagesFollowEveryChangeOfTheRows)
{
    const auto& [c, goesOn] = GetParam();
    std::unique_ptr<KeyTable> made = goesOn ? std::make_unique<GoingOnTable>() : std::make_unique<KeyTable>();
    KeyTable& table = *made;
    table.m_rowNum = 10;
    fill(table, 400);
    table.setPageTo(30, 1);
    table.setPageTo(31, 1);
    c.change(table);
    const Walked walked = walk(table, goesOn);
    ASSERT_EQ(table.resetPages(), int(walked.pages.size()));
    for (int page = 1; page <= int(walked.pages.size()); ++page)
        EXPECT_EQ(table.getlineOfPage(page, page), walked.pages[std::size_t(page - 1)]) << "page " << page;
    // Several pages at once: a row going on over them comes once.
    TableLineList several;
    for (std::size_t page = 3; page <= 5 && page <= walked.pages.size(); ++page) {
        for (CVes_TableBaseLine* row : walked.pages[page - 1]) {
            if (several.isEmpty() || several.last() != row)
                several.append(row);
        }
    }
    EXPECT_EQ(table.getlineOfPage(3, 5), several);
    // A row's page and units used there, through the pages kept.
    for (qsizetype i = 0; i < table.lines().size(); i += 7) {
        int page = 0, used = 0;
        table.getInfo(table.lines()[i], page, used);
        EXPECT_EQ(QPoint(page, used), walked.places[std::size_t(i)]) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PageIndexChanges,
    testing::Combine(testing::Values(
        ChangeCase{"Nothing", [](KeyTable&) {}},
        ChangeCase{"RowOnThePageShownTaller", [](KeyTable& t) { t.pageLines()[2]->setRows(3); }},
        ChangeCase{"RowOnThePageShownShorter", [](KeyTable& t) { t.pageLines()[1]->setRows(1); }},
        ChangeCase{"FirstRowOfThePageShownShorter",
                   [](KeyTable& t) { t.pageLines()[0]->setRows(1); }},
        ChangeCase{"RowFarFromThePageTaller", [](KeyTable& t) { t.lines()[350]->setRows(9); }},
        ChangeCase{"RowsAllOverTaller",
                   [](KeyTable& t) {
                       for (qsizetype i = 0; i < t.lines().size(); i += 9)
                           t.lines()[i]->setRows(4);
                   }},
        ChangeCase{"FirstRowTallerThanAPage", [](KeyTable& t) { t.lines()[0]->setRows(12); }},
        ChangeCase{"RowOfNoUnits", [](KeyTable& t) { t.pageLines()[3]->setRows(0); }},
        ChangeCase{"RowInsertedOnThePageShown",
                   [](KeyTable& t) {
                       const qsizetype at = t.lines().indexOf(t.pageLines()[3]);
                       t.m_lines.insert(at, new CountedLine(2));
                   }},
        ChangeCase{"RowsInsertedAtTheStart",
                   [](KeyTable& t) {
                       for (int i = 0; i < 25; ++i)
                           t.m_lines.prepend(new CountedLine(1 + i % 2));
                   }},
        ChangeCase{"RowsRemovedFromTheMiddle",
                   [](KeyTable& t) {
                       for (int i = 0; i < 30; ++i)
                           delete t.m_lines.takeAt(100);
                   }},
        ChangeCase{"LastRowsRemoved",
                   [](KeyTable& t) {
                       while (t.m_lines.size() > 3)
                           delete t.m_lines.takeLast();
                   }},
        ChangeCase{"EveryRowRemoved", [](KeyTable& t) { t.clearnAllLine(); }},
        ChangeCase{"RowReplacedInItsPlace",
                   [](KeyTable& t) {
                       // The new row may well take the address of the old.
                       delete t.m_lines[200];
                       t.m_lines[200] = new CountedLine(5);
                   }},
        ChangeCase{"RowDroppedAndAnotherMadeAtItsAddress",
                   [](KeyTable& t) {
                       // The sheet lets go of a row it drops (disposeLine), and
                       // the row made next takes its storage: the same address
                       // in the same place, another height.
                       CVes_TableBaseLine* old = t.m_lines[200];
                       const int rows = static_cast<KeyLine*>(old)->KeyLine::getRows();
                       old->m_pagedBy.index = 0;
                       static_cast<CountedLine*>(old)->~CountedLine();
                       t.m_lines[200] = new (static_cast<void*>(old)) CountedLine(rows + 4);
                   }},
        ChangeCase{"RowsMoved",
                   [](KeyTable& t) {
                       CVes_TableBaseLine* row = t.m_lines.takeAt(10);
                       t.m_lines.insert(300, row);
                   }},
        ChangeCase{"RowOnThePageTallerThenThePageTurned",
                   [](KeyTable& t) {
                       t.pageLines()[2]->setRows(3);
                       t.setPageTo(5, 0);
                   }},
        ChangeCase{"FewerRowsAPage", [](KeyTable& t) { t.m_rowNum = 6; }},
        ChangeCase{"FirstRowsReplacedAndLastRowsDropped", replaceFirstRowsAndDropTheLast},
        ChangeCase{"RowsReplacedHereAndThereAndRowsInsertedAfter",
                   [](KeyTable& t) {
                       for (qsizetype i : {3, 4, 90, 250})
                           replaceRow(t, i);
                       t.lines()[120]->setRows(3);
                       for (int i = 0; i < 4; ++i)
                           t.m_lines.insert(300, new CountedLine(2));
                       replaceRow(t, 350);
                   }},
        ChangeCase{"RowsInsertedFirstAndRowsReplacedAfter",
                   [](KeyTable& t) {
                       t.m_lines.insert(5, new CountedLine(3));
                       for (qsizetype i : {40, 41, 397})
                           replaceRow(t, i);
                   }}),
        testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "GoingOn" : "Whole");
    });

// What a turn or an edit on a page reads of the rows, on a sheet of a
// hundred pages and on one of a thousand: the same, a few pages' rows.
struct ReadCase {
    const char* name;
    std::function<void(KeyTable&)> act;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PageIndexReads : public testing::TestWithParam<ReadCase> {};

// What is read while the sheet's own checks of its bookkeeping (which read
// every row) are paused.
struct ChecksPaused {
    ChecksPaused() { SharedRow::pauseChecking(true); }
    ~ChecksPaused() { SharedRow::pauseChecking(false); }
};

long rowsReadBy(int rows, const ReadCase& c)
{
    KeyTable table;
    table.m_rowNum = 10;
    fill(table, rows);
    table.setPageTo(50, 1);
    const ChecksPaused paused;
    CountedLine::reads = 0;
    c.act(table);
    return CountedLine::reads;
}

TEST_P(PageIndexReads, ReadTheRowsOfAFewPagesWhateverTheSheetHolds)
{
    const long small = rowsReadBy(500, GetParam());
    const long large = rowsReadBy(5000, GetParam());
    EXPECT_EQ(large, small);
    EXPECT_LE(large, 40) << "four pages' rows";
}

INSTANTIATE_TEST_SUITE_P(
    Acts, PageIndexReads,
    testing::Values(
        ReadCase{"NextPage", [](KeyTable& t) { t.nextPage(); }},
        ReadCase{"PreviousPage", [](KeyTable& t) { t.PrevPage(); }},
        ReadCase{"PageChosen", [](KeyTable& t) { t.setPageTo(40, 1); }},
        ReadCase{"RowOnThePageTallerAndThePageAgain",
                 [](KeyTable& t) {
                     t.pageLines()[1]->setRows(3);
                     t.refreshCurPage();
                 }},
        ReadCase{"RowInsertedOnThePageAndThePageAgain",
                 [](KeyTable& t) {
                     t.m_lines.insert(t.lines().indexOf(t.pageLines()[2]), new CountedLine(1));
                     t.refreshCurPage();
                 }},
        ReadCase{"RowOfThePageRemovedAndThePageAgain",
                 [](KeyTable& t) {
                     CVes_TableBaseLine* row = t.pageLines()[2];
                     t.m_lines.removeOne(row);
                     delete row;
                     t.refreshCurPage();
                 }},
        ReadCase{"GoingToARowOfAnotherPage",
                 [](KeyTable& t) { t.setCurPage(t.lines()[t.firstLineOfPage(45) + 2]); }},
        ReadCase{"FirstRowsReplacedAndLastRowsDroppedAndThePageAgain",
                 [](KeyTable& t) {
                     replaceFirstRowsAndDropTheLast(t);
                     t.refreshCurPage();
                 }},
        ReadCase{"ThePlaceOfARow",
                 [](KeyTable& t) {
                     int page = 0, used = 0;
                     t.getInfo(t.lines()[t.firstLineOfPage(45) + 2], page, used);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
