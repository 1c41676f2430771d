// The fonts a painting context makes are kept for the contexts after it on
// the same thread (each page is painted on a new one), and found again only
// for a description and scales exactly alike.

#include "platform/painterdc.h"

#include <QImage>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Logical units to device pixels, along each axis.
struct Mapping {
    int windowX = 2;
    int windowY = 2;
    int viewportX = 1;
    int viewportY = 1;
};

LogFont songti(int height = 40)
{
    LogFont font;
    font.lfHeight = height;
    font.lfFaceName = QStringLiteral("宋体");
    return font;
}

const QString kText = QStringLiteral("钢筋 Hg 12");

// What a context measured in a font: the Qt font it made, and the figures.
struct Measured {
    QFont font;
    QSize extent;
    int ascent = 0;
    int aveCharWidth = 0;
};

// Measures on a new context, as a page turned to is measured.
Measured measure(const LogFont& font, const Mapping& mapping = {})
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterDc dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(mapping.windowX, mapping.windowY);
    dc.SetViewportExt(mapping.viewportX, mapping.viewportY);
    dc.SelectObject(Font(font));
    Measured m;
    m.extent = dc.GetTextExtent(kText);
    const TextMetric tm = dc.GetTextMetrics();
    m.ascent = tm.tmAscent;
    m.aveCharWidth = tm.tmAveCharWidth;
    m.font = dc.qtFont(font);
    return m;
}

// The same, on a thread of its own that has made no font before.
Measured measureOnANewThread(const LogFont& font, const Mapping& mapping = {})
{
    Measured m;
    std::thread([&] {
        const Measured there = measure(font, mapping);
        m.extent = there.extent;
        m.ascent = there.ascent;
        m.aveCharWidth = there.aveCharWidth;
        // Only its description leaves the thread, as a copy of its own.
        m.font.fromString(there.font.toString());
    }).join();
    return m;
}

TEST(PainterDcFonts, APageTurnedToMeasuresInTheFontsThePageBeforeMade)
{
    // A page fitting its texts to their cells measures at many heights,
    // more than a context keeps for itself.
    std::vector<QFont> first;
    for (int height = 20; height < 60; ++height)
        first.push_back(measure(songti(height)).font);
    for (int height = 20; height < 60; ++height) {
        SCOPED_TRACE(height);
        EXPECT_TRUE(measure(songti(height)).font.isCopyOf(first[std::size_t(height - 20)]));
    }
}

struct FontCase {
    const char* name;
    LogFont first;
    Mapping firstMapping;
    LogFont second;
    Mapping secondMapping;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

LogFont with(LogFont font, int LogFont::*field, int value)
{
    font.*field = value;
    return font;
}

LogFont face(LogFont font, const QString& name)
{
    font.lfFaceName = name;
    return font;
}

class PainterDcFontKey : public ::testing::TestWithParam<FontCase> {};

TEST_P(PainterDcFontKey, ContextsThatDifferNeverShareAFont)
{
    const FontCase& c = GetParam();
    const Measured first = measure(c.first, c.firstMapping);
    const Measured second = measure(c.second, c.secondMapping);
    EXPECT_FALSE(second.font.isCopyOf(first.font));
    // What the second measured is what a thread that never made the first
    // measures.
    const Measured fresh = measureOnANewThread(c.second, c.secondMapping);
    EXPECT_EQ(second.font.toString(), fresh.font.toString());
    EXPECT_EQ(second.extent, fresh.extent);
    EXPECT_EQ(second.ascent, fresh.ascent);
    EXPECT_EQ(second.aveCharWidth, fresh.aveCharWidth);
}

const LogFont kBase = songti();
const LogFont kNarrow = with(songti(), &LogFont::lfWidth, 15);

INSTANTIATE_TEST_SUITE_P(
    EveryFieldAndScale, PainterDcFontKey,
    ::testing::Values(
        FontCase{"height", kBase, {}, with(kBase, &LogFont::lfHeight, 41), {}},
        FontCase{"characterHeight", kBase, {}, with(kBase, &LogFont::lfHeight, -40), {}},
        FontCase{"width", kBase, {}, kNarrow, {}},
        FontCase{"escapement", kBase, {}, with(kBase, &LogFont::lfEscapement, 900), {}},
        FontCase{"orientation", kBase, {}, with(kBase, &LogFont::lfOrientation, 900), {}},
        FontCase{"weight", kBase, {}, with(kBase, &LogFont::lfWeight, FW_BOLD), {}},
        FontCase{"italic", kBase, {}, with(kBase, &LogFont::lfItalic, 1), {}},
        FontCase{"underline", kBase, {}, with(kBase, &LogFont::lfUnderline, 1), {}},
        FontCase{"strikeOut", kBase, {}, with(kBase, &LogFont::lfStrikeOut, 1), {}},
        FontCase{"charSet", kBase, {}, with(kBase, &LogFont::lfCharSet, 134), {}},
        FontCase{"outPrecision", kBase, {}, with(kBase, &LogFont::lfOutPrecision, 7), {}},
        FontCase{"clipPrecision", kBase, {}, with(kBase, &LogFont::lfClipPrecision, 2), {}},
        FontCase{"quality", kBase, {}, with(kBase, &LogFont::lfQuality, 5), {}},
        FontCase{"pitchAndFamily", kBase, {}, with(kBase, &LogFont::lfPitchAndFamily, 49), {}},
        FontCase{"face", kBase, {}, face(kBase, QStringLiteral("黑体")), {}},
        FontCase{"latinFace", face(kBase, QStringLiteral("Arial")), {},
                 face(kBase, QStringLiteral("Times New Roman")), {}},
        FontCase{"smallerScale", kBase, {}, kBase, {3, 3, 1, 1}},
        FontCase{"largerScale", kBase, {}, kBase, {1, 1, 1, 1}},
        FontCase{"scaleAlongXOnly", kNarrow, {}, kNarrow, {3, 2, 1, 1}},
        FontCase{"scaleAlongYOnly", kBase, {}, kBase, {2, 3, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PainterDcFonts, AFontIsNeverTakenToAnotherThread)
{
    const QFont here = measure(songti(37)).font;
    bool shared = true;
    std::thread([&] { shared = measure(songti(37)).font.isCopyOf(here); }).join();
    EXPECT_FALSE(shared);
}

TEST(PainterDcFonts, FontsUsedLongAgoAreGivenUpAndMadeAgainAlike)
{
    const Measured first = measure(songti(33));
    {
        QImage image(100, 100, QImage::Format_RGB32);
        PainterDc dc(&image);
        for (int height = 100; height < 600; ++height) {
            dc.SelectObject(Font(songti(height)));
            dc.GetTextExtent(kText);
        }
    }
    const Measured again = measure(songti(33));
    EXPECT_FALSE(again.font.isCopyOf(first.font));
    EXPECT_EQ(again.font.toString(), first.font.toString());
    EXPECT_EQ(again.extent, first.extent);
    EXPECT_EQ(again.ascent, first.ascent);
}

} // namespace
