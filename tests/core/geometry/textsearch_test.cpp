// The search for a text's place: a graded value on two lines where one is
// too wide, and the places a search has tried.

#include "core/geometry/textsearch.h"
#include "platform/recordingdc.h"
#include "tests/core/geometry/text_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A graded value too wide for its frame on one line, shown alone, is set on
// two broken after its "～", a line's height apart, at the height it asks
// for rather than cut at the frame's edge; with its name it stays one text.
struct TwoLineCase {
    const char* name;
    int showName;
    Rect bounds;
    std::vector<const char*> texts;
};

void PrintTo(const TwoLineCase& c, std::ostream* os) { *os << c.name; }

class GradedValueInFrame : public ::testing::TestWithParam<TwoLineCase> {};

TEST_P(GradedValueInFrame, GoesOnTwoLinesWhereOneIsTooWide)
{
    const TwoLineCase& c = GetParam();
    ShowStep show(true);
    CVes_Variable v = rangeVariable();
    RecordingDc dc;
    {
        const ShapeTextFrame frame(30, c.bounds);
        v.draw(&dc, 0x123456, 2.0, 10, 20, c.showName, 1, 0, QPoint());
    }
    const auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), c.texts.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].text, QString::fromUtf8(c.texts[i]));
        EXPECT_EQ(out[i].font.logFont().lfHeight, 30);
    }
    if (out.size() != 2)
        return;
    const QPoint first = out[0].points.at(0);
    const QPoint second = out[1].points.at(0);
    EXPECT_EQ(second - first, QPoint(0, 30));
    // "1500 △100", the wider line, is 150 wide; both lines lie inside.
    EXPECT_GE(first.x(), c.bounds.left);
    EXPECT_LE(first.x() + 150, c.bounds.right);
    EXPECT_GE(first.y() - 24, c.bounds.top);
    EXPECT_LE(second.y() + 6, c.bounds.bottom);
    EXPECT_EQ(v.m_drawnBox, QRect(QPoint(first.x(), first.y() - 24), QSize(150, 60)));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GradedValueInFrame,
    ::testing::Values(TwoLineCase{"FitsOnOneLine", 0, Rect(0, 0, 1000, 1000),
                                  {"1000～1500 △100"}},
                      TwoLineCase{"TooWideForOne", 0, Rect(0, 0, 190, 1000),
                                  {"1000～", "1500 △100"}},
                      TwoLineCase{"TooWideAndLow", 0, Rect(0, 30, 190, 100),
                                  {"1000～", "1500 △100"}},
                      TwoLineCase{"WithItsNameStaysOneText", 1, Rect(0, 0, 190, 1000),
                                  {"L1：1000～1500 △100"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The set of places a search has tried answers as a set does, for any
// place: the one whose packed number is all ones (the pixel at -1, -1, as
// a flipped page has) and the places after it has grown many times; asked
// whether it holds a place, before any was put in too.
TEST(TextPlaceSet, AnswersAsASetDoes)
{
    TextPlaceSet places;
    std::set<std::uint64_t> known;
    std::uint64_t state = 12345;
    std::vector<std::uint64_t> tried{~std::uint64_t(0), 0, ~std::uint64_t(0), 0};
    for (int i = 0; i < 5000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Few distinct places, so that most come again.
        tried.push_back((state >> 20) % 3000 * 0x100000001ULL);
    }
    EXPECT_FALSE(places.contains(0));
    EXPECT_FALSE(places.contains(~std::uint64_t(0)));
    for (const std::uint64_t place : tried) {
        ASSERT_EQ(places.contains(place), known.count(place) == 1) << place;
        ASSERT_EQ(places.insert(place), known.insert(place).second) << place;
        ASSERT_TRUE(places.contains(place)) << place;
    }
}
