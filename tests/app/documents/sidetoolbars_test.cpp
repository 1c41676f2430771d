// The side toolbars of a document window (grades and sizes, rows to insert,
// hooks, connections, shapes, calculators, more grades) edit the selected
// rows of the document's own sheet. While a sheet made from it is shown they
// are greyed, as its menus are, and a command that reaches the document
// another way changes nothing; only the summary settings (汇总设置) act on
// the sheet shown.

#include "app/documents/documentframe.h"
#include "app/documents/documentids.h"
#include "app/documents/processdoc.h"
#include "app/documents/setupmainview.h"
#include "app/documents/sldoc.h"
#include "tests/app/support/documents_support.h"
#include "widgara/cmdui.h"
#include "widgara/commandbars.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class SideToolbars : public test::DocumentsFixture {
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsFixture::TearDown();
    }

    // Shows the document's window on tab `tab`.
    void show(platform::Document* doc, int tab)
    {
        SheetContainerView* tabs = containerOf(doc);
        ASSERT_TRUE(tabs);
        tabs->frame()->show();
        tabs->selectTab(tab);
        if (auto* sheets = dynamic_cast<SheetDocument*>(doc))
            sheets->finishBuilds();
        QApplication::processEvents();
    }

    // The commands of the window's side toolbars that are enabled now, the
    // summary settings and the close button (×) of the more-grades bar
    // apart, which act whatever sheet is shown; "" when there are none.
    // `seen` counts them.
    static std::string enabledCommands(platform::Document* doc, int& seen)
    {
        DocumentFrame* frame = containerOf(doc)->frame();
        CXTPCommandBars* bars = frame->GetCommandBars();
        std::string enabled;
        seen = 0;
        for (int b = 0; b < bars->GetCount(); ++b) {
            CXTPToolBar* bar = bars->GetAt(b);
            if ((bar->GetPosition() != xtpBarRight && bar->GetPosition() != xtpBarLeft)
                || bar->GetBarID() == IDR_TB_SUMMARY)
                continue;
            for (int i = 0; i < bar->GetControlCount(); ++i) {
                const int id = bar->GetControl(i)->GetID();
                if (id <= 0 || id == ID_HIDE_MORE_GRADES)
                    continue;
                ++seen;
                CCmdUI state(id, nullptr);
                frame->OnUpdateCommandUI(&state);
                if (state.enabled())
                    enabled += bar->GetTitle().toStdString() + ":" + std::to_string(id) + " ";
            }
        }
        return enabled;
    }
};

TEST_F(SideToolbars, OfTheBarListAreGreyedOnEverySheetMadeFromIt)
{
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(saveBarList("a.pld"));
    ASSERT_TRUE(doc);
    int seen = 0;
    show(doc, 0);
    EXPECT_NE(enabledCommands(doc, seen), "");
    // Grades, sizes, rows, hooks, connections, shapes, tools, more grades.
    EXPECT_GT(seen, 60);
    // Every sheet made from the list but the cutting list, which first asks
    // for the size to cut.
    const int tabs = containerOf(doc)->tabCount();
    ASSERT_GT(tabs, CRODO_SetUpMainView::kCutting);
    for (int tab = 1; tab < tabs; ++tab) {
        if (tab == CRODO_SetUpMainView::kCutting)
            continue;
        show(doc, tab);
        EXPECT_EQ(enabledCommands(doc, seen), "") << "tab " << tab;
    }
}

TEST_F(SideToolbars, OfTheProcessingAndQuantitySheetsAreGreyedOnTheirOtherSheets)
{
    for (platform::Document* doc :
         {static_cast<platform::Document*>(open<CRODOProcessDoc>(saveProcessSheet("b.jgd"))),
          static_cast<platform::Document*>(open<CRODOSLDoc>(saveQuantitySheet("c.ylb")))}) {
        ASSERT_TRUE(doc);
        int seen = 0;
        show(doc, 0);
        EXPECT_NE(enabledCommands(doc, seen), "") << doc->GetTitle().toStdString();
        EXPECT_GT(seen, 20);
        for (int tab = 1; tab < containerOf(doc)->tabCount(); ++tab) {
            show(doc, tab);
            EXPECT_EQ(enabledCommands(doc, seen), "") << doc->GetTitle().toStdString() << " tab " << tab;
        }
    }
}

// A grade, a hook or a mirror reached while the sorted sheet is shown (a
// key, a script) leaves the list's selected bars as they were.
TEST_F(SideToolbars, CommandsReachedOnAnotherSheetChangeNothing)
{
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(saveBarList("a.pld"));
    ASSERT_TRUE(doc);
    CVes_SetupTable& list = *doc->setupTable();
    selectTwoBars(list);
    show(doc, 1);
    const std::uint64_t before = list.changeCount();
    for (const int id : {ID_GRADE_1, ID_SIZE_6, ID_HOOK_180, ID_MIRROR_HOR, ID_BAR_EPOXY,
                         ID_CONNECT_REVERSE})
        runCommand(doc, id);
    EXPECT_EQ(list.changeCount(), before);
    EXPECT_FALSE(doc->IsModified());
    show(doc, 0);
    selectTwoBars(list);
    runCommand(doc, ID_GRADE_1);
    EXPECT_GT(list.changeCount(), before);
}

// After a save, an inserted row, a deleted one and a new grade, a hook of
// 90° (a click of up to six steps to the list) is undone as one step, and
// four undos bring back the list as it was saved: the hook's steps no
// longer pushed that state out of the undo history, which left the
// inserted row where it was with Undo greyed.
TEST_F(SideToolbars, AHookAfterThreeEditsLeavesTheSavedStateWithinFourUndos)
{
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(saveBarList("a.pld"));
    ASSERT_TRUE(doc);
    CVes_SetupTable& list = *doc->setupTable();
    show(doc, 0);
    const auto rows = [&list] {
        QStringList texts;
        for (CVes_TableBaseLine* base : list.lines()) {
            auto* line = static_cast<CVes_SetupTableLine*>(base);
            texts << (line->isNull() ? QStringLiteral("-")
                                     : QStringLiteral("%1:%2:%3:%4")
                                           .arg(line->getType())
                                           .arg(line->m_steel.number)
                                           .arg(line->m_steel.grade)
                                           .arg(line->m_steel.getHookLeft().enabled));
        }
        return texts;
    };
    list.clearNullLineOfEnd();
    const QStringList saved = rows();
    selectTwoBars(list);
    list.InsertRow(0);
    selectTwoBars(list);
    list.DeleteRow();
    selectTwoBars(list);
    runCommand(doc, ID_GRADE_1);
    selectTwoBars(list);
    runCommand(doc, ID_HOOK_90);
    for (int undo = 1; undo <= 4; ++undo) {
        ASSERT_TRUE(list.CanUndo()) << "undo " << undo;
        list.Undo();
    }
    EXPECT_FALSE(list.CanUndo());
    list.clearNullLineOfEnd();
    EXPECT_EQ(rows(), saved);
}

} // namespace
