// The bar-list view's editors and mouse: a second click on the current cell,
// typing, Escape, the shape and start choosers by double click, title-block
// texts, and edits that outlive the bar they were opened on.

#include "tests/support/modal.h"
#include "tests/support/recordinghost.h"
#include "tests/tables/barlist/barview_support.h"

#include "shapeui/commonbarsdlg.h"
#include "shapeui/selectshapedlg.h"
#include "shapeui/shapelistctrl.h"
#include "tables/barlist/ui/uniteditdlg.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using test::kBarRow;
using test::kEmptyRow;
using test::kGradedRow;
using test::listBar;
using test::listLine;

// Adds nothing to test::ShownBarList; under TEST_F its name becomes the suite name of the tests
// below.
class BarListView : public test::ShownBarList {};

// One case of the parameterised second-click test: the cell made current and clicked again, and
// the text its editor must show.
struct SecondClickCase {
    const char* name;
    int row;
    int column;
    const char* text; // nullptr: no editor
};

// gtest prints a case through this operator when an assertion fails, so a failing case shows its
// name instead of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const SecondClickCase& c)
{
    return os << c.name;
}

// Takes the ShownBarList fixture and one SecondClickCase at a time from the Values list in
// INSTANTIATE_TEST_SUITE_P below.
class SecondClick : public test::ShownBarList,
                    public ::testing::WithParamInterface<SecondClickCase> {};

// select() first makes the cell current, so the click that follows is a second click on the
// current cell; AFirstClickSelectsAndTellsTheFrame shows a click on a cell that is not current
// opens no editor.
TEST_P(SecondClick, OpensTheEditorWithTheCellsText)
{
    const SecondClickCase& c = GetParam();
    test::EditHabits habits;
    select(c.row, c.column);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCorner(c.row, c.column));
    CVes_InPlaceEdit* box = editor();
    // For cases with a null text (the computed cut length, the total weight and the locked line),
    // only the absence of an editor is checked.
    if (!c.text) {
        EXPECT_EQ(box, nullptr);
        return;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(box->row(), c.row);
    EXPECT_EQ(box->column(), c.column);
    // The editor's text starts out wholly selected, so a typed key replaces it: in
    // TheEditorsTextIsCommittedWithOneUndoStep the count cell shows "2", and "7" then Return
    // leaves the count at 7, not 27.
    EXPECT_EQ(box->selectedText(), box->text());
}

// The last argument names each case, so a failure reads as, for example,
// Cells/SecondClick.OpensTheEditorWithTheCellsText/graded_count.
INSTANTIATE_TEST_SUITE_P(
    Cells, SecondClick,
    ::testing::Values(SecondClickCase{"number", kBarRow, 0, "1"},
                      SecondClickCase{"size", kBarRow, 1, "C20"},
                      SecondClickCase{"spacing", kBarRow, 2, "100;200;"},
                      SecondClickCase{"count", kBarRow, 6, "2"},
                      SecondClickCase{"graded_count", kGradedRow, 6, "3|4"},
                      SecondClickCase{"remark", kBarRow, 10, "r"},
                      SecondClickCase{"computed_cut_length", kBarRow, 5, nullptr},
                      SecondClickCase{"total_weight", kBarRow, 9, nullptr},
                      SecondClickCase{"element_name", test::kElementRow, 2, "KL1"},
                      SecondClickCase{"locked", test::kLockedRow, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on a cell that is not current makes it current and leaves framed with a count of exactly
// one, but opens no editor.
TEST_F(BarListView, AFirstClickSelectsAndTellsTheFrame)
{
    test::EditHabits habits;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kGradedRow, 6));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(t.getCurRow(), kGradedRow);
    EXPECT_EQ(t.getCurCol(), 6);
    EXPECT_EQ(framed.count(), 1);
}

TEST_F(BarListView, TheEditorsTextIsCommittedWithOneUndoStep)
{
    test::EditHabits habits;
    select(kBarRow, 6);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kBarRow, 6));
    ASSERT_NE(editor(), nullptr);
    // The undo count is taken after the editor has opened, so only the commit by Return is
    // measured.
    const std::size_t steps = undoSteps();
    QTest::keyClicks(editor(), QStringLiteral("7"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(listBar(t, kBarRow).count, 7);
    EXPECT_EQ(undoSteps(), steps + 1);
    // isModified returns an int here: 1 after this commit, while Escape below leaves it at 0.
    EXPECT_EQ(t.isModified(), 1);
    EXPECT_GE(framed.count(), 1);
    ASSERT_GE(modified.count(), 1);
    // The last entry in modified must carry true as its first argument.
    EXPECT_TRUE(modified.last().at(0).toBool());
    // The current cell stays where it was.
    EXPECT_EQ(t.getCurRow(), kBarRow);
    EXPECT_EQ(t.getCurCol(), 6);
}

// Escape drops the typed "changed": the remark stays "r", the undo count is unchanged and modified
// records nothing.
TEST_F(BarListView, EscapeLeavesTheCellAndTheUndoSteps)
{
    test::EditHabits habits;
    select(kBarRow, 10);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kBarRow, 10));
    ASSERT_NE(editor(), nullptr);
    const std::size_t steps = undoSteps();
    QTest::keyClicks(editor(), QStringLiteral("changed"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    // Delivers pending deferred deletions, so an editor that has been closed is actually gone
    // before editor() is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(listBar(t, kBarRow).remark, QStringLiteral("r"));
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(t.isModified(), 0);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(BarListView, EscapeInTheRecentValuesDialogCommitsNothing)
{
    // With these habits, a second click on the number cell opens a CVes_EditRecordDlg, not an
    // in-place editor.
    test::EditHabits habits(0xFF, 5, 0);
    select(kBarRow, 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kBarRow, 0));
    auto* dialog = view.findChild<CVes_EditRecordDlg*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->recordType(), 1);
    const std::size_t steps = undoSteps();
    // A new text is put in before the dialog ends, so the number still reading "1" shows that
    // ending this way dropped the text, not that there was nothing to commit.
    dialog->edit()->setText(QStringLiteral("99"));
    dialog->endWithKey(27);
    EXPECT_EQ(listBar(t, kBarRow).number, QStringLiteral("1"));
    EXPECT_EQ(undoSteps(), steps);
}

// test::UserNumbers binds the text "3" to lBar; typing "3" on the empty line's shape column opens
// an editor holding it, and Return puts lBar on the line in one undo step.
TEST_F(BarListView, TypingThreeOnAnEmptyShapeCellSetsUserShapeThree)
{
    test::EditHabits habits;
    const CSteelRecordId lBar(191, 1);
    const test::UserNumbers numbers(QStringLiteral("3"), lBar);
    select(kEmptyRow, 4);
    QTest::keyClick(&view, Qt::Key_3);
    CVes_InPlaceEdit* box = editor();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("3"));
    const std::size_t steps = undoSteps();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(listBar(t, kEmptyRow).getRecordId(), lBar);
    // Committing a shape on an empty line must also make the line non-null.
    EXPECT_FALSE(listLine(t, kEmptyRow)->isNull());
    EXPECT_EQ(undoSteps(), steps + 1);
    // Its first dimension is next to type.
    const CVes_Variable* next = view.editedVariableAt(kEmptyRow);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_text, QStringLiteral("L1"));
}

TEST_F(BarListView, TypingIntoTheDimensionInUse)
{
    test::EditHabits habits;
    select(kBarRow, 4);
    // Posted deletions are delivered next so that the Return's editor is gone before the view is
    // typed into again.
    QTest::keyClick(&view, Qt::Key_Return); // marks the first dimension in use
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Typing "4" on the view opens an editor holding "4"; "500" typed into it is appended, so
    // Return sets L to 4500.
    QTest::keyClicks(&view, QStringLiteral("4"));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("500"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(listBar(t, kBarRow).getVarValue(QStringLiteral("L")), 4500.0);
}

TEST_F(BarListView, ADoubleClickOnTheShapeOpensTheChooserAndTheShapeReplacesTheBarsInOneStep)
{
    test::EditHabits habits(0xFF, 5, 1, 0);
    CSteelRecordId chosen;
    // Runs when the shape chooser opens: leaves only item 1 of the shape list selected, takes the
    // id of record 1 of category 0 as the expected choice, then accepts.
    test::onNextModal<CVes_SelectShapeDlg>([&](CVes_SelectShapeDlg* dlg) {
        CVes_ShapeListCtrl* list = dlg->shapeList();
        // Every item is set, cleared except index 1, so no earlier selection competes with the
        // chosen one.
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, i == 1 ? CVes_ShapeListCtrl::LVIS_SELECTED : 0u,
                               CVes_ShapeListCtrl::LVIS_SELECTED);
        chosen = dlg->categoryList(0)[1]->getID();
        dlg->accept();
    });
    const std::size_t steps = undoSteps();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(kBarRow, 4));
    // shapeCalls counts the openings of the chooser through the view; one double click opens it
    // once.
    EXPECT_EQ(view.shapeCalls, 1);
    ASSERT_FALSE(chosen.isNull());
    EXPECT_EQ(listBar(t, kBarRow).getRecordId(), chosen);
    EXPECT_EQ(undoSteps(), steps + 1);
    // isCanSortSteel reads 1 after the shape is replaced.
    EXPECT_EQ(t.isCanSortSteel(), 1);
    EXPECT_TRUE(modified.count() >= 1);
}

TEST_F(BarListView, SelectModeOneOpensTheCommonBars)
{
    test::EditHabits habits(0xFF, 5, 1, 1);
    bool shown = false;
    test::onNextModal<CVes_CommonBarsDlg>([&](CVes_CommonBarsDlg* dlg) {
        shown = true;
        dlg->reject();
    });
    // Calls changeSteel directly; with these habits it shows the common-bars dialog, and rejecting
    // it leaves the record at kViewStraight.
    view.changeSteel(kBarRow, 4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(listBar(t, kBarRow).getRecordId(), test::kViewStraight);
}

TEST_F(BarListView, ACancelledChooserChangesNothing)
{
    test::EditHabits habits;
    // A null shapeChoice makes the chooser return no shape: it is still opened once, but neither
    // the record nor the undo count changes.
    view.shapeChoice = CSteelRecordId();
    const std::size_t steps = undoSteps();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kBarRow, 4));
    EXPECT_EQ(view.shapeCalls, 1);
    EXPECT_EQ(listBar(t, kBarRow).getRecordId(), test::kViewStraight);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(BarListView, ALockedLineOpensNoChooser)
{
    test::EditHabits habits;
    view.shapeChoice = CSteelRecordId(191, 1);
    view.startChoice = CSteelRecordId(190, 1);
    // Both a double click and a direct changeSteel call are tried on the locked line; with choices
    // prepared for both choosers, neither opens the shape chooser and the record stays
    // kViewStraight.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCorner(test::kLockedRow, 4));
    view.changeSteel(test::kLockedRow, 4);
    EXPECT_EQ(view.shapeCalls, 0);
    EXPECT_EQ(listBar(t, test::kLockedRow).getRecordId(), test::kViewStraight);
}

TEST_F(BarListView, AShapeChosenForAnEmptyLineFillsItFromTheBarBefore)
{
    // kCopyCount is masked out of the habits: the new bar takes DN from the bar on kGradedRow
    // above it, but its count stays 0.
    test::EditHabits habits(0xFF & ~CVes_SetupTable::kCopyCount);
    view.shapeChoice = CSteelRecordId(191, 1);
    const std::size_t steps = undoSteps();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kEmptyRow, 4));
    const CVes_Steel& bar = listBar(t, kEmptyRow);
    EXPECT_EQ(bar.getRecordId(), CSteelRecordId(191, 1));
    EXPECT_EQ(bar.DN, listBar(t, kGradedRow).DN);
    EXPECT_EQ(bar.count, 0);
    EXPECT_FALSE(listLine(t, kEmptyRow)->isNull());
    EXPECT_EQ(undoSteps(), steps + 1);
    // editedVariable gives the dimension the view will edit next; a new shape starts at L1.
    EXPECT_EQ(view.editedVariable().name, QStringLiteral("L1"));
}

TEST_F(BarListView, AStartStyleChosenForAnEmptyLineOnlyMakesItNonEmpty)
{
    test::EditHabits habits;
    view.startChoice = CSteelRecordId(190, 1);
    // Both flags are cleared first, so the check of isCanSortSteel afterwards shows the start
    // choice did not set it.
    t.setModified(0);
    t.setSortSteel(0);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCorner(kEmptyRow, 3));
    EXPECT_EQ(view.startCalls, 1);
    const CVes_Steel& bar = listBar(t, kEmptyRow);
    EXPECT_EQ(bar.start.getRecordId(), CSteelRecordId(190, 1));
    // Unlike a shape choice, the start choice copies nothing, so the number stays empty.
    EXPECT_TRUE(bar.number.isEmpty()); // not filled from the bar before
    EXPECT_FALSE(listLine(t, kEmptyRow)->isNull());
    EXPECT_EQ(t.isCanSortSteel(), 0);
}

TEST_F(BarListView, ADoubleClickOnATitleTextOpensItsEditor)
{
    test::EditHabits habits;
    t.m_texts[3].m_type = CVes_Variable::kTextKind;
    t.m_texts[3].m_formula = QStringLiteral("一层");
    // Painting the viewport draws the title texts, after which drawnTitle(3) is checked to be
    // non-null and can be located.
    view.viewport()->grab();
    platform::Rect box;
    ASSERT_NE(t.drawnTitle(3), nullptr);
    // The box comes back in logical units; LPtoDP maps it to the device, and its centre is the
    // point double-clicked.
    CVes_Variable(*t.drawnTitle(3)).LocateRect(box);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.LPtoDP(box).CenterPoint());
    CVes_InPlaceEdit* edit = editor();
    ASSERT_NE(edit, nullptr);
    // A title editor reports kTitleTextRow as its row, not the index of a table line.
    EXPECT_EQ(edit->row(), CVes_TableBase::kTitleTextRow);
    edit->setText(QStringLiteral("二层"));
    edit->EndEdit();
    EXPECT_EQ(t.m_texts[3].m_formula, QStringLiteral("二层"));
    EXPECT_EQ(view.shapeCalls, 0);
}

// Ending the title editor without changing its text keeps the formula, adds no undo step and
// leaves isModified at 0.
TEST_F(BarListView, ATitleTextGivenBackAsItWasIsNoEdit)
{
    test::EditHabits habits;
    t.m_texts[3].m_type = CVes_Variable::kTextKind;
    t.m_texts[3].m_formula = QStringLiteral("一层");
    t.setModified(0);
    view.viewport()->grab();
    const std::size_t steps = undoSteps();
    platform::Rect box;
    ASSERT_NE(t.drawnTitle(3), nullptr);
    CVes_Variable(*t.drawnTitle(3)).LocateRect(box);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.LPtoDP(box).CenterPoint());
    CVes_InPlaceEdit* edit = editor();
    ASSERT_NE(edit, nullptr);
    edit->EndEdit();
    EXPECT_EQ(t.m_texts[3].m_formula, QStringLiteral("一层"));
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(t.isModified(), 0);
}

TEST_F(BarListView, ADoubleClickOnAUnitLineOpensTheUnitDialog)
{
    test::EditHabits habits;
    bool shown = false;
    test::onNextModal<CUnitEditDlg>([&](CUnitEditDlg* dlg) {
        shown = true;
        // On the unit line the dialog opens with its start field at "1"; rejecting it leaves only
        // the flag showing it was shown.
        EXPECT_EQ(dlg->m_strStart, QStringLiteral("1"));
        dlg->reject();
    });
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCorner(test::kUnitRow, 1));
    EXPECT_TRUE(shown);
}

// A double click on column 2 of an image line applies startChoice to the line's image in one undo
// step.
TEST_F(BarListView, ADoubleClickOnAnImageLineChoosesItsSketch)
{
    test::EditHabits habits;
    view.startChoice = CSteelRecordId(190, 1);
    const std::size_t steps = undoSteps();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCorner(test::kImageRow, 2));
    EXPECT_EQ(listLine(t, test::kImageRow)->getImage()->getRecordId(), CSteelRecordId(190, 1));
    EXPECT_EQ(undoSteps(), steps + 1);
}

// The edited dimension was once a pointer into the bar; an undo, a new shape
// or a deletion replaced the bar under it. These steps must stay clean under
// AddressSanitizer.
TEST_F(BarListView, UndoAfterAShapeChoiceThenTypingIntoTheNextCell)
{
    test::EditHabits habits;
    view.shapeChoice = CSteelRecordId(191, 1);
    // With shapeChoice prepared, changeSteel replaces the shape and leaves L1 as the dimension to
    // edit.
    view.changeSteel(kBarRow, 4);
    ASSERT_EQ(view.editedVariable().name, QStringLiteral("L1"));
    view.OnUndo();
    ASSERT_EQ(listBar(t, kBarRow).getRecordId(), test::kViewStraight);
    // The dimension chosen before the undo is gone with its bar.
    EXPECT_EQ(view.editedVariableAt(kBarRow), nullptr);
    // After the undo, ending an edit of the shape cell with "2500" leaves L at 3000.
    view.EndCellEdit(kBarRow, 4, QStringLiteral("2500"));
    EXPECT_EQ(listBar(t, kBarRow).getVarValue(QStringLiteral("L")), 3000.0);
    view.TabEditShapeVar();

    select(kBarRow, 6);
    // Between the shape edits, the count column is edited by key as usual: "5" then Return sets
    // the count to 5.
    QTest::keyClick(&view, Qt::Key_5);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(listBar(t, kBarRow).count, 5);

    select(kBarRow, 4);
    view.TabEditShapeVar();
    // "6" opens the editor and "000" is appended, so the editor holds "6000" when its row is
    // deleted.
    QTest::keyClicks(&view, QStringLiteral("6"));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("000"));
    view.OnDeleteRow(); // the row goes while its editor is open
    // No expectation follows: closing the editors and a late EndCellEdit on the deleted row's
    // index must only run through.
    closeEditors();
    view.EndCellEdit(kBarRow, 4, QStringLiteral("7000"));
}

} // namespace
