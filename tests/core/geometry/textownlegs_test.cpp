// A dimension's value lies no nearer another leg than one of its own: where
// its middle cannot say whose value it is (the frame keeps to the box, or
// its own leg is too short for its middle to lie nearer it), its box does.

#include "core/geometry/text.h"
#include "platform/recordingdc.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using platform::RecordingDc;
using platform::Rect;
using namespace platform::gdi;

// A Z, y down: the top leg L1 from (100, 40) to (300, 40), the riser H
// down from its start, the bottom leg L2 on to the left from the riser's
// foot.
struct Z {
    explicit Z(int riser)
        : foot(100, 40 + riser), bottomStart(0, 40 + riser)
    {
    }
    QPointF topStart{100, 40};
    QPointF topEnd{300, 40};
    QPointF foot;
    QPointF bottomStart;

    ShapeTextFrame::Outline outline() const
    {
        ShapeTextFrame::Outline o;
        const auto leg = [&o](QPointF from, QPointF to, const char* name, bool freeStart,
                              bool freeEnd) {
            o.lines.push_back({from, to});
            o.legs.push_back({o.lines.back(), {QString::fromLatin1(name)}, freeStart, freeEnd});
        };
        leg(bottomStart, foot, "L2", true, false);
        leg(foot, topStart, "H", false, false);
        leg(topStart, topEnd, "L1", false, true);
        return o;
    }
};

// The rise's value, 40 wide and 20 high, asked at `at` (the left end of
// its baseline) and laid out in the current frame as a sheet lays out its
// texts: where it is drawn.
std::optional<ShapeTextFrame::Placed> placeRiseValue(RecordingDc& dc, QPoint at)
{
    std::optional<ShapeTextFrame::Placed> placed;
    ShapeTextFrame::layOut([&] {
        const ShapeTextFrame::Placed p = ShapeTextFrame::place(
            dc, at, [](int h) { return 2 * h; }, 20, TA_LEFT | TA_BASELINE, 0, QStringLiteral("H"));
        if (!ShapeTextFrame::rehearsing())
            placed = p;
    });
    return placed;
}

// How far a box lies from a leg that runs along an axis.
double boxToLeg(const QRectF& box, QPointF a, QPointF b)
{
    const QRectF leg = QRectF(a, b).normalized();
    const double dx = std::max({0.0, leg.left() - box.right(), box.left() - leg.right()});
    const double dy = std::max({0.0, leg.top() - box.bottom(), box.top() - leg.bottom()});
    return std::hypot(dx, dy);
}

struct BoxCase {
    const char* name;
    int riser;
    std::optional<ShapeTextFrame::LegRule> rule; // none: the frame's own
    QPoint at;                                   // left end of its baseline
    bool stays;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class ValueBoxByItsOwnLeg : public ::testing::TestWithParam<BoxCase> {};

// The rise's value, 40 wide and 20 high (from 16 above its baseline to 4
// below), set right of the riser: it stays where its box lies as near the
// riser as any other leg, and moves where its box lies nearer another,
// to a place whose box lies as near the riser as any other leg.
TEST_P(ValueBoxByItsOwnLeg, StaysOnlyWhereItsBoxIsNoNearerAnotherLeg)
{
    const BoxCase& c = GetParam();
    RecordingDc dc;
    const ShapeTextFrame frame(20, Rect(0, 0, 400, 200));
    if (c.rule)
        ShapeTextFrame::keepToLegs(*c.rule);
    const Z z(c.riser);
    const ShapeTextFrame::OutlineScope scope(z.outline());
    const std::optional<ShapeTextFrame::Placed> placed = placeRiseValue(dc, c.at);
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->height, 20);
    if (c.stays)
        EXPECT_EQ(placed->anchor, c.at);
    else
        EXPECT_NE(placed->anchor, c.at);
    const QRectF box(placed->anchor.x(), placed->anchor.y() - 16, 40, 20);
    const double own = boxToLeg(box, z.foot, z.topStart);
    EXPECT_LE(own, boxToLeg(box, z.topStart, z.topEnd))
        << "nearer the top leg, placed at " << placed->anchor.x() << "," << placed->anchor.y();
    EXPECT_LE(own, boxToLeg(box, z.bottomStart, z.foot))
        << "nearer the bottom leg, placed at " << placed->anchor.x() << "," << placed->anchor.y();
}

INSTANTIATE_TEST_SUITE_P(
    Places, ValueBoxByItsOwnLeg,
    ::testing::Values(
        // A riser of 100 whose frame keeps to the box alone. Its box from
        // (106, 46) to (146, 66): 6 from the riser and 6 under the top leg.
        BoxCase{"BoxAsNearTheRiserAsTheTopLeg", 100, ShapeTextFrame::LegRule::BoxNearest,
                QPoint(106, 62), true},
        // From (106, 80): beside the riser only.
        BoxCase{"BoxBesideTheRiserOnly", 100, ShapeTextFrame::LegRule::BoxNearest,
                QPoint(106, 96), true},
        // From (116, 46): 16 from the riser, 6 under the top leg.
        BoxCase{"BoxNearerTheTopLeg", 100, ShapeTextFrame::LegRule::BoxNearest, QPoint(116, 62),
                false},
        // From (50, 114) to (90, 134): 10 left of the riser, 6 over the
        // bottom leg.
        BoxCase{"BoxNearerTheBottomLeg", 100, ShapeTextFrame::LegRule::BoxNearest,
                QPoint(50, 130), false},
        // A riser of 20, no longer than half the value: no middle beside
        // it lies nearer it than the other legs, so the frame's own rule
        // weighs the box, as near the riser as the top leg here.
        BoxCase{"BesideAShortRiserAsNearAsTheTopLeg", 20, std::nullopt, QPoint(106, 62), true},
        // 16 from the riser and 6 under the top leg.
        BoxCase{"BesideAShortRiserNearerTheTopLeg", 20, std::nullopt, QPoint(116, 62), false}),
    [](const auto& info) { return std::string(info.param.name); });

// On a screen, where a value with no clear place is left out, a value
// standing by its box only keeps its middle no plainly nearer another leg:
// the rise's value whose box lies 6 from the riser and 6 under the top leg
// stays on paper (above), but its middle, 16 under the top leg and 26 from
// the riser, reads as the top leg's there, and it moves. One whose middle
// lies beside the riser stays.
struct ScreenBoxCase {
    const char* name;
    QPoint at; // left end of its baseline
    bool stays;
};

void PrintTo(const ScreenBoxCase& c, std::ostream* os) { *os << c.name; }

class ValueBoxByItsOwnLegOnAScreen : public ::testing::TestWithParam<ScreenBoxCase> {};

TEST_P(ValueBoxByItsOwnLegOnAScreen, KeepsItsMiddleNoPlainlyNearerAnotherLeg)
{
    const ScreenBoxCase& c = GetParam();
    RecordingDc dc;
    ShapeTextFrame frame(20, Rect(0, 0, 400, 200));
    frame.leaveOutUnplaced(true);
    ShapeTextFrame::keepToLegs(ShapeTextFrame::LegRule::BoxNearest);
    const Z z(100);
    const ShapeTextFrame::OutlineScope scope(z.outline());
    const std::optional<ShapeTextFrame::Placed> placed = placeRiseValue(dc, c.at);
    ASSERT_TRUE(placed);
    ASSERT_FALSE(placed->leftOut);
    if (c.stays) {
        EXPECT_EQ(placed->anchor, c.at);
        return;
    }
    EXPECT_NE(placed->anchor, c.at);
    // Its middle at least as near the riser as the top leg.
    const QRectF middle(QPointF(placed->anchor.x() + 20, placed->anchor.y() - 6), QSizeF(0, 0));
    EXPECT_LE(boxToLeg(middle, z.foot, z.topStart), boxToLeg(middle, z.topStart, z.topEnd))
        << "placed at " << placed->anchor.x() << "," << placed->anchor.y();
}

INSTANTIATE_TEST_SUITE_P(
    Places, ValueBoxByItsOwnLegOnAScreen,
    ::testing::Values(ScreenBoxCase{"MiddleUnderTheTopLeg", QPoint(106, 62), false},
                      ScreenBoxCase{"MiddleBesideTheRiser", QPoint(106, 96), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
