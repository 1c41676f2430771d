// Where every sheet puts the texts of every default shape, plain and graded
// in each of its dimensions, in millimetres, centimetres and metres: printed
// at 600 dpi, on a screen at the zoom a sheet opens with (the recording
// context's even metrics), and on a screen with real fonts. Each page's
// drawing is kept as a digest in fixtures/shape_text_places.sha1: a change
// to how the texts are searched for that moves any text, makes it smaller
// or leaves it out, or draws a shape otherwise, changes a digest. After an
// intended change of where texts go the fixture is written anew by running
// this test with RODO_RECORD_SHAPE_TEXT_PLACES set to its path.

#include "drawn_records.h"
#include "drawn_sheets.h"
#include "every_sheet.h"

#include "core/model/modelreference.h"
#include "platform/painterdc.h"
#include "tables/framework/form.h"
#include "tests/support/exportedbook.h"

#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::DcRecord;
using platform::RecordingDc;

// Every call the page drew, with the height and direction of each text.
QByteArray drawingOf(const RecordingDc& dc)
{
    QByteArray out;
    for (const DcRecord& r : dc.records()) {
        if (!platform::isDrawingOp(r.op))
            continue;
        out += r.toString().toUtf8();
        if (!r.text.isNull())
            out += ' ' + QByteArray::number(r.font.logFont().lfHeight) + ' '
                   + QByteArray::number(r.font.logFont().lfEscapement);
        out += '\n';
    }
    return out;
}

// Where each shape of the page was drawn and the box of each of its texts,
// or that it was not drawn.
QByteArray placesOn(CVes_TableBase& table)
{
    QByteArray out;
    for (const CVes_ReferenceBase* bar : test::shapesOnPage(table, true)) {
        const platform::Rect& rect = bar->drawnRect();
        out += QStringLiteral("shape %1 %2 %3 %4 %5 %6 %7\n")
                   .arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom)
                   .arg(bar->drawnOrigin().x()).arg(bar->drawnOrigin().y())
                   .arg(bar->getRecordId().ToString())
                   .toUtf8();
        for (const auto& v : bar->getVarArray()) {
            const QRect& box = v->m_drawnBox;
            out += QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
                       .arg(v->m_text).arg(v->m_drawn)
                       .arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height())
                       .toUtf8();
        }
    }
    return out;
}

QString placesDigest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The sheets that draw shapes: the list, two layouts of tags (cells of
// other sizes), the processing sheet and the quantity sheets.
const QStringList& drawnSheets()
{
    static const QStringList sheets{QStringLiteral("配料单"),     QStringLiteral("料牌0"),
                                    QStringLiteral("料牌3"),      QStringLiteral("加工明细单"),
                                    QStringLiteral("钢筋用量表"), QStringLiteral("用量表排序")};
    return sheets;
}

// The lists, by the names their drawings are shared under (every shape in
// millimetres is drawn for the shapes' checks too).
struct PlacesList {
    const char* name;
    const char* drawn;
};

constexpr PlacesList kPlacesLists[] = {
    {"everyShape-mm", "everyShape"},
    {"everyShape-cm", "everyShape-cm"},
    {"gradedShapes-m", "gradedShapes-m"},
};

// The digest of a page as it is drawn: printed and on a screen its calls
// and its shapes' places, with real fonts its shapes' places.
const bool kPlacesRead = [] {
    test::addDrawnList("everyShape-cm", [](CVes_SetupTable& list) {
        test::fillEveryShapeList(list);
        test::toCentimetres(list);
    });
    test::addDrawnList("gradedShapes-m", [](CVes_SetupTable& list) {
        test::fillGradedShapesList(list);
        test::toUnit(list, CVes_Template::kMetre);
    });
    for (const PlacesList& c : kPlacesLists) {
        for (test::Drawing how : {test::Drawing::Printer, test::Drawing::Screen, test::Drawing::RealFonts})
            test::addPageReader(c.drawn, how, "shapeTextPlaces", drawnSheets(), false,
                                [how](const test::DrawnPage& page) {
                                    test::PageFindings found;
                                    if (page.page == 0)
                                        return found;
                                    found.count = int(test::shapesOnPage(page.table, true).size());
                                    const QByteArray places = placesOn(page.table);
                                    found.lines << placesDigest(how == test::Drawing::RealFonts
                                                                    ? places
                                                                    : drawingOf(page.dc) + places);
                                    return found;
                                });
    }
    return true;
}();

TEST(ShapeTextPlaces, AreThePlacesRecorded)
{
    ASSERT_TRUE(kPlacesRead);
    QStringList written;
    int shapes = 0;
    for (const PlacesList& c : kPlacesLists) {
        const test::Findings& printed = test::foundOnPages(c.drawn, test::Drawing::Printer, "shapeTextPlaces");
        const test::Findings& screen = test::foundOnPages(c.drawn, test::Drawing::Screen, "shapeTextPlaces");
        const test::Findings& fonts = test::foundOnPages(c.drawn, test::Drawing::RealFonts, "shapeTextPlaces");
        const QStringList sheets = test::drawnSheetNames(c.drawn);
        for (const QString& name : drawnSheets()) {
            const int sheet = int(sheets.indexOf(name));
            ASSERT_GE(sheet, 0) << name.toStdString();
            for (int page = 1; printed.count({sheet, page}); ++page) {
                const QString where = QStringLiteral("%1 %2 %3").arg(QLatin1String(c.name), name).arg(page);
                for (const auto& [device, found] : {std::pair{u" printed ", &printed}, {u" screen ", &screen}}) {
                    ASSERT_TRUE(found->count({sheet, page})) << where.toStdString();
                    const test::PageFindings& digest = found->at({sheet, page});
                    shapes += digest.count;
                    written << where + device + digest.lines.value(0);
                }
                ASSERT_TRUE(fonts.count({sheet, page})) << where.toStdString();
                written << where + u" fonts " + fonts.at({sheet, page}).lines.value(0);
            }
        }
    }
    EXPECT_GT(shapes, 1000);
    const QStringList expected = test::recordedLines(
        QStringLiteral(RODO_FIXTURES_DIR "/shape_text_places.sha1"), "RODO_RECORD_SHAPE_TEXT_PLACES",
        written);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(written.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

} // namespace
