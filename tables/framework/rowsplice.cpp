#include "tables/framework/rowsplice.h"

#include <algorithm>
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

} // namespace

RowSplice rowSplice(const TableLineList& before, const TableLineList& now)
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

std::vector<RowChange> rowChanges(const TableLineList& before, const TableLineList& now)
{
    std::vector<RowChange> changes;
    const RowSplice splice = rowSplice(before, now);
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
