/*
 * Exercises the common-bar storage code: parsing key texts, reading and writing key list files in
 * the data folder, and reading and writing the XML category files per kind. List files are named
 * relative to GetRODOFilePath(), so most tests write a file there under a distinct name and then
 * read it back through readListFile or compare raw bytes. Category tests use either a temporary
 * folder through readFile/writeFile or the real per-kind file through
 * readCategoryFile/writeCategoryFile, restoring the shipped bytes afterwards. test::HostScope
 * records the host's message boxes and wait calls so tests can check what the user was shown.
 */
#include "shapeui/commonbar.h"

#include "core/geometry/datafolder.h"
#include "platform/folders.h"
#include "platform/savefile.h"
#include "tests/support/fixtures.h"
#include "tests/support/recordinghost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

using Keys = std::vector<CSteelRecordId>;

// Uses EXPECT rather than ASSERT so a failed read is reported and the caller still gets an empty
// array to compare against.
QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    EXPECT_TRUE(platform::readFile(path, &bytes)) << path.toStdString();
    return bytes;
}

// A failing ASSERT here returns only from this helper, so the calling test carries on after the
// failure is recorded.
void putFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(platform::saveFile(path, bytes)) << path.toStdString();
}

// Gives record numbers 1 to count under one main id, for example keyRange(101, 3) gives 101-1,
// 101-2, 101-3; a count of zero or less gives an empty list.
Keys keyRange(int mainId, int count)
{
    Keys keys;
    for (int i = 1; i <= count; ++i)
        keys.push_back({mainId, i});
    return keys;
}

struct KeyTextCase {
    const char* name;
    const char* text;
    CSteelRecordId key;
};

class KeyText : public ::testing::TestWithParam<KeyTextCase> {};

// Compares the two fields separately so a failure names the field that differs.
TEST_P(KeyText, Parses)
{
    const KeyTextCase& c = GetParam();
    const CSteelRecordId key = parseKeyText(QString::fromUtf8(c.text));
    EXPECT_EQ(key.m_mainId, c.key.m_mainId);
    EXPECT_EQ(key.m_recordNo, c.key.m_recordNo);
}

// Together these cases pin the parser's rules: a dash is required and must not be the first
// character, otherwise the key is null (-1, -1). Each side reads leading blanks, an optional sign
// and decimal digits, stops at the first other character, and gives 0 if no digit is found. Only
// the first dash splits, so "1-2-3" gives 1 and 2. Values beyond int saturate, for example
// 99999999999 becomes INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    CommonBar, KeyText,
    ::testing::Values(
        KeyTextCase{"Padded", "101-005", {101, 5}},
        KeyTextCase{"Unpadded", "101-5", {101, 5}},
        KeyTextCase{"NoDash", "101", {-1, -1}},
        KeyTextCase{"DashFirst", "-5", {-1, -1}},
        KeyTextCase{"Empty", "", {-1, -1}},
        KeyTextCase{"TrailingGarbage", "101-5x", {101, 5}},
        KeyTextCase{"NothingAfterDash", "101-", {101, 0}},
        KeyTextCase{"LettersGiveZero", "abc-def", {0, 0}},
        KeyTextCase{"BlanksAndSigns", " 101- +7", {101, 7}},
        KeyTextCase{"NegativeNumberKept", "101--5", {101, -5}},
        KeyTextCase{"OnlyTheFirstDashSplits", "1-2-3", {1, 2}},
        KeyTextCase{"BlankBeforeDash", " -5", {0, 5}},
        KeyTextCase{"WideDigitsAreNoDigits", "１０１-7", {0, 7}},
        KeyTextCase{"HugeSaturates", "99999999999-1", {INT_MAX, 1}},
        KeyTextCase{"HugeNegativeSaturates", "1--99999999999", {1, INT_MIN}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListBytesCase {
    const char* name;
    QByteArray bytes;
    Keys keys;
};

class ListRead : public ::testing::TestWithParam<ListBytesCase> {};

// The case name is put into the file name so parallel cases never share a file in the data folder.
TEST_P(ListRead, GivesOneKeyPerNonEmptyLine)
{
    const ListBytesCase& c = GetParam();
    const QString name = QStringLiteral("read_%1.dat").arg(QLatin1String(c.name));
    putFile(GetRODOFilePath() + name, c.bytes);
    EXPECT_EQ(readListFile(name), c.keys);
}

// Line ends may be CRLF or bare LF, and a missing final line end still yields the last key. Empty
// lines are dropped, but a line holding only blanks is kept as a null key, like any other line
// that fails to parse, so the positions of the remaining keys still match the file.
INSTANTIATE_TEST_SUITE_P(
    CommonBar, ListRead,
    ::testing::Values(
        ListBytesCase{"CrLf", "101-005\r\n102-001\r\n", {{101, 5}, {102, 1}}},
        ListBytesCase{"Lf", "101-005\n102-001\n", {{101, 5}, {102, 1}}},
        ListBytesCase{"NoLastLineEnd", "101-005\r\n102-001", {{101, 5}, {102, 1}}},
        ListBytesCase{"EmptyLinesSkipped", "\r\n101-005\r\n\r\n\n102-001\r\n\r\n", {{101, 5}, {102, 1}}},
        ListBytesCase{"OrderKept", "195-003\r\n190-001\r\n", {{195, 3}, {190, 1}}},
        ListBytesCase{"NoKeyGivesNullKey", "abc\r\n101-005\r\n", {{-1, -1}, {101, 5}}},
        ListBytesCase{"Empty", "", {}},
        ListBytesCase{"OnlyLineEnds", "\r\n\n\r\n", {}},
        ListBytesCase{"Blanks", "  \r\n", {{-1, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 9 bytes contain one CRLF, so there are two lines; the second holds a single non-ASCII byte
// and no dash, so it must come back as a null key rather than being dropped or causing a failure.
TEST(CommonBarList, BinaryJunkGivesNoCrash)
{
    putFile(GetRODOFilePath() + QStringLiteral("junk.dat"), QByteArray("\xff\xfe\x00\x81-\x01\r\n\x80", 9));
    const Keys keys = readListFile(QStringLiteral("junk.dat"));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[1].isNull());
}

// Reading a list that does not exist leaves a zero-byte file behind. The host's wait calls must be
// balanced, so the depth is back to zero once the read returns.
TEST(CommonBarList, MissingFileIsCreatedEmpty)
{
    test::HostScope host;
    const QString path = GetRODOFilePath() + QStringLiteral("missing.dat");
    ASSERT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(readListFile(QStringLiteral("missing.dat")).empty());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_GT(host->waitCalls(), 0);
    EXPECT_EQ(host->waitDepth(), 0);
}

// The main id is written unpadded and the record number padded to at least three digits, so 2-1
// becomes "2-001" while 7-1234 keeps all four digits. Null keys are left out, and every line,
// including the last, ends in CRLF.
TEST(CommonBarList, WritesKeyTextsWithCrLf)
{
    test::HostScope host;
    const Keys keys{{101, 5}, {2, 1}, CSteelRecordId::Null(), {195, 123}, {7, 1234}};
    ASSERT_TRUE(writeListFile(QStringLiteral("written.dat"), keys, kNoListLimit));
    EXPECT_EQ(fileBytes(GetRODOFilePath() + QStringLiteral("written.dat")),
              QByteArray("101-005\r\n2-001\r\n195-123\r\n7-1234\r\n"));
    EXPECT_GT(host->waitCalls(), 0);
    EXPECT_EQ(host->waitDepth(), 0);
}

struct LimitCase {
    const char* name;
    Keys keys;
    int limit;
    int lines;
};

class ListLimit : public ::testing::TestWithParam<LimitCase> {};

// The limit counts written lines, not list entries: null keys are skipped and do not use up the
// limit. The expected front is rebuilt the same way, so the file must hold the first non-null keys
// in their original order.
TEST_P(ListLimit, KeepsTheFrontOfTheList)
{
    const LimitCase& c = GetParam();
    const QString name = QStringLiteral("limit_%1.dat").arg(QLatin1String(c.name));
    ASSERT_TRUE(writeListFile(name, c.keys, c.limit));
    const QByteArray bytes = fileBytes(GetRODOFilePath() + name);
    EXPECT_EQ(bytes.count("\r\n"), c.lines);
    Keys front;
    for (const CSteelRecordId& k : c.keys) {
        if (!k.isNull() && int(front.size()) < c.lines)
            front.push_back(k);
    }
    EXPECT_EQ(readListFile(name), front);
}

// Gives 22 entries: a null first, then 101-1 to 101-3, a second null, then 101-4 to 101-20; the 20
// real keys still exceed the first-category limit.
Keys withNulls()
{
    Keys keys = keyRange(101, 20);
    keys.insert(keys.begin() + 3, CSteelRecordId::Null());
    keys.insert(keys.begin(), CSteelRecordId::Null());
    return keys;
}

// The expected line counts mean kFirstCategoryListLimit keeps 17 of 20 keys and kRecentListLimit
// keeps 12. A limit of 0 writes an empty file, while kNoListLimit writes every key.
INSTANTIATE_TEST_SUITE_P(
    CommonBar, ListLimit,
    ::testing::Values(LimitCase{"FirstCategory", keyRange(101, 20), kFirstCategoryListLimit, 17},
                      LimitCase{"Recent", keyRange(101, 20), kRecentListLimit, 12},
                      LimitCase{"NoLimit", keyRange(101, 20), kNoListLimit, 20},
                      LimitCase{"ShorterThanLimit", keyRange(101, 5), kFirstCategoryListLimit, 5},
                      LimitCase{"ExactlyTheLimit", keyRange(101, 12), kRecentListLimit, 12},
                      LimitCase{"NullKeysDoNotCount", withNulls(), kFirstCategoryListLimit, 17},
                      LimitCase{"ZeroWritesNothing", keyRange(101, 3), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing a shorter list after a longer one must truncate the file rather than overwrite its
// start, and an empty list must leave a zero-byte file.
TEST(CommonBarList, ShorterListLeavesNoTraceOfTheLongerOne)
{
    const QString name = QStringLiteral("shrink.dat");
    ASSERT_TRUE(writeListFile(name, keyRange(191, 20), kNoListLimit));
    ASSERT_TRUE(writeListFile(name, {{190, 2}, {190, 1}}, kNoListLimit));
    EXPECT_EQ(fileBytes(GetRODOFilePath() + name), QByteArray("190-002\r\n190-001\r\n"));
    ASSERT_TRUE(writeListFile(name, {}, kNoListLimit));
    EXPECT_EQ(fileBytes(GetRODOFilePath() + name), QByteArray());
}

// recordKeys accepts any record type with getID(); a null pointer in the vector is skipped instead
// of yielding a null key.
TEST(CommonBarList, RecordKeysLeaveOutNullRecords)
{
    struct Record {
        CSteelRecordId id;
        CSteelRecordId getID() const { return id; }
    };
    Record a{{101, 5}}, b{{102, 7}};
    const std::vector<Record*> records{&a, nullptr, &b};
    EXPECT_EQ(recordKeys(records), (Keys{{101, 5}, {102, 7}}));
}

TEST(CommonBarList, FailedWriteReportsFalseAndKeepsTheFile)
{
    // A folder in the way of the file cannot be replaced.
    ASSERT_TRUE(QDir(GetRODOFilePath()).mkdir(QStringLiteral("inway.dat")));
    // The result converts to bool and also carries an error text. For a folder standing at the
    // target path that text is this fixed message, and the folder must survive both the failed
    // write and the later read.
    EXPECT_EQ(writeListFile(QStringLiteral("inway.dat"), keyRange(101, 2), kNoListLimit).error(),
              QStringLiteral("这是一个文件夹，不是文件。"));
    EXPECT_TRUE(QFileInfo(GetRODOFilePath() + QStringLiteral("inway.dat")).isDir());
    EXPECT_TRUE(readListFile(QStringLiteral("inway.dat")).empty());
}

class RefusedListName : public ::testing::TestWithParam<const char*> {};

// The name patterns try to reach outside the data folder; every list entry point must refuse them,
// and no file may appear where the name would have led.
TEST_P(RefusedListName, NeitherReadsNorWritesOutsideTheDataFolder)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // OUT: a folder outside the data folder; TAG: a name no other test uses.
    const QString tag = QStringLiteral("escape-%1").arg(QCoreApplication::applicationPid());
    const QString name = QString::fromUtf8(GetParam())
                             .replace(QStringLiteral("OUT"), outside.path())
                             .replace(QStringLiteral("TAG"), tag);
    // Backslashes are turned into slashes so that "..\\TAG.dat" is resolved the same way a path
    // with slashes would be.
    const QString slashed = QString(name).replace(u'\\', u'/');
    const QString reached =
        QDir::cleanPath(QDir::isAbsolutePath(slashed) ? slashed : GetRODOFilePath() + slashed);
    // Only names whose last part starts with the tag point at a checkable file; "", "." and ".."
    // resolve to folders and are skipped.
    const bool named = !name.isEmpty() && QFileInfo(reached).fileName().startsWith(tag);
    if (named) {
        ASSERT_FALSE(QFileInfo::exists(reached)) << reached.toStdString();
    }

    EXPECT_FALSE(isListFileName(name));
    EXPECT_TRUE(listFilePath(name).isEmpty());
    EXPECT_TRUE(readListFile(name).empty());
    EXPECT_FALSE(writeListFile(name, keyRange(190, 3), kNoListLimit));
    if (named) {
        EXPECT_FALSE(QFileInfo::exists(reached)) << reached.toStdString();
        // Removes the file if it was created anyway, so a failure here does not carry over into
        // later runs.
        QFile::remove(reached);
    }
}

INSTANTIATE_TEST_SUITE_P(CommonBar, RefusedListName,
                         ::testing::Values("", ".", "..", "../TAG.dat", "..\\TAG.dat", "sub/TAG.dat",
                                           "OUT/TAG.dat"));

TEST(CommonBarList, PlainNamesAreAccepted)
{
    // Dots are refused only as whole path parts, so "a..b.dat" and "..dat" pass; non-ASCII names
    // and spaces pass too, and each name maps to the data folder plus the name unchanged.
    for (const char* name : {"recentSteel.dat", "a..b.dat", "..dat", "常用.dat", "with space.dat"}) {
        const QString n = QString::fromUtf8(name);
        EXPECT_TRUE(isListFileName(n)) << name;
        EXPECT_EQ(listFilePath(n), GetRODOFilePath() + n) << name;
    }
}

// Each category is written twice, as a NAME attribute and as a NAME child, followed by a FILE
// child, with CRLF after every line. The attribute escapes the double quote as &quot; while the
// element text leaves it literal; < and & are escaped in both places.
const char kSteelLibBytes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<STEELCHANGYONG>\r\n"
    "<LIB NAME=\"\xE6\xA2\x81\">\r\n"                   // 梁
    "<NAME>\xE6\xA2\x81</NAME>\r\n"
    "<FILE>beam.dat</FILE>\r\n"
    "</LIB>\r\n"
    "<LIB NAME=\"a&lt;b&amp;c&quot;\">\r\n"
    "<NAME>a&lt;b&amp;c\"</NAME>\r\n"
    "<FILE>other.dat</FILE>\r\n"
    "</LIB>\r\n"
    "</STEELCHANGYONG>\r\n";

// Comparing as hex makes a mismatch show the differing bytes, including line ends and UTF-8
// sequences.
TEST(CommonBarCategoryFile, WritesTheDocumentLayout)
{
    QTemporaryDir dir;
    CommonBarCategories cats;
    cats.append(QStringLiteral("梁"), QStringLiteral("beam.dat"));
    cats.append(QStringLiteral("a<b&c\""), QStringLiteral("other.dat"));
    ASSERT_TRUE(cats.writeFile(dir.filePath(QStringLiteral("steelLib.xml"))));
    EXPECT_EQ(test::toHex(fileBytes(dir.filePath(QStringLiteral("steelLib.xml")))),
              test::toHex(QByteArray(kSteelLibBytes)));
}

// rename takes a zero-based index and returns false for any index outside the list, here 2 with
// two entries and -1.
TEST(CommonBarCategoryFile, ChineseCaptionsSurviveWriteAndRead)
{
    CommonBarCategories cats;
    cats.append(QStringLiteral("常用"), QStringLiteral("common.dat"));
    cats.append(QStringLiteral("箍筋拉筋"), QStringLiteral("lib_stirrup.dat"));
    ASSERT_TRUE(cats.rename(1, QStringLiteral("马凳·梯子筋")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("steelLib.xml"));
    ASSERT_TRUE(cats.writeFile(path));

    CommonBarCategories back;
    EXPECT_TRUE(back.readFile(path));
    EXPECT_EQ(back.names(), (QStringList{QStringLiteral("常用"), QStringLiteral("马凳·梯子筋")}));
    EXPECT_EQ(back.files(), (QStringList{QStringLiteral("common.dat"), QStringLiteral("lib_stirrup.dat")}));
    EXPECT_FALSE(back.rename(2, QStringLiteral("x")));
    EXPECT_FALSE(back.rename(-1, QStringLiteral("x")));
}

TEST(CommonBarCategoryFile, KindsHaveTheirOwnFiles)
{
    EXPECT_EQ(categoryFilePath(kSteelLibKind), GetRODOFilePath() + QStringLiteral("steelLib.xml"));
    EXPECT_EQ(categoryFilePath(kStartLibKind), GetRODOFilePath() + QStringLiteral("startLib.xml"));
}

// odd.xml has a category with a FILE child but no NAME child, so the read returns false and leaves
// one file with no name. writeFile must then refuse to write, leaving the existing file's bytes
// untouched.
TEST(CommonBarCategoryFile, UnpairedCategoriesAreNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("steelLib.xml"));
    putFile(path, kSteelLibBytes);
    CommonBarCategories cats;
    putFile(dir.filePath(QStringLiteral("odd.xml")),
            "<STEELCHANGYONG><LIB NAME=\"a\"><FILE>a.dat</FILE></LIB></STEELCHANGYONG>");
    EXPECT_FALSE(cats.readFile(dir.filePath(QStringLiteral("odd.xml"))));
    EXPECT_FALSE(cats.writeFile(path));
    EXPECT_EQ(fileBytes(path), QByteArray(kSteelLibBytes));
}

// The category file read damaged is kept in the user-data folder with the
// same bytes before the categories the user saves replace it, and the user
// is told where; once written, it is written as any sound file. A sound or
// missing file is written with nothing kept and nothing said.
TEST(CommonBarCategoryFile, ADamagedFileIsKeptBeforeItIsWrittenOver)
{
    // A null QByteArray means no file is created, while QByteArray("") creates an empty file; both
    // count as not damaged.
    struct Case {
        const char* what;
        QByteArray bytes; // null: no file
        bool kept;
    };
    const QByteArray whole(kSteelLibBytes);
    const Case cases[] = {
        {"cut in half", whole.left(whole.size() / 2), true},
        {"garbage", QByteArray("\x01\x02\xff<<", 5), true},
        {"another document", "<OTHER><LIB/></OTHER>", true},
        {"sound", whole, false},
        {"missing", QByteArray(), false},
        {"empty", QByteArray(""), false},
    };
    // Both kinds share the user-data folder, so each kind saves its shipped bytes first and puts
    // them back after its cases.
    for (const int kind : {kSteelLibKind, kStartLibKind}) {
        const QByteArray shipped = fileBytes(categoryFilePath(kind));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " kind " + std::to_string(kind));
            const QString path = categoryFilePath(kind);
            // The wildcard pattern matches any earlier kept copy, whatever follows the fixed part
            // of the name; removing them first lets each case count only its own copy.
            const QString stem = QFileInfo(path).completeBaseName() + QStringLiteral("_损坏备份_*.xml");
            for (const QString& old : QDir(platform::userDataFolder()).entryList({stem}, QDir::Files))
                ASSERT_TRUE(QFile::remove(platform::userDataFolder() + old));
            QFile::remove(path);
            if (!c.bytes.isNull())
                putFile(path, c.bytes);
            // A fresh host per case keeps the message count per case.
            test::HostScope host;
            CommonBarCategories cats;
            cats.readCategoryFile(kind);
            cats.append(QStringLiteral("新分类"), QStringLiteral("new.dat"));
            ASSERT_TRUE(cats.writeCategoryFile(kind));

            CommonBarCategories back;
            ASSERT_TRUE(back.readCategoryFile(kind));
            EXPECT_TRUE(back.names().contains(QStringLiteral("新分类"))) << "the new categories were written";
            const QStringList kept = QDir(platform::userDataFolder()).entryList({stem}, QDir::Files);
            if (!c.kept) {
                EXPECT_TRUE(kept.isEmpty());
                EXPECT_TRUE(host->messages().empty());
                continue;
            }
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(fileBytes(platform::userDataFolder() + kept.front()), c.bytes);
            ASSERT_EQ(host->messages().size(), 1u);
            EXPECT_TRUE(host->messageTexts().front().contains(kept.front()))
                << host->messageTexts().front().toStdString();

            // The next save writes over what the program wrote itself.
            ASSERT_TRUE(cats.writeCategoryFile(kind));
            EXPECT_EQ(QDir(platform::userDataFolder()).entryList({stem}, QDir::Files).size(), 1);
            EXPECT_EQ(host->messages().size(), 1u);
        }
        putFile(categoryFilePath(kind), shipped);
    }
}

// Where no copy can be kept, the damaged file is not written over.
TEST(CommonBarCategoryFile, ADamagedFileThatCannotBeKeptIsNotWrittenOver)
{
    // The shipped bytes are saved so they can be restored at the end, because this test damages
    // the real category file.
    const QString path = categoryFilePath(kSteelLibKind);
    const QByteArray shipped = fileBytes(path);
    const QByteArray damaged("<STEELCHANGYONG><LIB");
    putFile(path, damaged);
    CommonBarCategories cats;
    cats.readCategoryFile(kSteelLibKind);
    // A file stands where the user-data folder should be.
    const QString userData = platform::userDataFolder();
    // Moving the user-data folder aside and putting a plain file in its place makes it impossible
    // to keep a copy there.
    const QString aside = QDir::cleanPath(userData) + QStringLiteral(".aside");
    ASSERT_TRUE(QDir().rename(QDir::cleanPath(userData), aside));
    putFile(QDir::cleanPath(userData), "not a folder");
    // The host scope starts after the read, so only messages from the write are counted.
    test::HostScope host;
    cats.append(QStringLiteral("新分类"), QStringLiteral("new.dat"));
    EXPECT_FALSE(cats.writeCategoryFile(kSteelLibKind));
    EXPECT_EQ(fileBytes(path), damaged);
    ASSERT_EQ(host->messages().size(), 1u);
    // The write must fail, leave the damaged bytes as they were, and show one Stop message.
    EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Stop);
    // Puts the user-data folder and the shipped category file back so later tests see the normal
    // layout.
    ASSERT_TRUE(QFile::remove(QDir::cleanPath(userData)));
    ASSERT_TRUE(QDir().rename(aside, QDir::cleanPath(userData)));
    putFile(path, shipped);
}

struct CategoryReadCase {
    const char* name;
    QByteArray bytes;
    QStringList names;
    QStringList files;
    bool paired;
};

class CategoryRead : public ::testing::TestWithParam<CategoryReadCase> {};

// The "old" entry added before reading must be gone in every case, so readFile replaces the list
// rather than appending to it. The return value is false only when names and files end up with
// different counts, as in AttributeWithoutNameChild.
TEST_P(CategoryRead, TakesCaptionsAndFilesFromTheChildren)
{
    const CategoryReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cats.xml"));
    if (!c.bytes.isNull())
        putFile(path, c.bytes);
    CommonBarCategories cats;
    cats.append(QStringLiteral("old"), QStringLiteral("old.dat"));
    EXPECT_EQ(cats.readFile(path), c.paired);
    EXPECT_EQ(cats.names(), c.names);
    EXPECT_EQ(cats.files(), c.files);
}

const QString kBeam = QStringLiteral("梁");

// Captions come from the NAME child and never from the attribute, and any element under the root
// counts as a category, whatever its children's order. A GBK declaration must be honoured so the
// bytes read as kBeam. A wrong root, a truncated document, non-XML bytes, an empty file or a
// missing file all give empty lists; a truncated file keeps nothing, not even its complete first
// category.
INSTANTIATE_TEST_SUITE_P(
    CommonBar, CategoryRead,
    ::testing::Values(
        CategoryReadCase{"Written", kSteelLibBytes, {kBeam, QStringLiteral("a<b&c\"")},
                         {QStringLiteral("beam.dat"), QStringLiteral("other.dat")}, true},
        CategoryReadCase{"AttributeIsIgnored",
                         "<STEELCHANGYONG><LIB NAME=\"x\"><NAME>y</NAME><FILE>y.dat</FILE></LIB></STEELCHANGYONG>",
                         {QStringLiteral("y")}, {QStringLiteral("y.dat")}, true},
        CategoryReadCase{"AttributeWithoutNameChild",
                         "<STEELCHANGYONG><LIB NAME=\"a\"><FILE>a.dat</FILE></LIB>"
                         "<LIB NAME=\"b\"><NAME>b</NAME><FILE>b.dat</FILE></LIB></STEELCHANGYONG>",
                         {QStringLiteral("b")}, {QStringLiteral("a.dat"), QStringLiteral("b.dat")}, false},
        CategoryReadCase{"AnyElementIsACategory",
                         "<STEELCHANGYONG><TAB><NAME>a</NAME><FILE>a.dat</FILE></TAB>"
                         "<LIB><NAME>b</NAME><FILE>b.dat</FILE></LIB></STEELCHANGYONG>",
                         {QStringLiteral("a"), QStringLiteral("b")},
                         {QStringLiteral("a.dat"), QStringLiteral("b.dat")}, true},
        CategoryReadCase{"ChildrenInAnyOrder",
                         "<STEELCHANGYONG><LIB><FILE>a.dat</FILE><NAME>a</NAME></LIB></STEELCHANGYONG>",
                         {QStringLiteral("a")}, {QStringLiteral("a.dat")}, true},
        CategoryReadCase{"EmptyTexts",
                         "<STEELCHANGYONG><LIB><NAME></NAME><FILE/></LIB></STEELCHANGYONG>",
                         {QString()}, {QString()}, true},
        CategoryReadCase{"GbkDeclared",
                         "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n"
                         "<STEELCHANGYONG><LIB><NAME>\xC1\xBA</NAME><FILE>b.dat</FILE></LIB></STEELCHANGYONG>",
                         {kBeam}, {QStringLiteral("b.dat")}, true},
        CategoryReadCase{"OtherRoot", "<OTHER><LIB><NAME>a</NAME><FILE>a.dat</FILE></LIB></OTHER>", {}, {}, true},
        CategoryReadCase{"Truncated",
                         "<STEELCHANGYONG><LIB><NAME>a</NAME><FILE>a.dat</FILE></LIB><LIB><NAME>b</NA",
                         {}, {}, true},
        CategoryReadCase{"NoXml", QByteArray("\x00\x01\xff garbage", 11), {}, {}, true},
        CategoryReadCase{"EmptyFile", "", {}, {}, true},
        CategoryReadCase{"MissingFile", QByteArray(), {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The JSON is expected to hold one array per category file name, each entry with name, file and
// keys, plus a "lists" object mapping list file names to arrays of key texts.
QJsonObject shippedLists()
{
    // Cleaned first: the fixtures folder itself need not exist.
    QFile f(QDir::cleanPath(QStringLiteral(RODO_FIXTURES_DIR "/../../../data/shapes/lists.json")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Uses the same parser as the code under test, so the expected keys follow its rules for odd
// texts.
Keys keysOf(const QJsonArray& texts)
{
    Keys keys;
    for (const QJsonValue& v : texts)
        keys.push_back(parseKeyText(v.toString()));
    return keys;
}

class ShippedCategories : public ::testing::TestWithParam<int> {};

// For each shipped category the order of captions and files must match the JSON, and each list
// must read as the JSON keys. Writing a list back must reproduce its bytes exactly.
TEST_P(ShippedCategories, ReadWithTheirLists)
{
    const int kind = GetParam();
    const QJsonArray expected =
        shippedLists()[kind == kStartLibKind ? u"startLib.xml" : u"steelLib.xml"].toArray();
    ASSERT_FALSE(expected.isEmpty());

    CommonBarCategories cats;
    ASSERT_TRUE(cats.readCategoryFile(kind));
    ASSERT_EQ(cats.names().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject cat = expected[i].toObject();
        EXPECT_EQ(cats.names()[i], cat[u"name"].toString());
        EXPECT_EQ(cats.files()[i], cat[u"file"].toString());
        const QString path = listFilePath(cats.files()[i]);
        ASSERT_FALSE(path.isEmpty());
        const QByteArray shipped = fileBytes(path);
        EXPECT_EQ(readListFile(cats.files()[i]), keysOf(cat[u"keys"].toArray()));
        // Written back unchanged, byte for byte.
        ASSERT_TRUE(writeListFile(cats.files()[i], readListFile(cats.files()[i]),
                                  i == 0 ? kFirstCategoryListLimit : kNoListLimit));
        EXPECT_EQ(fileBytes(path), shipped);
    }

    // The category file written back is the shipped one.
    const QByteArray shipped = fileBytes(categoryFilePath(kind));
    ASSERT_TRUE(cats.writeCategoryFile(kind));
    EXPECT_EQ(test::toHex(fileBytes(categoryFilePath(kind))), test::toHex(shipped));
}

INSTANTIATE_TEST_SUITE_P(CommonBar, ShippedCategories, ::testing::Values(kSteelLibKind, kStartLibKind),
                         [](const auto& info) { return info.param == kSteelLibKind ? "Steel" : "Start"; });

TEST(CommonBarShippedLists, EveryFixedTabHasItsList)
{
    const QJsonObject lists = shippedLists()[u"lists"].toObject();
    // The first kCommonBarListTabCount tabs each have a list file that exists, is not empty and
    // matches the JSON; tab 0 must fit within the recent-list limit.
    for (int tab = 0; tab < kCommonBarListTabCount; ++tab) {
        const QString file = QString::fromUtf8(kCommonBarTabs[tab].listFile);
        ASSERT_TRUE(QFileInfo::exists(listFilePath(file))) << file.toStdString();
        const Keys keys = readListFile(file);
        EXPECT_FALSE(keys.empty()) << file.toStdString();
        EXPECT_EQ(keys, keysOf(lists[file].toArray())) << file.toStdString();
        if (tab == 0) {
            EXPECT_LE(int(keys.size()), kRecentListLimit);
        }
    }
    // The entry just after the list tabs has no list file and carries its own fixed caption.
    EXPECT_EQ(kCommonBarTabs[kCommonBarListTabCount].listFile, nullptr);
    EXPECT_STREQ(kCommonBarTabs[kCommonBarListTabCount].caption, "钢筋库");
}

} // namespace
