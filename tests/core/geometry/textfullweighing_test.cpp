// The bounds by which the search for a text's place passes over places
// without weighing them in full change where no text goes: shapes' texts
// laid out with them and weighed in full (ShapeTextFullWeighing) go to the
// same places at the same heights, on paper and on a screen, under each
// rule a dimension keeps to, roomy and crowded.

#include "core/geometry/textfullweighing.h"
#include "core/geometry/text.h"
#include "platform/recordingdc.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace {

using platform::RecordingDc;
using platform::Rect;
using namespace platform::gdi;

// A text of a shape: where it is asked for, how high and in which
// direction, how wide a unit of its height is, whose value it is (none for
// a plain text) and whether it may go on two lines.
struct WeighedText {
    QPoint at;
    int height;
    int angle;
    double widthPerHeight;
    QString owner;
    bool twoLines = false;
};

// A shape in a cell and the frame its texts are laid out in.
struct WeighedShape {
    std::string name;
    Rect bounds;
    int minimum;
    int smallest;
    int lastResort;
    ShapeTextFrame::Outline outline;
    std::vector<WeighedText> texts;
};

// How a frame is set for a layout.
struct WeighingSetting {
    bool screen;
    ShapeTextFrame::LegRule rule;
    bool lastResort;
    bool farPlaces;
};

// Lays out `texts` in the current frame, rehearsed and then drawn, and
// writes what it answered: each text's place as drawn, and the crowding the
// rehearsal found.
void layOutWeighed(const std::vector<WeighedText>& texts, std::ostringstream& out)
{
    RecordingDc dc;
    const auto drawTexts = [&] {
        for (const WeighedText& t : texts) {
            const double perHeight = t.widthPerHeight;
            const auto width = [perHeight](int h) { return int(std::lround(perHeight * std::abs(h))); };
            ShapeTextFrame::TwoLines twoLines;
            if (t.twoLines) {
                twoLines.first = [perHeight](int h) { return int(std::lround(perHeight * std::abs(h) * 0.55)); };
                twoLines.second = [perHeight](int h) { return int(std::lround(perHeight * std::abs(h) * 0.5)); };
            }
            const ShapeTextFrame::Placed p = ShapeTextFrame::place(
                dc, t.at, width, t.height, TA_LEFT | TA_BASELINE, t.angle, t.owner, twoLines);
            if (ShapeTextFrame::rehearsing())
                continue;
            out << t.owner.toStdString() << " at " << p.anchor.x() << "," << p.anchor.y() << " h "
                << p.height << " out " << p.leftOut;
            if (p.secondLine)
                out << " second " << p.secondLine->x() << "," << p.secondLine->y();
            if (p.acrossLeg)
                out << " across " << p.acrossLeg->x() << "," << p.acrossLeg->y() << ","
                    << p.acrossLeg->width() << "," << p.acrossLeg->height();
            out << "\n";
        }
    };
    const ShapeTextFrame::Crowding crowding = ShapeTextFrame::rehearse(drawTexts);
    out << "unplaced " << crowding.unplaced.join(u',').toStdString() << " overlapping "
        << crowding.overlapping << " crossed " << crowding.crossed << " beside "
        << crowding.besideOther << "\n";
    drawTexts();
}

void setWeighing(ShapeTextFrame& frame, const WeighingSetting& setting)
{
    frame.leaveOutUnplaced(setting.screen);
    ShapeTextFrame::allowLastResort(setting.lastResort);
    ShapeTextFrame::allowFarPlaces(setting.farPlaces);
    ShapeTextFrame::keepToLegs(setting.rule);
}

// Everything a layout of the shape's texts answered.
std::string weighedLayout(const WeighedShape& shape, const WeighingSetting& setting)
{
    ShapeTextFrame frame(shape.minimum, shape.bounds, shape.smallest, shape.lastResort);
    setWeighing(frame, setting);
    const ShapeTextFrame::OutlineScope scope(shape.outline);
    std::ostringstream out;
    layOutWeighed(shape.texts, out);
    return out.str();
}

// Everything the layouts of the shape's texts in one frame answered, one
// after another as a search for a shape's drawing lays them out: in their
// order, then in the reverse order (the texts placed before each differ),
// in the shape's outline; then in their order again around the shape moved
// down a little, its texts where they were, in an outline of its own.
std::string weighedLayoutsInOneFrame(const WeighedShape& shape, const WeighingSetting& setting)
{
    ShapeTextFrame frame(shape.minimum, shape.bounds, shape.smallest, shape.lastResort);
    setWeighing(frame, setting);
    std::ostringstream out;
    {
        const ShapeTextFrame::OutlineScope scope(shape.outline);
        layOutWeighed(shape.texts, out);
        layOutWeighed(std::vector<WeighedText>(shape.texts.rbegin(), shape.texts.rend()), out);
    }
    ShapeTextFrame::Outline moved = shape.outline;
    for (StrokePoints& line : moved.lines) {
        for (QPointF& p : line)
            p += QPointF(0, 9);
    }
    for (ShapeTextFrame::Leg& leg : moved.legs) {
        for (QPointF& p : leg.points)
            p += QPointF(0, 9);
    }
    const ShapeTextFrame::OutlineScope scope(std::move(moved));
    layOutWeighed(shape.texts, out);
    return out.str();
}

// An arc of `points` points about `centre`, from `from` degrees through
// `sweep` (a hook's bend, as the shapes draw it: many short chords).
StrokePoints arcPoints(QPointF centre, double radius, double from, double sweep, int points)
{
    StrokePoints out;
    for (int i = 0; i < points; ++i) {
        const double a = qDegreesToRadians(from + sweep * i / (points - 1));
        out.push_back(centre + QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    return out;
}

void addWeighedLeg(ShapeTextFrame::Outline& o, StrokePoints points, const char* name, bool freeStart,
            bool freeEnd)
{
    o.lines.push_back(points);
    o.legs.push_back({std::move(points), {QString::fromLatin1(name)}, freeStart, freeEnd});
}

// A Z, y down: the top leg L1, the riser H down from its start, the bottom
// leg L2 on to the left from its foot; values by each.
WeighedShape zShape(std::string name, Rect bounds, int riser)
{
    WeighedShape s{std::move(name), bounds, 20, 12, 6, {}, {}};
    const QPointF topStart(100, 40), topEnd(300, 40), foot(100, 40 + riser), bottomStart(0, 40 + riser);
    addWeighedLeg(s.outline, {bottomStart, foot}, "L2", true, false);
    addWeighedLeg(s.outline, {foot, topStart}, "H", false, false);
    addWeighedLeg(s.outline, {topStart, topEnd}, "L1", false, true);
    s.texts = {{QPoint(180, 34), 20, 0, 2.0, "L1"},
               {QPoint(106, 40 + riser / 2 + 8), 20, 0, 2.0, "H"},
               {QPoint(30, 34 + riser), 20, 0, 2.4, "L2"}};
    return s;
}

// A U with a hook at each end (each bend many chords), its bottom sloped a
// little, graded values by each leg and a shape text under it.
WeighedShape hookedU(std::string name, Rect bounds, int height)
{
    WeighedShape s{std::move(name), bounds, 20, 12, 5, {}, {}};
    const QPointF leftTop(40, 20), leftFoot(40, 20 + height), rightFoot(260, 26 + height),
        rightTop(260, 20);
    s.outline.lines.push_back(arcPoints(QPointF(52, 20), 12, 180, 180, 13));
    addWeighedLeg(s.outline, {leftTop, leftFoot}, "A", false, false);
    addWeighedLeg(s.outline, {leftFoot, rightFoot}, "B", false, false);
    addWeighedLeg(s.outline, {rightFoot, rightTop}, "C", false, false);
    s.outline.lines.push_back(arcPoints(QPointF(248, 20), 12, 0, -180, 13));
    s.texts = {{QPoint(10, 20 + height / 2), 20, 90, 3.5, "A", true},
               {QPoint(120, 20 + height + 24), 20, 0, 4.5, "B", true},
               {QPoint(270, 20 + height / 2), 20, 90, 3.5, "C", true},
               {QPoint(120, 20 + height / 2), 16, 0, 2.0, ""}};
    return s;
}

// A bent-up bar: level ends, two slopes between (values standing along
// them), a middle leg; the values of the slopes by one name.
WeighedShape bentUp(std::string name, Rect bounds)
{
    WeighedShape s{std::move(name), bounds, 20, 12, 6, {}, {}};
    const QPointF a(0, 120), b(60, 120), c(120, 40), d(240, 40), e(300, 120), f(360, 120);
    addWeighedLeg(s.outline, {a, b}, "L1", true, false);
    addWeighedLeg(s.outline, {b, c}, "S", false, false);
    addWeighedLeg(s.outline, {c, d}, "L2", false, false);
    s.outline.lines.push_back({d, e});
    s.outline.legs.push_back({s.outline.lines.back(), {QStringLiteral("S")}, false, false});
    addWeighedLeg(s.outline, {e, f}, "L3", false, true);
    s.texts = {{QPoint(10, 114), 20, 0, 2.0, "L1"},
               {QPoint(80, 70), 20, 53, 2.0, "S"},
               {QPoint(160, 34), 20, 0, 2.0, "L2"},
               {QPoint(280, 70), 20, -53, 2.0, "S"},
               {QPoint(320, 114), 20, 0, 2.0, "L3"}};
    return s;
}

// Shapes of a few legs each, some of them arcs, with a value by most legs,
// drawn from `seed`: the same shapes every run.
std::vector<WeighedShape> generatedShapes(int count, std::uint64_t seed)
{
    std::uint64_t state = seed;
    const auto next = [&state](int below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % std::uint64_t(below));
    };
    std::vector<WeighedShape> shapes;
    for (int n = 0; n < count; ++n) {
        const int width = 90 + next(320);
        const int height = 40 + next(180);
        WeighedShape s{"generated" + std::to_string(n), Rect(0, 0, width, height), 20, 12,
                       next(2) ? 5 : -1, {}, {}};
        const int legs = 2 + next(5);
        QPointF at(next(width), next(height));
        for (int l = 0; l < legs; ++l) {
            const char name[] = {char('A' + (next(4) ? l : 0)), '\0'};
            StrokePoints points;
            if (next(4) == 0) {
                const double radius = 5 + next(30);
                points = arcPoints(at + QPointF(radius, 0), radius, 180, next(2) ? 90 : -135, 4 + next(12));
            } else {
                points = {at, QPointF(next(width), next(height))};
            }
            at = points.back();
            addWeighedLeg(s.outline, points, name, l == 0, l + 1 == legs);
            if (next(5) == 0)
                continue;
            const QPointF middle = (points.front() + points.back()) / 2;
            const int angles[] = {0, 0, 0, 90, -90, 30};
            s.texts.push_back({(middle + QPointF(next(21) - 10, next(21) - 10)).toPoint(),
                               10 + next(21), angles[next(6)], 1.5 + next(4), QString::fromLatin1(name),
                               next(3) == 0});
        }
        if (next(3) == 0)
            s.texts.push_back({QPoint(next(width), next(height)), 14, 0, 3.0, QString()});
        shapes.push_back(std::move(s));
    }
    return shapes;
}

std::vector<WeighedShape> weighedShapes()
{
    std::vector<WeighedShape> shapes{
        zShape("ZRoomy", Rect(0, 0, 400, 200), 100),
        zShape("ZLowRow", Rect(0, 0, 320, 90), 20),
        zShape("ZCramped", Rect(0, 0, 160, 70), 30),
        hookedU("UHookedRoomy", Rect(0, 0, 320, 260), 180),
        hookedU("UHookedCramped", Rect(0, 0, 300, 110), 60),
        bentUp("BentUpRoomy", Rect(0, 0, 380, 160)),
        bentUp("BentUpCramped", Rect(0, 0, 220, 90)),
    };
    for (WeighedShape& s : generatedShapes(60, 20261215))
        shapes.push_back(std::move(s));
    return shapes;
}

std::vector<WeighingSetting> weighingSettings()
{
    using Rule = ShapeTextFrame::LegRule;
    return {{false, Rule::MiddleThenBox, false, true}, {true, Rule::MiddleThenBox, false, true},
            {true, Rule::MiddleNearest, false, true},  {true, Rule::BoxNearest, false, true},
            {false, Rule::MiddleNearest, true, true},  {true, Rule::MiddleThenBox, true, true},
            {true, Rule::MiddleThenBox, false, false}};
}

using WeighedLayout = std::string (*)(const WeighedShape&, const WeighingSetting&);

// Lays every shape out in every setting with `layout`, as the bounds allow
// and weighed in full, and expects the same; counts the layouts and those
// whose texts all found clear places.
void expectAlikeWeighedInFull(WeighedLayout layout, int& layouts, int& crowded)
{
    layouts = 0;
    crowded = 0;
    for (const WeighedShape& shape : weighedShapes()) {
        for (const WeighingSetting& setting : weighingSettings()) {
            SCOPED_TRACE(shape.name + (setting.screen ? " screen" : " paper") + " rule "
                         + std::to_string(int(setting.rule)) + (setting.lastResort ? " last resort" : "")
                         + (setting.farPlaces ? "" : " near only"));
            const std::string quick = layout(shape, setting);
            std::string full;
            {
                const ShapeTextFullWeighing weighing;
                ASSERT_TRUE(ShapeTextFullWeighing::active());
                full = layout(shape, setting);
            }
            ASSERT_FALSE(ShapeTextFullWeighing::active());
            EXPECT_EQ(quick, full);
            ++layouts;
            crowded += quick.find("unplaced  ") == std::string::npos ? 1 : 0;
        }
    }
}

TEST(ShapeTextFullWeighing, LaysEveryTextOutAsTheBoundsDo)
{
    int layouts = 0;
    int crowded = 0;
    expectAlikeWeighedInFull(weighedLayout, layouts, crowded);
    // The cases reach both ends: texts that all find clear places, and
    // texts left where they fail least (or left out) after every place was
    // weighed.
    EXPECT_GT(crowded, layouts / 5);
    EXPECT_LT(crowded, layouts * 4 / 5);
}

// What a search weighs of places farther off and keeps for the next search
// of the same text in the frame changes where no text goes: layouts one
// after another in one frame, the texts placed before each text changed and
// then the shape's outline, go where they go weighed in full.
TEST(ShapeTextFullWeighing, LaysTextsOutAlikeOneLayoutAfterAnother)
{
    int layouts = 0;
    int crowded = 0;
    expectAlikeWeighedInFull(weighedLayoutsInOneFrame, layouts, crowded);
    EXPECT_GT(crowded, layouts / 5);
}

// Weighing in full ends with the last of them on the thread, and is the
// thread's own.
TEST(ShapeTextFullWeighing, LastsWhileOneLivesOnItsThread)
{
    EXPECT_FALSE(ShapeTextFullWeighing::active());
    {
        const ShapeTextFullWeighing outer;
        {
            const ShapeTextFullWeighing inner;
            EXPECT_TRUE(ShapeTextFullWeighing::active());
        }
        EXPECT_TRUE(ShapeTextFullWeighing::active());
        bool elsewhere = true;
        std::thread([&elsewhere] { elsewhere = ShapeTextFullWeighing::active(); }).join();
        EXPECT_FALSE(elsewhere);
    }
    EXPECT_FALSE(ShapeTextFullWeighing::active());
}

} // namespace
