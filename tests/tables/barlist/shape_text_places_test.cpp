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

// A page of a sheet on a screen of real fonts, at the zoom it opens with.
QByteArray drawnWithRealFonts(CVes_TableBase& table, int page)
{
    QImage image(test::kOpenedViewWidth, test::kOpenedViewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::PainterDc dc(&image);
    setTableMapping(&dc, 1);
    platform::Rect client(0, 0, test::kOpenedViewWidth, test::kOpenedViewHeight);
    dc.DPtoLP(&client);
    table.setPageTo(page, 1);
    CVes_TableViewBase::fitZoomToPage(table, client, client);
    table.Draw(&dc, client);
    return placesOn(table);
}

enum class PlacesUnit { Millimetre, Centimetre, Metre };

struct PlacesList {
    const char* name;
    void (*fill)(CVes_SetupTable&);
    PlacesUnit unit;
};

TEST(ShapeTextPlaces, AreThePlacesRecorded)
{
    const PlacesList lists[] = {
        {"everyShape-mm", test::fillEveryShapeList, PlacesUnit::Millimetre},
        {"everyShape-cm", test::fillEveryShapeList, PlacesUnit::Centimetre},
        {"gradedShapes-m", test::fillGradedShapesList, PlacesUnit::Metre},
    };
    // The sheets that draw shapes: the list, two layouts of tags (cells of
    // other sizes), the processing sheet and the quantity sheets.
    const QStringList drawn{QStringLiteral("配料单"),     QStringLiteral("料牌0"),
                            QStringLiteral("料牌3"),      QStringLiteral("加工明细单"),
                            QStringLiteral("钢筋用量表"), QStringLiteral("用量表排序")};
    QStringList written;
    int shapes = 0;
    for (const PlacesList& c : lists) {
        CVes_SetupTable list;
        c.fill(list);
        if (c.unit == PlacesUnit::Centimetre)
            test::toCentimetres(list);
        else if (c.unit == PlacesUnit::Metre)
            test::toUnit(list, CVes_Template::kMetre);
        const test::EverySheet sheets(list);
        for (const QString& name : drawn) {
            CVes_TableBase* table = sheets.named(name);
            ASSERT_NE(table, nullptr) << name.toStdString();
            for (int page = 1; page <= table->getPages(); ++page) {
                const QString where = QStringLiteral("%1 %2 %3").arg(QLatin1String(c.name), name).arg(page);
                for (const test::Device device : {test::Device::Printer, test::Device::Screen}) {
                    RecordingDc dc = test::deviceFor(device);
                    test::drawPage(dc, *table, page, device);
                    shapes += int(test::shapesOnPage(*table, true).size());
                    written << where + (device == test::Device::Printer ? u" printed " : u" screen ")
                                   + placesDigest(drawingOf(dc) + placesOn(*table));
                }
                written << where + u" fonts " + placesDigest(drawnWithRealFonts(*table, page));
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
