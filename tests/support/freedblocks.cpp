/*
 * Test helpers that read the allocator and run single gtest cases in a child process. bytesInUse
 * reads jemalloc's per-thread counters or glibc's mallinfo2. sanitizedAllocator tells whether a
 * sanitizer runtime is linked. A parent case calls runInAChildWithTheProgramsAllocator, which
 * restarts this same program filtered to one case with RODO_TEST_PROGRAM_ALLOCATOR set; there the
 * case checks inAChildWithTheProgramsAllocator. With the C library's pool, UnsortedBlocks parses
 * malloc_info's XML written into a fixed buffer, Scattered leaves freed blocks between held ones,
 * and unsortedAfterAWhile polls the count until it falls low enough.
 */
#include "tests/support/freedblocks.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#if defined(RODO_JEMALLOC)
#include <jemalloc/jemalloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

// A sanitizer build compiles the test programs plainly and links them with
// the sanitizer, whose allocator then takes the C library's place.
extern "C" void __asan_init() __attribute__((weak));
extern "C" void __tsan_init() __attribute__((weak));

namespace test {

bool sanitizedAllocator()
{
    // A weak declaration resolves to a null address when no sanitizer runtime is linked, so a
    // non-null address means the asan or tsan runtime is present.
    return __asan_init != nullptr || __tsan_init != nullptr;
}

std::size_t bytesInUse()
{
#if defined(RODO_JEMALLOC)
    // What this thread was given and gave back, counted as it goes.
    std::uint64_t allocated = 0;
    std::uint64_t deallocated = 0;
    std::size_t size = sizeof(std::uint64_t);
    // Both counters are cumulative since the thread started, so only the difference between two
    // calls around a step is meaningful.
    mallctl("thread.allocated", &allocated, &size, nullptr, 0);
    mallctl("thread.deallocated", &deallocated, &size, nullptr, 0);
    return std::size_t(allocated - deallocated);
#elif defined(__GLIBC__)
    // Every thread's: the tests read it while no other thread asks.
    return mallinfo2().uordblks;
#else
    // Without a counter the result is always 0, so any before-and-after difference reads as no
    // change.
    return 0;
#endif
}

bool withTheProgramsAllocator()
{
    return qEnvironmentVariableIsSet("RODO_TEST_PROGRAM_ALLOCATOR");
}

QString failureWithTheProgramsAllocator(const QString& name)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RODO_TEST_PROGRAM_ALLOCATOR"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable, restricted by the filter to the one named case.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    // 300000 ms is five minutes; a child still running after that counts as a failure.
    if (!child.waitForFinished(300000))
        return QStringLiteral("the child did not end");
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A filter that matches nothing still exits with 0 but prints "0 tests", so the summary line
    // is what proves the named case ran and passed.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return passed ? QString() : output;
}

void runInAChildWithTheProgramsAllocator(const char* name)
{
#if !defined(__GLIBC__)
    // GTEST_SKIP returns from this function and marks the calling case skipped.
    GTEST_SKIP() << "the C library's pool only";
#else
    if (sanitizedAllocator())
        GTEST_SKIP() << "the C library's pool only, not a sanitizer's";
    const QString failure = failureWithTheProgramsAllocator(QLatin1String(name));
    // A child that could not tell says why, and so does its parent.
    if (failure.contains(QLatin1String("[  SKIPPED ] 1 test"))
        && !failure.contains(QLatin1String("[  FAILED  ]")))
        GTEST_SKIP() << name << " in its child:\n" << failure.toStdString();
    EXPECT_TRUE(failure.isEmpty()) << name << " in its child:\n" << failure.toStdString();
#endif
}

bool inAChildWithTheProgramsAllocator()
{
#if !defined(__GLIBC__)
    return false;
#else
    return withTheProgramsAllocator() && !sanitizedAllocator();
#endif
}

#if defined(RODO_TEST_LIBC_POOL)
UnsortedBlocks::UnsortedBlocks()
    : m_text(std::size_t(1) << 20), m_report(fmemopen(m_text.data(), m_text.size(), "w"))
{
    // With no stdio buffer there is nothing to allocate, and every write lands in m_text at once.
    setvbuf(m_report, nullptr, _IONBF, 0);
}

UnsortedBlocks::~UnsortedBlocks()
{
    std::fclose(m_report);
}

long long UnsortedBlocks::count()
{
    // Zeroing first makes strstr stop at the end of this report rather than at text left over from
    // a longer one.
    std::fill(m_text.begin(), m_text.end(), '\0');
    std::rewind(m_report);
    malloc_info(0, m_report);
    const char* end = std::strstr(m_text.data(), "</heap>");
    const char* unsorted = std::strstr(m_text.data(), "<unsorted ");
    // Only the first heap element is read; an unsorted element found only after its closing tag
    // belongs to another heap and counts as 0.
    if (!end || !unsorted || unsorted > end)
        return 0;
    const char* count = std::strstr(unsorted, "count=\"");
    // The offset 7 skips `count="`; a missing attribute gives -1.
    return count ? std::strtoll(count + 7, nullptr, 10) : -1;
}

Scattered::Scattered() : blocks(kBlocks)
{
    for (int i = 0; i < kBlocks; ++i)
        blocks[std::size_t(i)] = std::malloc(std::size_t(200 + (i % 13) * 24));
    for (int i = 0; i < kBlocks; i += 2)
        std::free(std::exchange(blocks[std::size_t(i)], nullptr));
}

Scattered::~Scattered()
{
    for (void* block : blocks)
        std::free(block);
}

long long unsortedAfterAWhile(UnsortedBlocks& unsorted)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long long left = unsorted.count();
    // The loop polls every 5 ms for at most 20 s. On timeout it returns the last count, which may
    // still be at or above kOneRequestSorts.
    while (left >= kOneRequestSorts && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = unsorted.count();
    }
    return left;
}
#endif

} // namespace test
