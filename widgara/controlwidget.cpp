/*
 * Shows command-bar controls as widgets. The button widget measures its control through a scratch
 * drawing context and caches the result, paints through the paint manager's regular font, and
 * turns hover, press and release into the control's hot state. It calls OnClick only when a left
 * press is released inside the widget while the control is enabled, or when Return, Enter or Space
 * is pressed. The separator widget draws a divider whose shape follows the bar's orientation.
 */
#include "widgara/controlwidget.h"

#include "platform/painterdc.h"
#include "widgara/commandbar.h"
#include "widgara/control.h"
#include "widgara/paintmanager.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgara {

ControlButtonWidget::ControlButtonWidget(CXTPControl* control, QWidget* parent)
    : QWidget(parent), m_control(control)
{
    setAttribute(Qt::WA_Hover);
    // Clicking a button leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

QSize ControlButtonWidget::sizeHint() const
{
    // A detached widget, whose control is gone, asks for no room.
    if (!m_control)
        return {0, 0};
    const QString caption = m_control->GetCaption();
    const bool icon = !m_control->GetIcon().isNull();
    const int type = m_control->GetType();
    const platform::Font font = m_control->GetPaintManager()->GetRegularFont();
    // The control is measured again only when an input to GetSize changed; a repaint with the same
    // caption, icon, type and font reuses the cached size.
    if (!m_measured || m_measured->caption != caption || m_measured->icon != icon
        || m_measured->type != type || !(m_measured->font == font)) {
        // GetSize needs a drawing context, and a 1x1 image gives one with the font selected
        // without painting anything on screen.
        QImage scratch(1, 1, QImage::Format_RGB32);
        platform::PainterDc dc(&scratch);
        dc.SelectObject(font);
        m_measured = Measured{caption, icon, type, font, m_control->GetSize(&dc)};
    }
    QSize size = m_measured->size;
    // A fixed width replaces only the measured width; the height stays.
    if (m_control->GetWidth() > 0)
        size.setWidth(m_control->GetWidth());
    // On a toolbar, plain buttons grow to at least its button size: measured 20x20 with a button
    // size of 24x22 gives 24x22. An empty button size leaves the measured size as it is.
    if (const auto* bar = qobject_cast<const CXTPToolBar*>(parentWidget()))
        if (m_control->GetType() == xtpControlButton)
            size = size.expandedTo(bar->GetButtonSize());
    return size;
}

void ControlButtonWidget::paintEvent(QPaintEvent*)
{
    if (!m_control)
        return;
    QPainter painter(this);
    platform::PainterDc dc(&painter);
    // The font is the same one sizeHint measured with, so the drawn text fits the size asked for.
    dc.SelectObject(m_control->GetPaintManager()->GetRegularFont());
    m_control->Draw(&dc);
}

void ControlButtonWidget::enterEvent(QEnterEvent*)
{
    // A disabled control does not light up under the mouse.
    if (m_control && m_control->GetEnabled()) {
        m_control->setHotState(true, false);
        update();
    }
}

void ControlButtonWidget::leaveEvent(QEvent*)
{
    if (m_control) {
        // Leaving clears both selected and pressed, so a press dragged out of the widget no longer
        // shows as pressed.
        m_control->setHotState(false, false);
        update();
    }
}

void ControlButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_control && event->button() == Qt::LeftButton && m_control->GetEnabled()) {
        m_control->setHotState(true, true);
        update();
    }
}

void ControlButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_control || event->button() != Qt::LeftButton)
        return;
    // This is read before setHotState clears the pressed state.
    const bool wasPressed = m_control->GetPressed();
    m_control->setHotState(rect().contains(event->position().toPoint()), false);
    update();
    // A click needs a press that began on this widget and a release inside it, so dragging off
    // before releasing cancels the click.
    if (wasPressed && rect().contains(event->position().toPoint()) && m_control->GetEnabled()) {
        // The point is stored before OnClick so the control can read where it was hit.
        m_control->setClickPoint(event->position().toPoint());
        m_control->OnClick(false);
    }
}

void ControlButtonWidget::keyPressEvent(QKeyEvent* event)
{
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                          || event->key() == Qt::Key_Space;
    if (m_control && activate && m_control->GetEnabled()) {
        m_control->setClickPoint(QPoint(-1, -1));
        m_control->OnClick(true);
    }
    else
        QWidget::keyPressEvent(event);
}

SeparatorWidget::SeparatorWidget(Qt::Orientation barOrientation, QWidget* parent)
    : QWidget(parent), m_orientation(barOrientation)
{
}

QSize SeparatorWidget::sizeHint() const
{
    // A separator is 6 pixels long along its bar and 22 across it.
    return m_orientation == Qt::Horizontal ? QSize(6, 22) : QSize(22, 6);
}

void SeparatorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    platform::PainterDc dc(&painter);
    if (m_orientation == Qt::Horizontal) {
        XTPPaintManager()->DrawSeparator(&dc, platform::Rect(0, 0, width(), height()));
    } else {
        using namespace platform::gdi;
        // On a vertical bar this is a one-pixel line halfway down, inset 2 pixels from the left: a
        // height of 6 puts it on row 3.
        const int y = height() / 2;
        dc.FillSolidRect(platform::Rect(2, y, width() - 2, y + 1), GetSysColor(COLOR_BTNSHADOW));
    }
}

} // namespace widgara
