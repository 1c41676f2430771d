// A bar list where saving goes wrong: the backup beside a list that was
// damaged and recovered, a folder that may not be written, a full disk, a
// backup that cannot be written. The user is told once, in the program's
// words, where and why; the auto-save never asks for a file by itself and
// keeps the edits in the data folder; the list's file and its good backup
// stay as they were. Closing after an auto-save into the file says what the
// file holds and where the version before it is.

#include "app/documents/documentfiles.h"
#include "app/documents/documentframe.h"
#include "app/documents/documentids.h"
#include "app/documents/setupmainview.h"
#include "app/panes/resourceids.h"
#include "platform/ui/commandids.h"
#include "tables/framework/ui/tableview.h"
#include "tables/quantity/stockrequests.h"
#include "tests/app/support/documents_support.h"
#include "tests/support/testdisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Answer;
using test::setSetting;

// Shared fixture for the tests below: it fixes the host's clock and gives helpers to edit the open
// list and to fire its auto-save by hand.
class SavingTrouble : public test::DocumentsFixture {
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        // A fixed clock makes anything stamped with the time the same on every run, such as the
        // name a declined recovery file is kept under.
        host->setNow(test::kNow);
    }
    // Selecting two bars and running a grade command changes the list, so the document turns
    // modified; gradeOf and gradeOnDisk read the grade back from the table or from a file.
    static void setGrade(CRODOSetUpDoc* doc, int command)
    {
        selectTwoBars(*doc->setupTable());
        runCommand(doc, command);
    }
    // Fires one auto-save timer event. With autoSaveType 0 it writes into the list's own file;
    // with 1 it writes the recovery file beside the list, as target() shows.
    void tick(CRODOSetUpDoc* doc) { containerOf(doc)->frame()->OnAutoSaveTimer(); }
    // Messages name paths with the platform's separators, so expected texts are built through this
    // helper.
    static QString native(const QString& file) { return QDir::toNativeSeparators(file); }
};

// a damaged list recovered

enum class SaveWay { SaveCommand, AutoSaveIntoFile, AutoSaveBeside };

struct RecoveredCase {
    const char* name;
    SaveWay way;
};

// One case for each SaveWay listed in the instantiation below. The list's file is damaged, and its
// recovery file is opened in its place.
class BackupOfARecoveredList : public SavingTrouble, public ::testing::WithParamInterface<RecoveredCase> {};

TEST_P(BackupOfARecoveredList, NeverReplacesAGoodBackupWithTheDamagedFile)
{
    // Type 0 makes tick() write into a.pld itself, so both ways replace the same file.
    setSetting("autoSaveType", 0);
    const QString file = saveBarList("a.pld");
    // The recovery file holds a list with an element of its own, so afterwards the test can tell
    // that what was saved came from it.
    saveBarList("a.pld$$$", [](CVes_SetupTable& list) { test::addElement(list, "恢复的构件", 1); });
    const QString backup = saveBarList("a.bak", [](CVes_SetupTable& list) { test::addElement(list, "旧的构件", 1); });
    const QByteArray goodBackup = bytesOf(backup);
    // Half of the bytes is no longer a list, so opening it offers the recovery file instead. That
    // offer is the one message checked below.
    QByteArray cut = bytesOf(file);
    cut.truncate(cut.size() / 2);
    ASSERT_TRUE(platform::saveFile(file, cut));

    host->script({Answer::Yes}); // open the recovery file in its place
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    ASSERT_EQ(host->messages().size(), 1u);
    host->clear();
    setGrade(doc, ID_GRADE_2);
    if (GetParam().way == SaveWay::SaveCommand)
        runCommand(doc, ID_FILE_SAVE);
    else
        tick(doc);

    EXPECT_TRUE(host->messageTexts().isEmpty()) << host->messageTexts().join(u'\n').toStdString();
    // What the save replaced never read as a list, so it does not become the backup. The older
    // good list stays in a.bak.
    EXPECT_EQ(bytesOf(backup), goodBackup) << "the older good list stays the backup";
    EXPECT_TRUE(holdsElementNamed(file, "恢复的构件"));
    EXPECT_EQ(gradeOnDisk(file), 2);
    EXPECT_FALSE(doc->IsModified());

    // The file reads now: the next save backs it up.
    const QByteArray saved = bytesOf(file);
    // The file reads again, so the ordinary rule is back: this save copies what it replaces, the
    // grade-2 bytes, into a.bak.
    setGrade(doc, ID_GRADE_3);
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_EQ(bytesOf(backup), saved);
}

INSTANTIATE_TEST_SUITE_P(Ways, BackupOfARecoveredList,
                         ::testing::Values(RecoveredCase{"Save", SaveWay::SaveCommand},
                                           RecoveredCase{"AutoSaveIntoTheFile", SaveWay::AutoSaveIntoFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// a folder that may not be written, a full disk

enum class Trouble { ReadOnlyFolder, FullDisk };

struct TroubleCase {
    const char* name;
    Trouble trouble;
    SaveWay way;
    const char* reason; // in what the user is told
};

// Each case writes a demo list onto a TestDisk, then fills that disk or makes it read-only, and
// opens the list from there.
class SavingWhereItCannot : public SavingTrouble, public ::testing::WithParamInterface<TroubleCase> {
protected:
    void SetUp() override
    {
        SavingTrouble::SetUp();
        disk = std::make_unique<test::TestDisk>(path("disk"));
        file = disk->filePath(QStringLiteral("a.pld"));
        CVes_SetupTable list;
        test::fillDemoList(list);
        // The list is written before the disk is filled or made read-only; afterwards it could not
        // be written at all.
        ASSERT_EQ(list.SaveFile(file), 1);
        const bool ready = GetParam().trouble == Trouble::FullDisk ? disk->fill() : disk->makeReadOnly();
        // Where the disk cannot be put into that state, the case is skipped and disk->why() says
        // why.
        if (!ready)
            GTEST_SKIP() << disk->why().toStdString();
        before = bytesOf(file);
        // Only AutoSaveBeside uses type 1; the save command and the auto-save into the file use 0.
        setSetting("autoSaveType", GetParam().way == SaveWay::AutoSaveBeside ? 1 : 0);
        doc = open<CRODOSetUpDoc>(file);
        ASSERT_TRUE(doc);
        originalGrade = gradeOf(*doc->setupTable());
        // Drops whatever opening said, so only messages from saving are counted.
        host->clear();
    }
    void TearDown() override
    {
        app->docManager().CloseAllDocuments();
        // The documents close first, then the TestDisk is destroyed, and only then does the base
        // fixture tear down.
        disk.reset();
        SavingTrouble::TearDown();
    }
    // The file the auto-save could not write.
    QString target() const
    {
        return GetParam().way == SaveWay::AutoSaveBeside ? docfiles::recoveryPath(file) : file;
    }
    // Checks that the list's bytes are unchanged and that no other file was left on the disk.
    void expectFileAsItWas()
    {
        EXPECT_EQ(bytesOf(file), before);
        QStringList left = QDir(disk->path()).entryList(QDir::Files | QDir::Hidden);
        // A file named ".filler" is not counted as something a save left behind.
        left.removeAll(QStringLiteral(".filler"));
        EXPECT_EQ(left, QStringList{QStringLiteral("a.pld")}) << "nothing half-written beside it";
    }

    std::unique_ptr<test::TestDisk> disk;
    QString file;
    QByteArray before;
    CRODOSetUpDoc* doc = nullptr;
    int originalGrade = 0;
};

TEST_P(SavingWhereItCannot, KeepsTheFileAndSaysWhy)
{
    const TroubleCase& c = GetParam();
    setGrade(doc, ID_GRADE_2);
    if (c.way == SaveWay::SaveCommand) {
        runCommand(doc, ID_FILE_SAVE);
        // A save command on a read-only folder asks for another place: asked holds exactly one
        // file dialog, and the message says why.
        if (c.trouble == Trouble::ReadOnlyFolder) {
            // The user asked to save: told why, another place is asked for.
            EXPECT_EQ(asked.size(), 1u);
            EXPECT_EQ(host->messageTexts(),
                      QStringList{QStringLiteral("“%1”不能保存在原来的位置：\n文件所在的磁盘是只读的。\n"
                                                 "请选择另一个保存位置。")
                                      .arg(native(file))});
        } else {
            // A full disk opens no dialog. The save stops with a Stop icon, and the list stays
            // modified.
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(host->messageTexts(),
                      QStringList{QStringLiteral("保存文件“%1”失败：\n磁盘空间已满，文件没有写完。").arg(native(file))});
            EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Stop);
        }
        EXPECT_TRUE(doc->IsModified());
        expectFileAsItWas();
        return;
    }

    // The timer's saves: never a question; told once.
    tick(doc);
    // Two failing ticks give one message: a failure already told is not told again.
    tick(doc);
    EXPECT_TRUE(asked.empty()) << "no file dialog opens by itself";
    const auto messages = host->messages();
    ASSERT_EQ(messages.size(), 1u);
    const QString kept = doc->autoSavePath();
    const QString text = messages.front().text;
    EXPECT_EQ(messages.front().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(messages.front().buttons, platform::Buttons::Ok);
    EXPECT_TRUE(text.startsWith(QStringLiteral("自动保存未能写入“%1”：\n").arg(native(target()))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("修改已自动保存到“%1”").arg(native(kept)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("另存为"))) << text.toStdString();

    // The edits are in the data folder, offered at the next start.
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(docfiles::autoSaveFolder()).absoluteFilePath());
    EXPECT_EQ(docfiles::untitledAutoSaves(), QStringList{kept});
    bool known = false;
    EXPECT_EQ(docfiles::autoSaveOwner(kept, &known), file) << "offered as this list's edits";
    EXPECT_TRUE(known);
    EXPECT_EQ(gradeOnDisk(kept), 2);
    EXPECT_TRUE(doc->IsModified());
    expectFileAsItWas();

    // A further edit goes into the same file, and nothing more is said.
    setGrade(doc, ID_GRADE_3);
    // The next tick rewrites the same kept file with grade 3 and says nothing, while the list's
    // file keeps its first grade.
    tick(doc);
    EXPECT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(doc->autoSavePath(), kept);
    EXPECT_EQ(gradeOnDisk(kept), 3);
    expectFileAsItWas();
    EXPECT_EQ(gradeOnDisk(file), originalGrade);
}

// The save-command cases give an empty reason, since their whole message text is compared instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavingWhereItCannot,
    ::testing::Values(
        TroubleCase{"ReadOnlyFolderSave", Trouble::ReadOnlyFolder, SaveWay::SaveCommand, ""},
        TroubleCase{"ReadOnlyFolderAutoSaveIntoTheFile", Trouble::ReadOnlyFolder, SaveWay::AutoSaveIntoFile, "只读"},
        TroubleCase{"ReadOnlyFolderAutoSaveBeside", Trouble::ReadOnlyFolder, SaveWay::AutoSaveBeside, "只读"},
        TroubleCase{"FullDiskSave", Trouble::FullDisk, SaveWay::SaveCommand, ""},
        TroubleCase{"FullDiskAutoSaveIntoTheFile", Trouble::FullDisk, SaveWay::AutoSaveIntoFile,
                    "磁盘空间已满，文件没有写完。"},
        TroubleCase{"FullDiskAutoSaveBeside", Trouble::FullDisk, SaveWay::AutoSaveBeside,
                    "磁盘空间已满，文件没有写完。"}),
    [](const auto& info) { return std::string(info.param.name); });

// a backup that cannot be written

struct BackupFailureCase {
    const char* name;
    SaveWay way;
};

class BackupThatFails : public SavingTrouble, public ::testing::WithParamInterface<BackupFailureCase> {};

TEST_P(BackupThatFails, IsToldAndTheSaveGoesOn)
{
    setSetting("autoSaveType", 0);
    const QString file = saveBarList("a.pld");
    // A folder holds the backup's name.
    ASSERT_TRUE(QDir().mkdir(path("a.bak")));
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    setGrade(doc, ID_GRADE_2);
    const bool automatic = GetParam().way != SaveWay::SaveCommand;
    if (automatic)
        tick(doc);
    else
        runCommand(doc, ID_FILE_SAVE);
    EXPECT_EQ(gradeOnDisk(file), 2) << "saved all the same";
    const auto messages = host->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().icon, platform::MessageIcon::Warning);
    EXPECT_EQ(messages.front().text.toStdString(),
              QStringLiteral("备份文件“%1”未能写入：\n这是一个文件夹，不是文件。\n"
                             "文件已保存，但没有留下之前版本的备份。")
                  .arg(native(path("a.bak")))
                  .toStdString());
    // After the backup has failed once, a further tick still saves the list and adds no message.
    if (automatic) {
        // The next ticks keep the backup as it is: nothing more is said.
        setGrade(doc, ID_GRADE_3);
        tick(doc);
        EXPECT_EQ(gradeOnDisk(file), 3);
        EXPECT_EQ(host->messages().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, BackupThatFails,
                         ::testing::Values(BackupFailureCase{"Save", SaveWay::SaveCommand},
                                           BackupFailureCase{"AutoSaveIntoTheFile", SaveWay::AutoSaveIntoFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// closing after an auto-save into the file

struct ClosingCase {
    const char* name;
    int autoBak;
    const char* says; // where the version before is
};

class ClosingAfterAnAutoSave : public SavingTrouble, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingAfterAnAutoSave, SaysWhatTheFileHoldsAndWhereTheVersionBeforeIs)
{
    const ClosingCase& c = GetParam();
    setSetting("autoSaveType", 0);
    // autoBak 1 keeps a backup of what an auto-save replaces; 0 keeps none.
    setSetting("autoBak", c.autoBak);
    const QString file = saveBarList("a.pld");
    const QByteArray opened = bytesOf(file);
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    const int first = gradeOf(*doc->setupTable());
    setGrade(doc, ID_GRADE_2);
    // Each tick writes into the file, so after the second one the file holds grade 3.
    tick(doc);
    setGrade(doc, ID_GRADE_3);
    tick(doc);
    EXPECT_EQ(gradeOnDisk(file), 3);
    if (c.autoBak) {
        // After two ticks, a.bak still holds the list as opened, not the bytes the first tick
        // wrote.
        EXPECT_EQ(bytesOf(path("a.bak")), opened) << "the backup keeps the version the user had saved";
    }
    // Two undos restore the first grade on screen, but the document stays modified: what is shown
    // now differs from the auto-saved file.
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    ASSERT_EQ(gradeOf(*doc->setupTable()), first);
    ASSERT_TRUE(doc->IsModified());

    host->clear();
    // Answering No to the close question leaves the file with the auto-saved grade 3.
    host->script({Answer::No});
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_FILE_CLOSE, nullptr));
    ASSERT_EQ(host->messages().size(), 1u);
    const QString question = host->messages().front().text;
    // Only the WithBackup text has a placeholder, and it is filled with the backup's path.
    QString says = QString::fromUtf8(c.says);
    if (says.contains(QStringLiteral("%1")))
        says = says.arg(native(path("a.bak")));
    EXPECT_EQ(question.toStdString(),
              QString(QStringLiteral("是否保存对“a.pld”的更改？\n\n“a.pld”已自动保存过，文件中是自动保存时的内容；"
                                     "选“否”，文件将保持自动保存时的内容。\n")
                      + says)
                  .toStdString());
    EXPECT_EQ(gradeOnDisk(file), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Backups, ClosingAfterAnAutoSave,
    ::testing::Values(ClosingCase{"WithBackup", 1, "自动保存之前的版本在“%1”中。"},
                      ClosingCase{"WithoutBackup", 0, "自动保存之前的版本没有备份。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The user's own Save after a tick brings back the plain close question, with no note about the
// auto-save.
TEST_F(SavingTrouble, ClosingAfterTheUsersOwnSaveAsksThePlainQuestion)
{
    setSetting("autoSaveType", 0);
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(saveBarList("a.pld"));
    ASSERT_TRUE(doc);
    setGrade(doc, ID_GRADE_2);
    tick(doc);
    runCommand(doc, ID_FILE_SAVE);
    setGrade(doc, ID_GRADE_3);
    host->script({Answer::No});
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_FILE_CLOSE, nullptr));
    EXPECT_EQ(host->messageTexts(), QStringList{QStringLiteral("是否保存对“a.pld”的更改？")});
}

// recovery files declined

TEST_F(SavingTrouble, ADeclinedRecoveryFileGoesWhenTheListIsClosed)
{
    const QString file = saveBarList("a.pld");
    saveBarList("a.pld$$$", [](CVes_SetupTable& list) { test::addElement(list, "恢复的构件", 1); });
    // No declines the recovery file that is offered in place of the list.
    host->script({Answer::No});
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_TRUE(host->messages().front().text.contains(QStringLiteral("在保存或关闭“a.pld”时删除")))
        << host->messages().front().text.toStdString();
    // The declined file is kept under a name with a suffix built from the fixed clock, and only
    // while the list is open.
    const QString used = file + QStringLiteral("$$$2026-03-18-10-30");
    ASSERT_TRUE(QFileInfo::exists(used)) << "kept while the list is open";
    const QByteArray before = bytesOf(file);
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_FILE_CLOSE, nullptr));
    EXPECT_FALSE(QFileInfo::exists(used));
    EXPECT_TRUE(docfiles::usedRecoveryFiles(file).isEmpty());
    // Closing removes the kept recovery file, so usedRecoveryFiles lists none, and the list's
    // bytes stay as they were.
    EXPECT_EQ(bytesOf(file), before);
}

// the longest names

class LongestName : public SavingTrouble, public ::testing::WithParamInterface<RecoveredCase> {};

// A list whose name is as long as the file system takes (83 three-byte
// characters and ".pld": 253 bytes) saves by every way, and the files
// beside it (the backup, the recovery file) fit too.
TEST_P(LongestName, SavesByEveryWay)
{
    const SaveWay way = GetParam().way;
    setSetting("autoSaveType", way == SaveWay::AutoSaveBeside ? 1 : 0);
    // Uses 83 copies of one character that UTF-8 writes in three bytes: 83 × 3 = 249, plus four
    // bytes for ".pld".
    const QString name = QString(83, QChar(0x957F)) + QStringLiteral(".pld");
    // QFile::encodeName gives the bytes the file system stores, so the test stops here wherever
    // those are not three per character.
    ASSERT_EQ(QFile::encodeName(name).size(), 253);
    // saveBarList takes a char pointer, so the name is passed as UTF-8.
    const QString file = saveBarList(name.toUtf8().constData());
    const QByteArray opened = bytesOf(file);
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    host->clear();
    setGrade(doc, ID_GRADE_2);
    if (way == SaveWay::SaveCommand)
        runCommand(doc, ID_FILE_SAVE);
    else
        tick(doc);
    EXPECT_TRUE(host->messageTexts().isEmpty()) << host->messageTexts().join(u'\n').toStdString();
    const QString written = way == SaveWay::AutoSaveBeside ? docfiles::recoveryPath(file) : file;
    EXPECT_EQ(gradeOnDisk(written), 2);
    // The recovery file's name must fit in 255 bytes too, although the list's own name leaves only
    // 2 bytes spare.
    EXPECT_LE(QFile::encodeName(QFileInfo(written).fileName()).size(), 255);
    // A save into the file keeps what it replaced as the backup; a save beside the list leaves the
    // list's file as it was opened.
    if (way != SaveWay::AutoSaveBeside) {
        EXPECT_EQ(bytesOf(docfiles::backupPath(file)), opened);
    } else {
        EXPECT_EQ(bytesOf(file), opened);
    }
    // Apart from the list, its backup and the file just written, nothing may be left in the
    // folder.
    QStringList beside = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    beside.removeAll(QFileInfo(docfiles::backupPath(file)).fileName());
    beside.removeAll(QFileInfo(written).fileName());
    beside.removeAll(name);
    EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, LongestName,
                         ::testing::Values(RecoveredCase{"Save", SaveWay::SaveCommand},
                                           RecoveredCase{"AutoSaveIntoTheFile", SaveWay::AutoSaveIntoFile},
                                           RecoveredCase{"AutoSaveBeside", SaveWay::AutoSaveBeside}),
                         [](const auto& info) { return std::string(info.param.name); });

// what a file holds, told as it is

TEST_F(SavingTrouble, AfterReloadingTheCloseQuestionIsThePlainOne)
{
    setSetting("autoSaveType", 0);
    const QString file = saveBarList("a.pld");
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    setGrade(doc, ID_GRADE_2);
    tick(doc);
    ASSERT_EQ(gradeOnDisk(file), 2);
    // Another program writes a list of its own there.
    saveBarList("a.pld", [](CVes_SetupTable& list) { test::addElement(list, "别人的构件", 1); });
    setGrade(doc, ID_GRADE_3);
    // Choosing ReloadTheirs makes the save reload the other program's list instead of writing over
    // it, so the document is no longer modified.
    host->answerDialog<platform::ChangedOnDiskRequest>([](platform::ChangedOnDiskRequest& request) {
        request.choice = platform::ChangedOnDiskRequest::Choice::ReloadTheirs;
        return true;
    });
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    // After the reload the file holds what was read, not an auto-save, so closing asks the plain
    // question, and No leaves the other program's list.
    setGrade(doc, ID_GRADE_3);
    host->clear();
    host->script({Answer::No});
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_FILE_CLOSE, nullptr));
    EXPECT_EQ(host->messageTexts(), QStringList{QStringLiteral("是否保存对“a.pld”的更改？")});
    EXPECT_TRUE(holdsElementNamed(file, "别人的构件"));
}

TEST_F(SavingTrouble, BytesAfterTheWholeListAreToldWhenItOpens)
{
    const QString file = saveBarList("a.pld");
    // Five extra bytes after a whole list: it still opens, with one warning that gives their count
    // and says a save will drop them.
    ASSERT_TRUE(platform::saveFile(file, bytesOf(file) + QByteArray("12345")));
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(host->messageTexts(),
              QStringList{QStringLiteral("文件“%1”在表格之后还有5个字节不属于表格，没有读取。\n"
                                         "保存时文件中只写入表格，这些字节将不再保留。")
                              .arg(native(file))});
    EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Warning);
}

TEST_F(SavingTrouble, ATemplateThatCannotBeWrittenSaysWhy)
{
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(saveBarList("a.pld"));
    ASSERT_TRUE(doc);
    host->clear();
    // The folder in this path does not exist, so the template file cannot be written.
    const QString target = path("no/such/folder/t.jtm");
    // The file dialog opened by the template save is given this path.
    fileAnswers.push_back(target);
    runCommand(doc, ID_TEMPLATE_SAVE);
    ASSERT_FALSE(host->messageTexts().isEmpty());
    // Only the start of the message is fixed; it may go on after this.
    EXPECT_TRUE(host->messageTexts().front().startsWith(
        QStringLiteral("模板文件未能保存：\n%1：文件所在的文件夹不存在。").arg(native(target))))
        << host->messageTexts().front().toStdString();
}

// sheets made from the bar list

struct MadeSheetCase {
    const char* name;
    int tab;
};

class PageCommandsOnAMadeSheet : public SavingTrouble, public ::testing::WithParamInterface<MadeSheetCase> {};

TEST_P(PageCommandsOnAMadeSheet, LeaveTheListUnchanged)
{
    const QString file = saveBarList("a.pld");
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    SheetContainerView* container = containerOf(doc);
    // The cutting list is cut for the size proposed.
    host->answerDialog<CutSizeRequest>([](CutSizeRequest&) { return true; });
    container->selectTab(GetParam().tab);
    // Selecting the tab starts building the sheet, and finishBuilds waits until it is made.
    doc->finishBuilds();
    CVes_TableBase* sheet = container->sheetView(GetParam().tab)->getTable();
    ASSERT_TRUE(sheet);
    // A page is added and then deleted, Yes confirming the delete. This changes the sheet but not
    // the list it was made from.
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_PAGE_ADD, nullptr));
    host->script({Answer::Yes});
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_PAGE_DELETE, nullptr));
    ASSERT_TRUE(sheet->isModified()) << "the sheet itself changed";
    EXPECT_FALSE(doc->IsModified()) << "no byte of the list changed";

    host->clear();
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_FILE_CLOSE, nullptr));
    // The list is unmodified, so closing asks nothing even though the sheet changed.
    EXPECT_TRUE(host->messageTexts().isEmpty()) << "closing asks nothing";
}

INSTANTIATE_TEST_SUITE_P(Sheets, PageCommandsOnAMadeSheet,
                         ::testing::Values(MadeSheetCase{"Cutting", CRODO_SetUpMainView::kCutting},
                                           MadeSheetCase{"Summary", CRODO_SetUpMainView::kSummary}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
