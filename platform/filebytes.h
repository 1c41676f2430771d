#pragma once
// A whole file's bytes for a reader that parses them once. The file is read
// into memory, never mapped: a mapping of a file that another program cuts
// short while it is read brings the program down, where a read only comes
// up short. A file that changes while it is read is refused, as a damaged
// file is, since its bytes may be half of one version and half of another.

#include "platform/savefile.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

class FileBytes {
public:
    FileBytes();
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Fails, with a readable reason, when the file cannot be opened or
    // read, is no plain file (a folder, a pipe, a device: refused before
    // anything is read), or changed while it was read.
    FileResult open(const QString& path);

    // The same read on a thread of its own, so that a reader parses the
    // bytes as they arrive (waitFor): what cannot be opened or is no plain
    // file fails here, how the read went is told by finish(). Until then
    // bytes() has the file's size, of which the bytes arrived are read.
    FileResult start(const QString& path);
    // Waits until the first `count` bytes arrived or the read started
    // ended; answers how many arrived.
    qsizetype waitFor(qsizetype count);
    // Waits for the read started to end; fails as open() does, and then
    // holds no bytes.
    FileResult finish();

    // The file's bytes as they were read.
    const QByteArray& bytes() const { return m_bytes; }

    // Whether the last open failed because the file changed (was cut short,
    // grew or was written over) while it was read.
    bool changedWhileRead() const { return m_changed; }

private:
    struct Reading;

    QByteArray m_bytes;
    bool m_changed = false;
    std::unique_ptr<Reading> m_reading;
};

} // namespace platform
