#include "platform/datafile.h"

#include "platform/folders.h"
#include "platform/savefile.h"
#include "tests/support/filefault.h"
#include "tests/support/recordinghost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

// Whatever stands where a data file should be is told in the user's words
// before anything opens it: a pipe is never opened, so nothing waits on it.
TEST(DataFile, UnusableFileTextSaysWhatStandsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* text; // empty: a file to read
    };
    const Case cases[] = {
        {"missing", [] {}, "文件不存在。"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, "这是一个文件夹，不是文件。"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         "这不是一个普通文件（可能是管道或设备），不能读取。"},
        {"empty", [&] { ASSERT_TRUE(platform::saveFile(path, QByteArray())); }, "文件是空的（0字节）。"},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), path)); },
         "文件不存在。"},
        {"one byte", [&] { ASSERT_TRUE(platform::saveFile(path, QByteArray("x"))); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path).removeRecursively();
        QFile::remove(path);
        c.make();
        EXPECT_EQ(platform::unusableFileText(path), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(platform::unusableFileText(QString()), QStringLiteral("文件不存在。"));
}


QByteArray bytesOf(const QString& path)
{
    QByteArray bytes;
    EXPECT_TRUE(platform::readFile(path, &bytes)) << path.toStdString();
    return bytes;
}

// A file the program could not read is copied with the same bytes under a
// time-stamped name before it is written over; where there is nothing to
// lose nothing is copied, and that is no fault.
TEST(DataFileKeep, CopiesWhatCannotBeReadWithTheSameBytes)
{
    test::HostScope host;
    host->setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept"));
    QByteArray half("\x02\x00\x00\x00\x05\x00\x00\x00\xff\xfe", 10);
    struct Case {
        const char* file;
        QByteArray bytes; // empty: see `folder`
        bool folder;      // a folder stands where the file should be
        bool copied;
    };
    const Case cases[] = {
        {"STeelStyleUse.jlb", half, false, true},
        {"steelLib.xml", "<?xml version=\"1.0\"?><STEELCHANGYONG><LIB", false, true},
        {"sortrule.rul", QByteArray("\0\0\0\0", 4), false, true},
        {"noext", "x", false, true},
        {"empty.xml", {}, false, false},
        {"missing.xml", {}, false, false},
        {"folder.xml", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else if (QString::fromLatin1(c.file) != u"missing.xml") {
            ASSERT_TRUE(platform::saveFile(path, c.bytes));
        }
        QDir(kept).removeRecursively();
        const platform::KeptCopy copy = platform::keepUnreadableFile(path, kept, QStringLiteral("备份"));
        EXPECT_TRUE(copy.ok()) << copy.error.toStdString();
        if (!c.copied) {
            EXPECT_TRUE(copy.path.isEmpty());
            continue;
        }
        const QString suffix = QFileInfo(path).suffix();
        EXPECT_EQ(copy.path, kept + QStringLiteral("/备份_2026_03_04_05_06_07")
                                 + (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix));
        EXPECT_EQ(bytesOf(copy.path), c.bytes);
        EXPECT_EQ(bytesOf(path), c.bytes) << "the file itself is left as it was";
    }
    // A file stands where the folder of copies should be.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(platform::saveFile(blocked, "x"));
    const platform::KeptCopy refused = platform::keepUnreadableFile(blocked, blocked, QStringLiteral("备份"));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.path.isEmpty());
    EXPECT_TRUE(host->messages().empty());
}

// Two copies in the same second: the first is not written over.
TEST(DataFileKeep, ACopyOfTheSameSecondIsNumbered)
{
    test::HostScope host;
    host->setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    ASSERT_TRUE(platform::saveFile(path, "first"));
    const platform::KeptCopy one = platform::keepUnreadableFile(path, dir.path(), QStringLiteral("k"));
    ASSERT_TRUE(platform::saveFile(path, "second"));
    const platform::KeptCopy two = platform::keepUnreadableFile(path, dir.path(), QStringLiteral("k"));
    ASSERT_TRUE(one.ok() && two.ok());
    EXPECT_NE(one.path, two.path);
    EXPECT_EQ(bytesOf(one.path), "first");
    EXPECT_EQ(bytesOf(two.path), "second");
}

// Where a copy was made, the user is told where it went.
TEST(DataFileKeep, TellsTheUserWhereTheCopyWent)
{
    test::HostScope host;
    const QString path = platform::dataFolder() + QStringLiteral("keeptest.xml");
    ASSERT_TRUE(platform::saveFile(path, "<broken"));
    ASSERT_TRUE(platform::keepUnreadableBeforeWriting(path, QStringLiteral("测试文件")));
    ASSERT_EQ(host->messages().size(), 1u);
    const QString text = host->messageTexts().front();
    const QStringList kept
        = QDir(platform::userDataFolder()).entryList({QStringLiteral("keeptest_损坏备份_*.xml")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(text.contains(kept.front())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("测试文件"))) << text.toStdString();
    EXPECT_EQ(bytesOf(platform::userDataFolder() + kept.front()), "<broken");
    ASSERT_TRUE(QFile::remove(platform::userDataFolder() + kept.front()));
    QFile::remove(path);

    // Nothing there: nothing to keep, nothing said.
    EXPECT_TRUE(platform::keepUnreadableBeforeWriting(path, QStringLiteral("测试文件")));
    EXPECT_EQ(host->messages().size(), 1u);
}

// Why no copy of a damaged file can be made: the file itself cannot be
// read, or the copy cannot be written into the user-data folder. The file
// layer refuses it as the system would, so that the test holds for root
// too, who reads and writes any file.
struct RefusedCopyCase {
    const char* name;
    platform::FileAccess access;
    bool atTheFile; // the file itself, else the user-data folder
    int systemError;
    const char* why; // in the message, besides that nothing was written
};

void PrintTo(const RefusedCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataFileKeepRefused : public ::testing::TestWithParam<RefusedCopyCase> {};

// Where no copy can be made the writer is told not to write, the user is
// told why, and nothing is left behind.
TEST_P(DataFileKeepRefused, NothingIsWrittenAndTheUserIsToldWhy)
{
    const RefusedCopyCase& c = GetParam();
    test::HostScope host;
    const QString path = platform::dataFolder() + QStringLiteral("refusedkeep.xml");
    ASSERT_TRUE(platform::saveFile(path, "<broken"));
    const QStringList copies{QStringLiteral("refusedkeep_损坏备份_*")};
    bool written = true;
    {
        const test::FileFaultScope refused(c.access, c.atTheFile ? path : platform::userDataFolder(),
                                           c.systemError);
        written = platform::keepUnreadableBeforeWriting(path, QStringLiteral("测试文件"));
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Stop);
    const QString text = host->messageTexts().front();
    EXPECT_TRUE(text.contains(QStringLiteral("修改没有写入文件"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
    EXPECT_TRUE(QDir(platform::userDataFolder()).entryList(copies, QDir::Files).isEmpty());
    EXPECT_EQ(bytesOf(path), "<broken");
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    DataFileKeep, DataFileKeepRefused,
    ::testing::Values(
        RefusedCopyCase{"FileNotReadable", platform::FileAccess::Read, true, EACCES, "没有读取这个文件的权限"},
        RefusedCopyCase{"FileReadFails", platform::FileAccess::Read, true, EIO, "磁盘读写出错"},
        RefusedCopyCase{"DiskFull", platform::FileAccess::Write, false, ENOSPC, "磁盘空间已满"},
        RefusedCopyCase{"ReadOnlyDisk", platform::FileAccess::Write, false, EROFS, "磁盘是只读的"},
        RefusedCopyCase{"FolderNotWritable", platform::FileAccess::Write, false, EACCES, "没有写入的权限"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
