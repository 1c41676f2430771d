#pragma once
// Where each page of a sheet starts among its rows. The rows fill pages of a
// number of row units in order, a row that does not fit on the page starting
// the next one. The index keeps the row units of every row in an array of
// its own and the first row of every page; after a change it reads only the
// rows that changed, and lays the pages out again from the page the change
// falls on by that array, so that an edit and a page turn read the rows
// they change and the rows of a page, never every row of a long sheet.
//
// A change is found without reading the rows: rows that came, went or moved
// by comparing the list with the list last laid out (rowsplice.h), and rows
// that changed their height where they stand by the note their setRows
// leaves for the index that laid them out (tablebaseline.h). With the undo
// snapshots' checking on (sharedrows.h), every update is compared with the
// rows laid out anew, and a difference reported ("sheet bookkeeping: …").

#include "tables/framework/rowsplice.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"

#include <cstdint>
#include <vector>

class PageIndex {
public:
    // How rows fill the pages: whole (a row that does not fit on the page
    // starts the next one; a row takes its printed rows, at most a page), or
    // going on (a row takes at least one unit, and the units that do not fit
    // go on at the top of the next page).
    enum class Fill { WholeRows, RowsGoOn };

    PageIndex();
    PageIndex(const PageIndex&) = delete;
    PageIndex& operator=(const PageIndex&) = delete;

    // Brings the index up to date with `rows` filling pages of `perPage`
    // row units. A row whose height changed is looked for first on
    // `nearPage` (the page shown), then among all rows.
    void update(const TableLineList& rows, int perPage, Fill fill, int nearPage);
    // The next update reads every row.
    void forget();

    // As of the last update: the page count (at least 1), the first row
    // with units on a page and the row after its last (indexes into the
    // rows; the end of the rows for a page beyond the last), and the page a
    // row starts on.
    int pages() const;
    qsizetype firstRow(int page) const;
    qsizetype endRow(int page) const;
    int pageOf(qsizetype row) const;
    // The row's units on the pages before `page`.
    int unitsBefore(qsizetype row, int page) const;
    // The units used on the page a row starts on, up to its end there.
    int usedThrough(qsizetype row) const;

private:
    int unitsOf(const CVes_TableBaseLine& row) const;
    // Reads the row units of the rows `change` brought into the array, in
    // place of those of the rows it took.
    void readRows(const TableLineList& rows, const RowChange& change);
    // Finds the rows that changed their height since the last update and
    // reads them again; false when they are not all known. `lowest` gets
    // the first row read.
    bool rereadResized(const TableLineList& rows, int nearPage, qsizetype& lowest);
    // Lays the pages out again from the page that holds row `from`.
    void layOutFrom(qsizetype from);
    void check(const TableLineList& rows) const;

    std::uint32_t m_number;
    bool m_known = false;
    int m_perPage = -1;
    Fill m_fill = Fill::WholeRows;
    SeenRows m_rows;                   // the rows last laid out
    std::vector<int> m_units;          // the row units of each of them
    std::vector<std::int64_t> m_sums;  // the units of the rows before each, and of all
    std::vector<qsizetype> m_starts;   // whole rows: the first row of each page
    CVes_TableBaseLine::HeightNotesAt m_notesAt;
};
