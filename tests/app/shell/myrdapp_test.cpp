// Start-up and shut-down of the application: the start page or the files
// named, the templates, New, the recent projects and files, the
// application-data folder, the About box.

#include "app/documents/appdata.h"
#include "app/panes/resourceids.h"
#include "app/shell/aboutdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/myrdapp.h"
#include "app/shell/rodostartview.h"
#include "platform/profile.h"
#include "platform/savefile.h"
#include "platform/ui/childframe.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "tables/barlist/setuptable.h"
#include "tests/support/freedblocks.h"
#include "tests/support/recordinghost.h"
#include "widgara/commandbars.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QLabel>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include "tests/app/support/appfixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <ostream>

#include <sys/stat.h>

namespace {

// Joins AppFixture, which provides app and host, with a temporary folder for the files the cases
// make; each case gets a fresh app.
class App : public test::AppFixture {
protected:
    // Saves an empty setup table under name in the temporary folder and returns its path; it uses
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    QString barList(const char* name)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        CVes_SetupTable table;
        EXPECT_EQ(table.SaveFile(path), 1);
        return path;
    }
    // The documents open in the application's document manager, in the manager's order.
    std::vector<platform::Document*> documents() { return app->docManager().documents(); }

    // QTemporaryDir removes the folder and the files made in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(App, WithoutAFileTheStartPageOpensInAMaximisedWindow)
{
    // No file named, so the start page is all that opens.
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->mainFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(documents().size(), 1u);
    platform::Document* start = documents().front();
    EXPECT_EQ(start->GetTitle(), QStringLiteral("开始"));
    // The start page belongs to the IDR_MAINFRAME template.
    EXPECT_EQ(start->GetDocTemplate()->GetResourceID(), IDR_MAINFRAME);
    EXPECT_TRUE(dynamic_cast<CRODOStartView*>(start->views().front()));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("开始 - Rodo表"));
    // InitInstance registers app as the application's single instance.
    EXPECT_EQ(CMyRdApp::instance(), app.get());
}

TEST_F(App, TheFourTemplatesAreRegisteredInOrder)
{
    ASSERT_TRUE(app->InitInstance({}));
    const auto& templates = app->docManager().templates();
    ASSERT_EQ(templates.size(), 4u);
    // Bar list, process and SL documents in that order, then the start page's template last.
    const int ids[] = {IDR_SETUPTYPE, IDR_PROCESSTYPE, IDR_SLTYPE, IDR_MAINFRAME};
    // The start page's template has no file extension.
    const char* exts[] = {".pld", ".jgd", ".ylb", ""};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(templates[i]->GetResourceID(), ids[i]);
        EXPECT_EQ(templates[i]->GetDocString(platform::DocTemplate::filterExt), QString::fromUtf8(exts[i]));
    }
    EXPECT_EQ(templates[0]->GetDocString(platform::DocTemplate::regFileTypeId), QStringLiteral("rodo.Document"));
    // m_pSetUpTemplate points at the first, the bar list template.
    EXPECT_EQ(app->m_pSetUpTemplate, templates[0].get());
}

TEST_F(App, AFileNamedIsOpenedInsteadOfTheStartPage)
{
    const QString path = barList("一层.pld");
    // The path names an existing empty bar list, so it opens instead of the start page.
    ASSERT_TRUE(app->InitInstance({path}));
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents().front()->GetPathName(), path);
    EXPECT_EQ(documents().front()->GetDocTemplate(), app->m_pSetUpTemplate);
    // The opened file goes to the top of the recent files.
    EXPECT_EQ(app->docManager().recentFiles()[0], path);
}

// A file named at start that cannot be opened is told why, in the
// program's words, and the program goes on with its start page.
struct UnopenedCase {
    const char* name;
    // Makes the file in the given folder and returns its path.
    std::function<QString(const QDir&)> make; // the file, made in the folder
    // Text that the one message shown must contain.
    const char* reason;
};

// Lets gtest name a failing case by its name.
void PrintTo(const UnopenedCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnopenedAtStart : public App, public ::testing::WithParamInterface<UnopenedCase> {};

TEST_P(UnopenedAtStart, IsToldAndTheProgramGoesOn)
{
    const QString file = GetParam().make(QDir(dir.path()));
    // InitInstance still succeeds when the file cannot be opened.
    ASSERT_TRUE(app->InitInstance({file}));
    // Exactly one message is shown, and it gives the reason.
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QString::fromUtf8(GetParam().reason)))
        << host->messageTexts().front().toStdString();
    ASSERT_EQ(documents().size(), 1u);
    // The program falls back to its start page as the only document.
    EXPECT_EQ(documents().front()->GetTitle(), QStringLiteral("开始"));
    EXPECT_TRUE(app->mainFrame()->isVisible());
}

// A path with no file, a named pipe and a file that holds text that is not a bar list; the last
// argument names each case by its name.
INSTANTIATE_TEST_SUITE_P(
    Files, UnopenedAtStart,
    ::testing::Values(
        UnopenedCase{"Missing", [](const QDir& d) { return d.filePath(QStringLiteral("没有.pld")); }, "文件不存在"},
        UnopenedCase{"Pipe",
                     [](const QDir& d) {
                         const QString pipe = d.filePath(QStringLiteral("管道.pld"));
                         // mkfifo returns 0 when it has made the pipe, with owner-only read and
                         // write.
                         EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
                         return pipe;
                     },
                     "管道"},
        UnopenedCase{"Damaged",
                     [](const QDir& d) {
                         const QString file = d.filePath(QStringLiteral("坏.pld"));
                         EXPECT_TRUE(platform::saveFile(file, QByteArray("not a list")));
                         return file;
                     },
                     "损坏"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(App, NewOpensAnUntitledBarListBesideTheStartPage)
{
    ASSERT_TRUE(app->InitInstance({}));
    // Sent to the application directly, with no command state to update.
    app->OnCmdMsg(ID_FILE_NEW, nullptr);
    ASSERT_EQ(documents().size(), 2u);
    platform::Document* doc = app->docManager().activeDocument();
    EXPECT_EQ(doc->GetDocTemplate(), app->m_pSetUpTemplate);
    // Untitled bar lists are numbered from 1.
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("翻样任务1"));
    // The main window's New reaches the application.
    app->mainFrame()->OnCommand(ID_FILE_NEW);
    EXPECT_EQ(app->docManager().activeDocument()->GetTitle(), QStringLiteral("翻样任务2"));
}

// Where the open dialog starts: in the project worked on, else in the
// folder new projects are made in.
struct OpenFolderCase {
    const char* what;
    // When true, the case sets the application's current project to the 工程/滨江花园 folder.
    bool project;  // a project is open
    // When true, the case stores the 工程 folder as the profile's setting/projectPath.
    bool projects; // the folder of new projects is set
    const char* expected;
};

void PrintTo(const OpenFolderCase& c, std::ostream* os)
{
    *os << c.what;
}

class OpenDialogFolder : public App, public ::testing::WithParamInterface<OpenFolderCase> {};

TEST_P(OpenDialogFolder, StartsInTheProjectsFolder)
{
    const OpenFolderCase& c = GetParam();
    // Makes the project folder inside the folder of new projects, so both paths exist.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("工程/滨江花园")));
    ASSERT_TRUE(app->InitInstance({}));
    if (c.project)
        app->m_strCurProject = dir.filePath(QStringLiteral("工程/滨江花园"));
    if (c.projects)
        platform::setProfileValue(QStringLiteral("setting"), QStringLiteral("projectPath"),
                                  dir.filePath(QStringLiteral("工程")));
    // A marker text, so that a dialog never asked is told apart from an empty proposal.
    QString started = QStringLiteral("(not asked)");
    // Records the folder proposed to the file dialog and returns an empty name.
    app->docManager().setFileDialog([&started](bool, const QString&, const QString&, const QString& proposed) {
        started = proposed;
        return QString();
    });
    app->mainFrame()->OnCommand(ID_FILE_OPEN);
    // An empty expected text means the dialog must be proposed no folder at all.
    EXPECT_EQ(started, *c.expected ? dir.filePath(QString::fromUtf8(c.expected)) : QString());
}

// An open project wins over the folder of new projects; with neither known, no folder is proposed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDialogFolder,
    ::testing::Values(OpenFolderCase{"project_open", true, true, "工程/滨江花园"},
                      OpenFolderCase{"no_project", false, true, "工程"},
                      OpenFolderCase{"nothing_known", false, false, ""}));

TEST_F(App, TheRecentProjectsKeepTheTenLatestFirst)
{
    ASSERT_TRUE(app->InitInstance({}));
    // Twelve projects, more than the list keeps.
    for (int i = 1; i <= 12; ++i)
        app->addRecentProject(QStringLiteral("/工程/%1").arg(i));
    // A project already in the list moves to the front instead of being added twice.
    app->addRecentProject(QStringLiteral("/工程/5"));
    const auto profile = platform::openProfile();
    const auto entry = [&profile](int n) {
        return profile->value(QStringLiteral("Recent Project List/Project%1").arg(n)).toString();
    };
    EXPECT_EQ(entry(1), QStringLiteral("/工程/5"));
    EXPECT_EQ(entry(2), QStringLiteral("/工程/12"));
    // After 5 moves up the list reads 5, 12, 11, 10, 9, 8, 7, 6, 4, 3, so 3 is tenth; 1 and 2 were
    // dropped.
    EXPECT_EQ(entry(10), QStringLiteral("/工程/3"));
    // The profile holds no entry past the tenth.
    EXPECT_FALSE(profile->contains(QStringLiteral("Recent Project List/Project11")));
    EXPECT_EQ(app->getRecentProjectList()->entries().size(), 10);
    // ExitInstance returns 0 and leaves the stored list as it was.
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(entry(1), QStringLiteral("/工程/5"));
}

TEST_F(App, ARecentFileThatIsGoneLeavesTheList)
{
    const QString kept = barList("留下.pld");
    const QString gone = barList("删掉.pld");
    // Both files are opened at start, so both go into the recent files.
    ASSERT_TRUE(app->InitInstance({kept, gone}));
    platform::RecentFileList& recent = app->docManager().recentFiles();
    // The file opened last comes first.
    ASSERT_EQ(recent.entries(), (QStringList{gone, kept}));
    app->docManager().CloseAllDocuments();
    // The first entry's file is deleted after its document is closed.
    ASSERT_TRUE(QFile::remove(gone));
    // Opening the first entry, which is gone, removes it from the list.
    app->OnCmdMsg(ID_FILE_MRU_FILE1, nullptr);
    EXPECT_EQ(recent.entries(), QStringList{kept});
    // The second slot has no entry now, so its command is off.
    platform::CommandState second(ID_FILE_MRU_FILE1 + 1);
    app->OnCmdMsg(second.m_nID, &second);
    EXPECT_FALSE(second.enabled());
}

TEST_F(App, EachMenuOfTheMainWindowOpensWithItsItems)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->mainFrame();
    // A new bar list, so that the sheet's menus have their items.
    app->OnFileNew();
    frame->OnCommand(ID_PAGE_FIRST);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Screenshots of the menus are saved only when this variable names a folder.
    const QString shots = qEnvironmentVariable("RODO_SCREENSHOT_DIR");
    int index = 0;
    for (QAction* top : frame->GetCommandBars()->GetMenuBar()->actions()) {
        QMenu* menu = top->menu();
        ASSERT_TRUE(menu);
        const QRect at = frame->GetCommandBars()->GetMenuBar()->actionGeometry(top);
        // Each menu is opened below its menu bar item, as a click would open it.
        menu->popup(frame->GetCommandBars()->GetMenuBar()->mapToGlobal(at.bottomLeft()));
        // Gives the popup time to be shown before it is checked.
        QTest::qWait(50);
        EXPECT_TRUE(menu->isVisible()) << top->text().toStdString();
        // Each menu must hold at least four items.
        EXPECT_GE(menu->actions().size(), 4) << top->text().toStdString();
        if (!shots.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shots).filePath(QStringLiteral("menu-%1.png").arg(++index)));
        // Closed before the next menu is opened.
        menu->hide();
    }
}

TEST(AppData, TheFolderIsMadeOnceAndFoundAgain)
{
    const QString first = getAppDataFolder();
    const QString second = getAppDataFolder();
    // The second call finds the folder the first one made.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_TRUE(first.endsWith(QStringLiteral("/Rodo")));
    // The folder lies under the folder that RODO_HOME names.
    EXPECT_TRUE(first.startsWith(QDir::cleanPath(qEnvironmentVariable("RODO_HOME"))));
    const QString templates = GetSetupTemplateFolder();
    // The setup templates' folder lies inside the application-data folder.
    EXPECT_EQ(templates, first + QStringLiteral("/模板/配料单"));
    EXPECT_TRUE(QFileInfo(templates).isDir());
}

TEST_F(App, AboutRunsTheAboutBox)
{
    ASSERT_TRUE(app->InitInstance({}));
    QString shown;
    // Closes the box once it runs, so that a failure cannot leave it open.
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            shown = box->m_version->text();
            box->close();
        }
    });
    // Returns only after the about box is closed.
    app->OnCmdMsg(ID_APP_ABOUT, nullptr);
    EXPECT_EQ(shown, QStringLiteral("版本： v5.0.3"));
}

// The libraries this process has loaded.
QSet<QString> loadedLibraries()
{
    // The process's memory map, one line per mapping; on failure to open it an empty set is
    // returned.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // The path starts at the first '/' of the line.
        const qsizetype path = line.indexOf('/');
        // Only mapped files with .so in the path count; the set keeps each library once though it
        // is mapped several times.
        if (path >= 0 && line.contains(".so"))
            libraries.insert(QString::fromLocal8Bit(line.mid(path)));
    }
    return libraries;
}

bool printerSupportLoaded()
{
    const QSet<QString> libraries = loadedLibraries();
    // Any loaded library with a /printsupport/ folder in its path counts as the printer support.
    return std::any_of(libraries.begin(), libraries.end(), [](const QString& library) {
        return library.contains(QStringLiteral("/printsupport/"));
    });
}

// In a process of its own: one that printed before has the support loaded.
TEST(AppStart, LoadsThePrinterSupportBeforeTheFirstPrinter)
{
    // Runs the AppStartInChild case in a process of its own; an empty text means it passed,
    // otherwise the text is printed.
    const QString failure = test::failureWithTheProgramsAllocator(
        QStringLiteral("AppStartInChild.LoadsThePrinterSupportBeforeTheFirstPrinter"));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

class AppStartInChild : public App {};

TEST_F(AppStartInChild, LoadsThePrinterSupportBeforeTheFirstPrinter)
{
    // Outside that process the case skips, since another test here may already have loaded the
    // printer support.
    if (!test::withTheProgramsAllocator())
        GTEST_SKIP() << "run by AppStart.LoadsThePrinterSupportBeforeTheFirstPrinter";
    // The support must not be loaded before the application starts, or the check below would prove
    // nothing.
    ASSERT_FALSE(printerSupportLoaded());
    ASSERT_TRUE(app->InitInstance({}));
    // The application waits for the load as it goes.
    app.reset();
    EXPECT_TRUE(printerSupportLoaded());
    // The first printer, as the print preview makes it, loads nothing more.
    const QSet<QString> before = loadedLibraries();
    { const QPrinter printer(QPrinter::HighResolution); }
    // Making a printer must load no library that was not loaded before; any new one is listed in
    // the failure.
    EXPECT_EQ((loadedLibraries() - before).values().join(QLatin1Char(' ')).toStdString(), "");
}

} // namespace
