// Saving against the file on disk: a bar list whose file another program
// rewrote since it was opened or saved asks before a save writes over it
// (keep mine, reload theirs, save as), and the timer's save never writes
// over it nor asks; and saves that write on a worker mark the document
// saved only when the write succeeded, wait for each other and for the
// document's close.

#include "app/documents/documentframe.h"
#include "platform/archive.h"
#include "platform/ui/commandids.h"
#include "tables/framework/ui/tableview.h"
#include "tests/app/support/documents_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Answer;
using platform::ChangedOnDiskRequest;
using OnDiskChoice = ChangedOnDiskRequest::Choice;

constexpr int kOnDiskRow = 2; // the first bar on page 1

int onDiskCountIn(CVes_SetupTable& list)
{
    list.setPageTo(1, 1);
    const CVes_BarCore* bar = list.getSteel(kOnDiskRow);
    return bar ? bar->count : -1;
}

int onDiskCountInFile(const QString& file)
{
    CVes_SetupTable saved;
    return saved.OpenFile(file) == 1 ? onDiskCountIn(saved) : -1;
}

void onDiskSetCount(CVes_SetupTable& list, int count)
{
    list.setPageTo(1, 1);
    list.getSteel(kOnDiskRow)->count = count;
}

class OnDisk : public test::DocumentsFixture {
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        host->setNow(test::kNow);
        file = saveBarList("a.pld");
        doc = open<CRODOSetUpDoc>(file);
        ASSERT_TRUE(doc);
        view = containerOf(doc)->sheetView(0);
        ASSERT_TRUE(view);
        originalCount = onDiskCountIn(*doc->setupTable());
    }
    void TearDown() override
    {
        platform::Document::setWritesInBackground(false);
        DocumentsFixture::TearDown();
    }
    // The user types a count into the first bar.
    void type(int count)
    {
        CVes_SetupTable& list = *doc->setupTable();
        list.setPageTo(1, 1);
        list.clearSelect();
        list.AddSelect(kOnDiskRow, 0);
        list.setCurRow(kOnDiskRow);
        list.setCurCol(CVes_SetupTable::kColCount);
        view->EndCellEdit(kOnDiskRow, CVes_SetupTable::kColCount, QString::number(count));
    }
    // Another program writes the list with `count` over the file.
    void rewriteBehind(int count)
    {
        CVes_SetupTable theirs;
        ASSERT_EQ(theirs.OpenFile(file), 1);
        onDiskSetCount(theirs, count);
        ASSERT_EQ(theirs.SaveFile(file), 1);
    }
    int questions()
    {
        int asked = 0;
        for (const std::type_index& kind : host->askedDialogs())
            asked += kind == typeid(ChangedOnDiskRequest);
        return asked;
    }
    DocumentFrame* frame() const { return containerOf(doc)->frame(); }
    // Runs the event loop until the write that runs has ended.
    void waitForWrite()
    {
        QElapsedTimer clock;
        clock.start();
        while (doc->isWriting() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(doc->isWriting());
    }

    QString file;
    CRODOSetUpDoc* doc = nullptr;
    CVes_TableViewBase* view = nullptr;
    int originalCount = 0;
};

// a file changed on disk, then Save

struct OnDiskAnswer {
    const char* name;
    bool confirmed; // false: the question was cancelled
    OnDiskChoice choice;
    int countOnDisk;     // what a.pld holds after the save
    int countShown;      // what the document shows
    bool modified;
    bool savedElsewhere; // b.pld holds the document's count
};

class ChangedOnDisk : public OnDisk, public ::testing::WithParamInterface<OnDiskAnswer> {};

TEST_P(ChangedOnDisk, SaveAsksAndDoesWhatWasChosen)
{
    const OnDiskAnswer& c = GetParam();
    type(7);
    rewriteBehind(5);
    ASSERT_FALSE(HasFatalFailure());
    const QString elsewhere = path("b.pld");
    fileAnswers.push_back(elsewhere);
    host->answerDialog<ChangedOnDiskRequest>([&](ChangedOnDiskRequest& request) {
        EXPECT_EQ(QFileInfo(request.path), QFileInfo(file));
        request.choice = c.choice;
        return c.confirmed;
    });
    runCommand(doc, ID_FILE_SAVE);

    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(onDiskCountInFile(file), c.countOnDisk);
    EXPECT_EQ(onDiskCountIn(*doc->setupTable()), c.countShown);
    EXPECT_EQ(doc->IsModified(), c.modified);
    EXPECT_EQ(QFileInfo::exists(elsewhere), c.savedElsewhere);
    if (c.savedElsewhere) {
        EXPECT_EQ(onDiskCountInFile(elsewhere), 7);
        EXPECT_EQ(QFileInfo(doc->GetPathName()), QFileInfo(elsewhere));
    } else {
        EXPECT_EQ(QFileInfo(doc->GetPathName()), QFileInfo(file));
    }

    if (!c.confirmed)
        return;
    // Whatever was chosen, the next save over the same file asks no more.
    host->clear();
    type(8);
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_EQ(questions(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(onDiskCountInFile(doc->GetPathName()), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedOnDisk,
    ::testing::Values(OnDiskAnswer{"KeepMine", true, OnDiskChoice::KeepMine, 7, 7, false, false},
                      OnDiskAnswer{"ReloadTheirs", true, OnDiskChoice::ReloadTheirs, 5, 5, false, false},
                      OnDiskAnswer{"SaveAs", true, OnDiskChoice::SaveAs, 5, 7, false, true},
                      OnDiskAnswer{"Cancelled", false, OnDiskChoice::KeepMine, 5, 7, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnDisk, AFileNoOneChangedIsSavedWithoutAQuestion)
{
    type(7);
    runCommand(doc, ID_FILE_SAVE);
    type(8);
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(onDiskCountInFile(file), 8);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OnDisk, TheTimersSaveKeepsTheEditsAsideSaysSoOnceAndTheNextSaveAsks)
{
    test::setSetting("autoSaveType", 0);
    QStringList told;
    QObject::connect(doc, &CRODOSetUpDoc::statusTextShown, [&](const QString& text) { told << text; });
    type(7);
    rewriteBehind(5);
    ASSERT_FALSE(HasFatalFailure());
    frame()->OnAutoSaveTimer();
    type(9);
    frame()->OnAutoSaveTimer();

    // No question, no message box, their file as they wrote it; the edits
    // in the recovery file; one word in the status bar.
    EXPECT_EQ(questions(), 0);
    EXPECT_TRUE(host->messageTexts().isEmpty()) << host->messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(onDiskCountInFile(file), 5);
    const QString recovery = file + QStringLiteral("$$$");
    EXPECT_EQ(onDiskCountInFile(recovery), 9);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(QStringLiteral("a.pld"))) << told.front().toStdString();
    EXPECT_TRUE(doc->IsModified());

    // The user's save asks; kept, the file is the document's and the
    // recovery file goes.
    host->answerDialog<ChangedOnDiskRequest>([](ChangedOnDiskRequest& request) {
        request.choice = OnDiskChoice::KeepMine;
        return true;
    });
    runCommand(doc, ID_FILE_SAVE);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(onDiskCountInFile(file), 9);
    EXPECT_FALSE(QFileInfo::exists(recovery));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OnDisk, UndoBackToTheStateSavedIsChangedWhenTheFileWasRewritten)
{
    type(7);
    rewriteBehind(5);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    EXPECT_EQ(onDiskCountIn(*doc->setupTable()), originalCount);
    EXPECT_TRUE(doc->IsModified()) << "the file holds another list now";
}

// writes on a worker

TEST_F(OnDisk, ABackgroundSaveMarksTheDocumentSavedWhenTheWriteEnds)
{
    platform::Document::setWritesInBackground(true);
    type(7);
    runCommand(doc, ID_FILE_SAVE);
    ASSERT_TRUE(doc->isWriting());
    EXPECT_TRUE(doc->IsModified()) << "marked saved before the file was written";
    waitForWrite();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(onDiskCountInFile(file), 7);
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

// The file a save writes is the list as it stood when Save was pressed,
// byte for byte, with a title set in the property pane after the last edit;
// the state saved is then the only undo step, and an edit after the save is
// undone back to it, title and all. On a worker or not.
class OnDiskSaved : public OnDisk, public testing::WithParamInterface<bool> {};

TEST_P(OnDiskSaved, TheFileHoldsTheListAsItStoodAndUndoComesBackToIt)
{
    platform::Document::setWritesInBackground(GetParam());
    type(7);
    type(8);
    CVes_SetupTable& list = *doc->setupTable();
    const QString title = QStringLiteral("二号楼钢筋表");
    list.m_texts[0].m_formula = title;
    list.setModified(1);
    platform::Archive asItStood;
    list.Serialize(asItStood);
    runCommand(doc, ID_FILE_SAVE);
    waitForWrite();
    ASSERT_FALSE(HasFatalFailure());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == asItStood.data());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(list.CanUndo(), 0);
    type(9);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    EXPECT_EQ(onDiskCountIn(list), 8);
    EXPECT_EQ(list.m_texts[0].m_formula, title);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(list.CanUndo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, OnDiskSaved, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "OnAWorker" : "AtOnce");
});

TEST_F(OnDisk, AFailedBackgroundWriteIsToldAndKeepsTheDocumentModified)
{
    platform::Document::setWritesInBackground(true);
    // The file's place is taken by a folder: no file can be written there.
    const QString folder = path("sub");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inside = folder + QStringLiteral("/c.pld");
    ASSERT_TRUE(QFile::copy(file, inside));
    doc->OnCloseDocument();
    doc = open<CRODOSetUpDoc>(inside);
    ASSERT_TRUE(doc);
    view = containerOf(doc)->sheetView(0);
    type(7);
    ASSERT_TRUE(QFile::remove(inside));
    ASSERT_TRUE(QDir().mkdir(inside));
    runCommand(doc, ID_FILE_SAVE);
    waitForWrite();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(doc->setupTable()->isModified(), 0);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().startsWith(QStringLiteral("保存文件")))
        << host->messageTexts().front().toStdString();
}

TEST_F(OnDisk, AnEditWhileTheFileIsWrittenKeepsTheDocumentModified)
{
    platform::Document::setWritesInBackground(true);
    type(7);
    runCommand(doc, ID_FILE_SAVE);
    ASSERT_TRUE(doc->isWriting());
    type(9);
    waitForWrite();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(onDiskCountInFile(file), 7);
    EXPECT_TRUE(doc->IsModified());
    // The state written is the one saved: Undo goes back to it, unchanged.
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_EDIT_UNDO, nullptr));
    EXPECT_EQ(onDiskCountIn(*doc->setupTable()), 7);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OnDisk, ASecondSaveAndTheCloseWaitForTheWriteThatRuns)
{
    platform::Document::setWritesInBackground(true);
    type(7);
    runCommand(doc, ID_FILE_SAVE);
    type(9);
    runCommand(doc, ID_FILE_SAVE);
    // The second save waits for its turn, and so does the close: neither
    // holds the window. Once the first write ended, the second writes, and
    // the close follows it and asks nothing.
    ASSERT_TRUE(app->mainFrame()->routeCommand(ID_FILE_CLOSE, nullptr));
    const QPointer<CRODOSetUpDoc> alive(doc);
    QElapsedTimer clock;
    clock.start();
    while (alive && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(host->messageTexts().isEmpty()) << host->messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(onDiskCountInFile(file), 9);
    const auto open = app->docManager().documents();
    EXPECT_EQ(std::find(open.begin(), open.end(), doc), open.end()) << "the list was not closed";
}

} // namespace
