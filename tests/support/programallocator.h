#pragma once
// Cases that read the C library's pool as the program sets it up (one pool
// for every thread, no lists of small freed blocks kept apart): each runs in
// a child of its test program started with RODO_TEST_PROGRAM_ALLOCATOR, whose
// main sets the allocator up first; the parent case reports the child's.

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" void __asan_init() __attribute__((weak));
extern "C" void __tsan_init() __attribute__((weak));

namespace test {

// A sanitizer's allocator takes the C library's place.
inline bool poolIsTheCLibrarys()
{
#if defined(__GLIBC__)
    return __asan_init == nullptr && __tsan_init == nullptr;
#else
    return false;
#endif
}

inline bool inProgramAllocatorChild()
{
    return qEnvironmentVariableIsSet("RODO_TEST_PROGRAM_ALLOCATOR");
}

// Runs the case `name` of this program in such a child: empty when it
// passed, else the child's output.
inline QString failureWithTheProgramsAllocator(const QString& name)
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

#if defined(__GLIBC__)
// How many freed blocks the program's one pool holds unsorted, as the C
// library reports it. Reading the report asks for no memory: any request
// could sort the blocks it counts.
class UnsortedBlocks {
public:
    UnsortedBlocks() : m_report(fmemopen(m_text.data(), m_text.size(), "w"))
    {
        setvbuf(m_report, nullptr, _IONBF, 0);
    }
    ~UnsortedBlocks() { std::fclose(m_report); }
    UnsortedBlocks(const UnsortedBlocks&) = delete;
    UnsortedBlocks& operator=(const UnsortedBlocks&) = delete;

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

} // namespace test
