#pragma once
// Where a sheet's list of rows differs from the list it was at some moment,
// found by comparing the two lists' addresses of rows, which reads no row:
// what keeps something about the rows (their pages, their marks, an undo
// state) looks again only at the rows that came, went or moved.

#include "tables/framework/tablebase.h"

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
