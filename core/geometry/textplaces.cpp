#include "core/geometry/textsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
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
// bounds are pushed back in by the caller. Each move's steps along and
// across go into `steps`.
std::vector<QPointF> gridMoves(double w, double h, QPointF along, QPointF across,
                               const platform::Rect& bounds, std::vector<std::pair<int, int>>& steps,
                               int& alongSteps, int& acrossSteps, double& alongStep,
                               double& acrossStep)
{
    const double width = bounds.Width();
    const double height = bounds.Height();
    const double alongReach = std::abs(width * along.x()) + std::abs(height * along.y()) + w;
    const double acrossReach = std::abs(width * across.x()) + std::abs(height * across.y()) + h;
    alongStep = std::max(h, 1.0);
    acrossStep = std::max(h / 2, 1.0);
    alongSteps = int(std::min(alongReach / alongStep, 200.0));
    acrossSteps = int(std::min(acrossReach / acrossStep, 200.0));
    std::vector<QPointF> moves;
    const std::size_t count = std::size_t(2 * alongSteps + 1) * std::size_t(2 * acrossSteps + 1);
    moves.reserve(count);
    steps.clear();
    steps.reserve(count);
    for (int i = -alongSteps; i <= alongSteps; ++i) {
        for (int j = -acrossSteps; j <= acrossSteps; ++j) {
            moves.push_back(along * (i * alongStep) + across * (j * acrossStep));
            steps.emplace_back(i, j);
        }
    }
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
    return m_frame.m_gridPlaces.emplace(key, placesOf(gridOf(form), form)).first->second;
}

const ShapeTextFrame::Search::MoveGrid& ShapeTextFrame::Search::gridOf(const Form& form) const
{
    using GridKey = std::tuple<double, int, double, double, double, double, int, int>;
    thread_local std::map<GridKey, MoveGrid> grids;
    const platform::Rect& bounds = m_frame.m_bounds;
    const GridKey key(form.width, form.height, m_along.x(), m_along.y(), m_down.x(), m_down.y(),
                      bounds.Width(), bounds.Height());
    if (const auto known = grids.find(key); known != grids.end())
        return known->second;
    // Enough for the cells of a few sheets; then anew.
    if (grids.size() >= 256)
        grids.clear();
    MoveGrid made;
    std::vector<std::pair<int, int>> steps;
    const std::vector<QPointF> moves =
        gridMoves(form.width, form.height, m_along, m_down, bounds, steps, made.alongSteps,
                  made.acrossSteps, made.alongStep, made.acrossStep);
    // Nearest first, as sortNearestFirst() orders moves, each move's steps
    // going with it.
    std::vector<std::size_t> order(moves.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return QPointF::dotProduct(moves[a], moves[a]) < QPointF::dotProduct(moves[b], moves[b]);
    });
    made.moves.reserve(moves.size());
    made.steps.reserve(moves.size());
    for (const std::size_t i : order) {
        made.moves.push_back(moves[i]);
        made.steps.push_back(steps[i]);
    }
    return grids.emplace(key, std::move(made)).first->second;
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

std::vector<QPoint> ShapeTextFrame::Search::placesOf(const MoveGrid& grid, const Form& form) const
{
    // A text level on the page (or upright) moves sideways by its steps
    // along (across) it only, and up and down by the others only; and where
    // it goes to lie within the frame sideways depends on how far sideways
    // it was tried only, and so up and down. Then each column and each row
    // of the grid is pushed into the frame once, not each move.
    const bool levelText = m_along.y() == 0 && m_down.x() == 0;
    const bool uprightText = m_along.x() == 0 && m_down.y() == 0;
    if (!levelText && !uprightText)
        return placesOf(grid.moves, form);
    // The place of the move `i` steps along and `j` across, as the grid
    // made it.
    const auto placeOf = [&](int i, int j) {
        return insideFrame(QPointF(m_anchor)
                               + (m_along * (i * grid.alongStep) + m_down * (j * grid.acrossStep)),
                           form);
    };
    std::vector<int> alongPlaces(std::size_t(2 * grid.alongSteps + 1));
    std::vector<int> acrossPlaces(std::size_t(2 * grid.acrossSteps + 1));
    for (int i = -grid.alongSteps; i <= grid.alongSteps; ++i) {
        const QPoint at = placeOf(i, 0);
        alongPlaces[std::size_t(i + grid.alongSteps)] = levelText ? at.x() : at.y();
    }
    for (int j = -grid.acrossSteps; j <= grid.acrossSteps; ++j) {
        const QPoint at = placeOf(0, j);
        acrossPlaces[std::size_t(j + grid.acrossSteps)] = levelText ? at.y() : at.x();
    }
    const auto [leastX, mostX] = std::minmax_element(levelText ? alongPlaces.begin() : acrossPlaces.begin(),
                                                     levelText ? alongPlaces.end() : acrossPlaces.end());
    const auto [leastY, mostY] = std::minmax_element(levelText ? acrossPlaces.begin() : alongPlaces.begin(),
                                                     levelText ? acrossPlaces.end() : alongPlaces.end());
    const int left = *leastX;
    const int top = *leastY;
    const std::int64_t width = std::int64_t(*mostX) - left + 1;
    const std::int64_t bits = width * (std::int64_t(*mostY) - top + 1);
    if (bits > kMostPlaceBits)
        return placesOf(grid.moves, form);
    // One bit a pixel of the room the places span tells the places seen.
    std::vector<std::uint64_t> seen(std::size_t((bits + 63) / 64), 0);
    std::vector<QPoint> places;
    for (const std::pair<int, int>& step : grid.steps) {
        const int along = alongPlaces[std::size_t(step.first + grid.alongSteps)];
        const int across = acrossPlaces[std::size_t(step.second + grid.acrossSteps)];
        const int x = levelText ? along : across;
        const int y = levelText ? across : along;
        const std::int64_t bit = (std::int64_t(y) - top) * width + (std::int64_t(x) - left);
        std::uint64_t& word = seen[std::size_t(bit >> 6)];
        const std::uint64_t mask = std::uint64_t(1) << (bit & 63);
        if (!(word & mask)) {
            word |= mask;
            places.emplace_back(x, y);
        }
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
