// Undo states let go of in bulk (a redo step dropped by a new edit, the list
// as it was before a replace all) are freed on the disposal thread, and what
// their rows free is sorted into the pool as it goes: a window's request
// meanwhile finds next to nothing left for it to sort.

#include "tables/framework/sharedrows.h"

#include "platform/disposal.h"
#include "tables/framework/tablebaseline.h"
#include "tests/support/freedblocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

#if defined(RODO_TEST_LIBC_POOL)
// A row whose copy holds blocks between blocks the test keeps until it ends,
// so that those it frees cannot merge with their neighbours; as the rows
// go, every `kEvery`th reads how many freed blocks wait unsorted.
class ScatteredRow : public CVes_TableBaseLine {
public:
    static constexpr int kBlocks = 8;
    static constexpr int kEvery = 1000;

    static inline test::UnsortedBlocks* unsorted = nullptr;
    static inline std::vector<void*>* kept = nullptr;
    static inline std::atomic<int> freed{0};
    static inline std::atomic<long long> mostUnsorted{0};

    ScatteredRow() = default;
    ScatteredRow(const ScatteredRow& other) : CVes_TableBaseLine(other)
    {
        for (int i = 0; i < kBlocks; ++i) {
            m_blocks[i] = std::malloc(std::size_t(200 + i * 24));
            kept->push_back(std::malloc(std::size_t(200 + i * 24)));
        }
    }
    ~ScatteredRow() override
    {
        for (void* block : m_blocks)
            std::free(block);
        if (++freed % kEvery == 0 && unsorted)
            mostUnsorted = std::max(mostUnsorted.load(), unsorted->count());
    }

    static std::unique_ptr<CVes_TableBaseLine> copier(const CVes_TableBaseLine& row)
    {
        return std::make_unique<ScatteredRow>(static_cast<const ScatteredRow&>(row));
    }

private:
    void* m_blocks[kBlocks] = {};
};
#endif

TEST(SharedRowLetGo, RowsFreedInBulkLeaveFewBlocksUnsorted)
{
    test::runInAChildWithTheProgramsAllocator("SharedRowLetGoInChild.RowsFreedInBulkLeaveFewBlocksUnsorted");
}

TEST(SharedRowLetGoInChild, RowsFreedInBulkLeaveFewBlocksUnsorted)
{
#if !defined(RODO_TEST_LIBC_POOL)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by SharedRowLetGo.RowsFreedInBulkLeaveFewBlocksUnsorted";
    constexpr int kRows = 20000;
    test::UnsortedBlocks unsorted;
    std::vector<void*> kept;
    kept.reserve(std::size_t(kRows) * ScatteredRow::kBlocks);
    ScatteredRow::kept = &kept;
    std::vector<std::shared_ptr<const SharedRow>> states;
    states.reserve(kRows);
    {
        const ScatteredRow row;
        for (int i = 0; i < kRows; ++i)
            states.push_back(SharedRow::copyOf(row, &ScatteredRow::copier));
    }
    ScatteredRow::freed = 0;
    ScatteredRow::mostUnsorted = 0;
    ScatteredRow::unsorted = &unsorted;
    SharedRow::letGo(std::move(states));
    platform::waitForDisposals();
    ScatteredRow::unsorted = nullptr;
    for (void* block : kept)
        std::free(block);
    EXPECT_EQ(ScatteredRow::freed, kRows);
    RecordProperty("mostUnsorted", std::to_string(ScatteredRow::mostUnsorted.load()));
    // A few rows' blocks at most; all the rows freed since the last sorting
    // when nobody sorts as they go.
    EXPECT_LT(ScatteredRow::mostUnsorted, 2000);
#endif
}

// A row whose copies count their deletions; the first of them, when asked,
// waits in its deletion until it is let go on.
class TallyRow : public CVes_TableBaseLine {
public:
    static inline std::atomic<int> freed{0};
    static inline std::atomic<bool> holdFirst{false};
    static inline std::atomic<bool> goOn{false};

    TallyRow() = default;
    TallyRow(const TallyRow& other) = default;
    ~TallyRow() override
    {
        using namespace std::chrono_literals;
        if (freed++ > 0 || !holdFirst)
            return;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!goOn && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
    }

    static std::unique_ptr<CVes_TableBaseLine> copier(const CVes_TableBaseLine& row)
    {
        return std::make_unique<TallyRow>(static_cast<const TallyRow&>(row));
    }
};

class SharedRowLetGoBesideTheWindow : public ::testing::Test {
protected:
    static constexpr int kRows = 64 * 10;

    void SetUp() override
    {
        platform::waitForDisposals();
        TallyRow::holdFirst = false;
        TallyRow::goOn = false;
        {
            const TallyRow row;
            for (int i = 0; i < kRows; ++i)
                states.push_back(SharedRow::copyOf(row, &TallyRow::copier));
        }
        TallyRow::freed = 0;
    }

    std::vector<std::shared_ptr<const SharedRow>> states;
};

TEST_F(SharedRowLetGoBesideTheWindow, NoRowGoesWhileTheWindowIsAtWork)
{
    using namespace std::chrono_literals;
    const auto began = std::chrono::steady_clock::now();
    {
        const platform::WindowAtWork atWork;
        SharedRow::letGo(std::move(states));
        std::this_thread::sleep_for(20ms);
        const int freed = TallyRow::freed;
        // Read within the longest the window's work holds the freeing up.
        if (std::chrono::steady_clock::now() - began < 150ms) {
            EXPECT_EQ(freed, 0);
        }
    }
    platform::waitForDisposals();
    EXPECT_EQ(TallyRow::freed, kRows);
}

TEST_F(SharedRowLetGoBesideTheWindow, NoNextSliceGoesOnceTheWindowIsAtWork)
{
    using namespace std::chrono_literals;
    TallyRow::holdFirst = true;
    SharedRow::letGo(std::move(states));
    // The freeing has begun: its first row waits in its deletion.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (TallyRow::freed == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(TallyRow::freed, 0);
    {
        const auto began = std::chrono::steady_clock::now();
        const platform::WindowAtWork atWork;
        TallyRow::goOn = true;
        std::this_thread::sleep_for(20ms);
        const int freed = TallyRow::freed;
        // The slice under way ends, and no next one starts, within the
        // longest the window's work holds the freeing up.
        if (std::chrono::steady_clock::now() - began < 150ms) {
            EXPECT_LE(freed, 64);
        }
    }
    platform::waitForDisposals();
    EXPECT_EQ(TallyRow::freed, kRows);
}

TEST_F(SharedRowLetGoBesideTheWindow, TheRowsGoWhenTheWindowWorksLong)
{
    using namespace std::chrono_literals;
    const platform::WindowAtWork atWork;
    SharedRow::letGo(std::move(states));
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (TallyRow::freed < kRows && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(TallyRow::freed, kRows);
}

} // namespace
