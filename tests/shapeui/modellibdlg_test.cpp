/*
 * Drives the library dialog D through its public handlers on a fresh data folder and checks panes,
 * sub-library lists, the shape grid, which commands are enabled, category and shape edits, and
 * import, export, backup and restore, down to the files left on disk. The ModelLib fixture opens
 * the dialog. It scripts message-box answers through HostScope and file-dialog answers through
 * FileDialogScript, and it resets D's static editor and save-to hooks after each test. Most tests
 * first build user content with userCategoryWithShapes, then send command ids through OnCommand
 * and compare shownKeys, list entries or the library read back from disk. Parameterized suites
 * cover the two library kinds, grid layout, command states, renumbering and move-to answers.
 */
#include "shapeui/modellibdlg.h"

#include "core/geometry/datafolder.h"
#include "platform/folders.h"
#include "platform/savefile.h"
#include "shapeui/panestack.h"
#include "shapeui/savetocategorydlg.h"
#include "shapeui/shapeeditordlg.h"
#include "shapeui/panetitlebutton.h"
#include "shapeui/shapelistctrl.h"
#include "core/model/modelrecordlib.h"
#include "core/model/steelmodeluserid.h"
#include "tests/shapeui/modellibdlg_testing.h"
#include "tests/shapeui/shapelist_support.h"
#include "tests/shapeui/shapeview_screenshot.h"
#include "tests/support/fixtures.h"
#include "tests/support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>

using platform::Answer;
using D = CVes_ModelLibDlg;

namespace {

using test::kSelected;

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file and
// an empty one compare equal.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects each row's visible text in list order, so tests can compare the dialog's "1、name"
// numbering as a whole.
QStringList entries(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Lists the ID string of each record in the shown sub-library in array order, or an empty list
// when nothing is shown; comparing two such lists reveals adds, removals and reorderings.
QStringList shownKeys(const D& dlg)
{
    QStringList keys;
    if (CVes_ModelRecordSubLib* sub = dlg.shownSubLib()) {
        for (const auto& record : sub->getModelArray())
            keys.append(record->getID().ToString());
    }
    return keys;
}

// A dialog on the libraries of a fresh data folder.
class ModelLib : public ::testing::Test {
protected:
    // Resetting the unique_ptr destroys any dialog already open, so a test can reopen on the same
    // folder. Type and manage flag are set before show, so the first fill already sees them;
    // manage 1 is the mode in which the system side is editable.
    void open(int libType = D::kModelLib, int manage = 0)
    {
        dlg = std::make_unique<D>();
        dlg->setLibType(libType);
        dlg->setManage(manage);
        dlg->show();
    }
    // The editor and chooser hooks are static on D and would otherwise outlive the test; tests
    // that set neither, such as TheShapeEditorAndTheSaveToDialogOfTheProgramAreUsed, expect the
    // program's own dialogs.
    void TearDown() override
    {
        D::setShapeEditor({});
        D::setSaveToChooser({});
    }
    // An item of -1 clears the selection, as ModelLibStates uses it.
    void select(int item) { dlg->selectShape(item); }
    // Shows the user side (the second pane).
    void showUserSide()
    {
        // Pane indices and list indices run opposite ways: pane 1 is the user pane, but
        // subLibList(0) is the user list and subLibList(1) the system list. Opening the pane alone
        // does not switch the shown side; the click on the user list does.
        dlg->paneBar()->OpenPane(1);
        dlg->OnPaneClicked(dlg->subLibList(0));
    }
    // A user category named `name`, shown, holding copies of the first
    // `count` shapes of the first system category.
    void userCategoryWithShapes(const char* name, int count)
    {
        // The answer is queued before the command that asks for the name.
        test::answerInput(name);
        showUserSide();
        dlg->OnCommand(D::ID_NEW_CATEGORY);
        // An ASSERT inside a void helper returns only from the helper, so the calling test carries
        // on and fails again at its own checks.
        ASSERT_GT(dlg->subLibList(0)->count(), 0);
        // The new category is the last row of the user list.
        dlg->OnSelectSubLib(0, dlg->subLibList(0)->count() - 1);
        CVes_ModelRecordSubLib* target = dlg->shownSubLib();
        // Shapes are copied from index 0 of the first system sub-library, so count may not exceed
        // that sub-library's size.
        CVes_ModelRecordSubLib* source = dlg->currentLib()->getSyslibArray().front().get();
        for (int i = 0; i < count; ++i)
            target->Add_Copy(source->getModelArray()[size_t(i)].get());
        // Showing a system row and then the user row again rebuilds the shape list from the array
        // that Add_Copy changed directly.
        dlg->OnSelectSubLib(1, 0);
        dlg->OnSelectSubLib(0, dlg->subLibList(0)->count() - 1);
    }

    // Records the messages the dialog shows and hands out scripted Yes/No answers in order.
    test::HostScope host;
    // Serves queued paths to file dialogs and records each request: save or open, default name and
    // filter.
    test::FileDialogScript files;
    std::unique_ptr<D> dlg;
};

// The expected title, system-pane caption and user-pane caption for one library kind.
struct KindCase {
    int libType;
    const char* title;
    const char* sysPane;
    const char* usePane;
};

class ModelLibKinds : public ModelLib, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ModelLibKinds, ListsTheSubLibrariesAndTheShapesOfTheFirstSystemOne)
{
    const KindCase& c = GetParam();
    open(c.libType);
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(dlg->paneBar()->GetPaneTitle(0)->text(), QString::fromUtf8(c.sysPane));
    EXPECT_EQ(dlg->paneBar()->GetPaneTitle(1)->text(), QString::fromUtf8(c.usePane));
    EXPECT_TRUE(dlg->paneBar()->IsPaneOpen(0));

    const QStringList names = test::storedSubLibNames(1, c.libType);
    ASSERT_FALSE(names.isEmpty());
    QStringList expected;
    // Stored names are numbered from 1 in storage order, so the second name becomes "2、" followed
    // by that name.
    for (int i = 0; i < names.size(); ++i)
        expected.append(QStringLiteral("%1、%2").arg(i + 1).arg(names.at(i)));
    EXPECT_EQ(entries(dlg->subLibList(1)), expected);
    // A fresh data folder has no user categories.
    EXPECT_TRUE(entries(dlg->subLibList(0)).isEmpty());

    ASSERT_NE(dlg->shownSubLib(), nullptr);
    EXPECT_EQ(dlg->isSysShown(), 1);
    const auto& shapes = dlg->shownSubLib()->getModelArray();
    ASSERT_EQ(dlg->shapeList()->GetItemCount(), int(shapes.size()));
    EXPECT_EQ(dlg->shapeList()->GetItemText(0), shapes.front()->getID().ToString());
    int a = 0, b = 0, v = 0;
    // getVer fills the three parts by reference; the label joins them with hyphens, so 1, 2 and 3
    // read "1-2-3".
    dlg->currentLib()->getVer(a, b, v);
    EXPECT_EQ(dlg->versionText(), QStringLiteral("%1-%2-%3").arg(a).arg(b).arg(v));
    // Lets pending layout and paint events run so the screenshot shows the finished window.
    QCoreApplication::processEvents();
    test::saveScreenshot(*dlg, c.libType ? "modellibdlg-start" : "modellibdlg");
    if (c.libType == D::kModelLib) {
        dlg->OnSelectSubLib(1, 2); // the stirrups
        QCoreApplication::processEvents();
        test::saveScreenshot(*dlg, "modellibdlg-stirrups");
    }
}

// The name generator treats any nonzero libType as the start-style kind, the same test the
// screenshot name uses.
INSTANTIATE_TEST_SUITE_P(Kinds, ModelLibKinds,
                         ::testing::Values(KindCase{D::kModelLib, "钢筋大样库", "系统钢筋库", "用户钢筋库"},
                                           KindCase{D::kStartLib, "示意图库", "系统示意图库", "用户示意图库"}),
                         [](const auto& info) { return std::string(info.param.libType ? "StartStyles" : "BarShapes"); });

// How the shape list lays out its thumbnails: their size and the shapes a row.
struct GridCase {
    int libType;
    QSize thumbnail;
    int perRow;
};

// gtest calls this to print the parameter in failure output; only the kind is printed, not the
// sizes.
void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << (c.libType == D::kModelLib ? "bar shapes" : "start styles");
}

class ModelLibGrid : public ModelLib, public ::testing::WithParamInterface<GridCase> {
protected:
    // The cells of the shown shapes, as the list lays them out now.
    std::vector<QRect> cells() const
    {
        // visualItemRect gives each cell in viewport coordinates at the current scroll position.
        std::vector<QRect> rects;
        CVes_ShapeListCtrl* list = dlg->shapeList();
        for (int i = 0; i < list->count(); ++i)
            rects.push_back(list->visualItemRect(list->item(i)));
        return rects;
    }
};

TEST_P(ModelLibGrid, ThumbnailsKeepTheirSizeAndFillEachRowAtEveryWindowSize)
{
    const GridCase& c = GetParam();
    open(c.libType, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    CVes_ShapeListCtrl* list = dlg->shapeList();
    // At least one item beyond a full row is needed, or the first-row count could be capped by the
    // item count rather than by the layout.
    ASSERT_GE(list->count(), c.perRow + 1);
    EXPECT_EQ(list->iconSize(), c.thumbnail);
    int previousWidth = 0;
    // The window grows and then shrinks, so relayout is checked in both directions; only widths
    // above 780 are required to widen the cells.
    for (const QSize size : {QSize(780, 520), QSize(1400, 900), QSize(700, 480)}) {
        dlg->resize(size);
        // The wait lets the resize and any deferred relayout finish before the cells are measured.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        const std::vector<QRect> rects = cells();
        const int width = list->viewport()->width();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // Each cell holds its thumbnail whole; no two cells overlap.
            EXPECT_GE(rects[i].width(), c.thumbnail.width()) << size.width() << " item " << i;
            EXPECT_GE(rects[i].height(), c.thumbnail.height()) << size.width() << " item " << i;
            if (i > 0) {
                EXPECT_FALSE(rects[i].intersects(rects[i - 1])) << size.width() << " item " << i;
            }
        }
        // The first row holds the shapes a row, side by side across the list.
        const int firstRow = int(std::count_if(rects.begin(), rects.end(),
                                               [&](const QRect& r) { return r.top() == rects.front().top(); }));
        EXPECT_EQ(firstRow, c.perRow) << size.width();
        // The cells share the list's width out, less 20 pixels each.
        const int cell = list->gridSize().width();
        // With a 1000-pixel viewport and 2 shapes a row the cell is 1000/2-20 = 480; for very
        // narrow lists the floor is the thumbnail width plus kCellMargin.
        EXPECT_EQ(cell, std::max(width / c.perRow - 20, c.thumbnail.width() + D::kCellMargin)) << size.width();
        // The row fits the viewport, so no shape wraps early or needs horizontal scrolling.
        EXPECT_LE(cell * c.perRow, width);
        // A wider window gives wider cells: they were laid out again.
        if (size.width() > 780) {
            EXPECT_GT(cell, previousWidth);
        }
        previousWidth = cell;
        // Each caption fits its cell, so none is cut short.
        const QFontMetrics metrics(list->font());
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (const QString& line : list->item(int(i))->text().split(u'\n')) {
                EXPECT_LE(metrics.horizontalAdvance(line), list->gridSize().width()) << line.toStdString();
            }
    }
    test::saveScreenshot(*dlg, c.libType == D::kModelLib ? "modellib-small" : "startlib-small");
}

// Bar shapes use wide 200x40 thumbnails, two to a row; start styles use 90x70, three to a row.
INSTANTIATE_TEST_SUITE_P(Kinds, ModelLibGrid,
                         ::testing::Values(GridCase{D::kModelLib, QSize(200, 40), 2},
                                           GridCase{D::kStartLib, QSize(90, 70), 3}));

TEST_F(ModelLib, SwitchingPanesShowsThatPanesSelectionOrNothing)
{
    open();
    // The user side is empty at first: nothing shown.
    showUserSide();
    // The user side starts empty, so switching to it clears the shown sub-library and the shape
    // list.
    EXPECT_EQ(dlg->shownSubLib(), nullptr);
    EXPECT_EQ(dlg->shapeList()->GetItemCount(), 0);
    // Back on the system side its selection comes back.
    dlg->OnSelectSubLib(1, 2);
    CVes_ModelRecordSubLib* third = dlg->shownSubLib();
    showUserSide();
    dlg->paneBar()->OpenPane(0);
    // Returning to the system side means opening pane 0 and clicking list 1.
    dlg->OnPaneClicked(dlg->subLibList(1));
    EXPECT_EQ(dlg->shownSubLib(), third);
    EXPECT_EQ(dlg->subLibList(1)->currentRow(), 2);
}

// One command id and whether it is expected to be enabled in each of three situations.
struct StateCase {
    int id;
    bool systemSelected; // on a system category with a shape selected
    bool userSelected;   // on a user category with a shape selected
    bool userNone;       // on a user category without a selection
};

class ModelLibStates : public ModelLib, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ModelLibStates, CommandsFollowTheSideAndTheSelection)
{
    const StateCase& c = GetParam();
    open();
    // The system side is checked first, without the manage flag, so only commands allowed on
    // read-only categories are on.
    select(0);
    EXPECT_EQ(dlg->isCommandEnabled(c.id), c.systemSelected) << "system " << c.id;
    // Moves to a new user category with two copied shapes, shown and selected.
    userCategoryWithShapes("我的", 2);
    select(0);
    EXPECT_EQ(dlg->isCommandEnabled(c.id), c.userSelected) << "user " << c.id;
    select(-1);
    EXPECT_EQ(dlg->isCommandEnabled(c.id), c.userNone) << "user, none " << c.id;
}

// Paste stays off everywhere because nothing has been copied; import and restore are on in every
// situation; shape-level edits need a selected shape on the user side.
INSTANTIATE_TEST_SUITE_P(
    Commands, ModelLibStates,
    ::testing::Values(StateCase{D::ID_NEW_CATEGORY, false, true, true},
                      StateCase{D::ID_DELETE_CATEGORY, false, true, true},
                      StateCase{D::ID_RENAME_CATEGORY, false, true, true},
                      StateCase{D::ID_NEW_SHAPE, false, true, true},
                      StateCase{D::ID_NEW_SHAPE_FROM, true, true, true},
                      StateCase{D::ID_MODIFY_SHAPE, false, true, false},
                      StateCase{D::ID_COPY_SHAPE, true, true, false},
                      StateCase{D::ID_CUT_SHAPE, false, true, false},
                      StateCase{D::ID_DELETE_SHAPE, false, true, false},
                      StateCase{D::ID_PASTE_SHAPE, false, false, false}, // nothing copied yet
                      StateCase{D::ID_IMPORT_LIB, true, true, true},
                      StateCase{D::ID_RESTORE_LIB, true, true, true}),
    [](const auto& info) { return "Command" + std::to_string(info.param.id); });

// Without the manage flag none of these edits changes the system category, and only two refusal
// messages appear, in the order listed.
TEST_F(ModelLib, SystemSideRefusesEditsWithoutTheManageFlag)
{
    open();
    select(0);
    const QStringList before = shownKeys(*dlg);
    dlg->OnCommand(D::ID_NEW_SHAPE);
    dlg->OnCommand(D::ID_DELETE_SHAPE);
    dlg->OnCommand(D::ID_CUT_SHAPE);
    dlg->OnCommand(D::ID_COPY_SHAPE);
    dlg->OnCommand(D::ID_PASTE_SHAPE);
    dlg->OnMoveBack();
    EXPECT_EQ(shownKeys(*dlg), before);
    EXPECT_EQ(host->messageTexts(),
              QStringList({QStringLiteral("不能在系统库中新建钢筋！"), QStringLiteral("系统库不能新建大样")}));
    // Copy is the one action allowed here: a system shape still fills the clipboard, matching
    // ID_COPY_SHAPE being enabled on the system side.
    ASSERT_NE(dlg->clipboardRecord(), nullptr);
}

TEST_F(ModelLib, UserCategoriesAreAddedRenamedAndDeleted)
{
    open();
    showUserSide();
    // The second argument is the prompt title the answer is meant for.
    test::answerInput("梁筋", "创建钢筋库子类");
    dlg->OnCommand(D::ID_NEW_CATEGORY);
    test::answerInput("柱筋", "创建钢筋库子类");
    dlg->OnCommand(D::ID_NEW_CATEGORY);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、梁筋"), QStringLiteral("2、柱筋")}));
    // User main ids start at 201 and go up by one, so the second category gets 202.
    EXPECT_EQ(dlg->currentLib()->getUselibArray()[1]->MainId(), 202);

    dlg->OnSelectSubLib(0, 1);
    test::answerInput("墙筋", "重命名钢筋库子类");
    dlg->OnCommand(D::ID_RENAME_CATEGORY);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、梁筋"), QStringLiteral("2、墙筋")}));

    // Nothing is written before OK.
    EXPECT_TRUE(test::storedSubLibNames(0).isEmpty());

    // Each delete asks once: No keeps the category, Yes removes it, which gives two messages in
    // total.
    host->script({Answer::No});
    dlg->OnCommand(D::ID_DELETE_CATEGORY);
    EXPECT_EQ(dlg->subLibList(0)->count(), 2);
    host->script({Answer::Yes});
    dlg->OnCommand(D::ID_DELETE_CATEGORY);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、梁筋")}));
    // After the selected second category is deleted, the remaining first one is shown.
    EXPECT_EQ(dlg->shownSubLib(), dlg->currentLib()->getUselibArray()[0].get());
    ASSERT_EQ(host->messages().size(), 2u);
    EXPECT_EQ(host->messages()[0].text, QStringLiteral("确定要删除选中的钢筋类别及其所属的所有钢筋大样吗？"));
    EXPECT_EQ(host->messages()[0].title, QStringLiteral("请再次确认"));

    // Only OK writes the user categories to disk.
    dlg->accept();
    EXPECT_EQ(test::storedSubLibNames(0), QStringList({QStringLiteral("梁筋")}));
}

TEST_F(ModelLib, CancelLeavesTheFilesAndOkWritesTheUserLibrary)
{
    const QString useFile = CVes_ModelRecordMainLib::useLibPath();
    open();
    // The bytes are taken after opening, so whatever opening itself leaves on disk is the baseline
    // the cancel must keep.
    const QByteArray before = bytesOf(useFile);
    showUserSide();
    test::answerInput("新类别");
    dlg->OnCommand(D::ID_NEW_CATEGORY);
    dlg->reject();
    EXPECT_EQ(bytesOf(useFile), before);

    // Reopening destroys the first dialog; with the file gone, OK must create it even with no
    // change.
    QFile::remove(useFile);
    open();
    dlg->accept();
    EXPECT_TRUE(QFile::exists(useFile)); // written although nothing changed
}

// The text typed for the new main id, the id expected afterwards, and whether a message is
// expected.
struct IdCase {
    const char* text;
    int expected;     // the sub-library's main id afterwards
    bool refused;     // with a message
};

class ModelLibSubLibIds : public ModelLib, public ::testing::WithParamInterface<IdCase> {};

TEST_P(ModelLibSubLibIds, RenumberingKeepsKeysUniqueAndOnTheirSide)
{
    const IdCase& c = GetParam();
    open();
    userCategoryWithShapes("甲", 1);
    userCategoryWithShapes("乙", 1); // 202
    dlg->OnSelectSubLib(0, 0);       // 201
    test::answerInput(c.text, "重新编号钢筋库子类");
    dlg->OnCommand(D::ID_CHANGE_SUBLIB_ID);
    // The category is looked up by name because renumbering reorders the array (see
    // RenumberedSubLibrariesAreSorted).
    SubLibArray& use = dlg->currentLib()->getUselibArray();
    const auto first = std::find_if(use.begin(), use.end(), [](const auto& s) { return s->name() == QStringLiteral("甲"); });
    ASSERT_NE(first, use.end());
    EXPECT_EQ((*first)->MainId(), c.expected);
    // Shape keys follow the category: its first shape's main id changes with it.
    EXPECT_EQ((*first)->getModelArray().front()->getID().m_mainId, c.expected);
    EXPECT_EQ(host->messageTexts().size(), c.refused ? 1 : 0);
}

// 250 is taken; "0" and "abc" leave 201 without a message; 202 is held by the other category; 150,
// 400 and -5 are refused with a message.
INSTANTIATE_TEST_SUITE_P(Ids, ModelLibSubLibIds,
                         ::testing::Values(IdCase{"250", 250, false}, IdCase{"0", 201, false},
                                           IdCase{"abc", 201, false}, IdCase{"202", 201, true},
                                           IdCase{"150", 201, true}, IdCase{"400", 201, true},
                                           IdCase{"-5", 201, true}),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST_F(ModelLib, RenumberedSubLibrariesAreSorted)
{
    open();
    userCategoryWithShapes("甲", 1);
    userCategoryWithShapes("乙", 1);
    dlg->OnSelectSubLib(0, 0);
    test::answerInput("205");
    // 205 is greater than 202, so the list, sorted by main id, puts 乙 first.
    dlg->OnCommand(D::ID_CHANGE_SUBLIB_ID);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、乙"), QStringLiteral("2、甲")}));
}

TEST_F(ModelLib, NewShapeAsksForACategoryFirstAndSavesWithABackup)
{
    int edited = 0;
    // The hook stands in for the editor: it receives the record to fill and the start-lib flag (0
    // for bar shapes) and fills it from system shape 191-2.
    D::setShapeEditor([&](CVes_ModelRecord* record, int startLib) {
        ++edited;
        EXPECT_EQ(startLib, 0);
        CVes_ModelRecordMainLib lib;
        record->set(lib.getModel(CSteelRecordId(191, 2), 1));
        return int(D::IDOK);
    });
    // The chooser stands in for the save-to dialog and always picks the first user category.
    D::setSaveToChooser([](SubLibArray& libs, CVes_ModelRecordSubLib** chosen) {
        *chosen = libs.front().get();
        return int(D::IDOK);
    });
    open();
    showUserSide();
    // No user category exists yet, so New Shape first asks for a name and creates one.
    test::answerInput("自建", "创建钢筋库子类");
    dlg->OnCommand(D::ID_NEW_SHAPE);
    EXPECT_EQ(edited, 1);
    ASSERT_EQ(dlg->currentLib()->getUselibArray().size(), 1u);
    // Saved at once, no OK needed.
    CVes_ModelRecordMainLib stored;
    stored.loadLib(QString(), 0);
    ASSERT_EQ(stored.getUselibArray().size(), 1u);
    ASSERT_EQ(stored.getUselibArray()[0]->getModelArray().size(), 1u);
    // The new shape is keyed from its category, main id 201, and is that category's first record,
    // number 1.
    EXPECT_EQ(stored.getUselibArray()[0]->getModelArray()[0]->getID(), CSteelRecordId(201, 1));
    EXPECT_TRUE(host->messageTexts().isEmpty());

    // A second shape: the library file now exists and is backed up first.
    host->setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    dlg->OnCommand(D::ID_NEW_SHAPE);
    // This time the library file already exists, so it is copied under userdata before being
    // written over.
    EXPECT_TRUE(QFile::exists(GetRODOFilePath() + QStringLiteral("userdata/用户钢筋库备份_2026_03_04_05_06.jlb")));
}

TEST_F(ModelLib, NewShapeFromASystemShapeGoesToAUserCategory)
{
    D::setShapeEditor([](CVes_ModelRecord*, int) { return int(D::IDOK); });
    CVes_ModelRecordSubLib* offered = nullptr;
    // The chooser records the last user category it is offered; with only 甲 present, that one.
    D::setSaveToChooser([&](SubLibArray& libs, CVes_ModelRecordSubLib** chosen) {
        offered = libs.empty() ? nullptr : libs.back().get();
        *chosen = offered;
        return int(D::IDOK);
    });
    open();
    userCategoryWithShapes("甲", 0);
    // Shape 1 of the first system category becomes the source.
    dlg->OnSelectSubLib(1, 0);
    select(1);
    const CVes_ModelRecord* source = dlg->getSelectShape();
    dlg->OnCommand(D::ID_NEW_SHAPE_FROM);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->name(), QStringLiteral("甲"));
    ASSERT_EQ(offered->getModelArray().size(), 1u);
    // isSame compares content, since the copy may get a new key in its user category.
    EXPECT_TRUE(offered->getModelArray()[0]->isSame(source));
}

TEST_F(ModelLib, TheShapeEditorAndTheSaveToDialogOfTheProgramAreUsed)
{
    open();
    userCategoryWithShapes("甲", 0);
    userCategoryWithShapes("乙", 0);
    dlg->OnSelectSubLib(1, 0);
    select(0);
    const CVes_ModelRecord* source = dlg->getSelectShape();
    QStringList offered;
    // With no hooks set, the real dialogs open modally; the save-to callback is armed only once
    // the editor is up, so it cannot catch an earlier modal.
    test::onNextModal<CShapeEditorDlg>([&](CShapeEditorDlg* editor) {
        test::onNextModal<CSaveToCategoryDlg>([&](CSaveToCategoryDlg* saveTo) {
            for (int i = 0; i < saveTo->list()->count(); ++i)
                offered.append(saveTo->list()->item(i)->text());
            // Row 1 is the second category, 乙, so the copy must land in use[1] and use[0] stay
            // empty.
            saveTo->list()->setCurrentRow(1);
            saveTo->OnOK();
        });
        editor->OnOK();
    });
    dlg->OnCommand(D::ID_NEW_SHAPE_FROM);
    EXPECT_EQ(offered.size(), 2);
    const SubLibArray& use = dlg->currentLib()->getUselibArray();
    ASSERT_EQ(use.size(), 2u);
    ASSERT_EQ(use[1]->getModelArray().size(), 1u) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(use[1]->getModelArray()[0]->isSame(source));
    EXPECT_TRUE(use[0]->getModelArray().empty());

    // Cancelled in the editor: nothing changes.
    userCategoryWithShapes("丙", 1);
    select(0);
    const QStringList before = shownKeys(*dlg);
    test::onNextModal<CShapeEditorDlg>([](CShapeEditorDlg* editor) { editor->OnCancel(); });
    dlg->OnCommand(D::ID_MODIFY_SHAPE);
    EXPECT_EQ(shownKeys(*dlg), before);
}

TEST_F(ModelLib, ModifyTakesTheEditedCopyOnlyOnOk)
{
    int answer = D::IDCANCEL;
    // The editor works on a copy: the change reaches the category only when the hook returns OK.
    D::setShapeEditor([&](CVes_ModelRecord* record, int) {
        record->m_stirrup = 1;
        return answer;
    });
    open();
    userCategoryWithShapes("甲", 2);
    select(1);
    dlg->OnCommand(D::ID_MODIFY_SHAPE);
    EXPECT_EQ(dlg->shownSubLib()->getModelArray()[1]->m_stirrup, 0);
    answer = D::IDOK;
    dlg->OnCommand(D::ID_MODIFY_SHAPE);
    EXPECT_EQ(dlg->shownSubLib()->getModelArray()[1]->m_stirrup, 1);
    // An accepted edit is written to disk at once, without OK on the dialog.
    CVes_ModelRecordMainLib stored;
    stored.loadLib(QString(), 0);
    ASSERT_EQ(stored.getUselibArray().size(), 1u);
    EXPECT_EQ(stored.getUselibArray()[0]->getModelArray()[1]->m_stirrup, 1);
}

TEST_F(ModelLib, CopyCutPasteAndDeleteOnTheUserSide)
{
    open();
    userCategoryWithShapes("甲", 3);
    const QStringList keys = shownKeys(*dlg);
    select(0);
    // Cut removes the shape from the category and keeps it on the clipboard, which enables Paste.
    dlg->OnCommand(D::ID_CUT_SHAPE);
    EXPECT_EQ(shownKeys(*dlg), keys.mid(1));
    ASSERT_NE(dlg->clipboardRecord(), nullptr);
    EXPECT_TRUE(dlg->isCommandEnabled(D::ID_PASTE_SHAPE));
    dlg->OnCommand(D::ID_PASTE_SHAPE);
    // Paste restores the count of three; the position it pastes at is not checked.
    EXPECT_EQ(dlg->shownSubLib()->getModelArray().size(), 3u);
    select(0);
    // Deleting a user shape asks for no confirmation, as the empty message list shows.
    dlg->OnCommand(D::ID_DELETE_SHAPE);
    EXPECT_EQ(dlg->shownSubLib()->getModelArray().size(), 2u);
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

TEST_F(ModelLib, MoveButtonsSwapNeighboursAndStopAtTheEnds)
{
    open();
    userCategoryWithShapes("甲", 3);
    const QStringList k = shownKeys(*dlg);
    select(0);
    // Moving the first shape forward changes nothing.
    dlg->OnMoveForward();
    EXPECT_EQ(shownKeys(*dlg), k);
    // Moving back swaps with the next shape, and the selection follows the moved shape: k0,k1,k2
    // becomes k1,k0,k2.
    dlg->OnMoveBack();
    EXPECT_EQ(shownKeys(*dlg), QStringList({k[1], k[0], k[2]}));
    EXPECT_EQ(dlg->getSelectShape()->getID().ToString(), k[0]);
    dlg->OnMoveBack();
    // The second move takes k0 to the end; the third, at the end, changes nothing.
    dlg->OnMoveBack();
    EXPECT_EQ(shownKeys(*dlg), QStringList({k[1], k[2], k[0]}));
    select(1);
    dlg->OnMoveForward();
    EXPECT_EQ(shownKeys(*dlg), QStringList({k[2], k[1], k[0]}));
}

// The answer typed, the shape moved, and the expected order given as indexes into the starting
// keys.
struct MoveToCase {
    const char* answer; // null: cancelled
    int item;           // the moved shape
    const char* order;  // positions of the first category's keys afterwards
};

class ModelLibMoveTo : public ModelLib, public ::testing::WithParamInterface<MoveToCase> {};

TEST_P(ModelLibMoveTo, PlacesTheShapeBeforeTheOneWithTheKey)
{
    const MoveToCase& c = GetParam();
    // Manage mode, in which the move-to button is shown (see
    // ManageModeEditsLabelsAndRefusesDuplicateNumbers).
    open(D::kModelLib, 1);
    userCategoryWithShapes("甲", 4);
    const QStringList k = shownKeys(*dlg); // 201-001 … 201-004
    select(c.item);
    test::answerInput(c.answer, "请输入移动位置");
    dlg->OnMoveTo();
    QStringList expected;
    // Each index names a key from the starting order; "0 3 1 2" means k0, k3, k1, k2.
    for (const QString& digit : QString::fromLatin1(c.order).split(QLatin1Char(' ')))
        expected.append(k[digit.toInt()]);
    EXPECT_EQ(shownKeys(*dlg), expected);
}

// "201-002" puts item 3 before k1, giving 0 3 1 2; "201-1" parses without padding and puts item 2
// first; an absent key, text that is no key, a cancel or the shape's own key leaves the order as
// it was.
INSTANTIATE_TEST_SUITE_P(Answers, ModelLibMoveTo,
                         ::testing::Values(MoveToCase{"201-002", 3, "0 3 1 2"}, MoveToCase{"201-1", 2, "2 0 1 3"},
                                           MoveToCase{"201-009", 3, "0 1 2 3"}, MoveToCase{"999-001", 3, "0 1 2 3"},
                                           MoveToCase{"abc", 3, "0 1 2 3"}, MoveToCase{nullptr, 3, "0 1 2 3"},
                                           MoveToCase{"201-004", 3, "0 1 2 3"}),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// A damaged user-number file is kept in the user-data folder with the same
// bytes before the number given is written over it; the user is told where.
TEST_F(ModelLib, ADamagedUserNumberFileIsKeptBeforeItIsWrittenOver)
{
    const QString path = CVes_SteelModelUserIdLib::steelFilePath();
    // Cut off partway through, so the number file cannot be parsed.
    const QByteArray damaged("<STEEL_USERIDLIB><USERID><RECORDID>101-005</RECORDID><USERID>5");
    ASSERT_TRUE(platform::saveFile(path, damaged));
    const QString copies = QStringLiteral("steeluseIdLib_损坏备份_*.xml");
    // Old copies are removed first so that exactly one new copy can be counted.
    for (const QString& old : QDir(platform::userDataFolder()).entryList({copies}, QDir::Files))
        ASSERT_TRUE(QFile::remove(platform::userDataFolder() + old));
    open();
    select(0);
    // Opening and selecting do not yet report the bad file.
    EXPECT_TRUE(host->messageTexts().isEmpty());
    const CSteelRecordId first = dlg->getSelectShape()->getID();
    test::answerInput("A1", "钢筋大样用户自定义编号");
    dlg->OnUserNumber();
    const QStringList kept = QDir(platform::userDataFolder()).entryList({copies}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(bytesOf(platform::userDataFolder() + kept.front()), damaged);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts()[0].contains(kept.front())) << host->messageTexts()[0].toStdString();
    CVes_SteelModelUserIdLib ids;
    ASSERT_TRUE(ids.readFile());
    EXPECT_EQ(ids.getUseId(first), QStringLiteral("A1"));
    // Both files are removed so later tests start without them.
    QFile::remove(platform::userDataFolder() + kept.front());
    QFile::remove(path);
}

TEST_F(ModelLib, UserNumbersAskBeforeTakingAnotherShapesNumber)
{
    open();
    select(0);
    const CSteelRecordId first = dlg->getSelectShape()->getID();
    // Leading spaces are trimmed before the number is stored.
    test::answerInput("  A1", "钢筋大样用户自定义编号");
    dlg->OnUserNumber();
    CVes_SteelModelUserIdLib ids;
    ids.readFile();
    EXPECT_EQ(ids.getUseId(first), QStringLiteral("A1"));
    // A shape with a user number shows its key followed by the number in the list.
    EXPECT_EQ(dlg->shapeList()->GetItemText(0), first.ToString() + QStringLiteral("(自定义：A1)"));

    select(1);
    const CSteelRecordId second = dlg->getSelectShape()->getID();
    // The second shape asks for the number that is already taken; No keeps it on the first shape.
    host->script({Answer::No});
    test::answerInput("A1");
    dlg->OnUserNumber();
    ASSERT_EQ(host->messageTexts().size(), 1);
    // The question names the number and the shape that holds it, as main id and record number.
    EXPECT_EQ(host->messageTexts()[0], QStringLiteral("用户自定义编号[A1]已经用于[%1-%2],是否继续？")
                                          .arg(first.m_mainId)
                                          .arg(first.m_recordNo));
    ids.readFile();
    EXPECT_EQ(ids.getRecordId(QStringLiteral("A1")), first);

    // Yes moves the number to the second shape and clears the first shape's number.
    host->script({Answer::Yes});
    test::answerInput("A1");
    dlg->OnUserNumber();
    ids.readFile();
    EXPECT_EQ(ids.getRecordId(QStringLiteral("A1")), second);
    EXPECT_EQ(ids.getUseId(first), QString());
}

TEST_F(ModelLib, ImportsALibraryFileIntoTheUserSide)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("外部.jlb"));
    {
        CVes_ModelRecordMainLib source;
        // The source library is built from system shapes and saved to a temporary path with the
        // same flag 0 the user library uses.
        source.loadLib(QString(), 1);
        CVes_ModelRecordSubLib* sub = source.AddNewSubLib(QStringLiteral("外来"), 0);
        sub->Add_Copy(source.getSyslibArray()[0]->getModelArray()[0].get());
        sub->Add_Copy(source.getSyslibArray()[0]->getModelArray()[1].get());
        ASSERT_TRUE(source.saveLib(path, 0));
    }
    open();
    files.answers = {path};
    dlg->OnCommand(D::ID_IMPORT_LIB);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_FALSE(files.requests[0].save);
    // The open dialog offers "*.jlb" and a Qt-style filter converted as in ModelLibFilters.
    EXPECT_EQ(files.requests[0].defaultName, QStringLiteral("*.jlb"));
    EXPECT_EQ(files.requests[0].filter,
              QStringLiteral("钢筋大样库文件 (*.jlb);;钢筋大样文件 (*.stl);;所有文件 (*)"));
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、外来")}));
    EXPECT_EQ(dlg->currentLib()->getUselibArray()[0]->getModelArray().size(), 2u);
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

TEST_F(ModelLib, AFailedImportIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("坏.jlb"));
    // Bytes that are not a library: the import fails, the existing category keeps both shapes, and
    // one message starting with the failure text is shown.
    ASSERT_TRUE(platform::saveFile(path, QByteArray("\x01\x02\x03 not a library")));
    open();
    userCategoryWithShapes("甲", 2);
    files.answers = {path};
    dlg->OnCommand(D::ID_IMPORT_LIB);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、甲")}));
    EXPECT_EQ(dlg->currentLib()->getUselibArray()[0]->getModelArray().size(), 2u);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts()[0].startsWith(QStringLiteral("导入失败")));
}

TEST_F(ModelLib, AFailedShapeImportIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("坏.stl"));
    // The explicit length is needed because the bytes hold NULs, which would otherwise end the
    // literal at the first one.
    ASSERT_TRUE(platform::saveFile(path, QByteArray("\x01\x00\x00\x00 not a shape", 17)));
    open();
    userCategoryWithShapes("甲", 2);
    files.answers = {path};
    dlg->OnCommand(D::ID_IMPORT_SHAPE);
    EXPECT_EQ(dlg->currentLib()->getUselibArray()[0]->getModelArray().size(), 2u);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts()[0].startsWith(QStringLiteral("导入失败")));
}

TEST_F(ModelLib, BackupAndRestoreTheUserLibrary)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("备份.jlb"));
    // The clock fixes the suggested backup name, built the same way as the automatic backup's.
    host->setNow(QDateTime(QDate(2026, 12, 9), QTime(21, 30)));
    open();
    userCategoryWithShapes("甲", 2);
    files.answers = {backup};
    dlg->OnCommand(D::ID_BACKUP_LIB);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].save);
    EXPECT_EQ(files.requests[0].defaultName, QStringLiteral("用户钢筋库备份_2026_12_09_21_30.jlb"));
    ASSERT_TRUE(QFile::exists(backup));

    // Later changes are undone by the restore.
    test::answerInput("乙");
    dlg->OnCommand(D::ID_NEW_CATEGORY);
    EXPECT_EQ(dlg->subLibList(0)->count(), 2);

    // Restore asks two questions, and both are answered Yes.
    host->script({Answer::Yes, Answer::Yes});
    files.answers = {backup};
    dlg->OnCommand(D::ID_RESTORE_LIB);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、甲")}));
    EXPECT_EQ(dlg->shownSubLib(), dlg->currentLib()->getUselibArray()[0].get());
    EXPECT_EQ(dlg->shapeList()->GetItemCount(), 2);
    // The restore is written to disk at once.
    EXPECT_EQ(test::storedSubLibNames(0), QStringList({QStringLiteral("甲")}));
    // The system side is untouched.
    EXPECT_EQ(dlg->subLibList(1)->count(), test::storedSubLibNames(1).size());
}

TEST_F(ModelLib, RestoreAsksTwiceAndKeepsTheLibraryWhenTheFileIsBad)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("坏.jlb"));
    ASSERT_TRUE(platform::saveFile(bad, QByteArray("garbage!")));
    open();
    userCategoryWithShapes("甲", 2);

    // A first No stops before any file is asked for.
    host->script({Answer::No});
    dlg->OnCommand(D::ID_RESTORE_LIB);
    EXPECT_TRUE(files.requests.empty()); // no file asked for

    // Yes then No: the file is chosen, but the second question stops the restore, so the category
    // stays.
    host->script({Answer::Yes, Answer::No});
    files.answers = {bad};
    dlg->OnCommand(D::ID_RESTORE_LIB);
    EXPECT_EQ(dlg->subLibList(0)->count(), 1);

    // Clears the recorded messages so the count of three below is the two questions plus the
    // failure.
    host->clear();
    host->script({Answer::Yes, Answer::Yes});
    files.answers = {bad};
    dlg->OnCommand(D::ID_RESTORE_LIB);
    EXPECT_EQ(entries(dlg->subLibList(0)), QStringList({QStringLiteral("1、甲")}));
    EXPECT_EQ(dlg->shapeList()->GetItemCount(), 2);
    ASSERT_EQ(host->messageTexts().size(), 3);
    EXPECT_TRUE(host->messageTexts()[2].startsWith(QStringLiteral("恢复失败")));
}

TEST_F(ModelLib, ExportsAndImportsASingleShape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("一个.stl"));
    // The chooser takes the first user category when the import asks where to put the shape.
    D::setSaveToChooser([](SubLibArray& libs, CVes_ModelRecordSubLib** chosen) {
        *chosen = libs.front().get();
        return int(D::IDOK);
    });
    open();
    select(2);
    const CVes_ModelRecord* shape = dlg->getSelectShape();
    files.answers = {path};
    dlg->OnCommand(D::ID_EXPORT_SHAPE);
    ASSERT_EQ(files.requests.size(), 1u);
    // The suggested name is the shape's key with ".stl".
    EXPECT_EQ(files.requests[0].defaultName, shape->getID().ToString() + QStringLiteral(".stl"));
    EXPECT_EQ(files.requests[0].filter, QStringLiteral("钢筋大样文件 (*.stl);;所有文件 (*)"));
    ASSERT_TRUE(QFile::exists(path));

    // Imported while no user category exists: one is asked for first.
    test::answerInput("导入");
    files.answers = {path};
    dlg->OnCommand(D::ID_IMPORT_SHAPE);
    CVes_ModelRecordMainLib stored;
    stored.loadLib(QString(), 0);
    ASSERT_EQ(stored.getUselibArray().size(), 1u);
    ASSERT_EQ(stored.getUselibArray()[0]->getModelArray().size(), 1u);
    EXPECT_TRUE(stored.getUselibArray()[0]->getModelArray()[0]->isSame(shape));

    // A file that is no shape adds nothing.
    const QString empty = dir.filePath(QStringLiteral("空.stl"));
    // An empty file is not a shape, so the category keeps its one shape.
    ASSERT_TRUE(platform::saveFile(empty, QByteArray()));
    files.answers = {empty};
    dlg->OnCommand(D::ID_IMPORT_SHAPE);
    EXPECT_EQ(dlg->currentLib()->getUselibArray()[0]->getModelArray().size(), 1u);
}

TEST_F(ModelLib, ExportingToAnUnwritablePlaceIsReported)
{
    open();
    select(0);
    // A path under /proc that cannot be created; each export reports its own save failure.
    files.answers = {QStringLiteral("/proc/no/such/place.stl")};
    dlg->OnCommand(D::ID_EXPORT_SHAPE);
    files.answers = {QStringLiteral("/proc/no/such/place.jlb")};
    dlg->OnCommand(D::ID_EXPORT_LIB);
    const QStringList texts = host->messageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("文件保存失败")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("文件保存失败")));
}

TEST_F(ModelLib, AFailedSaveOnOkIsReported)
{
    open();
    userCategoryWithShapes("甲", 1);
    // The library file's place is taken by a folder: it cannot be written.
    const QString useFile = CVes_ModelRecordMainLib::useLibPath();
    // The file is replaced by a folder of the same path, so the write on OK fails.
    QFile::remove(useFile);
    ASSERT_TRUE(QDir().mkpath(useFile));
    dlg->accept();
    ASSERT_EQ(host->messageTexts().size(), 1);
    const QString said = host->messageTexts()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("钢筋大样库保存失败")));
    EXPECT_TRUE(said.contains(QStringLiteral("这是一个文件夹，不是文件。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("窗口没有关闭"))) << said.toStdString();
    // The window stays, with the new category in it; once the file may be
    // written, OK writes it.
    EXPECT_TRUE(dlg->isVisible());
    // The dialog stays open, its result still Rejected, and the unsaved category stays in memory.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(dlg->currentLib()->getUselibArray().back()->name(), QStringLiteral("甲"));
    QDir(useFile).removeRecursively();
    // Once the folder is gone OK succeeds without a new message and closes with Accepted.
    dlg->accept();
    EXPECT_EQ(host->messageTexts().size(), 1);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(test::storedSubLibNames(0), QStringList{QStringLiteral("甲")});
}

// An export whose name is longer than the disk takes says so, not a guess.
TEST_F(ModelLib, AnExportsReasonIsTheSaves)
{
    open();
    // One hundred copies of a character from UTF-8's three-byte range make a name of over 300
    // bytes, beyond the 255-byte name limit of common Linux file systems.
    files.answers = {QDir::temp().filePath(QString(100, QChar(0x957F)) + QStringLiteral(".jlb"))};
    dlg->OnCommand(D::ID_EXPORT_LIB);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts()[0].endsWith(QStringLiteral("文件名太长。"))) << host->messageTexts()[0].toStdString();
}

// A user library one byte short of the 2,274 bytes the dialog wrote for a
// category of three shapes.
class DamagedUserLibrary : public ModelLib, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedUserLibrary, IsReportedWithItsPlaceAndKeptBeforeItIsWrittenOver)
{
    const int libType = GetParam();
    // The start-style kind keeps its user library at m_usePath, the bar-shape kind at useLibPath.
    const QString path = libType == D::kStartLib ? CVes_ModelStartMainLib().m_usePath
                                                 : CVes_ModelRecordMainLib::useLibPath();
    const QByteArray damaged = RODO_FIXTURE("user_library_cut_short.jlb");
    ASSERT_EQ(damaged.size(), 2273);
    ASSERT_TRUE(platform::saveFile(path, damaged));
    // Copies are named from the library's base name, so each kind has its own pattern.
    const QString copies = QFileInfo(path).completeBaseName() + QStringLiteral("_损坏备份_*.jlb");
    for (const QString& old : QDir(platform::userDataFolder()).entryList({copies}, QDir::Files))
        ASSERT_TRUE(QFile::remove(platform::userDataFolder() + old));

    open(libType, 1);
    ASSERT_EQ(host->messageTexts().size(), 1);
    // The load failure is reported once, with a stop icon and the native path of the file.
    EXPECT_EQ(host->messages()[0].icon, platform::MessageIcon::Stop);
    EXPECT_TRUE(host->messageTexts()[0].contains(QStringLiteral("文件无法读取，保存修改时将先把它另存一份")));
    EXPECT_TRUE(host->messageTexts()[0].contains(QDir::toNativeSeparators(path)));
    // The unreadable library shows no user categories.
    EXPECT_EQ(dlg->subLibList(0)->count(), 0);

    // A new category and OK (which is also how a shape is chosen): the file
    // as it was is kept in the user-data folder, the user told where, and
    // the new category is written.
    showUserSide();
    test::answerInput("新类别");
    dlg->OnCommand(D::ID_NEW_CATEGORY);
    select(0);
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const QStringList kept = QDir(platform::userDataFolder()).entryList({copies}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(bytesOf(platform::userDataFolder() + kept.front()), damaged);
    ASSERT_EQ(host->messageTexts().size(), 2);
    EXPECT_TRUE(host->messageTexts()[1].contains(kept.front())) << host->messageTexts()[1].toStdString();
    // fileFault on the path is empty once OK has written a readable library.
    EXPECT_TRUE(CVes_ModelRecordMainLib::fileFault(path).isEmpty()) << "the library was written";
    QFile::remove(platform::userDataFolder() + kept.front());
    QFile::remove(path);
}

// Runs the same check for both library kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedUserLibrary, ::testing::Values(D::kModelLib, D::kStartLib),
                         [](const auto& info) { return info.param == D::kStartLib ? "Starts" : "Shapes"; });

TEST_F(ModelLib, OkChoosesTheLastSelectedShape)
{
    open();
    select(1);
    const CVes_ModelRecord* expected = dlg->getSelectShape();
    // Adding item 0 to the selection does not change the chosen shape: the last one selected still
    // counts.
    dlg->shapeList()->SetItemState(0, kSelected, kSelected);
    EXPECT_EQ(dlg->getSelectShape(), expected); // the last selected counts
    dlg->accept();
    // chosenRecord is what OK hands back to the caller.
    EXPECT_EQ(dlg->chosenRecord(), expected);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(ModelLib, ManageModeEditsLabelsAndRefusesDuplicateNumbers)
{
    open(D::kModelLib, 1);
    select(0);
    EXPECT_TRUE(dlg->isCommandEnabled(D::ID_DELETE_SHAPE)); // the system side is editable
    // Widgets are found by their object name, which is the control id as a decimal string.
    EXPECT_FALSE(dlg->findChild<QWidget*>(QString::number(D::kIdMoveTo))->isHidden());
    EXPECT_TRUE(dlg->findChild<QWidget*>(QString::number(D::kIdVerText))->isHidden());
    const int mainId = dlg->shownSubLib()->MainId();
    // The full key "main-050" sets item 0's record number to 50.
    dlg->OnEndLabelEdit(0, QStringLiteral("%1-050").arg(mainId));
    EXPECT_EQ(dlg->shownSubLib()->getModelArray()[0]->getID(), CSteelRecordId(mainId, 50));
    // "50" is now held by item 0, and "0" is refused too; each refusal shows a message and item 1
    // keeps number 2.
    dlg->OnEndLabelEdit(1, QStringLiteral("50"));
    dlg->OnEndLabelEdit(1, QStringLiteral("0"));
    EXPECT_EQ(dlg->shownSubLib()->getModelArray()[1]->getID(), CSteelRecordId(mainId, 2));
    EXPECT_EQ(host->messageTexts().size(), 2);
}

TEST_F(ModelLib, MouseAndKeyboardOnTheShapeList)
{
    open();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    select(1);
    CVes_ShapeListCtrl* list = dlg->shapeList();
    // A click beside every thumbnail keeps the selection.
    const QRect last = list->visualItemRect(list->item(list->GetItemCount() - 1));
    // A click right of the thumbnails and below the last row hits no item, and the selection stays
    // on shape 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() - 3, last.bottom() + 40));
    EXPECT_EQ(dlg->getSelectShape(), dlg->shownSubLib()->getModelArray()[1].get());

    list->setFocus();
    // Ctrl+C on the focused list copies the selected shape to the dialog's clipboard.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(dlg->clipboardRecord(), nullptr);
    EXPECT_TRUE(dlg->clipboardRecord()->isSame(dlg->getSelectShape()));

    // A double click chooses the shape.
    const QRect first = list->visualItemRect(list->item(0));
    // A real double click starts with a press and release, so these come first.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    // The double click accepts the dialog and chooses the shape that was clicked.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->chosenRecord(), dlg->shownSubLib()->getModelArray()[0].get());
}

TEST_F(ModelLib, ManageModeSavesTheVersionWithTheSystemLibrary)
{
    open(D::kModelLib, 1);
    // The three version fields are found by object name, the field id as a decimal string.
    dlg->findChild<QLineEdit*>(QString::number(D::kIdVer1))->setText(QStringLiteral("2026"));
    dlg->findChild<QLineEdit*>(QString::number(D::kIdVer2))->setText(QStringLiteral("12"));
    dlg->findChild<QLineEdit*>(QString::number(D::kIdVer3))->setText(QStringLiteral("9"));
    // Save writes the system library together with its version; it is read back with flag 1, the
    // system side.
    dlg->OnSave();
    CVes_ModelRecordMainLib stored;
    ASSERT_TRUE(stored.loadLib(QString(), 1));
    int a = 0, b = 0, c = 0;
    stored.getVer(a, b, c);
    EXPECT_EQ(QList<int>({a, b, c}), QList<int>({2026, 12, 9}));
}

TEST(ModelLibFilters, WindowsFiltersBecomeQtFilters)
{
    // Windows-style "text|pattern|…||" pairs become "text (patterns)" joined with ";;", and "*.*"
    // becomes "*".
    EXPECT_EQ(qtFileFilter(QStringLiteral("钢筋大样文件(*.stl)|*.stl|所有文件(*.*)|*.*||")),
              QStringLiteral("钢筋大样文件 (*.stl);;所有文件 (*)"));
    // Several patterns separated by semicolons become space-separated inside the parentheses.
    EXPECT_EQ(qtFileFilter(QStringLiteral("图(*.a;*.b)|*.a;*.b||")), QStringLiteral("图 (*.a *.b)"));
    // An empty filter stays empty.
    EXPECT_EQ(qtFileFilter(QString()), QString());
}

} // namespace
