#include "platform/savefile.h"

#include "platform/datarevision.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::atomic<std::uint64_t> g_sharedRevision{0};

// Room the file system keeps beside a file's bytes (its records of the
// file): a disk with less left than the bytes and this is full.
constexpr qint64 kFileOverhead = 64 * 1024;

} // namespace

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
    return systemError != 0
               ? QStringLiteral("写入出错（%1）。").arg(QString::fromLocal8Bit(std::strerror(systemError)))
               : QStringLiteral("写入出错。");
}

std::uint64_t sharedDataRevision()
{
    return g_sharedRevision.load(std::memory_order_acquire);
}

void noteSharedDataChanged()
{
    g_sharedRevision.fetch_add(1, std::memory_order_acq_rel);
}

bool saveFile(const QString& path, const QByteArray& data, QString* error)
{
    return saveFile(
        path, [&data](QIODevice& out) { return out.write(data) == data.size(); }, error);
}

bool saveFile(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    // Counted before the write: a reader that saw the old number reads the
    // file again, whether or not the write succeeds.
    noteSharedDataChanged();
    // The system's reason is taken right where a step fails, before
    // anything else (giving up the half-written file) replaces it.
    const auto fail = [&path, error](int systemError, qint64 bytes) {
        if (error)
            *error = writeFailureText(path, systemError, bytes);
        return false;
    };
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(errno, 0);
    bool written = false;
    try {
        written = writer(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!written) {
        const int systemError = file.error() != QFileDevice::NoError ? errno : 0;
        const qint64 bytes = file.size();
        file.cancelWriting();
        return fail(systemError, bytes);
    }
    // What the device still buffers is written now: a failure to write it
    // would otherwise pass unnoticed at the commit, which would then put a
    // file cut short (or empty) over the old one.
    const qint64 bytes = file.size();
    errno = 0;
    if (!file.flush()) {
        const int systemError = errno;
        file.cancelWriting();
        return fail(systemError, bytes);
    }
    errno = 0;
    if (!file.commit())
        return fail(errno, bytes);
    return true;
}

StagedFile::~StagedFile()
{
    if (!m_written.isEmpty())
        QFile::remove(m_written);
}

bool StagedFile::write(const QString& path, const QByteArray& data, QString* error)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    errno = 0;
    if (!file.open()) {
        if (error)
            *error = writeFailureText(path, errno, data.size());
        return false;
    }
    m_target = path;
    m_written = file.fileName();
    // The file gets the looks a plain save gives it: the older file's, or
    // readable by all.
    const QFileInfo older(path);
    file.setPermissions(older.exists() ? older.permissions()
                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                             | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    errno = 0;
    if (file.write(data) != data.size() || !file.flush()) {
        if (error)
            *error = writeFailureText(path, errno, data.size());
        // What was written in part is never committed.
        file.close();
        QFile::remove(m_written);
        m_written.clear();
        return false;
    }
    return true;
}

bool StagedFile::commit(QString* error)
{
    noteSharedDataChanged();
    // A rename over the target replaces it in one step.
    if (m_written.isEmpty()) {
        if (error)
            *error = QStringLiteral("文件没有写出。");
        return false;
    }
    if (std::rename(QFile::encodeName(m_written).constData(), QFile::encodeName(m_target).constData()) != 0) {
        if (error)
            *error = writeFailureText(m_target, errno, 0);
        return false;
    }
    m_written.clear();
    return true;
}

bool readFile(const QString& path, QByteArray* data, QString* error)
{
    // Qt refuses a folder with an English text of its own; the user is told
    // in the program's words.
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = QStringLiteral("这是一个文件夹，不是文件。");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
