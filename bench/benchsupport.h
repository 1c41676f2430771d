#pragma once
// What the benchmarks share: a data folder of their own, a bar list as a
// detailer's would be, and timing that other programs running at the same
// time disturb as little as possible.

#include "platform/savefile.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/setuptableline.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <fcntl.h>
#include <malloc.h>
#if defined(RODO_JEMALLOC)
#include <jemalloc/jemalloc.h>
#endif
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>

namespace bench {

// A read or write of a file that the measurement cannot go without: the
// program stops, saying why, rather than measure nothing.
inline void must(const platform::FileResult& done)
{
    if (done)
        return;
    std::fprintf(stderr, "%s\n", done.error().toLocal8Bit().constData());
    std::exit(1);
}

// Points $RODO_HOME at a new temporary folder (seeded on first use) and the
// Qt platform at the offscreen one unless another is set. Call before the
// application object is made.
inline void useOwnDataFolder(const QTemporaryDir& home)
{
    qputenv("RODO_HOME", home.path().toUtf8() + '/');
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// `rows` rows: element headings every 20 rows, the rest bars over a few
// default shapes with numbers and Chinese remarks.
inline void fillBarList(CVes_SetupTable& table, int rows)
{
    const CSteelRecordId keys[] = {{190, 1}, {190, 2}, {191, 1}, {191, 2}, {191, 5}, {192, 1}, {193, 1}};
    for (int i = 0; i < rows; ++i) {
        const bool element = i % 20 == 0;
        auto* line = new CVes_SetupTableLine(
            int(element ? CVes_SetupTableLine::kElementLine : CVes_SetupTableLine::kSteelLine));
        line->setNull(0);
        if (element) {
            line->setElement(QStringLiteral("KL%1(2A) 框架梁").arg(i / 20 + 1));
            line->setEleNum(2);
        } else {
            CVes_Steel* bar = line->getSetupSteel();
            bar->setRecordId(keys[i % std::size(keys)]);
            bar->number = QString::number(i % 20);
            bar->grade = 3;
            bar->DN = float(8 + 2 * (i % 10));
            bar->count = 1 + i % 7;
            bar->remark = i % 3 ? QStringLiteral("上部通长筋") : QString();
        }
        table.appendLine(line);
    }
}

enum class Clock { Wall, ThisThread };

inline double nowMs(Clock clock)
{
    if (clock == Clock::Wall)
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The fastest of `rounds` rounds after one to warm up: other programs only
// ever slow a round down. The thread's processor time leaves out the time
// other programs took the processor; wall time counts the disk's too.
inline double bestMs(const std::function<void()>& work, int rounds, Clock clock = Clock::Wall)
{
    work();
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const double start = nowMs(clock);
        work();
        best = std::min(best, nowMs(clock) - start);
    }
    return best;
}

// The time the calling thread has been ready to run but waiting for a
// processor, in ms (the scheduler's run delay); -1 where the system does
// not tell. The probe asks hundreds of times a second on the window's
// thread: the file is opened once a thread and read again from its start,
// which costs the thread a seventh of an open, read and close each time.
inline double queuedMs()
{
    thread_local const int file = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char text[96];
    const ssize_t read = ::pread(file, text, sizeof text - 1, 0);
    if (read <= 0)
        return -1;
    text[read] = '\0';
    // The thread's time on a processor, then its time waiting for one (ns).
    char* end = nullptr;
    std::strtoull(text, &end, 10);
    char* const waited = end;
    const unsigned long long ns = std::strtoull(waited, &end, 10);
    return end == waited ? -1 : double(ns) / 1e6;
}

// The machine's load over the last minute.
inline double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readLine().split(' ').value(0).toDouble();
}

// A figure of the process's memory from /proc/self/status, in MB ("VmRSS"
// resident now, "VmHWM" the peak resident since the start or the last
// resetPeakMemory); 0 where the system does not tell.
inline double statusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key) && line.mid(qsizetype(qstrlen(key))).startsWith(':'))
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The resident memory of the process, in MB, after freed memory went back.
inline double residentMb()
{
#if defined(RODO_JEMALLOC)
    // Every pool's freed pages (MALLCTL_ARENAS_ALL).
    mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
#else
    malloc_trim(0);
#endif
    return statusMb("VmRSS");
}

// The peak resident memory starts again from what is resident now.
inline void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

} // namespace bench
