/*
 * Keeps the program's steel grade table and answers lookups by grade code. steelGrades hands out
 * the whole table in its order, findSteelGrade scans it for a code, and strengthClassOf reads the
 * class from findSteelGrade's match.
 */
#include "core/geometry/steelgrades.h"

namespace {

// Entries given no sixth value keep strengthClass at its default of 0.
constexpr SteelGrade kGrades[] = {
    {1, "HPB300", "A", true, true, 1},
    {11, "HPB300E", "AE", true, true, 1},
    {2, "HRB335", "B", true, false, 2},
    {23, "HRB335E", "BE", true, false, 2},
    {21, "HRBF335", "BF", true, false, 2},
    {3, "HRB400", "C", true, false, 3},
    {33, "HRB400E", "CE", true, false, 3},
    {31, "HRBF400", "CF", true, false, 3},
    {32, "RRB400", "R", false, false, 3},
    {4, "HRB500", "D", true, false, 4},
    {42, "HRB500E", "DE", true, false, 4},
    {41, "HRBF500", "DF", true, false, 4},
    {5, "HRB500", "", false, false, 5},
    {12, "冷轧带肋", "L", true, false},
    {14, "冷轧扭钢筋", "N", true, false},
    {13, "预应力螺纹钢筋", "T", true, false},
    {15, "螺旋肋中强度预应力钢丝", "HM", true, false},
    {16, "光面中强度预应力钢丝", "PM", true, true},
    {17, "螺旋肋消除应力钢丝", "H", true, false},
    {18, "光面消除应力钢丝", "P", true, true},
    {19, "钢绞线", "S", true, false},
    {20, "碳素钢丝", "", true, true},
};

} // namespace

std::span<const SteelGrade> steelGrades()
{
    return kGrades;
}

int strengthClassOf(int code)
{
    const SteelGrade* grade = findSteelGrade(code);
    // Code 33 gives 3, but both code 12 and an unknown code give 0.
    return grade ? grade->strengthClass : 0;
}

const SteelGrade* findSteelGrade(int code)
{
    // A linear scan: each code appears once, so the first match is the only one.
    for (const SteelGrade& grade : kGrades) {
        if (grade.code == code)
            return &grade;
    }
    return nullptr;
}
