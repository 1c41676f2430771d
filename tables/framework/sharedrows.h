#pragma once
// The rows of the undo snapshots of a sheet. A snapshot does not copy the
// sheet's rows: it shares each row with the sheet for as long as the row
// stays as it was, and every later snapshot taken meanwhile shares the same
// state. Just before the sheet changes a shared row (beforeChange), the
// state is copied once for all the snapshots that share it; a shared row
// the sheet drops is handed to them whole (dispose). So an undo step costs
// what it changed, and opening a file copies nothing.
//
// Everything that changes a row of a sheet with undo calls beforeChange
// first, except for the rows of the current page, which snapshots never
// share: the table lets no shared row onto its current page, and every
// edit of the user's reaches rows there.
//
// With the environment's RODO_CHECK_SHARED_ROWS set (the tests set it), a
// shared state remembers what the row was and every snapshot and undo
// checks that the rows it shares are still so; a row changed behind the
// snapshots' back is reported as a critical message ("undo snapshots: …")
// with the row's place.

#include "platform/length.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CVes_TableBaseLine;

class SharedRow : public std::enable_shared_from_this<SharedRow> {
public:
    // A copy of a row of the sheet's own class, as a snapshot keeps it.
    using Copier = std::unique_ptr<CVes_TableBaseLine> (*)(const CVes_TableBaseLine&);

    // The state of `row` as it is now, shared with the row: the one made
    // before when the row has not changed since, else a new one.
    static std::shared_ptr<const SharedRow> of(CVes_TableBaseLine& row, Copier copier);
    // A state of its own: a copy of `row` as it is now.
    static std::shared_ptr<const SharedRow> copyOf(const CVes_TableBaseLine& row, Copier copier);

    // Before the sheet changes `row`: the snapshots that share it get a copy
    // of it as it is. Nothing for a row no snapshot shares.
    static void beforeChange(CVes_TableBaseLine* row);
    // The same, with `asItWas` a copy of `row` as it is now that the caller
    // made already, as the snapshots' copier makes it (the copy a worker
    // read, its changes taken back): the snapshots that share the row keep
    // it in place of a copy of their own. Answers whether they took it; else
    // it stays with the caller. With checking on, a copy that is not the row
    // as it is is reported and a copy of the row kept in its place.
    static bool beforeChange(CVes_TableBaseLine* row, std::unique_ptr<CVes_TableBaseLine>& asItWas);
    // Runs `edit` on `row`, which may well leave it as it was (a refresh of
    // values computed from the row's own): the snapshots that share the row
    // keep a copy of it as it was only when the row changed.
    static void change(CVes_TableBaseLine* row, const std::function<void()>& edit);
    // The sheet drops `row`: the snapshots that share it keep it; else it is
    // deleted.
    static void dispose(CVes_TableBaseLine* row);
    // The row object goes without dispose (a bug): its state is lost.
    static void destroyed(CVes_TableBaseLine* row);
    // How many times so far a state stopped being a sheet's row (before a
    // change, or as the sheet dropped the row). While it stays the same, each
    // state that was a sheet's row still is: what a sheet knows of where its
    // undo states still hold its rows holds as long.
    static std::uint64_t partings() { return s_partings.load(std::memory_order_relaxed); }

    // Lets go of states a dropped snapshot held, the last holder of each,
    // none of them sharing a sheet's row: many are freed on the disposal
    // thread, so that the window does not wait while their rows go, and the
    // blocks a few rows free are sorted there before the next rows go.
    static void letGo(std::vector<std::shared_ptr<const SharedRow>> states);

    SharedRow(const SharedRow&) = delete;
    SharedRow& operator=(const SharedRow&) = delete;
    ~SharedRow();

    // The row as the snapshot holds it.
    const CVes_TableBaseLine& row() const;
    // The sheet's row this state still is, or null once it changed or left.
    CVes_TableBaseLine* sheetRow() const { return m_shared; }
    // The sheet takes the state back: the row the state keeps of its own
    // becomes a row of the sheet again, shared from now on by every
    // snapshot that holds the state (a row handed over, a copy taken
    // before a change). Null when the state is still the sheet's row or
    // has no row to give (the sheet then makes a copy of row()).
    CVes_TableBaseLine* shareAgain() const;

    // Whether states remember their rows to check them (and sheets check
    // what they keep about their rows). Paused on this thread while a test
    // counts what the sheet reads of its rows.
    static bool checking();
    static void pauseChecking(bool paused);
    // With checking on: reports when the sheet's row this state shares
    // changed; `place` says where the row stands.
    void check(qsizetype place) const;

private:
    struct Made {};

public:
    SharedRow(Made, CVes_TableBaseLine* shared, std::unique_ptr<CVes_TableBaseLine> own,
              Copier copier);

private:
    // The row's contents and look as bytes, for the check.
    static QByteArray fingerprint(const CVes_TableBaseLine& row);

    // The state stops being its sheet's row.
    void part();

    static inline std::atomic<std::uint64_t> s_partings{0};

    CVes_TableBaseLine* m_shared;
    std::unique_ptr<CVes_TableBaseLine> m_own;
    Copier m_copier;
    QByteArray m_fingerprint;
};

// Consecutive rows of an undo snapshot, shared whole by the snapshots that
// hold them all as they are.
struct SharedRowRun {
    std::vector<std::shared_ptr<const SharedRow>> rows;
};

// A sheet's file as it was at one moment, written out later a part at a
// time: what the sheet stores besides its rows (with a count of 0 where
// the rows go), and its rows as an undo snapshot shares them, which stay
// as they were whatever the sheet does meanwhile. The parts are written on
// the sheet's thread; the bytes may be put together on any thread.
class StoredRows {
public:
    // The first `count` rows of the runs are stored (the snapshot's runs
    // themselves, so that taking them costs a pointer a run); their
    // lengths are written in `unit`, the sheet's.
    StoredRows(QByteArray rest, qsizetype rowsAt,
               std::vector<std::shared_ptr<const SharedRowRun>> runs, qsizetype count,
               platform::LengthUnit unit);
    ~StoredRows();
    // Writes rows for about `budget` (a negative one: all that are left);
    // answers whether every row is written, and then lets go of the rows,
    // on the sheet's thread (what is left may go on any). Throws what a
    // row's writing throws.
    bool storeSome(std::chrono::nanoseconds budget);
    // The file's bytes, once every row is written.
    QByteArray bytes() const;

private:
    QByteArray m_rest;
    qsizetype m_rowsAt;
    std::vector<std::shared_ptr<const SharedRowRun>> m_runs;
    qsizetype m_count;
    platform::LengthUnit m_unit;
    // The next row to write: its run, and its place in the run.
    std::size_t m_run = 0;
    std::size_t m_inRun = 0;
    qsizetype m_written = 0;
    std::vector<QByteArray> m_stored; // the rows written, a part each
    qsizetype m_partBytes = 0;        // the most a part took so far
};
