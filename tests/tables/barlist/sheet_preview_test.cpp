// The print preview of every sheet shows each page as it prints: the page
// printed into a file, read back by the desktop's PDF renderer (pdftoppm),
// has its texts and rules where the preview draws them.

#include "every_sheet.h"

#include "platform/ui/pagepreview.h"
#include "tables/framework/ui/tableview.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Pixels an inch both are compared at: a millimetre is four of them.
constexpr int kDpi = 100;
// How far apart the same ink of both may lie, in pixels: rounding and the
// two renderers' smoothing, not a text set lower.
constexpr int kReach = 1;

bool hasPdfRenderer()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The first page of `pdf` as the renderer draws it at kDpi, in grey.
QImage renderedPage(const QString& pdf)
{
    const QString stem = pdf + QStringLiteral("-page");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-singlefile"),
                       QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The ink of `image` that `other` has nowhere within kReach pixels: its dark
// pixels with no pixel of `other` darker than light grey that near.
struct Ink {
    int pixels = 0;
    int apart = 0;
    QPoint firstApart{-1, -1};
};

Ink inkApart(const QImage& image, const QImage& other)
{
    const int width = std::min(image.width(), other.width());
    const int height = std::min(image.height(), other.height());
    // Where `other` has ink within reach, row by row and then down.
    std::vector<char> across(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* row = other.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x] >= 192)
                continue;
            for (int dx = std::max(0, x - kReach); dx <= std::min(width - 1, x + kReach); ++dx)
                across[std::size_t(y) * width + dx] = 1;
        }
    }
    std::vector<char> near(across.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!across[std::size_t(y) * width + x])
                continue;
            for (int dy = std::max(0, y - kReach); dy <= std::min(height - 1, y + kReach); ++dy)
                near[std::size_t(dy) * width + x] = 1;
        }
    }
    Ink ink;
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x] >= 128)
                continue;
            ++ink.pixels;
            if (!near[std::size_t(y) * width + x]) {
                if (!ink.apart)
                    ink.firstApart = QPoint(x, y);
                ++ink.apart;
            }
        }
    }
    return ink;
}

// Every sheet and tag layout, its cover where it has one and its first page:
// the preview draws no ink where the printed page has none, and (but for a
// tag sheet's dotted cut lines, which a screen's pixels dot more sparsely)
// leaves out none of the printed ink. (Played back from a recording, the
// preview set each text lower the larger it was: a bar list's title 2.4 mm,
// its heading lines 1 mm, "施工部位" under the table's top rule.)
TEST(EverySheetPreviewed, ShowsEveryTextWhereItPrints)
{
    if (!hasPdfRenderer())
        GTEST_SKIP() << "pdftoppm is not installed";
    CVes_SetupTable list;
    test::fillStrainingList(list, 2, 6);
    test::EverySheet sheets(list);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList faults;
    int compared = 0;
    for (const test::NamedSheet& sheet : sheets.sheets()) {
        CVes_TableViewBase view;
        view.resize(1400, 960);
        view.setTable(sheet.table);
        const int first = view.firstPrintPage();
        for (int page = first; page <= std::min(1, view.lastPrintPage()); ++page) {
            const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(compared).arg(page));
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                ASSERT_TRUE(view.printTo(&printer, page, page)) << sheet.name.toStdString();
            }
            const QImage printed = renderedPage(pdf);
            ASSERT_FALSE(printed.isNull()) << sheet.name.toStdString();
            QPrinter printer(QPrinter::HighResolution);
            const std::unique_ptr<platform::PagePreviewDialog> preview =
                view.createPrintPreview(&printer);
            ASSERT_NE(preview, nullptr);
            const QImage shown =
                preview->pageImage(page, printed.size()).convertToFormat(QImage::Format_Grayscale8);
            ++compared;
            const bool dottedCuts = dynamic_cast<CVes_LiaoPaiTable*>(sheet.table) != nullptr;
            for (const auto& [from, to, what] : {std::tuple(&shown, &printed, "shown, not printed"),
                                                 std::tuple(&printed, &shown, "printed, not shown")}) {
                if (dottedCuts && from == &printed)
                    continue;
                const Ink ink = inkApart(*from, *to);
                if (ink.pixels == 0 || ink.apart * 200 > ink.pixels)
                    faults << QStringLiteral("%1 page %2: %3 of %4 pixels of ink %5, "
                                             "the first at (%6, %7)")
                                  .arg(sheet.name).arg(page).arg(ink.apart).arg(ink.pixels)
                                  .arg(QLatin1String(what))
                                  .arg(ink.firstApart.x()).arg(ink.firstApart.y());
            }
        }
        view.setTable(nullptr);
    }
    EXPECT_GT(compared, int(sheets.sheets().size()));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

} // namespace
