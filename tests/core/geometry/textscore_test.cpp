// How the places a value may take are weighed against its own legs and
// the others: beside a corner, beside a short riser, across it.

#include "core/geometry/textsearch.h"
#include "platform/recordingdc.h"
#include "tests/core/geometry/text_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

using namespace platform;

namespace {

// A Z's riser value near the corner where the riser meets the top leg: a
// value whose box lies as near the top leg as the riser, but whose middle
// lies under the top leg, reads as the top leg's and moves beside the
// riser; one whose middle lies beside the riser stays.
struct CornerCase {
    const char* name;
    unsigned int align;
    QPoint at;
    bool stays;
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class ValueAtACorner : public ::testing::TestWithParam<CornerCase> {};

double toSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    const QPointF q = p - (a + d * t);
    return std::hypot(q.x(), q.y());
}

// Whether a value placed at `anchor` has its middle nearer the riser from
// `bottomEnd` to `topStart` than the top or the bottom leg.
::testing::AssertionResult middleNearerTheRiser(QPoint anchor, QPointF middle, QPointF bottomStart,
                                                QPointF bottomEnd, QPointF topStart, QPointF topEnd)
{
    const double own = toSegment(middle, bottomEnd, topStart);
    if (own < toSegment(middle, topStart, topEnd) && own < toSegment(middle, bottomStart, bottomEnd))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "placed at " << anchor.x() << "," << anchor.y();
}

// On a screen two values a pixel or two apart read as one number (a
// rise's "600" beside a bottom's "360" as "360600"): a value 30 high asked
// for 5 units right of one placed before it keeps at least a third of its
// height from it there; on paper the frame's own gap (an eighth of the
// height) will do, and it stays.
TEST(ValuesApart, OnAScreenByAThirdOfTheirHeight)
{
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen" : "paper");
        RecordingDc dc;
        ShapeTextFrame frame(20, Rect(0, 0, 1000, 1000));
        frame.leaveOutUnplaced(screen);
        const auto width = [](int h) { return 2 * h; };
        // 60 wide and 30 high: from 24 above its baseline to 6 below.
        const auto boxOf = [](const ShapeTextFrame::Placed& p) {
            return QRectF(p.anchor.x(), p.anchor.y() - 24, 60, 30);
        };
        const ShapeTextFrame::Placed first =
            ShapeTextFrame::place(dc, QPoint(400, 400), width, 30, TA_LEFT | TA_BASELINE, 0);
        ASSERT_EQ(first.anchor, QPoint(400, 400));
        const QPoint asked(465, 400);
        const ShapeTextFrame::Placed second =
            ShapeTextFrame::place(dc, asked, width, 30, TA_LEFT | TA_BASELINE, 0);
        ASSERT_EQ(second.height, 30);
        ASSERT_FALSE(second.leftOut);
        const QRectF a = boxOf(first);
        const QRectF b = boxOf(second);
        const double apart = std::max({b.left() - a.right(), a.left() - b.right(), b.top() - a.bottom(),
                                       a.top() - b.bottom()});
        if (screen)
            EXPECT_GE(apart, 10.0) << "placed at " << second.anchor.x() << "," << second.anchor.y();
        else
            EXPECT_EQ(second.anchor, asked);
    }
}

// A Z's outline, y down: the bottom leg L2 from `bottomStart` to the
// riser's foot, the riser H up to `topStart`, the top leg L1 on to
// `topEnd`. Without the bottom leg (an L) the bar ends at the riser's foot.
ShapeTextFrame::Outline zOutline(QPointF bottomStart, QPointF foot, QPointF topStart,
                                 QPointF topEnd, bool bottomLeg = true)
{
    ShapeTextFrame::Outline outline;
    if (bottomLeg) {
        outline.lines.push_back({bottomStart, foot});
        outline.legs.push_back({outline.lines.back(), {QStringLiteral("L2")}, true, false});
    }
    outline.lines.push_back({foot, topStart});
    outline.legs.push_back({outline.lines.back(), {QStringLiteral("H")}, !bottomLeg, false});
    outline.lines.push_back({topStart, topEnd});
    outline.legs.push_back({outline.lines.back(), {QStringLiteral("L1")}, false, true});
    return outline;
}

TEST_P(ValueAtACorner, StandsBesideItsOwnLeg)
{
    const CornerCase& c = GetParam();
    RecordingDc dc;
    const ShapeTextFrame frame(20, Rect(0, 0, 400, 200));
    // Bottom leg, riser H (100 high), top leg: y down.
    const QPointF bottomStart(0, 140), bottomEnd(100, 140), topStart(100, 40), topEnd(300, 40);
    const ShapeTextFrame::OutlineScope scope(zOutline(bottomStart, bottomEnd, topStart, topEnd));
    // 40 wide and 20 high: on its baseline, from 16 above it to 4 below.
    const ShapeTextFrame::Placed placed = ShapeTextFrame::place(
        dc, c.at, [](int h) { return 2 * h; }, 20, c.align | TA_BASELINE, 0, QStringLiteral("H"));
    ASSERT_EQ(placed.height, 20);
    if (c.stays)
        EXPECT_EQ(placed.anchor, c.at);
    else
        EXPECT_NE(placed.anchor, c.at);
    // Its middle: half its width from where its alignment ties it, 6 above
    // its baseline.
    const double along = c.align == TA_LEFT ? 20 : c.align == TA_RIGHT ? -20 : 0;
    const QPointF middle(placed.anchor.x() + along, placed.anchor.y() - 6);
    EXPECT_TRUE(middleNearerTheRiser(placed.anchor, middle, bottomStart, bottomEnd, topStart, topEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueAtACorner,
    ::testing::Values(
        // Its box from (106, 46) to (146, 66): 6 from the riser and 6 from
        // the top leg; its middle 16 under the top leg and 26 from the
        // riser.
        CornerCase{"EndingUnderTheTopLeg", TA_RIGHT, QPoint(146, 62), false},
        // Its middle 26 right of the riser, halfway up it.
        CornerCase{"StartingBesideTheRiser", TA_LEFT, QPoint(106, 96), true},
        // Its middle 18 under the top leg, 50 right of the riser's top.
        CornerCase{"CentredUnderTheTopLeg", TA_CENTER, QPoint(150, 64), false},
        // Its box from (106, 132) to (146, 152), 6 from the riser and from
        // the bottom leg's end; its middle (126, 142) off the outside of
        // the bottom corner, as near the one as the other.
        CornerCase{"OffTheOutsideOfTheBottomCorner", TA_LEFT, QPoint(106, 148), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A Z's riser value set right of the riser, its box 6 from the riser and 6
// under the top leg, its middle nearer the top leg. Beside a riser long
// enough its middle can lie nearer the riser, so it moves; beside one no
// longer than half the value's width it is weighed by its box alone, and
// the box by the riser stays.
struct ShortRiserCase {
    const char* name;
    int riser;
    bool stays;
};

void PrintTo(const ShortRiserCase& c, std::ostream* os) { *os << c.name; }

class ValueBesideAShortRiser : public ::testing::TestWithParam<ShortRiserCase> {};

TEST_P(ValueBesideAShortRiser, KeepsItsMiddleByItsOwnLegWhereItCan)
{
    const ShortRiserCase& c = GetParam();
    RecordingDc dc;
    const ShapeTextFrame frame(20, Rect(0, 0, 400, 200));
    // Top leg at y 40, the riser down from its start, the bottom leg left.
    const QPointF topStart(100, 40), topEnd(300, 40), bottomEnd(100, 40 + c.riser), bottomStart(0, 40 + c.riser);
    const ShapeTextFrame::OutlineScope scope(zOutline(bottomStart, bottomEnd, topStart, topEnd));
    // 40 wide and 20 high, its box from (106, 46) to (146, 66): its middle
    // (126, 56) 16 under the top leg and 26 right of the riser.
    const QPoint at(106, 62);
    const ShapeTextFrame::Placed placed = ShapeTextFrame::place(
        dc, at, [](int h) { return 2 * h; }, 20, TA_LEFT | TA_BASELINE, 0, QStringLiteral("H"));
    ASSERT_EQ(placed.height, 20);
    if (c.stays) {
        EXPECT_EQ(placed.anchor, at);
        return;
    }
    EXPECT_NE(placed.anchor, at);
    const QPointF middle(placed.anchor.x() + 20, placed.anchor.y() - 6);
    EXPECT_TRUE(middleNearerTheRiser(placed.anchor, middle, bottomStart, bottomEnd, topStart, topEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Risers, ValueBesideAShortRiser,
    ::testing::Values(
        // Half the value's width, 20, is less than the riser: halfway up
        // it, 26 right of it, the middle is 30 from either other leg.
        ShortRiserCase{"LongerThanHalfTheValue", 60, false},
        // Half the value's width is the riser's length: no place beside it
        // has the middle nearer it.
        ShortRiserCase{"AsLongAsHalfTheValue", 20, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A Z in a low row: top leg at y 40 from x 100 to 300, a riser of 20 down
// from its start, the bottom leg left from the riser's foot. The rise's
// value, four times as wide as it is high (48 × 12), is wider than the
// riser twice over: beside it, right under the top leg or left over the
// bottom leg, it reads as that leg's. Between two legs that turn away from
// it either way it stands across the riser instead, the riser broken
// behind it, its middle on the riser. Where the riser ends the bar (an L),
// the riser would vanish behind it: it stays beside it.
struct AcrossCase {
    const char* name;
    bool bottomLeg;
    bool across;
};

void PrintTo(const AcrossCase& c, std::ostream* os) { *os << c.name; }

class ValueAcrossAShortRiser : public ::testing::TestWithParam<AcrossCase> {};

TEST_P(ValueAcrossAShortRiser, StandsOnItWhereBothItsEndsTurn)
{
    const AcrossCase& c = GetParam();
    RecordingDc dc;
    const ShapeTextFrame frame(12, Rect(0, 0, 400, 80));
    const ShapeTextFrame::OutlineScope scope(
        zOutline(QPointF(0, 60), QPointF(100, 60), QPointF(100, 40), QPointF(300, 40), c.bottomLeg));
    std::map<QString, ShapeTextFrame::Placed> placed;
    const auto place = [&](const QString& name, QPoint at) {
        placed[name] = ShapeTextFrame::place(
            dc, at, [](int h) { return 4 * h; }, 12, TA_LEFT | TA_BASELINE, 0, name);
    };
    const auto drawTexts = [&] {
        place(QStringLiteral("L1"), QPoint(180, 36));
        place(QStringLiteral("H"), QPoint(104, 54));
        if (c.bottomLeg)
            place(QStringLiteral("L2"), QPoint(20, 72));
    };
    ASSERT_TRUE(ShapeTextFrame::rehearse(drawTexts).clear());
    drawTexts();
    const ShapeTextFrame::Placed& rise = placed[QStringLiteral("H")];
    ASSERT_EQ(rise.acrossLeg.has_value(), c.across);
    if (!c.across)
        return;
    // Its box is the one it is drawn in, its middle on the riser, and the
    // riser shows beyond it at both ends.
    const QRect box = *rise.acrossLeg;
    EXPECT_EQ(box.width(), 48);
    EXPECT_EQ(box.left(), rise.anchor.x());
    EXPECT_NEAR(box.center().x(), 100, 1);
    EXPECT_GT(box.top(), 40);
    EXPECT_LT(box.bottom(), 60);
    // The other values keep clear of it.
    for (const QString& name : {QStringLiteral("L1"), QStringLiteral("L2")}) {
        const QPoint a = placed[name].anchor;
        const QRect other(QPoint(a.x(), a.y() - 12), QSize(48, 12));
        EXPECT_FALSE(other.intersects(box)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Risers, ValueAcrossAShortRiser,
    ::testing::Values(AcrossCase{"BetweenTwoLegs", true, true},
                      AcrossCase{"AtTheBarsEnd", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A bent-up bar's rise by its right slope: the top leg L2 from (0, 40) to
// (100, 40), the slope H down to its foot at (140, 80), the leg L3 on to
// (300, 80), y down. Below the foot, left of it, the rise's value has its
// middle nearer the slope than L3 by under a unit: it reads "550 500" with
// L3's value and moves; beside the slope's middle it stays. Farther left
// its middle is nearer the slope by 4.4: plainly on paper, but on a screen,
// where that is a few pixels beside a value 20 high, it still stands by
// the foot as near L3 and moves to where its middle lies nearer the slope
// by a third of its height.
struct SlopeCase {
    const char* name;
    bool screen;
    QPoint at; // centred on its baseline: its middle 6 above
    bool stays;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class ValueBesideASlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(ValueBesideASlope, HasItsMiddlePlainlyNearerTheSlope)
{
    const SlopeCase& c = GetParam();
    RecordingDc dc;
    ShapeTextFrame frame(20, Rect(0, 0, 400, 200));
    frame.leaveOutUnplaced(c.screen);
    const QPointF topStart(0, 40), top(100, 40), foot(140, 80), end(300, 80);
    ShapeTextFrame::Outline outline;
    outline.lines = {{topStart, top}, {top, foot}, {foot, end}};
    outline.legs.push_back({outline.lines[0], {QStringLiteral("L2")}, true, false});
    outline.legs.push_back({outline.lines[1], {QStringLiteral("H")}, false, false});
    outline.legs.push_back({outline.lines[2], {QStringLiteral("L3")}, false, true});
    const ShapeTextFrame::OutlineScope scope(outline);
    // 40 wide and 20 high.
    const ShapeTextFrame::Placed placed = ShapeTextFrame::place(
        dc, c.at, [](int h) { return 2 * h; }, 20, TA_CENTER | TA_BASELINE, 0, QStringLiteral("H"));
    ASSERT_EQ(placed.height, 20);
    ASSERT_FALSE(placed.leftOut);
    EXPECT_EQ(placed.anchor == c.at, c.stays) << placed.anchor.x() << "," << placed.anchor.y();
    const QPointF middle(placed.anchor.x(), placed.anchor.y() - 6);
    const double own = toSegment(middle, top, foot);
    const double other = std::min(toSegment(middle, topStart, top), toSegment(middle, foot, end));
    EXPECT_GT(other - own, c.screen ? 20 / 3.0 : 1.0) << placed.anchor.x() << "," << placed.anchor.y();
}

INSTANTIATE_TEST_SUITE_P(
    Places, ValueBesideASlope,
    ::testing::Values(
        // Its middle (110, 100): 35.4 from the slope, 36.1 from the foot
        // where L3 starts.
        SlopeCase{"BelowTheFoot", false, QPoint(110, 106), false},
        // Its middle (141, 39) 30 out from the slope's middle, 41 from
        // either leg's end.
        SlopeCase{"BesideTheSlopesMiddle", false, QPoint(141, 45), true},
        // Its middle (90, 100): 49.5 from the slope, 53.9 from the foot.
        SlopeCase{"LeftOfTheFoot", false, QPoint(90, 106), true},
        SlopeCase{"LeftOfTheFootOnAScreen", true, QPoint(90, 106), false},
        SlopeCase{"BesideTheSlopesMiddleOnAScreen", true, QPoint(141, 45), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
