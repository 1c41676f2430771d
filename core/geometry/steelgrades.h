#pragma once
// The steel grades the program knows, in one table: each grade's code, the
// name the sheets and toolbars give it, the letters a detailer types for it,
// whether a bar may be given it, and whether it is a plain round bar. The
// lists, sheets and toolbars that name grades read them here.

#include <span>

struct SteelGrade {
    int code;
    const char* name;    // UTF-8: "HRB400E", "冷轧带肋"
    const char* letters; // "CE"; empty for a grade no letters name
    bool offered;        // a grade the program offers for a bar
    bool plainRound;     // a plain round bar or wire, not a ribbed one
    // The strength class (一级 to 五级) the grade's kinds share; 0 for the
    // cold-rolled and prestressing grades.
    int strengthClass = 0;
};

// Every named grade, in the order the summaries break weights down by
// grade: each strength class with its seismic and fine-grained kinds after
// it, from the lowest up, then the cold-rolled and prestressing grades.
std::span<const SteelGrade> steelGrades();

// The grade of `code`; null for a code that names no grade.
const SteelGrade* findSteelGrade(int code);
// The strength class of the grade of `code`; 0 for none.
int strengthClassOf(int code);
