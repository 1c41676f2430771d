// Row operations that several sheets share: inserting before the selection,
// removing and moving the selected rows.

#include "tables/framework/tablebase.h"

#include "tables/framework/tablebaseline.h"
#include "tables/framework/undoinparts.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

TableLineList CVes_TableBase::selectedLines() const
{
    TableLineList rows;
    for (int n : m_select) {
        if (n >= 1 && n <= m_pageLines.size() && m_curPage >= 1)
            rows.append(m_pageLines[n - 1]);
    }
    return rows;
}

int CVes_TableBase::insertBeforeSelection(CVes_TableBaseLine* row)
{
    if (!row || getSelectRow() < 1)
        return 0;
    CVes_TableBaseLine* before = getLine(getSelectRow());
    const qsizetype at = before ? m_lines.indexOf(before) : -1;
    if (at < 0 || m_lines.contains(row))
        return 0;
    m_lines.insert(at, row);
    // The empty rows at the end go, but never the new row (an empty row
    // inserted before the filler rows would otherwise be deleted at once).
    while (!m_lines.isEmpty() && m_lines.last() != row && m_lines.last()->isNull()) {
        CVes_TableBaseLine* filler = m_lines.takeLast();
        m_pageLines.removeOne(filler);
        disposeLine(filler);
    }
    refreshCurPage();
    markEdited();
    return 1;
}

void CVes_TableBase::insertLinesBefore(CVes_TableBaseLine* before, const TableLineList& rows)
{
    qsizetype at = before ? m_lines.indexOf(before) : -1;
    if (at < 0)
        at = m_lines.size();
    // Room for every row is made at once: a row at a time would move the
    // rows after them once for each.
    m_lines.insert(at, rows.size(), nullptr);
    std::copy(rows.cbegin(), rows.cend(), m_lines.begin() + at);
    noteChange();
}

void CVes_TableBase::appendRows(const TableLineList& rows)
{
    for (CVes_TableBaseLine* row : rows)
        m_lines.append(row);
    refreshCurPage();
    fitZoomAgainIfShown(rows);
    clearSelect();
    markEdited();
    AddUndo();
}

void CVes_TableBase::fitZoomAgainIfShown(const TableLineList& rows)
{
    // A page's rows are few; the rows brought in may be a long list.
    std::vector<const CVes_TableBaseLine*> page(m_pageLines.cbegin(), m_pageLines.cend());
    std::sort(page.begin(), page.end());
    const auto onPage = [&page](const CVes_TableBaseLine* row) {
        return std::binary_search(page.cbegin(), page.cend(), row);
    };
    if (std::any_of(rows.cbegin(), rows.cend(), onPage))
        m_zoomFitted.again = true;
}

void CVes_TableBase::removeUnlockedLines(const TableLineList& rows)
{
    // The rows go from the sheet in one pass over it (one search of a long
    // sheet for each would take long), then are freed in the order given.
    std::unordered_set<const CVes_TableBaseLine*> going;
    TableLineList gone;
    going.reserve(std::size_t(rows.size()));
    for (CVes_TableBaseLine* row : rows) {
        if (!row->getLock() && going.insert(row).second)
            gone.append(row);
    }
    if (gone.isEmpty())
        return;
    const auto isGoing = [&going](const CVes_TableBaseLine* row) { return going.count(row) != 0; };
    m_lines.removeIf(isGoing);
    m_pageLines.removeIf(isGoing);
    for (CVes_TableBaseLine* row : gone)
        disposeLine(row);
}

void CVes_TableBase::dropLines(const TableLineList& rows)
{
    removeUnlockedLines(rows);
    refreshCurPage();
    clearSelect();
    markEdited();
    AddUndo();
}

void CVes_TableBase::replaceLines(const TableLineList& rows, const TableLineList& copies)
{
    CVes_TableBaseLine* before = rows.isEmpty() ? nullptr : nextLine(rows.last());
    removeUnlockedLines(rows);
    insertLinesBefore(before, copies);
    clearNullLineOfEnd();
    refreshCurPage();
    clearSelect();
}

void CVes_TableBase::reselectAfterEdit(int first, int column, const QString& progressText)
{
    if (haveContent(first)) {
        AddSelect(first, 1);
        setCurCol(column);
        m_curRow = first;
    }
    markEdited();
    if (progressText.isEmpty())
        AddUndo();
    else
        addUndoBehindProgress(*this, progressText);
}

void CVes_TableBase::appendEmptyPage(const std::function<CVes_TableBaseLine*()>& makeEmpty)
{
    for (int i = 0, rows = rowsPerPage(); i < rows; ++i)
        m_lines.append(makeEmpty());
    endPage();
    clearSelect();
    AddUndo();
}

void CVes_TableBase::moveSelectedLines(int direction)
{
    const bool up = direction < 0;
    if (getSelectRow() < (up ? 2 : 1) || !isContinueSelect())
        return;
    const TableLineList block = selectedLines();
    if (block.isEmpty())
        return;
    // Up: the block goes before the row above it. Down: before the row after
    // the one below it (the end when there is none); not past the last row.
    CVes_TableBaseLine* before = nullptr;
    if (up) {
        before = prevLine(block.first());
        if (!before)
            return;
    } else {
        CVes_TableBaseLine* below = nextLine(block.last());
        if (!below)
            return;
        before = nextLine(below);
    }
    // Taken out in one pass over the sheet, as removeUnlockedLines does.
    const std::unordered_set<const CVes_TableBaseLine*> moving(block.cbegin(), block.cend());
    m_lines.removeIf([&moving](const CVes_TableBaseLine* row) { return moving.count(row) != 0; });
    insertLinesBefore(before, block);
    setCurCol(-1);
    selectAddOne(up ? -1 : 1);
    refreshCurPage();
    AddUndo();
    markEdited();
}

void CVes_TableBase::fillLastPage(const std::function<CVes_TableBaseLine*()>& makeEmpty)
{
    if (m_curPage < 1 || m_curPage != resetPages())
        return;
    int remaining = rowsPerPage();
    for (CVes_TableBaseLine* row : std::as_const(m_pageLines)) {
        const int rows = rowsOf(*row);
        if (rows > remaining)
            return;
        remaining -= rows;
    }
    for (; remaining >= 1; --remaining) {
        CVes_TableBaseLine* row = makeEmpty();
        m_lines.append(row);
        m_pageLines.append(row);
    }
}
