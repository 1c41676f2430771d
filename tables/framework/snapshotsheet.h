#pragma once
// What the editable sheets (bar list, quantity sheet, processing sheet) do
// alike with their rows of one line class: undo and redo by whole-sheet
// snapshots, the saved state as the only snapshot, the rows a file holds
// (the empty rows at the end are not stored), copies of rows, and the bar
// of a row. A snapshot shares the rows it did not see change with the sheet
// and the other snapshots (sharedrows.h). `Sheet` derives from this class
// and gives:
//  - a private constructor from `Sheet::Bare` that makes an empty sheet
//    without touching the user's files (a snapshot is made through it; the
//    sheet makes this class its friend),
//  - `copy(const Sheet*)`, which takes another sheet's state,
//  - `takeUndoState(const Sheet&)`, which takes what a snapshot holds
//    besides the rows,
//  - `kColShape`, the column that shows a bar's shape.

#include "tables/framework/sharedrows.h"
#include "tables/framework/snapshothistory.h"

#include "core/geometry/text.h"
#include "tables/framework/rowsplice.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"
#include "tables/framework/undoinparts.h"

#include "platform/archive.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

template <typename Sheet, typename Line, typename Base = CVes_TableBase>
class SnapshotSheet : public Base {
public:
    // Undo steps kept besides the current state.
    static constexpr int kUndoLevels = 8;

    // Records the current state as the newest snapshot: the one
    // takeUndoStepSome took, when it took all of it and the sheet is as it
    // was then.
    void AddUndo() override
    {
        const std::unique_ptr<StepInParts> taken = std::move(m_stepInParts);
        if (taken && taken->next >= this->m_lines.size() && taken->changes == this->changeCount()
            && taken->count == this->m_lines.size() && taken->page == this->m_pageLines) {
            this->noteChange();
            this->keepEditMarkOnCurrentCell();
            taken->state->header.reset(new Sheet(typename Sheet::Bare{}));
            taken->state->header->takeUndoState(static_cast<const Sheet&>(*this));
            if (SharedRow::checking())
                checkTaken(*taken);
            m_history.add(std::move(taken->state));
            noteShown(std::move(taken->runs.copied));
            return;
        }
        this->noteChange();
        this->keepEditMarkOnCurrentCell();
        std::vector<qsizetype> copied;
        m_history.add(snapshot(&copied));
        noteShown(std::move(copied));
    }
    // The rows of the undo step of a change that reached thousands of rows,
    // taken for about `budget` a call (a negative one: all that are left)
    // once the change is made, until it answers that all are taken; then
    // AddUndo records the step without a pass over every row. The sheet
    // must stay as it is from the first part to AddUndo (the window keeps
    // the user from it); AddUndo takes a step anew when the rows, their
    // count or the current page differ.
    bool takeUndoStepSome(std::chrono::nanoseconds budget) override
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        StepInParts* taking = m_stepInParts.get();
        if (!taking || taking->changes != this->changeCount() || taking->count != this->m_lines.size()
            || taking->page != this->m_pageLines) {
            m_stepInParts = std::make_unique<StepInParts>();
            taking = m_stepInParts.get();
            taking->state = std::make_unique<State>();
            taking->changes = this->changeCount();
            taking->count = this->m_lines.size();
            taking->page = this->m_pageLines;
            taking->pageSet.insert(taking->page.cbegin(), taking->page.cend());
            taking->state->runs.reserve(std::size_t((taking->count + kRunRows - 1) / kRunRows));
            for (CVes_TableBaseLine* row : std::as_const(this->m_pageLines))
                SharedRow::beforeChange(row);
        }
        while (taking->next < taking->count) {
            taking->state->runs.push_back(taking->runs.next(*this, taking->next, taking->pageSet));
            taking->next += qsizetype(taking->state->runs.back()->rows.size());
            if (budget.count() >= 0 && Clock::now() - start >= budget)
                break;
        }
        return taking->next >= taking->count;
    }
    // Undo and Redo: the sheet shows another state, so the sheets made from
    // it are stale; it counts as changed unless the state is the one last
    // saved or read (whether what else it holds is as saved, only the
    // document can tell, against its file).
    void Undo() override
    {
        const State* shown = m_history.newest();
        stepTo(m_history.undo(), shown, QStringLiteral("正在撤销……"));
    }
    void Redo() override
    {
        const State* shown = m_history.newest();
        stepTo(m_history.redo(), shown, QStringLiteral("正在重做……"));
    }
    int CanUndo() override { return m_history.canUndo() ? 1 : 0; }
    // The rows of undo states the last step recorded, undone or redone went
    // through: those of the runs it changed, when the sheet held the state
    // it left as it was recorded, else every row.
    qsizetype rowsThroughLastStep() const { return m_rowsLastStep; }
    // The sheet's rows the last step undone or redone noted by address, to
    // find where they stand or whether the state holds them.
    qsizetype rowsIndexedLastStep() const { return m_rowsIndexedLastStep; }
    int CanRedo() override { return m_history.canRedo() ? 1 : 0; }
    std::size_t undoStepsRecorded() const override { return m_history.added(); }
    void joinNewestUndoSteps(std::size_t steps) override { m_history.joinNewest(steps); }
    void holdUndoDepth(bool hold) override { m_history.holdLevels(hold); }
    void dropNewestUndoSteps(std::size_t steps) override { stepTo(m_history.dropNewest(steps)); }
    // Empties both lists and records the current state as the only snapshot
    // (after a load or a save), the state the file holds.
    // The states before go first, so that the rows they shared are the
    // sheet's own again and the new state takes them as they are now.
    void resetUndo()
    {
        m_stepInParts.reset();
        m_shown = {};
        m_history.clear();
        std::vector<qsizetype> copied;
        m_history.reset(snapshot(&copied));
        m_history.markSaved();
        noteShown(std::move(copied));
    }
    // Records the current state as the only snapshot, as resetUndo does,
    // but taken for about `budget` a call (a negative one: all that is left)
    // until it answers that all is taken, and not marked as the state a file
    // holds: a long sheet made anew (a summary) keeps the window's events
    // going meanwhile. The sheet must stay as it is from the first call to
    // the last (the window keeps the user from it); it is taken anew when it
    // did not.
    bool resetUndoSome(std::chrono::nanoseconds budget)
    {
        if (!takeUndoStepSome(budget))
            return false;
        const std::unique_ptr<StepInParts> taken = std::move(m_stepInParts);
        taken->state->header.reset(new Sheet(typename Sheet::Bare{}));
        taken->state->header->takeUndoState(static_cast<const Sheet&>(*this));
        if (SharedRow::checking())
            checkTaken(*taken);
        m_shown = {};
        m_history.reset(std::move(taken->state));
        noteShown(std::move(taken->runs.copied));
        return true;
    }
    // Marks the sheet as saved: the changed flag is cleared and the current
    // state becomes the only undo snapshot, so that the first edit after a
    // save can be undone. SaveFile does it; a document that writes the
    // stream itself calls it after writing.
    void setSaved()
    {
        this->m_modified = 0;
        resetUndo();
    }
    // The same, once a file was written with the state of `mark` (what
    // savedMarkNow answered as the file's contents were taken) and the
    // sheet has not changed since: the newest state, which holds the rows
    // written, becomes the only snapshot with its rows as they are, without
    // taking them anew (a pass over every row of a long list). A row of the
    // page shown again meanwhile may store values worked out since; the
    // state keeps the row as the file holds it. What the state holds
    // besides the rows is taken anew: a title set since the newest step
    // (the property pane makes none) is the one saved.
    void setSaved(std::uint64_t mark)
    {
        if (mark == 0 || mark != m_history.newestSerial()) {
            setSaved();
            return;
        }
        this->m_modified = 0;
        m_stepInParts.reset();
        m_history.keepNewestOnly();
        m_history.newest()->header->takeUndoState(static_cast<const Sheet&>(*this));
        m_history.markSaved();
    }
    // Marks the sheet as saved by an automatic save: the changed flag is
    // cleared, and Undo and Redo keep every step they had; a step away from
    // the state saved makes the sheet changed again.
    void setAutoSaved() { setAutoSaved(savedMarkNow()); }
    // The same, once a file was written with the state of `mark` (what
    // savedMarkNow answered as its contents were taken), the sheet not
    // changed since.
    void setAutoSaved(std::uint64_t mark)
    {
        this->m_modified = 0;
        m_history.markSaved(mark);
    }
    // What marks the state shown now as the one a file holds, taken when
    // the file is written: the number of the newest undo state when it
    // holds the rows shown now (else 0, none). markSavedAt(mark), once the
    // file is written, makes it the state saved, even after further steps.
    std::uint64_t savedMarkNow() const
    {
        return newestHoldsRows() ? m_history.newestSerial() : 0;
    }
    void markSavedAt(std::uint64_t mark) { m_history.markSaved(mark); }
    // Whether the rows and undo state shown are those of the state last
    // saved or read (what the sheet stores besides, storedWithoutRows
    // tells).
    bool atSavedState() const { return m_history.atSaved(); }
    // The sheet's file as it is now, its rows to be written later a part
    // at a time (StoredRows): what a save writes, taken at once.
    std::unique_ptr<StoredRows> storedNow()
    {
        QByteArray rest = storedWithoutRows();
        const qsizetype rowsAt = m_rowsAt;
        qsizetype stored = this->m_lines.size();
        while (stored > 0 && this->m_lines[stored - 1]->isNull())
            --stored;
        std::unique_ptr<State> now = snapshot();
        return std::make_unique<StoredRows>(std::move(rest), rowsAt, std::move(now->runs), stored,
                                            shapeLengthUnit());
    }
    // Everything the sheet's file holds but its rows, as bytes: equal
    // bytes and the saved state's rows, the file's contents.
    QByteArray storedWithoutRows()
    {
        m_storeNoRows = true;
        platform::Archive ar;
        try {
            static_cast<Sheet*>(this)->Serialize(ar);
        } catch (...) {
            m_storeNoRows = false;
            throw;
        }
        m_storeNoRows = false;
        return ar.data();
    }
    // Also takes the read sheet's undo history (the read state alone).
    void takeOver(CVes_TableBase& loaded) override
    {
        if (&loaded == this)
            return;
        Base::takeOver(loaded);
        m_stepInParts.reset();
        m_history = std::move(static_cast<SnapshotSheet&>(loaded).m_history);
        // What the sheet read knew of its state holds for the same rows here.
        m_shown = std::exchange(static_cast<SnapshotSheet&>(loaded).m_shown, {});
    }
    int SaveFile(const QString& path) override
    {
        const int saved = Base::SaveFile(path);
        if (saved)
            setSaved();
        return saved;
    }

    std::unique_ptr<CVes_TableBaseLine> copyOfRow(const CVes_TableBaseLine& row) const override
    {
        return copyOf(row, true);
    }

    // The bar of row n of the current page; null when there is none.
    CVes_BarCore* getSteel(int n) override
    {
        CVes_TableBaseLine* line = this->getLine(n);
        return line ? line->getSteel() : nullptr;
    }
    platform::LengthUnit shapeLengthUnit() const override
    {
        return platform::lengthUnitOfColumn(
            this->m_units.value(Sheet::kColShape, CVes_Template::kMillimetre));
    }
    int isCurShapeCol(int column) override
    {
        if (this->m_curRow < 1)
            return 0;
        return (column < 0 ? this->m_curCol : column) == Sheet::kColShape ? 1 : 0;
    }
    // The row at a table position (0-based over all rows); null outside the
    // table or for a row of another class.
    Line* lineAt(int index) const
    {
        if (index < 0 || index >= this->m_lines.size())
            return nullptr;
        return dynamic_cast<Line*>(this->m_lines[index]);
    }

    // A run of consecutive rows of a state. A state taken while none of a
    // run's rows changed holds the run of the state before, even where rows
    // came or went before it, so that taking a state costs what changed,
    // not every row of a long sheet.
    using RowRun = SharedRowRun;
    // Rows a new run holds at most; a run ends earlier where a run of the
    // state before begins that still holds the sheet's rows.
    static constexpr qsizetype kRunRows = 256;
    // One state of the sheet: what it holds besides the rows, in a sheet of
    // no rows, and the rows in runs.
    struct State {
        std::unique_ptr<Sheet> header;
        std::vector<std::shared_ptr<const RowRun>> runs;

        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        // The copies of rows that only this state holds go to SharedRow::letGo:
        // a state dropped from the history may hold thousands (the list as it
        // was before a replace all, dropped by the next step). They are taken
        // out of the runs only this state holds, in one pass over each row:
        // at 200,000 rows a copy of each and a second pass to let go of the
        // runs took tens of milliseconds of the window's time.
        ~State()
        {
            std::size_t held = 0;
            for (const std::shared_ptr<const RowRun>& run : runs) {
                if (run.use_count() == 1)
                    held += run->rows.size();
            }
            std::vector<std::shared_ptr<const SharedRow>> own;
            own.reserve(held);
            for (const std::shared_ptr<const RowRun>& run : runs) {
                if (run.use_count() != 1)
                    continue;
                // No one else holds the run (made as no const object): its
                // rows are moved out of it rather than copied.
                for (std::shared_ptr<const SharedRow>& row : const_cast<RowRun&>(*run).rows) {
                    if (row.use_count() == 1 && !row->sheetRow())
                        own.push_back(std::move(row));
                }
            }
            runs.clear();
            SharedRow::letGo(std::move(own));
        }
    };
    SnapshotHistory<State> m_history;

protected:
    // Set while storedWithoutRows writes: storeLines writes no rows, and
    // notes where they go.
    bool m_storeNoRows = false;
    mutable qsizetype m_rowsAt = -1;

    // With `stepDropsRedo` a new step makes the undone steps unreachable.
    explicit SnapshotSheet(bool stepDropsRedo) : m_history(kUndoLevels, stepDropsRedo) {}

    // A new empty sheet to read a file into, with this sheet's zoom, raw
    // stock and design variables: what an older file lacks keeps this
    // sheet's values.
    std::unique_ptr<Sheet> emptyLikeThis() const
    {
        std::unique_ptr<Sheet> fresh(new Sheet(typename Sheet::Bare{}));
        fresh->m_zoom = this->m_zoom;
        fresh->m_yuanCai = this->m_yuanCai;
        for (const auto& variable : this->m_exVars)
            fresh->m_exVars.push_back(std::make_unique<CVes_Variable>(*variable));
        return fresh;
    }

    // What the sheet does once a snapshot was taken back: the selection is
    // emptied and the current page laid out again.
    virtual void afterRestore()
    {
        this->clearSelect();
        if (this->m_curPage >= 0)
            this->refreshCurPage();
    }

    // A copy of a row; a row of another class becomes an empty row. With
    // `keepLook` the copy is shown and coloured as its row (what a snapshot
    // keeps).
    static std::unique_ptr<Line> copyOf(const CVes_TableBaseLine& row, bool keepLook)
    {
        auto line = std::make_unique<Line>();
        line->copy(dynamic_cast<const Line*>(&row));
        if (keepLook) {
            line->setShow(row.getShow());
            line->setTextColor(row.getTextColor());
        }
        return line;
    }
    // Copies of the rows, in order, as copyOf makes them.
    static TableLineList copiesOf(const TableLineList& rows, bool keepLook)
    {
        TableLineList copies;
        copies.reserve(rows.size());
        for (CVes_TableBaseLine* row : rows)
            copies.append(copyOf(*row, keepLook).release());
        return copies;
    }
    // The sheet's rows become copies of the other's, as they were shown.
    void copyLinesOf(const CVes_TableBase& other)
    {
        this->deleteAllLines();
        this->m_lines = copiesOf(other.lines(), true);
    }
    // Appends copies of every row of the other sheet (copies first, so that
    // a sheet can append itself), with one undo step.
    void appendCopiesOf(const CVes_TableBase& other)
    {
        this->appendRows(copiesOf(other.lines(), false));
    }

    // Writes the row count and the rows up to the last that is not empty.
    void storeLines(platform::Archive& ar) const
    {
        if (m_storeNoRows) {
            m_rowsAt = ar.position();
            ar << std::int32_t(0);
            return;
        }
        qsizetype stored = this->m_lines.size();
        while (stored > 0 && this->m_lines[stored - 1]->isNull())
            --stored;
        ar << std::int32_t(stored);
        for (qsizetype i = 0; i < stored; ++i)
            this->m_lines[i]->Serialize(ar);
    }
    // Reads what storeLines wrote into rows the sheet does not hold yet;
    // `leastBytes` is the fewest bytes a stored row takes, so that a damaged
    // count never allocates beyond the stream.
    static std::vector<std::unique_ptr<Line>> readLines(platform::Archive& ar,
                                                        qsizetype leastBytes)
    {
        std::vector<std::unique_ptr<Line>> rows;
        const std::int32_t count = ar.readIntCount(leastBytes);
        rows.reserve(std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) {
            auto row = std::make_unique<Line>();
            row->Serialize(ar);
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // The rows read replace the sheet's rows; no page is current and nothing
    // is selected.
    void adoptLines(std::vector<std::unique_ptr<Line>>& rows)
    {
        this->deleteAllLines();
        this->clearSelect();
        this->m_curPage = -1;
        this->m_pages = 1;
        for (auto& row : rows)
            this->m_lines.append(row.release());
        rows.clear();
    }

private:
    // Which runs of the newest state still hold the sheet's rows, as the
    // sheet knows from what it noted of that state (m_shown) without
    // reading the rows: a run with no loose place, where the sheet's rows
    // are the rows noted (before the rows that came or went since, or
    // after them, shifted), holding no row of the page shown.
    struct KnownRuns {
        bool valid = false;
        std::vector<qsizetype> at; // where each run began among the rows noted
        RowSplice splice;          // the rows noted against the rows now
        qsizetype pageFrom = 0;
        qsizetype pageTo = 0;
        const std::vector<qsizetype>* loose = nullptr;

        // Whether run `index`, of `size` rows, holds the sheet's rows from
        // `now` on.
        bool holds(std::size_t index, qsizetype now, qsizetype size) const
        {
            const qsizetype first = at[index];
            const qsizetype end = at[index + 1];
            if (end - first != size)
                return false;
            qsizetype place = -1;
            if (end <= splice.first)
                place = first;
            else if (first >= splice.oldEnd)
                place = first + splice.shift();
            if (place != now || (now < pageTo && now + size > pageFrom))
                return false;
            const auto next = std::lower_bound(loose->cbegin(), loose->cend(), first);
            return next == loose->cend() || *next >= end;
        }
    };
    KnownRuns knownRuns()
    {
        KnownRuns known;
        const State* newest = m_history.newest();
        if (!newest || newest != m_shown.state || SharedRow::partings() != m_shown.partings)
            return known;
        const TableLineList& page = this->m_pageLines;
        if (!page.isEmpty()) {
            const std::optional<qsizetype> from = pageRowsAt();
            if (!from)
                return known;
            known.pageFrom = *from;
            known.pageTo = *from + page.size();
        }
        known.at.assign(newest->runs.size() + 1, 0);
        for (std::size_t k = 0; k < newest->runs.size(); ++k)
            known.at[k + 1] = known.at[k] + qsizetype(newest->runs[k]->rows.size());
        if (known.at.back() != m_shown.lines.size())
            return known;
        known.splice = rowSplice(m_shown.lines, this->m_lines);
        known.loose = &m_shown.loose;
        known.valid = true;
        return known;
    }

    // Where the runs of the newest state stand in the sheet as it is now:
    // gives the runs of a state taken now, the sheet's rows from the first
    // on, each the newest state's run that still holds the rows from there
    // (wherever rows came or went before it) or else a new one.
    class RunFinder {
    public:
        // The places of the rows copied so far, in order.
        std::vector<qsizetype> copied;
        // Which runs of the newest state hold the sheet's rows, when the
        // sheet knows it without reading them.
        const KnownRuns* known = nullptr;
        // The rows of states read or taken so far.
        qsizetype through = 0;

        // The run of the state now from the sheet's row `first` on; the
        // next call asks for the rows after it. The rows of the current
        // page (`page`) are copied, never shared.
        std::shared_ptr<const RowRun> next(const SnapshotSheet& sheet, qsizetype first,
                                           const std::unordered_set<const CVes_TableBaseLine*>& page)
        {
            const State* newest = sheet.m_history.newest();
            if (newest != m_newest) {
                m_newest = newest;
                m_expected = 0;
                m_starts.clear();
                m_indexed = false;
            }
            if (newest) {
                if (const std::shared_ptr<const RowRun> run = heldAt(sheet, first))
                    return run;
            }
            // A new run, up to where a run of the newest state goes on.
            auto run = std::make_shared<RowRun>();
            const qsizetype end = std::min(sheet.m_lines.size(), first + kRunRows);
            run->rows.reserve(std::size_t(end - first));
            for (qsizetype i = first; i < end; ++i) {
                if (i > first && newest && startsHere(sheet, i))
                    break;
                CVes_TableBaseLine* row = sheet.m_lines[i];
                ++through;
                if (page.count(row)) {
                    run->rows.push_back(SharedRow::copyOf(*row, &snapshotCopy));
                    copied.push_back(i);
                    continue;
                }
                run->rows.push_back(SharedRow::of(*row, &snapshotCopy));
                run->rows.back()->check(i);
            }
            return run;
        }

    private:
        // The newest state's run that holds the sheet's rows from `at` on,
        // as they are: the one after the run taken last, else any.
        std::shared_ptr<const RowRun> heldAt(const SnapshotSheet& sheet, qsizetype at)
        {
            const std::size_t index = startsHere(sheet, at);
            if (index == 0)
                return nullptr;
            m_expected = index;
            return m_newest->runs[index - 1];
        }
        // One past the index of the newest state's run that begins at the
        // sheet's row `at` and still holds the rows from there; 0 when none.
        std::size_t startsHere(const SnapshotSheet& sheet, qsizetype at)
        {
            const auto& runs = m_newest->runs;
            const CVes_TableBaseLine* row = sheet.m_lines[at];
            const auto holds = [&](std::size_t index) {
                const RowRun& run = *runs[index];
                const qsizetype size = qsizetype(run.rows.size());
                if (size <= 0 || at + size > sheet.m_lines.size())
                    return false;
                if (known && known->holds(index, at, size)) {
                    if (SharedRow::checking() && !sheet.stillShared(run, at, size))
                        qCritical("undo snapshots: the run from row %lld is not the sheet's rows",
                                  (long long)at + 1);
                    return true;
                }
                if (run.rows.front()->sheetRow() != row)
                    return false;
                through += size;
                return sheet.stillShared(run, at, size);
            };
            if (m_expected < runs.size() && holds(m_expected))
                return m_expected + 1;
            if (!m_indexed) {
                m_indexed = true;
                m_starts.reserve(runs.size());
                for (std::size_t i = 0; i < runs.size(); ++i) {
                    if (!runs[i]->rows.empty())
                        if (const CVes_TableBaseLine* first = runs[i]->rows.front()->sheetRow())
                            m_starts.emplace(first, i);
                }
            }
            const auto found = m_starts.find(row);
            if (found == m_starts.end() || !holds(found->second))
                return 0;
            return found->second + 1;
        }

        const State* m_newest = nullptr;
        std::size_t m_expected = 0; // the run after the one taken last
        // The runs of the newest state by the sheet's row each begins with.
        std::unordered_map<const CVes_TableBaseLine*, std::size_t> m_starts;
        bool m_indexed = false;
    };

    // An undo step being taken a part at a time: the state so far, the rows
    // from `next` on still to take, and the sheet as it was at the first
    // part.
    struct StepInParts {
        std::unique_ptr<State> state;
        RunFinder runs;
        qsizetype next = 0;
        std::uint64_t changes = 0;
        qsizetype count = 0;
        TableLineList page;
        std::unordered_set<const CVes_TableBaseLine*> pageSet;
    };
    std::unique_ptr<StepInParts> m_stepInParts;

    // Whether the newest undo state holds the rows the sheet shows now, as
    // a file stores them: each row the state shares is the sheet's row at
    // its place, and each it keeps a copy of stores as the sheet's row does.
    bool newestHoldsRows() const
    {
        const State* newest = m_history.newest();
        if (!newest)
            return false;
        qsizetype i = 0;
        const qsizetype count = this->m_lines.size();
        for (const std::shared_ptr<const RowRun>& run : newest->runs) {
            for (const std::shared_ptr<const SharedRow>& shared : run->rows) {
                if (i >= count)
                    return false;
                CVes_TableBaseLine* row = this->m_lines[i++];
                if (shared->sheetRow() == row)
                    continue;
                if (shared->sheetRow() || storedBytes(shared->row()) != storedBytes(*row))
                    return false;
            }
        }
        return i == count;
    }
    static QByteArray storedBytes(const CVes_TableBaseLine& row)
    {
        platform::Archive ar;
        try {
            // Writing a row reads it only.
            const_cast<CVes_TableBaseLine&>(row).Serialize(ar);
        } catch (const std::exception&) {
            return {};
        }
        return ar.data();
    }

    static std::unique_ptr<CVes_TableBaseLine> snapshotCopy(const CVes_TableBaseLine& row)
    {
        return copyOf(row, true);
    }

    // The state now. The rows of the current page are copied, since any
    // edit may reach them; every other row is shared. A run of the newest
    // state whose rows are still the sheet's rows at the same places, none
    // changed since, is taken whole.
    // `copied`, when given, gets the places of the rows copied.
    std::unique_ptr<State> snapshot(std::vector<qsizetype>* copied = nullptr)
    {
        auto state = std::make_unique<State>();
        state->header.reset(new Sheet(typename Sheet::Bare{}));
        state->header->takeUndoState(static_cast<const Sheet&>(*this));
        const std::unordered_set<const CVes_TableBaseLine*> page(this->m_pageLines.cbegin(),
                                                                 this->m_pageLines.cend());
        // What the sheet knows of the newest state's runs, before the page's
        // rows are let go.
        const KnownRuns known = knownRuns();
        // A page row some state still shares is let go first, so that no run
        // holding it is taken whole.
        for (CVes_TableBaseLine* row : std::as_const(this->m_pageLines))
            SharedRow::beforeChange(row);
        const qsizetype count = this->m_lines.size();
        state->runs.reserve(std::size_t((count + kRunRows - 1) / kRunRows));
        RunFinder runs;
        runs.known = known.valid ? &known : nullptr;
        for (qsizetype first = 0; first < count; first += qsizetype(state->runs.back()->rows.size()))
            state->runs.push_back(runs.next(*this, first, page));
        if (copied)
            *copied = std::move(runs.copied);
        m_rowsLastStep = runs.through;
        return state;
    }

    // With checking on: reports a step taken in parts that holds a row
    // other than the sheet's row at its place (the sheet changed meanwhile).
    void checkTaken(const StepInParts& taken) const
    {
        qsizetype i = 0;
        for (const std::shared_ptr<const RowRun>& run : taken.state->runs) {
            for (const std::shared_ptr<const SharedRow>& row : run->rows) {
                CVes_TableBaseLine* now = this->m_lines.value(i);
                if (row->sheetRow() != now && !taken.pageSet.count(now))
                    qCritical("undo snapshots: row %lld changed while a step was taken in parts",
                              (long long)i + 1);
                row->check(i);
                ++i;
            }
        }
    }

    // Whether the run holds the sheet's rows from `first` on, `size` of
    // them, each as it is now: a row shared still is the sheet's row (it
    // neither changed nor left), and the current page's rows are never
    // shared.
    bool stillShared(const RowRun& run, qsizetype first, qsizetype size) const
    {
        if (qsizetype(run.rows.size()) != size)
            return false;
        for (qsizetype i = 0; i < size; ++i) {
            if (run.rows[std::size_t(i)]->sheetRow() != this->m_lines[first + i])
                return false;
        }
        if (SharedRow::checking()) {
            for (qsizetype i = 0; i < size; ++i)
                run.rows[std::size_t(i)]->check(first + i);
        }
        return true;
    }

    // Takes the sheet to `state`. A step that gives back thousands of rows
    // of the state `shown` goes behind a progress window saying `text`,
    // the rows and their edit marks each in a part of its own.
    void stepTo(const State* state, const State* shown = nullptr, const QString& text = {})
    {
        if (!state)
            return;
        if (text.isEmpty() || rowsGivenBack(shown, *state) < kRowsAtOnce) {
            std::vector<qsizetype> copied;
            if (!restoreChanged(shown, *state, copied)) {
                Restore restore(*state);
                restoreSome(restore, std::chrono::nanoseconds(-1));
                copied = std::move(restore.copied);
            }
            endStep(std::move(copied));
            return;
        }
        Restore restore(*state);
        bool restored = false;
        bool marked = false;
        runPartsBehindProgress(text, [&] {
            if (!restored) {
                restored = restoreSome(restore, kPartTime);
                return false;
            }
            if (!marked) {
                // The long pass over the rows given back, a part at a time;
                // endStep's is short.
                marked = this->keepEditMarkSome(kPartTime);
                return false;
            }
            endStep(std::move(restore.copied));
            return true;
        });
    }
    // `copied`: the places where the state taken back gave a copy of its
    // row, not the row it holds.
    void endStep(std::vector<qsizetype> copied)
    {
        // A state keeps the marks its rows had when it was recorded.
        this->keepEditMarkOnCurrentCell();
        this->markEdited();
        if (m_history.atSaved())
            this->m_modified = 0;
        // The page laid out again let go of its rows.
        if (!addPagePlaces(copied)) {
            m_shown = {};
            return;
        }
        noteShown(std::move(copied));
    }

    // What the sheet knows of the state it shows (the newest), noted as it
    // records a state or takes one back: the sheet's rows then, the places
    // where the state does not hold the sheet's row itself (a copy of a
    // row of the page, or of a row given back as a copy), and
    // SharedRow::partings() then. While the rows and that count stay as they
    // were, the state holds the sheet's row at every other place, so that a
    // step to a state that shares most runs with it need go only through
    // the runs it does not share and those places.
    struct Shown {
        const State* state = nullptr;
        SeenRows lines;
        std::vector<qsizetype> loose; // ascending
        std::uint64_t partings = 0;
    };
    Shown m_shown;
    qsizetype m_rowsLastStep = 0;
    qsizetype m_rowsIndexedLastStep = 0;

    void noteShown(std::vector<qsizetype> loose)
    {
        std::sort(loose.begin(), loose.end());
        loose.erase(std::unique(loose.begin(), loose.end()), loose.end());
        m_shown.state = m_history.newest();
        m_shown.lines = SeenRows(this->m_lines);
        m_shown.loose = std::move(loose);
        m_shown.partings = SharedRow::partings();
    }
    // Adds the places of the current page's rows; false when the page's
    // rows are not the sheet's rows at the page's places (not laid out
    // since the rows changed).
    bool addPagePlaces(std::vector<qsizetype>& places)
    {
        const TableLineList& page = this->m_pageLines;
        if (page.isEmpty() || this->m_curPage < 1)
            return true;
        const std::optional<qsizetype> from = pageRowsAt();
        if (!from)
            return false;
        for (qsizetype i = 0; i < page.size(); ++i)
            places.push_back(*from + i);
        return true;
    }
    // Where the rows of the page shown begin among the sheet's rows; none
    // when no page is shown or its rows are not the sheet's rows there
    // (not laid out since the rows changed).
    std::optional<qsizetype> pageRowsAt()
    {
        const TableLineList& page = this->m_pageLines;
        if (this->m_curPage < 1)
            return std::nullopt;
        const qsizetype from = this->firstLineOfPage(this->m_curPage);
        if (from < 0 || from + page.size() > this->m_lines.size()
            || !std::equal(page.cbegin(), page.cend(), this->m_lines.cbegin() + from))
            return std::nullopt;
        return from;
    }

    // Takes the sheet from `shown` to `state` when the sheet is known to
    // hold `shown` (m_shown): the runs the two states share hold the
    // sheet's rows, which stay (but at their loose places), wherever the
    // runs now stand; only the runs `state` does not share with `shown` and
    // those places are gone through as restoreSome goes through every row.
    // `copied` gets the places given a copy. False, with nothing done, when
    // the sheet is not known to hold `shown`.
    bool restoreChanged(const State* shown, const State& state, std::vector<qsizetype>& copied)
    {
        if (!shown || shown != m_shown.state || SharedRow::partings() != m_shown.partings
            || !m_shown.lines.sameAs(this->m_lines))
            return false;
        const auto& from = shown->runs;
        const auto& to = state.runs;
        const TableLineList& lines = this->m_lines;
        const std::vector<qsizetype>& loose = m_shown.loose;
        // Where each run of `shown` begins among the sheet's rows.
        std::vector<qsizetype> at(from.size() + 1, 0);
        std::unordered_map<const RowRun*, std::size_t> runIndex;
        runIndex.reserve(from.size());
        for (std::size_t k = 0; k < from.size(); ++k) {
            at[k + 1] = at[k] + qsizetype(from[k]->rows.size());
            runIndex.emplace(from[k].get(), k);
        }
        if (at.back() != lines.size())
            return false;
        // The runs of `state` that `shown` holds too, each taken once.
        constexpr std::size_t kNone = std::size_t(-1);
        std::vector<bool> kept(from.size(), false);
        std::vector<std::size_t> match(to.size(), kNone);
        qsizetype count = 0;
        for (std::size_t j = 0; j < to.size(); ++j) {
            count += qsizetype(to[j]->rows.size());
            const auto found = runIndex.find(to[j].get());
            if (found != runIndex.end() && !kept[found->second]) {
                kept[found->second] = true;
                match[j] = found->second;
            }
        }
        // The sheet's rows the state may take at any place: those of the
        // runs it does not hold and those at loose places, in the sheet's
        // order.
        TableLineList pool;
        {
            auto next = loose.cbegin();
            for (std::size_t k = 0; k < from.size(); ++k) {
                if (!kept[k]) {
                    pool.append(lines.constBegin() + at[k], lines.constBegin() + at[k + 1]);
                    continue;
                }
                for (next = std::lower_bound(next, loose.cend(), at[k]);
                     next != loose.cend() && *next < at[k + 1]; ++next)
                    pool.append(lines[*next]);
            }
        }
        // Goes through the state's rows in order: `stretch(first, end)` for
        // the sheet's rows [first, end) a shared run keeps where they are,
        // `take(row)` for every other row of the state.
        const auto walk = [&](auto&& stretch, auto&& take) {
            for (std::size_t j = 0; j < to.size(); ++j) {
                const auto& runRows = to[j]->rows;
                if (match[j] == kNone) {
                    for (const std::shared_ptr<const SharedRow>& shared : runRows)
                        take(*shared);
                    continue;
                }
                // The sheet's rows of the run, but at its loose places.
                const qsizetype first = at[match[j]];
                const qsizetype end = at[match[j] + 1];
                qsizetype i = first;
                for (auto next = std::lower_bound(loose.cbegin(), loose.cend(), first);
                     next != loose.cend() && *next < end; ++next) {
                    stretch(i, *next);
                    take(*runRows[std::size_t(*next - first)]);
                    i = *next + 1;
                }
                stretch(i, end);
            }
        };
        // The sheet's rows the state's rows taken one by one still are, each
        // noted whether it is in the pool and whether it was taken. The
        // rows noted are as many as the state's rows taken one by one, not
        // the pool's: an import undone leaves thousands in the pool.
        enum : char { kNotInPool, kInPool, kTaken };
        std::unordered_map<const CVes_TableBaseLine*, char> wanted;
        walk([](qsizetype, qsizetype) {},
             [&](const SharedRow& shared) {
                 if (const CVes_TableBaseLine* row = shared.sheetRow())
                     wanted.emplace(row, kNotInPool);
             });
        if (!wanted.empty()) {
            for (const CVes_TableBaseLine* row : std::as_const(pool)) {
                const auto found = wanted.find(row);
                if (found != wanted.end())
                    found->second = kInPool;
            }
        }
        TableLineList rows;
        rows.reserve(count);
        qsizetype through = 0;
        walk(
            [&](qsizetype first, qsizetype end) {
                rows.append(lines.constBegin() + first, lines.constBegin() + end);
            },
            [&](const SharedRow& shared) {
                ++through;
                CVes_TableBaseLine* row = shared.sheetRow();
                if (row) {
                    const auto found = wanted.find(row);
                    if (found != wanted.end() && found->second == kInPool) {
                        found->second = kTaken;
                        shared.check(rows.size());
                        rows.append(row);
                        return;
                    }
                } else if ((row = shared.shareAgain())) {
                    rows.append(row);
                    return;
                }
                copied.push_back(rows.size());
                rows.append(copyOf(shared.row(), true).release());
            });
        // What the sheet held and the state does not.
        TableLineList left;
        if (wanted.empty()) {
            left = pool;
        } else {
            left.reserve(pool.size());
            for (CVes_TableBaseLine* row : std::as_const(pool)) {
                const auto found = wanted.find(row);
                if (found == wanted.end() || found->second != kTaken)
                    left.append(row);
            }
        }
        m_rowsLastStep = through;
        m_rowsIndexedLastStep = qsizetype(wanted.size());
        this->noteChange();
        static_cast<Sheet*>(this)->takeUndoState(*state.header);
        this->m_pageLines.clear();
        this->m_lines = std::move(rows);
        if (SharedRow::checking())
            checkRestored(state, copied);
        afterRestore();
        for (CVes_TableBaseLine* row : std::as_const(left))
            this->disposeLine(row);
        return true;
    }
    // With checking on: reports a place where the state taken back holds a
    // sheet's row other than the sheet's row there, but for `copied`.
    void checkRestored(const State& state, const std::vector<qsizetype>& copied) const
    {
        qsizetype i = 0;
        for (const std::shared_ptr<const RowRun>& run : state.runs) {
            for (const std::shared_ptr<const SharedRow>& row : run->rows) {
                const bool copy = std::binary_search(copied.cbegin(), copied.cend(), i);
                if (!copy && row->sheetRow() != this->m_lines.value(i))
                    qCritical("undo snapshots: row %lld is not the row the state holds",
                              (long long)i + 1);
                if (!copy)
                    row->check(i);
                ++i;
            }
        }
        if (i != this->m_lines.size())
            qCritical("undo snapshots: the sheet holds %lld rows where the state holds %lld",
                      (long long)this->m_lines.size(), (long long)i);
    }
    // The rows of the runs of `to` that `from` does not share: the rows a
    // step from one state to the other gives back (all, without `from`).
    static qsizetype rowsGivenBack(const State* from, const State& to)
    {
        std::unordered_set<const RowRun*> shared;
        if (from) {
            shared.reserve(from->runs.size());
            for (const std::shared_ptr<const RowRun>& run : from->runs)
                shared.insert(run.get());
        }
        qsizetype rows = 0;
        for (const std::shared_ptr<const RowRun>& run : to.runs) {
            if (!shared.count(run.get()))
                rows += qsizetype(run->rows.size());
        }
        return rows;
    }

    // The sheet takes a state back (restoreSome): the rows the state shares
    // with the sheet stay, the rows it kept of its own (the sheet's rows
    // changed or left since) become the sheet's rows again, shared with the
    // state, and the rows the state does not hold are dropped. So a step
    // copies the rows it changed, not every row the state no longer shared.

    // The sheet being taken back to a state a part at a time: the rows it
    // is to hold are gathered while it stays as it is, then they become its
    // rows in one part, then the rows it no longer holds go.
    struct Restore {
        explicit Restore(const State& to) : state(to) {}
        const State& state;
        bool begun = false;
        // The next row of the state to gather: its run and its place there.
        std::size_t run = 0;
        std::size_t inRun = 0;
        TableLineList rows;
        std::vector<bool> kept;
        // The sheet's rows by address, to find where a shared row stands.
        std::vector<std::pair<CVes_TableBaseLine*, qsizetype>> held;
        // Where the sheet's row after the one kept last stands: rows that
        // came or went before a row shift the rows after it alike.
        qsizetype after = 0;
        bool taken = false; // the rows gathered are the sheet's
        TableLineList gone;
        qsizetype goneNext = 0;
        // The places given a copy of the state's row.
        std::vector<qsizetype> copied;
    };
    // Goes on with `restore` for about `budget` (a negative one: to the
    // end); answers whether the sheet holds the state.
    bool restoreSome(Restore& r, std::chrono::nanoseconds budget)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        qsizetype done = 0;
        const auto outOfTime = [&] {
            return budget.count() >= 0 && ++done % 256 == 0 && Clock::now() - start >= budget;
        };
        const qsizetype count = this->m_lines.size();
        if (!r.begun) {
            r.begun = true;
            r.kept.assign(std::size_t(count), false);
            qsizetype total = 0;
            for (const std::shared_ptr<const RowRun>& run : r.state.runs)
                total += qsizetype(run->rows.size());
            r.rows.reserve(total);
        }
        const auto heldAt = [&](CVes_TableBaseLine* row, qsizetype place) -> qsizetype {
            // Near its place first: a few rows came or went before it.
            constexpr qsizetype kNear = 64;
            if (r.held.empty()) {
                const qsizetype from = std::max<qsizetype>(0, place - kNear);
                const qsizetype to = std::min(count, place + kNear);
                for (qsizetype i = from; i < to; ++i) {
                    if (this->m_lines[i] == row)
                        return i;
                }
            }
            if (r.held.empty()) {
                r.held.reserve(std::size_t(count));
                for (qsizetype i = 0; i < count; ++i)
                    r.held.emplace_back(this->m_lines[i], i);
                std::sort(r.held.begin(), r.held.end());
            }
            const auto at = std::lower_bound(r.held.begin(), r.held.end(),
                                             std::make_pair(row, qsizetype(-1)));
            return at != r.held.end() && at->first == row ? at->second : -1;
        };
        while (!r.taken && r.run < r.state.runs.size()) {
            const std::vector<std::shared_ptr<const SharedRow>>& runRows = r.state.runs[r.run]->rows;
            if (r.inRun >= runRows.size()) {
                ++r.run;
                r.inRun = 0;
                continue;
            }
            const SharedRow& shared = *runRows[r.inRun++];
            CVes_TableBaseLine* row = shared.sheetRow();
            if (row) {
                const qsizetype place = r.rows.size();
                const qsizetype at = r.after < count && this->m_lines[r.after] == row ? r.after
                    : place < count && this->m_lines[place] == row                   ? place
                                                                                     : heldAt(row, place);
                if (at >= 0 && !r.kept[std::size_t(at)]) {
                    r.kept[std::size_t(at)] = true;
                    r.after = at + 1;
                    shared.check(place);
                    r.rows.append(row);
                } else {
                    r.copied.push_back(r.rows.size());
                    r.rows.append(copyOf(shared.row(), true).release());
                }
            } else if ((row = shared.shareAgain())) {
                r.rows.append(row);
            } else {
                r.copied.push_back(r.rows.size());
                r.rows.append(copyOf(shared.row(), true).release());
            }
            if (outOfTime())
                return false;
        }
        if (!r.taken) {
            r.taken = true;
            this->noteChange();
            static_cast<Sheet*>(this)->takeUndoState(*r.state.header);
            for (qsizetype i = 0; i < count; ++i) {
                if (!r.kept[std::size_t(i)])
                    r.gone.append(this->m_lines[i]);
            }
            m_rowsLastStep = r.rows.size();
            m_rowsIndexedLastStep = qsizetype(r.held.size());
            r.kept = {};
            r.held = {};
            this->m_pageLines.clear();
            this->m_lines = std::exchange(r.rows, {});
            afterRestore();
            if (budget.count() >= 0)
                return r.gone.isEmpty();
        }
        while (r.goneNext < r.gone.size()) {
            this->disposeLine(r.gone[r.goneNext++]);
            if (outOfTime())
                return false;
        }
        return true;
    }
};
