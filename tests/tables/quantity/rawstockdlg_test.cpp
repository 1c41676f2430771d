// The raw-stock dialog: how records are shown, how each finished edit goes
// into the library (alone or downwards), the drop-down lists of grade and
// type, that OK keeps the edits and Cancel puts the library back, and the
// title and note of the dialog on the user's default raw stock.

#include "tables/quantity/ui/rawstockdlg.h"
#include "tables/quantity/yuancaitext.h"

#include "envora/steelyuancaidata.h"
#include "grid/gridcellcombo.h"
#include "grid/gridctrl.h"
#include "tests/support/recordinghost.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Builds one record from grade, diameter, type, length in millimetres and price; for example 9000
// shows as "9" in the length column, 8500 as "8.5", and -1000 as "-1" followed by the coil name of
// the grade.
CVes_SteelYuanCaiData record(int grade, float d, int type, int lengthMm, float price)
{
    CVes_SteelYuanCaiData r;
    r.grade = grade;
    r.DN = d;
    r.steelType = type;
    r.length = lengthMm;
    r.price = price;
    return r;
}

// What a row shows

struct ShownCase {
    // Also names the generated test, so each name must be a unique identifier made of letters,
    // digits and underscores.
    const char* name;
    CVes_SteelYuanCaiData record;
    // Grid column checked on row 1; row 0 is the header, as the edit tests below show by mapping
    // row r to lib.at(r - 1).
    int column;
    const char* text;
};

// Holds no state; each case builds its own library and dialog.
class RawStockShown : public testing::TestWithParam<ShownCase> {};

TEST_P(RawStockShown, CellText)
{
    CVes_SteelYuanCaiDataLib lib;
    lib.append(GetParam().record);
    CVes_RawStockDlg dlg;
    // The dialog reads and writes the records through this pointer, so the library must outlive
    // the dialog; here lib is declared first and is destroyed last.
    dlg.m_pYuanCaiLib = &lib;
    // A true result means the grid exists, so grid() can be used; without a library OnInitDialog
    // returns false and grid() stays null.
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.grid()->GetItemText(1, GetParam().column), QString::fromUtf8(GetParam().text));
}

// Grade 0 and grade 4 coils take the same coil name as grade 3, and grade 11 takes the name of
// grade 1; unknown grades and types show a fallback text rather than an empty cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawStockShown,
    testing::Values(
        ShownCase{"Number", record(1, 6, 0, 9000, 0), 0, "1"},
        ShownCase{"CoilOfGrade1", record(1, 6, 0, -1000, 0), 4, "-1 (盘圆)"},
        ShownCase{"CoilOfGrade3", record(3, 8, 0, -1000, 0), 4, "-1 (盘螺)"},
        ShownCase{"CoilOfGrade0", record(0, 8, 0, -1000, 0), 4, "-1 (盘螺)"},
        // Coil of every grade is named, as the purchase list buys it.
        ShownCase{"CoilOfGrade4", record(4, 8, 0, -1000, 0), 4, "-1 (盘螺)"},
        ShownCase{"CoilOfHRB400E", record(33, 8, 0, -1000, 0), 4, "-1 (盘螺)"},
        ShownCase{"CoilOfHPB300E", record(11, 8, 0, -1000, 0), 4, "-1 (盘圆)"},
        ShownCase{"StockInMetres", record(3, 20, 0, 9000, 0), 4, "9"},
        ShownCase{"StockFraction", record(3, 20, 0, 8500, 0), 4, "8.5"},
        ShownCase{"WholeDiameter", record(3, 12.0f, 0, 9000, 0), 2, "12"},
        ShownCase{"FractionDiameter", record(3, 12.5f, 0, 9000, 0), 2, "12.5"},
        ShownCase{"Price", record(3, 12, 0, 9000, 3850), 5, "3850"},
        ShownCase{"PriceFraction", record(3, 12, 0, 9000, 3850.5f), 5, "3850.5"},
        ShownCase{"GradeN", record(14, 6, 0, 9000, 0), 1, "N 冷轧扭钢筋"},
        ShownCase{"GradeNew3", record(32, 6, 0, 9000, 0), 1, "新3级钢(RRB400)"},
        ShownCase{"UnknownGrade", record(9, 6, 0, 9000, 0), 1, "未知钢筋"},
        ShownCase{"Epoxy", record(3, 6, 1, 9000, 0), 3, "环氧树脂涂层钢筋"},
        ShownCase{"UnknownType", record(3, 6, 4, 9000, 0), 3, "未知类型"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// Edits

class RawStockEdit : public testing::Test {
protected:
    void SetUp() override
    {
        // Diameters 12, 14, 16, 18 and 20 with prices 3000 to 3004, so row 2 holds record 1
        // (diameter 14, price 3001), the base of every EditCase expectation.
        for (int i = 0; i < 5; ++i)
            lib.append(record(3, float(12 + 2 * i), 0, 9000, 3000.0f + i));
        dlg.m_pYuanCaiLib = &lib;
        ASSERT_TRUE(dlg.OnInitDialog());
    }
    // Ends an edit of the cell with the text, as the grid does.
    void edit(int row, int column, const QString& text)
    {
        // Going through the grid rather than the dialog's handler also tests that the grid hands
        // each finished edit to the dialog.
        dlg.grid()->OnEndEditCell(row, column, text);
    }

    CVes_SteelYuanCaiDataLib lib;
    CVes_RawStockDlg dlg;
};

TEST_F(RawStockEdit, PriceGoesToItsRecordOrDownwards)
{
    // Row 3 is record 2; with batch-down off, record 3 keeps its price of 3003.
    edit(3, CVes_RawStockDlg::kColPrice, QStringLiteral("4100"));
    EXPECT_FLOAT_EQ(lib.at(2)->price, 4100.0f);
    EXPECT_FLOAT_EQ(lib.at(3)->price, 3003.0f);

    // Only the box is checked here, so the flag must follow the box on its own, through its
    // signal.
    dlg.batchDownBox()->setChecked(true);
    EXPECT_EQ(dlg.m_bBatchDown, 1);
    // With batch-down on, the edit on row 3 reaches records 2, 3 and 4, that row and all rows
    // below, while record 1 keeps 3001; the last grid row, 5, shows the new price as well.
    edit(3, CVes_RawStockDlg::kColPrice, QStringLiteral("4200"));
    EXPECT_FLOAT_EQ(lib.at(1)->price, 3001.0f);
    for (int i = 2; i < 5; ++i)
        EXPECT_FLOAT_EQ(lib.at(i)->price, 4200.0f) << i;
    EXPECT_EQ(dlg.grid()->GetItemText(5, CVes_RawStockDlg::kColPrice), "4200");
}

struct EditCase {
    const char* name;
    int column;
    const char* text;
    CVes_SteelYuanCaiData expected;  // record 2 afterwards
};

// Each case edits row 2 and compares the whole record, so a field the edit should not touch must
// keep its base value.
class RawStockEditCase : public RawStockEdit, public testing::WithParamInterface<EditCase> {};

TEST_P(RawStockEditCase, TextIsReadIntoTheRecord)
{
    edit(2, GetParam().column, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(*lib.at(1), GetParam().expected);
}

// Unreadable text and "nan" set the diameter to 0, while a negative or too-large value keeps 14;
// unknown grade or type text keeps the old value; the length takes its leading number in metres,
// so "6m" gives 6000 and "-1" gives -1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawStockEditCase,
    testing::Values(
        EditCase{"GradeN", 1, "N冷轧扭钢筋", record(14, 14, 0, 9000, 3001)},
        EditCase{"GradeNew3", 1, "新3级钢(RRB400)", record(32, 14, 0, 9000, 3001)},
        EditCase{"Grade1", 1, "1级钢(HPB300)", record(1, 14, 0, 9000, 3001)},
        EditCase{"GradeL", 1, "L冷轧带肋钢筋", record(12, 14, 0, 9000, 3001)},
        EditCase{"GradeUnknownLeftAlone", 1, "钢筋", record(3, 14, 0, 9000, 3001)},
        EditCase{"Diameter", 2, "16.5", record(3, 16.5f, 0, 9000, 3001)},
        EditCase{"DiameterUnreadable", 2, "abc", record(3, 0, 0, 9000, 3001)},
        EditCase{"DiameterNotANumber", 2, "nan", record(3, 0, 0, 9000, 3001)},
        // Beyond what a list can save and open again, the diameter stays.
        EditCase{"DiameterLargest", 2, "1000", record(3, 1000, 0, 9000, 3001)},
        EditCase{"DiameterTooLarge", 2, "2000", record(3, 14, 0, 9000, 3001)},
        EditCase{"DiameterNegative", 2, "-6", record(3, 14, 0, 9000, 3001)},
        EditCase{"TypeEpoxy", 3, "环氧树脂涂层钢筋", record(3, 14, 1, 9000, 3001)},
        EditCase{"TypeUnknownLeftAlone", 3, "涂层", record(3, 14, 0, 9000, 3001)},
        EditCase{"LengthInMetres", 4, "12", record(3, 14, 0, 12000, 3001)},
        EditCase{"LengthCoil", 4, "-1", record(3, 14, 0, -1000, 3001)},
        EditCase{"LengthLeadingNumber", 4, "6m", record(3, 14, 0, 6000, 3001)},
        EditCase{"Price", 5, "3850.5", record(3, 14, 0, 9000, 3850.5f)}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(RawStockEdit, ADiameterNoListCanHoldIsRefusedWithAMessageForEveryRecord)
{
    // The host scope collects the messages the dialog shows, so the refusal can be counted.
    test::HostScope host;
    dlg.batchDownBox()->setChecked(true);
    // Batch-down would reach records 1 to 4, yet one message is expected and no record changes,
    // not even those below; the cell goes back to "14".
    edit(2, CVes_RawStockDlg::kColDiameter, QStringLiteral("1500"));
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts().front().contains(QStringLiteral("钢筋直径值输入不正确")));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lib.at(i)->DN, float(12 + 2 * i)) << i;
    EXPECT_EQ(dlg.grid()->GetItemText(2, CVes_RawStockDlg::kColDiameter), "14");
}

TEST_F(RawStockEdit, TypeTextBecomesEpoxyOnlyByItsChoice)
{
    // fillGrid is needed so the grid shows the epoxy type before it is edited.
    lib.at(1)->steelType = 1;
    dlg.fillGrid();
    edit(2, CVes_RawStockDlg::kColType, QStringLiteral("普通钢筋"));
    EXPECT_EQ(lib.at(1)->steelType, 0);
    // Text that is neither option still sets type 0 when the record was epoxy; only the epoxy
    // option sets 1.
    edit(2, CVes_RawStockDlg::kColType, QStringLiteral("普通"));
    EXPECT_EQ(lib.at(1)->steelType, 0);
}

TEST_F(RawStockEdit, GradeChoiceIsShownByItsName)
{
    // The text is typed without a space and is shown again from grade 14 in the grid's own form,
    // with a space.
    edit(4, CVes_RawStockDlg::kColGrade, QStringLiteral("N冷轧扭钢筋"));
    EXPECT_EQ(lib.at(3)->grade, 14);
    EXPECT_EQ(dlg.grid()->GetItemText(4, CVes_RawStockDlg::kColGrade), "N 冷轧扭钢筋");
}

TEST_F(RawStockEdit, EditsOutsideTheRecordsChangeNothing)
{
    CVes_SteelYuanCaiDataLib before = lib;
    // Row 0 is the header, row 6 is past the last record and column 0 is the number column;
    // comparing against the copy needs operator== on the library.
    dlg.OnGridEndEdit(0, CVes_RawStockDlg::kColPrice);
    dlg.OnGridEndEdit(6, CVes_RawStockDlg::kColPrice);
    dlg.OnGridEndEdit(2, 0);
    EXPECT_EQ(lib, before);
}

TEST_F(RawStockEdit, GradeAndTypeCellsBecomeListsWhenSelected)
{
    // Both a click and a selection change are sent, as the grid would send them; the cell then
    // becomes a drop-down of the seven grade options and keeps the grade-3 name as its text.
    dlg.OnGridClick(2, CVes_RawStockDlg::kColGrade);
    dlg.OnGridSelChanged(2, CVes_RawStockDlg::kColGrade);
    auto* grade = dynamic_cast<CGridCellCombo*>(dlg.grid()->GetCell(2, CVes_RawStockDlg::kColGrade));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->GetOptions(), yuancai::gradeOptions());
    EXPECT_EQ(grade->GetOptions().size(), 7);
    EXPECT_EQ(dlg.grid()->GetItemText(2, CVes_RawStockDlg::kColGrade), "3级钢(HRB400)");

    // The next selection turns the clicked cell back into a text cell.
    dlg.OnGridClick(2, CVes_RawStockDlg::kColType);
    dlg.OnGridSelChanged(2, CVes_RawStockDlg::kColType);
    auto* type = dynamic_cast<CGridCellCombo*>(dlg.grid()->GetCell(2, CVes_RawStockDlg::kColType));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetOptions(), yuancai::typeOptions());
    // Moving the selection to a price cell turns the type cell back into plain text, still showing
    // the plain type.
    dlg.OnGridClick(3, CVes_RawStockDlg::kColPrice);
    dlg.OnGridSelChanged(3, CVes_RawStockDlg::kColPrice);
    EXPECT_EQ(dynamic_cast<CGridCellCombo*>(dlg.grid()->GetCell(2, CVes_RawStockDlg::kColType)),
              nullptr);
    EXPECT_EQ(dlg.grid()->GetItemText(2, CVes_RawStockDlg::kColType), "普通钢筋");
}

// Closing

struct CloseCase {
    // Matched against the text of the dialog's push buttons.
    const char* button;
    QDialog::DialogCode result;
    float price; // of the record afterwards
};

class RawStockClose : public testing::TestWithParam<CloseCase> {};

// A price and, below it, the type of every record edited, then the dialog
// closed by its button: OK keeps the edits, Cancel leaves the stock as it was.
TEST_P(RawStockClose, ByItsButton)
{
    CVes_SteelYuanCaiDataLib lib;
    lib.append(record(3, 20, 0, 9000, 0));
    lib.append(record(3, 22, 0, 9000, 0));
    CVes_RawStockDlg dlg;
    dlg.m_pYuanCaiLib = &lib;
    // A zero-delay timer runs once exec has started its event loop, so the edits and the click
    // happen while the dialog is open.
    QTimer::singleShot(0, &dlg, [&] {
        ASSERT_NE(dlg.grid(), nullptr);
        // Made before batch-down is checked, so only record 0 gets the price and record 1 keeps 0.
        dlg.grid()->OnEndEditCell(1, CVes_RawStockDlg::kColPrice, QStringLiteral("3900"));
        dlg.batchDownBox()->setChecked(true);
        // Made with batch-down on from row 1, so both records become epoxy.
        dlg.grid()->OnEndEditCell(1, CVes_RawStockDlg::kColType, QStringLiteral("环氧树脂涂层钢筋"));
        for (QPushButton* button : dlg.findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(GetParam().button))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), GetParam().result);
    ASSERT_EQ(lib.count(), 2);
    EXPECT_FLOAT_EQ(lib.at(0)->price, GetParam().price);
    // Cancel must restore the types of both records as well as the price.
    const int type = GetParam().result == QDialog::Accepted ? 1 : 0;
    EXPECT_EQ(lib.at(0)->steelType, type);
    EXPECT_EQ(lib.at(1)->steelType, type);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RawStockClose,
                         testing::Values(CloseCase{"确定", QDialog::Accepted, 3900.0f},
                                         CloseCase{"取消", QDialog::Rejected, 0.0f}));

TEST(RawStockDlg, TheDefaultStockSaysWhatItSetsAndForWhich)
{
    CVes_SteelYuanCaiDataLib lib;
    lib.append(record(3, 20, 0, 9000, 4000));
    QString title;
    QString note;
    QWidget parent;
    // The dialog is created by editDefaultStock as a child of parent, so the timer finds it there
    // and rejects it after reading its title and note.
    QTimer::singleShot(0, [&] {
        auto* dlg = parent.findChild<CVes_RawStockDlg*>();
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        // A hidden note counts as empty, so the checks below also need the label to be visible.
        note = dlg->noteLabel()->isVisible() ? dlg->noteLabel()->text() : QString();
        dlg->reject();
    });
    // Rejecting the dialog makes editDefaultStock return false.
    EXPECT_FALSE(CVes_RawStockDlg::editDefaultStock(lib, &parent));
    EXPECT_EQ(title, "默认钢筋原材库管理");
    EXPECT_TRUE(note.contains(QStringLiteral("用于新建的表格"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("钢筋原材设置")));
}

TEST(RawStockDlg, WithoutLibraryThereIsNoGrid)
{
    CVes_RawStockDlg dlg;
    // Without a library there are no records, so there is no grid, and exec still works; the title
    // is the in-table one rather than the default-stock one.
    EXPECT_FALSE(dlg.OnInitDialog());
    QTimer::singleShot(0, &dlg, [&] { dlg.accept(); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.grid(), nullptr);
    EXPECT_EQ(dlg.windowTitle(), "表格内原材设置");
}

} // namespace
