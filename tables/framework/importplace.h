#pragma once
// Where rows brought in from a file go in a sheet whose heading rows
// (element, and above it element type, storey or project) name what the
// bar rows after them belong to. Rows come in at the cursor, but never
// between a heading and its bars: before the element the cursor is in, or
// after its bars when the cursor stands below them. Every row already on
// the sheet keeps the headings it stood under: where the rows brought in
// change a heading that the rows after them relied on, copies of the
// sheet's own headings follow them and say it again. A bar brought in
// before any element of its own does not join the sheet's element above.
//
// Also tells which elements brought in are on the sheet already, under the
// same headings with the same bars: a list imported twice counts twice.

#include "tables/framework/tablebase.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace importplace {

// What a sheet's headings mean. Heading kinds run from 1 (an element) up to
// `top`; a row of kind 0 is a bar. A heading ends every heading of a lower
// kind above it. Empty rows are passed over.
struct Headings {
    unsigned int top = 1;
    // What tells two headings of one kind apart; `row` is null where no
    // heading of `kind` stands.
    std::function<QString(unsigned int kind, CVes_TableBaseLine* row)> text;
    // A new copy of a heading, and a new heading of a kind that names
    // nothing (what stands where no heading of that kind does).
    std::function<CVes_TableBaseLine*(CVes_TableBaseLine& heading)> copy;
    std::function<CVes_TableBaseLine*(unsigned int kind)> blank;
    // Whether two bar rows hold the same bars.
    std::function<bool(CVes_TableBaseLine& a, CVes_TableBaseLine& b)> sameBars;
};

struct Plan {
    // The sheet's row before which the rows go: an index of `lines`, its
    // size for the end.
    qsizetype at = 0;
    // New headings (which the sheet then owns) that go before the rows
    // brought in and after them.
    TableLineList before;
    TableLineList after;
    // The whole run to insert at `at`: before, the rows, after.
    TableLineList rowsWith(const TableLineList& rows) const;
};

// Where `rows` go in the sheet's `lines` with the cursor on `cursor` (an
// index of `lines`; -1 for none, which puts them at the end).
Plan plan(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
          const Headings& headings);

// The same plan worked out a part at a time, for a long sheet: the sheet's
// rows before the place and the rows brought in are walked for their
// headings. `lines` and `rows` stay as they are until the plan is made.
class Planner {
public:
    Planner(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
            const Headings& headings);
    // Frees the plan's new headings unless they were taken.
    ~Planner();
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    // Works for about `time`; true once the plan is made.
    bool planSome(std::chrono::nanoseconds time);
    const Plan& plan() const { return m_plan; }
    // The plan made, whose new headings the caller then owns.
    Plan take();

private:
    enum class Step { Place, Sheet, Rows, Relied, Done };
    const TableLineList& m_lines;
    const TableLineList& m_rows;
    const Headings& m_headings;
    qsizetype m_cursor;
    Step m_step = Step::Place;
    qsizetype m_next = 0;
    // The headings of each kind that the place stands under on the sheet,
    // and after the rows brought in.
    std::vector<CVes_TableBaseLine*> m_sheet;
    std::vector<CVes_TableBaseLine*> m_context;
    // The kinds of heading the sheet's rows after the place rely on.
    std::vector<bool> m_relied;
    unsigned int m_own = 0;
    Plan m_plan;
    bool m_taken = false;
};

// The elements of `rows`, placed by `plan`, that `lines` holds already
// under the same headings with the same bars, each named by its headings
// and its own name ("第1层 KZ1").
QStringList heldAlready(const TableLineList& lines, const Plan& plan, const TableLineList& rows,
                        const Headings& headings);

// Asks whether to bring in elements the sheet holds already; true when
// there are none or the user says yes.
bool confirmHeld(const QStringList& elements);

// Finds the elements heldAlready names, with `rows` placed as plan places
// them at `cursor`, and asks about them as above. On a long sheet the place
// is found and the elements compared a part at a time behind a progress
// window saying `text`, which the user may cancel: false then, and nothing
// is to be brought in.
bool confirmHeld(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
                 const Headings& headings, const QString& text);

} // namespace importplace
