/*
 * Tests a drawing context that records each call as data instead of painting it. They check its
 * mapping from logical to device units, its stack of saved states, the objects it selects and
 * hands back, its fixed text metrics and text layout, its clip box and visibility, and the list
 * that stores the records. Each test builds a RecordingDc, in some tests from a Device made by the
 * helper below, makes calls on it and reads back records, segments, texts or mapped values. Memory
 * contexts created from it append to the same list, and each of their records carries the
 * context's number.
 */
#include "platform/recordingdc.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Sets the same resolution on both axes and a surface of w by h device pixels; every other Device
// field keeps its default, so DeviceCapabilities sets printing itself.
RecordingDc::Device device(int dpi, int w = 800, int h = 600)
{
    RecordingDc::Device d;
    d.dpiX = d.dpiY = dpi;
    d.width = w;
    d.height = h;
    return d;
}

// mapping

struct MappingCase {
    const char* name;
    int mode;
    QSize windowExt, viewportExt;
    QPoint windowOrg, viewportOrg;
    // logical and device are one point seen from each side, and the test maps it both ways, so
    // each case uses numbers that divide exactly in both directions.
    QPoint logical;
    QPoint device;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class DcMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(DcMapping, MapsBothWays)
{
    const MappingCase& c = GetParam();
    RecordingDc dc(device(96));
    // The mode goes first because extents are refused outside the scalable modes, so extents set
    // under MM_TEXT would not stay.
    dc.SetMapMode(c.mode);
    dc.SetWindowExt(c.windowExt);
    dc.SetViewportExt(c.viewportExt);
    dc.SetWindowOrg(c.windowOrg);
    dc.SetViewportOrg(c.viewportOrg);
    EXPECT_EQ(dc.LPtoDP(c.logical), c.device);
    EXPECT_EQ(dc.DPtoLP(c.device), c.logical);
}

// Worked numbers: tenthMm maps 508 to 508*96/254 = 192; yUp maps y to 300 - 254*96/254 = 204;
// origins maps x to (10-5)*20/10 + 7 = 17 and y to (15-5)*2 + 9 = 29; in lometric, logical -254 is
// one inch below the origin, which is device 96.
INSTANTIATE_TEST_SUITE_P(
    Cases, DcMapping,
    ::testing::Values(
        // MM_TEXT ignores extents.
        MappingCase{"text", MM_TEXT, {254, 254}, {96, 96}, {0, 0}, {0, 0}, {100, 50}, {100, 50}},
        // 254 units an inch at 96 dpi: one inch is 96 pixels.
        MappingCase{"tenthMm", MM_ANISOTROPIC, {254, 254}, {96, 96}, {0, 0}, {0, 0}, {254, 508}, {96, 192}},
        // y up: logical y grows upwards from the viewport origin.
        MappingCase{"yUp", MM_ANISOTROPIC, {254, 254}, {96, -96}, {0, 0}, {0, 300}, {254, 254}, {96, 204}},
        MappingCase{"origins", MM_ANISOTROPIC, {10, 10}, {20, 20}, {5, 5}, {7, 9}, {10, 15}, {17, 29}},
        // 0.1 mm fixed mode: y up, 254 units an inch.
        MappingCase{"lometric", MM_LOMETRIC, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {254, -254}, {96, 96}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DcMapping, IsotropicKeepsTheAspect)
{
    RecordingDc dc(device(96));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    // Asked 200 by -400 for a square window, the context keeps the smaller scale on both axes and
    // the sign of y, which reports back as 200 by -200.
    dc.SetViewportExt(200, -400);
    EXPECT_EQ(dc.GetViewportExt(), QSize(200, -200));
}

TEST(DcMapping, ExtentsAreIgnoredOutsideTheScalableModes)
{
    // A fresh context is in MM_TEXT, where SetWindowExt answers the extent in force, (1, 1), and
    // leaves it there; back in MM_TEXT the 254 set under MM_ANISOTROPIC is no longer reported.
    RecordingDc dc;
    EXPECT_EQ(dc.SetWindowExt(254, 254), QSize(1, 1));
    EXPECT_EQ(dc.GetWindowExt(), QSize(1, 1));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(254, 254);
    EXPECT_EQ(dc.GetWindowExt(), QSize(254, 254));
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetWindowExt(), QSize(1, 1));
}

TEST(DcMapping, RectanglesAndLengths)
{
    RecordingDc dc(device(300));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(254, 254);
    dc.SetViewportExt(300, 300);
    Rect r(0, 0, 254, 127);
    // 254 units to 300 pixels: 127 becomes 150; sizes keep their sign, so (508, -254) becomes
    // (600, -300).
    dc.LPtoDP(&r);
    EXPECT_EQ(r, Rect(0, 0, 300, 150));
    QSize len(508, -254);
    dc.LPtoDP(&len);
    EXPECT_EQ(len, QSize(600, -300));
    // The clip box is the whole surface in logical units.
    EXPECT_EQ(dc.GetClipBox(), Rect(0, 0, 677, 508));
}

// state

TEST(DcState, SaveAndRestoreBringBackEverything)
{
    RecordingDc dc;
    dc.SetTextColor(RGB(255, 0, 0));
    // Levels count from 1. RestoreDC(-1) takes back the latest save, and RestoreDC(level) goes
    // back to the state saved at that level, which is before the mapping, pen, colour and
    // alignment changes.
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(96, -96);
    dc.SelectObject(Pen(PS_DASH, 0, RGB(0, 0, 255)));
    dc.SetTextColor(RGB(0, 255, 0));
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SelectStockObject(NULL_BRUSH);
    EXPECT_TRUE(dc.RestoreDC(-1));
    // NULL_BRUSH was selected after the second save, so taking that save back brings back a brush
    // that is not null.
    EXPECT_FALSE(dc.GetCurrentBrush().isNull());
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetCurrentPen(), Pen::stock(BLACK_PEN));
    // The test expects RestoreDC(level) to use up every saved state, so no level is left for -1.
    EXPECT_FALSE(dc.RestoreDC(-1)); // nothing left to restore
}

TEST(DcState, SelectAnswersThePreviousObject)
{
    RecordingDc dc;
    const Pen pen(PS_SOLID, 3, RGB(1, 2, 3));
    // The default pen is the stock black pen, and each selection answers the one it replaces.
    const Pen old = dc.SelectObject(pen);
    EXPECT_EQ(old, Pen::stock(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(old), pen);
    // The default background mode is OPAQUE; an unknown mode answers 0 and leaves the mode in
    // force.
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(99), 0); // refused, mode kept
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST(DcState, FillSolidRectLeavesItsColourAsBackground)
{
    RecordingDc dc;
    // The fill colour stays behind as the background colour, which later calls that read
    // GetBkColor see.
    dc.FillSolidRect(0, 0, 10, 10, RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));
}

TEST(DcObjects, PensKeepGdiMeaning)
{
    const Pen user(PS_GEOMETRIC | PS_USERSTYLE, 4, LogBrush{BS_SOLID, RGB(9, 9, 9), 0}, {32, 16});
    EXPECT_TRUE(user.isGeometric());
    EXPECT_EQ(user.lineStyle(), PS_USERSTYLE);
    EXPECT_EQ(user.userStyle(), (std::vector<std::uint32_t>{32, 16}));
    EXPECT_EQ(user.color(), RGB(9, 9, 9));
    // A cosmetic extended pen is always one pixel.
    const Pen cosmetic(PS_COSMETIC | PS_SOLID, 7, LogBrush{BS_SOLID, 0, 0});
    EXPECT_EQ(cosmetic.width(), 1);
    EXPECT_TRUE(Pen::stock(NULL_PEN).isNull());
    EXPECT_TRUE(Brush::stock(NULL_BRUSH).isNull());
    EXPECT_EQ(Brush(HS_VERTICAL, RGB(1, 1, 1)).hatch(), HS_VERTICAL);
    // RGB puts red in the lowest byte and blue in the third: 0x12, 0x34, 0x56 pack to 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
}

TEST(DcObjects, FaceNamesMapToInstalledFamilies)
{
    // The lookup ignores letter case ("arial" matches), and a name it does not know comes back
    // unchanged.
    EXPECT_EQ(substituteFace(QStringLiteral("宋体")), QStringLiteral("Noto Serif CJK SC"));
    EXPECT_EQ(substituteFace(QStringLiteral("黑体")), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(substituteFace(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(substituteFace(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(substituteFace(QStringLiteral("Tahoma")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(substituteFace(QStringLiteral("Unknown Face")), QStringLiteral("Unknown Face"));
}

// recording

TEST(RecordingDc, RecordsStrokesWithThePenInForce)
{
    RecordingDc dc;
    const Pen red(PS_SOLID, 2, RGB(255, 0, 0));
    dc.SelectObject(red);
    dc.MoveTo(1, 2);
    dc.LineTo(30, 2);
    dc.LineTo(30, 40);
    // One segment per LineTo: the first starts at the MoveTo point and each later one starts where
    // the last ended, carrying the pen selected at that moment.
    const auto segs = dc.segments();
    ASSERT_EQ(segs.size(), 2u) << dc.dump().toStdString();
    EXPECT_EQ(segs[0].from, QPoint(1, 2));
    EXPECT_EQ(segs[0].to, QPoint(30, 2));
    EXPECT_EQ(segs[1].to, QPoint(30, 40));
    EXPECT_EQ(segs[1].pen, red);
    EXPECT_EQ(dc.GetCurrentPosition(), QPoint(30, 40));
}

TEST(RecordingDc, TextMetricsAreFixedNumbers)
{
    RecordingDc dc;
    dc.SelectObject(Font::create(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                                 QStringLiteral("宋体")));
    // With a 20-unit character height each byte of text is 10 wide, so "AB" is 20 and the two CJK
    // characters, two bytes each, are 40. Height 20 splits into ascent 16 and descent 4.
    EXPECT_EQ(dc.GetTextExtent(QStringLiteral("AB")), QSize(20, 20));
    EXPECT_EQ(dc.GetTextExtent(QStringLiteral("钢筋")), QSize(40, 20));
    const TextMetric tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.tmAscent, 16);
    EXPECT_EQ(tm.tmDescent, 4);
}

struct DrawTextCase {
    const char* name;
    QString text;
    Rect rect;
    unsigned format;
    // height is what DrawText answers, the bottom of the laid-out text measured from the
    // rectangle's top; lines holds what was recorded for each line.
    int height;
    std::vector<Dc::TextLine> lines;
    Rect calcRect; // after DT_CALCRECT with the same format
};

void PrintTo(const DrawTextCase& c, std::ostream* os) { *os << c.name; }

class RecordingDrawText : public ::testing::TestWithParam<DrawTextCase> {};

TEST_P(RecordingDrawText, LaysOutLikeTheSystem)
{
    const DrawTextCase& c = GetParam();
    RecordingDc dc;
    dc.SelectObject(Font::create(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")));
    Rect r = c.rect;
    // Without DT_CALCRECT the rectangle comes back untouched; with it, the same layout shrinks or
    // grows the rectangle to the text.
    EXPECT_EQ(dc.DrawText(c.text, &r, c.format), c.height);
    EXPECT_EQ(r, c.rect);
    // The records are read before the DT_CALCRECT call, so only the drawing call is counted.
    const auto rec = dc.records(DcOp::DrawText);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].lines, c.lines);
    Rect calc = c.rect;
    dc.DrawText(c.text, &calc, c.format | DT_CALCRECT);
    EXPECT_EQ(calc, c.calcRect);
}

// Worked layouts at 5 units a byte: centreVcentre puts the 20-wide "abcd" at (100-20)/2 = 40 and
// the 10-high line at (30-10)/2 = 10, answering 20; lineBreaks centres the 5-wide "a" at 47; in
// chineseBreaksAnywhere three 10-wide characters fill 30; prefix drops "&", turns "&&" into "&"
// and measures nine characters as 45; ellipsis keeps "abc..." at six bytes, 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingDrawText,
    ::testing::Values(
        // Each byte is 5 wide, a line 10 high.
        DrawTextCase{"left", QStringLiteral("abc"), Rect(0, 0, 100, 30), DT_LEFT | DT_SINGLELINE, 10,
                     {{QStringLiteral("abc"), {0, 0}, 15}}, Rect(0, 0, 15, 10)},
        DrawTextCase{"centreVcentre", QStringLiteral("abcd"), Rect(0, 0, 100, 30),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE, 20,
                     {{QStringLiteral("abcd"), {40, 10}, 20}}, Rect(0, 0, 20, 10)},
        DrawTextCase{"rightBottom", QStringLiteral("ab"), Rect(0, 0, 100, 30),
                     DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 30,
                     {{QStringLiteral("ab"), {90, 20}, 10}}, Rect(0, 0, 10, 10)},
        DrawTextCase{"wordbreak", QStringLiteral("aaa bbb ccc"), Rect(0, 0, 40, 100),
                     DT_WORDBREAK, 20,
                     {{QStringLiteral("aaa bbb"), {0, 0}, 35}, {QStringLiteral("ccc"), {0, 10}, 15}},
                     Rect(0, 0, 35, 20)},
        // A word longer than the line stays whole and widens the calculated rectangle.
        DrawTextCase{"longWord", QStringLiteral("abcdefghij x"), Rect(0, 0, 30, 100),
                     DT_WORDBREAK, 20,
                     {{QStringLiteral("abcdefghij"), {0, 0}, 50}, {QStringLiteral("x"), {0, 10}, 5}},
                     Rect(0, 0, 50, 20)},
        DrawTextCase{"chineseBreaksAnywhere", QStringLiteral("钢筋配料单"), Rect(0, 0, 30, 100),
                     DT_WORDBREAK, 20,
                     {{QStringLiteral("钢筋配"), {0, 0}, 30}, {QStringLiteral("料单"), {0, 10}, 20}},
                     Rect(0, 0, 30, 20)},
        DrawTextCase{"lineBreaks", QStringLiteral("a\r\nbb"), Rect(0, 0, 100, 100), DT_CENTER, 20,
                     {{QStringLiteral("a"), {47, 0}, 5}, {QStringLiteral("bb"), {45, 10}, 10}},
                     Rect(0, 0, 10, 20)},
        DrawTextCase{"prefix", QStringLiteral("&Save && go"), Rect(0, 0, 100, 10), DT_SINGLELINE, 10,
                     {{QStringLiteral("Save & go"), {0, 0}, 45}}, Rect(0, 0, 45, 10)},
        DrawTextCase{"noPrefix", QStringLiteral("a&b"), Rect(0, 0, 100, 10), DT_SINGLELINE | DT_NOPREFIX, 10,
                     {{QStringLiteral("a&b"), {0, 0}, 15}}, Rect(0, 0, 15, 10)},
        DrawTextCase{"ellipsis", QStringLiteral("abcdefghij"), Rect(0, 0, 30, 10),
                     DT_SINGLELINE | DT_END_ELLIPSIS, 10,
                     {{QStringLiteral("abc..."), {0, 0}, 30}}, Rect(0, 0, 30, 10)},
        // y-up mapping is not involved here; an empty text still takes a line.
        DrawTextCase{"empty", QString(), Rect(0, 0, 30, 10), DT_SINGLELINE, 10,
                     {{QString(), {0, 0}, 0}}, Rect(0, 0, 0, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingDc, DrawTextGoesDownwardsInYUpMappings)
{
    RecordingDc dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(1, -1);
    dc.SelectObject(Font::create(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString()));
    // With the y axis flipped, top 100 lies above bottom 0, so the second line sits one line
    // height lower in logical units, at 90.
    Rect r(0, 100, 100, 0);
    EXPECT_EQ(dc.DrawText(QStringLiteral("a\nb"), &r, DT_LEFT), 20);
    const auto rec = dc.records(DcOp::DrawText);
    ASSERT_EQ(rec.size(), 1u);
    ASSERT_EQ(rec[0].lines.size(), 2u);
    EXPECT_EQ(rec[0].lines[1].at, QPoint(0, 90));
}

TEST(RecordingDc, MemoryContextsShareTheRecordList)
{
    RecordingDc dc;
    // The compatible context starts with a 1 by 1 bitmap, which SelectObject hands back; once the
    // 40 by 30 bitmap is selected, the clip box follows its size.
    auto memory = dc.CreateCompatibleDC();
    ASSERT_TRUE(memory->isMemoryDc());
    const Bitmap bitmap = dc.CreateCompatibleBitmap(40, 30);
    const Bitmap old = memory->SelectObject(bitmap);
    EXPECT_EQ(old.size(), QSize(1, 1));
    memory->FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0));
    EXPECT_EQ(memory->GetClipBox(), Rect(0, 0, 40, 30));
    dc.BitBlt(5, 5, 40, 30, memory.get(), 0, 0, SRCCOPY);
    // drawing() lists only the fill and the blit, not the bitmap selection. The fill carries the
    // memory context's number, 1; the blit names that context as its source in value2, and its
    // rect is the destination, (5, 5) to (45, 35).
    const auto drawn = dc.drawing();
    ASSERT_EQ(drawn.size(), 2u) << dc.dump().toStdString();
    EXPECT_EQ(drawn[0].dc, 1);
    EXPECT_EQ(drawn[1].op, DcOp::BitBlt);
    EXPECT_EQ(drawn[1].value2, 1);
    EXPECT_EQ(drawn[1].rect, Rect(5, 5, 45, 35));
}

// A long drawing's calls, read back in order by position and by walking
// them, at the edges of the blocks they are kept in; a record already read
// stays where it was while more are recorded.
class RecordList : public ::testing::TestWithParam<int> {};

TEST_P(RecordList, KeepsEveryCallInOrder)
{
    const int calls = GetParam();
    RecordingDc dc;
    dc.MoveTo(-1, -1);
    // Taken before the loop, this address must still point to the first record after thousands of
    // appends, so the list must not move records it has already stored.
    const DcRecord* first = &dc.records().front();
    for (int i = 0; i < calls; ++i)
        dc.LineTo(i, 2 * i);
    ASSERT_EQ(dc.records().size(), std::size_t(calls) + 1);
    EXPECT_EQ(&dc.records().front(), first);
    EXPECT_EQ(first->op, DcOp::MoveTo);
    int walked = 0;
    for (const DcRecord& r : dc.records()) {
        if (walked > 0) {
            // Each LineTo record's second point is its end, the i of the call that made it;
            // walking and indexing must reach the same record.
            EXPECT_EQ(r.points.at(1), QPoint(walked - 1, 2 * (walked - 1))) << "call " << walked;
            EXPECT_EQ(&r, &dc.records()[std::size_t(walked)]) << "call " << walked;
        }
        ++walked;
    }
    EXPECT_EQ(walked, calls + 1);
    // With no LineTo calls the last record is the MoveTo, whose last point is (-1, -1).
    EXPECT_EQ(dc.records().back().points.back(), calls ? QPoint(calls - 1, 2 * (calls - 1)) : QPoint(-1, -1));
    EXPECT_EQ(dc.count(DcOp::LineTo), calls);
    dc.clear();
    EXPECT_TRUE(dc.records().empty());
    EXPECT_EQ(dc.records().begin(), dc.records().end());
    dc.LineTo(7, 7);
    EXPECT_EQ(dc.records().size(), 1u);
    EXPECT_EQ(dc.records()[0].points.at(1), QPoint(7, 7));
}

// The counts sit each side of 15 and 48 and include one long run, so appends cross block
// boundaries both near the start and far along.
INSTANTIATE_TEST_SUITE_P(BlockEdges, RecordList, ::testing::Values(0, 14, 15, 16, 47, 48, 49, 5000));

// A drawing made after another was let go records into the blocks the
// other left, over records that held every kind of field: each of its
// records holds only what its own call gave it.
TEST_P(RecordList, ADrawingAfterAnotherHoldsOnlyItsOwnCalls)
{
    const int calls = GetParam();
    std::size_t earlierCalls = 0;
    {
        RecordingDc earlier;
        // The earlier drawing fills its records with a user-style pen, a rotated bold font,
        // polylines, wrapped text and hatched brushes, so that stale fields would show if they
        // survived.
        earlier.SelectObject(Pen(PS_GEOMETRIC | PS_USERSTYLE, 3, LogBrush{BS_SOLID, RGB(1, 2, 3), 0}, {4, 2}));
        earlier.SelectObject(Font::create(-20, 0, 900, 900, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0,
                                          QStringLiteral("宋体")));
        for (int i = 0; i <= calls; ++i) {
            const QPoint many[] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {i, i}};
            earlier.Polyline(many, 5);
            Rect box(0, 0, 100, 60);
            earlier.DrawText(QStringLiteral("AB CD EF"), &box, DT_WORDBREAK);
            earlier.FillRect(Rect(1, 2, 3, 4), Brush(HS_CROSS, RGB(9, 9, 9)));
            earlier.Draw3dRect(Rect(1, 2, 3, 4), RGB(1, 1, 1), RGB(2, 2, 2));
        }
        earlierCalls = earlier.records().size();
    }
    RecordingDc dc;
    // Twenty more records than the earlier drawing made, so the new drawing uses every block that
    // may have been left and goes on into fresh ones.
    for (std::size_t i = 0; i < earlierCalls + 20; ++i)
        dc.SelectObject(Brush());
    ASSERT_EQ(dc.records().size(), earlierCalls + 20);
    std::size_t at = 0;
    for (const DcRecord& r : dc.records()) {
        SCOPED_TRACE(testing::Message() << "record " << at++);
        EXPECT_EQ(r.op, DcOp::SelectBrush);
        EXPECT_EQ(r.dc, 0);
        EXPECT_TRUE(r.points.empty());
        EXPECT_TRUE(r.rect.IsRectNull());
        EXPECT_TRUE(r.text.isNull());
        EXPECT_EQ(r.value, 0);
        EXPECT_EQ(r.value2, 0);
        EXPECT_EQ(r.pen, Pen());
        EXPECT_EQ(r.brush, Brush());
        EXPECT_EQ(r.font, Font());
        EXPECT_TRUE(r.lines.empty());
        ASSERT_TRUE(r.state);
        EXPECT_TRUE(*r.state == DcState());
        // Stops at the first failing record so a wide failure does not print thousands of lines.
        if (testing::Test::HasFailure())
            break;
    }
}

// A copy of a list is a list of its own: what is appended to it goes after
// what it copied, where reading by position finds it, and the list copied
// is left as it was.
TEST_P(RecordList, ACopyGrowsApartFromItsOriginal)
{
    const int calls = GetParam();
    RecordingDc dc;
    for (int i = 0; i < calls; ++i)
        dc.SetMapMode(i);
    DcRecordList copy = dc.records();
    for (int i = 0; i < 40; ++i)
        copy.append().value = calls + i;
    ASSERT_EQ(copy.size(), std::size_t(calls) + 40);
    // Appending to the copy must leave the original's count as it was.
    EXPECT_EQ(dc.records().size(), std::size_t(calls));
    for (std::size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].value, (long long)i) << "record " << i;
        if (testing::Test::HasFailure())
            break;
    }
    DcRecordList moved = std::move(copy);
    EXPECT_EQ(moved.size(), std::size_t(calls) + 40);
    EXPECT_EQ(moved.back().value, calls + 39);
}


// A drawing read only for its texts keeps only them, each with the state it
// was drawn in, its memory contexts' too; keeping all again keeps strokes.
TEST(RecordingDc, KeepsOnlyTheCallsAskedFor)
{
    RecordingDc dc;
    // Only TextOut calls are stored from here on, but the pen, position and colours still change,
    // and each stored text records the state and pen in force when it was drawn.
    dc.keepOnly({DcOp::TextOut});
    dc.SelectObject(Pen(PS_SOLID, 3, RGB(255, 0, 0)));
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.TextOut(5, 6, QStringLiteral("直"));
    auto memory = dc.CreateCompatibleDC();
    memory->FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
    memory->TextOut(1, 2, QStringLiteral("锥反"));
    // The memory context's fill is dropped and its text is kept under context number 1, so the
    // filter holds for memory contexts as well.
    ASSERT_EQ(dc.records().size(), 2u) << dc.dump().toStdString();
    EXPECT_EQ(dc.records()[0].text, QStringLiteral("直"));
    EXPECT_EQ(dc.records()[0].points, std::vector<QPoint>{QPoint(5, 6)});
    EXPECT_EQ(dc.records()[0].state->textColor, RGB(0, 0, 255));
    EXPECT_EQ(dc.records()[0].pen.width(), 3);
    EXPECT_EQ(dc.records()[1].dc, 1);
    EXPECT_EQ(dc.texts(), (QStringList{QStringLiteral("直"), QStringLiteral("锥反")}));

    dc.keepRecords(true);
    dc.LineTo(20, 0);
    ASSERT_EQ(dc.records().size(), 3u);
    // The current position moved to (10, 10) while lines were not being stored, so the first
    // stored stroke starts from there.
    EXPECT_EQ(dc.records().back().points, (std::vector<QPoint>{QPoint(10, 10), QPoint(20, 0)}));
    dc.keepRecords(false);
    dc.TextOut(0, 0, QStringLiteral("x"));
    // keepRecords(false) stores nothing, not even the texts the earlier filter allowed.
    EXPECT_EQ(dc.records().size(), 3u);
}

TEST(RecordingDc, ClipBoxFollowsIntersections)
{
    RecordingDc dc(device(96, 200, 100));
    // The clip is cut to the 200 by 100 surface, so the 500 on the right becomes 200.
    dc.IntersectClipRect(Rect(10, 10, 500, 50));
    EXPECT_EQ(dc.GetClipBox(), Rect(10, 10, 200, 50));
    dc.SaveDC();
    dc.IntersectClipRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(dc.GetClipBox(), Rect(10, 10, 20, 20));
    // The narrower clip was set after the save, so restoring brings back (10, 10, 200, 50); a null
    // region then clears the clip back to the whole surface.
    dc.RestoreDC(-1);
    EXPECT_EQ(dc.GetClipBox(), Rect(10, 10, 200, 50));
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetClipBox(), Rect(0, 0, 200, 100));
}

// In logical units of a mapping that doubles and moves by (100, 0): the
// clip box and the parts a window repaints, in device units, both count.
struct RectVisibleCase {
    const char* name;
    Rect logical;
    bool visible;
};

void PrintTo(const RectVisibleCase& c, std::ostream* os) { *os << c.name; }

class RectVisible : public ::testing::TestWithParam<RectVisibleCase> {};

// The mapping takes logical (x, y) to device (2x + 100, 2y). A rectangle is visible only where it
// meets both the clip and one of the repainted parts.
TEST_P(RectVisible, ReachesTheClipAndARepaintedPart)
{
    const RectVisibleCase& c = GetParam();
    RecordingDc dc(device(96, 400, 300));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    dc.SetViewportOrg(100, 0);
    // Before any clip or parts are set, every case counts as visible.
    EXPECT_TRUE(dc.RectVisible(c.logical)) << "with no clip and no parts all shows";
    dc.IntersectClipRect(Rect(0, 0, 100, 100)); // device (100, 0) to (300, 200)
    dc.setRepaintedParts({Rect(100, 0, 400, 20), Rect(100, 150, 300, 200)});
    EXPECT_EQ(dc.RectVisible(c.logical), c.visible);
}

// Worked cases: the first maps to (120, 4)-(140, 16), inside the first part and the clip; between
// maps to device y 40 to 140, above the second part and below the first; beside the clip maps to x
// 320 to 380, inside the first part but right of the clip at 300; upside_down is the first case
// with its corners swapped and is still visible.
INSTANTIATE_TEST_SUITE_P(
    Rects, RectVisible,
    ::testing::Values(RectVisibleCase{"in_the_first_part", Rect(10, 2, 20, 8), true},
                      RectVisibleCase{"in_the_second_part", Rect(10, 80, 20, 90), true},
                      RectVisibleCase{"between_the_parts", Rect(10, 20, 90, 70), false},
                      RectVisibleCase{"on_a_parts_edge", Rect(10, 10, 90, 30), true},
                      RectVisibleCase{"in_a_part_beside_the_clip", Rect(110, 0, 140, 8), false},
                      RectVisibleCase{"upside_down", Rect(20, 8, 10, 2), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingDc, DeviceCapabilities)
{
    // 4960 pixels at 600 dpi are 4960/600*25.4 = 209.97 mm, reported as HORZSIZE 210.
    RecordingDc::Device d = device(600, 4960, 7016);
    d.printing = true;
    RecordingDc dc(d);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4960);
    EXPECT_EQ(dc.GetDeviceCaps(PLANES), 1);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
}

} // namespace
