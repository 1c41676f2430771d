// A shape's texts and values: what a value reads, how a text and a value
// are drawn, their boxes, mirroring and streams.

#include "core/geometry/text.h"
#include "core/geometry/geometry.h"
#include "platform/archive.h"
#include "platform/recordingdc.h"
#include "tests/core/geometry/text_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

// value texts

struct ValueCase {
    unsigned int kind;
    unsigned int unit;
    double value, value2, step;
    const char* formula;
    bool showStep;
    const char* text;
    // Expected m_multi after valueText(); the test seeds the field with 1 - multi, so a
    // valueText() that never writes it fails the check.
    int multi;
};

// Names a failing row by kind, unit and its three numbers; the formula and the expected text are
// left out of the name.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << "kind " << c.kind << " unit " << c.unit << ' ' << c.value << '/' << c.value2 << '/' << c.step
        << (c.showStep ? " with step" : "");
}

// Each row is traced through one variable. For {1, 0, 999.5, 1499.4, 99.6}, each number rounds
// half up on its own (1000, 1499, 100), so the range shows "1000～1499 △100". For {0, 0, 1000,
// 1000.05}, both ends show as 1000, so it is a single value and multi is 0.
const ValueCase kValues[] = {
    // A range needs two different ends and a step.
    {2, 0, 1000, 1000, 50, "", true, "1000", 0},
    {2, 0, 1000, 1500, 0, "", true, "1000", 0},
    {2, 0, 1000, 1500, 100, "", true, "1000～1500 △100", 1},
    {2, 0, 1000, 1500, 100, "", false, "1000～1500", 1},
    // A step that shows as 0 leaves both ends, without the step.
    {2, 0, 1000, 1001, 0.05, "", true, "1000～1001", 1},
    {2, 0, 1000, 1002, 0.4, "", true, "1000～1002", 1},
    {0, 0, 1000, 1000.05, 100, "", true, "1000", 0},
    {1, 0, 999.5, 1499.4, 99.6, "", true, "1000～1499 △100", 1},
    {2, 1, 45, 45, 0, "", true, "45°", 0},
    {2, 1, 30, 60, 10, "", true, "30°～60°△10°", 1},
    {2, 1, 30, 60, 10, "", false, "30°～60°", 1},
    // Whole numbers are rounded up from .9.
    {4, 0, 2.95, 0, 0, "", true, "3", 0},
    {4, 0, 2.85, 0, 0, "", true, "2", 0},
    // Text variables show their text; without one, their name (a title
    // block asks for the empty text instead, below).
    {3, 0, 5, 9, 1, "见详图", true, "见详图", 0},
    {3, 0, 5, 9, 1, "", true, "L1", 0},
    // Values below nothing show as typed: halves round away from zero, on
    // either side of it (-5 was once drawn "-4", -1200 "-1199").
    {2, 0, -5, -5, 0, "", true, "-5", 0},
    {2, 0, -1200, -1200, 0, "", true, "-1200", 0},
    {2, 0, -4.5, -4.5, 0, "", true, "-5", 0},
    {2, 0, -4.4, -4.4, 0, "", true, "-4", 0},
    {2, 1, -30, -30, 0, "", true, "-30°", 0},
    {2, 1, -60, -30, 10, "", true, "-60°～-30°△10°", 1},
    {4, 0, -2.95, 0, 0, "", true, "-3", 0},
    {4, 0, -3, 0, 0, "", true, "-3", 0},
    // Values no int holds (typed, or computed by a formula) show the nearest.
    {2, 0, 1e300, 1e300, 0, "", true, "2147483647", 0},
    {2, 0, -3e9, -3e9, 0, "", true, "-2147483647", 0},
    {2, 0, NAN, NAN, NAN, "", true, "0", 0},
    {2, 0, 1000, 3e9, 1e12, "", true, "1000～2147483647 △2147483647", 1},
    {4, 0, 1e20, 0, 0, "", true, "2147483647", 0},
};

class VariableValueText : public ::testing::TestWithParam<ValueCase> {};

// The only variable field the row does not set is the name "L1", which kind 3 falls back to.
TEST_P(VariableValueText, FromKindUnitAndRange)
{
    const ValueCase& c = GetParam();
    // ShowStep writes the global user setting and puts the old one back when the test ends, so
    // rows cannot leak the setting into one another.
    ShowStep show(c.showStep);
    CVes_Variable v;
    v.m_text = QStringLiteral("L1");
    v.m_type = c.kind;
    v.m_unit = c.unit;
    v.m_value = c.value;
    v.m_value2 = c.value2;
    v.m_step = c.step;
    v.m_formula = QString::fromUtf8(c.formula);
    v.m_multi = 1 - c.multi;
    EXPECT_EQ(v.valueText(), QString::fromUtf8(c.text));
    // Kinds 3 and 4 are not checked for m_multi; only range-capable kinds are expected to set it.
    if (c.kind != 3 && c.kind != 4) {
        EXPECT_EQ(v.m_multi, c.multi);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VariableValueText, ::testing::ValuesIn(kValues));

// A length (millimetres) shows in the unit of the sheet's shape column, in
// whole millimetres: 6500 is "6.5" m, never the "7" of its whole metres; the
// zeros at the end are left off; angles, whole numbers and the segment count
// stay as they are.
struct UnitCase {
    platform::LengthUnit shown;
    unsigned int kind;
    unsigned int unit;
    double value, value2, step;
    const char* text;
    int multi;
    // Only the segment count "N" overrides this: its 5 shows as "5" in metres, not as a length.
    const char* name = "L";
};

constexpr platform::LengthUnit kMetres = platform::LengthUnit::Metre;
constexpr platform::LengthUnit kCentimetres = platform::LengthUnit::Centimetre;
constexpr platform::LengthUnit kMillimetres = platform::LengthUnit::Millimetre;

// Lengths are rounded to whole millimetres before they are scaled. 6000.5 becomes 6001 mm, shown
// "6.001" m. -0.4 becomes 0 mm, shown "0". In centimetres, 6500.4 becomes 6500 mm, shown "650".
// The 20500 to 10500 row shows that a falling range keeps its order.
const UnitCase kUnitValues[] = {
    {kMetres, 2, 0, 6500, 6500, 0, "6.5", 0},
    {kMetres, 2, 0, 6700, 6700, 0, "6.7", 0},
    {kMetres, 2, 0, 6000, 6000, 0, "6", 0},
    {kMetres, 2, 0, 6000.5, 6000.5, 0, "6.001", 0},
    {kMetres, 2, 0, 20500, 10500, 2500, "20.5～10.5 △2.5", 1},
    // Two ends 50 mm apart are a range in metres too.
    {kMetres, 2, 0, 1000, 1050, 10, "1～1.05 △0.01", 1},
    {kMetres, 2, 0, -0.4, -0.4, 0, "0", 0},
    {kMetres, 2, 0, 550, 550, 0, "0.55", 0},
    {kCentimetres, 2, 0, 6505, 6505, 0, "650.5", 0},
    {kCentimetres, 2, 0, 6500.4, 6500.4, 0, "650", 0},
    {kCentimetres, 2, 0, 20505, 10505, 2500, "2050.5～1050.5 △250", 1},
    {kMillimetres, 2, 0, 6000.5, 6000.5, 0, "6001", 0},
    {kMetres, 2, 1, 45, 45, 0, "45°", 0},
    {kMetres, 4, 0, 3, 0, 0, "3", 0},
    {kMetres, 2, 0, 5, 5, 0, "5", 0, "N"},
};

class VariableValueTextInUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(VariableValueTextInUnit, KeepsTheMillimetresOfItsUnit)
{
    const UnitCase& c = GetParam();
    ShowStep show(true);
    CVes_Variable v;
    v.m_text = QString::fromUtf8(c.name);
    v.m_type = c.kind;
    v.m_unit = c.unit;
    v.m_value = c.value;
    v.m_value2 = c.value2;
    v.m_step = c.step;
    {
        // ShownLengthUnit sets the shown unit only while this block lasts; the check after the
        // block depends on it being undone.
        const ShownLengthUnit unit(c.shown);
        EXPECT_EQ(v.valueText(), QString::fromUtf8(c.text));
        if (c.kind != 4) {
            EXPECT_EQ(v.m_multi, c.multi);
        }
    }
    // Out of its scope lengths are millimetres again.
    if (c.kind == 2 && c.unit == 0 && c.multi == 0) {
        EXPECT_EQ(v.valueText(), QString::number(int(std::floor(c.value + 0.5))));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VariableValueTextInUnit, ::testing::ValuesIn(kUnitValues));

// drawing a variable

struct ShownCase {
    int showName;
    int showValue;
    unsigned int unit;
    const char* text; // nullptr: nothing drawn
    // Expected m_drawn after draw(): 2 for name and value, 1 for the value alone, 0 for the name
    // alone or nothing.
    int drawn;
};

class VariableDrawing : public ::testing::TestWithParam<ShownCase> {};

TEST_P(VariableDrawing, NameValueOrBoth)
{
    const ShownCase& c = GetParam();
    ShowStep show(true);
    CVes_Variable v = rangeVariable();
    v.m_unit = c.unit;
    RecordingDc dc;
    // The call passes a scale of 2.0 and an offset of (10, 20). The font height of 10 is the
    // variable's 20 halved, and the point is the one worked out below.
    v.draw(&dc, 0x123456, 2.0, 10, 20, c.showName, c.showValue, 0, QPoint());
    if (!c.text) {
        EXPECT_EQ(dc.count(DcOp::TextOut), 0);
    } else {
        const auto out = dc.records(DcOp::TextOut);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].text, QString::fromUtf8(c.text));
        // Half the height, 0.6 of it below the point: ((100 - 0) / 2 + 10, (50 + 6) / 2 + 20).
        EXPECT_EQ(out[0].points.at(0), QPoint(60, 48));
        EXPECT_EQ(out[0].state->textColor, 0x123456u);
        EXPECT_EQ(out[0].state->textAlign, TA_LEFT | TA_BASELINE);
        EXPECT_EQ(out[0].state->bkMode, TRANSPARENT);
        const LogFont& font = out[0].font.logFont();
        EXPECT_EQ(font.lfFaceName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(font.lfHeight, 10);
        EXPECT_EQ(font.lfWeight, FW_THIN);
        EXPECT_EQ(font.lfPitchAndFamily, 18);
    }
    // m_drawn records what draw() last showed; the value box in getOutLineOfVal reads it back.
    EXPECT_EQ(v.m_drawn, c.drawn);
    // draw() must hand back the context's alignment, background mode and font as it found them.
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentFont(), Font());
}

// With the value hidden, unit 1 still adds the degree sign to the name, giving "L1°".
INSTANTIATE_TEST_SUITE_P(Shown, VariableDrawing,
                         ::testing::Values(ShownCase{1, 1, 0, "L1：1000～1500 △100", 2},
                                           ShownCase{0, 1, 0, "1000～1500 △100", 1},
                                           ShownCase{1, 0, 0, "L1", 0}, ShownCase{1, 0, 1, "L1°", 0},
                                           ShownCase{0, 0, 0, nullptr, 0}));

// An empty text variable of a shape shows its name, so that what is drawn
// is what its click box measures; a title block's field nobody filled in
// shows nothing after its name.
struct EmptyTextCase {
    const char* name;
    bool nameWhenEmpty;
    int showName;
    const char* text; // nullptr: nothing drawn
};

void PrintTo(const EmptyTextCase& c, std::ostream* os) { *os << c.name; }

class EmptyTextVariable : public ::testing::TestWithParam<EmptyTextCase> {};

TEST_P(EmptyTextVariable, ShowsItsNameUnlessInATitleBlock)
{
    const EmptyTextCase& c = GetParam();
    CVes_Variable v = rangeVariable();
    // A text-kind variable with no formula text is the empty case under test.
    v.m_type = CVes_Variable::kTextKind;
    v.m_formula.clear();
    RecordingDc dc;
    // The last argument chooses between shape behaviour (show the name) and title-block behaviour
    // (show nothing).
    v.draw(&dc, 0, 1.0, 0, 0, c.showName, 1, 0, QPoint(), c.nameWhenEmpty);
    const auto out = dc.records(DcOp::TextOut);
    if (!c.text) {
        EXPECT_TRUE(out.empty());
        return;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, QString::fromUtf8(c.text));
    // Title-block rows only check the text; their box is not compared.
    if (!c.nameWhenEmpty)
        return;
    // The click box is the box of the text drawn.
    CVes_Variable named = v;
    named.m_formula = v.m_text;
    Rect box;
    Rect namedBox;
    v.LocateRect(box);
    named.LocateRect(namedBox);
    EXPECT_EQ(box, namedBox);
    EXPECT_GT(box.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyTextVariable,
    ::testing::Values(EmptyTextCase{"ShapeValue", true, 0, "L1"},
                      EmptyTextCase{"ShapeNameAndValue", true, 1, "L1：L1"},
                      EmptyTextCase{"TitleBlockValue", false, 0, nullptr},
                      EmptyTextCase{"TitleBlockNameAndValue", false, 1, "L1："}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariableDrawing, StatusDecidesColourAndWeight)
{
    CVes_Variable v = rangeVariable();
    // A Chinese face name turns the charset to GB2312.
    v.m_fontName = QString::fromUtf8("宋体");
    v.m_angle = 30;
    // A highlighted variable is drawn with its own colour and weight instead of the colour passed
    // in. At scale 1.0 its font is 24 high against m_height 20. The stored angle 30 reaches the
    // font as escapement -300.
    v.setStatus(CVes_DrawObject::kHighlighted);
    RecordingDc dc;
    v.draw(&dc, 0x123456, 1.0, 0, 0, 0, 1, 0, QPoint());
    auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].state->textColor, 0xFF00FFu);
    EXPECT_EQ(out[0].font.logFont().lfWeight, FW_SEMIBOLD);
    EXPECT_EQ(out[0].font.logFont().lfHeight, 24);
    EXPECT_EQ(out[0].font.logFont().lfFaceName, QString::fromUtf8("宋体"));
    EXPECT_EQ(out[0].font.logFont().lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(out[0].font.logFont().lfEscapement, -300);

    dc.clear();
    v.setStatus(CVes_DrawObject::kSelected);
    // This overload takes a bool first and no colour; a selected variable then draws in 0x00FFFF.
    v.draw(true, &dc, 1.0, 0, 0, 0, 1, 0, QPoint());
    EXPECT_EQ(dc.records(DcOp::TextOut).at(0).state->textColor, 0x00FFFFu);

    // Unprinted variables are green on screen and absent on paper.
    dc.clear();
    // setPrint(0) marks the variable as not printed. The screen colour then comes from that flag,
    // since the status was cleared to 0.
    v.setStatus(0);
    v.setPrint(0);
    v.draw(&dc, 0x123456, 1.0, 0, 0, 0, 1, 0, QPoint());
    EXPECT_EQ(dc.records(DcOp::TextOut).at(0).state->textColor, 0x00CD00u);
    RecordingDc::Device paper;
    paper.printing = true;
    RecordingDc printer(paper);
    v.draw(&printer, 0x123456, 1.0, 0, 0, 1, 1, 0, QPoint());
    EXPECT_EQ(printer.count(DcOp::TextOut), 0);

    // Hidden variables are never drawn.
    v.setPrint(1);
    v.setStatus(CVes_DrawObject::kHidden);
    dc.clear();
    // Hidden means no record of any kind: no font, colour or mode change either.
    v.draw(&dc, 0x123456, 1.0, 0, 0, 1, 1, 0, QPoint());
    EXPECT_TRUE(dc.records().empty());
}

// The marks of the value being edited or found are the screen's: on paper
// a marked value is drawn as every other, in the colour, weight and size
// it is given.
TEST(VariableDrawing, PaperShowsNoEditMark)
{
    RecordingDc::Device paper;
    paper.printing = true;
    // Each status gets a fresh variable and a fresh printer context, so no state carries between
    // the drawings compared.
    const auto drawnOnPaper = [&](unsigned int status) {
        CVes_Variable v = rangeVariable();
        v.setStatus(status);
        RecordingDc printer(paper);
        v.draw(&printer, 0x123456, 1.0, 0, 0, 0, 1, 0, QPoint());
        return printer.records(DcOp::TextOut);
    };
    const auto plain = drawnOnPaper(0);
    ASSERT_EQ(plain.size(), 1u);
    for (unsigned int status : {CVes_DrawObject::kHighlighted, CVes_DrawObject::kSelected,
                                CVes_DrawObject::kHighlighted | CVes_DrawObject::kSelected}) {
        const auto marked = drawnOnPaper(status);
        ASSERT_EQ(marked.size(), 1u) << status;
        EXPECT_EQ(marked[0].state->textColor, 0x123456u) << status;
        EXPECT_EQ(marked[0].font.logFont().lfWeight, plain[0].font.logFont().lfWeight) << status;
        EXPECT_EQ(marked[0].font.logFont().lfHeight, plain[0].font.logFont().lfHeight) << status;
        // The position must match too, so a mark may not move the text on paper.
        EXPECT_EQ(marked[0].points, plain[0].points) << status;
    }
}

TEST(VariableDrawing, MirroredVariableSwapsAlignmentAndAngle)
{
    CVes_Variable v = rangeVariable();
    v.m_align = CVes_String::kRight;
    v.m_angle = 20;
    RecordingDc dc;
    // The call is mirrored (flag 1) about x = 150; the position 100 therefore lands at 200 before
    // the baseline shift.
    v.draw(&dc, 0, 1.0, 0, 0, 1, 0, 1, QPoint(150, 0));
    const auto out = dc.records(DcOp::TextOut).at(0);
    EXPECT_EQ(out.state->textAlign, TA_LEFT | TA_BASELINE);
    // Unmirrored, a stored angle gives a negated escapement (30 gave -300 above); mirrored, the
    // angle is negated first, so 20 gives +200.
    EXPECT_EQ(out.font.logFont().lfEscapement, 200);
    // x mirrored to 200, then moved back by 0.6 of half the height along
    // the negated angle: 10 * sin(-20°) * 0.6 truncates to -2.
    EXPECT_EQ(out.points.at(0).x(), 202);
    // The item itself is not changed.
    EXPECT_EQ(v.m_position.ToPoint(), QPoint(100, 50));
    EXPECT_EQ(v.m_align, CVes_String::kRight);
}

// drawing a fixed text

TEST(TextDrawing, HandsItsTextToWriteText)
{
    CVes_Text t;
    t.m_text = QStringLiteral("%%C20@200");
    t.m_position.set(100, 50);
    t.m_height = 20;
    RecordingDc dc;
    // Same scale and offset as the variable test, so the point and font height agree with it. The
    // escape is expanded by writeText, which leaves one arc and three blanks in the line.
    t.draw(&dc, 0x00FF00, 2.0, 10, 20, 0, QPoint(), 1.0);
    const auto out = dc.records(DcOp::TextOut);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, QStringLiteral("   20@200"));
    EXPECT_EQ(out[0].points.at(0), QPoint(60, 48));
    EXPECT_EQ(out[0].state->textColor, 0x00FF00u);
    EXPECT_EQ(out[0].state->textAlign, TA_LEFT | TA_BASELINE);
    EXPECT_EQ(out[0].font.logFont().lfHeight, 10);
    EXPECT_EQ(dc.count(DcOp::Arc), 1);
}

struct TextColourCase {
    unsigned int status;
    int print;
    bool printing;
    // Expected text colour, as a plain number so that -1 can mean nothing was drawn.
    long long colour; // -1: not drawn
};

class TextColours : public ::testing::TestWithParam<TextColourCase> {};

TEST_P(TextColours, ByStatusAndPrintFlag)
{
    const TextColourCase& c = GetParam();
    CVes_Text t;
    t.m_text = QStringLiteral("A");
    t.setStatus(c.status);
    t.setPrint(c.print);
    RecordingDc::Device device;
    device.printing = c.printing;
    RecordingDc dc(device);
    t.draw(&dc, 0x010203, 1.0, 0, 0, 0, QPoint(), 1.0);
    const auto out = dc.records(DcOp::TextOut);
    if (c.colour < 0) {
        EXPECT_TRUE(out.empty());
        return;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].state->textColor, platform::COLORREF(c.colour));
}

// Status 3 holds the bits of both 1 and 2 and takes status 2's colour. An unprinted text is
// 0xCCCC99 on screen whatever its status. On paper, only printable status-0 text appears, in the
// colour passed in.
INSTANTIATE_TEST_SUITE_P(Cases, TextColours,
                         ::testing::Values(TextColourCase{0, 1, false, 0x010203},
                                           TextColourCase{2, 1, false, 0x0000FF},
                                           TextColourCase{4, 1, false, 0x00C8C8},
                                           TextColourCase{1, 1, false, 0x00FFFF},
                                           TextColourCase{3, 1, false, 0x0000FF},
                                           TextColourCase{0, 0, false, 0xCCCC99},
                                           TextColourCase{2, 0, false, 0xCCCC99},
                                           TextColourCase{0, 1, true, 0x010203},
                                           TextColourCase{0, 0, true, -1},
                                           TextColourCase{4, 1, true, -1}));

// geometry

TEST(TextBox, CornersHitTestAndRectangles)
{
    CVes_Text t;
    // The box is 0.55 of the height per unit of font width: 2.0 × 55 = 110 wide. It runs from 27
    // above the baseline to 28 below it.
    t.m_text = QStringLiteral("AB"); // 2.0 heights wide
    t.m_height = 100;
    QPoint p1, p2, p3, p4;
    t.getOutlinePt(p1, p2, p3, p4);
    EXPECT_EQ(p1, QPoint(0, 27));
    EXPECT_EQ(p2, QPoint(110, 27));
    EXPECT_EQ(p3, QPoint(110, -28));
    EXPECT_EQ(p4, QPoint(0, -28));
    EXPECT_TRUE(t.HitTest(QPoint(50, 0)));
    // y 40 lies above the box's top at 27, so this point misses.
    EXPECT_FALSE(t.HitTest(QPoint(50, 40)));
    Rect r;
    t.LocateRect(r);
    EXPECT_EQ(r, Rect(0, -28, 110, 27));
    // InRect gives 2 for a box wholly inside, 1 for a partial overlap and 0 for no contact. The
    // first rect is given with its corners reversed and still counts as containing.
    EXPECT_EQ(t.InRect(Rect(200, 50, -10, -50)), 2);
    EXPECT_EQ(t.InRect(Rect(50, -50, 200, 50)), 1);
    EXPECT_EQ(t.InRect(Rect(500, 500, 600, 600)), 0);

    // Right alignment runs the box back from the point, centre around it.
    t.m_align = CVes_String::kRight;
    t.getOutlinePt(p1, p2, p3, p4);
    EXPECT_EQ(p2, QPoint(-110, 27));
    // Centred, the box runs from -60 to 50, so the expected corners are not symmetric about the
    // point.
    t.m_align = CVes_String::kCentre;
    t.getOutlinePt(p1, p2, p3, p4);
    EXPECT_EQ(p1, QPoint(-60, 27));
    EXPECT_EQ(p2, QPoint(50, 27));
}

TEST(TextBox, VariableBoxHoldsWhatWasDrawn)
{
    CVes_Variable v;
    v.m_text = QStringLiteral("L");
    v.m_height = 100;
    v.m_value = 5;
    QPoint p1, p2, p3, p4;
    // "5.0" is 0.8 + 0.45 + 0.8 = 2.05 heights wide.
    v.getOutLineOfVal(p1, p2, p3, p4, 1, 0, QPoint());
    // 2.05 × 55 truncates to 112.
    EXPECT_EQ(p2.x() - p1.x(), int(2.05 * 55));
    // Once m_drawn says name and value, the box measures the combined text "L:5.0" with
    // getFontWidth.
    v.m_drawn = CVes_Variable::kDrewNameAndValue;
    v.getOutLineOfVal(p1, p2, p3, p4, 1, 0, QPoint());
    EXPECT_EQ(p2.x() - p1.x(), int(getFontWidth(QStringLiteral("L:5.0")) * 55));
    // Mirrored about x = 100, the box starts at 200.
    v.getOutLineOfVal(p1, p2, p3, p4, 0, 1, QPoint(100, 0));
    EXPECT_EQ(p1.x(), 200);
    // The mirrored box sits at 200 to 312, so x 230 hits. x 30 lies where the unmirrored box was
    // and misses.
    EXPECT_TRUE(v.HitTest(QPoint(230, 0), 1, QPoint(100, 0)));
    EXPECT_FALSE(v.HitTest(QPoint(30, 0), 1, QPoint(100, 0)));
}

TEST(TextMirror, RightAlignedTextTurnsLeftAlignedWithItsAngleNegated)
{
    CVes_Text t;
    t.m_position.set(10, 20);
    t.m_align = CVes_String::kRight;
    t.m_angle = 30;
    // Mode 1 mirrors x about 100: 10 becomes 190. Right alignment turns left, and the angle is
    // negated.
    t.mirror(1, QPoint(100, 0));
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(190, 20));
    EXPECT_EQ(t.m_align, CVes_String::kLeft);
    EXPECT_EQ(t.m_angle, -30);
    t.m_align = CVes_String::kCentre;
    // Mode 3 mirrors y about 0: 20 becomes -20. Centre alignment stays, and the angle is negated
    // again, from -30 back to 30.
    t.mirror(3, QPoint(100, 0));
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(10, -20));
    EXPECT_EQ(t.m_align, CVes_String::kCentre);
    EXPECT_EQ(t.m_angle, 30);
    // Move adds the offset to the position: (10, -20) becomes (15, -15).
    t.Move(QPoint(5, 5));
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(15, -15));
}

// values

TEST(VariableValues, OnlyTheSegmentCountTakesSetNvalue)
{
    // HostScope captures the messages the code would show and answers them from a script.
    test::HostScope host;
    CVes_Variable n;
    n.m_text = QStringLiteral("N");
    n.m_value = 4;
    // 50 is set without a question; 100 below asks one, so a question starts somewhere above 50.
    n.setNvalue(50);
    EXPECT_EQ(n.m_value, 50);
    EXPECT_TRUE(host->messages().empty());

    // The answer is queued before the call that asks. No leaves the old 50 in place.
    host->script({Answer::No});
    n.setNvalue(100);
    EXPECT_EQ(n.m_value, 50);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages()[0].text,
              QString::fromUtf8("\n此变量N为段数,不是长度，请确定你的段数确实大于100段吗？"));
    EXPECT_EQ(host->messages()[0].buttons, Buttons::YesNo);

    host->script({Answer::Yes});
    // The lower-case name "n" counts as the segment count too.
    n.m_text = QStringLiteral("n");
    n.setNvalue(120);
    EXPECT_EQ(n.m_value, 120);

    host->clear();
    CVes_Variable l1;
    l1.m_text = QStringLiteral("L1");
    l1.m_value = 7;
    // Any other name ignores setNvalue entirely and asks nothing, whether the value is large or
    // small.
    l1.setNvalue(100);
    l1.setNvalue(5);
    EXPECT_EQ(l1.m_value, 7);
    EXPECT_TRUE(host->messages().empty());
}

TEST(VariableValues, ClearingTheMultiValueFlagMakesOneValue)
{
    CVes_Variable v = rangeVariable();
    // Setting the flag keeps both ends. Clearing it collapses the range onto m_value and zeroes
    // the step.
    v.setMutiVal(1);
    EXPECT_EQ(v.m_value2, 1500);
    v.setMutiVal(0);
    EXPECT_EQ(v.m_multi, 0);
    EXPECT_EQ(v.m_value2, 1000);
    EXPECT_EQ(v.m_step, 0);
}

TEST(VariableValues, CopiesKeepEverythingButTheGroupIndex)
{
    CVes_Variable v = rangeVariable();
    v.m_type = 1;
    v.m_unit = 1;
    v.m_formula = QStringLiteral("a+b");
    v.m_fontName = QString::fromUtf8("宋体");
    v.setStatus(2);
    v.setGroupIndex(5);
    v.setPrint(0);
    v.m_multi = 1;
    // The pointer constructor copies every field the test set except the group index, which the
    // copy gets as 1 instead of 5.
    const CVes_Variable copy(&v);
    EXPECT_EQ(copy.m_type, 1u);
    EXPECT_EQ(copy.m_unit, 1u);
    EXPECT_EQ(copy.m_value2, 1500);
    EXPECT_EQ(copy.m_formula, QStringLiteral("a+b"));
    EXPECT_EQ(copy.m_fontName, QString::fromUtf8("宋体"));
    EXPECT_EQ(copy.m_status, 2u);
    EXPECT_EQ(copy.m_print, 0);
    EXPECT_EQ(copy.m_multi, 1);
    EXPECT_EQ(copy.getGroupIndex(), 1u);
    EXPECT_EQ(copy.m_position.ToPoint(), QPoint(100, 50));
}

// streams

CVes_Variable loadVariable(const QByteArray& bytes)
{
    Archive in(bytes);
    CVes_Variable v;
    v.Serialize(in);
    // Every loaded stream must be read to its last byte, so a field left unread or read twice
    // fails here.
    EXPECT_TRUE(in.atEnd());
    return v;
}

TEST(VariableStream, SchemaThreeReadsEveryFieldAndWritesTheSameBytes)
{
    const QByteArray bytes = RODO_FIXTURE("text_variable_schema3.bin");
    const CVes_Variable v = loadVariable(bytes);
    EXPECT_EQ(v.m_position.ToPoint(), QPoint(120, -45));
    EXPECT_EQ(v.m_position.m_third, 7);
    EXPECT_EQ(v.m_height, 30);
    EXPECT_EQ(v.m_angle, 90);
    EXPECT_EQ(v.m_type, 1u);
    EXPECT_EQ(v.m_unit, 0u);
    EXPECT_EQ(v.m_value, 1000.0);
    EXPECT_EQ(v.m_value2, 1500.0);
    EXPECT_EQ(v.m_step, 100.0);
    EXPECT_EQ(v.m_align, 6u);
    EXPECT_EQ(v.m_color, 0x00FFFFu);
    EXPECT_EQ(v.m_text, QStringLiteral("L1"));
    EXPECT_EQ(v.m_formula, QStringLiteral("a+b"));
    EXPECT_EQ(v.m_fontName, QString::fromUtf8("宋体"));
    EXPECT_EQ(v.m_print, 0);

    Archive out;
    CVes_Variable copy(v);
    copy.Serialize(out);
    // The copy must write back the fixture byte for byte. Comparing hex text makes a failure show
    // which bytes differ.
    EXPECT_EQ(test::toHex(out.data()), test::toHex(bytes));
}

TEST(VariableStream, OlderSchemasHaveNoPrintFlagAndSchemaOneSwapsKinds)
{
    const CVes_Variable two = loadVariable(RODO_FIXTURE("text_variable_schema2.bin"));
    EXPECT_EQ(two.m_type, 0u);
    EXPECT_EQ(two.m_print, 1);
    EXPECT_EQ(two.m_fontName, QString::fromUtf8("宋体"));

    const CVes_Variable one = loadVariable(RODO_FIXTURE("text_variable_schema1.bin"));
    EXPECT_EQ(one.m_type, 2u);
    EXPECT_EQ(one.m_print, 1);
    EXPECT_EQ(one.m_value2, 1500.0);

    // Kind 2 of schema 1 becomes 0; other kinds stay.
    QByteArray kindTwo = RODO_FIXTURE("text_variable_schema1.bin");
    // Offset 28 of the schema-1 fixture is the kind; after patching, a stored 2 reads as 0 and a
    // stored 4 stays 4.
    kindTwo[28] = 2;
    EXPECT_EQ(loadVariable(kindTwo).m_type, 0u);
    QByteArray kindFour = kindTwo;
    kindFour[28] = 4;
    EXPECT_EQ(loadVariable(kindFour).m_type, 4u);
}

TEST(VariableStream, UnknownSchemaAndTruncatedStreamThrow)
{
    QByteArray four = RODO_FIXTURE("text_variable_schema3.bin");
    // The first byte is the schema number; 4 must be refused with SchemaError code -100.
    four[0] = 4;
    Archive in(four);
    CVes_Variable v;
    try {
        v.Serialize(in);
        FAIL() << "schema 4 was read";
    } catch (const SchemaError& e) {
        EXPECT_EQ(e.code(), -100);
    }

    // A stream cut to 60 bytes must throw ArchiveError rather than return a half-read variable.
    Archive cut(RODO_FIXTURE("text_variable_schema3.bin").left(60));
    EXPECT_THROW(v.Serialize(cut), ArchiveError);
}

// Values the program may have stored from a formula's result: what is no
// number reads as 0, everything else as it was stored (the drawing holds
// it); a point lies within the device range. Offsets are those of text_variable_schema3.bin.
struct StoredValueCase {
    const char* name;
    qsizetype at;
    // Chooses whether the patch is written as a double or as an int32, matching the field at that
    // offset.
    bool isDouble;
    std::int32_t value;
    double number;
    double read;
};

class VariableStoredValues : public ::testing::TestWithParam<StoredValueCase> {};

TEST_P(VariableStoredValues, ReadAsStoredOrZero)
{
    const StoredValueCase& c = GetParam();
    QByteArray bytes = RODO_FIXTURE("text_variable_schema3.bin");
    // The patch is encoded by Archive itself, and replace() swaps exactly its own length, so the
    // rest of the stream keeps its layout.
    Archive patch;
    if (c.isDouble)
        patch << c.number;
    else
        patch << c.value;
    bytes.replace(c.at, patch.data().size(), patch.data());
    const CVes_Variable v = loadVariable(bytes);
    const double fields[] = {double(v.m_position.m_x), double(v.m_height), double(v.m_angle),
                             v.m_value, v.m_value2, v.m_step};
    const qsizetype offsets[] = {8, 20, 24, 36, 44, 52};
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        // Only the field at the patched offset is compared; the others keep their fixture values.
        if (offsets[i] == c.at) {
            EXPECT_EQ(fields[i], c.read);
        }
    }
    ShowStep show(true);
    RecordingDc dc;
    CVes_Variable drawn(v);
    // Drawing the stored extremes at scale 0.001, with name, value and mirroring on, must still
    // produce text.
    drawn.draw(&dc, 0, 0.001, 0, 0, 1, 1, 1, QPoint(0, 0));
    EXPECT_FALSE(dc.texts().isEmpty());
}

// An x of 2000000000 reads back as kDeviceCoordinateLimit. A NaN value and an infinite second
// value read as 0. Huge finite values, including INT_MIN as the angle, read as stored.
INSTANTIATE_TEST_SUITE_P(
    Fields, VariableStoredValues,
    ::testing::Values(
        StoredValueCase{"PointBeyondTheDeviceRangeIsHeld", 8, false, 2000000000, 0,
                        kDeviceCoordinateLimit},
        StoredValueCase{"HeightHuge", 20, false, 1000000000, 0, 1000000000},
        StoredValueCase{"AngleIntMin", 24, false, -2147483647 - 1, 0, -2147483648.0},
        StoredValueCase{"ValueNaN", 36, true, 0, NAN, 0},
        StoredValueCase{"SecondValueInfinite", 44, true, 0, HUGE_VAL, 0},
        StoredValueCase{"StepHuge", 52, true, 0, 1e300, 1e300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStream, SchemaTwoRoundTripsAndSchemaOneKeepsPrinting)
{
    const QByteArray bytes = RODO_FIXTURE("text_text_schema2.bin");
    Archive in(bytes);
    CVes_Text t;
    // The text fixture round-trips like the variable fixture: fully consumed on read, identical
    // bytes on write.
    t.Serialize(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(t.m_position.ToPoint(), QPoint(-300, 80));
    EXPECT_EQ(t.m_height, 25);
    EXPECT_EQ(t.m_angle, -30);
    EXPECT_EQ(t.m_align, 2u);
    EXPECT_EQ(t.m_color, 0xFFFF00u);
    EXPECT_EQ(t.m_text, QStringLiteral("%%C20@200"));
    EXPECT_EQ(t.m_fontName, QString::fromUtf8("黑体"));
    EXPECT_EQ(t.m_print, 0);
    Archive out;
    t.Serialize(out);
    EXPECT_EQ(test::toHex(out.data()), test::toHex(bytes));

    // Schema 1 carries no print flag, so the text reads as printable, 1.
    Archive old(RODO_FIXTURE("text_text_schema1.bin"));
    CVes_Text t1;
    t1.Serialize(old);
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(t1.m_print, 1);
    EXPECT_EQ(t1.m_text, QStringLiteral("%%C20@200"));

    QByteArray three = bytes;
    // Schema 3 is unknown for a fixed text and must throw SchemaError.
    three[0] = 3;
    Archive bad(three);
    EXPECT_THROW(t1.Serialize(bad), SchemaError);
}

} // namespace
