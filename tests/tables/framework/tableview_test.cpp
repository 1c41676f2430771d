/*
 * Tests the table view over test sheets through its commands, handlers and signals: zoom steps and
 * limits, page moves, row commands passed to the sheet, in-place and record-dialog editing of
 * title and cover texts, scroll codes, keeping the current row visible, off-screen drawing,
 * printing, paper choice, print to file, the import folder and the print preview. Most tests use
 * ShownView<PageSheet>, a shown 420 × 320 view over a 25-row sheet of 10 rows a page, so pages 1
 * to 3. The fixture zeroes the repaint count and the drawing record before each test, so counts
 * read afterwards come only from the test's own calls. PDF page counts come from the external
 * pdfinfo program, and modal dialogs are answered through onNextModal hooks set up before the call
 * that opens them.
 */
#include "tables/framework/ui/tableview.h"

#include "tableview_support.h"
#include "tests/support/modal.h"
#include "tests/support/recordinghost.h"

#include "tables/barlist/setuptable.h"
#include "tables/framework/form.h"
#include "envora/usercustom.h"
#include "platform/folders.h"
#include "platform/painterdc.h"
#include "platform/recordingdc.h"
#include "platform/ui/pagepreview.h"

#include <QFile>
#include <QImage>
#include <QPageRanges>
#include <QPdfWriter>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace platform::gdi;
using platform::DcOp;
using platform::RecordingDc;
using platform::Rect;
using View = CVes_TableViewBase;

namespace {

using test::PageSheet;
using CountingView = test::RecordingView;

using ViewFixture = test::ShownView<PageSheet>;

// Zoom

struct ZoomCase {
    // The command sent, the scale set before it and the scale expected after it.
    unsigned message;
    double start;
    double expected;
    bool changes; // repaints and shows the zoom
};

// Each case gets a freshly shown view and sheet from the fixture.
class ViewZoom : public ViewFixture, public ::testing::WithParamInterface<ZoomCase> {};

// handleMessage must report every zoom command handled, including one at a limit that changes
// nothing. The repaint count and the zoomShown signal count must both follow `changes`, so a
// command that leaves the scale alone must neither repaint nor signal.
TEST_P(ViewZoom, CommandKeepsTheZoomWithinItsLimits)
{
    const ZoomCase& c = GetParam();
    sheet.setScale(c.start);
    QSignalSpy shown(&view, &View::zoomShown);
    ASSERT_TRUE(view.handleMessage(c.message));
    EXPECT_DOUBLE_EQ(sheet.getScale(), c.expected);
    EXPECT_EQ(view.repaints > 0, c.changes);
    EXPECT_EQ(shown.count(), c.changes ? 1 : 0);
}

// Scales are powers of 1.2. kZoomIn divides the scale and kZoomOut multiplies it, and the lower
// limit is 0.6 and the upper 4.0. A scale between two steps goes to the next step in the command's
// direction: 1.5 goes in to 1.44 (1.2²) and out to 1.728 (1.2³). From the limits, 4.0 zoomed in
// lands on 1.2⁷ ≈ 3.583 rather than 4.0 / 1.2, and 0.6 zoomed out lands on 1 / 1.44. kZoomIn at
// 0.6 still counts as a change, while kZoomOut at 4.0 does not.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewZoom,
    ::testing::Values(ZoomCase{View::kZoomIn, 1.0, 1 / 1.2, true},
                      ZoomCase{View::kZoomIn, 1.2, 1.0, true},
                      ZoomCase{View::kZoomIn, 1.5, 1.44, true},  // between two steps
                      ZoomCase{View::kZoomIn, 0.65, 0.6, true},  // not 0.58
                      ZoomCase{View::kZoomIn, 0.6, 0.6, true},
                      ZoomCase{View::kZoomIn, 4.0, 1.2 * 1.2 * 1.2 * 1.2 * 1.2 * 1.2 * 1.2, true},
                      ZoomCase{View::kZoomOut, 1.0, 1.2, true},
                      ZoomCase{View::kZoomOut, 1.5, 1.728, true},
                      ZoomCase{View::kZoomOut, 0.6, 1 / 1.44, true},
                      ZoomCase{View::kZoomOut, 3.6, 4.0, true},  // not 4.3
                      ZoomCase{View::kZoomOut, 4.0, 4.0, false}, // untouched
                      ZoomCase{View::kZoomOut, 10.0, 4.0, true}, // from a wheel zoom
                      ZoomCase{View::kZoomFit, 3.0, 1.0, true}));

// 缩小 undoes 放大 and 放大 undoes 缩小, step for step, back to 100 %.
TEST_F(ViewFixture, ZoomingOutUndoesZoomingInStepForStep)
{
    // Tries every run from 1 to 10 presses, zooming out then back in, and zooming in then back
    // out.
    for (int steps = 1; steps <= 10; ++steps) {
        // The pair is the command that goes away from 100 % and the one that comes back.
        for (const auto& [there, back] : {std::pair{View::kZoomOut, View::kZoomIn},
                                          std::pair{View::kZoomIn, View::kZoomOut}}) {
            // Each run starts again from 100 % so runs do not build on one another.
            sheet.setScale(1.0);
            std::vector<double> zooms{1.0};
            for (int i = 0; i < steps; ++i) {
                view.handleMessage(there);
                zooms.push_back(sheet.getScale());
            }
            // A press at a limit changes nothing, and is not undone.
            zooms.erase(std::unique(zooms.begin(), zooms.end()), zooms.end());
            // Walks the recorded scales backwards from the one before the last, so each back press
            // must land exactly on the scale seen on the way there. With ten presses out, the
            // scales run 1.2, 1.44, … 1.2⁷, then 4.0 repeated. After duplicates are dropped, the
            // first press back must give 1.2⁷ and not 4.0 / 1.2. Going in, 1/1.728 ≈ 0.579 is
            // clamped to 0.6, and the first press back from 0.6 must give 1/1.44.
            for (auto zoom = zooms.rbegin() + 1; zoom != zooms.rend(); ++zoom) {
                view.handleMessage(back);
                EXPECT_DOUBLE_EQ(sheet.getScale(), *zoom) << steps << " steps";
            }
            // After all back presses the run must end exactly at 100 %.
            EXPECT_DOUBLE_EQ(sheet.getScale(), 1.0) << steps << " steps";
        }
    }
}

// ZoomScale sets any scale, far beyond the 0.6 to 4.0 that the commands keep. kZoomWin arms the
// zoom window and leaves the scale as it was.
TEST_F(ViewFixture, ZoomScaleIsUnboundedAndTheZoomWindowIsOnlyArmed)
{
    view.ZoomScale(12.5);
    EXPECT_DOUBLE_EQ(sheet.getScale(), 12.5);
    view.ZoomScale(0.2);
    EXPECT_DOUBLE_EQ(sheet.getScale(), 0.2);
    EXPECT_FALSE(view.isZoomWindowArmed());
    view.handleMessage(View::kZoomWin);
    EXPECT_TRUE(view.isZoomWindowArmed());
    EXPECT_DOUBLE_EQ(sheet.getScale(), 0.2);
}

// A view with no table still reports every listed command handled, but none of them repaints or
// emits tableChanged.
TEST(ViewWithoutTable, CommandsDoNothing)
{
    CountingView view;
    QSignalSpy changed(&view, &View::tableChanged);
    for (unsigned message : {View::kZoomIn, View::kZoomOut, View::kZoomFit, View::kNextPage,
                             View::kPrevPage, View::kFirstPage, View::kEndPage, View::kAddPage,
                             View::kDelPage, View::kCoverPage, View::kInsertRow, View::kDeleteRow,
                             View::kCopy, View::kPaste, View::kMoveUp, View::kMoveDown,
                             View::kUndo, View::kRedo})
        EXPECT_TRUE(view.handleMessage(message)) << message;
    view.setCurRowVisible();
    view.pageTo(2);
    EXPECT_EQ(view.repaints, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view.NowFengmian(), 0);
    EXPECT_EQ(view.canUndo(), 0);
    // Without a table printTo refuses, so the PDF writer is only constructed and the file is not
    // expected to be written.
    QPdfWriter pdf(QDir::temp().filePath("never.pdf"));
    EXPECT_FALSE(view.printTo(&pdf, 1, 1));
    // A message the view does not know is reported as unhandled.
    EXPECT_FALSE(view.handleMessage(0x4FF));
}

// Pages

struct PageCase {
    // `name` names the generated test; `notifies` says whether exactly one tableChanged is
    // expected.
    const char* name;
    unsigned message;
    int start;
    int expected;
    bool notifies;
    QList<int> selection; // after the command; {-1} the selection as it was
};

class ViewPaging : public ViewFixture, public ::testing::WithParamInterface<PageCase> {};

// Rows 5 and 6 are selected before the command, so the test can tell a command that resets the
// selection from one that keeps it.
TEST_P(ViewPaging, MovesThePageAndNotifiesTheFrame)
{
    const PageCase& c = GetParam();
    sheet.setPageTo(c.start, 1);
    sheet.AddSelect(5, 1);
    sheet.AddSelect(6, 0);
    QSignalSpy changed(&view, &View::tableChanged);
    ASSERT_TRUE(view.handleMessage(c.message));
    EXPECT_EQ(sheet.getCurPage(), c.expected);
    ASSERT_EQ(changed.count(), c.notifies ? 1 : 0);
    if (c.notifies) {
        // The signal carries the sheet the view shows, as a CVes_TableBase pointer.
        EXPECT_EQ(changed.at(0).at(0).value<CVes_TableBase*>(), &sheet);
    }
    // The marker {-1} means the selection must be the rows 5 and 6 chosen above.
    const QList<int> selection = c.selection == QList<int>{-1} ? QList<int>{5, 6} : c.selection;
    EXPECT_EQ(sheet.getSelection(), selection);
    // When the selection is reset to row 1, the current row must follow it.
    if (selection == QList<int>{1}) {
        EXPECT_EQ(sheet.getCurRow(), 1);
    }
    EXPECT_GT(view.repaints, 0);
}

// The sheet of 25 rows has pages 1 to 3, and page 0 is the cover. Next on the last page stays
// there but still notifies, and Previous from page 1 goes to the cover. Cover keeps the selection,
// while Add and Delete clear it. Delete on page 3 leaves page 2 shown.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewPaging,
    ::testing::Values(PageCase{"Next", View::kNextPage, 1, 2, true, {1}},
                      PageCase{"NextAtTheEnd", View::kNextPage, 3, 3, true, {1}},
                      PageCase{"Previous", View::kPrevPage, 3, 2, true, {1}},
                      PageCase{"PreviousToCover", View::kPrevPage, 1, 0, true, {1}},
                      PageCase{"First", View::kFirstPage, 3, 1, true, {1}},
                      PageCase{"Last", View::kEndPage, 1, 3, true, {1}},
                      PageCase{"Cover", View::kCoverPage, 2, 0, true, {-1}},
                      PageCase{"Add", View::kAddPage, 2, 2, true, {}},
                      PageCase{"Delete", View::kDelPage, 3, 2, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// 25 + 1 + 10 = 36 rows at 10 a page make four pages. pageTo must recount them, because the sheet
// was not told about the rows.
TEST_F(ViewFixture, PageToRecountsAndSelectsTheFirstRow)
{
    sheet.appendLine(new test::KeyLine(26, 0)); // rows are added behind the table's back
    for (int i = 0; i < 10; ++i)
        sheet.appendLine(new test::KeyLine(27 + i, 0));
    QSignalSpy changed(&view, &View::tableChanged);
    // Moving to the new fourth page selects row 1, makes it the current row and notifies once.
    view.pageTo(4);
    EXPECT_EQ(sheet.getCurPage(), 4);
    EXPECT_EQ(sheet.getPages(), 4);
    EXPECT_EQ(sheet.getSelection(), QList<int>{1});
    EXPECT_EQ(sheet.getCurRow(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.NowFengmian(), 0);
    // NowFengmian reports 1 only while the cover, page 0, is shown.
    view.pageTo(0);
    EXPECT_EQ(view.NowFengmian(), 1);
}

// Selection moves one row each call, 3 → 4 → 3 → 2, and each of the three calls notifies the
// frame.
TEST_F(ViewFixture, SelectNextAndPreviousNotifyTheFrame)
{
    sheet.AddSelect(3, 1);
    sheet.setCurRow(3);
    QSignalSpy changed(&view, &View::tableChanged);
    view.OnSelectNext();
    EXPECT_EQ(sheet.getSelection(), QList<int>{4});
    view.OnSelectPrev();
    view.OnSelectPrev();
    EXPECT_EQ(sheet.getSelection(), QList<int>{2});
    EXPECT_EQ(changed.count(), 3);
}

// The open in-place editor makes the view refuse to delete the page, so all 25 rows stay.
TEST_F(ViewFixture, AnOpenEditorIsEndedByPagingAndBlocksDeletingThePage)
{
    QPointer<CVes_InPlaceEdit> editor = view.openEditor(3, 2, "C20");
    ASSERT_EQ(view.isHaveEditWnd(), 1);
    view.OnDelPage();
    EXPECT_EQ(sheet.lines().size(), 25);
    // Paging ends the edit. Its text reaches EndCellEdit, and the editor is deleted later, which
    // is why deferred deletes are processed before checking the QPointer.
    view.OnNextPage();
    EXPECT_EQ(sheet.getCurPage(), 2);
    EXPECT_EQ(view.isHaveEditWnd(), 0);
    // The edit was ended, not thrown away: its text reached the sheet view.
    EXPECT_EQ(view.cellEdits, QStringList{"3,2 C20"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    // With no editor left, deleting page 2 removes its 10 rows, 25 → 15.
    view.OnDelPage();
    EXPECT_EQ(sheet.lines().size(), 15);
}

TEST_F(ViewFixture, AnInPlaceEditOnTheCoverStoresTheCoverVariable)
{
    // m_curVar picks which cover variable getCurVar answers, so it must be set before the call.
    sheet.m_cover.initVariables();
    sheet.m_cover.m_curVar = 1; // the text the last click hit
    sheet.setPageTo(0, 1);
    CVes_Variable* variable = sheet.m_cover.getCurVar();
    ASSERT_NE(variable, nullptr);
    view.setCurEditVar(variable);
    view.openEditor(1, 0, "封面");
    // On the cover, ending the edit stores the text in the variable's formula and reports no cell
    // edit.
    view.endEdit();
    EXPECT_EQ(variable->m_formula, "封面");
    EXPECT_TRUE(view.cellEdits.isEmpty());

    // Escape keeps the old value: nothing is reported as a text.
    InPlaceEditNotify escaped;
    // The notification carries the editor's id and row 2 but no text. It is sent once on the cover
    // and once on page 1, and neither may report an edit or change the formula.
    escaped.hdr.idFrom = kInPlaceEditId;
    escaped.item.iItem = 2;
    view.inPlaceEditEnded(escaped);
    sheet.setPageTo(1, 1);
    view.inPlaceEditEnded(escaped);
    EXPECT_TRUE(view.cellEdits.isEmpty());
    EXPECT_EQ(variable->m_formula, "封面");
}

// The record dialog that stored a cover text is not left behind.
TEST_F(ViewFixture, TheRecordDialogGoesAfterStoringACoverText)
{
    // Same cover setup as above, but the edit goes through a record dialog instead of an in-place
    // editor.
    sheet.m_cover.initVariables();
    sheet.m_cover.m_curVar = 0;
    sheet.setPageTo(0, 1);
    CVes_Variable* variable = sheet.m_cover.getCurVar();
    ASSERT_NE(variable, nullptr);
    view.setCurEditVar(variable);
    QPointer<CVes_EditRecordDlg> dialog = view.openRecordDialog();
    // Storing the cover text schedules the dialog's deletion, so deferred deletes are processed
    // before checking the QPointer.
    view.EndFengmianEdit("工程名称");
    EXPECT_EQ(variable->m_formula, "工程名称");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    // Another variable than the one being edited is not touched.
    view.setCurEditVar(nullptr);
    // With no variable being edited, EndFengmianEdit changes nothing.
    view.EndFengmianEdit("其它");
    EXPECT_EQ(variable->m_formula, "工程名称");
}

// wParam travels with the message, `call` is the one call the sheet must record, and the last two
// flags give the expected signal and repaint.
struct RowCase {
    unsigned message;
    quintptr wParam;
    const char* call;
    bool notifies;
    bool repaints;
};

class ViewRows : public ViewFixture, public ::testing::WithParamInterface<RowCase> {};

// Each command must reach exactly one sheet operation, recorded by PageSheet in `calls`.
TEST_P(ViewRows, CommandRunsTheTablesOperation)
{
    const RowCase& c = GetParam();
    QSignalSpy changed(&view, &View::tableChanged);
    ASSERT_TRUE(view.handleMessage(c.message, c.wParam));
    EXPECT_EQ(sheet.calls, QStringList{c.call});
    EXPECT_EQ(changed.count(), c.notifies ? 1 : 0);
    EXPECT_EQ(view.repaints > 0, c.repaints);
}

// kInsertRow passes its wParam on as the flag, so 1 and 0 record "InsertRow 1" and "InsertRow 0".
// Copy and the lock commands neither notify nor repaint, while Delete, Paste, moves, Undo and Redo
// do both.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewRows,
    ::testing::Values(RowCase{View::kInsertRow, 1, "InsertRow 1", false, true},
                      RowCase{View::kInsertRow, 0, "InsertRow 0", false, true},
                      RowCase{View::kDeleteRow, 0, "DeleteRow", true, true},
                      RowCase{View::kCopy, 0, "CopyRow", false, false},
                      RowCase{View::kPaste, 0, "PasteRow", true, true},
                      RowCase{View::kMoveUp, 0, "UpRow", true, true},
                      RowCase{View::kMoveDown, 0, "DownRow", true, true},
                      RowCase{View::kRowLock, 0, "lockRow", false, false}, // the caller repaints
                      RowCase{View::kRowUnLock, 0, "unlockRow", false, false},
                      // Undo and redo replace the rows: the frame builds its panes again.
                      RowCase{View::kUndo, 0, "Undo", true, true},
                      RowCase{View::kRedo, 0, "Redo", true, true}));

// Cut has no command message, so doCut is called directly. It still must notify once.
TEST_F(ViewFixture, CutHasNoMessageButNotifiesTheFrame)
{
    QSignalSpy changed(&view, &View::tableChanged);
    view.doCut();
    EXPECT_EQ(sheet.calls, QStringList{"CutRow"});
    EXPECT_EQ(changed.count(), 1);
}

// Editing title-block and cover texts

struct TextEditFixture : ViewFixture {
    // Text 3 of the title block is a centred text. Its own position (20, 20) and height 7 differ
    // from the drawn copy at (500, 300) with height 50, so the tests can tell which one the editor
    // follows.
    void SetUp() override
    {
        ViewFixture::SetUp();
        CVes_Variable& text = sheet.m_texts[3];
        text.m_type = CVes_Variable::kTextKind;
        text.m_formula = "审核";
        text.m_text = "审核";
        text.m_align = CVes_String::kCentre;
        // The sheet's own text keeps the place and height its file gave it;
        // the editor lies where the page drawing drew it.
        text.m_position.set(20, 20);
        text.m_height = 7;
        CVes_Variable& drawn = sheet.m_drawnTitles[3].emplace(text);
        drawn.m_position.set(500, 300);
        drawn.m_height = 50;
    }
    // Finds the in-place editor among the viewport's children, or null when none is open.
    CVes_InPlaceEdit* editor() const { return view.viewport()->findChild<CVes_InPlaceEdit*>(); }
    // Finds the record dialog among the view's children, or null when none is open.
    CVes_EditRecordDlg* dialog() const { return view.findChild<CVes_EditRecordDlg*>(); }
};

// Edit mode 1 opens an in-place box. Column 2 of the title-text row picks text 3, and the box
// shows that text's formula.
TEST_F(TextEditFixture, ATitleTextOpensAnEditBoxCentredOnIt)
{
    ASSERT_TRUE(Info_SetUserCustomTableEditMode(1));
    view.EditoutSideVar(CVes_TableBase::kTitleTextRow, 2, QPoint(), nullptr); // text 3
    EXPECT_EQ(view.getCurEditVar(), &sheet.m_texts[3]);
    CVes_InPlaceEdit* box = editor();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "审核");
    EXPECT_EQ(box->row(), CVes_TableBase::kTitleTextRow);
    EXPECT_EQ(box->column(), 2);
    // Only the low 16 bits of the control id are compared against kInPlaceEditNotifyId.
    EXPECT_EQ(box->controlId() & 0xFFFF, kInPlaceEditNotifyId);
    EXPECT_EQ(box->font().family(), "Times New Roman");
    EXPECT_EQ(view.isHaveEditWnd(), 1);

    // The expected box is centred on the drawn title, not on the sheet's own text. It is 1.4 times
    // the drawn text's pixel width and 1.4 times the pixel height of its height 50. For text 100
    // pixels wide, the box spans 140 pixels, 70 on each side of the centre.
    Rect text;
    sheet.m_drawnTitles[3]->LocateRect(text);
    const Rect pixels = view.LPtoDP(text);
    const int height = view.LPtoDP(50);
    const QPoint centre = pixels.CenterPoint();
    const Rect expected(int(centre.x() - 0.7 * pixels.Width()), int(centre.y() - 0.7 * height),
                        int(centre.x() + 0.7 * pixels.Width()), int(centre.y() + 0.7 * height));
    EXPECT_EQ(box->boxRect(), expected);

    // Its end goes to the sheet view as an edit of row -100.
    box->setText("校对");
    // Ending the box goes through EndCellEdit, like a cell edit.
    box->EndEdit();
    EXPECT_EQ(view.cellEdits, QStringList{"-100,2 校对"});
}

TEST_F(TextEditFixture, OnlyTitleTextsShownAsTextAreEdited)
{
    ASSERT_TRUE(Info_SetUserCustomTableEditMode(1));
    // A row outside the title block selects no text.
    view.EditoutSideVar(1, 2, QPoint(), nullptr); // not the title block
    EXPECT_EQ(view.getCurEditVar(), nullptr);
    // Column 7 of the title-text row selects no text.
    view.EditoutSideVar(CVes_TableBase::kTitleTextRow, 7, QPoint(), nullptr);
    EXPECT_EQ(view.getCurEditVar(), nullptr);
    // A text of kGiven kind becomes the variable being edited, but neither an edit box nor a
    // record dialog opens for it.
    sheet.m_texts[3].m_type = CVes_Variable::kGiven;
    view.EditoutSideVar(CVes_TableBase::kTitleTextRow, 2, QPoint(), nullptr);
    EXPECT_EQ(view.getCurEditVar(), &sheet.m_texts[3]);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(TextEditFixture, InTheHistoryModeTheRecordDialogOpens)
{
    // Edit mode 0 opens the record dialog instead of an in-place box, filled with the text's
    // formula.
    ASSERT_TRUE(Info_SetUserCustomTableEditMode(0));
    view.EditoutSideVar(CVes_TableBase::kTitleTextRow, 2, QPoint(), nullptr);
    CVes_EditRecordDlg* first = dialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->recordType(), 6);
    EXPECT_EQ(first->edit()->text(), "审核");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(editor(), nullptr);

    // A second edit ends the first dialog and opens a new one.
    QPointer<CVes_EditRecordDlg> old = first;
    // A second edit deletes the first dialog later, so after deferred deletes exactly one dialog
    // remains.
    view.EditoutSideVar(CVes_TableBase::kTitleTextRow, 2, QPoint(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(view.findChildren<CVes_EditRecordDlg*>().size(), 1);
}

TEST_F(TextEditFixture, ACoverTextEditedInPlaceIsStored)
{
    // Cover variable 2 is made a text so that a cover edit can open on it.
    ASSERT_TRUE(Info_SetUserCustomTableEditMode(1));
    sheet.m_cover.initVariables();
    sheet.m_cover.m_curVar = 2;
    CVes_Variable* variable = sheet.m_cover.getCurVar();
    ASSERT_NE(variable, nullptr);
    variable->m_type = CVes_Variable::kTextKind;
    variable->m_formula = "工程";

    // Off the cover page, EditTableCoverVar opens nothing.
    view.EditTableCoverVar(0, 0, QPoint(), nullptr); // not on the cover page
    EXPECT_EQ(editor(), nullptr);
    sheet.setPageTo(0, 1);
    view.EditTableCoverVar(0, 0, QPoint(), nullptr);
    EXPECT_EQ(view.getCurEditVar(), variable);
    CVes_InPlaceEdit* box = editor();
    ASSERT_NE(box, nullptr);
    // The box's row is the index of the cover variable, 2. Ending it stores into the formula and
    // reports no cell edit.
    EXPECT_EQ(box->row(), 2);
    box->setText("一号楼");
    box->EndEdit();
    EXPECT_EQ(variable->m_formula, "一号楼");
    EXPECT_TRUE(view.cellEdits.isEmpty());
}

// Scroll bars

struct ScrollCase {
    // The scroll code, the offset before it, the thumb position passed with the code, and the
    // offset expected after it.
    int code;
    int start;
    int thumb;
    int expected;
};

class ViewScroll : public ViewFixture, public ::testing::WithParamInterface<ScrollCase> {};

// At scale 2.0 the bars are in use. The tested axis starts at `start` and the other at 30, which
// must not move, and each bar's value must mirror its offset.
TEST_P(ViewScroll, EachBarMovesItsOwnOffsetOnly)
{
    const ScrollCase& c = GetParam();
    sheet.setScale(2.0);
    view.setScrollOffsets(float(c.start), 30.0f);
    view.OnHScroll(c.code, c.thumb);
    EXPECT_FLOAT_EQ(view.scrollX(), float(c.expected));
    EXPECT_EQ(view.horizontalScrollBar()->value(), c.expected);
    EXPECT_FLOAT_EQ(view.scrollY(), 30.0f);

    view.setScrollOffsets(30.0f, float(c.start));
    view.OnVScroll(c.code, c.thumb);
    EXPECT_FLOAT_EQ(view.scrollY(), float(c.expected));
    EXPECT_EQ(view.verticalScrollBar()->value(), c.expected);
    EXPECT_FLOAT_EQ(view.scrollX(), 30.0f);
    EXPECT_GT(view.repaints, 0);
}

// Offsets run from 0 to 100. Line codes move by 1 and clamp, and kTop and kBottom also move by
// only 1. Page codes move by 5 and clamp: 6 up gives 1, while 5 or 4 up gives 0, and 94 down gives
// 99, while 95 or 97 down gives 100. kThumbPosition takes the thumb and clamps it, so 250 gives
// 100. kThumbTrack and kEndScroll leave the offset alone.
INSTANTIATE_TEST_SUITE_P(
    Codes, ViewScroll,
    ::testing::Values(ScrollCase{View::kLineUp, 50, 0, 49}, ScrollCase{View::kLineUp, 0, 0, 0},
                      ScrollCase{View::kTop, 50, 0, 49}, // one step, like a line
                      ScrollCase{View::kLineDown, 50, 0, 51},
                      ScrollCase{View::kLineDown, 100, 0, 100},
                      ScrollCase{View::kBottom, 50, 0, 51},
                      ScrollCase{View::kPageUp, 4, 0, 0}, ScrollCase{View::kPageUp, 5, 0, 0},
                      ScrollCase{View::kPageUp, 6, 0, 1}, ScrollCase{View::kPageUp, 0, 0, 0},
                      ScrollCase{View::kPageDown, 97, 0, 100},
                      ScrollCase{View::kPageDown, 95, 0, 100},
                      ScrollCase{View::kPageDown, 94, 0, 99},
                      ScrollCase{View::kPageDown, 100, 0, 100},
                      ScrollCase{View::kThumbPosition, 10, 63, 63},
                      ScrollCase{View::kThumbPosition, 10, 250, 100},
                      ScrollCase{View::kThumbTrack, 10, 63, 10},
                      ScrollCase{View::kEndScroll, 10, 0, 10}));

// The scroll bars themselves run the same codes.
TEST_F(ViewFixture, ScrollBarActionsRunTheScrollCodes)
{
    // The bar's own range is 0 to 100. Its page and single-step actions must give the same results
    // as the scroll codes: 97 paged down is 100, 4 paged up is 0, and 0 stepped right is 1.
    sheet.setScale(2.0);
    view.setScrollOffsets(0.0f, 97.0f);
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_FLOAT_EQ(view.scrollY(), 100.0f);
    EXPECT_EQ(bar->value(), 100);
    view.setScrollOffsets(0.0f, 4.0f);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FLOAT_EQ(view.scrollY(), 0.0f);
    view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FLOAT_EQ(view.scrollX(), 1.0f);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 1);
}

// Keeping the current row visible

struct RowVisibleFixture : ViewFixture {
    // Lays row 1, column 1 of a 2 × 2 form at `row` (logical units).
    void placeRow(const Rect& row)
    {
        // The first row's height and first column's width equal the row's top and left, so cell
        // (1, 1) covers exactly `row`. The assertion checks that the current row's rectangle is
        // that cell.
        sheet.m_form = std::make_unique<CVes_Form>(nullptr, Rect(0, 0, row.right, row.bottom));
        CVes_Form& form = *sheet.m_form;
        form.SetRowCount(2);
        form.SetColumnCount(2);
        form.SetRowHeight(0, row.top);
        form.SetRowHeight(1, row.Height());
        form.SetColumnWidth(0, row.left);
        form.SetColumnWidth(1, row.Width());
        ASSERT_EQ(sheet.getCurRowRect(), row);
    }
    // The viewport's client area in logical units.
    Rect client() const { return view.DPtoLP(Rect(0, 0, view.viewport()->width(), view.viewport()->height())); }
    // The sheet's scroll unit on each axis, in logical units per percent, for the client and the
    // current scale.
    void units(double& x, double& y) const { sheet.getScollUnit(client(), sheet.getScale(), x, y); }

    // Scale 3.0 gives scroll units, and row 1 and column 1 are made current so that placeRow's
    // cell is the current row's rectangle.
    void SetUp() override
    {
        ViewFixture::SetUp();
        sheet.setScale(3.0);
        sheet.AddSelect(1, 1);
        sheet.setCurRow(1);
        sheet.setCurCol(1);
    }
};

// The row's bottom is 12.5 units below the client, and only whole percents count: 12.5 gives 12.
// From an offset of 3 that gives 15, and the bar must follow and the view repaint.
TEST_F(RowVisibleFixture, ARowBelowTheClientScrollsDownByWholePercents)
{
    double unitX = 0, unitY = 0;
    units(unitX, unitY);
    ASSERT_GT(unitY, 1.0);
    const Rect area = client();
    const int bottom = area.bottom + int(12.5 * unitY);
    placeRow(Rect(area.left + 10, bottom - 50, area.left + 110, bottom));
    view.setScrollOffsets(0.0f, 3.0f);
    view.repaints = 0;
    view.setCurRowVisible();
    EXPECT_FLOAT_EQ(view.scrollY(), 15.0f); // 3 + 12
    EXPECT_FLOAT_EQ(view.scrollX(), 0.0f);
    EXPECT_EQ(view.verticalScrollBar()->value(), 15);
    EXPECT_GT(view.repaints, 0);
}

TEST_F(RowVisibleFixture, ARowLeftOfTheClientScrollsBackAndStopsAtZero)
{
    double unitX = 0, unitY = 0;
    units(unitX, unitY);
    const Rect area = client();
    // The row is 30 percents to the right of the client's right edge but
    // starts above its top: the vertical excess counts from the top.
    placeRow(Rect(area.right - 100, area.top + 200, area.right + int(30.5 * unitX), area.top + 300));
    // 90 + 30 = 120 is clamped to 100. Vertically the row is inside the client, so 40 stays.
    view.setScrollOffsets(90.0f, 40.0f);
    view.setCurRowVisible();
    EXPECT_FLOAT_EQ(view.scrollX(), 100.0f); // 90 + 30, clamped
    EXPECT_FLOAT_EQ(view.scrollY(), 40.0f);
}

// The row reaches 7.5 units right and 5.5 below the client. The vertical offset moves 20 + 5 = 25,
// but the horizontal offset of −4 lies outside 0 to 100 and is not moved.
TEST_F(RowVisibleFixture, AnOffsetOutsideTheRangeIsLeftAlone)
{
    double unitX = 0, unitY = 0;
    units(unitX, unitY);
    const Rect area = client();
    const int bottom = area.bottom + int(5.5 * unitY);
    placeRow(Rect(area.right - 100, bottom - 50, area.right + int(7.5 * unitX), bottom));
    view.setScrollOffsets(-4.0f, 20.0f);
    view.setCurRowVisible();
    EXPECT_FLOAT_EQ(view.scrollX(), -4.0f);
    EXPECT_FLOAT_EQ(view.scrollY(), 25.0f);
}

TEST_F(RowVisibleFixture, NothingMovesWithoutASelectedRowOrAtZoomOne)
{
    const Rect area = client();
    // The row lies far below the client, so any scroll the method did would show in the vertical
    // offset.
    placeRow(Rect(area.left + 10, area.bottom + 900, area.left + 110, area.bottom + 1000));
    view.setScrollOffsets(0.0f, 10.0f);
    sheet.clearSelect();
    view.setCurRowVisible();
    EXPECT_FLOAT_EQ(view.scrollY(), 10.0f);
    sheet.AddSelect(1, 1);
    sheet.setScale(1.0); // no scroll units
    view.setCurRowVisible();
    EXPECT_FLOAT_EQ(view.scrollY(), 10.0f);
}

// Drawing

TEST_F(ViewFixture, DrawsOffScreenInTenthsOfAMillimetre)
{
    // At scale 2.0 with offsets (12, 34), the sheet must be drawn once with those offsets, on page
    // 1, not for printing. It is drawn into a memory context rather than the target.
    sheet.setScale(2.0);
    view.setScrollOffsets(12.0f, 34.0f);
    RecordingDc target;
    view.OnDraw(&target);

    const int width = view.viewport()->width();
    const int height = view.viewport()->height();
    // Pixels become tenths of a millimetre at 96 per inch, rounded to nearest: 420 pixels give
    // (420·254 + 48) / 96 = 1111.
    const Rect logical(0, 0, (width * 254 + 48) / 96, (height * 254 + 48) / 96);
    ASSERT_EQ(sheet.drawn.size(), 1u);
    const PageSheet::Drawn& drawn = sheet.drawn[0];
    EXPECT_NE(drawn.dc, static_cast<platform::Dc*>(&target)); // the memory context
    EXPECT_FALSE(drawn.printing);
    EXPECT_EQ(drawn.rect, logical);
    EXPECT_DOUBLE_EQ(drawn.scrollX, 12.0);
    EXPECT_DOUBLE_EQ(drawn.scrollY, 34.0);
    EXPECT_EQ(drawn.page, 1);

    // The desk is grey, drawn in the memory context before the page.
    const auto fills = target.records(DcOp::FillRect);
    // The first fill is the grey desk in the memory context, numbered 1. The mapping is
    // anisotropic, 254 logical units to 96 pixels.
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].dc, 1);
    EXPECT_EQ(fills[0].rect, logical);
    EXPECT_EQ(fills[0].brush, platform::Brush::stock(GRAY_BRUSH));
    EXPECT_EQ(fills[0].state->mapMode, MM_ANISOTROPIC);
    EXPECT_EQ(fills[0].state->windowExt, QSize(254, 254));
    EXPECT_EQ(fills[0].state->viewportExt, QSize(96, 96));
    // The picture reaches the target in one copy of the client area.
    const auto blits = target.records(DcOp::BitBlt);
    // The target context, numbered 0, receives exactly one SRCCOPY copy of the whole client area
    // in pixels, and keeps MM_TEXT mapping.
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dc, 0);
    EXPECT_EQ(blits[0].rect, Rect(0, 0, width, height));
    EXPECT_EQ(unsigned(blits[0].value), SRCCOPY);
    EXPECT_EQ(target.GetMapMode(), MM_TEXT);
    // Every other record must come from the memory context.
    for (const auto& record : target.drawing())
        EXPECT_TRUE(record.dc == 1 || record.op == DcOp::BitBlt) << record.toString().toStdString();
}

// The scale and whether the scroll bars must be on at it.
struct BarsCase {
    double zoom;
    bool shown;
};

class ViewScrollBars : public ViewFixture, public ::testing::WithParamInterface<BarsCase> {};

// Below scale 1.1 the bars are turned off and both offsets reset to 0 before the page is drawn.
// From 1.1 upward the bars are always on and the offsets (40, 60) are kept.
TEST_P(ViewScrollBars, ShownOnlyFromAZoomOfOnePointOne)
{
    sheet.setScale(GetParam().zoom);
    view.setScrollOffsets(40.0f, 60.0f);
    RecordingDc target;
    view.OnDraw(&target);
    const bool shown = GetParam().shown;
    EXPECT_EQ(view.verticalScrollBarPolicy(),
              shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.horizontalScrollBarPolicy(),
              shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    EXPECT_FLOAT_EQ(view.scrollX(), shown ? 40.0f : 0.0f);
    EXPECT_FLOAT_EQ(view.scrollY(), shown ? 60.0f : 0.0f);
    EXPECT_EQ(view.verticalScrollBar()->value(), shown ? 60 : 0);
    ASSERT_EQ(sheet.drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(sheet.drawn[0].scrollY, shown ? 60.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ViewScrollBars,
                         ::testing::Values(BarsCase{1.09, false}, BarsCase{1.1, true},
                                           BarsCase{0.6, false}, BarsCase{4.0, true}));

// Grabbing the viewport paints it, so the sheet must have drawn. The corner is the grey desk and a
// point 40 pixels below the middle lies on the white page. RODO_TABLEVIEW_SHOT, when set, names
// files to save the shots to.
TEST_F(ViewFixture, ThePaintEventDrawsThePageOnTheWindow)
{
    const QImage shot = view.viewport()->grab().toImage();
    ASSERT_FALSE(sheet.drawn.empty());
    // The grey desk at the corner, the white page in the middle.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(128, 128, 128));
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2 + 40), QColor(Qt::white));
    const QString path = qEnvironmentVariable("RODO_TABLEVIEW_SHOT");
    if (!path.isEmpty())
        view.grab().save(path);

    // Zoomed, the scroll bars come with the next painting and stay.
    view.ZoomScale(2.0);
    // The bars appear with the next painting. The grab paints and processEvents lets the bar
    // changes settle before they are read.
    view.setScrollOffsets(10.0f, 20.0f);
    const QImage zoomed = view.grab().toImage();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(view.verticalScrollBar()->value(), 20);
    EXPECT_FLOAT_EQ(view.scrollY(), 20.0f);
    if (!path.isEmpty())
        view.grab().save(QString(path).replace(".png", "-zoomed.png"));
}

// Printing

int pdfPages(const QString& path, QString* pageSize = nullptr)
{
    // Runs pdfinfo, waiting up to 20 seconds. It gives −1 when the tool fails or prints no
    // "Pages:" line, and optionally captures the rest of the "Page size:" line.
    QProcess info;
    info.start("pdfinfo", {path});
    if (!info.waitForFinished(20000) || info.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    if (pageSize) {
        const auto size = QRegularExpression("Page size:\\s*([^\\n]*)").match(out);
        *pageSize = size.captured(1);
    }
    const auto pages = QRegularExpression("Pages:\\s*(\\d+)").match(out);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// printOrder(first, last, copies, collate): collated copies repeat the whole range, uncollated
// ones repeat each page. A range with first after last, or zero copies, prints nothing.
TEST(ViewPrintOrder, CollatedCopiesRepeatTheRangeElseEachPage)
{
    EXPECT_EQ(View::printOrder(2, 3, 2, true), (QList<int>{2, 3, 2, 3}));
    EXPECT_EQ(View::printOrder(2, 3, 2, false), (QList<int>{2, 2, 3, 3}));
    EXPECT_EQ(View::printOrder(0, 1, 1, true), (QList<int>{0, 1}));
    EXPECT_EQ(View::printOrder(3, 2, 1, true), QList<int>{});
    EXPECT_EQ(View::printOrder(1, 2, 0, true), QList<int>{});
}

// Each test writes its PDFs into its own temporary folder.
struct PrintFixture : ViewFixture {
    QString pdfPath(const char* name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The view shows page 2, yet printing covers pages 1 to 3. Each page is drawn for printing into
// the rectangle (1, 1, 100, 100), and the page shown before is restored. With no paper set on the
// sheet, the PDF stays A4.
TEST_F(PrintFixture, EveryPageOfAThreePageSheetGoesIntoThePdf)
{
    sheet.setPageTo(2, 1);
    EXPECT_EQ(view.firstPrintPage(), 1);
    EXPECT_EQ(view.lastPrintPage(), 3);
    const QString path = pdfPath("sheet.pdf");
    {
        QPdfWriter pdf(path);
        ASSERT_TRUE(view.printTo(&pdf, view.firstPrintPage(), view.lastPrintPage()));
    }
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{1, 2, 3}));
    for (const auto& drawn : sheet.drawn) {
        EXPECT_TRUE(drawn.printing);
        EXPECT_EQ(drawn.rect, Rect(1, 1, 100, 100));
    }
    EXPECT_EQ(sheet.getCurPage(), 2); // the page shown before
    QString size;
    EXPECT_EQ(pdfPages(path, &size), 3);
    EXPECT_TRUE(size.contains("A4")) << size.toStdString();
}

// paper

struct PaperCase {
    // The paper code, orientation and custom size set on the sheet, with the size expected
    // upright.
    const char* name;
    int code;
    int orientation;
    int customWidth, customHeight;
    int widthMm, heightMm; // upright; 0 for none
};

// Makes gtest print a case by its name.
void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class ViewSheetPaper : public ::testing::TestWithParam<PaperCase> {};

// sheetPaper answers the paper as an upright size, whatever the orientation. A code it does not
// map gives no paper.
TEST_P(ViewSheetPaper, IsThePaperTheTemplateNames)
{
    const PaperCase& c = GetParam();
    PageSheet sheet;
    sheet.m_paper = c.code;
    sheet.m_orientation = c.orientation;
    sheet.m_customWidth = c.customWidth;
    sheet.m_customHeight = c.customHeight;
    const std::optional<QPageSize> paper = View::sheetPaper(sheet);
    if (c.widthMm == 0) {
        EXPECT_FALSE(paper.has_value());
        return;
    }
    ASSERT_TRUE(paper.has_value());
    const QSizeF mm = paper->size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), c.widthMm, 0.5);
    EXPECT_NEAR(mm.height(), c.heightMm, 0.5);
}

// In these cases 8, 9, 11, 12 and 13 name A3, A4, A5, B4 and B5. Code 5 takes the custom size in
// millimetres, and 3 gives none.
INSTANTIATE_TEST_SUITE_P(
    Codes, ViewSheetPaper,
    ::testing::Values(PaperCase{"A3", 8, 1, 0, 0, 297, 420},
                      PaperCase{"A3Landscape", 8, 2, 0, 0, 297, 420},
                      PaperCase{"A4", 9, 2, 0, 0, 210, 297},
                      PaperCase{"A5", 11, 1, 0, 0, 148, 210},
                      PaperCase{"B4", 12, 1, 0, 0, 250, 354},
                      PaperCase{"B5", 13, 2, 0, 0, 182, 257},
                      PaperCase{"OwnLandscape", 5, 2, 300, 500, 300, 500},
                      PaperCase{"Unknown", 3, 1, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An A3 sheet prints on A3 in either orientation, not on the writer's A4.
TEST_F(PrintFixture, AnA3SheetPrintsOnA3)
{
    // For both orientations the PDF must have one A3 page. In landscape the long side comes first:
    // 420 mm is about 1191 points.
    sheet.m_paper = 8;
    for (int orientation : {CVes_Template::kPortrait, CVes_Template::kLandscape}) {
        sheet.m_orientation = orientation;
        const QString path = pdfPath("a3.pdf");
        {
            QPdfWriter pdf(path);
            ASSERT_TRUE(view.printTo(&pdf, 1, 1));
        }
        QString size;
        EXPECT_EQ(pdfPages(path, &size), 1);
        EXPECT_TRUE(size.contains("A3")) << size.toStdString();
        EXPECT_EQ(size.startsWith("1191"), orientation == CVes_Template::kLandscape)
            << size.toStdString();
    }
}

// The print dialog left with a smaller paper than the sheet's: the user is
// told the pages will be cut and decides; the sheet's paper or a larger
// one prints without a word.
TEST_F(PrintFixture, ASmallerPaperIsPrintedOnlyWhenTheUserSaysSo)
{
    // HostScope records the messages the view shows and gives the scripted answers. takeSheetPaper
    // puts the sheet's A3 on the printer. confirmPaper then passes A3 and the larger A2 without a
    // message.
    test::HostScope host;
    sheet.m_paper = 8;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_TRUE(view.takeSheetPaper(&printer));
    EXPECT_TRUE(view.confirmPaper(printer));
    printer.setPageSize(QPageSize(QPageSize::A2));
    EXPECT_TRUE(view.confirmPaper(printer));
    EXPECT_TRUE(host->messageTexts().isEmpty());

    // A4 is smaller than A3, so the user is asked once. Answering No refuses the print, and
    // answering Yes allows it.
    printer.setPageSize(QPageSize(QPageSize::A4));
    host->script({platform::Answer::No});
    EXPECT_FALSE(view.confirmPaper(printer));
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().first().startsWith(
        QStringLiteral("本表按A3（297×420毫米）纸排版，所选纸张是A4（210×297毫米）")))
        << host->messageTexts().first().toStdString();
    host->script({platform::Answer::Yes});
    EXPECT_TRUE(view.confirmPaper(printer));
}

// The preview shows the sheet on its own paper.
TEST_F(PrintFixture, ThePreviewShowsTheSheetsPaper)
{
    // Creating the preview sets the printer to the sheet's A3 in landscape.
    sheet.m_paper = 8;
    sheet.m_orientation = CVes_Template::kLandscape;
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<platform::PagePreviewDialog> preview = view.createPrintPreview(&printer);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// Empty rows after the last row that holds something are not kept in the
// file: a page of them alone (a page added and left empty, or the rows that
// filled the page shown spilling over) prints no page.
TEST_F(PrintFixture, EmptyRowsAtTheEndPrintNoPage)
{
    // Ten rows marked null bring the sheet to 35 rows, which the sheet shows as four pages. The
    // fourth page holds only empty rows, so the last print page is 3.
    for (int i = 0; i < 10; ++i) {
        auto* empty = new test::KeyLine(0, 0);
        empty->setNull(1);
        sheet.appendLine(empty);
    }
    sheet.setPageTo(1, 1);
    EXPECT_EQ(sheet.resetPages(), 4) << "the sheet shows a fourth page of empty rows";
    EXPECT_EQ(view.lastPrintPage(), 3);
    const QString path = pdfPath("sheet.pdf");
    {
        QPdfWriter pdf(path);
        // Asking for page 4 still prints only pages 1 to 3, and the sheet keeps showing page 1 of
        // its four.
        ASSERT_TRUE(view.printTo(&pdf, view.firstPrintPage(), 4));
    }
    EXPECT_EQ(sheet.printedPages(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(pdfPages(path), 3);
    EXPECT_EQ(sheet.getCurPage(), 1);
    EXPECT_EQ(sheet.getPages(), 4) << "the sheet goes on showing its empty page";

    View::PrintInfo info;
    // The preview's page count is limited the same way.
    view.OnPreparePrinting(info);
    EXPECT_EQ(info.maxPage, 3) << "the preview";

    // Empty rows on the last page that holds something print with it.
    sheet.lines()[24]->setNull(1);
    EXPECT_EQ(view.lastPrintPage(), 3);
    for (int i = 20; i < 35; ++i)
        sheet.lines()[i]->setNull(1);
    EXPECT_EQ(view.lastPrintPage(), 2);
    for (int i = 0; i < 35; ++i)
        sheet.lines()[i]->setNull(1);
    EXPECT_EQ(view.lastPrintPage(), 1) << "an empty sheet prints its one page";
}

// With a cover the first print page is 0, so printing 0 to 3 gives four pages. The landscape
// template makes each page wider than it is tall.
TEST_F(PrintFixture, TheCoverIsPageZeroAndTheOrientationComesFromTheTemplate)
{
    sheet.setFengmian(1);
    sheet.m_orientation = CVes_Template::kLandscape;
    sheet.setTitle("一层梁");
    EXPECT_EQ(view.firstPrintPage(), 0);
    const QString path = pdfPath("cover.pdf");
    {
        QPdfWriter pdf(path);
        ASSERT_TRUE(view.printTo(&pdf, 0, 3));
    }
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{0, 1, 2, 3}));
    QString size;
    EXPECT_EQ(pdfPages(path, &size), 4);
    const auto dims = QRegularExpression("([\\d.]+) x ([\\d.]+)").match(size);
    ASSERT_TRUE(dims.hasMatch()) << size.toStdString();
    EXPECT_GT(dims.captured(1).toDouble(), dims.captured(2).toDouble()); // landscape
}

// Two uncollated copies of 2 to 9 print 2, 2, 3, 3, because the range stops at the last page, 3.
// Without a cover, a range from 0 starts at 1.
TEST_F(PrintFixture, CopiesAndAClampedRange)
{
    const QString path = pdfPath("copies.pdf");
    {
        QPdfWriter pdf(path);
        ASSERT_TRUE(view.printTo(&pdf, 2, 9, 2, false)); // no page 9: up to 3
    }
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{2, 2, 3, 3}));
    EXPECT_EQ(pdfPages(path), 4);
    sheet.drawn.clear();
    {
        QPdfWriter pdf(pdfPath("cover-less.pdf"));
        ASSERT_TRUE(view.printTo(&pdf, 0, 1)); // no cover: from page 1
    }
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{1}));
}

// A writer whose page `failing` (counting the pages started after the first)
// cannot be started.
template <typename Device> class FailingDevice : public Device {
public:
    using Device::Device;
    // Counts the calls, and the call whose count equals `failing` returns false. Because of the
    // short-circuit, that call never starts the base device's page.
    bool newPage() override
    {
        ++calls;
        return calls != failing && Device::newPage();
    }
    int calls = 0;
    int failing = 1;
};

class ViewFailedPage : public PrintFixture, public ::testing::WithParamInterface<int> {};

// A page that fails, in the middle or at the end, fails the job, but the
// other pages are printed all the same.
TEST_P(ViewFailedPage, FailsTheJobButTheOtherPagesArePrinted)
{
    // Two collated copies of pages 1 to 3 make six pages and five newPage calls. The cases 1, 3
    // and 5 fail the first, the middle and the last of them.
    sheet.setPageTo(3, 1);
    FailingDevice<QPdfWriter> pdf(pdfPath("failed.pdf"));
    pdf.failing = GetParam();
    // The job reports failure, yet all six pages are drawn and page 3 is shown again.
    EXPECT_FALSE(view.printTo(&pdf, 1, 3, 2, true));
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(sheet.getCurPage(), 3);
}

INSTANTIATE_TEST_SUITE_P(Pages, ViewFailedPage, ::testing::Values(1, 3, 5));

// Printing into a file through the print dialog

struct PrintFileCase {
    const char* name;
    const char* file;    // typed into the dialog, under the test's folder
    const char* message; // how the user is told, the path following
    bool written;
    bool fromPreview;    // printed with the print preview's button
};

void PrintTo(const PrintFileCase& c, std::ostream* os) { *os << c.name; }

class PrintToFile : public PrintFixture, public ::testing::WithParamInterface<PrintFileCase> {
protected:
    // The project folder is the test's temporary folder, so a sheet with no document gets its file
    // proposed there. TearDown clears the source again.
    void SetUp() override
    {
        PrintFixture::SetUp();
        platform::setProjectFolderSource([this] { return dir.path(); });
    }
    void TearDown() override { platform::setProjectFolderSource({}); }

    // Chooses the PDF file in the print dialog (the only printer when none
    // is installed), types `path` and prints. Answers the file the dialog
    // proposed.
    QString printThroughTheDialog(const QString& path, bool fromPreview)
    {
        // With the preview, its hook clears the drawing record before pressing Print, so only the
        // printed pages stay recorded. The hooks must be set before the call that opens the
        // dialogs.
        QString proposed;
        if (fromPreview) {
            // What the preview drew is not what was printed.
            test::onNextModal<platform::PagePreviewDialog>([&](platform::PagePreviewDialog* preview) {
                EXPECT_EQ(preview->firstPage(), view.firstPrintPage()) << "the cover is previewed";
                sheet.drawn.clear();
                preview->clickPrint();
            });
        }
        test::onNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
            // Picks the printer entry whose name contains "PDF", reads the file name the dialog
            // proposes, replaces it with `path` and accepts.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_TRUE(printers);
            const int file = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            ASSERT_GE(file, 0);
            printers->setCurrentIndex(file);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(name);
            proposed = name->text();
            name->setText(path);
            dialog->accept();
        });
        if (fromPreview)
            view.OnFilePrintPreview();
        else
            view.OnFilePrint();
        return proposed;
    }

    test::HostScope host;
};

// One print, whichever button starts it: the print command and the print
// preview's button propose the same file, print the cover first and say
// where the file went.
TEST_P(PrintToFile, TheUserIsToldWhereTheFileWentOrWhyNot)
{
    // Both routes must print cover and pages 0 to 3 when the file is written. They must show
    // exactly one message, starting with the case's text and naming the path in native separators.
    const PrintFileCase& c = GetParam();
    sheet.setTitle("一层梁");
    sheet.setFengmian(1);
    const QString path = dir.filePath(QString::fromUtf8(c.file));
    const QString proposed = printThroughTheDialog(path, c.fromPreview);
    if (c.written) {
        EXPECT_EQ(sheet.printedPages(), (QList<int>{0, 1, 2, 3}));
    }
    // A sheet of no saved document is proposed in the project's folder.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(proposed, dir.filePath(QStringLiteral("一层梁.pdf")));
    }
    EXPECT_EQ(QFileInfo::exists(path), c.written);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().startsWith(QString::fromUtf8(c.message)))
        << host->messageTexts().front().toStdString();
    EXPECT_TRUE(host->messageTexts().front().contains(QDir::toNativeSeparators(path)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrintToFile,
    ::testing::Values(PrintFileCase{"IntoAFolderThatExists", "梁.pdf", "已打印到文件", true, false},
                      PrintFileCase{"IntoAFolderThatIsMissing", "没有的文件夹/梁.pdf",
                                    "打印未能完成：无法写入文件", false, false},
                      PrintFileCase{"FromThePreview", "梁.pdf", "已打印到文件", true, true},
                      PrintFileCase{"FromThePreviewIntoAFolderThatIsMissing", "没有的文件夹/梁.pdf",
                                    "打印未能完成：无法写入文件", false, true}),
    [](const ::testing::TestParamInfo<PrintFileCase>& info) { return std::string(info.param.name); });

// The file an import reads

// Where the import dialog opens, given the sheet's document, the project
// and the folder of the import before.
struct ImportFolderCase {
    // Paths are relative to the test's folder; an empty string stands for none.
    const char* name;
    const char* document;   // under the test's folder; empty: never saved
    const char* project;    // likewise; empty: no project
    const char* lastImport; // likewise; empty: no import yet
    const char* opensIn;    // under the test's folder
};

void PrintTo(const ImportFolderCase& c, std::ostream* os) { *os << c.name; }

// A view over a PageSheet whose document path the test sets, in a temporary folder with three
// subfolders.
class ImportFolder : public ::testing::TestWithParam<ImportFolderCase> {
protected:
    class DocumentView : public CountingView {
    public:
        // Answers the document path the test sets, empty for a sheet never saved.
        QString documentPath() const override { return path; }
        QString path;
    };

    void SetUp() override
    {
        for (const char* folder : {"工程/第1层/柱", "工程/第2层", "别处"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromUtf8(folder)));
        view.setTable(&sheet);
    }
    void TearDown() override { platform::setProjectFolderSource({}); }
    // Turns a relative path into one under the test's folder, and an empty path into an empty
    // string.
    QString under(const char* path) const
    {
        return *path ? dir.filePath(QString::fromUtf8(path)) : QString();
    }
    // Picks `file` in the import dialog; answers the folder it opened in.
    QString importThroughTheDialog(const QString& file)
    {
        // The hook records the folder the file dialog opened in, picks `file` and accepts.
        // askImportFile must answer that same file.
        QString openedIn;
        test::onNextModal<QFileDialog>([&](QFileDialog* dialog) {
            openedIn = dialog->directory().absolutePath();
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(view.askImportFile(QStringLiteral("钢筋配料单(*.pld)")), file);
        return openedIn;
    }
    // An empty bar list file at `path`.
    QString listAt(const char* path) const
    {
        // Creates the empty file; opening it for writing is enough.
        const QString file = under(path);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return file;
    }

    QTemporaryDir dir;
    PageSheet sheet;
    DocumentView view;
};

TEST_P(ImportFolder, OpensWhereTheUserWorks)
{
    const ImportFolderCase& c = GetParam();
    const QString project = under(c.project);
    // The project folder source answers the case's project, or an empty string for none.
    platform::setProjectFolderSource([project] { return project; });
    view.path = under(c.document);
    // An earlier import through the dialog leaves its folder for the next one. In one case that
    // folder is removed afterwards.
    if (*c.lastImport) {
        const QString before = listAt(c.lastImport);
        importThroughTheDialog(before);
        // Somewhere else since: a folder moved away, for one case.
        if (QString::fromUtf8(c.lastImport).startsWith(u"别处")) {
            ASSERT_TRUE(QDir(under("别处")).removeRecursively());
        }
    }
    const QString file = listAt("工程/第1层/柱/导入.pld");
    EXPECT_EQ(importThroughTheDialog(file), under(c.opensIn));
}

// The dialog opens in the earlier import's folder when it still exists, else beside the document,
// else in the project for a sheet never saved.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ImportFolder,
    ::testing::Values(
        ImportFolderCase{"BesideTheDocument", "工程/第2层/梁.jgd", "工程", "", "工程/第2层"},
        ImportFolderCase{"TheProjectForASheetNeverSaved", "", "工程", "", "工程"},
        ImportFolderCase{"WhereTheLastImportCameFrom", "工程/第2层/梁.jgd", "工程",
                         "工程/第1层/柱/上次.pld", "工程/第1层/柱"},
        ImportFolderCase{"NotAFolderThatIsGone", "工程/第2层/梁.jgd", "工程", "别处/上次.pld",
                         "工程/第2层"}),
    [](const ::testing::TestParamInfo<ImportFolderCase>& info) { return std::string(info.param.name); });

// Print preview

struct PreviewCase {
    // Whether the sheet has a cover, the page the view shows, and the page the preview must open
    // at.
    const char* name;
    bool cover;
    int shown;   // the page the view shows
    int current; // the page the preview opens at
};

// A fresh fixture and temporary folder for each preview case.
class ViewPrintPreview : public PrintFixture, public ::testing::WithParamInterface<PreviewCase> {
};

// The preview shows the pages the print command prints, the cover first
// where the sheet has one, and opens at the page the view shows.
TEST_P(ViewPrintPreview, ShowsThePagesItPrintsAtTheCurrentPage)
{
    // With a cover the preview has four pages starting at 0, without one three starting at 1. It
    // opens at the shown page and offers that page as the printer's first page.
    const PreviewCase& c = GetParam();
    sheet.setFengmian(c.cover ? 1 : 0);
    sheet.setPageTo(c.shown, 1);
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<platform::PagePreviewDialog> preview = view.createPrintPreview(&printer);
    ASSERT_NE(preview, nullptr);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->pageCount(), c.cover ? 4 : 3);
    EXPECT_EQ(preview->firstPage(), c.cover ? 0 : 1);
    EXPECT_EQ(preview->currentPage(), c.current);
    // Only the page shown is drawn, once, however often it is repainted.
    preview->repaint();
    // Repainting the preview must not draw again, so only the current page appears among the
    // printed drawings.
    EXPECT_EQ(sheet.printedPages(), (QList<int>{c.current}));
    for (const auto& drawn : sheet.drawn) {
        if (drawn.printing) {
            EXPECT_EQ(drawn.rect, Rect(1, 1, 100, 100));
        }
    }
    EXPECT_EQ(sheet.getCurPage(), c.shown); // the view's page again
    EXPECT_EQ(printer.fromPage(), c.current); // what its print button offers
    // The next page is drawn when the user comes to it.
    preview->setCurrentPage(c.current == 3 ? 2 : 3);
    preview->repaint();
    EXPECT_EQ(sheet.printedPages().size(), 2);
    EXPECT_EQ(sheet.getCurPage(), c.shown);
    const QString path = qEnvironmentVariable("RODO_PREVIEW_SHOT");
    if (!path.isEmpty() && !c.cover && c.shown == 2)
        preview->grab().save(path);
    preview->close();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ViewPrintPreview,
    ::testing::Values(PreviewCase{"SecondPage", false, 2, 2},
                      PreviewCase{"CoverShownOpensAtTheCover", true, 0, 0},
                      PreviewCase{"LastPageWithACover", true, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A bar list's own page drawing in the preview; with RODO_BARLIST_PREVIEW_SHOT
// set the preview is saved there for a look.
TEST(ViewBarListPreview, ShowsEveryPageOfTheBarList)
{
    // 40 rows make three list pages plus the cover, four in all. The preview opens at the shown
    // page 2, has drawn one page and sets landscape. RODO_BARLIST_PREVIEW_SHOT, when set, names
    // the file to save it to.
    CVes_SetupTable table;
    for (int i = 0; i < 40; ++i)
        table.Add(QStringList{QString("第%1行").arg(i + 1)});
    table.setPageTo(2, 1);
    ASSERT_EQ(table.resetPages(), 3);
    View view;
    view.resize(800, 600);
    view.setTable(&table);
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<platform::PagePreviewDialog> preview = view.createPrintPreview(&printer);
    ASSERT_NE(preview, nullptr);
    preview->resize(1000, 800);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    QCoreApplication::processEvents();
    // The cover and the list's three pages.
    EXPECT_EQ(preview->pageCount(), 4);
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(preview->drawnPages(), 1);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(table.getCurPage(), 2);
    const QString path = qEnvironmentVariable("RODO_BARLIST_PREVIEW_SHOT");
    if (!path.isEmpty())
        preview->grab().save(path);
    preview->close();
}

// Pages drawn as the user comes to them, in any order, are the pages drawn
// one after the other from the first: every page of a bar list whose rows
// differ from page to page.
TEST(ViewBarListPreview, PagesDrawnInAnyOrderAreThePagesDrawnInTurn)
{
    // The second column cycles through 0 to 6, so the rows, and with them the pages, differ from
    // page to page.
    CVes_SetupTable table;
    for (int i = 0; i < 70; ++i)
        table.Add(QStringList{QString("第%1行").arg(i + 1), QString::number(i % 7)});
    ASSERT_GE(table.resetPages(), 4);
    table.setPageTo(2, 1);
    View view;
    view.resize(800, 600);
    view.setTable(&table);
    // Each order gets its own preview, so pages drawn for one order do not carry into the other.
    const auto pagesIn = [&](const QList<int>& order) {
        QPrinter printer(QPrinter::HighResolution);
        std::unique_ptr<platform::PagePreviewDialog> preview = view.createPrintPreview(&printer);
        std::map<int, QImage> images;
        for (int page : order)
            images[page] = preview->pageImage(page, QSize(594, 420));
        return images;
    };
    QList<int> inTurn;
    for (int page = 1; page <= table.resetPages(); ++page)
        inTurn.append(page);
    // Reversing and then swapping the first and third entries turns 1, 2, 3, 4 into 2, 3, 4, 1.
    QList<int> jumping(inTurn.rbegin(), inTurn.rend());
    std::swap(jumping[0], jumping[2]);
    const std::map<int, QImage> expected = pagesIn(inTurn);
    const std::map<int, QImage> lazily = pagesIn(jumping);
    ASSERT_EQ(lazily.size(), expected.size());
    // Each page drawn out of order must equal the one drawn in turn, and must differ from another
    // page, so a blank image cannot pass.
    for (const auto& [page, image] : expected) {
        EXPECT_EQ(lazily.at(page), image) << "page " << page;
        EXPECT_NE(image, expected.at(page == 1 ? 2 : 1)) << "page " << page; // not blank
    }
    EXPECT_EQ(table.getCurPage(), 2);
}

// The preview's pages print the range the user chose, the cover first when
// all are chosen, as the print command prints them.
TEST_F(PrintFixture, PrintingFromThePreviewTakesTheChosenPages)
{
    // With a cover, the range "1,3-7" prints pages 1 and 3, as the sheet ends at page 3. Choosing
    // all pages prints the cover first, then pages 1 to 3.
    sheet.setFengmian(1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath("range.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(QPageRanges::fromString("1,3-7"));
    EXPECT_TRUE(view.printPreviewPages(&printer));
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{1, 3}));
    EXPECT_EQ(pdfPages(pdfPath("range.pdf")), 2);

    sheet.drawn.clear();
    printer.setPrintRange(QPrinter::AllPages);
    printer.setOutputFileName(pdfPath("all.pdf"));
    EXPECT_TRUE(view.printPreviewPages(&printer));
    EXPECT_EQ(sheet.drawnPages(), (QList<int>{0, 1, 2, 3}));
}

} // namespace
