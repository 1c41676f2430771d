// The numbers of a tag page as the program draws them when the tag sheet
// opens: the recorded fonts made into the fonts a screen draws with, so that
// what is measured is the size a reader sees, not the height asked for (the
// height of a cell, which a family standing in for a face could fill with
// smaller characters than the face it stands in for).

#include "tests/tables/processing/liaopai_support.h"
#include "tests/tables/barlist/drawn_records.h"

#include "tables/framework/tablehelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::RecordingDc;

constexpr int kViewWidth = test::kOpenedViewWidth;
constexpr int kViewHeight = test::kOpenedViewHeight;
constexpr int kLegiblePixels = test::kReadablePixels;

// A tag sheet of one tag row as the window draws its first page when the
// sheet opens, and a screen of the same mapping to make fonts with.
class OpenedTagSheet {
public:
    OpenedTagSheet(const QStringList& texts, int layout, CVes_ProcessSteel* bar = nullptr)
        : m_dc(device())
    {
        m_table.Add(texts, bar);
        m_table.setLiaoPaiDerect(unsigned(layout));
        m_table.sortSteel();
        setTableMapping(&m_dc, 1);
        m_table.setPageTo(1, 1);
        platform::Rect client(0, 0, kViewWidth, kViewHeight);
        m_dc.DPtoLP(&client);
        m_table.Draw(&m_dc, client);
    }

    const RecordingDc& dc() const { return m_dc; }
    // The em, in pixels, the screen draws a recorded text's characters at.
    int pixels(const DcRecord& r) { return m_fonts.emPixels(r); }

private:
    static RecordingDc::Device device()
    {
        RecordingDc::Device d;
        d.width = kViewWidth;
        d.height = kViewHeight;
        return d;
    }

    CVes_LiaoPaiTable m_table;
    RecordingDc m_dc;
    test::ScreenFonts m_fonts;
};

struct TagNumberCase {
    int layout;
    const char* text; // the weight, as the tag rows carry it
};

class TagNumbersAtOpeningZoom : public ::testing::TestWithParam<TagNumberCase> {};

TEST_P(TagNumbersAtOpeningZoom, ReadAtLeastEightPixels)
{
    const TagNumberCase c = GetParam();
    QStringList texts = test::tagRow(11).texts();
    texts[10] = QString::fromUtf8(c.text);
    OpenedTagSheet sheet(texts, c.layout);

    bool drawn = false;
    for (const DcRecord& r : sheet.dc().records(DcOp::TextOut)) {
        if (r.text != QString::fromUtf8(c.text))
            continue;
        drawn = true;
        EXPECT_GE(sheet.pixels(r), kLegiblePixels)
            << "layout " << c.layout << " draws \"" << c.text << "\" at "
            << r.font.logFont().lfHeight << " in " << r.font.logFont().lfFaceName.toStdString();
    }
    EXPECT_TRUE(drawn) << c.text;
}

INSTANTIATE_TEST_SUITE_P(WeighingLayouts, TagNumbersAtOpeningZoom,
                         ::testing::Values(TagNumberCase{3, "37.68"}, TagNumberCase{4, "37.68"},
                                           TagNumberCase{3, "1234.56"}));

// The bar number and the grade with its symbol, on every layout: each reads
// whole on one line at 8 pixels or more, and clear of the count and the cut
// length beside it (the runs of the ruled rows once had a label's column
// for both, and broke "规格：" over two lines).
struct TagRunCase {
    int layout;
    const char* barNumber; // the line the bar number is drawn as
    const char* grade;     // the grade's line, its symbol's gap left out
};

void PrintTo(const TagRunCase& c, std::ostream* os) { *os << "layout " << c.layout; }

class TagRunsAtOpeningZoom : public ::testing::TestWithParam<TagRunCase> {};

TEST_P(TagRunsAtOpeningZoom, ReadWholeOnOneLine)
{
    const TagRunCase c = GetParam();
    QStringList texts = test::tagRow(11).texts();
    texts[6] = QStringLiteral("12 [12]");
    texts[7] = QStringLiteral("16");
    texts[8] = QStringLiteral("%%C25");
    texts[9] = QStringLiteral("4246");
    CVes_ProcessSteel bar = test::processBar("B", 3, 25, 16, 4246);
    OpenedTagSheet sheet(texts, c.layout, &bar);

    std::vector<DcRecord> shown;
    for (const DcRecord& r : sheet.dc().records(DcOp::TextOut)) {
        if (!r.text.trimmed().isEmpty())
            shown.push_back(r);
    }
    for (const char* wanted : {c.barNumber, c.grade}) {
        const QString line = QString::fromUtf8(wanted);
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const DcRecord& r) {
            return QString(r.text).remove(u' ') == line;
        });
        ASSERT_TRUE(found != shown.end()) << "layout " << c.layout << " breaks \"" << wanted
                                      << "\": " << sheet.dc().texts().join(u'|').toStdString();
        EXPECT_GE(sheet.pixels(*found), kLegiblePixels) << wanted;
        const platform::Rect box = test::textBox(*found);
        for (const DcRecord& other : shown) {
            if (&other == &*found)
                continue;
            platform::Rect over;
            over.IntersectRect(box, test::textBox(other));
            EXPECT_FALSE(over.Width() > 1 && over.Height() > 1)
                << "layout " << c.layout << ": \"" << wanted << "\" lies over \""
                << other.text.toStdString() << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, TagRunsAtOpeningZoom,
    ::testing::Values(TagRunCase{0, "钢筋编号：12[12]", "规格：25"},
                      TagRunCase{1, "钢筋编号：12[12]", "规格：25"},
                      TagRunCase{2, "钢筋编号：12[12]", "规格：25"}, TagRunCase{3, "12[12]", "25"},
                      TagRunCase{4, "12[12]", "25"}, TagRunCase{5, "12[12]", "25"}));

} // namespace
