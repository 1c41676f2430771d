// The grade commands of the toolbars: each gives the selected bars the
// grade its button names.

#include "app/documents/documentids.h"
#include "app/documents/documentresources.h"
#include "app/documents/gradecommands.h"
#include "app/documents/setupdoc.h"
#include "core/geometry/steelgrades.h"
#include "tables/barlist/setuptable.h"
#include "tests/tables/barlist/barlist_pages.h"
#include "widgara/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<GradeCommand> allGradeCommands()
{
    std::vector<GradeCommand> all(gradeCommands().begin(), gradeCommands().end());
    all.insert(all.end(), moreGradeCommands().begin(), moreGradeCommands().end());
    return all;
}

class GradeButtons : public ::testing::TestWithParam<GradeCommand> {};

// The button's tooltip holds the name of the grade the command then gives
// the selected bars, as the grade table names it.
TEST_P(GradeButtons, SetTheGradeTheirButtonNames)
{
    const GradeCommand& command = GetParam();
    registerDocumentResources();
    const QString tip = widgara::resources().string(command.id).section(u'\n', 0, 0);
    EXPECT_EQ(tip, gradeCommandName(command));
    const SteelGrade* grade = findSteelGrade(command.grade);
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(tip.contains(QString::fromUtf8(grade->name))) << tip.toStdString();
    EXPECT_FALSE(gradeCommandLabel(command).isEmpty());

    CRODOSetUpDoc doc;
    CVes_SetupTable& list = *doc.setupTable();
    list.clearnAllLine();
    // A bar of another grade.
    const int before = command.grade == 3 ? 2 : 3;
    test::addBar(list, "1", before, 20, test::kListStraight, {{"L", 3000}}, 2);
    list.setPageTo(1, 1);
    list.clearSelect();
    list.AddSelect(1, 0);
    ASSERT_EQ(list.isSameGradeOfSelLine(), before);
    EXPECT_TRUE(doc.OnCmdMsg(command.id, nullptr));
    EXPECT_EQ(list.isSameGradeOfSelLine(), command.grade);
}

INSTANTIATE_TEST_SUITE_P(Commands, GradeButtons, ::testing::ValuesIn(allGradeCommands()),
                         [](const auto& info) { return std::to_string(info.param.id); });

// Each grade is set by one command; the more grades' commands stand in
// their range, which holds the main window's library update besides.
TEST(GradeCommandTable, EachGradeOnceAndTheMoreGradesInTheirRange)
{
    std::set<int> grades;
    std::set<int> ids;
    for (const GradeCommand& command : allGradeCommands()) {
        EXPECT_TRUE(grades.insert(command.grade).second) << "grade " << command.grade << " twice";
        EXPECT_TRUE(ids.insert(command.id).second) << "command " << command.id << " twice";
    }
    for (const GradeCommand& command : moreGradeCommands()) {
        EXPECT_GE(command.id, ID_MORE_GRADES_FIRST);
        EXPECT_LE(command.id, ID_MORE_GRADES_LAST);
        EXPECT_NE(command.id, 32998);
    }
}

} // namespace
