/*
 * Lays out a bar's controls in a row or a column. Each control makes its own widget, and a
 * separator widget goes before each group start that follows a visible control. When a foldable
 * bar gets less length than its controls need, layoutItems hides the trailing controls from
 * m_firstFolded on and shows an overflow button. That button opens a popup holding fresh widgets
 * for the hidden controls. While the popup is open the bar's layout is frozen, and closing it
 * rebuilds the bar through OnControlsChanged. CXTPToolBar fills its controls from a resource list,
 * holding m_filling so that the widgets are built once, after the last control.
 */
#include "widgara/commandbar.h"

#include "platform/painterdc.h"
#include "widgara/commandbars.h"
#include "widgara/controlwidget.h"
#include "widgara/resources.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// kMargin pads both ends and both sides of the bar, and kSpacing separates neighbouring shown
// items. sizeHint and layoutItems have to use the same pair.
constexpr int kMargin = 2;
constexpr int kSpacing = 1;
// The folded controls' popup lays them out in lines of this many.
constexpr int kOverflowLine = 8;

// The popup that shows a bar's folded controls; its widgets are views of
// those controls made for it.
class OverflowPopup : public QFrame {
public:
    // As a Qt::Popup the frame closes when the user clicks outside it, and that close runs
    // hideEvent.
    explicit OverflowPopup(QWidget* owner) : QFrame(owner, Qt::Popup)
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    std::function<void()> onClosed;

protected:
    // std::exchange empties onClosed before calling it, so the callback runs at most once. The
    // popup is deleted after each hide, which means every opening builds a new one.
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        if (const auto closed = std::exchange(onClosed, {}))
            closed();
        deleteLater();
    }
};

} // namespace

CXTPCommandBar::CXTPCommandBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
}

CXTPCommandBar::~CXTPCommandBar()
{
    // onClosed is cleared first, so deleting the popup cannot call OnControlsChanged on this bar
    // while the bar is being destroyed.
    if (auto* popup = static_cast<OverflowPopup*>(m_overflow.data())) {
        popup->onClosed = {};
        delete popup;
    }
    // The controls go first, while their widgets are still children here.
    m_controls.RemoveAll();
}

Qt::Orientation CXTPCommandBar::GetOrientation() const
{
    return m_orientation;
}

// Separators are made for an orientation and lengths are measured along it, so any change rebuilds
// all widgets. Setting the current orientation does nothing.
void CXTPCommandBar::SetOrientation(Qt::Orientation orientation)
{
    if (orientation == GetOrientation())
        return;
    m_orientation = orientation;
    OnControlsChanged();
}

void CXTPCommandBar::setFoldable(bool foldable)
{
    m_foldable = foldable;
    // The button is made once. Later calls only switch m_foldable, and layoutItems shows the
    // button only while something is folded.
    if (foldable && !m_overflowButton) {
        m_overflowButton = new QToolButton(this);
        m_overflowButton->setObjectName(QStringLiteral("overflow"));
        m_overflowButton->setAutoRaise(true);
        m_overflowButton->setFocusPolicy(Qt::NoFocus);
        m_overflowButton->setText(QStringLiteral("»"));
        m_overflowButton->setToolTip(QStringLiteral("更多按钮"));
        m_overflowButton->hide();
        connect(m_overflowButton, &QToolButton::clicked, this, [this] { showOverflow(); });
        // A command chosen in the popup closes it before the command runs.
        connect(this, &CXTPCommandBar::controlExecuted, this, [this] { closeOverflow(); });
    }
    updateGeometry();
    layoutItems();
}

void CXTPCommandBar::OnControlsChanged()
{
    // A bar being filled builds its widgets once, when it is full.
    if (m_filling)
        return;
    closeOverflow();
    clearWidgets();
    bool first = true;
    for (int i = 0; i < m_controls.GetCount(); ++i) {
        CXTPControl* control = m_controls.GetAt(i);
        // `first` stays true while every control so far is invisible. For example, a hidden
        // control followed by one that begins a group gets no separator, so a bar never starts
        // with one.
        if (control->GetBeginGroup() && !first) {
            auto* separator = new widgara::SeparatorWidget(m_orientation, this);
            m_items.push_back({separator, nullptr});
        }
        m_items.push_back({control->createWidget(this), control});
        first = first && !control->IsVisible();
    }
    // Until layoutItems runs, nothing counts as folded.
    m_firstFolded = m_items.size();
    // The bar takes its full size at once; a parent with less room narrows
    // it when its layout runs.
    applySizeLimits();
    resize(sizeHint());
    updateGeometry();
    layoutItems();
}

void CXTPCommandBar::clearWidgets()
{
    for (const Item& item : m_items) {
        if (QWidget* shown = item.widget.data()) {
            // A view is detached from its control before it goes away. It is hidden at once so
            // that it leaves the layout, and deleted later so that a widget whose own event led
            // here can finish handling it.
            if (auto* view = dynamic_cast<widgara::ControlView*>(shown))
                view->detach();
            shown->hide();
            shown->deleteLater();
        }
    }
    m_items.clear();
    m_firstFolded = 0;
}

// For example, a hint of 30x20 with a minimum of 40x0 gives 40x20.
QSize CXTPCommandBar::sizeOf(const QWidget* widget)
{
    // What a layout would give it: its wish within its own limits.
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

bool CXTPCommandBar::isShown(const Item& item)
{
    // A separator has no control and counts whenever it has a widget. A control's widget counts
    // only while the control is visible.
    return item.widget && (!item.control || item.control->IsVisible());
}

int CXTPCommandBar::lengthOf(QSize size) const
{
    return m_orientation == Qt::Horizontal ? size.width() : size.height();
}

QSize CXTPCommandBar::sizeHint() const
{
    // Sums the shown items along the bar and takes the largest across it, with folded items still
    // counted, since this is the full size. For example, three 24x22 buttons in a row give 72+4+2
    // = 78 by 22+4 = 26.
    int along = 0;
    int across = 0;
    int count = 0;
    for (const Item& item : m_items) {
        if (!isShown(item))
            continue;
        const QSize hint = sizeOf(item.widget);
        along += lengthOf(hint);
        across = std::max(across, m_orientation == Qt::Horizontal ? hint.height() : hint.width());
        ++count;
    }
    along += 2 * kMargin + std::max(0, count - 1) * kSpacing;
    across += 2 * kMargin;
    return m_orientation == Qt::Horizontal ? QSize(along, across) : QSize(across, along);
}

QSize CXTPCommandBar::minimumSizeHint() const
{
    const QSize full = sizeHint();
    if (!m_foldable || !m_overflowButton)
        return full;
    // A foldable bar can shrink along its length down to the overflow button plus margins, but
    // never below its full size. Across the bar it keeps the full size.
    const int along = 2 * kMargin + lengthOf(m_overflowButton->sizeHint());
    return m_orientation == Qt::Horizontal ? QSize(std::min(along, full.width()), full.height())
                                           : QSize(full.width(), std::min(along, full.height()));
}

std::vector<CXTPControl*> CXTPCommandBar::foldedControls() const
{
    std::vector<CXTPControl*> folded;
    // Skips separators and hidden controls, so the popup shows only real, visible controls.
    for (std::size_t i = m_firstFolded; i < m_items.size(); ++i)
        if (m_items[i].control && isShown(m_items[i]))
            folded.push_back(m_items[i].control);
    return folded;
}

bool CXTPCommandBar::isFolded(const QWidget* widget) const
{
    for (std::size_t i = m_firstFolded; i < m_items.size(); ++i)
        if (m_items[i].widget == widget)
            return true;
    return false;
}

void CXTPCommandBar::layoutItems()
{
    // While the folded controls are shown elsewhere, the bar stays as it is.
    if (m_overflow)
        return;
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int room = lengthOf(size()) - 2 * kMargin;
    const int across = (horizontal ? height() : width()) - 2 * kMargin;
    // Folding happens only when the bar is shorter than its full size. The limit then reserves
    // room for the button and one spacing. For example, a length of 100 gives room 96, and a
    // 16-wide button gives a limit of 79.
    const bool folding = m_foldable && m_overflowButton && lengthOf(size()) < lengthOf(sizeHint());
    const int limit = folding ? room - lengthOf(m_overflowButton->sizeHint()) - kSpacing : room;

    // The first item that does not fit; a separator is not left at the end.
    std::size_t fold = m_items.size();
    int position = 0;
    std::size_t lastShown = m_items.size();
    for (std::size_t i = 0; i < m_items.size() && folding; ++i) {
        if (!isShown(m_items[i]))
            continue;
        const int length = lengthOf(sizeOf(m_items[i].widget));
        // With 24-long items and a limit of 79, positions reach 25, 49 and 73. The fourth item
        // would end at 97, so fold is 3.
        if (position + length > limit) {
            fold = i;
            break;
        }
        position += length + kSpacing;
        lastShown = i;
    }
    // When the last item that fits is a separator, fold moves back onto it, so no separator is
    // left just before the overflow button.
    if (fold < m_items.size() && lastShown < m_items.size() && !m_items[lastShown].control)
        fold = lastShown;
    m_firstFolded = fold;

    position = kMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        QWidget* widget = m_items[i].widget;
        if (!widget)
            continue;
        const bool shown = isShown(m_items[i]) && i < fold;
        widget->setVisible(shown);
        if (!shown)
            continue;
        const QSize hint = sizeOf(widget);
        const QSizePolicy::Policy policy = horizontal ? widget->sizePolicy().verticalPolicy()
                                                      : widget->sizePolicy().horizontalPolicy();
        // An item whose policy across the bar is Fixed keeps its own thickness and is centred. Any
        // other item fills the bar's thickness.
        const int thickness = policy == QSizePolicy::Fixed ? (horizontal ? hint.height() : hint.width())
                                                           : across;
        const int offset = kMargin + std::max(0, (across - thickness) / 2);
        widget->setGeometry(horizontal ? QRect(position, offset, hint.width(), thickness)
                                       : QRect(offset, position, thickness, hint.height()));
        position += lengthOf(hint) + kSpacing;
    }
    if (m_overflowButton) {
        const bool overflow = fold < m_items.size();
        m_overflowButton->setVisible(overflow);
        if (overflow) {
            const QSize hint = m_overflowButton->sizeHint();
            // The button goes right after the last shown item and spans the bar's thickness. raise
            // keeps it above any item under it.
            m_overflowButton->setGeometry(horizontal ? QRect(position, kMargin, hint.width(), across)
                                                     : QRect(kMargin, position, across, hint.height()));
            m_overflowButton->raise();
        }
    }
}

void CXTPCommandBar::showOverflow()
{
    const std::vector<CXTPControl*> folded = foldedControls();
    // Does nothing when nothing is folded, when there is no button, or when a popup is already
    // open.
    if (folded.empty() || !m_overflowButton || m_overflow)
        return;
    auto* popup = new OverflowPopup(this);
    auto* grid = new QGridLayout(popup);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setSpacing(kSpacing);
    // A row's controls go on in lines across the popup, a column's down it.
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const int line = int(i) / kOverflowLine;
        const int place = int(i) % kOverflowLine;
        // Each view is made with the bar as parent, and adding it to the grid moves it into the
        // popup.
        QWidget* view = folded[i]->createWidget(this);
        if (m_orientation == Qt::Horizontal)
            grid->addWidget(view, line, place);
        else
            grid->addWidget(view, place, line);
        view->show();
    }
    // With m_overflow set, layoutItems leaves the bar alone until the popup closes.
    m_overflow = popup;
    // Once closed, the controls are shown by the bar's own widgets again.
    popup->onClosed = [bar = QPointer<CXTPCommandBar>(this)] {
        if (bar) {
            bar->m_overflow = nullptr;
            bar->OnControlsChanged();
        }
    };
    popup->adjustSize();
    const QRect button(m_overflowButton->mapToGlobal(QPoint(0, 0)), m_overflowButton->size());
    // Below the button for a row, left of it for a column. The position is then clamped into the
    // screen's free area. std::max keeps the upper bound no lower than the lower one when the
    // popup is larger than that area.
    QPoint at = m_orientation == Qt::Horizontal ? button.bottomLeft() + QPoint(0, 1)
                                                : button.topLeft() - QPoint(popup->width() + 1, 0);
    if (const QScreen* screen = m_overflowButton->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - popup->height())));
    }
    popup->move(at);
    popup->show();
}

void CXTPCommandBar::applySizeLimits()
{
    // Never larger than all controls need; smaller only along the bar, and
    // only when it folds.
    const QSize minimum = minimumSizeHint();
    const QSize maximum = sizeHint();
    // The limits are set only when they change, so repeated layout requests do not call
    // updateGeometry again.
    if (minimumSize() != minimum || maximumSize() != maximum) {
        setMinimumSize(minimum);
        setMaximumSize(maximum);
        updateGeometry();
    }
}

void CXTPCommandBar::closeOverflow()
{
    if (QWidget* popup = m_overflow.data())
        popup->close();
}

bool CXTPCommandBar::event(QEvent* event)
{
    // A widget of the bar changed its size or was shown or hidden.
    if (event->type() == QEvent::LayoutRequest) {
        applySizeLimits();
        if (isWindow())
            resize(sizeHint());
        layoutItems();
        return true;
    }
    return QWidget::event(event);
}

void CXTPCommandBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void CXTPCommandBar::showEvent(QShowEvent* event)
{
    // Resizing before the base handler means a floating bar first appears at its full size.
    if (isWindow())
        resize(sizeHint());
    QWidget::showEvent(event);
    layoutItems();
}

void CXTPCommandBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    // Shrinking by one pixel keeps the right and bottom edges of the outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

CXTPToolBar::CXTPToolBar(QWidget* parent) : CXTPCommandBar(Qt::Horizontal, parent)
{
    // Every toolbar starts horizontal and can fold, so it gets the overflow button.
    setFoldable(true);
}

void CXTPToolBar::SetVisible(bool bVisible)
{
    // When the bar belongs to command bars, visibility goes through them, and IsVisible asks them
    // too. Otherwise it is the widget's own visibility.
    if (GetCommandBars())
        GetCommandBars()->ShowCommandBar(this, bVisible);
    else
        setVisible(bVisible);
}

void CXTPToolBar::SetButtonSize(QSize size)
{
    m_buttonSize = size;
    // Rebuilds the widgets so that the new size is used when they are made.
    OnControlsChanged();
}

bool CXTPToolBar::IsVisible() const
{
    return GetCommandBars() ? GetCommandBars()->IsCommandBarVisible(this) : !isHidden();
}

bool CXTPToolBar::LoadToolBar(int nIDResource, bool bLoadIcons)
{
    const std::vector<int>* commands = widgara::resources().toolBar(nIDResource);
    // An id without a toolbar list returns false and leaves the bar unchanged.
    if (!commands)
        return false;
    SetBarID(nIDResource);
    if (bLoadIcons && GetCommandBars())
        GetCommandBars()->GetImageManager()->SetIcons(nIDResource);
    GetControls()->RemoveAll();
    bool beginGroup = false;
    int index = 0;
    {
        // Each control added would otherwise make every widget of the bar
        // again: the widgets are made once, for the full bar.
        const QScopedValueRollback filling(m_filling, true);
        // A 0 marks the next control as the start of a group. Repeated zeros count as one, and a
        // trailing 0 has no effect. For example, {kNew, kFrameOpen, 0, kZoom} gives three
        // controls, with kZoom beginning a group.
        for (const int id : *commands) {
            if (id == 0) {
                beginGroup = true;
                continue;
            }
            std::unique_ptr<CXTPControl> control;
            // The command bars may supply a control of their own for the id. Any id they leave
            // unanswered becomes a plain button.
            if (CXTPCommandBars* bars = GetCommandBars())
                control = bars->requestControl(this, id, true, xtpControlButton, index);
            if (!control)
                control = std::make_unique<CXTPControlButton>();
            CXTPControl* added = GetControls()->Add(std::move(control), id);
            added->SetBeginGroup(beginGroup);
            beginGroup = false;
            ++index;
        }
    }
    // The rollback has restored m_filling by this point, so this call builds all widgets once.
    OnControlsChanged();
    return true;
}
