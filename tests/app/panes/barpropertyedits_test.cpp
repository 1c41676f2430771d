// Edits made in the bar-property pane: each bar item reaches its own batch
// setter of the table (a recording table stands in for it), an edit on a
// real bar list is recorded for undo and marks it changed, the items that
// depend on the edited one show and hide, page and cover items go into the
// table's settings, the in-place buttons run the shape chooser and the
// joint-length rule, and the frame hears of every edit.

#include "tests/app/support/barproperty_support.h"

#include "app/panes/barpropertyedits.h"
#include "app/panes/barpropertyitems.h"
#include "envora/anchorage.h"
#include "shapeui/commonbarsdlg.h"
#include "tables/framework/cellentry.h"
#include "shapeui/shapelistctrl.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

using namespace barprop;
using test::fillBarList;
using test::paneBar;

// A table that records the setters called on it.
class SpyTable {
public:
    // Each call is recorded as "name(args)" in the order made, so a test can compare the whole
    // list against the one call it expects, or against an empty list when no setter should run.
    QStringList calls;

    // A call with no argument text records "name()", as the mirror setters do; `name` is read as
    // Latin-1, which holds for these ASCII setter names.
    void record(const char* name, const QString& args = {}) { calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), args); }
    // QString::number with its default 'g' format and six significant digits gives "2550.7" for
    // 2550.7 and "2.14748e+09" for the largest int, so expected texts must be built through this
    // same helper to match.
    static QString n(double v) { return QString::number(v); }

    // applyBarPropertyEdit is handed this spy in place of a real table, so the spy must offer
    // every setter it may call, and each setter's parameter type decides how the edit's value is
    // converted on the way in.
    void setSelLineMultVar(int v) { record("setSelLineMultVar", n(v)); }
    void setSelLineGroup(int v) { record("setSelLineGroup", n(v)); }
    void setSelLineAutoCal(int v) { record("setSelLineAutoCal", n(v)); }
    void setSelLineDlLength(double v) { record("setSelLineDlLength", n(v)); }
    void setSellineGenshu(int v) { record("setSellineGenshu", n(v)); }
    void setSelLineOutDim(int v) { record("setSelLineOutDim", n(v)); }
    void setSelLineSteelCalType(unsigned v) { record("setSelLineSteelCalType", n(v)); }
    void setSelLineGrade(int v) { record("setSelLineGrade", n(v)); }
    void setSelLineDN(float v) { record("setSelLineDN", n(v)); }
    void setSelLineSteelType(int v) { record("setSelLineSteelType", n(v)); }
    void setSelLineDistMi(const QString& t) { record("setSelLineDistMi", t); }
    void setSelLineDistFei(const QString& t) { record("setSelLineDistFei", t); }
    void setSelLineDistDa(const QString& t) { record("setSelLineDistDa", t); }
    // The two model-mirror setters take no value: the cases pass 0 and 1 and both record a bare
    // call, so the whole number of those edits does not reach the table.
    void setSelLineModelMirrorHor() { record("setSelLineModelMirrorHor"); }
    void setSelLineModelMirrorVer() { record("setSelLineModelMirrorVer"); }
    // The variable's name and the typed text are joined with a comma, so an edit of variable "L"
    // to "3200" records "setSelLineVarValue(L,3200)".
    void setSelLineVarValue(const QString& name, const QString& t) { record("setSelLineVarValue", name + ',' + t); }
    void setSelLineVarValueE(const QString& name, const QString& t) { record("setSelLineVarValueE", name + ',' + t); }
    void setSelLineStartMirrorHor() { record("setSelLineStartMirrorHor"); }
    void setSelLineSteelStartVarValue(const QString& name, const QString& t)
    {
        record("setSelLineSteelStartVarValue", name + ',' + t);
    }
    void setSelLineHookLeft(int v) { record("setSelLineHookLeft", n(v)); }
    void setSelLineHookRight(int v) { record("setSelLineHookRight", n(v)); }
    void setSelLineHookLeftAng(int v) { record("setSelLineHookLeftAng", n(v)); }
    void setSelLineHookRightAng(int v) { record("setSelLineHookRightAng", n(v)); }
    void setSelLineHookLeftDirect(int v) { record("setSelLineHookLeftDirect", n(v)); }
    void setSelLineHookRightDirect(int v) { record("setSelLineHookRightDirect", n(v)); }
    void setSelLineConnect_Style_Left(unsigned v) { record("setSelLineConnect_Style_Left", n(v)); }
    void setSelLineConnect_Style_Right(unsigned v) { record("setSelLineConnect_Style_Right", n(v)); }
    // The connection lengths take an int, so a real edit reaches them without its fraction: 800.9
    // is recorded as 800.
    void setSelLineConnect_Len_Left(int v) { record("setSelLineConnect_Len_Left", n(v)); }
    void setSelLineConnect_Len_Right(int v) { record("setSelLineConnect_Len_Right", n(v)); }
    void setSelLineConnect_State_Left(int v) { record("setSelLineConnect_State_Left", n(v)); }
    void setSelLineConnect_State_Right(int v) { record("setSelLineConnect_State_Right", n(v)); }
    void setSelLineConnect_SiKou_Left(int v) { record("setSelLineConnect_SiKou_Left", n(v)); }
    void setSelLineConnect_SiKou_Right(int v) { record("setSelLineConnect_SiKou_Right", n(v)); }
    void setSelLineConnect_SiKouOrther_Left(int v) { record("setSelLineConnect_SiKouOrther_Left", n(v)); }
    void setSelLineConnect_SiKouOrther_Right(int v) { record("setSelLineConnect_SiKouOrther_Right", n(v)); }
    // A float argument is widened again by n(), and six digits hide the float's rounding: 8.2
    // stored as a float still records "8.2".
    void setSelLineConnect_DNOrther_Left(float v) { record("setSelLineConnect_DNOrther_Left", n(v)); }
    void setSelLineConnect_DNOrther_Right(float v) { record("setSelLineConnect_DNOrther_Right", n(v)); }
    void setSelLineMidConnect_State(int v) { record("setSelLineMidConnect_State", n(v)); }
    void setSelLineMidConnect_Style(unsigned v) { record("setSelLineMidConnect_Style", n(v)); }
    void setSelLineMidConnect_AutoCal(int v) { record("setSelLineMidConnect_AutoCal", n(v)); }
    void setSelLineMidConnect_DingChi(int v) { record("setSelLineMidConnect_DingChi", n(v)); }
    void setSelLineMidConnect_NumString(const QString& t) { record("setSelLineMidConnect_NumString", t); }
};

// One parameter row: the edit to apply and the single call it must produce; when `call` is nullptr
// the edit must return false and leave the spy empty.
struct SetterCase {
    BarPropertyEdit edit;
    const char* call; // nullptr: no setter of the table
};

// Lets googletest print a failing case as its item id instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const SetterCase& c)
{
    return os << c.edit.id;
}

// Builds an edit that carries only an item id and a whole number; every other field keeps its
// default.
BarPropertyEdit whole(int id, int value)
{
    BarPropertyEdit e;
    e.id = id;
    e.whole = value;
    return e;
}
// Builds an edit that carries only an item id and a real number, for length, diameter and
// connection-length items.
BarPropertyEdit real(int id, double value)
{
    BarPropertyEdit e;
    e.id = id;
    e.real = value;
    return e;
}
// Builds a text edit; `name` is the shape variable the text belongs to and stays empty for items
// that have none.
BarPropertyEdit text(int id, const char* value, const char* name = "")
{
    BarPropertyEdit e;
    e.id = id;
    e.text = QString::fromUtf8(value);
    e.name = QString::fromUtf8(name);
    return e;
}

class BarSetters : public ::testing::TestWithParam<SetterCase> {};

TEST_P(BarSetters, EachItemCallsItsOwnSetter)
{
    SpyTable spy;
    const SetterCase& c = GetParam();
    // The return value must say whether a setter ran: true exactly when a call is expected, so
    // items the pane writes itself report false.
    EXPECT_EQ(applyBarPropertyEdit(spy, c.edit), c.call != nullptr);
    EXPECT_EQ(spy.calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList{});
}

// Each case is named by its item id. Left and right items of the same kind differ by ten (hook 301
// and 311, connection style 401 and 411), and each id must reach its own setter, so a swapped left
// and right end shows up as a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Items, BarSetters,
    ::testing::Values(
        SetterCase{whole(102, 1), "setSelLineMultVar(1)"},
        SetterCase{whole(103, 3), "setSelLineGroup(3)"},
        SetterCase{whole(105, 0), "setSelLineAutoCal(0)"},
        SetterCase{real(106, 2550.7), "setSelLineDlLength(2550.7)"},
        SetterCase{whole(107, 6), "setSellineGenshu(6)"},
        SetterCase{whole(108, 1), "setSelLineOutDim(1)"},
        SetterCase{whole(109, 1), "setSelLineSteelCalType(1)"},
        SetterCase{whole(111, 12), "setSelLineGrade(12)"},
        SetterCase{real(112, 6.5), "setSelLineDN(6.5)"},
        SetterCase{whole(113, 1), "setSelLineSteelType(1)"},
        SetterCase{text(121, "100"), "setSelLineDistMi(100)"},
        SetterCase{text(122, "200"), "setSelLineDistFei(200)"},
        SetterCase{text(123, "150"), "setSelLineDistDa(150)"},
        SetterCase{whole(202, 0), "setSelLineModelMirrorHor()"},
        SetterCase{whole(203, 1), "setSelLineModelMirrorVer()"},
        SetterCase{text(221, "3200", "L"), "setSelLineVarValue(L,3200)"},
        SetterCase{text(222, "3600", "L"), "setSelLineVarValueE(L,3600)"},
        SetterCase{whole(252, 0), "setSelLineStartMirrorHor()"},
        SetterCase{text(261, "50", "a"), "setSelLineSteelStartVarValue(a,50)"},
        SetterCase{whole(301, 1), "setSelLineHookLeft(1)"},
        SetterCase{whole(311, 0), "setSelLineHookRight(0)"},
        SetterCase{whole(302, 2), "setSelLineHookLeftAng(2)"},
        SetterCase{whole(312, 4), "setSelLineHookRightAng(4)"},
        SetterCase{whole(303, 16), "setSelLineHookLeftDirect(16)"},
        SetterCase{whole(313, 8), "setSelLineHookRightDirect(8)"},
        SetterCase{whole(401, 7), "setSelLineConnect_Style_Left(7)"},
        SetterCase{whole(411, 4), "setSelLineConnect_Style_Right(4)"},
        SetterCase{real(402, 800.9), "setSelLineConnect_Len_Left(800)"},
        SetterCase{real(412, 35), "setSelLineConnect_Len_Right(35)"},
        SetterCase{whole(403, 1), "setSelLineConnect_State_Left(1)"},
        SetterCase{whole(413, 0), "setSelLineConnect_State_Right(0)"},
        SetterCase{whole(404, 0), "setSelLineConnect_SiKou_Left(0)"},
        SetterCase{whole(414, 1), "setSelLineConnect_SiKou_Right(1)"},
        SetterCase{whole(405, 1), "setSelLineConnect_SiKouOrther_Left(1)"},
        SetterCase{whole(415, 0), "setSelLineConnect_SiKouOrther_Right(0)"},
        SetterCase{real(406, 6.5), "setSelLineConnect_DNOrther_Left(6.5)"},
        SetterCase{real(416, 8.2), "setSelLineConnect_DNOrther_Right(8.2)"},
        SetterCase{whole(4001, 1), "setSelLineMidConnect_State(1)"},
        SetterCase{whole(4002, 5), "setSelLineMidConnect_Style(5)"},
        SetterCase{whole(4003, 0), "setSelLineMidConnect_AutoCal(0)"},
        SetterCase{whole(4004, 9000), "setSelLineMidConnect_DingChi(9000)"},
        SetterCase{text(4005, "2"), "setSelLineMidConnect_NumString(2)"},
        // The bar number, page and cover items are written by the pane itself.
        SetterCase{text(101, "A1"), nullptr},
        SetterCase{whole(1101, 20), nullptr},
        SetterCase{text(2001, "x"), nullptr}),
    [](const auto& info) { return std::to_string(info.param.edit.id); });

// A number typed far beyond a field's range reaches the setter as the
// nearest value it can hold, never as a wrapped or undefined one.
TEST(BarSetters, HugeRealsReachTheSetterHeld)
{
    // Four edits in turn: a length of 1e12, a connection length of -1e300, a diameter of 1e300 and
    // a NaN length, each past what its setter's type can hold or not a number at all.
    SpyTable spy;
    applyBarPropertyEdit(spy, real(kManualLength, 1e12));
    applyBarPropertyEdit(spy, real(kConnectLength, -1e300));
    applyBarPropertyEdit(spy, real(kDiameter, 1e300));
    // NaN has no nearest value, and the expectation below shows it reaching the length setter as
    // 0.
    applyBarPropertyEdit(spy, real(kManualLength, std::numeric_limits<double>::quiet_NaN()));
    // Builds the expected text with SpyTable::n, so both sides go through the same six-digit
    // formatting.
    const auto call = [](const char* name, double v) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name), SpyTable::n(v));
    };
    // Worked through: 1e12 is held at the largest int, -1e300 at minus that value, 1e300 at the
    // largest float, NaN at 0; the manual length is held to the int range even though the spy's
    // setter takes a double.
    EXPECT_EQ(spy.calls, (QStringList{call("setSelLineDlLength", std::numeric_limits<int>::max()),
                                      call("setSelLineConnect_Len_Left", -std::numeric_limits<int>::max()),
                                      call("setSelLineDN", std::numeric_limits<float>::max()),
                                      call("setSelLineDlLength", 0)}));
}

// The joint-length rule

struct JointCase {
    // The case's name, used as the test's name suffix.
    const char* name;
    // Put into the table's kVarAtlas design variable before the arguments are gathered.
    double edition;
    // The connection value passed straight to jointLengthArguments.
    int connection;
    // The edition the arguments must carry; -1 must come out as 0.
    int expectedEdition;
    // The joint kind the connection must map to; in these cases 1 gives 0, 4 gives 1 and 5 gives
    // -1.
    int expectedKind;
};

class JointArguments : public ::testing::TestWithParam<JointCase> {};

TEST_P(JointArguments, ComeFromTheSelectedRowsAndTheDesignVariables)
{
    // Every case shares one bar, selected in row 1, with seismic grade 2 and concrete 30, so only
    // the edition and the joint kind vary between cases.
    const JointCase& c = GetParam();
    test::PaneShapes shapes;
    CVes_SetupTable table;
    fillBarList(table, {paneBar("1")}, {1});
    table.setExVarVal(CVes_TableBase::kVarAtlas, c.edition);
    table.setExVarVal(CVes_TableBase::kVarSeismic, 2.0);
    table.setExVarVal(CVes_TableBase::kVarConcrete, 30.0);
    // Grade 3 and diameter 20 expected below are the pane bar's own values; seismic and concrete
    // come from the design variables set just above.
    const JointLengthArguments a = jointLengthArguments(table, c.connection);
    EXPECT_EQ(a.edition, c.expectedEdition);
    EXPECT_EQ(a.jointKind, c.expectedKind);
    EXPECT_EQ(a.grade, 3);
    EXPECT_FLOAT_EQ(a.diameter, 20.0f);
    EXPECT_EQ(a.seismic, 2);
    EXPECT_EQ(a.concrete, 30);
}

// Traced: edition -1 with connection 1 gives edition 0 and kind 0; edition 1 with connection 4
// keeps edition 1 and gives kind 1; edition 0 with connection 5 gives kind -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, JointArguments,
    ::testing::Values(JointCase{"NegativeEditionCountsAsNone", -1.0, 1, 0, 0},
                      JointCase{"EditionKept", 1.0, 4, 1, 1},
                      JointCase{"DoubleWeld", 0.0, 5, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Edits on a bar list through the pane

class PaneEdits : public test::PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // Two bars with only the first row selected, so each test can check that an edit reaches
        // bar 1 and leaves bar 2 alone.
        show({paneBar("1"), paneBar("2")}, {1});
        // Clears the undo history and the modified mark left by filling the list, so CanUndo and
        // isModified show only what the test's own edit did.
        table.resetUndo();
        table.setModified(0);
        // The spy is made after the grid is shown, so it counts only tableEdited signals raised by
        // the test itself.
        edited = std::make_unique<QSignalSpy>(&pane, &CBarPropertyPaneWnd::tableEdited);
    }
    // Rows are counted from 1 here; lineAt counts from 0.
    CVes_Steel& bar(int row) { return *table.lineAt(row - 1)->getSetupSteel(); }
    // Hands the text to the item as a finished edit, the way the grid does after typing, without
    // going through an editor widget.
    void change(int id, const QString& value) { item(id)->OnValueChanged(value); }
    // Presses an in-place button of an item as the user's click does.
    void press(int id, int buttonId)
    {
        CXTPPropertyGridItem* it = item(id);
        // The item is scrolled into view first so its in-place buttons are laid out and have a
        // rectangle to click.
        pane.grid()->view()->scrollToItem(it->node());
        const QRect at = it->GetInplaceButtons()->Find(buttonId)->GetRect();
        // An empty rectangle means the button was not laid out, and a click at its centre would
        // miss it.
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(pane.grid()->view()->viewport(), Qt::LeftButton, {}, at.center());
    }

    // Held through a pointer because the pane it watches only exists once the fixture's SetUp has
    // run.
    std::unique_ptr<QSignalSpy> edited;
};

TEST_F(PaneEdits, TheBarNumberIsRecordedForUndoAndMarksTheTable)
{
    // The number goes only to the selected row; the table is marked changed and sortable, one undo
    // step is recorded, and one tableEdited signal is raised.
    change(kNumber, QStringLiteral("A7"));
    EXPECT_EQ(bar(1).number, "A7");
    EXPECT_EQ(bar(2).number, "2");
    EXPECT_EQ(table.isModified(), 1);
    EXPECT_EQ(table.isCanSortSteel(), 1);
    ASSERT_EQ(table.CanUndo(), 1);
    EXPECT_EQ(edited->count(), 1);
    table.Undo();
    EXPECT_EQ(bar(1).number, "1");
}

TEST_F(PaneEdits, ALockedRowKeepsItsNumber)
{
    // With the only selected row locked, the number is not written: the bar, the item's text and
    // the modified mark all stay as they were.
    table.lineAt(0)->setLock(1);
    change(kNumber, QStringLiteral("A7"));
    EXPECT_EQ(bar(1).number, "1");
    EXPECT_EQ(value(kNumber), "1");
    EXPECT_EQ(table.isModified(), 0);
}

// The text typed into the diameter item and the float it must be stored as.
struct DiameterCase {
    const char* typed;
    float stored;
};

class PaneDiameter : public test::PaneFixture, public ::testing::WithParamInterface<DiameterCase> {};

// Its own fixture rather than PaneEdits, showing a single selected bar, so row 1 is the bar
// edited.
TEST_P(PaneDiameter, TheRealDiameterIsCarried)
{
    show({paneBar("1")}, {1});
    item(kDiameter)->OnValueChanged(QString::fromUtf8(GetParam().typed));
    EXPECT_FLOAT_EQ(table.lineAt(0)->getSetupSteel()->DN, GetParam().stored);
    EXPECT_EQ(table.isModified(), 1);
}

// Spaces, a unit with or without a space, and a bare number all parse: " 12.0 mm " is stored as
// 12.
INSTANTIATE_TEST_SUITE_P(Typed, PaneDiameter,
                         ::testing::Values(DiameterCase{"6.5 mm", 6.5f}, DiameterCase{"10mm", 10.0f},
                                           DiameterCase{"25", 25.0f}, DiameterCase{" 12.0 mm ", 12.0f}));

TEST_F(PaneEdits, AnUnknownDiameterChangesNothingAndSaysSo)
{
    // 7.3 is not a diameter the pane accepts: the bar keeps 20, exactly one message is shown, and
    // the table stays unmarked.
    change(kDiameter, QStringLiteral("7.3"));
    EXPECT_FLOAT_EQ(bar(1).DN, 20.0f);
    EXPECT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(table.isModified(), 0);
}

// A spacing or dimension the table refuses is said once, changes nothing,
// and the item shows again what the bar holds, not the refused text.
class PaneRefusedValue : public PaneEdits, public ::testing::WithParamInterface<int> {};

// Any refused value must leave no undo step, raise one message, and put the item's text back to
// what it showed before.
TEST_P(PaneRefusedValue, ShowsWhatTheBarHolds)
{
    const int id = GetParam();
    ASSERT_NE(item(id), nullptr);
    const std::string before = value(id);
    // "abc" is not a number, so each of the four items refuses it.
    change(id, QStringLiteral("abc"));
    EXPECT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(table.isModified(), 0);
    EXPECT_EQ(table.CanUndo(), 0);
    EXPECT_EQ(value(id), before);
}

// The last case is kVarValue, named "Dimension" by the default branch of the name switch.
INSTANTIATE_TEST_SUITE_P(Items, PaneRefusedValue,
                         ::testing::Values(int(kSpacingDense), int(kSpacingNormal),
                                           int(kSpacingLap), int(kVarValue)),
                         [](const auto& info) {
                             switch (info.param) {
                             case kSpacingDense: return std::string("DenseSpacing");
                             case kSpacingNormal: return std::string("NormalSpacing");
                             case kSpacingLap: return std::string("LapSpacing");
                             default: return std::string("Dimension");
                             }
                         });

TEST_F(PaneEdits, TheOtherBarsDiameterIsCarried)
{
    // A coupler style is set first because the other bar's diameter item is one of those shown
    // only for coupler connections.
    change(kConnectStyle, QStringLiteral("直螺纹套筒"));
    change(kConnectOtherDiameter, QStringLiteral("6.5 mm"));
    EXPECT_FLOAT_EQ(bar(1).getLConnect()->farDN, 6.5f);
    // The item shows the stored diameter back with its unit, as "6.5 mm".
    EXPECT_EQ(value(kConnectOtherDiameter), "6.5 mm");
}

// What shows after an edit.
struct FollowCase {
    // The test's name suffix and printed form.
    const char* name;
    // The item edited, given the text in `value`.
    int id;
    const char* value;
    // Items that must exist and be visible after the edit.
    std::vector<int> shown;
    // Items that must be hidden after the edit.
    std::vector<int> hidden;
};

std::ostream& operator<<(std::ostream& os, const FollowCase& c)
{
    return os << c.name;
}

class PaneFollows : public PaneEdits, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PaneFollows, DependentItemsShowAndHide)
{
    const FollowCase& c = GetParam();
    // Runs queued events before looking items up, so any show, hide or rebuild the edit set off
    // has taken place.
    change(c.id, QString::fromUtf8(c.value));
    QApplication::processEvents();
    for (int id : c.shown) {
        // Stops at a missing item, since its visibility cannot be read.
        ASSERT_NE(item(id), nullptr) << id;
        EXPECT_FALSE(hidden(id)) << id;
    }
    for (int id : c.hidden)
        EXPECT_TRUE(hidden(id)) << id;
    // Each of these edits also marks the table changed, so showing and hiding items is not the
    // only effect.
    EXPECT_EQ(table.isModified(), 1);
}

// Traced: setting kAutoLength to 否 shows the manual length and hides the calc type and output
// dimension; a right-end 直螺纹套筒 shows the right-end length and other diameter while the thread item
// stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Items, PaneFollows,
    ::testing::Values(
        FollowCase{"TypedLength", kAutoLength, "否", {kManualLength}, {kCalcType, kOutDim}},
        FollowCase{"Hook", kHook, "是", {kHookAngle, kHookDirection}, {}},
        FollowCase{"NoConnection", kConnectStyle, "非连接端", {}, {kConnectLength, kConnectCounted}},
        FollowCase{"Coupler", kConnectStyle, "锥螺纹套筒", {kConnectThread, kConnectOtherThread, kConnectOtherDiameter}, {}},
        FollowCase{"RightCoupler", kConnectStyle + kRightEnd, "直螺纹套筒",
                   {kConnectLength + kRightEnd, kConnectOtherDiameter + kRightEnd}, {kConnectThread}},
        FollowCase{"Scaled", kScaled, "是", {kPerGroup, kVarValueEnd}, {}},
        FollowCase{"CountedJoints", kMidCounted, "统计", {kMidStyle}, {}},
        FollowCase{"JointsTyped", kMidAutoCount, "人工填写", {kMidCountText}, {kMidStockLength}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneEdits, AScaledBarCountsGroupsAndResetsTheEndValue)
{
    // A scaled bar counts groups per piece, which the count item's caption then says (每件组数).
    change(kScaled, QStringLiteral("是"));
    QApplication::processEvents();
    EXPECT_EQ(item(kCount)->GetCaption(), "每件组数");
    change(kVarValue, QStringLiteral("3300"));
    EXPECT_DOUBLE_EQ(bar(1).getVarValue(QStringLiteral("L")), 3300.0);
    // The end value is shown with one decimal place and follows what the bar holds after its start
    // value became 3300.
    EXPECT_EQ(value(kVarValueEnd),
              QString::asprintf("%.1f", bar(1).getVarValueE(QStringLiteral("L"))).toStdString());
}

// A varying bar keeps the lengths of its shape: unticking 系统计算 is
// refused with a word, and the pane shows the bar as it still is.
TEST_F(PaneEdits, AVaryingBarKeepsItsComputedLengthAndThePaneShowsIt)
{
    change(kScaled, QStringLiteral("是"));
    QApplication::processEvents();
    ASSERT_EQ(bar(1).isMultiVal(), 1);
    // The number of recorded undo steps is kept so the refusal can be shown to add none.
    const std::size_t steps = table.undoStepsRecorded();
    // Clears earlier messages so only the refusal's text is compared.
    host->clear();
    change(kAutoLength, QStringLiteral("否"));
    QApplication::processEvents();
    EXPECT_EQ(host->messageTexts(), QStringList{cellentry::varyingLengthRefusal()});
    // calcLength stays 1: the computed length is kept.
    EXPECT_EQ(bar(1).calcLength, 1);
    EXPECT_EQ(table.undoStepsRecorded(), steps);
    // The item goes back to 是, the manual length stays hidden and the calc type stays shown,
    // matching the bar.
    EXPECT_EQ(value(kAutoLength), "是");
    EXPECT_TRUE(hidden(kManualLength));
    EXPECT_FALSE(hidden(kCalcType));
}

TEST_F(PaneEdits, TheComputeButtonTakesTheJointRuleWithANegativeEditionAsNone)
{
    // Edition -1 in the design variables, which the compute button must pass to the rule as 0.
    table.setExVarVal(CVes_TableBase::kVarAtlas, -1.0);
    table.setExVarVal(CVes_TableBase::kVarSeismic, 1.0);
    table.setExVarVal(CVes_TableBase::kVarConcrete, 30.0);
    // The expected length comes from calling the rule itself with edition 0 and the values the
    // pane should gather: seismic 1, concrete 30, and the bar's grade 3 and diameter 20.
    const int expected = Info_CalSteelJointLength(0, 0, 1, 30, 3, 20.0f, 0, 3, 20.0f, 0, 0, 0, 0);
    // The rule must give a positive length for these arguments, or the comparison would not show
    // that the button used it.
    ASSERT_GT(expected, 0);
    press(kConnectLength, kComputeButton);
    EXPECT_EQ(bar(1).getLConnect()->param, expected);
    EXPECT_EQ(value(kConnectLength), std::to_string(expected));
    // The frame learns of the new length, so the document is marked.
    EXPECT_EQ(edited->count(), 1);
}

TEST_F(PaneEdits, ACancelledShapeChoiceChangesNothing)
{
    // The next shape chooser that opens is closed with Cancel.
    test::onNextModal<CVes_CommonBarsDlg>([](CVes_CommonBarsDlg* d) { d->reject(); });
    press(kShape, XTP_ID_PROPERTYGRID_EXPANDBUTTON);
    EXPECT_EQ(bar(1).getRecordId(), test::kPaneStraight);
    // A cancelled choice leaves the table unmarked and raises no signal.
    EXPECT_EQ(table.isModified(), 0);
    EXPECT_EQ(edited->count(), 0);
}

TEST_F(PaneEdits, AChosenShapeGoesToTheSelectedRows)
{
    // Filled in by the dialog callback once the dialog is accepted.
    CSteelRecordId chosen;
    test::onNextModal<CVes_CommonBarsDlg>([&](CVes_CommonBarsDlg* d) {
        CVes_ShapeListCtrl* list = d->shapeList();
        ASSERT_GT(list->GetItemCount(), 0);
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, i == 0 ? CVes_ShapeListCtrl::LVIS_SELECTED : 0u, CVes_ShapeListCtrl::LVIS_SELECTED);
        d->accept();
        // Read after accept so it holds the key the dialog settled on.
        chosen = d->chosenKey();
    });
    press(kShape, XTP_ID_PROPERTYGRID_EXPANDBUTTON);
    ASSERT_FALSE(chosen.isNull());
    EXPECT_EQ(bar(1).getRecordId(), chosen);
    // The chosen shape goes to the selected row only; bar 2 keeps its straight shape.
    EXPECT_EQ(bar(2).getRecordId(), test::kPaneStraight);
    EXPECT_EQ(table.CanUndo(), 1);
    EXPECT_EQ(edited->count(), 1);
    // Runs queued events so the shape item shows the new key before its text is read.
    QApplication::processEvents();
    EXPECT_EQ(value(kShape), chosen.ToString().toStdString());
}

TEST_F(PaneEdits, AFrameThatRebuildsOnEveryEditMayDoSoFromAFlipButton)
{
    // Rebuilds the whole pane on every tableEdited, so items are replaced while the flip button's
    // own click is still being handled.
    QObject::connect(&pane, &CBarPropertyPaneWnd::tableEdited, &pane, [this] { pane.Rebuild(); });
    auto* flip = dynamic_cast<CGridButtonItem*>(item(kShapeMirrorHor));
    ASSERT_NE(flip, nullptr);
    // Scrolling and processing events let the grid create the button widget, which the check below
    // needs.
    pane.grid()->view()->scrollToItem(flip->node());
    QApplication::processEvents();
    ASSERT_NE(flip->button(), nullptr);
    QTest::mouseClick(flip->button(), Qt::LeftButton); // the shape items are built anew meanwhile
    QApplication::processEvents();
    // The flip still reaches the bar although its item was rebuilt during the click.
    EXPECT_EQ(bar(1).getMirror(), CVes_ReferenceBase::kMirrorLeftRight);
    // The item found now is a new one, showing the rebuild took place.
    EXPECT_NE(item(kShapeMirrorHor), flip);
}

TEST_F(PaneEdits, ExpandingAndEditingTellTheFrame)
{
    // Collapsing the advanced category alone raises one tableEdited signal and clears the pane's
    // expanded flag.
    item(kAdvancedCategory)->node()->setExpanded(false);
    EXPECT_EQ(pane.isAdvancedExpanded(), 0);
    EXPECT_EQ(edited->count(), 1);
    // The grade item takes the grade's display text; "一级钢(HPB300)" stores grade 1 and raises a
    // second signal.
    change(kGrade, QStringLiteral("一级钢(HPB300)"));
    EXPECT_EQ(bar(1).grade, 1);
    EXPECT_EQ(edited->count(), 2);
}

// Page and cover items

class PageEdits : public test::PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // One bar with no row selected.
        fillBarList(table, {paneBar("1")}, {});
        // The remark column is the one that takes up width changes.
        table.m_stretchColumn = CVes_SetupTable::kColRemark;
        table.setModified(0);
        // Clears the sort and optimise flags along with the modified mark, so expectMarked sees
        // all three set by the edit under test.
        table.setSortSteel(0);
        table.setYouhuaSteel(0);
        // Rebuilds after the settings above, so the items show them.
        pane.Rebuild();
    }
    void change(int id, const QString& value) { item(id)->OnValueChanged(value); }
    // Every page or cover edit must mark the table changed and set both its sortable and
    // optimisable flags.
    void expectMarked()
    {
        EXPECT_EQ(table.isModified(), 1);
        EXPECT_EQ(table.isCanSortSteel(), 1);
        EXPECT_EQ(table.isCanYouhuaSteel(), 1);
    }
};

// One page item: its id, the text typed into it, and a check on the table that it was stored.
struct PageItemCase {
    const char* name;
    int id;
    const char* value;
    std::function<bool(const CVes_SetupTable&)> holds;
};

std::ostream& operator<<(std::ostream& os, const PageItemCase& c)
{
    return os << c.name;
}

class PageItem : public PageEdits, public ::testing::WithParamInterface<PageItemCase> {};

TEST_P(PageItem, IsWrittenAndMarksTheTable)
{
    change(GetParam().id, QString::fromUtf8(GetParam().value));
    EXPECT_TRUE(GetParam().holds(table));
    expectMarked();
}

// Traced: a shape text height of "3" is stored as 30, the gutter 上 as 1, portrait 纵向 as 1, English
// as language 1, and the unit 吨(t) as 5; the location item kTitle + 2 writes text 3.
INSTANTIATE_TEST_SUITE_P(
    Items, PageItem,
    ::testing::Values(
        PageItemCase{"LeftMargin", kMarginLeft, "25", [](const auto& t) { return t.m_leftMargin == 25; }},
        PageItemCase{"Gutter", kGutterPos, "上", [](const auto& t) { return t.m_gutterPos == 1; }},
        PageItemCase{"Portrait", kOrientation, "纵向", [](const auto& t) { return t.m_orientation == 1; }},
        PageItemCase{"RowsPerPage", kRowsPerPage, "20", [](const auto& t) { return t.m_rowNum == 20; }},
        PageItemCase{"ShapeText", kShapeTextHeight, "3", [](const auto& t) { return t.m_shapeTextHeight == 30; }},
        PageItemCase{"Title", kTitle, "钢筋配料单（二）",
                 [](const auto& t) { return t.m_texts[0].m_formula == "钢筋配料单（二）"; }},
        PageItemCase{"Location", kTitle + 2, "第三层", [](const auto& t) { return t.m_texts[3].m_formula == "第三层"; }},
        PageItemCase{"DefaultPieces", kDefaultPieces, "3", [](const auto& t) { return t.getDefaultEleNum() == 3; }},
        PageItemCase{"English", kLanguage, "English", [](const auto& t) { return t.m_language == 1u; }},
        PageItemCase{"SumWeight", kSumWeight, "否", [](const auto& t) { return t.m_sumWeight == 0; }},
        PageItemCase{"Caption", kColumnCaption + 10, "说明", [](const auto& t) { return t.m_captions[10] == "说明"; }},
        PageItemCase{"Unit", kColumnUnit + CVes_SetupTable::kColTotalWeight, "吨(t)",
                 [](const auto& t) { return t.m_units[CVes_SetupTable::kColTotalWeight] == 5; }}),
    [](const auto& info) { return std::string(info.param.name); });

// 本列单位 of the shape column changes how lengths are shown and typed, never
// a bar's length: the totals stay, and the switch undoes in one step.
TEST_F(PageEdits, SwitchingTheShapeUnitKeepsEveryTotalAndUndoesInOneStep)
{
    // Starts from an empty undo history so the two undos below can be counted exactly.
    table.resetUndo();
    ASSERT_EQ(table.CanUndo(), 0);
    QStringList weights, joints;
    // The totals before any switch, to be compared after each one.
    table.AmountToString(weights, joints);
    const CVes_Steel& first = static_cast<CVes_SetupTableLine*>(table.lines().front())->m_steel;
    // getLength is not const, so the const reference is cast for the call; the length read here
    // must not change with the unit.
    const float length = const_cast<CVes_Steel&>(first).getLength(0);
    // Millimetres to metres, then to centimetres: two unit changes.
    for (const char* unit : {"米(m)", "厘米(cm)"}) {
        SCOPED_TRACE(unit);
        change(kColumnUnit + CVes_SetupTable::kColShape, QString::fromUtf8(unit));
        QStringList now, nowJoints;
        table.AmountToString(now, nowJoints);
        EXPECT_EQ(now, weights);
        const CVes_Steel& bar = static_cast<CVes_SetupTableLine*>(table.lines().front())->m_steel;
        EXPECT_EQ(const_cast<CVes_Steel&>(bar).getLength(0), length);
    }
    EXPECT_EQ(table.m_units[CVes_SetupTable::kColShape], CVes_Template::kCentimetre);
    // The unit switches left steps that can be undone.
    ASSERT_EQ(table.CanUndo(), 1);
    // The first undo goes back to metres and the second to millimetres, so each switch is exactly
    // one undo step and no steps remain.
    table.Undo();
    EXPECT_EQ(table.m_units[CVes_SetupTable::kColShape], CVes_Template::kMetre);
    table.Undo();
    EXPECT_EQ(table.m_units[CVes_SetupTable::kColShape], CVes_Template::kMillimetre);
    EXPECT_EQ(table.CanUndo(), 0);
    QStringList back, backJoints;
    table.AmountToString(back, backJoints);
    EXPECT_EQ(back, weights);
}

// The default pieces take what an element's pieces take (0 to 9999): one
// past the top is refused saying so, and the list and the item keep theirs.
TEST_F(PageEdits, DefaultPiecesPastTheFieldAreRefused)
{
    // Rebuilt and unmarked after setting 4, so the item starts by showing 4 and the table starts
    // clean.
    table.setDefaultEleNum(4);
    pane.Rebuild();
    table.setModified(0);
    // 10000 is one past the allowed top of 9999: refused with one message naming the range, and
    // the value stays 4.
    change(kDefaultPieces, QStringLiteral("10000"));
    EXPECT_EQ(table.getDefaultEleNum(), 4);
    EXPECT_EQ(value(kDefaultPieces), "4");
    const QStringList messages = host->messageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("0到9999"))) << messages[0].toStdString();
    EXPECT_EQ(table.isModified(), 0);
    // The top value itself is accepted, marks the table, and raises no further message.
    change(kDefaultPieces, QStringLiteral("9999"));
    EXPECT_EQ(table.getDefaultEleNum(), 9999);
    EXPECT_EQ(host->messageTexts().size(), 1);
    EXPECT_EQ(table.isModified(), 1);
}

TEST_F(PageEdits, AWidthChangeIsTakenUpByTheStretchedColumn)
{
    const int before = table.m_widths[CVes_SetupTable::kColRemark];
    // Column 0 is widened by 3.
    change(kColumnWidth + 0, QString::number(table.m_widths[0] + 3));
    int sum = 0;
    for (int w : table.m_widths)
        sum += w;
    // The widths must still add up to 100 after the change.
    EXPECT_EQ(sum, 100);
    // With the sum at 100 this reduces to before - 3: the stretched remark column gives up the 3
    // units, and its item shows the new width.
    EXPECT_EQ(table.m_widths[CVes_SetupTable::kColRemark], before - 3 + (sum - 100));
    EXPECT_EQ(value(kColumnWidth + CVes_SetupTable::kColRemark),
              std::to_string(table.m_widths[CVes_SetupTable::kColRemark]));
    expectMarked();
}

TEST_F(PageEdits, RowModeAndSummaryShowTheirItems)
{
    // 指定行数 switches to a fixed row count: the row height item hides and the rows-per-page item
    // shows.
    change(kRowMode, QStringLiteral("指定行数"));
    EXPECT_TRUE(hidden(kRowHeight));
    EXPECT_FALSE(hidden(kRowsPerPage));
    // Turning the page summary off clears m_pageSummary and hides all four summary items; turning
    // it on shows them again.
    change(kShowSummary, QStringLiteral("否"));
    EXPECT_EQ(table.m_pageSummary, 0);
    for (int id : {kSummaryHeight, kSumWeight, kSumLength, kSumJoint})
        EXPECT_TRUE(hidden(id)) << id;
    change(kShowSummary, QStringLiteral("是"));
    EXPECT_FALSE(hidden(kSumJoint));
}

TEST_F(PageEdits, ChoosingTheStretchedColumnBuildsTheGridAgain)
{
    CXTPPropertyGridItem* before = item(kColumnWidth + 0);
    // 第1列 names column index 0.
    change(kStretchColumn, QStringLiteral("第1列"));
    EXPECT_EQ(table.m_stretchColumn, 0);
    // A new item for column 0 means the grid was built again.
    EXPECT_NE(item(kColumnWidth + 0), before);
    // The stretched column's width is derived from the others, so its item is read-only.
    EXPECT_TRUE(item(kColumnWidth + 0)->GetReadOnly());
    expectMarked();
}

// The page grid is built again only when something it shows changed: an
// edit of the rows (a typed count) keeps the grid and its items as they
// are; a setting changed by other means is shown by the next rebuild.
// A mark a built grid never has: the top margin's item read-only.
class PageGridMark : public PageEdits {
protected:
    // No built grid has the top margin read-only, so a rebuild always clears this mark.
    void mark() { item(kMarginTop)->SetReadOnly(true); }
    // True only while the grid built before mark() is still shown.
    bool marked() { return item(kMarginTop) && item(kMarginTop)->GetReadOnly(); }
};

TEST_F(PageGridMark, ARowEditKeepsTheGridAsItIs)
{
    ASSERT_FALSE(marked());
    mark();
    // A change of rows: a count edited with the table marked and an undo step recorded, none of it
    // touching the page settings.
    table.getSteel(1)->count = 9;
    table.setModified(1);
    table.AddUndo();
    pane.Rebuild();
    // The mark survives, so the rebuild kept the grid and its items.
    EXPECT_TRUE(marked());
}

struct ShownSettingCase {
    const char* name;
    // Changes one setting directly on the table, bypassing the pane.
    std::function<void(CVes_SetupTable&)> change;
    // The item that must show the changed setting.
    int id;
    const char* shown;
};

std::ostream& operator<<(std::ostream& os, const ShownSettingCase& c)
{
    return os << c.name;
}

class ShownSetting : public PageEdits, public ::testing::WithParamInterface<ShownSettingCase> {};

TEST_P(ShownSetting, IsShownByTheNextRebuild)
{
    // The table changes without the pane being told; the Rebuild that follows must show the new
    // value.
    GetParam().change(table);
    pane.Rebuild();
    EXPECT_EQ(value(GetParam().id), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ShownSetting,
    ::testing::Values(
        ShownSettingCase{"LeftMargin", [](auto& t) { t.m_leftMargin = 17; }, kMarginLeft, "17"},
        ShownSettingCase{"Gutter", [](auto& t) { t.m_gutter = 6; }, kGutter, "6"},
        ShownSettingCase{"RowsPerPage", [](auto& t) { t.m_rowNum = 23; }, kRowsPerPage, "23"},
        ShownSettingCase{"TableText", [](auto& t) { t.m_tableTextHeight = 4; }, kTableTextHeight, "4"},
        ShownSettingCase{"Caption", [](auto& t) { t.m_captions[10] = QStringLiteral("说明"); },
                         kColumnCaption + 10, "说明"},
        ShownSettingCase{"Width", [](auto& t) { t.m_widths[2] = 11; }, kColumnWidth + 2, "11"},
        ShownSettingCase{"Title", [](auto& t) { t.m_texts[0].m_formula = QStringLiteral("配料单甲"); },
                         kTitle, "配料单甲"},
        ShownSettingCase{"Location", [](auto& t) { t.m_texts[3].m_formula = QStringLiteral("第五层"); },
                         kTitle + 2, "第五层"},
        ShownSettingCase{"DefaultPieces", [](auto& t) { t.setDefaultEleNum(7); }, kDefaultPieces, "7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Even an edit that leaves the table's settings as they were (the value it
// already had typed again): the grid shows what the table holds.
TEST_F(PageGridMark, AGridEditBuildsTheGridAgainToShowWhatTheTableTook)
{
    // The same margin twice: the second edit types the value the table already holds, and the grid
    // must still be built again.
    for (const int margin : {12, 12}) {
        mark();
        change(kMarginLeft, QString::number(margin));
        pane.Rebuild();
        // The mark is gone on both passes, so the edit rebuilt the grid even when nothing changed.
        EXPECT_FALSE(marked()) << margin;
        EXPECT_EQ(value(kMarginLeft), "12");
    }
}

TEST_F(PageGridMark, MovingTheCursorToAColumnHeadingBuildsTheGridAgain)
{
    mark();
    // Row 0 with column 3 puts the cursor on a column heading, which rebuilds the page grid.
    table.m_curRow = 0;
    table.m_curCol = 3;
    pane.Rebuild();
    EXPECT_FALSE(marked());
}

struct CoverCase {
    const char* name;
    // The cover field's base id; the row's id adds the row times kCoverRowStep.
    int field;
    const char* value;
    // Checks the row's variable and its height percent.
    std::function<bool(const CVes_Variable&, int percent)> holds;
};

std::ostream& operator<<(std::ostream& os, const CoverCase& c)
{
    return os << c.name;
}

class CoverItem : public PageEdits, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverItem, IsWrittenIntoItsRow)
{
    // Moves to the cover page, and the rebuild shows its items.
    table.setPageTo(0, 1);
    pane.Rebuild();
    constexpr int kRow = 1;
    // Row 1 of the cover: the item id is the field plus one kCoverRowStep.
    change(GetParam().field + kRow * kCoverRowStep, QString::fromUtf8(GetParam().value));
    EXPECT_TRUE(GetParam().holds(*table.m_cover.m_variables[kRow], table.m_cover.m_percents[kRow]));
    expectMarked();
}

// Traced: 右对齐 is stored as alignment 2, a size of "5.3" as 53, and a height of "12" goes into the
// row's percent.
INSTANTIATE_TEST_SUITE_P(
    Fields, CoverItem,
    ::testing::Values(
        CoverCase{"Text", kCoverText, "封面", [](const auto& v, int) { return v.m_text == "封面"; }},
        CoverCase{"Alignment", kCoverAlign, "右对齐", [](const auto& v, int) { return v.m_align == 2u; }},
        CoverCase{"SizeInTenths", kCoverSize, "5.3", [](const auto& v, int) { return v.m_height == 53; }},
        CoverCase{"Height", kCoverHeight, "12", [](const auto&, int percent) { return percent == 12; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageEdits, TheCoverPrintedFlag)
{
    table.setPageTo(0, 1);
    pane.Rebuild();
    const int before = table.haveFengmian();
    // Types the opposite of the current flag, so the edit always changes it whichever way it
    // started.
    change(kCoverPrinted, before ? QStringLiteral("否") : QStringLiteral("是"));
    EXPECT_NE(table.haveFengmian(), before);
    expectMarked();
}

} // namespace
