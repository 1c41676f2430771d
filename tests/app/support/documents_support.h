#pragma once
// The documents under test: the running application (main window and
// templates) with a scripted file dialog, sheet files made in a temporary
// folder, and shorthands to reach the documents, their windows and tabs.

#include "app/documents/processdoc.h"
#include "app/documents/setupdoc.h"
#include "app/documents/sheetcontainerview.h"
#include "app/documents/sldoc.h"
#include "app/panes/resourceids.h"
#include "app/projects/projecttreectrl.h"
#include "app/shell/rodostartdoc.h"
#include "app/shell/mainframe.h"
#include "platform/profile.h"
#include "platform/savefile.h"
#include "platform/ui/docmanager.h"
#include "platform/ui/doctemplate.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/setuptableline.h"
#include "tables/framework/tableslibrary.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/sltable.h"
#include "tests/app/support/appfixture.h"
#include "tests/tables/barlist/barlist_pages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

namespace test {

// The clock of the documents' tests, and a value of the program's settings.
inline const QDateTime kNow(QDate(2026, 3, 18), QTime(10, 30, 5));

inline void setSetting(const char* key, int value)
{
    platform::setProfileValue(QStringLiteral("settings"), QString::fromUtf8(key), value);
}

// A question of the file dialog: open or save, title, filter, proposal.
struct FileQuestion {
    bool open;
    QString title;
    QString filter;
    QString proposed;
};

// The cases of a suite share one started program: starting it (its main
// window, toolbars and panes) costs a case more than most of its checks.
// Between cases the program is put back as it started: its documents are
// closed and the start page opened again, its recent files and projects
// read again from the profile, which is cleared, and its libraries read
// from the data folder of the next case. Each case first checks that it
// starts from such a program, and fails when an earlier case left more
// behind. A suite whose cases need a program started for them says so with
// `sharesTheProgram`.
class DocumentsFixture : public AppFixture {
protected:
    static void TearDownTestSuite()
    {
        s_started.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    virtual bool sharesTheProgram() const { return true; }

    void SetUp() override
    {
        if (s_started && sharesTheProgram()) {
            platform::openProfile()->clear();
            app = std::move(s_started);
            restart();
            expectAsStarted();
            if (HasFatalFailure())
                return;
        } else {
            s_started.reset();
            AppFixture::SetUp();
            ASSERT_TRUE(app->InitInstance({}));
        }
        app->docManager().setFileDialog(
            [this](bool open, const QString& title, const QString& filter, const QString& proposed) {
                asked.push_back({open, title, filter, proposed});
                if (fileAnswers.empty())
                    return QString();
                const QString answer = fileAnswers.front();
                fileAnswers.pop_front();
                return answer;
            });
    }
    void TearDown() override
    {
        if (app) {
            app->docManager().CloseAllDocuments();
            app->docManager().setFileDialog({});
            if (sharesTheProgram() && !HasFailure() && !QApplication::activeModalWidget())
                s_started = std::move(app);
        }
        AppFixture::TearDown();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    static QByteArray bytesOf(const QString& file)
    {
        QByteArray bytes;
        if (!platform::readFile(file, &bytes))
            return {};
        return bytes;
    }

    // The office block's thirty bars in three elements, saved; a processing
    // or quantity sheet made of them. `change` changes the list first.
    QString saveBarList(const char* name, const std::function<void(CVes_SetupTable&)>& change = {})
    {
        CVes_SetupTable list;
        fillDemoList(list);
        if (change)
            change(list);
        const QString file = path(name);
        EXPECT_EQ(list.SaveFile(file), 1);
        return file;
    }
    QString saveProcessSheet(const char* name, const std::function<void(CVes_SetupTable&)>& change = {})
    {
        CVes_SetupTable list;
        fillDemoList(list);
        if (change)
            change(list);
        CVes_ProcessTable sheet;
        const TableLineList rows = list.transformProcessList(0, 1, 1);
        for (CVes_TableBaseLine* row : rows)
            sheet.appendLine(row);
        const QString file = path(name);
        EXPECT_EQ(sheet.SaveFile(file), 1);
        return file;
    }
    QString saveQuantitySheet(const char* name, const std::function<void(CVes_SetupTable&)>& change = {})
    {
        CVes_SetupTable list;
        fillDemoList(list);
        if (change)
            change(list);
        CVes_SLTable sheet;
        const QList<CVes_SLTableLine*> rows = list.transformSL(0);
        for (CVes_SLTableLine* row : rows)
            sheet.appendLine(row);
        const QString file = path(name);
        EXPECT_EQ(sheet.SaveFile(file), 1);
        return file;
    }

    template <typename Doc>
    Doc* open(const QString& file)
    {
        return dynamic_cast<Doc*>(app->docManager().OpenDocumentFile(file));
    }
    CRODOSetUpDoc* newBarList() { return dynamic_cast<CRODOSetUpDoc*>(app->OnFileNew()); }

    static SheetContainerView* containerOf(platform::Document* doc)
    {
        return doc && !doc->views().empty() ? dynamic_cast<SheetContainerView*>(doc->views().front())
                                            : nullptr;
    }
    // Selects rows 2 and 3 of page 1 of the bar list (two bars).
    static void selectTwoBars(CVes_TableBase& table)
    {
        table.setPageTo(1, 1);
        table.clearSelect();
        table.AddSelect(2, 0);
        table.AddSelect(3, 0);
    }
    static void runCommand(platform::Document* doc, int id) { doc->OnCmdMsg(id, nullptr); }
    // The grade the two selected bars share.
    static int gradeOf(CVes_SetupTable& list)
    {
        selectTwoBars(list);
        return list.isSameGradeOfSelLine();
    }
    // The grade the two selected bars share in the list `file` holds; -1
    // when it does not read.
    static int gradeOnDisk(const QString& file)
    {
        CVes_SetupTable saved;
        return saved.OpenFile(file) == 1 ? gradeOf(saved) : -1;
    }
    // Whether the list `file` holds has an element of that name.
    static bool holdsElementNamed(const QString& file, const char* name)
    {
        CVes_SetupTable list;
        if (list.OpenFile(file) != 1)
            return false;
        for (CVes_TableBaseLine* row : list.lines())
            if (auto* line = dynamic_cast<CVes_SetupTableLine*>(row);
                line && line->isElementLine() && line->getElement() == QString::fromUtf8(name))
                return true;
        return false;
    }

    QTemporaryDir dir;
    std::deque<QString> fileAnswers;
    std::vector<FileQuestion> asked;

private:
    // What a program starting with an empty profile and this case's data
    // folder has and shows, brought back.
    void restart()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->docManager().recentFiles().ReadList();
        if (platform::RecentFileList* projects = app->getRecentProjectList())
            projects->ReadList();
        app->setCurrentProjectFolder(QString());
        tablesLibraryInit();
        platform::DocTemplate* start = app->docManager().findTemplate(IDR_MAINFRAME);
        ASSERT_TRUE(start);
        platform::Document* page = start->OpenDocumentFile(QString());
        ASSERT_TRUE(page);
        page->SetTitle(QStringLiteral("开始"));
    }
    // Fails when an earlier case left the program otherwise than it starts.
    void expectAsStarted()
    {
        ASSERT_EQ(app->docManager().documents().size(), 1u) << "an earlier case left documents open";
        ASSERT_TRUE(dynamic_cast<CRODOStartDoc*>(app->docManager().documents().front()));
        ASSERT_EQ(app->docManager().mdiArea()->subWindowList().size(), 1) << "an earlier case left a window open";
        ASSERT_FALSE(QApplication::activeModalWidget()) << "an earlier case left a dialog open";
        ASSERT_FALSE(QApplication::activePopupWidget()) << "an earlier case left a menu open";
        for (QWidget* window : QApplication::topLevelWidgets())
            ASSERT_TRUE(!window->isVisible() || window == app->mainFrame())
                << "an earlier case left a window shown: " << window->metaObject()->className();
        ASSERT_TRUE(app->docManager().recentFiles().entries().isEmpty());
        ASSERT_TRUE(app->getRecentProjectList() && app->getRecentProjectList()->entries().isEmpty());
        ASSERT_TRUE(app->currentProjectFolder().isEmpty());
        for (const CProjectTreeCtrl* tree : app->mainFrame()->findChildren<CProjectTreeCtrl*>())
            ASSERT_TRUE(tree->projectFolder().isEmpty()) << "an earlier case left a project open";
    }

    inline static std::unique_ptr<CMyRdApp> s_started;
};

} // namespace test
