// Every printed sheet of a bar list that strains its pages (long remarks,
// graded bars, many sizes, coated bars, couplers), drawn page by page as the
// printer and the screen draw it: no text leaves the cell it is drawn in, no
// two texts of a cell or of a shape lie over one another (the lines of a
// long remark included), and
// no text is smaller than a reader can read (on a screen 8 pixels, whatever
// the page's size there; a shape's values alone may get smaller, to clear
// one another).

#include "every_sheet.h"
#include "drawn_records.h"
#include "drawn_sheets.h"

#include "barlist_pages.h"

#include "core/geometry/steeltext.h"
#include "envora/steelyuancaidata.h"
#include "platform/painterdc.h"
#include "platform/recordingdc.h"
#include "platform/xlsx/workbook.h"
#include "tables/framework/form.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/ui/tableview.h"
#include "tests/support/exportedbook.h"
#include "tests/support/recordinghost.h"

#include <QImage>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::RecordingDc;
using platform::Rect;
using namespace platform::gdi;
using test::Device;
using test::deviceFor;
using test::isSymbolLetter;
using test::mappingOf;
using test::textBox;

bool isRule(const QString& text)
{
    return !text.trimmed().isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) {
                  return c.isSpace() || (c.unicode() >= 0x2500 && c.unicode() <= 0x257F);
              });
}

// What a failure names: the sheet, the page, the form cell under the clip
// and the text.
QString placeOf(const test::SheetOnPage& sheet, int page, const DcRecord& record)
{
    QString cell = QStringLiteral("no cell");
    if (record.state->clip) {
        const std::unique_ptr<RecordingDc> dc = mappingOf(record);
        QPoint centre = record.state->clip->CenterPoint();
        dc->DPtoLP(&centre);
        int row = -1;
        int column = -1;
        if (const CVes_Form* form = sheet.table->getForm(); form && form->HitTest(centre, row, column))
            cell = QStringLiteral("cell (%1, %2)").arg(row).arg(column);
        const Rect& c = *record.state->clip;
        cell += QStringLiteral(" clip (%1,%2)-(%3,%4)").arg(c.left).arg(c.top).arg(c.right).arg(c.bottom);
    }
    return QStringLiteral("%1 page %2 %3: \"%4\"").arg(sheet.name).arg(page).arg(cell, record.text);
}

// The texts drawn under one clip: the texts of one cell, and where lines
// were drawn under it too, of one shape in its cell.
class CellTexts {
public:
    // No text of any cell lies over another, on paper as on a screen.
    CellTexts(const test::SheetOnPage& sheet, int page, QStringList& faults)
        : m_sheet(sheet), m_page(page), m_faults(faults)
    {
    }
    ~CellTexts() { close(); }

    void line(const DcRecord& record)
    {
        if (!record.state->clip)
            return;
        follow(*record.state->clip);
        m_lines = true;
    }
    void text(const DcRecord& record, const Rect& box)
    {
        if (!record.state->clip)
            return;
        follow(*record.state->clip);
        m_texts.push_back({&record, box});
    }
    // A text below the screen's legible height: a fault unless it is one of
    // a shape's values.
    void smallText(const Rect& clip, const QString& fault)
    {
        follow(clip);
        m_small << fault;
    }

private:
    struct Drawn {
        const DcRecord* record;
        Rect box;
    };
    static QString boxText(const Drawn& drawn)
    {
        const Rect& b = drawn.box;
        return QStringLiteral("(%1,%2)-(%3,%4) %5° %6 high")
            .arg(b.left).arg(b.top).arg(b.right).arg(b.bottom)
            .arg(drawn.record->font.logFont().lfEscapement / 10)
            .arg(std::abs(drawn.record->font.logFont().lfHeight));
    }
    void follow(const Rect& clip)
    {
        if (m_clip && *m_clip == clip)
            return;
        close();
        m_clip = clip;
    }
    void close()
    {
        const QString where = m_lines ? QStringLiteral("shape") : QStringLiteral("cell");
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            for (std::size_t j = i + 1; j < m_texts.size(); ++j) {
                Rect over;
                over.IntersectRect(m_texts[i].box, m_texts[j].box);
                // Rounding of both boxes may make touching boxes share a
                // device unit or two.
                if (over.Width() > 2 && over.Height() > 2)
                    m_faults << placeOf(m_sheet, m_page, *m_texts[i].record)
                                    + QStringLiteral(" %1 lies over \"%2\" %3 of the same %4")
                                          .arg(boxText(m_texts[i]), m_texts[j].record->text,
                                               boxText(m_texts[j]), where);
            }
        }
        if (!m_lines)
            m_faults += m_small;
        m_small.clear();
        m_texts.clear();
        m_lines = false;
        m_clip.reset();
    }

    const test::SheetOnPage& m_sheet;
    int m_page;
    QStringList& m_faults;
    std::optional<Rect> m_clip;
    bool m_lines = false;
    std::vector<Drawn> m_texts;
    QStringList m_small;
};

// The size a text's characters are drawn at, in logical units of its
// record: the em of the font a screen makes of the font asked for, up to
// half a pixel below the size asked.
class DrawnType {
public:
    double em(const DcRecord& record)
    {
        return (m_fonts.emPixels(record) + 0.5) / std::abs(mappingOf(record)->scaleY());
    }

private:
    test::ScreenFonts m_fonts;
};

// The share of a legible cell the characters must be drawn at: the faces
// the sheets use fill at least that much of their cell with their em (the
// Chinese faces all of it).
constexpr double kLeastEmOfCell = 0.85;

// What fails on a page of a sheet drawn on `device`, the sheet left as the
// drawing left it: texts that leave the cell they are clipped to, texts
// below the legible height, texts of a shape over one another, a "|"
// printed where a line should break.
QStringList pageFaults(const test::SheetOnPage& sheet, int page, const RecordingDc& dc, Device device)
{
    QStringList faults;
    const double scale = device == Device::Printer ? 1.0 : sheet.table->m_drawScale;
    const int legible = int(CVes_Cell::kLegibleTextHeight * scale);
    // On a screen no text reads smaller than 8 pixels, whatever its size
    // on paper; only a shape's values may get smaller, to clear one
    // another.
    const int onScreen = std::max(legible, screenLegibleHeight(dc));
    // A sheet that opens at the zoom where its values read takes its
    // shapes' values down to what a reader reads on the screen, below the
    // size they print at once the page is larger than paper: that is how a
    // larger zoom finds them room. No value gets smaller than that.
    const int shapeValues = device == Device::Screen && sheet.table->fitsZoomToEveryValue()
                                ? std::min(legible, screenLegibleHeight(dc))
                                : legible;
    bool afterSymbol = false;
    DrawnType drawnType;
    // Its texts are weighed cell by cell as the page goes, the last cell
    // when it is done.
    {
        CellTexts cellTexts(sheet, page, faults);
        for (const DcRecord& record : dc.records()) {
            if (record.op == DcOp::Arc)
                afterSymbol = true;
            if (record.op == DcOp::LineTo || record.op == DcOp::Arc || record.op == DcOp::Polyline)
                cellTexts.line(record);
            if (record.op != DcOp::TextOut)
                continue;
            const bool letter = isSymbolLetter(record, afterSymbol);
            afterSymbol = false;
            if (letter || record.text.trimmed().isEmpty())
                continue;
            // A rule ("━━━") is a line across its cell, cut at the edges.
            if (isRule(record.text))
                continue;
            if (record.text.contains(u'|'))
                faults << placeOf(sheet, page, record) + QStringLiteral(" prints its \"|\"");
            const double type = drawnType.em(record) / kLeastEmOfCell;
            const QString small = placeOf(sheet, page, record)
                                  + QStringLiteral(" is drawn at %1 (asked %2), below %3")
                                        .arg(type * kLeastEmOfCell, 0, 'f', 1)
                                        .arg(record.font.logFont().lfHeight)
                                        .arg(type < shapeValues ? shapeValues
                                             : type < legible   ? legible
                                                                : onScreen);
            if (type < shapeValues || (type < onScreen && !record.state->clip))
                faults << small;
            else if (type < onScreen)
                cellTexts.smallText(*record.state->clip, small);
            if (!record.state->clip)
                continue;
            Rect clip = *record.state->clip;
            clip.InflateRect(2, 2); // rounding of both boxes
            Rect box = textBox(record);
            cellTexts.text(record, box);
            Rect inside;
            inside.IntersectRect(box, clip);
            if (inside != box)
                faults << placeOf(sheet, page, record) + QStringLiteral(" box (%1,%2)-(%3,%4) leaves it")
                                                             .arg(box.left).arg(box.top)
                                                             .arg(box.right).arg(box.bottom);
        }
    }
    return faults;
}

// Draws every page of the sheet and answers what fails: from page 1, as the
// sheet opens (on a screen it keeps the zoom fitted to that page while its
// pages are turned), the cover last.
QStringList pageFaults(const test::NamedSheet& sheet, Device device)
{
    QStringList faults;
    CVes_TableBase& table = *sheet.table;
    const test::SheetOnPage on{sheet.name, &table};
    const auto drawOne = [&](int page) {
        RecordingDc dc = deviceFor(device);
        test::drawPage(dc, table, page, device);
        faults += pageFaults(on, page, dc, device);
    };
    for (int page = 1; page <= table.getPages(); ++page)
        drawOne(page);
    drawOne(0);
    return faults;
}

class EverySheetPages : public ::testing::TestWithParam<Device> {};

// The lists whose sheets are drawn: one that strains every column, and rows
// of graded bars on every shape with two or more dimensions, each of them
// graded.
enum class List { Straining, GradedShapes };

class EverySheetOfList : public ::testing::TestWithParam<std::tuple<List, Device>> {};

// The pages are read as they are drawn for the shapes' checks too: on a
// screen from page 1, as a sheet opens, at the zoom fitted to it.
const bool kTextsFitRead = [] {
    for (const char* list : {"straining", "gradedShapes"}) {
        for (const Device device : {Device::Printer, Device::Screen})
            test::addPageReader(list, test::drawingOn(device), "textsFit", {}, false,
                                [device](const test::DrawnPage& page) {
                                    const test::SheetOnPage on{page.sheet, &page.table};
                                    return test::PageFindings{
                                        pageFaults(on, page.page, page.dc, device)};
                                });
    }
    return true;
}();

TEST_P(EverySheetOfList, EveryTextFitsItsCellAtALegibleHeight)
{
    const auto [kind, device] = GetParam();
    const char* name = kind == List::Straining ? "straining" : "gradedShapes";
    ASSERT_TRUE(kTextsFitRead);
    const test::Findings& found = test::foundOnPages(name, test::drawingOn(device), "textsFit");
    const QStringList sheets = test::drawnSheetNames(name);
    for (int s = 0; s < int(sheets.size()); ++s)
        ASSERT_TRUE(found.count({s, 1})) << sheets[s].toStdString() << " has no page";
    QStringList faults;
    for (const auto& [at, page] : found)
        faults += page.lines;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 4000).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ListsAndDevices, EverySheetOfList,
    ::testing::Combine(::testing::Values(List::Straining, List::GradedShapes),
                       ::testing::Values(Device::Printer, Device::Screen)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == List::Straining ? "straining" : "gradedShapes")
               + (std::get<1>(info.param) == Device::Printer ? "Printed" : "OnScreen");
    });

// Every bar of the straining list given `remark`.
void giveEveryBar(CVes_SetupTable& list, const QString& remark)
{
    test::fillStrainingList(list, 2, 6);
    for (CVes_TableBaseLine* base : list.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(base);
        if (!line->isNull() && line->getType() == CVes_SetupTableLine::kSteelLine)
            line->m_steel.remark = remark;
    }
    list.refreshCurPage();
}

// What the first page of `table` shows of `remark`: the lines that show,
// in order, joined, as far as they are the remark's start; and whether the
// last ends in the sign that it goes on. Fails where the page prints "#".
std::pair<QString, bool> remarkShown(CVes_TableBase& table, Device device, const QString& remark)
{
    RecordingDc dc = deviceFor(device);
    test::drawPage(dc, table, 1, device);
    QString shown;
    bool goesOn = false;
    for (const DcRecord& record : dc.records(DcOp::TextOut)) {
        EXPECT_FALSE(record.text.contains(u'#')) << record.text.toStdString();
        if (shown.isEmpty() && !record.text.startsWith(remark.left(3)))
            continue;
        QString piece = record.text;
        goesOn = piece.endsWith(u'…');
        if (goesOn)
            piece.chop(1);
        if (!remark.mid(shown.size()).startsWith(piece.trimmed()))
            break;
        shown += piece.trimmed();
        if (goesOn)
            break;
    }
    return {shown, goesOn};
}

// The remark that tells the shop to check a bar's length before cutting,
// 56 characters, on every bar: on every sheet that shows a remark its lines
// print apart at a legible height (pageFaults() finds lines over one
// another), never cut without a sign, and its first words always show.
TEST_P(EverySheetPages, ALongRemarkPrintsItsLinesApart)
{
    const QString remark = QStringLiteral(
        "框支梁上部第一排通长筋，左端锥螺纹变径套筒接Φ36（反丝），右端直螺纹同径套筒，"
        "现场复核长度后下料，严禁擅自代换");
    CVes_SetupTable list;
    giveEveryBar(list, remark);
    test::EverySheet sheets(list);
    QStringList faults;
    for (const test::NamedSheet& sheet : sheets.sheets())
        faults += pageFaults(sheet, GetParam());
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 200).join(u'\n').toStdString();

    for (const char* name : {"配料单", "加工明细单", "钢筋用量表", "料牌0", "加工料牌0"}) {
        const auto [shown, goesOn] =
            remarkShown(*sheets.named(QString::fromUtf8(name)), GetParam(), remark);
        EXPECT_FALSE(shown.isEmpty()) << name;
        EXPECT_TRUE(shown == remark || goesOn) << name << ": " << shown.toStdString();
    }
}

// A remark of 40 digits (an order number) is words, not a number too long
// for its cell: it shows its digits, broken over lines or cut with the sign
// that it goes on, never "########".
TEST_P(EverySheetPages, ARemarkOfDigitsShowsItsDigits)
{
    const QString remark = QStringLiteral("1234567890123456789012345678901234567890");
    CVes_SetupTable list;
    giveEveryBar(list, remark);
    test::EverySheet sheets(list, {QStringLiteral("加工明细单"), QStringLiteral("料牌0"), QStringLiteral("料牌1"),
                                   QStringLiteral("加工料牌0"), QStringLiteral("加工料牌1")});
    for (const char* name : {"配料单", "加工明细单", "料牌0", "料牌1", "加工料牌0", "加工料牌1"}) {
        const auto [shown, goesOn] =
            remarkShown(*sheets.named(QString::fromUtf8(name)), GetParam(), remark);
        EXPECT_GE(shown.size(), 8) << name << ": " << shown.toStdString();
        EXPECT_TRUE(shown == remark || goesOn) << name << ": " << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, EverySheetPages,
                         ::testing::Values(Device::Printer, Device::Screen),
                         [](const auto& info) {
                             return info.param == Device::Printer ? "printed" : "onScreen";
                         });

// A printed page is drawn 6 mm left of and 5 mm above its paper coordinates,
// from the corner of the printer's printable area: every text printed,
// on every sheet and every tag layout of both kinds, stands whole on the
// paper, never cut by its edge (a tag sheet's page number included).
TEST(EverySheetPrinted, EveryTextStandsWholeOnThePaper)
{
    constexpr int kPrintedLeft = 60;
    constexpr int kPrintedUp = 50;
    CVes_SetupTable list;
    test::fillStrainingList(list, 2, 6);
    test::EverySheet sheets(list);
    QStringList faults;
    for (const test::NamedSheet& sheet : sheets.sheets()) {
        CVes_TableBase& table = *sheet.table;
        const QSize paper = table.paperSize();
        for (int page = 0; page <= table.getPages(); ++page) {
            RecordingDc dc = deviceFor(Device::Printer);
            test::drawPage(dc, table, page, Device::Printer);
            for (const DcRecord& record : dc.records(DcOp::TextOut)) {
                if (record.text.trimmed().isEmpty())
                    continue;
                Rect onPaper(-kPrintedLeft, -kPrintedUp, paper.width() - kPrintedLeft,
                             paper.height() - kPrintedUp);
                mappingOf(record)->LPtoDP(&onPaper);
                onPaper.NormalizeRect();
                const Rect box = textBox(record);
                Rect inside;
                inside.IntersectRect(box, onPaper);
                if (inside != box)
                    faults << QStringLiteral("%1 page %2: \"%3\" (%4,%5)-(%6,%7) leaves the paper "
                                             "(%8,%9)-(%10,%11)")
                                  .arg(sheet.name).arg(page).arg(record.text)
                                  .arg(box.left).arg(box.top).arg(box.right).arg(box.bottom)
                                  .arg(onPaper.left).arg(onPaper.top)
                                  .arg(onPaper.right).arg(onPaper.bottom);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 60).join(u'\n').toStdString();
}

// Every sheet laid out on A4 and A3, upright and landscape, with margins of
// 15, 5 and none, in mm and in cm: every text printed stands whole on the
// paper, and the texts around the table (title, heading lines, footer,
// page number, the program's mark) stand clear of one another: "校核："
// never over "第 1 页 ／ 共 3 页".
struct PaperLayout {
    const char* name;
    int paper;
    int orientation;
    int margin;
    bool centimetres;
};

void PrintTo(const PaperLayout& c, std::ostream* os) { *os << c.name; }

class EverySheetOnPaper : public ::testing::TestWithParam<PaperLayout> {};

TEST_P(EverySheetOnPaper, ItsTextsStandWholeAndApartOnThePaper)
{
    constexpr int kPrintedLeft = 60;
    constexpr int kPrintedUp = 50;
    const PaperLayout& c = GetParam();
    CVes_SetupTable list;
    test::fillStrainingList(list, 2, 6);
    if (c.centimetres)
        test::toCentimetres(list);
    test::EverySheet sheets(list);
    QStringList faults;
    for (const test::NamedSheet& sheet : sheets.sheets()) {
        CVes_TableBase& table = *sheet.table;
        // A tag sheet lays its tags out on the paper of its layout.
        if (!dynamic_cast<CVes_LiaoPaiTable*>(&table)) {
            table.m_paper = c.paper;
            table.m_orientation = c.orientation;
            table.m_topMargin = table.m_bottomMargin = c.margin;
            table.m_leftMargin = table.m_rightMargin = c.margin;
            table.m_gutter = 0;
        }
        const QSize paper = table.paperSize();
        for (int page = 0; page <= table.getPages(); ++page) {
            RecordingDc dc = deviceFor(Device::Printer);
            test::drawPage(dc, table, page, Device::Printer);
            Rect onPaper(-kPrintedLeft, -kPrintedUp, paper.width() - kPrintedLeft,
                         paper.height() - kPrintedUp);
            std::vector<DcRecord> around;
            for (const DcRecord& record : dc.records(DcOp::TextOut)) {
                if (record.text.trimmed().isEmpty())
                    continue;
                Rect edges = onPaper;
                mappingOf(record)->LPtoDP(&edges);
                edges.NormalizeRect();
                const Rect box = textBox(record);
                Rect inside;
                inside.IntersectRect(box, edges);
                if (inside != box)
                    faults << QStringLiteral("%1 page %2: \"%3\" (%4,%5)-(%6,%7) leaves the paper "
                                             "(%8,%9)-(%10,%11)")
                                  .arg(sheet.name).arg(page).arg(record.text)
                                  .arg(box.left).arg(box.top).arg(box.right).arg(box.bottom)
                                  .arg(edges.left).arg(edges.top).arg(edges.right).arg(edges.bottom);
                if (!record.state->clip)
                    around.push_back(record);
            }
            for (std::size_t i = 0; i < around.size(); ++i) {
                for (std::size_t j = i + 1; j < around.size(); ++j) {
                    Rect over;
                    over.IntersectRect(textBox(around[i]), textBox(around[j]));
                    // Rounding of both boxes may make touching boxes share
                    // a device unit or two.
                    if (over.Width() > 2 && over.Height() > 2)
                        faults << QStringLiteral("%1 page %2: \"%3\" lies over \"%4\"")
                                      .arg(sheet.name).arg(page)
                                      .arg(around[i].text, around[j].text);
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 60).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EverySheetOnPaper,
    ::testing::Values(PaperLayout{"A4Upright15", 9, 1, 15, false},
                      PaperLayout{"A4Upright5", 9, 1, 5, false},
                      PaperLayout{"A4Upright0cm", 9, 1, 0, true},
                      PaperLayout{"A4Landscape15cm", 9, 2, 15, true},
                      PaperLayout{"A4Landscape5", 9, 2, 5, false},
                      PaperLayout{"A4Landscape0", 9, 2, 0, false},
                      PaperLayout{"A3Upright15cm", 8, 1, 15, true},
                      PaperLayout{"A3Upright5", 8, 1, 5, false},
                      PaperLayout{"A3Upright0", 8, 1, 0, false},
                      PaperLayout{"A3Landscape15", 8, 2, 15, false},
                      PaperLayout{"A3Landscape5cm", 8, 2, 5, true},
                      PaperLayout{"A3Landscape0", 8, 2, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers a bending shop reads off a bar's shape: on screen with the
// whole page in the window (整页显示, the list smaller than it opens) and on
// paper, every bar shows its dimensions inside its shape cell, at least
// three quarters the height of the page's text.
TEST_P(EverySheetPages, BarShapesShowTheirDimensionsLegibly)
{
    CVes_SetupTable list;
    test::fillDemoList(list);
    if (GetParam() == Device::Screen)
        list.setScale(1.0);
    RecordingDc dc = deviceFor(GetParam());
    test::drawPage(dc, list, 1, GetParam());
    if (GetParam() == Device::Screen) {
        EXPECT_LT(list.m_drawScale, 1.0) << "the page is shown below paper size";
    }

    const CVes_Form& form = *list.getForm();
    const int pageText = int(list.m_tableTextHeight * 10 * list.m_drawScale);
    int rows = 0;
    for (int r = 1; r < form.GetRowCount(); ++r) {
        auto* line = static_cast<CVes_SetupTableLine*>(list.getLine(r));
        if (!line || !line->isSteelLine())
            continue;
        // The first dimension the user gives, as the shape writes it.
        QString value;
        for (const auto& variable : line->m_steel.getVarArray()) {
            if (variable->m_type == CVes_Variable::kGiven) {
                value = QString::number(int(variable->m_value + 0.5));
                break;
            }
        }
        ASSERT_FALSE(value.isEmpty()) << r;
        Rect cell = form.GetCellRect(r, CVes_SetupTable::kColShape);
        dc.LPtoDP(&cell);
        cell.NormalizeRect();
        bool shown = false;
        for (const DcRecord& record : dc.records(DcOp::TextOut)) {
            if (record.text != value || !record.state->clip)
                continue;
            Rect inside;
            inside.IntersectRect(*record.state->clip, cell);
            if (inside.IsRectEmpty())
                continue;
            shown = true;
            EXPECT_GE(std::abs(record.font.logFont().lfHeight), pageText * 3 / 4) << r;
        }
        EXPECT_TRUE(shown) << "row " << r << " does not show " << value.toStdString();
        ++rows;
    }
    EXPECT_GE(rows, 10);
}

// workbooks

// The workbook an export showed the user; empty when it showed none.
QString exported(test::RecordingHost& host, const std::function<void()>& exportIt)
{
    host.clear();
    exportIt();
    const QStringList opened = host.opened();
    return opened.size() == 1 ? opened.first() : QString();
}

// The column ("J") and the row of a cell ("J12").
std::pair<QString, int> placeOfCell(const QString& cell)
{
    const qsizetype digits = cell.indexOf(QRegularExpression(QStringLiteral("\\d")));
    return {cell.left(digits), cell.mid(digits).toInt()};
}

// Whether a column of that caption (row 5) holds lengths, counts or
// weights: values a spreadsheet adds up.
bool holdsValues(QString caption)
{
    caption.remove(u'\n');
    return caption.contains(QRegularExpression(QStringLiteral("长度|根数|总长|总重|数量|定尺")));
}

// Whether a text of a column of values is no value of its own: a graded
// bar's range of lengths and its step, a bar's two lengths ("2250/240"),
// an element's pieces.
bool isNoValue(const QString& text)
{
    static const QRegularExpression twoLengths(QStringLiteral("^\\d+/\\d+$"));
    return text.contains(u'～') || text.contains(QStringLiteral("等差")) || twoLengths.match(text).hasMatch()
           || text.contains(u'件');
}

// What a workbook's sheet fails of reading right in any spreadsheet program:
// a character of the private-use area (a symbol font's), a line break that
// is not a line feed, a row lower than its lines, a "|" where a line should
// break, a length, count, weight, price or cost stored as a text that a
// spreadsheet does not add up, a lone "：" in the title block, a caption
// row higher than its captions need, a sheet left empty.
QStringList workbookFaults(const QString& path, const platform::xlsx::WorkbookTemplate& layout)
{
    static const QRegularExpression plainNumber(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QStringList faults;
    const int sheets = int(test::ExportedBook(path, 1).sheetNames().size());
    for (int index = 1; index <= sheets; ++index) {
        const test::ExportedBook book(path, index);
        const QString name = book.sheetNames().value(index - 1);
        const std::map<int, double> heights = book.rowHeights();
        for (const char* cell : {"A2", "A3", "A4"}) {
            if (book.text(QString::fromLatin1(cell)).trimmed() == QStringLiteral("："))
                faults << name + u'!' + QString::fromLatin1(cell) + QStringLiteral(" is a lone \"：\"");
        }
        const auto captions = heights.find(5);
        if (captions != heights.end() && captions->second > 3 * platform::xlsx::lineHeight(layout.fontSize) + 0.01)
            faults << name + QStringLiteral(" has a caption row of %1 pt").arg(captions->second);
        const std::map<QString, QString> texts = book.strings();
        const std::map<QString, double> numbers = book.numbers();
        const auto below = [](const auto& cell) { return placeOfCell(cell.first).second > 5; };
        const bool filled = std::any_of(texts.begin(), texts.end(), below)
                            || std::any_of(numbers.begin(), numbers.end(), below);
        if (!filled)
            faults << name + QStringLiteral(" is empty");
        for (const auto& [cell, text] : texts) {
            const QString where = QStringLiteral("%1!%2 \"%3\"").arg(name, cell, text);
            const auto [column, row] = placeOfCell(cell);
            if (text.contains(u'|'))
                faults << where + QStringLiteral(" holds a \"|\"");
            if (row > 5 && holdsValues(book.text(column + u'5')) && plainNumber.match(text).hasMatch())
                faults << where + QStringLiteral(" is a number stored as text");
            else if (row > 5 && holdsValues(book.text(column + u'5')) && text.contains(digit) && !isNoValue(text))
                faults << where + QStringLiteral(" is a count or amount stored as text");
            if (row > 5 && text.contains(u'元') && text.contains(digit))
                faults << where + QStringLiteral(" is a price or cost stored as text");
            for (const QChar c : text) {
                if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
                    faults << where + QStringLiteral(" holds a private-use character");
            }
            if (text.contains(u'\r') || text.contains(QStringLiteral("_x000D_")))
                faults << where + QStringLiteral(" breaks its line with a carriage return");
            const double points = row == 1 ? layout.titleFontSize : layout.fontSize;
            const double needed = (text.count(u'\n') + 1) * platform::xlsx::lineHeight(points);
            const auto set = heights.find(row);
            const double height = set == heights.end() ? 15.0 : set->second;
            if (height + 0.01 < needed)
                faults << where + QStringLiteral(" needs %1 pt, its row is %2").arg(needed).arg(height);
        }
    }
    return faults;
}

// The straining list's sheets, each exported as the user exports it.
class EverySheetWorkbooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::canReadWorkbooks())
            GTEST_SKIP() << "unzip is not installed";
        test::fillStrainingList(list);
    }
    // The sheets a test exports, made from the list as it stands: only
    // those it names, when it names some.
    void makeSheets(const QStringList& only = {}) { sheets = std::make_unique<test::EverySheet>(list, only); }
    CVes_TableBase* sheetNamed(const QString& name) const { return sheets->named(name); }
    // The workbook the sheet's export showed the user; empty when none.
    static QString exportOf(CVes_TableBase* table)
    {
        return table ? exported(test::RecordingHost::current(), [table] { table->exportExcel(); })
                     : QString();
    }

    test::ExportFolder folder;
    test::HostScope host;
    CVes_SetupTable list;
    std::unique_ptr<test::EverySheet> sheets;
};

// Every workbook the sheets export, their raw stock priced so that the
// summaries and the purchase list show prices and costs.
TEST_F(EverySheetWorkbooks, ReadRightInAnySpreadsheetProgram)
{
    // The sheets made once read the list's raw stock, priced below.
    makeSheets();
    CVes_SteelYuanCaiDataLib& stock = list.getYuanCaiLib();
    ASSERT_GT(stock.count(), 0);
    for (int i = 0; i < stock.count(); ++i)
        stock.at(i)->price = float(3800 + 50 * i);
    makeSheets();
    std::vector<platform::xlsx::WorkbookTemplate> layouts;
    for (const char* name : {"pld", "jgd", "ylb", "jhd"}) {
        ASSERT_TRUE(platform::xlsx::WorkbookTemplate::load(
            platform::xlsx::templatePath(QString::fromLatin1(name)), &layouts.emplace_back()));
    }
    // The workbook's template: the one that has its first sheet.
    const auto layoutOf = [&layouts](const QString& sheet) {
        for (const platform::xlsx::WorkbookTemplate& layout : layouts) {
            for (const platform::xlsx::SheetTemplate& named : layout.sheets) {
                if (named.name == sheet)
                    return layout;
            }
        }
        return layouts.front();
    };
    QStringList exported;
    for (const test::NamedSheet& sheet : sheets->sheets()) {
        const QString path = exportOf(sheet.table);
        if (path.isEmpty())
            continue;
        exported << sheet.name;
        test::keepForReview(path, sheet.name + QStringLiteral(".xlsx"));
        const QStringList names = test::ExportedBook(path, 1).sheetNames();
        ASSERT_FALSE(names.isEmpty()) << sheet.name.toStdString();
        const QStringList faults = workbookFaults(path, layoutOf(names.first()));
        EXPECT_TRUE(faults.isEmpty()) << sheet.name.toStdString() << ": " << faults.size() << " faults:\n"
                                      << faults.mid(0, 40).join(u'\n').toStdString();
    }
    EXPECT_EQ(exported, (QStringList{"配料单", "用量汇总", "接头汇总", "原材进货", "加工明细单", "加工汇总单",
                                     "钢筋用量表", "用量表汇总", "用量表接头"}));
}

// Every sheet's export gives, member for member, the workbook the fixture
// recorded; a sheet without a workbook of its own gives none. After an
// intended change of a workbook the fixture is written anew by running this
// test with RODO_RECORD_EVERY_EXPORT set to its path.
TEST_F(EverySheetWorkbooks, AreTheWorkbooksRecorded)
{
    // The purchase summary is numbered by the clock when first made.
    host->setNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    list.setJinHuoText(1, QString());
    makeSheets();
    QStringList written;
    for (const test::NamedSheet& sheet : sheets->sheets()) {
        const QString path = exportOf(sheet.table);
        if (path.isEmpty())
            written << sheet.name + QStringLiteral(" none");
        for (const QString& line : path.isEmpty() ? QStringList() : test::workbookDigests(path))
            written << sheet.name + u' ' + line;
    }
    const QStringList expected = test::recordedLines(
        QStringLiteral(RODO_FIXTURES_DIR "/export_every_sheet.sha1"), "RODO_RECORD_EVERY_EXPORT", written);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(written.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// The user cancels a sheet's export before the work starts or at the moment
// it ends: nothing is written, an older workbook of that name stays as it
// was, and nothing is shown. The sheet is copied for the work behind the
// progress window, never filled into the workbook before it.
enum class CancelAt { Start, End };

struct CancelCase {
    const char* sheet;
    CancelAt at;
};

void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.sheet << (c.at == CancelAt::Start ? " at the start" : " at the end");
}

class CancelledSheetExport : public EverySheetWorkbooks,
                             public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledSheetExport, WritesNothing)
{
    // The list's own export reads the list as every sheet made leaves it.
    const QString name = QString::fromUtf8(GetParam().sheet);
    makeSheets(name == QStringLiteral("配料单") ? QStringList() : QStringList{name});
    CVes_TableBase* table = sheetNamed(name);
    ASSERT_NE(table, nullptr);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("older.xlsx"));
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("the workbook of last week");
    }
    host->clear();
    if (GetParam().at == CancelAt::Start) {
        host->scriptSaveFile(path);
        host->scriptProgressCancel();
        table->exportExcel();
        EXPECT_TRUE(host->messageTexts().isEmpty());
        EXPECT_TRUE(host->opened().isEmpty());
        ASSERT_EQ(host->progressRuns().size(), 1u);
        EXPECT_TRUE(host->progressRuns().front().cancellable);
    } else {
        test::RecordingHost& recorder = test::RecordingHost::current();
        test::CancelAtEndHost user(path);
        platform::setHost(&user);
        table->exportExcel();
        platform::setHost(&recorder);
        EXPECT_TRUE(user.taken);
        EXPECT_TRUE(user.ran);
        EXPECT_EQ(user.messages, 0);
        EXPECT_EQ(user.opened, 0);
    }
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("the workbook of last week"));
    // No file half written, and no work file left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("older.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CancelledSheetExport,
    ::testing::Values(CancelCase{"配料单", CancelAt::Start}, CancelCase{"配料单", CancelAt::End},
                      CancelCase{"钢筋用量表", CancelAt::Start}, CancelCase{"钢筋用量表", CancelAt::End},
                      CancelCase{"加工明细单", CancelAt::Start}, CancelCase{"加工明细单", CancelAt::End},
                      CancelCase{"加工汇总单", CancelAt::End}, CancelCase{"原材进货", CancelAt::End},
                      CancelCase{"用量汇总", CancelAt::End}));

// A sheet of an exported workbook as a spreadsheet adds it up.
class SheetFigures {
public:
    SheetFigures(const QString& path, int index) : m_book(path, index)
    {
        for (const auto& [cell, value] : m_book.numbers())
            m_numbers[placeOfCell(cell)] = value;
        for (const auto& [cell, text] : m_book.strings())
            m_texts[placeOfCell(cell)] = text;
    }

    // The column whose caption in row 5, without its line breaks, starts
    // with `caption`; empty for none.
    QString column(const QString& caption) const
    {
        for (const auto& [place, text] : m_texts) {
            if (place.second == 5 && QString(text).remove(u'\n').startsWith(caption))
                return place.first;
        }
        return {};
    }
    // The first row from `from` on whose cell in `column` reads `text`; 0
    // for none.
    int rowOf(const QString& column, const QString& text, int from = 6) const
    {
        for (const auto& [place, shown] : m_texts) {
            if (place.first == column && place.second >= from && shown == text)
                return place.second;
        }
        return 0;
    }
    double number(const QString& column, int row) const
    {
        const auto found = m_numbers.find({column, row});
        return found == m_numbers.end() ? std::nan("") : found->second;
    }
    // What =SUM gives over the column's rows `first` to `last`, and how
    // many numbers it adds.
    struct Sum {
        double value = 0;
        int numbers = 0;
    };
    Sum sum(const QString& column, int first, int last = 1048576) const
    {
        Sum sum;
        for (const auto& [place, value] : m_numbers) {
            if (place.first == column && place.second >= first && place.second <= last) {
                sum.value += value;
                ++sum.numbers;
            }
        }
        return sum;
    }

private:
    test::ExportedBook m_book;
    std::map<std::pair<QString, int>, double> m_numbers;
    std::map<std::pair<QString, int>, QString> m_texts;
};

// How far a sum of shown values may lie from the total a page shows: each
// value and the total are rounded to their last shown decimal.
double roundingOf(const SheetFigures::Sum& sum, int decimals, int totalDecimals)
{
    return (sum.numbers * 0.5 * std::pow(10.0, -decimals)) + 0.5 * std::pow(10.0, -totalDecimals) + 1e-9;
}

// Every workbook's lengths, counts and weights are numbers, and what a
// spreadsheet sums of them is the total the sheets show.
TEST_F(EverySheetWorkbooks, NumbersAddUpToTheTotalsTheSheetsShow)
{
    makeSheets();
    // Totals without loss, so that they are the bars' own.
    const auto noLoss = [](CVes_SortRules& rules) {
        rules.m_calcLossBar = 0;
        rules.m_calcLossWire = 0;
    };
    noLoss(list.getSortRules());
    auto* quantity = dynamic_cast<CVes_SLTable*>(sheetNamed(QStringLiteral("钢筋用量表")));
    ASSERT_NE(quantity, nullptr);
    noLoss(quantity->getSortRules());

    // The bar list's workbook: the list, the sorted sheet, the summaries.
    const QString barList = exportOf(&list);
    ASSERT_FALSE(barList.isEmpty());
    const SheetFigures bars(barList, 1), sorted(barList, 2), summary(barList, 3), joints(barList, 4);
    const SheetFigures::Sum listWeight = bars.sum(bars.column(QStringLiteral("总重")), 6);
    EXPECT_GT(listWeight.numbers, 40);
    const QString summaryWeight = summary.column(QStringLiteral("总重量"));
    const int summaryTotal = summary.rowOf(QStringLiteral("A"), QStringLiteral("总重"));
    ASSERT_GT(summaryTotal, 0);
    const double total = summary.number(summaryWeight, summaryTotal);
    EXPECT_NEAR(listWeight.value, total, roundingOf(listWeight, 3, 3));
    const SheetFigures::Sum sizes =
        summary.sum(summaryWeight, summary.rowOf(QStringLiteral("A"), QStringLiteral("各规格合计")) + 1,
                    summaryTotal - 1);
    EXPECT_GT(sizes.numbers, 5);
    EXPECT_NEAR(sizes.value, total, roundingOf(sizes, 3, 3));

    const QString sortedWeight = sorted.column(QStringLiteral("总重量"));
    const QString sortedLength = sorted.column(QStringLiteral("总长度"));
    const int sortedSizes = sorted.rowOf(QStringLiteral("B"), QStringLiteral("合计"));
    const int sortedTotal = sorted.rowOf(QStringLiteral("B"), QStringLiteral("总重"));
    ASSERT_GT(sortedSizes, 0);
    ASSERT_GT(sortedTotal, sortedSizes);
    const SheetFigures::Sum sortedBars = sorted.sum(sortedWeight, 6, sortedSizes - 1);
    EXPECT_NEAR(sortedBars.value, sorted.number(sortedWeight, sortedTotal), roundingOf(sortedBars, 3, 2));
    EXPECT_NEAR(sortedBars.value, total, roundingOf(sortedBars, 3, 3));
    const SheetFigures::Sum barLengths = sorted.sum(sortedLength, 6, sortedSizes - 1);
    const SheetFigures::Sum sizeLengths = sorted.sum(sortedLength, sortedSizes + 1, sortedTotal - 1);
    EXPECT_NEAR(barLengths.value, sizeLengths.value,
                roundingOf(barLengths, 2, 2) + roundingOf(sizeLengths, 2, 2));
    // Counts are whole: every plain bar's count is in both sheets.
    EXPECT_EQ(bars.sum(bars.column(QStringLiteral("总根数")), 6).value,
              sorted.sum(sorted.column(QStringLiteral("总根数")), 6).value);

    const QString jointCount = joints.column(QStringLiteral("接头数量"));
    const int wholeJoints = joints.rowOf(QStringLiteral("A"), QStringLiteral("各规格总计"));
    ASSERT_GT(wholeJoints, 0);
    EXPECT_GT(joints.sum(jointCount, wholeJoints).value, 0);
    EXPECT_EQ(joints.sum(jointCount, 6, wholeJoints).value, joints.sum(jointCount, wholeJoints).value);

    // The quantity sheet's workbook: its rows add up to its summary's total.
    const QString quantities = exportOf(quantity);
    ASSERT_FALSE(quantities.isEmpty());
    const SheetFigures detail(quantities, 1), quantitySummary(quantities, 2);
    const SheetFigures::Sum detailWeight = detail.sum(detail.column(QStringLiteral("总重量")), 6);
    EXPECT_GT(detailWeight.numbers, 40);
    const int quantityTotal = quantitySummary.rowOf(QStringLiteral("A"), QStringLiteral("总重"));
    ASSERT_GT(quantityTotal, 0);
    EXPECT_NEAR(detailWeight.value,
                quantitySummary.number(quantitySummary.column(QStringLiteral("总重量")), quantityTotal),
                roundingOf(detailWeight, 3, 3));
    EXPECT_NEAR(detailWeight.value, total, roundingOf(detailWeight, 3, 3));

    // The processing sheet's workbook: its summary joins equal bars, their
    // counts added.
    const QString processing = exportOf(sheetNamed(QStringLiteral("加工明细单")));
    ASSERT_FALSE(processing.isEmpty());
    const SheetFigures processed(processing, 1), processSummary(processing, 2);
    const SheetFigures::Sum processedCount = processed.sum(processed.column(QStringLiteral("总根数")), 6);
    EXPECT_GT(processedCount.numbers, 40);
    EXPECT_EQ(processedCount.value,
              processSummary.sum(processSummary.column(QStringLiteral("总根数")), 6).value);

    // The purchase summary's sizes add up to its total weight.
    const QString purchase = exportOf(sheetNamed(QStringLiteral("原材进货")));
    ASSERT_FALSE(purchase.isEmpty());
    const SheetFigures bought(purchase, 1);
    const QString boughtWeight = bought.column(QStringLiteral("总重量"));
    const int boughtTotal = bought.rowOf(QStringLiteral("A"), QStringLiteral("总重量"));
    ASSERT_GT(boughtTotal, 0);
    const SheetFigures::Sum boughtSizes = bought.sum(boughtWeight, 6, boughtTotal - 1);
    EXPECT_GT(boughtSizes.numbers, 5);
    EXPECT_NEAR(boughtSizes.value, bought.number(boughtWeight, boughtTotal), roundingOf(boughtSizes, 3, 3));
}

// Prints every sheet of `list` to PDF and keeps the files the program
// opens, their names starting with `stem`.
void printForReview(CVes_SetupTable& list, const QString& stem)
{
    test::EverySheet sheets(list);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The sheets the program opens, to be looked at in its windows too.
    const struct {
        const char* sheet;
        const char* extension;
    } files[] = {{"配料单", ".pld"}, {"加工明细单", ".jgd"}, {"钢筋用量表", ".ylb"}};
    for (const auto& file : files) {
        for (const test::NamedSheet& sheet : sheets.sheets()) {
            if (sheet.name != QString::fromUtf8(file.sheet))
                continue;
            const QString name = stem + QString::fromLatin1(file.extension);
            const QString path = dir.filePath(name);
            EXPECT_EQ(sheet.table->SaveFile(path), 1) << name.toStdString();
            test::keepForReview(path, name);
        }
    }
    test::printSheetsForReview(sheets, QDir(dir.path()), stem);
}

TEST(EverySheetReview, PrintsEverySheetForAPersonToLookAt)
{
    if (qEnvironmentVariableIsEmpty("RODO_SCREENSHOT_DIR"))
        GTEST_SKIP() << "only with RODO_SCREENSHOT_DIR";
    CVes_SetupTable straining;
    test::fillStrainingList(straining);
    printForReview(straining, QStringLiteral("straining"));
    CVes_SetupTable graded;
    test::fillGradedShapesList(graded);
    printForReview(graded, QStringLiteral("graded"));

    // Seismic grades beside the plain ones, bought from the stock file the
    // program ships (coil up to 10 mm), with losses and the breakdowns.
    CVes_SetupTable seismic;
    test::fillStrainingList(seismic);
    int n = 0;
    for (CVes_TableBaseLine* base : seismic.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(base);
        if (line->isNull() || line->getType() != CVes_SetupTableLine::kSteelLine)
            continue;
        CVes_Steel& bar = line->m_steel;
        if (++n % 2 == 0)
            bar.grade = bar.grade == 1 ? 11 : 33;
    }
    CVes_SortRules& rules = seismic.getSortRules();
    rules.m_calcLossBar = 1;
    rules.m_calcLossWire = 1;
    rules.m_sumByGrade = 1;
    rules.m_sumByDnClass = 1;
    seismic.refreshCurPage();
    printForReview(seismic, QStringLiteral("seismic"));
}

} // namespace
