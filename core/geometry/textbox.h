#pragma once
// Where a text drawn into a context lies: its directions there, the box it
// covers, and where it goes to lie within given bounds. Shared by the texts
// of a shape and the frame that lays them out.

#include "platform/rect.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>

namespace platform { class Dc; }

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

// `anchor` moved so that `box`, the box of the text drawn there, lies
// within `bounds`.
QPoint insideBounds(const platform::Rect& bounds, QPointF anchor, const QRectF& box);

} // namespace textbox
