#pragma once
// The element tree: the elements (构件) of a bar list with their piece counts
// and their total, under the project and location of the list. A double
// click (or Enter) on an element makes the page that holds it current.
//
// A bar-list frame hosts the pane in its docking pane and keeps the tree
// current:
//   pane->createPaneWindow(frame);
//   pane->tree()->setTable(table); pane->tree()->Refresh();  // on every change
//                                                            // the views report
//   connect(pane->tree(), &CElementTreeCtrl::tableEdited, …);     // repaint
//   connect(pane->tree(), &CElementTreeCtrl::showCurrentRow, …);  // scroll
// The items keep which element they stand for, not the row itself: a jump
// finds the row in the table as it is now, so an undo that replaced every
// row never leaves the tree pointing at a freed one.

#include "app/panes/toolbarpanewnd.h"
#include "tables/framework/rowsplice.h"

#include <QHash>
#include <QList>
#include <QTreeWidget>

#include <cstdint>
#include <vector>

class CVes_SetupTableLine;
class CVes_TableBase;
class CVes_TableBaseLine;

class CElementTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 255;
    // What an item stands for.
    static constexpr int kRootDatum = 1;

    explicit CElementTreeCtrl(QWidget* parent = nullptr);

    // The table whose elements are listed (not owned); only a bar list has
    // elements.
    void setTable(CVes_TableBase* table);
    CVes_TableBase* getTable() const { return m_pTable; }

    // Lists the table's elements again.
    void Fill();
    // Brings the tree up to its table after the table reported a change:
    // lists the elements again when the table, its project or location
    // changed since they were listed; when only its rows changed, looks
    // again at the rows that came, went or moved (rowsplice.h: found by their
    // addresses, without reading the others) and at the elements listed, and keeps
    // the items of the elements that stayed. Then selects the element of
    // the current row as listing again would. A page turn on a long list
    // reads the current row, an edit the rows it changed and the elements,
    // not every row.
    void Refresh();
    // The table's rows the last listing read (Fill: every row; Refresh:
    // the rows that changed and the elements).
    qsizetype rowsReadLastListing() const { return m_rowsRead; }
    // Makes the page of the selected element current and tells the frame.
    // A tree that no longer matches its table is filled again instead.
    void jumpToSelected();

    // The row of an element item in the table as it is now; null for the
    // root, the total, or an element the table no longer has.
    CVes_SetupTableLine* elementRow(const QTreeWidgetItem* item) const;

Q_SIGNALS:
    // After a jump: repaint the sheet, then bring the current row into view.
    void tableEdited();
    void showCurrentRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString rootText() const;
    // Refresh's update of a listing whose root and table stayed; false, with
    // nothing changed, when the items are not as the listing left them.
    bool relist();
    // An element's text as the tree shows it: its place (from 0), name and
    // pieces.
    static QString elementText(int ordinal, const QString& name, int pieces);
    // The item of the current row when that row is an element; null for none.
    QTreeWidgetItem* currentElementItem() const;

    CVes_TableBase* m_pTable = nullptr;
    // What the items were listed from: the table's change count and the
    // root's text then, and each element row's item (only looked up, never
    // read through).
    bool m_listed = false;
    std::uint64_t m_listedChanges = 0;
    QString m_listedRoot;
    QHash<const CVes_TableBaseLine*, QTreeWidgetItem*> m_items;
    // The table's rows as listed (their addresses, never read again), and
    // where among them each element listed stands, in the order listed.
    SeenRows m_listedLines;
    std::vector<qsizetype> m_elementPlaces;
    qsizetype m_rowsRead = 0;
    QIcon m_rootIcon;
    QIcon m_elementIcon;
    QIcon m_totalIcon;
};

class CElementTreePaneWnd : public CToolBarPaneWnd {
    Q_OBJECT
public:
    CElementTreePaneWnd();
    ~CElementTreePaneWnd() override;

    CElementTreeCtrl* tree() { return &m_wndTree; }

protected:
    // The tree as the pane's client, filled.
    QWidget* CreateClientControl() override;

private:
    CElementTreeCtrl m_wndTree;
};
