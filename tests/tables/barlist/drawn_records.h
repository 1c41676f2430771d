#pragma once
// Reading what a sheet page drew into a recording context: the devices the
// pages are drawn on, a page drawn on one, the mapping a record was drawn
// under, and the box a text covers on the device.

#include "platform/painterdc.h"
#include "platform/recordingdc.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/ui/tableview.h"

#include <QImage>
#include <QPolygon>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace test {

// The view a sheet opens in beside the project tree and the tool bars of a
// 1366 × 768 screen, in pixels, and the least em a text reads at there.
constexpr int kOpenedViewWidth = 1160;
constexpr int kOpenedViewHeight = 625;
constexpr int kReadablePixels = 8;

// How a page is drawn: by a 600 dpi printer, or by a window at the zoom a
// sheet opens with.
enum class Device { Printer, Screen };

inline platform::RecordingDc deviceFor(Device device)
{
    platform::RecordingDc::Device d;
    if (device == Device::Printer) {
        d.printing = true;
        d.dpiX = d.dpiY = 600;
        d.width = d.height = 8000; // the whole of an A4 page either way round
    } else {
        // The window a sheet opens in, and room beyond it for all of a
        // page zoomed larger than the window.
        d.width = 4 * kOpenedViewWidth;
        d.height = 6 * kOpenedViewHeight;
    }
    return platform::RecordingDc(d);
}

// Draws page `page` of `table` into `dc`, a context deviceFor(`device`)
// made (on a screen, at the zoom the window fits to the sheet, kept while
// pages are turned).
inline void drawPage(platform::RecordingDc& dc, CVes_TableBase& table, int page, Device device)
{
    setTableMapping(&dc, 1);
    platform::Rect client(0, 0, kOpenedViewWidth, kOpenedViewHeight);
    dc.DPtoLP(&client);
    table.setPageTo(page, 1);
    if (device == Device::Screen)
        CVes_TableViewBase::fitZoomToPage(table, client, client);
    table.Draw(&dc, device == Device::Printer ? platform::Rect(1, 1, 100, 100) : client);
}

// A context with the mapping a record was drawn in, for mapping its points
// (it keeps no records of its own: a check may make one for every record of
// a page).
inline std::unique_ptr<platform::RecordingDc> mappingOf(const platform::DcRecord& record)
{
    auto dc = std::make_unique<platform::RecordingDc>();
    dc->keepRecords(false);
    dc->SetMapMode(record.state->mapMode);
    dc->SetWindowExt(record.state->windowExt);
    dc->SetViewportExt(record.state->viewportExt);
    dc->SetWindowOrg(record.state->windowOrg);
    dc->SetViewportOrg(record.state->viewportOrg);
    return dc;
}

// The device box a TextOut record covers, by the recording context's own
// metrics (every GBK byte half the height wide), its alignment and its
// escapement.
inline platform::Rect textBox(const platform::DcRecord& record)
{
    const std::unique_ptr<platform::RecordingDc> dc = mappingOf(record);
    dc->SelectObject(record.font);
    const QSize extent = dc->GetTextExtent(record.text);
    const int w = extent.width();
    const int h = extent.height();
    using namespace platform::gdi;
    const unsigned align = record.state->textAlign;
    double left = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        left = -w / 2.0;
    else if (align & TA_RIGHT)
        left = -w;
    // Offsets towards the bottom of the characters, whichever way y runs.
    double top = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = -h * 4 / 5;
    else if (align & TA_BOTTOM)
        top = -h;
    const double down = dc->scaleY() < 0 ? -1.0 : 1.0;
    const double angle = record.font.logFont().lfEscapement / 10.0 * M_PI / 180.0;
    const QPoint at = record.points.at(0);
    QPolygon corners;
    for (const auto& [x, y] : {std::pair{left, top}, {left + w, top}, {left, top + h},
                               {left + w, top + h}}) {
        // Counter-clockwise on the page.
        const double along = x;
        const double below = y * down;
        const double rx = along * std::cos(angle) + below * std::sin(angle) * down;
        const double ry = below * std::cos(angle) - along * std::sin(angle) * down;
        QPoint p(int(std::lround(at.x() + rx)), int(std::lround(at.y() + ry)));
        dc->LPtoDP(&p);
        corners << p;
    }
    const QRect box = corners.boundingRect();
    return platform::Rect(box.left(), box.top(), box.right(), box.bottom());
}

// The em, in pixels, of the font a screen makes of the font a record asked
// for, under the record's mapping: the height asked is a cell, which a
// family standing in for a face may fill with smaller characters than the
// face would. A font is made at whole pixels.
class ScreenFonts {
public:
    int emPixels(const platform::DcRecord& record)
    {
        m_dc.SetMapMode(record.state->mapMode);
        m_dc.SetWindowExt(record.state->windowExt);
        m_dc.SetViewportExt(record.state->viewportExt);
        return m_dc.qtFont(record.font.logFont()).pixelSize();
    }

private:
    QImage m_surface{1, 1, QImage::Format_RGB32};
    platform::PainterDc m_dc{&m_surface};
};

// The labels of joints among the texts drawn: a joint's name ("直", "锥反",
// "挤", "5 电", …) or the bar beyond a reducing coupler ("→正 10", "20 反←").
inline std::vector<platform::DcRecord> jointLabels(const platform::RecordingDc& dc)
{
    static const QRegularExpression label(QStringLiteral(
        "^((\\d+ )?(绑|闪|电|单|双|挤|锥|直)反?( \\d+)?|→(正|反) [\\d.]+|[\\d.]+ (正|反)←)$"));
    std::vector<platform::DcRecord> out;
    for (const platform::DcRecord& r : dc.records()) {
        if (r.op == platform::DcOp::TextOut && label.match(r.text).hasMatch())
            out.push_back(r);
    }
    return out;
}

// Whether the record is the letter a grade symbol carries (drawn right
// after the symbol's ellipse): part of the symbol, not a text of its own.
inline bool isSymbolLetter(const platform::DcRecord& record, bool afterSymbol)
{
    return afterSymbol && record.font.logFont().lfWeight == platform::gdi::FW_SEMIBOLD
           && record.font.logFont().lfFaceName == QStringLiteral("Times New Roman");
}

} // namespace test
