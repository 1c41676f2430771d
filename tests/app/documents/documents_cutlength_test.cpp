// The side toolbar's 算 (a typed cut length instead of the computed one) as
// the user meets it: on the bar list it opens the editor on the length the
// selected bars show; the switch to a typed length is made when the editor
// commits, as one undo step with the length. Escape out of the editor leaves
// the bars as they were, with no step to undo or redo. While a sheet made
// from the bar list is shown, the button is greyed and does nothing.

#include "app/documents/documentframe.h"
#include "app/documents/documentids.h"
#include "app/documents/setupmainview.h"
#include "app/panes/resourceids.h"
#include "tables/framework/cellentry.h"
#include "tables/framework/form.h"
#include "tables/framework/ui/editrecorddlg.h"
#include "tables/framework/ui/inplaceedit.h"
#include "tests/app/support/documents_support.h"
#include "tests/app/support/toolbarreach.h"
#include "tests/tables/barlist/edithabits.h"
#include "widgara/commandbars.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MainView = CRODO_SetUpMainView;

enum class Editor { InPlace, RecentValues };
enum class End { Escape, EnterUnchanged, TypedLength };

struct SwitchCase {
    const char* name;
    Editor editor;
    End end;
};

class CutLengthSwitch : public test::DocumentsFixture {
protected:
    static constexpr int kRow = 2; // KL1(2)'s first bar, a straight bar of 3000 mm
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        doc = open<CRODOSetUpDoc>(saveBarList("a.pld"));
        ASSERT_TRUE(doc);
        view = dynamic_cast<MainView*>(containerOf(doc));
        ASSERT_TRUE(view);
        list = doc->setupTable();
        view->frame()->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsFixture::TearDown();
    }
    CVes_BarCore& bar() const
    {
        list->setPageTo(1, 1);
        return *list->getSteel(kRow);
    }
    void selectBar()
    {
        list->setPageTo(1, 1);
        list->clearSelect();
        list->AddSelect(kRow, 0);
        list->setCurRow(kRow);
        list->setCurCol(0);
    }
    // The 算 button of the document window's side toolbar, clicked once it
    // lights up: false when it stays greyed or is missing.
    bool clickSwitch()
    {
        return test::clickToolbar(view->frame()->GetCommandBars(), ID_CUTLENGTH_MODE);
    }
    // Whether the 算 button shows greyed, once the toolbar has followed.
    bool switchGreyed()
    {
        return test::toolbarShows(*view->frame()->GetCommandBars(), ID_CUTLENGTH_MODE, false);
    }
    QWidget* listView() const { return view->sheetView(MainView::kBarList); }
    // The text of the cut-length cell as the page shows it now.
    QString shownCutLength()
    {
        listView()->repaint();
        return list->getForm()->GetCell(kRow, CVes_SetupTable::kColCutLength)->text();
    }

    CRODOSetUpDoc* doc = nullptr;
    MainView* view = nullptr;
    CVes_SetupTable* list = nullptr;
};

class CutLengthEditorEnds : public CutLengthSwitch, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CutLengthEditorEnds, StartsFromTheComputedLength)
{
    const SwitchCase& c = GetParam();
    test::EditHabits habits(0xFF, 5, c.editor == Editor::InPlace ? 1 : 0);
    selectBar();
    ASSERT_EQ(bar().calcLength, 1);
    const QString shownBefore = shownCutLength();
    const float computed = bar().getLength(0);
    ASSERT_EQ(computed, 3000.0f);

    ASSERT_TRUE(clickSwitch());
    // Nothing is switched before the user gives the length.
    EXPECT_EQ(bar().calcLength, 1);
    EXPECT_EQ(shownCutLength(), shownBefore);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(list->CanUndo(), 0);

    // The editor opens on that length.
    auto* inPlace = listView()->findChild<CVes_InPlaceEdit*>();
    auto* recent = listView()->findChild<CVes_EditRecordDlg*>();
    QLineEdit* box = c.editor == Editor::InPlace ? static_cast<QLineEdit*>(inPlace)
                                                 : (recent ? recent->edit() : nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("3000.0"));

    switch (c.end) {
    case End::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
    case End::EnterUnchanged: QTest::keyClick(box, Qt::Key_Return); break;
    case End::TypedLength:
        box->setText(QStringLiteral("3250"));
        QTest::keyClick(box, Qt::Key_Return);
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (c.end == End::Escape) {
        EXPECT_EQ(bar().calcLength, 1) << "Escape leaves the bar computed";
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(list->isModified());
        EXPECT_EQ(shownCutLength(), shownBefore);
        // Nor is there anything to undo or redo.
        EXPECT_EQ(list->CanUndo(), 0);
        EXPECT_EQ(list->CanRedo(), 0);
        return;
    }
    EXPECT_EQ(bar().calcLength, 0);
    EXPECT_EQ(bar().length, c.end == End::TypedLength ? 3250.0f : computed);
    EXPECT_TRUE(doc->IsModified());
    // The switch and its length are one step: one undo takes it all back.
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    EXPECT_EQ(bar().calcLength, 1);
    EXPECT_EQ(shownCutLength(), shownBefore);
    EXPECT_FALSE(doc->IsModified()) << "back at what the file holds";
}

INSTANTIATE_TEST_SUITE_P(
    Editors, CutLengthEditorEnds,
    ::testing::Values(SwitchCase{"InPlaceEscape", Editor::InPlace, End::Escape},
                      SwitchCase{"InPlaceEnter", Editor::InPlace, End::EnterUnchanged},
                      SwitchCase{"InPlaceTyped", Editor::InPlace, End::TypedLength},
                      SwitchCase{"RecentValuesEscape", Editor::RecentValues, End::Escape},
                      SwitchCase{"RecentValuesEnter", Editor::RecentValues, End::EnterUnchanged},
                      SwitchCase{"RecentValuesTyped", Editor::RecentValues, End::TypedLength}),
    [](const auto& info) { return std::string(info.param.name); });

// 算, Escape, then Redo (Ctrl+Y): once Redo set the bar to a typed length
// of what it showed, and the length stayed when its side changed.
TEST_F(CutLengthSwitch, RedoAfterEscapeChangesNothingAndTheLengthFollowsTheShape)
{
    test::EditHabits habits(0xFF, 5, 1);
    selectBar();
    const std::size_t steps = list->undoStepsRecorded();
    ASSERT_TRUE(clickSwitch());
    auto* box = listView()->findChild<CVes_InPlaceEdit*>();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list->undoStepsRecorded(), steps) << "no step recorded";

    listView()->setFocus();
    QTest::keyClick(listView(), Qt::Key_Y, Qt::ControlModifier);
    app->mainFrame()->routeCommand(ID_EDIT_REDO, nullptr);
    EXPECT_EQ(bar().calcLength, 1);
    EXPECT_FALSE(doc->IsModified());

    // The straight bar's side 3000 → 3600: its cut length follows, 3600.
    bar().setVarValue(QStringLiteral("L"), 3600.0);
    bar().setVarValueE(QStringLiteral("L"), 3600.0);
    EXPECT_EQ(bar().getLength(0), 3600.0f);
}

// A length the cut-length cell cannot hold is refused with the switch: the
// bar stays computed and nothing is recorded.
TEST_F(CutLengthSwitch, ARefusedLengthLeavesTheBarComputed)
{
    test::EditHabits habits(0xFF, 5, 1);
    selectBar();
    ASSERT_TRUE(clickSwitch());
    auto* box = listView()->findChild<CVes_InPlaceEdit*>();
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("-1"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->messageTexts(), QStringList{QStringLiteral("[-1] 断料长度必须是0到1000000之间的数")});
    EXPECT_EQ(bar().calcLength, 1);
    EXPECT_EQ(list->CanUndo(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CutLengthSwitch, IsGreyedAndDoesNothingWhileASheetMadeFromTheListIsShown)
{
    selectBar();
    for (int tab : {MainView::kSort, MainView::kSummary, MainView::kPurchase, MainView::kTags}) {
        view->selectTab(tab);
        doc->finishBuilds();
        QApplication::processEvents();
        EXPECT_TRUE(switchGreyed()) << "tab " << tab;
        // Reached another way (a key, a script), it changes nothing either.
        runCommand(doc, ID_CUTLENGTH_MODE);
        EXPECT_EQ(bar().calcLength, 1) << "tab " << tab;
    }
    EXPECT_FALSE(doc->IsModified());
    view->selectTab(MainView::kBarList);
    selectBar();
    EXPECT_TRUE(clickSwitch());
    // The editor opened on the length: the switch waits for it.
    EXPECT_TRUE(listView()->findChild<CVes_InPlaceEdit*>() || listView()->findChild<CVes_EditRecordDlg*>());
    EXPECT_EQ(bar().calcLength, 1);
}

TEST_F(CutLengthSwitch, TheOtherWaysToSwitchStartFromTheComputedLengthToo)
{
    // The menu's 断料长度自动计算 and the "]" key on the cut-length cell.
    selectBar();
    const float computed = bar().getLength(0);
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_CUTLENGTH_AUTO, nullptr));
    EXPECT_EQ(bar().calcLength, 0);
    EXPECT_EQ(bar().length, computed);
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    ASSERT_EQ(bar().calcLength, 1);

    selectBar();
    list->setCurCol(CVes_SetupTable::kColCutLength);
    listView()->setFocus();
    QTest::keyClick(listView(), Qt::Key_BracketRight);
    EXPECT_EQ(bar().calcLength, 0);
    EXPECT_EQ(bar().length, computed);
}

// A varying bar has the lengths of its shape's range, bar by bar: every way
// to give it one typed length is refused with a word, and the range stays.
enum class Way { Toolbar, Menu, BracketKey };

struct VaryingCase {
    const char* name;
    Way way;
};

class VaryingBarSwitch : public CutLengthSwitch, public ::testing::WithParamInterface<VaryingCase> {};

TEST_P(VaryingBarSwitch, IsRefusedWithAWordAndTheRangeStays)
{
    test::EditHabits habits(0xFF, 5, 1);
    // 3000 to 2000 over three bars a group, as the pane makes it.
    selectBar();
    list->setSelLineMultVar(1);
    list->setSelLineGroup(3);
    list->setSelLineVarValueE(QStringLiteral("L"), QStringLiteral("2000"));
    list->resetUndo();
    list->setModified(0);
    ASSERT_FALSE(doc->IsModified());
    list->setCurCol(CVes_SetupTable::kColCutLength);
    ASSERT_EQ(bar().getLength(0), 3000.0f);
    ASSERT_EQ(bar().getLength(1), 2000.0f);
    switch (GetParam().way) {
    case Way::Toolbar: ASSERT_TRUE(clickSwitch()); break;
    case Way::Menu: app->mainFrame()->routeCommand(ID_CUTLENGTH_AUTO, nullptr); break;
    case Way::BracketKey:
        listView()->setFocus();
        QTest::keyClick(listView(), Qt::Key_BracketRight);
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->messageTexts(), QStringList{cellentry::varyingLengthRefusal()});
    EXPECT_FALSE(listView()->findChild<CVes_InPlaceEdit*>());
    EXPECT_FALSE(listView()->findChild<CVes_EditRecordDlg*>());
    EXPECT_EQ(bar().calcLength, 1);
    EXPECT_EQ(bar().getLength(0), 3000.0f);
    EXPECT_EQ(bar().getLength(1), 2000.0f);
    EXPECT_EQ(list->CanUndo(), 0);
    EXPECT_FALSE(doc->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Ways, VaryingBarSwitch,
                         ::testing::Values(VaryingCase{"Toolbar", Way::Toolbar},
                                           VaryingCase{"Menu", Way::Menu},
                                           VaryingCase{"BracketKey", Way::BracketKey}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
