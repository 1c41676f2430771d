// The pages of the processing sheets: the framework lays out the page and
// gives every row unit a form row; the sheets fill the rows of the current
// page into them. A row of several units (a bar with more than three tags)
// takes as many form rows, its bar's cells merged over them and its tags
// three to a form row. The summary's own rows are laid out here too.

#include "tables/processing/processlisttable.h"

#include "core/geometry/text.h"
#include "core/model/processsteel.h"
#include "platform/dc.h"
#include "platform/saturate.h"
#include "tables/framework/form.h"
#include "tables/framework/tablehelpers.h"
#include "tables/processing/processtablelistline.h"
#include "tables/processing/processtexts.h"
#include "tables/shared/sumhelpers.h"

#include <algorithm>

using platform::RGB;

namespace {

// Row colours used only on screen: locked rows, selected rows, and the current cell.
constexpr platform::COLORREF kLockedColour = RGB(204, 255, 204);
constexpr platform::COLORREF kSelectedColour = RGB(255, 255, 140);
constexpr platform::COLORREF kCurrentCellColour = RGB(224, 254, 8);
// The columns a current cell may be highlighted in.
constexpr int kLastHighlightColumn = 8;

// Font name passed with every cell text set on these pages.
const QString kListFont = QStringLiteral("宋体");

} // namespace

void CVes_ProcessListTable::Draw(platform::Dc* dc, const platform::Rect& rect)
{
    // The framework lays out and draws the page first; fillTable then fills the form rows and
    // draws the form over that layout.
    CVes_TableBase::Draw(dc, rect);
    // The cover is the framework's alone: the page form is not drawn on it.
    if (dc && m_curPage >= 1)
        fillTable(dc);
}

CVes_ProcessListTable::PageContext CVes_ProcessListTable::beginPage(platform::Dc* dc,
                                                                    int shapeColumn,
                                                                    int lengthColumn) const
{
    PageContext page;
    // PageContext is a LengthUnits with page fields added, so the units part is assigned through a
    // base reference and the rest is set below.
    static_cast<LengthUnits&>(page) = lengthUnits(shapeColumn, lengthColumn);
    page.printing = dc->IsPrinting();
    // The cells follow the page as it was just drawn, the fitted scale with
    // the zoom; a printed page is at its own size.
    page.s = page.printing ? 1.0 : m_drawScale;
    // Cell text height comes from the table text height times ten times the scale. For example,
    // height 3.5 at scale 0.8 gives 28.
    page.h = platform::saturatedInt(m_tableTextHeight * 10 * page.s);
    // Every cell starts at the page height; the tag and graded-length cells override it per cell.
    m_form->setAllCellTxtHigh(page.h);
    return page;
}

CVes_ProcessListTable::LengthUnits CVes_ProcessListTable::lengthUnits(int shapeColumn,
                                                                      int lengthColumn) const
{
    LengthUnits units;
    // A column with no unit entry counts as millimetres.
    units.shapeUnit = m_units.value(shapeColumn, kMillimetre);
    units.lengthUnit = m_units.value(lengthColumn, kMillimetre);
    units.shown = platform::lengthUnitOfColumn(units.shapeUnit);
    // Factor from millimetres to the length column's unit, carried in the context for the cells
    // that need it.
    units.f1 = transUnit(kMillimetre, units.lengthUnit);
    return units;
}

namespace {

// A bar row's total length in millimetres.
double totalLength(CVes_ProcessSteel& bar)
{
    // A graded bar counts its groups. For example, a mean of 1200 mm, 3 groups and 4 bars gives
    // 14400 mm.
    const double groups = bar.isMultiVal() ? bar.getMultiGroup() : 1;
    return barsum::meanLength(bar) * groups * bar.count;
}

} // namespace

CVes_ProcessListTable::RowTotals CVes_ProcessListTable::rowTotals(CVes_ProcessSteel& bar,
                                                                  const LengthUnits& units) const
{
    // Total length is converted from millimetres into the total-length column's unit. Both totals
    // are returned as text (two and one decimals) and as numbers.
    const double length = totalLength(bar) * transUnit(kMillimetre, m_units.value(kColTotalLength));
    const double weight = shownWeight(barKilograms(bar, units));
    return {QString::asprintf("%.2f", length), QString::asprintf("%.1f", weight), length, weight};
}

double CVes_ProcessListTable::barKilograms(CVes_ProcessSteel& bar, const LengthUnits&) const
{
    // Weight is worked from grade, diameter and the total length in millimetres, with the
    // millimetre-to-metre factor.
    return barsum::barWeight(bar.grade, bar.DN, totalLength(bar), transUnit(kMillimetre, kMetre),
                             1.0);
}

double CVes_ProcessListTable::shownWeight(double kilograms) const
{
    // Kilograms are converted into the weight column's unit; the selected-rows sum uses the same
    // conversion.
    return kilograms * transUnit(kKilogram, m_units.value(kColWeight));
}

// Fills four adjacent columns from gradeColumn: grade text, shape model, cut length and count.
void CVes_ProcessListTable::fillBarCells(int r, int gradeColumn, CVes_ProcessSteel& bar,
                                         const PageContext& page)
{
    const auto centred = [&](int c, const QString& text, int height) {
        m_form->setCellText(r, c, text, CVes_Cell::kAlignCentre, height, QPoint(0, 0), kListFont);
    };
    centred(gradeColumn, Steel_GradeDNToTableString(bar.grade, bar.DN, bar.steelType), page.h);
    m_form->setCellModel(r, gradeColumn + 1, &bar, CVes_Cell::kAlignCentre, page.shown);
    // A graded bar's two lengths and step take a smaller text.
    centred(gradeColumn + 2, processtext::lengthText(bar, page.lengthUnit),
            bar.isMultiVal() ? platform::saturatedInt(30 * page.s) : page.h);
    centred(gradeColumn + 3, processtext::countText(bar), page.h);
}

void CVes_ProcessListTable::highlight(int position, int formRow, int rows, bool printing)
{
    if (printing)
        return;
    // position is 1-based within the page's lines.
    CVes_TableBaseLine* line = m_pageLines[position - 1];
    for (int r = formRow; r < formRow + rows; ++r) {
        if (line->getLock()) {
            m_form->setRowBkColor(r, kLockedColour);
            m_form->setRowDrawBk(r, 1);
        }
        // Set after the locked colour, so a row both locked and selected shows the selected
        // colour.
        if (isSelected(position)) {
            m_form->setRowBkColor(r, kSelectedColour);
            m_form->setRowDrawBk(r, 1);
        }
    }
    // Only the first form row of a multi-row line takes the current-cell colour, and only in
    // columns 0 to kLastHighlightColumn.
    if (position == m_curRow && m_curCol >= 0 && m_curCol <= kLastHighlightColumn) {
        m_form->setCellBkColor(formRow, m_curCol, kCurrentCellColour);
        m_form->setCellDrawBk(formRow, m_curCol, 1);
    }
}

void CVes_ProcessListTable::fillPageRows(
    const PageContext& page,
    const std::function<void(CVes_ProcessTableListLine&, int, int)>& fill)
{
    // Rebuilt on every fill; entry i gives page line i's first form row and its row count.
    m_firstFormRow.clear();
    m_formRows.clear();
    m_selLineWeight = 0.0;
    const int perPage = rowsPerPage();
    int formRow = 1;
    for (qsizetype i = 0; i < m_pageLines.size() && formRow <= perPage; ++i) {
        CVes_TableBaseLine* row = m_pageLines[i];
        auto* line = dynamic_cast<CVes_ProcessTableListLine*>(row);
        // A line carried over from the previous page starts at tag getFirstLp. With three tags per
        // row, first tag 6 means two form rows were already used.
        const int before = line ? line->getFirstLp() / kTagsPerRow : 0;
        const int units = std::max(row->getRows(), 1) - before;
        // Rows are cut to the space left on the page. For example, 20 rows per page, form row 19
        // and 4 units gives 2; lines past a full page get no entry.
        const int rows = std::clamp(units, 1, perPage - formRow + 1);
        m_firstFormRow.push_back(formRow);
        m_formRows.push_back(rows);
        highlight(int(i) + 1, formRow, rows, page.printing);
        const bool emptyBar =
            line && line->isSteelLine() && line->getProcessSteel()->isNull();
        // Null rows and empty bars still take their rows and highlight but are not filled.
        if (line && !row->isNull() && !emptyBar) {
            if (line->isSteelLine() && isSelected(int(i) + 1))
                m_selLineWeight += shownWeight(barKilograms(*line->getProcessSteel(), page));
            fill(*line, formRow, rows);
        }
        formRow += rows;
    }
}

void CVes_ProcessListTable::mergeDown(int formRow, int rows, std::initializer_list<int> columns)
{
    // A single form row needs no merge.
    if (rows < 2)
        return;
    for (int column : columns)
        m_form->setCellMerge(1, formRow, column, formRow + rows - 1, column);
}

void CVes_ProcessListTable::fillTags(CVes_ProcessTableListLine& line, int formRow, int rows,
                                     int labelColumn, int textColumn, const PageContext& page)
{
    const processtext::TagRows tags =
        processtext::tagRows(*line.getProcessSteel(), line.getFirstLp());
    // No more tags than form rows are written; the last tag written takes a taller text of 40 at
    // scale 1.
    const int shown = std::min(int(tags.labels.size()), rows);
    for (int k = 0; k < shown; ++k) {
        const int height = k + 1 == shown ? platform::saturatedInt(40 * page.s) : page.h;
        m_form->setCellText(formRow + k, labelColumn, tags.labels[k], CVes_Cell::kAlignLeft, height,
                            QPoint(0, 0), kListFont);
        // The tag text column is filled only when m_showLpText is set.
        if (m_showLpText)
            m_form->setCellText(formRow + k, textColumn, tags.texts[k], CVes_Cell::kAlignCentre,
                                height, QPoint(0, 0), kListFont);
    }
}

void CVes_ProcessListTable::finishPage(platform::Dc* dc)
{
    // The form is given the device before it draws.
    m_form->setCDC(dc);
    m_form->OnDraw(dc);
}

void CVes_ProcessListTable::fillTable(platform::Dc* dc)
{
    if (!dc || !m_form)
        return;
    const PageContext page = beginPage(dc, kColShape, kColLength);
    const auto centred = [&](int r, int c, const QString& text, int height) {
        m_form->setCellText(r, c, text, CVes_Cell::kAlignCentre, height, QPoint(0, 0), kListFont);
    };
    fillPageRows(page, [&](CVes_ProcessTableListLine& line, int r, int rows) {
        // Text rows put their strings left-aligned into successive columns, stopping at whichever
        // ends first, the strings or the form's columns.
        if (!line.isSteelLine()) {
            const QStringList* texts = line.getTextArray();
            for (int c = 0; texts && c < texts->size() && c < m_form->GetColumnCount(); ++c)
                m_form->setCellText(r, c, texts->at(c), CVes_Cell::kAlignLeft, page.h,
                                    QPoint(0, 0), kListFont);
            // A caption longer than its narrow column ("弯曲（带拐）钢筋总重")
            // runs on over the blank cells beside it, as in the summaries.
            m_form->spanWideTexts(dc, r);
            return;
        }
        CVes_ProcessSteel& bar = *line.getProcessSteel();
        // The bar's own cells are filled only where its first tag starts the line; a continuation
        // on a later page shows its tags alone.
        if (line.getFirstLp() == 0) {
            centred(r, kColPid, QString::asprintf("%d", bar.getPID()), page.h);
            fillBarCells(r, kColGrade, bar, page);
            const RowTotals totals = rowTotals(bar, page);
            // A column of zero width is left unfilled.
            if (m_widths.value(kColTotalLength, 0) > 0)
                centred(r, kColTotalLength, totals.length, page.h);
            if (m_widths.value(kColWeight, 0) > 0)
                centred(r, kColWeight, totals.weight, page.h);
            m_form->setCellText(r, kColRemark, remarkText(bar.remark), CVes_Cell::kAlignLeft, page.h,
                                QPoint(0, 0), kListFont);
            // The bar's cells span all the form rows its tags take; the tag columns stay one per
            // form row.
            mergeDown(r, rows, {kColPid, kColGrade, kColShape, kColLength, kColCount,
                                kColTotalLength, kColWeight, kColRemark});
        }
        // Runs for every bar line, continuations included.
        fillTags(line, r, rows, kColTags, kColTagTexts, page);
    });
    // The form draws only once every page row is filled.
    finishPage(dc);
}
