// What the summaries call each grade: its row in the breakdown by grade
// (name and symbol), where that row stands, and the word its coiled stock
// is bought by.

#include "tables/shared/gradenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

struct GradeNameCase {
    int grade;
    const char* row;  // the breakdown's text: name and symbol escape
    const char* coil; // what its coiled stock is bought as
};

void PrintTo(const GradeNameCase& c, std::ostream* os) { *os << "grade " << c.grade; }

// In the order the breakdown lists them.
const GradeNameCase kNamed[] = {
    {1, "HPB300(%%A)", "盘圆"},
    {11, "HPB300E(%%K)", "盘圆"},
    {2, "HRB335(%%B)", "盘螺"},
    {23, "HRB335E(%%W)", "盘螺"},
    {21, "HRBF335(%%U)", "盘螺"},
    {3, "HRB400(%%C)", "盘螺"},
    {33, "HRB400E(%%a)", "盘螺"},
    {31, "HRBF400(%%_)", "盘螺"},
    {32, "RRB400(%%`)", "盘螺"},
    {4, "HRB500(%%D)", "盘螺"},
    {42, "HRB500E(%%j)", "盘螺"},
    {41, "HRBF500(%%i)", "盘螺"},
    {5, "HRB500(%%E)", "盘螺"},
    {12, "冷轧带肋(%%L)", "盘螺"},
    {14, "冷轧扭钢筋(%%N)", "盘螺"},
    {13, "预应力螺纹钢筋(%%M)", "盘螺"},
    {15, "螺旋肋中强度预应力钢丝(%%O)", "盘螺"},
    {16, "光面中强度预应力钢丝(%%P)", "盘圆"},
    {17, "螺旋肋消除应力钢丝(%%Q)", "盘螺"},
    {18, "光面消除应力钢丝(%%R)", "盘圆"},
    {19, "钢绞线(%%S)", "盘螺"},
    {20, "碳素钢丝(%%T)", "盘圆"},
};

class GradeName : public ::testing::TestWithParam<GradeNameCase> {};

TEST_P(GradeName, RowTextPlaceAndCoilWord)
{
    const GradeNameCase& c = GetParam();
    EXPECT_EQ(gradenames::breakdownText(c.grade), QString::fromUtf8(c.row));
    const auto at = std::find_if(std::begin(kNamed), std::end(kNamed),
                                 [&c](const GradeNameCase& n) { return n.grade == c.grade; });
    EXPECT_EQ(gradenames::breakdownOrder(c.grade), int(at - std::begin(kNamed)));
    EXPECT_EQ(gradenames::coilText(c.grade), QString::fromUtf8(c.coil));
}

INSTANTIATE_TEST_SUITE_P(Named, GradeName, ::testing::ValuesIn(kNamed),
                         [](const auto& info) { return std::to_string(info.param.grade); });

// Codes that name no grade share one row, after every named one, and
// their coiled stock is ribbed.
TEST(GradeName, CodesWithoutANameShareTheLastRow)
{
    const int last = int(std::size(kNamed));
    for (const int code : {0, 6, 22, 43, 77, -1}) {
        EXPECT_EQ(gradenames::breakdownText(code), QStringLiteral("其它级别")) << code;
        EXPECT_EQ(gradenames::breakdownOrder(code), last) << code;
        EXPECT_EQ(gradenames::coilText(code), QStringLiteral("盘螺")) << code;
    }
}

} // namespace
