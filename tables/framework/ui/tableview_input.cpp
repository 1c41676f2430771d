// Input of the table view: clicks that select rows and start cell edits,
// dragging the page with the left or middle button, the zoom window, the
// mouse wheel, the keyboard, the text size commands and the find-and-replace
// dialog.

#include "tables/framework/ui/tableview.h"

#include "tables/framework/ui/findreplacedlg.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"

#include "core/geometry/text.h"
#include "envora/usercustom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QRubberBand>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using platform::Rect;

namespace {

// Scroll offsets are percentages of the page's travel, from 0 to this value. clampOffset and
// inScrollRange both hold them to that range.
constexpr float kScrollMax = 100.0f;
// The wheel scrolls five per cent a turn.
constexpr float kWheelStep = 5.0f;

// Packs Qt's held buttons and modifiers into the view's MK_ bit flags, so each On... handler tests
// a single unsigned. The buttons are those held during the event, not the one that changed.
unsigned mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= CVes_TableViewBase::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= CVes_TableViewBase::MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= CVes_TableViewBase::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= CVes_TableViewBase::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= CVes_TableViewBase::MK_CONTROL;
    return flags;
}

float clampOffset(double offset)
{
    // A NaN would pass through std::clamp unchanged, because every comparison with it is false. So
    // a non-finite offset becomes 0.
    if (!std::isfinite(offset))
        return 0.0f;
    return float(std::clamp(offset, 0.0, double(kScrollMax)));
}

// dragTo moves only offsets that are already inside 0..kScrollMax. An offset outside that range is
// left exactly as it is.
bool inScrollRange(float offset)
{
    return offset >= 0.0f && offset <= kScrollMax;
}

// Whole scroll percents of a travel; none when the page does not scroll.
int scrollSteps(int travel, double unit)
{
    // Truncates toward zero. With a unit of 10, a travel of 25 gives 2 and a travel of -25 gives
    // -2.
    return unit > 0.0 ? int(travel / unit) : 0;
}

bool isKeypad(const QKeyEvent* event, int key)
{
    // Keypad plus and minus are told apart from the main keyboard's keys only by the
    // KeypadModifier flag.
    return event->key() == key && (event->modifiers() & Qt::KeypadModifier);
}

} // namespace

// Qt's events

void CVes_TableViewBase::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // At a press, buttons() already includes the pressed button, so the flags carry MK_LBUTTON or
    // MK_MBUTTON.
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    // A right click reaches no handler here; it is only accepted.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(flags, point);
    else if (event->button() == Qt::MiddleButton)
        OnMButtonDown(flags, point);
    // Taken, so that the moves and the release of a drag come here.
    event->accept();
}

void CVes_TableViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // At a release, buttons() no longer includes the released button, so the released button's
    // flag is absent.
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(flags, point);
    else if (event->button() == Qt::MiddleButton)
        OnMButtonUp(flags, point);
    event->accept();
}

void CVes_TableViewBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is the double click alone.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(mouseFlags(event->buttons(), event->modifiers()),
                        event->position().toPoint());
    event->accept();
}

void CVes_TableViewBase::mouseMoveEvent(QMouseEvent* event)
{
    // Every move reaches OnMouseMove, whether or not a button is held. OnMouseMove decides between
    // the zoom band, a drag and the hover cursor.
    OnMouseMove(mouseFlags(event->buttons(), event->modifiers()), event->position().toPoint());
    event->accept();
}

void CVes_TableViewBase::wheelEvent(QWheelEvent* event)
{
    // Some systems turn a wheel held with Shift into a sideways turn.
    const QPoint angle = event->angleDelta();
    // Only the sign of the delta is used further on, so one event moves one step whatever its
    // size.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    OnMouseWheel(mouseFlags(event->buttons(), event->modifiers()), delta,
                 event->position().toPoint());
    // The scroll bars do not take the wheel: its actions are the user's.
    event->accept();
}

void CVes_TableViewBase::keyPressEvent(QKeyEvent* event)
{
    // The modifier state and the shortcuts are handled before OnKeyDown, which then lets the key
    // travel on.
    PreTranslateMessage(event);
    OnKeyDown(event);
}

void CVes_TableViewBase::keyReleaseEvent(QKeyEvent* event)
{
    PreTranslateMessage(event);
    OnKeyUp(event);
}

// Mouse

platform::Rect CVes_TableViewBase::logicalClient() const
{
    // The viewport's size in device pixels, mapped to logical units.
    return DPtoLP(Rect(0, 0, viewport()->width(), viewport()->height()));
}

void CVes_TableViewBase::scrollUnits(double& unitX, double& unitY) const
{
    unitX = 0.0;
    unitY = 0.0;
    // Without a table both units stay 0, so scrollSteps returns 0 and a drag moves nothing.
    if (m_table)
        m_table->getScollUnit(logicalClient(), m_table->getScale(), unitX, unitY);
}

void CVes_TableViewBase::OnLButtonDown(unsigned flags, QPoint point)
{
    if (!m_table)
        return;
    // An open in-place edit is closed before the click changes the selection or the current cell.
    endEdit();
    const QPoint logical = DPtoLP(point);
    // On the cover, the cover's own hit test sets its current variable and column.
    if (NowFengmian()) {
        CVes_TableCover& cover = m_table->m_cover;
        cover.HitTest(logical, cover.m_curVar, cover.m_curCol);
    }
    int row = -1;
    int column = -1;
    // When the hit test misses, row stays -1 and the last branch clears the selection.
    m_table->HitTest(logical, row, column);
    // For the caption row, the title block and rows past the last row, the selection is cleared
    // but the current cell still moves.
    if (row == 0 || row == CVes_TableBase::kTitleTextRow || row > m_table->getRowNum()) {
        // The caption row, the title block and rows below the page's rows.
        m_table->clearSelect();
        m_table->setCurRow(row);
        m_table->setCurCol(column);
    } else if (row >= 1) {
        clickRow(flags, row, column, point);
    } else {
        m_table->clearSelect();
    }

    // A zoom window takes two clicks. The first records the corner and sets m_buttonDown so that
    // moves draw the band; the second applies the zoom.
    if (m_zoomWindow && !m_buttonDown) {
        m_zoomFirst = point;
        m_bandCurrent = point;
        m_bandPrevious = point;
        m_buttonDown = 1;
    } else if (m_zoomWindow) {
        applyZoomWindow(point);
    } else {
        // Outside zoom mode every left press also starts a pan from the clicked logical point.
        beginDrag(logical);
    }
}

void CVes_TableViewBase::clickRow(unsigned flags, int row, int column, QPoint point)
{
    // Clicking a row without content clears the selection and leaves the current cell as it was.
    if (!m_table->haveContent(row)) {
        m_table->clearSelect();
        return;
    }
    if (flags & MK_CONTROL) {
        m_table->AddSelect(row, 0);
        return;
    }
    // Shift extends from the anchor through the clicked row. With anchor 3 and a click on 6, rows
    // 3, 4, 5 and 6 are selected; a click on 1 walks 2 and 1. A click on the anchor itself adds
    // nothing more.
    if (flags & MK_SHIFT) {
        const int anchor = m_table->getSelectRow();
        // With no anchor, Shift behaves like a plain click, without moving the current cell.
        if (anchor < 1) {
            m_table->AddSelect(row, 1);
            return;
        }
        m_table->AddSelect(anchor, 1);
        const int step = row > anchor ? 1 : -1;
        for (int n = anchor + step; n != row + step; n += step)
            if (!m_table->isSelected(n))
                m_table->AddSelect(n, 0);
        return;
    }
    m_table->AddSelect(row, 1);
    if (row == m_table->getCurRow() && column == m_table->getCurCol()) {
        // A second click on the current cell edits it.
        EditCell(row, column, point);
        return;
    }
    // The setters run only when the row or column actually changes.
    if (row != m_table->getCurRow())
        m_table->setCurRow(row);
    if (column != m_table->getCurCol())
        m_table->setCurCol(column);
}

void CVes_TableViewBase::beginDrag(QPoint logical)
{
    m_buttonDown = 1;
    // m_pointerInPage is cleared when the drag starts off the paper. Inside the paper it keeps its
    // earlier value.
    if (!m_table->getPaperRect().PtInRect(logical))
        m_pointerInPage = 0;
    // The anchor is in logical units; dragTo measures its travel from this point.
    m_panAnchor = logical;
    repaintView();
}

void CVes_TableViewBase::OnLButtonUp(unsigned, QPoint)
{
    // Between the two clicks of a zoom window the band follows the pointer.
    if (!m_zoomWindow)
        m_buttonDown = 0;
}

void CVes_TableViewBase::OnMButtonDown(unsigned, QPoint point)
{
    if (!m_table)
        return;
    endEdit();
    beginDrag(DPtoLP(point));
}

void CVes_TableViewBase::OnMButtonUp(unsigned flags, QPoint point)
{
    // A middle release ends a pan the same way a left release does.
    OnLButtonUp(flags, point);
}

void CVes_TableViewBase::OnLButtonDblClk(unsigned, QPoint point)
{
    // A double click acts only on the cover. The row and column come from the table's hit test and
    // stay -1 when it misses.
    if (!m_table || !NowFengmian())
        return;
    int row = -1;
    int column = -1;
    m_table->HitTest(DPtoLP(point), row, column);
    EditTableCoverVar(row, column, point, viewport());
}

void CVes_TableViewBase::OnMouseMove(unsigned flags, QPoint point)
{
    if (m_buttonDown && m_zoomWindow) {
        viewport()->setCursor(Qt::CrossCursor);
        m_bandCurrent = point;
        showRubberBand(point);
    } else if (m_buttonDown && (flags & (MK_LBUTTON | MK_MBUTTON)) && m_table) {
        dragTo(DPtoLP(point));
    } else if (m_table) {
        const QPoint logical = DPtoLP(point);
        int row = -1;
        int column = -1;
        // The checks short-circuit, so isCanEditVar is asked only about a hit row that has content
        // inside the paper.
        const bool editable = m_table->getPaperRect().PtInRect(logical)
                              && m_table->HitTest(logical, row, column) && row > 0
                              && m_table->haveContent(row)
                              && isCanEditVar(row, column, point) != 0;
        viewport()->setCursor(editable ? Qt::IBeamCursor : Qt::ArrowCursor);
    }
    // The previous band corner follows every move, not only moves during zooming.
    m_bandPrevious = m_bandCurrent;
}

void CVes_TableViewBase::dragTo(QPoint logical)
{
    if (!m_table->getPaperRect().PtInRect(logical)) {
        // Off the page nothing moves.
        m_pointerInPage = 0;
        return;
    }
    m_pointerInPage = 1;
    viewport()->setCursor(Qt::SizeAllCursor);
    double unitX = 0.0, unitY = 0.0;
    scrollUnits(unitX, unitY);
    // The page moves against the pointer. With unitX 10, a travel of 25 gives stepX 2, and an x
    // offset of 40 becomes 38.
    const int stepX = scrollSteps(logical.x() - m_panAnchor.x(), unitX);
    const int stepY = scrollSteps(logical.y() - m_panAnchor.y(), unitY);
    // The anchor moves only after a whole step, so small motions add up until they make a
    // percentage.
    if (stepX == 0 && stepY == 0)
        return;
    float x = m_scrollX;
    float y = m_scrollY;
    if (inScrollRange(x))
        x = clampOffset(double(x) - stepX);
    if (inScrollRange(y))
        y = clampOffset(double(y) - stepY);
    setScrollOffsets(x, y);
    repaintView();
    m_panAnchor = logical;
}

void CVes_TableViewBase::showRubberBand(QPoint corner)
{
    // The band is created once, on first use, as a child of the viewport, which owns it.
    if (!m_rubberBand)
        m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    // normalized() keeps the size positive when the band is dragged up or to the left.
    m_rubberBand->setGeometry(QRect(m_zoomFirst, corner).normalized());
    m_rubberBand->show();
}

void CVes_TableViewBase::applyZoomWindow(QPoint corner)
{
    m_zoomSecond = corner;
    // Zoom mode and the button state end first, even when the viewport is empty and nothing zooms.
    m_pointerInPage = 0;
    m_buttonDown = 0;
    m_zoomWindow = 0;
    if (m_rubberBand)
        m_rubberBand->hide();
    showScrollBars(true);
    const double width = viewport()->width();
    const double height = viewport()->height();
    if (width <= 0.0 || height <= 0.0)
        return;
    double w = std::abs(m_zoomFirst.x() - m_zoomSecond.x());
    double h = std::abs(m_zoomFirst.y() - m_zoomSecond.y());
    // Corners given in whole pixels differ by at least 1 unless they are equal. A click without a
    // drag gives factor 1 and only recentres on that point.
    if (w < 0.001 || h < 0.001) {
        // A point, not a window.
        w = width;
        h = height;
    }
    const QPoint centre(int((m_zoomFirst.x() + m_zoomSecond.x()) * 0.5),
                        int((m_zoomFirst.y() + m_zoomSecond.y()) * 0.5));
    // The smaller ratio keeps the whole window in view. An 800×600 view with a 200×100 window
    // gives min(4, 6) = 4.
    const double factor = std::min(width / w, height / h);
    zoomAbout(DPtoLP(centre), m_table->getScale() * factor);
    handleMessage(kZoomShown);
    repaintView();
}

void CVes_TableViewBase::zoomAbout(QPoint logical, double zoom)
{
    // Windows within windows multiply the zoom: it stays one that pages are
    // drawn at, and that the sheet's file can hold.
    zoom = CVes_TableBase::pageZoom(zoom);
    double x = 0.0, y = 0.0;
    // The position is computed from both the old scale and the new one before setScale replaces
    // the old scale.
    m_table->getScollPosWhenPtOnCenter(logical, logicalClient(), m_table->getScale(), zoom, x, y);
    m_table->setScale(zoom);
    setScrollOffsets(clampOffset(x), clampOffset(y));
}

// Wheel

bool CVes_TableViewBase::OnMouseWheel(unsigned flags, int delta, QPoint point)
{
    if (!m_table)
        return false;
    // Ctrl takes precedence over Shift. Each combination's action comes from the user's custom
    // settings.
    const int action = (flags & MK_CONTROL) ? Info_UserCustomCtrlGunLun()
                       : (flags & MK_SHIFT) ? Info_UserCustomShiftGunLun()
                                            : Info_UserCustomGunLun();
    switch (action) {
    case kWheelScroll:
        wheelScroll(delta);
        break;
    case kWheelZoom:
        // Returns false without a repaint when the zoom is already at kMaxWheelZoom.
        if (!wheelZoom(delta, point))
            return false;
        break;
    case kWheelPages:
        // A turn toward the user (negative delta) goes to the next page; a zero delta does
        // nothing.
        if (delta < 0)
            m_table->nextPage();
        else if (delta > 0)
            m_table->PrevPage();
        break;
    default:
        break;
    }
    // Every other outcome repaints, unknown actions included.
    repaintView();
    return true;
}

void CVes_TableViewBase::wheelScroll(int delta)
{
    float y = m_scrollY;
    // Scrolls vertically only, by kWheelStep per event. From 98, a step down gives 103, which is
    // clamped to 100.
    if (delta > 0 && y > 0.0f)
        y -= kWheelStep;
    else if (delta < 0 && y < kScrollMax)
        y += kWheelStep;
    setScrollOffsets(m_scrollX, clampOffset(y));
}

bool CVes_TableViewBase::wheelZoom(int delta, QPoint point)
{
    const double old = m_table->getScale();
    double zoom = old;
    if (delta > 0) {
        if (old == kMaxWheelZoom)
            return false;
        // A turn forward never goes past kMaxWheelZoom. Once the zoom is there, the turn is
        // refused.
        zoom = std::min(old * kZoomStep, kMaxWheelZoom);
    } else if (delta < 0) {
        // A turn back undoes a turn forward.
        zoom = old / kZoomStep;
        // A turn back that would fall below kMinZoom is ignored, yet still counts as handled, so
        // the view repaints.
        if (zoom < kMinZoom)
            return true;
    } else {
        return true;
    }
    // The wheel zooms only within (1.0, 20.0].
    if (zoom <= 1.0 && zoom != kMaxWheelZoom)
        return true;
    // The scroll bars are shown before the zoom sets the new offsets.
    showScrollBars(true);
    zoomAbout(DPtoLP(point), zoom);
    return true;
}

// Keyboard

void CVes_TableViewBase::PreTranslateMessage(QKeyEvent* event)
{
    // m_ctrl is refreshed from every key event, so a missed Control release does not leave it
    // stuck.
    m_ctrl = (event->modifiers() & Qt::ControlModifier) ? 1 : 0;
    const int key = event->key();
    // Releases only clear the Shift and Control flags.
    if (event->type() == QEvent::KeyRelease) {
        if (key == Qt::Key_Shift)
            m_shift = 0;
        else if (key == Qt::Key_Control)
            m_ctrl = 0;
        return;
    }
    if (event->type() != QEvent::KeyPress)
        return;
    // A read-only sheet, or a missing table, blocks copy, paste and cut. Select-all and find still
    // work.
    const bool readOnly = !m_table || m_table->isReadOnly();
    const bool editing = m_inPlaceEdit != nullptr;

    // Ctrl with a letter is handled here alone. After a handled shortcut, m_ctrl is cleared.
    if (m_ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) {
        switch (key) {
        case Qt::Key_A: OnSelectAllLineOfPage(); break;
        case Qt::Key_C: if (!readOnly) OnCopy(); break;
        case Qt::Key_V: if (!readOnly) OnPaste(); break;
        case Qt::Key_X: if (!readOnly) OnCutRow(); break;
        case Qt::Key_F: SearchAndReplace(0); break;
        case Qt::Key_H: SearchAndReplace(1); break;
        default: return; // not a key of the table: the Ctrl flag stays
        }
        m_ctrl = 0;
        return;
    }

    switch (key) {
    case Qt::Key_Shift: m_shift = 1; break;
    case Qt::Key_Control: m_ctrl = 1; break;
    case Qt::Key_PageUp: OnPrvPage(); break;
    case Qt::Key_PageDown: OnNextPage(); break;
    case Qt::Key_End: OnEndPage(); break;
    case Qt::Key_Home: OnFirstPage(); break;
    // Ctrl with Up or Down calls the move handlers; without Ctrl the arrows call the select
    // handlers.
    case Qt::Key_Up: m_ctrl ? OnMoveUp() : OnSelectPrev(); break;
    case Qt::Key_Down: m_ctrl ? OnMoveDown() : OnSelectNext(); break;
    // Ctrl+Insert inserts the clipboard. A plain Insert passes 1 to OnInsertRow while Shift is
    // held.
    case Qt::Key_Insert:
        if (m_ctrl)
            insertClipBoard();
        else
            OnInsertRow(m_shift ? 1 : 0);
        break;
    case Qt::Key_Delete:
        // During an in-place edit, Delete is left to the edit box.
        if (!editing)
            OnDeleteRow();
        break;
    case Qt::Key_F10: openCalculator(); break;
    default:
        // Left, Right and the keypad minus and plus move the current column. Any other key returns
        // without a repaint.
        if (key == Qt::Key_Left || isKeypad(event, Qt::Key_Minus)) {
            if (m_table && !editing)
                m_table->SelectPrevCol();
        } else if (key == Qt::Key_Right || isKeypad(event, Qt::Key_Plus)) {
            if (m_table && !editing)
                m_table->SelectNextCol();
        } else {
            return;
        }
        repaintView();
        setCurRowVisible();
        break;
    }
}

void CVes_TableViewBase::OnKeyDown(QKeyEvent* event)
{
    // F12 opens the calculator here; F10 does the same through PreTranslateMessage.
    if (event->key() == Qt::Key_F12)
        openCalculator();
    // Not swallowed: the windows around the view see the key too.
    event->ignore();
}

void CVes_TableViewBase::OnKeyUp(QKeyEvent* event)
{
    event->ignore();
}

// Returns true when the key was consumed. The caller then accepts the event and stops there.
bool CVes_TableViewBase::handleSheetKey(int key)
{
    if (!m_table)
        return false;
    switch (key) {
    case Qt::Key_Tab:
        m_table->SelectNextCol();
        repaintView();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An empty point is passed because the edit comes from the keyboard, not a click.
        EditCell(m_table->getCurRow(), m_table->getCurCol(), QPoint());
        return true;
    case Qt::Key_Space: {
        const int row = m_table->getCurRow();
        CVes_TableBaseLine* line = m_table->getLine(row);
        // Space works only on a steel line whose current column passes isCurShapeCol(-1).
        if (!line || !line->isSteelLine() || !m_table->isCurShapeCol(-1))
            return false;
        changeSteel(row, m_table->getCurCol());
        repaintView();
        return true;
    }
    default:
        return false;
    }
}

void CVes_TableViewBase::cellEditKeyDown(QKeyEvent* event)
{
    if (handleSheetKey(event->key())) {
        event->accept();
        return;
    }
    // A key that yields a starting character begins the edit through OnChar.
    if (const unsigned typed = inplace::startingChar(event))
        OnChar(int(typed));
    // The qualified call runs this class's OnKeyDown, which handles F12 and leaves the event
    // ignored.
    CVes_TableViewBase::OnKeyDown(event);
}

void CVes_TableViewBase::openCalculator()
{
    static const char* const kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc",
                                               "galculator", "qalculate-gtk", "xcalc"};
    // The first name that findExecutable finds on the PATH is started detached and not waited for.
    // If none is found, nothing happens.
    for (const char* name : kCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            QProcess::startDetached(program, {});
            return;
        }
    }
}

// Text size

void CVes_TableViewBase::scaleCoverText(double factor)
{
    if (CVes_Variable* variable = m_table->m_cover.getCurVar())
        variable->m_height = std::max(1, int(variable->m_height * factor));
}

void CVes_TableViewBase::doTextbig()
{
    if (!m_table)
        return;
    if (NowFengmian())
        scaleCoverText(1.1);
    else
        m_table->setSelLineTextBig();
}

void CVes_TableViewBase::doTextsmall()
{
    if (!m_table)
        return;
    if (NowFengmian())
        scaleCoverText(0.9);
    else
        m_table->setSelLineTextSmall();
}

// Find and replace

void CVes_TableViewBase::SearchAndReplace(int replace)
{
    // Find and replace is offered only in the kBarListView view.
    if (!m_table || getViewType() != kBarListView)
        return;
    // The dialog is created and initialised once. The replace flag of later calls does not reach
    // init; they only show and raise the same dialog.
    if (!m_findDlg) {
        m_findDlg = new CVes_FindReplaceDlg(window());
        m_findDlg->init(this, replace);
    }
    m_findDlg->show();
    m_findDlg->raise();
    m_findDlg->activateWindow();
}

void CVes_TableViewBase::searchDialogClosed(CVes_FindReplaceDlg* dialog)
{
    // A dialog the view already let go of (endEdit) changes nothing now.
    if (!dialog || m_findDlg != dialog)
        return;
    m_findDlg = nullptr;
    endEdit();
}
