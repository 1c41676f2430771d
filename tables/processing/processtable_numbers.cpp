// The processing sheet's bar numbers, given by the numbering commands as
// the bar list gives its own, and the tag numbers its bars carry.

#include "tables/processing/processtable.h"

#include "core/model/processsteel.h"
#include "tables/framework/barnumbering.h"

namespace {

using EditLine = CVes_ProcessTableEditLine;

} // namespace

CVes_ProcessSteel* CVes_ProcessTable::numberedBar(CVes_TableBaseLine* row)
{
    auto* line = EditLine::of(row);
    if (!line || line->isNull() || line->getLock() || line->getType() != EditLine::kSteelRow)
        return nullptr;
    CVes_ProcessSteel* bar = line->getProcessSteel();
    return bar->isNull() ? nullptr : bar;
}

void CVes_ProcessTable::NumberSteel(int share, int all, int continuous)
{
    // Every heading row begins a new run when numbering goes element by
    // element: a storey, type or project row closes the element above it.
    std::vector<barnumbering::Row> rows;
    TableLineList numbered;
    for (CVes_TableBaseLine* row : std::as_const(m_lines)) {
        auto* line = EditLine::of(row);
        if (!line || line->isNull() || line->getLock())
            continue;
        if (line->getType() != EditLine::kSteelRow) {
            rows.push_back({nullptr});
            numbered.append(nullptr);
        } else if (CVes_ProcessSteel* bar = numberedBar(row)) {
            rows.push_back({bar});
            numbered.append(row);
        }
    }
    const std::vector<QString> numbers =
        barnumbering::numbers(rows, {share != 0, all != 0, continuous != 0});
    bool changed = false;
    for (qsizetype i = 0; i < numbered.size(); ++i) {
        CVes_ProcessSteel* bar = numbered[i] ? numberedBar(numbered[i]) : nullptr;
        if (!bar || bar->number == numbers[std::size_t(i)])
            continue;
        beforeRowChange(numbered[i]);
        bar->number = numbers[std::size_t(i)];
        changed = true;
    }
    // The tags follow: after rows were deleted or moved they no longer run
    // in the sheet's order, and a tag would carry one number and its bar
    // another.
    const TagNumbers tags = tagNumbers();
    regenData();
    finishNumbering(changed || tagNumbers() != tags);
}

void CVes_ProcessTable::clearNumber()
{
    bool changed = false;
    for (CVes_TableBaseLine* row : std::as_const(m_lines)) {
        CVes_ProcessSteel* bar = numberedBar(row);
        if (!bar || bar->number.isEmpty())
            continue;
        beforeRowChange(row);
        bar->number.clear();
        changed = true;
    }
    finishNumbering(changed);
}

void CVes_ProcessTable::finishNumbering(bool changed)
{
    // Numbering that leaves every number as it was is no edit.
    if (!changed)
        return;
    refreshCurPage();
    markEdited();
    AddUndo();
}

namespace {

// The tag number `row` shows, when it is a bar row whose bar has tags.
bool tagOf(CVes_TableBaseLine* row, int& number)
{
    auto* line = CVes_ProcessTableEditLine::of(row);
    if (!line || line->getType() != CVes_ProcessTableEditLine::kSteelRow)
        return false;
    CVes_ProcessSteel* bar = line->getProcessSteel();
    if (bar->isNull() || bar->getLPNum() <= 0)
        return false;
    number = bar->getLpArrayPtr()->front().mark;
    return true;
}

// A tag moved: one numbered before (1 on) holds another number now.
void noteMove(const CVes_ProcessTable::TagNumbers& before, CVes_TableBaseLine* row,
              CVes_ProcessTable::TagMoves& moves)
{
    int now = 0;
    if (!tagOf(row, now))
        return;
    const auto then = before.constFind(row->serial());
    if (then == before.cend() || *then < 1 || *then == now)
        return;
    if (moves.moved++ == 0)
        moves.by = now - *then;
}

// The clock is read every so many rows: a row takes well under a
// microsecond.
constexpr qsizetype kRowsBetweenLooks = 512;

} // namespace

CVes_ProcessTable::TagNumbers CVes_ProcessTable::tagNumbers() const
{
    ImportTags tags;
    noteTagsSome(tags, std::chrono::nanoseconds::max());
    return std::move(tags.numbers);
}

CVes_ProcessTable::TagMoves
CVes_ProcessTable::tagMovesSince(const TagNumbers& before) const
{
    TagMoves moves;
    // No tag was numbered before the edit: none moved (and a long sheet's
    // rows are not walked).
    if (before.isEmpty())
        return moves;
    for (CVes_TableBaseLine* row : m_lines)
        noteMove(before, row, moves);
    return moves;
}

bool CVes_ProcessTable::noteTagsSome(ImportTags& tags, std::chrono::nanoseconds time) const
{
    const auto start = std::chrono::steady_clock::now();
    // A long sheet's table is made once, not grown in steps.
    if (tags.next == 0)
        tags.numbers.reserve(m_lines.size());
    const qsizetype count = m_lines.size();
    for (qsizetype& i = tags.next; i < count;) {
        CVes_TableBaseLine* row = m_lines[i++];
        int number = 0;
        if (tagOf(row, number))
            tags.numbers.insert(row->serial(), number);
        if (i % kRowsBetweenLooks == 0 && i < count
            && std::chrono::steady_clock::now() - start >= time)
            return false;
    }
    tags.next = 0;
    return true;
}

bool CVes_ProcessTable::countMovesSome(ImportTags& tags, TagMoves& moves,
                                       std::chrono::nanoseconds time) const
{
    if (tags.numbers.isEmpty())
        return true;
    const auto start = std::chrono::steady_clock::now();
    const qsizetype count = m_lines.size();
    for (qsizetype& i = tags.next; i < count;) {
        noteMove(tags.numbers, m_lines[i++], moves);
        if (i % kRowsBetweenLooks == 0 && i < count
            && std::chrono::steady_clock::now() - start >= time)
            return false;
    }
    return true;
}
