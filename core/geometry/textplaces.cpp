#include "core/geometry/textsearch.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

// The places a text is tried at, as moves from where it is asked for:
// beside its own legs for a dimension, along and across its own direction
// for any other text (and for a dimension with no place by its legs).

namespace {

// The moves tried for a text `w` wide and `h` high that lies over another,
// as (along, across) its direction, nearest first: in steps of its height
// along and half its height across (to the other side of the line it
// stands by), as far as the bounds reach. Moves that take it out of the
// bounds are pushed back in by the caller.
std::vector<QPointF> gridMoves(double w, double h, QPointF along, QPointF across,
                               const platform::Rect& bounds)
{
    const double width = bounds.Width();
    const double height = bounds.Height();
    const double alongReach = std::abs(width * along.x()) + std::abs(height * along.y()) + w;
    const double acrossReach = std::abs(width * across.x()) + std::abs(height * across.y()) + h;
    const double alongStep = std::max(h, 1.0);
    const double acrossStep = std::max(h / 2, 1.0);
    const int alongSteps = int(std::min(alongReach / alongStep, 200.0));
    const int acrossSteps = int(std::min(acrossReach / acrossStep, 200.0));
    std::vector<QPointF> moves;
    moves.reserve(std::size_t(2 * alongSteps + 1) * std::size_t(2 * acrossSteps + 1));
    for (int i = -alongSteps; i <= alongSteps; ++i)
        for (int j = -acrossSteps; j <= acrossSteps; ++j)
            moves.push_back(along * (i * alongStep) + across * (j * acrossStep));
    return moves;
}

// The points along a stretch from `a` to `b` a text is tried beside: its
// middle, then out towards both ends in steps of at most `step`, the ends
// themselves last.
std::vector<QPointF> pointsAlong(QPointF a, QPointF b, double step)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    std::vector<QPointF> points{a + d * 0.5};
    if (length <= 0)
        return points;
    const int steps = int(std::ceil(std::min(length / 2 / std::max(std::min(step, length / 4), 1.0), 50.0)));
    for (int i = 1; i <= steps; ++i) {
        const double t = std::min(0.5, 0.5 * i / steps);
        points.push_back(a + d * (0.5 - t));
        points.push_back(a + d * (0.5 + t));
    }
    return points;
}

} // namespace

void ShapeTextFrame::Search::sortNearestFirst(std::vector<QPointF>& moves)
{
    std::stable_sort(moves.begin(), moves.end(), [](const QPointF& a, const QPointF& b) {
        return QPointF::dotProduct(a, a) < QPointF::dotProduct(b, b);
    });
}

const std::vector<QPoint>& ShapeTextFrame::Search::alongAndAcross(int h) const
{
    const Form& form = formAt(h);
    const PlacesKey key = placesKey(form);
    const auto known = m_frame.m_gridPlaces.find(key);
    if (known != m_frame.m_gridPlaces.end())
        return known->second;
    const auto gridKey = std::tuple(form.width, h, m_along.x(), m_along.y(), m_down.x(), m_down.y());
    auto grid = m_frame.m_grids.find(gridKey);
    if (grid == m_frame.m_grids.end()) {
        std::vector<QPointF> moves = gridMoves(form.width, h, m_along, m_down, m_frame.m_bounds);
        sortNearestFirst(moves);
        grid = m_frame.m_grids.emplace(gridKey, std::move(moves)).first;
    }
    return m_frame.m_gridPlaces.emplace(key, placesOf(grid->second, form)).first->second;
}

ShapeTextFrame::PlacesKey ShapeTextFrame::Search::placesKey(const Form& form) const
{
    return {m_anchor.x(), m_anchor.y(), form.lines, form.height, form.width, m_align,
            m_along.x(), m_along.y(), m_down.x(), m_down.y(), m_edgeGap};
}

std::vector<QPoint> ShapeTextFrame::Search::placesOf(const std::vector<QPointF>& moves,
                                                     const Form& form) const
{
    std::vector<QPoint> places;
    TextPlaceSet seen;
    for (const QPointF& move : moves) {
        const QPoint at = insideFrame(QPointF(m_anchor) + move, form);
        if (seen.insert(placeKey(at)))
            places.push_back(at);
    }
    return places;
}

const std::vector<QPoint>& ShapeTextFrame::Search::besideOwnLegs(int h) const
{
    const Form& form = formAt(h);
    const auto key = std::pair(placesKey(form), m_owner);
    const auto known = m_frame.m_legPlaces.find(key);
    if (known != m_frame.m_legPlaces.end())
        return known->second;
    std::vector<QPointF> moves;
    const QRectF box = boxAt(m_anchor, h);
    const QPointF centre = box.center();
    const double gap = lineGapAt(h) + 1;
    // From a point of a leg to the centre of the box beside it in the
    // direction `n`: as far out as the box's own half-extent, and a gap.
    const auto outwards = [&](QPointF n) {
        return n * (gap + box.width() / 2 * std::abs(n.x()) + box.height() / 2 * std::abs(n.y()));
    };
    forEachOwnStretch([&](const Stretch& s) {
        const QPointF normal(-s.u.y(), s.u.x());
        // An arc's short chords are tried at their middles only.
        std::vector<QPointF> points =
            s.chord ? std::vector{s.start + (s.end - s.start) * 0.5}
                    : pointsAlong(s.start, s.end, h);
        // A text longer than the side also flush with either end of
        // it, running on past the other.
        const double extent =
            (box.width() * std::abs(s.u.x()) + box.height() * std::abs(s.u.y())) / 2;
        if (!s.chord && 2 * extent > s.length) {
            points.push_back(s.start + s.u * extent);
            points.push_back(s.end - s.u * extent);
        }
        for (const QPointF& on : points) {
            for (const double side : {1.0, -1.0})
                moves.push_back(on + outwards(normal * side) - centre);
        }
        // In line with the side beyond a free end of the bar.
        if (s.freeStart)
            moves.push_back(s.start + outwards(-s.u) - centre);
        if (s.freeEnd)
            moves.push_back(s.end + outwards(s.u) - centre);
        return true;
    });
    sortNearestFirst(moves);
    return m_frame.m_legPlaces.emplace(key, placesOf(moves, form)).first->second;
}
