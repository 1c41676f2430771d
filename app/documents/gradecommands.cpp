/*
 * Holds two fixed tables of grade commands: five for the grade toolbar and sixteen for the toolbar
 * of more grades. It hands them out as spans, in the order their buttons appear. A command's name
 * is its own text when it has one; otherwise it is looked up through findSteelGrade by the entry's
 * grade number, and it is empty when that lookup finds nothing.
 */
#include "app/documents/gradecommands.h"

#include "app/documents/documentids.h"
#include "core/geometry/steelgrades.h"

namespace {

// The second field is the grade number passed to findSteelGrade; the toolbar shows the array's
// order, not the order of the ids.
constexpr GradeCommand kGradeCommands[] = {
    {ID_GRADE_1, 1, "HPB300，一级钢", "Ⅰ"},
    {ID_GRADE_2, 2, "二级钢，HRB335", "Ⅱ"},
    {ID_GRADE_3, 3, "三级钢，HRB400", "Ⅲ"},
    {ID_GRADE_4, 32, "四级钢，RRB400", "Ⅳ"},
    {ID_GRADE_5, 4, "五级钢,HRB500", "Ⅴ"},
};

// 32998 among them is the main window's library update.
constexpr GradeCommand kMoreGradeCommands[] = {
    {ID_MORE_GRADES_FIRST, 14, nullptr, "N"},
    {ID_MORE_GRADES_FIRST + 1, 12, "冷轧带肋钢筋", "L"},
    {ID_MORE_GRADES_FIRST + 5, 11, nullptr, "1E"},
    {ID_MORE_GRADES_FIRST + 2, 23, nullptr, "2E"},
    {ID_MORE_GRADES_FIRST + 3, 33, nullptr, "3E"},
    {ID_MORE_GRADES_FIRST + 4, 42, nullptr, "5E"},
    {ID_MORE_GRADES_FIRST + 6, 21, nullptr, "2F"},
    {ID_MORE_GRADES_FIRST + 7, 31, nullptr, "3F"},
    {ID_MORE_GRADES_FIRST + 9, 41, nullptr, "5F"},
    {ID_MORE_GRADES_FIRST + 10, 19, nullptr, "绞"},
    {ID_MORE_GRADES_FIRST + 11, 20, nullptr, "碳"},
    {ID_MORE_GRADES_FIRST + 16, 13, nullptr, "预"},
    {ID_MORE_GRADES_FIRST + 12, 18, nullptr, "光"},
    {ID_MORE_GRADES_FIRST + 13, 17, nullptr, "螺"},
    {ID_MORE_GRADES_FIRST + 14, 16, nullptr, "中"},
    {ID_MORE_GRADES_FIRST + 15, 15, nullptr, "旋"},
};

} // namespace

// The span views a static constexpr array, so it stays valid for the whole run.
std::span<const GradeCommand> gradeCommands()
{
    return kGradeCommands;
}

std::span<const GradeCommand> moreGradeCommands()
{
    return kMoreGradeCommands;
}

// For example, the "L" entry returns its own text, while the "N" entry looks up grade 14.
QString gradeCommandName(const GradeCommand& command)
{
    if (command.name)
        return QString::fromUtf8(command.name);
    const SteelGrade* grade = findSteelGrade(command.grade);
    // An unknown grade yields an empty text rather than a failure.
    return grade ? QString::fromUtf8(grade->name) : QString();
}

QString gradeCommandLabel(const GradeCommand& command)
{
    return QString::fromUtf8(command.label);
}
