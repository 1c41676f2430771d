// The settings dialogs: what the user changes is stored on OK and in force at
// once, Cancel stores nothing, and a value that cannot be used is refused
// with a message while the dialog stays open.

#include "envora/rules.h"
#include "envora/steelyuancaidata.h"
#include "envora/ui/infodialogs.h"
#include "envora/ui/rulesdialogs.h"
#include "envora/ui/steelgradecombox.h"

#include "platform/savefile.h"
#include "tests/envora/envorafixture.h"
#include "tests/shapeui/shapeview_screenshot.h"
#include "tests/support/recordinghost.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using envora::BarFamily;

// The cell at row and column must already hold an item, since item() is used without a null check;
// the dialog reads this text back when OK is pressed.
void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->item(row, column)->setText(text);
}

// One dialog, an edit the user makes in it, and the value that shows whether
// the edit is in force.
struct DialogCase {
    // Shown when a case fails and used by the instantiation lambda as the gtest name suffix, so
    // each name must be unique and made only of letters, digits and underscores.
    const char* name;
    // Builds a fresh dialog for each run; the concrete type it creates must be the one the
    // matching edit casts to with as<>.
    std::function<std::unique_ptr<envora::SettingsDialog>()> open;
    std::function<void(envora::SettingsDialog&)> edit;
    // Reads the live value through the Info_ accessors rather than the dialog, so it shows whether
    // the stored setting is in force.
    std::function<double()> inForce;
    // The value inForce must return after OK; it must differ from the default, or the OK test
    // stops at its first assertion.
    double after;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const DialogCase& c)
{
    return os << c.name;
}

// An unchecked downcast: a dialog of any other class is undefined behaviour, so each case's open
// and edit must name the same dialog class.
template <typename Dialog>
Dialog& as(envora::SettingsDialog& d)
{
    return static_cast<Dialog&>(d);
}

// Each entry edits one cell or combo and probes one accessor; for DataEnd, setting the Gu rounding
// to kUp10 is expected to turn 1003 into 1010, the next multiple of ten.
const DialogCase kDialogCases[] = {
    {"SizeWeight", [] { return std::make_unique<envora::SizeTableDialog>(); },
     [](envora::SettingsDialog& d) { setCell(as<envora::SizeTableDialog>(d).table(), 7, 1, "0.9"); },
     [] { return Info_getSteelWeight(12.0f, 0); }, 0.9},
    {"SizeGrade", [] { return std::make_unique<envora::SizeTableDialog>(); },
     [](envora::SettingsDialog& d) {
         // Row 7 is the row that SizeWeight and GuByDiameter also edit, and every case that edits
         // it reads it back through the 12 mm accessors.
         CVes_SteelGradeComBox* box = as<envora::SizeTableDialog>(d).gradeBox(7);
         // Selects by the stored grade value 4 rather than by combo position, since indexOfValue
         // maps a value to its index.
         box->setCurrentIndex(box->indexOfValue(4));
     },
     [] { return double(Info_getSteelGrade(12.0f)); }, 4},
    {"DataEnd", [] { return std::make_unique<envora::DataEndDialog>(); },
     [](envora::SettingsDialog& d) {
         as<envora::DataEndDialog>(d).rounding(BarFamily::Gu)->setCurrentIndex(envora::dataend::kUp10);
     },
     [] { return double(Info_GetSteelDataEnd(1003, 1, 0)); }, 1010},
    {"CalcType", [] { return std::make_unique<envora::CalcTypeDialog>(); },
     [](envora::SettingsDialog& d) { as<envora::CalcTypeDialog>(d).calcType(BarFamily::Steel)->setCurrentIndex(2); },
     [] { return double(Info_GetSteelLenCalType()); }, 2},
    {"AdjustType", [] { return std::make_unique<envora::CalcTypeDialog>(); },
     [](envora::SettingsDialog& d) { as<envora::CalcTypeDialog>(d).adjustType(BarFamily::Gu)->setCurrentIndex(1); },
     [] { return double(Info_GetGuSteelLenAdjustType()); }, 1},
    {"SteelBendDiameter", [] { return std::make_unique<envora::BendDiameterDialog>(BarFamily::Steel); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendDiameterDialog>(d).diameters(), 2, 0, "5"); },
     [] { return Info_GetSteelWanHuNeiJing(3, 90); }, 5},
    {"GuStraightAfterHook", [] { return std::make_unique<envora::BendDiameterDialog>(BarFamily::Gu); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendDiameterDialog>(d).straights(), 0, 1, "12"); },
     [] { return Info_GetGuSteelWanHouPingZhi(135); }, 12},
    {"SteelHookIncrement", [] { return std::make_unique<envora::BendAdjustDialog>(BarFamily::Steel); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendAdjustDialog>(d).hooksByGrade(), 0, 2, "7"); },
     [] { return Info_GetWanGouZengJiaJiangYanData(180, 1); }, 7},
    {"GuBendAdjust", [] { return std::make_unique<envora::BendAdjustDialog>(BarFamily::Gu); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendAdjustDialog>(d).bendsByGrade(), 2, 3, "-2"); },
     [] { return Info_GetGuWanQuTiaoZhengJiangYanData(90, 3); }, -2},
    {"GuByDiameter", [] { return std::make_unique<envora::BendAdjustDialog>(BarFamily::Gu); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendAdjustDialog>(d).byDiameter(), 7, 1, "77"); },
     [] { return Info_GetGuWanGouZengJiaJiangYanDataDN(90, 12.0f); }, 77},
};

class SettingsDialogs : public test::DefaultSettings, public ::testing::WithParamInterface<DialogCase> {
protected:
    // Returns the raw settings file so Cancel can be checked byte for byte; a failed read is
    // recorded as a test failure and gives an empty array.
    QByteArray fileBytes() const
    {
        QByteArray bytes;
        EXPECT_TRUE(platform::readFile(envora::settingsFilePath(), &bytes));
        return bytes;
    }
    // Collects the messages the dialogs show; a valid edit must leave it empty.
    test::HostScope host;
};

TEST_P(SettingsDialogs, OkStoresTheEditAndItAppliesAtOnce)
{
    const DialogCase& c = GetParam();
    // Guards the case itself: if the default already equals the target, a passing check after OK
    // would prove nothing.
    ASSERT_NE(c.inForce(), c.after) << "the edit must change something";
    std::unique_ptr<envora::SettingsDialog> dialog = c.open();
    dialog->show();
    c.edit(*dialog);
    // Taken after the edit and before accept, so the image shows the changed value still in the
    // dialog.
    test::saveScreenshot(*dialog, c.name);
    // accept() is where the dialog checks and stores its values; result() then shows whether it
    // really closed with OK.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(c.inForce(), c.after);
    // On failure prints every recorded message, so the text that blocked the store is visible.
    EXPECT_TRUE(host->messages().empty()) << host->messageTexts().join('\n').toStdString();
    // Written through: a fresh read of the file gives the same.
    envora::reloadSettings();
    EXPECT_DOUBLE_EQ(c.inForce(), c.after);
}

TEST_P(SettingsDialogs, CancelStoresNothing)
{
    const DialogCase& c = GetParam();
    // Captured before the dialog opens, so any write caused by the edit or by reject would show as
    // a difference.
    const QByteArray file = fileBytes();
    const double before = c.inForce();
    std::unique_ptr<envora::SettingsDialog> dialog = c.open();
    dialog->show();
    c.edit(*dialog);
    // reject() is the Cancel path; the live value and the file bytes must both be exactly as
    // before.
    dialog->reject();
    EXPECT_DOUBLE_EQ(c.inForce(), before);
    EXPECT_EQ(fileBytes(), file);
}

// The lambda names each instance after its case, so a run shows e.g.
// EachDialog/SettingsDialogs.CancelStoresNothing/CalcType.
INSTANTIATE_TEST_SUITE_P(EachDialog, SettingsDialogs, ::testing::ValuesIn(kDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A typed value the dialog refuses, and the words its message must hold.
struct BadValueCase {
    const char* name;
    std::function<std::unique_ptr<envora::SettingsDialog>()> open;
    std::function<void(envora::SettingsDialog&)> edit;
    // A fragment the warning must contain, not the whole text, so wording around it may vary.
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const BadValueCase& c)
{
    return os << c.name;
}

const BadValueCase kBadValues[] = {
    {"WeightNotANumber", [] { return std::make_unique<envora::SizeTableDialog>(); },
     [](envora::SettingsDialog& d) { setCell(as<envora::SizeTableDialog>(d).table(), 3, 1, "abc"); },
     "钢筋规格表第4行“理论重量(kg/m)”的值“abc”不是有效的数字"},
    {"ZeroWeight", [] { return std::make_unique<envora::SizeTableDialog>(); },
     [](envora::SettingsDialog& d) { setCell(as<envora::SizeTableDialog>(d).table(), 0, 2, "0"); },
     "钢筋理论重量必须大于0"},
    {"RepeatedDiameter", [] { return std::make_unique<envora::SizeTableDialog>(); },
     [](envora::SettingsDialog& d) { setCell(as<envora::SizeTableDialog>(d).table(), 1, 0, "4"); },
     "重复"},
    {"EmptyBendDiameter", [] { return std::make_unique<envora::BendDiameterDialog>(BarFamily::Steel); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendDiameterDialog>(d).diameters(), 1, 1, ""); },
     "弯折内径第2行“135°”的值“”不是有效的数字"},
    {"ZeroBendDiameter", [] { return std::make_unique<envora::BendDiameterDialog>(BarFamily::Gu); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendDiameterDialog>(d).diameters(), 0, 0, "0"); },
     "弯折内径倍数必须大于0"},
    {"NegativeStraight", [] { return std::make_unique<envora::BendDiameterDialog>(BarFamily::Steel); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendDiameterDialog>(d).straights(), 0, 0, "-3"); },
     "弯钩平直段长度倍数不能为负数"},
    {"NegativeHookIncrement", [] { return std::make_unique<envora::BendAdjustDialog>(BarFamily::Steel); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendAdjustDialog>(d).hooksByGrade(), 3, 0, "-1"); },
     "弯钩增加长度不能为负数"},
    {"TextInDiameterTable", [] { return std::make_unique<envora::BendAdjustDialog>(BarFamily::Gu); },
     [](envora::SettingsDialog& d) { setCell(as<envora::BendAdjustDialog>(d).byDiameter(), 0, 5, "5mm"); },
     "“5mm”不是有效的数字"},
};

class SettingsDialogRefusal : public test::DefaultSettings,
                              public ::testing::WithParamInterface<BadValueCase> {
protected:
    test::HostScope host;
};

TEST_P(SettingsDialogRefusal, KeepsTheDialogOpenAndStoresNothing)
{
    const BadValueCase& c = GetParam();
    // Keeps the snapshot held before the edit so the values can be compared once the refused
    // accept has run.
    const std::shared_ptr<const envora::Settings> before = envora::settings();
    std::unique_ptr<envora::SettingsDialog> dialog = c.open();
    dialog->show();
    c.edit(*dialog);
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // Dereferences both pointers, so the Settings values must be equal, not merely the pointers.
    EXPECT_EQ(*envora::settings(), *before);
    // Exactly one message per refused OK is expected, and it must hold the case's fragment.
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_TRUE(host->messages()[0].text.contains(QString::fromUtf8(c.message)))
        << host->messages()[0].text.toStdString();
    EXPECT_EQ(host->messages()[0].icon, platform::MessageIcon::Warning);
}

INSTANTIATE_TEST_SUITE_P(EachBadValue, SettingsDialogRefusal, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsDialogRows : public test::DefaultSettings {
protected:
    test::HostScope host;
};

TEST_F(SettingsDialogRows, AddedSizesAreStoredInDiameterOrderAndRemovedOnesGo)
{
    envora::SizeTableDialog dialog;
    dialog.show();
    const int rows = dialog.table()->rowCount();
    // addSize appends one row at the end, at index rows, which the loop below fills.
    dialog.addSize();
    ASSERT_EQ(dialog.table()->rowCount(), rows + 1);
    // Columns 0 to 3 of the new row: diameter 7 in the first, 0.302 in the other three.
    for (int c = 0; c < 4; ++c)
        setCell(dialog.table(), rows, c, c == 0 ? "7" : "0.302");
    dialog.table()->setCurrentCell(0, 0);  // 4 mm
    // Removes the current row, the 4 mm one chosen above, so after OK 4 mm is no longer a valid
    // size.
    dialog.removeSelectedSizes();
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << host->messageTexts().join('\n').toStdString();
    EXPECT_NE(Info_isValidDN(7.0f), 0);
    EXPECT_EQ(Info_isValidDN(4.0f), 0);
    EXPECT_DOUBLE_EQ(Info_getSteelWeight(7.0f, 2), 0.302);
    EXPECT_EQ(Info_getSteelGrade(7.0f), 3);
    const auto& sizes = envora::settings()->sizes;
    // The 7 mm size was added last, yet the stored list must come out in ascending diameter order.
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end(),
                               [](const auto& a, const auto& b) { return a.d < b.d; }));
}

TEST_F(SettingsDialogRows, ButtonsSpeakChinese)
{
    envora::DataEndDialog dialog;
    // findChild searches the dialog's children, so the button box is found without showing the
    // dialog.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

// The program's entry runs the dialog modally; closing it with OK stores.
TEST_F(SettingsDialogRows, EntryRunsTheDialogModally)
{
    // Set only if the timer finds a CalcTypeDialog as the active modal, so a modal of another
    // type, or none, fails the test.
    bool seen = false;
    // A zero timeout fires once the modal dialog's own event loop runs, because
    // Info_SetSteelLenCalType blocks until the dialog closes; without it the call would not
    // return.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<envora::CalcTypeDialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog)
            dialog->dimType(BarFamily::Steel)->setCurrentIndex(1);
        // Accepts the active modal so the blocking call returns and the test can go on.
        if (QWidget* modal = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(modal)->accept();
    });
    Info_SetSteelLenCalType();
    EXPECT_TRUE(seen);
    // The only change made was through the dimType combo inside the modal, so 1 here shows that OK
    // on the modal stored it.
    EXPECT_EQ(Info_GetSteelDimType(), 1);
}

// raw stock

class RawStockEntry : public ::testing::Test {
protected:
    // Saves the default library's bytes before each test; TearDown writes them back so later tests
    // see the file unchanged.
    void SetUp() override
    {
        path = envora::defaultYuanCaiPath();
        ASSERT_TRUE(platform::readFile(path, &original));
    }
    void TearDown() override
    {
        // Clears the editor so that a later test, such as WithoutAnEditorTheUserIsTold, runs with
        // none registered.
        envora::setRawStockEditor({});
        ASSERT_TRUE(platform::saveFile(path, original));
    }

    // An editor that adds a 16 mm record and answers `ok`.
    void registerEditor(bool ok)
    {
        // Captures this, so the editor must be replaced before the fixture is destroyed, which
        // TearDown does.
        envora::setRawStockEditor([this, ok](CVes_SteelYuanCaiDataLib& lib, QWidget*) {
            // The count the editor saw; it stays at -1 if the editor is never called, which the
            // damaged-file test relies on.
            shownCount = lib.count();
            CVes_SteelYuanCaiData record;
            record.DN = 16.0f;
            record.grade = 3;
            record.price = 4100.0f;
            lib.append(record);
            return ok;
        });
    }

    QByteArray fileNow() const
    {
        QByteArray bytes;
        // A missing or unreadable file reads as an empty array rather than failing the test.
        if (!platform::readFile(path, &bytes))
            return {};
        return bytes;
    }

    QString path;
    QByteArray original;
    int shownCount = -1;
    test::HostScope host;
};

TEST_F(RawStockEntry, OkWritesTheEditedLibraryAndCancelLeavesTheFile)
{
    // Read on its own, giving the count the editor should see and, plus one, the count expected
    // after the append.
    CVes_SteelYuanCaiDataLib before;
    ASSERT_TRUE(before.readFile(path));

    // First round: the editor appends a record but answers false, so the file must stay byte for
    // byte as it was.
    registerEditor(false);
    // An empty path means the default library, the same file SetUp saved.
    Info_SETYuanCai(QString());
    EXPECT_EQ(shownCount, before.count());
    EXPECT_EQ(fileNow(), original);

    registerEditor(true);
    Info_SETYuanCai(QString());
    CVes_SteelYuanCaiDataLib after;
    ASSERT_TRUE(after.readFile(path));
    ASSERT_EQ(after.count(), before.count() + 1);
    EXPECT_FLOAT_EQ(after.at(after.count() - 1)->price, 4100.0f);
    EXPECT_TRUE(host->messages().empty());
}

TEST_F(RawStockEntry, AMissingFileStartsEmptyAndIsCreated)
{
    // Placed in the default library's folder and removed first, so the entry finds no file there.
    const QString other = QFileInfo(path).absolutePath() + QStringLiteral("/other_kucun.xml");
    QFile::remove(other);
    registerEditor(true);
    Info_SETYuanCai(other);
    // A missing file is shown to the editor as an empty library, and OK creates the file holding
    // the one added record.
    EXPECT_EQ(shownCount, 0);
    CVes_SteelYuanCaiDataLib written;
    EXPECT_TRUE(written.readFile(other));
    EXPECT_EQ(written.count(), 1);
    QFile::remove(other);
}

TEST_F(RawStockEntry, ADamagedFileIsNeitherShownNorOverwritten)
{
    // A cut-short document: the entry must refuse it, skip the editor and leave these exact bytes
    // on disk.
    const QByteArray damaged("<STEELYUANCAI><STEEL DN=\"12\"");
    ASSERT_TRUE(platform::saveFile(path, damaged));
    registerEditor(true);
    Info_SETYuanCai(QString());
    EXPECT_EQ(shownCount, -1);
    EXPECT_EQ(fileNow(), damaged);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_TRUE(host->messages()[0].text.contains(QStringLiteral("无法读取原材库文件")));
}

TEST_F(RawStockEntry, WithoutAnEditorTheUserIsTold)
{
    // No editor is registered here, so the entry shows one message and the file stays as SetUp
    // found it.
    Info_SETYuanCai(QString());
    EXPECT_EQ(fileNow(), original);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].text, QStringLiteral("原材库管理不可用。"));
}

} // namespace
