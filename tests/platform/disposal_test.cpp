#include "platform/disposal.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A sanitizer build compiles the test programs plainly and links them with
// the sanitizer, whose allocator then takes the C library's place.
extern "C" void __asan_init() __attribute__((weak));
extern "C" void __tsan_init() __attribute__((weak));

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

#if defined(__GLIBC__)
// How many freed blocks the pool of this thread (the program's first) holds
// unsorted, as the C library reports it. Reading the report asks for no
// memory: any request could sort the blocks it counts.
class UnsortedBlocks {
public:
    UnsortedBlocks() : m_report(fmemopen(m_text.data(), m_text.size(), "w"))
    {
        setvbuf(m_report, nullptr, _IONBF, 0);
    }
    ~UnsortedBlocks() { std::fclose(m_report); }
    long long count()
    {
        std::fill(m_text.begin(), m_text.end(), '\0');
        std::rewind(m_report);
        malloc_info(0, m_report);
        const char* end = std::strstr(m_text.data(), "</heap>");
        const char* unsorted = std::strstr(m_text.data(), "<unsorted ");
        if (!end || !unsorted || unsorted > end)
            return 0;
        const char* count = std::strstr(unsorted, "count=\"");
        return count ? std::strtoll(count + 7, nullptr, 10) : -1;
    }

private:
    std::vector<char> m_text = std::vector<char>(std::size_t(1) << 20);
    FILE* m_report;
};
#endif

// Blocks freed between blocks still held cannot merge with their
// neighbours: they wait in the pool unsorted, and the next thread to ask for
// a block of a size the pool has no free block of would sort them all
// first. The thread that freed them sorts them instead.
TEST(Disposal, FreedBlocksAreSortedByTheThreadThatFreedThem)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (__asan_init != nullptr || __tsan_init != nullptr)
        GTEST_SKIP() << "the C library's pool only, not a sanitizer's";
    constexpr int kBlocks = 200000;
    UnsortedBlocks unsorted;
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

} // namespace
