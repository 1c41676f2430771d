// The mark of a dimension being edited stays only on the bar of the current
// shape cell, however marks came onto other rows (a copy of a marked row, a
// dimension found, an undo), and keeping it so reads the rows that changed
// and the rows of the page shown, not every row of a long sheet.

#include "tables/framework/snapshotsheet.h"

#include "core/geometry/text.h"
#include "core/model/barcore.h"
#include "platform/archive.h"

#include "tables/framework/sharedrows.h"

#include <gtest/gtest.h>

#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// A row with a bar of one dimension, L; it counts how often its bar is asked
// for.
class MarkLine : public CVes_TableBaseLine {
public:
    MarkLine()
    {
        VariableArray vars;
        auto length = std::make_unique<CVes_Variable>();
        length->m_text = QStringLiteral("L");
        length->m_type = CVes_Variable::kGiven;
        vars.push_back(std::move(length));
        bar.setVarArray(&vars);
    }
    int isSteelLine() override { return 1; }
    CVes_BarCore* getSteel() override
    {
        ++barReads;
        return &bar;
    }
    void Serialize(platform::Archive& ar) override
    {
        if (ar.IsStoring()) {
            ar << double(length());
            return;
        }
        double value = 0;
        ar >> value;
        dimension().m_value = value;
    }
    // What a copy of the row takes, the marks of its dimension included.
    void copy(const MarkLine* other)
    {
        CVes_TableBaseLine::operator=(*other);
        bar.setVarArray(&other->bar.getVarArray());
    }
    CVes_Variable& dimension() const { return *bar.getVarArray().front(); }
    double length() const { return dimension().m_value; }
    bool marked() const { return (dimension().m_status & CVes_ReferenceBase::kEditing) != 0; }
    void mark() { dimension().setStatus(CVes_ReferenceBase::kEditing); }

    static inline long barReads = 0;
    CVes_BarCore bar;
};

// A sheet of such rows, ten a page, with the undo of the editable sheets;
// column 1 shows the bars' shapes.
class MarkSheet : public SnapshotSheet<MarkSheet, MarkLine> {
public:
    static constexpr int kColShape = 1;

    explicit MarkSheet(int rows) : MarkSheet(Bare{})
    {
        for (int i = 0; i < rows; ++i)
            appendLine(std::make_unique<MarkLine>());
        setPageTo(1, 1);
        resetUndo();
    }
    MarkLine* row(qsizetype index) const { return static_cast<MarkLine*>(lines()[index]); }
    // The current cell: the shape cell of row `n` of page `page`, its
    // dimension marked as the next keys' (Enter on the cell does it).
    void editShapeOf(int page, int n)
    {
        setPageTo(page, 1);
        AddSelect(n, 1);
        setCurRow(n);
        setCurCol(kColShape);
        static_cast<MarkLine*>(getLine(n))->mark();
    }
    // A dimension typed into the current row, with its undo step.
    void typeLength(double value)
    {
        static_cast<MarkLine*>(getLine(getCurRow()))->dimension().m_value = value;
        markEdited();
        AddUndo();
    }
    // The rows (0-based over all rows) whose dimension is marked.
    QList<qsizetype> markedRows() const
    {
        QList<qsizetype> marked;
        for (qsizetype i = 0; i < lines().size(); ++i) {
            if (row(i)->marked())
                marked.append(i);
        }
        return marked;
    }
    qsizetype indexOfCurrent() const { return lines().indexOf(pageLines()[getCurRow() - 1]); }

    void Serialize(platform::Archive& ar) override
    {
        CVes_TableBase::Serialize(ar);
        if (ar.IsStoring()) {
            storeLines(ar);
            return;
        }
        std::vector<std::unique_ptr<MarkLine>> rows = readLines(ar, sizeof(double));
        adoptLines(rows);
        resetUndo();
    }
    std::unique_ptr<CVes_TableBase> createEmpty() const override
    {
        return std::unique_ptr<MarkSheet>(new MarkSheet(Bare{}));
    }
    // The sheet reads what `written` stores, as a document opens a file: a
    // sheet of its own reads it (`beforeTaken` then sees it) and clears its
    // marks, and this sheet takes it over.
    void readFrom(MarkSheet& written, const std::function<void(MarkSheet&)>& beforeTaken = {})
    {
        platform::Archive out;
        written.Serialize(out);
        std::unique_ptr<CVes_TableBase> fresh = createEmpty();
        platform::Archive in(out.data());
        fresh->Serialize(in);
        if (beforeTaken)
            beforeTaken(static_cast<MarkSheet&>(*fresh));
        fresh->clearEveryEditMark();
        takeOver(*fresh);
        setPageTo(1, 1);
    }

private:
    friend SnapshotSheet;
    struct Bare {};
    explicit MarkSheet(Bare) : SnapshotSheet(true) { m_rowNum = 10; }
    void takeUndoState(const MarkSheet&) {}
};

std::unique_ptr<MarkLine> copyOf(const MarkLine& row)
{
    auto copy = std::make_unique<MarkLine>();
    copy->copy(&row);
    return copy;
}

struct MarkCase {
    const char* name;
    // Brings a mark onto rows other than the current one; the current cell
    // is then the shape cell of row 2 of page 30.
    std::function<void(MarkSheet&)> bring;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class EditMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(EditMarks, StayOnlyOnTheCurrentShapeCell)
{
    MarkSheet sheet(600);
    sheet.editShapeOf(30, 2);
    GetParam().bring(sheet);
    sheet.editShapeOf(30, 2);
    sheet.keepEditMarkOnCurrentCell();
    EXPECT_EQ(sheet.markedRows(), QList<qsizetype>{sheet.indexOfCurrent()});
    // Off the shape cell nothing stays marked.
    sheet.setCurCol(0);
    sheet.keepEditMarkOnCurrentCell();
    EXPECT_EQ(sheet.markedRows(), QList<qsizetype>{});
}

// Kept a part at a time (parts of no time: a step each), as after a step
// that gave back or changed thousands of rows: the same marks.
TEST_P(EditMarks, StayOnlyOnTheCurrentShapeCellKeptInParts)
{
    MarkSheet sheet(600);
    sheet.editShapeOf(30, 2);
    GetParam().bring(sheet);
    sheet.editShapeOf(30, 2);
    const auto keepInParts = [&] {
        int parts = 1;
        while (!sheet.keepEditMarkSome(std::chrono::nanoseconds(0)))
            ++parts;
        return parts;
    };
    EXPECT_GT(keepInParts(), 1);
    EXPECT_EQ(sheet.markedRows(), QList<qsizetype>{sheet.indexOfCurrent()});
    sheet.setCurCol(0);
    keepInParts();
    EXPECT_EQ(sheet.markedRows(), QList<qsizetype>{});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditMarks,
    testing::Values(
        MarkCase{"ACopyOfTheMarkedRowPutFarAway",
                 [](MarkSheet& s) {
                     TableLineList copy{copyOf(*s.row(s.indexOfCurrent())).release()};
                     s.insertLinesBefore(s.lines()[500], copy);
                     s.AddUndo();
                 }},
        MarkCase{"ACopyOfTheMarkedRowInPlaceOfAnother",
                 [](MarkSheet& s) {
                     s.putRowInPlace(450, copyOf(*s.row(s.indexOfCurrent())));
                     s.AddUndo();
                 }},
        MarkCase{"ADimensionFoundFarAway",
                 [](MarkSheet& s) {
                     s.row(420)->mark();
                     s.noteEditMark(s.lines()[420]);
                 }},
        MarkCase{"TheCurrentCellMovedToAnotherPage",
                 [](MarkSheet& s) {
                     s.editShapeOf(3, 4);
                     s.typeLength(1200);
                 }},
        MarkCase{"UndoToAStateMarkedOnAnotherPage",
                 [](MarkSheet& s) {
                     s.editShapeOf(3, 4);
                     s.typeLength(1200);
                     s.editShapeOf(30, 2);
                     s.typeLength(900);
                     s.Undo();
                     s.Undo();
                     s.Redo();
                 }},
        MarkCase{"ListReadAnewWhoseRowsCameMarked",
                 [](MarkSheet& s) {
                     // A far row marked before, and rows read with marks on
                     // them, as copies of a marked shape carry.
                     s.row(420)->mark();
                     s.noteEditMark(s.lines()[420]);
                     MarkSheet written(600);
                     s.readFrom(written, [](MarkSheet& read) {
                         for (qsizetype i : {0, 291, 420, 599})
                             read.row(i)->mark();
                     });
                 }},
        MarkCase{"SavedWithAFarMarkThenEditedElsewhere",
                 [](MarkSheet& s) {
                     s.row(420)->mark();
                     s.noteEditMark(s.lines()[420]);
                     s.setSaved();
                     s.editShapeOf(3, 4);
                     s.typeLength(1200);
                 }},
        MarkCase{"EveryRowReplacedByAnUnmarkedCopy",
                 [](MarkSheet& s) {
                     // As replace all puts its copies in, their marks
                     // cleared, the row of the current cell's kept.
                     s.row(420)->mark();
                     s.noteEditMark(s.lines()[420]);
                     const qsizetype current = s.indexOfCurrent();
                     for (qsizetype i = 0; i < s.lines().size(); ++i) {
                         std::unique_ptr<MarkLine> copy = copyOf(*s.row(i));
                         if (i != current)
                             copy->bar.clearVarStatus();
                         s.putRowInPlace(i, std::move(copy));
                     }
                     s.AddUndo();
                     s.Undo();
                     s.Redo();
                 }},
        MarkCase{"RowsMovedUnderTheMark",
                 [](MarkSheet& s) {
                     for (int i = 0; i < 5; ++i)
                         s.insertLinesBefore(s.lines()[0], TableLineList{new MarkLine});
                     s.AddUndo();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Marked rows that came, more than a part looks at, and the sheet changed
// between two parts of keeping the mark (rows put in before them, a marked
// one among them; or rows taken out): no row but the current one stays
// marked.
struct BetweenParts {
    const char* name;
    std::function<void(MarkSheet&)> change;
};

void PrintTo(const BetweenParts& c, std::ostream* os) { *os << c.name; }

class EditMarksInParts : public testing::TestWithParam<BetweenParts> {};

TEST_P(EditMarksInParts, RowsThatChangeBetweenTwoPartsAreLookedAtToo)
{
    MarkSheet sheet(600);
    sheet.editShapeOf(3, 2);
    const CVes_TableBaseLine* current = sheet.pageLines()[1];
    TableLineList came;
    for (int i = 0; i < 5000; ++i) {
        auto row = std::make_unique<MarkLine>();
        row->mark();
        came.append(row.release());
    }
    sheet.insertLinesBefore(sheet.lines()[500], came);
    ASSERT_FALSE(sheet.keepEditMarkSome(std::chrono::nanoseconds(0)));
    ASSERT_FALSE(sheet.keepEditMarkSome(std::chrono::nanoseconds(0)));
    GetParam().change(sheet);
    while (!sheet.keepEditMarkSome(std::chrono::nanoseconds(0))) {
    }
    EXPECT_EQ(sheet.markedRows(), QList<qsizetype>{sheet.lines().indexOf(current)});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EditMarksInParts,
    testing::Values(BetweenParts{"RowsPutInBefore",
                                 [](MarkSheet& s) {
                                     auto marked = std::make_unique<MarkLine>();
                                     marked->mark();
                                     s.insertLinesBefore(s.lines()[100],
                                                         TableLineList{marked.release(),
                                                                       new MarkLine, new MarkLine});
                                 }},
                    BetweenParts{"RowsTakenOut",
                                 [](MarkSheet& s) {
                                     s.removeUnlockedLines(s.lines().mid(100, 3));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// An edit on page 30 and its undo and redo, on a sheet of 600 rows and on
// one of 6,000: the marks are kept reading as many rows' bars, a few
// pages' at most.
// What is read while the sheet's own checks of its bookkeeping (which read
// every row) are paused.
struct ChecksPaused {
    ChecksPaused() { SharedRow::pauseChecking(true); }
    ~ChecksPaused() { SharedRow::pauseChecking(false); }
};

long barsReadByEdits(int rows)
{
    MarkSheet sheet(rows);
    sheet.editShapeOf(30, 2);
    sheet.typeLength(800);
    const ChecksPaused paused;
    MarkLine::barReads = 0;
    sheet.typeLength(1000);
    sheet.Undo();
    sheet.Redo();
    return MarkLine::barReads;
}

// A mark found far away, cleared by the next edit, never shows again:
// not after more edits, nor after undoing every step and redoing them.
TEST(EditMarksHistory, AMarkClearedLongAgoStaysGone)
{
    MarkSheet sheet(600);
    sheet.row(420)->mark();
    sheet.noteEditMark(sheet.lines()[420]);
    sheet.editShapeOf(30, 2);
    sheet.typeLength(700);
    const qsizetype current = sheet.indexOfCurrent();
    ASSERT_EQ(sheet.markedRows(), QList<qsizetype>{current});
    // A state given back keeps the mark its current row had when it was
    // recorded, or none: no other row is marked.
    const auto othersMarked = [&] {
        QList<qsizetype> marked = sheet.markedRows();
        marked.removeAll(current);
        return marked;
    };
    for (int i = 0; i < 5; ++i)
        sheet.typeLength(800 + i);
    int undone = 0;
    while (sheet.CanUndo()) {
        sheet.Undo();
        ++undone;
        EXPECT_EQ(othersMarked(), QList<qsizetype>{}) << "after undo " << undone;
    }
    EXPECT_EQ(undone, 6);
    EXPECT_DOUBLE_EQ(sheet.row(current)->length(), 0);
    while (sheet.CanRedo()) {
        sheet.Redo();
        EXPECT_EQ(othersMarked(), QList<qsizetype>{});
    }
    EXPECT_DOUBLE_EQ(sheet.row(current)->length(), 804);
}

// The first edit on a sheet just read, of 3,000 rows and of 12,000, with
// its undo and redo: as many rows' bars are read, those of the few hundred
// rows an undo state holds together at most.
long barsReadByFirstEdit(int rows)
{
    MarkSheet sheet(1);
    MarkSheet written(rows);
    sheet.readFrom(written);
    sheet.editShapeOf(30, 2);
    const ChecksPaused paused;
    MarkLine::barReads = 0;
    sheet.typeLength(1000);
    sheet.Undo();
    sheet.Redo();
    return MarkLine::barReads;
}

TEST(EditMarksReads, TheFirstEditOnASheetJustReadReadsTheBarsOfAFewPages)
{
    const long small = barsReadByFirstEdit(3000);
    const long large = barsReadByFirstEdit(12000);
    EXPECT_EQ(large, small);
    EXPECT_LT(large, 1000);
}

TEST(EditMarksReads, AnEditAndItsUndoReadTheBarsOfAFewPages)
{
    const long small = barsReadByEdits(600);
    const long large = barsReadByEdits(6000);
    EXPECT_EQ(large, small);
    EXPECT_LE(large, 100);
}

} // namespace
