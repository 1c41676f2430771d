#pragma once
// The bar numbers a sheet's rows hold, kept as the rows change: a new bar's
// free number is looked up here, so that finding it costs what changed
// since the last look, not a pass over every row of a long sheet.
//
// It leans on what the undo snapshots keep (sharedrows.h): a row they share
// changes only once it parted from them, which SharedRow::partings()
// counts. So while that count stays as it was at the last look, the rows to
// read again are those that came since (told by their addresses,
// rowsplice.h) and those no snapshot shared at the last look. A page laid
// out parts its rows: partings since the last look are taken as the page's
// when as many of its rows parted, and an undo or a redo, which gives back
// rows the snapshots hold as they were, says so (`stepped`). Any other
// parting leaves the index to be made anew, a pass over every row, at the
// next look.

#include "tables/framework/tablebase.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

class NumbersHeld {
public:
    // The number `row` holds, as it is looked up (`number`): false for a row
    // that holds none.
    using Reader = bool (*)(CVes_TableBaseLine* row, QString& number);
    // The text a row's number is read from, as the row holds it (`text`, a
    // copy sharing the row's own): false for a row that holds none. A text
    // still shared with the copy taken at the last read is the text read
    // then, so a loose row that still holds it need not be read again.
    using Peeker = bool (*)(const CVes_TableBaseLine* row, QString& text);
    explicit NumbersHeld(Reader reader, Peeker peeker = nullptr)
        : m_reader(reader), m_peeker(peeker)
    {
    }

    // Rows [from, to) of the rows now: the page shown (empty for none; from
    // -1 for a page whose rows are not found among the rows).
    struct Span {
        qsizetype from = 0;
        qsizetype to = 0;
    };

    // Brings the index to `rows`: the rows that may have changed since the
    // last look are read, or every row when the index cannot tell which.
    void update(const TableLineList& rows, Span page);
    // The same without reading every row: false, and the index no longer
    // knows the rows, when it cannot tell which rows may have changed.
    // `stepped`: the rows are those of an undo or redo since the last look,
    // whatever it parted.
    bool follow(const TableLineList& rows, Span page, bool stepped = false);
    // Makes the index anew from `rows`, for about `time` a call, `next` the
    // row to go on from (0 at the start); true once every row is read. The
    // rows must stay as they are from the first call to the last.
    bool makeSome(const TableLineList& rows, qsizetype& next, std::chrono::nanoseconds time);
    // The index no longer knows the rows (the sheet read or copied others).
    void forget() { m_known = false; }
    bool knows() const { return m_known; }

    // Where `row` stands among the rows of the last look; -1 for none.
    qsizetype placeOf(const CVes_TableBaseLine* row) const;
    // How many rows of the last look hold `number`, the row at `aside` (-1:
    // none) left out.
    int holders(const QString& number, qsizetype aside) const;
    // The rows the last look read.
    qsizetype rowsReadLast() const { return m_read; }
    // Whether the index holds what a pass over every row of `rows` finds,
    // and notes every row no snapshot shares: the check of the tests.
    bool holdsAsRead(const TableLineList& rows) const;

private:
    // What a loose row held at its last read: whether it held a number, and
    // its text then (a copy, so that a change of the row's own detaches).
    struct Seen {
        bool held = false;
        QString text;
    };
    Seen seen(const CVes_TableBaseLine* row) const;
    // Whether `row` still holds what `before` saw.
    bool unchanged(const CVes_TableBaseLine* row, const Seen& before) const;

    // The row's number's place in m_counts; -1 for a row that holds none.
    int read(CVes_TableBaseLine* row);
    void drop(int id);
    // Reads the row at `at` again.
    void readAgain(const TableLineList& rows, qsizetype at);

    Reader m_reader;
    Peeker m_peeker;
    bool m_known = false;
    // The rows of the last look, and SharedRow::partings() then.
    SeenRows m_lines;
    std::uint64_t m_partings = 0;
    // For each row of m_lines its number's place (-1: none).
    std::vector<int> m_ids;
    // The places of the rows no snapshot shared at the last look, ascending,
    // and what each held as it was last read.
    std::vector<qsizetype> m_loose;
    std::vector<Seen> m_looseSeen;
    // Each number met, its place, and how many rows hold it.
    QHash<QString, int> m_idOf;
    std::vector<int> m_counts;
    // While the index is made in parts: SharedRow::partings() at its start.
    std::uint64_t m_makingFrom = 0;
    qsizetype m_read = 0;
};
