// The sheet views' commands reach their tables: the edits the views make
// themselves are undone in one step and mark the table and the document
// changed; the commands that share a number with a toolbar command of the
// main window do not run from that toolbar; the page box, the auto-save
// hook, F2 and the derived sheets' orders and selections.

#include "app/documents/deliverynotedlg.h"
#include "app/views/summaryoptionsdlg.h"
#include "app/documents/documentfiles.h"
#include "app/documents/documentframe.h"
#include "app/views/processviews.h"
#include "app/views/setupview.h"
#include "app/views/slview.h"
#include "app/views/summaryviews.h"
#include "app/views/tagviews.h"
#include "platform/profile.h"
#include "tables/barlist/ui/selecteledlg.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/tableclipboard.h"
#include "tables/framework/tabletextline.h"
#include "tables/processing/liaopaitable.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tests/app/support/views_support.h"
#include "tests/support/modal.h"
#include "widgara/controlcombobox.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The texts of every row of a derived sheet, in order.
QStringList sheetTexts(const CVes_TableBase& table)
{
    // Rows that are not text lines are skipped, and each text row's cells are joined with '|' into
    // one string. Two sheets then compare as whole lists: a reordering shows as a different list
    // of the same length.
    QStringList texts;
    for (CVes_TableBaseLine* row : table.lines())
        if (auto* text = dynamic_cast<CVes_TableTextLine*>(row))
            texts << text->getTexts().join(u'|');
    return texts;
}

// The first row on page 1 that holds a bar.
int firstBarRow(CVes_TableBase& table)
{
    // The table is moved to page 1 first, because getLine counts rows on the page shown. Rows are
    // numbered from 1, and the loop runs up to and including the page's row count.
    table.setPageTo(1, 1);
    for (int row = 1; row <= table.pageLines().size(); ++row)
        if (table.getLine(row)->isSteelLine())
            return row;
    // Zero means page 1 holds no bar. Every caller asserts the result is above zero.
    return 0;
}

// The automatic cutting length, in the three edit views

struct CutLengthCase {
    const char* name;
    int sheetKind; // 0 bar list, 1 processing sheet, 2 quantity sheet
    // The cut-length column of that sheet. The automatic cut length item is offered only with this
    // column selected.
    int column;
};

// Each test runs once per CutLengthCase, so the same checks cover all three edit views. openSheet
// returns the document and hands back the view and table through its reference parameters.
class AutoCutLength : public test::ViewsFixture, public ::testing::WithParamInterface<CutLengthCase> {
protected:
    // The document, its edit view and its sheet.
    platform::Document* openSheet(SheetViewBase*& view, CVes_TableBase*& table)
    {
        // Only 0 and 1 have their own branches; any other sheetKind opens the quantity sheet. Each
        // branch shows tab 0 of its document.
        switch (GetParam().sheetKind) {
        case 0: {
            CRODOSetUpDoc* doc = openBarList();
            view = showTab<CRODOSetUpView>(doc, 0);
            table = doc->setupTable();
            return doc;
        }
        case 1: {
            CRODOProcessDoc* doc = openProcessSheet();
            view = showTab<CRODOProcessView>(doc, 0);
            table = doc->processTable();
            return doc;
        }
        default: {
            CRODOSLDoc* doc = openQuantitySheet();
            view = showTab<CRODOSLView>(doc, 0);
            table = doc->slTable();
            return doc;
        }
        }
    }
};

TEST_P(AutoCutLength, TogglesTheBarWithOneUndoStepAndMarksEverythingChanged)
{
    SheetViewBase* view = nullptr;
    CVes_TableBase* table = nullptr;
    platform::Document* doc = openSheet(view, table);
    ASSERT_TRUE(doc && view && table);
    // The test needs a bar row on page 1; the cut length switch belongs to a bar, so a heading row
    // would not do.
    const int row = firstBarRow(*table);
    ASSERT_GT(row, 0);
    selectCell(*table, 1, row, GetParam().column);
    // Confirms the context menu offers the item at this cell, so the command runs only where a
    // user could choose it.
    ASSERT_EQ(test::findRow(test::menuRows(*view), ID_CUTLENGTH_AUTO)->id, ID_CUTLENGTH_AUTO);
    const int before = table->getSteel(row)->calcLength;
    // The freshly opened sheet starts with no undo step and unmodified, so every flag checked
    // below can only come from the command.
    ASSERT_FALSE(table->CanUndo());
    ASSERT_FALSE(doc->IsModified());

    ASSERT_TRUE(view->runMenuCommand(ID_CUTLENGTH_AUTO));
    // The switch flips: a calcLength of 0 becomes 1, and any non-zero value becomes 0.
    EXPECT_EQ(table->getSteel(row)->calcLength, before ? 0 : 1);
    EXPECT_TRUE(table->CanUndo());
    EXPECT_TRUE(table->isModified());
    EXPECT_TRUE(table->isCanSortSteel());
    EXPECT_TRUE(table->isCanYouhuaSteel());
    EXPECT_TRUE(doc->IsModified());

    // One Undo must bring back the old value, which proves the command made a single undo step.
    // The page is set again before the row is read, so row still names the same line.
    table->Undo();
    table->setPageTo(1, 1);
    EXPECT_EQ(table->getSteel(row)->calcLength, before);
}

TEST_P(AutoCutLength, ALineWithoutABarIsLeftAlone)
{
    SheetViewBase* view = nullptr;
    CVes_TableBase* table = nullptr;
    platform::Document* doc = openSheet(view, table);
    ASSERT_TRUE(doc && view && table);
    table->setPageTo(1, 1);
    // heading stays 0 if every row of page 1 holds a bar; the assert below then stops the test.
    int heading = 0;
    for (int row = 1; row <= table->pageLines().size() && !heading; ++row)
        if (!table->getLine(row)->isSteelLine())
            heading = row;
    ASSERT_GT(heading, 0);
    selectCell(*table, 1, heading, GetParam().column);
    // The return value is ignored: the test checks only that nothing changed.
    view->runMenuCommand(ID_CUTLENGTH_AUTO);
    EXPECT_FALSE(table->CanUndo());
    EXPECT_FALSE(doc->IsModified());
}

// The name lambda gives each instance its case name, e.g. the suffix BarList, Processing or
// Quantity.
INSTANTIATE_TEST_SUITE_P(Sheets, AutoCutLength,
                         ::testing::Values(CutLengthCase{"BarList", 0, CVes_SetupTable::kColCutLength},
                                           CutLengthCase{"Processing", 1, CVes_ProcessTable::kColLength},
                                           CutLengthCase{"Quantity", 2, CVes_SLTable::kColCutLength}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bar list's own edits

class BarListCommands : public test::BarListViews {};

TEST_F(BarListCommands, ClearingTheStartPictureIsOneUndoStep)
{
    const CSteelRecordId start(2, 3);
    list->setPageTo(1, 1);
    dynamic_cast<CVes_SetupTableLine*>(list->getLine(2))->m_steel.start.setRecordId(start);
    // The undo history is reset after the direct write, so the Undo below can only reverse the
    // command.
    list->resetUndo();
    selectCell(*list, 1, 2, CVes_SetupTable::kColStart);

    ASSERT_TRUE(view->runMenuCommand(ID_CLEAR_START));
    // The line is fetched anew on each call, not kept as one pointer across the command and the
    // Undo.
    auto line = [this] { return dynamic_cast<CVes_SetupTableLine*>(list->getLine(2)); };
    // Clearing sets the record id to (-1, -1).
    EXPECT_EQ(line()->m_steel.start.getRecordId(), CSteelRecordId(-1, -1));
    EXPECT_TRUE(list->isModified());
    EXPECT_TRUE(doc->IsModified());
    list->Undo();
    list->setPageTo(1, 1);
    EXPECT_EQ(line()->m_steel.start.getRecordId(), start);
}

TEST_F(BarListCommands, UnitFlagsToggleWithUndo)
{
    selectCell(*list, 1, 2, 0);
    // The unit row is inserted before resetUndo, so the later Undo cannot remove the insertion
    // itself.
    ASSERT_TRUE(list->InsertUnitRow());
    list->resetUndo();
    // The cell is selected again after the insert, so the commands act on the new unit line at row
    // 2.
    selectCell(*list, 1, 2, 0);
    auto unit = [this] { return dynamic_cast<CVes_SetupTableLine*>(list->getLine(2)); };
    ASSERT_EQ(unit()->getType(), CVes_SetupTableLine::kUnitLine);
    ASSERT_EQ(unit()->m_unitMerged, 1);

    view->runMenuCommand(ID_UNIT_MERGED);
    EXPECT_EQ(unit()->m_unitMerged, 0);
    view->runMenuCommand(ID_UNIT_SAME);
    EXPECT_EQ(unit()->m_unitSame, 0);
    EXPECT_TRUE(doc->IsModified());
    // Only the last command is reversed: the merged flag stays 0 while the same flag returns to 1.
    list->Undo();
    list->setPageTo(1, 1);
    EXPECT_EQ(unit()->m_unitMerged, 0);
    EXPECT_EQ(unit()->m_unitSame, 1);
}

TEST_F(BarListCommands, TheMenuCopiesAnElementButTheZoomBoxNumberDoesNot)
{
    selectCell(*list, 1, 1, 0);
    ASSERT_EQ(list->getLine(1)->getType(), CVes_SetupTableLine::kElementLine);
    // The main window's zoom box has the same number: through the main
    // window nothing is copied.
    app->mainFrame()->routeCommand(ID_ELEMENT_COPY, nullptr);
    // The number routed through the main frame copies nothing, so the clipboard still holds no
    // setup lines.
    EXPECT_FALSE(tableClipboard().hasLines(CVes_TableClipboard::kSetupLines));
    ASSERT_TRUE(view->runMenuCommand(ID_ELEMENT_COPY));
    EXPECT_TRUE(tableClipboard().hasLines(CVes_TableClipboard::kSetupLines));
    // Copying an element leaves the document unmodified.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(BarListCommands, CtrlCCopiesTheSelectedRowAndCtrlVPastesItOverAnother)
{
    // Two bars of different sizes on the first page.
    int from = -1, to = -1;
    // Scans rows 2 to 11 and skips rows without a bar. from is the first bar, and to is the first
    // later bar whose getDN differs from it. For example, sizes 12, 12, 20 on rows 2, 3 and 4 give
    // from 2 and to 4.
    for (int row = 2; row < 12 && to < 0; ++row) {
        const CVes_BarCore* bar = list->getSteel(row);
        if (!bar)
            continue;
        if (from < 0)
            from = row;
        else if (bar->getDN() != list->getSteel(from)->getDN())
            to = row;
    }
    ASSERT_GT(to, 0);
    const float size = list->getSteel(from)->getDN();

    // The view gets focus before the keys are sent to its viewport.
    view->setFocus();
    selectCell(*list, 1, from, 0);
    QTest::keyClick(view->viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(tableClipboard().hasLines(CVes_TableClipboard::kSetupLines));
    selectCell(*list, 1, to, 0);
    QTest::keyClick(view->viewport(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(list->getSteel(to));
    // Pasting over the target row gives it the copied bar's size, the one saved in size.
    EXPECT_EQ(list->getSteel(to)->getDN(), size);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(BarListCommands, DeletingAnElementTakesItsBarsAndCanBeUndone)
{
    const int lines = list->lines().size();
    selectCell(*list, 1, 1, 0);
    ASSERT_TRUE(view->runMenuCommand(ID_ELEMENT_DELETE));
    // Deleting the element on row 1 takes 11 lines: the element and the bars on rows 2 to 11.
    EXPECT_EQ(list->lines().size(), lines - 11);
    EXPECT_TRUE(doc->IsModified());
    list->Undo();
    // After one Undo the line count is back to what it was.
    EXPECT_EQ(list->lines().size(), lines);
}

TEST_F(BarListCommands, TheBlankRowOfTheMenuIsNotTheStartPointOfTheToolbar)
{
    selectCell(*list, 1, 2, 0);
    const int lines = list->lines().size();
    ASSERT_TRUE(view->runMenuCommand(ID_INSERT_BLANK));
    EXPECT_EQ(list->lines().size(), lines + 1);
    // The blank line takes row 2 and pushes the old row 2 down, so the list gains exactly one
    // line.
    EXPECT_TRUE(list->getLine(2)->isNull());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(BarListCommands, F2WritesTheSummaryWithTheChosenOptions)
{
    selectCell(*list, 1, 2, 0);
    const int lines = list->lines().size();
    // The handler is registered before F2 is pressed, so it accepts the options dialog that the
    // key opens.
    test::onNextModal<CSummaryOptionsDlg>([](CSummaryOptionsDlg* dialog) { dialog->accept(); });
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_GT(list->lines().size(), lines);
    // The summary lines are added as an undoable edit.
    EXPECT_TRUE(list->CanUndo());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(BarListCommands, CancelledSummaryOptionsChangeNothing)
{
    const int lines = list->lines().size();
    // Rejecting the dialog must leave the line count and the modified flag untouched.
    test::onNextModal<CSummaryOptionsDlg>([](CSummaryOptionsDlg* dialog) { dialog->reject(); });
    view->runMenuCommand(ID_SUMMARY_OPTIONS);
    EXPECT_EQ(list->lines().size(), lines);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(BarListCommands, ThePageBoxShowsTheBarListsPage)
{
    ASSERT_TRUE(g_pPageCombo);
    list->setPageTo(2, 1);
    // The box is set to "x" first, so a "2" afterwards can only come from the page-shown message.
    g_pPageCombo->SetEditText(QStringLiteral("x"));
    EXPECT_TRUE(view->handleMessage(CVes_TableViewBase::kPageShown));
    EXPECT_EQ(g_pPageCombo->GetEditText(), QStringLiteral("2"));

    // The other sheets leave the box alone.
    auto* summary = showTab<CRODOSLSummaryView>(doc, CRODO_SetUpMainView::kSummary);
    ASSERT_TRUE(summary);
    g_pPageCombo->SetEditText(QStringLiteral("x"));
    // The summary view receives the same message; the box keeps "x".
    summary->handleMessage(CVes_TableViewBase::kPageShown);
    EXPECT_EQ(g_pPageCombo->GetEditText(), QStringLiteral("x"));
}

TEST_F(BarListCommands, TheAutoSaveMessageSavesTheDocument)
{
    // The profile's autoSaveType is set to 1 before the message is sent; with it the message
    // writes a recovery file.
    platform::setProfileValue(QStringLiteral("settings"), QStringLiteral("autoSaveType"), 1);
    selectCell(*list, 1, 2, CVes_SetupTable::kColCutLength);
    // The edit makes the document modified, so there is something to save.
    view->runMenuCommand(ID_CUTLENGTH_AUTO);
    ASSERT_TRUE(doc->IsModified());
    const QString recovery = docfiles::recoveryPath(doc->GetPathName());
    // No recovery file exists before the message, so the file found afterwards was written by it.
    ASSERT_FALSE(QFileInfo::exists(recovery));
    EXPECT_TRUE(view->handleMessage(CVes_TableViewBase::kAutoSave));
    EXPECT_TRUE(QFileInfo::exists(recovery));
    // Writing the recovery file leaves the document modified.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(BarListCommands, TheFramesTimerSavesWhileASheetMadeFromTheListIsShown)
{
    platform::setProfileValue(QStringLiteral("settings"), QStringLiteral("autoSaveType"), 1);
    selectCell(*list, 1, 2, CVes_SetupTable::kColCutLength);
    view->runMenuCommand(ID_CUTLENGTH_AUTO);
    const QString recovery = docfiles::recoveryPath(doc->GetPathName());
    DocumentFrame* frame = containerOf(doc)->frame();
    ASSERT_TRUE(frame);
    // The summary tab is shown before the timer fires, so the bar list's own view is not the one
    // in front.
    showTab<CRODOSLSummaryView>(doc, CRODO_SetUpMainView::kSummary);
    frame->OnAutoSaveTimer();
    EXPECT_TRUE(QFileInfo::exists(recovery));
}

// Cover templates

class CoverTemplateView : public CRODOSetUpView {
public:
    // answer is what askCoverPath returns. askedIn records the folder that the view offered. The
    // bool argument is ignored.
    QString answer;
    QString askedIn;

protected:
    QString askCoverPath(bool, const QString& folder) override
    {
        askedIn = folder;
        return answer;
    }
};

TEST_F(BarListCommands, ACoverTemplateGoesOutAndComesBack)
{
    CoverTemplateView cover;
    cover.setTable(list);
    // Page 0 is the cover page.
    list->setPageTo(0, 1);
    const QString file = path("cover.fmt");
    cover.answer = file;
    ASSERT_TRUE(cover.runMenuCommand(ID_COVER_SAVE));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The view must offer coverTemplateFolder, an existing directory whose path ends in the two
    // given folder names.
    EXPECT_EQ(cover.askedIn, CRODOSetUpView::coverTemplateFolder());
    EXPECT_TRUE(QFileInfo(cover.askedIn).isDir());
    EXPECT_TRUE(cover.askedIn.endsWith(QStringLiteral("封面模板/配料单")));
    // Saving a cover template adds no undo step.
    EXPECT_FALSE(list->CanUndo());

    // Resetting the cover and the undo history leaves the load as the only source of an undo step
    // and the modified flag.
    list->resetTableCover();
    list->resetUndo();
    cover.runMenuCommand(ID_COVER_LOAD);
    EXPECT_TRUE(list->CanUndo());
    EXPECT_TRUE(list->isModified());
}

TEST_F(BarListCommands, ACoverPathWithoutAnExtensionWritesNothing)
{
    CoverTemplateView cover;
    cover.setTable(list);
    // The path has no extension. The save writes no file there, and the load from it adds no undo
    // step.
    cover.answer = path("cover");
    cover.runMenuCommand(ID_COVER_SAVE);
    EXPECT_FALSE(QFileInfo::exists(cover.answer));
    cover.runMenuCommand(ID_COVER_LOAD);
    EXPECT_FALSE(list->CanUndo());
}

TEST_F(BarListCommands, ADamagedCoverTemplateIsReportedAndChangesNothing)
{
    CoverTemplateView cover;
    cover.setTable(list);
    cover.answer = path("bad.fmt");
    QFile bad(cover.answer);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Three bytes that the load rejects.
    bad.write("\x05\x00\x00", 3);
    bad.close();
    cover.runMenuCommand(ID_COVER_LOAD);
    EXPECT_FALSE(list->CanUndo());
    EXPECT_FALSE(list->isModified());
    // host collects the messages shown to the user; at least one must report the failed load.
    ASSERT_FALSE(host->messages().empty());
}

// Bar tags

struct LayoutCase {
    // id is the menu command. layout is the value it stores in both the bar list and the tag
    // table. rowsPerPage is the tag table's m_rowNum after the rebuild.
    int id;
    int layout;
    int rowsPerPage;
};

class TagLayouts : public BarListCommands, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TagLayouts, ALayoutRebuildsTheTagsWithItsTagsPerPage)
{
    auto* tags = showTab<CRODOLiaoPaiView>(doc, CRODO_SetUpMainView::kTags);
    ASSERT_TRUE(tags);
    ASSERT_TRUE(tags->runMenuCommand(GetParam().id));
    EXPECT_EQ(list->getLiaoPaiDirect(), GetParam().layout);
    // The same layout value must reach the tag table, read through getLiaoPaiDerect as it stands.
    EXPECT_EQ(int(tags->tagTable()->getLiaoPaiDerect()), GetParam().layout);
    EXPECT_EQ(tags->tagTable()->m_rowNum, GetParam().rowsPerPage);
    // The tags are rebuilt at once, so the tag table holds lines right after the command.
    EXPECT_GT(tags->tagTable()->lines().size(), 0);
}

// ID_TAG_LAYOUT_3 stores 2 with 16 rows, ID_TAG_LAYOUT_6 stores 5 with 10 rows, and the other four
// store their values with 8 rows.
INSTANTIATE_TEST_SUITE_P(Layouts, TagLayouts,
                         ::testing::Values(LayoutCase{ID_TAG_LAYOUT_1, 3, 8}, LayoutCase{ID_TAG_LAYOUT_2, 4, 8},
                                           LayoutCase{ID_TAG_LAYOUT_3, 2, 16}, LayoutCase{ID_TAG_LAYOUT_4, 0, 8},
                                           LayoutCase{ID_TAG_LAYOUT_5, 1, 8}, LayoutCase{ID_TAG_LAYOUT_6, 5, 10}));

TEST_F(BarListCommands, AGenerationModeRebuildsTheTagsAtOnce)
{
    auto* tags = showTab<CRODOLiaoPaiView>(doc, CRODO_SetUpMainView::kTags);
    ASSERT_TRUE(tags);
    const auto tagCount = [tags] { return int(tags->tagTable()->m_lpList.size()); };
    // Thirty bars in three elements.
    tags->runMenuCommand(ID_TAG_ELEMENTS);
    EXPECT_EQ(list->getLiaopaiType(), 2);
    // In element mode there is one tag for each of the three elements.
    EXPECT_EQ(tagCount(), 3);
    tags->runMenuCommand(ID_TAG_BARS);
    EXPECT_EQ(tagCount(), 30);
    tags->runMenuCommand(ID_TAG_ALL);
    EXPECT_EQ(list->getLiaopaiType(), 0);
    // All mode gives 33 tags: the 30 bar tags plus the 3 element tags. getLiaopaiType reads 0 in
    // this mode and 2 in element mode.
    EXPECT_EQ(tagCount(), 33);
}

TEST_F(BarListCommands, TheTagSplitOfTheMenuIsNotTheDefaultTemplateCommand)
{
    auto* tags = showTab<CRODOLiaoPaiView>(doc, CRODO_SetUpMainView::kTags);
    ASSERT_TRUE(tags);
    // Routed through the main frame, the same number leaves the split flag at 0; only the tag
    // view's command sets it.
    app->mainFrame()->routeCommand(ID_TAG_SPLIT, nullptr);
    EXPECT_EQ(list->getLiaoPaiEleChaifen(), 0);
    tags->runMenuCommand(ID_TAG_SPLIT);
    EXPECT_EQ(list->getLiaoPaiEleChaifen(), 1);
    tags->runMenuCommand(ID_TAG_MERGE);
    EXPECT_EQ(list->getLiaoPaiGuibing(), 1);
}

TEST_F(BarListCommands, SortingTheTagsKeepsTheirPage)
{
    auto* tags = showTab<CRODOLiaoPaiView>(doc, CRODO_SetUpMainView::kTags);
    ASSERT_TRUE(tags);
    CVes_LiaoPaiTable* sheet = tags->tagTable();
    // At least two pages are needed, so that keeping page 2 after a sort means something.
    ASSERT_GE(sheet->getPages(), 2);
    sheet->setPageTo(2, 1);
    tags->runMenuCommand(ID_SORT_SMALL_FIRST);
    // Small first sets the tags' m_dnOrder to 1 and keeps page 2. Sorting by element sets both
    // m_dnOrder and m_lenOrder to 10.
    EXPECT_EQ(sheet->m_sortRules.m_dnOrder, 1);
    EXPECT_EQ(sheet->getCurPage(), 2);
    tags->runMenuCommand(ID_TAG_SORT_ELEMENT);
    EXPECT_EQ(sheet->m_sortRules.m_dnOrder, 10);
    EXPECT_EQ(sheet->m_sortRules.m_lenOrder, 10);
}

// Summaries and the sorted sheet

TEST_F(BarListCommands, TheSummaryFollowsANewOrderAtOnce)
{
    auto* summary = showTab<CRODOSLSummaryView>(doc, CRODO_SetUpMainView::kSummary);
    ASSERT_TRUE(summary);
    summary->runMenuCommand(ID_SORT_SMALL_FIRST);
    // Small first sets the bar list's sort order to 1 and large first sets it to 0. The summary is
    // rebuilt at once after each change.
    EXPECT_EQ(list->getSortOrder(), 1u);
    const QStringList smallFirst = sheetTexts(*doc->summaryTable());
    summary->runMenuCommand(ID_SORT_LARGE_FIRST);
    EXPECT_EQ(list->getSortOrder(), 0u);
    const QStringList largeFirst = sheetTexts(*doc->summaryTable());
    EXPECT_NE(smallFirst, largeFirst);
    // The texts differ but their count is the same: the rows were reordered, not added or dropped.
    EXPECT_EQ(smallFirst.size(), largeFirst.size());
}

TEST_F(BarListCommands, ChoosingElementsCancelledLeavesTheSummary)
{
    auto* summary = showTab<CRODOSLSummaryView>(doc, CRODO_SetUpMainView::kSummary);
    ASSERT_TRUE(summary);
    const QStringList before = sheetTexts(*doc->summaryTable());
    // Rejecting the element choice keeps the summary texts and leaves the mode at kAllBars.
    test::onNextModal<CVes_SelectEleDlg>([](CVes_SelectEleDlg* dialog) { dialog->reject(); });
    summary->runMenuCommand(ID_SUMMARY_ELEMENTS);
    EXPECT_EQ(sheetTexts(*doc->summaryTable()), before);
    EXPECT_EQ(list->getHuizongRules().m_mode, CVes_HuizongRules::kAllBars);

    // Accepting the choice switches the summary to kChosenElements.
    test::onNextModal<CVes_SelectEleDlg>([](CVes_SelectEleDlg* dialog) { dialog->accept(); });
    summary->runMenuCommand(ID_SUMMARY_ELEMENTS);
    EXPECT_EQ(list->getHuizongRules().m_mode, CVes_HuizongRules::kChosenElements);
}

TEST_F(BarListCommands, TheSortedSheetTurnsItsOrderAndKeepsItsPage)
{
    auto* sorted = showTab<CRODOSortTableView>(doc, CRODO_SetUpMainView::kSort);
    ASSERT_TRUE(sorted && sorted->getTable());
    CVes_SortBarSheet* sheet = doc->sortTable();
    // Uses page 2 when the sheet has more than one page, otherwise page 1.
    const int page = sheet->getPages() > 1 ? 2 : 1;
    sheet->setPageTo(page, 1);
    sorted->runMenuCommand(ID_SORT_SHORT_FIRST);
    // Short first is stored in both the bar list and the sorted sheet, and the page shown stays
    // the same.
    EXPECT_EQ(list->getSortOrderLen(), 1u);
    EXPECT_EQ(sheet->getSortOrderLen(), 1u);
    EXPECT_EQ(sheet->getCurPage(), page);
    sorted->runMenuCommand(ID_SORT_BENDS);
    EXPECT_EQ(sheet->m_rules.m_sortZheshu, 1);
    // The item's offset from ID_MERGE_INFO_NONE becomes the stored value: +3 gives m_guibingShow 3
    // in both the list and the sheet.
    sorted->runMenuCommand(ID_MERGE_INFO_NONE + 3);
    EXPECT_EQ(list->m_rules.m_guibingShow, 3);
    EXPECT_EQ(sheet->m_rules.m_guibingShow, 3);
}

TEST_F(BarListCommands, ADerivedSheetBeingRebuiltIsLeftAlone)
{
    auto* sorted = showTab<CRODOSortTableView>(doc, CRODO_SetUpMainView::kSort);
    ASSERT_TRUE(sorted);
    // With no table set, both commands must leave the sorted sheet's m_lenOrder as it was.
    sorted->setTable(nullptr);
    const int order = doc->sortTable()->m_rules.m_lenOrder;
    sorted->runMenuCommand(ID_SORT_LENGTH_NONE);
    sorted->runMenuCommand(ID_SORT_SHORT_FIRST);
    EXPECT_EQ(doc->sortTable()->m_rules.m_lenOrder, order);
}

// Processing summary

TEST_F(BarListCommands, ProcessingTotalsToggleIndependently)
{
    CRODOProcessDoc* process = openProcessSheet();
    ASSERT_TRUE(process);
    auto* summary = showTab<CRODOProcessListView>(process, CRODO_ProcessMainView::kList);
    ASSERT_TRUE(summary);
    CVes_ProcessTable* sheet = process->processTable();
    // The filter starts at 0 and the order at sortUp. Bent sets bit 2 (0 to 2), stirrups sets bit
    // 1 (2 to 3), and bent again clears bit 2 (3 to 1).
    sheet->m_filter = 0;
    sheet->sortUp();
    summary->runMenuCommand(ID_SUM_BENT);
    EXPECT_EQ(sheet->m_filter, 2);
    // Toggling a total leaves the order from sortUp, which reads back as 1.
    EXPECT_EQ(sheet->getSortOrder(), 1u);
    summary->runMenuCommand(ID_SUM_STIRRUPS);
    EXPECT_EQ(sheet->m_filter, 3);
    summary->runMenuCommand(ID_SUM_BENT);
    EXPECT_EQ(sheet->m_filter, 1);
    // The menu's checks follow the filter bits: stirrups checked, bent not.
    std::vector<test::MenuRow> rows = test::menuRows(*summary);
    EXPECT_TRUE(test::findRow(rows, ID_SUM_STIRRUPS)->checked);
    EXPECT_FALSE(test::findRow(rows, ID_SUM_BENT)->checked);
    summary->runMenuCommand(ID_SORT_ORIGINAL);
    // The original order reaches both the process table and the process list table as 2.
    EXPECT_EQ(sheet->getSortOrder(), 2u);
    EXPECT_EQ(process->processListTable()->getSortOrder(), 2u);
}

} // namespace

// Purchase list

TEST_F(BarListCommands, OnlyAHeadingTextOfThePurchaseListOpensTheDeliveryNote)
{
    auto* purchase = showTab<CRODOSteelJinHuoView>(doc, CRODO_SetUpMainView::kPurchase);
    ASSERT_TRUE(purchase && purchase->getTable());
    purchase->grab(); // lays the page out
    CVes_TableBase* sheet = purchase->getTable();
    platform::Rect heading;
    ASSERT_NE(sheet->drawnTitle(3), nullptr);
    // LocateRect fills heading with the rectangle where drawn title 3 was drawn.
    CVes_Variable(*sheet->drawnTitle(3)).LocateRect(heading);
    // The body cell at row 1, column 1, which is the click that must not open the dialog.
    const platform::Rect cell = sheet->getRect(1, 1);
    ASSERT_FALSE(heading.IsRectEmpty());
    ASSERT_FALSE(cell.IsRectEmpty());

    // A dialog opened by the click on the body would be closed here; the
    // guard is stopped before the heading is clicked, so that a late turn of
    // a busy machine never closes the heading's dialog in its place.
    bool bodyAsked = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&bodyAsked] {
        if (auto* dialog = qobject_cast<CDeliveryNoteDlg*>(QApplication::activeModalWidget())) {
            bodyAsked = true;
            dialog->reject();
        }
    });
    guard.start(50);
    // The cell's centre is converted from logical to device points before the double-click.
    QTest::mouseDClick(purchase->viewport(), Qt::LeftButton, {}, purchase->LPtoDP(cell.CenterPoint()));
    purchase->endEdit();
    guard.stop();
    EXPECT_FALSE(bodyAsked);

    // The project and the note's number at the top right both open it.
    const auto texts = list->getJinHuoTexts();
    platform::Rect number;
    ASSERT_NE(sheet->drawnTitle(1), nullptr);
    CVes_Variable(*sheet->drawnTitle(1)).LocateRect(number);
    ASSERT_FALSE(number.IsRectEmpty());
    // Title 3 (the project heading) and title 1 (the number) are each double-clicked in turn, with
    // a fresh handler each time, since each handler answers only the next dialog.
    for (const platform::Rect& text : {heading, number}) {
        bool asked = false;
        test::onNextModal<CDeliveryNoteDlg>([&asked](CDeliveryNoteDlg* dialog) {
            asked = true;
            dialog->reject();
        });
        QTest::mouseDClick(purchase->viewport(), Qt::LeftButton, {}, purchase->LPtoDP(text.CenterPoint()));
        purchase->endEdit();
        EXPECT_TRUE(asked);
    }
    // Rejecting the dialogs leaves the purchase texts exactly as before.
    EXPECT_EQ(list->getJinHuoTexts(), texts);
}
