#pragma once
// The view through which the user edits a processing sheet: in-place edits
// of its cells, the list that changes a row's kind, the shape chooser for a
// bar, the edit of the sheet's title-block texts, and the sheet's check and
// imports. Drawing, paging, zoom, selection and printing are the base view's.
// The program derives its own processing view from it.
//
// Every edit that changes the sheet ends in the same closing steps: one undo
// step, the sheet marked changed, a repaint, the frame told (tableChanged)
// and the document marked modified. An edit ended with Escape commits
// nothing.

#include "tables/framework/ui/tableview.h"

#include "core/model/steelrecordid.h"
#include "tables/processing/processtable.h"

#include <QHash>
#include <QString>
#include <optional>

class CVes_BarCore;
class CVes_TableBaseLine;
class QLabel;

class CVes_ProcessTableEditView : public CVes_TableViewBase {
    Q_OBJECT
public:
    // The control identifier of the row-kind list.
    static constexpr unsigned kRowTypeListId = 1001;

    explicit CVes_ProcessTableEditView(QWidget* parent = nullptr);
    ~CVes_ProcessTableEditView() override;

    // The processing sheet shown, or null.
    CVes_ProcessTable* processTable() const;

    int getViewType() override { return kProcessView; }
    // Opens the editor of a cell at `point` (client pixels): the row-kind
    // list in column 0, else an edit box with the cell's text; in the shape
    // column an edit box over the shape dimension under the point.
    void EditCell(int row, int column, QPoint point) override;
    // Nonzero when (row, column) is a bar's shape cell with an editable
    // dimension under the point.
    int isCanEditVar(int row, int column, QPoint point) override;
    // Title-block texts: index 0 the title, 1 to 6 texts 2 to 7; the editor
    // lies over the text in the view (the parent is not used).
    void EditoutSideVar(int row, int index, QPoint point, QWidget* parent) override;
    // The commit of an edit of the sheet's cells or title-block texts.
    void EndCellEdit(int row, int column, const QString& text) override;
    // The end of an edit box or of the row-kind list of this view.
    void inPlaceEditEnded(const InPlaceEditNotify& notify) override;

    // Typing a character into the current cell opens its editor with the
    // character in place of the text; in a bar's shape cell it begins a
    // shape number.
    void EditCurCell(unsigned ch);
    // F3 checks the sheet, as in the bar list; otherwise the cell keys
    // (handleSheetKey), a printable character typed (OnChar), then the
    // framework's key handling.
    void OnKeyDown(QKeyEvent* event) override;
    // The base's selection and editing, then the frame is told
    // (tableChanged), so that its panes follow the selection.
    void OnLButtonDown(unsigned flags, QPoint point) override;
    // A character from 32 to 126 starts typing into the current cell.
    void OnChar(int ch) override;
    // A double click: a title-block text opens its editor, a bar's shape the
    // shape chooser, a cover text its editor.
    void OnLButtonDblClk(unsigned flags, QPoint point) override;
    // The shape chooser for the bar of `row`; a chosen shape goes to the bar.
    void changeSteel(int row, int column) override;

    // The Insert key, as the menu's 插入钢筋行 (with Shift an empty bar row);
    // when the new bar moved the tag numbers of the bars after it, the
    // status bar says so (notice()).
    void OnInsertRow(int flag) override;
    // Ctrl+Insert: the clipboard's rows before the selection; one undo step.
    void insertClipBoard() override;
    // The numbering commands: each asks first, as in the bar list.
    void numberSteel(int share, int all, int continuous);
    void clearNumbers();
    // The last word the view gave of tag numbers that moved, on the strip
    // at the top of the page and in the status bar.
    QString notice() const { return m_notice; }
    // Whether that strip is showing: from the edit that moved tags until
    // Undo, Redo or the numbering commands.
    bool noticeShown() const;

    // The sheet's data check with its report.
    void checkTable();
    // Imports the bars of a bar list (".pld") as processing rows.
    void importSteelFromSetUp();
    // Appends the rows of another processing sheet (".jgd").
    void importSteelFromProcess();

    // The shape dimension an edit of the shape column is for, by name.
    QString editVariableName() const { return m_editVariable; }

protected:
    // Runs the large or the small shape chooser; answers 1 when a shape was
    // chosen into `id`.
    virtual int runShapeChooser(bool large, CSteelRecordId* id);
    // The file to import, asked of the user; empty when cancelled.
    virtual QString chooseImportFile(const QString& filter, const QString& pattern);

    bool focusNextPrevChild(bool next) override;
    // The strip of a notice keeps the page's width.
    void resizeEvent(QResizeEvent* event) override;

private:
    // One undo step, the sheet marked, a repaint, the frame and the document
    // told.
    void commitTail();
    // Opens an edit box over `box` (device units) for (row, column).
    void openEditBox(const platform::Rect& box, int row, int column, const QString& text,
                     int textHeight, unsigned firstChar, bool select);
    void openRowTypeList(const platform::Rect& box, int row, int column, const QString& text,
                         int textHeight);
    QFont editFont(int textHeight) const;
    // The editor or chooser a double click at a client point opens.
    void openAtPoint(QPoint point);
    void editShapeVariable(int row, int column, QPoint point);
    // Opens the editor of `variable`, a dimension of the bar of `row`, with
    // the character typed.
    void typeIntoDimension(int row, int column, CVes_BarCore& bar, const CVes_Variable& variable,
                           unsigned ch);
    // Enter on a bar's shape cell without a dimension under the point: the
    // first dimension, unless one is in use already, takes what is typed
    // next.
    void useDimensionOnEnter();
    // Runs the chooser for the bar of `row`: the small one when the user's
    // selection mode is 0, else the large one; a chosen shape goes to the bar
    // and the selected row is marked filled.
    void chooseShapeFor(int row);
    // Asks for the file and reads it into `source`; false, after telling the
    // user, when the file is damaged or of a newer version; false too when
    // no file was chosen.
    bool openImport(CVes_TableBase& source, const QString& filter, const QString& pattern);
    // After an import: a repaint, the frame and the document told.
    void importTail();
    // After a command that recorded its own undo step: a repaint, the frame
    // and the document told.
    void afterTableEdit();
    // Shows `text` in the status bar of the window, when it has one.
    void showNotice(const QString& text);
    void hideNotice();
    // Tells the user, when the edit just made moved the tag numbers of bars
    // that were there before it (`before`, from tagNumbers), how many moved
    // and by how much: tags printed already no longer match the sheet.
    // Answers how many moved.
    int tellMovedTags(const CVes_ProcessTable::TagNumbers& before, const QString& edit);
    // The same from the moves counted; answers how many moved.
    int tellMoves(const CVes_ProcessTable::TagMoves& moves, const QString& edit);
    // The same after an import: one that moved no tag says so where the
    // strip still shows an earlier edit's notice, which would otherwise be
    // read as this import's.
    void tellImported(const CVes_ProcessTable::TagMoves& moves, const QString& edit);

    QString m_editVariable;
    QString m_notice;
    QLabel* m_noticeStrip = nullptr;
};
