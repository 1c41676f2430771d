// Frames of the toolkit: toolbars docked at any edge, docking panes that ask
// their frame for a window, the status bar's panes, document tabs, and the
// layout, options and shortcuts that a frame keeps in the profile across a
// restart.

#include "widgara/frame.h"
#include "widgara/shortcutmanager.h"
#include "widgara/shortcuttexts.h"
#include "widgara/statusbar.h"

#include "platform/profile.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Ids under which registerResources stores the menu, the three toolbars and the accelerator table,
// the commands those hold, and the panes' titles. Command id 0 is never used, because a toolbar
// list reads 0 as a group break.
constexpr int kFrameMenu = 9110;
constexpr int kAccelerators = 9111;
constexpr int kStandardBar = 9101;
constexpr int kSideBar = 9102;
constexpr int kGradeBar = 9103;
constexpr int kNew = 9201;
constexpr int kFrameOpen = 9202;
constexpr int kZoom = 9203;
constexpr int kGrade1 = 9204;
constexpr int kGrade2 = 9205;
constexpr int kProjectPane = 4000;
constexpr int kPropertyPane = 4001;
constexpr int kTreePane = 4003;
// The profile section under which the bars keep their options, their state and their shortcuts.
// The restart test reads the entries back as kSection plus "/BarState", "/Shortcuts" and
// "/Options/LargeIcons".
const QString kSection = QStringLiteral("CommandBars");

// Every TestFrame and each status bar test calls this before it uses the ids, so no test depends
// on another having run first.
void registerResources()
{
    widgara::Resources& r = widgara::resources();
    r.setMenu(kFrameMenu, {{QStringLiteral("文件"), 0,
                       {{QStringLiteral("新建"), kNew, {}}, {QStringLiteral("打开"), kFrameOpen, {}}}},
                      {QStringLiteral("视图"), 0, {{QStringLiteral("放大"), kZoom, {}}}}});
    // LoadToolBar reads the 0 as a group break, so this bar gets three buttons, and the zoom
    // button begins a new group.
    r.setToolBar(kStandardBar, {kNew, kFrameOpen, 0, kZoom});
    r.setToolBar(kSideBar, {kZoom});
    r.setToolBar(kGradeBar, {kGrade1, kGrade2});
    // This is the default key table. Ctrl+O stays bound to kFrameOpen unless saved shortcuts drop
    // it, as the restart test does.
    r.setAccelerators(kAccelerators, {{QKeySequence(QStringLiteral("Ctrl+N")), kNew},
                                      {QKeySequence(QStringLiteral("Ctrl+O")), kFrameOpen}});
    r.setString(kProjectPane, QStringLiteral("工程管理"));
    r.setString(kPropertyPane, QStringLiteral("属性"));
    r.setString(kTreePane, QStringLiteral("构件列表"));
    // Texts of the status bar panes with these ids. PanesInOrderWithTheirTexts reads them back
    // through GetPaneText.
    r.setString(59137, QStringLiteral("CAP"));
    r.setString(59144, QStringLiteral("重量"));
}

// A frame built the way the program builds its own: menu and three
// toolbars, three panes, a status bar; the layout loaded at creation and
// saved at close.
class TestFrame : public CXTPMDIFrameWnd {
public:
    // The order matters. Saved state is loaded only after the three bars exist, so there are bars
    // for it to place. The panes are installed before any of them is created.
    TestFrame()
    {
        registerResources();
        resize(900, 600);
        InitCommandBars();
        CXTPCommandBars* bars = GetCommandBars();
        bars->SetMenu(QStringLiteral("标准菜单"), kFrameMenu);
        standard = bars->Add(QStringLiteral("标准"), xtpBarTop);
        standard->LoadToolBar(kStandardBar);
        side = bars->Add(QStringLiteral("表单行"), xtpBarRight);
        side->LoadToolBar(kSideBar);
        grades = bars->Add(QStringLiteral("钢筋级别"), xtpBarLeft);
        grades->LoadToolBar(kGradeBar);
        // The defaults are set before LoadShortcuts. With nothing saved they stay in force. A
        // saved list takes their place, so a key dropped before a restart stays dropped after it.
        bars->GetShortcutManager()->SetAccelerators(kAccelerators);
        bars->LoadOptions(kSection);
        bars->LoadBarState(kSection);
        bars->GetShortcutManager()->LoadShortcuts(kSection);

        // The manager must be installed on the frame before CreatePane, since panes dock into this
        // window.
        panes.InstallDockingPanes(this);
        project = panes.CreatePane(kProjectPane, QRect(0, 0, 160, 120), xtpPaneDockLeft);
        property = panes.CreatePane(kPropertyPane, QRect(0, 0, 210, 120), xtpPaneDockRight);
        // The tree pane is created beside the property pane and then attached to it as a tab.
        // ShowPane brings the property pane to the front, so only that pane asks for its window
        // during construction.
        tree = panes.CreatePane(kTreePane, QRect(0, 120, 210, 140), xtpPaneDockBottom, property);
        panes.AttachPane(tree, property);
        panes.ShowPane(property);

        status.Create(this);
        // ID_SEPARATOR is the pane that receives prompts. The two ids after it show the texts
        // registered for them.
        status.SetIndicators({ID_SEPARATOR, 59144, 59137});
    }

    // Writes what the constructor loads, under the same section, so a TestFrame built afterwards
    // finds it. The pane layout goes to DockingPaneLayouts/NormalLayout in the profile. This must
    // run while the frame still exists.
    void saveLayout()
    {
        CXTPCommandBars* bars = GetCommandBars();
        bars->SaveOptions(kSection);
        bars->SaveBarState(kSection);
        bars->GetShortcutManager()->SaveShortcuts(kSection);
        panes.GetLayout()->Save(QStringLiteral("NormalLayout"));
    }

    // Every notification is recorded as a (code, pane id) pair, which lets the tests count how
    // often panes asked. Only XTP_DPN_SHOWWINDOW gets a window: a label showing the pane's title.
    long OnDockingPaneNotify(int code, CXTPDockingPane* pane) override
    {
        asked.push_back({code, pane->GetID()});
        if (code != XTP_DPN_SHOWWINDOW)
            return 0;
        pane->Attach(new QLabel(pane->GetTitle()));
        return 1;
    }

    // Records each command run, in order. The key tests compare this list with the expected
    // sequence.
    void OnCommand(int id) override { commands.push_back(id); }
    // Only kFrameOpen's state is driven. Setting openEnabled to false makes Ctrl+O run nothing.
    void OnUpdateCommandUI(CCmdUI* ui) override
    {
        if (ui->m_nID == kFrameOpen)
            ui->Enable(openEnabled);
    }

    CXTPToolBar* standard = nullptr;
    CXTPToolBar* side = nullptr;
    CXTPToolBar* grades = nullptr;
    CXTPDockingPaneManager panes;
    CXTPDockingPane* project = nullptr;
    CXTPDockingPane* property = nullptr;
    CXTPDockingPane* tree = nullptr;
    CXTPStatusBar status;
    std::vector<std::pair<int, int>> asked;
    std::vector<int> commands;
    bool openEnabled = true;
};

// Clearing the profile both before and after each test means every test starts with nothing saved
// and leaves nothing behind.
void clearProfile()
{
    platform::openProfile()->clear();
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { clearProfile(); }
    void TearDown() override { clearProfile(); }

    // Shortcuts sent with QTest::keyClick fire only in an active window. The helper therefore
    // waits first for the frame to be exposed and then for it to become active.
    static void showActive(QWidget& frame)
    {
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QApplication::setActiveWindow(&frame);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
};

TEST_F(FrameTest, ToolbarsDockAtTheEdgesTheyAskFor)
{
    TestFrame frame;
    showActive(frame);
    CXTPCommandBars* bars = frame.GetCommandBars();
    EXPECT_EQ(bars->GetDockPosition(frame.standard), xtpBarTop);
    EXPECT_EQ(bars->GetDockPosition(frame.side), xtpBarRight);
    EXPECT_EQ(bars->GetDockPosition(frame.grades), xtpBarLeft);
    // A bar docked at the right edge lays its buttons out down the bar.
    EXPECT_EQ(frame.side->GetOrientation(), Qt::Vertical);
    EXPECT_EQ(frame.standard->GetOrientation(), Qt::Horizontal);
    EXPECT_EQ(frame.menuBar(), bars->GetMenuBar());

    // Docked beside a bar of another edge, a bar moves to that edge.
    bars->DockRightOf(frame.grades, frame.standard);
    EXPECT_EQ(bars->GetDockPosition(frame.grades), xtpBarTop);
    EXPECT_EQ(frame.grades->GetOrientation(), Qt::Horizontal);
    // With command bars present, SetVisible and IsVisible both go through them, so hiding is
    // checked through the same path the frame uses.
    frame.grades->SetVisible(false);
    EXPECT_FALSE(frame.grades->IsVisible());
}

TEST_F(FrameTest, APaneAsksForItsWindowOnceWhenItIsFirstShown)
{
    TestFrame frame;
    // The property pane was shown in front of its tabs at once.
    ASSERT_EQ(frame.asked, (std::vector<std::pair<int, int>>{{XTP_DPN_SHOWWINDOW, kPropertyPane}}));
    // The project pane is on its own edge and has not been closed, even though its window is only
    // asked for when it is shown.
    EXPECT_FALSE(frame.project->IsClosed());
    showActive(frame);
    // The tree is behind the property pane's tab: not asked yet.
    EXPECT_TRUE(frame.project->IsValid());
    EXPECT_TRUE(frame.property->IsValid());
    EXPECT_FALSE(frame.tree->IsValid());
    // Showing the frame asks only for the windows of panes that become visible. Every recorded
    // entry so far is a show-window request.
    for (const auto& [code, id] : frame.asked)
        EXPECT_EQ(code, XTP_DPN_SHOWWINDOW);

    frame.panes.ShowPane(kTreePane);
    EXPECT_TRUE(frame.tree->IsValid());
    // The count is taken after the tree pane has its window. Closing the project pane and showing
    // it again must add no entry.
    const size_t asked = frame.asked.size();
    frame.panes.ClosePane(kProjectPane);
    EXPECT_TRUE(frame.project->IsClosed());
    frame.panes.ShowPane(frame.project);
    EXPECT_FALSE(frame.project->IsClosed());
    EXPECT_EQ(frame.asked.size(), asked) << "a pane with a window is not asked again";
    EXPECT_EQ(frame.panes.FindPane(kPropertyPane), frame.property);
    // An id that no pane has gives nullptr.
    EXPECT_EQ(frame.panes.FindPane(1234), nullptr);
    // The dock widget takes its title from the string resource registered under the pane's id.
    EXPECT_EQ(frame.property->dockWidget()->windowTitle(), QStringLiteral("属性"));
}

TEST_F(FrameTest, PaneTitleHasACaptionAndAShortCaption)
{
    TestFrame frame;
    // The text before the newline becomes the dock widget's caption, and the text after it becomes
    // the short title.
    frame.property->SetTitle(QStringLiteral("属性 - 配料单1\n属性"));
    EXPECT_EQ(frame.property->dockWidget()->windowTitle(), QStringLiteral("属性 - 配料单1"));
    EXPECT_EQ(frame.property->GetShortTitle(), QStringLiteral("属性"));
}

TEST_F(FrameTest, KeysRunTheirCommandsWhenEnabled)
{
    TestFrame frame;
    showActive(frame);
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    // OnUpdateCommandUI now disables kFrameOpen. Ctrl+O therefore runs nothing, and commands holds
    // only kNew.
    frame.openEnabled = false;
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(frame.commands, std::vector<int>({kNew}));
    // The menu shows the key of its command.
    const QList<QAction*> actions = frame.menuBar()->findChildren<QAction*>();
    const auto newAction = std::find_if(actions.begin(), actions.end(),
                                        [](QAction* a) { return a->data().toInt() == kNew; });
    ASSERT_NE(newAction, actions.end());
    EXPECT_EQ((*newAction)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
}

TEST_F(FrameTest, LayoutOptionsAndShortcutsSurviveARestart)
{
    {
        TestFrame frame;
        showActive(frame);
        // The user drags the side bar to the bottom, hides the grade bar,
        // closes the project pane, binds a key of their own and drops one.
        auto* sideFrame = qobject_cast<QToolBar*>(frame.side->parentWidget());
        ASSERT_NE(sideFrame, nullptr);
        frame.addToolBar(Qt::BottomToolBarArea, sideFrame);
        frame.grades->SetVisible(false);
        frame.panes.ClosePane(kProjectPane);
        CXTPShortcutManager* keys = frame.GetCommandBars()->GetShortcutManager();
        keys->AddShortcut(kZoom, QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        keys->RemoveShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        frame.GetCommandBars()->GetCommandBarsOptions()->bLargeIcons = true;
        // Saved while the frame is still alive, because everything that saveLayout writes is read
        // from it.
        frame.saveLayout();
    }
    const std::unique_ptr<QSettings> profile = platform::openProfile();
    EXPECT_FALSE(profile->value(kSection + QStringLiteral("/BarState")).toByteArray().isEmpty());
    // Shortcuts are stored as "id=key" strings. Ctrl+N stays as "9201=Ctrl+N", Ctrl+O is gone, and
    // the zoom command's new key is added.
    EXPECT_EQ(profile->value(kSection + QStringLiteral("/Shortcuts")).toStringList(),
              QStringList({QStringLiteral("%1=Ctrl+N").arg(kNew), QStringLiteral("%1=Ctrl+Shift+Z").arg(kZoom)}));
    EXPECT_TRUE(profile->value(kSection + QStringLiteral("/Options/LargeIcons")).toBool());
    EXPECT_FALSE(profile->value(QStringLiteral("DockingPaneLayouts/NormalLayout")).toByteArray().isEmpty());

    TestFrame again;
    showActive(again);
    CXTPCommandBars* bars = again.GetCommandBars();
    // A bar docked at the bottom lays itself out horizontally, whereas it was vertical on the
    // right edge.
    EXPECT_EQ(bars->GetDockPosition(again.side), xtpBarBottom);
    EXPECT_EQ(again.side->GetOrientation(), Qt::Horizontal);
    EXPECT_FALSE(again.grades->IsVisible());
    EXPECT_TRUE(again.standard->IsVisible());
    EXPECT_TRUE(again.project->IsClosed());
    EXPECT_FALSE(again.property->IsClosed());
    EXPECT_TRUE(bars->GetCommandBarsOptions()->bLargeIcons);
    // Ctrl+Shift+Z runs zoom, Ctrl+O runs nothing because it was dropped before saving, and Ctrl+N
    // runs new. That gives exactly kZoom then kNew.
    QTest::keyClick(&again, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&again, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&again, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(again.commands, std::vector<int>({kZoom, kNew}));
}

TEST_F(FrameTest, ASavedPaneLayoutIsReadBack)
{
    QByteArray saved;
    {
        TestFrame frame;
        showActive(frame);
        frame.panes.ClosePane(kPropertyPane);
        frame.panes.GetLayout()->Save(QStringLiteral("NormalLayout"));
    }
    TestFrame again;
    showActive(again);
    // The property pane was closed when the layout was saved, yet the new frame shows it. The
    // saved pane layout takes effect only through SetLayout below.
    EXPECT_FALSE(again.property->IsClosed());
    CXTPDockingPaneLayout layout;
    ASSERT_TRUE(layout.Load(QStringLiteral("NormalLayout")));
    EXPECT_TRUE(again.panes.SetLayout(layout));
    EXPECT_TRUE(again.property->IsClosed());
    // Load returns false for a name that was never saved.
    EXPECT_FALSE(CXTPDockingPaneLayout().Load(QStringLiteral("NoSuchLayout")));
}

TEST_F(FrameTest, NothingSavedLoadsNothing)
{
    TestFrame frame;
    CXTPCommandBars* bars = frame.GetCommandBars();
    // With an empty profile each loader reports false, and the defaults stay in force. Ctrl+O
    // still maps to kFrameOpen from the accelerator table.
    EXPECT_FALSE(bars->LoadBarState(kSection));
    EXPECT_FALSE(bars->LoadOptions(kSection));
    EXPECT_FALSE(bars->GetShortcutManager()->LoadShortcuts(kSection));
    EXPECT_EQ(bars->GetShortcutManager()->GetCommand(QKeySequence(QStringLiteral("Ctrl+O"))), kFrameOpen);
}

TEST_F(FrameTest, ADamagedBarStateLeavesTheBarsWhereTheyAre)
{
    // These bytes are not a state the bars wrote.
    const char damaged[] = "\x00\x00\x00\xff garbage";
    // Passing sizeof minus 1 keeps the embedded zero bytes but drops the string's terminating
    // zero. A QByteArray built from the pointer alone would stop at the first zero.
    platform::setProfileValue(kSection, QStringLiteral("BarState"), QByteArray(damaged, sizeof damaged - 1));
    TestFrame frame;
    showActive(frame);
    // A state that cannot be read leaves every bar at the edge the constructor gave it, and leaves
    // it visible.
    EXPECT_EQ(frame.GetCommandBars()->GetDockPosition(frame.side), xtpBarRight);
    EXPECT_TRUE(frame.grades->IsVisible());
}

// The profile's shortcut entries as they may be found there.
struct ShortcutTextCase {
    // Used as the parameterised test's name through the name generator at the end of
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    QStringList entries;
    // The bindings expected, in order, as key text and command id.
    std::vector<std::pair<QString, int>> expected;
};

class ShortcutTexts : public ::testing::TestWithParam<ShortcutTextCase> {};

TEST_P(ShortcutTexts, ReadBackWhatIsUsable)
{
    const ShortcutTextCase& c = GetParam();
    const auto bindings = widgara::shortcutsFromStrings(c.entries);
    // Sizes are compared first, so the loop below indexes both lists within range.
    ASSERT_EQ(bindings.size(), c.expected.size());
    for (size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_EQ(bindings[i].first, QKeySequence(c.expected[i].first));
        EXPECT_EQ(bindings[i].second, c.expected[i].second);
    }
}

// Cases that are dropped: an entry without "=", a command that is empty, not a number, negative or
// zero, and a key that is empty or cannot be parsed. When two entries bind the same key, only the
// first binding is kept.
INSTANTIATE_TEST_SUITE_P(
    Entries, ShortcutTexts,
    ::testing::Values(
        ShortcutTextCase{"Plain", {"32806=Ctrl+I", "57643=Ctrl+Z"}, {{"Ctrl+I", 32806}, {"Ctrl+Z", 57643}}},
        ShortcutTextCase{"FunctionKey", {"57670=F1"}, {{"F1", 57670}}},
        ShortcutTextCase{"NoEquals", {"32806Ctrl+I"}, {}},
        ShortcutTextCase{"NoCommand", {"=Ctrl+I", "abc=Ctrl+I", "-4=Ctrl+I", "0=Ctrl+I"}, {}},
        ShortcutTextCase{"NoKey", {"32806=", "32806=NotAKey"}, {}},
        ShortcutTextCase{"RepeatedKeyKeepsTheFirst", {"1=Ctrl+A", "2=Ctrl+A"}, {{"Ctrl+A", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries found by fuzzing: control characters that make a key sequence
// which wrote back differently.
TEST(ShortcutTextsRoundTrip, OddEntriesReadBackAsTheyWereTaken)
{
    const QStringList entries = QString::fromUtf8(QByteArray::fromBase64(
        "AAAAQQo0PREsNAo0P6wRCjkKCj8AAABBCjQ9ESw0ND+sEQo5PREy")).split(QLatin1Char('\n'));
    // Whatever these entries read as is the starting point. Comparing after a write and a second
    // read, rather than against the raw entries, tolerates text that is written back in another
    // form.
    const auto bindings = widgara::shortcutsFromStrings(entries);
    EXPECT_EQ(widgara::shortcutsFromStrings(widgara::shortcutsToStrings(bindings)), bindings);
}

TEST(ShortcutTextsRoundTrip, WrittenEntriesReadBackTheSame)
{
    const std::vector<std::pair<QKeySequence, int>> bindings{
        {QKeySequence(QStringLiteral("Ctrl+Shift+F5")), 33771}, {QKeySequence(Qt::Key_Delete), 57632}};
    EXPECT_EQ(widgara::shortcutsFromStrings(widgara::shortcutsToStrings(bindings)), bindings);
}

TEST(StatusBar, PanesInOrderWithTheirTexts)
{
    registerResources();
    QMainWindow window;
    CXTPStatusBar bar;
    // Creating the bar makes it the window's status bar, as the next check confirms.
    ASSERT_TRUE(bar.Create(&window, 0x50008200, 59393));
    EXPECT_EQ(window.statusBar(), &bar);
    ASSERT_TRUE(bar.SetIndicators({ID_SEPARATOR, 59144, 59137}));
    // A list that repeats an id is rejected.
    EXPECT_FALSE(bar.SetIndicators({59144, 59144}));
    // Inserting at index 0 moves the others along: the separator goes to 1, 59144 to 2 and 59137
    // to 3. 59143 is appended after that, which makes five panes.
    CXTPStatusBarPane* caption = bar.AddIndicator(59142, 0);
    ASSERT_NE(caption, nullptr);
    // A second pane with an id that is already present is refused and gives nullptr.
    EXPECT_EQ(bar.AddIndicator(59142), nullptr) << "an id is one pane";
    bar.AddIndicator(59143);
    ASSERT_EQ(bar.GetPaneCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(59144), 2);
    EXPECT_EQ(bar.GetPaneText(2), QStringLiteral("重量"));
    EXPECT_EQ(bar.GetPaneText(3), QStringLiteral("CAP"));
    EXPECT_TRUE(bar.SetPaneText(2, QStringLiteral("重量:12.50")));
    EXPECT_EQ(bar.FindPane(59144)->GetText(), QStringLiteral("重量:12.50"));
    // Index 9 is past the five panes, so SetPaneText fails.
    EXPECT_FALSE(bar.SetPaneText(9, QStringLiteral("x")));

    caption->SetStyle(caption->GetStyle() | SBPS_POPOUT);
    // RGB(0, 0, 127) becomes the WindowText colour of the pane label's palette.
    caption->SetTextColor(platform::gdi::RGB(0, 0, 127));
    EXPECT_EQ(caption->label()->palette().color(QPalette::WindowText), QColor(0, 0, 127));
    bar.FindPane(59144)->SetEnabled(false);
    EXPECT_FALSE(bar.FindPane(59144)->label()->isEnabled());

    // A prompt goes to the separator pane; the other panes stay.
    window.show();
    // The prompt replaces the text of the separator pane, which is at index 1 after the insert at
    // index 0.
    bar.showMessage(QStringLiteral("打开一个文件"));
    EXPECT_EQ(bar.GetPaneText(1), QStringLiteral("打开一个文件"));
    EXPECT_TRUE(bar.FindPane(59142)->label()->isVisible());
    EXPECT_TRUE(bar.RemoveIndicator(59143));
    EXPECT_EQ(bar.GetPaneCount(), 4);
}

// The main window refreshes its panes four times a second with what they
// show already: a pane is painted again only when something it shows
// changed (a text laid out again waits for Qt's font database, which other
// threads hold while they load fonts).
TEST(StatusBar, APaneIsPaintedAgainOnlyWhenWhatItShowsChanged)
{
    registerResources();
    QMainWindow window;
    CXTPStatusBar bar;
    ASSERT_TRUE(bar.Create(&window, 0x50008200, 59393));
    ASSERT_TRUE(bar.SetIndicators({ID_SEPARATOR, 59144}));
    CXTPStatusBarPane* pane = bar.FindPane(59144);
    ASSERT_NE(pane, nullptr);
    // The text is set before the window is shown, so the first paint already shows it and
    // repeating it later changes nothing.
    pane->SetText(QStringLiteral("重量:12.50"));
    window.resize(600, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Counts paint events on the label without consuming them, since eventFilter returns false.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    pane->label()->installEventFilter(&count);
    // Waits 50 ms so that earlier paints have finished, resets the count, applies the change, and
    // then gives the repaint 100 ms to arrive.
    const auto paintsAfter = [&](const std::function<void()>& change) {
        QTest::qWait(50);
        count.paints = 0;
        change();
        QTest::qWait(100);
        return count.paints;
    };
    // Three rounds that each set every property to the value it already has must cause no paint at
    // all.
    EXPECT_EQ(paintsAfter([&] {
        for (int i = 0; i < 3; ++i) {
            pane->SetEnabled(true);
            pane->SetText(QStringLiteral("重量:12.50"));
            pane->SetWidth(0);
            pane->SetStyle(pane->GetStyle());
            pane->SetIconIndex(-1);
        }
    }), 0);
    EXPECT_GT(paintsAfter([&] { pane->SetText(QStringLiteral("重量:13.00")); }), 0);
    EXPECT_GT(paintsAfter([&] { pane->SetEnabled(false); }), 0);
    EXPECT_GT(paintsAfter([&] { pane->SetStyle(pane->GetStyle() | SBPS_POPOUT); }), 0);
    EXPECT_GT(paintsAfter([&] { pane->SetTextColor(platform::gdi::RGB(0, 0, 127)); }), 0);
    pane->label()->removeEventFilter(&count);
}

TEST(TabClient, DocumentWindowsShowAsTabsWithTheirTitles)
{
    CXTPMDIFrameWnd frame;
    CXTPTabClientWnd tabs;
    // Once the tab client is attached, the frame's MDI area switches to tabbed view, as checked
    // after show.
    ASSERT_TRUE(tabs.Attach(&frame, true));
    tabs.EnableToolTips(xtpTabToolTipAlways);
    tabs.SetFlags(xtpWorkspaceTabsClosable | xtpWorkspaceTabsMovable | xtpWorkspaceFlatTabs);
    for (const char* title : {"配料单1", "加工单1"}) {
        auto* child = new QLabel;
        child->setWindowTitle(QString::fromUtf8(title));
        // Tabs follow the order in which children are added, so the second title is at index 1.
        frame.MDIAddChild(child);
    }
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.mdiArea()->viewMode(), QMdiArea::TabbedView);
    QTabBar* bar = tabs.tabBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1), QStringLiteral("加工单1"));
    // The first document is activated. The tooltip of the inactive tab at index 1 must still be
    // its title.
    frame.MDIActivate(frame.mdiArea()->subWindowList().front()->widget());
    EXPECT_EQ(bar->tabToolTip(1), QStringLiteral("加工单1"));
    EXPECT_TRUE(bar->tabsClosable());
    EXPECT_EQ(frame.MDIGetActive()->windowTitle(), QStringLiteral("配料单1"));
}

// A narrow tab shows its title cut short; its tooltip is the whole title as
// it stands when the pointer rests on the tab, a title changed since
// included.
TEST(TabClient, ATabsTooltipIsItsWholeTitle)
{
    CXTPMDIFrameWnd frame;
    CXTPTabClientWnd tabs;
    ASSERT_TRUE(tabs.Attach(&frame, true));
    tabs.EnableToolTips(xtpTabToolTipAlways);
    QList<QLabel*> children;
    for (const char* title : {"一层柱钢筋配料单.pld", "一层梁钢筋配料单.pld"}) {
        auto* child = new QLabel;
        child->setWindowTitle(QString::fromUtf8(title));
        frame.MDIAddChild(child);
        children << child;
    }
    // The frame is made narrow enough that the long titles are cut short on their tabs.
    frame.resize(260, 200);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    children[1]->setWindowTitle(QStringLiteral("一层梁钢筋加工单.jgd"));
    // Lets the tab bar pick up the title changed after showing before the tooltip is asked for.
    QCoreApplication::processEvents();
    QTabBar* bar = tabs.tabBar();
    ASSERT_NE(bar, nullptr);
    const QRect second = bar->tabRect(1);
    // A ToolTip help event at the centre of the second tab acts like a pointer resting there.
    QHelpEvent help(QEvent::ToolTip, second.center(), bar->mapToGlobal(second.center()));
    QCoreApplication::sendEvent(bar, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("一层梁钢筋加工单.jgd"));
    // Hides the tooltip so that it does not stay visible after this test.
    QToolTip::hideText();
}

} // namespace
