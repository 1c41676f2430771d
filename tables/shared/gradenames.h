#pragma once
// What the summaries call a grade: the name and symbol of its row in the
// breakdown by grade, where it stands there, and what its coiled stock is
// bought as.

#include <QString>

namespace gradenames {

// The grade's row text in the breakdown by grade, its name and its symbol:
// "HRB400E(%%a)". The grades that have no name of their own share
// "其它级别".
QString breakdownText(int grade);

// Where the grade's row stands in the breakdown: each strength class with
// its seismic and fine-grained kinds after it, from the lowest up, then the
// cold-rolled and prestressing grades; those without a name last.
int breakdownOrder(int grade);

// Coiled stock of a plain round grade (HPB300, its seismic kind and the
// plain wires) is "盘圆"; of any other grade "盘螺".
QString coilText(int grade);

} // namespace gradenames
