#include "platform/filebytes.h"

#include "platform/savefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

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

// A file's bytes are the file's whole, whatever its size.
TEST_P(FileBytesOfSize, GivesTheWholeFile)
{
    const QString path = dir.filePath(QStringLiteral("list.pld"));
    const QByteArray written = patterned(GetParam().size);
    ASSERT_TRUE(platform::saveFile(path, written));

    platform::FileBytes file;
    QString error;
    ASSERT_TRUE(file.open(path, &error)) << error.toStdString();
    EXPECT_EQ(file.bytes(), written);
    EXPECT_FALSE(file.changedWhileRead());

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
// plain file is read as a stream.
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

    error.clear();
    EXPECT_FALSE(file.open(dir.path(), &error));

    // A device is read as a stream, even where it says it is empty.
    ASSERT_TRUE(file.open(QStringLiteral("/dev/null"), &error)) << error.toStdString();
    EXPECT_TRUE(file.bytes().isEmpty());
}

// Another program cuts the file short and writes it again in place, over
// and over, while it is read: each read gives the file as it stood at one
// moment or says it changed, never a fault.
TEST(FileBytes, AFileRewrittenWhileItIsReadIsWholeOrRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pld"));
    const QByteArray whole = patterned(8 * 1024 * 1024 + 3);
    ASSERT_TRUE(platform::saveFile(path, whole));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int round = 0; !stop; ++round) {
            const off_t cut = round % 2 ? 0 : off_t(whole.size() / 2);
            if (::ftruncate(fd, cut) != 0)
                return;
            if (::pwrite(fd, whole.constData() + cut, std::size_t(whole.size() - cut), cut)
                != whole.size() - cut)
                return;
        }
    });
    int changed = 0;
    for (int i = 0; i < 60; ++i) {
        platform::FileBytes file;
        QString error;
        if (!file.open(path, &error)) {
            EXPECT_TRUE(file.changedWhileRead()) << error.toStdString();
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(file.bytes().isEmpty());
            ++changed;
            continue;
        }
        const QByteArray& bytes = file.bytes();
        // The writer writes the same bytes again, so the file at any
        // moment is the start of them.
        EXPECT_EQ(bytes, whole.left(bytes.size())) << "a read of " << bytes.size() << " bytes";
    }
    stop = true;
    writer.join();
    ::close(fd);
    RecordProperty("changed", changed);
}

} // namespace
