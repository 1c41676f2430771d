#include "tables/framework/pageindex.h"

#include "tables/framework/rowsplice.h"
#include "tables/framework/sharedrows.h"
#include "tables/framework/tablebaseline.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

std::uint32_t newIndexNumber()
{
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t number = ++last;
    // 0 stands for no index.
    while (number == 0)
        number = ++last;
    return number;
}

// More rows of changed height away from the page shown than this are found
// by reading every row again.
constexpr std::size_t kFewRows = 16;

} // namespace

PageIndex::PageIndex() : m_number(newIndexNumber()), m_sums{0}, m_starts{0} {}

void PageIndex::forget()
{
    m_known = false;
}

int PageIndex::pages() const
{
    if (m_fill == Fill::WholeRows)
        return int(m_starts.size());
    const std::int64_t total = m_sums.back();
    return total == 0 ? 1 : int((total - 1) / m_perPage + 1);
}

qsizetype PageIndex::firstRow(int page) const
{
    if (page < 1)
        return 0;
    if (page > pages())
        return m_rows.size();
    if (m_fill == Fill::WholeRows)
        return m_starts[std::size_t(page - 1)];
    // The first row whose units reach onto the page.
    const std::int64_t top = std::int64_t(page - 1) * m_perPage;
    return qsizetype(std::upper_bound(m_sums.begin() + 1, m_sums.end(), top) - (m_sums.begin() + 1));
}

qsizetype PageIndex::endRow(int page) const
{
    if (page < 1)
        return 0;
    if (page >= pages())
        return m_rows.size();
    if (m_fill == Fill::WholeRows)
        return m_starts[std::size_t(page)];
    // The first row that starts below the page.
    const std::int64_t bottom = std::int64_t(page) * m_perPage;
    return qsizetype(std::lower_bound(m_sums.begin(), m_sums.end() - 1, bottom) - m_sums.begin());
}

int PageIndex::pageOf(qsizetype row) const
{
    if (m_fill == Fill::WholeRows) {
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), row);
        return std::max(1, int(after - m_starts.begin()));
    }
    return int(m_sums[std::size_t(row)] / m_perPage + 1);
}

int PageIndex::unitsBefore(qsizetype row, int page) const
{
    const std::int64_t top = std::int64_t(page - 1) * m_perPage;
    if (m_fill == Fill::WholeRows)
        return 0;
    return int(std::max<std::int64_t>(top - m_sums[std::size_t(row)], 0));
}

int PageIndex::usedThrough(qsizetype row) const
{
    const int page = pageOf(row);
    if (m_fill == Fill::WholeRows)
        return int(m_sums[std::size_t(row) + 1] - m_sums[std::size_t(firstRow(page))]);
    const int offset = int(m_sums[std::size_t(row)] - std::int64_t(page - 1) * m_perPage);
    return offset + std::min(m_units[std::size_t(row)], m_perPage - offset);
}

int PageIndex::unitsOf(const CVes_TableBaseLine& row) const
{
    if (m_fill == Fill::WholeRows)
        return CVes_TableBase::rowsOf(row);
    // A row always takes a unit, so that it is seen.
    return std::max(row.getRows(), 1);
}

void PageIndex::update(const TableLineList& rows, int perPage, Fill fill, int nearPage)
{
    if (fill != m_fill) {
        m_fill = fill;
        m_known = false;
    }
    qsizetype from = std::numeric_limits<qsizetype>::max();
    if (!m_known) {
        m_units.clear();
        readRows(rows, {0, 0, 0, rows.size()});
        from = 0;
    } else {
        // The last stretch first: the places of those before it stay.
        const std::vector<RowChange> changes = rowChanges(m_rows, rows);
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            readRows(rows, *change);
        if (!changes.empty())
            from = changes.front().newFirst;
        // The rows whose height changed in place, found among the rows as
        // they are now (those that came were read already).
        m_rows = SeenRows(rows);
        qsizetype resized = from;
        if (!rereadResized(rows, nearPage, resized)) {
            m_units.clear();
            readRows(rows, {0, 0, 0, rows.size()});
            resized = 0;
        }
        from = std::min(from, resized);
    }
    m_rows = SeenRows(rows);
    m_notesAt = CVes_TableBaseLine::heightNotesNow();
    if (perPage != m_perPage) {
        m_perPage = perPage;
        from = 0;
    }
    m_known = true;
    if (from < std::numeric_limits<qsizetype>::max())
        layOutFrom(from);
    if (SharedRow::checking())
        check(rows);
}

void PageIndex::readRows(const TableLineList& rows, const RowChange& change)
{
    constexpr qsizetype kAhead = 16;
    const qsizetype first = change.newFirst;
    const qsizetype end = change.newEnd;
    const auto unitsAt = [&](qsizetype i) {
        if (i + kAhead < end)
            __builtin_prefetch(rows[i + kAhead]);
        CVes_TableBaseLine* row = rows[i];
        row->m_pagedBy.index = m_number;
        return unitsOf(*row);
    };
    if (change.oldEnd - change.oldFirst == end - first) {
        // As many rows as before: in their places, moving no other row's.
        for (qsizetype i = first; i < end; ++i)
            m_units[std::size_t(change.oldFirst + (i - first))] = unitsAt(i);
        return;
    }
    std::vector<int> read;
    read.reserve(std::size_t(end - first));
    for (qsizetype i = first; i < end; ++i)
        read.push_back(unitsAt(i));
    const auto at = m_units.begin() + std::ptrdiff_t(change.oldFirst);
    m_units.erase(at, m_units.begin() + std::ptrdiff_t(change.oldEnd));
    m_units.insert(m_units.begin() + std::ptrdiff_t(change.oldFirst), read.begin(), read.end());
}
bool PageIndex::rereadResized(const TableLineList& rows, int nearPage, qsizetype& lowest)
{
    std::vector<const CVes_TableBaseLine*> resized;
    if (!CVes_TableBaseLine::heightChangesSince(m_notesAt, m_number, resized))
        return false;
    if (resized.empty())
        return true;
    std::sort(resized.begin(), resized.end());
    resized.erase(std::unique(resized.begin(), resized.end()), resized.end());
    const auto placeOf = [&](const CVes_TableBaseLine* row, qsizetype from, qsizetype to) {
        from = std::clamp<qsizetype>(from, 0, rows.size());
        to = std::clamp<qsizetype>(to, from, rows.size());
        const auto begin = rows.cbegin() + from;
        const auto at = std::find(begin, rows.cbegin() + to, row);
        return at == rows.cbegin() + to ? qsizetype(-1) : from + (at - begin);
    };
    // The page shown as last laid out, a page's rows either side, for the
    // rows that came or went meanwhile.
    const qsizetype slack = std::max(m_perPage, 1);
    const qsizetype nearFrom = firstRow(nearPage) - slack;
    const qsizetype nearTo = endRow(nearPage) + slack;
    std::size_t far = 0;
    for (const CVes_TableBaseLine* row : resized) {
        qsizetype at = placeOf(row, nearFrom, nearTo);
        if (at < 0) {
            if (++far > kFewRows)
                return false;
            at = placeOf(row, 0, rows.size());
        }
        if (at < 0)
            continue; // no longer one of the rows
        m_units[std::size_t(at)] = unitsOf(*rows[at]);
        lowest = std::min(lowest, at);
    }
    return true;
}

void PageIndex::layOutFrom(qsizetype from)
{
    const qsizetype count = qsizetype(m_units.size());
    from = std::min(from, count);
    m_sums.resize(std::size_t(count) + 1);
    for (qsizetype i = from; i < count; ++i)
        m_sums[std::size_t(i) + 1] = m_sums[std::size_t(i)] + m_units[std::size_t(i)];
    if (m_fill != Fill::WholeRows)
        return;
    // From the last page that starts before the row (a page starting at the
    // row starts there for that row's sake), its first row going on it
    // whatever it takes; from the first row when that page is the first to
    // hold rows.
    const auto before = std::lower_bound(m_starts.begin(), m_starts.end(), from);
    std::size_t kept = std::size_t(std::max<std::ptrdiff_t>(before - m_starts.begin() - 1, 0));
    if (m_starts[kept] == 0)
        kept = 0;
    const int perPage = m_perPage;
    qsizetype next = m_starts[kept];
    m_starts.resize(kept + 1);
    int used = 0;
    if (kept > 0 && next < count)
        used = m_units[std::size_t(next++)];
    for (; next < count; ++next) {
        const int k = m_units[std::size_t(next)];
        if (k > perPage - used) {
            used = 0;
            m_starts.push_back(next);
        }
        used += k;
    }
}

void PageIndex::check(const TableLineList& rows) const
{
    std::vector<int> units;
    for (CVes_TableBaseLine* row : rows)
        units.push_back(unitsOf(*row));
    std::vector<qsizetype> starts{0};
    int used = 0;
    for (qsizetype i = 0; m_fill == Fill::WholeRows && i < rows.size(); ++i) {
        if (units[std::size_t(i)] > m_perPage - used) {
            used = 0;
            starts.push_back(i);
        }
        used += units[std::size_t(i)];
    }
    if (units != m_units || (m_fill == Fill::WholeRows && starts != m_starts))
        qCritical("sheet bookkeeping: the page index differs from the rows laid out anew");
}
