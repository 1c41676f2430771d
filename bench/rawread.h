#pragma once
// A file's bytes read raw, the yardstick of opening it: read() of the whole
// file, from the system's page cache or from the disk, into memory the
// process has never used (each page of it is then first touched by the
// read, as a program's first read of a large file touches it) or into
// memory it has used before (the copy alone).

#include "bench/benchsupport.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace bench {

enum class Cache { Warm, Cold };
enum class Memory { Fresh, Used };

// Drops the file's pages from the page cache, so that the next read comes
// from the disk. Only pages already written out can be dropped.
inline void dropFromPageCache(int fd)
{
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

namespace detail {

inline char* freshMemory(std::size_t length)
{
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}

inline bool readWhole(int fd, char* into, off_t size)
{
    for (off_t done = 0; done < size;) {
        const ssize_t n = ::pread(fd, into + done, std::size_t(size - done), done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace detail

// The fastest of `rounds` raw reads of `path`, in wall milliseconds; -1
// when the file cannot be read. A warm read is preceded by one untimed
// read that brings the file into the cache.
inline double rawReadMs(const QString& path, Cache cache, Memory memory, int rounds = 5)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const auto length = std::size_t(std::max<off_t>(size, 1));
    // Memory used before: touched once, then read into again and again.
    char* used = memory == Memory::Used ? detail::freshMemory(length) : nullptr;
    if (used)
        std::fill(used, used + length, 0);
    bool ok = memory == Memory::Fresh || used;
    if (ok && cache == Cache::Warm) {
        char* into = used ? used : detail::freshMemory(length);
        ok = into && detail::readWhole(fd, into, size);
        if (into && into != used)
            ::munmap(into, length);
    }
    double best = 1e300;
    for (int r = 0; r < rounds && ok; ++r) {
        if (cache == Cache::Cold)
            dropFromPageCache(fd);
        const double start = nowMs(Clock::Wall);
        char* into = used ? used : detail::freshMemory(length);
        ok = into && detail::readWhole(fd, into, size);
        best = std::min(best, nowMs(Clock::Wall) - start);
        if (into && into != used)
            ::munmap(into, length);
    }
    if (used)
        ::munmap(used, length);
    ::close(fd);
    return ok ? best : -1;
}

} // namespace bench
