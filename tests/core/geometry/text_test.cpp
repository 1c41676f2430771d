#include <map>
#include "core/geometry/text.h"
#include "core/geometry/geometry.h"
#include "core/geometry/textsearch.h"
#include "envora/usercustom.h"
#include "platform/archive.h"
#include "platform/recordingdc.h"
#include "tests/support/fixtures.h"
#include "tests/support/recordinghost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Sets whether ranges show their step for the lifetime of the object.
class ShowStep {
public:
    explicit ShowStep(bool show) : m_old(Info_UserCustomShowDingChi()) { Info_UserCustomSetShowDingChi(show); }
    ~ShowStep() { Info_UserCustomSetShowDingChi(m_old); }

private:
    int m_old;
};

// value texts

struct ValueCase {
    unsigned int kind;
    unsigned int unit;
    double value, value2, step;
    const char* formula;
    bool showStep;
    const char* text;
    int multi;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << "kind " << c.kind << " unit " << c.unit << ' ' << c.value << '/' << c.value2 << '/' << c.step
        << (c.showStep ? " with step" : "");
}

const ValueCase kValues[] = {
    // A range needs two different ends and a step.
    {2, 0, 1000, 1000, 50, "", true, "1000", 0},
    {2, 0, 1000, 1500, 0, "", true, "1000", 0},
    {2, 0, 1000, 1500, 100, "", true, "1000～1500 △100", 1},
    {2, 0, 1000, 1500, 100, "", false, "1000～1500", 1},
    {0, 0, 1000, 1000.05, 100, "", true, "1000", 0},
    {1, 0, 999.5, 1499.4, 99.6, "", true, "1000～1499 △100", 1},
    {2, 1, 45, 45, 0, "", true, "45°", 0},
    {2, 1, 30, 60, 10, "", true, "30°～60°△10°", 1},
    {2, 1, 30, 60, 10, "", false, "30°～60°", 1},
    // Whole numbers are rounded up from .9.
    {4, 0, 2.95, 0, 0, "", true, "3", 0},
    {4, 0, 2.85, 0, 0, "", true, "2", 0},
    // Text variables show their text; without one, their name (a title
    // block asks for the empty text instead, below).
    {3, 0, 5, 9, 1, "见详图", true, "见详图", 0},
    {3, 0, 5, 9, 1, "", true, "L1", 0},
    // Values below nothing show as typed: halves round away from zero, on
    // either side of it (-5 was once drawn "-4", -1200 "-1199").
    {2, 0, -5, -5, 0, "", true, "-5", 0},
    {2, 0, -1200, -1200, 0, "", true, "-1200", 0},
    {2, 0, -4.5, -4.5, 0, "", true, "-5", 0},
    {2, 0, -4.4, -4.4, 0, "", true, "-4", 0},
    {2, 1, -30, -30, 0, "", true, "-30°", 0},
    {2, 1, -60, -30, 10, "", true, "-60°～-30°△10°", 1},
    {4, 0, -2.95, 0, 0, "", true, "-3", 0},
    {4, 0, -3, 0, 0, "", true, "-3", 0},
    // Values no int holds (typed, or computed by a formula) show the nearest.
    {2, 0, 1e300, 1e300, 0, "", true, "2147483647", 0},
    {2, 0, -3e9, -3e9, 0, "", true, "-2147483647", 0},
    {2, 0, NAN, NAN, NAN, "", true, "0", 0},
    {2, 0, 1000, 3e9, 1e12, "", true, "1000～2147483647 △2147483647", 1},
    {4, 0, 1e20, 0, 0, "", true, "2147483647", 0},
};

class VariableValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(VariableValueText, FromKindUnitAndRange)
{
    const ValueCase& c = GetParam();
    ShowStep show(c.showStep);
    CVes_Variable v;
    v.m_text = QStringLiteral("L1");
    v.m_type = c.kind;
    v.m_unit = c.unit;
    v.m_value = c.value;
    v.m_value2 = c.value2;
    v.m_step = c.step;
    v.m_formula = QString::fromUtf8(c.formula);
    v.m_multi = 1 - c.multi;
    EXPECT_EQ(v.valueText(), QString::fromUtf8(c.text));
    if (c.kind != 3 && c.kind != 4) {
        EXPECT_EQ(v.m_multi, c.multi);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VariableValueText, ::testing::ValuesIn(kValues));

// drawing a variable

CVes_Variable rangeVariable()
{
    CVes_Variable v;
    v.m_text = QStringLiteral("L1");
    v.m_position.set(100, 50);
    v.m_height = 20;
    v.m_value = 1000;
    v.m_value2 = 1500;
    v.m_step = 100;
    return v;
}

struct ShownCase {
    int showName;
    int showValue;
    unsigned int unit;
    const char* text; // nullptr: nothing drawn
    int drawn;
};

class VariableDrawing : public ::testing::TestWithParam<ShownCase> {};

TEST_P(VariableDrawing, NameValueOrBoth)
{
    const ShownCase& c = GetParam();
    ShowStep show(true);
    CVes_Variable v = rangeVariable();
    v.m_unit = c.unit;
    RecordingDc dc;
    v.draw(&dc, 0x123456, 2.0, 10, 20, c.showName, c.showValue, 0, QPoint());
    if (!c.text) {
        EXPECT_EQ(dc.count(DcOp::TextOut), 0);
    } else {
        const auto out = dc.records(DcOp::TextOut);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].text, QString::fromUtf8(c.text));
        // Half the height, 0.6 of it below the point: ((100 - 0) / 2 + 10, (50 + 6) / 2 + 20).
        EXPECT_EQ(out[0].points.at(0), QPoint(60, 48));
        EXPECT_EQ(out[0].state.textColor, 0x123456u);
        EXPECT_EQ(out[0].state.textAlign, TA_LEFT | TA_BASELINE);
        EXPECT_EQ(out[0].state.bkMode, TRANSPARENT);
        const LogFont& font = out[0].font.logFont();
        EXPECT_EQ(font.lfFaceName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(font.lfHeight, 10);
        EXPECT_EQ(font.lfWeight, FW_THIN);
        EXPECT_EQ(font.lfPitchAndFamily, 18);
    }
    EXPECT_EQ(v.m_drawn, c.drawn);
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentFont(), Font());
}

INSTANTIATE_TEST_SUITE_P(Shown, VariableDrawing,
                         ::testing::Values(ShownCase{1, 1, 0, "L1：1000～1500 △100", 2},
                                           ShownCase{0, 1, 0, "1000～1500 △100", 1},
                                           ShownCase{1, 0, 0, "L1", 0}, ShownCase{1, 0, 1, "L1°", 0},
                                           ShownCase{0, 0, 0, nullptr, 0}));

// An empty text variable of a shape shows its name, so that what is drawn
// is what its click box measures; a title block's field nobody filled in
// shows nothing after its name.
struct EmptyTextCase {
    const char* name;
    bool nameWhenEmpty;
    int showName;
    const char* text; // nullptr: nothing drawn
};

void PrintTo(const EmptyTextCase& c, std::ostream* os) { *os << c.name; }

class EmptyTextVariable : public ::testing::TestWithParam<EmptyTextCase> {};

TEST_P(EmptyTextVariable, ShowsItsNameUnlessInATitleBlock)
{
    const EmptyTextCase& c = GetParam();
    CVes_Variable v = rangeVariable();
    v.m_type = CVes_Variable::kTextKind;
    v.m_formula.clear();
    RecordingDc dc;
    v.draw(&dc, 0, 1.0, 0, 0, c.showName, 1, 0, QPoint(), c.nameWhenEmpty);
    const auto out = dc.records(DcOp::TextOut);
    if (!c.text) {
        EXPECT_TRUE(out.empty());
        return;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, QString::fromUtf8(c.text));
    if (!c.nameWhenEmpty)
        return;
    // The click box is the box of the text drawn.
    CVes_Variable named = v;
    named.m_formula = v.m_text;
    Rect box;
    Rect namedBox;
    v.LocateRect(box);
    named.LocateRect(namedBox);
    EXPECT_EQ(box, namedBox);
    EXPECT_GT(box.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyTextVariable,
    ::testing::Values(EmptyTextCase{"ShapeValue", true, 0, "L1"},
                      EmptyTextCase{"ShapeNameAndValue", true, 1, "L1：L1"},
                      EmptyTextCase{"TitleBlockValue", false, 0, nullptr},
                      EmptyTextCase{"TitleBlockNameAndValue", false, 1, "L1："}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape drawn small keeps its numbers legible inside its cell: within a
// frame a variable is drawn no lower than the frame's minimum and moved into
// its bounds, 2 pixels short of their left and right edges (where a cell's
// border is drawn) where it is narrower than they are. Unframed, the value "1000～1500 △100" (16 bytes) is drawn
// 10 high at (60, 48), left-aligned on its baseline; at 30 it is 16 × 15 =
// 240 wide and reaches 24 above the baseline and 6 below it. A plain 1000
// is 60 wide at 30.
struct FrameCase {
    const char* name;
    int minimum;         // -1: no frame
    Rect bounds;
    int height;
    QPoint at;
    double value2 = 1500; // 1000: not graded
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class VariableInFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(VariableInFrame, RaisedToTheMinimumAndKeptInside)
{
    const FrameCase& c = GetParam();
    ShowStep show(true);
    CVes_Variable v = rangeVariable();
    RecordingDc dc;
    {
        std::optional<ShapeTextFrame> frame;
        if (c.minimum >= 0)
            frame.emplace(c.minimum, c.bounds);
        v.m_value2 = c.value2;
        v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint());
    }
    EXPECT_EQ(ShapeTextFrame::current(), nullptr);
    const auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].font.logFont().lfHeight, c.height);
    EXPECT_EQ(out[0].points.at(0), c.at);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, VariableInFrame,
    ::testing::Values(FrameCase{"NoFrame", -1, Rect(), 10, QPoint(60, 48)},
                      FrameCase{"SmallerMinimumChangesNothing", 8, Rect(0, 0, 1000, 1000), 10,
                                QPoint(60, 48)},
                      FrameCase{"RaisedWhereItFits", 30, Rect(0, 0, 1000, 1000), 30,
                                QPoint(60, 48)},
                      FrameCase{"MovedBackFromTheRightEdge", 30, Rect(0, 0, 280, 1000), 30,
                                QPoint(38, 48)},
                      FrameCase{"WiderThanTheBoundsStartsAtTheLeft", 30, Rect(10, 0, 50, 1000),
                                30, QPoint(10, 48), 1000},
                      FrameCase{"MovedDownFromTheTop", 30, Rect(0, 40, 1000, 1000), 30,
                                QPoint(60, 64)},
                      FrameCase{"MovedUpFromTheBottom", 30, Rect(0, 0, 1000, 50), 30,
                                QPoint(60, 44)}),
    [](const auto& info) { return std::string(info.param.name); });

// A graded value too wide for its frame on one line, shown alone, is set on
// two broken after its "～", a line's height apart, at the height it asks
// for rather than cut at the frame's edge; with its name it stays one text.
struct TwoLineCase {
    const char* name;
    int showName;
    Rect bounds;
    std::vector<const char*> texts;
};

void PrintTo(const TwoLineCase& c, std::ostream* os) { *os << c.name; }

class GradedValueInFrame : public ::testing::TestWithParam<TwoLineCase> {};

TEST_P(GradedValueInFrame, GoesOnTwoLinesWhereOneIsTooWide)
{
    const TwoLineCase& c = GetParam();
    ShowStep show(true);
    CVes_Variable v = rangeVariable();
    RecordingDc dc;
    {
        const ShapeTextFrame frame(30, c.bounds);
        v.draw(&dc, 0x123456, 2.0, 10, 20, c.showName, 1, 0, QPoint());
    }
    const auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), c.texts.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].text, QString::fromUtf8(c.texts[i]));
        EXPECT_EQ(out[i].font.logFont().lfHeight, 30);
    }
    if (out.size() != 2)
        return;
    const QPoint first = out[0].points.at(0);
    const QPoint second = out[1].points.at(0);
    EXPECT_EQ(second - first, QPoint(0, 30));
    // "1500 △100", the wider line, is 150 wide; both lines lie inside.
    EXPECT_GE(first.x(), c.bounds.left);
    EXPECT_LE(first.x() + 150, c.bounds.right);
    EXPECT_GE(first.y() - 24, c.bounds.top);
    EXPECT_LE(second.y() + 6, c.bounds.bottom);
    EXPECT_EQ(v.m_drawnBox, QRect(QPoint(first.x(), first.y() - 24), QSize(150, 60)));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GradedValueInFrame,
    ::testing::Values(TwoLineCase{"FitsOnOneLine", 0, Rect(0, 0, 1000, 1000),
                                  {"1000～1500 △100"}},
                      TwoLineCase{"TooWideForOne", 0, Rect(0, 0, 190, 1000),
                                  {"1000～", "1500 △100"}},
                      TwoLineCase{"TooWideAndLow", 0, Rect(0, 30, 190, 100),
                                  {"1000～", "1500 △100"}},
                      TwoLineCase{"WithItsNameStaysOneText", 1, Rect(0, 0, 190, 1000),
                                  {"L1：1000～1500 △100"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeTextFrame, TheInnermostFrameApplies)
{
    const ShapeTextFrame outer(30, Rect(0, 0, 100, 100));
    {
        const ShapeTextFrame inner(12, Rect(0, 0, 50, 50));
        EXPECT_EQ(ShapeTextFrame::current(), &inner);
        EXPECT_EQ(ShapeTextFrame::heightFor(10), 12);
        EXPECT_EQ(ShapeTextFrame::heightFor(-10), -12);
    }
    EXPECT_EQ(ShapeTextFrame::current(), &outer);
    EXPECT_EQ(ShapeTextFrame::heightFor(10), 30);
    EXPECT_EQ(ShapeTextFrame::heightFor(40), 40);
}

// Several dimensions of one shape drawn at the same place in a frame, as
// the graded dimensions of a small shape cell come: each is drawn once (on
// one line or two), inside the bounds, clear of the others where the bounds
// leave room, made smaller only as far as that needs and never below the
// frame's smallest.
struct LayoutCase {
    const char* name;
    Rect bounds;
    int smallest; // -1: the frame's minimum
    int texts;
    int firstHeight;
    int lowestHeight; // the others lie between this and the first's
    bool clear;       // whether no two boxes may meet
    int lastResort = -1; // -1: the smallest
    bool lastResortAllowed = false;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ShapeTextLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ShapeTextLayout, DimensionsClearOneAnother)
{
    const LayoutCase& c = GetParam();
    ShowStep show(true);
    // "1000～1500 △100" at (60, 48), 16 bytes: eight times its height wide.
    std::vector<CVes_Variable> dimensions(std::size_t(c.texts), rangeVariable());
    RecordingDc dc;
    {
        const ShapeTextFrame frame(20, c.bounds, c.smallest, c.lastResort);
        ShapeTextFrame::allowLastResort(c.lastResortAllowed);
        ShapeTextFrame::layOut([&] {
            for (CVes_Variable& v : dimensions)
                v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint());
        });
    }
    const auto out = dc.records(DcOp::TextOut);
    std::vector<QRect> boxes;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int h = std::abs(out[i].font.logFont().lfHeight);
        if (boxes.empty()) {
            EXPECT_EQ(h, c.firstHeight);
        } else {
            EXPECT_GE(h, c.lowestHeight) << i;
            EXPECT_LE(h, c.firstHeight) << i;
        }
        // Left-aligned on its baseline, y downwards; "1000～" over
        // "1500 △100" is as wide as its second line.
        const QPoint at = out[i].points.at(0);
        QRect box(QPoint(at.x(), at.y() - h * 4 / 5), QSize(8 * h, h));
        if (out[i].text == QStringLiteral("1000～")) {
            ASSERT_LT(i + 1, out.size());
            EXPECT_EQ(out[++i].text, QStringLiteral("1500 △100"));
            box = QRect(box.topLeft(), QSize(5 * h, 2 * h));
        } else {
            EXPECT_EQ(out[i].text, QStringLiteral("1000～1500 △100"));
        }
        EXPECT_TRUE(QRect(c.bounds.left, c.bounds.top, c.bounds.Width() + 1, c.bounds.Height() + 1)
                        .contains(box))
            << i << " at " << at.x() << "," << at.y();
        boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), std::size_t(c.texts)) << "each text is drawn once";
    if (!c.clear)
        return;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].adjusted(1, 1, -1, -1).intersects(boxes[j].adjusted(1, 1, -1, -1)))
                << i << " and " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShapeTextLayout,
    ::testing::Values(
        LayoutCase{"RoomToMoveKeepsTheHeight", Rect(0, 0, 400, 200), 12, 3, 20, 20, true},
        LayoutCase{"SideBySideInAWideLowCell", Rect(0, 30, 600, 55), 12, 3, 20, 20, true},
        LayoutCase{"SmallerWhereMovingIsNotEnough", Rect(0, 20, 180, 70), 12, 2, 20, 12, true},
        LayoutCase{"TwoLinesWhereOneIsTooWide", Rect(0, 30, 180, 55), 12, 2, 12, 12, true},
        LayoutCase{"NoRoomAtAllGivesTheSmallest", Rect(0, 30, 150, 50), 12, 2, 12, 12, false},
        LayoutCase{"WithoutASmallestKeepsTheMinimum", Rect(0, 30, 180, 55), -1, 2, 20, 20, false},
        LayoutCase{"NoRoomAtTheSmallestGivesTheLastResort", Rect(0, 30, 150, 50), 12, 2, 6, 6,
                   true, 6, true},
        LayoutCase{"TheLastResortOnlyWhereAllowed", Rect(0, 30, 150, 50), 12, 2, 12, 12, false,
                   6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeTextLayout, WithoutAFrameTextsAreDrawnAsTheyAre)
{
    ShowStep show(true);
    CVes_Variable v = rangeVariable();
    RecordingDc dc;
    ShapeTextFrame::layOut([&] {
        EXPECT_FALSE(ShapeTextFrame::rehearsing());
        v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint());
        v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint());
    });
    const auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].points.at(0), QPoint(60, 48));
    EXPECT_EQ(out[1].points.at(0), QPoint(60, 48));
}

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

// What a layout of texts reads, described: a layout found once is kept only
// for a description equal in all of it, and describing draws nothing and
// leaves the frame as it was.
struct DescribedLayout {
    Rect bounds{0, 30, 180, 55};
    int smallest = 12;
    int lastResort = 6;
    bool lastResortAllowed = false;
    bool farPlacesAllowed = true;
    double value = 1000;
    int height = 20;
    QString name = QStringLiteral("L1");
    bool textPlacedBefore = false;
    QPointF outlineEnd{170, 40};
    int windowExtent = 1; // a context drawn smaller by this
};

QByteArray describedBy(const DescribedLayout& in, RecordingDc& dc)
{
    CVes_Variable v = rangeVariable();
    v.m_value = in.value;
    v.m_height = in.height;
    v.m_text = in.name;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(in.windowExtent, in.windowExtent);
    dc.SetViewportExt(1, 1);
    const ShapeTextFrame frame(20, in.bounds, in.smallest, in.lastResort);
    ShapeTextFrame::allowLastResort(in.lastResortAllowed);
    ShapeTextFrame::allowFarPlaces(in.farPlacesAllowed);
    if (in.textPlacedBefore)
        ShapeTextFrame::place(dc, QPoint(20, 40), [](int h) { return 3 * h; }, 12, 0, 0);
    ShapeTextFrame::Outline outline;
    outline.lines.push_back({QPointF(10, 40), in.outlineEnd});
    outline.legs.push_back({outline.lines.back(), {in.name}, true, true});
    const ShapeTextFrame::OutlineScope scope(outline);
    return ShapeTextFrame::describe([&] { v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint()); });
}

struct DescribeCase {
    const char* name;
    void (*change)(DescribedLayout&);
};

void PrintTo(const DescribeCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutDescription : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(TextLayoutDescription, DiffersWhereTheLayoutReadsSomethingElse)
{
    ShowStep show(true);
    RecordingDc first;
    RecordingDc again;
    const QByteArray same = describedBy({}, first);
    ASSERT_FALSE(same.isEmpty());
    EXPECT_EQ(describedBy({}, again), same);
    EXPECT_EQ(first.count(DcOp::TextOut), 0) << "describing draws nothing";

    DescribedLayout changed;
    GetParam().change(changed);
    RecordingDc other;
    EXPECT_NE(describedBy(changed, other), same);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TextLayoutDescription,
    ::testing::Values(
        DescribeCase{"AWiderValue", [](DescribedLayout& in) { in.value = 10000; }},
        DescribeCase{"AHigherText", [](DescribedLayout& in) { in.height = 30; }},
        DescribeCase{"ADimensionOfAnotherName",
                     [](DescribedLayout& in) { in.name = QStringLiteral("L2"); }},
        DescribeCase{"OtherBounds", [](DescribedLayout& in) { in.bounds.right = 181; }},
        DescribeCase{"AnotherSmallestHeight", [](DescribedLayout& in) { in.smallest = 11; }},
        DescribeCase{"AnotherLastResort", [](DescribedLayout& in) { in.lastResort = 5; }},
        DescribeCase{"TheLastResortAllowed",
                     [](DescribedLayout& in) { in.lastResortAllowed = true; }},
        DescribeCase{"NoFarPlaces", [](DescribedLayout& in) { in.farPlacesAllowed = false; }},
        DescribeCase{"ATextPlacedBefore",
                     [](DescribedLayout& in) { in.textPlacedBefore = true; }},
        DescribeCase{"AnOutlineOfAnotherLength",
                     [](DescribedLayout& in) { in.outlineEnd.rx() += 1; }},
        DescribeCase{"AContextOfAnotherScale", [](DescribedLayout& in) { in.windowExtent = 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutDescription, LeavesTheFrameAsItWas)
{
    ShowStep show(true);
    std::vector<CVes_Variable> dimensions(2, rangeVariable());
    const auto drawAll = [&](RecordingDc& dc) {
        for (CVes_Variable& v : dimensions)
            v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint());
    };
    const auto laidOut = [&](bool describedFirst) {
        RecordingDc dc;
        const ShapeTextFrame frame(20, Rect(0, 20, 180, 70), 12);
        if (describedFirst)
            ShapeTextFrame::describe([&] { drawAll(dc); });
        ShapeTextFrame::layOut([&] { drawAll(dc); });
        return dc.records(DcOp::TextOut);
    };
    const auto plain = laidOut(false);
    const auto described = laidOut(true);
    ASSERT_EQ(described.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(described[i].points, plain[i].points) << i;
        EXPECT_EQ(described[i].font.logFont().lfHeight, plain[i].font.logFont().lfHeight) << i;
    }
}

TEST(VariableDrawing, StatusDecidesColourAndWeight)
{
    CVes_Variable v = rangeVariable();
    v.m_fontName = QString::fromUtf8("宋体");
    v.m_angle = 30;
    v.setStatus(CVes_DrawObject::kHighlighted);
    RecordingDc dc;
    v.draw(&dc, 0x123456, 1.0, 0, 0, 0, 1, 0, QPoint());
    auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].state.textColor, 0xFF00FFu);
    EXPECT_EQ(out[0].font.logFont().lfWeight, FW_SEMIBOLD);
    EXPECT_EQ(out[0].font.logFont().lfHeight, 24);
    EXPECT_EQ(out[0].font.logFont().lfFaceName, QString::fromUtf8("宋体"));
    EXPECT_EQ(out[0].font.logFont().lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(out[0].font.logFont().lfEscapement, -300);

    dc.clear();
    v.setStatus(CVes_DrawObject::kSelected);
    v.draw(true, &dc, 1.0, 0, 0, 0, 1, 0, QPoint());
    EXPECT_EQ(dc.records(DcOp::TextOut).at(0).state.textColor, 0x00FFFFu);

    // Unprinted variables are green on screen and absent on paper.
    dc.clear();
    v.setStatus(0);
    v.setPrint(0);
    v.draw(&dc, 0x123456, 1.0, 0, 0, 0, 1, 0, QPoint());
    EXPECT_EQ(dc.records(DcOp::TextOut).at(0).state.textColor, 0x00CD00u);
    RecordingDc::Device paper;
    paper.printing = true;
    RecordingDc printer(paper);
    v.draw(&printer, 0x123456, 1.0, 0, 0, 1, 1, 0, QPoint());
    EXPECT_EQ(printer.count(DcOp::TextOut), 0);

    // Hidden variables are never drawn.
    v.setPrint(1);
    v.setStatus(CVes_DrawObject::kHidden);
    dc.clear();
    v.draw(&dc, 0x123456, 1.0, 0, 0, 1, 1, 0, QPoint());
    EXPECT_TRUE(dc.records().empty());
}

TEST(VariableDrawing, MirroredVariableSwapsAlignmentAndAngle)
{
    CVes_Variable v = rangeVariable();
    v.m_align = CVes_String::kRight;
    v.m_angle = 20;
    RecordingDc dc;
    v.draw(&dc, 0, 1.0, 0, 0, 1, 0, 1, QPoint(150, 0));
    const auto out = dc.records(DcOp::TextOut).at(0);
    EXPECT_EQ(out.state.textAlign, TA_LEFT | TA_BASELINE);
    EXPECT_EQ(out.font.logFont().lfEscapement, 200);
    // x mirrored to 200, then moved back by 0.6 of half the height along
    // the negated angle: 10 * sin(-20°) * 0.6 truncates to -2.
    EXPECT_EQ(out.points.at(0).x(), 202);
    // The item itself is not changed.
    EXPECT_EQ(v.m_position.ToPoint(), QPoint(100, 50));
    EXPECT_EQ(v.m_align, CVes_String::kRight);
}

// drawing a fixed text

TEST(TextDrawing, HandsItsTextToWriteText)
{
    CVes_Text t;
    t.m_text = QStringLiteral("%%C20@200");
    t.m_position.set(100, 50);
    t.m_height = 20;
    RecordingDc dc;
    t.draw(&dc, 0x00FF00, 2.0, 10, 20, 0, QPoint(), 1.0);
    const auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, QStringLiteral("   20@200"));
    EXPECT_EQ(out[0].points.at(0), QPoint(60, 48));
    EXPECT_EQ(out[0].state.textColor, 0x00FF00u);
    EXPECT_EQ(out[0].state.textAlign, TA_LEFT | TA_BASELINE);
    EXPECT_EQ(out[0].font.logFont().lfHeight, 10);
    EXPECT_EQ(dc.count(DcOp::Arc), 1);
}

struct TextColourCase {
    unsigned int status;
    int print;
    bool printing;
    long long colour; // -1: not drawn
};

class TextColours : public ::testing::TestWithParam<TextColourCase> {};

TEST_P(TextColours, ByStatusAndPrintFlag)
{
    const TextColourCase& c = GetParam();
    CVes_Text t;
    t.m_text = QStringLiteral("A");
    t.setStatus(c.status);
    t.setPrint(c.print);
    RecordingDc::Device device;
    device.printing = c.printing;
    RecordingDc dc(device);
    t.draw(&dc, 0x010203, 1.0, 0, 0, 0, QPoint(), 1.0);
    const auto out = dc.records(DcOp::TextOut);
    if (c.colour < 0) {
        EXPECT_TRUE(out.empty());
        return;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].state.textColor, platform::COLORREF(c.colour));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextColours,
                         ::testing::Values(TextColourCase{0, 1, false, 0x010203},
                                           TextColourCase{2, 1, false, 0x0000FF},
                                           TextColourCase{4, 1, false, 0x00C8C8},
                                           TextColourCase{1, 1, false, 0x00FFFF},
                                           TextColourCase{3, 1, false, 0x0000FF},
                                           TextColourCase{0, 0, false, 0xCCCC99},
                                           TextColourCase{2, 0, false, 0xCCCC99},
                                           TextColourCase{0, 1, true, 0x010203},
                                           TextColourCase{0, 0, true, -1},
                                           TextColourCase{4, 1, true, -1}));

// geometry

TEST(TextBox, CornersHitTestAndRectangles)
{
    CVes_Text t;
    t.m_text = QStringLiteral("AB"); // 2.0 heights wide
    t.m_height = 100;
    QPoint p1, p2, p3, p4;
    t.getOutlinePt(p1, p2, p3, p4);
    EXPECT_EQ(p1, QPoint(0, 27));
    EXPECT_EQ(p2, QPoint(110, 27));
    EXPECT_EQ(p3, QPoint(110, -28));
    EXPECT_EQ(p4, QPoint(0, -28));
    EXPECT_TRUE(t.HitTest(QPoint(50, 0)));
    EXPECT_FALSE(t.HitTest(QPoint(50, 40)));
    Rect r;
    t.LocateRect(r);
    EXPECT_EQ(r, Rect(0, -28, 110, 27));
    EXPECT_EQ(t.InRect(Rect(200, 50, -10, -50)), 2);
    EXPECT_EQ(t.InRect(Rect(50, -50, 200, 50)), 1);
    EXPECT_EQ(t.InRect(Rect(500, 500, 600, 600)), 0);

    // Right alignment runs the box back from the point, centre around it.
    t.m_align = CVes_String::kRight;
    t.getOutlinePt(p1, p2, p3, p4);
    EXPECT_EQ(p2, QPoint(-110, 27));
    t.m_align = CVes_String::kCentre;
    t.getOutlinePt(p1, p2, p3, p4);
    EXPECT_EQ(p1, QPoint(-60, 27));
    EXPECT_EQ(p2, QPoint(50, 27));
}

TEST(TextBox, VariableBoxHoldsWhatWasDrawn)
{
    CVes_Variable v;
    v.m_text = QStringLiteral("L");
    v.m_height = 100;
    v.m_value = 5;
    QPoint p1, p2, p3, p4;
    // "5.0" is 0.8 + 0.45 + 0.8 = 2.05 heights wide.
    v.getOutLineOfVal(p1, p2, p3, p4, 1, 0, QPoint());
    EXPECT_EQ(p2.x() - p1.x(), int(2.05 * 55));
    v.m_drawn = CVes_Variable::kDrewNameAndValue;
    v.getOutLineOfVal(p1, p2, p3, p4, 1, 0, QPoint());
    EXPECT_EQ(p2.x() - p1.x(), int(getFontWidth(QStringLiteral("L:5.0")) * 55));
    // Mirrored about x = 100, the box starts at 200.
    v.getOutLineOfVal(p1, p2, p3, p4, 0, 1, QPoint(100, 0));
    EXPECT_EQ(p1.x(), 200);
    EXPECT_TRUE(v.HitTest(QPoint(230, 0), 1, QPoint(100, 0)));
    EXPECT_FALSE(v.HitTest(QPoint(30, 0), 1, QPoint(100, 0)));
}

TEST(TextMirror, RightAlignedTextTurnsLeftAlignedWithItsAngleNegated)
{
    CVes_Text t;
    t.m_position.set(10, 20);
    t.m_align = CVes_String::kRight;
    t.m_angle = 30;
    t.mirror(1, QPoint(100, 0));
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(190, 20));
    EXPECT_EQ(t.m_align, CVes_String::kLeft);
    EXPECT_EQ(t.m_angle, -30);
    t.m_align = CVes_String::kCentre;
    t.mirror(3, QPoint(100, 0));
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(10, -20));
    EXPECT_EQ(t.m_align, CVes_String::kCentre);
    EXPECT_EQ(t.m_angle, 30);
    t.Move(QPoint(5, 5));
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(15, -15));
}

// values

TEST(VariableValues, OnlyTheSegmentCountTakesSetNvalue)
{
    test::HostScope host;
    CVes_Variable n;
    n.m_text = QStringLiteral("N");
    n.m_value = 4;
    n.setNvalue(50);
    EXPECT_EQ(n.m_value, 50);
    EXPECT_TRUE(host->messages().empty());

    host->script({Answer::No});
    n.setNvalue(100);
    EXPECT_EQ(n.m_value, 50);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].text,
              QString::fromUtf8("\n此变量N为段数,不是长度，请确定你的段数确实大于100段吗？"));
    EXPECT_EQ(host->messages()[0].buttons, Buttons::YesNo);

    host->script({Answer::Yes});
    n.m_text = QStringLiteral("n");
    n.setNvalue(120);
    EXPECT_EQ(n.m_value, 120);

    host->clear();
    CVes_Variable l1;
    l1.m_text = QStringLiteral("L1");
    l1.m_value = 7;
    l1.setNvalue(100);
    l1.setNvalue(5);
    EXPECT_EQ(l1.m_value, 7);
    EXPECT_TRUE(host->messages().empty());
}

TEST(VariableValues, ClearingTheMultiValueFlagMakesOneValue)
{
    CVes_Variable v = rangeVariable();
    v.setMutiVal(1);
    EXPECT_EQ(v.m_value2, 1500);
    v.setMutiVal(0);
    EXPECT_EQ(v.m_multi, 0);
    EXPECT_EQ(v.m_value2, 1000);
    EXPECT_EQ(v.m_step, 0);
}

TEST(VariableValues, CopiesKeepEverythingButTheGroupIndex)
{
    CVes_Variable v = rangeVariable();
    v.m_type = 1;
    v.m_unit = 1;
    v.m_formula = QStringLiteral("a+b");
    v.m_fontName = QString::fromUtf8("宋体");
    v.setStatus(2);
    v.setGroupIndex(5);
    v.setPrint(0);
    v.m_multi = 1;
    const CVes_Variable copy(&v);
    EXPECT_EQ(copy.m_type, 1u);
    EXPECT_EQ(copy.m_unit, 1u);
    EXPECT_EQ(copy.m_value2, 1500);
    EXPECT_EQ(copy.m_formula, QStringLiteral("a+b"));
    EXPECT_EQ(copy.m_fontName, QString::fromUtf8("宋体"));
    EXPECT_EQ(copy.m_status, 2u);
    EXPECT_EQ(copy.m_print, 0);
    EXPECT_EQ(copy.m_multi, 1);
    EXPECT_EQ(copy.getGroupIndex(), 1u);
    EXPECT_EQ(copy.m_position.ToPoint(), QPoint(100, 50));
}

// streams

CVes_Variable loadVariable(const QByteArray& bytes)
{
    Archive in(bytes);
    CVes_Variable v;
    v.Serialize(in);
    EXPECT_TRUE(in.atEnd());
    return v;
}

TEST(VariableStream, SchemaThreeReadsEveryFieldAndWritesTheSameBytes)
{
    const QByteArray bytes = RODO_FIXTURE("text_variable_schema3.bin");
    const CVes_Variable v = loadVariable(bytes);
    EXPECT_EQ(v.m_position.ToPoint(), QPoint(120, -45));
    EXPECT_EQ(v.m_position.m_third, 7);
    EXPECT_EQ(v.m_height, 30);
    EXPECT_EQ(v.m_angle, 90);
    EXPECT_EQ(v.m_type, 1u);
    EXPECT_EQ(v.m_unit, 0u);
    EXPECT_EQ(v.m_value, 1000.0);
    EXPECT_EQ(v.m_value2, 1500.0);
    EXPECT_EQ(v.m_step, 100.0);
    EXPECT_EQ(v.m_align, 6u);
    EXPECT_EQ(v.m_color, 0x00FFFFu);
    EXPECT_EQ(v.m_text, QStringLiteral("L1"));
    EXPECT_EQ(v.m_formula, QStringLiteral("a+b"));
    EXPECT_EQ(v.m_fontName, QString::fromUtf8("宋体"));
    EXPECT_EQ(v.m_print, 0);

    Archive out;
    CVes_Variable copy(v);
    copy.Serialize(out);
    EXPECT_EQ(test::toHex(out.data()), test::toHex(bytes));
}

TEST(VariableStream, OlderSchemasHaveNoPrintFlagAndSchemaOneSwapsKinds)
{
    const CVes_Variable two = loadVariable(RODO_FIXTURE("text_variable_schema2.bin"));
    EXPECT_EQ(two.m_type, 0u);
    EXPECT_EQ(two.m_print, 1);
    EXPECT_EQ(two.m_fontName, QString::fromUtf8("宋体"));

    const CVes_Variable one = loadVariable(RODO_FIXTURE("text_variable_schema1.bin"));
    EXPECT_EQ(one.m_type, 2u);
    EXPECT_EQ(one.m_print, 1);
    EXPECT_EQ(one.m_value2, 1500.0);

    // Kind 2 of schema 1 becomes 0; other kinds stay.
    QByteArray kindTwo = RODO_FIXTURE("text_variable_schema1.bin");
    kindTwo[28] = 2;
    EXPECT_EQ(loadVariable(kindTwo).m_type, 0u);
    QByteArray kindFour = kindTwo;
    kindFour[28] = 4;
    EXPECT_EQ(loadVariable(kindFour).m_type, 4u);
}

TEST(VariableStream, UnknownSchemaAndTruncatedStreamThrow)
{
    QByteArray four = RODO_FIXTURE("text_variable_schema3.bin");
    four[0] = 4;
    Archive in(four);
    CVes_Variable v;
    try {
        v.Serialize(in);
        FAIL() << "schema 4 was read";
    } catch (const SchemaError& e) {
        EXPECT_EQ(e.code(), -100);
    }

    Archive cut(RODO_FIXTURE("text_variable_schema3.bin").left(60));
    EXPECT_THROW(v.Serialize(cut), ArchiveError);
}

// Values the program may have stored from a formula's result: what is no
// number reads as 0, everything else as it was stored (the drawing holds
// it); a point lies within the device range. Offsets are those of text_variable_schema3.bin.
struct StoredValueCase {
    const char* name;
    qsizetype at;
    bool isDouble;
    std::int32_t value;
    double number;
    double read;
};

class VariableStoredValues : public ::testing::TestWithParam<StoredValueCase> {};

TEST_P(VariableStoredValues, ReadAsStoredOrZero)
{
    const StoredValueCase& c = GetParam();
    QByteArray bytes = RODO_FIXTURE("text_variable_schema3.bin");
    Archive patch;
    if (c.isDouble)
        patch << c.number;
    else
        patch << c.value;
    bytes.replace(c.at, patch.data().size(), patch.data());
    const CVes_Variable v = loadVariable(bytes);
    const double fields[] = {double(v.m_position.m_x), double(v.m_height), double(v.m_angle),
                             v.m_value, v.m_value2, v.m_step};
    const qsizetype offsets[] = {8, 20, 24, 36, 44, 52};
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        if (offsets[i] == c.at) {
            EXPECT_EQ(fields[i], c.read);
        }
    }
    ShowStep show(true);
    RecordingDc dc;
    CVes_Variable drawn(v);
    drawn.draw(&dc, 0, 0.001, 0, 0, 1, 1, 1, QPoint(0, 0));
    EXPECT_FALSE(dc.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, VariableStoredValues,
    ::testing::Values(
        StoredValueCase{"PointBeyondTheDeviceRangeIsHeld", 8, false, 2000000000, 0,
                        kDeviceCoordinateLimit},
        StoredValueCase{"HeightHuge", 20, false, 1000000000, 0, 1000000000},
        StoredValueCase{"AngleIntMin", 24, false, -2147483647 - 1, 0, -2147483648.0},
        StoredValueCase{"ValueNaN", 36, true, 0, NAN, 0},
        StoredValueCase{"SecondValueInfinite", 44, true, 0, HUGE_VAL, 0},
        StoredValueCase{"StepHuge", 52, true, 0, 1e300, 1e300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStream, SchemaTwoRoundTripsAndSchemaOneKeepsPrinting)
{
    const QByteArray bytes = RODO_FIXTURE("text_text_schema2.bin");
    Archive in(bytes);
    CVes_Text t;
    t.Serialize(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(-300, 80));
    EXPECT_EQ(t.m_height, 25);
    EXPECT_EQ(t.m_angle, -30);
    EXPECT_EQ(t.m_align, 2u);
    EXPECT_EQ(t.m_color, 0xFFFF00u);
    EXPECT_EQ(t.m_text, QStringLiteral("%%C20@200"));
    EXPECT_EQ(t.m_fontName, QString::fromUtf8("黑体"));
    EXPECT_EQ(t.m_print, 0);
    Archive out;
    t.Serialize(out);
    EXPECT_EQ(test::toHex(out.data()), test::toHex(bytes));

    Archive old(RODO_FIXTURE("text_text_schema1.bin"));
    CVes_Text t1;
    t1.Serialize(old);
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(t1.m_print, 1);
    EXPECT_EQ(t1.m_text, QStringLiteral("%%C20@200"));

    QByteArray three = bytes;
    three[0] = 3;
    Archive bad(three);
    EXPECT_THROW(t1.Serialize(bad), SchemaError);
}

} // namespace

// The set of places a search has tried answers as a set does, for any
// place: the one whose packed number is all ones (the pixel at -1, -1, as
// a flipped page has) and the places after it has grown many times.
TEST(TextPlaceSet, AnswersAsASetDoes)
{
    TextPlaceSet places;
    std::set<std::uint64_t> known;
    std::uint64_t state = 12345;
    std::vector<std::uint64_t> tried{~std::uint64_t(0), 0, ~std::uint64_t(0), 0};
    for (int i = 0; i < 5000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Few distinct places, so that most come again.
        tried.push_back((state >> 20) % 3000 * 0x100000001ULL);
    }
    for (const std::uint64_t place : tried)
        ASSERT_EQ(places.insert(place), known.insert(place).second) << place;
}
