// Every sheet of a day's bar list with its whole page in the window (整页显示,
// beside the project tree of a 1366 × 768 screen; no sheet opens smaller):
// every text a user reads there has characters at least 8 pixels high,
// whatever face it is set in (a number too long for its cell at that size
// is shown whole and smaller, as paper shows it), and no text is drawn over
// another, in one cell or across cells, headings and title lines included.
// A shape's own values are laid out by the shape and left out here.

#include "every_sheet.h"
#include "drawn_records.h"

#include "platform/recordingdc.h"
#include "tables/framework/cell.h"
#include "tables/framework/tablehelpers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::RecordingDc;
using platform::Rect;

using test::kOpenedViewHeight;
using test::kOpenedViewWidth;
using test::kReadablePixels;

struct ViewedText {
    const DcRecord* record;
    Rect box;
};

QString describeViewed(const ViewedText& t)
{
    const Rect& b = t.box;
    return QStringLiteral("\"%1\" (%2,%3)-(%4,%5)")
        .arg(t.record->text)
        .arg(b.left).arg(b.top).arg(b.right).arg(b.bottom);
}

// The clips a shape was drawn under: a shape's cell begins with its lines,
// a text's with the text (a grade symbol is drawn over the text's gap).
std::set<std::tuple<int, int, int, int>> viewedShapeClips(const RecordingDc& dc)
{
    std::set<std::tuple<int, int, int, int>> seen;
    std::set<std::tuple<int, int, int, int>> clips;
    for (const DcRecord& r : dc.records()) {
        if (!r.state->clip || !platform::isDrawingOp(r.op))
            continue;
        const Rect& c = *r.state->clip;
        const std::tuple<int, int, int, int> key{c.left, c.top, c.right, c.bottom};
        if (seen.insert(key).second && r.op != DcOp::TextOut)
            clips.insert(key);
    }
    return clips;
}

// What a page drawn whole in the window shows that a user cannot read.
QStringList unreadableInView(CVes_TableBase& table, int page)
{
    RecordingDc::Device device;
    device.width = kOpenedViewWidth;
    device.height = kOpenedViewHeight;
    RecordingDc dc(device);
    setTableMapping(&dc, 1);
    table.setPageTo(page, 1);
    Rect client(0, 0, kOpenedViewWidth, kOpenedViewHeight);
    dc.DPtoLP(&client);
    table.Draw(&dc, client);

    const auto shapes = viewedShapeClips(dc);
    test::ScreenFonts type;
    QStringList faults;
    std::vector<ViewedText> shown;
    bool afterSymbol = false;
    for (const DcRecord& r : dc.records()) {
        if (r.op == DcOp::Arc)
            afterSymbol = true;
        if (r.op != DcOp::TextOut)
            continue;
        const bool letter = test::isSymbolLetter(r, afterSymbol);
        afterSymbol = false;
        if (letter || r.text.trimmed().isEmpty())
            continue;
        if (r.state->clip) {
            const Rect& c = *r.state->clip;
            if (shapes.count({c.left, c.top, c.right, c.bottom}))
                continue;
        }
        ViewedText text{&r, test::textBox(r)};
        const int pixels = type.emPixels(r);
        // A number too long for its cell at that size is shown whole and
        // smaller, as paper shows it, never below the page's own legible
        // height: not cut to a prefix that reads as another number.
        const bool numberAsOnPaper = r.text.contains(QRegularExpression(QStringLiteral("\\d")))
            && !r.text.contains(QStringLiteral("…"))
            && std::abs(r.font.logFont().lfHeight)
                   >= int(CVes_Cell::kLegibleTextHeight * table.m_drawScale);
        if (pixels < kReadablePixels && !numberAsOnPaper)
            faults << describeViewed(text) + QStringLiteral(" in %1 is %2 px").arg(r.font.logFont().lfFaceName).arg(pixels);
        // What the cell cuts off is not shown.
        if (r.state->clip) {
            Rect clip = *r.state->clip;
            clip.NormalizeRect();
            text.box.IntersectRect(text.box, clip);
        }
        shown.push_back(text);
    }
    // A heading's lines stand free of any cell: lines that merely touch
    // read as one printed over the other.
    const auto spaced = [](const ViewedText& t) {
        Rect box = t.box;
        if (!t.record->state->clip)
            box.InflateRect(0, 1);
        return box;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            Rect over;
            over.IntersectRect(spaced(shown[i]), spaced(shown[j]));
            // Rounding of both boxes may make touching boxes share a pixel.
            if (over.Width() > 1 && over.Height() > 1)
                faults << describeViewed(shown[i]) + QStringLiteral(" lies over ") + describeViewed(shown[j]);
        }
    }
    return faults;
}

struct ViewedSheet {
    const char* sheet;
    int page;
};

void PrintTo(const ViewedSheet& c, std::ostream* os) { *os << c.sheet << " page " << c.page; }

class SheetAsWholePage : public ::testing::TestWithParam<ViewedSheet> {};

TEST_P(SheetAsWholePage, ReadsEveryText)
{
    CVes_SetupTable list;
    test::fillStrainingList(list);
    test::EverySheet sheets(list, {QString::fromUtf8(GetParam().sheet)});
    CVes_TableBase* table = sheets.named(QString::fromUtf8(GetParam().sheet));
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->getPages(), GetParam().page);
    const QStringList faults = unreadableInView(*table, GetParam().page);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.mid(0, 40).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetAsWholePage,
    ::testing::Values(ViewedSheet{"配料单", 1}, ViewedSheet{"规格排序", 1}, ViewedSheet{"用量汇总", 1},
                      ViewedSheet{"接头汇总", 1}, ViewedSheet{"原材进货", 1}, ViewedSheet{"料牌0", 1},
                      ViewedSheet{"料牌1", 1}, ViewedSheet{"料牌2", 1}, ViewedSheet{"料牌3", 1},
                      ViewedSheet{"料牌4", 1}, ViewedSheet{"料牌5", 1}, ViewedSheet{"优化断料", 1},
                      ViewedSheet{"加工明细单", 1}, ViewedSheet{"加工汇总单", 1},
                      ViewedSheet{"钢筋用量表", 1}, ViewedSheet{"用量表汇总", 1},
                      ViewedSheet{"用量表接头", 1}, ViewedSheet{"用量表排序", 1}));

} // namespace
