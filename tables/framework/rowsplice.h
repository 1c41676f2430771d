#pragma once
// Where a sheet's list of rows differs from the list it was at some moment,
// found by comparing the two lists' addresses of rows, which reads no row:
// what keeps something about the rows (their pages, their marks, an undo
// state) looks again only at the rows that came, went or moved. An address
// is no identity: a row may end and another be made at its address, in its
// place. The rows made since the moment are told apart by their serials,
// reading only the rows at the addresses of the rows made since.

#include "tables/framework/tablebaseline.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <vector>

using TableLineList = QList<CVes_TableBaseLine*>;

// A list of rows as it was at some moment, kept to be compared with the
// list later: the rows' addresses (compared, never read: a row listed may
// have ended since) and the serial the next row made then would take.
class SeenRows {
public:
    // Seen at no moment: every row of a list compared with it differs.
    SeenRows() = default;
    explicit SeenRows(const TableLineList& rows)
        : m_lines(rows), m_madeFrom(CVes_TableBaseLine::nextSerial())
    {
    }

    const TableLineList& lines() const { return m_lines; }
    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Every row seen was made before this serial.
    std::uint64_t madeFrom() const { return m_madeFrom; }
    // Whether `row`, a row that is, is one of the rows seen (wherever it
    // stood) rather than a row made since.
    bool seen(const CVes_TableBaseLine* row) const
    {
        return row->serial() < m_madeFrom
            || (!m_alsoSeen.empty()
                && std::binary_search(m_alsoSeen.begin(), m_alsoSeen.end(), row->serial()));
    }
    // Whether `row`, a row that is, stood at `at`.
    bool holds(qsizetype at, const CVes_TableBaseLine* row) const
    {
        return at >= 0 && at < m_lines.size() && m_lines[at] == row && seen(row);
    }
    // The place of `row`, a row that is, in the list seen; -1 for none.
    qsizetype indexOf(const CVes_TableBaseLine* row) const;
    // Whether `now` holds the rows seen, in their places, and no other.
    bool sameAs(const TableLineList& now) const;
    // Takes `row`, a row that is, as seen at `at` in place of the row there.
    void replace(qsizetype at, CVes_TableBaseLine* row);

private:
    TableLineList m_lines;
    std::uint64_t m_madeFrom = 0;
    // The serials of rows made since that were taken as seen (replace), in
    // order: one block, however many rows a replacement in every row put.
    std::vector<std::uint64_t> m_alsoSeen;
};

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

RowSplice rowSplice(const SeenRows& before, const TableLineList& now);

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
// was read in) changes two stretches, not every row between them. A row
// made since the list was seen is a row that came, wherever it stands.
std::vector<RowChange> rowChanges(const SeenRows& before, const TableLineList& now);
