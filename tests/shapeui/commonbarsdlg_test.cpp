/*
 * Tests the common-bars dialog: its tab strip of list tabs and a library tab on the left, the
 * shapes each list tab loads from its list file, the last list tab kept in a static across
 * dialogs, and the recent list that an accepted choice updates. The recent list takes new shapes
 * at the front, leaves a shape already in it where it is, and holds twelve at most. A failed save
 * is reported through the recording host. Further tests cover the library tab's modal library
 * dialog and the return codes of quickSelectSteel.
 */
#include "shapeui/commonbarsdlg.h"

#include "platform/savefile.h"
#include "shapeui/bendkitexports.h"
#include "shapeui/commonbar.h"
#include "shapeui/modellibdlg.h"
#include "shapeui/shapelistctrl.h"
#include "shapeui/themedtabctrl.h"
#include "tests/shapeui/modellibdlg_testing.h"
#include "tests/shapeui/shapelist_support.h"
#include "tests/shapeui/shapeview_screenshot.h"
#include "tests/support/recordinghost.h"

#include "core/geometry/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using test::kSelected;
using test::keysIn;
using test::keysOf;
using test::selectOnly;

using B = CVes_CommonBarsDlg;

// Seeds a list file from one space-separated string of keys, skipping empty pieces. A failed write
// stops only this helper, as gtest's ASSERT does in a void function, so the calling test goes on
// with whatever the file holds.
void writeKeys(const char* listFile, const char* keys)
{
    std::vector<CSteelRecordId> ids;
    for (const QString& key : QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ids.push_back(CSteelRecordId::setId(key));
    ASSERT_TRUE(writeListFile(QString::fromLatin1(listFile), ids, kNoListLimit));
}

// SetUp puts the remembered tab back to 0 so no test inherits another's choice. host is declared
// before dlg, so it is built first and destroyed last, outliving the dialog.
class CommonBars : public ::testing::Test {
protected:
    void SetUp() override { B::rememberedTab() = 0; }
    void openTab(int tab)
    {
        dlg.tabCtrl()->setCurrentIndex(tab); // as the user's click
    }
    test::HostScope host;
    B dlg;
};

TEST_F(CommonBars, ShowsTheSevenListsAndTheLibraryTabAtTheLeft)
{
    dlg.show();
    QStringList captions;
    for (int i = 0; i < dlg.tabCtrl()->GetItemCount(); ++i)
        captions.append(dlg.tabCtrl()->GetItemText(i));
    EXPECT_EQ(captions, QStringList({QStringLiteral("最近调用"), QStringLiteral("梁"), QStringLiteral("柱"),
                                     QStringLiteral("墙"), QStringLiteral("板"), QStringLiteral("楼梯"),
                                     QStringLiteral("基础"), QStringLiteral("钢筋库")}));
    EXPECT_TRUE(dlg.tabCtrl()->GetStyle() & CVes_ThemedTabCtrl::TCS_VERTICAL);
    EXPECT_EQ(dlg.tabCtrl()->tabPosition(), QTabWidget::West);
    // Only the list tabs are visited; opening the library tab runs a modal library dialog, as a
    // later test shows.
    for (int tab = 0; tab < kCommonBarListTabCount; ++tab) {
        openTab(tab);
        const QStringList expected = keysIn(kCommonBarTabs[tab].listFile);
        // An empty expected list would make the comparisons below pass without testing anything.
        ASSERT_FALSE(expected.isEmpty()) << tab;
        EXPECT_EQ(keysOf(dlg.tabList(tab)), expected) << tab;
        EXPECT_EQ(dlg.shapeList()->GetItemCount(), expected.size()) << tab;
    }
    // The thumbnails carry no caption.
    EXPECT_EQ(dlg.shapeList()->GetItemText(0), QString());
    openTab(1);
    // Lets pending layout and paint events run so the screenshot shows the opened tab.
    QCoreApplication::processEvents();
    test::saveScreenshot(dlg, "commonbarsdlg");
}

// Closing with reject still stores tab 3. A new dialog then opens on it with the wall list file's
// keys loaded.
TEST_F(CommonBars, TheLastListTabIsRemembered)
{
    dlg.show();
    openTab(3);
    dlg.reject();
    EXPECT_EQ(B::rememberedTab(), 3);
    B again;
    again.show();
    EXPECT_EQ(again.tabCtrl()->GetCurSel(), 3);
    EXPECT_EQ(keysOf(again.tabList(3)), keysIn("wallsteel.dat"));
    EXPECT_EQ(again.shapeList()->GetItemCount(), int(again.tabList(3).size()));
}

TEST_F(CommonBars, AChosenShapeJoinsTheFrontOfTheRecentList)
{
    // With the beam tab shown, row 4 is 191-005, which is not yet in the recent list. It is
    // inserted ahead of the three seeded keys, giving four.
    writeKeys("recentSteel.dat", "190-001 191-001 191-002");
    B::rememberedTab() = 1; // the recent list's tab is never opened
    dlg.show();
    selectOnly(dlg.shapeList(), 4); // 191-005 of the beam list
    dlg.accept();
    EXPECT_EQ(dlg.chosenKey(), CSteelRecordId(191, 5));
    EXPECT_EQ(keysIn("recentSteel.dat"),
              QStringList({QStringLiteral("191-005"), QStringLiteral("190-001"), QStringLiteral("191-001"),
                           QStringLiteral("191-002")}));
}

// The recent list that cannot be written is told, with why; the shape is
// chosen all the same.
TEST_F(CommonBars, ARecentListThatCannotBeWrittenIsTold)
{
    B::rememberedTab() = 1;
    dlg.show();
    // A folder in the way of the recent list's file.
    const QString recent = GetRODOFilePath() + QStringLiteral("recentSteel.dat");
    // Succeeds when an old file was removed or when none was there. mkdir then puts a folder at
    // the file's path, so saving the recent list must fail.
    ASSERT_TRUE(QFile::remove(recent) || !QFileInfo::exists(recent));
    ASSERT_TRUE(QDir().mkdir(recent));
    selectOnly(dlg.shapeList(), 4);
    dlg.accept();
    EXPECT_EQ(dlg.chosenKey(), CSteelRecordId(191, 5));
    // Exactly one message is expected, holding the path in native separators.
    EXPECT_EQ(host->messageTexts(),
              QStringList{QStringLiteral("常用钢筋列表未能保存：\n%1\n这是一个文件夹，不是文件。")
                              .arg(QDir::toNativeSeparators(recent))});
}

// The remembered tab is 0, the recent list itself, so row 2 is the seeded 191-002. Because it is
// already listed, the order stays unchanged instead of moving it to the front.
TEST_F(CommonBars, AShapeAlreadyInTheRecentListKeepsItsPlace)
{
    writeKeys("recentSteel.dat", "190-001 191-001 191-002");
    dlg.show();
    selectOnly(dlg.shapeList(), 2);
    dlg.accept();
    EXPECT_EQ(dlg.chosenKey(), CSteelRecordId(191, 2));
    EXPECT_EQ(keysIn("recentSteel.dat"),
              QStringList({QStringLiteral("190-001"), QStringLiteral("191-001"), QStringLiteral("191-002")}));
}

TEST_F(CommonBars, TheRecentListKeepsTwelveShapes)
{
    // Twelve seeded keys fill the list to its limit.
    writeKeys("recentSteel.dat", "190-001 190-002 190-003 190-004 190-005 190-006 190-007 191-001 191-002 191-003 "
                                 "191-004 191-005");
    B::rememberedTab() = 3;
    dlg.show();
    // 193-001 goes to the front and the oldest key, 191-005, is dropped, so the last entry becomes
    // 191-004.
    selectOnly(dlg.shapeList(), 3); // 193-001 of the wall list
    dlg.accept();
    const QStringList recent = keysIn("recentSteel.dat");
    ASSERT_EQ(recent.size(), 12);
    EXPECT_EQ(recent.front(), QStringLiteral("193-001"));
    EXPECT_EQ(recent.back(), QStringLiteral("191-004"));
}

TEST_F(CommonBars, TheLibraryTabChoosesFromTheLibraryOrGoesOn)
{
    dlg.show();
    openTab(2);
    test::onNextModal<CVes_ModelLibDlg>([](CVes_ModelLibDlg* lib) {
        EXPECT_EQ(lib->libType(), CVes_ModelLibDlg::kModelLib);
        lib->reject();
    });
    // The library dialog is rejected here. The dialog stays open on the library tab, the shape
    // list keeps tab 2's shapes, and the library tab is not remembered.
    openTab(B::kLibraryTab);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.tabCtrl()->GetCurSel(), B::kLibraryTab);
    EXPECT_EQ(dlg.shapeList()->GetItemCount(), int(dlg.tabList(2).size())); // still the remembered tab's
    EXPECT_EQ(B::rememberedTab(), 2);

    QString chosen;
    test::onNextModal<CVes_ModelLibDlg>([&](CVes_ModelLibDlg* lib) {
        // Picks the last sub-library of list 1 and its shape 1, and records that shape's key for
        // the checks below.
        lib->OnSelectSubLib(1, lib->subLibList(1)->count() - 1);
        lib->selectShape(1);
        chosen = lib->getSelectShape()->getID().ToString();
        lib->accept();
    });
    // The library button is found by its object name, which is the number of kIdFromLib.
    dlg.findChild<QPushButton*>(QString::number(B::kIdFromLib))->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.chosenKey().ToString(), chosen);
    EXPECT_EQ(keysIn("recentSteel.dat").value(0), chosen);
}

// A reject returns 2 and leaves the key untouched. An accept with nothing selected (row -1)
// returns 1 and writes a null key.
TEST_F(CommonBars, QuickSelectSteelWritesTheKeyOnlyOnOk)
{
    test::onNextModal<B>([](B* d) {
        selectOnly(d->shapeList(), 1);
        d->reject();
    });
    CSteelRecordId key(7, 7);
    EXPECT_EQ(quickSelectSteel(&key), 2);
    EXPECT_EQ(key, CSteelRecordId(7, 7));

    test::onNextModal<B>([](B* d) {
        selectOnly(d->shapeList(), -1);
        d->accept();
    });
    EXPECT_EQ(quickSelectSteel(&key), 1);
    EXPECT_TRUE(key.isNull());
}

} // namespace
