#pragma once
// The processing sheet (钢筋加工明细单) of the ".jgd" document: a paged table in
// which project, storey, element-type and element heading rows introduce the
// processing bars of the bending shop. Bars come in from bar lists (import),
// from other processing sheets (append), from the row clipboard, or are typed
// row by row. The sheet keeps whole-sheet undo snapshots, numbers its bars'
// tags, builds its summary sheet, checks its bars and exports both sheets to
// a workbook.
//
// Its file part: the table part, then version 4 with the tag layout, the
// summary's sort order, a reserved value, the summary's filter bits, the rows
// (the empty rows at the end are not stored) and the zoom factor. Versions 1
// to 3 are read too.

#include "tables/framework/importplace.h"
#include "tables/framework/snapshotsheet.h"
#include "tables/processing/numbersheld.h"
#include "tables/processing/processlisttable.h"
#include "tables/processing/processtableeditline.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CVes_Variable;
class CVes_LiaoPaiTable;
class CVes_ProcessSteel;

// The names of the heading kinds as the row-kind list offers them:
// "工程行", "所在层行", "构件类型", "构件编号" for kinds 4, 3, 2 and 1.
const QStringList& processRowTypeNames();
// The kind a name stands for; 0 (a bar row) for any other text.
unsigned int processRowKindOfName(const QString& name);
// The name of a heading kind; empty for a bar row.
QString processRowTypeName(unsigned int kind);

class CVes_ProcessTable : public SnapshotSheet<CVes_ProcessTable, CVes_ProcessTableEditLine,
                                                CVes_ProcessListTable> {
public:
    static constexpr int kVersion = 4;
    static constexpr unsigned int kTableType = 2;
    static constexpr int kColumnCount = 9;

    // Columns.
    static constexpr int kColPart = 0;
    static constexpr int kColNumber = 1;
    static constexpr int kColGrade = 2;
    static constexpr int kColShape = 3;
    static constexpr int kColLength = 4;
    static constexpr int kColCount = 5;
    static constexpr int kColTags = 6;
    static constexpr int kColStock = 7;
    static constexpr int kColRemark = 8;

    CVes_ProcessTable();
    ~CVes_ProcessTable() override;

    // File

    // Writes the sheet (version 4) or reads versions 1 to 4; fields an older
    // version lacks keep the values of a new sheet. Storing changes nothing.
    // A read replaces the rows and leaves one undo snapshot. An unknown sheet
    // or row version throws platform::SchemaError, a damaged stream
    // platform::ArchiveError.
    void Serialize(platform::Archive& ar) override;
    std::unique_ptr<CVes_TableBase> createEmpty() const override;
    void takeOver(CVes_TableBase& loaded) override;

    unsigned int getTableType() override { return kTableType; }

    // Content

    // Appends a bar row with a copy of the bar (none for null); no undo step.
    void Add(const CVes_ProcessSteel* bar) override;
    const barlimits::Field& countField() const override { return barlimits::kRowCount; }
    using CVes_ProcessListTable::Add;
    // Appends copies of the other sheet's rows; one undo step.
    void append(const CVes_ProcessTable* other);
    // Takes the rows (which the sheet then owns) where the first selected
    // row stands, but never between a heading and its bars: before the
    // element it is in, or after the element's bars when it stands below
    // them (importplace.h); without a selection at the end, after dropping
    // the empty rows there. Copies of the sheet's own project, storey or
    // element-type rows follow the rows where the rows after them need
    // them. Numbers the bars and records one undo step; into a long sheet
    // a part at a time behind the progress window. Answers how the tags of
    // the bars already numbered moved.
    struct TagMoves;
    TagMoves import(const TableLineList& rows);
    // The elements of `rows` that the sheet holds already, under the same
    // headings with the same bars, as import would place them.
    QStringList heldAlready(const TableLineList& rows);
    // Whether `rows` may be brought in: asks about the elements the sheet
    // holds already, found behind a progress window on a long sheet; false
    // when the user says no or cancels.
    bool confirmImport(const TableLineList& rows);
    // Numbers the tags of the available bars 1, 2, …; other bars' tags get
    // -1. Every bar row then takes the rows its tags need, at least one.
    // After a first pass over every row, a pass goes only through the rows
    // that changed since, the page's rows and the rows whose number moves.
    void regenData();
    // The rows the last numbering went through (read or numbered).
    qsizetype rowsNumberedLast() const { return m_rowsNumbered; }
    // How the last numbering moved the tags numbered before it, as
    // tagMovesSince counts them.
    TagMoves numberingMoves() const;
    // A new bar row takes the bar of the nearest bar row above it, numbered
    // one on.
    void getDefualtValueFromPrvLine(CVes_ProcessTableEditLine* line);
    // Marks the first dimension the user gives of the bar of `row` as the
    // one in use, which typing on its shape cell goes to; null when its shape
    // has none.
    CVes_Variable* useFirstDimension(int row);
    // The bar number after `number` (its trailing number raised by one, on
    // and on) that no bar of the sheet but the one of `own` holds. Looked up
    // in the numbers held, which it first brings to the rows as they are.
    QString freeNumberAfter(const QString& number, const CVes_TableBaseLine* own);
    // The rows the last look for a free number read to know the numbers held.
    qsizetype rowsReadForNumbers() const { return m_numbersHeld.rowsReadLast(); }

    int getLiaopaiType() const { return m_liaoPaiType; }
    void setLiaoPaiType(unsigned int type) { m_liaoPaiType = int(type); }
    int getLiaoPaiDirect() const { return m_liaoPaiDirect; }
    void setLiaoPaiDirect(unsigned int layout) { m_liaoPaiDirect = int(layout); }

    // Rows (processtable_rows.cpp)
    // Inserts go before the first selected row of the current page; each
    // answers the new row, or null (and changes nothing) when no row is
    // selected; each records an undo step.

    // The Insert key: 0 a bar row as InsertRow() makes it, any other flag an
    // empty bar row.
    void InsertRow(int flag) override;
    // A bar row with the bar of the row above, numbered one on; the tags
    // are numbered again at once, so the new bar shows its own.
    CVes_ProcessTableEditLine* InsertRow();
    // Kind 1 to 4 a heading row of that kind with an empty text, any other
    // kind a bar row.
    CVes_ProcessTableEditLine* InsertRow(unsigned int kind);
    // A project row takes the title block's project name when `text` is empty.
    CVes_ProcessTableEditLine* InsertProjectRow(const QString& text);
    CVes_ProcessTableEditLine* InsertStoryRow(const QString& text);
    CVes_ProcessTableEditLine* InsertEleTypeRow(const QString& text);
    CVes_ProcessTableEditLine* InsertEleRow(const QString& text);

    int canPaste() override;
    void CopyRow() override;
    // Cutting leaves locked rows in the sheet.
    void CutRow() override;
    // Replaces the selected rows by the clipboard's and renumbers.
    void PasteRow() override;
    // Inserts the clipboard's rows before the selected ones; no undo step.
    void InsertClip() override;
    void UpRow() override;
    void DownRow() override;
    void addPage() override;
    // Undo and redo: a state recorded with its rows numbered leaves the
    // sheet knowing its numbering; any other leaves it knowing the
    // numbering it knew before, but for the rows the step gave back.
    void Undo() override;
    void Redo() override;
    // Page turns keep what the sheet knows of its numbering.
    void setPageTo(int page, int recount) override;
    void firstPage() override;
    void endPage() override;
    void nextPage() override;
    void PrevPage() override;
    void AddNullLineToEnd() override;

    // Numbering (processtable_numbers.cpp)

    // Gives the bars plain numbers as the bar list's numbering commands do:
    // `share` equal bars one number, `all` every bar anew (else only those
    // without a number, "0" counting as none), `continuous` one run over the
    // sheet (else a run a heading). Locked and empty rows keep theirs. The
    // tags are then numbered in the sheet's order again (regenData). One
    // undo step when a number changed.
    void NumberSteel(int share, int all, int continuous);
    // Empties every bar's number; one undo step when one was set.
    void clearNumber();
    // The tag number of each bar row that has a bar with tags, by the row's
    // serial: what tells which tags an insert moved. Not by its address: a
    // row made by the edit (a tag's rows numbered anew, a row an undo puts
    // back) may take the address of one it ended, and its tag would be told
    // as that row's moved.
    using TagNumbers = QHash<std::uint64_t, int>;
    TagNumbers tagNumbers() const;
    // How the tags numbered before an edit moved: how many of those bars
    // hold another tag number now (a tag never numbered, below 1, moved
    // from none), and by how much the first of them on the sheet moved.
    struct TagMoves {
        int moved = 0;
        int by = 0;
    };
    // Since `before`, from tagNumbers.
    TagMoves tagMovesSince(const TagNumbers& before) const;

    // Undo by whole-sheet snapshots
    // A new step makes the undone steps unreachable, so the redo list is
    // emptied.

    // Takes the other sheet's title texts, design variables and copies of its
    // rows; its tag and summary settings and snapshots stay its own.
    void copy(const CVes_ProcessTable* other);
    using CVes_TableBase::copy;

    // Cell edits (processtable_edit.cpp)

    // The text an editor of (row, column) opens with: a heading row's text in
    // any column; a bar's number, grade and diameter ("C20"), stored cut
    // length ("%.1f", only when it is not computed), count ("3/12" for a
    // graded bar), first tag's stock text (only with a tag) or remark. 0 when
    // no editor opens (the shape and tag columns of a bar row among them).
    int getCellEditText(int row, int column, QString& text);
    // Commits an edited text into row `row` of the current page: column 0 a
    // row-kind name (a row with a bar gets a new row of that kind inserted
    // before the selection, an empty one becomes that kind); a heading's
    // text; or a bar's field by its column, `variable` naming the shape
    // dimension being edited in the shape column (none: the text is a shape
    // number, as the bar list reads it). An empty bar row first takes the
    // bar above it. The bars are then renumbered. Answers 1 when the sheet
    // was edited (the view then records the step), 0 when nothing changed
    // (no row, an empty grade entry, a number that names no shape).
    int commitCell(int row, int column, const QString& text, const QString& variable = {});

    // Derived sheets, drawing, export and check

    // Builds the summary sheet into `target` (emptied first) or into a new
    // sheet that the caller then owns, and answers it.
    // A set `stop` ends the joining early, the sheet left part-built.
    CVes_ProcessListTable* toListSheet(CVes_ProcessListTable* target,
                                       const std::atomic<bool>* stop = nullptr);
    // The same into `target`, built on a worker from copies behind the
    // progress window, which the user may cancel: a long sheet's join never
    // holds the window up. Answers whether `target` was built; a cancelled
    // build leaves it as it was.
    bool buildListSheetAway(CVes_ProcessListTable& target);
    // Builds the bar-tag sheet into `table` (refilled) or into a new one that
    // the caller then owns, and answers it (processtable_liaopai.cpp).
    CVes_LiaoPaiTable* toLiaoPaiTable(CVes_LiaoPaiTable* table);

    void fillTable(platform::Dc* dc) override;
    // The sheet has no weight column: kilograms.
    double shownWeight(double kilograms) const override { return kilograms; }
    // Both sheets into one workbook ("加工明细单" and "加工汇总单"); a failure
    // is shown to the user and changes nothing.
    void exportExcel() override;
    int fillExcel(platform::xlsx::Worksheet& sheet) override;

    // Appends the findings of the bar check as an HTML list (values escaped);
    // 1 when nothing was found, 0 otherwise.
    int CheckData(QString& findings);
    // Runs the check: "表单检查通过！" when it passes, otherwise the report
    // "加工单检查报告.html" written and opened.
    void checkTable();
    static QString checkReportName();

    // 0 bar and element tags, 1 bar tags, 3 the bar tags of main bars, 4 those
    // of stirrups, 2 and any other value element tags.
    int m_liaoPaiType = 0;
    int m_liaoPaiDirect = 3; // the bar-tag page layout, 0 to 5

    // The project, storey, element-type and element rows as imports keep
    // them: what an import's plan and its check of held elements read.
    static const importplace::Headings& importHeadings();

private:
    friend SnapshotSheet;
    struct Bare {};
    // The row import places its rows at: the first selected, -1 for none.
    qsizetype importCursor();
    // Walks on from `next` over the sheet's rows and then `rows`, for about
    // `time`, noting each in `known`; a row brought in that is not known
    // yet goes to `taken`. True once every row is walked.
    bool takeSome(QSet<const CVes_TableBaseLine*>& known, qsizetype& next,
                  const TableLineList& rows, TableLineList& taken,
                  std::chrono::nanoseconds time) const;
    // The tags of an import's sheet as they stood before it, noted a part
    // at a time as tagNumbers notes them.
    struct ImportTags {
        qsizetype next = 0;
        TagNumbers numbers;
    };
    // Notes tags on from where `tags` stands for about `time`; true once
    // every row is walked.
    bool noteTagsSome(ImportTags& tags, std::chrono::nanoseconds time) const;
    // Counts into `moves` the tags that moved since `tags`, walking the
    // sheet on from `tags.next` for about `time`; true once done.
    bool countMovesSome(ImportTags& tags, TagMoves& moves, std::chrono::nanoseconds time) const;
    // How far regenData has numbered the rows: the next row and the next
    // tag number.
    struct Numbering {
        qsizetype next = 0;
        int number = 1;
    };
    // Numbers the rows on from where `numbering` stands, for about `time`;
    // true once every row is numbered.
    bool numberSome(Numbering& numbering, std::chrono::nanoseconds time);
    // What the sheet knows of its rows as the last numbering left them,
    // noted once the page shown was laid out again: every bar numbered as a
    // pass over every row numbers it. Its rows then, its page's rows then
    // and where they began, and SharedRow::partings() then. While that count stays the same, a row
    // off both pages that is still at a place of the rows then is as it was
    // numbered (every change of a row off the page parts it from the undo
    // states, and every row off the page is shared with them once the step
    // is recorded); only the rows that came, the two pages' rows and the
    // rows after them whose number moves need numbering again.
    struct NumberedRows {
        bool valid = false;
        SeenRows lines;
        TableLineList page;
        qsizetype pageAt = -1;
        std::uint64_t partings = 0;
        // The pages shown since and the rows that came since a turn, as
        // sorted stretches [from, to) of `lines`: a page turned onto rows
        // the undo states shared parts them (the count moves), and they are
        // the page's own from then on.
        std::vector<std::pair<qsizetype, qsizetype>> shown;
    };
    NumberedRows m_numbered;
    // The bar numbers the rows hold, as a free number is looked up in them.
    static bool heldNumber(CVes_TableBaseLine* row, QString& number);
    // The text that number is read from, as the row holds it.
    static bool heldNumberText(const CVes_TableBaseLine* row, QString& text);
    NumbersHeld m_numbersHeld{&CVes_ProcessTable::heldNumber, &CVes_ProcessTable::heldNumberText};
    // The rows of the page shown: empty for none, from -1 when the page's
    // rows are not the sheet's rows (not laid out since the rows changed).
    NumbersHeld::Span shownRows();
    // A pass over every row for the number freeNumberAfter finds: what the
    // check compares it with.
    QString freeNumberByPass(const QString& number, const CVes_TableBaseLine* own) const;
    // Turns the page by `turn`, keeping what the sheet knows of its
    // numbering: the pages left and reached are noted as shown.
    template <typename Turn>
    void turnKeepingNumbered(Turn turn);
    // Takes an undo or redo (`step`), keeping what the sheet knows of its
    // numbering and of the numbers held; a step that gives back thousands
    // of rows makes the numbers held behind a progress window saying `text`.
    template <typename Step>
    void stepKeepingNumbered(Step step, const QString& text);
    // While an undo or redo takes its state back.
    bool m_stepping = false;
    // Where the rows of the page shown stand among the rows; -1 for none,
    // or when they are not the sheet's rows (not laid out since).
    qsizetype pageRowsAt();
    // Notes the rows [from, to) of the rows now as shown (from -1: the sheet
    // no longer knows its numbering).
    void noteShownRows(qsizetype from, qsizetype to);
    // Takes what the sheet noted of its numbering over to the rows now.
    void rebaseNumbered();
    // The rows the last numbering went through, and the tags it moved.
    qsizetype m_rowsNumbered = 0;
    TagMoves m_numberingMoves;
    // The tag the row a cell edit commits into showed before the edit (the
    // edit may give an empty row a bar), which the numbering after it
    // counts a move from.
    struct TagBefore {
        const CVes_TableBaseLine* row = nullptr;
        bool shown = false;
        int number = 0;
    };
    TagBefore m_editedTag;
    // Notes the tag `row` shows before a cell edit (none: null).
    void noteEditedTag(CVes_TableBaseLine* row);
    // Notes the rows as numbered (with checking on, checks them).
    void noteNumbered();
    // Numbers the rows that may have changed since the sheet noted its
    // numbering, and on while the numbers after them move; false when the
    // sheet does not know its numbering, and every row is to be numbered.
    bool numberChanged();
    // Numbers the bar row at `index` with `number` (raised when the bar is
    // available) unless it holds that numbering already.
    void numberRow(qsizetype index, int& number);
    // The number the first available bar from `index` on gets: one on from
    // the last available bar before it, whose numbering the sheet knows.
    // -1 when a bar there holds no tag (not numbered). `read` counts the
    // rows read.
    int numberBefore(qsizetype index, qsizetype& read) const;
    // The rows that may have changed since the sheet noted its numbering,
    // as sorted spans [from, to) of the rows now; false when the sheet does
    // not know its numbering.
    bool changedSpans(std::vector<std::pair<qsizetype, qsizetype>>& spans) const;
    // Whether the sheet knows its rows numbered as a pass over every row
    // numbers them, with no row come or gone since it noted them: the rows
    // a pass would go through, read only, hold their numbering already.
    bool knowsNumbering() const;
    // Made without an undo snapshot: an undo state's header (or a sheet a
    // file is read into).
    bool m_bare = true;
    // In an undo state's header: whether the sheet knew the state's rows
    // numbered as they were recorded. In the sheet: the same of the state
    // an undo or redo took back, until the step is done.
    bool m_stateNumbered = false;
    // After an undo or redo: the rows of a state recorded numbered are
    // noted numbered.
    void noteNumberedState();
    // With checking on: reports a bar that does not hold the numbering a
    // pass over every row gives.
    void checkNumbered() const;
    // The first row whose bar does not hold the numbering a pass over every
    // row gives it; the count of rows when every bar holds it.
    qsizetype firstRowNotNumbered() const;
    // The sheet without an undo snapshot: for snapshots and for reading.
    explicit CVes_ProcessTable(Bare);
    // What an undo snapshot holds besides the rows: title texts and design
    // variables.
    void takeUndoState(const CVes_ProcessTable& other);
    // InsertRow(kind) without its undo step.
    CVes_ProcessTableEditLine* insertOfKind(unsigned int kind);
    CVes_ProcessTableEditLine* insertBarRow();
    CVes_ProcessTableEditLine* insertHeading(unsigned int kind, const QString& text);
    // 1 when the clipboard holds processing rows and the selection takes them.
    int canTakeClipboard() const;
    // The bar a numbering command numbers on `row`: a bar row's bar, not
    // empty, not locked; else null.
    static CVes_ProcessSteel* numberedBar(CVes_TableBaseLine* row);
    void finishNumbering(bool changed);

protected:
    void afterRestore() override;
    // A working copy holds the tag settings and copies of the rows as the
    // undo snapshots copy them.
    void copyWorkerState(CVes_TableBase& to) const override;
    RowCopier workerRowCopier() const override;
};
