// The two questions of the bar summary's selection: which elements, and
// which keyword; each driven as the user answers it.

#include "barlist_pages.h"

#include "tables/barlist/ui/keywordhuizongdlg.h"
#include "tables/barlist/ui/selecteledlg.h"
#include "tables/quantity/slsumarytable.h"
#include "tests/support/modal.h"
#include "tests/support/recordinghost.h"
#include "tests/shapeui/shapeview_screenshot.h"
#include "tables/framework/tabletextline.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Line = CVes_SetupTableLine;

class ElementChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first leaves only the rows added below, so elements[0], [1] and [2] are KL1,
        // KL2 and KZ1, each followed by one plain bar numbered "1" of length 1000 and count 1.
        t.clearnAllLine();
        for (const char* name : {"KL1", "KL2", "KZ1"}) {
            elements << test::addElement(t, name, 1);
            test::addPlainBar(t, "1", 1000.0f, 1);
        }
    }
    // Declared before the list, so the host is set up before the table is built and torn down
    // after it, because members are constructed in declaration order.
    test::HostScope host;
    CVes_SetupTable t;
    // The element rows in the order they were added, which is the order the dialog's tree and its
    // result are compared against.
    QList<Line*> elements;
};

TEST_F(ElementChoice, TheTreeListsEveryElementAndOkGivesTheCheckedOnesInOrder)
{
    CVes_SelectEleDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择构件"));
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("确定"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("取消"));
    dialog.setEleList(elements);
    QTreeWidget* tree = dialog.tree();
    // One top-level item per element, in list order, so row 1 is KL2.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("KL2"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tree->topLevelItem(i)->checkState(0), Qt::Unchecked);
    // Rows are checked out of order, last before first, so the expected result [0, 2] shows that
    // chosen() follows tree order rather than the order of checking.
    tree->topLevelItem(2)->setCheckState(0, Qt::Checked);
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.show();
    test::saveScreenshot(dialog, "select-elements-dialog");
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), (QList<Line*>{elements[0], elements[2]}));
}

TEST_F(ElementChoice, ElementsScrolledOutOfViewAreCollectedToo)
{
    // Sixty more elements make 63 rows, far more than a 150-pixel-high dialog can show.
    for (int i = 0; i < 60; ++i)
        elements << test::addElement(t, "L", 1);
    CVes_SelectEleDlg dialog;
    dialog.resize(300, 150);
    dialog.setEleList(elements);
    // Row 62 is the last of the 3 + 60 rows and lies below the visible part, so this checks that
    // chosen() reads the items and not what is on screen.
    dialog.tree()->topLevelItem(62)->setCheckState(0, Qt::Checked);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.chosen(), QList<Line*>{elements[62]});
}

// A long list has thousands of elements: the tree takes them in one go, not
// one row at a time, and a second list replaces the first.
TEST_F(ElementChoice, TheTreeTakesEveryElementInOneInsertion)
{
    for (int i = 0; i < 200; ++i)
        elements << test::addElement(t, "L", 1);
    CVes_SelectEleDlg dialog;
    QList<std::pair<int, int>> inserted;
    // Each rowsInserted signal is recorded as its first and last row, so one bulk insertion shows
    // up as a single pair.
    QObject::connect(dialog.tree()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex& parent, int first, int last) {
                         EXPECT_FALSE(parent.isValid());
                         inserted.append({first, last});
                     });
    dialog.show();
    dialog.setEleList(elements);
    // 3 fixture elements plus 200 added give 203 rows, inserted at once as rows 0 to 202.
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{0, 202}}));
    inserted.clear();
    // mid(1, 2) holds elements 1 and 2, and the replacing list is inserted as rows 0 to 1, leaving
    // two rows in total.
    dialog.setEleList(elements.mid(1, 2));
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{0, 1}}));
    ASSERT_EQ(dialog.tree()->topLevelItemCount(), 2);
    // Row 1 of the new list is elements[2], which is why that element is expected back.
    dialog.tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.chosen(), QList<Line*>{elements[2]});
}

TEST_F(ElementChoice, ConfirmingReplacesTheChosenElementsAndCancellingKeepsThem)
{
    // A preset element and mode let the test see that cancelling keeps them, that OK replaces the
    // elements and that the mode is left alone.
    t.getHuizongRules().m_elements = {elements[0]};
    t.getHuizongRules().m_mode = CVes_HuizongRules::kBarNumberKey;

    test::onNextModal<CVes_SelectEleDlg>([](CVes_SelectEleDlg* dialog) {
        dialog->tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dialog->cancelButton()->click();
    });
    // selectEleHuizong returns 0 when the dialog is cancelled, and the check made before
    // cancelling is thrown away.
    EXPECT_EQ(t.selectEleHuizong(), 0);
    EXPECT_EQ(t.getHuizongRules().m_elements, QList<Line*>{elements[0]});

    test::onNextModal<CVes_SelectEleDlg>([](CVes_SelectEleDlg* dialog) {
        // All three elements are listed whatever was chosen before.
        ASSERT_EQ(dialog->tree()->topLevelItemCount(), 3);
        dialog->tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        dialog->okButton()->click();
    });
    EXPECT_EQ(t.selectEleHuizong(), 1);
    EXPECT_EQ(t.getHuizongRules().m_elements, QList<Line*>{elements[1]});
    // The caller chooses the summary's mode.
    EXPECT_EQ(t.getHuizongRules().m_mode, CVes_HuizongRules::kBarNumberKey);

    // Nothing checked is an answer too: no element is chosen.
    test::onNextModal<CVes_SelectEleDlg>(
        [](CVes_SelectEleDlg* dialog) { dialog->okButton()->click(); });
    // OK with nothing checked still returns 1, and it clears the chosen elements.
    EXPECT_EQ(t.selectEleHuizong(), 1);
    EXPECT_TRUE(t.getHuizongRules().m_elements.isEmpty());
}

// Keyword

TEST(KeywordChoice, ANewListAsksForABarNumberKeyAndStoresWhatIsChosen)
{
    test::HostScope host;
    CVes_SetupTable t;
    test::onNextModal<CVes_KeyWordHuizongDlg>([](CVes_KeyWordHuizongDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("按关键字进行汇总"));
        // A new table's rules open the dialog with the bar number kind selected, an empty key and
        // no whole-text match.
        EXPECT_TRUE(dialog->kindButton(CVes_KeyWordHuizongDlg::kBarNumber)->isChecked());
        EXPECT_EQ(dialog->kindButton(0)->text(), QStringLiteral("钢筋编号关键字"));
        EXPECT_EQ(dialog->kindButton(1)->text(), QStringLiteral("钢筋备注关键字"));
        EXPECT_EQ(dialog->keyEdit()->text(), QString());
        EXPECT_FALSE(dialog->wholeTextCheck()->isChecked());
        EXPECT_EQ(dialog->wholeTextCheck()->text(), QStringLiteral("全文匹配"));
        dialog->kindButton(CVes_KeyWordHuizongDlg::kBarRemark)->click();
        dialog->keyEdit()->setText(QStringLiteral("负筋"));
        dialog->wholeTextCheck()->setChecked(true);
        test::saveScreenshot(*dialog, "keyword-summary-dialog");
        dialog->okButton()->click();
    });
    // OK returns 1 and writes kind, key and whole-text flag into the rules; the checked box is
    // stored as 1.
    EXPECT_EQ(t.selectKeyWordHuizong(), 1);
    const CVes_HuizongRules& rules = t.getHuizongRules();
    EXPECT_EQ(rules.m_mode, CVes_HuizongRules::kBarRemarkKey);
    EXPECT_EQ(rules.m_key, QStringLiteral("负筋"));
    EXPECT_EQ(rules.m_wholeText, 1);
}

// mode is written into the rules before the dialog opens, and kind is the button expected to be
// checked for it.
struct PresetCase {
    int mode;
    int kind;
};

class KeywordPreset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(KeywordPreset, OpensOnTheStoredKindAndCancellingChangesNothing)
{
    test::HostScope host;
    CVes_SetupTable t;
    CVes_HuizongRules& rules = t.getHuizongRules();
    rules.m_mode = GetParam().mode;
    rules.m_key = QStringLiteral("12");
    rules.m_wholeText = 1;
    const int kind = GetParam().kind;
    test::onNextModal<CVes_KeyWordHuizongDlg>([kind](CVes_KeyWordHuizongDlg* dialog) {
        EXPECT_TRUE(dialog->kindButton(kind)->isChecked());
        EXPECT_EQ(dialog->keyEdit()->text(), QStringLiteral("12"));
        EXPECT_TRUE(dialog->wholeTextCheck()->isChecked());
        dialog->keyEdit()->setText(QStringLiteral("99"));
        dialog->cancelButton()->click();
    });
    // Even though the key was edited to "99", cancelling returns 0 and leaves both the mode and
    // the key "12" as they were.
    EXPECT_EQ(t.selectKeyWordHuizong(), 0);
    EXPECT_EQ(rules.m_mode, GetParam().mode);
    EXPECT_EQ(rules.m_key, QStringLiteral("12"));
}

// Modes 0, 1 and 3 open on kind 0 and mode 4 on kind 1.
INSTANTIATE_TEST_SUITE_P(Modes, KeywordPreset,
                         ::testing::Values(PresetCase{0, 0}, PresetCase{1, 0}, PresetCase{3, 0},
                                           PresetCase{4, 1}));

// A keyword summary after the dialog: "12" as a whole number takes bar 12
// and not 12a.
TEST(KeywordChoice, TheSummaryCountsTheMatchingBarsOnly)
{
    test::HostScope host;
    CVes_SetupTable t;
    // Bar "12" has length 1000 and bar "12a" has length 5000, both with count 1, so their totals
    // can be told apart in the summary.
    t.clearnAllLine();
    test::addPlainBar(t, "12", 1000.0f, 1);
    test::addPlainBar(t, "12a", 5000.0f, 1);
    // Runs the keyword dialog with key "12" and the given whole-text flag, builds summary sheet 6,
    // and flattens it into one line per row with cells joined by "|".
    const auto summaryWith = [&t](bool whole) {
        test::onNextModal<CVes_KeyWordHuizongDlg>([whole](CVes_KeyWordHuizongDlg* dialog) {
            dialog->keyEdit()->setText(QStringLiteral("12"));
            dialog->wholeTextCheck()->setChecked(whole);
            dialog->okButton()->click();
        });
        EXPECT_EQ(t.selectKeyWordHuizong(), 1);
        const std::unique_ptr<CVes_SLSumaryTable> sheet(t.SummarySTeel(nullptr, 6));
        QStringList texts;
        for (CVes_TableBaseLine* line : sheet->lines())
            texts << static_cast<CVes_TableTextLine*>(line)->getTexts().join(u'|');
        return texts.join(u'\n');
    };
    const QString whole = summaryWith(true);
    const QString part = summaryWith(false);
    // With whole-text matching only bar 12 counts, so 1.00 appears and 6.00 does not; with partial
    // matching "12a" also matches, and the total of 1000 + 5000 shows as 6.00.
    EXPECT_TRUE(whole.contains(QStringLiteral("1.00"))) << whole.toStdString();
    EXPECT_FALSE(whole.contains(QStringLiteral("6.00"))) << whole.toStdString();
    EXPECT_TRUE(part.contains(QStringLiteral("6.00"))) << part.toStdString();
}

} // namespace
