#pragma once
// A whole file's bytes for a reader that parses them once. A plain file on
// a local disk is mapped, its pages brought in at once, so that a large
// list costs neither a copy nor a fault a page; a file that may change
// underneath while it is read (one on a network share or a user-space file
// system) or that is no plain file is read into memory instead, since a
// mapping of a file cut short under it would bring the program down.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace platform {

class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Answers false, and a readable reason in `error` when given, when the
    // file cannot be opened or read.
    bool open(const QString& path, QString* error = nullptr);

    // The file's bytes, valid while this object lives: an archive made of
    // them must not outlive it.
    const QByteArray& bytes() const { return m_bytes; }
    bool isMapped() const { return m_map != nullptr; }

private:
    void release();

    QByteArray m_bytes;
    void* m_map = nullptr;
    std::size_t m_mapSize = 0;
};

// Whether files of a file system of this kind (statfs's f_type) may be
// mapped: not those of network shares and user-space file systems, whose
// files another machine or program may cut short while they are read.
bool mayMapFileSystem(long type);

} // namespace platform
