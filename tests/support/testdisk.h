#pragma once
// A folder on a file system of its own, for the tests of what a save does
// where it cannot write: a small one that is then filled up (a full disk),
// or one made read-only once its files are in. It is a tmpfs mounted in the
// test's temporary folder where the tests may mount (they run as root);
// elsewhere a read-only folder is one without write permission, and a full
// disk cannot be had (ready() is false and says why).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace test {

class TestDisk {
public:
    // A disk of `kilobytes` at `folder` (made when missing).
    TestDisk(const QString& folder, int kilobytes = 256) : m_path(folder)
    {
        QDir().mkpath(folder);
        m_mounted = run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=%1k,mode=0755").arg(kilobytes), QStringLiteral("tmpfs"), folder});
        if (!m_mounted)
            m_why = QStringLiteral("no file system of its own can be mounted here (not root)");
    }
    ~TestDisk()
    {
        if (m_mounted)
            run({QStringLiteral("umount"), QStringLiteral("-l"), m_path});
        else if (m_permissionsTaken)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }
    bool mounted() const { return m_mounted; }
    // Why the disk cannot be what the test asks for; empty when it can.
    QString why() const { return m_why; }

    // Takes up every byte left: the next write fails for want of room.
    bool fill()
    {
        if (!m_mounted) {
            m_why = QStringLiteral("a full disk needs a file system of its own");
            return false;
        }
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last bytes, smaller than a block.
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }
    // Nothing may be written into the folder from now on.
    bool makeReadOnly()
    {
        if (m_mounted)
            return run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
        if (::geteuid() == 0) {
            m_why = QStringLiteral("root writes into a folder without write permission");
            return false;
        }
        m_permissionsTaken = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        return m_permissionsTaken;
    }

private:
    static bool run(const QStringList& command)
    {
        QProcess process;
        process.start(command.front(), command.mid(1));
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    QString m_path;
    QString m_why;
    bool m_mounted = false;
    bool m_permissionsTaken = false;
};

} // namespace test
