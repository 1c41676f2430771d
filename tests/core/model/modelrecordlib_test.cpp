/*
 * Tests for the steel-shape libraries: sub-libraries that number and de-duplicate records, main
 * libraries that assign sub-library ids and read, write, append, restore and back up library
 * files, and the process-wide record caches built on top of them. Records come from straightBar,
 * and files are checked byte for byte through fileBytes. The LibraryFiles fixture deletes both
 * library files and clears the model cache before each test, so every file test begins with no
 * library on disk. Damaged-file cases run as a parameterised suite, and the folder-move cases come
 * from a fixed table.
 */
#include "core/geometry/datafolder.h"
#include "core/model/barcore.h"
#include "core/model/modelrecordlib.h"
#include "core/model/modelreference.h"
#include "core/model/recordcache.h"
#include "envora/settings.h"
#include "platform/archive.h"
#include "platform/datarevision.h"
#include "platform/folders.h"
#include "platform/savefile.h"
#include "tests/support/datafolder.h"
#include "tests/support/fixtures.h"
#include "tests/support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// A straight bar of `length` with optional 180° hooks.
std::unique_ptr<CVes_ModelRecord> straightBar(int length, bool hooks = false)
{
    // Two bars made here differ only in length and hook state; both hooks always get kind 4, and
    // only the enabled flag changes.
    auto r = std::make_unique<CVes_ModelRecord>();
    // The drawn side runs from x 100 to 100 + length/10 at y 150, so a 3000 bar ends at x 400.
    r->AddLSide(100, 150, 100 + length / 10, 150, 1, 0, 0x0000FF); // sides are red
    r->m_arrSide[0]->m_lengthText = QString::number(length);
    // The tests read m_length after this call and find the value written to m_lengthText, so this
    // step is what gives the side its length.
    r->calculateSideLen(0);
    r->m_hookLeft.enabled = r->m_hookRight.enabled = hooks ? 1 : 0;
    r->m_hookLeft.kind = r->m_hookRight.kind = 4;
    return r;
}

QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function that returns a value;
    // on failure the test is marked failed and empty bytes come back.
    EXPECT_TRUE(platform::readFile(path, &bytes));
    return bytes;
}

// The records take 201-1 to 201-4.
TEST(SubLib, AddCopyTakesTheSmallestFreeNumberAndSkipsEqualRecords)
{
    CVes_ModelRecordSubLib lib(QStringLiteral("直筋"));
    lib.changeMainId(201);
    for (int length : {1000, 2000, 3000, 4000})
        lib.Add_Copy(straightBar(length).get());
    // After this 201-3 is free. The 5000 bar fills that gap instead of taking 5, and the 2000 bar
    // equals 201-2, so it answers that key and is not added; four records remain.
    lib.delete_Copy(CSteelRecordId(201, 3));
    EXPECT_EQ(lib.Add_Copy(straightBar(5000).get()), CSteelRecordId(201, 3));
    EXPECT_EQ(lib.Add_Copy(straightBar(2000).get()), CSteelRecordId(201, 2));
    EXPECT_EQ(lib.getModelArray().size(), 4u);
    // A null record adds nothing and answers the null key.
    EXPECT_EQ(lib.Add_Copy(nullptr), CSteelRecordId::Null());
}

// Importing a sub-library: records equal to one held answer its key, new
// ones take the smallest free numbers in turn, and a record the import
// brings twice is added once.
TEST(SubLib, AppendFillsFreeNumbersAndSkipsEqualRecords)
{
    CVes_ModelRecordSubLib lib(QStringLiteral("直筋"));
    lib.changeMainId(201);
    for (int length : {1000, 2000, 3000, 4000})
        lib.Add_Copy(straightBar(length).get());
    // The library holds numbers 1, 2 and 4.
    lib.delete_Copy(CSteelRecordId(201, 3));

    CVes_ModelRecordSubLib imported(QStringLiteral("导入"));
    imported.changeMainId(230);
    // Add_Copy skips the second 6000, so the import holds 2000, 5000, 6000 and 7000 as 230-1 to
    // 230-4.
    for (int length : {2000, 5000, 6000, 6000, 7000})
        imported.Add_Copy(straightBar(length).get());
    // Pushed straight into the array, bypassing Add_Copy's check, so the import really carries
    // 6000 twice.
    imported.getModelArray().push_back(std::make_unique<CVes_ModelRecord>(*straightBar(6000)));
    lib.Append(&imported);

    std::vector<std::pair<int, int>> numbers;
    for (const auto& record : lib.getModelArray())
        numbers.emplace_back(record->getID().m_recordNo, record->m_arrSide[0]->m_length);
    // Trace: 2000 matches 201-2 and is not added; 5000 takes the free 3; 6000 takes 5; the second
    // 6000 is skipped; 7000 takes 6. New records follow the held ones in array order and take this
    // library's main id, not 230.
    EXPECT_EQ(numbers, (std::vector<std::pair<int, int>>{
                           {1, 1000}, {2, 2000}, {4, 4000}, {3, 5000}, {5, 6000}, {6, 7000}}));
    for (const auto& record : lib.getModelArray())
        EXPECT_EQ(record->getID().m_mainId, 201);
}

TEST(SubLib, HookedAndPlainStraightBarsAreBothKept)
{
    CVes_ModelRecordSubLib lib;
    lib.changeMainId(101);
    // Equality counts the hook flags, so a hooked bar of the same length is a new record.
    EXPECT_EQ(lib.Add_Copy(straightBar(3000).get()), CSteelRecordId(101, 1));
    EXPECT_EQ(lib.Add_Copy(straightBar(3000, true).get()), CSteelRecordId(101, 2));
}

TEST(MainLib, NewSubLibraryIdsAndRemoval)
{
    CVes_ModelRecordMainLib lib;
    // User sub-libraries (second argument 0) are numbered from 201 and system ones (1) from 101,
    // each side separately.
    EXPECT_EQ(lib.AddNewSubLib(QStringLiteral("a"), 0)->MainId(), 201);
    EXPECT_EQ(lib.AddNewSubLib(QStringLiteral("b"), 0)->MainId(), 202);
    EXPECT_EQ(lib.AddNewSubLib(QStringLiteral("c"), 0)->MainId(), 203);
    EXPECT_EQ(lib.AddNewSubLib(QStringLiteral("s"), 1)->MainId(), 101);
    // Out of order, the single pass would meet a taken id.
    lib.getUselibArray()[0]->changeMainId(205);
    // The user ids now read 205, 202, 201, 203, so a new id must skip every taken one wherever it
    // sits in the array.
    lib.getUselibArray()[2]->changeMainId(201);
    const int id = lib.AddNewSubLib(QStringLiteral("d"), 0)->MainId();
    EXPECT_NE(id, 201);
    EXPECT_NE(id, 202);
    EXPECT_NE(id, 205);
    // The user side holds four entries, so index 4 and index -1 are out of range and return 0;
    // index 3 removes the newest one and returns 1.
    EXPECT_EQ(lib.removeSubLib(4, 0), 0);
    EXPECT_EQ(lib.removeSubLib(3, 0), 1);
    EXPECT_EQ(lib.removeSubLib(-1, 0), 0);
    // Sorting leaves 201, 202, 205.
    lib.sortSubLib(0);
    EXPECT_EQ(lib.getUselibArray()[0]->MainId(), 201);
    EXPECT_EQ(lib.getUselibArray()[2]->MainId(), 205);
}

class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model cache is process-wide, so it is cleared both here and in TearDown to keep one
        // test's records out of the next.
        clearTheUseRecordArray();
        // With no file at either default path, each test decides whether a library exists.
        QFile::remove(CVes_ModelRecordMainLib::sysLibPath());
        QFile::remove(CVes_ModelRecordMainLib::useLibPath());
    }
    void TearDown() override { clearTheUseRecordArray(); }

    // A library of two sub-libraries (201 and 202) saved as the user file.
    void saveUserLibrary()
    {
        CVes_ModelRecordMainLib lib;
        CVes_ModelRecordSubLib* a = lib.AddNewSubLib(QStringLiteral("直筋"), 0);
        a->Add_Copy(straightBar(1000).get());
        a->Add_Copy(straightBar(1000, true).get());
        lib.AddNewSubLib(QStringLiteral("箍筋"), 0)->Add_Copy(straightBar(500).get());
        // An empty path means the default file of the chosen side; here it is useLibPath.
        ASSERT_TRUE(lib.saveLib(QString(), 0));
    }

    // Scratch space for copies, imports and probe files, removed with the fixture.
    QTemporaryDir dir;
    // Records the messages, wait-cursor calls and clock the library code reaches through the host.
    test::HostScope host;
};

TEST_F(LibraryFiles, TwoSubLibrariesLoadAndResaveIdentically)
{
    saveUserLibrary();
    const QByteArray first = fileBytes(CVes_ModelRecordMainLib::useLibPath());
    // Schema 2, two sub-libraries, the first 201 "直筋" holding two records.
    EXPECT_EQ(test::toHex(first.left(22)),
              QStringLiteral("02 00 00 00 02 00 00 00 01 00 00 00 C9 00 00 00 04 D6 B1 BD EE 02"));
    EXPECT_EQ(test::toHex(first.right(12)),
              QStringLiteral("D9 07 00 00 01 00 00 00 01 00 00 00"));

    CVes_ModelRecordMainLib lib;
    // loadLib returns 1 on success and 0 on failure, as the other tests check too.
    ASSERT_EQ(lib.loadLib(QString(), 0), 1);
    ASSERT_EQ(lib.getUselibArray().size(), 2u);
    EXPECT_EQ(lib.getUselibArray()[1]->name(), QStringLiteral("箍筋"));
    const QString copy = dir.filePath(QStringLiteral("copy.jlb"));
    // Saving what was loaded to another path must reproduce the file exactly.
    ASSERT_TRUE(lib.saveLib(copy, 0));
    const QByteArray again = fileBytes(copy);
    ASSERT_EQ(again.size(), first.size());
    // Comparing byte by byte, rather than the whole array at once, reports where the first
    // difference lies.
    for (qsizetype i = 0; i < first.size(); ++i)
        ASSERT_EQ(again[i], first[i]) << "first difference at byte " << i;
}

TEST_F(LibraryFiles, Schema1HasNoVersionAndTrailingBytesAreIgnored)
{
    const QString path = dir.filePath(QStringLiteral("old.jlb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Schema 1, one empty sub-library 150 "x", then stale bytes.
    f.write(test::hex("01 00 00 00 01 00 00 00 01 00 00 00 96 00 00 00 01 78 00 00 00 00 AA BB CC"));
    f.close();
    CVes_ModelRecordMainLib lib;
    // The second argument 1 loads the system side, which is why the result is read through
    // getSyslibArray.
    ASSERT_EQ(lib.loadLib(path, 1), 1);
    ASSERT_EQ(lib.getSyslibArray().size(), 1u);
    EXPECT_EQ(lib.getSyslibArray()[0]->MainId(), 150);
    int a, b, c;
    lib.getVer(a, b, c);
    // A schema 1 file carries no version, and getVer then reports 2009 as its first value.
    EXPECT_EQ(a, 2009);
}

// Damage a library file can have: written by a newer program, or cut short.
struct DamageCase {
    const char* name;
    bool start;                          // the start-style library
    // Maps the sound file's bytes to the damaged bytes; a captureless lambda converts to this
    // pointer.
    QByteArray (*damage)(QByteArray whole);
};

// Lets gtest print a case by its name when a check fails.
std::ostream& operator<<(std::ostream& os, const DamageCase& c)
{
    return os << c.name;
}

class DamagedLibraries : public LibraryFiles, public ::testing::WithParamInterface<DamageCase> {};

// A library file that could not be read is kept in the user-data folder with
// the same bytes before the library is first saved over it, and the user is
// told where; after that it is saved as any sound file.
TEST_P(DamagedLibraries, AreKeptAsideBeforeTheyAreWrittenOver)
{
    const DamageCase& c = GetParam();
    saveUserLibrary();
    // The sound bytes always come from the shapes library, even when written to the start-style
    // path.
    const QByteArray whole = fileBytes(CVes_ModelRecordMainLib::useLibPath());
    CVes_ModelStartMainLib starts;
    CVes_ModelRecordMainLib shapes;
    CVes_ModelRecordMainLib& lib = c.start ? starts : shapes;
    const QString path = c.start ? starts.m_usePath : CVes_ModelRecordMainLib::useLibPath();
    const QByteArray damaged = c.damage(whole);
    ASSERT_TRUE(platform::saveFile(path, damaged));
    // Kept copies are named from the damaged file's base name plus a fixed suffix and a wildcard
    // part, in the user-data folder.
    const QString copies = QFileInfo(path).completeBaseName() + QStringLiteral("_损坏备份_*.jlb");
    const auto keptFiles = [&] {
        return QDir(platform::userDataFolder()).entryList({copies}, QDir::Files);
    };
    // Copies left by earlier runs are removed first so the counts below are exact.
    for (const QString& old : keptFiles())
        ASSERT_TRUE(QFile::remove(platform::userDataFolder() + old));

    // A failed read leaves the user side empty and marks it unreadable, while the system side
    // stays readable; the file is untouched and nothing is shown to the user yet.
    EXPECT_EQ(lib.loadLib(QString(), 0), 0);
    EXPECT_FALSE(CVes_ModelRecordMainLib::fileFault(path).isEmpty()) << "the user is told why";
    EXPECT_TRUE(lib.isUnreadable(0));
    EXPECT_FALSE(lib.isUnreadable(1));
    EXPECT_TRUE(lib.getUselibArray().empty());
    EXPECT_EQ(fileBytes(path), damaged) << "reading leaves the file as it is";
    EXPECT_TRUE(host->messages().empty());

    lib.AddNewSubLib(QStringLiteral("x"), 0);
    // The first save over an unreadable file copies its old bytes aside, tells the user once with
    // the copy's name, and clears the unreadable mark.
    EXPECT_TRUE(lib.saveLib(QString(), 0));
    QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(platform::userDataFolder() + kept.front()), damaged);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(kept.front())) << host->messageTexts().front().toStdString();
    EXPECT_TRUE(CVes_ModelRecordMainLib::fileFault(path).isEmpty()) << "the library was written";
    EXPECT_FALSE(lib.isUnreadable(0));

    // The next save writes over what the program wrote itself.
    EXPECT_TRUE(lib.saveLib(QString(), 0));
    EXPECT_EQ(keptFiles().size(), 1);
    EXPECT_EQ(host->messageTexts().size(), 1);
    // Removing the copy lets the restore case below check that it keeps none.
    ASSERT_TRUE(QFile::remove(platform::userDataFolder() + kept.front()));

    // A whole library restored into the side replaces the file with nothing
    // kept: what it replaces is the library the user chose to restore.
    ASSERT_TRUE(platform::saveFile(path, damaged));
    CVes_ModelStartMainLib startsAgain;
    CVes_ModelRecordMainLib shapesAgain;
    CVes_ModelRecordMainLib& again = c.start ? startsAgain : shapesAgain;
    EXPECT_EQ(again.loadLib(QString(), 0), 0);
    const QString backup = dir.filePath(QStringLiteral("backup.jlb"));
    ASSERT_TRUE(platform::saveFile(backup, whole));
    // Restoring from a sound backup clears the unreadable mark, so the following save writes the
    // backup's bytes with no copy and no new message.
    ASSERT_EQ(again.restoreLib(backup, 0), 1);
    EXPECT_FALSE(again.isUnreadable(0));
    EXPECT_TRUE(again.saveLib(QString(), 0));
    EXPECT_EQ(fileBytes(path), whole);
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_EQ(host->messageTexts().size(), 1);
}

// Where no copy can be kept, the damaged library is not written over.
TEST_F(LibraryFiles, ADamagedLibraryThatCannotBeKeptIsNotWrittenOver)
{
    const QString path = CVes_ModelRecordMainLib::useLibPath();
    // A file that loadLib rejects, so the side is marked unreadable.
    const QByteArray damaged = test::hex("02 00 00 00 05 00 00 00");
    ASSERT_TRUE(platform::saveFile(path, damaged));
    CVes_ModelRecordMainLib lib;
    EXPECT_EQ(lib.loadLib(QString(), 0), 0);
    const QString userData = QDir::cleanPath(platform::userDataFolder());
    const QString aside = userData + QStringLiteral(".aside");
    // The user-data folder is moved away and a plain file takes its path, so no copy can be made
    // there.
    ASSERT_TRUE(QDir().rename(userData, aside));
    ASSERT_TRUE(platform::saveFile(userData, "not a folder"));
    lib.AddNewSubLib(QStringLiteral("x"), 0);
    // Saving fails, the mark stays and the damaged file keeps its bytes; the user gets one message
    // with the Stop icon.
    EXPECT_FALSE(lib.saveLib(QString(), 0));
    EXPECT_TRUE(lib.isUnreadable(0));
    EXPECT_EQ(fileBytes(path), damaged);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Stop);
    // The file is removed before the folder is renamed back, since the rename needs the path to be
    // free.
    ASSERT_TRUE(QFile::remove(userData));
    ASSERT_TRUE(QDir().rename(aside, userData));
}

// Five cases: a header of a schema this program does not read, a file one byte short, and one cut
// halfway, for the shapes library and, apart from the halfway cut, the start styles. Each test is
// named after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLibraries,
    ::testing::Values(
        DamageCase{"shapes_newer_schema", false, [](QByteArray) { return test::hex("03 00 00 00 00 00 00 00"); }},
        DamageCase{"shapes_one_byte_short", false, [](QByteArray b) { return b.left(b.size() - 1); }},
        DamageCase{"shapes_cut_in_a_record", false, [](QByteArray b) { return b.left(b.size() / 2); }},
        DamageCase{"starts_newer_schema", true, [](QByteArray) { return test::hex("03 00 00 00 00 00 00 00"); }},
        DamageCase{"starts_one_byte_short", true, [](QByteArray b) { return b.left(b.size() - 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Why a library file cannot be used, in the words the start-up check shows.
TEST_F(LibraryFiles, FileFaultSaysWhatIsWrong)
{
    saveUserLibrary();
    const QByteArray whole = fileBytes(CVes_ModelRecordMainLib::useLibPath());
    const QString path = dir.filePath(QStringLiteral("probe.jlb"));
    struct Case {
        const char* what;
        std::function<void()> make;
        // An empty string means the file is sound and fileFault must return an empty text.
        const char* fault; // the start of what is said; empty: sound
    };
    const Case cases[] = {
        {"sound", [&] { ASSERT_TRUE(platform::saveFile(path, whole)); }, ""},
        {"missing", [] {}, "文件不存在。"},
        {"empty", [&] { ASSERT_TRUE(platform::saveFile(path, QByteArray())); }, "文件是空的（0字节）。"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, "这是一个文件夹"},
        {"cut in half", [&] { ASSERT_TRUE(platform::saveFile(path, whole.left(whole.size() / 2))); },
         "文件内容不完整或已损坏"},
        {"garbage", [&] { ASSERT_TRUE(platform::saveFile(path, QByteArray(whole.size(), '\x7f'))); },
         "文件的版本不是本程序能读的"},
        {"a newer schema", [&] { ASSERT_TRUE(platform::saveFile(path, test::hex("03 00 00 00 00 00 00 00"))); },
         "文件的版本不是本程序能读的"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may leave a folder or a file at the path, so both are removed before the next
        // case builds its own.
        QDir(path).removeRecursively();
        QFile::remove(path);
        c.make();
        const QString fault = CVes_ModelRecordMainLib::fileFault(path);
        // A non-empty fault is only checked by its start, since the message may go on with
        // details.
        if (*c.fault)
            EXPECT_TRUE(fault.startsWith(QString::fromUtf8(c.fault))) << fault.toStdString();
        else
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
    QDir(path).removeRecursively();
}

TEST_F(LibraryFiles, WriteErrorLeavesThePreviousFileWhole)
{
    saveUserLibrary();
    const QByteArray before = fileBytes(CVes_ModelRecordMainLib::useLibPath());
    CVes_ModelRecordMainLib lib;
    // After loading, the array holds 201 at index 0 and 202 at index 1.
    ASSERT_EQ(lib.loadLib(QString(), 0), 1);
    // A name GBK cannot hold stops the write halfway.
    lib.getUselibArray()[1]->changName(QString::fromUtf8("\xF0\x9F\x98\x80"));
    // The failed save must leave the file that was there before, with the same bytes.
    EXPECT_FALSE(lib.saveLib(QString(), 0));
    EXPECT_EQ(fileBytes(CVes_ModelRecordMainLib::useLibPath()), before);
}

TEST_F(LibraryFiles, LookupsNeitherGrowTheLibraryNorLoseTheFirstMatch)
{
    saveUserLibrary();
    CVes_ModelRecordMainLib lib;
    // The library is not loaded first; each lookup is answered from the file, and after fifty of
    // them the user side still holds two sub-libraries.
    for (int i = 0; i < 50; ++i)
        ASSERT_NE(lib.getModel(CSteelRecordId(201, 2), 0), nullptr);
    EXPECT_EQ(lib.getUselibArray().size(), 2u);
    // 201-2 is the hooked 1000 bar, so the text form of the key finds the same record the numeric
    // form does.
    EXPECT_EQ(lib.getModel(QStringLiteral("201-2"), 1)->haveHookLeft(), 1);
    // A number the sub-library lacks and a null key both give nullptr.
    EXPECT_EQ(lib.getModel(CSteelRecordId(201, 9), 1), nullptr);
    EXPECT_EQ(lib.getModel(CSteelRecordId(), 1), nullptr);

    std::vector<std::unique_ptr<CVes_ModelRecord>> out;
    // Keys that do not parse are skipped and "201-001" reads as 201-1; the records come out in key
    // order.
    lib.getModelArray({QStringLiteral("202-1"), QStringLiteral("x"), QStringLiteral("201-001")}, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->getID(), CSteelRecordId(202, 1));
    EXPECT_EQ(out[1]->getID(), CSteelRecordId(201, 1));
}

// Sheets kept between tab choices are built again when the files the
// documents share changed: a library read again as it was is no change, one
// another program wrote is.
TEST_F(LibraryFiles, ReadingAnUnchangedLibraryAgainIsNoChange)
{
    saveUserLibrary();
    ASSERT_NE(CVes_ModelRecordMainLib().getModel(CSteelRecordId(201, 1), 0), nullptr);
    // The revision is read after one lookup has already read the file.
    const std::uint64_t read = platform::sharedDataRevision();
    CVes_ModelRecordMainLib lib;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(lib.getModel(CSteelRecordId(201, 1), 0), nullptr);
    ASSERT_NE(CVes_ModelRecordMainLib().getModel(CSteelRecordId(202, 1), 0), nullptr);
    // Reading the same file again, through a long-lived instance or new ones, leaves the revision
    // unchanged.
    EXPECT_EQ(platform::sharedDataRevision(), read);

    // Another program appends to the file.
    QFile file(CVes_ModelRecordMainLib::useLibPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Changing the file's size outside the library is what makes the next read raise the revision.
    ASSERT_EQ(file.write(QByteArray(4, 0)), 4);
    file.close();
    ASSERT_NE(lib.getModel(CSteelRecordId(201, 1), 0), nullptr);
    EXPECT_GT(platform::sharedDataRevision(), read);
}

TEST_F(LibraryFiles, AppendLibMergesByMainIdOrMakesNewUserSubLibraries)
{
    saveUserLibrary();
    CVes_ModelRecordMainLib other;
    // This sub-library takes 201 in the imported file, like the user file's first one.
    other.AddNewSubLib(QStringLiteral("直筋"), 0)->Add_Copy(straightBar(7000).get());
    auto* extra = other.AddNewSubLib(QStringLiteral("外来"), 0);
    extra->changeMainId(250);
    extra->Add_Copy(straightBar(8000).get());
    const QString path = dir.filePath(QStringLiteral("import.jlb"));
    ASSERT_TRUE(other.saveLib(path, 0));

    CVes_ModelRecordMainLib lib;
    ASSERT_EQ(lib.loadLib(QString(), 0), 1);
    // Sub-library 201 merges into the held 201, giving three records; 250 is new and becomes a
    // user sub-library with the next free id, 203, under its own name.
    EXPECT_EQ(lib.appendLib(path, 0), 1);
    ASSERT_EQ(lib.getUselibArray().size(), 3u);
    EXPECT_EQ(lib.getUselibArray()[0]->getModelArray().size(), 3u);
    EXPECT_EQ(lib.getUselibArray()[2]->MainId(), 203);
    EXPECT_EQ(lib.getUselibArray()[2]->name(), QStringLiteral("外来"));

    // A folder path and a truncated file both fail and add nothing.
    EXPECT_EQ(lib.appendLib(dir.path(), 0), 0);
    const QString bad = dir.filePath(QStringLiteral("bad.jlb"));
    ASSERT_TRUE(platform::saveFile(bad, test::hex("02 00 00 00 05 00")));
    EXPECT_EQ(lib.appendLib(bad, 0), 0);
    EXPECT_EQ(lib.getUselibArray().size(), 3u);
}

TEST_F(LibraryFiles, RestoreReplacesOnlyItsSideAndOnlyOnSuccess)
{
    saveUserLibrary();
    CVes_ModelRecordMainLib lib;
    lib.AddNewSubLib(QStringLiteral("sys"), 1);
    lib.AddNewSubLib(QStringLiteral("mine"), 0);

    // A missing file fails, and restoring does not create it.
    EXPECT_EQ(lib.restoreLib(dir.filePath(QStringLiteral("missing.jlb")), 0), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.jlb"))));
    const QString empty = dir.filePath(QStringLiteral("empty.jlb"));
    ASSERT_TRUE(platform::saveFile(empty, QByteArray()));
    // An empty file fails too and leaves the user side as it was, holding only "mine".
    EXPECT_EQ(lib.restoreLib(empty, 0), 0);
    ASSERT_EQ(lib.getUselibArray().size(), 1u);

    // Restoring from the user file replaces the user side with its two sub-libraries; the system
    // side keeps "sys".
    EXPECT_EQ(lib.restoreLib(CVes_ModelRecordMainLib::useLibPath(), 0), 1);
    EXPECT_EQ(lib.getUselibArray().size(), 2u);
    ASSERT_EQ(lib.getSyslibArray().size(), 1u);
    EXPECT_EQ(lib.getSyslibArray()[0]->name(), QStringLiteral("sys"));
}

TEST_F(LibraryFiles, BackupNameFromTheClock)
{
    saveUserLibrary();
    // The host clock is fixed, so the backup name is known in advance.
    host->setNow(QDateTime(QDate(2013, 3, 3), QTime(14, 5)));
    CVes_ModelRecordMainLib lib;
    ASSERT_TRUE(lib.bakLib(QString(), 0));
    // The name carries the date and time as year, month, day, hour and minute, zero-padded and
    // joined by underscores.
    const QString backup = GetRODOFilePath() + QStringLiteral("userdata/用户钢筋库备份_2013_03_03_14_05.jlb");
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(fileBytes(backup), fileBytes(CVes_ModelRecordMainLib::useLibPath()));
}

TEST_F(LibraryFiles, CacheSharesRecordsAndMakesOnePlaceholder)
{
    saveUserLibrary();
    CVes_ModelRecord* a = getUseModelRecord(CSteelRecordId(201, 1));
    ASSERT_NE(a, nullptr);
    // The cache hands out the same pointer for a key and holds one entry per key.
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(201, 1)), a);
    EXPECT_EQ(useModelCache().size(), 1);

    // Key 205-3 exists in no library, so the cache builds a placeholder holding one text and no
    // sides, keeps it, and returns it again for the same key.
    CVes_ModelRecord* missing = getUseModelRecord(CSteelRecordId(205, 3));
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->m_arrText.size(), 1u);
    EXPECT_EQ(missing->m_arrText[0]->m_text, QStringLiteral("大样编号205-3为用户大样，未找到"));
    EXPECT_TRUE(missing->m_arrSide.empty());
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(205, 3)), missing);
    EXPECT_EQ(useModelCache().size(), 2);
    // A null key gives nullptr and adds no entry, so the size stays 2.
    EXPECT_EQ(getUseModelRecord(CSteelRecordId()), nullptr);
}

// Keys the libraries lack are answered without reading the library file
// again until it changes; each read shows the wait cursor once.
TEST_F(LibraryFiles, CacheRemembersMissesUntilTheLibraryChanges)
{
    saveUserLibrary();
    ASSERT_NE(getUseModelRecord(CSteelRecordId(201, 1)), nullptr);
    // The count after the first lookup, which read the file.
    const int reads = host->waitCalls();
    for (int n = 20; n < 70; ++n)
        EXPECT_TRUE(isPlaceholderRecord(*getUseModelRecord(CSteelRecordId(203, n))));
    ASSERT_FALSE(isPlaceholderRecord(*getUseModelRecord(CSteelRecordId(202, 1))));
    EXPECT_EQ(host->waitCalls(), reads) << "the unchanged library was read again";

    // The library gains sub-library 203 with shapes 1 to 11: keys not asked
    // for before are found.
    CVes_ModelRecordMainLib lib;
    ASSERT_EQ(lib.loadLib(QString(), 0), 1);
    CVes_ModelRecordSubLib* added = lib.AddNewSubLib(QStringLiteral("新"), 0);
    // The next free user id after 201 and 202.
    ASSERT_EQ(added->MainId(), 203);
    for (int length : {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100})
        added->Add_Copy(straightBar(length).get());
    ASSERT_TRUE(lib.saveLib(QString(), 0));
    const int saved = host->waitCalls();
    // The saved library changed on disk, so the next lookup reads it once; 203-11 is found, and
    // 203-70, still missing, gets a placeholder.
    EXPECT_FALSE(isPlaceholderRecord(*getUseModelRecord(CSteelRecordId(203, 11))));
    EXPECT_TRUE(isPlaceholderRecord(*getUseModelRecord(CSteelRecordId(203, 70))));
    EXPECT_EQ(host->waitCalls(), saved + 1) << "the changed library is read once";
}

// Past the bound a missing key gets no placeholder: its bar draws no shape,
// counts as missing and keeps the length it was saved with.
TEST_F(LibraryFiles, CacheKeepsABoundedNumberOfPlaceholders)
{
    saveUserLibrary();
    // The number of placeholders the cache keeps.
    const int bound = CVes_ModelRecordArrayEx::kMaxPlaceholders;
    for (int n = 1; n <= bound; ++n)
        ASSERT_NE(getUseModelRecord(CSteelRecordId(210, n)), nullptr) << n;
    EXPECT_EQ(useModelCache().size(), bound);
    // Once the bound is reached, a new missing key gets nullptr instead of another placeholder.
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(210, bound + 1)), nullptr);
    EXPECT_NE(getUseModelRecord(CSteelRecordId(201, 1)), nullptr) << "real shapes still come";
    EXPECT_NE(getUseModelRecord(CSteelRecordId(210, 7)), nullptr) << "kept ones stay";
    // The real shape is still cached, so the size grows to bound + 1; the bound covers
    // placeholders only.
    EXPECT_EQ(useModelCache().size(), bound + 1);

    CVes_BarCore bar;
    // A key past the bound: the bar counts its shape as missing and getLength returns the length
    // set here.
    bar.setRecordId(CSteelRecordId(210, bound + 2));
    bar.length = 2500.0f;
    EXPECT_TRUE(bar.isShapeMissing());
    EXPECT_FLOAT_EQ(bar.getLength(0), 2500.0f);

    clearTheUseRecordArray();
    // Clearing the cache frees the bound, so the refused key gets a placeholder again.
    EXPECT_NE(getUseModelRecord(CSteelRecordId(210, bound + 1)), nullptr);
}

// The libraries belong to the data folder: when it moves to another one, a
// shape handed out before is the new folder's shape of that key, a
// stand-in for a key the old folder lacked gives way to the shape the new
// one holds, and a key only the old folder held is missing. Back in the
// first folder, its own shapes are back.
struct FolderMoveCase {
    CSteelRecordId key;
    // The length the second folder's library gives the key, 0 when it lacks the key.
    int firstLength;  // 0: the folder's libraries lack the key
    int secondLength;
};

std::ostream& operator<<(std::ostream& out, const FolderMoveCase& c)
{
    return out << c.key.m_mainId << '-' << c.key.m_recordNo;
}

// In the first folder 202-1 is the 500 bar and 201-2 the hooked 1000 bar, while 203 does not
// exist; the second folder's three sub-libraries 201, 202 and 203 hold one bar each, so 201-2 is
// missing there.
const FolderMoveCase kFolderMoves[] = {
    {CSteelRecordId(202, 1), 500, 700},
    {CSteelRecordId(203, 1), 0, 300},
    {CSteelRecordId(201, 2), 1000, 0},
};

// The length of the shape `key` answers with, 0 for a stand-in.
int shapeLength(CSteelRecordId key)
{
    const CVes_ModelRecord* record = getUseModelRecord(key);
    if (!record || isPlaceholderRecord(*record))
        return 0;
    // A record without sides gives -1 so it cannot pass for a placeholder or a real length.
    return record->m_arrSide.empty() ? -1 : record->m_arrSide[0]->m_length;
}

TEST_F(LibraryFiles, CachedShapesFollowTheDataFolder)
{
    saveUserLibrary();
    // These lookups fill the cache before the folder changes, so the checks below meet records
    // handed out in the first folder.
    for (const FolderMoveCase& c : kFolderMoves)
        ASSERT_EQ(shapeLength(c.key), c.firstLength) << c;
    {
        // While this object lives the program uses a new, empty data folder; once it goes out of
        // scope the first folder is in use again.
        test::FreshDataFolder other;
        CVes_ModelRecordMainLib lib;
        for (int length : {2000, 700, 300})
            lib.AddNewSubLib(QStringLiteral("另"), 0)->Add_Copy(straightBar(length).get());
        ASSERT_TRUE(lib.saveLib(QString(), 0));
        for (const FolderMoveCase& c : kFolderMoves) {
            EXPECT_EQ(shapeLength(c.key), c.secondLength) << c;
            CVes_BarCore bar;
            bar.setRecordId(c.key);
            // The bar's missing check agrees with the cache in the new folder.
            EXPECT_EQ(bar.isShapeMissing(), c.secondLength == 0) << c;
        }
    }
    for (const FolderMoveCase& c : kFolderMoves)
        EXPECT_EQ(shapeLength(c.key), c.firstLength) << c << " back in the first folder";
}

// The start styles as well: a style of the first folder is the second
// folder's style of that key there, and one the second folder lacks is not
// found.
TEST_F(LibraryFiles, CachedStartStylesFollowTheDataFolder)
{
    // A style's width, 0 when it is not found.
    const auto width = [](CSteelRecordId key) {
        const CVes_ModelRecord* record = getUseStartRecord(key);
        return record ? record->m_rectW : 0;
    };
    CVes_ModelStartMainLib shipped;
    // Loads the system side of the start styles, which the checks below need to hold at least two
    // records.
    ASSERT_EQ(shipped.loadLib(QString(), 1), 1);
    ASSERT_FALSE(shipped.getSyslibArray().empty());
    const auto& records = shipped.getSyslibArray()[0]->getModelArray();
    ASSERT_GE(records.size(), 2u);
    const CSteelRecordId changed = records[0]->getID();
    const CSteelRecordId dropped = records[1]->getID();
    const int shippedWidth = width(changed);
    ASSERT_GT(shippedWidth, 0);
    ASSERT_NE(width(dropped), 0);
    {
        test::FreshDataFolder other;
        CVes_ModelStartMainLib lib;
        ASSERT_EQ(lib.loadLib(QString(), 1), 1);
        // In the second folder the first style gets a different width and the second is deleted,
        // then the system side is saved there.
        lib.getSyslibArray()[0]->getModelArray()[0]->m_rectW = shippedWidth + 1;
        lib.getSyslibArray()[0]->delete_Copy(dropped);
        ASSERT_TRUE(lib.saveLib(QString(), 1));
        EXPECT_EQ(width(changed), shippedWidth + 1);
        EXPECT_EQ(width(dropped), 0);
    }
    EXPECT_EQ(width(changed), shippedWidth);
    EXPECT_NE(width(dropped), 0);
    // TearDown clears only the model cache, so the start cache is cleared here to keep these
    // styles out of later tests.
    useStartCache().clear();
}

TEST_F(LibraryFiles, CacheReadsTheFileAgainAfterClearingAndAppliesTheDimensionSetting)
{
    saveUserLibrary();
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(202, 1))->m_arrSide[0]->m_length, 500);

    // The library changes on disk; the cache keeps its copy until cleared.
    CVes_ModelRecordMainLib lib;
    ASSERT_EQ(lib.loadLib(QString(), 0), 1);
    lib.getUselibArray()[1]->getModelArray()[0]->m_arrSide[0]->m_length = 600;
    ASSERT_TRUE(lib.saveLib(QString(), 0));
    // The cache keeps the 500 it read until refreshTheUseRecordArray; after that call 600 is seen,
    // and clearing the cache and reading again gives 600 as well.
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(202, 1))->m_arrSide[0]->m_length, 500);
    refreshTheUseRecordArray();
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(202, 1))->m_arrSide[0]->m_length, 600);
    clearTheUseRecordArray();
    EXPECT_EQ(useModelCache().size(), 0);
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(202, 1))->m_arrSide[0]->m_length, 600);

    // With dimType 0 the record shows m_outDim 1; setting dimType to 1 shows 0 on the next lookup,
    // with no clearing in between.
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(202, 1))->m_outDim, 1);
    QString error;
    ASSERT_TRUE(envora::updateSettings([](envora::Settings& s) { s.steel.dimType = 1; }, &error))
        << error.toStdString();
    EXPECT_EQ(getUseModelRecord(CSteelRecordId(202, 1))->m_outDim, 0);
    // Sets dimType back to 0 so later tests start from it; the result is not checked.
    envora::updateSettings([](envora::Settings& s) { s.steel.dimType = 0; }, &error);
}

} // namespace
