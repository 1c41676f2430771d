// Command bars of a dialog: commands and notifications reach the owner, the
// owner supplies controls of its own, update handlers set the states.

#include "widgara/commandbars.h"
#include "widgara/controlcombobox.h"
#include "widgara/controlpopup.h"
#include "widgara/controlwidget.h"
#include "widgara/edit.h"
#include "widgara/resources.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Resource ids for the test toolbar and menu; the command ids below are what the owner, the update
// handlers and the tests look controls up by.
constexpr int kToolBarId = 9001;
constexpr int kMenuId = 9002;
// kLine and kArc are checked by mode, kKind and kHeight become combos, kWidth becomes a popup and
// kDelete is the one disabled or used to clear the bar.
constexpr int kLine = 101;
constexpr int kArc = 102;
constexpr int kKind = 103;
constexpr int kHeight = 104;
constexpr int kWidth = 105;
constexpr int kDelete = 106;
constexpr int kOpen = 201;

// Copy of each create-control request, so that tests can check which commands were offered, in
// what order and at what index.
struct Request {
    int id;
    bool toolBar;
    int type;
    int index;
};

// One control notification as the owner saw it; selection is the combo's current index, or -2 when
// the control is not a combo.
struct BarNotice {
    int code;
    int id;
    int selection;
};

// A dialog that owns command bars and records what reaches it.
class BarsOwner : public QWidget, public CXTPCommandBarsSite {
public:
    // The site must be set here, before the fixture loads the toolbar, or the create requests of
    // LoadToolBar would not reach this owner and would not be recorded.
    BarsOwner()
    {
        resize(500, 300);
        bars.SetSite(this);
    }

    // Records every request first, so menu requests are counted too, then supplies its own control
    // for three toolbar ids; returning 0 leaves the bar to make its default button, as kLine
    // shows.
    int OnCreateControl(XTP_COMMANDBARS_CREATECONTROL* request) override
    {
        requests.push_back({request->nID, request->bToolBar, request->controlType, request->nIndex});
        if (!request->bToolBar)
            return 0;
        // The combo replaces kKind only when a plain button was asked for.
        if (request->nID == kKind && request->controlType == xtpControlButton) {
            auto combo = std::make_unique<CXTPControlComboBox>();
            combo->SetDropDownListStyle();
            combo->AddString(QStringLiteral("钢筋线"));
            combo->AddString(QStringLiteral("辅助线"));
            combo->SetWidth(100);
            combo->SetCaption(QStringLiteral("类型"));
            combo->SetEditHint(QStringLiteral("绘图类型"));
            // Index 0 makes the first entry current, which the combo test reads back as
            // currentText.
            combo->SetCurSel(0);
            request->pControl = std::move(combo);
            return 1;
        }
        if (request->nID == kHeight) {
            auto combo = std::make_unique<CXTPControlComboBox>();
            // false leaves the combo editable, unlike kKind.
            combo->SetDropDownListStyle(false);
            // Entries are "1" to "20", so the entry at index k reads k+1: SetCurSel(7) shows "8",
            // and typing "12" later matches index 11.
            for (int i = 1; i <= 20; ++i)
                combo->AddString(QString::number(i));
            combo->SetEditHint(QStringLiteral("选择字高"));
            combo->SetCurSel(7);
            request->pControl = std::move(combo);
            return 1;
        }
        if (request->nID == kWidth) {
            auto popup = CXTPControlPopup::CreateControlPopup(xtpControlButtonPopup);
            // With manual update the update pass leaves this control alone, so the Enable(false)
            // in OnUpdateCommandUI must not disable it.
            popup->SetFlags(xtpFlagManualUpdate);
            auto bar = CXTPPopupToolBar::CreatePopupToolBar(&bars);
            // Buttons get ids 1001 to 1003; the popup test clicks 1002.
            for (int i = 1; i <= 3; ++i)
                bar->GetControls()->Add(std::make_unique<CXTPControlButton>(), 1000 + i);
            popup->SetCommandBar(std::move(bar));
            request->pControl = std::move(popup);
            return 1;
        }
        return 0;
    }

    // Answers 1 when handleNotices is set, and the tests show this stops the command; answering 0
    // lets it go on to OnCommand.
    long OnControlNotify(int code, CXTPControl* control) override
    {
        auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
        notices.push_back({code, control->GetID(), combo ? combo->GetCurSel() : -2});
        return handleNotices ? 1 : 0;
    }

    // With removeOnDelete, kDelete empties the first bar while the clicked control's own command
    // is still running.
    void OnCommand(int id) override
    {
        commands.push_back(id);
        if (id == kDelete && removeOnDelete)
            bars.GetAt(0)->GetControls()->RemoveAll();
    }

    // Called for each control during an update pass; each branch sets one control's state from the
    // owner's fields.
    void OnUpdateCommandUI(CCmdUI* ui) override
    {
        if (ui->m_nID == kDelete)
            ui->Enable(deleteEnabled);
        if (ui->m_nID == kLine)
            ui->SetCheck(mode == kLine);
        if (ui->m_nID == kArc)
            ui->SetCheck(mode == kArc);
        if (ui->m_nID == kWidth)
            ui->Enable(false); // must not reach a manually updated control
        // FromUI maps the update object back to its control, so the test can check that the combo
        // took part in the pass.
        if (ui->m_nID == kKind)
            updatedCombo = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromUI(ui));
    }

    CXTPCommandBars bars;
    std::vector<Request> requests;
    std::vector<BarNotice> notices;
    std::vector<int> commands;
    // Defaults to 1, so notified commands stop at OnControlNotify unless a test clears this.
    bool handleNotices = true;
    bool removeOnDelete = false;
    bool deleteEnabled = true;
    int mode = 0;
    CXTPControlComboBox* updatedCombo = nullptr;
};

class CommandBarsTest : public ::testing::Test {
protected:
    // Zeros in the toolbar list are separators: eight entries give six commands, and kHeight and
    // kDelete begin new groups.
    void SetUp() override
    {
        widgara::Resources& r = widgara::resources();
        r.setToolBar(kToolBarId, {kKind, kLine, kArc, 0, kHeight, kWidth, 0, kDelete});
        // A string starting with a newline has an empty prompt and a tooltip made of the text
        // after the newline.
        r.setString(kLine, QStringLiteral("\n线段：绘制单根线段"));
        r.setString(kDelete, QStringLiteral("删除"));
        // One top menu with three entries; the empty middle entry becomes a separator.
        r.setMenu(kMenuId, {{QStringLiteral("文件"), 0,
                             {{QStringLiteral("打开"), kOpen, {}}, {}, {QStringLiteral("删除"), kDelete, {}}}}});
        // Resources must be registered before LoadToolBar, which reads them and sends one create
        // request per command.
        bar = owner.bars.Add(QStringLiteral("绘制"), xtpBarTop);
        ASSERT_TRUE(bar->LoadToolBar(kToolBarId));
        // Shown so that the widgets are visible and take the test's mouse clicks.
        owner.show();
    }

    // Assumes the id is on the bar; FindControl's result is used without a check.
    QWidget* widgetOf(int id) const { return bar->FindControl(id)->widget(); }

    BarsOwner owner;
    CXTPToolBar* bar = nullptr;
};

TEST_F(CommandBarsTest, ButtonCommandReachesOwnerAndSignal)
{
    // Answering 0 lets the notification pass, so the click reaches both OnCommand and the
    // commandExecuted signal.
    owner.handleNotices = false;
    QSignalSpy executed(&owner.bars, &CXTPCommandBars::commandExecuted);
    QTest::mouseClick(widgetOf(kArc), Qt::LeftButton);
    EXPECT_EQ(owner.commands, std::vector<int>{kArc});
    ASSERT_EQ(executed.count(), 1);
    EXPECT_EQ(executed.at(0).at(0).toInt(), kArc);
    // The notification came first and, unanswered, let the command through.
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, CBN_XTP_EXECUTE);
}

TEST_F(CommandBarsTest, DisabledButtonDoesNothing)
{
    // The disabled state comes only from an update pass, so it is run before the click.
    owner.deleteEnabled = false;
    owner.bars.UpdateCommandBars();
    QTest::mouseClick(widgetOf(kDelete), Qt::LeftButton);
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_FALSE(widgetOf(kDelete)->isEnabled());
}

TEST_F(CommandBarsTest, EveryToolbarCommandIsOfferedToTheOwnerInOrder)
{
    // Six requests, not eight: separators are not offered, and index counts controls, so kHeight
    // has index 3 though it is fifth in the resource list.
    ASSERT_EQ(owner.requests.size(), 6u);
    const int ids[] = {kKind, kLine, kArc, kHeight, kWidth, kDelete};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(owner.requests[i].id, ids[i]);
        EXPECT_TRUE(owner.requests[i].toolBar);
        EXPECT_EQ(owner.requests[i].type, xtpControlButton);
        EXPECT_EQ(owner.requests[i].index, i);
    }
    EXPECT_EQ(bar->GetControlCount(), 6);
    EXPECT_TRUE(bar->FindControl(kHeight)->GetBeginGroup());
    EXPECT_TRUE(bar->FindControl(kDelete)->GetBeginGroup());
    EXPECT_FALSE(bar->FindControl(kArc)->GetBeginGroup());
}

// A loaded toolbar makes each widget once, for the full bar: none made on
// the way is left behind, hidden, for the event loop to delete.
TEST_F(CommandBarsTest, ALoadedToolbarMakesEachWidgetOnce)
{
    std::vector<QWidget*> shown;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        shown.push_back(bar->GetControl(i)->widget());
    int separators = 0;
    // Every direct child that is neither the overflow button nor a control's widget must be a
    // separator, two for the two zeros; any other widget left over fails here.
    for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == bar->overflowButton() || std::find(shown.begin(), shown.end(), child) != shown.end())
            continue;
        EXPECT_TRUE(dynamic_cast<widgara::SeparatorWidget*>(child)) << child->metaObject()->className();
        ++separators;
    }
    EXPECT_EQ(separators, 2);
}

TEST_F(CommandBarsTest, OwnerSuppliesComboForItsCommand)
{
    // kKind was offered as a plain button, so the owner's combo took its place.
    auto* combo = dynamic_cast<CXTPControlComboBox*>(bar->FindControl(kKind));
    ASSERT_NE(combo, nullptr);
    auto* shown = qobject_cast<QComboBox*>(combo->widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->count(), 2);
    EXPECT_EQ(shown->currentText(), QStringLiteral("钢筋线"));
    EXPECT_EQ(shown->width(), 100);
    EXPECT_FALSE(shown->isEditable());
    // The other commands became plain buttons.
    EXPECT_EQ(bar->FindControl(kLine)->GetType(), xtpControlButton);
}

TEST_F(CommandBarsTest, ComboSelectionNotifiesWithCode100)
{
    auto* combo = dynamic_cast<CXTPControlComboBox*>(bar->FindControl(kKind));
    auto* shown = qobject_cast<QComboBox*>(combo->widget());
    // Focus is needed for the key press; Down moves the selection from 0 to 1 and sends one
    // notification with the new index.
    shown->setFocus();
    QTest::keyClick(shown, Qt::Key_Down);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].code, CBN_XTP_EXECUTE);
    EXPECT_EQ(owner.notices[0].id, kKind);
    EXPECT_EQ(owner.notices[0].selection, 1);
    EXPECT_EQ(combo->GetCurSel(), 1);
    // Answered 1: handled, no command on top.
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(CommandBarsTest, SetCurSelNotifiesNobody)
{
    auto* combo = dynamic_cast<CXTPControlComboBox*>(bar->FindControl(kKind));
    // Setting the selection in code moves the shown widget but sends no notification.
    combo->SetCurSel(1);
    EXPECT_EQ(qobject_cast<QComboBox*>(combo->widget())->currentIndex(), 1);
    // Index 5 is past the two entries, so it fails with CB_ERR and leaves no selection.
    EXPECT_EQ(combo->SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(CommandBarsTest, EditableComboRunsOnEnterWithTheMatchingEntry)
{
    auto* combo = dynamic_cast<CXTPControlComboBox*>(bar->FindControl(kHeight));
    auto* shown = qobject_cast<QComboBox*>(combo->widget());
    ASSERT_TRUE(shown->isEditable());
    EXPECT_EQ(shown->currentText(), QStringLiteral("8"));
    auto* edit = qobject_cast<CXTPEdit*>(shown->lineEdit());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("选择字高"));

    // Typed text is matched against the entries only on Return: "12" finds index 11, while "99"
    // matches none and gives CB_ERR, though the typed text stays in the edit.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_FALSE(owner.notices.empty());
    EXPECT_EQ(owner.notices.back().selection, 11);

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("99"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(owner.notices.back().selection, CB_ERR);
    EXPECT_EQ(combo->GetEditText(), QStringLiteral("99"));
}

TEST_F(CommandBarsTest, UpdateHandlersSetEnabledAndChecked)
{
    // Two update passes with opposite settings show that the handlers set the states each time,
    // not only once.
    owner.mode = kLine;
    owner.deleteEnabled = false;
    owner.bars.UpdateCommandBars();
    EXPECT_EQ(bar->FindControl(kLine)->GetChecked(), 1);
    EXPECT_EQ(bar->FindControl(kArc)->GetChecked(), 0);
    EXPECT_FALSE(bar->FindControl(kDelete)->GetEnabled());
    EXPECT_EQ(owner.updatedCombo, bar->FindControl(kKind));
    // The manually updated popup keeps its state.
    EXPECT_TRUE(bar->FindControl(kWidth)->GetEnabled());

    owner.mode = kArc;
    owner.deleteEnabled = true;
    owner.bars.UpdateCommandBars();
    EXPECT_EQ(bar->FindControl(kLine)->GetChecked(), 0);
    EXPECT_EQ(bar->FindControl(kArc)->GetChecked(), 1);
    EXPECT_TRUE(widgetOf(kDelete)->isEnabled());
}

TEST_F(CommandBarsTest, PopupButtonOpensItsBarWhoseButtonsSendCommands)
{
    auto* popup = dynamic_cast<CXTPControlPopup*>(bar->FindControl(kWidth));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetType(), xtpControlButtonPopup);
    CXTPCommandBar* popupBar = popup->GetCommandBar();
    // Opening the popup runs no command.
    QTest::mouseClick(widgetOf(kWidth), Qt::LeftButton);
    ASSERT_TRUE(popupBar->isVisible());
    EXPECT_TRUE(owner.commands.empty());

    // Cleared so that the popup button's notification lets its command through; the popup then
    // closes.
    owner.handleNotices = false;
    QTest::mouseClick(popupBar->FindControl(1002)->widget(), Qt::LeftButton);
    EXPECT_EQ(owner.commands, std::vector<int>{1002});
    EXPECT_FALSE(popupBar->isVisible());
    EXPECT_FALSE(popup->GetPopuped());
}

TEST_F(CommandBarsTest, OwnerMayRemoveControlsWhileOneRuns)
{
    owner.handleNotices = false;
    owner.removeOnDelete = true;
    // The command removes all controls, the clicked one too, while its click is still being
    // handled.
    QTest::mouseClick(widgetOf(kDelete), Qt::LeftButton);
    EXPECT_EQ(owner.commands, std::vector<int>{kDelete});
    EXPECT_EQ(bar->GetControlCount(), 0);
    // Runs pending events so that deferred deletions of the removed widgets happen within the
    // test.
    QApplication::processEvents();
}

TEST_F(CommandBarsTest, TooltipsComeFromTheCommandStrings)
{
    // kLine's tooltip is the text after the newline and its description is empty; kDelete's string
    // has no newline, so tooltip and description are both the whole text.
    EXPECT_EQ(bar->FindControl(kLine)->GetTooltip(), QStringLiteral("线段：绘制单根线段"));
    EXPECT_EQ(widgetOf(kLine)->toolTip(), QStringLiteral("线段：绘制单根线段"));
    EXPECT_EQ(bar->FindControl(kDelete)->GetTooltip(), QStringLiteral("删除"));
    EXPECT_EQ(bar->FindControl(kDelete)->GetDescription(), QStringLiteral("删除"));
    EXPECT_EQ(bar->FindControl(kLine)->GetDescription(), QString());
}

TEST_F(CommandBarsTest, MenuCommandsReachOwnerAndFollowUpdateHandlers)
{
    // An unknown menu id loads nothing and returns false.
    ASSERT_TRUE(owner.bars.SetMenu(QStringLiteral("菜单"), kMenuId));
    EXPECT_FALSE(owner.bars.SetMenu(QStringLiteral("菜单"), 12345));
    QMenu* file = owner.bars.GetMenuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> actions = file->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());

    owner.deleteEnabled = false;
    // Emitting aboutToShow runs the update handlers for the menu without opening it; actions[2] is
    // kDelete, actions[0] is kOpen.
    Q_EMIT file->aboutToShow();
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[0]->isEnabled());

    actions[0]->trigger();
    EXPECT_EQ(owner.commands, std::vector<int>{kOpen});
}

TEST_F(CommandBarsTest, BarsSitAtTheTopAndShareARowWhenDocked)
{
    // A second toolbar docked below the first takes a second row; DockRightOf moves it beside the
    // first, so the top margin shrinks but stays above 0.
    widgara::resources().setToolBar(9003, {kDelete});
    CXTPToolBar* second = owner.bars.Add(QStringLiteral("属性"), xtpBarTop);
    second->LoadToolBar(9003);
    const QMargins twoRows = owner.bars.RecalcFrameLayout();
    owner.bars.DockRightOf(second, bar);
    const QMargins oneRow = owner.bars.RecalcFrameLayout();
    EXPECT_GT(oneRow.top(), 0);
    EXPECT_LT(oneRow.top(), twoRows.top());
    EXPECT_EQ(oneRow.left(), 0);
    EXPECT_EQ(owner.bars.hostWidget()->width(), owner.width());
    const QPoint first = bar->mapTo(&owner, QPoint(0, 0));
    const QPoint next = second->mapTo(&owner, QPoint(0, 0));
    EXPECT_EQ(first.y(), next.y());
    EXPECT_GE(next.x(), first.x() + bar->width());
    EXPECT_EQ(owner.bars.GetToolBar(9003), second);
    EXPECT_EQ(owner.bars.GetToolBar(4242), nullptr);
}

// The owner's width and what the toolbar shows at it.
struct FoldCase {
    int ownerWidth;
    bool folds;
};

class ToolBarFolding : public CommandBarsTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(ToolBarFolding, EveryControlIsShownWholeOrBehindTheOverflowButton)
{
    const FoldCase& c = GetParam();
    // The layout is recalculated and events processed so that the widgets take their new geometry
    // before they are checked.
    owner.resize(c.ownerWidth, 300);
    owner.bars.RecalcFrameLayout();
    QCoreApplication::processEvents();
    const std::vector<CXTPControl*> folded = bar->foldedControls();
    EXPECT_EQ(!folded.empty(), c.folds);
    ASSERT_TRUE(bar->overflowButton());
    EXPECT_EQ(bar->overflowButton()->isVisible(), c.folds);
    const QRect shown(QPoint(0, 0), owner.size());
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* control = bar->GetControl(i);
        const bool isFolded = std::find(folded.begin(), folded.end(), control) != folded.end();
        QWidget* view = control->widget();
        ASSERT_TRUE(view);
        // Each control is either visible on the bar or folded, never both, and every visible one
        // lies wholly inside the owner.
        EXPECT_NE(view->isVisible(), isFolded) << control->GetID();
        if (!isFolded) {
            EXPECT_TRUE(shown.contains(QRect(view->mapTo(&owner, QPoint(0, 0)), view->size())))
                << control->GetID();
        }
    }
    if (c.folds) {
        EXPECT_TRUE(shown.contains(QRect(bar->overflowButton()->mapTo(&owner, QPoint(0, 0)),
                                         bar->overflowButton()->size())));
    }
    // The folded controls come after every shown one, in order.
    if (!folded.empty()) {
        // Folding starts from the end, so the last control is always among the folded ones.
        EXPECT_EQ(folded.back(), bar->GetControl(bar->GetControlCount() - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ToolBarFolding,
                         ::testing::Values(FoldCase{500, false}, FoldCase{160, true}, FoldCase{60, true}));

TEST_F(CommandBarsTest, AFoldedButtonRunsFromTheOverflowPopupWhichThenCloses)
{
    owner.handleNotices = false; // the command goes on to OnCommand
    // At width 160 kDelete, the last control, is folded, so it can only be reached through the
    // overflow popup.
    owner.resize(160, 300);
    owner.bars.RecalcFrameLayout();
    QCoreApplication::processEvents();
    const std::vector<CXTPControl*> folded = bar->foldedControls();
    ASSERT_FALSE(folded.empty());
    ASSERT_EQ(folded.back()->GetID(), kDelete);
    QTest::mouseClick(bar->overflowButton(), Qt::LeftButton);
    QWidget* popup = bar->overflowPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    // The popup shows the folded controls, the last one among them.
    QWidget* deleteView = folded.back()->widget();
    ASSERT_TRUE(deleteView);
    // While the popup is open the folded control's widget lives in the popup window.
    EXPECT_EQ(deleteView->window(), popup);
    EXPECT_TRUE(deleteView->isVisible());
    QTest::mouseClick(deleteView, Qt::LeftButton);
    EXPECT_EQ(owner.commands, std::vector<int>{kDelete});
    // The popup closes after the command; processing events lets it go away before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->overflowPopup());
    // The bar shows its controls again, folded as before.
    EXPECT_EQ(bar->foldedControls(), folded);
    // After closing, the widget is back on the bar inside the owner.
    EXPECT_EQ(folded.back()->widget()->window(), &owner);
}

TEST(CommandBarsLoad, UnknownToolbarResourceLoadsNothing)
{
    BarsOwner owner;
    CXTPToolBar* bar = owner.bars.Add(QStringLiteral("x"));
    // An id never registered fails and adds no controls.
    EXPECT_FALSE(bar->LoadToolBar(123456));
    EXPECT_EQ(bar->GetControlCount(), 0);
}

// A command string split at its newlines: prompt is the part before the first newline, tooltip the
// part after it.
struct CommandString {
    const char* text;
    const char* prompt;
    const char* tooltip;
};

class CommandStringTest : public ::testing::TestWithParam<CommandString> {};

TEST_P(CommandStringTest, SplitsPromptAndTooltip)
{
    // A local Resources object, so these strings do not touch the shared resources of the other
    // tests.
    widgara::Resources resources;
    resources.setString(1, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(resources.prompt(1), QString::fromUtf8(GetParam().prompt));
    EXPECT_EQ(resources.tooltip(1), QString::fromUtf8(GetParam().tooltip));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, CommandStringTest,
    ::testing::Values(CommandString{"\n选择", "", "选择"},
                      CommandString{"删除", "删除", "删除"},
                      CommandString{"打开文件\n打开", "打开文件", "打开"},
                      CommandString{"", "", ""},
                      CommandString{"a\nb\nc", "a", "b"}));

} // namespace

namespace {

// Enter typed into a command-bar or grid edit box finishes that entry only:
// the dialog's default button is not pressed.
TEST(EditInDialog, EnterDoesNotCloseTheDialog)
{
    // A dialog that is also the site; it turns every requested command into an editable combo and
    // counts the notifications it answers.
    struct Site : QDialog, CXTPCommandBarsSite {
        int OnCreateControl(XTP_COMMANDBARS_CREATECONTROL* request) override
        {
            auto combo = std::make_unique<CXTPControlComboBox>();
            combo->SetDropDownListStyle(false);
            combo->AddString(QStringLiteral("1"));
            request->pControl = std::move(combo);
            return 1;
        }
        long OnControlNotify(int, CXTPControl*) override
        {
            ++notices;
            return 1;
        }
        int notices = 0;
    } dialog;
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    // The default button accepts the dialog, so a Return reaching it would close the dialog.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    widgara::resources().setToolBar(9100, {910});
    CXTPCommandBars bars;
    bars.SetSite(&dialog);
    bars.Add(QStringLiteral("t"))->LoadToolBar(9100);
    dialog.show();
    auto* combo = qobject_cast<QComboBox*>(bars.GetAt(0)->FindControl(910)->widget());
    combo->setFocus();
    // Typing alone sends no notification; only Return does.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(dialog.notices, 0);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.notices, 1);
    EXPECT_TRUE(dialog.isVisible());
    // A result of 0 means the dialog was never accepted by the default button.
    EXPECT_EQ(dialog.result(), 0);
}

} // namespace
