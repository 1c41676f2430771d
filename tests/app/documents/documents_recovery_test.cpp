// Edits that come back from an earlier run that ended without saving them
// (kept in the data folder's auto-save folder, kept beside the list as its
// recovery file, or opened in place of a list that no longer reads) are
// saved over the list as over the file that run had read: when another
// program wrote the list since, Save asks first and the timer's save writes
// nothing over it; what a save replaces is kept as the list's backup.

#include "app/documents/documentfiles.h"
#include "app/documents/documentframe.h"
#include "app/documents/documentids.h"
#include "platform/ui/commandids.h"
#include "tests/app/support/documents_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace recovered {

using platform::Answer;
using platform::ChangedOnDiskRequest;
using test::setSetting;

// How the edits come back.
enum class Way { DataFolder, Beside, InPlaceOfDamaged };
// What saves them.
enum class Saver { SaveCommand, Timer };

struct RecoveryCase {
    const char* name;
    Way way;
    bool otherProgramWrites;
    Saver saver;
};

void PrintTo(const RecoveryCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecoveredEdits : public test::DocumentsFixture, public ::testing::WithParamInterface<RecoveryCase> {
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        host->setNow(test::kNow);
        file = saveBarList("a.pld");
        original = bytesOf(file);
    }
    void TearDown() override
    {
        app->docManager().CloseAllDocuments();
        for (const QString& left : docfiles::untitledAutoSaves())
            docfiles::removeAutoSave(left);
        DocumentsFixture::TearDown();
    }

    void tick(CRODOSetUpDoc* doc) { containerOf(doc)->frame()->OnAutoSaveTimer(); }

    // The earlier run: the list opened, a bar's grade changed, the timer's
    // save kept the edits (in the data folder when the recovery file beside
    // the list cannot be written), and the program ended without closing
    // the list: what the timer wrote stays.
    void earlierRunKeepsEdits(Way way)
    {
        setSetting("autoSaveType", 1);
        const QString blocker = docfiles::recoveryPath(file);
        CRODOSetUpDoc* doc = open<CRODOSetUpDoc>(file);
        ASSERT_TRUE(doc);
        if (way == Way::DataFolder) {
            ASSERT_TRUE(QDir().mkdir(blocker)); // the recovery file cannot be written
        }
        setupTemplate = doc->GetDocTemplate();
        selectTwoBars(*doc->setupTable());
        runCommand(doc, ID_GRADE_2);
        tick(doc);
        const QString kept = doc->autoSavePath();
        ASSERT_FALSE(kept.isEmpty());
        ASSERT_EQ(way == Way::DataFolder, QFileInfo(kept).absolutePath() == QDir(docfiles::autoSaveFolder()).absolutePath())
            << kept.toStdString() << " " << host->messageTexts().join(u'\n').toStdString();
        // What a killed program leaves: every file of the auto-save folder
        // and beside the list, as they are now.
        std::map<QString, QByteArray> left;
        const auto keep = [&left](const QDir& folder) {
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
                left[folder.filePath(name)] = bytesOf(folder.filePath(name));
        };
        keep(QDir(docfiles::autoSaveFolder()));
        keep(QDir(dir.path()));
        host->script({Answer::No});
        doc->OnFileClose();
        for (const auto& [path, bytes] : left) {
            if (!QFileInfo::exists(path)) {
                ASSERT_TRUE(platform::saveFile(path, bytes));
            }
        }
        if (way == Way::DataFolder) {
            ASSERT_TRUE(QDir().rmdir(blocker));
        }
        host->clear();
    }
    void otherProgramWrites()
    {
        saveBarList("a.pld", [](CVes_SetupTable& list) { test::addElement(list, "别人的构件", 1); });
        theirs = bytesOf(file);
    }
    // This run takes the edits up, answering Yes.
    CRODOSetUpDoc* takeUp(Way way)
    {
        host->script({Answer::Yes});
        if (way == Way::DataFolder) {
            CRODOSetUpDoc::offerLeftAutoSaves(*setupTemplate);
            return dynamic_cast<CRODOSetUpDoc*>(app->docManager().activeDocument());
        }
        return open<CRODOSetUpDoc>(file);
    }

    QString file;
    QByteArray original;
    QByteArray theirs;
    QStringList askedAbout;
    platform::DocTemplate* setupTemplate = nullptr;
};

TEST_P(RecoveredEdits, AreNeverSavedOverAnotherProgramsChangeUnasked)
{
    const RecoveryCase& c = GetParam();
    earlierRunKeepsEdits(c.way);
    if (c.way == Way::InPlaceOfDamaged) {
        QByteArray cut = original;
        cut.truncate(cut.size() / 2);
        ASSERT_TRUE(platform::saveFile(file, cut));
    } else if (c.otherProgramWrites) {
        otherProgramWrites();
    }
    CRODOSetUpDoc* doc = takeUp(c.way);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetPathName(), file);
    ASSERT_TRUE(doc->IsModified());
    ASSERT_EQ(gradeOf(*doc->setupTable()), 2) << "the recovered edits are shown";
    // A damaged list is put right by another program after it was found so.
    if (c.way == Way::InPlaceOfDamaged && c.otherProgramWrites)
        otherProgramWrites();
    const QByteArray before = bytesOf(file);
    host->clear();
    host->answerDialog<ChangedOnDiskRequest>([this](ChangedOnDiskRequest& request) {
        askedAbout << request.path;
        request.choice = ChangedOnDiskRequest::Choice::KeepMine;
        return true;
    });

    if (c.saver == Saver::SaveCommand) {
        runCommand(doc, ID_FILE_SAVE);
        // Asked about whenever the list is no longer as that run read it.
        const bool changed = before != original;
        EXPECT_EQ(askedAbout, changed ? QStringList{file} : QStringList{});
        EXPECT_TRUE(host->messageTexts().isEmpty()) << host->messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(gradeOnDisk(file), 2) << "the user chose to write the edits over it";
        EXPECT_FALSE(doc->IsModified());
        // The version replaced is kept as the backup.
        EXPECT_EQ(bytesOf(docfiles::backupPath(file)), c.otherProgramWrites ? theirs : original);
        return;
    }

    // The timer never asks and never writes over another program's list.
    setSetting("autoSaveType", 0);
    tick(doc);
    EXPECT_TRUE(askedAbout.isEmpty());
    EXPECT_TRUE(host->messageTexts().isEmpty()) << host->messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(bytesOf(file), theirs);
    EXPECT_TRUE(holdsElementNamed(file, "别人的构件"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(gradeOnDisk(docfiles::recoveryPath(file)), 2) << "the edits are kept beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RecoveredEdits,
    ::testing::Values(RecoveryCase{"DataFolderChangedSave", Way::DataFolder, true, Saver::SaveCommand},
                      RecoveryCase{"DataFolderChangedTimer", Way::DataFolder, true, Saver::Timer},
                      RecoveryCase{"DataFolderUnchangedSave", Way::DataFolder, false, Saver::SaveCommand},
                      RecoveryCase{"BesideChangedSave", Way::Beside, true, Saver::SaveCommand},
                      RecoveryCase{"BesideChangedTimer", Way::Beside, true, Saver::Timer},
                      RecoveryCase{"BesideUnchangedSave", Way::Beside, false, Saver::SaveCommand},
                      RecoveryCase{"InPlaceOfDamagedChangedSave", Way::InPlaceOfDamaged, true, Saver::SaveCommand},
                      RecoveryCase{"InPlaceOfDamagedChangedTimer", Way::InPlaceOfDamaged, true, Saver::Timer}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace recovered
