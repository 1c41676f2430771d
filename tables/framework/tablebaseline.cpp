#include "tables/framework/tablebaseline.h"

#include "tables/framework/sharedrows.h"

#include <array>
#include <atomic>

namespace {

// The latest changes of heights of rows laid out by a page index, on this
// thread (rows are made and changed on workers too): a ring that keeps the
// newest.
struct HeightNotes {
    static constexpr std::uint64_t kKept = 512;
    std::array<CVes_TableBaseLine::HeightNote, kKept> notes{};
    std::uint64_t count = 0;
};
thread_local HeightNotes t_heightNotes;

// The serials rows take, and the addresses of the newest rows made, by
// serial, on every thread: what tells a row made at the address of one that
// ended from the row that ended.
struct MadeRows {
    static constexpr std::uint64_t kKept = 4096;
    std::atomic<std::uint64_t> next{1};
    std::array<std::atomic<const CVes_TableBaseLine*>, kKept> rows{};
};
MadeRows g_madeRows;

} // namespace

namespace {

void noteHeightChange(std::uint32_t index, const CVes_TableBaseLine* row)
{
    HeightNotes& notes = t_heightNotes;
    notes.notes[notes.count % HeightNotes::kKept] = {index, row};
    ++notes.count;
}

} // namespace

CVes_TableBaseLine::CVes_TableBaseLine()
{
    noteMade();
}

CVes_TableBaseLine::CVes_TableBaseLine(const CVes_TableBaseLine& other)
    : m_type(other.m_type),
      m_null(other.m_null),
      m_show(other.m_show),
      m_textColor(other.m_textColor),
      m_lock(other.m_lock),
      m_rows(other.m_rows)
{
    noteMade();
}

void CVes_TableBaseLine::noteMade()
{
    m_serial = g_madeRows.next.fetch_add(1);
    g_madeRows.rows[m_serial % MadeRows::kKept].store(this);
}

std::uint64_t CVes_TableBaseLine::nextSerial()
{
    return g_madeRows.next.load();
}

bool CVes_TableBaseLine::madeSince(std::uint64_t from, std::vector<const CVes_TableBaseLine*>& rows)
{
    // A row another thread is making now is in no list yet; a slot taken
    // over by a row made meanwhile shows in the count read after.
    const std::uint64_t to = g_madeRows.next.load();
    if (to < from || to - from > MadeRows::kKept)
        return false;
    for (std::uint64_t s = from; s < to; ++s)
        rows.push_back(g_madeRows.rows[s % MadeRows::kKept].load());
    return g_madeRows.next.load() - from <= MadeRows::kKept;
}

CVes_TableBaseLine::~CVes_TableBaseLine()
{
    if (m_shared.state)
        SharedRow::destroyed(this);
    // A row that goes while a page index still counts it (its table drops
    // rows through disposeLine, which lets go of them first): a row made
    // later at the same address is no row the index laid out.
    if (m_pagedBy.index != 0)
        noteHeightChange(m_pagedBy.index, this);
}

CVes_TableBaseLine& CVes_TableBaseLine::operator=(const CVes_TableBaseLine& other)
{
    m_type = other.m_type;
    m_null = other.m_null;
    m_show = other.m_show;
    m_textColor = other.m_textColor;
    m_lock = other.m_lock;
    m_shared = other.m_shared;
    setRows(other.m_rows);
    return *this;
}

void CVes_TableBaseLine::setRows(int rows)
{
    if (rows != m_rows && m_pagedBy.index != 0)
        noteHeightChange(m_pagedBy.index, this);
    m_rows = rows;
}

CVes_TableBaseLine::HeightNotesAt CVes_TableBaseLine::heightNotesNow()
{
    return {&t_heightNotes, t_heightNotes.count};
}

bool CVes_TableBaseLine::heightChangesSince(HeightNotesAt at, std::uint32_t index,
                                            std::vector<const CVes_TableBaseLine*>& rows)
{
    const HeightNotes& notes = t_heightNotes;
    if (at.thread != &notes || at.count > notes.count
        || notes.count - at.count > HeightNotes::kKept)
        return false;
    for (std::uint64_t i = at.count; i < notes.count; ++i) {
        const HeightNote& note = notes.notes[i % HeightNotes::kKept];
        if (note.index == index)
            rows.push_back(note.row);
    }
    return true;
}

void CVes_TableBaseLine::Serialize(platform::Archive&) {}

bool CVes_TableBaseLine::isGreat(const CVes_TableBaseLine&)
{
    return false;
}

bool CVes_TableBaseLine::operator==(const CVes_TableBaseLine&)
{
    return true;
}

bool CVes_TableBaseLine::lessthan(CVes_TableBaseLine* const&) const
{
    return true;
}
