// The zoom a sheet opens with while the user has chosen none: the largest
// whole per cent at which the page lies across the window from side to side,
// its shadow too; fitted anew in a window of another size.

#include "tables/framework/ui/tableview.h"

#include "tables/framework/tablebase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using View = CVes_TableViewBase;
using platform::Rect;

// An A4 landscape page (297 × 210 mm).
void makeLandscapeA4(CVes_TableBase& table)
{
    table.m_paper = 9;
    table.m_orientation = CVes_Template::kLandscape;
}

struct WindowFitCase {
    const char* name;
    Rect client;         // without scroll bars, 0.1 mm
    Rect scrolledClient; // with them, as from 110 %
    double zoom;         // the zoom the sheet opens with
};

void PrintTo(const WindowFitCase& c, std::ostream* os) { *os << c.name; }

class WindowFit : public ::testing::TestWithParam<WindowFitCase> {};

TEST_P(WindowFit, OpensAtTheLargestZoomThatShowsTheWholeWidth)
{
    const WindowFitCase& c = GetParam();
    CVes_TableBase table;
    makeLandscapeA4(table);
    ASSERT_EQ(table.getScale(), 1.0);
    EXPECT_EQ(View::fitZoomToPage(table, c.client, c.scrolledClient), c.zoom != 1.0);
    EXPECT_DOUBLE_EQ(table.getScale(), c.zoom);
    EXPECT_FALSE(table.isZoomChosen());
}

// The page is r = 2100 / 2970 as high as it is wide. In a window flatter
// than that the page takes 96 % of the height less the shadow (6 × zoom),
// and its width is trunc(h / r) less the shadow again; from 101 % it stands
// at least 2 % of the width in from the left. It fits when
// left + width × zoom + 6 × zoom <= the window's width.
//  - 1960 × 970 (with scroll bars): h = trunc(931 − 6z) = 922 and
//    w = trunc(1303 − 6z) = 1294 around 147 %; left = 39; at 147 %
//    39 + 1902.18 + 8.82 = 1950 fits, at 148 % 39 + 1915.12 + 8.88 = 1963
//    does not.
//  - The same 2000 × 1010 window without narrower scroll bars: h = 960,
//    w = 1348, left = 40; at 144 % 40 + 1941.12 + 8.64 = 1989.76 fits, at
//    145 % 40 + 1954.6 + 8.7 = 2003.3 does not.
//  - 2360 × 970: h = 920, w = 1290 around 178 %; left = 47; at 178 %
//    47 + 2296.2 + 10.68 = 2353.88 fits, at 179 % 47 + 2309.1 + 10.74 =
//    2366.84 does not.
//  - 7960 × 970 at 400 %: h = 907, w = 1258; 1464 + 5032 + 24 = 6520 fits.
//  - A tall window, 1010 × 1500: the page takes its width, w = trunc(969 −
//    6z) = 962; left = 20; at 102 % 20 + 981.24 + 6.12 = 1007.36 fits, at
//    103 % 20 + 990.86 + 6.18 = 1017.04 does not; with scroll bars
//    (970 wide, w = 924 at 110 %) nothing fits.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowFit,
    ::testing::Values(
        WindowFitCase{"ScrollBarsFromOneTenLeaveAShorterPage", Rect(0, 0, 2000, 1010),
                      Rect(0, 0, 1960, 970), 1.47},
        WindowFitCase{"ClientWithoutNarrowerBars", Rect(0, 0, 2000, 1010), Rect(0, 0, 2000, 1010),
                      1.44},
        WindowFitCase{"WiderWindowLargerPage", Rect(0, 0, 2400, 1010), Rect(0, 0, 2360, 970),
                      1.78},
        WindowFitCase{"VeryWideWindowStopsAtTheLargestZoom", Rect(0, 0, 8000, 1010),
                      Rect(0, 0, 7960, 970), View::kMaxZoom},
        WindowFitCase{"TallWindowBelowTheScrollBars", Rect(0, 0, 1010, 1500),
                      Rect(0, 0, 970, 1460), 1.02},
        WindowFitCase{"NoClientKeepsTheWholePage", Rect(), Rect(), 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// One sheet shown in windows of one size and then another.
TEST(WindowFitSequence, AnotherWindowSizeIsFittedAnewTheSameSizeKeepsTheZoom)
{
    const Rect window(0, 0, 2000, 1010);
    const Rect windowScrolled(0, 0, 1960, 970);
    const Rect wider(0, 0, 2400, 1010);
    const Rect widerScrolled(0, 0, 2360, 970);
    CVes_TableBase table;
    makeLandscapeA4(table);

    EXPECT_TRUE(View::fitZoomToPage(table, window, windowScrolled));
    EXPECT_DOUBLE_EQ(table.getScale(), 1.47);
    // Pages turned in the same window: nothing to fit again.
    EXPECT_FALSE(View::fitZoomToPage(table, window, windowScrolled));
    EXPECT_DOUBLE_EQ(table.getScale(), 1.47);

    EXPECT_TRUE(View::fitZoomToPage(table, wider, widerScrolled));
    EXPECT_DOUBLE_EQ(table.getScale(), 1.78);
    EXPECT_TRUE(View::fitZoomToPage(table, window, windowScrolled));
    EXPECT_DOUBLE_EQ(table.getScale(), 1.47);

    // A window only taller, the page already across it: the same zoom
    // found again is no change.
    EXPECT_FALSE(View::fitZoomToPage(table, Rect(0, 0, 2000, 1011), Rect(0, 0, 1960, 971)));
    EXPECT_DOUBLE_EQ(table.getScale(), 1.47);

    // A zoom the user chooses holds in any window.
    table.setScale(1.2);
    EXPECT_FALSE(View::fitZoomToPage(table, wider, widerScrolled));
    EXPECT_DOUBLE_EQ(table.getScale(), 1.2);
}

} // namespace
