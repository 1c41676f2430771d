#include "platform/disposal.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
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

#if defined(__GLIBC__)
bool sanitized()
{
    return __asan_init != nullptr || __tsan_init != nullptr;
}

// Runs a case of this program in a child process whose allocator is set up
// as the program's; the child's output when it did not pass.
QString failureWithTheProgramsAllocator(const QString& name)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RODO_TEST_PROGRAM_ALLOCATOR"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    if (!child.waitForFinished(300000))
        return QStringLiteral("the child did not end");
    const QString output = QString::fromLocal8Bit(child.readAll());
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return passed ? QString() : output;
}

// Every other one of many blocks freed by the thread that makes it, the
// rest held until it goes: the freed ones cannot merge with their neighbours.
struct Scattered {
    static constexpr int kBlocks = 200000;
    std::vector<void*> blocks = std::vector<void*>(kBlocks);
    Scattered()
    {
        for (int i = 0; i < kBlocks; ++i)
            blocks[std::size_t(i)] = std::malloc(std::size_t(200 + (i % 13) * 24));
        for (int i = 0; i < kBlocks; i += 2)
            std::free(std::exchange(blocks[std::size_t(i)], nullptr));
    }
    ~Scattered()
    {
        for (void* block : blocks)
            std::free(block);
    }
};

// The blocks left unsorted once they fall below what one request would
// sort, or after a long while; asks for no memory meanwhile.
long long unsortedAfterAWhile(UnsortedBlocks& unsorted)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long long left = unsorted.count();
    while (left >= 10000 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = unsorted.count();
    }
    return left;
}
#endif

bool inChild()
{
    return qEnvironmentVariableIsSet("RODO_TEST_PROGRAM_ALLOCATOR");
}

// A thread frees blocks between blocks it keeps, as a worker behind a
// progress window does, while a sorting lives: they are sorted without a
// request of this thread's (the window's), as every thread shares one pool
// in the program.
TEST(Disposal, AnotherThreadsFreedBlocksAreSortedWhileASortingLives)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (sanitized())
        GTEST_SKIP() << "the C library's pool only, not a sanitizer's";
    const QString failure = failureWithTheProgramsAllocator(
        QStringLiteral("DisposalInChild.AnotherThreadsFreedBlocksAreSortedWhileASortingLives"));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
#endif
}

TEST(DisposalInChild, AnotherThreadsFreedBlocksAreSortedWhileASortingLives)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (!inChild() || sanitized())
        GTEST_SKIP() << "run by Disposal.AnotherThreadsFreedBlocksAreSortedWhileASortingLives";
    UnsortedBlocks unsorted;
    std::unique_ptr<Scattered> scattered;
    long long left = -1;
    {
        const platform::FreedMemorySorting sorting;
        std::thread worker([&] { scattered = std::make_unique<Scattered>(); });
        worker.join();
        left = unsortedAfterAWhile(unsorted);
    }
    // Without a sorting they stay unsorted until some request sorts them.
    std::thread worker([&] { scattered = std::make_unique<Scattered>(); });
    worker.join();
    const long long unsortedWithout = unsorted.count();
    scattered.reset();
    EXPECT_LT(left, 10000);
    EXPECT_GT(unsortedWithout, Scattered::kBlocks / 4) << "the freed blocks did not wait unsorted";
#endif
}

} // namespace
