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
