#include "tables/shared/gradenames.h"

#include <iterator>

namespace gradenames {

namespace {

struct GradeName {
    int grade;
    const char* text;  // UTF-8, with the grade's symbol escape
    bool plainRound;
};

// In the order of the breakdown.
constexpr GradeName kNames[] = {
    {1, "HPB300(%%A)", true},
    {11, "HPB300E(%%K)", true},
    {2, "HRB335(%%B)", false},
    {23, "HRB335E(%%W)", false},
    {21, "HRBF335(%%U)", false},
    {3, "HRB400(%%C)", false},
    {33, "HRB400E(%%a)", false},
    {31, "HRBF400(%%_)", false},
    {32, "RRB400(%%`)", false},
    {4, "HRB500(%%D)", false},
    {42, "HRB500E(%%j)", false},
    {41, "HRBF500(%%i)", false},
    {5, "HRB500(%%E)", false},
    {12, "冷轧带肋(%%L)", false},
    {14, "冷轧扭钢筋(%%N)", false},
    {13, "预应力螺纹钢筋(%%M)", false},
    {15, "螺旋肋中强度预应力钢丝(%%O)", false},
    {16, "光面中强度预应力钢丝(%%P)", true},
    {17, "螺旋肋消除应力钢丝(%%Q)", false},
    {18, "光面消除应力钢丝(%%R)", true},
    {19, "钢绞线(%%S)", false},
    {20, "碳素钢丝(%%T)", true},
};

const GradeName* find(int grade)
{
    for (const GradeName& name : kNames) {
        if (name.grade == grade)
            return &name;
    }
    return nullptr;
}

} // namespace

QString breakdownText(int grade)
{
    const GradeName* name = find(grade);
    return name ? QString::fromUtf8(name->text) : QStringLiteral("其它级别");
}

int breakdownOrder(int grade)
{
    const GradeName* name = find(grade);
    return name ? int(name - std::begin(kNames)) : int(std::size(kNames));
}

QString coilText(int grade)
{
    const GradeName* name = find(grade);
    return name && name->plainRound ? QStringLiteral("盘圆") : QStringLiteral("盘螺");
}

} // namespace gradenames
