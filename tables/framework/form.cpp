/*
 * Holds a grid of cells as rows of owned cells, with a height per row and a width per column,
 * inside a rectangle on a device. Callers size the grid (SetRowCount, SetColumnCount, setRect),
 * then style, fill or merge cells by row and column; out-of-range cells are ignored and reported
 * as 0 or null. Layout is derived on demand: forEachCellBox walks the rows and columns from the
 * rect's top-left corner, and cell rectangles, hit testing and drawing are all built on that walk.
 * A merged range is drawn and hit through its head cell, and the cells it covers point back to
 * that head.
 */
#include "tables/framework/form.h"

#include "platform/dc.h"
#include "platform/saturate.h"

#include <algorithm>

using namespace platform::gdi;
using platform::Rect;

CVes_Form::CVes_Form() : m_rowHeights(1, 0), m_columnWidths(1, 0)
{
    // Makes the first row of cells. The one row height and column width stay zero until a rect is
    // spread over them.
    appendRow();
}

CVes_Form::CVes_Form(platform::Dc* dc, const Rect& rect) : CVes_Form()
{
    // Unlike setRect, this only stores the rect; the row heights and column widths keep their
    // values until resetCellRect runs.
    m_dc = dc;
    m_rect = rect;
}

CVes_Form::~CVes_Form() = default;

void CVes_Form::appendRow()
{
    // The new row's index is taken before it is pushed, so CreateCell addresses it. m_rowCount is
    // not touched here; SetRowCount updates it after appending.
    const int row = int(m_rows.size());
    m_rows.emplace_back();
    for (int c = 0; c < m_columnCount; ++c)
        m_rows.back().emplace_back();
    for (int c = 0; c < m_columnCount; ++c)
        CreateCell(row, c);
}

void CVes_Form::setRect(const Rect& rect)
{
    m_rect = rect;
    resetCellRect();
}

void CVes_Form::resetCellRect()
{
    // Integer division drops the remainder: a rect 100 high with 3 rows gives rows of 33, leaving
    // 1 unit below the last row.
    const int height = (m_rect.bottom - m_rect.top) / m_rowCount;
    const int width = (m_rect.right - m_rect.left) / m_columnCount;
    m_rowHeights.assign(size_t(m_rowCount), height);
    m_columnWidths.assign(size_t(m_columnCount), width);
}

void CVes_Form::SetRowCount(int count)
{
    if (count == m_rowCount || count < 1)
        return;
    // Every row height is reset to an even share, so heights set one by one are lost whenever the
    // count changes.
    m_rowHeights.assign(size_t(count), (m_rect.bottom - m_rect.top) / count);
    while (int(m_rows.size()) > count)
        m_rows.pop_back();
    while (int(m_rows.size()) < count)
        appendRow();
    m_rowCount = count;
}

void CVes_Form::SetColumnCount(int count)
{
    if (count == m_columnCount || count < 1)
        return;
    m_columnWidths.assign(size_t(count), (m_rect.right - m_rect.left) / count);
    const int old = m_columnCount;
    // The count is updated before the loop so that cells made by CreateCell for the new columns
    // get their cell slots.
    m_columnCount = count;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        auto& cells = m_rows[size_t(r)];
        // Shrinking drops the cells past the new count with their row vector; growing adds empty
        // slots, which the inner loop then fills.
        cells.resize(size_t(count));
        for (int c = old; c < count; ++c)
            CreateCell(r, c);
    }
}

int CVes_Form::GetRowHeight(int row) const
{
    // Answers -1 for a row outside the form, which a caller cannot mistake for a real height only
    // if heights are kept non-negative.
    return row >= 0 && row < m_rowCount ? m_rowHeights[size_t(row)] : -1;
}

int CVes_Form::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_columnCount ? m_columnWidths[size_t(column)] : -1;
}

int CVes_Form::SetRowHeight(int row, int height)
{
    // A zero height is refused here; a row whose height is zero is skipped by forEachCellBox, so
    // it has no box and is never drawn or hit.
    if (row < 0 || row >= m_rowCount || height == 0)
        return 0;
    m_rowHeights[size_t(row)] = height;
    return 1;
}

int CVes_Form::SetColumnWidth(int column, int width)
{
    // A zero width is accepted; forEachDrawnCell skips cells in a zero-width column.
    if (column < 0 || column >= m_columnCount || width < 0)
        return 0;
    m_columnWidths[size_t(column)] = width;
    return 1;
}

CVes_Cell* CVes_Form::GetCell(int row, int column) const
{
    // Bounds come from the stored cell vectors rather than m_rowCount and m_columnCount, so this
    // stays in range even while a resize is halfway done.
    if (row < 0 || row >= int(m_rows.size()) || column < 0
        || column >= int(m_rows[size_t(row)].size()))
        return nullptr;
    return m_rows[size_t(row)][size_t(column)].get();
}

CVes_Cell* CVes_Form::CreateCell(int row, int column)
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0
        || column >= int(m_rows[size_t(row)].size()))
        return nullptr;
    // The old cell is destroyed first so that cells merged into it are unmerged instead of
    // pointing at it.
    DestroyCell(row, column);
    auto cell = std::make_unique<CVes_Cell>(row, column);
    cell->SetForm(this);
    m_rows[size_t(row)][size_t(column)] = std::move(cell);
    return GetCell(row, column);
}

void CVes_Form::DestroyCell(int row, int column)
{
    CVes_Cell* dying = GetCell(row, column);
    if (!dying)
        return;
    // Cells it covered become ordinary cells rather than keep a freed head.
    for (auto& cells : m_rows)
        for (auto& cell : cells)
            if (cell && cell->getMergeCell() == dying)
                cell->unMerge();
    m_rows[size_t(row)][size_t(column)].reset();
}

template <typename Apply> int CVes_Form::applyToCell(int row, int column, Apply apply)
{
    CVes_Cell* cell = GetCell(row, column);
    if (!cell)
        return 0;
    // Answers 1 when the cell exists and was changed, 0 when the row or column names no cell.
    apply(*cell);
    return 1;
}

int CVes_Form::setCellDrawBorder(int row, int column, int flag)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.SetDrawBorder(flag); });
}

int CVes_Form::setCellDrawBk(int row, int column, int flag)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.SetDrawBk(flag); });
}

int CVes_Form::setCellBkColor(int row, int column, COLORREF colour)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.setbkColor(colour); });
}

int CVes_Form::setCellTxtColor(int row, int column, COLORREF colour)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.setTxtColor(colour); });
}

int CVes_Form::setCellTxtAlign(int row, int column, unsigned align)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.setTextAligh(align); });
}

int CVes_Form::setCellTxtFont(int row, int column, const QString& fontName)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.setFont(fontName); });
}

int CVes_Form::setCellTxtHigh(int row, int column, int height)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.setTxtHigh(height); });
}

int CVes_Form::GetCellTxtHigh(int row, int column) const
{
    const CVes_Cell* cell = GetCell(row, column);
    return cell ? cell->getTxtHigh() : 0;
}

int CVes_Form::setCellText(int row, int column, const QString& text, unsigned align, int height,
                           QPoint, const QString& fontName)
{
    return applyToCell(row, column, [&](CVes_Cell& c) {
        c.SetText(text, fontName);
        c.setTxtHigh(height);
        c.setTextAligh(align);
    });
}

int CVes_Form::AddCellString(int row, int column, const QString& text, unsigned align, int height,
                             QPoint offset)
{
    return applyToCell(row, column,
                       [&](CVes_Cell& c) { c.AddString(text, offset, height, align); });
}

int CVes_Form::AddCellLine(int row, int column, int x1, int y1, int x2, int y2, int width,
                           int style)
{
    return applyToCell(row, column,
                       [&](CVes_Cell& c) { c.AddLine(x1, y1, x2, y2, width, style); });
}

int CVes_Form::ClearnCellLine(int row, int column)
{
    return applyToCell(row, column, [](CVes_Cell& c) { c.clearnLineArray(); });
}

int CVes_Form::setCellModel(int row, int column, CVes_ReferenceBase* model, unsigned align,
                            platform::LengthUnit unit)
{
    return applyToCell(row, column, [&](CVes_Cell& c) {
        c.SetModel(model);
        c.setModelUnit(unit);
        c.setTextAligh(align);
    });
}

int CVes_Form::setCellSteelStart(int row, int column, CVes_SteelStartReference* start,
                                 unsigned align)
{
    return applyToCell(row, column, [&](CVes_Cell& c) {
        c.SetStart(start);
        c.setTextAligh(align);
    });
}

int CVes_Form::setCellForm(int row, int column, CVes_Form* form)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.SetForm(form); });
}

int CVes_Form::setTriCell(int row, int column, int flag)
{
    return applyToCell(row, column, [&](CVes_Cell& c) { c.setTriCell(flag); });
}

template <typename Setter, typename Value>
int CVes_Form::forRow(int row, Setter set, const Value& value)
{
    // Answers 1 whatever each per-cell setter answers; a row outside the form changes nothing.
    for (int c = 0; c < m_columnCount; ++c)
        (this->*set)(row, c, value);
    return 1;
}

template <typename Setter, typename Value>
int CVes_Form::forColumn(int column, Setter set, const Value& value)
{
    for (int r = 0; r < m_rowCount; ++r)
        (this->*set)(r, column, value);
    return 1;
}

int CVes_Form::setRowDrawBk(int row, int flag)
{
    return forRow(row, &CVes_Form::setCellDrawBk, flag);
}

int CVes_Form::setColumnDrawBk(int column, int flag)
{
    return forColumn(column, &CVes_Form::setCellDrawBk, flag);
}

int CVes_Form::setRowBkColor(int row, COLORREF colour)
{
    return forRow(row, &CVes_Form::setCellBkColor, colour);
}

int CVes_Form::setColumnBkColor(int column, COLORREF colour)
{
    return forColumn(column, &CVes_Form::setCellBkColor, colour);
}

int CVes_Form::setRowTxtColor(int row, COLORREF colour)
{
    return forRow(row, &CVes_Form::setCellTxtColor, colour);
}

void CVes_Form::setRowLinesHeight(int row, int height)
{
    for (int column = 0; column < GetColumnCount(); ++column)
        applyToCell(row, column, [&](CVes_Cell& c) { c.setLinesHeight(height); });
}

void CVes_Form::setAllCellTxtHigh(int height)
{
    for (auto& cells : m_rows)
        for (auto& cell : cells)
            if (cell)
                cell->setTxtHigh(height);
}

void CVes_Form::setCellMerge(int merge, int r1, int c1, int r2, int c2)
{
    CVes_Cell* head = GetCell(r1, c1);
    // A range ending before it starts, or a missing head cell, does nothing. The loops below clip
    // the range to the form, so a range past its edge merges only the cells that exist.
    if (r2 < r1 || c2 < c1 || !head)
        return;
    if (merge)
        head->SetMergeRang(r2, c2);
    else
        head->unMerge();
    for (int r = r1; r <= r2 && r < m_rowCount; ++r) {
        for (int c = c1; c <= c2 && c < m_columnCount; ++c) {
            CVes_Cell* cell = GetCell(r, c);
            if (!cell || cell == head)
                continue;
            if (merge)
                cell->Merge(head);
            else
                cell->unMerge();
        }
    }
}

void CVes_Form::setCellHide(int hide, int r1, int c1, int r2, int c2)
{
    // A negative end means just the start: setCellHide(1, 2, 3, -1, -1) turns off the border of
    // cell (2, 3) alone.
    if (r2 < 0)
        r2 = r1;
    if (c2 < 0)
        c2 = c1;
    for (int r = std::max(r1, 0); r <= r2 && r < m_rowCount; ++r)
        for (int c = std::max(c1, 0); c <= c2 && c < m_columnCount; ++c)
            setCellDrawBorder(r, c, !hide);
}

void CVes_Form::clearnAllCell()
{
    for (auto& cells : m_rows) {
        for (auto& cell : cells) {
            if (!cell)
                continue;
            // Returns each cell to the defaults it is drawn with here: no text, centred, text
            // height 10, no background, border on, no lines and not merged. Row heights and column
            // widths are kept.
            cell->SetText(QString(), QString());
            cell->setTextAligh(CVes_Cell::kAlignCentre);
            cell->setTxtHigh(10);
            cell->SetDrawBk(0);
            cell->SetDrawBorder(1);
            cell->clearnLineArray();
            cell->unMerge();
        }
    }
}

namespace {

// A cell's box from its corner and size; a form wider or taller than the
// device's coordinates ends at their edge instead of wrapping round.
Rect cellBox(int x, int y, int width, int height)
{
    return Rect(x, y, platform::saturatedAdd(x, width), platform::saturatedAdd(y, height));
}

} // namespace

template <typename Visit> void CVes_Form::forEachCellBox(Visit visit) const
{
    // Walks rows top to bottom and columns left to right, adding each size to the running corner.
    // The visitor answers true to stop the walk. Zero-height rows are skipped, so they get no
    // visit at all.
    int y = m_rect.top;
    for (int r = 0; r < m_rowCount; ++r) {
        const int height = m_rowHeights[size_t(r)];
        if (height == 0)
            continue;
        int x = m_rect.left;
        for (int c = 0; c < m_columnCount; ++c) {
            const int width = m_columnWidths[size_t(c)];
            if (visit(r, c, cellBox(x, y, width, height)))
                return;
            x = platform::saturatedAdd(x, width);
        }
        y = platform::saturatedAdd(y, height);
    }
}

Rect CVes_Form::GetCellRect(int row, int column) const
{
    // Stays an empty rect when the cell is missing or its row has zero height, because the walk
    // then never reaches it.
    Rect found;
    forEachCellBox([&](int r, int c, const Rect& box) {
        if (r != row || c != column)
            return false;
        if (GetCell(r, c))
            found = box;
        return true;
    });
    return found;
}

Rect CVes_Form::rowBox(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return {};
    int y = m_rect.top;
    // Heights are summed from the top even when they are zero, and the width spans every column,
    // so the box covers the whole row.
    for (int r = 0; r < row; ++r)
        y = platform::saturatedAdd(y, m_rowHeights[size_t(r)]);
    int width = 0;
    for (const int w : m_columnWidths)
        width = platform::saturatedAdd(width, w);
    return cellBox(m_rect.left, y, width, m_rowHeights[size_t(row)]);
}

void CVes_Form::extendToMerge(const CVes_Cell& head, Rect& box) const
{
    if (!head.isMerging())
        return;
    const Rect end = GetCellRect(head.mergeEndRow(), head.mergeEndColumn());
    // A merge end with no box, such as a cell in a zero-height row, leaves the head's own box
    // unextended.
    if (!end.IsRectNull()) {
        box.right = end.right;
        box.bottom = end.bottom;
    }
}

Rect CVes_Form::GetDrawnCellRect(int row, int column) const
{
    const CVes_Cell* cell = GetCell(row, column);
    // A covered cell answers for its head, so the rect is the whole merged range.
    if (cell && cell->isMerged() && cell->getMergeCell())
        cell = cell->getMergeCell();
    if (!cell)
        return Rect();
    Rect box = GetCellRect(cell->row(), cell->column());
    extendToMerge(*cell, box);
    return box;
}

int CVes_Form::HitTest(QPoint point, int& row, int& column) const
{
    bool hit = false;
    forEachCellBox([&](int r, int c, Rect box) {
        // Normalising lets boxes with negative sizes still contain points. The first box that
        // holds the point ends the walk. A covered cell reports its head's row and column. When
        // the slot holds no cell, 1 is still answered and row and column are left as passed in.
        box.NormalizeRect();
        if (!box.PtInRect(point))
            return false;
        if (const CVes_Cell* cell = GetCell(r, c)) {
            const CVes_Cell* owner = cell->isMerged() ? cell->getMergeCell() : nullptr;
            row = owner ? owner->row() : cell->row();
            column = owner ? owner->column() : cell->column();
        }
        hit = true;
        return true;
    });
    return hit ? 1 : 0;
}

template <typename Visit> void CVes_Form::forEachDrawnCell(Visit visit)
{
    forEachCellBox([&](int r, int c, Rect box) {
        CVes_Cell* cell = GetCell(r, c);
        if (!cell || m_columnWidths[size_t(c)] == 0)
            return false;
        // Scale and legibility are pushed to each cell just before it is visited. Covered cells
        // are skipped, since their head draws across the merged box.
        cell->setScale(m_scale);
        cell->setShapeValuesToScreenLegible(m_shapeValuesToScreenLegible);
        extendToMerge(*cell, box);
        if (!cell->isMerged())
            visit(*cell, r, c, box);
        return false;
    });
}

void CVes_Form::OnDraw(platform::Dc* dc)
{
    const int saved = dc->SaveDC();
    // A window repainting a few rows has only the cells reaching into them
    // drawn, not the text of every other laid out again; the others keep
    // the box they would have been drawn in.
    const auto shows = [dc](CVes_Cell& cell, const Rect& box) {
        // During a partial repaint, a cell outside the visible area with no text runs and no lines
        // is skipped. It still records the box it would have had.
        if (!dc->repaintsPartsOnly() || dc->RectVisible(box) || !cell.textRuns().empty()
            || !cell.lines().empty())
            return true;
        cell.setDrawnRect(box);
        return false;
    };
    // Backgrounds of all cells go first, then the outer border, then cell contents. This keeps the
    // border from being painted over by backgrounds.
    forEachDrawnCell([&](CVes_Cell& cell, int r, int c, const Rect& box) {
        if (shows(cell, box))
            cell.DrawBk(dc, r, c, box, 0);
    });
    if (m_border) {
        const platform::Pen old =
            dc->SelectObject(platform::Pen(PS_SOLID, m_borderWidth, RGB(0, 0, 0)));
        dc->MoveTo(m_rect.right, m_rect.top);
        dc->LineTo(m_rect.left, m_rect.top);
        dc->LineTo(m_rect.left, m_rect.bottom);
        dc->LineTo(m_rect.right, m_rect.bottom);
        dc->LineTo(m_rect.right, m_rect.top);
        dc->SelectObject(old);
    }
    // A tally of what the cells leave out hears which cells do; one that asks
    // only whether any does has those that did before drawn first, and no
    // cell drawn once one does; one that draws the page in parts has the
    // cells of its part drawn.
    ValuesLeftOut* tally = ValuesLeftOut::inForce();
    const auto drawCell = [&](CVes_Cell& cell, int r, int c, const Rect& box) {
        cell.SetDrawBorder(m_border);
        // Each cell takes the form's border flag. Once a tally is settled, or declines the next
        // cell, no further cell draws.
        if (!shows(cell, box) || (tally && (tally->settled() || !tally->drawsNextCell())))
            return;
        const int before = tally ? tally->count() : 0;
        cell.Draw(dc, r, c, box, 0);
        // A cell is noted only when drawing it raised the tally's count, which marks it as leaving
        // something out.
        if (tally && tally->count() > before)
            tally->noteCell(r, c);
    };
    const auto drawnFirst = [tally](int r, int c) {
        if (!tally)
            return false;
        const std::vector<QPoint>& first = tally->cellsDrawnFirst();
        // The stored points hold the column as x and the row as y, hence QPoint(c, r).
        return std::find(first.begin(), first.end(), QPoint(c, r)) != first.end();
    };
    if (tally && !tally->cellsDrawnFirst().empty()) {
        forEachDrawnCell([&](CVes_Cell& cell, int r, int c, const Rect& box) {
            if (drawnFirst(r, c))
                drawCell(cell, r, c, box);
        });
    }
    forEachDrawnCell([&](CVes_Cell& cell, int r, int c, const Rect& box) {
        if (!drawnFirst(r, c))
            drawCell(cell, r, c, box);
    });
    // The null pen is selected before restoring, so no pen made here stays selected in the device.
    dc->SelectStockObject(NULL_PEN);
    dc->RestoreDC(saved);
}

void CVes_Form::spanWideTexts(platform::Dc* dc, int row, const std::function<bool(int)>& runsOn)
{
    for (int c = 0; c < m_columnCount; ++c) {
        const CVes_Cell* cell = GetCell(row, c);
        // Only a cell with text that is neither merged nor covering others may span; the optional
        // runsOn filter can veto a column.
        if (!cell || cell->isMerged() || cell->isMerging() || cell->text().isEmpty())
            continue;
        if (runsOn && !runsOn(c))
            continue;
        const int needed = cell->textWidth(dc);
        int width = GetColumnWidth(c);
        int last = c;
        // Empty, unmerged neighbours to the right are taken in until the text fits. With widths
        // 50, 50, 50 and a text needing 120, the span runs to 100 and then 150, merging columns 0
        // to 2. A non-empty neighbour stops the span short even if the text still does not fit.
        while (width < needed && last + 1 < m_columnCount) {
            const CVes_Cell* next = GetCell(row, last + 1);
            if (!next || !next->isEmpty(this) || next->isMerged() || next->isMerging())
                break;
            ++last;
            width += GetColumnWidth(last);
        }
        if (last > c)
            setCellMerge(1, row, c, row, last);
        // The scan resumes after the merged range, so its covered cells are not tried as heads.
        c = last;
    }
}
