#include "tables/framework/rowsplice.h"

#include <algorithm>
#include <array>
#include <cstring>

qsizetype RowSplice::placeNow(qsizetype before) const
{
    if (before < first)
        return before;
    if (before >= oldEnd)
        return before + shift();
    return -1;
}

namespace {

// The rows both lists hold alike from their starts: whole blocks compared at
// once, then row by row in the block that differs.
qsizetype commonStart(const CVes_TableBaseLine* const* a, const CVes_TableBaseLine* const* b,
                      qsizetype size)
{
    constexpr qsizetype kBlock = 64;
    qsizetype i = 0;
    while (i + kBlock <= size && std::memcmp(a + i, b + i, kBlock * sizeof(*a)) == 0)
        i += kBlock;
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}

qsizetype commonEnd(const CVes_TableBaseLine* const* a, qsizetype sizeA,
                    const CVes_TableBaseLine* const* b, qsizetype sizeB, qsizetype most)
{
    constexpr qsizetype kBlock = 64;
    qsizetype n = 0;
    while (n + kBlock <= most
           && std::memcmp(a + sizeA - n - kBlock, b + sizeB - n - kBlock, kBlock * sizeof(*a)) == 0)
        n += kBlock;
    while (n < most && a[sizeA - n - 1] == b[sizeB - n - 1])
        ++n;
    return n;
}

// Tells the rows made since a list was seen: a row at the address of one
// made since is read for its serial; the others are not read. When the
// rows made since are not all known, every row asked about is read.
class MadeSince {
public:
    explicit MadeSince(const SeenRows& seen) : m_seen(seen)
    {
        const std::uint64_t from = seen.madeFrom();
        if (from == CVes_TableBaseLine::nextSerial())
            return;
        if (!CVes_TableBaseLine::madeSince(from, m_made)) {
            m_made.clear();
            m_readAll = true;
            return;
        }
        std::sort(m_made.begin(), m_made.end());
        m_made.erase(std::unique(m_made.begin(), m_made.end()), m_made.end());
        for (const CVes_TableBaseLine* row : m_made)
            m_filter[bitOf(row) / 64] |= std::uint64_t(1) << (bitOf(row) % 64);
    }

    // Whether none can be told: no row was made since.
    bool none() const { return !m_readAll && m_made.empty(); }
    // Whether `row`, a row that is, was made since.
    bool made(const CVes_TableBaseLine* row) const
    {
        if (!m_readAll) {
            const std::size_t bit = bitOf(row);
            if (!(m_filter[bit / 64] & (std::uint64_t(1) << (bit % 64))))
                return false;
            if (!std::binary_search(m_made.begin(), m_made.end(), row))
                return false;
        }
        return !m_seen.seen(row);
    }

private:
    static constexpr std::size_t kBits = 1 << 15;
    static std::size_t bitOf(const CVes_TableBaseLine* row)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(row);
        return std::size_t((std::uint64_t(address >> 4) * 0x9E3779B97F4A7C15ull) >> 49) % kBits;
    }

    const SeenRows& m_seen;
    bool m_readAll = false;
    std::vector<const CVes_TableBaseLine*> m_made;
    std::array<std::uint64_t, kBits / 64> m_filter{};
};

// The splice by addresses alone.
RowSplice addressSplice(const TableLineList& before, const TableLineList& now)
{
    const qsizetype oldSize = before.size();
    const qsizetype newSize = now.size();
    // A list that shares its rows' addresses with the other is the same list.
    if (oldSize == newSize && before.constData() == now.constData())
        return {newSize, newSize, newSize};
    const qsizetype same = std::min(oldSize, newSize);
    const qsizetype first = commonStart(before.constData(), now.constData(), same);
    const qsizetype last =
        commonEnd(before.constData(), oldSize, now.constData(), newSize, same - first);
    return {first, oldSize - last, newSize - last};
}

// The stretches where the lists' addresses differ.
std::vector<RowChange> addressChanges(const TableLineList& before, const TableLineList& now)
{
    std::vector<RowChange> changes;
    const RowSplice splice = addressSplice(before, now);
    if (!splice.changed())
        return changes;
    const CVes_TableBaseLine* const* a = before.constData();
    const CVes_TableBaseLine* const* b = now.constData();
    const qsizetype shift = splice.shift();
    // From the front: the rows found at their places, and the rows that
    // differ before each of them.
    const qsizetype frontEnd = std::min(splice.oldEnd, splice.newEnd);
    qsizetype placed = splice.first; // after the last row found in its place
    for (qsizetype i = splice.first; i < frontEnd;) {
        qsizetype j = i;
        while (j < frontEnd && a[j] != b[j])
            ++j;
        if (j == frontEnd)
            break;
        if (j > i)
            changes.push_back({i, j, i, j});
        placed = j + commonStart(a + j, b + j, frontEnd - j);
        i = placed;
    }
    // From the back, down to the rows found from the front: the rows found
    // at their places shifted as the rows after the change.
    std::vector<RowChange> back;
    const qsizetype low = std::max(placed, placed - shift);
    qsizetype shifted = splice.oldEnd; // the first of them
    for (qsizetype k = splice.oldEnd; k > low;) {
        qsizetype j = k;
        while (j > low && a[j - 1] != b[j - 1 + shift])
            --j;
        if (j == low)
            break;
        if (j < k)
            back.push_back({j, k, j + shift, k + shift});
        qsizetype m = j;
        while (m > low && a[m - 1] == b[m - 1 + shift])
            --m;
        shifted = m;
        k = m;
    }
    if (shifted > placed || shifted + shift > placed)
        changes.push_back({placed, shifted, placed, shifted + shift});
    changes.insert(changes.end(), back.rbegin(), back.rend());
    return changes;
}

} // namespace

qsizetype SeenRows::indexOf(const CVes_TableBaseLine* row) const
{
    if (!row || !seen(row))
        return -1;
    return m_lines.indexOf(row);
}

void SeenRows::replace(qsizetype at, CVes_TableBaseLine* row)
{
    m_lines[at] = row;
    const std::uint64_t serial = row->serial();
    if (serial < m_madeFrom)
        return;
    // Rows are mostly taken in the order they were made.
    if (m_alsoSeen.empty() || serial > m_alsoSeen.back()) {
        m_alsoSeen.push_back(serial);
        return;
    }
    const auto place = std::lower_bound(m_alsoSeen.begin(), m_alsoSeen.end(), serial);
    if (place == m_alsoSeen.end() || *place != serial)
        m_alsoSeen.insert(place, serial);
}

bool SeenRows::sameAs(const TableLineList& now) const
{
    return !rowSplice(*this, now).changed();
}

RowSplice rowSplice(const SeenRows& before, const TableLineList& now)
{
    RowSplice splice = addressSplice(before.lines(), now);
    if (before.size() == now.size() && before.lines().constData() == now.constData())
        return splice;
    const MadeSince since(before);
    if (since.none())
        return splice;
    // A row made since at the address of one seen, in its place, came: the
    // first such row before the stretch and the last after it widen it.
    qsizetype firstMade = -1;
    for (qsizetype i = 0; i < splice.first; ++i) {
        if (since.made(now[i])) {
            firstMade = i;
            break;
        }
    }
    const bool changed = splice.changed();
    const qsizetype lowest = changed ? splice.newEnd : firstMade < 0 ? now.size() : firstMade + 1;
    qsizetype lastMade = -1;
    for (qsizetype i = now.size() - 1; i >= lowest; --i) {
        if (since.made(now[i])) {
            lastMade = i;
            break;
        }
    }
    if (!changed) {
        // The same addresses throughout: the stretch from the first row made
        // since to the last.
        if (firstMade < 0)
            return splice;
        const qsizetype end = std::max(lastMade, firstMade) + 1;
        return {firstMade, end, end};
    }
    const qsizetype shift = splice.shift();
    if (firstMade >= 0)
        splice.first = firstMade;
    if (lastMade >= 0) {
        splice.newEnd = lastMade + 1;
        splice.oldEnd = lastMade + 1 - shift;
    }
    return splice;
}

std::vector<RowChange> rowChanges(const SeenRows& before, const TableLineList& now)
{
    std::vector<RowChange> changes = addressChanges(before.lines(), now);
    if (before.size() == now.size() && before.lines().constData() == now.constData())
        return changes;
    const MadeSince since(before);
    if (since.none())
        return changes;
    // Outside the stretches each row seen stands in the list now, shifted;
    // one there that was made since came in place of the row seen there.
    std::vector<RowChange> all;
    all.reserve(changes.size());
    const auto add = [&all](const RowChange& change) {
        if (!all.empty() && all.back().newEnd >= change.newFirst) {
            all.back().oldEnd = std::max(all.back().oldEnd, change.oldEnd);
            all.back().newEnd = std::max(all.back().newEnd, change.newEnd);
        } else {
            all.push_back(change);
        }
    };
    qsizetype from = 0; // the first place now after the last stretch
    qsizetype shift = 0;
    const auto madeUpTo = [&](qsizetype end) {
        for (qsizetype i = from; i < end; ++i) {
            if (since.made(now[i]))
                add({i - shift, i - shift + 1, i, i + 1});
        }
    };
    for (const RowChange& change : changes) {
        madeUpTo(change.newFirst);
        add(change);
        from = change.newEnd;
        shift = change.newEnd - change.oldEnd;
    }
    madeUpTo(now.size());
    return all;
}
