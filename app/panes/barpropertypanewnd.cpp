/*
 * Builds one of three grids for the active table and writes the grid's edits back into it. Rebuild
 * picks the grid from the current page and selected row: a negative page empties it, page 0 gets
 * the cover, no selected row gets the page settings (skipped when pageGridKey is unchanged), and a
 * bar row gets the bar items, refreshed in place when they are already shown for the same table.
 * Grid notifications come in through OnGridNotify. In-place buttons go to onButton, expansion
 * changes are remembered for the next build, and value changes are dispatched by m_shown. Bar
 * edits pass through editOf into applyBarPropertyEdit, then showHeldValue and followBarEdit.
 */
#include "app/panes/barpropertypanewnd.h"

#include "app/panes/barpropertyedits.h"
#include "app/panes/barpropertyitems.h"
#include "app/panes/paneimages.h"

#include "core/model/barcore.h"
#include "core/model/steel.h"
#include "envora/anchorage.h"
#include "platform/gdi.h"
#include "shapeui/bendkitexports.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"
#include "widgara/propertygrid.h"

#include <QFocusEvent>
#include <QResizeEvent>

#include <functional>

using namespace barprop;

namespace {

// The grid's theme and the grades' images.
constexpr int kGridTheme = 6;
// Six grade icons, numbered 0 to 5, so a GradeChoice's image indexes straight into the grid's
// image list.
constexpr int kGradeImageCount = 6;
constexpr int kGradeImageSize = 12;
constexpr platform::gdi::COLORREF kGradeImageMask = platform::gdi::RGB(192, 192, 192);

// The end of a hook or connection item: 0 the first, kRightEnd the second.
int endOffset(int id)
{
    // The result is added to the left end's ids. For example, computeJointLength given 10 reads
    // items 401 + 10 and 402 + 10.
    return isRightEndItem(id) ? kRightEnd : 0;
}

// The value an item gives, as the dispatch takes it.
BarPropertyEdit editOf(CXTPPropertyGridItem* item)
{
    // Exactly one of whole or real is filled, chosen by the item's kind; a plain text item leaves
    // both at their defaults and carries only text.
    BarPropertyEdit e;
    e.id = item->GetID();
    e.text = item->GetValue();
    if (auto* b = dynamic_cast<CXTPPropertyGridItemBool*>(item))
        e.whole = b->GetBool() ? 1 : 0;
    else if (auto* n = dynamic_cast<CXTPPropertyGridItemNumber*>(item))
        e.whole = int(n->GetNumber());
    else if (auto* d = dynamic_cast<CXTPPropertyGridItemDouble*>(item))
        e.real = d->GetDouble();
    else if (auto* choice = dynamic_cast<CXTPPropertyGridItemEnum*>(item))
        e.whole = choice->GetEnum();
    // The other bar's diameter is chosen in tenths of a millimetre.
    if (e.id == kConnectOtherDiameter || e.id == kConnectOtherDiameter + kRightEnd)
        e.real = e.whole / 10.0;
    // For a variable's value item, the parent is the read-only name item from addVariableName,
    // whose value is the variable's name; showHeldValue and followBarEdit look the variable up by
    // it.
    if (CXTPPropertyGridItem* parent = item->GetParentItem())
        e.name = parent->GetValue();
    return e;
}

} // namespace

CBarPropertyPaneWnd::CBarPropertyPaneWnd(QWidget* parent) : QWidget(parent)
{
    registerPaneImages();
    m_pGrid = new CXTPPropertyGrid(this);
    m_pGrid->SetTheme(kGridTheme);
    m_pGrid->SetVariableItemsHeight(true);
    // Icon ids 0 to 5, one per image in the strip.
    std::vector<int> images;
    for (int i = 0; i < kGradeImageCount; ++i)
        images.push_back(i);
    m_pGrid->GetImageManager()->SetIcons(IDB_GRADE_IMAGES, images,
                                         QSize(kGradeImageSize, kGradeImageSize), kGradeImageMask);
    // Every grid notification reaches OnGridNotify; its return value is dropped here.
    connect(m_pGrid, &CXTPPropertyGrid::gridNotify, this,
            [this](int code, CXTPPropertyGridItem* item) { OnGridNotify(code, item); });
    setFocusPolicy(Qt::StrongFocus);
    // Keyboard focus given to the pane is handed on to the grid, both here and in focusInEvent.
    setFocusProxy(m_pGrid);
    m_pGrid->RedrawControl();
}

CBarPropertyPaneWnd::~CBarPropertyPaneWnd() = default;

void CBarPropertyPaneWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The grid always covers the whole pane.
    m_pGrid->setGeometry(rect());
}

void CBarPropertyPaneWnd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_pGrid->setFocus();
}

CXTPPropertyGridItem* CBarPropertyPaneWnd::findItem(int id) const
{
    return m_pGrid->FindItem(id);
}

int CBarPropertyPaneWnd::itemCount() const
{
    // Counts the items at every depth, categories included. The std::function lets the lambda call
    // itself.
    const std::function<int(const CXTPPropertyGridItems*)> count = [&](const CXTPPropertyGridItems* items) {
        int n = items->GetCount();
        for (int i = 0; i < items->GetCount(); ++i)
            n += count(items->GetAt(i)->GetChilds());
        return n;
    };
    return count(m_pGrid->GetCategories());
}

// Choosing what to build

int CBarPropertyPaneWnd::Rebuild()
{
    // No table: the grid is left as it was.
    if (!m_pTable)
        return 0;
    const int page = m_pTable->getCurPage();
    if (page < 0) {
        m_pGrid->ResetContent();
        m_shown = Shown::Nothing;
        return 0;
    }
    // The cover grid is always built again.
    if (page == 0) {
        m_pGrid->ResetContent();
        buildCoverGrid();
        m_shown = Shown::Cover;
        return 1;
    }
    const int row = m_pTable->getSelectRow();
    if (row <= 0) {
        QByteArray key = pageGridKey();
        // The page grid is kept when it was built from the same key. An empty m_pageKey forces a
        // rebuild.
        if (m_shown == Shown::Page && !m_pageKey.isEmpty() && key == m_pageKey)
            return 1;
        m_pGrid->ResetContent();
        buildPageGrid();
        m_shown = Shown::Page;
        m_pageKey = std::move(key);
        return 1;
    }
    CVes_TableBaseLine* line = m_pTable->getLine(row);
    // A missing line leaves the grid untouched and returns 0.
    if (!line)
        return 0;
    CVes_BarCore* bar = m_pTable->getSteel(row);
    const bool barRow = bar && line->isSteelLine() && !line->isNull();
    // Refreshing in place needs the bar items still shown for this same table. The count check
    // makes sure the grid was not emptied in the meantime.
    if (barRow && m_shown == Shown::BarItems && m_pBarTable == m_pTable && itemCount() > 6) {
        RefreshBarItems();
        return 1;
    }
    // Any other row empties the grid; only a bar row is built again.
    m_pGrid->ResetContent();
    m_shown = Shown::Nothing;
    if (!barRow)
        return 0;
    buildBarGrid();
    m_shown = Shown::BarItems;
    m_pBarTable = m_pTable;
    return 1;
}

// Notifications

int CBarPropertyPaneWnd::OnGridNotify(int nCode, CXTPPropertyGridItem* pItem)
{
    if (!m_pTable || !pItem)
        return 0;
    // A button press returns 1 and emits nothing here. computeJointLength and chooseShape emit
    // tableEdited themselves when they change the table.
    if (nCode == XTP_PGN_INPLACEBUTTONDOWN) {
        const CXTPPropertyGridInplaceButton* button = m_pGrid->GetPressedButton();
        onButton(pItem, button ? button->GetID() : 0);
        return 1;
    }
    // Remembered so that the next buildBarGrid opens or closes the two top categories the same
    // way.
    if (nCode == XTP_PGN_ITEMEXPANDCHANGED) {
        if (pItem->GetID() == kBasicCategory)
            m_basicExpanded = pItem->IsExpanded() ? 1 : 0;
        else if (pItem->GetID() == kAdvancedCategory)
            m_advancedExpanded = pItem->IsExpanded() ? 1 : 0;
    } else if (nCode == XTP_PGN_ITEMVALUE_CHANGED) {
        onValueChanged(pItem);
    }
    // Emitted after every non-button notification, including codes neither branch above handles.
    Q_EMIT tableEdited();
    return 0;
}

void CBarPropertyPaneWnd::onButton(CXTPPropertyGridItem* item, int buttonId)
{
    const int id = item->GetID();
    // The shape picture's expand button opens the shape chooser. The "计算" button of either end's
    // length item computes that end's joint length.
    if (id == kShape && buttonId == XTP_ID_PROPERTYGRID_EXPANDBUTTON)
        chooseShape();
    else if ((id == kConnectLength || id == kConnectLength + kRightEnd) && buttonId == kComputeButton)
        computeJointLength(endOffset(id));
}

void CBarPropertyPaneWnd::chooseShape()
{
    // quickSelectSteel returns 1 when a shape was chosen; anything else leaves the table
    // untouched.
    CSteelRecordId chosen(-1, -1);
    if (quickSelectSteel(&chosen) != 1)
        return;
    m_pTable->setSelLineSteelRecord(chosen);
    // Rebuilds the shape category so that the picture and variable items follow the new shape.
    RefreshBarItems();
    // A new shape is an edit like any other: the sheet shows it and the
    // document learns of it.
    Q_EMIT tableEdited();
}

void CBarPropertyPaneWnd::computeJointLength(int offset)
{
    // The connection style is read from the same end as the length item whose button was pressed.
    auto* style = item<CXTPPropertyGridItemEnum>(kConnectStyle + offset);
    auto* length = item<CXTPPropertyGridItemDouble>(kConnectLength + offset);
    if (!style || !length)
        return;
    const int joint = jointLengthOf(jointLengthArguments(*m_pTable, style->GetEnum()));
    // Written only to the selected lines of that end, then shown in the item. Without SetDouble,
    // the grid would keep the old length.
    if (offset == 0)
        m_pTable->setSelLineConnect_Len_Left(joint);
    else
        m_pTable->setSelLineConnect_Len_Right(joint);
    length->SetDouble(joint);
    Q_EMIT tableEdited();
}

void CBarPropertyPaneWnd::onValueChanged(CXTPPropertyGridItem* item)
{
    switch (m_shown) {
    case Shown::BarItems:
        // The number goes straight to the first selected row's bar rather than through the batch
        // dispatch.
        if (item->GetID() == kNumber)
            setBarNumber(item->GetValue());
        else
            applyBarEdit(item);
        break;
    case Shown::Page:
        applyPageEdit(item);
        break;
    case Shown::Cover:
        applyCoverEdit(item);
        break;
    case Shown::Nothing:
        break;
    }
}

void CBarPropertyPaneWnd::setBarNumber(const QString& number)
{
    // Only the first selected row is renamed. fillBarValues hides this item when several rows are
    // selected.
    const int row = m_pTable->getSelectRow();
    CVes_BarCore* bar = m_pTable->getSteel(row);
    CVes_TableBaseLine* line = m_pTable->getLine(row);
    if (!bar || !line)
        return;
    // A locked row keeps its number, as the batch setters keep locked rows.
    if (line->getLock()) {
        // Puts the old number back into the item, so the grid does not show a name the row does
        // not have.
        item<CXTPPropertyGridItem>(kNumber)->SetValue(bar->number);
        return;
    }
    // The same number on a filled row changes nothing and records no undo step.
    if (bar->number == number && !line->isNull())
        return;
    bar->number = number;
    // Renaming fills a null line, so the row counts as a bar from now on.
    line->setNull(0);
    m_pTable->setModified(1);
    m_pTable->AddUndo();
}

void CBarPropertyPaneWnd::applyBarEdit(CXTPPropertyGridItem* item)
{
    const BarPropertyEdit edit = editOf(item);
    // The undo count before the edit tells afterwards whether the table really changed.
    const std::size_t steps = m_pTable->undoStepsRecorded();
    if (!applyBarPropertyEdit(*m_pTable, edit))
        return;
    // Applied but no undo step recorded means the table kept its values. The item is then set back
    // to what the bars hold, for example a spacing text the table refused.
    if (m_pTable->undoStepsRecorded() == steps)
        showHeldValue(edit, item);
    followBarEdit(edit, item);
}

void CBarPropertyPaneWnd::showHeldValue(const BarPropertyEdit& edit, CXTPPropertyGridItem* item)
{
    CVes_TableBase& t = *m_pTable;
    // A text dimension takes any text: nothing was refused.
    const CVes_BarCore* bar = selectedBar();
    const CVes_Variable* variable = bar ? bar->getVar(edit.name) : nullptr;
    // Value items of a shape's text variable are returned from early here. Start-point values are
    // checked against the start style's own variable in their case below.
    if (edit.id != kStartVarValue && variable && variable->m_type == CVes_Variable::kTextKind)
        return;
    switch (edit.id) {
    case kSpacingDense: item->SetValue(t.isSameDistMiOfSelLine()); break;
    case kSpacingNormal: item->SetValue(t.isSameDistFeiOfSelLine()); break;
    case kSpacingLap: item->SetValue(t.isSameDistDaOfSelLine()); break;
    // A varying bar keeps its computed lengths: the pane shows them again.
    case kAutoLength: setCheck(*m_pGrid, kAutoLength, t.isSameAutoCalOfLine()); break;
    case kManualLength: setReal(*m_pGrid, kManualLength, t.isSameDlLengthOfSelLine()); break;
    case kVarValue: item->SetValue(t.sharedVarTextOfSelLine(edit.name, false)); break;
    case kVarValueEnd: item->SetValue(t.sharedVarTextOfSelLine(edit.name, true)); break;
    case kStartVarValue:
        // Only a CVes_Steel has a start style. A text start variable keeps what was typed.
        if (const auto* steel = dynamic_cast<const CVes_Steel*>(bar)) {
            const CVes_Variable* startVariable = steel->start.getVar(edit.name);
            if (startVariable && startVariable->m_type != CVes_Variable::kTextKind)
                item->SetValue(dimensionText(startVariable->m_value));
        }
        break;
    default: break;
    }
}

void CBarPropertyPaneWnd::followBarEdit(const BarPropertyEdit& edit, CXTPPropertyGridItem* edited)
{
    switch (edit.id) {
    // These edits change captions, visibility or the start/end value pairs, so the whole bar grid
    // is refilled.
    case kScaled:
    case kMidCounted:
    case kMidAutoCount:
        RefreshBarItems();
        break;
    case kAutoLength:
        showLengthItems(m_pTable->isSameAutoCalOfLine());
        break;
    case kHook:
    case kHook + kRightEnd:
        showHookItems(endOffset(edit.id), edit.whole);
        break;
    case kConnectStyle:
    case kConnectStyle + kRightEnd:
        showConnectionItems(endOffset(edit.id), edit.whole);
        break;
    case kVarValue:
        // Every variable's end item shares the id kVarValueEnd, so it is looked up among this name
        // item's children. Searching the whole grid would find the first variable's end item.
        if (m_pTable->isSameMultVarOfSelLine() != 0) {
            if (CXTPPropertyGridItem* end = edited->GetParentItem()->GetChilds()->FindItem(kVarValueEnd))
                end->SetValue(m_pTable->sharedVarTextOfSelLine(edit.name, true));
        }
        break;
    default:
        break;
    }
}

// The joint-length rule

JointLengthArguments jointLengthArguments(CVes_TableBase& table, int connection)
{
    constexpr int kTiedLap = 1;
    constexpr int kSingleWeld = 4;
    JointLengthArguments a;
    // Style 1 gives joint kind 0, style 4 gives 1, and any other style gives -1.
    a.jointKind = connection == kTiedLap ? 0 : connection == kSingleWeld ? 1 : -1;
    a.diameter = table.isSameDNOfSelLine();
    a.grade = table.isSameGradeOfSelLine();
    a.barType = table.isSameSteelTypeOfSelLine();
    // A negative atlas value is clamped to 0.
    a.edition = std::max(0, int(table.getExVarVal(CVes_TableBase::kVarAtlas)));
    a.concrete = int(table.getExVarVal(CVes_TableBase::kVarConcrete));
    a.seismic = int(table.getExVarVal(CVes_TableBase::kVarSeismic));
    a.percentage = int(table.getExVarVal(CVes_TableBase::kVarJointPercent));
    a.disturbance = int(table.getExVarVal(CVes_TableBase::kVarDisturbance));
    return a;
}

int jointLengthOf(const JointLengthArguments& a)
{
    // The bar's grade, diameter and type are passed twice, once for each of the two joined bars.
    return Info_CalSteelJointLength(a.edition, a.jointKind, a.seismic, a.concrete, a.grade,
                                    a.diameter, a.barType, a.grade, a.diameter, a.barType,
                                    a.disturbance, 0, a.percentage);
}
