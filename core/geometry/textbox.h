#pragma once
// Where a text drawn into a context lies: its directions there, the box it
// covers, and where it goes to lie within given bounds. Shared by the texts
// of a shape and the frame that lays them out.

#include "platform/rect.h"
#include "platform/saturate.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <cmath>

namespace platform { class Dc; }

// Used only within this library: hidden from outside it, so that its
// callers call it directly.
#pragma GCC visibility push(hidden)

namespace textbox {

// -1 when the context's y axis points up.
int ySign(const platform::Dc& dc);

// A text's directions in a context, as unit vectors: along it, and towards
// the bottom of its characters.
struct TextAxes {
    QPointF along;
    QPointF down;
};

TextAxes textAxes(const platform::Dc& dc, int angle);

// The box, in the context's logical units, of a text `width` wide and
// `height` high drawn at `anchor` with the TA_ alignment `align` in the
// directions `axes` (those of its escapement in the context).
QRectF textBounds(const TextAxes& axes, QPointF anchor, double width, int height, unsigned int align);

// The same, the escapement `angle` given in degrees, counter-clockwise.
QRectF textBounds(const platform::Dc& dc, QPointF anchor, double width, int height,
                  unsigned int align, int angle);

// How far a span from `low` to `high` moves to lie within `min` … `max`:
// back from the far edge first, so that a span longer than the room keeps
// its start inside.
inline double shiftInto(double low, double high, int min, int max)
{
    double d = 0;
    if (high > max)
        d = max - high;
    if (low + d < min)
        d = min - low;
    return d;
}

// `anchor` moved so that `box`, the box of the text drawn there, lies
// within `bounds`; called for every place a text is tried at.
inline QPoint insideBounds(const platform::Rect& bounds, QPointF anchor, const QRectF& box)
{
    const double dx = shiftInto(box.left(), box.right(), bounds.left, bounds.right);
    const double dy = shiftInto(box.top(), box.bottom(), bounds.top, bounds.bottom);
    return QPoint(platform::saturatedInt(std::floor(anchor.x() + dx)),
                  platform::saturatedInt(std::floor(anchor.y() + dy)));
}

} // namespace textbox

#pragma GCC visibility pop
