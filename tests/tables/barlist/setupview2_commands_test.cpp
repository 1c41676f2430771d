// The bar-list view's keys and commands: inserting lines, the bracket,
// semicolon and apostrophe keys on the selected bars, numbering, totals,
// Tab through a shape's dimensions, importing another bar list.

#include "tests/support/modal.h"
#include "tests/support/recordinghost.h"
#include "tests/tables/barlist/barview_support.h"

#include "platform/folders.h"
#include "tables/barlist/ui/beamhoopcountdlg.h"
#include "tables/barlist/huizongrules.h"
#include "tables/barlist/ui/uniteditdlg.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using test::kBarRow;
using test::kGradedRow;
using test::listBar;
using test::listLine;

// The kinds of the list's lines ("E" element, "B" bar, "b" empty bar, "T"
// text, "I" image, "U" unit), without the empty bars that fill the last
// page, then the mirror, automatic-length, grade and multi-value state of
// bar "1".
QString describe(CVes_SetupTable& t)
{
    // Builds a one-line snapshot of the list: one letter per line in `kinds`, and `one` left
    // pointing at the bar numbered "1", whose four states follow the letters. For example,
    // "EBBbTBIU 0,1,3,0" reads as mirror 0, automatic length 1, grade 3, single-valued.
    QString kinds;
    const CVes_Steel* one = nullptr;
    for (CVes_TableBaseLine* row : t.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(row);
        switch (line->getType()) {
        case CVes_SetupTableLine::kElementLine: kinds += u'E'; break;
        case CVes_SetupTableLine::kTextLine: kinds += u'T'; break;
        case CVes_SetupTableLine::kImageLine: kinds += u'I'; break;
        case CVes_SetupTableLine::kUnitLine: kinds += u'U'; break;
        // Every other line type is a steel line: a null one is an empty bar 'b'; a filled one is
        // 'B' and may be bar "1".
        default:
            kinds += line->isNull() ? u'b' : u'B';
            if (line->m_steel.number == u"1")
                one = &line->m_steel;
        }
    }
    // Only trailing empty bars are dropped. "EBBbTBIUbbb" becomes "EBBbTBIU", and the inner 'b'
    // stays, so the snapshot does not depend on how many empty bars fill the last page.
    while (kinds.endsWith(u'b'))
        kinds.chop(1);
    // Expects the list to hold a bar numbered "1", since `one` is read without a check.
    return QStringLiteral("%1 %2,%3,%4,%5")
        .arg(kinds)
        .arg(one->getMirror())
        .arg(one->calcLength)
        .arg(one->grade)
        .arg(one->isMultiVal());
}

// One key case: the key, whether it comes with the keypad modifier, the column selected on the bar
// row, and the `describe` string expected afterwards.
struct KeyCase {
    const char* name;
    int key;
    bool keypad;
    int column;
    const char* expected;
};

// Lets gtest print a case by its name alone when an assertion fails.
std::ostream& operator<<(std::ostream& os, const KeyCase& c)
{
    return os << c.name;
}

class Keys : public test::ShownBarList, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ActOnTheCurrentCellAndTheSelectedBars)
{
    const KeyCase& c = GetParam();
    test::EditHabits habits;
    // The shown list before any key: element, two bars, an empty bar, text, bar, image, unit; bar
    // "1" not mirrored, length automatic, grade 3, single-valued.
    ASSERT_EQ(describe(t), QStringLiteral("EBBbTBIU 0,1,3,0"));
    select(kBarRow, c.column);
    // With the keypad modifier, Key_Slash and Key_Asterisk stand for the keypad's divide and
    // multiply keys.
    const Qt::KeyboardModifiers modifiers = c.keypad ? Qt::KeypadModifier : Qt::NoModifier;
    // A unit line inserted by F9 opens its dialog.
    if (c.key == Qt::Key_F9)
        test::onNextModal<CUnitEditDlg>([](CUnitEditDlg* dlg) { dlg->reject(); });
    // Press and release are sent separately, with open editors closed after each, so a key acts
    // the same whether its command runs on the press or on the release.
    QTest::keyPress(&view, Qt::Key(c.key), modifiers);
    closeEditors();
    QTest::keyRelease(&view, Qt::Key(c.key), modifiers);
    closeEditors();
    EXPECT_EQ(describe(t), QString::fromUtf8(c.expected));
}

// The F-keys insert a line above the bar row, so the new letter lands second: F7 gives "EI…".
// Brackets act by column: on the shape (4) they mirror (1 or 2), on the cut length (5) they turn
// the automatic length off, and on grade (1) they set grade 1 or 2. In column 10 nothing changes.
// The apostrophe acts only on the shape column.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"f6_element_line", Qt::Key_F6, false, 0, "EEBBbTBIU 0,1,3,0"},
        KeyCase{"f12_element_line_then_nothing_on_it", Qt::Key_F12, false, 4,
                "EEBBbTBIU 0,1,3,0"},
        KeyCase{"f7_image_line", Qt::Key_F7, false, 0, "EIBBbTBIU 0,1,3,0"},
        KeyCase{"f8_text_line", Qt::Key_F8, false, 0, "ETBBbTBIU 0,1,3,0"},
        KeyCase{"f9_unit_line", Qt::Key_F9, false, 0, "EUBBbTBIU 0,1,3,0"},
        KeyCase{"left_bracket_shape_mirrors_across", Qt::Key_BracketLeft, false, 4,
                "EBBbTBIU 1,1,3,0"},
        KeyCase{"keypad_divide_shape", Qt::Key_Slash, true, 4, "EBBbTBIU 1,1,3,0"},
        KeyCase{"right_bracket_shape_mirrors_up", Qt::Key_BracketRight, false, 4,
                "EBBbTBIU 2,1,3,0"},
        KeyCase{"keypad_multiply_shape", Qt::Key_Asterisk, true, 4, "EBBbTBIU 2,1,3,0"},
        KeyCase{"right_bracket_cut_length_typed", Qt::Key_BracketRight, false, 5,
                "EBBbTBIU 0,0,3,0"},
        KeyCase{"left_bracket_grade_one", Qt::Key_BracketLeft, false, 1, "EBBbTBIU 0,1,1,0"},
        KeyCase{"right_bracket_grade_two", Qt::Key_BracketRight, false, 1, "EBBbTBIU 0,1,2,0"},
        KeyCase{"bracket_elsewhere", Qt::Key_BracketLeft, false, 10, "EBBbTBIU 0,1,3,0"},
        KeyCase{"apostrophe_multi_value", Qt::Key_Apostrophe, false, 4, "EBBbTBIU 0,1,3,1"},
        KeyCase{"apostrophe_outside_columns", Qt::Key_Apostrophe, false, 2, "EBBbTBIU 0,1,3,0"},
        KeyCase{"semicolon_single_value", Qt::Key_Semicolon, false, 6, "EBBbTBIU 0,1,3,0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Commands run on the shown list; counters such as `framed` and `modified` count the view's
// signals.
class BarListCommands : public test::ShownBarList {};

// A single bracket key gives exactly one undo step and one signal of each kind.
TEST_F(BarListCommands, TheKeysSetterIsOneUndoStepAndTellsTheFrame)
{
    test::EditHabits habits;
    select(kBarRow, 4);
    const std::size_t steps = undoSteps();
    QTest::keyRelease(&view, Qt::Key_BracketLeft);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(framed.count(), 1);
    EXPECT_EQ(modified.count(), 1);
}

// The graded row holds a multi-valued bar; the semicolon on its shape turns that off.
TEST_F(BarListCommands, SemicolonMakesAGradedBarSingleValued)
{
    test::EditHabits habits;
    select(kGradedRow, 4);
    QTest::keyRelease(&view, Qt::Key_Semicolon);
    EXPECT_EQ(listBar(t, kGradedRow).isMultiVal(), 0);
}

// `view.calculators` counts calculator launches: F12 only inserts an element line, while F10
// starts one.
TEST_F(BarListCommands, F12StartsNoCalculatorButF10Does)
{
    test::EditHabits habits;
    select(kBarRow, 0);
    QTest::keyClick(&view, Qt::Key_F12);
    EXPECT_EQ(view.calculators, 0);
    QTest::keyClick(&view, Qt::Key_F10);
    EXPECT_EQ(view.calculators, 1);
}

// In the count column the bracket opens the stirrup-count dialog. Its total of 39 becomes the
// bar's count, as one undo step.
TEST_F(BarListCommands, BracketsInTheCountColumnRunTheStirrupCalculators)
{
    test::EditHabits habits;
    select(kBarRow, 6);
    test::onNextModal<CVes_BeamHoopCountDlg>([](CVes_BeamHoopCountDlg* dlg) {
        dlg->totalEdit()->setText(QStringLiteral("39"));
        dlg->accept();
    });
    const std::size_t steps = undoSteps();
    QTest::keyRelease(&view, Qt::Key_BracketLeft);
    EXPECT_EQ(listBar(t, kBarRow).count, 39);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(modified.count(), 1);
}

// On a text line Space neither opens the shape chooser nor starts an edit, and records nothing.
TEST_F(BarListCommands, SpaceOnATextLineOnlyRepaints)
{
    test::EditHabits habits;
    select(test::kTextRow, 1);
    QTest::keyPress(&view, Qt::Key_Space);
    EXPECT_EQ(view.shapeCalls + view.startCalls, 0);
    EXPECT_EQ(undoSteps(), 0u);
}

// `shapeChoice` is what the view's chooser returns, so Space on the shape column sets the bar to
// shape 191-1.
TEST_F(BarListCommands, SpaceOnTheShapeOpensTheChooser)
{
    test::EditHabits habits;
    view.shapeChoice = CSteelRecordId(191, 1);
    select(kBarRow, 4);
    QTest::keyPress(&view, Qt::Key_Space);
    EXPECT_EQ(view.shapeCalls, 1);
    EXPECT_EQ(listBar(t, kBarRow).getRecordId(), CSteelRecordId(191, 1));
    // The space itself is not typed into the cell.
    EXPECT_EQ(editor(), nullptr);
}

// Shape 191-1 has dimensions L1 and L2. Tab walks them while the current column stays 4, then
// jumps over the computed cut length (5) to the count (6).
TEST_F(BarListCommands, TabStepsThroughTheDimensionsThenToTheNextColumn)
{
    test::EditHabits habits;
    listBar(t, kBarRow).setRecordId(CSteelRecordId(191, 1));
    select(kBarRow, 4);
    t.setShapeVarStart();
    QTest::keyPress(&view, Qt::Key_Tab);
    EXPECT_EQ(view.editedVariable().name, QStringLiteral("L1"));
    QTest::keyPress(&view, Qt::Key_Tab);
    EXPECT_EQ(view.editedVariable().name, QStringLiteral("L2"));
    EXPECT_EQ(t.getCurCol(), 4);
    // Past the last one to the next column that can be edited: the cut
    // length is computed.
    QTest::keyPress(&view, Qt::Key_Tab);
    EXPECT_EQ(t.getCurCol(), 6);
    QTest::keyPress(&view, Qt::Key_Tab);
    EXPECT_GT(t.getCurCol(), 6);
}

// Enter past the last dimension wraps around to L1 instead of leaving the column.
TEST_F(BarListCommands, EnterStartsAtTheFirstDimensionAgain)
{
    test::EditHabits habits;
    listBar(t, kBarRow).setRecordId(CSteelRecordId(191, 1));
    select(kBarRow, 4);
    t.setShapeVarStart();
    view.TabEditShapeVar();
    view.TabEditShapeVar();
    view.EnterEditShapeVar(); // past the last one: back to the first
    EXPECT_EQ(view.editedVariable().name, QStringLiteral("L1"));
}

// With no selection the insert commands have no row to insert at: the list, the modified signal
// and InsertLine's result (nullptr) all show that.
TEST_F(BarListCommands, InsertCommandsNeedASelectedRow)
{
    test::EditHabits habits;
    t.clearSelect();
    view.insertTextLine();
    view.insertSteelLine();
    EXPECT_EQ(describe(t), QStringLiteral("EBBbTBIU 0,1,3,0"));
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(view.InsertLine(3), nullptr);
}

// The copy mask takes everything but the count, so the new bar above the text row copies DN from
// the graded bar before it while its count is 0.
TEST_F(BarListCommands, ANewBarLineTakesTheBarBefore)
{
    test::EditHabits habits(CVes_SetupTable::kCopyAll & ~CVes_SetupTable::kCopyCount);
    select(test::kTextRow, 0);
    view.insertSteelLine();
    const CVes_Steel& bar = listBar(t, test::kTextRow);
    EXPECT_EQ(bar.DN, listBar(t, kGradedRow).DN);
    EXPECT_EQ(bar.count, 0);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(framed.count(), 1);
}

// OnAmount appends a totals line, found by its first-column label, as one undo step; calling it
// again with options adds a second step.
TEST_F(BarListCommands, AmountAppendsTheTotalsAsOneStep)
{
    test::EditHabits habits;
    view.OnAmount();
    bool totals = false;
    for (CVes_TableBaseLine* row : t.lines())
        totals |= static_cast<CVes_SetupTableLine*>(row)->GetText(0) == u"合计";
    EXPECT_TRUE(totals);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(modified.count(), 1);
    CVes_totalSteelType options;
    view.OnAmount(options);
    EXPECT_EQ(undoSteps(), 2u);
}

// The dialog that opens on insertion is accepted with start "2" and end "3". The insertion and the
// edit are separate steps, hence 2.
TEST_F(BarListCommands, AnInsertedUnitLineIsEditedAtOnce)
{
    test::EditHabits habits;
    select(kBarRow, 0);
    test::onNextModal<CUnitEditDlg>([](CUnitEditDlg* dlg) {
        dlg->m_strStart = QStringLiteral("2");
        dlg->m_strEnd = QStringLiteral("3");
        dlg->accept();
    });
    view.insertUnitLine();
    CVes_SetupTableLine* unit = listLine(t, kBarRow);
    ASSERT_EQ(unit->getType(), CVes_SetupTableLine::kUnitLine);
    EXPECT_EQ(unit->getUnitStart(), QStringLiteral("2"));
    EXPECT_EQ(unit->getUnitEnd(), QStringLiteral("3"));
    // The insertion and the dialog's OK.
    EXPECT_EQ(undoSteps(), 2u);
}

// Start "1" is the unit line's value before the dialog. A rejected dialog records no step, yet the
// frame is still told once.
TEST_F(BarListCommands, ACancelledUnitDialogChangesNothingButTellsTheFrame)
{
    test::EditHabits habits;
    test::onNextModal<CUnitEditDlg>([](CUnitEditDlg* dlg) {
        dlg->m_strStart = QStringLiteral("2");
        dlg->reject();
    });
    view.EditUnitLine(listLine(t, test::kUnitRow));
    EXPECT_EQ(listLine(t, test::kUnitRow)->getUnitStart(), QStringLiteral("1"));
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(framed.count(), 1);
}

// Numbering

// Two elements: bars a, b (numbered "7"), a' (equal to a), then c (equal to
// a) and d.
class Numbering : public test::ShownBarList {
protected:
    // Rebuilds the list as E1: 20, "7":16, 20 and E2: 20, 25, so numbers() starts as ",7,,,".
    // resetUndo keeps the building out of the undo count.
    void SetUp() override
    {
        test::ShownBarList::SetUp();
        t.clearnAllLine();
        t.m_rowNum = 30;
        element("E1");
        bar("", 20.0f);
        bar("7", 16.0f);
        bar("", 20.0f);
        element("E2");
        bar("", 20.0f);
        bar("", 25.0f);
        t.setPageTo(1, 1);
        t.resetUndo();
    }
    void element(const char* name)
    {
        auto* line = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
        line->setElement(QString::fromUtf8(name));
        line->setEleNum(1);
        line->setNull(0);
        t.appendLine(line);
    }
    // The bars differ only in number and diameter, so bars of equal diameter count as equal bars.
    void bar(const char* number, float d) { t.Add(test::straightBar(number, 3, d, 3000.0, 2)); }
    QString numbers()
    {
        QStringList all;
        for (CVes_TableBaseLine* row : t.lines())
            if (row->isSteelLine() && !row->isNull())
                all << static_cast<CVes_SetupTableLine*>(row)->m_steel.number;
        return all.join(u',');
    }
};

struct NumberingCase {
    const char* name;
    void (CVes_SetupView2::*command)();
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const NumberingCase& c)
{
    return os << c.name;
}

class NumberingSwitches : public Numbering, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(NumberingSwitches, NumberTheBars)
{
    const NumberingCase& c = GetParam();
    // Answers the confirmation question with Yes.
    host->script({platform::Answer::Yes});
    (view.*c.command)();
    EXPECT_EQ(numbers(), QString::fromUtf8(c.expected));
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(t.isModified(), 1);
    EXPECT_EQ(framed.count(), 1);
    EXPECT_EQ(modified.count(), 1);
}

// Worked cases. all_shared gives the 20s 1, the 16 (was 7) 2 and the 25 3. unnumbered_only keeps 7
// and numbers from 8. The per-element commands restart at 1 in E2: own numbers everywhere, or
// shared among equal bars.
INSTANTIATE_TEST_SUITE_P(
    Commands, NumberingSwitches,
    ::testing::Values(NumberingCase{"all_shared", &CVes_SetupView2::NumSteelAll, "1,2,1,1,3"},
                      NumberingCase{"all_own", &CVes_SetupView2::NumSteelAllNoSame, "1,2,3,4,5"},
                      NumberingCase{"unnumbered_only", &CVes_SetupView2::NumSteelOfNoNum,
                                    "8,7,8,8,9"},
                      NumberingCase{"per_element_own", &CVes_SetupView2::NumEleSteel, "1,2,3,1,2"},
                      NumberingCase{"per_element_shared", &CVes_SetupView2::NumEleSteelGui,
                                    "1,2,1,1,2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering No leaves every number and records no step; the question is asked exactly once.
TEST_F(Numbering, NoToTheQuestionChangesNothing)
{
    host->script({platform::Answer::No});
    view.NumSteelAll();
    EXPECT_EQ(numbers(), QStringLiteral(",7,,,"));
    EXPECT_EQ(undoSteps(), 0u);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].text,
              QStringLiteral("\n此命令将把钢筋编号列所有内容清空并自动重新编号，请确认是否进行此操作？"));
}

// Two Yes answers, one for each command's question. After distinct numbering no bar is unnumbered,
// so the second command changes nothing.
TEST_F(Numbering, AllNumberedBarsKeepTheirNumbersWithOnlyTheUnnumbered)
{
    host->script({platform::Answer::Yes, platform::Answer::Yes});
    view.NumSteelAllNoSame();
    const QString before = numbers();
    view.NumSteelOfNoNum();
    EXPECT_EQ(numbers(), before);
}

struct RepeatCase {
    const char* name;
    void (CVes_SetupView2::*command)();
};

std::ostream& operator<<(std::ostream& os, const RepeatCase& c)
{
    return os << c.name;
}

class NumberingAgain : public Numbering, public ::testing::WithParamInterface<RepeatCase> {};

// Run a second time, each command finds every number as it would make it.
TEST_P(NumberingAgain, ChangesNothingAndRecordsNothing)
{
    host->script({platform::Answer::Yes, platform::Answer::Yes});
    (view.*GetParam().command)();
    ASSERT_EQ(undoSteps(), 1u);
    const QString once = numbers();
    t.setModified(0);
    (view.*GetParam().command)();
    EXPECT_EQ(numbers(), once);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(t.isModified(), 0);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(framed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NumberingAgain,
    ::testing::Values(RepeatCase{"all_shared", &CVes_SetupView2::NumSteelAll},
                      RepeatCase{"unnumbered_only", &CVes_SetupView2::NumSteelOfNoNum},
                      RepeatCase{"per_element_own", &CVes_SetupView2::NumEleSteel},
                      RepeatCase{"clear", &CVes_SetupView2::ClearNum}),
    [](const auto& info) { return std::string(info.param.name); });

// ClearNum asks its own question and then empties all five numbers.
TEST_F(Numbering, ClearEmptiesEveryNumber)
{
    host->script({platform::Answer::Yes});
    view.ClearNum();
    EXPECT_EQ(numbers(), QStringLiteral(",,,,"));
    EXPECT_EQ(host->messages()[0].text,
              QStringLiteral("\n此命令将把钢筋编号列所有内容清空，请确认是否进行此操作？"));
    EXPECT_EQ(modified.count(), 1);
}

// Import

class Import : public test::ShownBarList {
protected:
    // A bar list of two bars saved in the test's folder, its shape column in
    // `unit`.
    QString saved(int unit)
    {
        // A second list with bars "21" (5000) and "22" (6000) is saved with its shape column in
        // `unit`, so the file holds lengths in that unit.
        CVes_SetupTable other;
        other.clearnAllLine();
        other.m_units[CVes_SetupTable::kColShape] = unit;
        other.Add(test::straightBar("21", 3, 22.0f, 5000.0, 3));
        other.Add(test::straightBar("22", 3, 22.0f, 6000.0, 3));
        const QString path = folder.filePath(QStringLiteral("other.pld"));
        EXPECT_EQ(other.SaveFile(path), 1);
        return path;
    }

    QTemporaryDir folder;
};

// The imported bars follow after the unit line ("…IUBB"), keeping their numbers.
TEST_F(Import, TheOtherListsLinesFollow)
{
    view.importPath = saved(CVes_Template::kMillimetre);
    EXPECT_EQ(view.importFrom(), 1);
    EXPECT_EQ(describe(t), QStringLiteral("EBBbTBIUBB 0,1,3,0"));
    QStringList numbers;
    for (CVes_TableBaseLine* row : t.lines())
        if (row->isSteelLine() && !row->isNull())
            numbers << static_cast<CVes_SetupTableLine*>(row)->m_steel.number;
    EXPECT_EQ(numbers.join(u','), QStringLiteral("1,2,3,21,22"));
    EXPECT_EQ(framed.count(), 1);
    EXPECT_EQ(modified.count(), 1);
}

// A list whose shapes show in another unit joins by its lengths.
TEST_F(Import, AListInAnotherUnitJoinsByItsLengths)
{
    // One import in centimetres and one in metres; both must arrive as millimetres with no
    // message.
    for (const int unit : {CVes_Template::kCentimetre, CVes_Template::kMetre}) {
        view.importPath = saved(unit);
        EXPECT_EQ(view.importFrom(), 1);
    }
    EXPECT_TRUE(host->messageTexts().isEmpty());
    QStringList lengths;
    for (CVes_TableBaseLine* row : t.lines())
        if (row->isSteelLine() && !row->isNull())
            lengths << QString::number(static_cast<CVes_SetupTableLine*>(row)->m_steel.getLength(0));
    // Only the last four bars are the imported ones: 5000 and 6000 from each import.
    EXPECT_EQ(lengths.mid(lengths.size() - 4).join(u','), QStringLiteral("5000,6000,5000,6000"));
}

TEST_F(Import, ADamagedOrCancelledFileImportsNothing)
{
    // Before any importPath is set, importFrom returns 0 silently. A file that is not a bar list
    // also returns 0 and leaves the list as it was, but gives one message.
    EXPECT_EQ(view.importFrom(), 0);
    EXPECT_TRUE(host->messages().empty());
    const QString path = folder.filePath(QStringLiteral("broken.pld"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a bar list");
    file.close();
    view.importPath = path;
    EXPECT_EQ(view.importFrom(), 0);
    EXPECT_EQ(describe(t), QStringLiteral("EBBbTBIU 0,1,3,0"));
    EXPECT_EQ(host->messages().size(), 1u);
}

} // namespace
