// Lines and texts drawn through the drawing context must give, pixel for
// pixel, the picture the plain painter calls give, whatever shortcut the
// context takes to draw them.

#include "platform/painterdc.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace platform;

namespace {

// Gives a 160 by 120 picture in logical units whose pixels scale by the ratio, so ratio 2 makes a
// 320 by 240 pixel image on which both sides still paint in the same 160 by 120 coordinates.
QImage blankImage(qreal ratio)
{
    QImage image(QSize(160, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The sizes are checked first so that pixel() never reads past the expected picture; the first
// differing pixel ends the comparison and names its place.
void expectSamePixels(const QImage& drawn, const QImage& expected)
{
    ASSERT_EQ(drawn.size(), expected.size());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
    }
}

// lines

struct LineCase {
    const char* name;
    std::vector<QPoint> path; // MoveTo the first, LineTo the others
    int penWidth;             // logical; 0 is the one-pixel cosmetic pen
    int penStyle;
    // The device pixel ratio of both pictures, so the same logical line covers ratio squared
    // pixels.
    qreal ratio;
    bool clipped;
    QPointF offset; // the painter's own offset, as a window inside another
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// A closed outline that ends where it began, so the last segment meets the first at a corner.
const std::vector<QPoint> kCellOutline{{120, 20}, {20, 20}, {20, 90}, {120, 90}, {120, 20}};
// Goes out and back over the same horizontal line, then ends with a repeated point, a LineTo of no
// length that must paint nothing.
const std::vector<QPoint> kCross{{10, 60}, {150, 60}, {80, 60}, {80, 5}, {80, 115}, {80, 115}};
const std::vector<QPoint> kSlants{{10, 10}, {150, 110}, {150, 10}, {10, 110}};
// Ends 1 << 30 units beyond the 160 by 120 picture: only the part inside it may show, as the
// painter shows it.
const std::vector<QPoint> kFarEnds{{10, 60}, {1 << 30, 60}, {80, 60}, {80, -(1 << 30)}};

class PainterLinePixels : public ::testing::TestWithParam<LineCase> {};

// A fill waits under the lines and another, drawn after them, must cover
// them: the order of painting stays the order of the calls.
TEST_P(PainterLinePixels, LinesPaintWhatThePainterPaints)
{
    const LineCase& c = GetParam();
    // The context's Rect takes right and bottom where QRect takes width and height: Rect(30, 15,
    // 130, 65) is this clip of 100 by 50, and Rect(100, 50, 140, 90) is over's 40 by 40.
    const QRect under(0, 0, 160, 120), over(100, 50, 40, 40), clip(30, 15, 100, 50);
    const QColor ink(20, 40, 200);

    QImage drawn = blankImage(c.ratio);
    {
        QPainter painter(&drawn);
        // The painter is moved before the context wraps it, so the context must draw within the
        // painter's own transform.
        painter.translate(c.offset);
        PainterDc dc(&painter);
        dc.FillRect(Rect(0, 0, 160, 120), Brush(RGB(231, 231, 214)));
        dc.SelectObject(Pen(c.penStyle, c.penWidth, RGB(20, 40, 200)));
        if (c.clipped)
            dc.IntersectClipRect(Rect(30, 15, 130, 65));
        dc.MoveTo(c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i)
            dc.LineTo(c.path[i]);
        // Lifting the clip lets the second fill cover the lines whole, as setClipping(false) does
        // on the expected side.
        dc.SelectClipRgn(nullptr);
        dc.FillRect(Rect(100, 50, 140, 90), Brush(RGB(255, 200, 0)));
    }

    QImage expected = blankImage(c.ratio);
    {
        QPainter p(&expected);
        p.translate(c.offset);
        p.fillRect(under, QColor(231, 231, 214));
        // Widths 0 and 1 are both taken as a one-unit pen with flat caps and mitred joins; wider
        // pens, as in PenOfTwoUnits, end and join round.
        const bool thin = c.penWidth <= 1;
        QPen pen(ink, thin ? 1 : c.penWidth);
        pen.setCapStyle(thin ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
        // Dash lengths count in pen widths, so a one-unit pen gives 18 units of ink and then 6 of
        // gap.
        if (c.penStyle == PS_DASH)
            pen.setDashPattern({18, 6});
        // The gaps of a dashed line take the context's background, white.
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        p.setPen(pen);
        if (c.clipped)
            p.setClipRect(clip);
        // Each segment is drawn alone, and a segment of no length, such as kCross's last, is
        // skipped, so whatever path the context joins must give the pixels of separate lines.
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            if (c.path[i - 1] != c.path[i])
                p.drawLine(c.path[i - 1], c.path[i]);
        }
        p.setClipping(false);
        p.fillRect(over, QColor(255, 200, 0));
    }
    expectSamePixels(drawn, expected);
}

// The offsets of half and quarter pixels put the logical lines between device pixels, where
// rounding shows first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PainterLinePixels,
    ::testing::Values(
        LineCase{"OutlineAtRatio1", kCellOutline, 0, PS_SOLID, 1, false, {}},
        LineCase{"OutlineAtRatio2", kCellOutline, 0, PS_SOLID, 2, false, {}},
        LineCase{"OutlineAtRatio3", kCellOutline, 0, PS_SOLID, 3, false, {}},
        LineCase{"OutlineAtRatio4", kCellOutline, 0, PS_SOLID, 4, false, {}},
        LineCase{"OutlineClippedAtRatio1", kCellOutline, 0, PS_SOLID, 1, true, {}},
        LineCase{"OutlineClippedAtRatio3", kCellOutline, 0, PS_SOLID, 3, true, {}},
        LineCase{"CrossBothWaysWithAPointAtRatio1", kCross, 0, PS_SOLID, 1, false, {}},
        LineCase{"CrossBothWaysWithAPointAtRatio2", kCross, 0, PS_SOLID, 2, true, {}},
        LineCase{"PenOfOneUnitAtRatio2", kCross, 1, PS_SOLID, 2, false, {}},
        LineCase{"PenOfTwoUnitsAtRatio1", kCellOutline, 2, PS_SOLID, 1, false, {}},
        LineCase{"PenOfTwoUnitsAtRatio2", kCellOutline, 2, PS_SOLID, 2, true, {}},
        LineCase{"SlantsAtRatio1", kSlants, 0, PS_SOLID, 1, false, {}},
        LineCase{"SlantsAtRatio2", kSlants, 0, PS_SOLID, 2, true, {}},
        LineCase{"FarEndsAtRatio2", kFarEnds, 0, PS_SOLID, 2, false, {}},
        LineCase{"DashedAtRatio1", kCross, 0, PS_DASH, 1, false, {}},
        LineCase{"WholeOffsetAtRatio1", kCellOutline, 0, PS_SOLID, 1, true, {3, 7}},
        LineCase{"HalfPixelOffsetAtRatio1", kCellOutline, 0, PS_SOLID, 1, false, {0.5, 0.5}},
        LineCase{"HalfPixelOffsetAtRatio2", kCross, 0, PS_SOLID, 2, false, {0.5, 1.5}},
        LineCase{"QuarterPixelOffsetAtRatio2", kCellOutline, 0, PS_SOLID, 2, false, {0.25, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// texts

struct TextCase {
    const char* name;
    QString text;
    QString face;
    // TA_ flags or-ed together, one horizontal and one vertical.
    unsigned align;
    // Turns counterclockwise, as the expected side's rotate by minus a tenth of it shows: 900 is a
    // quarter turn.
    int escapement; // tenths of a degree
    qreal ratio;
    bool clipped;
    bool opaque;
    bool underline;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PainterTextPixels : public ::testing::TestWithParam<TextCase> {};

// Each text is drawn on two pictures in turn, as two paints of one page
// draw it: the second paint must match the first and the plain painter.
TEST_P(PainterTextPixels, TextsPaintWhatThePainterPaints)
{
    const TextCase& c = GetParam();
    LogFont lf;
    // A negative height asks for the character height, not the cell height, as in a LOGFONT.
    lf.lfHeight = -18;
    lf.lfEscapement = c.escapement;
    lf.lfUnderline = c.underline;
    lf.lfFaceName = c.face;
    const QPoint at(80, 60);
    const QRect clip(20, 20, 90, 45);

    QFont drawing, measured;
    std::vector<QImage> paints;
    // The second paint runs on a new context and may find what the first one kept, so both must
    // give the same picture.
    for (int paint = 0; paint < 2; ++paint) {
        QImage image = blankImage(c.ratio);
        PainterDc dc(&image);
        dc.SelectObject(Font(lf));
        dc.SetTextAlign(c.align);
        dc.SetTextColor(RGB(10, 10, 10));
        dc.SetBkColor(RGB(200, 230, 255));
        dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
        if (c.clipped)
            dc.IntersectClipRect(Rect(20, 20, 110, 65));
        dc.TextOut(at.x(), at.y(), c.text);
        // The font the text is drawn in and the font it is measured in: the expected picture takes
        // its advance from the first and its cell from the second.
        drawing = dc.drawingFont(lf);
        measured = dc.qtFont(lf);
        // Painting ends before the image is copied, so the copy holds every pixel drawn.
        dc.painter()->end();
        paints.push_back(image);
    }

    QImage expected = blankImage(c.ratio);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (c.clipped)
            p.setClipRect(clip);
        p.translate(at);
        p.rotate(-c.escapement / 10.0);
        // A Chinese face's cell is the em box its characters are drawn in,
        // not its stand-in's own cell.
        const QFontMetricsF metrics(measured);
        // Where the face has a cell of its own, its ascent scales by the pixel size and is
        // rounded: an ascent of 0.8 at pixel size 18 gives round(14.4) = 14, leaving a descent of
        // 4.
        const std::optional<FaceCell> cell = originalCell(c.face);
        const double ascent = cell ? std::round(cell->ascent * measured.pixelSize()) : metrics.ascent();
        const double descent = cell ? measured.pixelSize() - ascent : metrics.descent();
        const double width = QFontMetricsF(drawing).horizontalAdvance(c.text);
        double x = 0;
        // TA_CENTER holds the TA_RIGHT bit too, so only an exact match is centred; TA_BASELINE
        // likewise holds TA_BOTTOM and is tested first.
        if ((c.align & TA_CENTER) == TA_CENTER)
            x = -width / 2;
        else if (c.align & TA_RIGHT)
            x = -width;
        // Aligned to the top, the anchor is the cell's top and the baseline lies one ascent below
        // it.
        double baseline = ascent;
        if ((c.align & TA_BASELINE) == TA_BASELINE)
            baseline = 0;
        else if (c.align & TA_BOTTOM)
            baseline = -descent;
        // The background spans the cell from its top to its bottom and as wide as the text; an
        // empty text has width 0 and fills nothing.
        if (c.opaque)
            p.fillRect(QRectF(x, baseline - ascent, width, ascent + descent),
                       QColor(200, 230, 255));
        p.setFont(drawing);
        p.setPen(QColor(10, 10, 10));
        p.drawText(QPointF(x, baseline), c.text);
    }
    // Each paint is compared against the same expected picture, so a kept font or layout that drew
    // differently would show on the second.
    expectSamePixels(paints[0], expected);
    expectSamePixels(paints[1], expected);
}

const QString kSong = QStringLiteral("宋体");
const QString kTimes = QStringLiteral("Times New Roman");

// The cases cross Latin, Chinese and mixed faces, a fallback face, right-to-left words, a tab,
// turns, clips and ratios 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, PainterTextPixels,
    ::testing::Values(
        TextCase{"LatinFromTopLeft", "12.62", kTimes, TA_LEFT | TA_TOP, 0, 1, false, false, false},
        TextCase{"LatinCentredOnBaseline", "3156", kTimes, TA_CENTER | TA_BASELINE, 0, 1, false, false, false},
        TextCase{"ChineseCentred", QStringLiteral("钢筋配料单"), kSong, TA_CENTER | TA_TOP, 0, 1, false, false, false},
        TextCase{"ChineseCentredAtRatio2", QStringLiteral("钢筋配料单"), kSong, TA_CENTER | TA_TOP, 0, 2, false, false, false},
        TextCase{"MixedFromTheRightAtRatio2", QStringLiteral("KL1(2A) 框架梁"), kSong, TA_RIGHT | TA_BOTTOM, 0, 2, false, false, false},
        TextCase{"MixedFallbackAtRatio3", QStringLiteral("重(长):{8：4.95}"), kTimes, TA_LEFT | TA_BASELINE, 0, 3, false, false, false},
        TextCase{"EmptyOnOpaqueBackground", QString(), kTimes, TA_CENTER | TA_TOP, 0, 1, false, true, false},
        TextCase{"OpaqueBackgroundAtRatio2", QStringLiteral("上部通长筋"), kSong, TA_CENTER | TA_TOP, 0, 2, false, true, false},
        TextCase{"ClippedAtRatio1", QStringLiteral("构件编号 KL1"), kSong, TA_CENTER | TA_BASELINE, 0, 1, true, false, false},
        TextCase{"ClippedAtRatio4", QStringLiteral("构件编号 KL1"), kSong, TA_LEFT | TA_TOP, 0, 4, true, false, false},
        TextCase{"TurnedAQuarter", QStringLiteral("500 两端"), kSong, TA_CENTER | TA_BOTTOM, 900, 1, false, false, false},
        TextCase{"TurnedThirtyDegreesAtRatio2", "6000", kTimes, TA_LEFT | TA_BASELINE, 300, 2, false, false, false},
        TextCase{"TurnedAndClipped", QStringLiteral("45°"), kTimes, TA_RIGHT | TA_TOP, -450, 1, true, false, false},
        TextCase{"RightToLeftWordsAmongLatin", QStringLiteral("KL1 שלום 12"), kTimes, TA_CENTER | TA_TOP, 0, 2, false, false, false},
        TextCase{"WithATab", "a\tb", kTimes, TA_CENTER | TA_TOP, 0, 1, false, false, false},
        TextCase{"Underlined", QStringLiteral("编制 date"), kSong, TA_LEFT | TA_TOP, 0, 2, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
