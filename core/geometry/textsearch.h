#pragma once
// The search for a text's place in a ShapeTextFrame, in its steps: the
// heights and places a text is tried at (textplaces.cpp), the weighing of
// a place (textscore.cpp), and the search that tries them in turn, down to
// the last resort of leaving a text where it fails least (textsearch.cpp).
// Used only by the frame (textlayout.cpp).

#include "core/geometry/text.h"
#include "core/geometry/textbox.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

// The places a text was tried at, as whole pixels packed into one number:
// a search tries thousands, most of them once, and keeps them in one block
// rather than a node each.
class [[gnu::visibility("hidden")]] TextPlaceSet {
public:
    // Whether `place` was not there before.
    bool insert(std::uint64_t place)
    {
        if (place == kEmpty)
            return !std::exchange(m_holdsEmpty, true);
        if (2 * (m_size + 1) > m_slots.size())
            grow();
        return put(place);
    }
    bool contains(std::uint64_t place) const
    {
        if (place == kEmpty)
            return m_holdsEmpty;
        if (m_slots.empty())
            return false;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = slotOf(place) & mask;; i = (i + 1) & mask) {
            if (m_slots[i] == place)
                return true;
            if (m_slots[i] == kEmpty)
                return false;
        }
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
    static std::size_t slotOf(std::uint64_t place)
    {
        place ^= place >> 33;
        place *= 0xff51afd7ed558ccdULL;
        place ^= place >> 33;
        return std::size_t(place);
    }
    bool put(std::uint64_t place)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = slotOf(place) & mask;; i = (i + 1) & mask) {
            if (m_slots[i] == place)
                return false;
            if (m_slots[i] == kEmpty) {
                m_slots[i] = place;
                ++m_size;
                return true;
            }
        }
    }
    void grow()
    {
        std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * m_slots.size()), kEmpty);
        old.swap(m_slots);
        m_size = 0;
        for (const std::uint64_t place : old) {
            if (place != kEmpty)
                put(place);
        }
    }
    std::vector<std::uint64_t> m_slots;
    std::size_t m_size = 0;
    bool m_holdsEmpty = false;
};

// One placing of a text: the tries at its own place and elsewhere, each
// weighed by what it would lie over, and the best of them kept. Hidden from
// outside the library, so that its steps call one another directly, as
// the compiler sees fit.
class [[gnu::visibility("hidden")]] ShapeTextFrame::Search {
public:
    Search(ShapeTextFrame& frame, const platform::Dc& dc, QPoint anchor,
           const std::function<int(int)>& width, int height, unsigned int align, int angle,
           const QString& owner, const TwoLines& twoLines);

    // Where the text goes: a clear place, else (the last resort) where it
    // fails least, counted in the frame's crowding.
    Placed run();

private:
    // The search.

    // The heights a text is tried at: its full height, then smaller in
    // three steps down to the frame's least.
    static std::vector<int> heightsToTry(int full, int smallest);
    bool placed();
    bool placedNearby();
    // The last resort of a dimension with no clear place beside its legs:
    // places farther off, at the smallest height.
    bool placedFarOff(int forms);
    // Tries the text at `tried`, `h` high: true where that is a clear
    // place, now taken; keeps the best place at the least height.
    bool tryAt(QPointF tried, int h);
    // The same for a place already within the frame. A place tried before
    // in the same form weighs the same again and is passed over; `noted`:
    // whether this one is noted as tried (the last places a search tries
    // are each tried once, and need not be).
    bool tryPlace(QPoint at, int h, bool noted = true);
    // Tries the places in turn until one is clear.
    bool placedAtAny(const std::vector<QPoint>& places, int h, bool noted = true);
    static std::uint64_t placeKey(QPoint at)
    {
        return (std::uint64_t(std::uint32_t(at.x())) << 32) | std::uint32_t(at.y());
    }
    // The place of a value across a short stretch of its own legs, the
    // stretch broken behind it (as a dimension line's value stands), at `h`
    // or smaller, where that is clear of the other lines (the texts may
    // make way for it) and its middle lies plainly nearer its own legs:
    // for a value weighed by its box whose clear place has its middle no
    // nearer its own legs than another (a wide rise between two legs that
    // turn away from it either way reads as theirs wherever it stands
    // beside it).
    std::optional<Placed> acrossOwnLeg(int h) const;

    // The text in the form tried.

    int signedHeight(int h) const { return m_height < 0 ? -h : h; }
    // The text in the form tried at the height `h`: its width (the wider of
    // its lines on two) and its box with its first line at (0, 0), measured
    // once: a search tries the same form at many places.
    struct Form {
        int lines;
        int height;
        double width;
        QRectF box;
        // The places tried: moves past the bounds are pushed back onto the
        // same places, and a place weighs the same every time until a text
        // is placed.
        TextPlaceSet tried;
    };
    Form& formAt(int h) const
    {
        for (Form& form : m_forms) {
            if (form.lines == m_lines && form.height == h)
                return form;
        }
        const int sh = signedHeight(h);
        const double width = m_lines == 1
            ? m_width(sh)
            : std::max(m_twoLines.first(sh), m_twoLines.second(sh));
        QRectF box = textbox::textBounds({m_along, m_down}, QPointF(), width, h, m_align);
        if (m_lines == 2)
            box = box.united(textbox::textBounds({m_along, m_down}, lineBelow(h), width, h, m_align));
        return m_forms.emplace_back(Form{m_lines, h, width, box, {}});
    }
    double widthAt(int h) const { return formAt(h).width; }
    // From the first line's anchor to the second's: a line's height towards
    // the bottom of its characters.
    QPointF lineBelow(int h) const { return m_down * double(h); }
    // The box of the text in the form tried, its first line at `at`.
    QRectF boxAt(QPointF at, int h) const { return boxAt(at, formAt(h)); }
    static QRectF boxAt(QPointF at, const Form& form)
    {
        const QRectF& box = form.box;
        return QRectF(QPointF(at.x() + box.left(), at.y() + box.top()),
                      QPointF(at.x() + box.right(), at.y() + box.bottom()));
    }
    Placed placedAt(QPoint at, int h) const
    {
        Placed placed{at, signedHeight(h), std::nullopt, std::nullopt};
        if (m_lines == 2)
            placed.secondLine = (QPointF(at) + lineBelow(h)).toPoint();
        return placed;
    }
    // Texts keep a little space between them and from the lines.
    static double gapAt(int h) { return std::max(1.0, h / 8.0); }
    // The space a text `h` high keeps from the shape's lines: on a screen
    // no less than two pixels (one is lost to the eye: "5610" reads as
    // touching its leg).
    double lineGapAt(int h) const
    {
        return m_frame.m_leaveOutUnplaced ? std::max(gapAt(h), 2 * m_pixel) : gapAt(h);
    }
    // Where a text `h` high tried at `tried` goes to lie within the frame's
    // bounds, short of its left and right edges by half the space it keeps
    // from the shape's lines, and no less than a border: flush with a
    // cell's edge, the cell's border is drawn over the text's last strokes
    // and the clip cuts what its letters reach past their advance.
    QPoint insideFrame(QPointF tried, const Form& form) const
    {
        const QRectF box = boxAt(tried, form);
        // A text wider than that room is set as it was: from the left edge.
        const double room = (m_frame.m_bounds.Width() - box.width()) / 2;
        const double gap =
            std::clamp(std::max(m_edgeGap, gapAt(form.height) / 2), 0.0, std::max(room, 0.0));
        return textbox::insideBounds(m_frame.m_bounds, tried, box.adjusted(-gap, 0, gap, 0));
    }

    // The scoring of a place.

    // What a middle as near another leg as its own strays by, at the least.
    static constexpr double kNotNearer = 1e-3;

    // What a place fails of: the stretches of line that cross the text,
    // the area of other texts it lies over, and how far it strays from its
    // own legs: past their ends, nearer another leg, or its middle nearer
    // another leg.
    struct Fault {
        // How far the text is wider or higher than the bounds: cut there.
        double spilt = 0;
        int crossed = 0;
        double covered = 0;
        double stray = 0;
        bool clear() const { return spilt <= 0 && crossed == 0 && covered <= 0 && stray <= 0; }
        // Cut by the cell's edge is worst: it cannot be read whole. Over
        // another text next: neither reads.
        bool operator<(const Fault& o) const
        {
            return std::tie(spilt, covered, crossed, stray)
                   < std::tie(o.spilt, o.covered, o.crossed, o.stray);
        }
    };
    // Whether every stretch of the text's own legs is sloped: neither
    // level nor upright, nor a chord of an arc.
    bool ownLegsSloped() const;
    // Legs, each with the span of its points: a place is weighed against
    // every leg, and a leg whose span lies plainly farther off than the
    // nearest leg so far need not be followed stroke by stroke.
    struct Span {
        double left;
        double top;
        double right;
        double bottom;
    };
    struct LegGroup {
        std::vector<const Leg*> legs;
        std::vector<Span> spans;
        bool empty() const { return legs.empty(); }
        void add(const Leg& leg);
    };
    // The span of the points.
    static Span spanOf(const StrokePoints& points);
    // The span of each line, in their order; a line with a point that is
    // not a number spans everything (a stretch of it meets any box).
    static std::vector<Span> lineSpansOf(const std::vector<StrokePoints>& lines);
    // How far the nearest of the legs passes from the box.
    static double nearest(const LegGroup& legs, const QRectF& box);
    // How far the nearest of the legs passes from the point.
    static double nearest(const LegGroup& legs, const QPointF& point);
    // How far the text lies past the ends of the nearest stretch of its own
    // legs, along it: 0 when it stands beside one (a text beyond a leg's
    // end, off the corner it turns, reads as the next leg's as well).
    double pastOwnLegs(const QRectF& box) const;
    // Whether the text, at the smallest height, can have its middle nearer
    // its own legs than the legs its own turn into: beside an arc, or beside
    // a straight stretch longer than half the text's extent across it (a
    // value much wider than the short side it measures cannot, and is
    // weighed by its box alone).
    bool middleCanBeNearest() const;
    // What a place `h` high with the box `box` fails of against the bounds,
    // the texts placed before it and the lines: all but its straying.
    Fault overlapsAt(const QRectF& box, int h) const;
    // The same, weighed only as far as it takes to know that the place is
    // no better than `beaten` (then none); weighed whole where there is no
    // fault to beat.
    // Where `crossed` is given, the stretches of line crossing the place are
    // read from it, or counted in full and kept there where it is below 0.
    std::optional<Fault> overlapsAt(const QRectF& box, int h, const Fault* beaten,
                                    int* crossed = nullptr) const;
    // Adds to the fault's straying how much nearer another leg than its own
    // the text lies.
    void addStrayOfBox(const QRectF& box, Fault& fault) const;
    // No more than addStrayOfBox() measures before it is made no less than
    // 0, and measured far more cheaply.
    double leastStrayOfBox(const QRectF& box) const;
    // How much nearer another leg than its own a text's middle lies, where
    // the frame asks it of the middle and it strays: what is added to a
    // place's straying for it.
    std::optional<double> strayOfMiddle(const QRectF& box, int h) const;
    // How much nearer its own legs than any other a text has its middle to
    // read as theirs: two units of the drawing (a place is rounded to one),
    // and on a screen a third of its height, where a few pixels are little
    // beside the value (below the foot of a slope, a value nearer by two
    // pixels stands as near the next leg and reads as either leg's).
    double plainlyNearer(int h) const
    {
        return m_frame.m_leaveOutUnplaced ? std::max(2.0, std::abs(h) / 3.0) : 2.0;
    }
    // Whether a text's middle lies plainly nearer its own legs than any
    // other.
    bool middlePlainlyNearer(QPointF middle, int h) const
    {
        return nearest(m_otherLegs, middle) - nearest(m_ownLegs, middle) > plainlyNearer(h);
    }
    // What a place `h` high across the stretch from `start` to `end` fails
    // of: all of overlapsAt() but that stretch, which gives way to it.
    Fault acrossFault(const QRectF& box, int h, QPointF start, QPointF end) const;
    // What a place fails of, weighed only as far as it takes to know that
    // it is no clear place and, where the best is kept, no better than the
    // best: most places a crowded shape tries fail on the first count.
    std::optional<Fault> faultOf(const QRectF& box, int h, bool keepsBest) const;
    // The same with the best kept, for a place farther off: what it weighs
    // apart from the texts placed so far read from `weight` where a search
    // before weighed it, and kept there (its straying, where not weighed in
    // full, as no more than it strays).
    std::optional<Fault> farFaultOf(const QRectF& box, int h, FarWeight& weight) const;
    // The rest of tryPlace(): what a place `h` high at `at`, with the box
    // `box`, fails of (none where it is no clear place and, where the best
    // is kept, no better than the best) kept as the best or the place
    // taken.
    bool keptOrTaken(QPoint at, int h, const QRectF& box, bool keepsBest,
                     const std::optional<Fault>& fault);
    // The places farther off of one form, at the smallest height, tried
    // in turn until one is clear, as placedAtAny() would with none of them
    // noted: what each weighs apart from the texts placed so far is kept in
    // the frame for the next search of the same text.
    bool placedAtAnyFarOff(const std::vector<QPoint>& places, int h);
    // The weights kept of the places of the form tried, `count` of them.
    std::vector<FarWeight>& farWeightsOf(const Form& form, std::size_t count) const;

    // The places a text is tried at.

    // A straight stretch of one of the text's own legs, from `start` along
    // `u` for `length`; whether the bar ends at its start or its end (a
    // free end of the leg), and whether it is one of an arc's short chords.
    struct Stretch {
        QPointF start;
        QPointF end;
        QPointF u;
        double length;
        bool freeStart;
        bool freeEnd;
        bool chord;
        // Half the extent of `box` across the stretch.
        double halfAcross(const QRectF& box) const
        {
            return (box.width() * std::abs(u.y()) + box.height() * std::abs(u.x())) / 2;
        }
        // How far `box` reaches along the stretch from its start: the least
        // and the most of its corners' reaches, each the reach of its
        // left or right edge plus that of its top or bottom.
        std::pair<double, double> spanAlong(const QRectF& box) const
        {
            const double left = (box.left() - start.x()) * u.x();
            const double right = (box.right() - start.x()) * u.x();
            const double top = (box.top() - start.y()) * u.y();
            const double bottom = (box.bottom() - start.y()) * u.y();
            return {(left < right ? left : right) + (top < bottom ? top : bottom),
                    (left < right ? right : left) + (top < bottom ? bottom : top)};
        }
    };
    // The stretches of the own legs, in order, each of some length: measured
    // once, as every place tried is weighed against them.
    static std::vector<Stretch> stretchesOf(const LegGroup& legs)
    {
        std::vector<Stretch> out;
        for (const Leg* leg : legs.legs) {
            const StrokePoints& p = leg->points;
            for (std::size_t i = 1; i < p.size(); ++i) {
                const QPointF d = p[i] - p[i - 1];
                const double length = std::hypot(d.x(), d.y());
                if (length <= 0)
                    continue;
                out.push_back({p[i - 1], p[i], d / length, length, i == 1 && leg->freeStart,
                               i + 1 == p.size() && leg->freeEnd, p.size() > 2});
            }
        }
        return out;
    }
    // Calls `visit` with every stretch of the own legs, in order, until it
    // answers false.
    template <typename Visit> void forEachOwnStretch(const Visit& visit) const
    {
        for (const Stretch& stretch : m_ownStretches) {
            if (!visit(stretch))
                return;
        }
    }
    static void sortNearestFirst(std::vector<QPointF>& moves);
    // The places the moves from the text's own place, at height `h`, along
    // and across its own direction take it to within the frame, nearest
    // move first, each place once.
    const std::vector<QPoint>& alongAndAcross(int h) const;
    // The places within the frame that moves from the text's own place, at
    // height `h`, take it to beside one of its own legs, on either side and
    // at points along it, nearest move first, each place once.
    const std::vector<QPoint>& besideOwnLegs(int h) const;
    // The same pushed into the frame: from `moves`, nearest first.
    std::vector<QPoint> placesOf(const std::vector<QPointF>& moves, const Form& form) const;
    // The moves along and across a text's direction its places are looked
    // for at, nearest first: up to `alongSteps` steps of `alongStep` either
    // way along it, each with up to `acrossSteps` of `acrossStep` across it;
    // and each move's steps.
    struct MoveGrid {
        std::vector<QPointF> moves;
        std::vector<std::pair<int, int>> steps;
        int alongSteps = 0;
        int acrossSteps = 0;
        double alongStep = 1;
        double acrossStep = 1;
    };
    // The grid of a text in the form: made once a thread for every frame of
    // the frame's size (a sheet's cells are of a few sizes).
    const MoveGrid& gridOf(const Form& form) const;
    // The same as placesOf() from the moves of a grid.
    std::vector<QPoint> placesOf(const MoveGrid& grid, const Form& form) const;
    // The most pixels the places of one grid are told apart by a bit each.
    static constexpr std::int64_t kMostPlaceBits = std::int64_t(1) << 24;
    // What the places a text in the form is tried at depend on, besides the
    // frame and the outline.
    PlacesKey placesKey(const Form& form) const;

    ShapeTextFrame& m_frame;
    // Whether a place is passed over once a bound shows it no better than
    // the best so far, before it is weighed in full (see
    // ShapeTextFullWeighing).
    const bool m_shortcuts;
    // The text's directions: along it, and towards the bottom of its
    // characters.
    const QPointF m_along;
    const QPointF m_down;
    QPoint m_anchor;
    const std::function<int(int)>& m_width;
    const TwoLines& m_twoLines;
    // The form tried: on one line or on two.
    int m_lines = 1;
    // The forms measured so far; a deque keeps those handed out in place.
    mutable std::deque<Form> m_forms;
    int m_height;
    unsigned int m_align;
    QString m_owner;
    std::vector<int> m_heights;
    LegGroup m_ownLegs;
    LegGroup m_otherLegs;
    std::vector<Stretch> m_ownStretches;
    // The span of each of the outline's lines: a place is tested against
    // every stretch of every line, and most lines lie wholly to one side of
    // it. Empty without the shortcuts.
    std::vector<Span> m_lineSpans;
    Placed m_best;
    QRectF m_bestBox;
    std::optional<Fault> m_bestFault;
    // A device pixel in the frame's units.
    double m_pixel = 1;
    // The least room a text keeps from the frame's left and right edges.
    double m_edgeGap = 0;
    // On a screen, a value measuring only sloped legs: it stands with its
    // middle plainly nearer its own slope and clear of the other texts in
    // line with it, or it is left out (a rise set beside another leg's
    // value reads as a part of it: "50 55", "240 55").
    bool m_bySlope = false;
    // Whether its middle is to lie nearer its own legs than any other.
    bool m_middleNearest = false;
};
