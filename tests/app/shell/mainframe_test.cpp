// The main window: its commands reach the sheet shown in the active document
// window and are enabled by it; the zoom and page boxes; the status bar's
// weight pane; the text colour; the own commands of its menus; its toolbar
// layout and keys kept across a restart.

#include "tests/app/support/mainframe_support.h"
#include "tests/app/support/toolbarreach.h"

#include "app/shell/myrdapp.h"
#include "platform/ui/childframe.h"
#include "tests/shapeui/shapeview_screenshot.h"
#include "widgara/controlcolor.h"
#include "widgara/controlcombobox.h"
#include "widgara/shortcutmanager.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>

namespace {

using test::FrameFixture;
using V = CVes_TableViewBase;

// Joins gtest's Test with FrameFixture, whose frame, manager, loaded flag and helpers (openSheet,
// openStartPage, enabled, state, sheetView) the TEST_F cases below use; each case gets a fresh
// fixture.
class MainFrame : public ::testing::Test, public FrameFixture {
protected:
    // Bases are built before members in C++, so host is made after FrameFixture and destroyed
    // before it. The cases queue its answers to the frame's questions with script and read back
    // what it recorded: messages, message texts and opened paths.
    test::HostScope host;
};

TEST_F(MainFrame, OpensWithTheProductTitleAndClosesCleanly)
{
    // Checked first, so a frame that failed to load stops here instead of failing in the checks
    // below.
    ASSERT_TRUE(loaded);
    // Waits until the window is really shown, so the title and close() are tested on a live
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // With no document open the title is only the program's name, with no "name - " prefix.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Rodo表"));
    // close() returns true only when the window accepts the close; nothing is open that could
    // refuse it.
    EXPECT_TRUE(frame->close());
}

// 表单 → 行高 holds only commands of a sheet: without one it is off too,
// with one it opens.
TEST_F(MainFrame, TheRowHeightMenuIsOffWithoutASheet)
{
    // Searched by prefix among the menu bar's top items; if none matches, form stays null and the
    // ASSERT below ends the test.
    QMenu* form = nullptr;
    for (QAction* top : frame->GetCommandBars()->GetMenuBar()->actions())
        if (top->text().startsWith(QStringLiteral("表单")))
            form = top->menu();
    ASSERT_TRUE(form);
    // Searched again on each call rather than once, so each check reads the item the menu holds
    // after its latest aboutToShow.
    const auto rowHeight = [form]() -> QAction* {
        for (QAction* item : form->actions())
            if (item->text() == QStringLiteral("行高"))
                return item;
        return nullptr;
    };
    ASSERT_TRUE(openStartPage());
    // The test emits aboutToShow itself, as showing the menu would, and reads the item's state
    // only after it.
    Q_EMIT form->aboutToShow();
    ASSERT_TRUE(rowHeight());
    // With only the start page active there is no sheet, so the item is off.
    EXPECT_FALSE(rowHeight()->isEnabled());
    ASSERT_TRUE(openSheet());
    Q_EMIT form->aboutToShow();
    EXPECT_TRUE(rowHeight()->isEnabled());
}

// Only the start page is open, so the frame has no active table view and every sheet command must
// be off.
TEST_F(MainFrame, WithOnlyTheStartPageTheSheetCommandsAreOffAndTheWeightPaneIsBare)
{
    ASSERT_TRUE(openStartPage());
    EXPECT_EQ(frame->getActiveTableView(), nullptr);
    // Every command of a sheet is off, none is on and does nothing.
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CLEAR,
                   ID_FIND, ID_REPLACE, ID_PAGE_NEXT, ID_TEXT_COLOR, ID_FILE_PRINT, ID_FILE_SAVE,
                   ID_PAGE_DELETE, ID_ROW_LOCK, ID_ROW_UNLOCK, ID_ROW_HIGH1, ID_ROW_HIGH2, ID_ROW_HIGH3,
                   ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_FIT, ID_ZOOM_WIN})
        EXPECT_FALSE(enabled(id)) << id;
    // These commands do not need a sheet, so they stay on with only the start page.
    for (int id : {ID_TABLE_BK_GREY, ID_SET_STEELWEIGHT, ID_HELP_TUTORIAL, ID_CHECK_UPDATE})
        EXPECT_TRUE(enabled(id)) << id;
    // The panes are refreshed only by this call, so it runs before the weight pane is read.
    frame->OnUpdateStatusPanes();
    CXTPStatusBarPane* weight = frame->statusBar()->FindPane(ID_INDICATOR_WEIGHT);
    // Without a sheet the pane shows only its label, with no number after it, and is disabled.
    EXPECT_EQ(weight->GetText(), QStringLiteral("重量"));
    EXPECT_FALSE(weight->IsEnabled());
    // The title leads with the active document's title, here the start page's.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("开始 - Rodo表"));
    // The toolbar buttons follow the same update.
    frame->GetCommandBars()->UpdateCommandBars();
    // Read after UpdateCommandBars, so the buttons reflect the same enabled state as the commands
    // checked above.
    EXPECT_FALSE(frame->GetCommandBars()->GetToolBar(IDR_MAINFRAME)->FindControl(ID_EDIT_COPY)->GetEnabled());
    EXPECT_FALSE(frame->GetCommandBars()->GetToolBar(IDR_TOOLBAR_ROWS)->FindControl(ID_TEXT_COLOR)->GetEnabled());
    test::saveScreenshot(*frame, "mainframe-startpage");
}

TEST_F(MainFrame, TheTitleNamesTheDocumentAndTheProgramOnce)
{
    // The program's name as the program sets it; the desktop adds it to
    // every title that does not already end with it.
    const QString old = QGuiApplication::applicationDisplayName();
    // Set so that the expected title can be spelled out exactly; the old name is restored once the
    // title has been read.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Rodo表"));
    test::SheetDoc* doc = openSheet();
    ASSERT_TRUE(doc);
    doc->SetTitle(QStringLiteral("一层柱.pld"));
    const QString title = frame->windowTitle();
    QGuiApplication::setApplicationDisplayName(old);
    // The document's title first, then " - " and the program's name.
    EXPECT_EQ(title, QStringLiteral("一层柱.pld - Rodo表"));
    EXPECT_TRUE(title.endsWith(QStringLiteral("Rodo表")));
    // Counting catches a doubled suffix such as "一层柱.pld - Rodo表 - Rodo表", which endsWith alone
    // would pass.
    EXPECT_EQ(title.count(QStringLiteral("Rodo表")), 1);
}

TEST_F(MainFrame, FitsASmallLaptopScreenWithEveryToolbarCommandReachable)
{
    ASSERT_TRUE(openSheet());
    // Leaves any maximised state, so that resize below sets the size asked for.
    frame->showNormal();
    // Two small laptop screens, the larger first.
    for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
        frame->resize(size);
        // Lets the resize and the toolbar relayout take effect before they are measured.
        QCoreApplication::processEvents();
        // A minimum size hint wider than the screen would stop the window from shrinking to fit
        // it.
        EXPECT_LE(frame->minimumSizeHint().width(), size.width());
        EXPECT_EQ(frame->size(), size);
        // The failing width is printed, so a failure names the screen size it happened at.
        EXPECT_TRUE(test::everyCommandReachable(*frame->GetCommandBars(), *frame)) << size.width();
    }
    test::saveScreenshot(*frame, "mainframe-1024");
}

TEST_F(MainFrame, TheStatusBarHasItsPanesInOrder)
{
    CXTPStatusBar* bar = frame->statusBar();
    // Exactly seven panes; the loop below reads them by index 0 to 6, so a different count would
    // break it.
    ASSERT_EQ(bar->GetPaneCount(), 7);
    const int ids[] = {ID_INDICATOR_CAPTION, ID_SEPARATOR,      ID_INDICATOR_WEIGHT, ID_INDICATOR_CAPS,
                       ID_INDICATOR_NUM,     ID_INDICATOR_SCRL, ID_INDICATOR_VERSION};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar->GetPane(i)->GetID(), ids[i]) << i;
    EXPECT_EQ(bar->GetPane(6)->GetText(), QStringLiteral("版本 v5.0.3"));
    // The first pane, the caption, is drawn with the popout style.
    EXPECT_TRUE(bar->GetPane(0)->GetStyle() & SBPS_POPOUT);
}

TEST_F(MainFrame, ASheetEnablesItsCommandsAndTheWeightPaneShowsTheSelection)
{
    test::SheetDoc* doc = openSheet();
    ASSERT_TRUE(doc);
    test::SheetView* view = sheetView(doc);
    // The frame's active table view is the view of the sheet just opened, which the enabled checks
    // below depend on.
    ASSERT_EQ(frame->getActiveTableView(), view);
    EXPECT_TRUE(enabled(ID_PAGE_NEXT));
    EXPECT_TRUE(enabled(ID_FIND));
    EXPECT_FALSE(enabled(ID_EDIT_COPY)); // nothing selected yet
    // Goes to the first page before selecting, so that cell (1, 1) exists on the page shown.
    frame->OnCommand(ID_PAGE_FIRST);
    doc->table.AddSelect(1, 1);
    // A selection turns on copy and moving the row up.
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_ROW_UP));
    // Set on the view directly; the pane reads it only when OnUpdateStatusPanes runs.
    view->weight = 12.345;
    frame->OnUpdateStatusPanes();
    // The weight is shown with two decimals after the label: 12.345 as 12.35.
    EXPECT_EQ(frame->statusBar()->FindPane(ID_INDICATOR_WEIGHT)->GetText(), QStringLiteral("重量:12.35"));
}

// Runs the same checks once for each view type listed in INSTANTIATE_TEST_SUITE_P below.
class FindEnabling : public MainFrame, public ::testing::WithParamInterface<int> {};

TEST_P(FindEnabling, FindAndReplaceAreOnlyForBarLists)
{
    // Set before openSheet, so the sheet opens with this view type.
    viewType = GetParam();
    ASSERT_TRUE(openSheet());
    // Find and replace must be on for the bar list view only, and off for the other four types.
    const bool barList = GetParam() == V::kBarListView;
    EXPECT_EQ(enabled(ID_FIND), barList);
    EXPECT_EQ(enabled(ID_REPLACE), barList);
}

INSTANTIATE_TEST_SUITE_P(ViewTypes, FindEnabling,
                         ::testing::Values(V::kBaseView, V::kBarListView, V::kQuantityView,
                                           V::kProcessView, V::kBarTagView));

// the zoom box

struct ZoomCase {
    const char* typed;
    // A rejected text leaves the scale at 1.0, the scale a sheet opens with.
    double zoom; // 0: unchanged
    const char* shown;
};

// Lets gtest name a failing case by the text typed.
void PrintTo(const ZoomCase& c, std::ostream* os)
{
    *os << "typed " << c.typed;
}

class ZoomBox : public MainFrame, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomBox, ZoomsTheSheetByTheNumberTyped)
{
    const ZoomCase& c = GetParam();
    test::SheetDoc* doc = openSheet();
    // g_pZoomCombo is a global that must exist once the toolbar is built; the test writes to it
    // and reads it back.
    ASSERT_TRUE(doc && g_pZoomCombo);
    g_pZoomCombo->SetEditText(QString::fromUtf8(c.typed));
    // OnControlNotify must return 1 for the execute notification of the box, even when the text is
    // rejected.
    EXPECT_EQ(frame->OnControlNotify(CBN_XTP_EXECUTE, g_pZoomCombo), 1);
    EXPECT_DOUBLE_EQ(doc->table.getScale(), c.zoom > 0 ? c.zoom : 1.0);
    // An accepted zoom is written back as a percentage, and a rejected text stays exactly as
    // typed.
    EXPECT_EQ(g_pZoomCombo->GetEditText(), QString::fromUtf8(c.shown));
}

// A number with or without % and with leading space or fraction is taken as a percentage; text,
// empty, 0 and negatives are rejected; 100000 is held to 400% and 5 is raised to 10%.
INSTANTIATE_TEST_SUITE_P(
    Texts, ZoomBox,
    ::testing::Values(ZoomCase{"150", 1.5, "150%"}, ZoomCase{"150%", 1.5, "150%"},
                      ZoomCase{" 75", 0.75, "75%"}, ZoomCase{"62.5", 0.625, "62.5%"},
                      ZoomCase{"abc", 0, "abc"}, ZoomCase{"", 0, ""}, ZoomCase{"0", 0, "0"},
                      ZoomCase{"-50", 0, "-50"},
                      // Held within what a sheet can show.
                      ZoomCase{"100000", 4.0, "400%"}, ZoomCase{"5", 0.1, "10%"}));

TEST_F(MainFrame, TheZoomBoxDoesNothingWithoutASheet)
{
    ASSERT_TRUE(openStartPage());
    // Typed as in the sheet case, where "150" would be rewritten as "150%".
    g_pZoomCombo->SetEditText(QStringLiteral("150"));
    frame->OnControlNotify(CBN_XTP_EXECUTE, g_pZoomCombo);
    // With no sheet nothing rewrites the text, so it stays as typed.
    EXPECT_EQ(g_pZoomCombo->GetEditText(), QStringLiteral("150"));
}

// The start page made active after a sheet: the boxes keep no zoom or page
// of the sheet, which the start page does not have.
TEST_F(MainFrame, TheStartPageShowsNoZoomOfTheSheetBefore)
{
    test::SheetDoc* doc = openSheet();
    ASSERT_TRUE(doc && g_pZoomCombo && g_pPageCombo);
    // One step in from 100% gives 120%, which confirms the box showed the sheet's zoom before the
    // switch.
    frame->OnCommand(ID_ZOOM_IN);
    ASSERT_EQ(g_pZoomCombo->GetEditText(), QStringLiteral("120%"));
    ASSERT_TRUE(openStartPage());
    // Lets the document window switch finish before the frame is told the active sheet changed.
    QCoreApplication::processEvents();
    // Called directly, so the boxes are refreshed now and read below.
    frame->OnActiveSheetChanged();
    // Both boxes are emptied rather than keeping the sheet's 120% and page.
    EXPECT_EQ(g_pZoomCombo->GetEditText(), QString());
    EXPECT_EQ(g_pPageCombo->GetEditText(), QString());
}

// 放大 makes the page larger by a fifth, 缩小 smaller by a fifth.
struct ZoomStep {
    int command;
    const char* text;
    double zoom;
    const char* shown;
};

// Lets gtest name a failing case by the command's name.
void PrintTo(const ZoomStep& c, std::ostream* os)
{
    *os << c.text;
}

class ZoomCommand : public MainFrame, public ::testing::WithParamInterface<ZoomStep> {};

TEST_P(ZoomCommand, ZoomsTheSheetTheWayItsNameSaysAndShowsTheZoom)
{
    const ZoomStep& c = GetParam();
    test::SheetDoc* doc = openSheet();
    // The second '\n'-separated section of the command's resource string is its name, so this
    // confirms that the id is the command named in the case.
    ASSERT_EQ(widgara::resources().string(c.command).section(u'\n', 1), QString::fromUtf8(c.text));
    frame->OnCommand(c.command);
    // From the starting scale of 1.0: in gives 1.2, out gives 1/1.2, about 0.8333.
    EXPECT_DOUBLE_EQ(doc->table.getScale(), c.zoom);
    // The box shows whole percentages: 1.2 as 120% and 0.8333 as 83%.
    EXPECT_EQ(g_pZoomCombo->GetEditText(), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomCommand,
                         ::testing::Values(ZoomStep{ID_ZOOM_IN, "放大", 1.2, "120%"},
                                           ZoomStep{ID_ZOOM_OUT, "缩小", 1 / 1.2, "83%"}));

struct PageCase {
    const char* typed;
    // Expected current page after the text is executed; 1 is where ID_PAGE_FIRST leaves the sheet.
    int page; // the page shown afterwards
};

// Lets gtest name a failing case by the text typed.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << "typed " << c.typed;
}

class PageBox : public MainFrame, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageBox, GoesToThePageTyped)
{
    test::SheetDoc* doc = openSheet();
    ASSERT_TRUE(doc && g_pPageCombo);
    // Three pages are added so that the pages typed in the cases exist.
    for (int i = 0; i < 3; ++i)
        frame->OnCommand(ID_PAGE_ADD);
    ASSERT_GE(doc->table.getPages(), 3);
    // Starts each case on the first page, so a text that is not taken leaves the sheet on page 1.
    frame->OnCommand(ID_PAGE_FIRST);
    g_pPageCombo->SetEditText(QString::fromUtf8(GetParam().typed));
    frame->OnControlNotify(CBN_XTP_EXECUTE, g_pPageCombo);
    EXPECT_EQ(doc->table.getCurPage(), GetParam().page);
}

// "2" and "3页" go to that page and "0" to page 0, while "-1" and "第二页" leave the sheet on page 1.
INSTANTIATE_TEST_SUITE_P(Texts, PageBox,
                         ::testing::Values(PageCase{"2", 2}, PageCase{"0", 0}, PageCase{"-1", 1},
                                           PageCase{"第二页", 1}, PageCase{"3页", 3}));

// commands that change the sheet

TEST_F(MainFrame, AnEditOfTheSheetMarksItsDocumentModified)
{
    test::SheetDoc* doc = openSheet();
    frame->OnCommand(ID_PAGE_FIRST);
    doc->table.AddSelect(1, 1);
    // A freshly opened sheet must start unmodified, or the check after the edit would prove
    // nothing.
    ASSERT_FALSE(doc->IsModified());
    // Sets the selected row's height to 2, the change checked through getRows below.
    frame->OnCommand(ID_ROW_HIGH2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->table.getLine(doc->table.getSelectRow())->getRows(), 2);
}

TEST_F(MainFrame, DeletingThePageAsksFirst)
{
    test::SheetDoc* doc = openSheet();
    // Adds a page first, so that the delete has a page to remove and the count can fall by one.
    frame->OnCommand(ID_PAGE_ADD);
    const int pages = doc->table.getPages();
    // The next question is answered No, so the page count must stay the same.
    host->script({platform::Answer::No});
    frame->OnCommand(ID_PAGE_DELETE);
    EXPECT_EQ(doc->table.getPages(), pages);
    // Exactly one question was asked, with this text.
    EXPECT_EQ(host->messageTexts(), QStringList{QStringLiteral("确实要删除当前页？")});
    // Answered Yes this time, so one page is removed.
    host->script({platform::Answer::Yes});
    frame->OnCommand(ID_PAGE_DELETE);
    EXPECT_EQ(doc->table.getPages(), pages - 1);
}

TEST_F(MainFrame, TheTextColourIsAppliedOnlyWhenChosen)
{
    test::SheetDoc* doc = openSheet();
    frame->OnCommand(ID_PAGE_FIRST);
    doc->table.AddSelect(1, 1);
    // The row of the selected cell, whose text colour is checked below.
    CVes_TableBaseLine* row = doc->table.getLine(doc->table.getSelectRow());
    ASSERT_TRUE(row);
    // A colour dialog that is cancelled: it changes nothing and returns false.
    frame->setColorDialog([](platform::gdi::COLORREF&, QWidget*) { return false; });
    frame->OnCommand(ID_TEXT_COLOR);
    // Cancelling leaves the row's colour at 0 and the document unmodified.
    EXPECT_EQ(row->getTextColor(), 0u);
    EXPECT_FALSE(doc->IsModified());

    // A colour dialog that picks red and returns true.
    frame->setColorDialog([](platform::gdi::COLORREF& colour, QWidget*) {
        colour = platform::gdi::RGB(200, 0, 0);
        return true;
    });
    frame->OnCommand(ID_TEXT_COLOR);
    EXPECT_EQ(row->getTextColor(), platform::gdi::RGB(200, 0, 0));
    // The frame keeps the chosen colour as well as applying it to the row.
    EXPECT_EQ(frame->textColor(), platform::gdi::RGB(200, 0, 0));
    EXPECT_TRUE(doc->IsModified());
    auto* button = dynamic_cast<CXTPControlPopupColor*>(
        frame->GetCommandBars()->GetToolBar(IDR_TOOLBAR_ROWS)->FindControl(ID_TEXT_COLOR));
    ASSERT_TRUE(button);
    // The toolbar's colour button shows the colour chosen.
    EXPECT_EQ(button->GetColor(), platform::gdi::RGB(200, 0, 0));

    // A colour of the button's grid is applied the same way.
    auto* selector = dynamic_cast<CXTPControlColorSelector*>(
        button->GetCommandBar()->FindControl(ID_TEXT_COLOR_SELECTOR));
    ASSERT_TRUE(selector);
    selector->SetColor(platform::gdi::RGB(0, 0, 255));
    // The command takes the grid's colour, blue, and applies it to the selected row.
    frame->OnCommand(ID_TEXT_COLOR_SELECTOR);
    EXPECT_EQ(row->getTextColor(), platform::gdi::RGB(0, 0, 255));
}

// the main window's own commands

// A document that handles a number the main window's menu uses too.
class GreedyDoc : public test::SheetDoc {
public:
    // Registers handlers for two command numbers: ID_PROJECT_PANE, which the main window owns, and
    // ID_EDIT_COPY, which it does not.
    GreedyDoc()
    {
        commandMap().add(ID_PROJECT_PANE, [this] { ++ran; });
        commandMap().add(ID_EDIT_COPY, [this] { ++copies; });
    }
    // Counts how many times the document's ID_PROJECT_PANE handler ran; it must stay 0.
    int ran = 0;
    // Counts how many times the document handled ID_EDIT_COPY.
    int copies = 0;
};

TEST_F(MainFrame, TheMenusOwnCommandsAreTheMainWindowsWhateverDocumentIsActive)
{
    // A fourth template made only for this test; its factory makes GreedyDoc documents with a
    // CChildFrame and a SheetView.
    auto* greedy = manager->AddDocTemplate(std::make_unique<platform::DocTemplate>(
        9999, QStringLiteral("\n别的\n别的\n别的 (*.xyz)\n.xyz\nrodo.Document\n别的"),
        [] { return std::make_unique<GreedyDoc>(); }, [] { return new CChildFrame; },
        [](QWidget* parent) { return new test::SheetView(0, parent); }));
    // Opened with an empty path; the static_cast holds because this template's factory makes only
    // GreedyDoc.
    auto* doc = static_cast<GreedyDoc*>(greedy->OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    CXTPDockingPane* pane = frame->paneManager()->FindPane(IDP_PROJECT);
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->IsClosed());
    // The project pane is open, so its command shows as checked.
    EXPECT_EQ(state(ID_PROJECT_PANE).checked(), 1);
    // The main window handles the command and closes the pane, even though the active document has
    // a handler for the same number.
    frame->OnCommand(ID_PROJECT_PANE);
    EXPECT_TRUE(pane->IsClosed());
    EXPECT_EQ(state(ID_PROJECT_PANE).checked(), 0);
    // The document's handler must not have run.
    EXPECT_EQ(doc->ran, 0);
    // Commands the main window does not own go to the document first.
    frame->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(doc->copies, 1);
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
}

TEST_F(MainFrame, TheDefaultTemplateIsChosenAndCancelled)
{
    // A file dialog that checks it was asked to open, with this title and filter, and returns a
    // chosen path.
    manager->setFileDialog([](bool open, const QString& title, const QString& filter, const QString&) {
        EXPECT_TRUE(open);
        EXPECT_EQ(title, QStringLiteral("设置默认模板"));
        EXPECT_EQ(filter, QStringLiteral("表格模板(*.jtm)"));
        return QStringLiteral("/模板/a.jtm");
    });
    frame->OnCommand(ID_DEFAULT_TEMPLATE);
    // The default template is kept in the profile under 模板/配料单.
    const auto value = [] { return platform::profileValue(QStringLiteral("模板"), QStringLiteral("配料单")).toString(); };
    EXPECT_EQ(value(), QStringLiteral("/模板/a.jtm"));
    // Answering No to the question keeps the default template.
    host->script({platform::Answer::No});
    frame->OnCommand(ID_CANCEL_DEFAULT_TEMPLATE);
    EXPECT_EQ(value(), QStringLiteral("/模板/a.jtm"));
    EXPECT_EQ(host->messageTexts(), QStringList{QStringLiteral("确定要取消“/模板/a.jtm”作为新建配料单的默认模板")});
    host->script({platform::Answer::Yes});
    frame->OnCommand(ID_CANCEL_DEFAULT_TEMPLATE);
    // Answering Yes clears the stored path.
    EXPECT_TRUE(value().isEmpty());
    // Nothing to cancel: no question.
    frame->OnCommand(ID_CANCEL_DEFAULT_TEMPLATE);
    // Still two messages, from the No and the Yes; the third cancel asked nothing.
    EXPECT_EQ(host->messageTexts().size(), 2);
}

TEST_F(MainFrame, ARecentProjectIsHandedToTheProjectPane)
{
    // Two recent projects stored in the profile before the commands are checked.
    platform::setProfileValue(QStringLiteral("Recent Project List"), QStringLiteral("Project1"), QStringLiteral("/工程/甲"));
    platform::setProfileValue(QStringLiteral("Recent Project List"), QStringLiteral("Project2"), QStringLiteral("/工程/乙"));
    QSignalSpy chosen(frame.get(), &CMainFrame::recentProjectChosen);
    // ID_RECENT_PROJECT_FIRST + 1 is the second entry, Project2, which exists; + 2 would be a
    // third, which does not.
    EXPECT_TRUE(enabled(ID_RECENT_PROJECT_FIRST + 1));
    EXPECT_FALSE(enabled(ID_RECENT_PROJECT_FIRST + 2));
    // Choosing the entry emits recentProjectChosen with its path instead of opening anything here.
    frame->OnCommand(ID_RECENT_PROJECT_FIRST + 1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("/工程/乙"));
}

TEST_F(MainFrame, TheHelpCommandsOpenTheShippedGuides)
{
    frame->OnCommand(ID_HELP_TUTORIAL);
    frame->OnCommand(ID_HELP_CHANGES);
    // host records each path handed to the desktop, in the order asked.
    const QStringList opened = host->opened();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/tutorial.html")));
    // The tutorial must exist on disk, not just have the right name.
    EXPECT_TRUE(QFileInfo::exists(opened[0]));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/changes.html")));
}

TEST_F(MainFrame, HelpWithoutABrowserSaysSoAndWhereTheGuideIs)
{
    // The desktop will fail to open what it is given, as when no browser is installed.
    host->setDesktopOpens(false);
    // F1, as the keyboard gives it to the program's window.
    frame->activateWindow();
    // The key is sent only after the window is active, as a real key press would reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F1);
    // The guide was still handed to the desktop once before the failure was reported.
    ASSERT_EQ(host->opened().size(), 1);
    ASSERT_EQ(host->messages().size(), 1u);
    const test::RecordedMessage said = host->messages().front();
    EXPECT_EQ(said.icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("没有找到能打开帮助的程序"))) << said.text.toStdString();
    // The warning names the guide's path with native separators, so the user can open it by hand.
    EXPECT_TRUE(said.text.contains(QDir::toNativeSeparators(host->opened().front())));
}

TEST_F(MainFrame, FilesDroppedOnTheWindowAreOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("落下.pld"));
    CVes_SetupTable table;
    // SaveFile returns 1 on success; an empty setup table gives a real file to drop.
    ASSERT_EQ(table.SaveFile(path), 1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // As the desktop delivers a drop: the window is entered first.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &drop);
    // On failure the messages the program showed are printed, to tell why nothing was opened.
    ASSERT_EQ(manager->documents().size(), 1u) << host->messageTexts().join(u'|').toStdString();
    // The document keeps the file's absolute path.
    EXPECT_EQ(manager->documents().front()->GetPathName(), QFileInfo(path).absoluteFilePath());
}

TEST_F(MainFrame, TheFileMenuListsTheRecentFiles)
{
    // Two files added in order, so 二.pld is the more recent one.
    manager->addToRecentFiles(QStringLiteral("/a/一.pld"));
    manager->addToRecentFiles(QStringLiteral("/a/二.pld"));
    // The File menu is taken to be the first item of the menu bar.
    QMenu* file = frame->GetCommandBars()->GetMenuBar()->actions().first()->menu();
    // The recent files are read only after aboutToShow, as the menu would show them.
    Q_EMIT file->aboutToShow();
    QStringList entries;
    // Only visible items whose data lies in the recent-file number range count as recent entries.
    for (QAction* a : file->actions())
        if (a->isVisible() && a->data().toInt() >= ID_FILE_MRU_FILE1 && a->data().toInt() <= ID_FILE_MRU_LAST)
            entries << a->text();
    // Most recent first, each numbered with a & accelerator starting at 1.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("&1 /a/二.pld"), QStringLiteral("&2 /a/一.pld")}));
}

// toolbars and keys across a restart

QToolBar* toolBarNamed(QMainWindow& window, const QString& name)
{
    // Returns the first toolbar with this title, or nullptr when none has it.
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (bar->windowTitle() == name)
            return bar;
    return nullptr;
}

TEST(MainFrameRestart, ToolbarLayoutAndShortcutsAreKept)
{
    // Made outside the inner block, so it lives across both frames.
    test::HostScope host;
    const QKeySequence key(QStringLiteral("Ctrl+Alt+Z"));
    {
        // The first frame is destroyed at the end of this block, before the second is made.
        FrameFixture first;
        ASSERT_TRUE(first.loaded);
        QToolBar* rows = toolBarNamed(*first.frame, QStringLiteral("表单行"));
        ASSERT_TRUE(rows);
        // Moves the rows toolbar to the left edge, away from where it starts.
        first.frame->addToolBar(Qt::LeftToolBarArea, rows);
        // Hidden, to check that a toolbar's visibility carries across the restart.
        toolBarNamed(*first.frame, QStringLiteral("工具"))->hide();
        // A key the user adds to zoom in, checked in the second frame.
        first.frame->GetCommandBars()->GetShortcutManager()->AddShortcut(ID_ZOOM_IN, key);
        // The first frame must accept the close before the second frame is made.
        ASSERT_TRUE(first.frame->close());
    }
    FrameFixture second(false);
    ASSERT_TRUE(second.loaded);
    // The toolbar moved by the first frame is again on the left.
    EXPECT_EQ(second.frame->toolBarArea(toolBarNamed(*second.frame, QStringLiteral("表单行"))),
              Qt::LeftToolBarArea);
    EXPECT_TRUE(toolBarNamed(*second.frame, QStringLiteral("工具"))->isHidden());
    // A toolbar that was not touched stays at the top, so only the changes made carry over.
    EXPECT_EQ(second.frame->toolBarArea(toolBarNamed(*second.frame, QStringLiteral("视图"))),
              Qt::TopToolBarArea);
    EXPECT_EQ(second.frame->GetCommandBars()->GetShortcutManager()->GetCommand(key), ID_ZOOM_IN);
    // The keys the program comes with are still there.
    EXPECT_EQ(second.frame->GetCommandBars()->GetShortcutManager()->GetCommand(QKeySequence(QStringLiteral("Ctrl+S"))),
              ID_FILE_SAVE);
}

TEST_F(MainFrame, ClosingWithAModifiedDocumentThatIsNotGivenUpStaysOpen)
{
    test::SheetDoc* doc = openSheet();
    // Marked modified, so that closing must ask whether to save.
    doc->SetModifiedFlag();
    // The question is answered Cancel, which gives up the close.
    host->script({platform::Answer::Cancel});
    // close() returns false because the close was refused.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // The modified document is still open.
    EXPECT_EQ(manager->documents().size(), 1u);
}

} // namespace
