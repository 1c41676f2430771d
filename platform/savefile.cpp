#include "platform/savefile.h"

#include "platform/datarevision.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<std::uint64_t> g_sharedRevision{0};

// The fault a test set; read on the threads that read and write files.
std::mutex g_faultMutex;
std::shared_ptr<const FileFault> g_fault;

int injectedFault(FileAccess access, const QString& path)
{
    std::shared_ptr<const FileFault> fault;
    {
        const std::lock_guard lock(g_faultMutex);
        fault = g_fault;
    }
    return fault ? (*fault)(access, path) : 0;
}

// Room the file system keeps beside a file's bytes (its records of the
// file): a disk with less left than the bytes and this is full.
constexpr qint64 kFileOverhead = 64 * 1024;

// The longest file name the folder of `path` takes, in bytes.
qsizetype longestName(const QString& path)
{
    const long longest = ::pathconf(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX);
}

// The permissions a new file gets when there is no older one: what the
// user's file-creation mask leaves of read and write for all.
QFile::Permissions newFilePermissions()
{
    QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                             | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The mask is read where it is kept for the process, without setting it.
    QFile status(QStringLiteral("/proc/self/status"));
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                mask = mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    if (mask & S_IWGRP)
        all &= ~QFile::WriteGroup;
    if (mask & S_IWOTH)
        all &= ~QFile::WriteOther;
    if (mask & S_IRGRP)
        all &= ~QFile::ReadGroup;
    if (mask & S_IROTH)
        all &= ~QFile::ReadOther;
    return all;
}

// A file written beside its target under a name of its own, then put over
// the target in one step; given up (removed) unless it was.
class FileBeside {
public:
    // `target`: the file itself, not a link to it.
    explicit FileBeside(const QString& target)
        : m_target(target), m_file(nameBeside(m_target, QStringLiteral(".XXXXXX")))
    {
        m_file.setAutoRemove(false);
    }
    ~FileBeside() { giveUp(); }
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    const QString& target() const { return m_target; }
    QTemporaryFile& file() { return m_file; }

    // Opens the file beside; false with the system's error number.
    bool open(int* systemError)
    {
        if (const int fault = injectedFault(FileAccess::Write, m_target)) {
            *systemError = fault;
            return false;
        }
        errno = 0;
        if (!m_file.open()) {
            *systemError = errno;
            return false;
        }
        m_open = true;
        // The file gets the looks a plain save gives it: the older file's,
        // or what the user's mask leaves.
        const QFileInfo older(m_target);
        m_file.setPermissions(older.exists() ? older.permissions() : newFilePermissions());
        return true;
    }
    // Writes out what is buffered and makes it reach the disk; a disk
    // that cannot be asked to (it says so) is no failure.
    bool flush(int* systemError)
    {
        errno = 0;
        if (!m_file.flush()) {
            *systemError = errno;
            return false;
        }
        if (::fdatasync(m_file.handle()) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) {
            *systemError = errno;
            return false;
        }
        return true;
    }
    // Closes the file and leaves it for a later rename; its name.
    QString keep()
    {
        const QString name = m_file.fileName();
        m_file.close();
        m_open = false;
        return name;
    }
    void giveUp()
    {
        if (!m_open)
            return;
        const QString name = m_file.fileName();
        m_file.close();
        QFile::remove(name);
        m_open = false;
    }

private:
    QString m_target;
    QTemporaryFile m_file;
    bool m_open = false;
};

// Puts the file `written` over `target` in one step.
bool renameOver(const QString& written, const QString& target, int* systemError)
{
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()) != 0) {
        *systemError = errno;
        return false;
    }
    return true;
}

} // namespace

FileResult FileResult::failed(QString why)
{
    FileResult result;
    result.m_ok = false;
    result.m_error = why.isEmpty() ? QStringLiteral("写入出错。") : std::move(why);
    return result;
}

QString nameBeside(const QString& path, const QString& suffix)
{
    const QFileInfo file(path);
    QString name = file.fileName();
    const qsizetype longest = longestName(path);
    if (QFile::encodeName(name + suffix).size() <= longest)
        return path + suffix;
    // The name is cut short, and a mark made from the whole name keeps two
    // names that begin alike apart once cut.
    const QString mark = QStringLiteral("~")
                         + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1)
                                                   .toHex()
                                                   .left(8));
    const qsizetype room = longest - QFile::encodeName(mark + suffix).size();
    // Whole characters are dropped from the end of the name until it fits;
    // a pair of surrogates is one character.
    while (!name.isEmpty() && QFile::encodeName(name).size() > room) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    const QString folder = path.left(path.size() - file.fileName().size());
    return folder + name + mark + suffix;
}

QString linkedFile(const QString& path, int* systemError)
{
    // As the system follows links: at most this many in a row.
    constexpr int kMostLinks = 40;
    QString file = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links <= kMostLinks; ++links) {
        const QByteArray name = QFile::encodeName(file);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), std::size_t(target.size()));
        if (length < 0) {
            if (systemError)
                *systemError = errno;
            return file;
        }
        target.truncate(qsizetype(length));
        // A link that names a relative path leads from its own folder.
        file = QDir::cleanPath(QFileInfo(file).absoluteDir().absoluteFilePath(QFile::decodeName(target)));
    }
    if (systemError)
        *systemError = ELOOP;
    return file;
}

QString notAPlainFileText(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("这是一个文件夹，不是文件。");
    return QStringLiteral("这不是一个普通文件（可能是管道或设备），不能读取。");
}

QString systemErrorText(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间已满。");
    case EROFS:
        return QStringLiteral("磁盘是只读的。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限。");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在。");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹。");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件。");
    case ELOOP:
        return QStringLiteral("符号链接的层数太多（可能链接成了一个圈）。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    case EFBIG:
        return QStringLiteral("文件太大，超出了磁盘所能保存的大小。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("同时打开的文件太多。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用。");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("设备不存在或没有准备好。");
    case EEXIST:
        return QStringLiteral("已有同名的文件或文件夹。");
    case ENOTEMPTY:
        return QStringLiteral("文件夹不是空的。");
    case EXDEV:
        return QStringLiteral("不能在不同的磁盘之间移动。");
    case EINVAL:
        return QStringLiteral("名称或参数不合适。");
    default:
        // A number of no known meaning is given as it is, never in the
        // system's own (English) words.
        return systemError != 0 ? QStringLiteral("系统错误号%1。").arg(systemError) : QString();
    }
}

QString readFailureText(const QString& path, int systemError)
{
    if (const QString why = notAPlainFileText(path); !why.isEmpty())
        return why;
    switch (systemError) {
    case ENOENT:
        return QStringLiteral("文件不存在。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读取这个文件的权限。");
    case ELOOP:
        return QStringLiteral("符号链接的层数太多（可能链接成了一个圈），找不到文件。");
    case 0:
        return QStringLiteral("读取出错。");
    default:
        return QStringLiteral("读取出错：") + systemErrorText(systemError);
    }
}

QString writeFailureText(const QString& path, int systemError, qint64 bytesNeeded)
{
    const QString full = QStringLiteral("磁盘空间已满，文件没有写完。");
    const QString readOnly = QStringLiteral("没有写入的权限：文件或它所在的文件夹是只读的。");
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return full;
    case EROFS:
        return QStringLiteral("文件所在的磁盘是只读的。");
    case EACCES:
    case EPERM:
        return readOnly;
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件所在的文件夹不存在。");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件。");
    case EFBIG:
        return QStringLiteral("文件太大，超出了磁盘所能保存的大小。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    case ELOOP:
        return QStringLiteral("符号链接的层数太多（可能链接成了一个圈），不能写入。");
    default:
        break;
    }
    // No number, or one of no known meaning: the disk itself tells.
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReady() && disk.bytesAvailable() >= 0
        && disk.bytesAvailable() < bytesNeeded + kFileOverhead)
        return full;
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("文件所在的磁盘是只读的。");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("文件所在的文件夹不存在。");
    if (file.isDir())
        return QStringLiteral("这是一个文件夹，不是文件。");
    if (!QFileInfo(folder).isWritable() || (file.exists() && !file.isWritable()))
        return readOnly;
    return systemError != 0 ? QStringLiteral("写入出错：") + systemErrorText(systemError)
                            : QStringLiteral("写入出错。");
}

void setFileFault(FileFault fault)
{
    auto shared = fault ? std::make_shared<const FileFault>(std::move(fault)) : nullptr;
    const std::lock_guard lock(g_faultMutex);
    g_fault = std::move(shared);
}

std::uint64_t sharedDataRevision()
{
    return g_sharedRevision.load(std::memory_order_acquire);
}

void noteSharedDataChanged()
{
    g_sharedRevision.fetch_add(1, std::memory_order_acq_rel);
}

FileResult saveFile(const QString& path, const QByteArray& data)
{
    return saveFile(path, [&data](QIODevice& out) { return out.write(data) == data.size(); });
}

FileResult saveFile(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    // Counted before the write: a reader that saw the old number reads the
    // file again, whether or not the write succeeds.
    noteSharedDataChanged();
    // The system's reason is taken right where a step fails, before
    // anything else (giving up the half-written file) replaces it.
    const auto fail = [&path](int systemError, qint64 bytes) {
        return FileResult::failed(writeFailureText(path, systemError, bytes));
    };
    if (QFileInfo(path).isDir())
        return fail(EISDIR, 0);
    int systemError = 0;
    const QString target = linkedFile(path, &systemError);
    if (systemError != 0)
        return fail(systemError, 0);
    FileBeside beside(target);
    if (!beside.open(&systemError))
        return fail(systemError, 0);
    QTemporaryFile& file = beside.file();
    bool written = false;
    errno = 0;
    written = writer(file); // a writer that throws leaves the file beside to its end
    if (!written) {
        const int failedWith = file.error() != QFileDevice::NoError ? errno : 0;
        const qint64 bytes = file.size();
        beside.giveUp();
        return fail(failedWith, bytes);
    }
    // What the device still buffers is written now: a failure to write it
    // would otherwise pass unnoticed at the rename, which would then put a
    // file cut short (or empty) over the old one.
    const qint64 bytes = file.size();
    if (!beside.flush(&systemError)) {
        beside.giveUp();
        return fail(systemError, bytes);
    }
    const QString name = beside.keep();
    if (!renameOver(name, beside.target(), &systemError)) {
        QFile::remove(name);
        return fail(systemError, bytes);
    }
    return {};
}

StagedFile::~StagedFile()
{
    if (!m_written.isEmpty())
        QFile::remove(m_written);
}

FileResult StagedFile::write(const QString& path, const QByteArray& data)
{
    int systemError = 0;
    const QString target = linkedFile(path, &systemError);
    if (systemError != 0)
        return FileResult::failed(writeFailureText(path, systemError, data.size()));
    FileBeside beside(target);
    if (!beside.open(&systemError))
        return FileResult::failed(writeFailureText(path, systemError, data.size()));
    errno = 0;
    if (beside.file().write(data) != data.size() || !beside.flush(&systemError)) {
        // What was written in part is never committed.
        const QString why = writeFailureText(path, systemError != 0 ? systemError : errno, data.size());
        beside.giveUp();
        return FileResult::failed(why);
    }
    if (!m_written.isEmpty())
        QFile::remove(m_written);
    m_target = beside.target();
    m_written = beside.keep();
    return {};
}

FileResult StagedFile::commit()
{
    noteSharedDataChanged();
    // A rename over the target replaces it in one step.
    if (m_written.isEmpty())
        return FileResult::failed(QStringLiteral("文件没有写出。"));
    int systemError = 0;
    if (!renameOver(m_written, m_target, &systemError))
        return FileResult::failed(writeFailureText(m_target, systemError, 0));
    m_written.clear();
    return {};
}

FileResult readFile(const QString& path, QByteArray* data)
{
    // What is no plain file is refused before it is opened: a pipe would
    // hold the reader until something writes into it.
    if (const QString why = notAPlainFileText(path); !why.isEmpty())
        return FileResult::failed(why);
    if (const int fault = injectedFault(FileAccess::Read, path))
        return FileResult::failed(readFailureText(path, fault));
    // The system's own words would be English: the reason is told in the
    // program's, from the system's error number.
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failed(readFailureText(path, errno));
    errno = 0;
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failed(readFailureText(path, errno));
    return {};
}

} // namespace platform
