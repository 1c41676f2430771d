#include "platform/disposal.h"

#include "tests/support/freedblocks.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Notes, when freed, its name and whether that happened on another thread.
struct Noted {
    static std::mutex mutex;
    static std::vector<int> freed;
    static bool onOtherThread;
    static std::thread::id caller;
    int name;
    explicit Noted(int n) : name(n) {}
    ~Noted()
    {
        std::lock_guard lock(mutex);
        freed.push_back(name);
        onOtherThread = onOtherThread && std::this_thread::get_id() != caller;
    }
};
std::mutex Noted::mutex;
std::vector<int> Noted::freed;
bool Noted::onOtherThread = true;
std::thread::id Noted::caller;

TEST(Disposal, FreesOnAnotherThreadInTheOrderGiven)
{
    Noted::freed.clear();
    Noted::onOtherThread = true;
    Noted::caller = std::this_thread::get_id();
    auto a = std::make_unique<Noted>(1);
    auto b = std::make_unique<Noted>(2);
    auto c = std::make_unique<Noted>(3);
    platform::disposeInBackground(c, a);
    platform::disposeInBackground(b);
    EXPECT_FALSE(a || c || b);
    platform::waitForDisposals();
    std::lock_guard lock(Noted::mutex);
    EXPECT_EQ(Noted::freed, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(Noted::onOtherThread);
}

// The window, beginning work the user waits for, waits for the slice a
// worker is freeing to end, and no next slice begins while it works: what
// the slice frees is sorted by the worker, not by the window's requests.
TEST(Disposal, TheWindowAtWorkWaitsForTheSliceUnderWayAndNoNextBegins)
{
    constexpr int kSlice = 10;
    std::vector<int> elements(20 * kSlice);
    std::atomic<int> freed{0};
    std::thread worker([&] {
        platform::freeInSlices(elements, kSlice, [&](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++freed;
        });
    });
    // Within the third slice.
    while (freed < 2 * kSlice + 3)
        std::this_thread::yield();
    int atStart = -1;
    int atEnd = -1;
    {
        const platform::WindowAtWork atWork;
        atStart = freed;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        atEnd = freed;
    }
    worker.join();
    EXPECT_EQ(atStart % kSlice, 0) << atStart << " freed: the window began within a slice";
    EXPECT_EQ(atEnd, atStart) << "a slice was freed while the window worked";
    EXPECT_EQ(freed, 20 * kSlice);
}

// Blocks freed between blocks still held cannot merge with their
// neighbours: they wait in the pool unsorted, and the next thread to ask for
// a block of a size the pool has no free block of would sort them all
// first. The thread that freed them sorts them instead.
TEST(Disposal, FreedBlocksAreSortedByTheThreadThatFreedThem)
{
#if !defined(RODO_TEST_LIBC_POOL)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (test::sanitizedAllocator())
        GTEST_SKIP() << "the C library's pool only, not a sanitizer's";
    constexpr int kBlocks = 200000;
    test::UnsortedBlocks unsorted;
    std::vector<void*> blocks(kBlocks);
    for (int i = 0; i < kBlocks; ++i)
        blocks[std::size_t(i)] = std::malloc(std::size_t(200 + (i % 13) * 24));
    for (int i = 0; i < kBlocks; i += 2)
        std::free(std::exchange(blocks[std::size_t(i)], nullptr));
    const long long before = unsorted.count();
    EXPECT_GT(before, kBlocks / 4) << "the freed blocks did not wait unsorted";
    platform::sortFreedMemory();
    // Fewer than one request of another thread would sort.
    EXPECT_LT(unsorted.count(), 10000) << "of " << before;
    for (void* block : blocks)
        std::free(block);
#endif
}

// A thread frees blocks between blocks it keeps, as a worker behind a
// progress window does, while a sorting lives: they are sorted without a
// request of this thread's (the window's), as every thread shares one pool
// in the program.
TEST(Disposal, AnotherThreadsFreedBlocksAreSortedWhileASortingLives)
{
    test::runInAChildWithTheProgramsAllocator(
        "DisposalInChild.AnotherThreadsFreedBlocksAreSortedWhileASortingLives");
}

TEST(DisposalInChild, AnotherThreadsFreedBlocksAreSortedWhileASortingLives)
{
#if !defined(RODO_TEST_LIBC_POOL)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by Disposal.AnotherThreadsFreedBlocksAreSortedWhileASortingLives";
    test::UnsortedBlocks unsorted;
    std::unique_ptr<test::Scattered> scattered;
    long long left = -1;
    {
        const platform::FreedMemorySorting sorting;
        std::thread worker([&] { scattered = std::make_unique<test::Scattered>(); });
        worker.join();
        left = test::unsortedAfterAWhile(unsorted);
    }
    // Without a sorting they stay unsorted until some request sorts them.
    std::thread worker([&] { scattered = std::make_unique<test::Scattered>(); });
    worker.join();
    const long long unsortedWithout = unsorted.count();
    scattered.reset();
    EXPECT_LT(left, test::kOneRequestSorts);
    EXPECT_GT(unsortedWithout, test::Scattered::kBlocks / 4) << "the freed blocks did not wait unsorted";
#endif
}

// A thread that sorts what another freed asks the pool for one request
// after another. A thread that asks for the pool meanwhile (the window's,
// for a block of its own) gets it between two of them, not once all are
// done: read from that thread, the blocks sorted between two of its
// readings are those of a request or two, never those of all the requests.
TEST(Disposal, AThreadWaitingForThePoolGetsItBetweenTheSortingsRequests)
{
    test::runInAChildWithTheProgramsAllocator(
        "DisposalInChild.AThreadWaitingForThePoolGetsItBetweenTheSortingsRequests");
}

TEST(DisposalInChild, AThreadWaitingForThePoolGetsItBetweenTheSortingsRequests)
{
#if !defined(RODO_TEST_LIBC_POOL)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by Disposal.AThreadWaitingForThePoolGetsItBetweenTheSortingsRequests";
    // Every other one freed: 200,000 blocks unsorted, twenty requests' worth.
    constexpr int kBlocks = 400000;
    std::vector<void*> blocks(kBlocks);
    for (int i = 0; i < kBlocks; ++i)
        blocks[std::size_t(i)] = std::malloc(std::size_t(200 + (i % 13) * 24));
    for (int i = 0; i < kBlocks; i += 2)
        std::free(std::exchange(blocks[std::size_t(i)], nullptr));
    test::UnsortedBlocks unsorted;
    // How long this thread has waited for a processor, from the kernel's
    // count, read without a request of the pool. A reading that waited for
    // a processor was not waiting for the pool: the sorting may go on
    // meanwhile, more so on a busy machine.
    const int sched = ::open("/proc/thread-self/schedstat", O_RDONLY);
    if (sched < 0)
        GTEST_SKIP() << "the kernel does not tell a thread's wait for a processor";
    const auto waitedForAProcessor = [sched] {
        char text[96] = {};
        if (::pread(sched, text, sizeof text - 1, 0) <= 0)
            return 0LL;
        char* rest = nullptr;
        std::strtoll(text, &rest, 10);
        return std::strtoll(rest, nullptr, 10);
    };
    struct Reading {
        long long unsorted;
        long long waited; // ns
    };
    // Reserved: a request of this thread's would sort blocks itself.
    std::vector<Reading> readings;
    readings.reserve(1000000);
    const auto read = [&] { readings.push_back({unsorted.count(), waitedForAProcessor()}); };
    read();
    ASSERT_GT(readings.back().unsorted, 10 * test::kOneRequestSorts)
        << "the freed blocks did not wait unsorted";
    std::atomic<bool> sorted{false};
    std::thread sorting([&] {
        platform::sortFreedMemory();
        sorted = true;
    });
    while (!sorted && readings.size() < readings.capacity())
        read();
    sorting.join();
    read();
    ::close(sched);
    // Between two readings that waited for the pool only, the sorting let
    // it go within a few of its requests. A reading that waited, woken, for
    // a processor longer than the sorting's pause between two requests may
    // miss the pool in that pause; a few such waits are left out with it
    // (on the old code the one reading that waited through every request
    // had waited 0-15 us for a processor in all).
    constexpr long long kPreempted = 100000; // ns
    long long most = 0;
    std::size_t told = 0;
    for (std::size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].waited - readings[i - 1].waited >= kPreempted)
            continue;
        ++told;
        most = std::max(most, readings[i - 1].unsorted - readings[i].unsorted);
    }
    EXPECT_LT(readings.back().unsorted, test::kOneRequestSorts);
    if (told == 0)
        GTEST_SKIP() << "every reading waited for a processor: the machine too busy to tell";
    EXPECT_LE(most, 3 * test::kOneRequestSorts)
        << "of " << readings.front().unsorted << " blocks, sorted between " << readings.size()
        << " readings (" << told << " that waited for the pool only)";
    for (void* block : blocks)
        std::free(block);
#endif
}

// The program's one pool: the blocks a worker frees (a sheet built from the
// window's copy of the list, a closed document on the disposal thread) serve
// the next thread that asks, not only the thread that took them, or every
// sheet's build adds its own memory to what the program holds.
TEST(ProgramAllocator, BlocksOneThreadFreedServeAnother)
{
    test::runInAChildWithTheProgramsAllocator("ProgramAllocatorInChild.BlocksOneThreadFreedServeAnother");
}

TEST(ProgramAllocatorInChild, BlocksOneThreadFreedServeAnother)
{
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by ProgramAllocator.BlocksOneThreadFreedServeAnother";
    constexpr int kBlocks = 20000;
    constexpr std::size_t kSize = 1000;
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
    std::thread worker([&] {
        std::vector<void*> blocks(kBlocks);
        for (void*& block : blocks) {
            block = std::malloc(kSize);
            lowest = std::min(lowest, reinterpret_cast<std::uintptr_t>(block));
            highest = std::max(highest, reinterpret_cast<std::uintptr_t>(block) + kSize);
        }
        for (void* block : blocks)
            std::free(block);
    });
    worker.join();
    std::vector<void*> blocks(kBlocks);
    int within = 0;
    for (void*& block : blocks) {
        block = std::malloc(kSize);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        within += at >= lowest && at < highest;
    }
    for (void* block : blocks)
        std::free(block);
    EXPECT_GT(within, kBlocks / 2) << "of " << kBlocks << " blocks in the worker's memory";
}

} // namespace
