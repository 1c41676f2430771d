#include "platform/filebytes.h"

#include "platform/savefile.h"

#include <QFile>

#include <cerrno>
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

// Reads up to `size` bytes from the start; answers how many were read, or
// -1 when the read failed.
qint64 readAt(int fd, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, data + done, std::size_t(size - done), off_t(done));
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

} // namespace

FileResult FileBytes::open(const QString& path)
{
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
        return FileResult::failed(QStringLiteral("读取文件时出错。"));
    struct stat after {};
    if (read != before.st_size || ::fstat(fd.get(), &after) != 0 || !sameVersion(before, after)) {
        m_changed = true;
        return FileResult::failed(QStringLiteral("文件在读取时被其他程序改动。"));
    }
    bytes.truncate(qsizetype(read));
    m_bytes = std::move(bytes);
    return {};
}

} // namespace platform
