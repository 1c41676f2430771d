#include "platform/filebytes.h"

#include "platform/savefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/vfs.h>

namespace {

QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4096) & 0xFF);
    return bytes;
}

struct FileCase {
    const char* name;
    qsizetype size;
};

class FileBytesOfSize : public ::testing::TestWithParam<FileCase> {
protected:
    QTemporaryDir dir;
};

// A file's bytes are the file's whole, whatever its size, and a plain file
// of a local disk that holds any is mapped rather than copied.
TEST_P(FileBytesOfSize, GivesTheWholeFile)
{
    const QString path = dir.filePath(QStringLiteral("list.pld"));
    const QByteArray written = patterned(GetParam().size);
    ASSERT_TRUE(platform::saveFile(path, written));
    struct statfs system {};
    ASSERT_EQ(::statfs(QFile::encodeName(path).constData(), &system), 0);

    platform::FileBytes file;
    QString error;
    ASSERT_TRUE(file.open(path, &error)) << error.toStdString();
    EXPECT_EQ(file.bytes(), written);
    EXPECT_EQ(file.isMapped(), !written.isEmpty() && platform::mayMapFileSystem(long(system.f_type)));

    // Opened again, the first file's bytes are let go and the second's taken.
    const QString other = dir.filePath(QStringLiteral("other.pld"));
    ASSERT_TRUE(platform::saveFile(other, QByteArray("other")));
    ASSERT_TRUE(file.open(other));
    EXPECT_EQ(file.bytes(), QByteArray("other"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileBytesOfSize,
                         ::testing::Values(FileCase{"Empty", 0}, FileCase{"OneByte", 1},
                                           FileCase{"PageAndOne", 4097},
                                           FileCase{"Megabytes", 3 * 1024 * 1024 + 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// What cannot be opened fails with a reason and holds no bytes; what is no
// plain file is read, never mapped.
TEST(FileBytes, FailsOrReadsWhatIsNoPlainFile)
{
    QTemporaryDir dir;
    platform::FileBytes file;
    ASSERT_TRUE(platform::saveFile(dir.filePath(QStringLiteral("a.pld")), QByteArray("a")));
    ASSERT_TRUE(file.open(dir.filePath(QStringLiteral("a.pld"))));

    QString error;
    EXPECT_FALSE(file.open(dir.filePath(QStringLiteral("missing.pld")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(file.bytes().isEmpty());
    EXPECT_FALSE(file.isMapped());

    error.clear();
    EXPECT_FALSE(file.open(dir.path(), &error));
    EXPECT_FALSE(file.isMapped());

    // A device is read as a stream, even where it says it is empty.
    ASSERT_TRUE(file.open(QStringLiteral("/dev/null"), &error)) << error.toStdString();
    EXPECT_TRUE(file.bytes().isEmpty());
    EXPECT_FALSE(file.isMapped());
}

struct SystemCase {
    const char* name;
    long type;
    bool mapped;
};

class FileSystems : public ::testing::TestWithParam<SystemCase> {};

// Files on network shares and user-space file systems may be cut short by
// another machine while they are read: they are read, not mapped.
TEST_P(FileSystems, MapOnlyLocalDisks)
{
    EXPECT_EQ(platform::mayMapFileSystem(GetParam().type), GetParam().mapped);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileSystems,
    ::testing::Values(SystemCase{"Ext4", 0xEF53, true}, SystemCase{"Xfs", 0x58465342, true},
                      SystemCase{"Btrfs", 0x9123683E, true}, SystemCase{"Tmpfs", 0x01021994, true},
                      SystemCase{"Nfs", 0x6969, false}, SystemCase{"Smb", 0x517B, false},
                      SystemCase{"Cifs", long(0xFF534D42), false},
                      SystemCase{"Smb2", long(0xFE534D42), false},
                      SystemCase{"Fuse", 0x65735546, false}, SystemCase{"NineP", 0x01021997, false},
                      SystemCase{"Ceph", 0x00C36400, false}, SystemCase{"Afs", 0x5346414F, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
