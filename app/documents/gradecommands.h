#pragma once
// The commands that give the selected bars a grade, in the order of their
// toolbars: the grade toolbar's five, on every sheet, and the bar list's
// toolbar of more grades. Each button's text is the grade's own name
// (core/geometry/steelgrades), so that it says what the sheets then show;
// the five of the grade toolbar and a few others have texts of their own.

#include <QString>

#include <span>

struct GradeCommand {
    int id;
    int grade;
    const char* name;  // nullptr: the grade's own name
    const char* label; // what its icon shows
};

// The grade toolbar's commands, which every sheet handles.
std::span<const GradeCommand> gradeCommands();
// The bar list's commands of more grades.
std::span<const GradeCommand> moreGradeCommands();

// A command's tooltip text and the label its icon shows.
QString gradeCommandName(const GradeCommand& command);
QString gradeCommandLabel(const GradeCommand& command);
