#include "core/geometry/textsearch.h"

#include "core/geometry/textfullweighing.h"
#include "platform/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using textbox::textAxes;

ShapeTextFrame::Search::Search(ShapeTextFrame& frame, const platform::Dc& dc, QPoint anchor,
                               const std::function<int(int)>& width, int height,
                               unsigned int align, int angle, const QString& owner,
                               const TwoLines& twoLines)
    : m_frame(frame), m_shortcuts(!ShapeTextFullWeighing::active()),
      m_along(textAxes(dc, angle).along), m_down(textAxes(dc, angle).down),
      m_anchor(anchor), m_width(width),
      m_twoLines(twoLines), m_height(height), m_align(align), m_owner(owner)
{
    frame.m_asked = std::max(frame.m_asked, std::abs(height));
    const int full = std::max(std::min(std::abs(height), frame.m_highest), 1);
    const int smallest = std::clamp(frame.smallest(), 1, std::max(full, 1));
    m_heights = heightsToTry(full, smallest);
    if (frame.m_outline && !owner.isEmpty()) {
        for (const Leg& leg : frame.m_outline->legs)
            (leg.names.contains(owner) ? m_ownLegs : m_otherLegs).add(leg);
    }
    m_ownStretches = stretchesOf(m_ownLegs);
    if (frame.m_outline && m_shortcuts)
        m_lineSpans = lineSpansOf(frame.m_outline->lines);
    // A border is at least a pixel wide, and a text's place is rounded
    // to whole pixels.
    const double pixel = std::max(1 / std::abs(dc.scaleX()), 1 / std::abs(dc.scaleY()));
    m_pixel = std::isfinite(pixel) ? pixel : 0.0;
    m_edgeGap = std::max(1.0, 2 * m_pixel);
    m_bySlope = frame.m_leaveOutUnplaced && !m_otherLegs.empty() && ownLegsSloped();
    m_middleNearest = (frame.m_middleNearest && middleCanBeNearest()) || m_bySlope;
    m_best = placedAt(insideFrame(anchor, formAt(full)), full);
}

std::vector<int> ShapeTextFrame::Search::heightsToTry(int full, int smallest)
{
    std::vector<int> heights{full};
    for (int step = 1; step <= 3; ++step) {
        const int h = full - (full - smallest) * step / 3;
        if (h != heights.back())
            heights.push_back(h);
    }
    return heights;
}

ShapeTextFrame::Placed ShapeTextFrame::Search::run()
{
    if (placed())
        return m_best;
    if (m_frame.m_leaveOutUnplaced) {
        // Not drawn: it takes no room from the texts placed after it, and
        // the rehearsal counts it as without a place.
        m_frame.m_crowding.unplaced << m_owner;
        if (!m_frame.m_rehearsing)
            ++m_frame.m_leftOut;
        Placed out = m_best;
        out.leftOut = true;
        return out;
    }
    // Left where it fails least: the texts placed after it keep clear of
    // it, and the rehearsal counts it.
    m_frame.m_taken.push_back(m_bestBox);
    m_frame.m_crowding.unplaced << m_owner;
    m_frame.m_crowding.overlapping += m_bestFault->covered > 0 ? 1 : 0;
    m_frame.m_crowding.crossed += m_bestFault->crossed > 0 ? 1 : 0;
    return m_best;
}

bool ShapeTextFrame::Search::placed()
{
    const auto across = m_frame.m_acrossFirst.find(m_owner);
    if (across != m_frame.m_acrossFirst.end() && !m_frame.m_acrossTaken.contains(m_owner)) {
        // Its place was kept for it among the texts placed: it takes it,
        // unless a text placed before the layout began lies there.
        const Placed kept = across->second;
        std::vector<QRectF>& taken = m_frame.m_taken;
        const QRectF box(*kept.acrossLeg);
        const auto reserved = std::find(taken.begin(), taken.end(), box);
        if (reserved != taken.end())
            taken.erase(reserved);
        m_frame.m_acrossTaken << m_owner;
        if (std::none_of(taken.begin(), taken.end(),
                         [&](const QRectF& other) { return other.intersects(box); })) {
            taken.push_back(box);
            m_best = kept;
            return true;
        }
    }
    // On one line, then (a text that may be, already at the smallest
    // height it may take) on two: where it is asked for, smaller and
    // smaller; then a dimension beside its own legs, any other text
    // along and across its own direction.
    const bool atSmallest = m_heights.size() == 1;
    const int forms = atSmallest && m_twoLines.first && m_twoLines.second ? 2 : 1;
    for (m_lines = 1; m_lines <= forms; ++m_lines) {
        if (placedNearby())
            return true;
    }
    return placedFarOff(forms);
}

bool ShapeTextFrame::Search::placedNearby()
{
    for (const int h : m_heights) {
        if (tryAt(m_anchor, h))
            return true;
    }
    for (const int h : m_heights) {
        if (placedAtAny(m_ownLegs.empty() ? alongAndAcross(h) : besideOwnLegs(h), h))
            return true;
    }
    return false;
}

bool ShapeTextFrame::Search::placedFarOff(int forms)
{
    // A dimension with no clear place beside its legs: farther off, at
    // the smallest height, where it is still nearer its own legs than
    // any other (or, kept as the best of a crowded layout, at least over
    // no other text and crossed by no line).
    // These are the last places tried in each form, each once (the moves'
    // places are told apart): those tried before beside the legs are
    // passed over, and none need be noted.
    for (m_lines = 1; m_lines <= forms && !m_ownLegs.empty() && m_frame.m_farPlacesAllowed;
         ++m_lines) {
        const int h = m_heights.back();
        if (m_shortcuts ? placedAtAnyFarOff(alongAndAcross(h), h)
                        : placedAtAny(alongAndAcross(h), h, true))
            return true;
    }
    return false;
}

bool ShapeTextFrame::Search::placedAtAnyFarOff(const std::vector<QPoint>& places, int h)
{
    Form& form = formAt(h);
    std::vector<FarWeight>& weights = farWeightsOf(form, places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QPoint at = places[i];
        if (form.tried.contains(placeKey(at)))
            continue;
        const QRectF box = boxAt(at, form);
        if (keptOrTaken(at, h, box, true, farFaultOf(box, h, weights[i])))
            return true;
    }
    return false;
}

std::vector<ShapeTextFrame::FarWeight>&
ShapeTextFrame::Search::farWeightsOf(const Form& form, std::size_t count) const
{
    const FarKey key(placesKey(form), m_owner, m_middleNearest, m_bySlope,
                     m_frame.m_leaveOutUnplaced, m_pixel);
    std::vector<FarWeight>& weights = m_frame.m_farWeights[key];
    if (weights.size() != count)
        weights.assign(count, FarWeight{});
    return weights;
}

bool ShapeTextFrame::Search::placedAtAny(const std::vector<QPoint>& places, int h, bool noted)
{
    for (const QPoint& at : places) {
        if (tryPlace(at, h, noted))
            return true;
    }
    return false;
}

bool ShapeTextFrame::Search::tryAt(QPointF tried, int h)
{
    return tryPlace(insideFrame(tried, formAt(h)), h);
}

bool ShapeTextFrame::Search::tryPlace(QPoint at, int h, bool noted)
{
    Form& form = formAt(h);
    const std::uint64_t key = placeKey(at);
    if (noted ? !form.tried.insert(key) : form.tried.contains(key))
        return false;
    const QRectF box = boxAt(at, form);
    const bool keepsBest = h == m_heights.back();
    return keptOrTaken(at, h, box, keepsBest, faultOf(box, h, keepsBest));
}

bool ShapeTextFrame::Search::keptOrTaken(QPoint at, int h, const QRectF& box, bool keepsBest,
                                         const std::optional<Fault>& fault)
{
    if (!fault)
        return false;
    if (keepsBest && (!m_bestFault || *fault < *m_bestFault)) {
        m_best = placedAt(at, h);
        m_bestBox = box;
        m_bestFault = fault;
    }
    if (!fault->clear())
        return false;
    // On a screen, where an unplaced text is left out, a value whose middle
    // lies nearer another leg than its own would be read as that leg's.
    if (m_frame.m_leaveOutUnplaced && !m_ownLegs.empty() && !m_otherLegs.empty()
        && nearest(m_otherLegs, box.center()) < nearest(m_ownLegs, box.center()))
        return false;
    if (!m_middleNearest && !m_ownLegs.empty() && !m_otherLegs.empty()
        && !middlePlainlyNearer(box.center(), h)) {
        ++m_frame.m_crowding.besideOther;
        if (const std::optional<Placed> across = acrossOwnLeg(h))
            m_frame.m_wantsAcross.emplace(m_owner, *across);
    }
    m_frame.m_taken.push_back(box);
    if (m_bySlope)
        m_frame.m_slopeValues.push_back(box);
    m_best = placedAt(at, h);
    return true;
}

std::optional<ShapeTextFrame::Placed> ShapeTextFrame::Search::acrossOwnLeg(int h) const
{
    for (const int height : m_heights) {
        if (height > h)
            continue;
        const Form& form = formAt(height);
        std::optional<Placed> across;
        forEachOwnStretch([&](const Stretch& s) {
            // Only a stretch the value is wider than (beside a longer one it
            // finds a place of its own), and one the bar turns at at both
            // ends: the legs it joins still show where it rises when the
            // value hides most of it; at a bar's end nothing would.
            if (s.chord || s.halfAcross(form.box) < s.length || s.freeStart || s.freeEnd)
                return true;
            const QPointF middle = s.start + (s.end - s.start) * 0.5;
            const QPoint at = insideFrame(middle - form.box.center(), form);
            const QRectF box = boxAt(at, form);
            // The stretch still shows beyond the value at both ends: a
            // value as high as the stretch is long would hide it.
            const auto [low, high] = s.spanAlong(box);
            const double gap = gapAt(height);
            Fault fault = acrossFault(box, height, s.start, s.end);
            // The texts placed so far may make way for it.
            fault.covered = 0;
            if (low < gap || high > s.length - gap || !fault.clear()
                || !middlePlainlyNearer(box.center(), height))
                return true;
            across = placedAt(at, height);
            across->acrossLeg = box.toAlignedRect();
            return false;
        });
        if (across)
            return across;
    }
    return std::nullopt;
}
