// The search for a drawing of a shape, within the area it is given, at
// which its texts keep clear of its lines and of one another: the shape
// drawn smaller and smaller about the middle of its lines, moved up or down
// where the area leaves room, its dimensions in a few orders, and what was
// found kept for the next drawing of the same shape drawn alike, wherever
// its area stands.

#include "core/model/modelrecord.h"

#include "platform/saturate.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>

namespace {

// The drawings shapes' texts were fitted around so far, by everything the
// fitting read: a screen repaints the same shapes over and over, and the
// search for a drawing that gives a crowded shape's texts room is most of
// the cost of drawing it. Shared by the threads that draw.
class FittedDrawings {
public:
    struct Drawing {
        double share;
        double shift;
        // The dimensions' order, as places in the order they were given in.
        std::vector<std::size_t> order;
        bool lastResort;
        ShapeTextFrame::LegRule legRule;
        bool cramped;
    };

    static FittedDrawings& instance()
    {
        static FittedDrawings drawings;
        return drawings;
    }

    std::optional<Drawing> find(const QByteArray& key) const
    {
        const std::lock_guard lock(m_mutex);
        const auto known = m_known.constFind(key);
        return known == m_known.cend() ? std::nullopt : std::optional(*known);
    }

    void forget()
    {
        const std::lock_guard lock(m_mutex);
        m_known.clear();
    }

    void keep(const QByteArray& key, Drawing drawing)
    {
        const std::lock_guard lock(m_mutex);
        // Enough for the shapes of a few sheets of pages; then anew.
        if (m_known.size() >= kMost)
            m_known.clear();
        m_known.insert(key, std::move(drawing));
    }

private:
    static constexpr qsizetype kMost = 4096;
    mutable std::mutex m_mutex;
    QHash<QByteArray, Drawing> m_known;
};

thread_local CVes_ModelRecord::CrampedShapes* t_crampedShapes = nullptr;

// The box the lines take, measured from `from`.
std::optional<QRectF> boundsOf(const std::vector<StrokePoints>& lines, QPointF from)
{
    std::optional<QRectF> box;
    for (const StrokePoints& line : lines) {
        for (QPointF p : line) {
            p -= from;
            if (!box)
                box = QRectF(p, p);
            box->setLeft(std::min(box->left(), p.x()));
            box->setRight(std::max(box->right(), p.x()));
            box->setTop(std::min(box->top(), p.y()));
            box->setBottom(std::max(box->bottom(), p.y()));
        }
    }
    return box;
}

// The shares of its size a shape is tried at, about the middle of its
// lines.
constexpr double kShares[] = {1.0, 0.85, 0.7, 0.55, 0.4, 0.3, 0.22, 1.0 / 6};
// The orders tried at each: the shape's own, then each time with the
// dimensions that found no place moved first.
constexpr int kOrders = 4;

} // namespace

CVes_ModelRecord::CrampedShapes::CrampedShapes() : m_outer(t_crampedShapes)
{
    t_crampedShapes = this;
}

CVes_ModelRecord::CrampedShapes::~CrampedShapes()
{
    t_crampedShapes = m_outer;
}

// One fitting of a shape's texts: the drawing it takes (the record's drawn
// area, the scale, the origin and the dimensions' order, all the caller's)
// as it tries each in turn.
class CVes_ModelRecord::TextFit {
public:
    using LegRule = ShapeTextFrame::LegRule;

    TextFit(CVes_ModelRecord& record, const platform::Rect& rect, double& scale, int& x, int& y,
            unsigned int mirrorFlags, std::vector<CVes_Variable*>& order,
            const std::function<void()>& drawTexts)
        : m_record(record), m_rect(rect), m_scale(scale), m_x(x), m_y(y),
          m_mirrorFlags(mirrorFlags), m_order(order), m_given(order), m_drawTexts(drawTexts),
          m_origin(x, y), m_frame(*ShapeTextFrame::current()),
          m_lastResortToCome(m_frame.lastResortHeight() < m_frame.smallestHeight()),
          m_corner(m_frame.bounds().left, m_frame.bounds().top),
          m_best{kShares[0], 0, order, false, LegRule::MiddleThenBox}
    {
        describe();
    }

    // Draws as a drawing found before for the same shape drawn alike.
    bool drawnAsKnown()
    {
        const std::optional<FittedDrawings::Drawing> known = FittedDrawings::instance().find(m_key);
        if (!known)
            return false;
        if (known->cramped && t_crampedShapes)
            t_crampedShapes->m_found = true;
        drawnAs(known->share, known->shift, known->lastResort, known->legRule);
        m_order.clear();
        for (const std::size_t i : known->order)
            m_order.push_back(m_given[i]);
        return true;
    }

    // Finds the drawing; answers whether it was the one rehearsed last.
    bool search();

private:
    struct Drawing {
        double share;
        double shift;
        std::vector<CVes_Variable*> order;
        bool lastResort;
        LegRule legRule;
    };

    // What the drawings tried are made from, besides what the texts'
    // layout reads: the key the drawing found is kept by; and the middle
    // of the shape's lines, which it is made smaller about.
    void describe();
    // The shape at `share` of its size, moved down by `shift`.
    void drawnAt(double share, double shift);
    // A drawing and how its texts are placed: smaller than the smallest
    // height at the last resort only, and, while that is still to come,
    // far from their legs only around the shape drawn whole (looking far
    // off is most of the cost of a text that finds no place, and a shape
    // drawn smaller leaves its texts room beside their legs).
    void drawnAs(double share, double shift, bool lastResort, LegRule rule);
    void drawnAsBest()
    {
        drawnAs(m_best.share, m_best.shift, m_best.lastResort, m_best.legRule);
        m_order = m_best.order;
    }
    // Where the shape's lines may go up and down within the frame, short of
    // its edges by a little: a shape fitted into a wide cell leaves room
    // above or below for its texts.
    std::vector<double> shifts(double share) const;
    // Every drawing of the shape, smaller and smaller, each with its texts
    // in a few orders, until one lays them out clear.
    bool tryDrawings(bool lastResort, LegRule rule);
    // The orders of the texts at the drawing in place, until one lays them
    // out clear (true) or no other order can.
    bool tryOrders(double share, double shift, bool lastResort, LegRule rule);
    // Whether the dimension placed first found no place: the crowding
    // knows texts by name (the shape's other texts by none), so only a
    // name no other dimension has tells.
    bool firstUnplaced(const ShapeTextFrame::Crowding& crowding) const;
    // Keeps the best drawing for the next drawing of the same shape.
    void keep(bool cramped) const;
    // `from` (on the device) moved towards `c` (from the frame's corner
    // `corner`) to `share` of its distance, and by `shift`: reckoned from
    // the corner, so that the same shape drawn alike anywhere moves alike
    // to the pixel. A half rounds up, on either side of the corner, as it
    // does reckoned from the page: a shape moved past the frame's top or
    // left edge lands where it always has.
    static int about(int from, int corner, double share, double c, double shift)
    {
        const double offset = double(from) - corner;
        const double moved = c + (offset - c) * share + shift;
        double whole = std::floor(moved);
        if (moved - whole >= 0.5)
            whole += 1;
        return platform::saturatedInt(double(corner) + whole);
    }

    CVes_ModelRecord& m_record;
    const platform::Rect& m_rect;
    double& m_scale;
    int& m_x;
    int& m_y;
    const unsigned int m_mirrorFlags;
    std::vector<CVes_Variable*>& m_order;
    const std::vector<CVes_Variable*> m_given;
    const std::function<void()>& m_drawTexts;
    const QPoint m_origin;
    const ShapeTextFrame& m_frame;
    const bool m_lastResortToCome;
    // The frame's corner: the lines' box, their middle and the shifts
    // tried are measured from it, as the key is, so that a drawing kept
    // is the drawing a search gives wherever the frame stands.
    const QPoint m_corner;
    QByteArray m_key;
    std::optional<QRectF> m_lines;
    QPointF m_centre;
    Drawing m_best;
    std::optional<ShapeTextFrame::Crowding> m_fewest;
    bool m_lastIsBest = false;
};

void CVes_ModelRecord::TextFit::describe()
{
    ShapeTextFrame::Outline full = m_record.textOutline(m_scale, m_x, m_y, m_mirrorFlags);
    m_lines = boundsOf(full.lines, QPointF(m_corner));
    m_centre = m_lines ? m_lines->center()
                       : QPointF((double(m_rect.left) + m_rect.right) / 2.0 - m_corner.x(),
                                 (double(m_rect.top) + m_rect.bottom) / 2.0 - m_corner.y());
    const ShapeTextFrame::OutlineScope outline(std::move(full));
    m_key = ShapeTextFrame::describe(m_drawTexts);
    // Measured from the frame's corner, as the texts' description is: the
    // same shape drawn the same in another row or on another page is
    // fitted alike.
    const double left = m_corner.x();
    const double top = m_corner.y();
    const double drawnFrom[] = {m_rect.left - left,   m_rect.top - top,
                                m_rect.right - left,  m_rect.bottom - top,
                                m_x - left,           m_y - top,
                                m_scale,              double(m_mirrorFlags),
                                double(m_record.m_rectW), double(m_record.m_rectH)};
    m_key.append(reinterpret_cast<const char*>(drawnFrom), qsizetype(sizeof drawnFrom));
}

void CVes_ModelRecord::TextFit::drawnAt(double share, double shift)
{
    const int left = m_corner.x();
    const int top = m_corner.y();
    m_record.m_drawnRect = platform::Rect(about(m_rect.left, left, share, m_centre.x(), 0),
                                          about(m_rect.top, top, share, m_centre.y(), shift),
                                          about(m_rect.right, left, share, m_centre.x(), 0),
                                          about(m_rect.bottom, top, share, m_centre.y(), shift));
    m_scale = m_record.getDrawScale(&m_record.m_drawnRect);
    m_x = about(m_origin.x(), left, share, m_centre.x(), 0);
    m_y = about(m_origin.y(), top, share, m_centre.y(), shift);
}

void CVes_ModelRecord::TextFit::drawnAs(double share, double shift, bool lastResort, LegRule rule)
{
    ShapeTextFrame::allowLastResort(lastResort);
    ShapeTextFrame::keepToLegs(rule);
    ShapeTextFrame::allowFarPlaces(lastResort || !m_lastResortToCome
                                   || (share == kShares[0] && shift == 0));
    drawnAt(share, shift);
}

std::vector<double> CVes_ModelRecord::TextFit::shifts(double share) const
{
    std::vector<double> out{0};
    if (!m_lines)
        return out;
    // The frame's edges from its corner.
    const platform::Rect& frame = m_frame.bounds();
    const platform::Rect bounds(0, 0, frame.right - frame.left, frame.bottom - frame.top);
    const double margin = std::max(1, m_frame.smallestHeight() / 4);
    const double top = m_centre.y() + (m_lines->top() - m_centre.y()) * share;
    const double bottom = m_centre.y() + (m_lines->bottom() - m_centre.y()) * share;
    const double sign = bounds.bottom >= bounds.top ? 1 : -1;
    const double down = (bounds.bottom - bottom) * sign - margin;
    const double up = (top - bounds.top) * sign - margin;
    for (const double part : {1.0, 0.5}) {
        if (down * part > 1)
            out.push_back(down * part * sign);
        if (up * part > 1)
            out.push_back(-up * part * sign);
    }
    return out;
}

bool CVes_ModelRecord::TextFit::firstUnplaced(const ShapeTextFrame::Crowding& crowding) const
{
    if (m_order.empty() || m_order.front()->m_text.isEmpty()
        || !crowding.unplaced.contains(m_order.front()->m_text))
        return false;
    return std::count_if(m_order.begin(), m_order.end(), [&](const CVes_Variable* v) {
               return v->m_text == m_order.front()->m_text;
           }) == 1;
}

bool CVes_ModelRecord::TextFit::tryOrders(double share, double shift, bool lastResort,
                                          LegRule rule)
{
    const ShapeTextFrame::OutlineScope outline(
        m_record.textOutline(m_scale, m_x, m_y, m_mirrorFlags));
    for (int attempt = 0; attempt < kOrders; ++attempt) {
        const ShapeTextFrame::Crowding crowding = ShapeTextFrame::rehearse(m_drawTexts);
        m_lastIsBest = !m_fewest || crowding < *m_fewest;
        if (m_lastIsBest) {
            m_fewest = crowding;
            m_best = {share, shift, m_order, lastResort, rule};
        }
        if (crowding.clear() && crowding.acrossMissed == 0 && m_lastIsBest)
            return true;
        // Clear, but a value stands beside another leg where a smaller
        // drawing may let it stand across its own, or no better than such a
        // drawing found before.
        if (crowding.clear())
            break;
        // The first text is placed with only the lines there: where even it
        // finds no place, no order of the texts lays this drawing out clear.
        if (firstUnplaced(crowding))
            break;
        const auto firstPlaced =
            std::stable_partition(m_order.begin(), m_order.end(), [&](const CVes_Variable* v) {
                return crowding.unplaced.contains(v->m_text);
            });
        if (firstPlaced == m_order.begin())
            break;
    }
    return false;
}

bool CVes_ModelRecord::TextFit::tryDrawings(bool lastResort, LegRule rule)
{
    for (const double share : kShares) {
        for (const double shift : shifts(share)) {
            drawnAs(share, shift, lastResort, rule);
            if (!(m_scale > 0) || !std::isfinite(m_scale))
                continue;
            if (tryOrders(share, shift, lastResort, rule))
                return true;
        }
    }
    return false;
}

void CVes_ModelRecord::TextFit::keep(bool cramped) const
{
    FittedDrawings::Drawing drawing{m_best.share,      m_best.shift,   {},
                                    m_best.lastResort, m_best.legRule, cramped};
    for (const CVes_Variable* v : m_best.order) {
        const auto at = std::find(m_given.begin(), m_given.end(), v);
        drawing.order.push_back(std::size_t(at - m_given.begin()));
    }
    FittedDrawings::instance().keep(m_key, std::move(drawing));
}

bool CVes_ModelRecord::TextFit::search()
{
    // Its texts are made smaller than the smallest height (a reader's
    // least) only where no drawing of the shape, however small, gives them
    // room at that height. Every drawing is tried with each value's middle
    // nearest its own legs before any with only its box by them.
    if (tryDrawings(false, LegRule::MiddleNearest) || tryDrawings(false, LegRule::BoxNearest)) {
        keep(false);
        return true;
    }
    // No drawing let every value that could stand across its own short leg
    // do so: of those that lay the texts out clear, the largest with the
    // fewest values by their box only.
    if (m_fewest && m_fewest->clear()) {
        drawnAsBest();
        keep(false);
        return m_lastIsBest;
    }
    // One watching for cramped shapes has learnt what it watches for.
    if (t_crampedShapes) {
        t_crampedShapes->m_found = true;
        drawnAsBest();
        return m_lastIsBest;
    }
    if (m_lastResortToCome && tryDrawings(true, LegRule::MiddleThenBox)) {
        keep(true);
        return true;
    }
    drawnAsBest();
    keep(true);
    return m_lastIsBest;
}

void CVes_ModelRecord::forgetFittedDrawings()
{
    FittedDrawings::instance().forget();
}

bool CVes_ModelRecord::fitTextsAround(const platform::Rect& rect, double& scale, int& x, int& y,
                                      unsigned int mirrorFlags, std::vector<CVes_Variable*>& order,
                                      const std::function<void()>& drawTexts)
{
    // The page is already known not to read: drawn as it comes, quickly.
    if (t_crampedShapes && t_crampedShapes->m_found) {
        ShapeTextFrame::allowLastResort(true);
        ShapeTextFrame::allowFarPlaces(false);
        return false;
    }
    TextFit fit(*this, rect, scale, x, y, mirrorFlags, order, drawTexts);
    // A shape laid out before alike, in this place or another, is drawn as
    // it was.
    if (fit.drawnAsKnown())
        return false;
    return fit.search();
}
