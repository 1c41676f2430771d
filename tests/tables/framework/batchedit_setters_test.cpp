// Writing one value into every selected, unlocked bar row of the current
// page: which rows change, what empty rows become, the special rules of some
// fields, and the one undo step with the changed flags.

#include "tests/tables/framework/batchedit_support.h"

#include "core/geometry/text.h"
#include "envora/rules.h"
#include "tables/framework/cellentry.h"
#include "tests/support/recordinghost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test::BarTable;

// Which rows a setter writes

struct SetterCase {
    // Label used both when a failing case is printed and, through the name generator of the suite,
    // as the test's suffix, so each case needs a distinct name made of letters and digits only.
    const char* name;
    // The lambdas in the suite take auto&, which deduces CVes_TableBase& here, so a case can call
    // any setter of the table base on the BarTable passed in.
    std::function<void(CVes_TableBase&)> set;
    // Must hold on the one bar that takes the edit and fail on every other bar, so the new value
    // must differ from what the test bars start with.
    std::function<bool(const CVes_Steel&)> written;  // the row shows the new value
};

// Lets gtest print a failing parameter by its name instead of dumping the std::function members.
std::ostream& operator<<(std::ostream& os, const SetterCase& c)
{
    return os << c.name;
}

class Setter : public testing::TestWithParam<SetterCase> {};

// Page 1 holds rows 0-3 (0 and 2 selected, 2 locked, 3 a text line), page 2
// rows 4-5.
TEST_P(Setter, WritesSelectedUnlockedBarRowsOfThePageOnly)
{
    // The positions in show's selection list count from 1: {1, 3, 4} selects rows 0, 2 and 3, of
    // which only row 0 is an unlocked bar.
    const SetterCase& c = GetParam();
    BarTable table(4);
    table.addBar(10.0f, 1);
    table.addBar(10.0f, 1);
    table.addBar(10.0f, 1)->setLock(1);
    table.addTextLine();
    table.addBar(10.0f, 1);
    table.addBar(10.0f, 1);
    // Page 1 is shown with its selection; rows 4 and 5 sit on page 2, so their staying unchanged
    // shows the setter works on the current page only.
    table.show(1, {1, 3, 4});

    c.set(table);

    // Row 1 is on page 1 but not selected, row 2 is selected but locked, and rows 4 and 5 are off
    // the page, so only row 0 may take the value.
    EXPECT_TRUE(c.written(table.bar(0)));
    for (int i : {1, 2, 4, 5})
        EXPECT_FALSE(c.written(table.bar(i))) << "row " << i;
    // However many rows changed, the whole edit must be one undo step, not one per row.
    EXPECT_TRUE(table.edited());
    EXPECT_EQ(table.m_undoSteps, 1);
}

// A selection that holds only locked bars must leave no trace: no value written, no flags and no
// undo step.
TEST_P(Setter, OnlyLockedRowsSelectedChangeNothing)
{
    const SetterCase& c = GetParam();
    BarTable table(4);
    table.addBar(10.0f, 1)->setLock(1);
    table.addBar(10.0f, 1);
    // Only row 0, the locked one, is selected; the unlocked row 1 stays out of the selection.
    table.show(1, {1});

    c.set(table);

    EXPECT_FALSE(c.written(table.bar(0)));
    EXPECT_TRUE(table.untouched());
}

// A namespace-scope constant so that the captureless lambdas of the suite can name the variable
// without capturing it.
const QString kL = QStringLiteral("L");

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, Setter,
    testing::Values(
        SetterCase{"Diameter", [](auto& t) { t.setSelLineDN(20.0f); },
                   [](const CVes_Steel& b) { return b.DN == 20.0f; }},
        SetterCase{"Grade", [](auto& t) { t.setSelLineGrade(5); },
                   [](const CVes_Steel& b) { return b.grade == 5; }},
        SetterCase{"BarType", [](auto& t) { t.setSelLineSteelType(1); },
                   [](const CVes_Steel& b) { return b.steelType == 1; }},
        SetterCase{"Shape", [](auto& t) { t.setSelLineSteelRecord(test::kStirrup); },
                   [](const CVes_Steel& b) { return b.getRecordId() == test::kStirrup; }},
        SetterCase{"Count", [](auto& t) { t.setSellineGenshu(9); },
                   [](const CVes_Steel& b) { return b.count == 9; }},
        SetterCase{"AutoCal", [](auto& t) { t.setSelLineAutoCal(0); },
                   [](const CVes_Steel& b) { return b.calcLength == 0; }},
        SetterCase{"CalcType", [](auto& t) { t.setSelLineSteelCalType(1); },
                   [](const CVes_Steel& b) { return b.isGuJin() == 1; }},
        SetterCase{"OutDim", [](auto& t) { t.setSelLineOutDim(0); },
                   [](const CVes_Steel& b) { return b.getOutDim() == 0; }},
        SetterCase{"MultiValue", [](auto& t) { t.setSelLineMultVar(1); },
                   [](const CVes_Steel& b) { return b.isMultiVal() == 1; }},
        SetterCase{"Groups", [](auto& t) { t.setSelLineGroup(3); },
                   [](const CVes_Steel& b) { return b.getMultiGroup() == 3; }},
        SetterCase{"Variable", [](auto& t) { t.setSelLineVarValue(kL, 4321.0); },
                   [](const CVes_Steel& b) { return b.getVarValue(kL) == 4321.0; }},
        SetterCase{"VariableFormula", [](auto& t) { t.setSelLineVarValue(kL, QStringLiteral("1000+234")); },
                   [](const CVes_Steel& b) { return b.getVarValue(kL) == 1234.0; }},
        SetterCase{"VariableEnd", [](auto& t) { t.setSelLineVarValueE(kL, 7777.0); },
                   [](const CVes_Steel& b) { return b.getVarValueE(kL) == 7777.0; }},
        SetterCase{"VariableEndFormula", [](auto& t) { t.setSelLineVarValueE(kL, QStringLiteral("7000+1")); },
                   [](const CVes_Steel& b) { return b.getVarValueE(kL) == 7001.0; }},
        SetterCase{"HookLeft", [](auto& t) { t.setSelLineHookLeft(1); },
                   [](const CVes_Steel& b) { return b.getHookLeft().enabled == 1; }},
        SetterCase{"HookRightAngle", [](auto& t) { t.setSelLineHookRightAng(2); },
                   [](const CVes_Steel& b) { return b.getHookRight().kind == 2; }},
        SetterCase{"HookLeftDirection", [](auto& t) { t.setSelLineHookLeftDirect(16); },
                   [](const CVes_Steel& b) { return b.getHookLeft().param == 16; }},
        SetterCase{"HookFlip", [](auto& t) { t.setSelLineHookDirectFan(0); },
                   [](const CVes_Steel& b) { return b.getHookLeft().param == 16; }},
        SetterCase{"ConnectStyle", [](auto& t) { t.setSelLineConnect_Style_Left(3); },
                   [](const CVes_Steel& b) { return b.getLConnect()->type == 3; }},
        SetterCase{"ConnectLength", [](auto& t) { t.setSelLineConnect_Len_Right(480); },
                   [](const CVes_Steel& b) { return b.getRConnect()->param == 480; }},
        SetterCase{"ConnectState", [](auto& t) { t.setSelLineConnect_State_Left(0); },
                   [](const CVes_Steel& b) { return b.getLConnect()->flag == 0; }},
        SetterCase{"ConnectThread", [](auto& t) { t.setSelLineConnect_SiKou_Right(0); },
                   [](const CVes_Steel& b) { return b.getRConnect()->direction == 0; }},
        SetterCase{"ConnectOtherThread", [](auto& t) { t.setSelLineConnect_SiKouOrther_Left(0); },
                   [](const CVes_Steel& b) { return b.getLConnect()->farDirection == 0; }},
        SetterCase{"ConnectOtherDiameter", [](auto& t) { t.setSelLineConnect_DNOrther_Right(25.0f); },
                   [](const CVes_Steel& b) { return b.getRConnect()->farDN == 25.0f; }},
        SetterCase{"MidState", [](auto& t) { t.setSelLineMidConnect_State(7); },
                   [](const CVes_Steel& b) { return b.getMidConnectArray().size() == 1 && b.getMidConnectArray()[0]->stat == 7; }},
        SetterCase{"MidCount", [](auto& t) { t.setSelLineMidConnect_Num(5); },
                   [](const CVes_Steel& b) { return b.getMidConnectArray().size() == 1 && b.getMidConnectArray()[0]->valueA == 5; }},
        SetterCase{"MidStyle", [](auto& t) { t.setSelLineMidConnect_Style(6); },
                   [](const CVes_Steel& b) { return b.getMidConnectArray().size() == 1 && b.getMidConnectArray()[0]->style == 6; }},
        SetterCase{"MidStock", [](auto& t) { t.setSelLineMidConnect_DingChi(12000); },
                   [](const CVes_Steel& b) { return b.getMidConnectArray().size() == 1 && b.getMidConnectArray()[0]->fixedLength == 12000; }},
        SetterCase{"MidAutoCount", [](auto& t) { t.setSelLineMidConnect_AutoCal(0); },
                   [](const CVes_Steel& b) { return b.getMidConnectArray().size() == 1 && b.getMidConnectArray()[0]->autoCount == 0; }},
        SetterCase{"MidFormula", [](auto& t) { t.setSelLineMidConnect_NumString(QStringLiteral("L/9000")); },
                   [](const CVes_Steel& b) { return b.getMidConnectArray().size() == 1 && b.getMidConnectArray()[0]->countText == QStringLiteral("L/9000"); }},
        SetterCase{"TextBigger", [](auto& t) { t.setSelLineTextBig(); },
                   [](const CVes_Steel& b) {
                       // A default bar given the straight-bar shape gives the height a row starts
                       // with, so the check is that one call added exactly 10 to it.
                       CVes_Steel fresh;
                       fresh.setRecordId(test::kStraightBar);
                       return b.getVar(kL)->m_height == fresh.getVar(kL)->m_height + 10;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty filler rows

struct EmptyRowCase {
    // Each case also runs a second time with a content set that keeps count, remark and shape, and
    // then nothing may be reset.
    const char* name;
    std::function<void(CVes_TableBase&)> set;
    // When true and the content set keeps nothing, the row's count falls from 4 to 0 and its
    // remark to an empty string.
    bool resetsCount;  // count and remark follow the user's content set
    // When true and the content set keeps nothing, the row's shape record becomes null.
    bool resetsShape;
};

std::ostream& operator<<(std::ostream& os, const EmptyRowCase& c)
{
    return os << c.name;
}

class EmptyRow : public testing::TestWithParam<EmptyRowCase> {};

// An empty filler row written through one of these setters stops being empty, and then what it
// carried over is cleared unless the content set keeps it.
TEST_P(EmptyRow, BecomesARealRowResetByTheContentSet)
{
    const EmptyRowCase& c = GetParam();
    // The table, its empty row and the content scope are built anew in each pass, so the two
    // passes share no state.
    for (const bool keep : {false, true}) {
        // Count, remark and shape bits kept, or none of them.
        test::ContentScope content(keep ? 0x40 | 0x80 | 0x10 : 0x01);
        BarTable table;
        table.addEmptyBar(10.0f, 1);
        table.show(1, {1});

        c.set(table);

        const CVes_Steel& bar = table.bar(0);
        EXPECT_EQ(table.line(0)->isNull(), 0) << keep;
        // A count and remark of 4 and the remark set up by addEmptyBar survive whenever the case
        // does not reset them or the content set keeps them.
        const bool countGone = c.resetsCount && !keep;
        EXPECT_EQ(bar.count, countGone ? 0 : 4) << keep;
        EXPECT_EQ(bar.remark, countGone ? QString() : QStringLiteral("备注")) << keep;
        const bool shapeGone = c.resetsShape && !keep;
        EXPECT_EQ(bar.getRecordId().isNull(), shapeGone) << keep;
        // Turning the row real and clearing its fields count as part of the same undo step as the
        // written value.
        EXPECT_EQ(table.m_undoSteps, 1) << keep;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, EmptyRow,
    testing::Values(
        EmptyRowCase{"Grade", [](auto& t) { t.setSelLineGrade(3); }, true, true},
        EmptyRowCase{"BarType", [](auto& t) { t.setSelLineSteelType(1); }, true, true},
        EmptyRowCase{"AutoCal", [](auto& t) { t.setSelLineAutoCal(1); }, true, true},
        EmptyRowCase{"CalcType", [](auto& t) { t.setSelLineSteelCalType(0); }, true, true},
        EmptyRowCase{"OutDim", [](auto& t) { t.setSelLineOutDim(1); }, true, true},
        EmptyRowCase{"Groups", [](auto& t) { t.setSelLineGroup(2); }, true, true},
        EmptyRowCase{"Count", [](auto& t) { t.setSellineGenshu(4); }, false, false},
        EmptyRowCase{"MultiValue", [](auto& t) { t.setSelLineMultVar(0); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the shape is the one case that resets the carried count and remark while still giving
// the row a shape, the new one, instead of a null record.
TEST(BatchEditSetters, ShapeOnAnEmptyRowResetsCountAndRemarkButKeepsTheNewShape)
{
    // The content scope is the same as in the EmptyRow test's pass that keeps nothing.
    test::ContentScope content(0x01);
    BarTable table;
    table.addEmptyBar();
    table.show(1, {1});
    table.setSelLineSteelRecord(test::kStirrup);
    EXPECT_EQ(table.bar(0).getRecordId(), test::kStirrup);
    EXPECT_EQ(table.bar(0).count, 0);
    EXPECT_EQ(table.bar(0).remark, QString());
    EXPECT_EQ(table.line(0)->isNull(), 0);
}

// A hook setter writes its field into an empty row without making the row real, so nothing carried
// over is cleared.
TEST(BatchEditSetters, OtherSettersWriteAnEmptyRowButLeaveItEmpty)
{
    test::ContentScope content(0x01);
    BarTable table;
    table.addEmptyBar();
    table.show(1, {1});
    table.setSelLineHookLeft(1);
    EXPECT_EQ(table.bar(0).getHookLeft().enabled, 1);
    // The row still reports itself empty, and so its count of 4 stays.
    EXPECT_EQ(table.line(0)->isNull(), 1);
    EXPECT_EQ(table.bar(0).count, 4);
}

// Diameter

TEST(BatchEditSetters, DiameterAboveTwelveRaisesGradeOneAndConnectionsFollow)
{
    // With grade 1 at a diameter above 12, the bar moves up one grade, and a connection follows
    // the new diameter only where its far diameter matched the old one.
    BarTable table;
    table.addBar(10.0f, 1, [](CVes_Steel& b) {
        // The far diameter equals the bar's own 10, so after the edit it reads 14.
        b.getLConnect()->farDN = 10.0f;  // leads to a bar of the same size
        b.getRConnect()->farDN = 16.0f;  // leads to another size
    });
    // A grade-3 bar keeps its grade at 14, so the rise is not applied to every grade.
    table.addBar(10.0f, 3);
    table.show(1, {1, 2});

    table.setSelLineDN(14.0f);

    EXPECT_EQ(table.bar(0).grade, 2);
    EXPECT_EQ(table.bar(1).grade, 3);
    EXPECT_EQ(table.bar(0).getLConnect()->farDN, 14.0f);
    EXPECT_EQ(table.bar(0).getRConnect()->farDN, 16.0f);
    // The shape variable d carries the diameter, so it is rewritten with DN.
    EXPECT_EQ(table.bar(0).getVarValue(QStringLiteral("d")), 14.0);
    EXPECT_EQ(table.m_undoSteps, 1);

    // Twelve itself does not raise the grade.
    table.show(1, {1});
    table.bar(0).grade = 1;
    table.setSelLineDN(12.0f);
    EXPECT_EQ(table.bar(0).grade, 1);
}

// On an empty row the grade is not raised by one from the old grade but looked up for the new
// diameter: 14 gives grade 3, where the rule on a real bar would give 2.
TEST(BatchEditSetters, DiameterOnAnEmptyRowTakesTheDefaultGrade)
{
    test::ContentScope content(0x01);
    BarTable table;
    table.addEmptyBar(10.0f, 1);
    table.show(1, {1});

    table.setSelLineDN(14.0f);

    const CVes_Steel& bar = table.bar(0);
    EXPECT_EQ(bar.grade, Info_getSteelGrade(14.0f));
    EXPECT_EQ(bar.grade, 3);
    // Count and remark are cleared as for any setter that turns an empty row real.
    EXPECT_EQ(bar.count, 0);
    EXPECT_EQ(bar.remark, QString());
    EXPECT_EQ(table.line(0)->isNull(), 0);
}

// One refused diameter with the message expected for it, byte for byte as UTF-8 text.
struct BadDiameterCase {
    const char* name;
    float d;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const BadDiameterCase& c)
{
    return os << c.name;
}

class BadDiameter : public testing::TestWithParam<BadDiameterCase> {};

// A refused diameter is reported once with a stop icon, and the bar keeps its old 10 with no flags
// or undo step.
TEST_P(BadDiameter, IsReportedAndChangesNothing)
{
    const BadDiameterCase& c = GetParam();
    // Holds the host that records what the setter reports; the messages are read through it after
    // the call.
    test::HostScope host;
    BarTable table;
    table.addBar(10.0f, 1);
    table.show(1, {1});

    table.setSelLineDN(c.d);

    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(host->messages()[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(table.bar(0).DN, 10.0f);
    EXPECT_TRUE(table.untouched());
}

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, BadDiameter,
    testing::Values(BadDiameterCase{"NotInSizeTable", 13.0f, "13 ——钢筋直径值输入不正确！\n"},
                    BadDiameterCase{"Fraction", 7.5f, "7.5 ——钢筋直径值输入不正确！\n"},
                    BadDiameterCase{"Zero", 0.0f, "0 ——钢筋直径值输入不正确！\n"},
                    BadDiameterCase{"Negative", -8.0f, "-8 ——钢筋直径值输入不正确！\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A length typed into the bar pane, start or end value, is kept in whole
// millimetres, as the shape cell keeps it, so that the bar is cut what its
// shape shows: 6000.5 is 6001 (it was drawn 6001 and cut 6000), 7000.4 is
// 7000.
TEST(BatchEdit, APaneLengthIsKeptInWholeMillimetres)
{
    // No message may appear in this test, so each rounded value is accepted silently.
    test::HostScope host;
    BarTable table;
    table.addBar(10.0f, 1);
    table.show(1, {1});
    // Two worked cases: 6000.5 becomes 6001 and 7000.4 becomes 7000, stored in m_value and
    // m_value2 respectively.
    table.setSelLineVarValue(kL, QStringLiteral("6000.5"));
    EXPECT_DOUBLE_EQ(table.bar(0).getVar(kL)->m_value, 6001.0);
    table.setSelLineVarValueE(kL, QStringLiteral("7000.4"));
    EXPECT_DOUBLE_EQ(table.bar(0).getVar(kL)->m_value2, 7000.0);
    // A whole number is stored as typed.
    table.setSelLineVarValue(kL, QStringLiteral("5000"));
    EXPECT_DOUBLE_EQ(table.bar(0).getVar(kL)->m_value, 5000.0);
    EXPECT_TRUE(host->messages().empty());
}

// A dimension typed into the bar pane, start or end value, is held as its
// cell holds it: refused once with what the field takes, no bar changed.
struct BadDimensionCase {
    // Label of the case, used for printing and for the test's name.
    const char* name;
    // When true, the text goes to the end value through setSelLineVarValueE; otherwise to the
    // start value.
    bool end;
    // The text as typed, in UTF-8, which may hold full-width characters.
    const char* typed;
    const char* message;  // the one message
};

std::ostream& operator<<(std::ostream& os, const BadDimensionCase& c)
{
    return os << c.name;
}

class BadDimension : public testing::TestWithParam<BadDimensionCase> {};

TEST_P(BadDimension, IsRefusedAndChangesNothing)
{
    const BadDimensionCase& c = GetParam();
    test::HostScope host;
    BarTable table;
    table.addBar(10.0f, 1);
    table.show(1, {1});
    // The whole variable is copied before the call, so both its start and end values can be
    // compared with what they were.
    const CVes_Variable before = *table.bar(0).getVar(kL);

    const QString typed = QString::fromUtf8(c.typed);
    // Only one of the two setters runs, chosen by the case.
    c.end ? table.setSelLineVarValueE(kL, typed) : table.setSelLineVarValue(kL, typed);

    ASSERT_EQ(host->messages().size(), 1u);
    // The recorded text is turned into a UTF-8 std::string and compared with the raw bytes of the
    // case.
    EXPECT_EQ(host->messages()[0].text.toStdString(), c.message);
    EXPECT_EQ(table.bar(0).getVar(kL)->m_value, before.m_value);
    EXPECT_EQ(table.bar(0).getVar(kL)->m_value2, before.m_value2);
    // A refusal must leave no flags and no undo step, as well as no changed value.
    EXPECT_TRUE(table.untouched());
}

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, BadDimension,
    testing::Values(BadDimensionCase{"Letters", false, "abc", "[abc] 不能计算：变量abc没有定义！"},
                    BadDimensionCase{"UnknownVariable", false, "X+1", "[X+1] 不能计算：变量X没有定义！"},
                    BadDimensionCase{"BeyondTheField", false, "99999999999",
                                     "[99999999999] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"PastTheLeast", false, "-1000001",
                                     "[-1000001] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"BelowNothing", false, "-5", "[-5] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"Exponent", false, "1e6", "[1e6] 不能计算：变量e6没有定义！"},
                    BadDimensionCase{"EndLetters", true, "abc", "[abc] 不能计算：变量abc没有定义！"},
                    BadDimensionCase{"EndBelowNothing", true, "-1200", "[-1200] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"EndBeyondTheField", true, "1e7", "[1e7] 不能计算：变量e7没有定义！"},
                    BadDimensionCase{"MinusAlone", false, "-", "[-] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"SignsAlone", false, " + - ", "[ + - ] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"EndMinusAlone", true, "－", "[－] 尺寸必须是0到1000000之间的数"},
                    BadDimensionCase{"FullWidthBelowNothing", false, "－５",
                                     "[－５] 尺寸必须是0到1000000之间的数"}),
    [](const auto& info) { return std::string(info.param.name); });

// Digits and marks typed in their full-width forms (a Chinese input
// method's) are taken in the pane as in the cell, and the bar holds the
// value that was checked.
struct FullWidthDimensionCase {
    // Label of the case, used for printing and for the test's name.
    const char* name;
    // When true, the text goes to the end value; otherwise to the start value.
    bool end;
    const char* typed;
    // The number the bar must hold once the full-width text is read as its plain form.
    double value;
};

std::ostream& operator<<(std::ostream& os, const FullWidthDimensionCase& c)
{
    return os << c.name;
}

class FullWidthDimension : public testing::TestWithParam<FullWidthDimensionCase> {};

// A full-width entry is accepted without any message, and the bar holds the plain number.
TEST_P(FullWidthDimension, IsTakenAsItsPlainForm)
{
    const FullWidthDimensionCase& c = GetParam();
    test::HostScope host;
    BarTable table;
    table.addBar(10.0f, 1);
    table.show(1, {1});

    const QString typed = QString::fromUtf8(c.typed);
    c.end ? table.setSelLineVarValueE(kL, typed) : table.setSelLineVarValue(kL, typed);

    // An empty message list shows the full-width text passed the same checks as plain digits.
    EXPECT_TRUE(host->messages().empty());
    EXPECT_EQ(c.end ? table.bar(0).getVarValueE(kL) : table.bar(0).getVarValue(kL), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, FullWidthDimension,
    testing::Values(FullWidthDimensionCase{"Digits", false, "４０００", 4000.0},
                    FullWidthDimensionCase{"Formula", false, "３０００＋５００", 3500.0},
                    FullWidthDimensionCase{"EndDigits", true, "１２００", 1200.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Special rules

TEST(BatchEditSetters, ConnectionTypeNineIsAReversedStraightCoupler)
{
    // Type 9 is stored as type 8, and the thread direction of that end, set to 1 beforehand, is
    // reset to 0.
    BarTable table;
    table.addBar(20.0f, 3, [](CVes_Steel& b) { b.getRConnect()->direction = 1; });
    table.show(1, {1});
    table.setSelLineConnect_Style_Right(9);
    EXPECT_EQ(table.bar(0).getRConnect()->type, 8);
    EXPECT_EQ(table.bar(0).getRConnect()->direction, 0);
    // The pane's read-back reports the stored 8 for the selection, not the 9 that was typed.
    EXPECT_EQ(table.isSameConnect_Style_RightOfSelLine(), 8);
    EXPECT_EQ(table.isSameConnect_SiKou_RightOfSelLine(), 0);
}

// Style 1 writes into each bar's connection length the lap length the table computes from the
// bar's grade, diameter and bar type under the seismic and concrete values set below.
TEST(BatchEditSetters, TiedLapTakesTheLapLengthOfTheBar)
{
    BarTable table;
    // The lap length depends on these table-wide values, so they are set before any bar is edited.
    table.setExVarVal(CVes_TableBase::kVarSeismic, 3.0);
    table.setExVarVal(CVes_TableBase::kVarConcrete, 30.0);
    // A length of 7 on both ends of row 0 must be overwritten by the computed lap length.
    table.addBar(20.0f, 3, [](CVes_Steel& b) { b.getLConnect()->param = 7; b.getRConnect()->param = 7; });
    // Row 1 differs in diameter and bar type, so it gets a lap length of its own.
    table.addBar(12.5f, 3, [](CVes_Steel& b) { b.steelType = 1; });
    table.show(1, {1, 2});

    table.setSelLineConnect_Style_Left(1);
    table.setSelLineConnect_Style_Right(1);

    const int lap20 = table.getLle(3, 20, 0);
    // 12.5 is passed as 12, the diameter the setter is expected to use for the 12.5 bar.
    const int lap12 = table.getLle(3, 12, 1);  // diameter truncated
    // A positive lap length keeps the equality checks from passing on two zeros.
    ASSERT_GT(lap20, 0);
    EXPECT_EQ(table.bar(0).getLConnect()->param, lap20);
    EXPECT_EQ(table.bar(0).getRConnect()->param, lap20);
    EXPECT_EQ(table.bar(1).getLConnect()->param, lap12);
    EXPECT_EQ(table.bar(0).getLConnect()->type, 1);

    // Other types keep length and thread.
    table.setSelLineConnect_Style_Left(3);
    EXPECT_EQ(table.bar(0).getLConnect()->param, lap20);
    // Three setter calls, each one undo step.
    EXPECT_EQ(table.m_undoSteps, 3);
}

// One case of setSelLineHookDirectFan, called with which on a bar whose left hook has direction 16
// and whose right hook has 8.
struct FlipCase {
    const char* name;
    // 0 flips both hooks, 1 only the left, 2 only the right; 3 matches none of these and changes
    // nothing.
    unsigned int which;
    int left;   // directions afterwards, from left 16, right 8
    int right;
    // When false the bar is unchanged, and so no undo step is recorded.
    bool changes;
};

std::ostream& operator<<(std::ostream& os, const FlipCase& c)
{
    return os << c.name;
}

class HookFlip : public testing::TestWithParam<FlipCase> {};

// Flipping swaps 16 and 8 on each chosen hook: the left 16 becomes 8 and the right 8 becomes 16.
TEST_P(HookFlip, SwapsSixteenAndEight)
{
    const FlipCase& c = GetParam();
    BarTable table;
    table.addBar(10.0f, 1, [](CVes_Steel& b) {
        CVes_Hook left = b.getHookLeft();
        left.param = 16;
        b.setHookLeft(left);
        CVes_Hook right = b.getHookRight();
        right.param = 8;
        b.setHookRight(right);
    });
    table.show(1, {1});
    // An unknown selector gives no undo step, which the case table marks with changes false.
    table.setSelLineHookDirectFan(c.which);
    EXPECT_EQ(table.bar(0).getHookLeft().param, c.left);
    EXPECT_EQ(table.bar(0).getHookRight().param, c.right);
    EXPECT_EQ(table.m_undoSteps, c.changes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BatchEdit, HookFlip,
                         testing::Values(FlipCase{"Both", 0, 8, 16, true},
                                         FlipCase{"Left", 1, 8, 8, true},
                                         FlipCase{"Right", 2, 16, 16, true},
                                         FlipCase{"Unknown", 3, 16, 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A left direction of 0, neither 16 nor 8, becomes 16 under a left flip.
TEST(BatchEditSetters, FlipTurnsAnyOtherDirectionToSixteen)
{
    BarTable table;
    table.addBar(10.0f, 1, [](CVes_Steel& b) {
        CVes_Hook left = b.getHookLeft();
        left.param = 0;
        b.setHookLeft(left);
    });
    table.show(1, {1});
    table.setSelLineHookDirectFan(1);
    EXPECT_EQ(table.bar(0).getHookLeft().param, 16);
}

// A typed length is written only when every selected bar has calcLength 0; if any has 1, the edit
// is refused as a whole.
TEST(BatchEditSetters, StoredLengthOnlyWhenEveryBarHasItsLengthTyped)
{
    BarTable table;
    table.addBar(10.0f, 1, [](CVes_Steel& b) { b.calcLength = 0; });
    table.addBar(10.0f, 1, [](CVes_Steel& b) { b.calcLength = 1; });
    table.show(1, {1, 2});
    // Row 1 computes its length, so neither row changes and no flags or undo step are left.
    table.setSelLineDlLength(2345);
    EXPECT_NE(table.bar(0).length, 2345.0f);
    EXPECT_TRUE(table.untouched());

    // With only the row that has calcLength 0 selected, the length is written and the pane reads
    // it back.
    table.show(1, {1});
    table.setSelLineDlLength(2345);
    EXPECT_EQ(table.bar(0).length, 2345.0f);
    EXPECT_EQ(table.isSameDlLengthOfSelLine(), 2345);
    EXPECT_EQ(table.m_undoSteps, 1);
}

// The setters of typed lengths pass over a varying bar, whose cut lengths
// follow its shape bar by bar: the plain bars beside it take the edit, and
// the user is told once why the varying one did not.
struct TypedLengthSetterCase {
    // Label of the case, used for printing and for the test's name.
    const char* name;
    // The setter under test, called once on the two-row selection.
    std::function<void(CVes_TableBase&)> set;
    int calcLengthBefore; // of both bars
    int calcLengthAfter;  // of the plain bar
    float lengthAfter;    // of the plain bar
};

std::ostream& operator<<(std::ostream& os, const TypedLengthSetterCase& c)
{
    return os << c.name;
}

class TypedLengthSetter : public testing::TestWithParam<TypedLengthSetterCase> {};

TEST_P(TypedLengthSetter, PassesOverAVaryingBar)
{
    const TypedLengthSetterCase& c = GetParam();
    test::HostScope host;
    BarTable table;
    // Both bars start from the same state: length 1000 and start value 3000 for L, with calcLength
    // taken from the case.
    const auto before = [&c](CVes_Steel& b) {
        b.calcLength = c.calcLengthBefore;
        b.length = 1000.0f;
        b.setVarValue(QStringLiteral("L"), 3000.0);
    };
    table.addBar(10.0f, 1, before);
    // The second bar differs only by being made varying, with multi-value on and 3 groups.
    table.addBar(10.0f, 1, [&before](CVes_Steel& b) {
        before(b);
        b.setMultiVal(1);
        b.setMultiGroup(3);
    });
    table.show(1, {1, 2});
    c.set(table);
    // With LengthNoLongerComputed, the plain bar turns to a typed length and starts from 3000, the
    // length it showed through L, not from its stored 1000.
    EXPECT_EQ(table.bar(0).calcLength, c.calcLengthAfter);
    EXPECT_EQ(table.bar(0).length, c.lengthAfter);
    EXPECT_EQ(table.bar(1).calcLength, c.calcLengthBefore) << "the varying bar is as it was";
    EXPECT_EQ(table.bar(1).length, 1000.0f);
    // Even with the varying bar passed over, the edit of the plain bar is one undo step.
    EXPECT_EQ(table.m_undoSteps, 1);
    ASSERT_EQ(host->messages().size(), 1u);
    // The single message is the same text the cell entry gives when it refuses such a length.
    EXPECT_EQ(host->messageTexts().front(), cellentry::varyingLengthRefusal());
}

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, TypedLengthSetter,
    testing::Values(TypedLengthSetterCase{"TypedLength",
                                          [](CVes_TableBase& t) { t.setSelLineDlLength(2345); }, 0, 0,
                                          2345.0f},
                    // Turned to a typed length, a bar starts from the length it shows.
                    TypedLengthSetterCase{"LengthNoLongerComputed",
                                          [](CVes_TableBase& t) { t.setSelLineAutoCal(0); }, 1, 0,
                                          3000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A number typed into the bar pane is held to its field as typing it into
// its cell would be: the least and the most are taken, one past either is
// refused with what the field takes, and then no bar changes.
struct PaneNumberCase {
    // Label of the case, used for printing and for the test's name.
    const char* name;
    // Plain function pointers are enough here, since every lambda of the suite captures nothing.
    void (*set)(CVes_TableBase&, int);
    int (*stored)(const CVes_Steel&);
    int least;
    int most;
    const char* takes;
    // Groups only apply to a varying bar, while a typed length is passed over on one, so the
    // TypedLength case sets this to false.
    bool varying = true; // a varying bar (groups take one); a typed length takes a plain bar
};

std::ostream& operator<<(std::ostream& os, const PaneNumberCase& c) { return os << c.name; }

class PaneNumbers : public testing::TestWithParam<PaneNumberCase> {};

// The least and the most values of a field are stored; one below the least or above the most is
// refused with one message, and the bar keeps the last value taken.
TEST_P(PaneNumbers, TakeTheirFieldsRangeOnly)
{
    const PaneNumberCase& c = GetParam();
    BarTable table;
    table.addBar(10.0f, 1, [&c](CVes_Steel& b) {
        // calcLength 0 lets the typed-length setter write; without it the edit would be refused
        // for another reason.
        b.calcLength = 0;
        b.setMultiVal(c.varying ? 1 : 0);
    });
    table.show(1, {1});
    // The most is set last, so after this loop the bar holds c.most, the value each refused call
    // must leave in place.
    for (const int value : {c.least, c.most}) {
        c.set(table, value);
        EXPECT_EQ(c.stored(table.bar(0)), value);
    }
    for (const int value : {c.least - 1, c.most + 1}) {
        // A fresh scope for each refused value, so the message list holds only what that one call
        // reported.
        test::HostScope host;
        const int undoSteps = table.m_undoSteps;
        c.set(table, value);
        EXPECT_EQ(c.stored(table.bar(0)), c.most);
        EXPECT_EQ(table.m_undoSteps, undoSteps);
        // The expected message puts the refused value in square brackets ahead of the field's
        // rule: for Count with -1 it is "[-1] " followed by the text in takes.
        EXPECT_EQ(host->messageTexts(),
                  QStringList{QStringLiteral("[%1] %2").arg(value).arg(QString::fromUtf8(c.takes))});
    }
}

INSTANTIATE_TEST_SUITE_P(
    BatchEdit, PaneNumbers,
    testing::Values(
        PaneNumberCase{"Count", [](CVes_TableBase& t, int v) { t.setSellineGenshu(v); },
                       [](const CVes_Steel& b) { return b.count; }, 0, 99999,
                       "根数必须是0到99999之间的整数"},
        PaneNumberCase{"Groups", [](CVes_TableBase& t, int v) { t.setSelLineGroup(v); },
                       [](const CVes_Steel& b) { return b.getMultiGroup(); }, 0, 99999,
                       "组数必须是0到99999之间的整数"},
        PaneNumberCase{"TypedLength", [](CVes_TableBase& t, int v) { t.setSelLineDlLength(v); },
                       [](const CVes_Steel& b) { return int(b.length); }, 0, 1000000,
                       "断料长度必须是0到1000000之间的数", false}),
    [](const auto& info) { return std::string(info.param.name); });

// With multi-value on, the start value 1000 and end value 4000 of L over 4 groups give a step of
// (4000 - 1000) / (4 - 1) = 1000.
TEST(BatchEditSetters, MultiValueModeAndGroupsGiveTheSteps)
{
    BarTable table;
    table.addBar(10.0f, 1, [](CVes_Steel& b) {
        b.setVarValue(QStringLiteral("L"), 1000.0);
        b.setVarValueE(QStringLiteral("L"), 4000.0);
    });
    table.show(1, {1});
    table.setSelLineMultVar(1);
    table.setSelLineGroup(4);
    EXPECT_EQ(table.isSameMultVarOfSelLine(), 1);
    EXPECT_EQ(table.isSameGroupOfSelLine(), 4);
    EXPECT_DOUBLE_EQ(table.bar(0).getVar(QStringLiteral("L"))->m_step, 1000.0);
    // One undo step for each of the two setters.
    EXPECT_EQ(table.m_undoSteps, 2);
}

// Each mirror toggles its own flag on the shape of the selected unlocked bar, and the two combine,
// but no flags are set and no undo step is recorded.
TEST(BatchEditSetters, MirrorsFlipTheShapeWithoutFlagsOrUndo)
{
    BarTable table;
    table.addBar();
    table.addBar()->setLock(1);
    table.show(1, {1, 2});
    table.setSelLineModelMirrorHor();
    EXPECT_EQ(table.bar(0).getMirror(), CVes_ReferenceBase::kMirrorLeftRight);
    // The locked bar keeps a mirror of 0, so mirroring honours the lock like the other setters.
    EXPECT_EQ(table.bar(1).getMirror(), 0u);
    table.setSelLineModelMirrorVer();
    EXPECT_EQ(table.bar(0).getMirror(),
              CVes_ReferenceBase::kMirrorLeftRight | CVes_ReferenceBase::kMirrorTopBottom);
    EXPECT_TRUE(table.untouched());
}

// Text sizes and printed rows

TEST(BatchEditSetters, TextsShrinkOnlyWhileTheyStayVisible)
{
    // Text height starts at 20 for the whole table, and the flags from that are cleared so only
    // the shrink is checked.
    BarTable table;
    table.addBar();
    table.show(1, {1});
    table.setAllLineSteelTextHigh(20);
    table.clearFlags();

    // One shrink takes the height from 20 to 10.
    table.setSelLineTextSmall();
    EXPECT_EQ(table.bar(0).getVar(QStringLiteral("L"))->m_height, 10);
    EXPECT_EQ(table.m_undoSteps, 1);

    table.clearFlags();
    // A second shrink leaves 10 as it is, and leaves no flags or undo step.
    table.setSelLineTextSmall();
    EXPECT_EQ(table.bar(0).getVar(QStringLiteral("L"))->m_height, 10);
    EXPECT_TRUE(table.untouched());
}

// Setting the text height for the whole table ignores the selection and the page, and skips only
// the locked rows.
TEST(BatchEditSetters, TextHeightOfTheWholeTableSkipsOnlyLockedRows)
{
    BarTable table(2);
    table.addBar();
    table.addBar()->setLock(1);
    table.addBar();  // page 2
    // The selection is empty and row 2 is on page 2, but both are still reached.
    table.show(1, {});

    // A height of 0 is not applied at all, so nothing is flagged.
    table.setAllLineSteelTextHigh(0);
    EXPECT_TRUE(table.untouched());

    table.setAllLineSteelTextHigh(90);
    EXPECT_EQ(table.bar(0).getVar(QStringLiteral("L"))->m_height, 90);
    EXPECT_NE(table.bar(1).getVar(QStringLiteral("L"))->m_height, 90);
    EXPECT_EQ(table.bar(2).getVar(QStringLiteral("L"))->m_height, 90);
    EXPECT_EQ(table.m_undoSteps, 1);
    EXPECT_TRUE(table.edited());
}

// The printed-row setter takes any selected unlocked row, text lines included, then lays the pages
// out again for the new heights.
TEST(BatchEditSetters, PrintedRowsTakeAnyUnlockedRowAndRepage)
{
    BarTable table(4);
    table.addBar();
    table.addTextLine();
    table.addBar();
    table.addBar()->setLock(1);
    // Selection positions 2, 3 and 4 are rows 1 to 3: the text line, a bar and the locked bar.
    table.show(1, {2, 3, 4});

    // A row count of 0 is not applied.
    table.setSelLineHighNum(0);
    EXPECT_TRUE(table.untouched());

    table.setSelLineHighNum(2);
    // Row 0 is not selected and row 3 is locked, so both keep one printed row.
    EXPECT_EQ(table.line(0)->getRows(), 1);
    EXPECT_EQ(table.line(1)->getRows(), 2);
    EXPECT_EQ(table.line(2)->getRows(), 2);
    EXPECT_EQ(table.line(3)->getRows(), 1);
    // 1 + 2 fill three of four rows; the next two-row line goes to page 2.
    EXPECT_EQ(table.getPages(), 2);
    // Two lines, rows 2 and 3, are listed on page 2 after the layout.
    EXPECT_EQ(table.pageLines().size(), 2);
    EXPECT_EQ(table.m_undoSteps, 1);
    EXPECT_TRUE(table.edited());
}

} // namespace
