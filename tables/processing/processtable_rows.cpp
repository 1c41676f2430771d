// The processing sheet's row operations: inserting bar and heading rows,
// the row clipboard, moving rows and filling pages with empty rows.

#include "tables/processing/processtable.h"

#include "tables/framework/tableclipboard.h"
#include "tables/processing/processtableeditline.h"

namespace {

using EditLine = CVes_ProcessTableEditLine;

// A row that the sheet pads a page with: empty, its bar empty too.
EditLine* emptyRow()
{
    // A default row is a bar row, so setNull(1) marks both the row and its bar empty. The standard
    // lengths are added so that a padding row is written as it reads back.
    auto* line = new EditLine();
    line->setNull(1);
    line->addStandardLengths();
    return line;
}

} // namespace

// Inserting

namespace {

// The undo step of an insert that took place.
EditLine* stepped(CVes_ProcessTable& sheet, EditLine* line)
{
    // An undo step is taken only for a row that was actually inserted. A null line means
    // insertBeforeSelection refused it and the sheet did not change.
    if (line)
        sheet.AddUndo();
    return line;
}

} // namespace

// Inserts a bar row, marked not empty, before the selection. It then fills the row from the row
// above with getDefualtValueFromPrvLine, which is called only once the row has its place in the
// sheet. On a refused insert the row is deleted here, since the sheet did not take it, and null is
// answered. No undo step is taken here; the callers take it.
CVes_ProcessTableEditLine* CVes_ProcessTable::insertBarRow()
{
    auto* line = new EditLine();
    line->setNull(0);
    if (!insertBeforeSelection(line)) {
        delete line;
        return nullptr;
    }
    getDefualtValueFromPrvLine(line);
    // Added after the defaults are taken, so the check for missing lengths runs on the bar the row
    // ends up with.
    line->addStandardLengths();
    return line;
}

// The four heading kinds give a heading row with no text; a project row then takes the title
// block's project name. Every other value, kSteelRow or an unknown kind alike, gives a bar row.
CVes_ProcessTableEditLine* CVes_ProcessTable::insertOfKind(unsigned int kind)
{
    switch (kind) {
    case EditLine::kEleRow:
    case EditLine::kEleTypeRow:
    case EditLine::kStoryRow:
    case EditLine::kProjectRow:
        return insertHeading(kind, QString());
    default:
        return insertBarRow();
    }
}

CVes_ProcessTableEditLine* CVes_ProcessTable::InsertRow()
{
    CVes_ProcessTableEditLine* line = insertBarRow();
    // The copied bar came with the tags of the bar above: numbered now, it
    // shows its own at once, not only after its first edit.
    if (line)
        regenData();
    // The undo step comes after regenData, so the snapshot already holds the new numbering.
    return stepped(*this, line);
}

// Flag 0 inserts a bar row that takes the row above's values. Any other flag inserts an empty
// padding row (see emptyRow), with no renumbering.
void CVes_ProcessTable::InsertRow(int flag)
{
    if (flag == 0) {
        InsertRow();
        return;
    }
    EditLine* line = emptyRow();
    if (!insertBeforeSelection(line)) {
        delete line;
        return;
    }
    AddUndo();
}

CVes_ProcessTableEditLine* CVes_ProcessTable::InsertRow(unsigned int kind)
{
    return stepped(*this, insertOfKind(kind));
}

// Builds the heading row with its one text, then inserts it before the selection. The default case
// serves kEleRow and any other kind, giving the text to the element. No undo step is taken here;
// the Insert*Row wrappers take it through stepped.
CVes_ProcessTableEditLine* CVes_ProcessTable::insertHeading(unsigned int kind,
                                                            const QString& text)
{
    auto* line = new EditLine(kind);
    switch (kind) {
    case EditLine::kProjectRow:
        // A project row without a text takes the title block's project name.
        line->setProject(text.isEmpty() ? m_texts[2].m_formula : text);
        break;
    case EditLine::kStoryRow:
        line->setStory(text);
        break;
    case EditLine::kEleTypeRow:
        line->setEleType(text);
        break;
    default:
        line->setEle(text);
        break;
    }
    // The row is not empty, but its bar is: emptyState answers the row's mark for a heading, so
    // the heading shows, while walks that skip empty bars pass its bar by.
    line->m_null = 0;
    line->setSteelNull(1);
    line->addStandardLengths();
    if (!insertBeforeSelection(line)) {
        delete line;
        return nullptr;
    }
    return line;
}

CVes_ProcessTableEditLine* CVes_ProcessTable::InsertProjectRow(const QString& text)
{
    return stepped(*this, insertHeading(EditLine::kProjectRow, text));
}

CVes_ProcessTableEditLine* CVes_ProcessTable::InsertStoryRow(const QString& text)
{
    return stepped(*this, insertHeading(EditLine::kStoryRow, text));
}

CVes_ProcessTableEditLine* CVes_ProcessTable::InsertEleTypeRow(const QString& text)
{
    return stepped(*this, insertHeading(EditLine::kEleTypeRow, text));
}

CVes_ProcessTableEditLine* CVes_ProcessTable::InsertEleRow(const QString& text)
{
    return stepped(*this, insertHeading(EditLine::kEleRow, text));
}

// The row clipboard

int CVes_ProcessTable::canTakeClipboard() const
{
    // Pasting needs a selected row (rows count from 1) and one continuous selection. getLines
    // hands out copies that the caller must delete, so they are deleted at once; only whether any
    // exist matters.
    if (getSelectRow() < 1 || !isContinueSelect())
        return 0;
    const TableLineList copies = tableClipboard().getLines(CVes_TableClipboard::kProcessLines);
    qDeleteAll(copies);
    return copies.isEmpty() ? 0 : 1;
}

int CVes_ProcessTable::canPaste()
{
    return canTakeClipboard();
}

void CVes_ProcessTable::CopyRow()
{
    if (getSelectRow() >= 1)
        tableClipboard().copyLines<CVes_ProcessTableEditLine>(selectedLines(),
                                                              CVes_TableClipboard::kProcessLines);
}

void CVes_ProcessTable::CutRow()
{
    if (getSelectRow() < 1)
        return;
    // The copy is taken before dropLines removes the selected rows. No undo step is taken.
    CopyRow();
    dropLines(selectedLines());
}

void CVes_ProcessTable::PasteRow()
{
    if (!canTakeClipboard())
        return;
    const TableLineList selected = selectedLines();
    // Checked again because canTakeClipboard looks only at the selected row number, not at the
    // selected lines.
    if (selected.isEmpty())
        return;
    replaceLines(selected, tableClipboard().getLines(CVes_TableClipboard::kProcessLines));
    regenData();
    markEdited();
    AddUndo();
}

// Inserts the copies before the selected row and clears the selection. Unlike PasteRow, it neither
// renumbers nor takes an undo step.
void CVes_ProcessTable::InsertClip()
{
    if (!canTakeClipboard())
        return;
    CVes_TableBaseLine* before = getLine(getSelectRow());
    insertLinesBefore(before, tableClipboard().getLines(CVes_TableClipboard::kProcessLines));
    clearSelect();
    refreshCurPage();
    markEdited();
}

// Moving and pages

void CVes_ProcessTable::UpRow()
{
    // -1 moves the selected rows one place toward the top; DownRow's 1 moves them toward the
    // bottom.
    moveSelectedLines(-1);
}

void CVes_ProcessTable::DownRow()
{
    moveSelectedLines(1);
}

void CVes_ProcessTable::addPage()
{
    // Both a new page and the filling of the last page are padded with emptyRow rows; the function
    // is passed to make each row.
    appendEmptyPage(emptyRow);
}

void CVes_ProcessTable::AddNullLineToEnd()
{
    fillLastPage(emptyRow);
}
