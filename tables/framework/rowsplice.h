#pragma once
// Where a sheet's list of rows differs from the list it was at some moment,
// found by comparing the two lists' addresses of rows, which reads no row:
// what keeps something about the rows (their pages, their marks, an undo
// state) looks again only at the rows that came, went or moved.

#include "tables/framework/tablebase.h"

#include <vector>

// The rows before `first` are the same rows at the same places in both
// lists, and so are the rows from `oldEnd` on in the list as it was and
// from `newEnd` on in the list now, counted from the end; between them the
// lists may differ.
struct RowSplice {
    qsizetype first = 0;
    qsizetype oldEnd = 0;
    qsizetype newEnd = 0;

    bool changed() const { return first != oldEnd || first != newEnd; }
    // How far the rows after the change moved.
    qsizetype shift() const { return newEnd - oldEnd; }
    // Where a place of the list as it was stands in the list now; a place
    // among the rows that changed answers -1.
    qsizetype placeNow(qsizetype before) const;
};

RowSplice rowSplice(const TableLineList& before, const TableLineList& now);

// One stretch where the lists differ: the rows from `oldFirst` up to
// `oldEnd` in the list as it was stand where the rows from `newFirst` up to
// `newEnd` stand now.
struct RowChange {
    qsizetype oldFirst = 0;
    qsizetype oldEnd = 0;
    qsizetype newFirst = 0;
    qsizetype newEnd = 0;
};

// The stretches where the lists differ, in order: outside them each row of
// the list as it was stands in the list now, in order. Within rowSplice's
// one stretch, the rows still at their places before it (rows changed in
// their places there) and those still at their places after it, shifted as
// the rows after it, are told apart too: a step that gives back the first
// page's rows and drops rows at the end (an undo back to the state a file
// was read in) changes two stretches, not every row between them. Reads no
// row.
std::vector<RowChange> rowChanges(const TableLineList& before, const TableLineList& now);
