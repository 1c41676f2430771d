#pragma once
// Every page of the sheets of a few lists, drawn once a test program on each
// device, and read by every check of those pages as it is drawn: the checks
// of the shapes' dimensions, of the texts in their cells and the digests of
// the texts' places each register what they read of a page (a reader), and
// keep what it found. A list's sheets are made, and a device's pages drawn,
// the first time a test asks for what is found on them, so that a test run
// alone, shuffled or in a shard draws only the pages its tests read; every
// reader of those pages reads them then. What was found never changes after.
// A page's records are let go once its readers have read it.

#include "drawn_records.h"
#include "every_sheet.h"

#include "tables/framework/tablebase.h"
#include "tables/processing/liaopaitable.h"
#include "tests/support/recordinghost.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

// How a page is drawn for the lists' checks: on a device deviceFor() makes,
// or on a screen of real fonts at the zoom a sheet opens with (its records
// not kept).
enum class Drawing { Printer, Screen, RealFonts };

inline Drawing drawingOn(Device device)
{
    return device == Device::Printer ? Drawing::Printer : Drawing::Screen;
}

// A sheet as a failure names it.
struct SheetOnPage {
    QString name;
    CVes_TableBase* table;
};

// One page just drawn, as its readers see it: the sheet is left as the
// drawing left it (where each shape and value went).
struct DrawnPage {
    const QString& sheet;
    CVes_TableBase& table;
    int page;
    const platform::RecordingDc& dc;
    // The unit the sheet shows its shapes' lengths in.
    platform::LengthUnit shapeUnit;
};

// What a reader found on one page: lines (faults, digests) and a count of
// what it read.
struct PageFindings {
    QStringList lines;
    int count = 0;
};

using PageReader = std::function<PageFindings(const DrawnPage&)>;

// What a reader found on each page it read, by sheet and page, in the order
// of the list's sheets and their pages.
using Findings = std::map<std::pair<int, int>, PageFindings>;

namespace drawn {

struct Reader {
    std::string name;
    // The sheets it reads; every sheet when empty.
    QStringList sheets;
    // Whether it wants to know if each page draws alike when drawn again
    // at once (a window repainted): the finding's line
    // "drawn otherwise the second time" is added where it does not.
    bool again;
    PageReader read;
};

inline std::map<std::string, std::function<void(CVes_SetupTable&)>>& fills()
{
    static std::map<std::string, std::function<void(CVes_SetupTable&)>> kept;
    return kept;
}

inline std::map<std::pair<std::string, Drawing>, std::vector<Reader>>& readers()
{
    static std::map<std::pair<std::string, Drawing>, std::vector<Reader>> kept;
    return kept;
}

// Whether two contexts drew alike: the same calls, each with the same
// arguments and pen (all a record's text shows of it).
inline bool drewAlike(const platform::RecordingDc& a, const platform::RecordingDc& b)
{
    const auto drawnCalls = [](const platform::RecordingDc& dc) {
        std::vector<const platform::DcRecord*> out;
        for (const platform::DcRecord& r : dc.records())
            if (platform::isDrawingOp(r.op))
                out.push_back(&r);
        return out;
    };
    const auto same = [](const platform::DcRecord* x, const platform::DcRecord* y) {
        return x->op == y->op && x->dc == y->dc && x->points == y->points && x->rect == y->rect
            && x->text == y->text && x->text.isNull() == y->text.isNull() && x->value == y->value
            && x->value2 == y->value2 && x->pen.style() == y->pen.style()
            && x->pen.width() == y->pen.width() && x->pen.color() == y->pen.color();
    };
    const std::vector<const platform::DcRecord*> first = drawnCalls(a);
    const std::vector<const platform::DcRecord*> second = drawnCalls(b);
    return std::equal(first.begin(), first.end(), second.begin(), second.end(), same);
}

// A page of a sheet on a screen of real fonts, at the zoom it opens with.
inline void drawWithRealFonts(CVes_TableBase& table, int page)
{
    QImage image(kOpenedViewWidth, kOpenedViewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::PainterDc dc(&image);
    setTableMapping(&dc, 1);
    platform::Rect client(0, 0, kOpenedViewWidth, kOpenedViewHeight);
    dc.DPtoLP(&client);
    table.setPageTo(page, 1);
    CVes_TableViewBase::fitZoomToPage(table, client, client);
    table.Draw(&dc, client);
}

// A list made by its filling, its sheets, and what the readers of each
// drawing found on them.
class List {
public:
    explicit List(const std::function<void(CVes_SetupTable&)>& fill)
    {
        RecordingHost::current().setNow({});
        fill(m_list);
        m_sheets = std::make_unique<EverySheet>(m_list);
    }

    QStringList sheetNames() const
    {
        QStringList out;
        for (const NamedSheet& sheet : m_sheets->sheets())
            out << sheet.name;
        return out;
    }

    const Findings& found(const std::string& name, Drawing how, const std::string& reader)
    {
        std::map<std::string, Findings>& drawing = m_found[how];
        if (drawing.empty())
            drawing = drawAll(name, how);
        return drawing[reader];
    }

private:
    // Draws every page of every sheet some reader of the drawing reads, from
    // page 1, as a sheet opens (a screen keeps the zoom it first fitted while
    // pages are turned), the cover (page 0) last, and lets each reader read
    // it at once.
    std::map<std::string, Findings> drawAll(const std::string& name, Drawing how)
    {
        std::map<std::string, Findings> out;
        const std::vector<Reader>& all = readers()[{name, how}];
        for (const Reader& reader : all)
            out[reader.name];
        const std::vector<NamedSheet>& sheets = m_sheets->sheets();
        for (int s = 0; s < int(sheets.size()); ++s) {
            const NamedSheet& sheet = sheets[std::size_t(s)];
            std::vector<const Reader*> reading;
            bool again = false;
            for (const Reader& reader : all) {
                if (reader.sheets.isEmpty() || reader.sheets.contains(sheet.name)) {
                    reading.push_back(&reader);
                    again = again || reader.again;
                }
            }
            if (reading.empty())
                continue;
            CVes_TableBase& table = *sheet.table;
            const auto* tags = dynamic_cast<const CVes_LiaoPaiTable*>(&table);
            const platform::LengthUnit unit = tags ? tags->m_shapeUnit : table.shapeLengthUnit();
            const auto drawOne = [&](int page) {
                if (how == Drawing::RealFonts) {
                    if (page == 0)
                        return; // never read with real fonts
                    drawWithRealFonts(table, page);
                    const platform::RecordingDc none;
                    for (const Reader* reader : reading)
                        out[reader->name][{s, page}] = reader->read({sheet.name, table, page, none, unit});
                    return;
                }
                const Device device = how == Drawing::Printer ? Device::Printer : Device::Screen;
                platform::RecordingDc dc = deviceFor(device);
                drawPage(dc, table, page, device);
                for (const Reader* reader : reading)
                    out[reader->name][{s, page}] = reader->read({sheet.name, table, page, dc, unit});
                if (!again || page == 0)
                    return;
                platform::RecordingDc second = deviceFor(device);
                drawPage(second, table, page, device);
                if (drewAlike(second, dc))
                    return;
                for (const Reader* reader : reading) {
                    if (reader->again)
                        out[reader->name][{s, page}].lines
                            += QStringLiteral("%1 page %2 is drawn otherwise the second time")
                                   .arg(sheet.name).arg(page);
                }
            };
            for (int page = 1; page <= table.getPages(); ++page)
                drawOne(page);
            drawOne(0);
        }
        return out;
    }

    // A new list is dated the day it is made, and draws that date on every
    // page: the drawings some tests keep as digests are of lists made on
    // one day, whenever the test runs.
    struct MadeOn {
        explicit MadeOn(const QDate& day) { RecordingHost::current().setNow(QDateTime(day, QTime(9, 0))); }
    };
    MadeOn m_madeOn{QDate(2026, 12, 14)};
    CVes_SetupTable m_list;
    std::unique_ptr<EverySheet> m_sheets;
    std::map<Drawing, std::map<std::string, Findings>> m_found;
};

// Kept to the end of the program and never taken apart: the sheets hold the
// shape library's records and other things of the program that may be gone
// when the program's statics are destroyed.
inline std::map<std::string, std::unique_ptr<List>>& lists()
{
    static auto* kept = new std::map<std::string, std::unique_ptr<List>>;
    return *kept;
}

} // namespace drawn

// Names the list `fill` makes. Every test program file that reads it names
// it the same way; the first filling named is kept.
inline bool addDrawnList(const std::string& list, std::function<void(CVes_SetupTable&)> fill)
{
    drawn::fills().emplace(list, std::move(fill));
    return true;
}

// Registers `read` as a reader, named `reader`, of the pages of the sheets
// `sheets` (every sheet when empty) of `list` drawn as `how` says. Called
// before any test runs (at the start of the program).
inline bool addPageReader(const std::string& list, Drawing how, const std::string& reader,
                          QStringList sheets, bool again, PageReader read)
{
    drawn::readers()[{list, how}].push_back({reader, std::move(sheets), again, std::move(read)});
    return true;
}

inline drawn::List& drawnList(const std::string& list)
{
    std::unique_ptr<drawn::List>& kept = drawn::lists()[list];
    if (!kept)
        kept = std::make_unique<drawn::List>(drawn::fills().at(list));
    return *kept;
}

// The names of the sheets of `list`, in the order findings number them.
inline QStringList drawnSheetNames(const std::string& list)
{
    return drawnList(list).sheetNames();
}

// What reader `reader` found on the pages of `list` drawn as `how` says:
// drawn, and read by every reader of that drawing, the first time any of
// them asks.
inline const Findings& foundOnPages(const std::string& list, Drawing how, const std::string& reader)
{
    return drawnList(list).found(list, how, reader);
}

// The lists more than one program file draws.
inline const bool kDrawnListsNamed = addDrawnList("straining", [](CVes_SetupTable& list) {
    fillStrainingList(list);
}) && addDrawnList("gradedShapes", fillGradedShapesList) && addDrawnList("everyShape", fillEveryShapeList);

} // namespace test
