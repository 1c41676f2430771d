// Undo and redo by whole-sheet snapshots that share the rows they did not
// see change: every way a row changes (on the current page, off it through
// the table, deleted) is taken back by undo, the rows no step changed stay
// the sheet's own objects, and a long sheet's runs of untouched rows are
// taken over by the next state whole.

#include "tables/framework/snapshotsheet.h"

#include "platform/archive.h"
#include "platform/disposal.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The thread the tests run on, as the window's: taken as the program starts,
// before any row can be freed elsewhere.
const std::thread::id kWindowThread = std::this_thread::get_id();

class ValueLine : public CVes_TableBaseLine {
public:
    ValueLine() = default;
    explicit ValueLine(int v) : value(v) {}
    ValueLine(const ValueLine&) = default;
    ~ValueLine() override
    {
        if (std::this_thread::get_id() != kWindowThread)
            ++freedElsewhere;
    }

    // Rows freed on a thread other than the window's.
    static inline std::atomic<int> freedElsewhere{0};

    void Serialize(platform::Archive& ar) override
    {
        if (ar.IsStoring()) {
            ar << std::int32_t(value);
        } else {
            std::int32_t v = 0;
            ar >> v;
            value = v;
        }
    }
    // What a snapshot's copy of a row takes.
    void copy(const ValueLine* other)
    {
        if (!other)
            return;
        CVes_TableBaseLine::operator=(*other);
        value = other->value;
    }

    int value = 0;
};

// A sheet of numbered rows, ten a page, with the undo of the editable sheets.
class ValueSheet : public SnapshotSheet<ValueSheet, ValueLine> {
public:
    static constexpr int kColShape = 1;

    ValueSheet() : ValueSheet(Bare{}) {}
    // `rows` rows numbered 1, 2, …, the first page shown, the state the
    // first one to undo to.
    explicit ValueSheet(int rows) : ValueSheet(Bare{})
    {
        for (int i = 1; i <= rows; ++i)
            appendLine(std::make_unique<ValueLine>(i));
        setPageTo(1, 1);
        resetUndo();
    }

    QList<int> values() const
    {
        QList<int> all;
        for (const CVes_TableBaseLine* row : lines())
            all.append(static_cast<const ValueLine*>(row)->value);
        return all;
    }
    QList<int> locks() const
    {
        QList<int> all;
        for (CVes_TableBaseLine* row : lines())
            all.append(row->getLock());
        return all;
    }
    QList<platform::COLORREF> colours() const
    {
        QList<platform::COLORREF> all;
        for (const CVes_TableBaseLine* row : lines())
            all.append(row->getTextColor());
        return all;
    }
    // Adds `by` to the value of the row at `index` (0-based over all rows)
    // as an edit of a row found elsewhere than on the page does, with one
    // undo step.
    void addToRow(int index, int by)
    {
        auto* row = lineAt(index);
        changeRow(row, [row, by] { row->value += by; });
        AddUndo();
    }
    // Adds `by` to the rows from `first` up to `last` (excluded), with one
    // undo step.
    void addToRows(int first, int last, int by)
    {
        for (int index = first; index < last; ++index) {
            auto* row = lineAt(index);
            changeRow(row, [row, by] { row->value += by; });
        }
        AddUndo();
    }
    // The same without a change at all: the snapshots keep sharing the row.
    void refreshRow(int index)
    {
        auto* row = lineAt(index);
        changeRow(row, [row] { row->value += 0; });
        AddUndo();
    }

    // A file of the rows between two markers.
    void Serialize(platform::Archive& ar) override
    {
        CVes_TableBase::Serialize(ar);
        if (ar.IsStoring()) {
            ar << std::int32_t(7);
            storeLines(ar);
            ar << std::int32_t(9);
        }
    }

private:
    friend SnapshotSheet;
    struct Bare {};
    explicit ValueSheet(Bare) : SnapshotSheet(true) { m_rowNum = 10; }
    void takeUndoState(const ValueSheet& other) { m_texts[0] = other.m_texts[0]; }
};

// What every row of the sheet is, the look and the lock of the rows
// included, to compare a sheet after undo with the sheet before.
struct Rows {
    QList<int> values;
    QList<int> locks;
    QList<platform::COLORREF> colours;
    bool operator==(const Rows&) const = default;
};

Rows rowsOf(const ValueSheet& sheet)
{
    return Rows{sheet.values(), sheet.locks(), sheet.colours()};
}

void PrintTo(const Rows& rows, std::ostream* os)
{
    *os << "values";
    for (const int v : rows.values)
        *os << ' ' << v;
    *os << " locks";
    for (const int v : rows.locks)
        *os << ' ' << v;
    *os << " colours";
    for (const auto v : rows.colours)
        *os << ' ' << v;
}

// An edit of the sheet, with the undo step it records.
struct EditCase {
    const char* name;
    int rows;
    std::function<void(ValueSheet&)> edit;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class SnapshotUndo : public testing::TestWithParam<EditCase> {};

// Undo brings back the rows as they were before the edit, redo the rows as
// the edit left them, however often they are walked.
TEST_P(SnapshotUndo, UndoTakesTheEditBackAndRedoRepeatsIt)
{
    const EditCase& c = GetParam();
    ValueSheet sheet(c.rows);
    // An edit before, so that the edit's own state is not the first.
    sheet.AddSelect(2, 1);
    sheet.setSelLineTextColor(0x0000FF);
    const Rows before = rowsOf(sheet);
    c.edit(sheet);
    const Rows after = rowsOf(sheet);
    ASSERT_NE(after, before) << "the edit changes nothing";
    for (int walk = 0; walk < 2; ++walk) {
        ASSERT_TRUE(sheet.CanUndo());
        sheet.Undo();
        EXPECT_EQ(rowsOf(sheet), before) << "walk " << walk;
        ASSERT_TRUE(sheet.CanRedo());
        sheet.Redo();
        EXPECT_EQ(rowsOf(sheet), after) << "walk " << walk;
    }
    // Down to the sheet as it was made.
    sheet.Undo();
    sheet.Undo();
    EXPECT_EQ(sheet.values(), ValueSheet(c.rows).values());
    EXPECT_EQ(sheet.colours(), ValueSheet(c.rows).colours());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SnapshotUndo,
    testing::Values(
        EditCase{"ColourOfARowOnThePage", 30,
                 [](ValueSheet& s) {
                     s.AddSelect(5, 1);
                     s.setSelLineTextColor(0x00FF00);
                 }},
        EditCase{"ValueOfARowOffThePage", 30, [](ValueSheet& s) { s.addToRow(24, 100); }},
        EditCase{"ValueOfARowOnThePage", 30, [](ValueSheet& s) { s.addToRow(3, 100); }},
        EditCase{"EveryRowLocked", 30, [](ValueSheet& s) { s.lockAllRow(); }},
        EditCase{"RowsOfThePageDeleted", 30,
                 [](ValueSheet& s) {
                     s.AddSelect(2, 1);
                     s.AddSelect(3, 0);
                     s.DeleteRow();
                 }},
        EditCase{"ARowOffThePageUndoneAndRedone", 30,
                 [](ValueSheet& s) {
                     s.addToRow(17, 1);
                     s.Undo();
                     s.Redo();
                 }},
        EditCase{"ARowInTheSecondRunOfALongSheet", 600, [](ValueSheet& s) { s.addToRow(400, 7); }},
        EditCase{"RowsOffThePageOfALongSheetDeleted", 900,
                 [](ValueSheet& s) {
                     s.dropLines(s.lines().mid(300, 1) + s.lines().mid(555, 40));
                 }},
        EditCase{"RowsAddedInTheMiddleOfALongSheet", 900,
                 [](ValueSheet& s) {
                     TableLineList added;
                     for (int i = 0; i < 300; ++i)
                         added.append(new ValueLine(-i));
                     s.insertLinesBefore(s.lines()[400], added);
                     s.AddUndo();
                 }},
        EditCase{"EveryRowOfALongSheetLocked", 600, [](ValueSheet& s) { s.lockAllRow(); }},
        // Locked a part at a time behind the progress window: still one step.
        EditCase{"EveryRowLockedInParts", int(kRowsAtOnce) + 600,
                 [](ValueSheet& s) { s.lockAllRow(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One edit of a long sheet, undone and redone: the steps go through the
// rows of the runs the edit changed and of the page, as many on a sheet of
// about 3,000 rows as on one of 12,000, and give back the rows as they were.
struct StepCase {
    const char* name;
    std::function<void(ValueSheet&)> edit;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SnapshotStepReads : public testing::TestWithParam<StepCase> {};

qsizetype rowsThroughUndoAndRedo(int count, const StepCase& c)
{
    ValueSheet sheet(count);
    const Rows made = rowsOf(sheet);
    c.edit(sheet);
    const Rows edited = rowsOf(sheet);
    EXPECT_NE(edited, made) << "the edit changes nothing";
    qsizetype rows = 0;
    for (int walk = 0; walk < 2; ++walk) {
        sheet.Undo();
        rows = std::max(rows, sheet.rowsThroughLastStep());
        EXPECT_EQ(rowsOf(sheet), made) << count << " rows, walk " << walk;
        sheet.Redo();
        rows = std::max(rows, sheet.rowsThroughLastStep());
        EXPECT_EQ(rowsOf(sheet), edited) << count << " rows, walk " << walk;
    }
    return rows;
}

TEST_P(SnapshotStepReads, GoThroughTheRunsTheEditChanged)
{
    // Sizes whose last runs hold as many rows.
    const int runRows = int(ValueSheet::kRunRows);
    const qsizetype small = rowsThroughUndoAndRedo(12 * runRows - 72, GetParam());
    const qsizetype large = rowsThroughUndoAndRedo(48 * runRows - 72, GetParam());
    EXPECT_EQ(large, small);
    EXPECT_LE(large, 3 * ValueSheet::kRunRows);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SnapshotStepReads,
    testing::Values(
        StepCase{"ARowOfTheFirstPage",
                 [](ValueSheet& s) {
                     s.AddSelect(4, 1);
                     s.setSelLineTextColor(0x00FF00);
                 }},
        StepCase{"ARowOfTheLastPage",
                 [](ValueSheet& s) {
                     s.setPageTo(s.getPages(), 1);
                     s.AddSelect(2, 1);
                     s.setSelLineTextColor(0x00FF00);
                 }},
        StepCase{"ARowOffThePageInTheMiddle",
                 [](ValueSheet& s) { s.addToRow(int(s.lines().size() / 2), 7); }},
        StepCase{"RowsAddedInTheMiddle",
                 [](ValueSheet& s) {
                     TableLineList added;
                     for (int i = 0; i < 5; ++i)
                         added.append(new ValueLine(-i));
                     s.insertLinesBefore(s.lines()[s.lines().size() / 2], added);
                     s.AddUndo();
                 }},
        StepCase{"RowsDroppedInTheMiddle",
                 [](ValueSheet& s) { s.dropLines(s.lines().mid(s.lines().size() / 2, 3)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Values typed one after another on a page of a long sheet, the first page
// or the last: after the first, each undo step recorded goes through the
// rows of the page's runs, as many at about 3,000 rows as at 12,000.
qsizetype rowsThroughTheSecondEdit(int count, bool lastPage)
{
    ValueSheet sheet(count);
    if (lastPage)
        sheet.setPageTo(sheet.getPages(), 1);
    sheet.AddSelect(2, 1);
    sheet.setSelLineTextColor(0x00FF00);
    sheet.AddSelect(3, 1);
    sheet.setSelLineTextColor(0x0000FF);
    const qsizetype rows = sheet.rowsThroughLastStep();
    sheet.Undo();
    EXPECT_EQ(sheet.colours().count(0x0000FF), 0);
    EXPECT_EQ(sheet.colours().count(0x00FF00), 1);
    return rows;
}

TEST(SnapshotStepReads, ValuesTypedOnAPageAfterTheFirstGoThroughItsRuns)
{
    const int runRows = int(ValueSheet::kRunRows);
    for (const bool lastPage : {false, true}) {
        const qsizetype small = rowsThroughTheSecondEdit(12 * runRows - 72, lastPage);
        const qsizetype large = rowsThroughTheSecondEdit(48 * runRows - 72, lastPage);
        EXPECT_EQ(large, small) << (lastPage ? "last page" : "first page");
        EXPECT_LE(large, 3 * runRows) << (lastPage ? "last page" : "first page");
    }
}

// A long list appended to a short sheet in one step (an import), undone
// and redone twice: the rows, their objects and the steps left are as
// before each time, and neither step notes the appended rows by address to
// find the rows it keeps: as few rows on a sheet given 3,000 rows as on one
// given 12,000.
qsizetype rowsIndexedUndoingAnAppend(int appended)
{
    ValueSheet sheet(30);
    const Rows made = rowsOf(sheet);
    const TableLineList madeRows = sheet.lines().mid(10);
    TableLineList list;
    for (int i = 0; i < appended; ++i)
        list.append(new ValueLine(1000 + i));
    sheet.appendRows(list);
    const Rows appendedRows = rowsOf(sheet);
    EXPECT_EQ(appendedRows.values.size(), 30 + appended);
    const TableLineList rowsAfterAppend = sheet.lines().mid(10);
    qsizetype indexed = 0;
    for (int walk = 0; walk < 2; ++walk) {
        SCOPED_TRACE(testing::Message() << appended << " rows appended, walk " << walk);
        sheet.Undo();
        indexed = std::max(indexed, sheet.rowsIndexedLastStep());
        EXPECT_EQ(rowsOf(sheet), made);
        EXPECT_EQ(sheet.lines().mid(10), madeRows);
        EXPECT_FALSE(sheet.CanUndo());
        EXPECT_TRUE(sheet.CanRedo());
        EXPECT_TRUE(sheet.atSavedState());
        sheet.Redo();
        indexed = std::max(indexed, sheet.rowsIndexedLastStep());
        EXPECT_EQ(rowsOf(sheet), appendedRows);
        EXPECT_EQ(sheet.lines().mid(10), rowsAfterAppend);
        EXPECT_TRUE(sheet.CanUndo());
        EXPECT_FALSE(sheet.CanRedo());
        EXPECT_FALSE(sheet.atSavedState());
    }
    return indexed;
}

TEST(SnapshotStepReads, AnAppendUndoneNotesTheRowsItKeepsNotThoseItDrops)
{
    const qsizetype small = rowsIndexedUndoingAnAppend(3000);
    const qsizetype large = rowsIndexedUndoingAnAppend(12000);
    EXPECT_EQ(large, small);
    EXPECT_LE(large, 30);
}

// A row changed off the page in two steps comes back one step at a time.
TEST(SnapshotUndoSteps, EachStepOfARowOffThePageIsUndoneOnItsOwn)
{
    ValueSheet sheet(30);
    sheet.addToRow(20, 1);
    sheet.addToRow(20, 10);
    sheet.addToRow(21, 100);
    EXPECT_EQ(sheet.values().mid(20, 2), (QList<int>{32, 122}));
    sheet.Undo();
    EXPECT_EQ(sheet.values().mid(20, 2), (QList<int>{32, 22}));
    sheet.Undo();
    EXPECT_EQ(sheet.values().mid(20, 2), (QList<int>{22, 22}));
    sheet.Undo();
    EXPECT_EQ(sheet.values().mid(20, 2), (QList<int>{21, 22}));
    EXPECT_FALSE(sheet.CanUndo());
}

// Undo costs what changed: the rows off the current page that no step
// touched are still the sheet's own row objects afterwards; only the
// changed row and the page's rows (which every state copies) are copies.
TEST(SnapshotUndoSharing, UndoKeepsTheRowsItDidNotChange)
{
    ValueSheet sheet(40);
    const TableLineList before = sheet.lines();
    sheet.addToRow(25, 5);
    sheet.refreshRow(30);
    sheet.Undo();
    sheet.Undo();
    ASSERT_EQ(sheet.values(), ValueSheet(40).values());
    for (int i = sheet.rowsPerPage(); i < 40; ++i) {
        if (i == 25)
            continue;
        EXPECT_EQ(sheet.lines()[i], before[i]) << "row " << i << " was copied";
    }
}

// Taking a state of a long sheet shares the runs of rows that did not
// change with the state before; the run of the changed row is a new one.
TEST(SnapshotUndoSharing, AStateTakesOverTheRunsOfUntouchedRows)
{
    const int runRows = int(ValueSheet::kRunRows);
    ValueSheet sheet(3 * runRows);
    const auto runsOf = [&sheet] {
        std::vector<const void*> runs;
        for (const auto& run : sheet.m_history.newest()->runs)
            runs.push_back(run.get());
        return runs;
    };
    const std::vector<const void*> first = runsOf();
    ASSERT_EQ(first.size(), 3u);
    sheet.addToRow(runRows + 3, 1);
    const std::vector<const void*> second = runsOf();
    EXPECT_NE(second[0], first[0]) << "the run of the page is taken anew";
    EXPECT_NE(second[1], first[1]) << "the changed row's run";
    EXPECT_EQ(second[2], first[2]) << "an untouched run";
    // A step that changes no row off the page keeps every run beyond it.
    sheet.AddSelect(1, 1);
    sheet.setSelLineTextColor(0x00FF00);
    const std::vector<const void*> third = runsOf();
    EXPECT_EQ(third[1], second[1]);
    EXPECT_EQ(third[2], second[2]);
}

// Rows that come or go before the untouched rows of a long sheet leave
// them where the states hold them: the state after shares every run beyond
// the change with the state before, undo and redo give back only the rows
// the change took or added, and the rows no step changed are the sheet's
// own objects throughout.
TEST(SnapshotUndoSharing, RowsThatComeOrGoShiftNoRunsOfRowsAfterThem)
{
    const int runRows = int(ValueSheet::kRunRows);
    const int count = 8 * runRows;
    const auto runsOf = [](const ValueSheet& sheet) {
        std::vector<const void*> runs;
        for (const auto& run : sheet.m_history.newest()->runs)
            runs.push_back(run.get());
        return runs;
    };
    const auto sharedRuns = [](const std::vector<const void*>& a, const std::vector<const void*>& b) {
        int shared = 0;
        for (const void* run : a)
            shared += std::find(b.begin(), b.end(), run) != b.end() ? 1 : 0;
        return shared;
    };
    ValueSheet sheet(count);
    const QList<int> made = sheet.values();
    const TableLineList rows = sheet.lines();
    const std::vector<const void*> first = runsOf(sheet);

    // One row deleted in the third run.
    sheet.dropLines(sheet.lines().mid(2 * runRows + 7, 1));
    const std::vector<const void*> deleted = runsOf(sheet);
    EXPECT_EQ(sharedRuns(deleted, first), int(first.size()) - 2)
        << "all but the page's run and the deleted row's";

    // A hundred rows added in the fifth.
    TableLineList added;
    for (int i = 0; i < 100; ++i)
        added.append(new ValueLine(-i));
    sheet.insertLinesBefore(sheet.lines()[4 * runRows + 3], added);
    sheet.AddUndo();
    const std::vector<const void*> grown = runsOf(sheet);
    EXPECT_GE(sharedRuns(grown, deleted), int(deleted.size()) - 2);

    QList<int> expected = made;
    expected.removeAt(2 * runRows + 7);
    const QList<int> afterDelete = expected;
    for (int i = 0; i < 100; ++i)
        expected.insert(4 * runRows + 3 + i, -i);
    EXPECT_EQ(sheet.values(), expected);

    for (int round = 0; round < 2; ++round) {
        sheet.Undo();
        EXPECT_EQ(sheet.values(), afterDelete) << "round " << round;
        sheet.Undo();
        EXPECT_EQ(sheet.values(), made) << "round " << round;
        EXPECT_TRUE(sheet.atSavedState());
        for (int i = sheet.rowsPerPage(); i < count; ++i)
            ASSERT_EQ(sheet.lines()[i], rows[i]) << "row " << i << " was copied, round " << round;
        sheet.Redo();
        sheet.Redo();
        EXPECT_EQ(sheet.values(), expected) << "round " << round;
    }
}

// A command of several steps undoes as one on a real sheet; the steps
// before it stay steps of their own.
TEST(SnapshotUndoSteps, ACommandOfSeveralStepsIsUndoneAsOne)
{
    ValueSheet sheet(30);
    sheet.addToRow(20, 1);
    sheet.asOneUndoStep([&sheet] {
        sheet.addToRow(21, 1);
        sheet.lockAllRow();
        sheet.addToRow(22, 1);
    });
    sheet.Undo();
    EXPECT_EQ(sheet.values().mid(20, 3), (QList<int>{22, 22, 23}));
    EXPECT_EQ(sheet.locks(), QList<int>(30, 0));
    sheet.Undo();
    EXPECT_EQ(sheet.values(), ValueSheet(30).values());
    EXPECT_FALSE(sheet.CanUndo());
    sheet.Redo();
    sheet.Redo();
    EXPECT_EQ(sheet.values().mid(20, 3), (QList<int>{22, 23, 24}));
    EXPECT_EQ(sheet.locks(), QList<int>(30, 1));
    EXPECT_FALSE(sheet.CanRedo());
}

// Undo and redo hand the rows a step changed back and forth between the
// sheet and the states: walking the history again copies nothing, the
// rows shown after each undo are the same objects every time.
TEST(SnapshotUndoSharing, UndoAndRedoHandTheChangedRowsBackAndForth)
{
    ValueSheet sheet(60);
    sheet.addToRows(20, 50, 1000);
    const auto rowsFrom = [&sheet](int first, int last) {
        return sheet.lines().mid(first, last - first);
    };
    sheet.Undo();
    const TableLineList undone = rowsFrom(10, 60);
    EXPECT_EQ(sheet.values(), ValueSheet(60).values());
    sheet.Redo();
    const TableLineList redone = rowsFrom(10, 60);
    EXPECT_EQ(sheet.values().mid(20, 30).first(), 1021);
    for (int round = 0; round < 2; ++round) {
        sheet.Undo();
        EXPECT_EQ(rowsFrom(10, 60), undone) << "round " << round;
        EXPECT_EQ(sheet.values(), ValueSheet(60).values());
        sheet.Redo();
        EXPECT_EQ(rowsFrom(10, 60), redone) << "round " << round;
        EXPECT_EQ(sheet.values().mid(20, 30).last(), 1050);
    }
}

// A copy of a row the caller made already (a worker's copy, its change
// taken back) is what the states keep of the row: undo shows those very
// objects, nothing else is copied, and a row no state shares leaves the copy
// with the caller. A copy that is not the row as it was is reported, and
// the states keep the row as it was all the same.
TEST(SnapshotUndoSharing, ACopyAtHandIsKeptInPlaceOfAnother)
{
    ValueSheet sheet(60);
    const ValueSheet fresh(60);
    TableLineList handed;
    const auto change = [&](int index, int by, int copyOff) {
        CVes_TableBaseLine* row = sheet.lines()[index];
        std::unique_ptr<CVes_TableBaseLine> asItWas = sheet.copyOfRow(*row);
        static_cast<ValueLine&>(*asItWas).value += copyOff;
        CVes_TableBaseLine* copy = asItWas.get();
        CVes_TableBase::beforeRowChange(row, asItWas);
        static_cast<ValueLine*>(row)->value += by;
        if (asItWas)
            return false;
        handed.append(copy);
        return true;
    };
    // The first page is shown: its rows are shared by no state.
    EXPECT_FALSE(change(3, 100, 0));
    for (int index = 20; index < 50; ++index)
        EXPECT_TRUE(change(index, 1000, 0)) << index;
    sheet.AddUndo();
    QList<int> changed = fresh.values();
    changed[3] += 100;
    for (int index = 20; index < 50; ++index)
        changed[index] += 1000;
    EXPECT_EQ(sheet.values(), changed);

    sheet.Undo();
    EXPECT_EQ(sheet.values(), fresh.values());
    EXPECT_EQ(sheet.lines().mid(20, 30), handed);
    EXPECT_TRUE(sheet.atSavedState());
    EXPECT_EQ(sheet.isModified(), 0);
    sheet.Redo();
    EXPECT_EQ(sheet.values(), changed);
    sheet.Undo();
    EXPECT_EQ(sheet.values(), fresh.values());

    // A copy that differs from its row.
    handed.clear();
    bool taken = true;
    EXPECT_NONFATAL_FAILURE(taken = change(30, 7, 55), "undo snapshots:");
    EXPECT_FALSE(taken);
    sheet.AddUndo();
    sheet.Undo();
    EXPECT_EQ(sheet.values(), fresh.values());
}

// A change of every row whose undo step is taken a part at a time, as the
// window takes it beside its events: undo and redo as for a step taken at
// once. A sheet that changed between the parts and the step is taken anew
// (a row added), or, changed behind the parts' back, reported.
TEST(SnapshotUndoSteps, AStepTakenInPartsIsUndoneAsOneTakenAtOnce)
{
    const ValueSheet fresh(2000);
    const auto changeAll = [](ValueSheet& sheet) {
        for (int index = 0; index < 2000; ++index) {
            auto* row = sheet.lineAt(index);
            sheet.changeRow(row, [row] { row->value += 1000; });
        }
    };
    const auto takeInParts = [](ValueSheet& sheet) {
        int parts = 1;
        while (!sheet.takeUndoStepSome(std::chrono::nanoseconds(0)))
            ++parts;
        return parts;
    };
    QList<int> changed = fresh.values();
    for (int& value : changed)
        value += 1000;

    ValueSheet sheet(2000);
    changeAll(sheet);
    EXPECT_GT(takeInParts(sheet), 4);
    sheet.AddUndo();
    EXPECT_EQ(sheet.values(), changed);
    sheet.Undo();
    EXPECT_EQ(sheet.values(), fresh.values());
    EXPECT_TRUE(sheet.atSavedState());
    sheet.Redo();
    EXPECT_EQ(sheet.values(), changed);
    sheet.Undo();
    EXPECT_EQ(sheet.values(), fresh.values());

    ValueSheet grown(2000);
    changeAll(grown);
    takeInParts(grown);
    grown.appendLine(std::make_unique<ValueLine>(5));
    grown.AddUndo();
    grown.Undo();
    EXPECT_EQ(grown.values(), fresh.values());
    grown.Redo();
    EXPECT_EQ(grown.values(), changed + QList<int>{5});

    ValueSheet behindTheBack(2000);
    takeInParts(behindTheBack);
    auto* row = behindTheBack.lineAt(700);
    behindTheBack.changeRow(row, [row] { row->value = -1; });
    EXPECT_NONFATAL_FAILURE(behindTheBack.AddUndo(), "undo snapshots:");
}

// A step taken after undo drops the undone states; the copies of rows only
// they held (here the 600 rows as a whole-sheet edit left them) are freed
// on the disposal thread, and the sheet and the states kept stay whole.
TEST(SnapshotUndoSharing, CopiesOnlyADroppedStateHeldAreFreedAwayFromTheWindow)
{
    ValueSheet sheet(600);
    sheet.addToRows(0, 600, 1000);
    sheet.Undo();
    platform::waitForDisposals();
    const int before = ValueLine::freedElsewhere;
    sheet.addToRow(15, 1);
    platform::waitForDisposals();
    EXPECT_GE(ValueLine::freedElsewhere - before, 590);
    EXPECT_FALSE(sheet.CanRedo());
    QList<int> expected = ValueSheet(600).values();
    expected[15] += 1;
    EXPECT_EQ(sheet.values(), expected);
    sheet.Undo();
    EXPECT_EQ(sheet.values(), ValueSheet(600).values());
}

// The state a file holds is marked in the history: after a read or save,
// at the state whose mark was taken when a file was written (even after
// further steps), and at no state when the rows shown were not all in the
// newest state as the file was written.
TEST(SnapshotSavedState, TheStateWrittenIsMarkedWhereverUndoAndRedoTakeIt)
{
    ValueSheet sheet(40);
    EXPECT_TRUE(sheet.atSavedState());
    sheet.addToRow(25, 1);
    EXPECT_FALSE(sheet.atSavedState());
    const std::uint64_t written = sheet.savedMarkNow();
    ASSERT_NE(written, 0u);
    sheet.addToRow(26, 1);
    sheet.markSavedAt(written);
    EXPECT_FALSE(sheet.atSavedState());
    sheet.Undo();
    EXPECT_TRUE(sheet.atSavedState());
    sheet.Undo();
    EXPECT_FALSE(sheet.atSavedState());
    sheet.Redo();
    EXPECT_TRUE(sheet.atSavedState());
}

// Undo and redo leave the sheet unchanged exactly where they bring it back
// to the state last saved or read, changed everywhere else: a walk of steps
// from a read sheet, each with the changed flag it leaves.
TEST(SnapshotSavedState, UndoBackToTheStateSavedLeavesTheSheetUnchanged)
{
    ValueSheet sheet(30);
    const auto colour = [&sheet](int row, platform::COLORREF c) {
        sheet.clearSelect();
        sheet.AddSelect(row, 1);
        sheet.setSelLineTextColor(c);
    };
    struct Step {
        const char* name;
        std::function<void()> take;
        int modified;
    };
    const Step walk[] = {
        {"as read", [] {}, 0},
        {"an edit", [&] { colour(2, 0x0000FF); }, 1},
        {"undone to the state read", [&] { sheet.Undo(); }, 0},
        {"redone", [&] { sheet.Redo(); }, 1},
        {"undone again", [&] { sheet.Undo(); }, 0},
        {"redone again", [&] { sheet.Redo(); }, 1},
        {"auto-saved", [&] { sheet.setAutoSaved(); }, 0},
        {"an edit after it", [&] { colour(3, 0x00FF00); }, 1},
        {"undone to the state auto-saved", [&] { sheet.Undo(); }, 0},
        {"undone past it to the state read", [&] { sheet.Undo(); }, 1},
        {"redone to the state auto-saved", [&] { sheet.Redo(); }, 0},
        {"saved", [&] { sheet.setSaved(); }, 0},
        {"an edit after the save", [&] { colour(4, 0xFF0000); }, 1},
        {"undone to the state saved", [&] { sheet.Undo(); }, 0},
    };
    for (const Step& step : walk) {
        step.take();
        EXPECT_EQ(sheet.isModified(), step.modified) << step.name;
        EXPECT_EQ(sheet.atSavedState(), step.modified == 0) << step.name;
    }
}

TEST(SnapshotSavedState, RowsChangedWithoutAStepMarkNoState)
{
    ValueSheet sheet(40);
    sheet.addToRow(25, 1);
    // A row of the page changed and no step recorded: the newest state
    // does not hold what a file written now holds.
    static_cast<ValueLine*>(sheet.getLine(2))->value = 99;
    EXPECT_EQ(sheet.savedMarkNow(), 0u);
    sheet.setAutoSaved();
    EXPECT_FALSE(sheet.atSavedState());
    sheet.Undo();
    EXPECT_FALSE(sheet.atSavedState());
    // The same edit with its step is held.
    sheet.AddUndo();
    EXPECT_NE(sheet.savedMarkNow(), 0u);
    sheet.setAutoSaved();
    EXPECT_TRUE(sheet.atSavedState());
}

// The file as it was when a save took it is what the parts written later
// make, whatever the sheet did meanwhile: rows changed off the page and on
// it, rows dropped, rows added.
TEST(SnapshotStoredRows, ThePartsMakeTheFileAsItWasWhenTaken)
{
    ValueSheet sheet(700);
    sheet.addToRow(300, 5);
    platform::Archive then;
    sheet.Serialize(then);
    const std::unique_ptr<StoredRows> stored = sheet.storedNow();

    sheet.addToRows(100, 600, 1000);
    static_cast<ValueLine*>(sheet.getLine(2))->value = 99;
    sheet.AddUndo();
    sheet.dropLines(sheet.lines().mid(400, 50));
    sheet.appendLine(std::make_unique<ValueLine>(12345));
    sheet.AddUndo();

    int parts = 1;
    while (!stored->storeSome(std::chrono::nanoseconds(0)))
        ++parts;
    EXPECT_GT(parts, 10) << "written a part at a time";
    EXPECT_EQ(stored->bytes(), then.data());
}

// Once every row is written the parts hold none of the sheet's rows: the
// bytes may be put together, and the parts freed, on another thread, where
// no row of the sheet or of its states is freed.
TEST(SnapshotStoredRows, TheWrittenPartsHoldNoRowsAndGoOnAnyThread)
{
    ValueSheet sheet(700);
    platform::Archive then;
    sheet.Serialize(then);
    std::unique_ptr<StoredRows> stored = sheet.storedNow();
    // Every row changed, and the states before dropped: the rows as they
    // were are held by the parts alone.
    sheet.addToRows(0, 700, 1000);
    sheet.setSaved();
    platform::waitForDisposals();
    const int before = ValueLine::freedElsewhere;
    while (!stored->storeSome(std::chrono::nanoseconds(0))) {
    }
    QByteArray bytes;
    std::thread([&] {
        bytes = stored->bytes();
        stored.reset();
    }).join();
    EXPECT_EQ(bytes, then.data());
    EXPECT_EQ(ValueLine::freedElsewhere, before);
}

// A save the user asked for leaves the state it wrote as the only undo
// step: kept as it is when it is still the newest state (its runs of rows
// are not taken anew), taken anew when the mark is of another state or of
// none. Either way an edit after the save is undone back to what was saved,
// and the sheet is unchanged there.
struct SavedMarkCase {
    const char* name;
    // Edits the sheet and answers the mark taken as its file was written.
    std::function<std::uint64_t(ValueSheet&)> write;
    bool keepsTheNewestState;
};

void PrintTo(const SavedMarkCase& c, std::ostream* os) { *os << c.name; }

class SnapshotSavedMark : public testing::TestWithParam<SavedMarkCase> {};

TEST_P(SnapshotSavedMark, TheStateSavedIsTheOnlyStepAndAnEditIsUndoneBackToIt)
{
    const SavedMarkCase& c = GetParam();
    ValueSheet sheet(3 * int(ValueSheet::kRunRows));
    const auto runsOf = [&sheet] {
        std::vector<const void*> runs;
        for (const auto& run : sheet.m_history.newest()->runs)
            runs.push_back(run.get());
        return runs;
    };
    const std::uint64_t mark = c.write(sheet);
    const QList<int> saved = sheet.values();
    const std::vector<const void*> runsBefore = runsOf();
    sheet.setSaved(mark);
    EXPECT_EQ(runsOf() == runsBefore, c.keepsTheNewestState);
    EXPECT_EQ(sheet.isModified(), 0);
    EXPECT_TRUE(sheet.atSavedState());
    EXPECT_EQ(sheet.CanUndo(), 0);
    EXPECT_EQ(sheet.CanRedo(), 0);

    sheet.addToRow(600, 7);
    sheet.AddSelect(2, 1);
    sheet.setSelLineTextColor(0x00FF00);
    EXPECT_FALSE(sheet.atSavedState());
    sheet.Undo();
    sheet.Undo();
    EXPECT_EQ(sheet.values(), saved);
    EXPECT_TRUE(sheet.atSavedState());
    EXPECT_EQ(sheet.CanUndo(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, SnapshotSavedMark,
    testing::Values(
        SavedMarkCase{"TheNewestState",
                      [](ValueSheet& sheet) {
                          sheet.addToRow(300, 5);
                          sheet.addToRow(3, 5);
                          sheet.addToRow(301, 5);
                          sheet.Undo();
                          return sheet.savedMarkNow();
                      },
                      true},
        SavedMarkCase{"AStateSinceDropped",
                      [](ValueSheet& sheet) {
                          sheet.addToRow(300, 5);
                          const std::uint64_t mark = sheet.savedMarkNow();
                          sheet.addToRow(500, 5);
                          return mark;
                      },
                      false},
        SavedMarkCase{"RowsChangedWithoutAStep",
                      [](ValueSheet& sheet) {
                          sheet.addToRow(300, 5);
                          static_cast<ValueLine*>(sheet.getLine(2))->value = 99;
                          return sheet.savedMarkNow();
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows a save takes are written as a file of the sheet holds them: the
// empty rows at the end left out, across the runs of rows the snapshots
// share and at their ends.
struct StoredCase {
    int rows;
    int emptyAtEnd;
};

class SnapshotStoredRowsOf : public testing::TestWithParam<StoredCase> {};

TEST_P(SnapshotStoredRowsOf, ThePartsMakeTheFileTheSheetWrites)
{
    ValueSheet sheet(GetParam().rows);
    for (int i = 0; i < GetParam().emptyAtEnd; ++i) {
        auto empty = std::make_unique<ValueLine>(0);
        empty->setNull(1);
        sheet.appendLine(std::move(empty));
    }
    sheet.AddUndo();
    platform::Archive whole;
    sheet.Serialize(whole);
    const std::unique_ptr<StoredRows> stored = sheet.storedNow();
    while (!stored->storeSome(std::chrono::nanoseconds(0))) {
    }
    EXPECT_EQ(stored->bytes(), whole.data());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SnapshotStoredRowsOf,
                         testing::Values(StoredCase{0, 0}, StoredCase{0, 3}, StoredCase{1, 0},
                                         StoredCase{256, 0}, StoredCase{256, 1}, StoredCase{257, 0},
                                         StoredCase{700, 300}),
                         [](const auto& info) {
                             return std::to_string(info.param.rows) + "RowsAnd"
                                    + std::to_string(info.param.emptyAtEnd) + "EmptyAtTheEnd";
                         });

// A sheet made anew records its state as the only undo step a part at a
// time: undo has nothing to go back to, an edit after is undone to it, and
// the state is not the one a file holds. Changed between the parts, the
// state is taken anew.
TEST(SnapshotUndoSteps, AStateResetInPartsIsTheOnlyStep)
{
    ValueSheet sheet(2000);
    sheet.addToRow(1500, 3);
    const QList<int> made = sheet.values();
    int parts = 1;
    while (!sheet.resetUndoSome(std::chrono::nanoseconds(0)))
        ++parts;
    EXPECT_GT(parts, 4);
    EXPECT_EQ(sheet.CanUndo(), 0);
    EXPECT_FALSE(sheet.atSavedState());
    sheet.addToRow(1800, 1);
    sheet.Undo();
    EXPECT_EQ(sheet.values(), made);
    EXPECT_EQ(sheet.CanUndo(), 0);

    ValueSheet grown(2000);
    EXPECT_FALSE(grown.resetUndoSome(std::chrono::nanoseconds(0)));
    grown.appendLine(std::make_unique<ValueLine>(5));
    while (!grown.resetUndoSome(std::chrono::nanoseconds(0))) {
    }
    const QList<int> withIt = grown.values();
    grown.addToRow(10, 1);
    grown.Undo();
    EXPECT_EQ(grown.values(), withIt);
}

} // namespace
