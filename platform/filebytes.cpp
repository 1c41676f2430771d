#include "platform/filebytes.h"

#include "platform/savefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

// statfs's f_type of the file systems whose files are read, not mapped.
constexpr long kNetworkOrUserSpace[] = {
    0x6969,                // NFS
    0x517B,                // SMB
    long(0xFF534D42),      // CIFS
    long(0xFE534D42),      // SMB2
    0x65735546,            // FUSE (sshfs, mounted shares, archives)
    0x01021997,            // 9P (shared folders of virtual machines)
    0x00C36400,            // Ceph
    0x73757245,            // Coda
    0x5346414F,            // AFS
    0x6B414653,            // kAFS
    0x47504653,            // GPFS
    0x0BD00BD0,            // Lustre
    0x013111A8,            // IBRIX
    0x564C,                // NCP
};

// Closes the descriptor however the mapping ends.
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

} // namespace

bool mayMapFileSystem(long type)
{
    for (const long network : kNetworkOrUserSpace)
        if (type == network)
            return false;
    return true;
}

FileBytes::~FileBytes() { release(); }

void FileBytes::release()
{
    m_bytes = QByteArray();
    if (m_map)
        ::munmap(m_map, m_mapSize);
    m_map = nullptr;
    m_mapSize = 0;
}

bool FileBytes::open(const QString& path, QString* error)
{
    release();
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    struct statfs system {};
    // Anything that cannot be mapped is read as before; the read says why
    // a file that cannot be opened fails.
    const bool mappable = fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size > 0 && ::fstatfs(fd.get(), &system) == 0
        && mayMapFileSystem(long(system.f_type));
    if (mappable) {
        const auto size = std::size_t(info.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
        if (map != MAP_FAILED) {
            m_map = map;
            m_mapSize = size;
            m_bytes = QByteArray::fromRawData(static_cast<const char*>(map), qsizetype(size));
            return true;
        }
    }
    return readFile(path, &m_bytes, error);
}

} // namespace platform
