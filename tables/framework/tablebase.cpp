/*
 * Keeps a sheet's rows as one owned list of row pointers and lays them out on numbered pages, with
 * page 0 as the cover. m_pageLines holds the rows of the page shown, and selection numbers are
 * 1-based positions on that page. Paging queries rebuild m_pageIndex through resetPages first.
 * Edit marks on bars are checked against a snapshot of the row list (m_editMarks), so a later pass
 * visits only rows that came, moved or were noted. A file loads into a fresh table that this one
 * takes over, or loads in place with a rollback. Row copies for a worker are made in timed slices.
 */
#include "tables/framework/tablebase.h"

#include "core/geometry/text.h"
#include "core/model/barcore.h"
#include "platform/archive.h"
#include "platform/disposal.h"
#include "platform/filebytes.h"
#include "platform/hostservices.h"
#include "platform/saturate.h"
#include "platform/savefile.h"
#include "tables/framework/form.h"
#include "tables/framework/pageindex.h"
#include "tables/framework/rowsplice.h"
#include "tables/framework/sharedrows.h"
#include "tables/framework/tablebaseline.h"
#include "tables/framework/undoinparts.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <typeinfo>
#include <utility>

// The table starts in portrait with a zero cover flag, and every text variable gets the same
// default font name.
CVes_TableBase::CVes_TableBase()
    : m_form(std::make_unique<CVes_Form>()), m_pageIndex(std::make_unique<PageIndex>())
{
    m_orientation = kPortrait;
    for (CVes_Variable& text : m_texts)
        text.m_fontName = QStringLiteral("宋体");
    m_coverFlag = 0;
}

CVes_TableBase::~CVes_TableBase()
{
    // Every row still in m_lines is disposed through disposeLine.
    deleteAllLines();
}

// Flags

void CVes_TableBase::setModified(int modified)
{
    // Any nonzero value marks the table edited, which also makes the sort and cut results stale.
    // Zero clears only the modified flag and leaves the stale flags as they were.
    if (modified) {
        markEdited();
    } else {
        m_modified = 0;
    }
}

void CVes_TableBase::markEdited()
{
    // An edit marks the file unsaved and also invalidates the sorted and cut results; noteChange
    // then records it as a change of the table.
    m_modified = 1;
    m_sortStale = 1;
    m_cutStale = 1;
    noteChange();
}

// Files

void CVes_TableBase::Serialize(platform::Archive& ar)
{
    CVes_Template::Serialize(ar);
    // The sheet's length unit is given to the archive after the template part has been streamed.
    ar.setSheetLengthUnit(shapeLengthUnit());
    // A table just read holds exactly what the file holds, so it starts unmodified.
    if (ar.IsLoading()) {
        m_modified = 0;
        noteChange();
    }
}

std::unique_ptr<CVes_TableBase> CVes_TableBase::createEmpty() const
{
    // The base class makes a plain CVes_TableBase. OpenFile compares its dynamic type with this
    // one's, so a subclass that does not override this loads in place instead.
    return std::make_unique<CVes_TableBase>();
}

void CVes_TableBase::takeOver(CVes_TableBase& loaded)
{
    // Taking over itself would move fields out of the same object and then clear them.
    if (&loaded == this)
        return;
    // The layout part of the template is copied through a sliced assignment; the cover, rows and
    // variables are handled field by field below.
    static_cast<TemplateLayout&>(*this) = static_cast<const TemplateLayout&>(loaded);

    CVes_TableCover& cover = loaded.m_cover;
    m_cover.m_rows = cover.m_rows;
    m_cover.m_columns = cover.m_columns;
    // The cover's current cell is not carried over, so nothing on it is selected.
    m_cover.m_curVar = -1;
    m_cover.m_curCol = -1;
    m_cover.m_percents = cover.m_percents;
    m_cover.m_variables = std::move(cover.m_variables);
    // The forms are swapped, so the loaded table ends up holding this table's old form and frees
    // it along with itself.
    std::swap(m_cover.m_form, cover.m_form);
    m_cover.m_barSummaryTexts = cover.m_barSummaryTexts;
    m_cover.m_jointSummaryTexts = cover.m_jointSummaryTexts;

    // The old rows are disposed before the loaded pointers are taken. The loaded table's lists are
    // then emptied, so its destructor does not dispose rows this table now owns.
    deleteAllLines();
    m_lines = loaded.m_lines;
    // What the sheet read knows of its rows' marks holds for them here.
    m_editMarks = std::move(loaded.m_editMarks);
    // The moved-from snapshot is reset explicitly, so the loaded table keeps no record of rows it
    // no longer holds.
    loaded.m_editMarks = {};
    loaded.m_lines.clear();
    loaded.m_pageLines.clear();
    m_exVars = std::move(loaded.m_exVars);
    m_yuanCai = std::move(loaded.m_yuanCai);
    m_zoom = loaded.m_zoom;
    // The zoom value comes across but the choice and fit state do not, so this table's view
    // chooses afresh.
    m_zoomChosen = false;
    m_zoomFitted = {};
    m_sortStale = loaded.m_sortStale;
    m_cutStale = loaded.m_cutStale;
    m_modified = 0;
    noteChange();
    // The selection and the current page, row, column and shape variable are all reset. m_pages is
    // 1 until paging runs again.
    m_select.clear();
    m_pages = 1;
    m_curPage = -1;
    m_curRow = -1;
    m_curCol = -1;
    m_shapeVar = -1;
}

int CVes_TableBase::OpenFile(const QString& path)
{
    // An empty path, a missing path or a directory gives 0 without touching the table.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    platform::WaitCursor wait;
    platform::FileBytes file;
    if (!file.open(path).ok())
        return 0;
    const QByteArray& bytes = file.bytes();

    // Reading into a fresh table leaves this one untouched when the file is damaged, because the
    // fresh table is simply dropped.
    std::unique_ptr<CVes_TableBase> fresh = createEmpty();
    if (!fresh)
        return loadInPlace(bytes);
    const CVes_TableBase& made = *fresh;
    // If createEmpty made a base object for a subclass, reading into it would lose the subclass's
    // own fields. Such tables therefore read in place.
    if (typeid(made) != typeid(*this))
        return loadInPlace(bytes);
    try {
        platform::Archive ar(bytes);
        // Only ArchiveError is caught; a SchemaError passes to the caller with this table
        // unchanged.
        fresh->Serialize(ar);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    // Only a read that completes reaches takeOver.
    takeOver(*fresh);
    return 1;
}

// For a sheet that cannot make an empty table of its own type: reads into
// this table, emptied of its rows and design variables first, and restores
// what it held when the read fails.
int CVes_TableBase::loadInPlace(const QByteArray& bytes)
{
    // The modified flag is saved here because Serialize resets it when loading, and a rollback
    // must give the caller's flag back.
    const int modified = m_modified;
    platform::Archive before;
    // The snapshot and its later read-back both use holdMillimetres, so the two agree on units.
    before.holdMillimetres();
    try {
        Serialize(before);
    } catch (const platform::ArchiveError&) {
        // What the table holds cannot be kept aside (a text the archive
        // cannot write), so a failed read could not give it back: the file
        // is not read, and the caller reports it as unread.
        return 0;
    }
    // This empties the rows, the selection, the page and the design variables. Both the file read
    // and the rollback start from this state, so nothing of the old content mixes with what is
    // read.
    auto empty = [this] {
        deleteAllLines();
        clearSelect();
        m_curPage = -1;
        m_pages = 1;
        m_exVars.clear();
    };
    auto restore = [&] {
        empty();
        try {
            // This reads back the snapshot taken above. Any std::exception is caught, not just
            // archive errors, so the rollback never throws out of the handler that called it.
            platform::Archive back(before.data());
            back.holdMillimetres();
            Serialize(back);
        } catch (const std::exception&) {
            // The table wrote these bytes a moment ago: only a table that
            // cannot read what it writes gets here. It stays empty rather
            // than half restored, and the user learns that its rows went.
            empty();
            platform::showMessage(QStringLiteral("读取文件失败后，表格原有的内容未能恢复。"),
                                  platform::MessageIcon::Stop);
        }
        // The caller's modified flag comes back whether or not the restore succeeded, overriding
        // the reset done by Serialize.
        m_modified = modified;
    };
    empty();
    try {
        platform::Archive ar(bytes);
        Serialize(ar);
    } catch (const platform::ArchiveError&) {
        restore();
        return 0;
    } catch (const platform::SchemaError&) {
        restore();
        throw;
    }
    return 1;
}

int CVes_TableBase::SaveFile(const QString& path)
{
    if (path.isEmpty())
        return 0;
    platform::WaitCursor wait;
    try {
        platform::Archive ar;
        // The whole table is serialized into memory first. A thrown ArchiveError or a failed
        // saveFile returns 0 and leaves the modified flag as it was.
        Serialize(ar);
        if (!platform::saveFile(path, ar.data()))
            return 0;
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    // Only a completed save clears the modified flag.
    m_modified = 0;
    return 1;
}

int CVes_TableBase::saveTableCoverToFile(const QString& path)
{
    // The cover reads and writes its own files; its bool is turned into this class's 1/0
    // convention.
    return m_cover.saveToFile(path) ? 1 : 0;
}

int CVes_TableBase::loadTableCoverfromFile(const QString& path)
{
    return m_cover.loadFromFile(path) ? 1 : 0;
}

// Pages

int CVes_TableBase::rowsOf(const CVes_TableBaseLine& row)
{
    // A count above kMaxRowsPerPage counts as kMaxRowsPerPage, and a negative count counts as 0.
    return std::clamp(row.getRows(), 0, kMaxRowsPerPage);
}

namespace {

// Walks the rows with their places until `visit` answers false; answers the
// last page reached. A long table's rows lie apart in memory and paging
// reads a field of each, so the rows a little ahead are fetched meanwhile.
template <typename Visit>
int walkLinePlaces(const TableLineList& lines, int rowsPerPage, Visit&& visit)
{
    constexpr qsizetype kAhead = 16;
    // Walking starts on page 1 with nothing used. Each row's position is 1-based on its page.
    CVes_TableBase::LinePlace place{1, 0, 0};
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(lines[i + kAhead]);
        CVes_TableBaseLine* row = lines[i];
        const int k = CVes_TableBase::rowsOf(*row);
        // A row that does not fit in what is left of the page opens the next one, so this walk
        // never splits a row. For example, with 10 rows per page, 8 used and a row of 3, the row
        // starts the next page with usedRows 3 and position 1.
        if (k > rowsPerPage - place.usedRows) {
            ++place.page;
            place.position = 0;
            place.usedRows = 0;
        }
        place.usedRows += k;
        ++place.position;
        // `visit` sees the place after the row has been counted, so usedRows includes that row.
        if (!visit(row, place))
            break;
    }
    // With no rows the answer is 1.
    return place.page;
}

} // namespace

int CVes_TableBase::forEachLinePlace(
    const std::function<bool(CVes_TableBaseLine*, const LinePlace&)>& visit) const
{
    return walkLinePlaces(m_lines, rowsPerPage(), visit);
}

int CVes_TableBase::resetPages()
{
    // Unlike forEachLinePlace, which always keeps rows whole and counts by rowsPerPage, this index
    // counts by unitsPerPage. It lets rows run on across page breaks when rowsGoOnOverPages says
    // so.
    m_pageIndex->update(m_lines, unitsPerPage(),
                        rowsGoOnOverPages() ? PageIndex::Fill::RowsGoOn : PageIndex::Fill::WholeRows,
                        m_curPage);
    return m_pageIndex->pages();
}

int CVes_TableBase::unitsOfLineBefore(qsizetype index, int page)
{
    // Each of these queries rebuilds the index first, so its answer reflects the current rows.
    resetPages();
    return m_pageIndex->unitsBefore(index, page);
}

int CVes_TableBase::pageOfLine(qsizetype index)
{
    resetPages();
    return m_pageIndex->pageOf(index);
}

qsizetype CVes_TableBase::firstLineOfPage(int page)
{
    resetPages();
    return m_pageIndex->firstRow(page);
}

TableLineList CVes_TableBase::getlineOfPage(int first, int last)
{
    // A `last` below 1 means the range is the page `first` alone.
    if (last < 1)
        last = first;
    resetPages();
    // A `first` of 0 or below starts at page 1. The range runs from the first row of `first` to
    // the end of `last`, and is empty when that end is not past the start.
    const qsizetype from = m_pageIndex->firstRow(std::max(first, 1));
    const qsizetype to = m_pageIndex->endRow(last);
    return to > from ? m_lines.mid(from, to - from) : TableLineList();
}

void CVes_TableBase::setPageTo(int page, int recount)
{
    // Negative pages are ignored. Page 0 shows the cover and holds no table rows.
    if (page < 0)
        return;
    if (page == 0) {
        m_curPage = 0;
        m_pageLines.clear();
        setPageToCover();
        return;
    }
    // The page count is recounted on request or when no table page is shown; otherwise the stored
    // m_pages is used.
    if (recount || m_curPage < 1)
        m_pages = resetPages();
    // A page past the end is shown as the last page.
    if (page > m_pages)
        page = m_pages;
    m_curPage = page;
    setPageLines(getlineOfPage(page, page));
    // AddNullLineToEnd is called only when the last page is shown.
    if (page == m_pages)
        AddNullLineToEnd();
}

void CVes_TableBase::firstPage()
{
    m_pages = resetPages();
    m_curPage = 1;
    setPageLines(getlineOfPage(1, 1));
    // The blank end row is added only when the first page is also the last.
    if (m_pages == 1)
        AddNullLineToEnd();
}

void CVes_TableBase::endPage()
{
    m_pages = resetPages();
    m_curPage = m_pages;
    setPageLines(getlineOfPage(m_curPage, m_curPage));
    AddNullLineToEnd();
}

void CVes_TableBase::nextPage()
{
    m_pages = resetPages();
    // On the last page nothing changes. From the cover (0) or from no page (-1), the next page is
    // 1.
    if (m_curPage >= m_pages)
        return;
    // From no page at all the next page is the first table page.
    m_curPage = m_curPage < 0 ? 1 : m_curPage + 1;
    setPageLines(getlineOfPage(m_curPage, m_curPage));
    AddNullLineToEnd();
}

void CVes_TableBase::PrevPage()
{
    m_pages = resetPages();
    // Nothing comes before the cover.
    if (m_curPage < 1)
        return;
    if (m_curPage == 1) {
        m_curPage = 0;
        m_pageLines.clear();
        setPageToCover();
        return;
    }
    --m_curPage;
    setPageLines(getlineOfPage(m_curPage, m_curPage));
    AddNullLineToEnd();
}

void CVes_TableBase::setCurPage(CVes_TableBaseLine* target)
{
    if (!target)
        return;
    const qsizetype index = m_lines.indexOf(target);
    if (index < 0)
        return;
    const int page = pageOfLine(index);
    // The position is 1-based on the row's page: its index minus the page's first index, plus one.
    // For example, index 25 on a page starting at index 20 is position 6.
    const int position = int(index - m_pageIndex->firstRow(page)) + 1;
    // The column is saved because clearSelect resets m_curCol, and it is restored after the page
    // changes.
    const int column = m_curCol;
    clearSelect();
    AddSelect(position, 1);
    m_curRow = position;
    setPageTo(page, 1);
    setCurCol(column);
}

void CVes_TableBase::getInfo(CVes_TableBaseLine* target, int& pageOut, int& rowOut)
{
    const qsizetype index = m_lines.indexOf(target);
    // If the row is not in the table, both outputs are left as they were.
    if (index < 0)
        return;
    pageOut = pageOfLine(index);
    // rowOut is what the page index gives as used through this row, not the row's position on the
    // page.
    rowOut = m_pageIndex->usedThrough(index);
}

QHash<const CVes_TableBaseLine*, QPoint> CVes_TableBase::linePlaces() const
{
    // The places come from the whole-row walk: x is the page, and y is the rows used on that page
    // up to and including the row.
    QHash<const CVes_TableBaseLine*, QPoint> places;
    places.reserve(m_lines.size());
    forEachLinePlace([&](CVes_TableBaseLine* row, const LinePlace& place) {
        places.insert(row, QPoint(place.page, place.usedRows));
        return true;
    });
    return places;
}

std::vector<QPoint> CVes_TableBase::placesOf(const TableLineList& rows)
{
    std::vector<QPoint> places(std::size_t(rows.size()));
    resetPages();
    // Rows in the sheet's order are found in one pass over the list.
    qsizetype at = 0;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        // `from` remembers where the forward scan began. A row that is not in the table leaves the
        // scan there and keeps a place of (0, 0). Rows already in list order cost one pass over
        // m_lines in all.
        const qsizetype from = at;
        while (at < m_lines.size() && m_lines[at] != rows[n])
            ++at;
        if (at == m_lines.size()) {
            // Out of order, or not one of the rows: looked for anew.
            at = m_lines.indexOf(rows[n]);
            if (at < 0) {
                at = from;
                continue;
            }
        }
        places[std::size_t(n)] = QPoint(m_pageIndex->pageOf(at), m_pageIndex->usedThrough(at));
    }
    return places;
}

CVes_TableBaseLine* CVes_TableBase::getLine(int n)
{
    // `n` is a 1-based position on the shown page. On the cover, or with no page shown, the answer
    // is nullptr.
    if (n < 1 || m_curPage < 1 || n > m_pageLines.size())
        return nullptr;
    return m_pageLines[n - 1];
}

int CVes_TableBase::haveContent(int n)
{
    // The bounds are the same as getLine's, answered as 1 or 0.
    return m_curPage >= 1 && n >= 1 && n <= m_pageLines.size() ? 1 : 0;
}

int CVes_TableBase::getCurLineNum() const
{
    int sum = 0;
    for (CVes_TableBaseLine* row : m_pageLines)
        sum = platform::saturatedAdd(sum, rowsOf(*row));
    return sum;
}

// Selection

int CVes_TableBase::getSelectRow() const
{
    // AddSelect inserts positions in order, so first and last are the lowest and highest selected.
    // On the cover, or with nothing selected, the answer is -1.
    if (m_curPage < 1 || m_select.isEmpty())
        return -1;
    return m_select.first();
}

int CVes_TableBase::getSelectRowEnd() const
{
    if (m_curPage < 1 || m_select.isEmpty())
        return -1;
    return m_select.last();
}

void CVes_TableBase::leaveShapeCell(int askColumn)
{
    // Only the shape column is affected: m_shapeVar becomes kShapeVarEnd and the current row's bar
    // loses its variable statuses.
    if (!isCurShapeCol(askColumn))
        return;
    m_shapeVar = kShapeVarEnd;
    if (CVes_BarCore* bar = getSteel(m_curRow))
        bar->clearVarStatus();
}

void CVes_TableBase::keepEditMarkOnCurrentCell()
{
    // The bar being edited in the current shape cell keeps its marks; every other bar visited
    // loses them.
    CVes_BarCore* current = currentEditBar();
    const auto clear = [current](CVes_TableBaseLine* row) {
        CVes_BarCore* bar = row->getSteel();
        if (bar && bar != current)
            bar->clearVarStatus();
    };
    EditMarks& marks = m_editMarks;
    // Without a snapshot there is no telling which rows could carry marks, so every row is
    // cleared.
    if (!marks.known) {
        for (CVes_TableBaseLine* row : std::as_const(m_lines))
            clear(row);
    } else {
        // The rows that came or moved.
        for (const RowChange& changed : rowChanges(marks.lines, m_lines)) {
            for (qsizetype i = changed.newFirst; i < changed.newEnd; ++i)
                clear(m_lines.at(i));
        }
        // The rows of the page shown, where every edit goes.
        qsizetype pageFrom = 0;
        qsizetype pageTo = 0;
        // The page rows come from a freshly rebuilt index. With no table page shown the page range
        // is empty.
        if (m_curPage >= 1) {
            pageFrom = firstLineOfPage(m_curPage);
            pageTo = firstLineOfPage(m_curPage + 1);
            for (qsizetype i = pageFrom; i < pageTo; ++i)
                clear(m_lines.at(i));
        }
        // The rows left marked or noted, while they are rows of the sheet;
        // also the rows of a page shown that the sheet has not laid out
        // again since its rows changed.
        const auto stillHere = [&](CVes_TableBaseLine* row) {
            const auto pageBegin = m_lines.cbegin() + pageFrom;
            const auto pageEnd = m_lines.cbegin() + pageTo;
            if (std::find(pageBegin, pageEnd, row) != pageEnd)
                return false; // done with the page
            return m_lines.contains(row);
        };
        // The candidates are the noted rows plus the shown rows that the new index does not place
        // on this page. Sorting and unique drop duplicates, so each row is checked once.
        std::vector<CVes_TableBaseLine*> others = marks.rows;
        for (CVes_TableBaseLine* row : std::as_const(m_pageLines)) {
            // The search starts at the page's first index, so a shown row that now lies before the
            // page is not found there and becomes a candidate.
            const qsizetype at = m_lines.indexOf(row, std::max<qsizetype>(pageFrom, 0));
            if (at < pageFrom || at >= pageTo)
                others.push_back(row);
        }
        std::sort(others.begin(), others.end());
        others.erase(std::unique(others.begin(), others.end()), others.end());
        for (CVes_TableBaseLine* row : others) {
            if (stillHere(row))
                clear(row);
        }
    }
    // In the new snapshot only the current row can still carry marks, and the list as it stands is
    // the reference for the next call.
    marks.rows.clear();
    if (current)
        marks.rows.push_back(getLine(m_curRow));
    marks.lines = SeenRows(m_lines);
    marks.known = true;
    // A pass in parts begun before has nothing left to do.
    m_marksInParts = {};
    // While SharedRow checking is on, a full scan reports any mark left behind.
    if (SharedRow::checking())
        checkEditMarks(current);
}

bool CVes_TableBase::keepEditMarkSome(std::chrono::nanoseconds budget)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // A negative budget means no limit, so `spent` never answers true.
    const auto spent = [&] { return budget.count() >= 0 && Clock::now() - start >= budget; };
    EditMarks& marks = m_editMarks;
    MarksInParts& pass = m_marksInParts;
    // A pass begun over rows the sheet no longer holds as they were begins
    // anew: the stretches are places among those rows.
    if (pass.begun
        && (pass.lines.size() != m_lines.size()
            || pass.lines.lines().constData() != m_lines.constData()))
        pass = {};
    // A new pass takes its stretches from the snapshot when there is one, or else one stretch that
    // covers every row.
    if (!pass.begun) {
        pass.begun = true;
        pass.lines = SeenRows(m_lines);
        if (marks.known)
            pass.stretches = rowChanges(marks.lines, m_lines);
        else
            pass.stretches = {{0, 0, 0, m_lines.size()}};
        pass.next = pass.stretches.empty() ? 0 : pass.stretches.front().newFirst;
        if (spent())
            return false;
    }
    CVes_BarCore* current = currentEditBar();
    // The clock is read once in a while: a row takes a fraction of a
    // microsecond.
    constexpr qsizetype kRowsPerLook = 1024;
    // Each turn clears up to 1024 rows of the current stretch, and moves to the next stretch when
    // this one is done. For example, a stretch of rows 100 to 3000 takes three turns, ending at
    // 1124, 2148 and 3000.
    while (pass.stretch < pass.stretches.size()) {
        const RowChange& stretch = pass.stretches[pass.stretch];
        const qsizetype end = std::min(stretch.newEnd, pass.next + kRowsPerLook);
        for (qsizetype i = pass.next; i < end; ++i) {
            CVes_BarCore* bar = m_lines.at(i)->getSteel();
            if (bar && bar != current)
                bar->clearVarStatus();
        }
        pass.next = end;
        if (end == stretch.newEnd && ++pass.stretch < pass.stretches.size())
            pass.next = pass.stretches[pass.stretch].newFirst;
        // Returning false keeps the state in m_marksInParts, so the next call resumes from
        // pass.next.
        if (spent())
            return false;
    }
    // The rows that came or moved up to the pass's beginning are looked at:
    // what is left is what keepEditMarkOnCurrentCell looks at after a short
    // change, the pages laid out again first in a part of their own.
    marks.lines = pass.lines;
    marks.known = true;
    // Paging is redone as a part of its own; `paged` keeps a resumed pass from doing it twice.
    if (!pass.paged && m_curPage >= 1) {
        pass.paged = true;
        resetPages();
        if (spent())
            return false;
    }
    pass = {};
    // Only this full finish makes the function answer true; it also leaves m_marksInParts empty.
    keepEditMarkOnCurrentCell();
    return true;
}

void CVes_TableBase::clearEveryEditMark()
{
    // Every bar loses its marks, including the one being edited, and the snapshot is taken of the
    // list as it now stands.
    for (CVes_TableBaseLine* row : std::as_const(m_lines)) {
        if (CVes_BarCore* bar = row->getSteel())
            bar->clearVarStatus();
    }
    EditMarks& marks = m_editMarks;
    marks.rows.clear();
    marks.lines = SeenRows(m_lines);
    marks.known = true;
}

void CVes_TableBase::noteEditMark(CVes_TableBaseLine* row)
{
    // A noted row is checked by the next keepEditMarkOnCurrentCell even if it did not move; null
    // is ignored.
    if (row)
        m_editMarks.rows.push_back(row);
}

void CVes_TableBase::checkEditMarks(const CVes_BarCore* current) const
{
    // Only the first offending row is reported, numbered from 1, and the scan then stops.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const CVes_BarCore* bar = m_lines[i]->getSteel();
        if (!bar || bar == current)
            continue;
        for (const auto& variable : bar->getVarArray()) {
            if (variable->m_status & CVes_ReferenceBase::kEditing) {
                qCritical("sheet bookkeeping: row %lld keeps the mark of a dimension being edited",
                          (long long)i + 1);
                return;
            }
        }
    }
}

CVes_BarCore* CVes_TableBase::currentEditBar()
{
    // This is the bar of the current row when the current column is the shape column, otherwise
    // nullptr.
    return isCurShapeCol(-1) ? getSteel(m_curRow) : nullptr;
}

void CVes_TableBase::enterShapeCell()
{
    if (isCurShapeCol(-1))
        m_shapeVar = -1;
}

void CVes_TableBase::asOneUndoStep(const std::function<void()>& edit)
{
    // The undo steps that `edit` records are counted from here and joined into one afterwards,
    // while UndoDepthHold lives for the whole edit.
    const std::size_t before = undoStepsRecorded();
    const UndoDepthHold hold(*this);
    edit();
    joinNewestUndoSteps(undoStepsRecorded() - before);
}

void CVes_TableBase::AddSelect(int n, int exclusive)
{
    // An exclusive add first leaves the shape cell and clears the selection, so `n` ends up the
    // only position selected.
    if (exclusive) {
        leaveShapeCell(m_curCol);
        m_select.clear();
        m_shapeVar = -1;
    }
    // Otherwise `n` toggles: it is inserted at its sorted place when absent and removed when
    // present.
    const auto at = std::lower_bound(m_select.begin(), m_select.end(), n);
    if (at != m_select.end() && *at == n)
        m_select.erase(at);
    else
        m_select.insert(at, n);
    if (exclusive)
        enterShapeCell();
}

void CVes_TableBase::clearSelect()
{
    m_select.clear();
    m_curRow = -1;
    m_curCol = -1;
    m_shapeVar = -1;
}

void CVes_TableBase::selectAddOne(int d)
{
    // Every selected position shifts by `d`, so their order is kept.
    for (int& n : m_select)
        n += d;
}

int CVes_TableBase::isContinueSelect() const
{
    if (m_curPage < 1 || m_select.isEmpty())
        return 0;
    // Positions 3, 4, 5 give 1; positions 3, 5 give 0.
    for (qsizetype i = 1; i < m_select.size(); ++i) {
        if (m_select[i] > m_select[i - 1] + 1)
            return 0;
    }
    return 1;
}

void CVes_TableBase::selectAllofPage()
{
    // Every position the page can hold is selected, whether or not a row is there; DeleteRow skips
    // the empty ones.
    m_select.clear();
    for (int n = 1, last = rowsPerPage(); n <= last; ++n)
        m_select.append(n);
}

void CVes_TableBase::setCurCol(int column)
{
    leaveShapeCell(-1);
    m_curCol = column;
    enterShapeCell();
}

int CVes_TableBase::SelectNext()
{
    leaveShapeCell(m_curCol);
    m_curRow = -1;
    if (m_select.isEmpty())
        return 0;
    // The answer is set by the latest case reached. It is 0 when the next position has a row at
    // once or nothing can be selected, 1 when empty positions on this page were passed over, 2
    // when the move went to a following page, and 3 when a page had to be added.
    int n = m_select.last() + 1;
    int answer = 0;
    bool added = false;
    while (!haveContent(n)) {
        // Positions up to rowsPerPage with no row are stepped over before the search leaves the
        // page.
        if (n <= rowsPerPage()) {
            ++n;
            answer = 1;
        } else if (m_curPage < resetPages()) {
            const int before = m_curPage;
            nextPage();
            if (m_curPage == before)
                return 0;
            n = 1;
            answer = 2;
        } else {
            // A page add that brings no row, or a second one, ends the move:
            // the search would otherwise never end.
            const qsizetype before = m_lines.size();
            if (added)
                return 0;
            addPage();
            if (m_lines.size() == before)
                return 0;
            m_pages = resetPages();
            added = true;
            n = 1;
            answer = 3;
        }
    }
    AddSelect(n, 1);
    m_curRow = n;
    enterShapeCell();
    return answer;
}

void CVes_TableBase::SelectPrev()
{
    leaveShapeCell(m_curCol);
    m_curRow = -1;
    if (m_select.isEmpty())
        return;
    int n = m_select.first() - 1;
    while (!haveContent(n)) {
        // Below position 1 the search goes to the previous table page and starts at its last
        // position; it never moves onto the cover.
        if (n < 1) {
            if (m_curPage <= 1)
                return;
            const int before = m_curPage;
            PrevPage();
            if (m_curPage == before || m_curPage < 1)
                return;
            n = rowsPerPage();
        } else {
            --n;
        }
    }
    AddSelect(n, 1);
    m_curRow = n;
    enterShapeCell();
}

void CVes_TableBase::SelectNextCol()
{
    leaveShapeCell(m_curCol);
    ++m_curCol;
    // Past the last column the selection moves to the next row and the column wraps to 0.
    if (m_curCol >= m_columnNum) {
        SelectNext();
        m_curCol = 0;
    } else {
        // m_widths.value gives 0 past the end of the list, so a column with no width counts as
        // hidden and is skipped, as is a column that cannot be edited.
        while (m_curCol < m_columnNum && (m_widths.value(m_curCol, 0) < 1 || !isEditCurCol()))
            ++m_curCol;
    }
    enterShapeCell();
}

void CVes_TableBase::SelectPrevCol()
{
    leaveShapeCell(m_curCol);
    --m_curCol;
    if (m_curCol < 0) {
        SelectPrev();
        m_curCol = m_columnNum - 1;
    } else {
        while (m_curCol >= 0 && (m_widths.value(m_curCol, 0) < 1 || !isEditCurCol()))
            --m_curCol;
    }
    enterShapeCell();
}

int CVes_TableBase::canCopy()
{
    return getSelectRow() != -1 ? 1 : 0;
}

// Rows

void CVes_TableBase::appendLine(CVes_TableBaseLine* row)
{
    // A pointer already in the list is not added twice. Rows in m_lines are disposed by the table.
    if (row && !m_lines.contains(row)) {
        m_lines.append(row);
        noteChange();
    }
}

void CVes_TableBase::appendLine(std::unique_ptr<CVes_TableBaseLine> row)
{
    if (!row)
        return;
    // The pointer is appended before release, so the unique_ptr still frees the row if append
    // throws.
    m_lines.append(row.get());
    row.release();
    noteChange();
}

void CVes_TableBase::deleteAllLines()
{
    // Both lists are emptied before any row is disposed, so the table points at no disposed row at
    // any time.
    noteChange();
    m_pageLines.clear();
    const TableLineList rows = m_lines;
    m_lines.clear();
    for (CVes_TableBaseLine* row : rows)
        disposeLine(row);
}

void CVes_TableBase::beforeRowChange(CVes_TableBaseLine* row)
{
    SharedRow::beforeChange(row);
}

void CVes_TableBase::beforeRowChange(CVes_TableBaseLine* row,
                                     std::unique_ptr<CVes_TableBaseLine>& asItWas)
{
    SharedRow::beforeChange(row, asItWas);
}

void CVes_TableBase::beforeRowsChange(const TableLineList& rows)
{
    for (CVes_TableBaseLine* row : rows)
        SharedRow::beforeChange(row);
}

void CVes_TableBase::changeRow(CVes_TableBaseLine* row, const std::function<void()>& edit)
{
    SharedRow::change(row, edit);
}

void CVes_TableBase::disposeLine(CVes_TableBaseLine* row)
{
    // The row leaves the table's pages.
    if (row)
        row->m_pagedBy.index = 0;
    SharedRow::dispose(row);
}

std::unique_ptr<CVes_TableBaseLine> CVes_TableBase::copyOfRow(const CVes_TableBaseLine&) const
{
    // The base class copies no rows and answers nullptr.
    return nullptr;
}

void CVes_TableBase::putRowInPlace(qsizetype index, std::unique_ptr<CVes_TableBaseLine> row)
{
    // For a null row or an index out of range nothing changes, and the row still owned by the
    // unique_ptr is freed.
    if (!row || index < 0 || index >= m_lines.size())
        return;
    CVes_TableBaseLine* old = std::exchange(m_lines[index], row.release());
    // The shown page goes on pointing at the live row.
    const qsizetype onPage = m_pageLines.indexOf(old);
    if (onPage >= 0)
        m_pageLines[onPage] = m_lines[index];
    // A row with no mark that takes the place of a row the marks were last
    // kept over did not come with a mark: keepEditMarkOnCurrentCell need not
    // look at it (after a replacement in every row of a long list it would
    // otherwise look at them all).
    EditMarks& marks = m_editMarks;
    const CVes_BarCore* bar = m_lines[index]->getSteel();
    // A row counts as marked when any variable of its bar has a nonzero status.
    const bool marked = bar
        && std::any_of(bar->getVarArray().cbegin(), bar->getVarArray().cend(),
                       [](const auto& v) { return v->m_status != 0; });
    // The snapshot is updated only if it still holds the old row at this index, so an unmarked
    // replacement is not seen as a change.
    if (marks.known && !marked && marks.lines.holds(index, old))
        marks.lines.replace(index, m_lines[index]);
    disposeLine(old);
    noteChange();
}

void CVes_TableBase::setPageLines(const TableLineList& rows)
{
    beforeRowsChange(rows);
    m_pageLines = rows;
}

CVes_TableBaseLine* CVes_TableBase::nextLine(CVes_TableBaseLine* row) const
{
    const qsizetype i = m_lines.indexOf(row);
    // The answer is nullptr for a row that is not in the list and at either end.
    if (i < 0 || i + 1 >= m_lines.size())
        return nullptr;
    return m_lines[i + 1];
}

CVes_TableBaseLine* CVes_TableBase::prevLine(CVes_TableBaseLine* row) const
{
    const qsizetype i = m_lines.indexOf(row);
    if (i < 1)
        return nullptr;
    return m_lines[i - 1];
}

CVes_TableBaseLine* CVes_TableBase::getPrvLine(CVes_TableBaseLine* row, int sameKind) const
{
    if (m_curPage < 1 || !row)
        return nullptr;
    // The search runs backwards, skipping null rows; sameKind also requires getType to match. A
    // row that is not in the list makes the loop start at -2 and find nothing.
    for (qsizetype i = m_lines.indexOf(row) - 1; i >= 0; --i) {
        CVes_TableBaseLine* before = m_lines[i];
        if (before->isNull())
            continue;
        if (!sameKind || before->getType() == row->getType())
            return before;
    }
    return nullptr;
}

CVes_TableBaseLine* CVes_TableBase::getPrvTypeLine(CVes_TableBaseLine* row,
                                                   unsigned int kind) const
{
    if (m_curPage < 1 || !row)
        return nullptr;
    for (qsizetype i = m_lines.indexOf(row) - 1; i >= 0; --i) {
        CVes_TableBaseLine* before = m_lines[i];
        if (!before->isNull() && before->getType() == kind)
            return before;
    }
    return nullptr;
}

void CVes_TableBase::DeleteRow()
{
    if (m_select.isEmpty())
        return;
    // The column and the first position are kept because clearSelect resets them;
    // reselectAfterEdit then selects near the same place again.
    const int column = m_curCol;
    const int first = m_select.first();
    // Positions without a row (a whole page selected) are skipped.
    TableLineList doomed;
    for (int n : std::as_const(m_select)) {
        CVes_TableBaseLine* row = getLine(n);
        // Locked rows stay.
        if (row && !row->getLock())
            doomed.append(row);
    }
    removeUnlockedLines(doomed);
    clearSelect();
    refreshCurPage();
    reselectAfterEdit(first, column);
}

void CVes_TableBase::delPage()
{
    // This needs at least two pages and a table page shown. Showing the same page number again
    // with a recount falls back to the new last page when the deleted page was the last.
    if (resetPages() < 2 || m_curPage < 1)
        return;
    const TableLineList doomed = getlineOfPage(m_curPage, m_curPage);
    m_pageLines.clear();
    for (CVes_TableBaseLine* row : doomed) {
        m_lines.removeOne(row);
        disposeLine(row);
    }
    clearSelect();
    setPageTo(m_curPage, 1);
    markEdited();
    AddUndo();
}

TableLineList CVes_TableBase::selectedBarLines() const
{
    TableLineList result;
    for (qsizetype i = 0; i < m_pageLines.size(); ++i) {
        CVes_TableBaseLine* row = m_pageLines[i];
        // Only rows that are on the shown page, selected and steel lines are taken.
        if (row && isSelected(int(i) + 1) && row->isSteelLine())
            result.append(row);
    }
    return result;
}

void CVes_TableBase::lockSelected(int lock)
{
    if (m_select.isEmpty())
        return;
    for (int n : std::as_const(m_select)) {
        if (CVes_TableBaseLine* row = getLine(n))
            row->setLock(lock);
    }
    markEdited();
    AddUndo();
}

void CVes_TableBase::lockAll(int lock)
{
    // The rows from `next` on, for about `time`; true once all are done.
    qsizetype next = 0;
    const auto lockSome = [&](std::chrono::nanoseconds time) {
        // The clock is read every so many rows.
        constexpr qsizetype kRowsBetweenLooks = 512;
        const auto start = std::chrono::steady_clock::now();
        const qsizetype count = m_lines.size();
        while (next < count) {
            CVes_TableBaseLine* row = m_lines[next++];
            // Only rows whose lock differs are touched, and each goes through beforeRowChange
            // first.
            if (row->getLock() != lock) {
                beforeRowChange(row);
                row->setLock(lock);
            }
            // The clock is read every 512th row and never after the last one. For example, with
            // 1500 rows and a tiny budget, the first part stops after row 512 and the next after
            // row 1024.
            if (next % kRowsBetweenLooks == 0 && next < count
                && std::chrono::steady_clock::now() - start >= time)
                return false;
        }
        return true;
    };
    // Below kRowsAtOnce rows everything is done at once with an unlimited budget, followed by a
    // single undo step.
    if (m_lines.size() < kRowsAtOnce) {
        lockSome(std::chrono::nanoseconds::max());
        markEdited();
        AddUndo();
        return;
    }
    // A long sheet's rows a part at a time behind the progress window, then
    // its undo step in parts; the window has no cancel.
    bool locked = false;
    UndoStepParts undo(*this);
    runPartsBehindProgress(lock ? QStringLiteral("正在锁定……") : QStringLiteral("正在解除锁定……"),
                           [&] {
                               // Each part either locks more rows or, once every row is locked and
                               // markEdited has run, gives the undo step one of its parts; the
                               // part answers what undo() answers.
                               if (locked)
                                   return undo();
                               locked = lockSome(kPartTime);
                               if (locked)
                                   markEdited();
                               return false;
                           });
}

void CVes_TableBase::lockRow()
{
    lockSelected(1);
}

void CVes_TableBase::unlockRow()
{
    lockSelected(0);
}

void CVes_TableBase::lockAllRow()
{
    lockAll(1);
}

void CVes_TableBase::unlockAllRow()
{
    lockAll(0);
}

void CVes_TableBase::setSelLineTextColor(platform::COLORREF colour)
{
    bool any = false;
    // Only rows of the shown page at selected positions change colour, and an undo step is
    // recorded only if any row changed.
    for (qsizetype i = 0; i < m_pageLines.size(); ++i) {
        if (isSelected(int(i) + 1)) {
            m_pageLines[i]->setTextColor(colour);
            any = true;
        }
    }
    if (any) {
        markEdited();
        AddUndo();
    }
}

void CVes_TableBase::clearnAllLineOnly()
{
    deleteAllLines();
    clearSelect();
}

// Unlike clearnAllLineOnly, this also leaves no page shown.
void CVes_TableBase::clearnAllLine()
{
    clearnAllLineOnly();
    m_curPage = -1;
}

void CVes_TableBase::clearnAllLineButLock()
{
    noteChange();
    m_pageLines.clear();
    TableLineList kept;
    const TableLineList rows = m_lines;
    m_lines.clear();
    // Locked rows are kept in their order; all the others are disposed.
    for (CVes_TableBaseLine* row : rows) {
        if (row->getLock())
            kept.append(row);
        else
            disposeLine(row);
    }
    m_lines = kept;
    m_curPage = -1;
    clearSelect();
}

void CVes_TableBase::clearNullLineOfEnd()
{
    // Only null rows at the end are removed from both lists and disposed; a null row in the middle
    // stays.
    while (!m_lines.isEmpty() && m_lines.last()->isNull()) {
        CVes_TableBaseLine* row = m_lines.takeLast();
        m_pageLines.removeOne(row);
        disposeLine(row);
    }
}

void CVes_TableBase::copy(const CVes_TableBase* other)
{
    if (!other || other == this)
        return;
    noteChange();
    // The text variables at indexes 0 and 2 to 7 are copied, index 1 is left as it is, and the
    // design variables are deep-copied. Rows are not copied.
    for (int i : {0, 2, 3, 4, 5, 6, 7})
        m_texts[std::size_t(i)] = other->m_texts[std::size_t(i)];
    m_units = other->m_units;
    std::vector<std::unique_ptr<CVes_Variable>> copies;
    copies.reserve(other->m_exVars.size());
    for (const auto& variable : other->m_exVars)
        copies.push_back(std::make_unique<CVes_Variable>(*variable));
    m_exVars = std::move(copies);
}

namespace {

// Stable merge sort: a row goes before an earlier one only when it is
// strictly less, so rows that compare alike keep their order. The rows'
// lessthan need not be a strict weak order.
void mergeSort(TableLineList& rows, TableLineList& scratch, qsizetype from, qsizetype to)
{
    if (to - from < 2)
        return;
    const qsizetype mid = from + (to - from) / 2;
    mergeSort(rows, scratch, from, mid);
    mergeSort(rows, scratch, mid, to);
    // The scratch list must be at least as long as rows. Each merge writes the range [from, to)
    // into scratch and copies it back.
    qsizetype i = from, j = mid, k = from;
    while (i < mid && j < to) {
        if (rows[j]->lessthan(rows[i]))
            scratch[k++] = rows[j++];
        else
            scratch[k++] = rows[i++];
    }
    while (i < mid)
        scratch[k++] = rows[i++];
    while (j < to)
        scratch[k++] = rows[j++];
    for (qsizetype n = from; n < to; ++n)
        rows[n] = scratch[n];
}

} // namespace

void CVes_TableBase::SortList(int order)
{
    // Any order other than 0 or 1 does nothing.
    if (order != 0 && order != 1)
        return;
    TableLineList scratch(m_lines.size(), nullptr);
    mergeSort(m_lines, scratch, 0, m_lines.size());
    // Order 1 reverses the stable ascending result, so rows that compare alike end up in the
    // reverse of their former order.
    if (order == 1)
        std::reverse(m_lines.begin(), m_lines.end());
}

platform::UiSlices CVes_TableBase::takeWorkerCopy(std::unique_ptr<CVes_TableBase>& copy) const
{
    const RowCopier copier = workerRowCopier();
    // An empty result means there is no copier, so no copy can be made.
    if (!copier)
        return {};
    const std::shared_ptr<RowCopies> rows = std::make_shared<RowCopies>(*this, copier);
    // The slice answers false until every row is copied, then builds the copy's table and stores
    // it in `copy`. It holds `this` and `copy` by reference, so both must outlive it.
    return [this, rows, &copy] {
        if (!rows->copySome(RowCopies::kSlice))
            return false;
        std::unique_ptr<CVes_TableBase> made = emptyWorkerCopy();
        made->m_lines = rows->take();
        copy = std::move(made);
        return true;
    };
}

std::unique_ptr<CVes_TableBase> CVes_TableBase::emptyWorkerCopy() const
{
    // The new table gets this one's texts, units, design variables and layout, plus what
    // copyWorkerState gives it, and ends with no rows.
    std::unique_ptr<CVes_TableBase> made = createEmpty();
    made->copy(this);
    static_cast<TemplateLayout&>(*made) = static_cast<const TemplateLayout&>(*this);
    copyWorkerState(*made);
    made->deleteAllLines();
    return made;
}

bool CVes_TableBase::buildAway(CVes_TableBase& target, const QString& text,
                               const BuildFromCopy& build, const AdoptBuilt& adopt) const
{
    std::unique_ptr<CVes_TableBase> copy;
    std::unique_ptr<CVes_TableBase> built;
    const platform::UiSlices copyRows = takeWorkerCopy(copy);
    platform::ProgressJob job;
    // `take` runs the row-copying slices. Once they finish, the table to build into is made from
    // `target`, not from this table.
    job.take = [&] {
        if (!copyRows())
            return false;
        built = target.emptyWorkerCopy();
        return true;
    };
    job.work = [&](const std::atomic<bool>& cancel, const platform::WorkProgress&) {
        // A cancel seen after build has returned still counts as a failure.
        return build(*copy, *built, cancel) && !cancel;
    };
    job.give = [&] {
        adopt(*copy, *built);
        return true;
    };
    // Whatever runWithProgress answers is what buildAway answers.
    const bool done = platform::runWithProgress(text, true, job);
    // Freeing a long sheet's copies takes longer than the window may stand
    // still.
    platform::disposeInBackground(copy, built);
    return done;
}

// RowCopies

RowCopies::RowCopies(const CVes_TableBase& sheet, Copier copier)
    : m_sheet(sheet), m_copier(copier), m_changes(sheet.changeCount())
{
}

RowCopies::~RowCopies()
{
    clear();
}

void RowCopies::clear()
{
    m_sources.clear();
    TableLineList copies = std::exchange(m_copies, {});
    // A few are freed here. The copies of a long list given up part way (its
    // build cancelled, or started over after an edit) take longer to free
    // than the window may stand still: they go on the disposal thread, a
    // slice at a time, as a dropped working copy does.
    constexpr qsizetype kFew = 64;
    // Fewer than 64 copies are deleted at once; more go to the disposal thread and are freed 64 at
    // a time.
    if (copies.size() < kFew) {
        qDeleteAll(copies);
        return;
    }
    platform::disposeInBackground([held = std::move(copies)]() mutable {
        platform::freeInSlices(held, kFew, [](CVes_TableBaseLine* row) { delete row; });
    });
}

bool RowCopies::copySome(std::chrono::nanoseconds budget)
{
    const TableLineList& rows = m_sheet.lines();
    // The copies are dropped and copying starts over when the change count differs or the copied
    // sources are no longer a prefix of the sheet's rows.
    if (m_sheet.changeCount() != m_changes || m_sources.size() > rows.size()
        || !std::equal(m_sources.cbegin(), m_sources.cend(), rows.cbegin())) {
        clear();
        m_changes = m_sheet.changeCount();
    }
    const auto start = std::chrono::steady_clock::now();
    m_sources.reserve(rows.size());
    m_copies.reserve(rows.size());
    // The clock is read after every row: reading it costs next to nothing
    // beside a row's copy, and a row's copy may take long on a busy
    // machine (the memory it takes), so that rows between readings would
    // carry a slice past its budget.
    while (m_copies.size() < rows.size()) {
        const qsizetype i = m_copies.size();
        std::unique_ptr<CVes_TableBaseLine> copy = m_copier(*rows[i]);
        // The copy is appended before release, so it is still freed if append throws.
        m_copies.append(copy.get());
        copy.release();
        m_sources.append(rows[i]);
        if (budget.count() >= 0 && std::chrono::steady_clock::now() - start >= budget)
            break;
    }
    return m_copies.size() == rows.size();
}

TableLineList RowCopies::take()
{
    // A negative budget copies every remaining row in one go. The sources are then dropped, and
    // the copies pass to the caller.
    copySome(std::chrono::nanoseconds(-1));
    m_sources.clear();
    return std::exchange(m_copies, {});
}
