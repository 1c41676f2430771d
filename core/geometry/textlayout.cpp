#include "core/geometry/textsearch.h"

#include "platform/dc.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

// The frame shape texts are laid out in: its lifetime and settings, the
// placing of one text (the search in textsearch.cpp), and the layout of a
// shape's texts as a whole: rehearsed, described for a layout kept, and
// drawn.

using textbox::insideBounds;
using textbox::textBounds;

namespace {

thread_local ShapeTextFrame* t_frame = nullptr;

// Values written one after another as their bytes, for a description that
// is only compared: a string and a line with their lengths first, so that
// no two sequences of them write the same bytes.
template <typename T>
    requires std::is_arithmetic_v<T>
void appendBytes(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

void appendBytes(QByteArray& out, const QString& text)
{
    appendBytes(out, text.size());
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

void appendBytes(QByteArray& out, const StrokePoints& line)
{
    appendBytes(out, line.size());
    for (const QPointF& p : line) {
        appendBytes(out, p.x());
        appendBytes(out, p.y());
    }
}

template <typename First, typename... Rest>
    requires(sizeof...(Rest) > 0)
void appendBytes(QByteArray& out, const First& first, const Rest&... rest)
{
    appendBytes(out, first);
    (appendBytes(out, rest), ...);
}

} // namespace

// The frame

ShapeTextFrame::ShapeTextFrame(int minimumHeight, const platform::Rect& bounds, int smallestHeight,
                               int lastResortHeight)
    : m_minimum(std::max(minimumHeight, 0)),
      m_smallest(smallestHeight < 0 ? m_minimum : std::min(smallestHeight, m_minimum)),
      m_lastResort(lastResortHeight < 0 ? m_smallest : std::min(lastResortHeight, m_smallest)),
      m_bounds(bounds), m_outer(t_frame), m_highest(std::numeric_limits<int>::max())
{
    m_bounds.NormalizeRect();
    t_frame = this;
}

ShapeTextFrame::~ShapeTextFrame()
{
    t_frame = m_outer;
}

ShapeTextFrame::OutlineScope::OutlineScope(Outline outline)
    : m_frame(t_frame), m_outline(std::move(outline))
{
    if (!m_frame)
        return;
    m_outer = m_frame->m_outline;
    m_frame->m_outline = &m_outline;
    m_frame->m_legPlaces.clear();
    m_frame->m_farWeights.clear();
}

ShapeTextFrame::OutlineScope::~OutlineScope()
{
    if (!m_frame)
        return;
    m_frame->m_outline = m_outer;
    m_frame->m_legPlaces.clear();
    m_frame->m_farWeights.clear();
}

const ShapeTextFrame* ShapeTextFrame::current()
{
    return t_frame;
}

int ShapeTextFrame::heightFor(int height)
{
    if (!t_frame || std::abs(height) >= t_frame->m_minimum)
        return height;
    return height < 0 ? -t_frame->m_minimum : t_frame->m_minimum;
}

QPoint ShapeTextFrame::keptInside(const platform::Dc& dc, QPoint anchor, int width, int height,
                                  unsigned int align, int angle)
{
    if (!t_frame)
        return anchor;
    return insideBounds(t_frame->m_bounds, anchor,
                        textBounds(dc, anchor, width, height, align, angle));
}

ShapeTextFrame::Placed ShapeTextFrame::place(const platform::Dc& dc, QPoint anchor,
                                             const std::function<int(int)>& width, int height,
                                             unsigned int align, int angle, const QString& owner,
                                             const TwoLines& twoLines)
{
    if (!t_frame)
        return {anchor, height, std::nullopt, std::nullopt};
    if (t_frame->m_description) {
        // What the search reads of the text, the context and the frame.
        QByteArray& out = *t_frame->m_description;
        const QPoint from = t_frame->m_describedFrom;
        appendBytes(out, dc.scaleX(), dc.scaleY(), dc.IsPrinting(), anchor.x() - from.x(),
                    anchor.y() - from.y(), height, align, angle, t_frame->m_highest);
        appendBytes(out, owner);
        const int sign = height < 0 ? -1 : 1;
        for (const int h : {std::abs(height), std::min(std::abs(height), t_frame->m_minimum),
                            t_frame->m_smallest, t_frame->m_lastResort}) {
            appendBytes(out, width(sign * h), twoLines.first ? twoLines.first(sign * h) : -1,
                        twoLines.second ? twoLines.second(sign * h) : -1);
        }
        return {anchor, height, std::nullopt, std::nullopt};
    }
    return Search(*t_frame, dc, anchor, width, height, align, angle, owner, twoLines).run();
}

void ShapeTextFrame::allowLastResort(bool allowed)
{
    if (t_frame)
        t_frame->m_lastResortAllowed = allowed;
}

void ShapeTextFrame::allowFarPlaces(bool allowed)
{
    if (t_frame)
        t_frame->m_farPlacesAllowed = allowed;
}

void ShapeTextFrame::keepToLegs(LegRule rule)
{
    if (t_frame)
        t_frame->m_legRule = rule;
}

int ShapeTextFrame::smallest() const
{
    return m_lastResortAllowed ? m_lastResort : m_smallest;
}

bool ShapeTextFrame::lastResortAllowed()
{
    return t_frame && t_frame->m_lastResortAllowed;
}

bool ShapeTextFrame::rehearsing()
{
    return t_frame && t_frame->m_rehearsing;
}
// The layout of a shape's texts

QByteArray ShapeTextFrame::describe(const std::function<void()>& drawTexts)
{
    ShapeTextFrame* frame = t_frame;
    if (!frame)
        return {};
    // Every place from the frame's corner: the search weighs places against
    // one another and against the frame's edges, never where on the device
    // they lie.
    const QPoint from(frame->m_bounds.left, frame->m_bounds.top);
    const QPointF fromF(from);
    const auto moved = [&fromF](const StrokePoints& line) {
        StrokePoints out = line;
        for (QPointF& p : out)
            p -= fromF;
        return out;
    };
    QByteArray out;
    appendBytes(out, frame->m_bounds.right - from.x(), frame->m_bounds.bottom - from.y(),
                frame->m_minimum, frame->m_smallest, frame->m_lastResort,
                frame->m_lastResortAllowed, frame->m_farPlacesAllowed, int(frame->m_legRule),
                frame->m_leaveOutUnplaced);
    appendBytes(out, frame->m_taken.size());
    for (const QRectF& box : frame->m_taken)
        appendBytes(out, box.x() - fromF.x(), box.y() - fromF.y(), box.width(), box.height());
    appendBytes(out, frame->m_outline != nullptr);
    if (frame->m_outline) {
        appendBytes(out, frame->m_outline->lines.size(), frame->m_outline->legs.size());
        for (const StrokePoints& line : frame->m_outline->lines)
            appendBytes(out, moved(line));
        for (const Leg& leg : frame->m_outline->legs) {
            appendBytes(out, moved(leg.points), leg.freeStart, leg.freeEnd, leg.names.size());
            for (const QString& name : leg.names)
                appendBytes(out, name);
        }
    }
    frame->m_describedFrom = from;
    frame->m_description = &out;
    frame->m_rehearsing = true;
    drawTexts();
    frame->m_rehearsing = false;
    frame->m_description = nullptr;
    return out;
}

bool ShapeTextFrame::Crowding::operator<(const Crowding& other) const
{
    return std::tuple(overlapping, crossed, unplaced.size(), clear() ? besideOther : 0)
           < std::tuple(other.overlapping, other.crossed, other.unplaced.size(),
                        other.clear() ? other.besideOther : 0);
}

ShapeTextFrame::Crowding ShapeTextFrame::rehearse(const std::function<void()>& drawTexts)
{
    ShapeTextFrame* frame = t_frame;
    if (!frame)
        return {};
    frame->forgetAcrossFirst();
    const std::vector<QRectF> before = frame->m_taken;
    const auto laidOut = [&](int cap) {
        frame->startLayout(before);
        frame->m_highest = cap;
        frame->m_asked = 0;
        frame->m_crowding = {};
        frame->m_wantsAcross.clear();
        frame->m_rehearsing = true;
        drawTexts();
        frame->m_rehearsing = false;
    };
    // Each value with its middle nearest its own legs; where that leaves
    // one with no clear place (and the rule allows), each with its box by
    // its own legs.
    std::vector<bool> rules;
    if (frame->m_legRule != LegRule::BoxNearest)
        rules.push_back(true);
    if (frame->m_legRule != LegRule::MiddleNearest)
        rules.push_back(false);
    for (const bool middleNearest : rules) {
        frame->m_middleNearest = middleNearest;
        std::optional<int> last;
        for (const int cap : {std::numeric_limits<int>::max(), frame->m_minimum, frame->smallest()}) {
            // No text asked for more than the cap: the rehearsal would repeat.
            if (last && (cap >= *last || cap >= frame->m_asked))
                continue;
            last = cap;
            laidOut(cap);
            if (frame->m_crowding.clear())
                break;
        }
        // Values whose clear place reads as another leg's stand across a
        // short leg of their own instead, where every text is still clear.
        if (frame->m_crowding.clear() && !frame->m_wantsAcross.empty()) {
            const int cap = frame->m_highest;
            frame->m_acrossFirst = frame->m_wantsAcross;
            laidOut(cap);
            if (!frame->m_crowding.clear()) {
                frame->m_acrossFirst.clear();
                laidOut(cap);
                frame->m_crowding.acrossMissed = int(frame->m_wantsAcross.size());
            }
        }
        if (frame->m_crowding.clear())
            break;
    }
    // The texts drawn next are laid out as rehearsed.
    frame->startLayout(before);
    return std::exchange(frame->m_crowding, {});
}

void ShapeTextFrame::startLayout(const std::vector<QRectF>& placed)
{
    m_taken = placed;
    m_slopeValues.clear();
    for (const auto& [owner, across] : m_acrossFirst)
        m_taken.push_back(QRectF(*across.acrossLeg));
    m_acrossTaken.clear();
}

void ShapeTextFrame::forgetAcrossFirst()
{
    for (const auto& [owner, across] : m_acrossFirst) {
        const auto kept = std::find(m_taken.begin(), m_taken.end(), QRectF(*across.acrossLeg));
        if (!m_acrossTaken.contains(owner) && kept != m_taken.end())
            m_taken.erase(kept);
    }
    m_acrossFirst.clear();
    m_acrossTaken.clear();
}

void ShapeTextFrame::layOut(const std::function<void()>& drawTexts)
{
    rehearse(drawTexts);
    drawTexts();
}
