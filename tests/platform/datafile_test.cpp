#include "platform/datafile.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
