#include "core/geometry/textsearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The weighing of a place a text is tried at: the lines that cross it, the
// other texts it lies over, and how far it strays from its own legs.

namespace {

// The area of `box` that the boxes in `taken` cover, counted only until it
// is more than `enough`.
double coveredArea(const QRectF& box, const std::vector<QRectF>& taken,
                   double enough = std::numeric_limits<double>::infinity())
{
    double area = 0;
    for (const QRectF& other : taken) {
        const QRectF common = box.intersected(other);
        if (common.isValid())
            area += common.width() * common.height();
        if (area > enough)
            break;
    }
    return area;
}

// These are weighed millions of times a sheet: they take points by
// reference or as numbers, work on plain numbers and keep nothing whose
// address is taken, which under the address sanitizer would cost a frame
// of its own a call.

// How far the span from `from` to `to` lies outside [low, high]; 0 where
// they meet.
double outside(double from, double to, double low, double high)
{
    const double below = low - to;
    const double above = from - high;
    const double most = below < 0 ? 0 : below;
    return most < above ? above : most;
}

double smaller(double a, double b)
{
    return b < a ? b : a;
}

double larger(double a, double b)
{
    return a < b ? b : a;
}

// Whether the segment from `a` to `b` meets the rectangle.
bool segmentMeets(const QPointF& a, const QPointF& b, const QRectF& r)
{
    const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const double left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
    // Most segments lie wholly to one side of the rectangle.
    if (larger(ax, bx) < left || smaller(ax, bx) > right || larger(ay, by) < top
        || smaller(ay, by) > bottom)
        return false;
    // The part of the segment within each pair of edges, narrowed in turn:
    // the left, right, top and bottom edge, which the segment runs towards
    // by `p` from `q` inside it.
    double t0 = 0, t1 = 1;
    const double dx = bx - ax;
    const double dy = by - ay;
    for (int edge = 0; edge < 4; ++edge) {
        const double p = edge == 0 ? -dx : edge == 1 ? dx : edge == 2 ? -dy : dy;
        const double q = edge == 0 ? ax - left : edge == 1 ? right - ax : edge == 2 ? ay - top : bottom - ay;
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            t0 = larger(t0, t);
        else
            t1 = smaller(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Distances are compared squared and rooted once: a shape's texts are
// weighed against its lines thousands of times a drawing.
double squaredToRect(const QPointF& p, const QRectF& r)
{
    const double dx = outside(p.x(), p.x(), r.left(), r.right());
    const double dy = outside(p.y(), p.y(), r.top(), r.bottom());
    return dx * dx + dy * dy;
}

// From the point (x, y) to the segment from `a` to `b`.
double squaredToSegment(double x, double y, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0) {
        t = ((x - a.x()) * dx + (y - a.y()) * dy) / length2;
        t = t < 0.0 ? 0.0 : 1.0 < t ? 1.0 : t;
    }
    const double qx = x - (a.x() + dx * t);
    const double qy = y - (a.y() + dy * t);
    return qx * qx + qy * qy;
}

// How far the stroke passes from the rectangle; 0 when it meets it.
double strokeToRect(const StrokePoints& stroke, const QRectF& r)
{
    if (stroke.size() == 1)
        return std::sqrt(squaredToRect(stroke.front(), r));
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < stroke.size() && nearest > 0; ++i) {
        const QPointF& a = stroke[i - 1];
        const QPointF& b = stroke[i];
        // No nearer than the box around the segment: skipped when that is
        // already no nearer than the nearest so far.
        const double boxDx = outside(smaller(a.x(), b.x()), larger(a.x(), b.x()), r.left(), r.right());
        const double boxDy = outside(smaller(a.y(), b.y()), larger(a.y(), b.y()), r.top(), r.bottom());
        if (boxDx * boxDx + boxDy * boxDy >= nearest)
            continue;
        if (segmentMeets(a, b, r))
            return 0;
        nearest = smaller(smaller(nearest, squaredToRect(a, r)), squaredToRect(b, r));
        nearest = smaller(nearest, squaredToSegment(r.left(), r.top(), a, b));
        nearest = smaller(nearest, squaredToSegment(r.right(), r.top(), a, b));
        nearest = smaller(nearest, squaredToSegment(r.left(), r.bottom(), a, b));
        nearest = smaller(nearest, squaredToSegment(r.right(), r.bottom(), a, b));
    }
    return std::sqrt(nearest);
}

// The least squared distance between a span and a box, as far as their
// sides tell: no point within the one lies nearer any within the other.
template <typename Span> double squaredApart(const Span& span, const QRectF& box)
{
    const double dx = larger(outside(span.left, span.right, box.left(), box.right()), 0.0);
    const double dy = larger(outside(span.top, span.bottom, box.top(), box.bottom()), 0.0);
    return dx * dx + dy * dy;
}

// How much less than `apart`, a squared distance between a span and a box,
// the distance of a point within the one to the other may be measured:
// rounding takes off far less, even at the largest coordinates.
template <typename Span> double roundingSlack(double apart, const Span& span, const QRectF& box)
{
    const double most = larger(larger(larger(std::abs(span.left), std::abs(span.right)),
                                      larger(std::abs(span.top), std::abs(span.bottom))),
                               larger(larger(std::abs(box.left()), std::abs(box.right())),
                                      larger(std::abs(box.top()), std::abs(box.bottom()))));
    return apart * 1e-9 + 1e-6 + most * most * 1e-20;
}

// Whether the span lies plainly farther from the box than the squared
// distance `nearest`: no point within it is measured as near, however its
// strokes are measured.
template <typename Span> bool plainlyFarther(const Span& span, const QRectF& box, double nearest)
{
    const double apart = squaredApart(span, box);
    return apart - roundingSlack(apart, span, box) > nearest * (1 + 1e-9);
}

// The stretches of the lines that meet the rectangle, counted only until
// they are more than `enough`. A line whose span (where `spans` gives the
// lines' spans) lies wholly to one side of the rectangle is passed over:
// each of its stretches lies there too, and segmentMeets() would answer
// false for each on its first test.
template <typename Span>
int crossingsOf(const std::vector<StrokePoints>& lines, const std::vector<Span>& spans,
                const QRectF& r, int enough = std::numeric_limits<int>::max())
{
    const bool bySpan = spans.size() == lines.size();
    const double left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
    int crossed = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (bySpan) {
            const Span& span = spans[l];
            if (span.right < left || span.left > right || span.bottom < top || span.top > bottom)
                continue;
        }
        const StrokePoints& line = lines[l];
        for (std::size_t i = 1; i < line.size(); ++i) {
            crossed += segmentMeets(line[i - 1], line[i], r) ? 1 : 0;
            if (crossed > enough)
                return crossed;
        }
    }
    return crossed;
}

} // namespace

void ShapeTextFrame::Search::LegGroup::add(const Leg& leg)
{
    legs.push_back(&leg);
    spans.push_back(spanOf(leg.points));
}

ShapeTextFrame::Search::Span ShapeTextFrame::Search::spanOf(const StrokePoints& points)
{
    Span span{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const QPointF& p : points) {
        span.left = smaller(span.left, p.x());
        span.top = smaller(span.top, p.y());
        span.right = larger(span.right, p.x());
        span.bottom = larger(span.bottom, p.y());
    }
    return span;
}

std::vector<ShapeTextFrame::Search::Span>
ShapeTextFrame::Search::lineSpansOf(const std::vector<StrokePoints>& lines)
{
    constexpr double kAll = std::numeric_limits<double>::infinity();
    std::vector<Span> spans;
    spans.reserve(lines.size());
    for (const StrokePoints& line : lines) {
        const bool numbers = std::none_of(line.begin(), line.end(), [](const QPointF& p) {
            return std::isnan(p.x()) || std::isnan(p.y());
        });
        spans.push_back(numbers ? spanOf(line) : Span{-kAll, -kAll, kAll, kAll});
    }
    return spans;
}

double ShapeTextFrame::Search::nearest(const LegGroup& legs, const QRectF& box)
{
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < legs.legs.size(); ++i) {
        if (plainlyFarther(legs.spans[i], box, d * d))
            continue;
        d = smaller(d, strokeToRect(legs.legs[i]->points, box));
    }
    return d;
}

double ShapeTextFrame::Search::nearest(const LegGroup& legs, const QPointF& point)
{
    const double x = point.x();
    const double y = point.y();
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < legs.legs.size(); ++i) {
        if (plainlyFarther(legs.spans[i], QRectF(point, point), d))
            continue;
        const StrokePoints& p = legs.legs[i]->points;
        if (p.size() == 1)
            d = smaller(d, squaredToSegment(x, y, p.front(), p.front()));
        for (std::size_t i = 1; i < p.size(); ++i)
            d = smaller(d, squaredToSegment(x, y, p[i - 1], p[i]));
    }
    return std::sqrt(d);
}

bool ShapeTextFrame::Search::ownLegsSloped() const
{
    // Off level or upright by more than a few degrees.
    constexpr double kLeast = 0.05;
    bool sloped = false;
    forEachOwnStretch([&](const Stretch& s) {
        sloped = !s.chord && std::abs(s.u.x()) > kLeast && std::abs(s.u.y()) > kLeast;
        return sloped;
    });
    return sloped;
}

bool ShapeTextFrame::Search::middleCanBeNearest() const
{
    const QRectF& box = formAt(m_heights.back()).box;
    bool can = false;
    forEachOwnStretch([&](const Stretch& s) {
        can = s.chord || s.halfAcross(box) < s.length;
        return !can;
    });
    return can;
}

double ShapeTextFrame::Search::pastOwnLegs(const QRectF& box) const
{
    double least = std::numeric_limits<double>::infinity();
    forEachOwnStretch([&](const Stretch& s) {
        const auto [low, high] = s.spanAlong(box);
        // Beyond a free end of the bar a text still reads as the
        // side's: the stretch runs on there.
        const double from = s.freeStart ? low : 0.0;
        const double to = s.freeEnd ? high : s.length;
        // Overlapping the stretch by a little is no standing beside it.
        const double overlap = std::min(high, to) - std::max(low, from);
        const double needed = std::min(to - from, high - low) / 4;
        least = std::min(least, std::max(0.0, needed - overlap));
        return least > 0;
    });
    return least <= 0 ? 0 : least;
}

ShapeTextFrame::Search::Fault ShapeTextFrame::Search::overlapsAt(const QRectF& box, int h) const
{
    return *overlapsAt(box, h, nullptr);
}

std::optional<ShapeTextFrame::Search::Fault>
ShapeTextFrame::Search::overlapsAt(const QRectF& box, int h, const Fault* beaten,
                                   int* crossed) const
{
    const double gap = gapAt(h);
    const double lineGap = lineGapAt(h);
    const QRectF spaced = box.adjusted(-lineGap, -lineGap, lineGap, lineGap);
    Fault fault;
    const platform::Rect& bounds = m_frame.m_bounds;
    fault.spilt = std::max(0.0, box.width() + 2 * m_edgeGap - bounds.Width())
                  + std::max(0.0, box.height() - bounds.Height());
    // Weighed in the order faults are compared: once one count is more
    // than the fault to beat has, the place is no better; once it is less,
    // the place is better whatever follows, and is weighed whole.
    if (beaten && fault.spilt != beaten->spilt) {
        if (fault.spilt > beaten->spilt)
            return std::nullopt;
        beaten = nullptr;
    }
    // On a screen two texts a pixel or two apart read as one number (a
    // rise's "600" beside a bottom's "360" as "360600"): they keep at
    // least a third of their height apart there.
    const double apart = m_frame.m_leaveOutUnplaced ? std::max(gap, h / 3.0) : gap;
    const QRectF fromTexts = box.adjusted(-apart, -apart, apart, apart);
    fault.covered = coveredArea(fromTexts, m_frame.m_taken,
                                beaten ? beaten->covered : std::numeric_limits<double>::infinity());
    // A value of a sloped leg and the other texts keep a text's height
    // apart along their line, as two numbers of a row are read apart.
    if (m_frame.m_leaveOutUnplaced && (m_bySlope || !m_frame.m_slopeValues.empty())) {
        const double ax = std::abs(m_along.x()) * h;
        const double ay = std::abs(m_along.y()) * h;
        const QRectF inLine = fromTexts.adjusted(-ax, -ay, ax, ay);
        fault.covered += coveredArea(inLine, m_bySlope ? m_frame.m_taken : m_frame.m_slopeValues);
    }
    if (beaten && fault.covered != beaten->covered) {
        if (fault.covered > beaten->covered)
            return std::nullopt;
        beaten = nullptr;
    }
    if (m_frame.m_outline) {
        if (!crossed)
            fault.crossed = crossingsOf(m_frame.m_outline->lines, m_lineSpans, spaced,
                                        beaten ? beaten->crossed : std::numeric_limits<int>::max());
        else if (*crossed >= 0)
            fault.crossed = *crossed;
        else
            fault.crossed = *crossed = crossingsOf(m_frame.m_outline->lines, m_lineSpans, spaced);
    }
    if (beaten && fault.crossed > beaten->crossed)
        return std::nullopt;
    return fault;
}

ShapeTextFrame::Search::Fault ShapeTextFrame::Search::acrossFault(const QRectF& box, int h,
                                                                  QPointF start, QPointF end) const
{
    Fault fault = overlapsAt(box, h);
    const double gap = lineGapAt(h);
    if (segmentMeets(start, end, box.adjusted(-gap, -gap, gap, gap)))
        fault.crossed = std::max(0, fault.crossed - 1);
    return fault;
}

double ShapeTextFrame::Search::leastStrayOfBox(const QRectF& box) const
{
    // Its own legs lie no nearer than their spans, less rounding; the other
    // legs no farther than the nearest of their ends.
    double own = std::numeric_limits<double>::infinity();
    for (const Span& span : m_ownLegs.spans) {
        const double apart = squaredApart(span, box);
        own = smaller(own, larger(0.0, apart - roundingSlack(apart, span, box)));
    }
    double other = std::numeric_limits<double>::infinity();
    for (const Leg* leg : m_otherLegs.legs) {
        if (leg->points.empty())
            continue;
        other = smaller(other, squaredToRect(leg->points.front(), box));
        other = smaller(other, squaredToRect(leg->points.back(), box));
    }
    return std::sqrt(own) - std::sqrt(other);
}

void ShapeTextFrame::Search::addStrayOfBox(const QRectF& box, Fault& fault) const
{
    fault.stray += std::max(0.0, nearest(m_ownLegs, box) - nearest(m_otherLegs, box));
}

std::optional<double> ShapeTextFrame::Search::strayOfMiddle(const QRectF& box, int h) const
{
    // A reader takes a value for the side its middle lies nearest: its
    // box alone says too little (beside the corner where two legs
    // meet it lies as near the one as the other, and a rise's value
    // set there under the next leg reads as that leg's). Its middle
    // lies plainly nearer, not as near: off the outside of a corner
    // it is as near both legs and reads as either's.
    if (m_middleNearest) {
        const QPointF middle = box.center();
        const double nearer = nearest(m_otherLegs, middle) - nearest(m_ownLegs, middle);
        if (nearer <= plainlyNearer(h))
            return kNotNearer + plainlyNearer(h) - nearer;
    } else if (m_frame.m_leaveOutUnplaced) {
        // On a screen, where a value with no clear place is left out, one
        // standing by its box only (wider than its own legs) still has its
        // middle no plainly nearer another leg: a riser's range set over
        // the next leg reads as that leg's.
        const QPointF middle = box.center();
        const double nearerOther = nearest(m_ownLegs, middle) - nearest(m_otherLegs, middle);
        if (nearerOther > plainlyNearer(h))
            return kNotNearer + nearerOther;
    }
    return std::nullopt;
}

std::optional<ShapeTextFrame::Search::Fault>
ShapeTextFrame::Search::faultOf(const QRectF& box, int h, bool keepsBest) const
{
    // Where the best is not kept only a clear place counts: any fault
    // beats it.
    static const Fault kClear;
    const Fault* beaten = !keepsBest ? &kClear : m_bestFault ? &*m_bestFault : nullptr;
    std::optional<Fault> weighed = overlapsAt(box, h, beaten);
    if (!weighed)
        return std::nullopt;
    Fault fault = *weighed;
    const auto worseThanBest = [&] {
        return m_bestFault && !(fault < *m_bestFault);
    };
    if (!fault.clear() && (!keepsBest || worseThanBest()))
        return std::nullopt;
    if (m_ownLegs.empty() || m_otherLegs.empty())
        return fault;
    // Straying is weighed in parts, the cheapest first, each adding to it:
    // when the parts so far already fail, the rest need not be weighed.
    fault.stray = pastOwnLegs(box);
    if (fault.stray > 0 && (!keepsBest || worseThanBest()))
        return std::nullopt;
    // Nearer another leg than its own by at least so much: where that
    // already fails, neither distance need be measured.
    Fault least = fault;
    least.stray += std::max(0.0, leastStrayOfBox(box));
    if (least.stray > 0 && (!keepsBest || (m_bestFault && !(least < *m_bestFault))))
        return std::nullopt;
    // The middle's straying is measured before the box's, far more cheaply
    // (to two points, not to a box), and added after it. The box's adds no
    // less than 0, so where the middle's alone already fails, the box need
    // not be measured: most places far from a text's own legs fail there.
    const std::optional<double> middle = strayOfMiddle(box, h);
    if (middle && m_shortcuts) {
        Fault withMiddle = fault;
        withMiddle.stray += *middle;
        if (withMiddle.stray > 0
            && (!keepsBest || (m_bestFault && !(withMiddle < *m_bestFault))))
            return std::nullopt;
    }
    addStrayOfBox(box, fault);
    if (fault.stray > 0 && (!keepsBest || worseThanBest()))
        return std::nullopt;
    if (middle)
        fault.stray += *middle;
    return fault;
}

std::optional<ShapeTextFrame::Search::Fault>
ShapeTextFrame::Search::farFaultOf(const QRectF& box, int h, FarWeight& weight) const
{
    // Weighed as faultOf() weighs with the best kept, in the same steps:
    // a place passed over is no clear place and no better than the best,
    // and one weighed in full weighs the same to the last bit.
    std::optional<Fault> weighed = overlapsAt(box, h, m_bestFault ? &*m_bestFault : nullptr,
                                              &weight.crossed);
    if (!weighed)
        return std::nullopt;
    Fault fault = *weighed;
    // Whether a place that strays by `stray` (or more) is no better than
    // the best: then it is no clear place either.
    const auto noBetter = [&](double stray) {
        if (!(stray > 0) || !m_bestFault)
            return false;
        Fault with = fault;
        with.stray = stray;
        return !(with < *m_bestFault);
    };
    if (!fault.clear() && m_bestFault && !(fault < *m_bestFault))
        return std::nullopt;
    if (m_ownLegs.empty() || m_otherLegs.empty())
        return fault;
    if (weight.strayKnown) {
        fault.stray = weight.stray;
        return fault;
    }
    // What a search before learnt it strays by at the least.
    if (noBetter(weight.stray))
        return std::nullopt;
    const auto atLeast = [&weight](double stray) { weight.stray = std::max(weight.stray, stray); };
    fault.stray = pastOwnLegs(box);
    atLeast(fault.stray);
    if (noBetter(fault.stray))
        return std::nullopt;
    const double least = fault.stray + std::max(0.0, leastStrayOfBox(box));
    atLeast(least);
    if (noBetter(least))
        return std::nullopt;
    const std::optional<double> middle = strayOfMiddle(box, h);
    if (middle) {
        const double withMiddle = fault.stray + *middle;
        atLeast(withMiddle);
        if (noBetter(withMiddle))
            return std::nullopt;
    }
    addStrayOfBox(box, fault);
    if (middle)
        fault.stray += *middle;
    weight.stray = fault.stray;
    weight.strayKnown = true;
    return fault;
}
