#include "core/model/optimize.h"

#include "platform/hostservices.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <memory>
#include <cstdint>
#include <new>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void CVes_OptimizeUnitlib::addUnit(int length, int count, int flag, int id)
{
    units.emplace_back(length, count, flag, id);
}

void CVes_OptimizeUnitlib::clearUnit()
{
    DN = steelType = grade = 0;
    units.clear();
}

namespace {

using Pieces = std::vector<CVes_OptimizeUnit>;

CVes_OptimizeUnit* firstOfKind(Pieces& list, const CVes_OptimizeUnit& piece)
{
    for (CVes_OptimizeUnit& entry : list) {
        if (entry.isSamePiece(piece))
            return &entry;
    }
    return nullptr;
}

} // namespace

int CVes_OptimizeCombine::getlistXLlen() const
{
    int total = 0;
    for (const CVes_OptimizeUnit& piece : pieces)
        total += piece.length * piece.count;
    cutLength = total;
    return total;
}

int CVes_OptimizeCombine::getlistSLlen() const
{
    return stock.length - getlistXLlen();
}

int CVes_OptimizeCombine::addUnit(const CVes_OptimizeUnit& piece)
{
    if (getlistSLlen() < piece.length)
        return 0;
    addFitting(piece);
    return 1;
}

void CVes_OptimizeCombine::addFitting(const CVes_OptimizeUnit& piece)
{
    if (CVes_OptimizeUnit* same = firstOfKind(pieces, piece))
        same->AddOne();
    else
        pieces.push_back(piece);
}

void CVes_OptimizeCombine::collectNum(std::vector<CVes_OptimizeUnit>& list) const
{
    for (const CVes_OptimizeUnit& piece : pieces) {
        if (CVes_OptimizeUnit* entry = firstOfKind(list, piece))
            entry->count -= piece.count * useCount;
    }
}

void CVes_OptimizeCombine::releaseNum(std::vector<CVes_OptimizeUnit>& list) const
{
    for (const CVes_OptimizeUnit& piece : pieces) {
        if (CVes_OptimizeUnit* entry = firstOfKind(list, piece))
            entry->count += piece.count * useCount;
    }
}

int CVes_OptimizeCombine::getMaxNum(const std::vector<CVes_OptimizeUnit>& list) const
{
    if (pieces.empty())
        return 0;
    int most = INT_MAX;
    bool matched = false;
    for (const CVes_OptimizeUnit& piece : pieces) {
        if (piece.count <= 0)
            continue;
        for (const CVes_OptimizeUnit& entry : list) {
            if (entry.isSamePiece(piece)) {
                matched = true;
                most = std::min(most, entry.count / piece.count);
            }
        }
    }
    if (!matched)
        return 0;
    if (stock.count >= 0 && stock.count < most)
        most = stock.count;
    return most;
}

QString CVes_OptimizeCombine::getZhuheStr() const
{
    if (pieces.empty())
        return {};
    QStringList lengths;
    QStringList ids;
    for (const CVes_OptimizeUnit& piece : pieces) {
        lengths << QString::asprintf(piece.flag ? "√%g×%d" : "%g×%d", piece.length * 0.001,
                                     piece.count);
        ids << QString::asprintf("(%d)", piece.id);
    }
    return lengths.join(QStringLiteral(" ，")) + QStringLiteral("\n─────────\n")
        + ids.join(QStringLiteral(" ，"));
}

QString optimizePieceText(const CVes_OptimizeUnit& piece)
{
    return QString::asprintf("%1g×%d", piece.length * 0.001, piece.count) + QStringLiteral("\n")
        + QString::asprintf(piece.flag ? "(%d√)" : "(%d)", piece.id);
}

void CVes_OptimizeCombine::getZhuheStrArray(QStringList& texts) const
{
    for (const CVes_OptimizeUnit& piece : pieces)
        texts << optimizePieceText(piece);
}

namespace {

// The entries of a piece list that are still available (a count of 1 or
// more), by position, with the shortest length under every block of
// positions: the first available entry at or after a position that fits a
// remainder is found without looking at the entries in between. Levels of
// blocks of 16, each block one cache line, keep a long job's many look-ups
// to a few cache lines each; every level is filled up to whole blocks, so
// that a block is tested at once, all 16 entries against the remainder.
class FitIndex {
public:
    static constexpr std::size_t npos = std::size_t(-1);

    explicit FitIndex(const Pieces& list)
    {
        std::vector<int> leaves(wholeBlocks(list.size()), kNone);
        for (std::size_t i = 0; i < list.size(); ++i)
            leaves[i] = lengthIfAvailable(list[i].length, list[i].count);
        m_levels.push_back(std::move(leaves));
        for (std::size_t n = list.size(); n > 1;) {
            n = (n + kWidth - 1) / kWidth;
            const std::vector<int>& below = m_levels.back();
            std::vector<int> above(wholeBlocks(n), kNone);
            for (std::size_t i = 0; i < n; ++i)
                above[i] = blockMin(&below[i * kWidth]);
            m_levels.push_back(std::move(above));
        }
    }

    // The entry at `i`, `length` long, changed its count to `count`.
    void update(std::size_t i, int length, int count)
    {
        int shown = lengthIfAvailable(length, count);
        for (std::size_t level = 0;; ++level) {
            std::vector<int>& here = m_levels[level];
            const int old = here[i];
            if (old == shown)
                return;  // nothing above changes
            here[i] = shown;
            if (level + 1 == m_levels.size())
                return;
            // The block's shortest, for the level above: it changes when the
            // entry goes under it, or was it and grows.
            const std::size_t block = i / kWidth;
            const int least = m_levels[level + 1][block];
            if (shown >= least) {
                if (old != least)
                    return;
                shown = blockMin(&here[block * kWidth]);
            }
            i = block;
        }
    }

    // Whether any available entry is at most `room` long.
    bool anyFits(int room) const { return m_levels.back()[0] <= fitting(room); }

    // The available entries that fit a remainder, in list order, as a level
    // of the search walks them. Going up the levels from an entry, it keeps
    // what it saw of the rest of each block: most of the search's steps
    // change the count of the entry stood on and nothing else, which leaves
    // what it saw after the entry as it was, so moving on looks at no block
    // twice. It looks one entry ahead, which the search can fetch from
    // memory while it tries this one. After other changes, `resume` looks
    // again.
    class Scan {
    public:
        Scan(const FitIndex& index, int room) : m_index(index), m_room(fitting(room))
        {
            const unsigned fits = fitsIn(m_index.m_levels[0].data(), m_room);
            if (fits & 1u) {
                m_later[0] = fits & ~1u;
                m_seen = 1;
            } else {
                m_at = following(0);
            }
            m_next = following(m_at);
        }

        // The entry stood on; npos after the last.
        std::size_t at() const { return m_at; }
        // The entry after it that fits, as things are; npos when none does.
        std::size_t next() const { return m_next; }

        // On to the next entry that fits, when only at()'s count changed
        // since the last move.
        void advance()
        {
            m_at = m_next;
            m_next = following(m_at);
        }

        // On to the next entry that fits, whatever changed.
        void resume()
        {
            m_seen = 0;
            m_at = following(m_at);
            m_next = following(m_at);
        }

    private:
        // The first entry after `i` that fits, from what was seen after the
        // entry looked at last, which `i` is; npos when none does.
        std::size_t following(std::size_t i)
        {
            if (i == npos)
                return npos;
            // Up to the first level with an entry after the current one
            // that fits, then down to the first entry under it.
            const std::vector<std::vector<int>>& levels = m_index.m_levels;
            std::size_t level = 0;
            while (true) {
                if (level >= m_seen) {
                    // The rest of the block, as it is now.
                    m_later[level] = fitsIn(&levels[level][i / kWidth * kWidth], m_room)
                        & (~1u << (i % kWidth));
                    m_seen = level + 1;
                }
                if (m_later[level] != 0)
                    break;
                if (level + 1 == levels.size())
                    return npos;
                i /= kWidth;
                ++level;
            }
            unsigned fits = m_later[level];
            i = i / kWidth * kWidth + unsigned(std::countr_zero(fits));
            m_later[level] = fits & (fits - 1);
            while (level > 0) {
                --level;
                i *= kWidth;
                fits = fitsIn(&levels[level][i], m_room);
                i += unsigned(std::countr_zero(fits));
                m_later[level] = fits & (fits - 1);
            }
            return i;
        }

        const FitIndex& m_index;
        const int m_room;
        std::size_t m_at = 0;
        std::size_t m_next = npos;
        // At each level below m_seen, the entries of the block after the
        // one over the entry looked at last that fit, as they were seen.
        std::array<unsigned, 16> m_later{};
        std::size_t m_seen = 0;
    };

private:
    static constexpr int kNone = INT_MAX;
    static constexpr std::size_t kWidth = 16;

    static int lengthIfAvailable(int length, int count) { return count >= 1 ? length : kNone; }

    // A remainder as the levels are searched with: no entry shown as kNone
    // fits, not even the longest remainder.
    static int fitting(int room) { return std::min(room, kNone - 1); }
    static std::size_t wholeBlocks(std::size_t n)
    {
        return std::max<std::size_t>(kWidth, (n + kWidth - 1) / kWidth * kWidth);
    }

    static int blockMin(const int* block)
    {
#if defined(__SSE2__)
        const auto load = [&](int at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
        };
        const auto least = [](__m128i a, __m128i b) {
            const __m128i aOver = _mm_cmpgt_epi32(a, b);
            return _mm_or_si128(_mm_and_si128(aOver, b), _mm_andnot_si128(aOver, a));
        };
        __m128i m = least(least(load(0), load(4)), least(load(8), load(12)));
        m = least(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
        m = least(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtsi128_si32(m);
#else
        int least = block[0];
        for (std::size_t j = 1; j < kWidth; ++j)
            least = std::min(least, block[j]);
        return least;
#endif
    }

    // Bit j set when the block's entry j is at most `room` long.
    static unsigned fitsIn(const int* block, int room)
    {
#if defined(__SSE2__)
        const __m128i limit = _mm_set1_epi32(room);
        const auto over = [&](int at) {
            return _mm_cmpgt_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at)), limit);
        };
        const __m128i longer = _mm_packs_epi16(_mm_packs_epi32(over(0), over(4)),
                                               _mm_packs_epi32(over(8), over(12)));
        return ~unsigned(_mm_movemask_epi8(longer)) & 0xffffu;
#else
        unsigned fits = 0;
        for (std::size_t j = 0; j < kWidth; ++j)
            fits |= unsigned(block[j] <= room) << j;
        return fits;
#endif
    }

    // Level 0 holds each entry's length, kNone when it is not available;
    // each level above the shortest of each block of kWidth below it.
    std::vector<std::vector<int>> m_levels;
};

// A piece's kind, its id and length, as one key.
std::uint64_t kindOf(const CVes_OptimizeUnit& piece)
{
    return (std::uint64_t(std::uint32_t(piece.id)) << 32) | std::uint32_t(piece.length);
}

// A piece list as a search draws on it, with its index. A change of a count
// can be logged and rolled back: the search tries a branch on the list
// itself and then puts it back as it was, where a copy would cost the
// whole list.
//
// The search reads lengths and counts far more often than anything else of
// a piece: they are kept apart, side by side in an array of their own, so
// that a long job's steps read little memory.
class SearchList {
public:
    explicit SearchList(Pieces entries) : m_pieces(std::move(entries)), m_fits(m_pieces)
    {
        m_entries.reserve(m_pieces.size());
        for (const CVes_OptimizeUnit& entry : m_pieces)
            m_entries.push_back({entry.length, entry.count});
    }

    std::size_t size() const { return m_pieces.size(); }
    // The entry's id, length and flag; its count is count(i).
    const CVes_OptimizeUnit& kind(std::size_t i) const { return m_pieces[i]; }
    int length(std::size_t i) const { return m_entries[i].length; }
    int count(std::size_t i) const { return m_entries[i].count; }
    // Starts reading the entry's length and count from memory.
    void prefetch(std::size_t i) const
    {
        if (i < m_entries.size())
            __builtin_prefetch(&m_entries[i], 1);
    }
    // The entries from `first` on, with their counts now.
    Pieces entriesFrom(std::size_t first) const
    {
        Pieces entries(m_pieces.begin() + std::ptrdiff_t(first), m_pieces.end());
        for (std::size_t i = first; i < m_pieces.size(); ++i)
            entries[i - first].count = m_entries[i].count;
        return entries;
    }
    const FitIndex& fits() const { return m_fits; }

    void addToCount(std::size_t i, int delta)
    {
        Entry& entry = m_entries[i];
        if (m_logging > 0)
            m_log.emplace_back(std::uint32_t(i), entry.count);
        entry.count += delta;
        m_fits.update(i, entry.length, entry.count);
    }

    // Changes from now on are logged until the matching rollBack, which
    // gives every count back the value it had here.
    std::size_t startTrial()
    {
        ++m_logging;
        return m_log.size();
    }
    void rollBack(std::size_t mark)
    {
        while (m_log.size() > mark) {
            const auto [i, count] = m_log.back();
            m_log.pop_back();
            Entry& entry = m_entries[i];
            entry.count = count;
            m_fits.update(i, entry.length, count);
        }
        --m_logging;
    }

private:
    // What a step reads of an entry, side by side.
    struct Entry {
        int length;
        int count;
    };

    Pieces m_pieces;
    FitIndex m_fits;
    std::vector<Entry> m_entries;
    std::vector<std::pair<std::uint32_t, int>> m_log;
    int m_logging = 0;
};

// A pattern being built by the search, with the place in the job's list of
// each of its pieces' kinds: giving its pieces back or taking them needs no
// look-up of their kinds.
struct PlacedPattern {
    CVes_OptimizeCombine pattern;
    std::vector<std::size_t> places;
};

// The search for the best pattern on a stock length, run once for each
// pattern of a job. A search ends early when a pattern cuts the whole
// length, since no later pattern can replace it, or when the caller cancels.
class PatternSearch {
public:
    explicit PatternSearch(const std::atomic<bool>* cancel) : m_cancel(cancel) {}

    bool cancelled() const { return m_cancelled; }
    bool ranOutOfMemory() const { return m_outOfMemory; }
    // The steps given were all taken before the search had looked at every
    // pattern: the best is the best of those it saw.
    bool ranOutOfSteps() const { return m_outOfSteps; }
    long long stepsTaken() const { return m_stepsTaken; }
    // The best pattern of the last run, with its pieces' places; empty when
    // nothing fits.
    const PlacedPattern& best() const { return m_best; }

    // Depth-first over the pieces of `list`, from an empty pattern on
    // `stock`, one piece at a time, taking at most `steps`; the best is the
    // first pattern met with the greatest cut. Counts taken from `list` on
    // the way are not given back: later pieces of the loop and the callers
    // see the reduced counts. Only the entries still available that fit the
    // remainder of the pattern are visited, in list order.
    void run(SearchList& list, const CVes_SteelYuanCai& stock, long long steps)
    {
        m_length = stock.length;
        m_stepsLeft = steps;
        m_stepsTaken = 0;
        m_bestCut = 0;
        m_full = m_cancelled = m_outOfMemory = m_outOfSteps = false;
        PlacedPattern& empty = patternAt(0);
        empty.pattern = CVes_OptimizeCombine();
        empty.pattern.stock = stock;
        empty.places.clear();
        m_best = empty;
        search(list, empty, 0, 1);
    }

private:
    // `cut` is the length `cur` cuts; `depth` the level of the patterns
    // made from it.
    void search(SearchList& list, const PlacedPattern& cur, int cut, std::size_t depth)
    {
        try {
            PlacedPattern& c = patternAt(depth);
            FitIndex::Scan scan(list.fits(), m_length - cut);
            while (scan.at() != FitIndex::npos) {
                const std::size_t i = scan.at();
                list.prefetch(scan.next());
                if (shouldStop() || !takeStep())
                    return;
                const int cCut = cut + list.length(i);
                if (cCut <= m_bestCut) {
                    // Most steps of a long job end here: the piece cuts no
                    // more than the best, and once it is taken nothing left
                    // fits beside it, so the search below it would try
                    // nothing. Only its count goes down, and the next entry
                    // that fits is found from what was seen of it.
                    list.addToCount(i, -1);
                    if (!list.fits().anyFits(m_length - cCut)) {
                        scan.advance();
                        continue;
                    }
                    extend(c, cur, list, i);
                } else {
                    extend(c, cur, list, i);
                    improve(list, c, cCut, depth);
                    if (shouldStop())
                        return;
                    list.addToCount(i, -1);
                }
                search(list, c, cCut, depth + 1);
                scan.resume();
            }
        } catch (const std::bad_alloc&) {
            // The search is exhaustive and may grow beyond the memory there
            // is. A branch given up leaves the best pattern found so far,
            // which is a valid one that may cut less: this level ends, the
            // one above goes on, and the run reports that it was cut short.
            m_outOfMemory = true;
        }
    }

    // `c` becomes `cur` with one more of entry `i` of the list.
    static void extend(PlacedPattern& c, const PlacedPattern& cur, const SearchList& list,
                       std::size_t i)
    {
        c.pattern = cur.pattern;
        c.places = cur.places;
        // The list holds each kind once: a kind's pieces are at its place.
        const auto same = std::find(c.places.begin(), c.places.end(), i);
        if (same != c.places.end()) {
            c.pattern.pieces[std::size_t(same - c.places.begin())].AddOne();
        } else {
            const CVes_OptimizeUnit& x = list.kind(i);
            c.pattern.pieces.emplace_back(x.length, 1, x.flag, x.id);
            c.places.push_back(i);
        }
    }

    // `c` cuts more than the best so far and becomes the best; the search
    // goes on from it on the list with the old best's pieces given back and
    // the new best's taken, then the list is as it was.
    void improve(SearchList& list, const PlacedPattern& c, int cut, std::size_t depth)
    {
        const std::size_t mark = list.startTrial();
        struct RollBack {
            SearchList& list;
            std::size_t mark;
            ~RollBack() { list.rollBack(mark); }
        } rollBack{list, mark};
        move(m_best, list, 1);
        m_best.pattern = c.pattern;
        m_best.places = c.places;
        m_bestCut = cut;
        move(m_best, list, -1);
        if (m_bestCut >= m_length) {
            m_full = true;
            return;
        }
        search(list, c, cut, depth + 1);
    }

    // Adds `sign` × the pattern's pieces, `useCount` times, to the entries
    // of their kinds: releaseNum with 1, collectNum with -1.
    static void move(const PlacedPattern& placed, SearchList& list, int sign)
    {
        const std::vector<CVes_OptimizeUnit>& pieces = placed.pattern.pieces;
        for (std::size_t k = 0; k < pieces.size(); ++k)
            list.addToCount(placed.places[k], sign * pieces[k].count * placed.pattern.useCount);
    }

    // The pattern a level of the search extends, kept from one search step
    // and one run to the next so that its pieces need no new memory each
    // time.
    PlacedPattern& patternAt(std::size_t depth)
    {
        while (m_patterns.size() <= depth)
            m_patterns.push_back(std::make_unique<PlacedPattern>());
        return *m_patterns[depth];
    }

    // One more piece tried; false when the steps given are spent.
    bool takeStep()
    {
        if (m_stepsLeft <= 0) {
            m_outOfSteps = true;
            return false;
        }
        --m_stepsLeft;
        ++m_stepsTaken;
        return true;
    }

    bool shouldStop()
    {
        if (!m_cancelled && m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_cancelled = true;
        return m_full || m_cancelled || m_outOfSteps;
    }

    const std::atomic<bool>* const m_cancel;
    std::vector<std::unique_ptr<PlacedPattern>> m_patterns;
    PlacedPattern m_best;
    int m_length = 0;
    long long m_stepsLeft = 0;
    long long m_stepsTaken = 0;
    int m_bestCut = 0;
    bool m_full = false;
    bool m_cancelled = false;
    bool m_outOfMemory = false;
    bool m_outOfSteps = false;
};

void dropInvalidInput(Pieces& pieces, std::vector<CVes_SteelYuanCai>& stock,
                      OptimizeReport& report)
{
    std::erase_if(pieces, [&](const CVes_OptimizeUnit& piece) {
        if (piece.length > 0 && piece.count >= 0)
            return false;
        report.droppedPieces.push_back(piece);
        report.messages << (piece.length <= 0
                                ? QString::asprintf("钢筋(%d)长度%d无效，未参加优化", piece.id,
                                                    piece.length)
                                : QString::asprintf("钢筋(%d)根数%d无效，未参加优化", piece.id,
                                                    piece.count));
        return true;
    });
    std::erase_if(stock, [&](const CVes_SteelYuanCai& bar) {
        if (bar.length > 0)
            return false;
        report.droppedStock.push_back(bar);
        report.messages << QString::asprintf("原材长度%d无效，未参加优化", bar.length);
        return true;
    });
}

// Entries of the same id and length become one, at the place of the first:
// the search draws on every entry but a pattern is taken from the first only.
void mergeEqualPieces(Pieces& pieces)
{
    Pieces merged;
    merged.reserve(pieces.size());
    std::unordered_map<std::uint64_t, std::size_t> places;
    places.reserve(pieces.size());
    for (const CVes_OptimizeUnit& piece : pieces) {
        const auto [at, isNew] = places.try_emplace(kindOf(piece), merged.size());
        if (isNew) {
            merged.push_back(piece);
        } else {
            int& count = merged[at->second].count;
            count = int(std::min<long long>(INT_MAX, 0LL + count + piece.count));
        }
    }
    pieces = std::move(merged);
}

// How many times `placed` can be cut from what is left of the job, capped
// by its stock count when that is limited; 0 when it has no pieces.
int timesAvailable(const PlacedPattern& placed, const SearchList& job)
{
    const std::vector<CVes_OptimizeUnit>& pieces = placed.pattern.pieces;
    int most = INT_MAX;
    bool matched = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].count <= 0)
            continue;
        matched = true;
        most = std::min(most, job.count(placed.places[k]) / pieces[k].count);
    }
    if (!matched)
        return 0;
    const CVes_SteelYuanCai& stock = placed.pattern.stock;
    if (stock.count >= 0 && stock.count < most)
        most = stock.count;
    return most;
}

// Takes the pattern's pieces, `uses` times, out of the job.
void takeFromJob(const PlacedPattern& placed, int uses, SearchList& job)
{
    const std::vector<CVes_OptimizeUnit>& pieces = placed.pattern.pieces;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        job.addToCount(placed.places[k], -pieces[k].count * uses);
}

int longestAvailable(const std::vector<CVes_SteelYuanCai>& stock)
{
    int longest = 0;
    for (const CVes_SteelYuanCai& bar : stock) {
        if (bar.count != 0)
            longest = std::max(longest, bar.length);
    }
    return longest;
}

void reportLeftovers(const Pieces& pieces, int longestStock, OptimizeReport& report)
{
    if (report.outcome == OptimizeReport::Outcome::Cancelled)
        report.messages << QStringLiteral("优化已取消");
    else if (report.outcome == OptimizeReport::Outcome::Stalled)
        report.messages << QStringLiteral("优化中断：有组合无法使用");
    for (const CVes_OptimizeUnit& piece : pieces) {
        if (piece.count <= 0)
            continue;
        report.unplaced.push_back(piece);
        if (longestStock > 0 && piece.length > longestStock) {
            report.tooLong.push_back(piece);
            report.messages << QString::asprintf("钢筋(%d)长度%d超过所有原材长度，%d根未能下料",
                                                 piece.id, piece.length, piece.count);
        } else {
            report.messages << QString::asprintf("钢筋(%d)长度%d有%d根未能下料", piece.id,
                                                 piece.length, piece.count);
        }
    }
}

} // namespace

OptimizeReport OptimizeSteel(std::vector<CVes_OptimizeUnit>& pieces,
                             std::vector<CVes_SteelYuanCai>& stock,
                             std::vector<CVes_OptimizeCombine>& result,
                             const std::atomic<bool>* cancel, const OptimizeBudget& budget)
{
    OptimizeReport report;
    bool outOfMemory = false;
    dropInvalidInput(pieces, stock, report);
    mergeEqualPieces(pieces);
    const int longestStock = longestAvailable(stock);
    if (stock.size() > 1)
        std::stable_sort(stock.begin(), stock.end());

    // The job's counts as the patterns take them; each search tries its
    // branches on it and gives back what it took before the pattern found
    // is cut. Entries at the front that are used up leave the job.
    SearchList job(pieces);
    std::size_t first = 0;
    PatternSearch search(cancel);
    long long stepsLeft = budget.stepsPerRun;
    while (first < job.size() && !stock.empty()) {
        if (cancel && cancel->load()) {
            report.outcome = OptimizeReport::Outcome::Cancelled;
            break;
        }
        if (job.count(first) <= 0) {
            ++first;
            continue;
        }
        CVes_SteelYuanCai& s = stock.front();
        if (s.count == 0) {
            stock.erase(stock.begin());
            continue;
        }
        const long long steps = stepsLeft > budget.stepsOnceSpent
            ? std::min(stepsLeft, budget.stepsPerPattern)
            : budget.stepsOnceSpent;
        const std::size_t mark = job.startTrial();
        search.run(job, s, std::max(1LL, steps));
        job.rollBack(mark);
        stepsLeft -= search.stepsTaken();
        outOfMemory |= search.ranOutOfMemory();
        report.searchBounded |= search.ranOutOfSteps();
        if (search.cancelled()) {
            report.outcome = OptimizeReport::Outcome::Cancelled;
            break;
        }
        const PlacedPattern& best = search.best();
        if (best.pattern.pieces.empty()) {
            stock.erase(stock.begin());
            continue;
        }
        const int n = timesAvailable(best, job);
        if (n <= 0) {
            // Cutting it would take nothing out of the job: repeating the
            // search would find the same pattern for ever.
            report.outcome = OptimizeReport::Outcome::Stalled;
            break;
        }
        takeFromJob(best, n, job);
        if (s.length > 0 && s.count >= 0)
            s.count -= n;
        result.push_back(best.pattern);
        result.back().useCount = n;
    }
    pieces = job.entriesFrom(first);
    if (outOfMemory) {
        report.searchCutShort = true;
        report.messages << QStringLiteral("内存不足，部分下料组合未能搜索完全，结果可能不是最省料的");
    }
    if (report.searchBounded) {
        report.messages
            << QStringLiteral("下料组合过多，部分组合只搜索了一部分，结果可能不是最省料的");
    }
    reportLeftovers(pieces, longestStock, report);
    return report;
}

QString testCombine()
{
    std::vector<CVes_OptimizeUnit> pieces{
        {7200, 4}, {6000, 3}, {6600, 3},  {5400, 12}, {5000, 7}, {4200, 6},
        {3600, 3}, {3300, 3}, {3000, 6},  {2560, 8},  {1000, 8}};
    std::vector<CVes_SteelYuanCai> stock{{2300, 8}, {9000, 6}, {12000, 60}};
    double before = 0;
    for (const CVes_OptimizeUnit& piece : pieces)
        before += piece.getTotalLen();

    std::vector<CVes_OptimizeCombine> patterns;
    OptimizeSteel(pieces, stock, patterns);

    QString text;
    double after = 0;
    for (const CVes_OptimizeCombine& pattern : patterns) {
        for (const CVes_OptimizeUnit& piece : pattern.pieces)
            text += QString::asprintf("+%d×%d", piece.length, piece.count);
        text += QString::asprintf("==%d×%d:原材%d\n", pattern.getlistXLlen(), pattern.useCount,
                                  pattern.stock.length);
        after += double(pattern.getlistXLlen()) * pattern.useCount;
    }
    text += QString::asprintf("初始长度=%d 。优化后长度=%d", int(before), int(after));
    platform::showMessage(text);
    return text;
}
