// The frame shape texts are laid out in: the least height and the bounds
// it holds a text to, the layout of several texts, and what it reads.

#include "core/geometry/textsearch.h"
#include "platform/recordingdc.h"
#include "tests/core/geometry/text_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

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

// A value that finds no clear place at any height its frame allows (its
// bounds narrower than its value, "1000～" included, at the frame's
// minimum) is left out where the frame leaves such texts out, as a screen
// does, and drawn where it fails least where it does not, as on paper; a
// value with room is drawn either way.
TEST(TextLeftOut, OnlyWithoutAClearPlaceAndOnlyWhereTheFrameLeavesOut)
{
    ShowStep show(true);
    for (const bool leaveOut : {false, true}) {
        for (const bool narrow : {false, true}) {
            SCOPED_TRACE(testing::Message() << "leave out " << leaveOut << ", narrow " << narrow);
            CVes_Variable v = rangeVariable();
            RecordingDc dc;
            {
                ShapeTextFrame frame(20, narrow ? Rect(0, 0, 60, 1000) : Rect(0, 0, 1000, 1000));
                frame.leaveOutUnplaced(leaveOut);
                v.draw(&dc, 0x123456, 2.0, 10, 20, 0, 1, 0, QPoint());
            }
            const bool drawn = !(leaveOut && narrow);
            EXPECT_EQ(dc.count(DcOp::TextOut) > 0, drawn);
            // A value left out is found by no click.
            EXPECT_EQ(v.m_drawnBox.isEmpty(), !drawn);
        }
    }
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

} // namespace
