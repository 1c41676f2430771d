// The sheet documents' files in a temporary folder: the ".bak" copy, the
// auto-saves of titled and untitled bar lists, recovery from "path$$$"
// (asked, and what is recovered is modified), an auto-save copy that outlives
// a failed save, the template companions, files of a newer program, and the
// names an untitled document proposes.

#include "app/documents/documentfiles.h"
#include "app/documents/documentids.h"
#include "app/shell/myrdapp.h"
#include "core/geometry/datafolder.h"
#include "core/model/modelrecordlib.h"
#include "core/model/recordcache.h"
#include "core/model/steelmodeluserid.h"
#include "platform/profile.h"
#include "platform/ui/commandids.h"
#include "tables/processing/processlisttable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/quantity/steeljinhuosumarytable.h"
#include "tables/framework/barcheck.h"
#include "tables/shared/sortrules.h"
#include "tests/app/support/documents_support.h"
#include "app/documents/setupmainview.h"
#include "tests/support/datafolder.h"
#include "tests/support/fixtures.h"
#include "tests/support/generatedbarlist.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using platform::Answer;

using test::kNow;
using test::setSetting;

// The element rows of a bar list, by name.
QStringList elementNames(const CVes_SetupTable& list)
{
    QStringList names;
    for (CVes_TableBaseLine* row : list.lines())
        if (auto* line = dynamic_cast<CVes_SetupTableLine*>(row); line && line->isElementLine())
            names << line->getElement();
    return names;
}

class DocumentFiles : public test::DocumentsFixture {
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        host->setNow(kNow);
    }
    // Gives the first two bars of the open bar list grade 2.
    static void edit(CRODOSetUpDoc* doc)
    {
        selectTwoBars(*doc->setupTable());
        runCommand(doc, ID_GRADE_2);
        ASSERT_TRUE(doc->IsModified());
    }
};

// backup

struct BackupCase {
    const char* name;
    int autoBak;
    bool changed;
    bool backup;
};

class Backup : public DocumentFiles, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(Backup, ABakIsMadeOnlyWhenAskedAndTheBarListChanged)
{
    const BackupCase& c = GetParam();
    setSetting("autoBak", c.autoBak);
    const QString file = saveBarList("a.pld");
    const QByteArray before = bytesOf(file);
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    if (c.changed)
        edit(doc);
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    const QString bak = path("a.bak");
    ASSERT_EQ(QFileInfo::exists(bak), c.backup);
    if (c.backup) {
        EXPECT_EQ(bytesOf(bak), before) << "the backup holds the file as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Backup,
    ::testing::Values(BackupCase{"ChangedWithBackupOn", 1, true, true},
                      BackupCase{"UnchangedWithBackupOn", 1, false, false},
                      BackupCase{"ChangedWithBackupOff", 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// auto-save

TEST_F(DocumentFiles, AnUnmodifiedDocumentAutoSavesNothing)
{
    for (int type : {0, 1}) {
        setSetting("autoSaveType", type);
        const QString file = saveBarList(type ? "b.pld" : "a.pld");
        const QByteArray before = bytesOf(file);
        CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
        ASSERT_TRUE(doc);
        doc->AutoSave();
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_FALSE(QFileInfo::exists(docfiles::recoveryPath(file)));
    }
}

TEST_F(DocumentFiles, AutoSaveIntoTheFileIsASave)
{
    setSetting("autoSaveType", 0);
    const QString file = saveBarList("a.pld");
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    edit(doc);
    doc->AutoSave();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(QFileInfo::exists(path("a.bak")));
    EXPECT_FALSE(QFileInfo::exists(docfiles::recoveryPath(file)));
    CVes_SetupTable reread;
    ASSERT_EQ(reread.OpenFile(file), 1);
    selectTwoBars(reread);
    EXPECT_EQ(reread.isSameGradeOfSelLine(), 2);
}

TEST_F(DocumentFiles, AutoSaveIntoARecoveryFileLeavesTheFileAndTheDocumentModified)
{
    setSetting("autoSaveType", 1);
    const QString file = saveBarList("a.pld");
    const QByteArray before = bytesOf(file);
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    edit(doc);
    doc->AutoSave();
    const QString recovery = file + QStringLiteral("$$$");
    EXPECT_EQ(bytesOf(file), before);
    ASSERT_TRUE(QFileInfo::exists(recovery));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->autoSavePath(), recovery);
    CVes_SetupTable saved;
    ASSERT_EQ(saved.OpenFile(recovery), 1);
    selectTwoBars(saved);
    EXPECT_EQ(saved.isSameGradeOfSelLine(), 2);

    // The real save makes the recovery file unnecessary.
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_FALSE(QFileInfo::exists(recovery));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentFiles, UntitledDocumentsAutoSaveEachIntoAFileOfItsOwn)
{
    CRODOSetUpDoc* first = newBarList();
    CRODOSetUpDoc* second = newBarList();
    ASSERT_TRUE(first && second);
    for (CRODOSetUpDoc* doc : {first, second}) {
        doc->setupTable()->setPageTo(1, 1);
        doc->setupTable()->AddSelect(1, 1);
        doc->SetModifiedFlag(true);
        doc->AutoSave();
    }
    const QString folder = GetRODOFilePath() + QStringLiteral("autosave/");
    EXPECT_EQ(first->autoSavePath(), folder + QStringLiteral("2026年03月18日10时30分05秒autoSave.$pld"));
    EXPECT_NE(second->autoSavePath(), first->autoSavePath()) << "saved within the same second";
    for (CRODOSetUpDoc* doc : {first, second}) {
        EXPECT_TRUE(QFileInfo::exists(doc->autoSavePath()));
        EXPECT_TRUE(doc->IsModified());
    }
    // The name is kept for the life of the document.
    const QString name = first->autoSavePath();
    host->setNow(kNow.addSecs(300));
    first->AutoSave();
    EXPECT_EQ(first->autoSavePath(), name);
    EXPECT_EQ(docfiles::untitledAutoSaves().size(), 2);
    // Each is noted as the edits of a new list.
    for (CRODOSetUpDoc* doc : {first, second}) {
        bool known = false;
        EXPECT_TRUE(docfiles::autoSaveOwner(doc->autoSavePath(), &known).isEmpty());
        EXPECT_TRUE(known);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4) << "the two files and their notes";
}

TEST_F(DocumentFiles, AFailedSaveKeepsTheAutoSaveCopy)
{
    setSetting("autoSaveType", 1);
    const QString file = saveBarList("a.pld");
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    edit(doc);
    doc->AutoSave();
    const QString recovery = doc->autoSavePath();
    ASSERT_TRUE(QFileInfo::exists(recovery));

    // The file cannot be written: a folder took its place.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    host->clear();
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(recovery)) << "the only copy of the edits";

    // An untitled document whose Save As fails keeps its file too.
    CRODOSetUpDoc* untitled = newBarList();
    untitled->SetModifiedFlag(true);
    untitled->AutoSave();
    const QString copy = untitled->autoSavePath();
    fileAnswers.push_back(path("没有的目录/b.pld"));
    runCommand(untitled, ID_FILE_SAVE);
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(untitled->GetPathName().isEmpty());
    // Saved at last, the copy goes.
    fileAnswers.push_back(path("b.pld"));
    runCommand(untitled, ID_FILE_SAVE);
    EXPECT_EQ(untitled->GetPathName(), path("b.pld"));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// recovery

struct RecoveryCase {
    const char* name;
    Answer answer;
    bool damaged;
    bool recovered;
};

class Recovery : public DocumentFiles, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(Recovery, IsOfferedAndWhatIsRecoveredIsModified)
{
    const RecoveryCase& c = GetParam();
    const QString file = saveBarList("a.pld");
    const QString recovery = file + QStringLiteral("$$$");
    saveBarList("a.pld$$$", [](CVes_SetupTable& list) { test::addElement(list, "恢复的构件", 1); });
    if (c.damaged) {
        QByteArray bytes = bytesOf(recovery);
        bytes.truncate(bytes.size() / 2);
        ASSERT_TRUE(platform::saveFile(recovery, bytes));
    }
    host->script({c.answer});
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    const auto questions = host->messages();
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions.front().buttons, platform::Buttons::YesNo);
    EXPECT_TRUE(questions.front().text.contains(QStringLiteral("自动保存")));

    EXPECT_EQ(elementNames(*doc->setupTable()).contains(QStringLiteral("恢复的构件")), c.recovered);
    EXPECT_EQ(elementNames(*doc->setupTable()).size(), c.recovered ? 4 : 3);
    EXPECT_EQ(doc->IsModified(), c.recovered);
    EXPECT_EQ(doc->GetPathName(), file);
    // Recovered, the file stays where it is until what it held is saved
    // (should the program end first, it is offered again); declined or
    // unreadable, it is set aside, not to be offered again.
    EXPECT_EQ(QFileInfo::exists(recovery), c.recovered);
    EXPECT_EQ(QFileInfo::exists(recovery + QStringLiteral("2026-03-18-10-30")), !c.recovered);
    if (c.damaged) {
        EXPECT_EQ(host->messages().size(), 2u) << "the damaged file is reported";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Recovery,
    ::testing::Values(RecoveryCase{"Yes", Answer::Yes, false, true},
                      RecoveryCase{"No", Answer::No, false, false},
                      RecoveryCase{"YesToADamagedFile", Answer::Yes, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentFiles, ARecoveredDocumentSavedLosesTheRecoveryFile)
{
    const QString file = saveBarList("a.pld");
    const QString recovery = saveBarList("a.pld$$$");
    host->script({Answer::Yes});
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(QFileInfo::exists(recovery));
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_FALSE(QFileInfo::exists(recovery));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("a.pld$$$*")}, QDir::Files).isEmpty());
}

// What a recovery file held and the user took back is kept until it is
// saved: closing without saving (the user declined to save changes, not to
// keep that file) leaves the recovery file to be offered at the next open,
// with the same bytes; so does a program that ends right after the answer.
struct KeptCase {
    const char* name;
    bool listDamaged; // the list itself cannot be read: the recovery file is offered in its place
};

class RecoveredAndNotSaved : public DocumentFiles, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(RecoveredAndNotSaved, KeepsTheRecoveryFileToBeOfferedAgain)
{
    const QString file = saveBarList("a.pld");
    const QString recovery =
        saveBarList("a.pld$$$", [](CVes_SetupTable& list) { test::addElement(list, "恢复的构件", 1); });
    if (GetParam().listDamaged) {
        QByteArray half = bytesOf(file);
        half.truncate(half.size() / 2);
        ASSERT_TRUE(platform::saveFile(file, half));
    }
    const QByteArray listBytes = bytesOf(file);
    const QByteArray recoveryBytes = bytesOf(recovery);

    host->script({Answer::Yes});
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(elementNames(*doc->setupTable()).contains(QStringLiteral("恢复的构件")));
    // The program could end here: what is on disk is offered again.
    EXPECT_EQ(bytesOf(recovery), recoveryBytes);

    host->clear();
    host->script({Answer::No}); // do not save the changes
    doc->OnFileClose();
    ASSERT_EQ(host->messages().size(), 1u) << "closing asks to save";
    EXPECT_EQ(bytesOf(recovery), recoveryBytes) << "the recovery file stays";
    EXPECT_EQ(bytesOf(file), listBytes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again, it is offered again; taken back and saved, it goes.
    host->clear();
    host->script({Answer::Yes});
    doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    ASSERT_FALSE(host->messages().empty());
    EXPECT_TRUE(host->messages().front().text.contains(QDir::toNativeSeparators(recovery)));
    EXPECT_TRUE(elementNames(*doc->setupTable()).contains(QStringLiteral("恢复的构件")));
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_FALSE(QFileInfo::exists(recovery));
    CVes_SetupTable saved;
    ASSERT_EQ(saved.OpenFile(file), 1);
    EXPECT_TRUE(elementNames(saved).contains(QStringLiteral("恢复的构件")));
}

INSTANTIATE_TEST_SUITE_P(Lists, RecoveredAndNotSaved,
                         ::testing::Values(KeptCase{"BesideItsList", false},
                                           KeptCase{"InPlaceOfADamagedList", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bar list that cannot be read beside a recovery file: the recovery file
// is offered in its place, with the reason the list itself was not opened.
struct UnreadCase {
    const char* name;
    const char* damage;   // what happens to a.pld: "truncated", "schema99", "missing"
    bool recoveryReads;
    Answer answer;
    const char* reason;   // in the message or question
};

class RecoveryOfAnUnreadList : public DocumentFiles, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(RecoveryOfAnUnreadList, IsOfferedWhenItReads)
{
    const UnreadCase& c = GetParam();
    const QString file = saveBarList("a.pld");
    const QString recovery = file + QStringLiteral("$$$");
    saveBarList("a.pld$$$", [](CVes_SetupTable& list) { test::addElement(list, "恢复的构件", 1); });
    QByteArray bytes = bytesOf(file);
    const QString damage = QString::fromUtf8(c.damage);
    if (damage == QStringLiteral("truncated"))
        bytes.truncate(bytes.size() / 2);
    else if (damage == QStringLiteral("schema99"))
        bytes[0] = 99;
    if (damage == QStringLiteral("missing"))
        ASSERT_TRUE(QFile::remove(file));
    else
        ASSERT_TRUE(platform::saveFile(file, bytes));
    if (!c.recoveryReads) {
        QByteArray half = bytesOf(recovery);
        half.truncate(half.size() / 2);
        ASSERT_TRUE(platform::saveFile(recovery, half));
    }
    const QByteArray recoveryBytes = bytesOf(recovery);

    host->script({c.answer});
    CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
    const auto messages = host->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(c.reason))) << messages[0].text.toStdString();
    const bool offered = c.recoveryReads;
    EXPECT_EQ(messages[0].buttons, offered ? platform::Buttons::YesNo : platform::Buttons::Ok);
    if (offered) {
        EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(recovery)));
    }

    const bool opened = offered && c.answer == Answer::Yes;
    ASSERT_EQ(doc != nullptr, opened);
    if (opened) {
        EXPECT_EQ(doc->GetPathName(), QFileInfo(file).absoluteFilePath());
        EXPECT_TRUE(elementNames(*doc->setupTable()).contains(QStringLiteral("恢复的构件")));
        EXPECT_TRUE(doc->IsModified()) << "what was recovered is not saved yet";
        EXPECT_EQ(bytesOf(recovery), recoveryBytes) << "kept until what it holds is saved";
    } else {
        // Nothing is changed: the recovery file stays to be offered again.
        EXPECT_EQ(bytesOf(recovery), recoveryBytes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(app->docManager().documents().empty() ||
                    app->docManager().documents().front()->GetPathName() != file);
    }
    if (damage != QStringLiteral("missing")) {
        EXPECT_EQ(bytesOf(file), bytes) << "the list's own file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryOfAnUnreadList,
    ::testing::Values(UnreadCase{"DamagedYes", "truncated", true, Answer::Yes, "已损坏"},
                      UnreadCase{"DamagedNo", "truncated", true, Answer::No, "已损坏"},
                      UnreadCase{"NewerYes", "schema99", true, Answer::Yes, "版本不符"},
                      UnreadCase{"MissingYes", "missing", true, Answer::Yes, "打开文件"},
                      UnreadCase{"BothDamaged", "truncated", false, Answer::Yes, "已损坏"}),
    [](const auto& info) { return std::string(info.param.name); });

// companions

// Writes a template file whose title names it.
void saveTemplate(CVes_Template& sheet, const QString& file)
{
    sheet.setTitle(QFileInfo(file).fileName());
    ASSERT_TRUE(sheet.saveTemplateFile(file));
}

QString titleOf(const CVes_TableBase* sheet)
{
    return sheet->m_texts[0].m_formula;
}

TEST_F(DocumentFiles, ADefaultBarListTemplateBringsItsFourCompanions)
{
    CVes_SetupTable main;
    saveTemplate(main, path("a.jtm"));
    CVes_SortBarSheet sorted;
    saveTemplate(sorted, path("a.jtm2"));
    CVes_SLSumaryTable summary;
    saveTemplate(summary, path("a.jtm3"));
    CVes_SLSumaryJTtable joints;
    saveTemplate(joints, path("a.jtm4"));
    CVes_SteelJinHuoSumaryTable purchase;
    saveTemplate(purchase, path("a.jtm5"));
    platform::setProfileValue(QStringLiteral("模板"), QStringLiteral("配料单"), path("a.jtm"));

    CRODOSetUpDoc* doc = newBarList();
    ASSERT_TRUE(doc);
    EXPECT_EQ(titleOf(doc->setupTable()), QStringLiteral("a.jtm"));
    EXPECT_EQ(titleOf(doc->sortTable()), QStringLiteral("a.jtm2"));
    EXPECT_EQ(titleOf(doc->summaryTable()), QStringLiteral("a.jtm3"));
    EXPECT_EQ(titleOf(doc->summaryJTTable()), QStringLiteral("a.jtm4"));
    EXPECT_EQ(titleOf(doc->jinHuoTable()), QStringLiteral("a.jtm5"));
    EXPECT_TRUE(host->messageTexts().isEmpty());

    // A template without an extension has no companions.
    QFile::copy(path("a.jtm"), path("plain"));
    QFile::copy(path("a.jtm2"), path("plain.jtm2"));
    platform::setProfileValue(QStringLiteral("模板"), QStringLiteral("配料单"), path("plain"));
    CRODOSetUpDoc* plain = newBarList();
    EXPECT_EQ(titleOf(plain->setupTable()), QStringLiteral("a.jtm"));
    EXPECT_EQ(titleOf(plain->sortTable()), CVes_SortBarSheet().m_texts[0].m_formula);
}

TEST_F(DocumentFiles, ADefaultQuantityTemplateBringsItsThreeCompanions)
{
    CVes_SLTable main;
    saveTemplate(main, path("q.jstm"));
    CVes_SLSumaryTable summary;
    saveTemplate(summary, path("q.jstm2"));
    CVes_SLSumaryJTtable joints;
    saveTemplate(joints, path("q.jstm3"));
    CVes_SortBarSheet sorted;
    saveTemplate(sorted, path("q.jstm4"));
    platform::setProfileValue(QStringLiteral("模板"), QStringLiteral("算量单"), path("q.jstm"));

    auto* doc = dynamic_cast<CRODOSLDoc*>(app->m_pSLTemplate->OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(titleOf(doc->slTable()), QStringLiteral("q.jstm"));
    EXPECT_EQ(titleOf(doc->summaryTable()), QStringLiteral("q.jstm2"));
    EXPECT_EQ(titleOf(doc->summaryJTTable()), QStringLiteral("q.jstm3"));
    EXPECT_EQ(titleOf(doc->sortTable()), QStringLiteral("q.jstm4"));
}

TEST_F(DocumentFiles, ABadDefaultTemplateIsReportedOnceAndTheDefaultsStay)
{
    CVes_ProcessTable main;
    saveTemplate(main, path("p.jptm"));
    QByteArray newer = bytesOf(path("p.jptm"));
    newer[0] = 99; // the template's schema
    ASSERT_TRUE(platform::saveFile(path("p.jptm2"), newer));
    platform::setProfileValue(QStringLiteral("模板"), QStringLiteral("加工单"), path("p.jptm"));

    auto* doc = dynamic_cast<CRODOProcessDoc*>(app->m_pProcessTemplate->OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(titleOf(doc->processTable()), QStringLiteral("p.jptm"));
    EXPECT_EQ(titleOf(doc->processListTable()), CVes_ProcessListTable().m_texts[0].m_formula);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QStringLiteral("p.jptm2")));
    app->m_pProcessTemplate->OpenDocumentFile(QString());
    EXPECT_EQ(host->messageTexts().size(), 1) << "reported once";
}

// A default template that cannot be read, whatever stands in its place:
// a new list says which file and why, and takes nothing of it.
struct BadDefaultCase {
    const char* name;
    std::function<void(const QString& path, const QByteArray& whole)> make;
    const char* reason;
};

class BadDefaultTemplate : public DocumentFiles, public ::testing::WithParamInterface<BadDefaultCase> {};

TEST_P(BadDefaultTemplate, IsToldWithItsReasonAndNothingOfItIsTaken)
{
    const BadDefaultCase& c = GetParam();
    const QString defaultTitle = titleOf(newBarList()->setupTable());
    CVes_SetupTable main;
    main.setTitle(QStringLiteral("自定义"));
    const QString file = path("bad.jtm");
    saveTemplate(main, file);
    const QByteArray whole = bytesOf(file);
    ASSERT_TRUE(QFile::remove(file));
    c.make(file, whole);
    const QByteArray damaged = QFileInfo(file).isFile() ? bytesOf(file) : QByteArray();
    platform::setProfileValue(QStringLiteral("模板"), QStringLiteral("配料单"), file);
    host->clear();

    CRODOSetUpDoc* doc = newBarList();
    ASSERT_TRUE(doc);
    EXPECT_EQ(titleOf(doc->setupTable()), defaultTitle);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QDir::toNativeSeparators(file) + u'\n' + QString::fromUtf8(c.reason)))
        << host->messageTexts().front().toStdString();
    if (QFileInfo(file).isFile()) {
        EXPECT_EQ(bytesOf(file), damaged);
    }
    QDir(file).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadDefaultTemplate,
    ::testing::Values(
        BadDefaultCase{"Missing", [](const QString&, const QByteArray&) {}, "文件不存在。"},
        BadDefaultCase{"Folder", [](const QString& p, const QByteArray&) { ASSERT_TRUE(QDir().mkdir(p)); },
                       "这是一个文件夹，不是文件。"},
        BadDefaultCase{"Empty", [](const QString& p, const QByteArray&) { ASSERT_TRUE(platform::saveFile(p, QByteArray())); },
                       "文件是空的（0字节）。"},
        BadDefaultCase{"CutInHalf",
                       [](const QString& p, const QByteArray& whole) {
                           ASSERT_TRUE(platform::saveFile(p, whole.left(whole.size() / 2)));
                       },
                       "文件内容不完整或已损坏，不是能读的表格模板。"},
        BadDefaultCase{"Garbage",
                       [](const QString& p, const QByteArray& whole) {
                           ASSERT_TRUE(platform::saveFile(p, QByteArray(whole.size(), '\x11')));
                       },
                       "文件"}),
    [](const auto& info) { return std::string(info.param.name); });

// A main template file holds the whole sheet it was saved from; a bar
// list's is cut short in its rows, after the template part.
TEST_F(DocumentFiles, AMainTemplateDamagedAfterItsTemplatePartIsReported)
{
    CVes_SetupTable main;
    test::fillDemoList(main);
    saveTemplate(main, path("t.jtm"));
    QByteArray bytes = bytesOf(path("t.jtm"));
    bytes.chop(bytes.size() / 3);
    ASSERT_TRUE(platform::saveFile(path("t.jtm"), bytes));
    CVes_Template part;
    ASSERT_TRUE(part.loadTemplateFromFile(path("t.jtm"))) << "the template part itself is whole";

    const QString defaultTitle = titleOf(newBarList()->setupTable());
    platform::setProfileValue(QStringLiteral("模板"), QStringLiteral("配料单"), path("t.jtm"));
    host->clear();
    CRODOSetUpDoc* doc = newBarList();
    ASSERT_TRUE(doc);
    EXPECT_EQ(titleOf(doc->setupTable()), defaultTitle) << "nothing of a damaged file is applied";
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QDir::toNativeSeparators(path("t.jtm"))));

    // 加载模板 says so as well.
    host->clear();
    fileAnswers.push_back(path("t.jtm"));
    runCommand(doc, ID_TEMPLATE_LOAD);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QStringLiteral("t.jtm")));
    EXPECT_EQ(titleOf(doc->setupTable()), defaultTitle);
}

TEST_F(DocumentFiles, SavingAsATemplateWritesTheCompanionsAndMayMakeItTheDefault)
{
    CRODOSetUpDoc* doc = newBarList();
    doc->sortTable()->setTitle(QStringLiteral("排序"));
    fileAnswers.push_back(path("t.jtm"));
    host->script({Answer::Yes});
    runCommand(doc, ID_TEMPLATE_SAVE);
    for (const char* name : {"t.jtm", "t.jtm2", "t.jtm3", "t.jtm4", "t.jtm5"})
        EXPECT_TRUE(QFileInfo::exists(path(name))) << name;
    EXPECT_EQ(platform::profileValue(QStringLiteral("模板"), QStringLiteral("配料单")).toString(), path("t.jtm"));
    CVes_SortBarSheet reread;
    ASSERT_TRUE(reread.loadTemplateFromFile(path("t.jtm2")));
    EXPECT_EQ(titleOf(&reread), QStringLiteral("排序"));
}

// The files every document reads: the system shape library and the raw
// stock. Damaged, the user is told at start-up, once for each state of the
// file; a file damaged while the program runs is told when a sheet is made
// from a bar list next.
struct SharedFileCase {
    const char* name;
    const char* fixture;
    const char* file; // in the data folder
};

class DamagedSharedFile : public test::AppFixture, public ::testing::WithParamInterface<SharedFileCase> {
protected:
    void TearDown() override
    {
        app->docManager().CloseAllDocuments();
        AppFixture::TearDown();
    }
    QString target() const { return GetRODOFilePath() + QString::fromUtf8(GetParam().file); }
    QByteArray damaged() const
    {
        return test::fixture(QStringLiteral(RODO_FIXTURES_DIR), QString::fromUtf8(GetParam().fixture));
    }
    void chooseTab(CRODO_SetUpMainView* view, int tab)
    {
        view->selectTab(tab);
        dynamic_cast<SheetDocument*>(view->GetDocument())->finishBuilds();
    }
};

TEST_P(DamagedSharedFile, IsReportedAtStartAndWhenItChanges)
{
    ASSERT_TRUE(platform::saveFile(target(), damaged()));
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].icon, platform::MessageIcon::Stop);
    EXPECT_TRUE(host->messages()[0].text.contains(QDir::toNativeSeparators(target())))
        << host->messages()[0].text.toStdString();

    // A sheet made from a bar list reads it again: told once is enough.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.pld"));
    CVes_SetupTable list;
    test::fillDemoList(list);
    ASSERT_EQ(list.SaveFile(file), 1);
    auto* doc = dynamic_cast<CRODOSetUpDoc*>(app->docManager().OpenDocumentFile(file));
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CRODO_SetUpMainView*>(doc->views().front());
    ASSERT_TRUE(view);
    host->clear();
    chooseTab(view, CRODO_SetUpMainView::kSummary);
    EXPECT_TRUE(host->messages().empty());

    // Damaged otherwise while the program runs, it is told again.
    QByteArray other = damaged();
    other.chop(10);
    ASSERT_TRUE(platform::saveFile(target(), other));
    chooseTab(view, CRODO_SetUpMainView::kPurchase);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_TRUE(host->messages()[0].text.contains(QDir::toNativeSeparators(target())));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSharedFile,
    ::testing::Values(SharedFileCase{"SystemShapeLibrary", "steelstylesys_cut_short.jlb", "STeelStyleSys.jlb"},
                      SharedFileCase{"RawStock", "kucun_cut_short.xml", "KUCUN.xml"}),
    [](const auto& info) { return std::string(info.param.name); });

// What stands in place of a shared file that the program cannot use: the
// user is told at start-up which file and why, as for a damaged one, and
// the file is left as it was for the user to restore.
enum class InPlace { Empty, Folder, Pipe, Missing, Text, Half, Garbage };

struct InPlaceCase {
    std::string name;
    const char* file; // in the data folder
    InPlace how;
    const char* reason; // null: any reason, so long as one is given
    const char* text = ""; // the file's text, for InPlace::Text
    bool told = true;      // false: a file the program does well without
};

QByteArray sharedFileBytes(const QString& path)
{
    QByteArray bytes;
    if (!platform::readFile(path, &bytes))
        return {};
    return bytes;
}

// A sound copy of each data file the program does not ship, written by the
// program itself.
void writeSoundFile(const QString& path)
{
    if (path.endsWith(QStringLiteral("sortrule.rul"))) {
        ASSERT_TRUE(CVes_SortRules().saveFile(path));
    } else if (path.endsWith(QStringLiteral("useIdLib.xml"))) {
        CVes_SteelModelUserIdLib numbers;
        ASSERT_EQ(numbers.addRecord({190, 1}, QStringLiteral("Z1"), 0), 1);
        ASSERT_TRUE(numbers.writeFile(path));
    }
}

class SharedFileInPlace : public test::AppFixture, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(SharedFileInPlace, IsToldAtStartWithWhatIsWrong)
{
    const InPlaceCase& c = GetParam();
    const QString target = GetRODOFilePath() + QString::fromUtf8(c.file);
    if (!QFileInfo::exists(target))
        writeSoundFile(target);
    const QByteArray sound = sharedFileBytes(target);
    ASSERT_FALSE(sound.isEmpty());
    ASSERT_TRUE(QFile::remove(target));
    switch (c.how) {
    case InPlace::Empty: ASSERT_TRUE(platform::saveFile(target, QByteArray())); break;
    case InPlace::Folder: ASSERT_TRUE(QDir().mkdir(target)); break;
    // Opened, a pipe would hold the program until something writes into it.
    case InPlace::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0); break;
    case InPlace::Missing: break;
    case InPlace::Text: ASSERT_TRUE(platform::saveFile(target, QByteArray(c.text))); break;
    case InPlace::Half: ASSERT_TRUE(platform::saveFile(target, sound.left(sound.size() / 2))); break;
    case InPlace::Garbage: {
        QByteArray noise(sound.size(), '\0');
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 131 + 7) % 251);
        ASSERT_TRUE(platform::saveFile(target, noise));
        break;
    }
    }
    const QByteArray damaged = QFileInfo(target).isFile() ? sharedFileBytes(target) : QByteArray();
    ASSERT_TRUE(app->InitInstance({}));
    if (!c.told) {
        EXPECT_TRUE(host->messages().empty()) << host->messageTexts().join(u'\n').toStdString();
        app->docManager().CloseAllDocuments();
        return;
    }
    ASSERT_EQ(host->messages().size(), 1u) << host->messageTexts().join(u'\n').toStdString();
    const QString said = host->messages()[0].text;
    EXPECT_EQ(host->messages()[0].icon, platform::MessageIcon::Stop);
    EXPECT_TRUE(said.startsWith(QStringLiteral("以下文件已损坏"))) << said.toStdString();
    const QString named = QDir::toNativeSeparators(target) + QStringLiteral("\n");
    ASSERT_TRUE(said.contains(named)) << said.toStdString();
    const QString reason = said.mid(said.indexOf(named) + named.size()).section(u'\n', 0, 0);
    if (c.reason)
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << said.toStdString();
    else
        EXPECT_TRUE(reason.endsWith(u'。')) << said.toStdString();

    // A bar list opened then says nothing more of a file told of already
    // (without the shape library it names the bars it cannot measure).
    host->clear();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.pld"));
    CVes_SetupTable list;
    test::fillDemoList(list);
    ASSERT_EQ(list.SaveFile(file), 1);
    EXPECT_TRUE(app->docManager().OpenDocumentFile(file));
    for (const QString& text : host->messageTexts()) {
        EXPECT_FALSE(text.contains(QDir::toNativeSeparators(target))) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("以下钢筋的大样不在钢筋库中"))) << text.toStdString();
    }
    app->docManager().CloseAllDocuments();
    // What the user may still restore is never written over.
    if (c.how == InPlace::Folder)
        EXPECT_TRUE(QFileInfo(target).isDir());
    else if (c.how == InPlace::Pipe)
        EXPECT_FALSE(platform::notAPlainFileText(target).isEmpty());
    else if (c.how == InPlace::Missing)
        EXPECT_FALSE(QFileInfo::exists(target));
    else
        EXPECT_EQ(sharedFileBytes(target), damaged);
}

const char kZeroLengthStock[] = "<STEELYUANCAI>\n"
                                "<STEEL DN=\"12\" TYPE=\"0\" GRADE=\"3\"><LENGTH>12000</LENGTH></STEEL>\n"
                                "<STEEL DN=\"14\" TYPE=\"0\" GRADE=\"3\"><LENGTH>0</LENGTH></STEEL>\n"
                                "</STEELYUANCAI>";

// Every file of the data folder that lists and sheets read, each damaged
// every way a disk or a user damages it.
std::vector<InPlaceCase> inPlaceCases()
{
    struct SharedName {
        const char* label;
        const char* file;
        bool required;
    };
    const SharedName names[] = {
        {"ShapeLibrary", "STeelStyleSys.jlb", true},
        {"UserShapeLibrary", "STeelStyleUse.jlb", false},
        {"LegendLibrary", "STeelStartStyleSys.jlb", true},
        {"UserLegendLibrary", "STeelStartStyleUser.jlb", false},
        {"ShapeNumbers", "steeluseIdLib.xml", false},
        {"LegendNumbers", "startuseIdLib.xml", false},
        {"Stock", "KUCUN.xml", false},
        {"ShapeCategories", "steelLib.xml", false},
        {"LegendCategories", "startLib.xml", false},
        {"SortRules", "userdata/sortrule.rul", false},
        {"ListWorkbook", "templates/pld.json", true},
        {"ProcessWorkbook", "templates/jgd.json", true},
        {"PurchaseWorkbook", "templates/jhd.json", true},
        {"QuantityWorkbook", "templates/ylb.json", true},
    };
    std::vector<InPlaceCase> cases;
    for (const SharedName& n : names) {
        const std::string label = n.label;
        cases.push_back({label + "Empty", n.file, InPlace::Empty, "文件是空的（0字节）。"});
        cases.push_back({label + "Folder", n.file, InPlace::Folder, "这是一个文件夹，不是文件。"});
        cases.push_back({label + "Pipe", n.file, InPlace::Pipe, "这不是一个普通文件（可能是管道或设备），不能读取。"});
        cases.push_back({label + "Missing", n.file, InPlace::Missing, "文件不存在。", "", n.required});
        cases.push_back({label + "CutInHalf", n.file, InPlace::Half, nullptr});
        cases.push_back({label + "Garbage", n.file, InPlace::Garbage, nullptr});
    }
    cases.push_back({"StockOfLengthZero", "KUCUN.xml", InPlace::Text,
                     "第3行：原材长度0毫米不能使用：直条应在1到100000毫米之间，盘条写作-1到-1000。", kZeroLengthStock});
    cases.push_back({"StockOfGradeOutOfRange", "KUCUN.xml", InPlace::Text, "第2行：级别GRADE为77，不是程序中的钢筋级别。",
                     "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"0\" GRADE=\"77\"/></STEELYUANCAI>"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, SharedFileInPlace, ::testing::ValuesIn(inPlaceCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(DocumentFiles, SoundSharedFilesAreNotMentioned)
{
    // The fixture's start-up read the data folder's own files.
    EXPECT_TRUE(host->messages().empty());
}

// files of a newer program

struct NewerCase {
    const char* name;
    const char* file;
    const char* ending;
};

class NewerFile : public DocumentFiles, public ::testing::WithParamInterface<NewerCase> {};

TEST_P(NewerFile, IsNotOpenedAndTheVersionMessageShows)
{
    const NewerCase& c = GetParam();
    const QString file = QString::fromUtf8(c.file).endsWith(QStringLiteral(".pld"))   ? saveBarList(c.file)
                         : QString::fromUtf8(c.file).endsWith(QStringLiteral(".jgd")) ? saveProcessSheet(c.file)
                                                                                      : saveQuantitySheet(c.file);
    QByteArray bytes = bytesOf(file);
    bytes[0] = 99; // the table part's schema
    ASSERT_TRUE(platform::saveFile(file, bytes));
    EXPECT_EQ(app->docManager().OpenDocumentFile(file), nullptr);
    const QString expected = QStringLiteral("此文件版本与您使用的程序版本不符，无法正常显示。\n若想正常显示表格内容，请升级Rodo表到") + QString::fromUtf8(c.ending);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_EQ(host->messageTexts().front(), expected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (platform::Document* doc : app->docManager().documents())
        EXPECT_NE(doc->GetPathName(), file) << "nothing half-read stays open";
    EXPECT_EQ(bytesOf(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NewerFile,
    ::testing::Values(NewerCase{"BarList", "a.pld", "最新的版本！"},
                      NewerCase{"ProcessingSheet", "a.jgd", "最新的版本！"},
                      NewerCase{"QuantitySheet", "a.ylb", "最新版本！"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file whose schema number no version of the program writes is damaged,
// whatever the kind of document: the user is not sent to upgrade.
struct DamagedCase {
    const char* name;
    const char* file;
    std::int32_t schema; // put in the table part's first schema
};

class DamagedFile : public DocumentFiles, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsNotOpenedAndSaysSo)
{
    const DamagedCase& c = GetParam();
    const QString name = QString::fromUtf8(c.file);
    const QString file = name.endsWith(QStringLiteral(".pld"))   ? saveBarList(c.file)
                         : name.endsWith(QStringLiteral(".jgd")) ? saveProcessSheet(c.file)
                                                                 : saveQuantitySheet(c.file);
    QByteArray bytes = bytesOf(file);
    bytes.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&c.schema), 4));
    ASSERT_TRUE(platform::saveFile(file, bytes));
    EXPECT_EQ(app->docManager().OpenDocumentFile(file), nullptr);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QStringLiteral("已损坏")))
        << host->messageTexts().front().toStdString();
    EXPECT_FALSE(host->messageTexts().front().contains(QStringLiteral("升级")));
    EXPECT_EQ(bytesOf(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(DamagedCase{"BarListSchemaZero", "a.pld", 0},
                      DamagedCase{"BarListNegative", "a.pld", -1},
                      DamagedCase{"ProcessingSheetFarBeyond", "a.jgd", 0x41200000},
                      DamagedCase{"QuantitySheetBelowTheOldest", "a.ylb", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A file over a megabyte is read behind the progress window (here a list
// followed by more bytes than that, which readers pass over): what is read,
// and what a damaged file is told, are those of the same file read at once.
struct BigFileCase {
    const char* name;
    std::int32_t schema; // put in the table part's first schema; 0: left
    const char* reason;  // in the message; nullptr: opened
};

class BigFile : public DocumentFiles, public ::testing::WithParamInterface<BigFileCase> {};

TEST_P(BigFile, IsReadBehindTheProgressWindowAsAnyOther)
{
    const BigFileCase& c = GetParam();
    const QString file = saveBarList("a.pld", [](CVes_SetupTable& list) {
        test::addElement(list, "大文件的构件", 3);
    });
    QByteArray bytes = bytesOf(file);
    if (c.schema != 0)
        bytes.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&c.schema), 4));
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "over a megabyte" : "small");
        const QString name = QStringLiteral("%1.pld").arg(big ? "big" : "small");
        const QString path = QFileInfo(file).absoluteDir().filePath(name);
        ASSERT_TRUE(platform::saveFile(path, big ? bytes + QByteArray(1 << 20, '\0') : bytes));
        host->clear();
        auto* doc = dynamic_cast<CRODOSetUpDoc*>(app->docManager().OpenDocumentFile(path));
        const auto runs = host->progressRuns();
        ASSERT_EQ(runs.size(), big ? 1u : 0u);
        if (big) {
            EXPECT_EQ(runs[0].text, QStringLiteral("正在打开文件……"));
        }
        if (!c.reason) {
            ASSERT_NE(doc, nullptr);
            EXPECT_TRUE(elementNames(*doc->setupTable()).contains(QStringLiteral("大文件的构件")));
            EXPECT_FALSE(doc->IsModified());
            // The bytes after the list that make it big are told.
            if (big) {
                EXPECT_EQ(host->messageTexts(),
                          QStringList{QStringLiteral("文件“%1”在表格之后还有%2个字节不属于表格，没有读取。\n"
                                                     "保存时文件中只写入表格，这些字节将不再保留。")
                                          .arg(QDir::toNativeSeparators(path))
                                          .arg(1 << 20)});
            } else {
                EXPECT_TRUE(host->messageTexts().empty());
            }
            continue;
        }
        EXPECT_EQ(doc, nullptr);
        ASSERT_EQ(host->messageTexts().size(), 1);
        EXPECT_TRUE(host->messageTexts().front().contains(QString::fromUtf8(c.reason)))
            << host->messageTexts().front().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BigFile,
    ::testing::Values(BigFileCase{"Sound", 0, nullptr}, BigFileCase{"Newer", 99, "版本不符"},
                      BigFileCase{"Damaged", -1, "已损坏"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each kind of sheet, opened and saved again unchanged, writes its file
// back byte for byte, its very first file included: a small file read at
// once and one of several megabytes read behind the progress window alike.
struct ResaveCase {
    const char* name;
    const char* file;
    int elements; // of fifty generated bars; 0: the office block's list
};

class Resave : public DocumentFiles, public ::testing::WithParamInterface<ResaveCase> {
protected:
    // The file `file` opened and saved as "again" with the same extension.
    QString resaved(const QString& file)
    {
        platform::Document* doc = app->docManager().OpenDocumentFile(file);
        EXPECT_NE(doc, nullptr);
        const QString again = path("again") + file.mid(file.lastIndexOf(u'.'));
        EXPECT_TRUE(doc && doc->OnSaveDocument(again));
        app->docManager().CloseAllDocuments();
        return again;
    }
};

TEST_P(Resave, GivesTheFileBackByteForByte)
{
    const ResaveCase& c = GetParam();
    const QString name = QString::fromUtf8(c.file);
    const auto fill = [&c](CVes_SetupTable& list) {
        if (c.elements > 0)
            test::fillGeneratedList(list, c.elements, 50);
    };
    const QString file = name.endsWith(QStringLiteral(".pld"))   ? saveBarList(c.file, fill)
                         : name.endsWith(QStringLiteral(".jgd")) ? saveProcessSheet(c.file, fill)
                                                                 : saveQuantitySheet(c.file, fill);
    const QByteArray written = bytesOf(file);
    host->clear();
    const QString again = resaved(file);
    EXPECT_EQ(host->progressRuns().size(), written.size() > (1 << 20) ? 1u : 0u);
    EXPECT_EQ(bytesOf(again), written);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Resave,
    ::testing::Values(ResaveCase{"SmallBarList", "a.pld", 0}, ResaveCase{"BigBarList", "a.pld", 40},
                      ResaveCase{"SmallProcessingSheet", "a.jgd", 0},
                      ResaveCase{"BigProcessingSheet", "a.jgd", 40},
                      ResaveCase{"SmallQuantitySheet", "a.ylb", 0},
                      ResaveCase{"BigQuantitySheet", "a.ylb", 40}),
    [](const auto& info) { return std::string(info.param.name); });

// names of untitled documents

struct NameCase {
    const char* name;
    std::vector<const char*> texts; // title-block texts 2, 3 and 4
    const char* proposed;
};

class ProposedName : public DocumentFiles, public ::testing::WithParamInterface<NameCase> {
protected:
    // An untitled list is numbered 1 in a program started for the case.
    bool sharesTheProgram() const override { return false; }
};

TEST_P(ProposedName, FollowsTheTitleBlock)
{
    const NameCase& c = GetParam();
    app->m_strCurProject = dir.path();
    CRODOSetUpDoc* doc = newBarList();
    for (int i = 0; i < 3; ++i)
        doc->setupTable()->m_texts[std::size_t(2 + i)].m_formula = QString::fromUtf8(c.texts[std::size_t(i)]);
    runCommand(doc, ID_FILE_SAVE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].proposed, dir.filePath(QString::fromUtf8(c.proposed)));
    EXPECT_EQ(asked[0].filter, QStringLiteral("钢筋配料单(*.pld)"));
    EXPECT_EQ(asked[0].title, doc->GetTitle());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProposedName,
    ::testing::Values(NameCase{"ProjectAndPart", {"XX工程", "第一层", " "}, "XX工程_第一层.pld"},
                      NameCase{"LeadingBlanksGo", {"  XX工程", "  第一层", "梁"}, "XX工程_第一层_梁.pld"},
                      NameCase{"AllBlankGivesTheTitle", {"", " ", ""}, "翻样任务1.pld"},
                      NameCase{"SeparatorsAreReplaced", {"A/B", "..", "C:D"}, "A_B_.._C_D.pld"},
                      NameCase{"EmptyMiddleKept", {"A", "", "C"}, "A__C.pld"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentFiles, TheProcessingSheetProposesItsFirstTwoItems)
{
    auto* doc = dynamic_cast<CRODOProcessDoc*>(app->m_pProcessTemplate->OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    for (int i : {2, 3, 4})
        doc->processTable()->m_texts[std::size_t(i)].m_formula = QString();
    runCommand(doc, ID_FILE_SAVE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].proposed, doc->GetTitle() + QStringLiteral(".jgd"));
    EXPECT_EQ(asked[0].title, doc->GetTitle() + QStringLiteral("  保存为"));
}

// A sheet read where the system library of shapes is missing names, as it
// opens, the bars whose lengths cannot be worked out without it (the demo
// list's bars are on its shapes: ten are named, then how many in all).
enum class MeasuredSheet { BarList, Processing, Quantity };

struct UnknownLengthCase {
    const char* name;
    MeasuredSheet kind;
    const char* file;
    int bars; // bar rows the sheet has
};

class UnknownLengthOnOpen : public DocumentFiles,
                           public ::testing::WithParamInterface<UnknownLengthCase> {};

TEST_P(UnknownLengthOnOpen, NamesTheBarsItCannotMeasure)
{
    const UnknownLengthCase& c = GetParam();
    test::FreshDataFolder folder;
    const QString file = c.kind == MeasuredSheet::BarList      ? saveBarList(c.file)
        : c.kind == MeasuredSheet::Processing ? saveProcessSheet(c.file)
                                          : saveQuantitySheet(c.file);
    ASSERT_TRUE(QFile::remove(CVes_ModelRecordMainLib::sysLibPath()));
    clearTheUseRecordArray();
    host->clear();
    platform::Document* doc = app->docManager().OpenDocumentFile(file);
    ASSERT_NE(doc, nullptr);
    const QStringList told = host->messageTexts();
    ASSERT_EQ(told.size(), 1);
    const QStringList lines = told.first().split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("以下钢筋的大样不在钢筋库中，长度无法计算（变长钢筋的各根长度也是），"
                                            "各表只按保存的一个长度计算其总长和重量："));
    EXPECT_EQ(lines.size(), 13) << told.first().toStdString();
    EXPECT_EQ(lines.value(11), QStringLiteral("等%1行").arg(c.bars));
    EXPECT_EQ(lines.last(), QStringLiteral("钢筋库恢复后，这些钢筋即按其大样计算。"));
    app->docManager().CloseAllDocuments();
    clearTheUseRecordArray();
}

// A list long enough to be read away from the window names the bars it
// cannot measure as a list read in place names them: by the pages and rows
// where they stand, the first of them far down the list.
TEST_F(DocumentFiles, ALongListNamesTheBarsItCannotMeasureWhereTheyStand)
{
    test::FreshDataFolder folder;
    const QString file = path("long.pld");
    {
        CVes_SetupTable list;
        test::fillGeneratedList(list, 40, 50);
        // The bars of the first half keep the lengths they hold; only those
        // after them follow their shapes.
        const qsizetype half = list.lines().size() / 2;
        for (qsizetype i = 0; i < half; ++i) {
            if (CVes_BarCore* bar = list.lines()[i]->getSteel())
                bar->setLengthComputed(0);
        }
        ASSERT_EQ(list.SaveFile(file), 1);
    }
    ASSERT_GT(QFileInfo(file).size(), 1 << 20) << "a file read away from the window";
    ASSERT_TRUE(QFile::remove(CVes_ModelRecordMainLib::sysLibPath()));
    clearTheUseRecordArray();
    CVes_SetupTable inPlace;
    ASSERT_EQ(inPlace.OpenFile(file), 1);
    const QString expected = unknownLengthsText(inPlace);
    ASSERT_TRUE(expected.startsWith(QStringLiteral("以下钢筋的大样不在钢筋库中"))) << expected.toStdString();
    EXPECT_FALSE(expected.contains(QStringLiteral("\n第1页"))) << expected.toStdString();
    host->clear();
    platform::Document* doc = app->docManager().OpenDocumentFile(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(host->messageTexts(), QStringList{expected});
    app->docManager().CloseAllDocuments();
    clearTheUseRecordArray();
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, UnknownLengthOnOpen,
    ::testing::Values(UnknownLengthCase{"BarList", MeasuredSheet::BarList, "a.pld", 30},
                      UnknownLengthCase{"ProcessingSheet", MeasuredSheet::Processing, "a.jgd", 30},
                      UnknownLengthCase{"QuantitySheet", MeasuredSheet::Quantity, "a.ylb", 30}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
