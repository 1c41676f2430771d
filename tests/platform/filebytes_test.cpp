#include "platform/filebytes.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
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
    const platform::FileResult opened = file.open(path);
    ASSERT_TRUE(opened) << opened.error().toStdString();
    EXPECT_EQ(file.bytes(), written);
    EXPECT_FALSE(file.changedWhileRead());

    // Read on a thread of its own: the same bytes, every one of them there
    // once the read ended.
    ASSERT_TRUE(file.start(path));
    EXPECT_EQ(file.waitFor(written.size()), written.size());
    EXPECT_EQ(file.waitFor(written.size() + 1), written.size());
    ASSERT_TRUE(file.finish());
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
// plain file (a folder, a device, a pipe no one writes into) is refused
// before anything is read, and neither it nor readFile waits on it.
TEST(FileBytes, RefusesWhatIsNoPlainFile)
{
    QTemporaryDir dir;
    platform::FileBytes file;
    ASSERT_TRUE(platform::saveFile(dir.filePath(QStringLiteral("a.pld")), QByteArray("a")));
    ASSERT_TRUE(file.open(dir.filePath(QStringLiteral("a.pld"))));

    const platform::FileResult missing = file.open(dir.filePath(QStringLiteral("missing.pld")));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
    EXPECT_TRUE(file.bytes().isEmpty());

    const QString pipe = dir.filePath(QStringLiteral("x.pld"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString notPlain = QStringLiteral("这不是一个普通文件（可能是管道或设备），不能读取。");
    const struct {
        QString path;
        QString why;
    } cases[] = {{dir.path(), QStringLiteral("这是一个文件夹，不是文件。")},
                 {QStringLiteral("/dev/null"), notPlain},
                 {QStringLiteral("/dev/zero"), notPlain},
                 {pipe, notPlain}};
    for (const auto& c : cases) {
        ASSERT_TRUE(file.open(dir.filePath(QStringLiteral("a.pld"))));
        EXPECT_EQ(file.open(c.path).error(), c.why) << c.path.toStdString();
        EXPECT_TRUE(file.bytes().isEmpty());
        EXPECT_FALSE(file.changedWhileRead());
        ASSERT_TRUE(file.open(dir.filePath(QStringLiteral("a.pld"))));
        EXPECT_EQ(file.start(c.path).error(), c.why) << c.path.toStdString();
        EXPECT_TRUE(file.bytes().isEmpty());
        EXPECT_FALSE(file.changedWhileRead());
        QByteArray bytes("kept");
        EXPECT_EQ(platform::readFile(c.path, &bytes).error(), c.why) << c.path.toStdString();
        EXPECT_EQ(bytes, QByteArray("kept"));
    }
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
        // Read whole, or on a thread of its own.
        platform::FileBytes file;
        const platform::FileResult opened = i % 2 ? file.open(path) : [&file, &path] {
            if (const platform::FileResult started = file.start(path); !started)
                return started;
            return file.finish();
        }();
        if (!opened) {
            EXPECT_TRUE(file.changedWhileRead()) << opened.error().toStdString();
            EXPECT_EQ(opened.error(), QStringLiteral("文件在读取时被其他程序改动。"));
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
