/*
 * Derives three things from the steel grade table: a grade's row label in the breakdown, its row
 * position and the name its coiled stock is bought as; a grade not in the table gets a shared
 * label and "盘螺".
 */
#include "tables/shared/gradenames.h"

#include "core/geometry/steelgrades.h"
#include "core/geometry/steeltext.h"

#include <iterator>

namespace gradenames {

QString breakdownText(int grade)
{
    const SteelGrade* named = findSteelGrade(grade);
    if (!named)
        return QStringLiteral("其它级别");
    return QString::fromUtf8(named->name) + QStringLiteral("(%%")
           + QLatin1Char(Steel_GradeToTableCHAR(grade)) + u')';
}

int breakdownOrder(int grade)
{
    const std::span<const SteelGrade> grades = steelGrades();
    const SteelGrade* named = findSteelGrade(grade);
    // An unknown grade sorts after every listed one, because its position is the table size.
    return int(named ? named - grades.data() : std::ssize(grades));
}

QString coilText(int grade)
{
    const SteelGrade* named = findSteelGrade(grade);
    return named && named->plainRound ? QStringLiteral("盘圆") : QStringLiteral("盘螺");
}

} // namespace gradenames
