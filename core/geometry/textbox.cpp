/*
 * Finds a text's directions in a device context and the upright box the text covers there.
 * textAxes turns an angle in degrees into unit vectors along the text and towards its bottom,
 * flipping their y parts by ySign. textBounds shifts the box's start by the TA_ alignment, maps
 * its four corners through those vectors and keeps their extremes.
 */
#include "core/geometry/textbox.h"

#include "core/geometry/geometry.h"
#include "platform/dc.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace platform::gdi;
using platform::saturatedInt;

namespace textbox {

int ySign(const platform::Dc& dc)
{
    // The product is negative when exactly one extent flips y, e.g. window height 100 and viewport
    // height -100 give -1.
    return dc.GetWindowExt().height() * dc.GetViewportExt().height() < 0 ? -1 : 1;
}

TextAxes textAxes(const platform::Dc& dc, int angle)
{
    const double s = ySign(dc);
    const double radians = angle * kDegreesToRadians;
    return {QPointF(std::cos(radians), -s * std::sin(radians)),
            QPointF(std::sin(radians), s * std::cos(radians))};
}

QRectF textBounds(const TextAxes& axes, QPointF anchor, double width, int height, unsigned int align)
{
    const int h = std::abs(height);
    // The box in the text's own directions: along it from `a0`, towards the
    // bottom of its characters from `b0`.
    double a0 = 0;
    // Tested whole and before TA_RIGHT, since the GDI TA_CENTER value includes TA_RIGHT's bit.
    if ((align & TA_CENTER) == TA_CENTER)
        a0 = -width / 2.0;
    else if (align & TA_RIGHT)
        a0 = -width;
    double b0 = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        b0 = -0.8 * h;
    else if (align & TA_BOTTOM)
        b0 = -h;
    const double ux = axes.along.x();
    const double uy = axes.along.y();
    const double vx = axes.down.x();
    const double vy = axes.down.y();
    double left = 0, right = 0, top = 0, bottom = 0;
    bool first = true;
    // Example: angle 0, y down, width 10, height 20, top-left: corners span anchor to
    // anchor+(10,20).
    for (const double a : {a0, a0 + width}) {
        for (const double b : {b0, b0 + h}) {
            const double x = anchor.x() + a * ux + b * vx;
            const double y = anchor.y() + a * uy + b * vy;
            left = first ? x : std::min(left, x);
            right = first ? x : std::max(right, x);
            top = first ? y : std::min(top, y);
            bottom = first ? y : std::max(bottom, y);
            first = false;
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF textBounds(const platform::Dc& dc, QPointF anchor, double width, int height,
                  unsigned int align, int angle)
{
    return textBounds(textAxes(dc, angle), anchor, width, height, align);
}

} // namespace textbox
