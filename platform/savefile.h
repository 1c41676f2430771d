#pragma once
// The one place that writes files. A save writes a temporary file beside the
// target and renames it over the target only when everything was written, so
// a failure never damages the previous file and never leaves a stale tail.

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>

class QIODevice;

namespace platform {

// What a read or a write of a file came to: done, or not done and why, in
// the user's words, so that whoever asked can tell the user.
class [[nodiscard]] FileResult {
public:
    // Done.
    FileResult() = default;
    // Not done, for `why` (never empty: a reason is always given).
    static FileResult failed(QString why);

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Why it was not done; empty when it was.
    const QString& error() const { return m_error; }
    // For a caller that passes the reason on through a text of its own:
    // puts why it was not done into `error` (when given, and only then);
    // answers whether it was done.
    bool passReason(QString* error) const
    {
        if (!m_ok && error)
            *error = m_error;
        return m_ok;
    }

private:
    bool m_ok = true;
    QString m_error;
};

// Writes `data` to `path` atomically: the bytes go into a file beside the
// target, which replaces the target only when all of them were written. On
// failure the answer says why (a full disk, a folder that may not be
// written, …). A name of any length the file system takes can be saved:
// the file beside it gets a shorter name when the target's leaves no room.
FileResult saveFile(const QString& path, const QByteArray& data);

// Streams into the file through `writer`; a writer that answers false or
// throws cancels the save and the previous file stays as it was.
FileResult saveFile(const QString& path, const std::function<bool(QIODevice&)>& writer);

// A save in two steps, for work that must not hold the user-interface
// thread yet may still be cancelled: `write` (on any thread) writes the
// whole file beside its target, `commit` (where the save is decided) puts
// it over the target at once. Dropped before its commit, it leaves no trace
// and the previous file as it was.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    FileResult write(const QString& path, const QByteArray& data);
    FileResult commit();

private:
    QString m_target;
    QString m_written; // the file beside it, until committed
};

// A name for a file beside `path` that ends in `suffix`: the path and the
// suffix when the name fits in what the folder's file system takes, else
// the file name cut short (by whole characters) and marked with a few
// letters made from the whole name, so that it fits and two names that
// begin alike never share one.
QString nameBeside(const QString& path, const QString& suffix);

// The file a save of `path` writes: where the chain of symbolic links that
// `path` may be leads (`path` itself, made absolute, when it is no link),
// so that a save leaves every link a link. A chain that cannot be followed
// (too long, or a circle) sets `systemError`.
QString linkedFile(const QString& path, int* systemError = nullptr);

// The system's reason `systemError` (an errno), in the user's words; empty
// for 0. Never the system's own (English) text.
QString systemErrorText(int systemError);

// Why `path` could not be read, in the user's words, from the system's
// error number (0 when none is known).
QString readFailureText(const QString& path, int systemError);

// Why `path` could not be written, in the user's words: from the system's
// error number `systemError` (0 when none is known), else from what the
// disk says: too little room left for `bytesNeeded`, or a folder that may
// not be written into.
QString writeFailureText(const QString& path, int systemError, qint64 bytesNeeded = 0);

// Why a file that is not a plain file (a folder, a pipe, a device) is not
// read; empty when `path` is a plain file or is not there (its open tells
// then).
QString notAPlainFileText(const QString& path);

// Reads the whole file; fails when it cannot be opened or read, or is no
// plain file.
FileResult readFile(const QString& path, QByteArray* data);

// The file layer's fault seam, for tests of what a refused read or write
// does where the system would not refuse it (a privileged user reads and
// writes any file): while a fault is set, every read of a file and every
// write beside one asks it first, on whatever thread, and a system error
// number it answers (not 0) fails that read or write as the system would
// have with that number. An empty fault takes the seam away.
enum class FileAccess { Read, Write };
using FileFault = std::function<int(FileAccess access, const QString& path)>;
void setFileFault(FileFault fault);

// Loads into a fresh object and moves it over `target` only when `load`
// succeeds, so a failed load leaves what was there before.
template <typename T, typename Load>
bool loadReplacing(T& target, Load&& load)
{
    T fresh{};
    if (!std::forward<Load>(load)(fresh))
        return false;
    target = std::move(fresh);
    return true;
}

} // namespace platform
