// The element tree: the elements of a bar list with their piece counts and
// total, the jump to an element's page, and jumps after the table's rows
// were replaced (undo, redo) that must land on the element as it is now.

#include "app/panes/elementtreepanewnd.h"

#include "tables/barlist/setuptable.h"
#include "tables/barlist/ui/setupview2.h"
#include "tables/framework/ui/tableview.h"
#include "tables/quantity/sltable.h"
#include "tests/app/support/barproperty_support.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

using test::paneBar;

class ElementTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.clearnAllLine();
        table.m_texts[2].m_formula = QStringLiteral("滨江花园3号楼");
        table.m_texts[3].m_formula = QStringLiteral("二层");
        tree.setTable(&table);
        tree.resize(240, 400);
        tree.show();
    }
    CVes_SetupTableLine* addElement(const char* name, int pieces, int bars)
    {
        auto* line = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
        line->setNull(0);
        line->setElement(QString::fromUtf8(name));
        line->setEleNum(pieces);
        table.appendLine(line);
        for (int i = 0; i < bars; ++i)
            table.Add(paneBar(std::to_string(i + 1).c_str()));
        return line;
    }
    QStringList texts() const
    {
        QStringList all;
        for (QTreeWidgetItemIterator it(const_cast<CElementTreeCtrl*>(&tree)); *it; ++it)
            all << (*it)->text(0);
        return all;
    }
    QTreeWidgetItem* element(int n) const { return tree.topLevelItem(0)->child(n); }
    // A double click on the item, as the user gives it.
    void doubleClick(QTreeWidgetItem* item)
    {
        tree.scrollToItem(item);
        const QPoint at = tree.visualItemRect(item).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    }

    test::HostScope host;
    test::PaneShapes shapes;
    CVes_SetupTable table;
    CElementTreeCtrl tree;
};

TEST_F(ElementTree, ListsTheElementsWithTheirCountsAndTotal)
{
    addElement("KL1(2)", 2, 3);
    addElement("KZ3", 0, 1);
    addElement("LB2", 5, 2);
    table.setPageTo(1, 1);
    tree.Fill();
    EXPECT_EQ(texts(), (QStringList{"滨江花园3号楼_二层", "1、KL1(2)(2件)", "2、KZ3(0件)", "3、LB2(5件)",
                                    "构件数量总计：7 件"}));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree.topLevelItem(0)->data(0, Qt::UserRole).toInt(), CElementTreeCtrl::kRootDatum);
    EXPECT_FALSE(tree.topLevelItem(0)->icon(0).isNull());
}

TEST_F(ElementTree, WithoutElementsOnlyTheRootIsShown)
{
    table.Add(paneBar("1"));
    table.setPageTo(1, 1);
    tree.Fill();
    EXPECT_EQ(texts(), QStringList{"滨江花园3号楼_二层"});
}

TEST_F(ElementTree, ElementsOfNoPiecesGiveNoTotal)
{
    addElement("KZ3", 0, 1);
    table.setPageTo(1, 1);
    tree.Fill();
    EXPECT_EQ(texts(), (QStringList{"滨江花园3号楼_二层", "1、KZ3(0件)"}));
}

TEST_F(ElementTree, ATableThatIsNoBarListLeavesTheTreeEmpty)
{
    CVes_SLTable quantities;
    tree.setTable(&quantities);
    tree.Fill();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(ElementTree, TheCurrentRowsElementIsSelected)
{
    addElement("KL1", 1, 2);
    addElement("KL2", 1, 2);
    table.setPageTo(1, 1);
    table.AddSelect(4, 1); // the second element's row
    tree.Fill();
    EXPECT_EQ(tree.currentItem(), element(1));
}

TEST_F(ElementTree, AJumpMakesTheElementsPageCurrentAndTellsTheFrame)
{
    addElement("KL1", 1, 40);
    CVes_SetupTableLine* second = addElement("KL2", 1, 40);
    table.setPageTo(1, 1);
    tree.Fill();
    QStringList heard;
    QObject::connect(&tree, &CElementTreeCtrl::tableEdited, [&] { heard << "repaint"; });
    QObject::connect(&tree, &CElementTreeCtrl::showCurrentRow, [&] { heard << "show row"; });
    doubleClick(element(1));
    int page = 0;
    int position = 0;
    table.getInfo(second, page, position);
    ASSERT_GT(page, 1);
    EXPECT_EQ(table.getCurPage(), page);
    EXPECT_EQ(table.getLine(table.getSelectRow()), second);
    EXPECT_EQ(heard, (QStringList{"repaint", "show row"}));

    heard.clear();
    tree.setCurrentItem(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Return); // the root goes nowhere
    EXPECT_TRUE(heard.isEmpty());
    tree.setCurrentItem(element(0));
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(table.getCurPage(), 1);
    EXPECT_EQ(heard.size(), 2);
}

// Undo and redo put new rows in place of every old one. A jump from a tree
// filled before lands on the element as the table has it now.
TEST_F(ElementTree, AfterUndoAJumpLandsOnTheElementAsItIsNow)
{
    addElement("KL1", 1, 40);
    addElement("KL2", 1, 40);
    table.setPageTo(1, 1);
    table.resetUndo();
    tree.Fill();
    table.AddSelect(2, 1);
    table.setSelLineGrade(1); // one undo step
    table.Undo();
    doubleClick(element(1));
    QList<int> pages;
    const QList<CVes_SetupTableLine*> elements = table.getAllEleList(pages);
    EXPECT_EQ(table.getCurPage(), pages[1]);
    EXPECT_EQ(table.getLine(table.getSelectRow()), elements[1]);
    table.Redo();
    doubleClick(element(0));
    EXPECT_EQ(table.getCurPage(), 1);
}

TEST_F(ElementTree, AJumpToAnElementTheTableNoLongerHasRefillsTheTree)
{
    addElement("KL1", 1, 2);
    addElement("KL2", 3, 2);
    table.setPageTo(1, 1);
    tree.Fill();
    table.AddSelect(1, 1);
    table.DeleteEleRow(); // KL1 and its bars go
    QSignalSpy repaint(&tree, &CElementTreeCtrl::tableEdited);
    doubleClick(element(1));
    EXPECT_EQ(repaint.count(), 0);
    EXPECT_EQ(texts(), (QStringList{"滨江花园3号楼_二层", "1、KL2(3件)", "构件数量总计：3 件"}));
}

TEST_F(ElementTree, TheViewTellsTheFrameToRefillAfterUndo)
{
    addElement("KL1", 1, 2);
    table.setPageTo(1, 1);
    table.resetUndo();
    CVes_TableViewBase view;
    view.setTable(&table);
    QObject::connect(&view, &CVes_TableViewBase::tableChanged, &tree, [&] { tree.Fill(); });
    tree.Fill();
    table.AddSelect(1, 1);
    table.DeleteEleRow(); // one undo step
    tree.Fill();
    EXPECT_EQ(texts(), QStringList{"滨江花园3号楼_二层"});
    view.OnUndo();
    EXPECT_EQ(texts(), (QStringList{"滨江花园3号楼_二层", "1、KL1(1件)", "构件数量总计：1 件"}));
    view.OnRedo();
    EXPECT_EQ(texts(), QStringList{"滨江花园3号楼_二层"});
}

// The tree as the frame keeps it: refreshed on every change the sheet's view
// reports, and on the steps a frame takes itself. After each step it shows
// what a tree listed anew shows (texts, the current element); a page turn
// lists nothing again.
class RefreshedTree : public ElementTree {
protected:
    void SetUp() override
    {
        ElementTree::SetUp();
        // Ten rows a page: some pages start at an element, most inside one.
        table.m_rowNum = 10;
        for (int e = 0; e < 6; ++e)
            addElement(QStringLiteral("KL%1").arg(e + 1).toUtf8().constData(), e % 3 + 1, 4 + 3 * e);
        table.setPageTo(1, 1);
        table.resetUndo();
        view.resize(1000, 700);
        view.setTable(&table);
        QObject::connect(&view, &CVes_TableViewBase::tableChanged, &tree, [this] { tree.Refresh(); });
        tree.Fill();
    }
    struct Shown {
        QStringList texts;
        QString current; // empty for no current item
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os)
        {
            *os << s.texts.join(QLatin1Char('|')).toStdString() << " current "
                << s.current.toStdString();
        }
    };
    static Shown shown(const CElementTreeCtrl& of)
    {
        Shown s;
        for (QTreeWidgetItemIterator it(const_cast<CElementTreeCtrl*>(&of)); *it; ++it)
            s.texts << (*it)->text(0);
        if (of.currentItem())
            s.current = of.currentItem()->text(0);
        return s;
    }
    Shown listedAnew()
    {
        CElementTreeCtrl fresh;
        fresh.setTable(&table);
        fresh.Fill();
        return shown(fresh);
    }
    // Marks every item, so that items listed anew are told from them.
    void markItems()
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            (*it)->setData(0, kMarkRole, true);
    }
    bool itemsMarked() const
    {
        for (QTreeWidgetItemIterator it(const_cast<CElementTreeCtrl*>(&tree)); *it; ++it)
            if (!(*it)->data(0, kMarkRole).toBool())
                return false;
        return true;
    }
    static constexpr int kMarkRole = Qt::UserRole + 50;
    // Makes the element's page current with its row selected.
    int selectElement(int ordinal)
    {
        QList<int> pages;
        CVes_SetupTableLine* row = table.getAllEleList(pages).value(ordinal);
        int page = 0;
        int position = 0;
        table.getInfo(row, page, position);
        view.pageTo(page);
        table.AddSelect(position, 1);
        table.setCurRow(position);
        return position;
    }

    CVes_SetupView2 view;
};

TEST_F(RefreshedTree, ShowsWhatAListingAnewShowsAfterEveryStep)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        bool listedAgain;
    };
    const Step steps[] = {
        {"next page", [&] { view.OnNextPage(); }, false},
        {"a page from the page box",
         [&] {
             view.pageTo(table.getPages() / 2);
         },
         false},
        {"the element's row selected",
         [&] {
             selectElement(3);
             tree.Refresh();
         },
         false},
        {"pages to the end",
         [&] {
             for (int page = table.getCurPage(); page < table.getPages(); ++page)
                 view.OnNextPage();
         },
         false},
        {"back to the first page",
         [&] {
             view.OnFirstPage();
         },
         false},
        {"an element renamed", [&] { view.EndCellEdit(selectElement(2), 0, QStringLiteral("KZ7")); }, true},
        {"its pieces",
         [&] { view.EndCellEdit(selectElement(4), CVes_SetupTable::kColCount, QStringLiteral("9")); },
         true},
        {"undo", [&] { view.OnUndo(); }, true},
        {"redo", [&] { view.OnRedo(); }, true},
        {"an element inserted",
         [&] {
             selectElement(1);
             table.InsertElementRow(QStringLiteral("LB3"));
             tree.Refresh();
         },
         true},
        {"an element deleted",
         [&] {
             selectElement(6);
             table.DeleteEleRow();
             tree.Refresh();
         },
         true},
        {"the location typed",
         [&] {
             table.m_texts[3].m_formula = QStringLiteral("三层");
             tree.Refresh();
         },
         true},
        {"another sheet and back",
         [&] {
             CVes_SLTable quantities;
             tree.setTable(&quantities);
             tree.Refresh();
             EXPECT_EQ(tree.topLevelItemCount(), 0);
             tree.setTable(&table);
             tree.Refresh();
         },
         true},
        {"a turn after them", [&] { view.OnNextPage(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        markItems();
        step.act();
        EXPECT_EQ(shown(tree), listedAnew());
        if (!step.listedAgain) {
            EXPECT_TRUE(itemsMarked()) << "listed again";
        }
    }
    // The steps reached what they stand for.
    EXPECT_EQ(shown(tree).texts,
              (QStringList{"滨江花园3号楼_三层", "1、KL1(1件)", "2、LB3(1件)", "3、KL2(2件)",
                           "4、KZ7(3件)", "5、KL4(1件)", "6、KL5(9件)", "构件数量总计：17 件"}));
}

// Every command that turns, adds or deletes a page tells the frame, so the
// tree follows it without being asked: deleting a page takes its elements out.
TEST_F(RefreshedTree, FollowsEveryPageCommand)
{
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"the last page", [&] { view.OnEndPage(); }},
        {"the first page", [&] { view.OnFirstPage(); }},
        {"a page from the page box", [&] { view.pageTo(3); }},
        {"a page added", [&] { view.OnAddPage(); }},
        {"a page holding an element deleted",
         [&] {
             selectElement(2);
             tree.Refresh();
             view.OnDelPage();
         }},
        {"the first page again", [&] { view.OnFirstPage(); }},
    };
    for (const auto& [name, act] : steps) {
        SCOPED_TRACE(name);
        act();
        EXPECT_EQ(shown(tree), listedAnew());
    }
    EXPECT_FALSE(shown(tree).texts.contains(QStringLiteral("3、KL3(3件)")));
}

// A current element on a page turned to is selected without listing again,
// and a turn to a page that starts inside an element leaves no item current.
TEST_F(RefreshedTree, APageTurnSelectsTheCurrentRowsElementOnly)
{
    selectElement(3);
    tree.Refresh();
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("4、KL4(1件)"));
    QList<int> pages;
    const QList<CVes_SetupTableLine*> elements = table.getAllEleList(pages);
    for (int page = 1; page <= table.getPages(); ++page) {
        SCOPED_TRACE(page);
        view.pageTo(page);
        tree.Refresh();
        const auto first = std::find(elements.begin(), elements.end(), table.getLine(1));
        if (first == elements.end()) {
            EXPECT_EQ(tree.currentItem(), nullptr);
        } else {
            ASSERT_NE(tree.currentItem(), nullptr);
            EXPECT_EQ(tree.currentItem(), element(int(first - elements.begin())));
        }
    }
}

// On a long list an edit's refresh reads the rows the edit changed and the
// elements, not every row, and keeps the items it has: only elements that
// came get items of their own.
TEST_F(RefreshedTree, AnEditReadsTheRowsItChangedAndKeepsTheItems)
{
    for (int e = 0; e < 60; ++e)
        addElement(QStringLiteral("B%1").arg(e + 1).toUtf8().constData(), e % 4, 18);
    table.setPageTo(1, 1);
    table.resetUndo();
    view.OnFirstPage();
    tree.Fill();
    const qsizetype rows = table.lines().size();
    ASSERT_EQ(tree.rowsReadLastListing(), rows);
    // A row of the page shown that is no element.
    const auto barRowOfPage = [&](int page) {
        view.pageTo(page);
        for (int n = 1;; ++n) {
            CVes_TableBaseLine* row = table.getLine(n);
            if (row && !row->isNull() && row->getType() != CVes_SetupTableLine::kElementLine) {
                table.AddSelect(n, 1);
                table.setCurRow(n);
                return n;
            }
        }
    };
    // Every step but the undo of the lock changes rows of a page or two.
    constexpr qsizetype kFewRows = 30;
    struct Step {
        const char* name;
        std::function<void()> act;
        bool fewRows;
    };
    const Step steps[] = {
        {"a bar row deleted", [&] { barRowOfPage(30); view.OnDeleteRow(); }, true},
        {"its undo", [&] { view.OnUndo(); }, true},
        {"an element row deleted", [&] { selectElement(20); view.OnDeleteRow(); }, true},
        {"its undo", [&] { view.OnUndo(); }, true},
        {"its redo", [&] { view.OnRedo(); }, true},
        {"rows pasted",
         [&] {
             const int first = barRowOfPage(40);
             for (int n = first + 1; n < first + 5; ++n)
                 table.AddSelect(n, 0);
             view.OnCopy();
             barRowOfPage(12);
             view.OnPaste();
         },
         true},
        {"its undo", [&] { view.OnUndo(); }, true},
        {"pieces typed at the end",
         [&] {
             view.EndCellEdit(selectElement(64),
                              CVes_SetupTable::kColCount, QStringLiteral("7"));
         },
         true},
        {"every row locked", [&] { view.OnRowLockAll(); }, true},
        {"its undo", [&] { view.OnUndo(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        markItems();
        QList<int> pages;
        const qsizetype before = table.getAllEleList(pages).size();
        step.act();
        tree.Refresh();
        EXPECT_EQ(shown(tree), listedAnew());
        const qsizetype elements = table.getAllEleList(pages).size();
        if (step.fewRows) {
            EXPECT_LE(tree.rowsReadLastListing(), elements + kFewRows) << "of " << rows;
        }
        int listedAgain = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            listedAgain += (*it)->data(0, kMarkRole).toBool() ? 0 : 1;
        EXPECT_EQ(listedAgain, std::max<qsizetype>(0, elements - before));
    }
    EXPECT_EQ(shown(tree).texts.size(), 1 + 65 + 1);
}

TEST(ElementTreePane, MakesTheFilledTreeItsClient)
{
    CVes_SetupTable table;
    QWidget frame;
    frame.resize(240, 300);
    auto& pane = *new CElementTreePaneWnd; // the frame owns its pane window
    pane.tree()->setTable(&table);
    pane.createPaneWindow(&frame);
    pane.setGeometry(frame.rect());
    frame.show();
    EXPECT_EQ(pane.clientControl(), pane.tree());
    EXPECT_EQ(pane.toolBar(), nullptr);
    EXPECT_EQ(pane.tree()->geometry(), QRect(0, 0, 240, 300));
    ASSERT_EQ(pane.tree()->topLevelItemCount(), 1); // the new list's element line
    EXPECT_EQ(pane.tree()->topLevelItem(0)->child(0)->text(0), "1、这里输入构件编号(1件)");
}

} // namespace
