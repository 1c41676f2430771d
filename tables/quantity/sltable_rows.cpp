// The quantity sheet's row operations: appending and inserting rows of the
// three kinds, filling the last page, the row clipboard, moving rows and
// inserting imported rows.

#include "tables/quantity/sltable.h"

#include "tables/framework/importplace.h"
#include "tables/framework/tableclipboard.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/undoinparts.h"

namespace {

using Line = CVes_SLTableLine;

// Each new bar row starts empty; the same factory fills new pages and the last page.
Line* emptyBarRow()
{
    return new Line(Line::kSteelRow);
}

// Bars under no element type are counted as "其它", which a heading that
// names no type says again.
const QString kNoType = QStringLiteral("其它");

// A heading made for imported rows that have none: an element-type heading names kNoType, any
// other kind is left as constructed.
Line* blankHeading(unsigned int kind)
{
    auto* line = new Line(kind);
    if (kind == Line::kEleTypeRow)
        line->setEleType(kNoType);
    line->setNull(0);
    return line;
}

// The element-type and element rows as imports keep them: an element by its
// name and its pieces.
const importplace::Headings& headings()
{
    // Built on the first call and shared by every import plan, check and confirmation in this
    // file.
    static const importplace::Headings meaning{
        Line::kEleTypeRow,
        [](unsigned int kind, CVes_TableBaseLine* row) {
            const auto* line = dynamic_cast<const Line*>(row);
            if (kind == Line::kEleTypeRow)
                return line ? line->getEleType() : kNoType;
            // An unnamed element of one piece keys as empty; an element "B1" of 3 pieces keys as
            // "B1(3件)".
            if (!line || (line->getElement().isEmpty() && line->getEleNum() == 1))
                return QString();
            return QStringLiteral("%1(%2件)").arg(line->getElement()).arg(line->getEleNum());
        },
        [](CVes_TableBaseLine& heading) -> CVes_TableBaseLine* {
            auto* line = new Line();
            line->copy(static_cast<Line*>(&heading));
            // A repeated heading starts unlocked, whatever the lock of the heading it copies.
            line->setLock(0);
            return line;
        },
        [](unsigned int kind) -> CVes_TableBaseLine* { return blankHeading(kind); },
        [](CVes_TableBaseLine& a, CVes_TableBaseLine& b) {
            auto& one = static_cast<Line&>(a);
            auto& other = static_cast<Line&>(b);
            // Two rows are the same bar when their counts match and compare answers nonzero.
            return one.m_steel.count == other.m_steel.count && one.compare(other) != 0;
        },
    };
    return meaning;
}

} // namespace

// Appending

CVes_SLTableLine* CVes_SLTable::Add(const CVes_BarCore* bar)
{
    auto* line = emptyBarRow();
    line->setSteel(bar);
    m_lines.append(line);
    // Add takes no undo step, unlike InsertRow.
    markEdited();
    return line;
}

void CVes_SLTable::addPage()
{
    appendEmptyPage(emptyBarRow);
}

void CVes_SLTable::AddNullLineToEnd()
{
    fillLastPage([] { return emptyBarRow(); });
}

void CVes_SLTable::append(const CVes_SLTable* other)
{
    if (other)
        appendCopiesOf(*other);
}

// Inserting

int CVes_SLTable::InsertRow(CVes_SLTableLine* row)
{
    return insertBeforeSelection(row);
}

void CVes_SLTable::InsertRow()
{
    auto* line = emptyBarRow();
    line->setNull(0);
    // InsertRow answers 0 when the row could not go in; the sheet never took it, so it is deleted
    // here.
    if (!InsertRow(line)) {
        delete line;
        return;
    }
    // The previous row can only be found once the row is in the list, and the defaults are copied
    // before AddUndo so the undo step holds them.
    getDefualtValueFromPrvLine(line);
    AddUndo();
    markEdited();
}

void CVes_SLTable::InsertRow(int kind)
{
    // Any kind other than the two headings inserts a bar row.
    if (kind == int(Line::kEleRow))
        InsertEleRow(QString());
    else if (kind == int(Line::kEleTypeRow))
        InsertEleTypeRow(QString());
    else
        InsertRow();
}

namespace {

// Inserts a heading row before the selection: undo step and marks, or the
// row is deleted when nothing is selected.
void insertHeading(CVes_SLTable& table, Line* line)
{
    // Without a selection, InsertRow answers 0 and the heading is deleted; a heading takes an undo
    // step but is not marked edited here.
    line->setNull(0);
    if (!table.InsertRow(line)) {
        delete line;
        return;
    }
    table.AddUndo();
}

} // namespace

void CVes_SLTable::InsertEleTypeRow(const QString& name)
{
    auto* line = new Line(Line::kEleTypeRow);
    line->setEleType(name);
    insertHeading(*this, line);
}

void CVes_SLTable::InsertEleRow(const QString& name)
{
    auto* line = new Line(Line::kEleRow);
    line->setElement(name);
    insertHeading(*this, line);
}

void CVes_SLTable::getDefualtValueFromPrvLine(CVes_SLTableLine* line)
{
    if (!line)
        return;
    auto* prev = static_cast<Line*>(getPrvLine(line, 1));
    // Both rows must be bar rows: a heading or empty row above gives no defaults.
    if (!prev || !prev->isSteelLine() || !line->isSteelLine())
        return;
    // Only the CVes_BarCore part of the previous bar is copied; the number then follows the
    // previous bar's number.
    line->m_steel.CVes_BarCore::set(&prev->m_steel);
    line->m_steel.number = nextNumberString(prev->m_steel.number);
}

// Clipboard

void CVes_SLTable::CopyRow()
{
    // Rows go on the clipboard under kSLLines, the kind canPaste asks for.
    if (getSelectRow() >= 1)
        tableClipboard().copyLines<CVes_SLTableLine>(selectedLines(),
                                                     CVes_TableClipboard::kSLLines);
}

void CVes_SLTable::CutRow()
{
    if (getSelectRow() < 1)
        return;
    CopyRow();
    dropLines(selectedLines());
}

int CVes_SLTable::canPaste()
{
    // Pasting needs a continuous selection and clipboard rows of kSLLines.
    if (getSelectRow() < 1 || !isContinueSelect())
        return 0;
    const CVes_TableClipboard& clip = tableClipboard();
    return clip.canPaste() && clip.hasLines(CVes_TableClipboard::kSLLines) ? 1 : 0;
}

void CVes_SLTable::PasteRow()
{
    if (!canPaste())
        return;
    const TableLineList selected = selectedLines();
    if (selected.isEmpty())
        return;
    // The selected rows are replaced by the clipboard's, then the sheet is marked edited and the
    // undo step taken.
    replaceLines(selected, tableClipboard().getLines(CVes_TableClipboard::kSLLines));
    markEdited();
    AddUndo();
}

void CVes_SLTable::InsertClip()
{
    if (!canPaste())
        return;
    CVes_TableBaseLine* before = getLine(getSelectRow());
    if (!before)
        return;
    // The clipboard rows go before the row at the selection, which stays in the sheet.
    insertLinesBefore(before, tableClipboard().getLines(CVes_TableClipboard::kSLLines));
    clearSelect();
    refreshCurPage();
    AddUndo();
    markEdited();
}

void CVes_SLTable::UpRow()
{
    moveSelectedLines(-1);
}

void CVes_SLTable::DownRow()
{
    moveSelectedLines(1);
}

// Imported rows

TableLineList CVes_SLTable::placeRows(qsizetype cursor, const TableLineList& rows)
{
    // The plan gives the place and the headings to add before and after the rows, which rowsWith
    // joins to them; value() gives a null row when plan.at is past the last row.
    const importplace::Plan plan = importplace::plan(m_lines, cursor, rows, headings());
    TableLineList placed = plan.rowsWith(rows);
    insertLinesBefore(m_lines.value(plan.at), placed);
    return placed;
}

QStringList CVes_SLTable::heldAlready(const QList<CVes_SLTableLine*>& lines)
{
    const TableLineList rows(lines.cbegin(), lines.cend());
    importplace::Plan plan =
        importplace::plan(m_lines, m_lines.indexOf(getLine(getSelectRow())), rows, headings());
    const QStringList held = importplace::heldAlready(m_lines, plan, rows, headings());
    // The plan's added headings were made only for the check and never inserted, so they are freed
    // here; the rows stay with the caller.
    qDeleteAll(plan.before + plan.after);
    return held;
}

bool CVes_SLTable::confirmImport(const QList<CVes_SLTableLine*>& lines)
{
    const TableLineList rows(lines.cbegin(), lines.cend());
    return importplace::confirmHeld(m_lines, m_lines.indexOf(getLine(getSelectRow())), rows,
                                    headings(), QStringLiteral("正在导入钢筋……"));
}

void CVes_SLTable::import(const QList<CVes_SLTableLine*>& lines)
{
    const TableLineList rows(lines.cbegin(), lines.cend());
    // With no selection, the empty rows at the end are cleared before the place is planned.
    if (getSelectRow() < 1)
        clearNullLineOfEnd();
    // Below kRowsAtOnce rows in all, the place is planned, the rows put in and the undo step taken
    // in one go.
    if (m_lines.size() + rows.size() < kRowsAtOnce) {
        showImported(placeRows(m_lines.indexOf(getLine(getSelectRow())), rows));
        AddUndo();
        return;
    }
    // A long sheet's place is found, then its undo step taken, a part at a
    // time behind the progress window; the rows are in from the second
    // part, so the window has no cancel.
    importplace::Planner planner(m_lines, m_lines.indexOf(getLine(getSelectRow())), rows,
                                 headings());
    bool placed = false;
    UndoStepParts undo(*this);
    runPartsBehindProgress(QStringLiteral("正在导入钢筋……"), [&] {
        // Each call does one part: planning until planSome answers true, then putting the rows in
        // at once, then the parts of the undo step, whose answer ends the run.
        if (!placed) {
            if (!planner.planSome(kPartTime))
                return false;
            const importplace::Plan plan = planner.take();
            const TableLineList run = plan.rowsWith(rows);
            insertLinesBefore(m_lines.value(plan.at), run);
            showImported(run);
            placed = true;
            return false;
        }
        return undo();
    });
}

void CVes_SLTable::showImported(const TableLineList& placed)
{
    // The new rows are shown and marked edited but take no undo step here; both callers take it
    // after.
    clearNullLineOfEnd();
    refreshCurPage();
    fitZoomAgainIfShown(placed);
    clearSelect();
    markEdited();
}
