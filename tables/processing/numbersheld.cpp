#include "tables/processing/numbersheld.h"

#include "tables/framework/rowsplice.h"
#include "tables/framework/sharedrows.h"
#include "tables/framework/tablebaseline.h"

#include <algorithm>

namespace {

// A row the snapshots do not share may change without parting from them.
bool sharedNow(const CVes_TableBaseLine* row)
{
    return row->m_shared.state != nullptr;
}

} // namespace

NumbersHeld::Seen NumbersHeld::seen(const CVes_TableBaseLine* row) const
{
    Seen what;
    if (m_peeker)
        what.held = m_peeker(row, what.text);
    return what;
}

bool NumbersHeld::unchanged(const CVes_TableBaseLine* row, const Seen& before) const
{
    if (!m_peeker)
        return false;
    QString text;
    const bool held = m_peeker(row, text);
    return held == before.held && (!held || text.isSharedWith(before.text));
}

int NumbersHeld::read(CVes_TableBaseLine* row)
{
    ++m_read;
    QString number;
    if (!m_reader(row, number))
        return -1;
    auto at = m_idOf.find(number);
    if (at == m_idOf.end()) {
        at = m_idOf.insert(number, int(m_counts.size()));
        m_counts.push_back(0);
    }
    ++m_counts[std::size_t(*at)];
    return *at;
}

void NumbersHeld::drop(int id)
{
    if (id >= 0)
        --m_counts[std::size_t(id)];
}

void NumbersHeld::readAgain(const TableLineList& rows, qsizetype at)
{
    drop(m_ids[std::size_t(at)]);
    m_ids[std::size_t(at)] = read(rows[at]);
}

void NumbersHeld::update(const TableLineList& rows, Span page)
{
    if (follow(rows, page))
        return;
    qsizetype next = 0;
    makeSome(rows, next, std::chrono::nanoseconds::max());
}

bool NumbersHeld::follow(const TableLineList& rows, Span page, bool stepped)
{
    m_read = 0;
    // A page shown whose rows are not found: after a step its rows, which
    // parted as they were laid out, would not be known to be loose.
    if (page.from < 0 && stepped)
        m_known = false;
    if (!m_known)
        return false;
    if (page.from < 0)
        page = {};
    const std::uint64_t partings = SharedRow::partings();
    const std::vector<RowChange> changes = rowChanges(m_lines, rows);
    // The rows to read again, as places now: those of the last look's loose
    // places outside the stretches that changed (the stretches are read
    // whole) that no longer hold what they held when read, and the page's.
    // Every page shown leaves its rows loose: reading them all at every look
    // would make a turn cost the more, the more pages were shown before it.
    std::vector<qsizetype> again;
    again.reserve(std::size_t(std::max<qsizetype>(0, page.to - page.from)));
    std::vector<std::pair<qsizetype, Seen>> loose;
    {
        std::size_t c = 0;
        qsizetype shift = 0;
        for (std::size_t k = 0; k < m_loose.size(); ++k) {
            const qsizetype place = m_loose[k];
            while (c < changes.size() && changes[c].oldEnd <= place) {
                shift = changes[c].newEnd - changes[c].oldEnd;
                ++c;
            }
            if (c < changes.size() && place >= changes[c].oldFirst)
                continue;
            const qsizetype now = place + shift;
            if (!unchanged(rows[now], m_looseSeen[k])) {
                again.push_back(now);
            } else if (!sharedNow(rows[now])) {
                loose.emplace_back(now, m_looseSeen[k]);
            }
        }
    }
    // The page's rows that parted since the last look: shared then, not now.
    std::uint64_t parted = 0;
    {
        std::size_t c = 0;
        qsizetype shift = 0;
        for (qsizetype at = std::max<qsizetype>(page.from, 0); at < std::min(page.to, rows.size());
             ++at) {
            while (c < changes.size() && changes[c].newEnd <= at) {
                shift = changes[c].newEnd - changes[c].oldEnd;
                ++c;
            }
            if (c < changes.size() && at >= changes[c].newFirst)
                continue;
            if (!std::binary_search(m_loose.cbegin(), m_loose.cend(), at - shift)
                && !sharedNow(rows[at]))
                ++parted;
            again.push_back(at);
        }
    }
    // Every other parting may have changed any row.
    if (!stepped && partings - m_partings != parted) {
        m_known = false;
        return false;
    }

    if (!changes.empty()) {
        std::vector<int> ids;
        ids.reserve(std::size_t(rows.size()));
        qsizetype old = 0;
        for (const RowChange& change : changes) {
            ids.insert(ids.end(), m_ids.cbegin() + old, m_ids.cbegin() + change.oldFirst);
            for (qsizetype i = change.oldFirst; i < change.oldEnd; ++i)
                drop(m_ids[std::size_t(i)]);
            for (qsizetype i = change.newFirst; i < change.newEnd; ++i) {
                ids.push_back(read(rows[i]));
                if (!sharedNow(rows[i]))
                    loose.emplace_back(i, seen(rows[i]));
            }
            old = change.oldEnd;
        }
        ids.insert(ids.end(), m_ids.cbegin() + old, m_ids.cend());
        m_ids = std::move(ids);
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    for (const qsizetype at : again) {
        readAgain(rows, at);
        if (!sharedNow(rows[at]))
            loose.emplace_back(at, seen(rows[at]));
    }
    // A row both kept and read again is one place, what it holds now.
    std::stable_sort(loose.begin(), loose.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_loose.clear();
    m_looseSeen.clear();
    for (auto& [place, what] : loose) {
        if (!m_loose.empty() && m_loose.back() == place) {
            m_looseSeen.back() = std::move(what);
            continue;
        }
        m_loose.push_back(place);
        m_looseSeen.push_back(std::move(what));
    }
    m_lines = SeenRows(rows);
    m_partings = partings;
    return true;
}

bool NumbersHeld::makeSome(const TableLineList& rows, qsizetype& next, std::chrono::nanoseconds time)
{
    // The clock is read every so many rows: a row takes well under a
    // microsecond.
    constexpr qsizetype kRowsBetweenLooks = 512;
    const auto start = std::chrono::steady_clock::now();
    if (next == 0) {
        m_known = false;
        m_read = 0;
        m_makingFrom = SharedRow::partings();
        m_idOf.clear();
        // Room for a number a row, so that the table never grows in one
        // long step within a part.
        m_idOf.reserve(rows.size());
        m_counts.clear();
        m_loose.clear();
        m_looseSeen.clear();
        m_ids.assign(std::size_t(rows.size()), -1);
    }
    const qsizetype count = rows.size();
    while (next < count) {
        const qsizetype i = next++;
        m_ids[std::size_t(i)] = read(rows[i]);
        if (!sharedNow(rows[i])) {
            m_loose.push_back(i);
            m_looseSeen.push_back(seen(rows[i]));
        }
        if (next % kRowsBetweenLooks == 0 && next < count
            && std::chrono::steady_clock::now() - start >= time)
            return false;
    }
    m_lines = SeenRows(rows);
    m_partings = m_makingFrom;
    // A row that parted meanwhile may have changed after it was read.
    m_known = SharedRow::partings() == m_makingFrom;
    return true;
}

qsizetype NumbersHeld::placeOf(const CVes_TableBaseLine* row) const
{
    if (!row)
        return -1;
    // The row a bar is typed into is one of the page's, which are loose.
    for (const qsizetype at : m_loose) {
        if (m_lines.holds(at, row))
            return at;
    }
    return m_lines.indexOf(row);
}

int NumbersHeld::holders(const QString& number, qsizetype aside) const
{
    const auto at = m_idOf.constFind(number);
    if (at == m_idOf.cend())
        return 0;
    int count = m_counts[std::size_t(*at)];
    if (aside >= 0 && m_ids[std::size_t(aside)] == *at)
        --count;
    return count;
}

bool NumbersHeld::holdsAsRead(const TableLineList& rows) const
{
    if (!m_known || !m_lines.sameAs(rows) || m_ids.size() != std::size_t(rows.size()))
        return false;
    std::vector<int> counts(m_counts.size(), 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString number;
        const int id = m_ids[std::size_t(i)];
        if (m_reader(rows[i], number) ? id < 0 || m_idOf.value(number, -1) != id : id >= 0)
            return false;
        if (id >= 0)
            ++counts[std::size_t(id)];
        if (!sharedNow(rows[i]) && !std::binary_search(m_loose.cbegin(), m_loose.cend(), i))
            return false;
    }
    return counts == m_counts;
}
