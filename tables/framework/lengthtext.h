#pragma once
// How every sheet writes a cut length, so that one bar reads alike on the
// bar list, the sorted sheet, the processing sheets, the quantity sheet and
// the bar tags, on screen, on paper and in workbooks, in every unit.

#include <QString>

namespace lengthtext {

// The length as a whole number, halves rounded up (x + 0.5 floored); 0 for what is
// no number or beyond any bar.
long long roundHalfUp(double x);
// A length (millimetres) in the unit of a length column (0 mm, 1 cm, 2 m),
// in whole millimetres rounded half up: "6001" in millimetres; "600.1" or
// "600" in centimetres; in metres two decimals, three where the millimetres
// need them ("6.00", "6.50", "6.001").
QString number(double millimetres, int unit);
// The step between the lengths of a graded bar's group of `perGroup` bars,
// from its first length to its last; a group of one bar steps from the one
// to the other.
double gradedStep(double first, double last, int perGroup);
// Bar `i` (from 0) of such a group as it is cut, in whole millimetres: the
// first and last bars are the ends, a group of one bar its first length.
double gradedMember(double first, double last, int perGroup, int i);
// The mean length of a bar of such a group: its bars as they are cut, so
// that every sheet counts what the cutting list cuts.
double gradedMean(double first, double last, int perGroup);
// A graded bar's first and last length and the step between them
// (millimetres), "1000～1400\n等差:200", each as `number` writes it.
QString rangeText(double first, double last, double step, int unit);

} // namespace lengthtext
