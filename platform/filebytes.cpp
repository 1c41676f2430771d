#include "platform/filebytes.h"

#include "platform/savefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool sameVersion(const struct stat& before, const struct stat& after)
{
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec
        && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec
        && before.st_ctim.tv_sec == after.st_ctim.tv_sec
        && before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// Reads up to `size` bytes from `offset` on; answers how many were read
// (fewer at the file's end), or -1 when the read failed.
qint64 readAt(int fd, char* data, qint64 size, qint64 offset = 0)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, data + done, std::size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

const QString kReadFailed = QStringLiteral("读取文件时出错。");
const QString kChanged = QStringLiteral("文件在读取时被其他程序改动。");

} // namespace

struct FileBytes::Reading {
    std::mutex mutex;
    std::condition_variable arrival;
    qsizetype arrived = 0;
    bool ended = false;
    FileResult result;
    bool changed = false;
    std::thread thread;

    // Reads the `size` bytes of the file open as `fd` into `data` a piece
    // at a time, telling each piece's arrival; then checks, as open()
    // does, that the file neither ended early, nor grew, nor changed.
    void run(int fd, char* data, qsizetype size, const struct stat& before)
    {
        constexpr qsizetype kPiece = qsizetype(4) << 20;
        qsizetype done = 0;
        bool failed = false;
        while (done < size) {
            const qint64 want = std::min(kPiece, size - done);
            const qint64 got = readAt(fd, data + done, want, done);
            if (got < 0) {
                failed = true;
                break;
            }
            done += qsizetype(got);
            {
                const std::lock_guard lock(mutex);
                arrived = done;
            }
            arrival.notify_all();
            if (got < want)
                break;
        }
        // One byte more than the file held shows a file that grew meanwhile.
        char more = 0;
        const qint64 beyond = failed || done < size ? 0 : readAt(fd, &more, 1, size);
        failed = failed || beyond < 0;
        struct stat after {};
        const bool same = done == size && beyond == 0 && ::fstat(fd, &after) == 0
            && sameVersion(before, after);
        ::close(fd);
        const std::lock_guard lock(mutex);
        changed = !failed && !same;
        if (failed || changed)
            result = FileResult::failed(failed ? kReadFailed : kChanged);
        ended = true;
        arrival.notify_all();
    }
};

FileBytes::FileBytes() = default;

FileBytes::~FileBytes()
{
    if (m_reading)
        m_reading->thread.join();
}

FileResult FileBytes::open(const QString& path)
{
    if (m_reading)
        static_cast<void>(finish());
    m_bytes = QByteArray();
    m_changed = false;
    // Opened without waiting: the open of a pipe would otherwise wait for
    // something to write into it.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat before {};
    // What is no plain file (a folder, a device, a pipe) is refused; what
    // cannot be opened fails there with its reason.
    if (fd.get() < 0 || ::fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode)) {
        if (const QString why = notAPlainFileText(path); !why.isEmpty())
            return FileResult::failed(why);
        return readFile(path, &m_bytes);
    }

    // One byte more than the file holds shows a file that grew meanwhile.
    QByteArray bytes(qsizetype(before.st_size) + 1, Qt::Uninitialized);
    const qint64 read = readAt(fd.get(), bytes.data(), bytes.size());
    if (read < 0)
        return FileResult::failed(kReadFailed);
    struct stat after {};
    if (read != before.st_size || ::fstat(fd.get(), &after) != 0 || !sameVersion(before, after)) {
        m_changed = true;
        return FileResult::failed(kChanged);
    }
    bytes.truncate(qsizetype(read));
    m_bytes = std::move(bytes);
    return {};
}

FileResult FileBytes::start(const QString& path)
{
    if (m_reading)
        static_cast<void>(finish());
    m_bytes = QByteArray();
    m_changed = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat before {};
    if (fd < 0 || ::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        // Refused with the reason open() gives; a file that opens there
        // after all is read whole, every byte of it arrived.
        return open(path);
    }
    try {
        QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
        char* const data = bytes.data();
        m_bytes = std::move(bytes);
        m_reading = std::make_unique<Reading>();
        m_reading->thread = std::thread(
            [reading = m_reading.get(), fd, data, size = m_bytes.size(), before] {
                reading->run(fd, data, size, before);
            });
    } catch (const std::system_error&) {
        // No thread to be had: the file is read whole here, every byte of
        // it arrived, rather than a reading left that no thread ends.
        ::close(fd);
        m_reading.reset();
        return open(path);
    } catch (...) {
        ::close(fd);
        m_reading.reset();
        m_bytes = QByteArray();
        throw;
    }
    return {};
}

qsizetype FileBytes::waitFor(qsizetype count)
{
    if (!m_reading)
        return m_bytes.size();
    std::unique_lock lock(m_reading->mutex);
    m_reading->arrival.wait(lock, [&] { return m_reading->arrived >= count || m_reading->ended; });
    return m_reading->arrived;
}

FileResult FileBytes::finish()
{
    if (!m_reading)
        return {};
    m_reading->thread.join();
    const std::unique_ptr<Reading> ended = std::move(m_reading);
    m_changed = ended->changed;
    if (!ended->result)
        m_bytes = QByteArray();
    return ended->result;
}

} // namespace platform
