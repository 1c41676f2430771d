/*
 * Tests the platform layer for reading and saving files: saveFile with bytes or with a writer
 * callback, StagedFile's write then commit, readFile, nameBeside and linkedFile. It also tests the
 * functions that turn a system error number into a message in the user's Chinese. Each test works
 * inside its own QTemporaryDir; a FileResult is tested as a bool, and its error() text is compared
 * word for word. The full-disk and read-only tests mount a test::TestDisk and are skipped, with
 * its reason, where it cannot be mounted. Across every way of writing, a failed save must leave
 * the old file whole and nothing beside it.
 */
#include "platform/savefile.h"

#include "tests/support/testdisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Fixture giving each test a fresh temporary folder. path() names one file in it, and contents()
// reads that file back, flagging a failed read without stopping the test, since ASSERT cannot be
// used in a function that returns a value.
class SaveFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("lib.jlb")); }
    QByteArray contents() const
    {
        QByteArray data;
        EXPECT_TRUE(platform::readFile(path(), &data));
        return data;
    }
};

TEST_F(SaveFile, ReplacesTheFileWithoutStaleTail)
{
    ASSERT_TRUE(platform::saveFile(path(), QByteArray("a long first version")));
    // The second version is shorter, so a save that overwrote in place without truncating would
    // leave the end of the first.
    ASSERT_TRUE(platform::saveFile(path(), QByteArray("short")));
    EXPECT_EQ(contents(), QByteArray("short"));
}

// Names up to the longest the file system takes are saved, by each way of
// writing, and the names of the files beside them fit too, cut short by
// whole characters.
TEST_F(SaveFile, TheLongestNamesAreSaved)
{
    // At three bytes per character, 83 characters make 249 bytes; adding .pld gives 253 and ab.pld
    // gives 255. The ASSERT in the loop confirms these sizes through the local file name encoding.
    const QString stem = QString(83, QChar(0x957F)); // 长: three bytes each
    const struct {
        QString name;
        qsizetype bytes;
    } cases[] = {{stem + QStringLiteral(".pld"), 253},
                 {stem + QStringLiteral("ab.pld"), 255},
                 {QString(255, u'a'), 255},
                 {QString(84, QChar(0x957F)) + QStringLiteral("a"), 253},
                 // 𠀀, four bytes, is two UTF-16 units: a cut keeps both or neither.
                 {QStringLiteral("a") + QString::fromUcs4(U"\U00020000").repeated(63), 253}};
    // Each name is saved new, saved over, and saved through a StagedFile. Afterwards the folder
    // must hold only that file, hidden entries included, so no temporary may remain.
    for (const auto& c : cases) {
        ASSERT_EQ(QFile::encodeName(c.name).size(), c.bytes);
        const QString file = dir.filePath(c.name);
        SCOPED_TRACE(c.bytes);
        const platform::FileResult saved = platform::saveFile(file, QByteArray("first"));
        ASSERT_TRUE(saved) << saved.error().toStdString();
        ASSERT_TRUE(platform::saveFile(file, QByteArray("second")));
        QByteArray bytes;
        ASSERT_TRUE(platform::readFile(file, &bytes));
        EXPECT_EQ(bytes, QByteArray("second"));
        platform::StagedFile staged;
        ASSERT_TRUE(staged.write(file, QByteArray("third")));
        ASSERT_TRUE(staged.commit());
        ASSERT_TRUE(platform::readFile(file, &bytes));
        EXPECT_EQ(bytes, QByteArray("third"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
        ASSERT_TRUE(QFile::remove(file));
        // A name beside it with a suffix keeps the folder and fits.
        const QString beside = platform::nameBeside(file, QStringLiteral("$$$"));
        EXPECT_TRUE(beside.startsWith(dir.path() + u'/'));
        EXPECT_TRUE(beside.endsWith(QStringLiteral("$$$")));
        const QString besideName = QFileInfo(beside).fileName();
        EXPECT_LE(QFile::encodeName(besideName).size(), 255);
        // Cut by whole characters: what is left of the name, before the
        // mark a cut name carries, is a start of it.
        EXPECT_TRUE(besideName.isValidUtf16());
        // chopped(3) drops the $$$. Every name here is at least 253 bytes, so with the three-byte
        // suffix it cannot stay whole within the 255 checked above. What remains must carry the
        // mark, and once the mark is removed it must be a prefix of the name.
        QString kept = besideName.chopped(3);
        static const QRegularExpression mark(QStringLiteral("~[0-9a-f]{8}$"));
        if (kept != c.name) {
            EXPECT_TRUE(mark.match(kept).hasMatch()) << kept.toStdString();
            kept.remove(mark);
        }
        EXPECT_TRUE(c.name.startsWith(kept));
        // The cut name must also be one that a save actually accepts.
        EXPECT_TRUE(platform::saveFile(beside, QByteArray("x")));
        ASSERT_TRUE(QFile::remove(beside));
    }
    // A short name is only given its suffix.
    EXPECT_EQ(platform::nameBeside(dir.filePath(QStringLiteral("a.pld")), QStringLiteral("$$$")),
              dir.filePath(QStringLiteral("a.pld$$$")));
    // A name longer than any the system takes is refused with its reason.
    EXPECT_EQ(platform::saveFile(dir.filePath(QString(256, u'a')), QByteArray("x")).error(),
              QStringLiteral("文件名太长。"));
}

// A new file gets what the user's file-creation mask leaves of read and
// write for all; a file written over keeps its own permissions.
TEST_F(SaveFile, PermissionsFollowTheMaskOrTheOlderFile)
{
    // QFile::permissions also reports the user bits, which depend on who runs the test, so only
    // the owner, group and other bits are compared.
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::WriteOther | QFile::ExeOther;
    // Mask 027 takes read-write for all, 0666, down to 0640: owner read and write, group read,
    // nothing for others.
    const mode_t before = ::umask(027);
    ASSERT_TRUE(platform::saveFile(path(), QByteArray("new")));
    ::umask(before);
    EXPECT_EQ(QFile::permissions(path()) & kept,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // 0604 is a set the mask would not give, so finding it after the save shows the old file's
    // permissions were carried over.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(platform::saveFile(path(), QByteArray("again")));
    EXPECT_EQ(QFile::permissions(path()) & kept,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
}

TEST_F(SaveFile, WriterThatFailsHalfwayLeavesOldFileWhole)
{
    const QByteArray old("old library bytes");
    ASSERT_TRUE(platform::saveFile(path(), old));

    // A writer returning false must fail the save with a reason, even though it has already
    // written bytes.
    const platform::FileResult saved = platform::saveFile(path(), [](QIODevice& out) {
        out.write("half of the new");
        return false;
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
    EXPECT_EQ(contents(), old);

    // An exception from the writer passes out of saveFile, and the old file must survive that path
    // too.
    EXPECT_THROW((void)platform::saveFile(path(),
                                          [](QIODevice& out) -> bool {
                                              out.write("partial");
                                              throw std::runtime_error("disk gone");
                                          }),
                 std::runtime_error);
    EXPECT_EQ(contents(), old);
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(SaveFile, UnwritableTargetFailsWithReason)
{
    // Two folder levels are missing. The save fails with some reason, whose text is not pinned
    // here.
    const platform::FileResult saved =
        platform::saveFile(dir.filePath(QStringLiteral("missing/sub/x.bin")), QByteArray("x"));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
    // A folder in the way of the target.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // A folder standing at the target path is refused with the message that it is a folder, not a
    // file.
    EXPECT_EQ(platform::saveFile(dir.filePath(QStringLiteral("taken")), QByteArray("x")).error(),
              QStringLiteral("这是一个文件夹，不是文件。"));
}

// A staged save is written whole and then committed, dropped before its
// commit, or refused where nothing can be written.
TEST_F(SaveFile, AStagedSaveReplacesTheFileOnlyWhenCommitted)
{
    const QByteArray old("old workbook");
    ASSERT_TRUE(platform::saveFile(path(), old));
    // Lists hidden files and folders too, so any temporary that a staged write leaves behind would
    // show up.
    const auto entries = [this] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    {
        // Written but never committed: leaving the block destroys it, and the old file and the
        // folder listing must be as before.
        platform::StagedFile dropped;
        ASSERT_TRUE(dropped.write(path(), QByteArray("new workbook")));
        EXPECT_EQ(contents(), old);
    }
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("lib.jlb")});

    platform::StagedFile staged;
    ASSERT_TRUE(staged.write(path(), QByteArray("new")));
    const platform::FileResult committed = staged.commit();
    ASSERT_TRUE(committed) << committed.error().toStdString();
    EXPECT_EQ(contents(), QByteArray("new"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("lib.jlb")});
    // Committed once; a second commit has nothing to put in place.
    EXPECT_EQ(staged.commit().error(), QStringLiteral("文件没有写出。"));
    EXPECT_EQ(contents(), QByteArray("new"));

    // A write into a missing folder reports the missing folder at write time, and commit then has
    // nothing to put in place.
    platform::StagedFile nowhere;
    EXPECT_EQ(nowhere.write(dir.filePath(QStringLiteral("missing/x.xlsx")), QByteArray("x")).error(),
              QStringLiteral("文件所在的文件夹不存在。"));
    EXPECT_FALSE(nowhere.commit());
}

// Why a file could not be written is told in the user's words, whatever
// the step of the save that failed.
struct WriteFailureCase {
    const char* name;
    int systemError;
    const char* text;
};

class WriteFailure : public ::testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailure, IsToldInTheUsersWords)
{
    QTemporaryDir dir;
    EXPECT_EQ(platform::writeFailureText(dir.filePath(QStringLiteral("a.pld")), GetParam().systemError),
              QString::fromUtf8(GetParam().text));
}

// ENOSPC and EDQUOT share one disk-full message, and 0 gives only a general write error.
INSTANTIATE_TEST_SUITE_P(
    Reasons, WriteFailure,
    ::testing::Values(WriteFailureCase{"DiskFull", ENOSPC, "磁盘空间已满，文件没有写完。"},
                      WriteFailureCase{"QuotaUsedUp", EDQUOT, "磁盘空间已满，文件没有写完。"},
                      WriteFailureCase{"ReadOnlyDisk", EROFS, "文件所在的磁盘是只读的。"},
                      WriteFailureCase{"NoPermission", EACCES, "没有写入的权限：文件或它所在的文件夹是只读的。"},
                      WriteFailureCase{"NoFolder", ENOENT, "文件所在的文件夹不存在。"},
                      WriteFailureCase{"TooLarge", EFBIG, "文件太大，超出了磁盘所能保存的大小。"},
                      WriteFailureCase{"DiskError", EIO, "磁盘读写出错。"},
                      // Nothing known of the system: a folder with room
                      // that may be written.
                      WriteFailureCase{"Unknown", 0, "写入出错。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFile, AFolderThatIsNotThereIsToldAsSuch)
{
    EXPECT_EQ(platform::saveFile(dir.filePath(QStringLiteral("missing/x.bin")), QByteArray("x")).error(),
              QStringLiteral("文件所在的文件夹不存在。"));
}

// On a disk that is full, every way of writing says so, and the file that
// was there stays whole, with nothing left beside it.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The disk sits inside the temporary folder; if it cannot be mounted, GTEST_SKIP here
        // skips the test body with the disk's reason.
        disk = std::make_unique<test::TestDisk>(dir.filePath(QStringLiteral("disk")));
        if (!disk->mounted())
            GTEST_SKIP() << disk->why().toStdString();
        // The old file is saved before fill(), so it already exists on the disk once the disk is
        // full.
        ASSERT_TRUE(platform::saveFile(target(), old));
        ASSERT_TRUE(disk->fill());
    }
    // Releases the disk in TearDown, before the fixture's members are destroyed and dir removes
    // the folder the disk sits in.
    void TearDown() override { disk.reset(); }
    QString target() const { return disk->filePath(QStringLiteral("a.pld")); }
    // Expects the old 3000 bytes to read back and the disk folder to hold only the filler and the
    // target, hidden files included, so no temporary remains.
    void expectOldFileOnly()
    {
        QByteArray now;
        EXPECT_TRUE(platform::readFile(target(), &now));
        EXPECT_EQ(now, old);
        EXPECT_EQ(QDir(disk->path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral(".filler"), QStringLiteral("a.pld")}));
    }

    QTemporaryDir dir;
    std::unique_ptr<test::TestDisk> disk;
    const QByteArray old = QByteArray(3000, 'o');
    const QByteArray larger = QByteArray(200 * 1024, 'n');
    const QString full = QStringLiteral("磁盘空间已满，文件没有写完。");
};

TEST_F(FullDisk, ASaveSaysTheDiskIsFull)
{
    // Both a 10-byte save and a 200 KiB save must report the full disk, and the old file is
    // checked after each one.
    for (const QByteArray& data : {QByteArray(10, 'n'), larger}) {
        const platform::FileResult saved = platform::saveFile(target(), data);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.error(), full) << data.size();
        expectOldFileOnly();
    }
}

TEST_F(FullDisk, AStreamedSaveSaysTheDiskIsFull)
{
    // The writer reports whether all 200 KiB went out; the save's error must still be the
    // disk-full text.
    EXPECT_EQ(platform::saveFile(target(), [this](QIODevice& out) { return out.write(larger) == larger.size(); })
                  .error(),
              full);
    expectOldFileOnly();
}

TEST_F(FullDisk, AStagedSaveSaysTheDiskIsFull)
{
    {
        platform::StagedFile staged;
        // The failure surfaces at write, before commit, and commit afterwards still fails.
        EXPECT_EQ(staged.write(target(), larger).error(), full);
        EXPECT_FALSE(staged.commit());
    }
    expectOldFileOnly();
}

TEST_F(SaveFile, AReadOnlyDiskIsToldAsSuch)
{
    test::TestDisk disk(dir.filePath(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    ASSERT_TRUE(platform::saveFile(disk.filePath(QStringLiteral("a.pld")), QByteArray("old")));
    // Once the disk is made read-only, replacing an existing file and staging a new one both give
    // the read-only disk text.
    ASSERT_TRUE(disk.makeReadOnly());
    EXPECT_EQ(platform::saveFile(disk.filePath(QStringLiteral("a.pld")), QByteArray("new")).error(),
              QStringLiteral("文件所在的磁盘是只读的。"));
    platform::StagedFile staged;
    EXPECT_EQ(staged.write(disk.filePath(QStringLiteral("b.xlsx")), QByteArray("new")).error(),
              QStringLiteral("文件所在的磁盘是只读的。"));
}

TEST_F(SaveFile, ReadOfMissingFileFails)
{
    // data starts non-empty. Only the failure and its reason are checked, not what data holds
    // afterwards.
    QByteArray data("unchanged");
    const platform::FileResult read = platform::readFile(path(), &data);
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.error().isEmpty());
}

// A save through a chain of symbolic links writes the file they lead to and
// leaves every link a link, by each way of writing.
TEST_F(SaveFile, ASaveThroughLinksWritesWhereTheyLead)
{
    QDir top(dir.path());
    for (const char* folder : {"desk", "mid", "real"})
        ASSERT_TRUE(top.mkdir(QString::fromLatin1(folder)));
    const QString real = dir.filePath(QStringLiteral("real/a.pld"));
    const QString mid = dir.filePath(QStringLiteral("mid/a.pld"));
    const QString desk = dir.filePath(QStringLiteral("desk/a.pld"));
    ASSERT_TRUE(platform::saveFile(real, QByteArray("first")));
    // The links are relative: mid points into real, and desk points into mid, so desk reaches the
    // file through two links.
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/a.pld"), mid));
    ASSERT_TRUE(QFile::link(QStringLiteral("../mid/a.pld"), desk));
    // linkedFile follows the whole chain to the final path.
    EXPECT_EQ(platform::linkedFile(desk), real);

    // Each link must still be a link with its old target, real must be a plain file holding the
    // bytes, and each folder must hold only a.pld. QDir::System also lists broken links.
    const auto expectLinksAndHolds = [&](const QByteArray& bytes) {
        EXPECT_TRUE(QFileInfo(desk).isSymLink());
        EXPECT_TRUE(QFileInfo(mid).isSymLink());
        EXPECT_EQ(QFileInfo(desk).symLinkTarget(), mid);
        EXPECT_EQ(QFileInfo(mid).symLinkTarget(), real);
        EXPECT_FALSE(QFileInfo(real).isSymLink());
        QByteArray now;
        EXPECT_TRUE(platform::readFile(real, &now));
        EXPECT_EQ(now, bytes);
        // Nothing is left beside any of them.
        for (const char* folder : {"desk", "mid", "real"})
            EXPECT_EQ(QDir(dir.filePath(QString::fromLatin1(folder))).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList{QStringLiteral("a.pld")});
    };
    ASSERT_TRUE(platform::saveFile(desk, QByteArray("second")));
    expectLinksAndHolds("second");
    ASSERT_TRUE(platform::saveFile(desk, [](QIODevice& out) { return out.write("third") == 5; }));
    expectLinksAndHolds("third");
    platform::StagedFile staged;
    ASSERT_TRUE(staged.write(desk, QByteArray("fourth")));
    ASSERT_TRUE(staged.commit());
    expectLinksAndHolds("fourth");

    // A link to a file that is not there yet: the file is made where it
    // leads.
    ASSERT_TRUE(QFile::remove(real));
    // With real removed, desk leads through mid to nothing. The save must create real at the end
    // of the chain rather than replace a link.
    ASSERT_TRUE(platform::saveFile(desk, QByteArray("fifth")));
    expectLinksAndHolds("fifth");
}

TEST_F(SaveFile, ACircleOfLinksIsRefusedInTheUsersWords)
{
    const QString a = dir.filePath(QStringLiteral("a.pld"));
    const QString b = dir.filePath(QStringLiteral("b.pld"));
    // a points to b and b points to a, so resolving either one never ends.
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    const QString loop = QStringLiteral("符号链接的层数太多（可能链接成了一个圈）");
    const platform::FileResult saved = platform::saveFile(a, QByteArray("x"));
    // startsWith is used because each kind of access may extend the loop text; the read message,
    // for one, adds that the file cannot be found.
    EXPECT_TRUE(saved.error().startsWith(loop)) << saved.error().toStdString();
    platform::StagedFile staged;
    EXPECT_TRUE(staged.write(a, QByteArray("x")).error().startsWith(loop));
    QByteArray bytes;
    EXPECT_TRUE(platform::readFile(a, &bytes).error().startsWith(loop));
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_TRUE(QFileInfo(b).isSymLink());
}

// Files beside two lists whose long names begin alike (78 characters in
// common, each cut to fit) keep names of their own.
TEST_F(SaveFile, NamesCutShortStayApart)
{
    // 78 three-byte characters make 234 bytes, or 239 with 1.pld. The two dollar-sign suffixes, 19
    // and 21 bytes, push the names past 255, while .bak.list brings them to 248.
    const QString common(78, QChar(0x6881)); // 梁: three bytes each
    const QString one = dir.filePath(common + QStringLiteral("1.pld"));
    const QString two = dir.filePath(common + QStringLiteral("2.pld"));
    for (const QString& suffix :
         {QStringLiteral("$$$2026-03-18-10-30"), QStringLiteral("$$$2026-03-18-10-30-2"), QStringLiteral(".bak.list")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString first = platform::nameBeside(one, suffix);
        const QString second = platform::nameBeside(two, suffix);
        EXPECT_NE(first, second);
        EXPECT_EQ(platform::nameBeside(one, suffix), first) << "the same name every time";
        for (const QString& name : {first, second}) {
            EXPECT_TRUE(name.endsWith(suffix));
            // However the names are cut, at least the first 70 of the shared characters stay.
            EXPECT_TRUE(QFileInfo(name).fileName().startsWith(common.left(70)));
            EXPECT_LE(QFile::encodeName(QFileInfo(name).fileName()).size(), 255);
            EXPECT_TRUE(platform::saveFile(name, QByteArray("x")));
        }
    }
}

// Every reason the system gives is told in the program's words: no English
// text of the system's inside a Chinese message.
TEST(FailureText, NeverInTheSystemsOwnWords)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.pld"));
    const auto hasLatinWord = [](const QString& text) {
        for (const QChar c : text)
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
                return true;
        return false;
    };
    // Each error number from 1 through 133 must have some text, and none of the three texts may
    // contain an ASCII letter, so the system's own text never shows through.
    for (int error = 1; error < 134; ++error) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(platform::systemErrorText(error).isEmpty());
        EXPECT_FALSE(hasLatinWord(platform::systemErrorText(error))) << platform::systemErrorText(error).toStdString();
        EXPECT_FALSE(hasLatinWord(platform::readFailureText(file, error)));
        EXPECT_FALSE(hasLatinWord(platform::writeFailureText(file, error)));
    }
}

struct ReadFailureCase {
    const char* name;
    int systemError;
    const char* text;
};

class ReadFailure : public ::testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailure, IsToldInTheUsersWords)
{
    QTemporaryDir dir;
    EXPECT_EQ(platform::readFailureText(dir.filePath(QStringLiteral("a.pld")), GetParam().systemError),
              QString::fromUtf8(GetParam().text));
}

// An unknown number such as 200 is given by its number inside the message, and 0 gives a bare
// general read error.
INSTANTIATE_TEST_SUITE_P(
    Reasons, ReadFailure,
    ::testing::Values(ReadFailureCase{"Missing", ENOENT, "文件不存在。"},
                      ReadFailureCase{"NoPermission", EACCES, "没有读取这个文件的权限。"},
                      ReadFailureCase{"LinkCircle", ELOOP, "符号链接的层数太多（可能链接成了一个圈），找不到文件。"},
                      ReadFailureCase{"DiskError", EIO, "读取出错：磁盘读写出错。"},
                      ReadFailureCase{"UnknownNumber", 200, "读取出错：系统错误号200。"},
                      ReadFailureCase{"Unknown", 0, "读取出错。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFile, AMissingFileIsToldInTheUsersWords)
{
    QByteArray data;
    EXPECT_EQ(platform::readFile(path(), &data).error(), QStringLiteral("文件不存在。"));
}

TEST(LoadReplacing, KeepsTheOldObjectWhenLoadFails)
{
    std::vector<int> target{1, 2, 3};
    // The loader adds 9 to a fresh object and then fails, so the target keeps 1, 2, 3.
    EXPECT_FALSE(platform::loadReplacing(target, [](std::vector<int>& fresh) {
        fresh.push_back(9);
        return false;
    }));
    EXPECT_EQ(target, (std::vector<int>{1, 2, 3}));
    // On success the target becomes the fresh object, which started empty, giving {9} rather than
    // 1, 2, 3, 9.
    EXPECT_TRUE(platform::loadReplacing(target, [](std::vector<int>& fresh) {
        fresh.push_back(9);
        return true;
    }));
    EXPECT_EQ(target, (std::vector<int>{9}));
}

} // namespace
