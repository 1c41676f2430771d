/*
 * Lists the element rows of a bar-list table under one root item, with an item for the piece total
 * after them, and keeps that listing in step with the table. Fill builds every item from the rows.
 * Refresh picks between a full Fill and relist by comparing the table's change count and root text
 * with those saved at the last listing. relist diffs the saved row snapshot against the current
 * rows and reads only the rows that changed, plus each element. Each item stores its ordinal, name
 * and pieces, so elementRow can find its row again when a double click or Enter asks for a jump.
 */
#include "app/panes/elementtreepanewnd.h"

#include "app/panes/paneimages.h"

#include "tables/barlist/setuptable.h"
#include "tables/framework/rowsplice.h"
#include "widgara/dlgitem.h"
#include "widgara/imagemanager.h"
#include "widgara/resources.h"

#include <QKeyEvent>

namespace {

// Item data: the kind of item, and for an element its place among the
// list's elements and its text.
constexpr int kDatumRole = Qt::UserRole;
// The element's place among the listed elements, counted from 0; elementRow uses it to index the
// table's element list.
constexpr int kOrdinalRole = Qt::UserRole + 1;
// Kept so elementRow can tell whether the element at that ordinal is still the one listed, and so
// relist can skip unchanged items.
constexpr int kNameRole = Qt::UserRole + 2;
// Kept so relist can see an unchanged item without rewriting its text.
constexpr int kPiecesRole = Qt::UserRole + 3;
// The total item gets no datum, so its kDatumRole reads back as 0 and matches neither this nor
// kRootDatum.
constexpr int kElementDatum = 2;

// Images of the tree's picture.
constexpr int kRootImage = 3;
constexpr int kElementImage = 7;
constexpr int kSelectedElementImage = 8;
constexpr int kTotalImage = 11;
constexpr platform::gdi::COLORREF kImageMask = platform::gdi::RGB(0, 255, 0);

// The pane images are registered before the strip bitmap is read; the map holds one 16×16 icon per
// image index requested.
std::map<int, QIcon> treeImages()
{
    registerPaneImages();
    return widgara::iconsFromStrip(widgara::resources().bitmap(IDB_ELEMENT_TREE),
                                   {kRootImage, kElementImage, kSelectedElementImage, kTotalImage},
                                   QSize(16, 16), kImageMask);
}

} // namespace

// Double clicks do not expand items; they only jump to the element, through the connection at the
// end.
CElementTreeCtrl::CElementTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
    widgara::SetDlgCtrlID(this, kControlId);
    std::map<int, QIcon> images = treeImages();
    m_rootIcon = images[kRootImage];
    m_totalIcon = images[kTotalImage];
    m_elementIcon = images[kElementImage];
    // A selected element item shows the strip's selected-element image instead of the normal one.
    m_elementIcon.addPixmap(images[kSelectedElementImage].pixmap(16, 16), QIcon::Selected);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { jumpToSelected(); });
}

// Only a different table clears m_listed, so the next Refresh fills the tree again; setting the
// same table keeps the listing.
void CElementTreeCtrl::setTable(CVes_TableBase* table)
{
    if (table != m_pTable)
        m_listed = false;
    m_pTable = table;
}

// Joins header texts 2 and 3 with an underscore; any other table gives an empty root text. Refresh
// refills when this text differs from m_listedRoot.
QString CElementTreeCtrl::rootText() const
{
    const auto* barList = dynamic_cast<const CVes_SetupTable*>(m_pTable);
    return barList ? barList->m_texts[2].m_formula + QLatin1Char('_') + barList->m_texts[3].m_formula
                   : QString();
}

// Null when the table is not a bar list or when the selected row's line has no entry in m_items,
// which is the case for any row that is not a listed element.
QTreeWidgetItem* CElementTreeCtrl::currentElementItem() const
{
    auto* barList = dynamic_cast<CVes_SetupTable*>(m_pTable);
    return barList ? m_items.value(barList->getLine(barList->getSelectRow())) : nullptr;
}

// The ordinal is shown counted from 1: ordinal 0, name "A" and 3 pieces give "1、A(3件)".
QString CElementTreeCtrl::elementText(int ordinal, const QString& name, int pieces)
{
    return QStringLiteral("%1、%2(%3件)").arg(ordinal + 1).arg(name).arg(pieces);
}

// All listing state is reset before anything else, so a table that is not a bar list leaves an
// empty tree that still counts as listed.
void CElementTreeCtrl::Fill()
{
    clear();
    m_items.clear();
    m_listedLines = {};
    m_elementPlaces.clear();
    m_rowsRead = 0;
    auto* barList = dynamic_cast<CVes_SetupTable*>(m_pTable);
    m_listed = true;
    // Saving the change count lets Refresh skip relist until the table reports a change.
    m_listedChanges = m_pTable ? m_pTable->changeCount() : 0;
    m_listedRoot = rootText();
    if (!barList) {
        viewport()->update();
        return;
    }
    const TableLineList& lines = barList->lines();
    // The row snapshot that relist later diffs against the table's rows.
    m_listedLines = SeenRows(lines);
    m_rowsRead = lines.size();

    auto* root = new QTreeWidgetItem(this);
    root->setText(0, m_listedRoot);
    root->setIcon(0, m_rootIcon);
    root->setData(0, kDatumRole, kRootDatum);
    int total = 0;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const auto* element = static_cast<const CVes_SetupTableLine*>(lines[at]);
        if (element->getType() != CVes_SetupTableLine::kElementLine)
            continue;
        // The ordinal is the number of elements already listed, so element items are numbered 0,
        // 1, 2 … whatever rows lie between them.
        const int ordinal = int(m_elementPlaces.size());
        auto* item = new QTreeWidgetItem(root);
        item->setText(0, elementText(ordinal, element->getElement(), element->getEleNum()));
        item->setIcon(0, m_elementIcon);
        item->setData(0, kDatumRole, kElementDatum);
        item->setData(0, kOrdinalRole, ordinal);
        item->setData(0, kNameRole, element->getElement());
        item->setData(0, kPiecesRole, element->getEleNum());
        m_items.insert(element, item);
        // Stores the element's index among all the rows, not its ordinal; relist moves these
        // indices across row changes.
        m_elementPlaces.push_back(at);
        total += element->getEleNum();
    }
    // The total item is added only when the pieces add up to more than 0.
    if (total > 0) {
        auto* sum = new QTreeWidgetItem(root);
        sum->setText(0, QStringLiteral("构件数量总计：%1 件").arg(total));
        sum->setIcon(0, m_totalIcon);
    }
    root->setExpanded(true);
    if (QTreeWidgetItem* current = currentElementItem())
        setCurrentItem(current);
    viewport()->update();
}

// Returns false, before changing anything, unless the tree is exactly one root whose children are
// the listed elements, possibly followed by the total; Refresh then falls back to Fill.
bool CElementTreeCtrl::relist()
{
    auto* barList = dynamic_cast<CVes_SetupTable*>(m_pTable);
    QTreeWidgetItem* root = topLevelItem(0);
    const qsizetype listed = qsizetype(m_elementPlaces.size());
    if (!barList || !root || topLevelItemCount() != 1
        || (root->childCount() != listed && root->childCount() != listed + 1))
        return false;
    const TableLineList& lines = barList->lines();
    // Where the elements stand now: those listed outside the rows that
    // changed, shifted as the rows after a change, and the elements among
    // the rows that changed, which are the only rows read to find them.
    qsizetype read = 0;
    std::vector<qsizetype> places;
    places.reserve(m_elementPlaces.size());
    std::size_t k = 0;
    qsizetype shift = 0;
    // Copies the old places before end that no change touched, each moved by the shift of the
    // latest change passed.
    const auto keepUpTo = [&](qsizetype end) {
        for (; k < m_elementPlaces.size() && m_elementPlaces[k] < end; ++k)
            places.push_back(m_elementPlaces[k] + shift);
    };
    // Each change replaces old rows [oldFirst, oldEnd) with new rows [newFirst, newEnd). Elements
    // listed inside the old range are dropped and the new range is scanned for elements. Example:
    // places 2, 5, 9 and a change of old rows 4..6 into new rows 4..8, where new row 7 is an
    // element. Place 2 is kept, 5 is dropped and 7 is found; the shift becomes 8−6=2, so 9 becomes
    // 11.
    for (const RowChange& change : rowChanges(m_listedLines, lines)) {
        keepUpTo(change.oldFirst);
        while (k < m_elementPlaces.size() && m_elementPlaces[k] < change.oldEnd)
            ++k;
        for (qsizetype at = change.newFirst; at < change.newEnd; ++at) {
            ++read;
            if (lines[at]->getType() == CVes_SetupTableLine::kElementLine)
                places.push_back(at);
        }
        // newEnd already counts the offsets of earlier changes, so this single difference is the
        // offset for every row after this change.
        shift = change.newEnd - change.oldEnd;
    }
    // Copies the places after the last change.
    keepUpTo(m_listedLines.size());

    // An item shows the element of its place in the list: the places kept
    // keep their items, elements that came add items at the end and those
    // that went take them from the end; the total stays the last item.
    const qsizetype count = qsizetype(places.size());
    const bool resized = count != listed;
    QTreeWidgetItem* sum = nullptr;
    // When the count changed, the total item is taken out so that it can be appended again after
    // any new items and stay last.
    if (root->childCount() == listed + 1)
        sum = resized ? root->takeChild(int(listed)) : root->child(int(listed));
    // Removes surplus items from the end. The hash entry is dropped only if it still maps that row
    // to this item.
    for (qsizetype j = listed - 1; j >= count; --j) {
        QTreeWidgetItem* item = root->takeChild(int(j));
        const CVes_TableBaseLine* row = m_listedLines.lines()[m_elementPlaces[std::size_t(j)]];
        if (m_items.value(row) == item)
            m_items.remove(row);
        delete item;
    }
    QList<QTreeWidgetItem*> added;
    for (qsizetype j = listed; j < count; ++j) {
        auto* item = new QTreeWidgetItem;
        item->setIcon(0, m_elementIcon);
        item->setData(0, kDatumRole, kElementDatum);
        // An ordinal of -1 never matches, so the comparison below always fills the text and data
        // of a new item.
        item->setData(0, kOrdinalRole, -1);
        added.append(item);
    }
    // Each place's item as listing anew would make it: an element edited in
    // its place (renamed, its pieces typed) is found here too.
    int total = 0;
    // Text and data are rewritten only when the ordinal, name or pieces differ. For example, an
    // element that moved from place 3 to place 2 gets the text numbered 3.
    for (qsizetype j = 0; j < count; ++j) {
        const auto* element = static_cast<const CVes_SetupTableLine*>(lines[places[std::size_t(j)]]);
        ++read;
        QTreeWidgetItem* item = j < listed ? root->child(int(j)) : added[j - listed];
        const int ordinal = int(j);
        const QString name = element->getElement();
        const int pieces = element->getEleNum();
        if (item->data(0, kOrdinalRole).toInt() != ordinal
            || item->data(0, kNameRole).toString() != name
            || item->data(0, kPiecesRole).toInt() != pieces) {
            item->setText(0, elementText(ordinal, name, pieces));
            item->setData(0, kOrdinalRole, ordinal);
            item->setData(0, kNameRole, name);
            item->setData(0, kPiecesRole, pieces);
        }
        // The row this item was listed for; when a different row now stands at that place, the
        // item is mapped to the new row instead.
        const CVes_TableBaseLine* before =
            j < listed ? m_listedLines.lines()[m_elementPlaces[std::size_t(j)]] : nullptr;
        if (before != element) {
            if (before && m_items.value(before) == item)
                m_items.remove(before);
            m_items.insert(element, item);
        }
        total += pieces;
    }
    if (total > 0) {
        const QString sumText = QStringLiteral("构件数量总计：%1 件").arg(total);
        // A new total item, or one taken out because the count changed, is queued after the new
        // element items.
        if (!sum || resized) {
            if (!sum) {
                sum = new QTreeWidgetItem;
                sum->setIcon(0, m_totalIcon);
            }
            added.append(sum);
        }
        if (sum->text(0) != sumText)
            sum->setText(0, sumText);
    } else if (sum) {
        if (!resized)
            root->removeChild(sum);
        delete sum;
    }
    // Appends the new elements and then the total, in that order, so the total ends up last.
    if (!added.isEmpty())
        root->addChildren(added);
    // The new snapshot becomes the base of the next relist; m_rowsRead counts the changed rows
    // scanned plus one read for each element.
    m_listedLines = SeenRows(lines);
    m_elementPlaces = std::move(places);
    m_rowsRead = read;
    return true;
}

// Refills when the tree was never listed or its root text changed. Otherwise it runs relist only
// when the change count moved, and refills if relist refuses.
void CElementTreeCtrl::Refresh()
{
    if (!m_listed || rootText() != m_listedRoot) {
        Fill();
        return;
    }
    if (m_pTable && m_pTable->changeCount() != m_listedChanges) {
        if (!relist()) {
            Fill();
            return;
        }
        // The count is saved only after a successful relist; Fill saves its own.
        m_listedChanges = m_pTable->changeCount();
    }
    // As listing again would leave it: the current row's element current,
    // else no item.
    QTreeWidgetItem* current = currentElementItem();
    // A null current item clears the selection, as Fill would leave it when the current row is not
    // an element.
    if (current != currentItem())
        setCurrentItem(current);
}

// Returns null unless the item is an element item whose ordinal is in range in the table's element
// list and whose stored name matches the element found there.
CVes_SetupTableLine* CElementTreeCtrl::elementRow(const QTreeWidgetItem* item) const
{
    auto* barList = dynamic_cast<CVes_SetupTable*>(m_pTable);
    if (!barList || !item || item->data(0, kDatumRole).toInt() != kElementDatum)
        return nullptr;
    QList<int> pages;
    const QList<CVes_SetupTableLine*> elements = barList->getAllEleList(pages);
    const int ordinal = item->data(0, kOrdinalRole).toInt();
    if (ordinal < 0 || ordinal >= elements.size()
        || elements[ordinal]->getElement() != item->data(0, kNameRole).toString())
        return nullptr;
    return elements[ordinal];
}

// Does nothing for the root or the total item. An item whose row cannot be found makes the tree
// refill instead of jumping. After a jump, tableEdited is emitted before showCurrentRow.
void CElementTreeCtrl::jumpToSelected()
{
    QTreeWidgetItem* item = currentItem();
    if (!m_pTable || !item || item->data(0, kDatumRole).toInt() != kElementDatum)
        return;
    CVes_SetupTableLine* row = elementRow(item);
    if (!row) {
        Fill();
        return;
    }
    m_pTable->setCurPage(row);
    Q_EMIT tableEdited();
    Q_EMIT showCurrentRow();
}

void CElementTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Return and keypad Enter both jump, and neither is passed on to QTreeWidget; every other key
    // goes to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        jumpToSelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

CElementTreePaneWnd::CElementTreePaneWnd() : CToolBarPaneWnd(0)
{
    // The tree stays hidden as the pane's child until CreateClientControl shows it.
    m_wndTree.setParent(this);
    m_wndTree.hide();
}

CElementTreePaneWnd::~CElementTreePaneWnd() = default;

// Shows the tree and lists whatever table is set at that moment, possibly none.
QWidget* CElementTreePaneWnd::CreateClientControl()
{
    m_wndTree.show();
    m_wndTree.Fill();
    return &m_wndTree;
}
