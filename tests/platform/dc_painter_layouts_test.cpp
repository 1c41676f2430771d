// The texts a painting context shapes are kept for the next paint on the
// same thread, up to a number; a text beyond gives up the least recently
// used one, not all of them at once: their freed blocks would wait in the
// allocator pool for the window's next request to sort them.

#include "platform/painterdc.h"

#include "tests/support/freedblocks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

using namespace platform;

namespace {

LogFont textFont()
{
    LogFont font;
    font.lfHeight = 20;
    font.lfFaceName = QStringLiteral("宋体");
    return font;
}

// A text drawn alone on a page of its own.
QImage drawn(const QString& text)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterDc dc(&image);
    dc.SelectObject(Font(textFont()));
    dc.TextOut(10, 10, text);
    return image;
}

TEST(PainterDcLayouts, ATextGivenUpLongAgoDrawsAgainAlike)
{
    const QString text = QStringLiteral("箍筋 Φ12@150");
    const QImage first = drawn(text);
    {
        QImage image(200, 40, QImage::Format_RGB32);
        PainterDc dc(&image);
        dc.SelectObject(Font(textFont()));
        for (int i = 0; i < 5000; ++i)
            dc.TextOut(10, 10, QString::number(i));
    }
    EXPECT_EQ(drawn(text), first);
}

TEST(PainterDcLayouts, ATextBeyondThoseKeptGivesUpOneLayoutNotAll)
{
    test::runInAChildWithTheProgramsAllocator("PainterDcLayoutsInChild.ATextBeyondThoseKeptGivesUpOneLayoutNotAll");
}

TEST(PainterDcLayoutsInChild, ATextBeyondThoseKeptGivesUpOneLayoutNotAll)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by PainterDcLayouts.ATextBeyondThoseKeptGivesUpOneLayoutNotAll";
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterDc dc(&image);
    dc.SelectObject(Font(textFont()));
    // More distinct texts than are kept, each drawn once as a page's cells
    // are: the most the pool's blocks in use fell across one of them.
    constexpr int kTexts = 5000;
    std::size_t mostFreed = 0;
    int at = -1;
    for (int i = 0; i < kTexts; ++i) {
        const QString text = QStringLiteral("钢筋 %1").arg(i);
        const std::size_t before = test::bytesInUse();
        dc.TextOut(10, 40, text);
        const std::size_t after = test::bytesInUse();
        if (before > after && before - after > mostFreed) {
            mostFreed = before - after;
            at = i;
        }
    }
    // One layout is a few kilobytes at most; every one kept, megabytes.
    EXPECT_LT(mostFreed, std::size_t(64) << 10) << "freed drawing text " << at;
#endif
}

} // namespace
