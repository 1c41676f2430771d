// Every default shape, plain and graded in each of its dimensions, as every
// sheet draws it (printed and on screen at the zoom a sheet opens with) and as
// a workbook's pictures show it: no text of a shape is crossed by a line of
// the shape (on a screen none comes within two pixels of one), no dimension value lies nearer another leg than its own nor
// (where it is no wider than its longest leg) has its middle nearer another,
// and none is printed below the legible 2 mm or shown below 8 pixels (on a
// screen at the zoom a sheet opens with, and in a picture). On a screen a
// value with no such place is not drawn at all; on paper and in a picture
// every value is.

#include "barlist_pages.h"
#include "drawn_records.h"
#include "drawn_sheets.h"
#include "every_sheet.h"

#include "core/model/modelrecordlib.h"
#include "core/model/shapebitmap.h"
#include "tables/framework/cell.h"
#include "tables/framework/form.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/ui/tableview.h"
#include "tables/processing/liaopaitable.h"

#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QPointF>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::RecordingDc;
using platform::Rect;
using Polyline = std::vector<QPointF>;
using test::fillEveryShapeList;
using test::isGradable;
using test::shapesOnPage;

constexpr double kPi = 3.14159265358979;

// Bars whose rises were once read as legs: hangers (top legs 20d, rise
// 600, bottom 350 or 360) whose rise stood under its right top leg, a bent-up bar
// whose rise 550 stood on its right leg beside the leg's 500, and a Z
// graded in all three dimensions whose riser's range stood over its bottom
// leg.
void fillReportedList(CVes_SetupTable& list)
{
    list.clearnAllLine();
    auto* element = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
    element->setNull(0);
    element->setElement(QStringLiteral("KL2"));
    element->setEleNum(1);
    list.appendLine(element);
    struct Dimension {
        const char* name;
        double first;
        double last;
    };
    struct Reported {
        CSteelRecordId key;
        float d;
        std::vector<Dimension> dimensions;
    };
    const Reported bars[] = {
        {{191, 7}, 18, {{"H", 600, 600}, {"B", 350, 350}}},
        {{191, 5}, 20, {{"L1", 500, 500}, {"H", 550, 550}, {"L2", 2400, 2400}, {"L3", 500, 500}}},
        {{191, 4}, 16, {{"L1", 1200, 800}, {"H", 500, 300}, {"L2", 1800, 1400}}},
        // The same, graded alike in its legs and its riser, and a hanger
        // whose rise and bottom once stood side by side as one number.
        {{191, 4}, 20, {{"L1", 500, 300}, {"H", 500, 300}, {"L2", 1000, 800}}},
        {{191, 7}, 20, {{"H", 600, 600}, {"B", 360, 360}}},
    };
    int number = 0;
    for (const Reported& reported : bars) {
        CVes_Steel bar;
        bar.setRecordId(reported.key);
        bar.setDN(reported.d);
        bar.grade = 3;
        bool graded = false;
        for (const Dimension& dimension : reported.dimensions)
            graded = graded || dimension.first != dimension.last;
        bar.setMultiVal(graded ? 1 : 0);
        bar.setMultiGroup(graded ? 5 : 0);
        for (const Dimension& dimension : reported.dimensions) {
            bar.setVarValue(QString::fromUtf8(dimension.name), dimension.first);
            bar.setVarValueE(QString::fromUtf8(dimension.name), dimension.last);
        }
        bar.count = 2;
        bar.number = QString::number(++number);
        bar.getFirstMidConnect()->stat = 0;
        list.Add(bar);
    }
    list.refreshCurPage();
}

// Whether the formula names the variable as a whole name.
bool names(const QString& formula, const QString& name)
{
    return formula.contains(QRegularExpression(
        QStringLiteral("(^|[^A-Za-z0-9_])%1($|[^A-Za-z0-9_])").arg(QRegularExpression::escape(name))));
}

// The sides a dimension stands by: those whose length it measures; a length
// that measures none, or an angle, also at the turns it gives (the side it
// names and the side before).
std::vector<bool> ownSides(const CVes_ModelRecord& shape, const CVes_Variable& v)
{
    const auto& sides = shape.m_arrSide;
    std::vector<bool> own(sides.size(), false);
    bool measures = false;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (names(sides[i]->m_lengthText, v.m_text))
            own[i] = measures = true;
    }
    if (!measures || v.getVarUnit() == CVes_Variable::kDegrees) {
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (names(sides[i]->m_angleText, v.m_text)) {
                own[i] = true;
                if (i > 0)
                    own[i - 1] = true;
            }
        }
    }
    return own;
}

// Where a shape was drawn: world units to the context's logical units.
struct Placement {
    double scale;
    QPoint origin;
    unsigned mirror;
    QPoint centre; // of the shape's world area, for mirroring

    QPointF operator()(QPointF p) const
    {
        if (mirror & 1)
            p.setX(2.0 * centre.x() - p.x());
        if (mirror & 2)
            p.setY(2.0 * centre.y() - p.y());
        return QPointF(p.x() / scale + origin.x(), p.y() / scale + origin.y());
    }
};

// Points on the arc about `c` of radius `r` from angle `from` through `sweep`.
void appendArcPoints(Polyline& out, QPointF c, double rx, double ry, double from, double sweep)
{
    const int n = std::max(4, int(std::ceil(std::abs(sweep) / (kPi / 36))));
    for (int i = 0; i <= n; ++i) {
        const double a = from + sweep * i / n;
        out.emplace_back(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    }
}

// A side as drawn, in logical units: a line, or the arc from its first
// point through its third to its second.
Polyline sidePoints(const CVes_Side& side, const Placement& at)
{
    const QPointF p1 = at(side.m_P1.ToPoint());
    const QPointF p2 = at(side.m_P2.ToPoint());
    if (side.getType() != CVes_Curve::kArc)
        return {p1, p2};
    const QPointF p3 = at(side.m_P3.ToPoint());
    // The centre: where the perpendicular bisectors of P1P2 and P1P3 meet.
    const double ax = p1.x(), ay = p1.y(), bx = p2.x(), by = p2.y(), cx = p3.x(), cy = p3.y();
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::abs(d) < 1e-9)
        return {p1, p2};
    const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay)
                       + (cx * cx + cy * cy) * (ay - by)) / d;
    const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx)
                       + (cx * cx + cy * cy) * (bx - ax)) / d;
    const QPointF c(ux, uy);
    const double r = std::hypot(ax - ux, ay - uy);
    const auto angle = [&](QPointF p) { return std::atan2(p.y() - c.y(), p.x() - c.x()); };
    const auto turn = [](double a) { return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi); };
    const double a1 = angle(p1);
    const double toEnd = turn(angle(p2) - a1);
    const double sweep = turn(angle(p3) - a1) <= toEnd ? toEnd : toEnd - 2 * kPi;
    Polyline out;
    appendArcPoints(out, c, r, r, a1, sweep);
    return out;
}

Polyline toDevice(const Polyline& logical, const RecordingDc& mapping)
{
    Polyline out;
    for (const QPointF& p : logical)
        out.push_back(mapping.LPtoDP(p.toPoint()));
    return out;
}

// The strokes a record drew, on the device: lines, polylines and arcs
// (counter-clockwise on the device from the start radial to the end one,
// as the painting context draws them).
std::vector<Polyline> strokesOf(const DcRecord& record)
{
    if (record.op != DcOp::LineTo && record.op != DcOp::Polyline && record.op != DcOp::Arc)
        return {};
    const std::unique_ptr<RecordingDc> mapping = test::mappingOf(record);
    std::vector<QPointF> points;
    for (const QPoint& p : record.points)
        points.push_back(mapping->LPtoDP(p));
    if (record.op != DcOp::Arc)
        return {points};
    Rect box = record.rect;
    mapping->LPtoDP(&box);
    box.NormalizeRect();
    const QPointF c((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    const double a = std::max(box.Width() / 2.0, 1e-9);
    const double b = std::max(box.Height() / 2.0, 1e-9);
    // Angles up the device, as the painting context takes them.
    const auto angleOf = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a); };
    const double from = angleOf(points[0]);
    double sweep = angleOf(points[1]) - from;
    while (sweep <= 1e-9)
        sweep += 2 * kPi;
    Polyline out;
    // Down the device is up the angles: y is negated.
    appendArcPoints(out, c, a, -b, from, std::min(sweep, 2 * kPi));
    return {out};
}

bool segmentMeets(QPointF p, QPointF q, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double d[2] = {q.x() - p.x(), q.y() - p.y()};
    const double lo[2] = {r.left() - p.x(), r.top() - p.y()};
    const double hi[2] = {r.right() - p.x(), r.bottom() - p.y()};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (lo[k] > 0 || hi[k] < 0)
                return false;
            continue;
        }
        double a = lo[k] / d[k], b = hi[k] / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

double distance(const Polyline& line, const QRectF& r)
{
    const auto toRect = [&](QPointF p) {
        const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
        const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
        return std::hypot(dx, dy);
    };
    const auto toSegment = [](QPointF p, QPointF a, QPointF b) {
        const QPointF d = b - a;
        const double l2 = QPointF::dotProduct(d, d);
        const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0) : 0.0;
        const QPointF n = a + d * t;
        return std::hypot(p.x() - n.x(), p.y() - n.y());
    };
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (segmentMeets(line[i - 1], line[i], r))
            return 0;
        best = std::min({best, toRect(line[i - 1]), toRect(line[i])});
        for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            best = std::min(best, toSegment(c, line[i - 1], line[i]));
    }
    return best;
}

double lengthOf(const Polyline& line)
{
    double length = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
    return length;
}

QRectF boxOf(const DcRecord& record)
{
    const Rect b = test::textBox(record);
    return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
}

// A text as a reader sees it: one record, or a graded value set on two
// lines ("3000～" right over "2000") read as one.
struct ShownText {
    QString text;
    QRectF box;          // on the device
    const DcRecord* first;
};

std::vector<ShownText> shownTexts(const std::vector<const DcRecord*>& records)
{
    std::vector<ShownText> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DcRecord& r = *records[i];
        ShownText shown{r.text, boxOf(r), &r};
        if (r.text.endsWith(QChar(0xFF5E)) && i + 1 < records.size()) {
            const QRectF below = boxOf(*records[i + 1]);
            const bool stacked = std::abs(below.top() - shown.box.bottom()) <= 2
                                 && below.left() < shown.box.right()
                                 && shown.box.left() < below.right();
            if (stacked) {
                shown.text += records[++i]->text;
                shown.box = shown.box.united(below);
            }
        }
        out.push_back(std::move(shown));
    }
    return out;
}

// A shape as one drawing put it: its record (for the sides and formulas),
// the variables it showed and where.
struct DrawnShape {
    QString where;
    const CVes_ModelRecord* shape;
    const VariableArray* variables;
    int multi;
    Placement at;
    Rect drawnRect; // logical
    // The smallest height a value is read at, in device pixels.
    double legiblePixels;
    // A value may be left out (on a screen) rather than drawn too small or
    // by another leg.
    bool mayLeaveOut = false;
    // Every value has its middle nearer its own sides, however wide.
    bool middleNearestAlways = false;
    // Every value, however wide, has its middle no nearer another side than
    // its own (on a screen, where one that has no such place is left out).
    bool middleNeverByAnother = false;
    // The unit the sheet shows its shapes' lengths in.
    platform::LengthUnit shownIn = platform::LengthUnit::Millimetre;
};

// The smallest text a reader reads: 2 mm on paper, 8 pixels of a 96-dpi
// screen (a sheet on the screen at the zoom it opens with, a workbook's
// picture).
constexpr double kScreenLegiblePixels = 8.0;
double legiblePixels(test::Device device)
{
    return device == test::Device::Printer ? 2.0 / 25.4 * 600 : kScreenLegiblePixels;
}

// The least distance, in pixels, from a text of a shape on a screen to the
// shape's lines. Both are rounded to whole pixels where they are measured,
// which may take a pixel off it.
constexpr double kScreenLineGap = 2.0;

// What fails of one dimension value drawn as `text`: below the legible
// height, past its cell, nearer another side than its own or its middle
// nearer another side.
struct ValueCheck {
    const DrawnShape& drawn;
    const std::vector<Polyline>& sides; // on the device; empty for joints
    QRectF cell;                        // on the device

    QStringList operator()(const CVes_Variable& v, const QString& value, const ShownText& text) const
    {
        QStringList faults;
        // Heights are whole logical units: a unit's rounding is allowed.
        const double scaleY = std::abs(test::mappingOf(*text.first)->scaleY());
        const double pixels = std::abs(text.first->font.logFont().lfHeight) * scaleY;
        if (pixels + std::max(scaleY, 0.1) < drawn.legiblePixels)
            faults << QStringLiteral("%1: %2 \"%3\" is %4 px high, below the legible %5")
                          .arg(drawn.where, v.m_text, value)
                          .arg(pixels, 0, 'f', 1)
                          .arg(drawn.legiblePixels, 0, 'f', 1);
        const QRectF box = text.box;
        // Inside the cell (the box is rounded to device units), and clear of
        // its left and right edges, where the border would be drawn over the
        // value's last letter: a graded value too long for a narrow cell is
        // set on two lines, never cut.
        if (!cell.adjusted(1, -1, -1, 1).contains(box))
            faults << QStringLiteral("%1: %2 \"%3\" runs onto its cell's edge").arg(drawn.where, v.m_text, value);
        // On a screen it keeps off its cell's border as it keeps off the
        // shape's lines: a value a pixel from its row's line reads as struck
        // through or as the next row's.
        if (drawn.mayLeaveOut) {
            const double fromBorder = std::min({box.left() - cell.left(), cell.right() - box.right(),
                                                box.top() - cell.top(), cell.bottom() - box.bottom()});
            if (fromBorder < kScreenLineGap)
                faults << QStringLiteral("%1: %2 \"%3\" stands %4 px from its cell's border")
                              .arg(drawn.where, v.m_text, value)
                              .arg(fromBorder, 0, 'f', 1);
        }
        // Its box, and its middle (a reader takes a value for the side its
        // middle lies nearest), no nearer another side than its own. A value
        // wider than the longest of its own sides has no place with its
        // middle beside one where the next side turns off square at its
        // ends (a graded rise of a Z in a low cell): it stands across that
        // side where the cell leaves room, else its box stands by it.
        const std::vector<bool> own = ownSides(*drawn.shape, v);
        double longestOwn = 0;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (own[i])
                longestOwn = std::max(longestOwn, lengthOf(sides[i]));
        }
        const QPointF middle = box.center();
        std::vector<std::pair<QString, QRectF>> measured{{QStringLiteral("lies"), box}};
        if (box.width() <= longestOwn || drawn.middleNearestAlways || drawn.middleNeverByAnother)
            measured.emplace_back(QStringLiteral("has its middle"), QRectF(middle, middle));
        for (const auto& [what, area] : measured) {
            double ownDistance = std::numeric_limits<double>::infinity();
            double otherDistance = ownDistance;
            for (std::size_t i = 0; i < sides.size(); ++i) {
                if (sides[i].empty())
                    continue;
                double& d = own[i] ? ownDistance : otherDistance;
                d = std::min(d, distance(sides[i], area));
            }
            // Both are rounded to device units. A middle the frame keeps
            // nearest its own sides lies plainly nearer them: one as near
            // another side (below the foot of a slope, beside the next
            // leg's value) reads as that side's as well.
            const bool plainly = drawn.middleNearestAlways && area.width() == 0;
            if (std::isfinite(ownDistance)
                && (plainly ? otherDistance < ownDistance + 1.5 : otherDistance + 1.5 < ownDistance))
                faults << QStringLiteral("%1: %2 \"%3\" %4 %5 from another side and %6 from its own")
                              .arg(drawn.where, v.m_text, value, what)
                              .arg(otherDistance, 0, 'f', 1)
                              .arg(ownDistance, 0, 'f', 1);
        }
        return faults;
    }
};

// What fails in the records of one drawing of `shape`: texts under its
// cell's clip crossed by a stroke drawn under that clip, dimension values
// nearer another side than their own, dimension values not drawn once.
QStringList faultsOf(const DrawnShape& shape, const auto& records)
{
    DrawnShape drawn = shape;
    QStringList faults;
    // The clip of the cell the shape was drawn in.
    std::optional<Rect> clip;
    for (const DcRecord& r : records) {
        if (r.op != DcOp::TextOut || !r.state->clip)
            continue;
        const std::unique_ptr<RecordingDc> mapping = test::mappingOf(r);
        Rect area = drawn.drawnRect;
        mapping->LPtoDP(&area);
        area.NormalizeRect();
        if (r.state->clip->PtInRect(area.CenterPoint())) {
            clip = *r.state->clip;
            break;
        }
    }
    if (!clip)
        return {drawn.where + QStringLiteral(": no text drawn in its cell")};
    drawn.where += QStringLiteral(" (cell %1×%2 px)").arg(clip->Width()).arg(clip->Height());
    // What was drawn in the cell, in order: a line drawn before an area
    // filled over it shows only outside that area.
    std::vector<std::pair<std::size_t, const DcRecord*>> texts;
    std::vector<std::pair<std::size_t, Polyline>> strokes;
    std::vector<std::pair<std::size_t, QRectF>> fills;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DcRecord& r = records[i];
        if (!r.state->clip || *r.state->clip != *clip)
            continue;
        if (r.op == DcOp::TextOut && !r.text.trimmed().isEmpty())
            texts.emplace_back(i, &r);
        for (Polyline& s : strokesOf(r))
            strokes.emplace_back(i, std::move(s));
        if (r.op == DcOp::FillSolidRect) {
            Rect area = r.rect;
            test::mappingOf(r)->LPtoDP(&area);
            area.NormalizeRect();
            fills.emplace_back(i, QRectF(QPointF(area.left, area.top), QPointF(area.right, area.bottom)));
        }
    }
    const std::unique_ptr<RecordingDc> mapping = test::mappingOf(*texts.front().second);

    for (const auto& [at, text] : texts) {
        // Both boxes are rounded to whole device units.
        const QRectF box = boxOf(*text).adjusted(1, 1, -1, -1);
        const auto hidden = [&, at = at](std::size_t strokeAt) {
            return std::any_of(fills.begin(), fills.end(), [&](const auto& fill) {
                return fill.first > strokeAt && fill.first < at
                       && fill.second.adjusted(-1, -1, 1, 1).contains(box);
            });
        };
        for (const auto& [strokeAt, s] : strokes) {
            if (distance(s, box) == 0 && !hidden(strokeAt)) {
                faults << QStringLiteral("%1: \"%2\" is crossed by a line").arg(drawn.where, text->text);
                break;
            }
        }
        // On a screen a text a pixel from a line reads as touching it
        // ("5610" on its leg): it keeps a gap a reader sees, but from a
        // line broken behind it (a value set across its own leg).
        if (!drawn.middleNeverByAnother)
            continue;
        for (const auto& [strokeAt, s] : strokes) {
            const double apart = distance(s, boxOf(*text));
            if (apart < kScreenLineGap - 1 && !hidden(strokeAt)) {
                faults << QStringLiteral("%1: \"%2\" stands %3 px from a line")
                              .arg(drawn.where, text->text)
                              .arg(apart, 0, 'f', 1);
                break;
            }
        }
    }

    // On a screen two texts of a shape side by side keep a space apart: a
    // pixel or two between a rise's "600" and a bottom's "360" reads as one
    // number ("360600").
    if (drawn.middleNeverByAnother) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QRectF a = boxOf(*texts[i].second);
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF b = boxOf(*texts[j].second);
                const double level = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                const double apart = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
                const double space = std::min(a.height(), b.height()) / 4;
                if (level > std::min(a.height(), b.height()) / 2 && apart < space)
                    faults << QStringLiteral("%1: \"%2\" stands %3 px from \"%4\", less than a space")
                                  .arg(drawn.where, texts[i].second->text)
                                  .arg(apart, 0, 'f', 1)
                                  .arg(texts[j].second->text);
            }
        }
    }

    std::vector<Polyline> sides;
    for (const auto& side : drawn.shape->m_arrSide)
        sides.push_back(side->isConnect() ? Polyline() : toDevice(sidePoints(*side, drawn.at), *mapping));
    const QRectF cell(QPointF(clip->left, clip->top), QPointF(clip->right, clip->bottom));
    const ValueCheck check{drawn, sides, cell};
    // Dimensions that show the same value (the two legs of a U) are told
    // apart by where their values stand: each takes one of the texts, as
    // the texts fail least.
    std::map<QString, std::vector<const CVes_Variable*>> byValue;
    const ShownLengthUnit shownIn(drawn.shownIn);
    for (const auto& v : *drawn.variables) {
        if (v->m_type <= CVes_Variable::kStandard)
            continue;
        CVes_Variable shown(*v);
        shown.setMutiVal(drawn.multi);
        byValue[shown.valueText()].push_back(v.get());
    }
    std::vector<const DcRecord*> textRecords;
    for (const auto& text : texts)
        textRecords.push_back(text.second);
    const std::vector<ShownText> shown = shownTexts(textRecords);
    for (const auto& [value, variables] : byValue) {
        std::vector<const ShownText*> found;
        for (const ShownText& text : shown) {
            if (text.text == value)
                found.push_back(&text);
        }
        // Left out where allowed: the values drawn are those of some of
        // the dimensions showing it.
        if (drawn.mayLeaveOut && found.size() < variables.size()) {
            std::vector<const CVes_Variable*> owners = variables;
            std::sort(owners.begin(), owners.end());
            std::optional<QStringList> fewest;
            do {
                QStringList tried;
                for (std::size_t i = 0; i < found.size(); ++i)
                    tried += check(*owners[i], value, *found[i]);
                if (!fewest || tried.size() < fewest->size())
                    fewest = tried;
            } while (!fewest->isEmpty() && std::next_permutation(owners.begin(), owners.end()));
            faults += *fewest;
            continue;
        }
        if (found.size() != variables.size()) {
            for (const CVes_Variable* v : variables) {
                if (isGradable(*v))
                    faults << QStringLiteral("%1: %2 \"%3\" is drawn %4 times")
                                  .arg(drawn.where, v->m_text, value).arg(found.size());
            }
            continue;
        }
        std::optional<QStringList> fewest;
        std::sort(found.begin(), found.end());
        do {
            QStringList tried;
            for (std::size_t i = 0; i < variables.size(); ++i)
                tried += check(*variables[i], value, *found[i]);
            if (!fewest || tried.size() < fewest->size())
                fewest = tried;
        } while (!fewest->isEmpty() && std::next_permutation(found.begin(), found.end()));
        faults += *fewest;
    }
    return faults;
}

DrawnShape drawnShape(const QString& where, CVes_ModelReference& bar, test::Device device)
{
    const CVes_ModelRecord* record = bar.getRecord();
    return {where,
            record,
            &bar.getVarArray(),
            bar.isMultiVal(),
            {record->getDrawScale(&bar.drawnRect()), bar.drawnOrigin(), bar.getMirror(),
             QPoint(record->m_rectW / 2, record->m_rectH / 2)},
            bar.drawnRect(),
            legiblePixels(device),
            device == test::Device::Screen};
}

// The lists whose sheets are drawn: every default shape plain and graded
// in each dimension, the generated list that strains every column, and rows
// of bars graded in all their dimensions.
// The reported bars also in sheets in centimetres (the bent-up bar's legs
// 50, rise 55, top 240) and in metres, the quantity sheet and its sorted
// sheet too.
enum class ShapeList { EveryShape, Straining, GradedShapes, Reported, ReportedInCm, ReportedInM };

bool isReported(ShapeList kind)
{
    return kind == ShapeList::Reported || kind == ShapeList::ReportedInCm
           || kind == ShapeList::ReportedInM;
}

std::string shapeListName(const std::tuple<ShapeList, test::Device>& param)
{
    static const char* const kLists[] = {"everyShape", "straining", "gradedShapes", "reported",
                                         "reportedInCm", "reportedInM"};
    return std::string(kLists[int(std::get<0>(param))])
           + (std::get<1>(param) == test::Device::Printer ? "Printed" : "OnScreen");
}

class ShapeDimensions : public ::testing::TestWithParam<std::tuple<ShapeList, test::Device>> {};

std::string drawnListName(ShapeList kind)
{
    static const char* const kLists[] = {"everyShape", "straining", "gradedShapes", "reported",
                                         "reportedInCm", "reportedInM"};
    return kLists[int(kind)];
}

// What fails of the shapes on one page drawn of a list of `kind`.
test::PageFindings shapeFaultsOn(const test::DrawnPage& page, ShapeList kind, test::Device device)
{
    test::PageFindings found;
    if (page.page == 0)
        return found; // the cover shows no shape
    for (CVes_ModelReference* bar : shapesOnPage(page.table)) {
        const QString where = QStringLiteral("%1 page %2 shape %3")
                                  .arg(page.sheet).arg(page.page)
                                  .arg(bar->getRecordId().ToString());
        DrawnShape drawn = drawnShape(where, *bar, device);
        // The reported bars' values read as their own sides on
        // paper, however wide. On a screen a quantity sheet's rows
        // at the width-fitted zoom are too low for a riser's range
        // to stand across the riser: it stands by its box, its
        // middle never nearer another side (over the next leg), or
        // it is not drawn.
        const bool reported = isReported(kind);
        drawn.middleNearestAlways = reported && device == test::Device::Printer;
        drawn.middleNeverByAnother = device == test::Device::Screen;
        drawn.shownIn = page.shapeUnit;
        found.lines += faultsOf(drawn, page.dc.records());
        ++found.count;
    }
    return found;
}

// Every page of every sheet of each list, on each device, read as it is
// drawn (shared with the other checks of the same pages); each page is
// drawn again at once, as a window repaints it, and must draw the same.
const bool kShapeDimensionsRead = [] {
    test::addDrawnList("reported", fillReportedList);
    test::addDrawnList("reportedInCm", [](CVes_SetupTable& list) {
        fillReportedList(list);
        test::toCentimetres(list);
    });
    test::addDrawnList("reportedInM", [](CVes_SetupTable& list) {
        fillReportedList(list);
        test::toUnit(list, CVes_Template::kMetre);
    });
    for (ShapeList kind : {ShapeList::EveryShape, ShapeList::Straining, ShapeList::GradedShapes,
                           ShapeList::Reported, ShapeList::ReportedInCm, ShapeList::ReportedInM}) {
        for (test::Device device : {test::Device::Printer, test::Device::Screen})
            test::addPageReader(drawnListName(kind), test::drawingOn(device), "shapeDimensions", {},
                                true, [kind, device](const test::DrawnPage& page) {
                                    return shapeFaultsOn(page, kind, device);
                                });
    }
    return true;
}();

TEST_P(ShapeDimensions, StandBesideTheirOwnSidesOnEverySheet)
{
    const auto [kind, device] = GetParam();
    ASSERT_TRUE(kShapeDimensionsRead);
    QStringList faults;
    int drawings = 0;
    for (const auto& [at, found] :
         test::foundOnPages(drawnListName(kind), test::drawingOn(device), "shapeDimensions")) {
        faults += found.lines;
        drawings += found.count;
    }
    EXPECT_GT(drawings, isReported(kind) ? 20 : 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 300).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ListsAndDevices, ShapeDimensions,
    ::testing::Combine(::testing::Values(ShapeList::EveryShape, ShapeList::Straining,
                                         ShapeList::GradedShapes, ShapeList::Reported,
                                         ShapeList::ReportedInCm, ShapeList::ReportedInM),
                       ::testing::Values(test::Device::Printer, test::Device::Screen)),
    [](const auto& info) { return shapeListName(info.param); });

// The bent-up bar of the reported list (legs 50, rise 55 at 45°, top 240
// in cm) on a screen, on the quantity sheet and its sorted sheet: at the
// zoom the sheet opens with, every one of its values is drawn, the rise
// with its middle plainly nearer a slope than any other leg and clear of
// the other values along its line; at any zoom below, the rise is so or
// not drawn at all, never set beside "50" or "240" (read "50 55").
TEST(ShapeDimensionsOnScreen, BentUpRiseStandsByItsSlopeOrIsLeftOut)
{
    CVes_SetupTable list;
    fillReportedList(list);
    test::toCentimetres(list);
    test::EverySheet sheets(list, {QStringLiteral("钢筋用量表"), QStringLiteral("用量表排序")});
    const CSteelRecordId bentUp{191, 5};
    for (const char* name : {"钢筋用量表", "用量表排序"}) {
        CVes_TableBase& table = *sheets.named(QString::fromUtf8(name));
        RecordingDc opened = test::deviceFor(test::Device::Screen);
        test::drawPage(opened, table, 1, test::Device::Screen);
        const double openedAt = table.getScale();
        int leftOut = 0;
        for (double zoom = openedAt; zoom > 0.99; zoom -= 0.05) {
            if (zoom != openedAt)
                table.setScale(zoom);
            RecordingDc dc = test::deviceFor(test::Device::Screen);
            test::drawPage(dc, table, 1, test::Device::Screen);
            const QString where = QStringLiteral("%1 at %2 %").arg(QString::fromUtf8(name)).arg(std::lround(zoom * 100));
            CVes_ModelReference* bar = nullptr;
            for (CVes_ModelReference* shape : shapesOnPage(table)) {
                if (shape->getRecordId() == bentUp)
                    bar = shape;
            }
            ASSERT_TRUE(bar) << where.toStdString();
            // The texts drawn in the bar's cell.
            std::vector<const DcRecord*> texts;
            for (const DcRecord& r : dc.records()) {
                if (r.op != DcOp::TextOut || !r.state->clip || r.text.trimmed().isEmpty())
                    continue;
                Rect area = bar->drawnRect();
                test::mappingOf(r)->LPtoDP(&area);
                area.NormalizeRect();
                if (r.state->clip->PtInRect(area.CenterPoint()))
                    texts.push_back(&r);
            }
            // A row too low for any value to keep clear of its borders
            // shows none: the rise is left out with the others.
            if (texts.empty() && zoom != openedAt) {
                ++leftOut;
                continue;
            }
            ASSERT_FALSE(texts.empty()) << where.toStdString();
            QStringList shown;
            for (const DcRecord* r : texts)
                shown << r->text;
            const auto rise = std::find_if(texts.begin(), texts.end(),
                                           [](const DcRecord* r) { return r->text == QStringLiteral("55"); });
            if (zoom == openedAt) {
                EXPECT_EQ(shown.count(QStringLiteral("50")), 2) << where.toStdString();
                EXPECT_TRUE(shown.contains(QStringLiteral("240"))) << where.toStdString();
                ASSERT_NE(rise, texts.end()) << where.toStdString() << ": " << shown.join(u' ').toStdString();
            }
            if (rise == texts.end()) {
                ++leftOut;
                continue;
            }
            const QRectF box = boxOf(**rise);
            const QPointF middle = box.center();
            // Its middle plainly nearer a slope than the level legs.
            const CVes_ModelRecord* record = bar->getRecord();
            const DrawnShape drawn = drawnShape(where, *bar, test::Device::Screen);
            const CVes_Variable* riseVariable = nullptr;
            for (const auto& v : record->m_arrVar) {
                if (v->m_text == QStringLiteral("H"))
                    riseVariable = v.get();
            }
            ASSERT_TRUE(riseVariable);
            const std::vector<bool> own = ownSides(*record, *riseVariable);
            const std::unique_ptr<RecordingDc> mapping = test::mappingOf(**rise);
            double ownDistance = std::numeric_limits<double>::infinity();
            double otherDistance = ownDistance;
            for (std::size_t i = 0; i < record->m_arrSide.size(); ++i) {
                const auto& side = record->m_arrSide[i];
                if (side->isConnect())
                    continue;
                double& d = own[i] ? ownDistance : otherDistance;
                d = std::min(d, distance(toDevice(sidePoints(*side, drawn.at), *mapping),
                                         QRectF(middle, middle)));
            }
            EXPECT_GT(otherDistance - ownDistance, box.height() / 4)
                << where.toStdString() << ": the rise's middle " << ownDistance
                << " px from a slope and " << otherDistance << " px from a level leg";
            // Clear of the other values in line with it by a text's height.
            for (const DcRecord* other : texts) {
                if (other == *rise)
                    continue;
                const QRectF b = boxOf(*other);
                const bool level = std::min(b.bottom(), box.bottom()) - std::max(b.top(), box.top()) > 0;
                const double apart = std::max(b.left(), box.left()) - std::min(b.right(), box.right());
                EXPECT_FALSE(level && apart < box.height())
                    << where.toStdString() << ": the rise stands " << apart << " px beside \""
                    << other->text.toStdString() << "\"";
            }
        }
        // Below the zoom it opens with, the rise is left out at some zoom.
        EXPECT_GT(leftOut, 0) << name;
    }
}

QString barNumber(CVes_ModelReference& shape)
{
    const auto* bar = dynamic_cast<const CVes_BarCore*>(&shape);
    return bar ? bar->number : QString();
}

// A dimension value opens for editing where it is drawn, on the sheets
// whose shapes are edited by clicking them: its middle and every corner of
// its box find it, though its frame moved it beside its side or made it
// smaller (it once opened only when clicked 2–4 px below its digits).
TEST(ShapeDimensionClicks, FindEachValueWhereItIsDrawn)
{
    CVes_SetupTable list;
    fillEveryShapeList(list);
    test::EverySheet sheets(list, {QStringLiteral("加工明细单"), QStringLiteral("钢筋用量表")});
    QStringList faults;
    int values = 0;
    for (const char* name : {"配料单", "加工明细单", "钢筋用量表"}) {
        CVes_TableBase& table = *sheets.named(QString::fromUtf8(name));
        for (int page = 1; page <= table.getPages(); ++page) {
            RecordingDc dc = test::deviceFor(test::Device::Screen);
            test::drawPage(dc, table, page, test::Device::Screen);
            std::vector<const DcRecord*> records;
            for (const DcRecord& r : dc.records()) {
                if (r.op == DcOp::TextOut && r.state->clip)
                    records.push_back(&r);
            }
            const std::vector<ShownText> texts = shownTexts(records);
            for (CVes_ModelReference* bar : shapesOnPage(table)) {
                for (const auto& v : bar->getVarArray()) {
                    if (!isGradable(*v))
                        continue;
                    CVes_Variable shown(*v);
                    shown.setMutiVal(bar->isMultiVal());
                    const QString value = shown.valueText();
                    // The value among the texts drawn in the bar's area.
                    const ShownText* drawn = nullptr;
                    for (const ShownText& t : texts) {
                        if (t.text != value)
                            continue;
                        Rect area = bar->drawnRect();
                        test::mappingOf(*t.first)->LPtoDP(&area);
                        area.NormalizeRect();
                        if (t.first->state->clip->PtInRect(area.CenterPoint()))
                            drawn = &t;
                    }
                    if (!drawn)
                        continue;
                    ++values;
                    const QRect box = drawn->box.toRect();
                    const std::unique_ptr<RecordingDc> mapping = test::mappingOf(*drawn->first);
                    for (QPoint p : {box.center(), QPoint(box.left() + 1, box.top() + 1),
                                     QPoint(box.right(), box.top() + 1),
                                     QPoint(box.left() + 1, box.bottom()),
                                     QPoint(box.right(), box.bottom())}) {
                        mapping->DPtoLP(&p);
                        if (bar->getSelectVar(p) != v.get())
                            faults << QStringLiteral("%1 page %2 shape %3 bar %4: %5 \"%6\" not found at (%7, %8)")
                                          .arg(QString::fromUtf8(name)).arg(page)
                                          .arg(bar->getRecordId().ToString(),
                                               barNumber(*bar), v->m_text, value)
                                          .arg(p.x()).arg(p.y());
                    }
                }
            }
        }
    }
    EXPECT_GT(values, 500);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 100).join(u'\n').toStdString();
}

// What fails in the pictures a workbook puts in the shape cells of the
// list's bars, at both the sizes the sheets give them.
QStringList pictureFaults(CVes_SetupTable& list, bool middleNearestAlways)
{
    QStringList faults;
    for (CVes_TableBaseLine* base : list.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(base);
        if (line->isNull() || !line->isSteelLine())
            continue;
        CVes_Steel& bar = line->m_steel;
        for (const QSize size : {QSize(180, 32), QSize(120, 32)}) {
            std::unique_ptr<CVes_ModelRecord> record = bar.makeWorkingRecord();
            if (!record) {
                faults << QStringLiteral("bar %1 has no shape").arg(bar.number);
                continue;
            }
            RecordingDc dc;
            platform::Bitmap picture;
            ModelRecordToBitmap(picture, record.get(), size.width(), size.height(), &dc,
                                bar.getMirror());
            // The picture is drawn into a memory context without a clip of
            // its own: every record of it is the shape's, and the picture's
            // edges are its cell's.
            std::vector<DcRecord> records;
            for (DcRecord r : dc.records()) {
                if (r.dc == 0)
                    continue;
                auto state = std::make_shared<platform::DcState>(*r.state);
                state->clip = Rect(0, 0, size.width(), size.height());
                r.state = std::move(state);
                records.push_back(std::move(r));
            }
            const DrawnShape drawn{
                QStringLiteral("picture %1×%2 shape %3 bar %4")
                    .arg(size.width()).arg(size.height())
                    .arg(bar.getRecordId().ToString(), bar.number),
                record.get(),
                &bar.getVarArray(),
                bar.isMultiVal(),
                {record->getDrawScale(&record->m_drawnRect), record->m_drawnAt, bar.getMirror(),
                 QPoint(record->m_rectW / 2, record->m_rectH / 2)},
                record->m_drawnRect,
                kScreenLegiblePixels,
                false, // a picture shows every value
                middleNearestAlways};
            faults += faultsOf(drawn, records);
        }
    }
    return faults;
}

TEST(ShapeDimensionPictures, StandBesideTheirOwnSides)
{
    CVes_SetupTable list;
    fillEveryShapeList(list);
    const QStringList faults = pictureFaults(list, false);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 300).join(u'\n').toStdString();
}

// In a picture only 32 pixels high, the reported bars' values each have
// their middle nearest the side they measure: the Z graded in all three
// dimensions is drawn smaller, its riser's range across the riser, where
// beside it the range stood over the bottom leg and the bottom leg's range
// floated in the corner above the riser.
TEST(ShapeDimensionPictures, ReadAsTheirOwnSidesInALowPicture)
{
    CVes_SetupTable list;
    fillReportedList(list);
    const QStringList faults = pictureFaults(list, true);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join(u'\n').toStdString();
}

} // namespace

namespace {

// Prints every sheet of `list` to PDF files named from `stem`, kept for a
// person to look at.
void printSheetsForReview(CVes_SetupTable& list, const QString& stem)
{
    test::EverySheet sheets(list);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::printSheetsForReview(sheets, QDir(dir.path()), stem);
}

// The reported bars and every default shape on every sheet, printed, and
// the reported bars in the pictures a workbook gives them, kept for a
// person to look at.
TEST(ShapeDimensionReview, PrintsTheReportedBarsForAPersonToLookAt)
{
    const QString folder = qEnvironmentVariable("RODO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "only with RODO_SCREENSHOT_DIR";
    CVes_SetupTable everyShape;
    fillEveryShapeList(everyShape);
    printSheetsForReview(everyShape, QStringLiteral("everyShape"));
    CVes_SetupTable list;
    fillReportedList(list);
    printSheetsForReview(list, QStringLiteral("reported"));
    for (CVes_TableBaseLine* base : list.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(base);
        if (line->isNull() || !line->isSteelLine())
            continue;
        CVes_Steel& bar = line->m_steel;
        for (const QSize size : {QSize(180, 32), QSize(120, 32)}) {
            std::unique_ptr<CVes_ModelRecord> record = bar.makeWorkingRecord();
            ASSERT_TRUE(record);
            platform::Bitmap picture;
            ModelRecordToBitmap(picture, record.get(), size.width(), size.height(), nullptr,
                                bar.getMirror());
            ASSERT_FALSE(picture.isNull());
            // Eight times larger, every pixel a square of them.
            const QImage large = picture.image()->scaled(size * 8);
            EXPECT_TRUE(large.save(QDir(folder).filePath(
                QStringLiteral("reported-picture-%1-%2x%3.png")
                    .arg(bar.number).arg(size.width()).arg(size.height()))));
        }
    }
}

} // namespace
