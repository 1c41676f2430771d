// The document windows: the sheet tabs of each kind, what choosing a tab
// rebuilds, the panes that follow the tabs, the frame's answer to a sheet
// change and a pane's edit, the auto-save timer, and the sort and summary
// commands of the frames.

#include "app/documents/barsortdlg.h"
#include "app/documents/busydlg.h"
#include "app/documents/deliverynotedlg.h"
#include "app/documents/documentframe.h"
#include "app/documents/documentids.h"
#include "app/documents/processmainview.h"
#include "app/documents/setupframe.h"
#include "app/documents/setupmainview.h"
#include "app/documents/slmainview.h"
#include "app/panes/barpropertypanewnd.h"
#include "app/panes/elementtreepanewnd.h"
#include "app/panes/resourceids.h"
#include "app/panes/resourceids.h"
#include "app/shell/autosavedlg.h"
#include "app/shell/mainframe.h"
#include "grid/gridctrl.h"
#include "widgara/propertygrid.h"
#include "platform/profile.h"
#include "tables/framework/tablecontents.h"
#include "tables/framework/ui/tableview.h"
#include "tables/processing/liaopaitable.h"
#include "tables/processing/processlisttable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/quantity/steeljinhuosumarytable.h"
#include "tables/quantity/ui/cutoptimizesizedlg.h"
#include "tables/quantity/ui/rawstockdlg.h"
#include "tables/quantity/ui/sumsettingdlg.h"
#include "tables/quantity/youhuaduanliaotable.h"
#include "tables/shared/sortrules.h"
#include "tests/app/support/documents_support.h"
#include "tests/support/generatedbarlist.h"
#include "tests/support/modal.h"
#include "widgara/cmdui.h"
#include "widgara/controlcombobox.h"
#include "widgara/dlgitem.h"
#include "widgara/exceltabctrl.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using Tab = CRODO_SetUpMainView::TabIndex;

// Looks the control up by its numeric id through widgara::GetDlgItem and casts it to T. A missing
// control, or one of another type, records a failure that names the id, and nullptr is still
// returned to the caller.
template <typename T>
T* windowControl(QWidget& dialog, int id)
{
    auto* found = qobject_cast<T*>(widgara::GetDlgItem(&dialog, id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Each test starts from a bar list saved as 一层.pld and opened, with its main view and set-up frame
// found by dynamic casts. An ASSERT in SetUp ends the test before its body runs if any of the
// three is missing. Tests that open a second document either keep these pointers or overwrite
// them.
class DocumentWindow : public test::DocumentsFixture {
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        file = saveBarList("一层.pld");
        doc = open<CRODOSetUpDoc>(file);
        ASSERT_TRUE(doc);
        view = dynamic_cast<CRODO_SetUpMainView*>(containerOf(doc));
        ASSERT_TRUE(view);
        frame = dynamic_cast<CRODOSetUpFrame*>(view->frame());
        ASSERT_TRUE(frame);
    }
    // Chooses a tab and lets a background rebuild end.
    void choose(int tab)
    {
        view->selectTab(tab);
        // Selecting a tab may start the sheet's build on a worker. Without this wait, the table a
        // test checks may still be empty, or its view may still be detached from it.
        doc->finishBuilds();
    }
    // The cutting tab chosen and 三级钢 20 chosen to cut, counting the sizes
    // asked.
    void cutAtGrade3Size20(int& asked)
    {
        // The handler must be installed before the tab is chosen, because the size dialog opens
        // modally inside selectTab. Calling QDialog::accept by its qualified name skips any accept
        // override in the dialog itself.
        test::onNextModal<CCutOptimizeSpecDlg>([&asked](CCutOptimizeSpecDlg* dlg) {
            ++asked;
            dlg->m_nGrade = 3;
            dlg->m_fDN = 20.0f;
            dlg->QDialog::accept();
        });
        choose(Tab::kCutting);
    }
    QStringList captions(SheetContainerView* container) const
    {
        // Reads each tab's caption in tab order, straight from the tab control.
        QStringList list;
        for (int i = 0; i < container->tabCount(); ++i)
            list << container->tabCtrl()->GetItemText(i);
        return list;
    }
    void editBarList()
    {
        // Setting two selected bars to grade 1 is a real change to the bar list. The sort and
        // cutting tabs check for such a change when deciding whether to rebuild.
        selectTwoBars(*doc->setupTable());
        runCommand(doc, ID_GRADE_1);
    }

    QString file;
    CRODOSetUpDoc* doc = nullptr;
    CRODO_SetUpMainView* view = nullptr;
    CRODOSetUpFrame* frame = nullptr;
};

TEST_F(DocumentWindow, ABarListOpensWithItsEightTabsEachShowingItsSheet)
{
    EXPECT_EQ(captions(view), (QStringList{"钢筋配料单", "规格排序", "用量汇总", "接头汇总", "原材进货",
                                           "钢筋料牌", "优化断料", "目录"}));
    EXPECT_EQ(view->GetCurSel(), 0);
    EXPECT_EQ(view->getActiveSheetView()->getTable(), doc->setupTable());
    EXPECT_EQ(view->getActiveSheetView()->getViewType(), CVes_TableViewBase::kBarListView);
    // The main window's table commands reach the bar list.
    EXPECT_EQ(app->mainFrame()->getActiveTableView(), view->getActiveSheetView());

    // Indexed by tab number. Slot 6 is the cutting tab, which opens a modal size dialog, so the
    // loop below leaves it out.
    const CVes_TableBase* tables[] = {doc->setupTable(), doc->sortTable(), doc->summaryTable(),
                                      doc->summaryJTTable(), doc->jinHuoTable(), doc->liaoPaiTable(),
                                      nullptr, doc->contentsTable()};
    for (const int tab : {0, 1, 2, 3, 4, 5, 7}) {
        choose(tab);
        ASSERT_TRUE(view->getActiveSheetView()) << tab;
        EXPECT_EQ(view->getActiveSheetView()->getTable(), tables[tab]) << tab;
        EXPECT_GT(tables[tab]->lines().size(), 0) << "tab " << tab << " shows its sheet";
        // The bar list may still stand at page 0, while each sheet built from it is left at page 1
        // or later.
        EXPECT_GE(tables[tab]->getCurPage(), tab == 0 ? 0 : 1) << tab;
        EXPECT_EQ(view->lastTab(), tab);
    }
    // Every sheet view is a view of the document.
    EXPECT_EQ(doc->views().size(), 9u);
}

TEST_F(DocumentWindow, TheSummaryIsRebuiltOnEveryChoice)
{
    choose(Tab::kSummary);
    const int rows = doc->summaryTable()->lines().size();
    ASSERT_GT(rows, 0);
    // The rows are cleared without any edit to the bar list. If the sheet were cached, the count
    // would stay at zero.
    doc->summaryTable()->clearnAllLineOnly();
    choose(Tab::kBarList);
    choose(Tab::kSummary);
    EXPECT_EQ(doc->summaryTable()->lines().size(), rows) << "no edit, rebuilt all the same";
}

TEST_F(DocumentWindow, TheSortTabStartsOneRebuildUntilTheBarListChanges)
{
    // The spy counts sheetBuildStarted emissions across every tab chosen below.
    QSignalSpy started(doc, &SheetDocument::sheetBuildStarted);
    choose(Tab::kSort);
    choose(Tab::kBarList);
    choose(Tab::kSort);
    // Returning to the sort tab with the list unchanged reuses the first build.
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(doc->sortTable()->bars().empty());
    EXPECT_EQ(doc->sortTable()->getCurPage(), 1);

    choose(Tab::kBarList);
    editBarList();
    choose(Tab::kSort);
    // The edit to the list makes the next choice of the tab start a second build.
    EXPECT_EQ(started.size(), 2);
}

TEST_F(DocumentWindow, WhileTheSortedSheetIsRebuiltItsViewShowsNothing)
{
    QSignalSpy built(doc, &SheetDocument::sheetBuilt);
    // selectTab is called directly, not through choose, so the build can still be running for the
    // checks below.
    view->selectTab(Tab::kSort);
    // The check is conditional because the build may already have ended by the time isBuilding is
    // asked.
    if (doc->isBuilding(doc->sortTable())) {
        EXPECT_EQ(view->sheetView(Tab::kSort)->getTable(), nullptr);
        EXPECT_EQ(view->getActiveSheetView(), nullptr) << "the main window's commands leave it alone";
        EXPECT_EQ(app->mainFrame()->getActiveTableView(), nullptr);
    }
    // Runs the event loop for up to 10 s until sheetBuilt arrives. After that, the view, the
    // active sheet and the frame must all point at the sorted sheet.
    ASSERT_TRUE(built.wait(10000));
    EXPECT_EQ(view->sheetView(Tab::kSort)->getTable(), doc->sortTable());
    EXPECT_EQ(view->getActiveSheetView(), view->sheetView(Tab::kSort));
    EXPECT_EQ(frame->activeSheetView(), view->sheetView(Tab::kSort)) << "the frame heard of it";
}

TEST_F(DocumentWindow, TheCuttingTabAsksTheSizeOnlyAfterAnEdit)
{
    int asked = 0;
    // Each onNextModal handles only the next modal dialog of that type. The same handler is
    // therefore installed again before the second cut.
    const auto accept = [&asked](CCutOptimizeSpecDlg* dlg) {
        ++asked;
        dlg->m_nGrade = 3;
        dlg->m_fDN = 20.0f;
        dlg->QDialog::accept();
    };
    test::onNextModal<CCutOptimizeSpecDlg>(accept);
    choose(Tab::kCutting);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view->getActiveSheetView()->getTable(), doc->duanLiaoTable());
    choose(Tab::kBarList);
    choose(Tab::kCutting);
    EXPECT_EQ(asked, 1) << "nothing changed: nothing rebuilt";

    choose(Tab::kBarList);
    editBarList();
    test::onNextModal<CCutOptimizeSpecDlg>(accept);
    choose(Tab::kCutting);
    EXPECT_EQ(asked, 2);
}

// The stock lengths the patterns of the cutting list are cut from.
std::set<int> stockLengths(const CVes_YouhuaDuanLiaoTable& cut)
{
    std::set<int> lengths;
    // Only rows whose m_strArray is empty are taken as pattern rows. The set drops repeats, so a
    // list cut entirely from 12 m bars gives {12000}.
    for (CVes_TableBaseLine* line : cut.lines())
        if (auto* row = dynamic_cast<CVes_YouhuaDuanLiaoTableLine*>(line); row && row->m_strArray.isEmpty())
            lengths.insert(row->m_combine.stock.length);
    return lengths;
}

// The raw-stock dialog: 三级钢 20 bought in 9 m bars from now on.
void buyGrade3Size20In9mBars()
{
    test::onNextModal<CVes_RawStockDlg>([](CVes_RawStockDlg* dlg) {
        // Walks the raw-stock library the dialog edits and rewrites the length cell of every grade
        // 3, diameter 20 entry.
        const CVes_SteelYuanCaiDataLib& stock = *dlg->m_pYuanCaiLib;
        for (int i = 0; i < stock.count(); ++i)
            if (stock.at(i)->grade == 3 && stock.at(i)->DN == 20.0f)
                dlg->grid()->OnEndEditCell(i + 1, CVes_RawStockDlg::kColLength, QStringLiteral("9"));
        dlg->accept();
    });
}

TEST_F(DocumentWindow, TheCuttingListShownIsCutAgainFromChangedRawStock)
{
    int asked = 0;
    cutAtGrade3Size20(asked);
    ASSERT_EQ(stockLengths(*doc->duanLiaoTable()), std::set<int>{12000});

    buyGrade3Size20In9mBars();
    // The command goes through the frame while the cutting tab is shown. With the dialog accepted,
    // the list is cut again at once.
    frame->OnCmdMsg(ID_RAW_STOCK, nullptr);
    EXPECT_EQ(asked, 1) << "cut again for the same size, not asked again";
    EXPECT_EQ(stockLengths(*doc->duanLiaoTable()), std::set<int>{9000});
    // After the stock change, the set-up table reports that it cannot be optimised.
    EXPECT_FALSE(doc->setupTable()->isCanYouhuaSteel());

    // Cancelled, the stock stays and the list is not cut again.
    doc->duanLiaoTable()->clearnAllLineOnly();
    test::onNextModal<CVes_RawStockDlg>([](CVes_RawStockDlg* dlg) {
        // Row 1 is edited and the dialog then rejected. The change must not reach the stock or
        // start a cut.
        dlg->grid()->OnEndEditCell(1, CVes_RawStockDlg::kColLength, QStringLiteral("6"));
        dlg->reject();
    });
    frame->OnCmdMsg(ID_RAW_STOCK, nullptr);
    EXPECT_TRUE(doc->duanLiaoTable()->lines().isEmpty());
}

TEST_F(DocumentWindow, AStockChangeFromTheBarListComesBackCutAtTheSameSize)
{
    int asked = 0;
    cutAtGrade3Size20(asked);
    ASSERT_EQ(stockLengths(*doc->duanLiaoTable()), std::set<int>{12000});
    // The note's formula is captured so it can be compared after the recut.
    const QString note = doc->duanLiaoTable()->m_texts[CVes_YouhuaDuanLiaoTable::kNoteText].m_formula;

    // From the bar list's tab.
    choose(Tab::kBarList);
    buyGrade3Size20In9mBars();
    // The stock is changed while the bar list is shown. The recut must use the grade and size
    // chosen earlier, and the note must survive it.
    frame->OnCmdMsg(ID_RAW_STOCK, nullptr);
    choose(Tab::kCutting);
    EXPECT_EQ(asked, 1) << "the size it was cut for is kept, not asked again";
    EXPECT_EQ(stockLengths(*doc->duanLiaoTable()), std::set<int>{9000});
    EXPECT_EQ(doc->duanLiaoTable()->m_texts[CVes_YouhuaDuanLiaoTable::kNoteText].m_formula, note);
}

TEST_F(DocumentWindow, ThePanesShowWithTheBarListOnly)
{
    CXTPDockingPaneManager* panes = frame->paneManager();
    // A pane counts as open when the manager finds it and it is not closed.
    const auto open = [panes](int id) { return !panes->FindPane(id)->IsClosed(); };
    EXPECT_TRUE(open(IDP_BAR_PROPERTY));
    choose(Tab::kSummary);
    EXPECT_FALSE(open(IDP_BAR_PROPERTY));
    EXPECT_FALSE(open(IDP_ELEMENT_TREE));
    choose(Tab::kBarList);
    EXPECT_TRUE(open(IDP_BAR_PROPERTY));
    EXPECT_TRUE(open(IDP_ELEMENT_TREE));
    // The pane command closes and shows both.
    frame->OnCmdMsg(ID_PANE_PROPERTY, nullptr);
    EXPECT_FALSE(open(IDP_BAR_PROPERTY));
    // Passing a CommandState asks for the command's update state instead of running it. After the
    // command has closed the pane, the state is unchecked.
    platform::CommandState state(ID_PANE_PROPERTY);
    frame->OnCmdMsg(ID_PANE_PROPERTY, &state);
    EXPECT_EQ(state.checked(), 0);
}

TEST_F(DocumentWindow, ThePanesShowTheSheetShownAndItsElements)
{
    auto* property = frame->findChild<CBarPropertyPaneWnd*>();
    ASSERT_TRUE(property);
    EXPECT_EQ(property->getTable(), doc->setupTable());
    // The element tree gets its window when its tab is first shown.
    EXPECT_FALSE(frame->findChild<CElementTreeCtrl*>());
    frame->paneManager()->ShowPane(IDP_ELEMENT_TREE);
    auto* tree = frame->findChild<CElementTreeCtrl*>();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->getTable(), doc->setupTable());
    EXPECT_GT(tree->topLevelItemCount(), 0) << "the bar list's elements are listed";

    // An edit in the pane reaches the frame: the document is marked modified.
    doc->SetModifiedFlag(false);
    // The table is flagged as changed before the pane's signal is emitted. The frame only marks
    // the document modified when the bar list reports a change; TheFrameHearsOfSheetsAndPaneEdits
    // shows the unflagged case.
    doc->setupTable()->setModified(1);
    Q_EMIT property->tableEdited();
    EXPECT_TRUE(doc->IsModified());

    choose(Tab::kSort);
    EXPECT_EQ(property->getTable(), doc->sortTable()) << "the pane follows the tab";
}

// An element chosen in the tree on another page turns the sheet to it, and
// the page box shows that page as it does after a page turned on the sheet.
TEST_F(DocumentWindow, AnElementChosenInTheTreeShowsItsPageInThePageBox)
{
    ASSERT_TRUE(g_pPageCombo);
    // Three elements of 40 bars, each past a page.
    doc = open<CRODOSetUpDoc>(
        saveBarList("三页.pld", [](CVes_SetupTable& list) { test::fillGeneratedList(list, 3, 40); }));
    ASSERT_TRUE(doc);
    view = dynamic_cast<CRODO_SetUpMainView*>(containerOf(doc));
    frame = view ? dynamic_cast<CRODOSetUpFrame*>(view->frame()) : nullptr;
    ASSERT_TRUE(frame);
    frame->paneManager()->ShowPane(IDP_ELEMENT_TREE);
    auto* tree = frame->findChild<CElementTreeCtrl*>();
    ASSERT_TRUE(tree);
    CVes_SetupTable* list = doc->setupTable();
    ASSERT_EQ(list->getCurPage(), 1);
    QTreeWidgetItem* elements = tree->topLevelItem(0);
    // The last element; the total stands under it.
    ASSERT_TRUE(elements && elements->childCount() == 4);
    // Child 2 is the third and last element. Return activates it, which turns the sheet to that
    // element's page.
    tree->setCurrentItem(elements->child(2));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_GT(list->getCurPage(), 1) << "the last element stands after the first page";
    // The page box must show the same page number that the sheet now stands on.
    EXPECT_EQ(g_pPageCombo->GetEditText(), QString::number(list->getCurPage()));
}

// F3 checks the sheet while the property pane or the element tree has the
// focus, as it does on the sheet: once, with the check's message.
TEST_F(DocumentWindow, F3ChecksTheSheetFromAPaneToo)
{
    frame->paneManager()->ShowPane(IDP_ELEMENT_TREE);
    auto* property = frame->findChild<CBarPropertyPaneWnd*>();
    auto* tree = frame->findChild<CElementTreeCtrl*>();
    ASSERT_TRUE(property && tree);
    QWidget* sheet = frame->activeSheetView();
    ASSERT_TRUE(sheet);
    // The main window must be active, so that setFocus takes effect and the key press is delivered
    // to the focused widget.
    QWidget* window = app->mainFrame();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The same key is tried with focus on the sheet, on the property pane's grid and on the tree.
    for (QWidget* focus : {sheet, static_cast<QWidget*>(property->grid()), static_cast<QWidget*>(tree)}) {
        // The host's recorded messages are cleared each round, so exactly one message shows that
        // F3 ran the check once.
        host->clear();
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_F3);
        EXPECT_EQ(host->messageTexts().size(), 1) << focus->metaObject()->className();
    }
}

TEST_F(DocumentWindow, TheFrameHearsOfSheetsAndPaneEdits)
{
    // A null sheet is refused. The frame's active sheet view stays whatever the chosen tab set.
    EXPECT_FALSE(frame->OnSheetChanged(nullptr));
    choose(Tab::kSummary);
    EXPECT_EQ(frame->activeSheetView(), view->sheetView(Tab::kSummary));
    EXPECT_FALSE(frame->OnSheetChanged(nullptr)) << "nothing changes without a table";
    EXPECT_EQ(frame->activeSheetView(), view->sheetView(Tab::kSummary));

    choose(Tab::kBarList);
    doc->SetModifiedFlag(false);
    // With the bar list unflagged, a pane edit leaves the document clean.
    frame->OnPaneEdited();
    EXPECT_FALSE(doc->IsModified()) << "the bar list did not change";
    doc->setupTable()->setModified(1);
    frame->OnPaneEdited();
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentWindow, TheAutoSaveTimerSavesWhenAskedWhicheverSheetIsShown)
{
    // Auto-save type 1 is set before the list is edited.
    platform::setProfileValue(QStringLiteral("settings"), QStringLiteral("autoSaveType"), 1);
    // The recovery file is the document's path with "$$$" appended.
    const QString recovery = file + QStringLiteral("$$$");
    editBarList();
    platform::setProfileValue(QStringLiteral("settings"), QStringLiteral("autoSave"), 0);
    // With auto-save switched off in the profile, the tick writes nothing.
    frame->OnAutoSaveTimer();
    EXPECT_FALSE(QFileInfo::exists(recovery));
    platform::setProfileValue(QStringLiteral("settings"), QStringLiteral("autoSave"), 1);
    // Every tick saves, also while a sheet made from the list is shown.
    for (int tab : {Tab::kSort, Tab::kSummary, Tab::kTags, Tab::kContents, Tab::kBarList}) {
        choose(tab);
        // A recovery file left by the previous round is removed first. The assertion fails only if
        // the file exists and cannot be removed.
        ASSERT_FALSE(QFileInfo::exists(recovery) && !QFile::remove(recovery));
        frame->OnAutoSaveTimer();
        EXPECT_TRUE(QFileInfo::exists(recovery)) << "tab " << tab;
    }
}

TEST_F(DocumentWindow, TheAutoSaveIntervalIsAtLeastAMinute)
{
    // The default is five minutes, or 300000 ms.
    EXPECT_EQ(frame->autoSaveInterval(), 5 * 60000);
    // The profile value is read when a frame opens, so only the document opened afterwards sees
    // zero. Its interval is raised to 60000 ms.
    platform::setProfileValue(QStringLiteral("settings"), QStringLiteral("autoSaveTime"), 0);
    auto* other = open<CRODOSetUpDoc>(saveBarList("二层.pld"));
    ASSERT_TRUE(other);
    EXPECT_EQ(containerOf(other)->frame()->autoSaveInterval(), 60000);
}

TEST_F(DocumentWindow, ANewIntervalReachesTheListsOpenAlready)
{
    auto* other = open<CRODOSetUpDoc>(saveBarList("二层.pld"));
    ASSERT_TRUE(other);
    DocumentFrame* second = containerOf(other)->frame();
    ASSERT_EQ(second->autoSaveInterval(), 5 * 60000);
    // 设置 → 自动保存与备份: 2 minutes.
    test::onNextModal<CAutoSaveDlg>([](CAutoSaveDlg* dialog) {
        dialog->m_minutes->setValue(2);
        dialog->accept();
    });
    // The command is routed through the main window, which returns true once it has handled it.
    // Both frames already open then take the new 120000 ms interval.
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_AUTOSAVE, nullptr));
    EXPECT_EQ(frame->autoSaveInterval(), 2 * 60000);
    EXPECT_EQ(second->autoSaveInterval(), 2 * 60000);
    // Cancelled, the dialog changes nothing.
    test::onNextModal<CAutoSaveDlg>([](CAutoSaveDlg* dialog) {
        dialog->m_minutes->setValue(9);
        dialog->reject();
    });
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_AUTOSAVE, nullptr));
    EXPECT_EQ(frame->autoSaveInterval(), 2 * 60000);
}

TEST_F(DocumentWindow, AGradeSortCommandSetsOneBitAndRebuilds)
{
    QSignalSpy started(doc, &SheetDocument::sheetBuildStarted);
    frame->OnCmdMsg(ID_SORT_GRADE_1, nullptr);
    // The command is issued twice and the bit still reads 1, so the command sets the grade bit
    // rather than toggling it.
    frame->OnCmdMsg(ID_SORT_GRADE_1, nullptr);
    doc->finishBuilds();
    EXPECT_EQ(doc->setupTable()->getSortRules().m_sortGrade, 1u);
    EXPECT_GE(started.size(), 1);
    frame->OnCmdMsg(ID_SORT_STRAIGHT, nullptr);
    doc->finishBuilds();
    // The straight-bar command leaves m_state at 4, and its update state then shows checked.
    EXPECT_EQ(doc->setupTable()->getSortRules().m_state, 4u);
    platform::CommandState state(ID_SORT_STRAIGHT);
    frame->OnCmdMsg(ID_SORT_STRAIGHT, &state);
    EXPECT_EQ(state.checked(), 1);
}

TEST_F(DocumentWindow, TheSortSettingsDialogWritesTheRulesOnOkOnly)
{
    // A reference is held so the checks see what the dialog writes. The rules are set to a known
    // start: grade 1 only, state 0.
    CVes_SortRules& rules = doc->setupTable()->getSortRules();
    rules.setSortGrade(CVes_SortRules::kGrade1);
    rules.setState(0);
    const CVes_SortRules before = rules;

    test::onNextModal<CBarSortDlg>([](CBarSortDlg* d) {
        // The dialog opens with the grade 1 box ticked, matching the rules.
        EXPECT_TRUE(windowControl<QCheckBox>(*d, CBarSortDlg::kGrade1Id)->isChecked());
        windowControl<QCheckBox>(*d, CBarSortDlg::kGrade2Id)->setChecked(true);
        d->reject();
    });
    frame->OnCmdMsg(ID_SORT_SETTINGS, nullptr);
    EXPECT_EQ(rules.m_sortGrade, before.m_sortGrade) << "cancelled";

    QSignalSpy started(doc, &SheetDocument::sheetBuildStarted);
    test::onNextModal<CBarSortDlg>([](CBarSortDlg* d) {
        // Grade 1 is cleared and grade 5 ticked, so m_sortGrade becomes kGrade5 alone.
        windowControl<QCheckBox>(*d, CBarSortDlg::kGrade1Id)->setChecked(false);
        windowControl<QCheckBox>(*d, CBarSortDlg::kGrade5Id)->setChecked(true);
        windowControl<QCheckBox>(*d, CBarSortDlg::kBentId)->setChecked(true);
        windowControl<QComboBox>(*d, CBarSortDlg::kDiameterOrderId)->setCurrentIndex(1);
        windowControl<QComboBox>(*d, CBarSortDlg::kLengthOrderId)->setCurrentIndex(0);
        // The combo indices come back unchanged: diameter order 1, length order 0, and range style
        // 3 from getDNstateStyle.
        windowControl<QComboBox>(*d, CBarSortDlg::kRangeModeId)->setCurrentIndex(3);
        d->accept();
    });
    frame->OnCmdMsg(ID_SORT_SETTINGS, nullptr);
    doc->finishBuilds();
    EXPECT_EQ(rules.m_sortGrade, CVes_SortRules::kGrade5);
    EXPECT_EQ(rules.m_state, CVes_SortRules::kBent);
    EXPECT_EQ(rules.m_dnOrder, 1);
    EXPECT_EQ(rules.m_lenOrder, 0);
    EXPECT_EQ(rules.getDNstateStyle(), 3u);
    EXPECT_EQ(started.size(), 1) << "the sorted sheet is rebuilt";
}

TEST_F(DocumentWindow, TheDeliveryNoteKeepsItsTextsOnOk)
{
    // Delivery-note text slot 2 is the one the dialog's customer field shows. Slot 7 receives the
    // compiled-on field.
    doc->setupTable()->setJinHuoText(2, QStringLiteral("华建公司"));
    doc->SetModifiedFlag(false);
    test::onNextModal<CDeliveryNoteDlg>([](CDeliveryNoteDlg* d) {
        EXPECT_EQ(windowControl<QLineEdit>(*d, CDeliveryNoteDlg::kCustomerId)->text(), "华建公司");
        windowControl<QLineEdit>(*d, CDeliveryNoteDlg::kCustomerId)->setText(QStringLiteral("城建公司"));
        // The field is changed and the dialog then rejected. Neither the text nor the modified
        // flag may change.
        d->reject();
    });
    frame->OnCmdMsg(ID_DELIVERY_NOTE, nullptr);
    EXPECT_EQ(doc->setupTable()->getJinHuoTexts()[2], "华建公司");
    EXPECT_FALSE(doc->IsModified());

    test::onNextModal<CDeliveryNoteDlg>([](CDeliveryNoteDlg* d) {
        windowControl<QLineEdit>(*d, CDeliveryNoteDlg::kCustomerId)->setText(QStringLiteral("城建公司"));
        windowControl<QLineEdit>(*d, CDeliveryNoteDlg::kCompiledOnId)->setText(QStringLiteral("2026-3-18"));
        d->accept();
    });
    frame->OnCmdMsg(ID_DELIVERY_NOTE, nullptr);
    EXPECT_EQ(doc->setupTable()->getJinHuoTexts()[2], "城建公司");
    EXPECT_EQ(doc->setupTable()->getJinHuoTexts()[7], "2026-3-18");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentWindow, SummarySettingsRebuildTheSheetShownAndMarkTheDocument)
{
    QSignalSpy started(doc, &SheetDocument::sheetBuildStarted);
    // The sort tab is shown, so accepting the summary settings must rebuild that sheet.
    choose(Tab::kSort);
    doc->SetModifiedFlag(false);
    // The count is taken after the sort tab's own build, so only the settings' build is compared.
    const int before = started.size();
    test::onNextModal<CVes_SumSettingDlg>([](CVes_SumSettingDlg* dlg) { dlg->accept(); });
    frame->OnCmdMsg(ID_SUMMARY_SETTINGS, nullptr);
    doc->finishBuilds();
    EXPECT_EQ(started.size(), before + 1);
    EXPECT_TRUE(doc->IsModified());

    choose(Tab::kBarList);
    doc->SetModifiedFlag(false);
    test::onNextModal<CVes_SumSettingDlg>([](CVes_SumSettingDlg* dlg) { dlg->accept(); });
    frame->OnCmdMsg(ID_SUMMARY_SETTINGS, nullptr);
    // On the bar list's tab no sheet is rebuilt, yet the document is still marked modified.
    EXPECT_EQ(started.size(), before + 1) << "nothing rebuilt";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentWindow, TheOtherKindsOpenWithTheirTabs)
{
    auto* process = open<CRODOProcessDoc>(saveProcessSheet("a.jgd"));
    ASSERT_TRUE(process);
    auto* processView = dynamic_cast<CRODO_ProcessMainView*>(containerOf(process));
    ASSERT_TRUE(processView);
    EXPECT_EQ(captions(processView), (QStringList{"加工明细单", "加工汇总单", "钢筋料牌"}));
    // The processing sheets are checked straight after selectTab, with no wait for a build.
    processView->selectTab(CRODO_ProcessMainView::kList);
    EXPECT_GT(process->processListTable()->lines().size(), 0);
    processView->selectTab(CRODO_ProcessMainView::kTags);
    EXPECT_GT(process->liaoPaiTable()->lines().size(), 0);
    EXPECT_EQ(processView->getActiveSheetView()->getTable(), process->liaoPaiTable());

    auto* quantity = open<CRODOSLDoc>(saveQuantitySheet("a.ylb"));
    ASSERT_TRUE(quantity);
    auto* slView = dynamic_cast<CRODO_SLMainView*>(containerOf(quantity));
    ASSERT_TRUE(slView);
    EXPECT_EQ(captions(slView), (QStringList{"钢筋用量明细表", "钢筋用量汇总表", "钢筋连接类型汇总表", "钢筋规格排序表"}));
    QSignalSpy started(quantity, &SheetDocument::sheetBuildStarted);
    // The sort tab is chosen, then the summary, then the sort tab again, on the quantity sheet.
    slView->selectTab(CRODO_SLMainView::kSort);
    quantity->finishBuilds();
    slView->selectTab(CRODO_SLMainView::kSummary);
    slView->selectTab(CRODO_SLMainView::kSort);
    quantity->finishBuilds();
    // The sorted sheet once, and the summary chosen between (on a worker
    // too) once.
    const auto startsOf = [&started](const CVes_TableBase* sheet) {
        int starts = 0;
        for (const QList<QVariant>& start : started)
            starts += start.at(0).value<CVes_TableBase*>() == sheet ? 1 : 0;
        return starts;
    };
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(startsOf(quantity->sortTable()), 1);
    EXPECT_EQ(startsOf(quantity->summaryTable()), 1);
    EXPECT_FALSE(quantity->sortTable()->bars().empty());
    EXPECT_GT(quantity->summaryTable()->lines().size(), 0);
}

TEST(BusyWindow, TheBarFillsAndStartsAgain)
{
    // The counter is read after every timer tick.
    CBusyDlg busy;
    std::vector<int> seen;
    for (int tick = 0; tick < 103; ++tick) {
        busy.OnTimer();
        seen.push_back(busy.counter());
    }
    EXPECT_EQ(seen[0], 1);
    // Ticks 0 to 99 give 1 to 100. Tick 100 wraps the counter to 0, and tick 102 has reached 2.
    EXPECT_EQ(seen[99], 100);
    EXPECT_EQ(seen[100], 0);
    EXPECT_EQ(seen[102], 2);
}

// A new sheet of each kind (Ctrl+N for a bar list) starts with Undo and
// Redo off in the main window; its first edit turns Undo on.
class NewSheet : public test::DocumentsFixture, public ::testing::WithParamInterface<int> {
protected:
    bool enabled(int id)
    {
        // A command-update object is built for the id, and the main frame's update handler is left
        // to fill it in.
        CCmdUI ui(id, nullptr);
        app->mainFrame()->OnUpdateCommandUI(&ui);
        return ui.enabled();
    }
};

TEST_P(NewSheet, StartsWithNothingToUndo)
{
    platform::DocTemplate* kind = app->docManager().findTemplate(GetParam());
    // Passing an empty path to OpenDocumentFile makes a new, untitled sheet of that kind.
    ASSERT_TRUE(kind && kind->OpenDocumentFile(QString()));
    ASSERT_TRUE(app->mainFrame()->getActiveTableView());
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(ID_EDIT_REDO));
    // Adding a page is the first edit, and it must turn Undo on.
    app->mainFrame()->OnCommand(ID_PAGE_ADD);
    EXPECT_TRUE(enabled(ID_EDIT_UNDO));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewSheet, ::testing::Values(IDR_SETUPTYPE, IDR_PROCESSTYPE, IDR_SLTYPE),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Each instance is named after its template id. Any id other than the
                             // first two is named QuantitySheet.
                             return std::string(info.param == IDR_SETUPTYPE     ? "BarList"
                                                : info.param == IDR_PROCESSTYPE ? "ProcessingSheet"
                                                                                : "QuantitySheet");
                         });

} // namespace
