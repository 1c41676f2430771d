// The document's rules for saving over its own file: only a change of what
// the file holds counts as a change by another program; a file or folder
// that may not be written is told before another place is asked for; and a
// write on a worker never holds the window: an edit meanwhile keeps the
// document modified, and a second save, the program's own save or a close
// asked for meanwhile is taken in turn once the write ended.

#include "platform/archive.h"
#include "platform/profile.h"
#include "platform/savefile.h"
#include "platform/ui/childframe.h"
#include "platform/ui/docmanager.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"
#include "tests/support/recordinghost.h"
#include "tests/support/testdisk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace docsave {

using platform::ChangedOnDiskRequest;

// Lets a worker's write go on only once the test says so; a write that is
// never let go gives up after a long while, so that a window that waits
// for it fails the test instead of hanging it.
class Gate {
public:
    void pass()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void waitAtIt()
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; }))
            m_gaveUp = true;
    }
    bool gaveUp() const
    {
        const std::lock_guard lock(m_mutex);
        return m_gaveUp;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_gaveUp = false;
};

// A document holding one number: schema 1, then the number.
class NumberDoc : public platform::Document {
public:
    int value = 0;
    Gate* gate = nullptr; // when set, a write waits at it on its worker
    QStringList metChangedFile;

    void Serialize(platform::Archive& ar) override
    {
        if (ar.IsStoring()) {
            ar << std::int32_t(1) << std::int32_t(value);
            return;
        }
        std::int32_t v = 0;
        ar.readSchema(1, 1);
        ar >> v;
        value = v;
    }
    void DeleteContents() override { value = 0; }
    void edit(int to)
    {
        value = to;
        SetModifiedFlag();
    }
    // The program's own save of its file, as its timer makes it.
    void autoSave()
    {
        const QScopedValueRollback<bool> automatic(m_savingAutomatically, true);
        DoFileSave();
    }

protected:
    Contents contentsToWrite() override
    {
        Contents contents = platform::Document::contentsToWrite();
        if (Gate* at = gate)
            contents.bytes = [at, bytes = contents.bytes] {
                at->waitAtIt();
                return bytes();
            };
        return contents;
    }
    void autoSaveMetChangedFile(const QString& path) override { metChangedFile << path; }

public:
    // Takes up edits of an earlier run, made on `path` as that run read it.
    void takeUp(const QString& path, const FileState& state)
    {
        SetPathName(path, false);
        keepFileState(path, state);
        SetModifiedFlag();
    }
};

// The file of a document holding `value`.
QByteArray numberFile(int value)
{
    platform::Archive ar;
    ar << std::int32_t(1) << std::int32_t(value);
    return ar.data();
}

class NumberView : public QLabel, public platform::View {
public:
    explicit NumberView(QWidget* parent) : QLabel(parent), platform::View(this) {}
};

class DocSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::openProfile()->clear();
        manager = std::make_unique<platform::DocManager>();
        manager->setMdiArea(&area);
        docTemplate = manager->AddDocTemplate(std::make_unique<platform::DocTemplate>(
            129, QStringLiteral("\n数字\n数字\n数字文件 (*.num)\n.num\nrodo.Document\n数字文件"),
            [] { return std::make_unique<NumberDoc>(); }, [] { return new platform::MdiChildWnd; },
            [](QWidget* parent) { return new NumberView(parent); }));
        manager->setFileDialog([this](bool, const QString&, const QString&, const QString&) {
            ++fileDialogs;
            return saveAsAnswer;
        });
        keepMineWhenAsked();
    }
    // The next question about a file changed on disk is answered "keep
    // mine", and noted.
    void keepMineWhenAsked()
    {
        host->answerDialog<ChangedOnDiskRequest>([this](ChangedOnDiskRequest& request) {
            asked << request.path;
            request.choice = ChangedOnDiskRequest::Choice::KeepMine;
            return true;
        });
    }
    void TearDown() override
    {
        platform::Document::setWritesInBackground(false);
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    static int numberIn(const QString& file)
    {
        QByteArray bytes;
        if (!platform::readFile(file, &bytes) || bytes.size() != 8)
            return -1;
        platform::Archive ar(bytes);
        std::int32_t schema = 0, value = 0;
        ar >> schema >> value;
        return value;
    }
    NumberDoc* open(const QString& file, int value)
    {
        EXPECT_TRUE(platform::saveFile(file, numberFile(value)));
        return static_cast<NumberDoc*>(manager->OpenDocumentFile(file));
    }
    // Lets the event loop run until `done` holds.
    static bool runUntil(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    test::HostScope host;
    QTemporaryDir dir;
    QMdiArea area;
    std::unique_ptr<platform::DocManager> manager;
    platform::DocTemplate* docTemplate = nullptr;
    QStringList asked;
    int fileDialogs = 0;
    QString saveAsAnswer;
};

// What another program does to the file between the document's read and
// its save, and whether that is a change of what the file holds.
struct DiskChange {
    const char* name;
    std::function<void(const QString& file)> act;
    bool contentChanged;
};

void writeInPlace(const QString& file, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
}

void renameOver(const QString& file, const QByteArray& bytes)
{
    const QString other = file + QStringLiteral(".other");
    ASSERT_TRUE(platform::saveFile(other, bytes));
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
}

void PrintTo(const DiskChange& c, std::ostream* os)
{
    *os << c.name;
}

class DocSaveOverChange : public DocSave, public ::testing::WithParamInterface<DiskChange> {};

// The Save command asks before writing over a file whose content another
// program changed, and only then; the program's own save writes nothing
// over such a file, and writes over one that only looks different.
TEST_P(DocSaveOverChange, OnlyAChangedContentIsAskedAbout)
{
    const DiskChange& change = GetParam();
    const QString file = path("a.num");
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic save" : "Save command");
        asked.clear();
        NumberDoc* doc = open(file, 5);
        ASSERT_TRUE(doc);
        doc->edit(6);
        change.act(file);
        if (automatic)
            doc->autoSave();
        else
            doc->OnFileSave();
        const bool wrote = automatic ? !change.contentChanged : true;
        EXPECT_EQ(asked.size(), automatic || !change.contentChanged ? 0 : 1);
        EXPECT_EQ(doc->metChangedFile.size(), automatic && change.contentChanged ? 1 : 0);
        EXPECT_EQ(numberIn(file), wrote ? 6 : 9);
        EXPECT_EQ(doc->IsModified(), !wrote);
        // Once written, the next save asks nothing.
        if (wrote) {
            doc->edit(7);
            doc->OnFileSave();
            EXPECT_EQ(asked.size(), automatic || !change.contentChanged ? 0 : 1);
            EXPECT_EQ(numberIn(file), 7);
        }
        doc->OnCloseDocument();
        QFile::remove(file + QStringLiteral(".link"));
    }
}

// The same after the document's own save, on this thread or on a worker:
// the save notes what it wrote, so that a later change of the file's looks
// alone (its permissions, its times, a second name) is no change either.
TEST_P(DocSaveOverChange, AfterASaveOnlyAChangedContentIsAskedAbout)
{
    const DiskChange& change = GetParam();
    const QString file = path("a.num");
    for (const bool inBackground : {false, true}) {
        SCOPED_TRACE(inBackground ? "written on a worker" : "written on this thread");
        platform::Document::setWritesInBackground(inBackground);
        asked.clear();
        keepMineWhenAsked();
        // The save writes the 5 that the changes' same bytes hold.
        NumberDoc* doc = open(file, 4);
        ASSERT_TRUE(doc);
        doc->edit(5);
        doc->OnFileSave();
        ASSERT_TRUE(runUntil([doc] { return !doc->isWriting(); }));
        ASSERT_EQ(numberIn(file), 5);
        change.act(file);
        doc->edit(7);
        doc->OnFileSave();
        ASSERT_TRUE(runUntil([doc] { return !doc->isWriting(); }));
        EXPECT_EQ(asked.size(), change.contentChanged ? 1 : 0);
        // Asked, the user keeps the edits: they are written either way.
        EXPECT_EQ(numberIn(file), 7);
        doc->OnCloseDocument();
        QFile::remove(file + QStringLiteral(".link"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DocSaveOverChange,
    ::testing::Values(
        DiskChange{"Chmod",
                   [](const QString& f) {
                       ASSERT_TRUE(QFile::setPermissions(f, QFile::permissions(f) | QFile::ReadOther
                                                                | QFile::WriteGroup));
                   },
                   false},
        DiskChange{"HardLink",
                   [](const QString& f) {
                       ASSERT_EQ(::link(QFile::encodeName(f).constData(),
                                        QFile::encodeName(f + QStringLiteral(".link")).constData()),
                                 0);
                   },
                   false},
        DiskChange{"SameBytesInPlace", [](const QString& f) { writeInPlace(f, numberFile(5)); },
                   false},
        DiskChange{"SameBytesRenamedOver", [](const QString& f) { renameOver(f, numberFile(5)); },
                   false},
        DiskChange{"TouchedOnly",
                   [](const QString& f) {
                       ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), nullptr, 0), 0);
                   },
                   false},
        DiskChange{"OtherBytesSameSize", [](const QString& f) { writeInPlace(f, numberFile(9)); },
                   true},
        DiskChange{"OtherFileRenamedOver", [](const QString& f) { renameOver(f, numberFile(9)); },
                   true},
        DiskChange{"LongerFile",
                   [](const QString& f) {
                       ASSERT_TRUE(platform::saveFile(f, numberFile(9) + QByteArray("tail")));
                       // Cut back to the number alone: its times are new, and so is what it holds.
                       writeInPlace(f, numberFile(9));
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that another program moved away is no longer the document's file
// as it was: the save writes a new one there without asking.
TEST_F(DocSave, AFileMovedAwayIsSavedAgainWithoutAQuestion)
{
    const QString file = path("a.num");
    NumberDoc* doc = open(file, 5);
    ASSERT_TRUE(doc);
    doc->edit(6);
    ASSERT_TRUE(QFile::rename(file, path("moved.num")));
    doc->OnFileSave();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(numberIn(file), 6);
    EXPECT_EQ(numberIn(path("moved.num")), 5);
}

// Where the file may not be written, the user is told why before being
// asked for another place; the file stays as it was. A file that is gone
// from a read-only folder could be written itself: the folder tells.
class DocSaveReadOnly : public DocSave, public ::testing::WithParamInterface<bool> {};

TEST_P(DocSaveReadOnly, IsToldBeforeAnotherPlaceIsAskedFor)
{
    const bool fileGone = GetParam();
    test::TestDisk disk(dir.filePath(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString file = disk.filePath(QStringLiteral("a.num"));
    NumberDoc* doc = open(file, 5);
    ASSERT_TRUE(doc);
    if (fileGone) {
        ASSERT_TRUE(QFile::remove(file));
    }
    ASSERT_TRUE(disk.makeReadOnly());
    doc->edit(6);
    for (const QString& answer : {QString(), path("elsewhere.num")}) {
        host->clear();
        fileDialogs = 0;
        saveAsAnswer = answer;
        doc->OnFileSave();
        ASSERT_EQ(host->messageTexts().size(), 1);
        EXPECT_EQ(host->messageTexts().first().toStdString(),
                  QStringLiteral("“%1”不能保存在原来的位置：\n文件所在的磁盘是只读的。\n请选择另一个保存位置。")
                      .arg(file)
                      .toStdString());
        EXPECT_EQ(fileDialogs, 1);
        EXPECT_EQ(numberIn(file), fileGone ? -1 : 5);
    }
    EXPECT_EQ(numberIn(path("elsewhere.num")), 6);
    EXPECT_EQ(doc->GetPathName(), path("elsewhere.num"));
    EXPECT_FALSE(doc->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Folder, DocSaveReadOnly, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FileGone" : "FileThere"; });

// Edits taken up from an earlier run are saved over the file as over the
// file that run read (its state kept as text with the edits): a save asks
// only when someone changed what the file holds since, and when nothing is
// known of that state.
struct KeptStateCase {
    const char* name;
    std::function<void(const QString& file)> meanwhile;
    bool stateKnown;
    bool asks;
};

void PrintTo(const KeptStateCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocSaveKeptState : public DocSave, public ::testing::WithParamInterface<KeptStateCase> {};

TEST_P(DocSaveKeptState, AsksOnlyWhenTheFileChangedSinceThatRunReadIt)
{
    const KeptStateCase& c = GetParam();
    const QString file = path("a.num");
    NumberDoc* earlier = open(file, 5);
    ASSERT_TRUE(earlier);
    const QByteArray kept = earlier->fileState(file).toText();
    earlier->OnCloseDocument();
    c.meanwhile(file);

    auto* doc = static_cast<NumberDoc*>(docTemplate->OpenDocumentFile(QString()));
    ASSERT_TRUE(doc);
    const std::optional<NumberDoc::FileState> state =
        c.stateKnown ? NumberDoc::FileState::fromText(kept) : NumberDoc::FileState::unknown();
    ASSERT_TRUE(state.has_value()) << kept.toStdString();
    doc->takeUp(file, *state);
    doc->value = 6;
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic save" : "Save command");
        asked.clear();
        if (automatic)
            doc->autoSave();
        else
            doc->OnFileSave();
        EXPECT_EQ(asked.size(), !automatic && c.asks ? 1 : 0);
        EXPECT_EQ(doc->metChangedFile.size(), c.asks ? 1 : 0);
        if (automatic && c.asks) {
            EXPECT_NE(numberIn(file), 6) << "the program's own save writes nothing over it";
        } else {
            EXPECT_EQ(numberIn(file), 6);
        }
    }
    EXPECT_FALSE(doc->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    States, DocSaveKeptState,
    ::testing::Values(KeptStateCase{"Unchanged", [](const QString&) {}, true, false},
                      KeptStateCase{"SameBytesRenamedOver", [](const QString& f) { renameOver(f, numberFile(5)); },
                                    true, false},
                      KeptStateCase{"OtherBytesSameSize", [](const QString& f) { writeInPlace(f, numberFile(9)); },
                                    true, true},
                      KeptStateCase{"OtherFileRenamedOver", [](const QString& f) { renameOver(f, numberFile(9)); },
                                    true, true},
                      KeptStateCase{"NothingKnown", [](const QString&) {}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocFileState, TextThatIsNoStateIsRefused)
{
    for (const char* text : {"", "file", "file 1 2 3 4 5 6", "file 1 2 3 x 5 6 -", "file 1 2 3 4 5 6 zz", "dir 1 2 3 4 5 6 -"})
        EXPECT_FALSE(platform::Document::FileState::fromText(QByteArray(text)).has_value()) << text;
    const auto none = platform::Document::FileState::fromText("none");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->exists);
}

// A document reached through a chain of links is saved where they lead, by
// the Save command and the program's own save, and every link stays a link.
TEST_F(DocSave, ALinkedFileIsSavedWhereTheLinksLead)
{
    QDir top(dir.path());
    for (const char* folder : {"desk", "mid", "real"})
        ASSERT_TRUE(top.mkdir(QString::fromLatin1(folder)));
    const QString real = path("real/a.num");
    const QString mid = path("mid/a.num");
    const QString desk = path("desk/a.num");
    ASSERT_TRUE(platform::saveFile(real, numberFile(5)));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/a.num"), mid));
    ASSERT_TRUE(QFile::link(QStringLiteral("../mid/a.num"), desk));
    auto* doc = static_cast<NumberDoc*>(manager->OpenDocumentFile(desk));
    ASSERT_TRUE(doc);
    doc->edit(6);
    doc->OnFileSave();
    doc->edit(7);
    doc->autoSave();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(numberIn(real), 7);
    EXPECT_TRUE(QFileInfo(desk).isSymLink());
    EXPECT_TRUE(QFileInfo(mid).isSymLink());
    EXPECT_EQ(doc->GetPathName(), desk);
    EXPECT_FALSE(doc->IsModified());
}

// A file whose folder is gone: Save says why and asks for another place.
TEST_F(DocSave, AFolderThatIsGoneIsToldBeforeAnotherPlaceIsAskedFor)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    const QString file = path("gone/a.num");
    NumberDoc* doc = open(file, 5);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(QDir(path("gone")).removeRecursively());
    doc->edit(6);
    saveAsAnswer = path("elsewhere.num");
    doc->OnFileSave();
    EXPECT_EQ(host->messageTexts(),
              QStringList{QStringLiteral("“%1”不能保存在原来的位置：\n文件所在的文件夹不存在。\n请选择另一个保存位置。")
                              .arg(file)});
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(numberIn(path("elsewhere.num")), 6);
}

// Whether a big file changed is told by its size and time alone where they
// say it; where only what it holds can tell, it is read off the window's
// thread, behind the progress window.
struct BigFileCase {
    const char* name;
    std::function<void(const QString& file, const QByteArray& bytes)> act;
    bool read;
    bool asks;
};

void PrintTo(const BigFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocSaveBigFile : public DocSave, public ::testing::WithParamInterface<BigFileCase> {};

TEST_P(DocSaveBigFile, IsNeverReadOnTheWindowsThread)
{
    const BigFileCase& c = GetParam();
    const QString file = path("a.num");
    // The number, then bytes the document does not read: 4 MB in all.
    const QByteArray bytes = numberFile(5) + QByteArray(4 << 20, 'x');
    ASSERT_TRUE(platform::saveFile(file, bytes));
    auto* doc = static_cast<NumberDoc*>(manager->OpenDocumentFile(file));
    ASSERT_TRUE(doc);
    doc->edit(6);
    c.act(file, bytes);
    const auto runsBefore = host->progressRuns().size();
    doc->OnFileSave();
    const auto runs = host->progressRuns();
    const bool read = std::any_of(runs.begin() + std::ptrdiff_t(runsBefore), runs.end(), [](const auto& run) {
        return run.text == QStringLiteral("正在检查文件是否被其他程序修改……");
    });
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(asked.size(), c.asks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DocSaveBigFile,
    ::testing::Values(BigFileCase{"Chmod",
                                  [](const QString& f, const QByteArray&) {
                                      ASSERT_TRUE(QFile::setPermissions(f, QFile::permissions(f) | QFile::ReadOther));
                                  },
                                  false, false},
                      BigFileCase{"Longer",
                                  [](const QString& f, const QByteArray& b) {
                                      ASSERT_TRUE(platform::saveFile(f, b + "more"));
                                  },
                                  false, true},
                      BigFileCase{"SameBytesInPlace",
                                  [](const QString& f, const QByteArray& b) { writeInPlace(f, b); }, true, false},
                      BigFileCase{"OtherBytesSameSize",
                                  [](const QString& f, const QByteArray& b) {
                                      QByteArray other = b;
                                      other[100] = 'y';
                                      writeInPlace(f, other);
                                  },
                                  true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes on a worker: the document is marked saved only when the write
// succeeded, and an edit made while it ran keeps it modified.
TEST_F(DocSave, AnEditWhileTheWriteRunsKeepsTheDocumentModified)
{
    platform::Document::setWritesInBackground(true);
    const QString file = path("a.num");
    NumberDoc* doc = open(file, 5);
    ASSERT_TRUE(doc);
    Gate gate;
    doc->gate = &gate;
    doc->edit(6);
    doc->OnFileSave();
    EXPECT_TRUE(doc->isWriting());
    doc->edit(7);
    gate.pass();
    ASSERT_TRUE(runUntil([doc] { return !doc->isWriting(); }));
    EXPECT_EQ(numberIn(file), 6);
    EXPECT_TRUE(doc->IsModified());
    // The edit is no change by another program: the next save asks nothing.
    doc->gate = nullptr;
    doc->OnFileSave();
    ASSERT_TRUE(runUntil([doc] { return !doc->isWriting(); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(numberIn(file), 7);
    EXPECT_FALSE(doc->IsModified());
}

// What is asked for while a write runs (Save again, the program's own
// save, the Close command, closing the window) returns at once, without
// waiting for the worker, and is taken in turn once the write ended.
struct InTurnCase {
    const char* name;
    std::function<void(NumberDoc*, QMdiArea&)> ask;
    int fileHolds; // after the edit to 7 made while the first write ran
    bool modified;
    bool closed;
};

void PrintTo(const InTurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocSaveInTurn : public DocSave, public ::testing::WithParamInterface<InTurnCase> {};

TEST_P(DocSaveInTurn, WaitsForTheWriteWithoutHoldingTheWindow)
{
    const InTurnCase& c = GetParam();
    platform::Document::setWritesInBackground(true);
    const QString file = path("a.num");
    NumberDoc* doc = open(file, 5);
    ASSERT_TRUE(doc);
    Gate gate;
    doc->gate = &gate;
    doc->edit(6);
    doc->OnFileSave();
    ASSERT_TRUE(doc->isWriting());
    doc->edit(7);
    // Answered "No" should closing ask whether to save.
    host->script({platform::Answer::No});
    c.ask(doc, area);
    // The window did not wait for the worker: it is still at the gate.
    EXPECT_TRUE(doc->isWriting());
    EXPECT_EQ(numberIn(file), 5);
    gate.pass();
    QPointer<NumberDoc> alive(doc);
    ASSERT_TRUE(runUntil([&] { return !alive || (!alive->isWriting() && !alive->hasWorkInTurn()); }));
    // A turn taken after the write's end runs on a turn of the loop of its own.
    ASSERT_TRUE(runUntil([&] { return !alive || !alive->isWriting(); }));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gate.gaveUp());
    EXPECT_EQ(numberIn(file), c.fileHolds);
    EXPECT_EQ(alive.isNull(), c.closed);
    EXPECT_EQ(manager->documents().empty(), c.closed);
    if (alive) {
        EXPECT_EQ(alive->IsModified(), c.modified);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Asks, DocSaveInTurn,
    ::testing::Values(InTurnCase{"SaveAgain", [](NumberDoc* d, QMdiArea&) { d->OnFileSave(); }, 7, false, false},
                      InTurnCase{"AutomaticSave", [](NumberDoc* d, QMdiArea&) { d->autoSave(); }, 7, false, false},
                      InTurnCase{"SaveTwiceMore",
                                 [](NumberDoc* d, QMdiArea&) {
                                     d->autoSave();
                                     d->OnFileSave();
                                     d->OnFileSave();
                                 },
                                 7, false, false},
                      // Closing asks once the write ended, and is answered No:
                      // the file holds what the first write wrote.
                      InTurnCase{"CloseCommand", [](NumberDoc* d, QMdiArea&) { d->OnFileClose(); }, 6, true, true},
                      InTurnCase{"CloseWindow",
                                 [](NumberDoc*, QMdiArea& area) { area.subWindowList().first()->close(); }, 6,
                                 true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace docsave
