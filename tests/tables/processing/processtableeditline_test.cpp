/*
 * Tests one row of the processing sheet, a heading or a bar row, each holding its own bar. The
 * tests cover the copy constructor, which resets the empty mark, the lock and the row height, and
 * copy(), which takes all three. A row counts as empty by its own mark, and a bar row also when
 * its bar is empty; setNull reaches the bar only on bar rows. isAvailable reports the first fault
 * it finds as a code from 0 to 4. addStandardLengths is compared name by name and byte by byte
 * with what reading a serialized row produces.
 */
#include "tables/processing/processtableeditline.h"
#include "core/geometry/text.h"
#include "platform/archive.h"
#include "tests/core/model/barcore_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test::CacheScope;
using test::ShapeBuilder;
using Line = CVes_ProcessTableEditLine;

// A row of the given kind whose four texts all differ, locked, three rows
// high, with a numbered bar.
void fill(Line& line, unsigned int kind)
{
    // All four texts differ, so a getter that returned the wrong field would be caught. Only a bar
    // row gets a filled bar; a heading keeps an empty bar, as the sheet's headings do.
    line.setType(kind);
    line.setProject(QStringLiteral("某工程"));
    line.setStory(QStringLiteral("一层"));
    line.setEleType(QStringLiteral("框架柱"));
    line.setEle(QStringLiteral("KZ1"));
    line.setLock(1);
    line.setRows(3);
    line.m_steel.number = QStringLiteral("12");
    // Gives the bar exactly one tag, which the copy tests check with getLPNum() == 1.
    line.m_steel.AddLp(2, 4, 0, QString(), 0);
    line.m_steel.setNull(kind == Line::kSteelRow ? 0 : 1);
}

void expectSameTexts(const Line& a, const Line& b)
{
    EXPECT_EQ(a.getProject(), b.getProject());
    EXPECT_EQ(a.getStory(), b.getStory());
    EXPECT_EQ(a.getEleType(), b.getEleType());
    EXPECT_EQ(a.getEle(), b.getEle());
}

class ProcessTableEditLineKinds : public ::testing::TestWithParam<unsigned int> {};

// The source is marked empty, locked and three rows high. The constructed copy still has mark 0,
// no lock and a height of one row.
TEST_P(ProcessTableEditLineKinds, CopyConstructorKeepsKindTextsAndBar)
{
    Line source;
    fill(source, GetParam());
    source.m_null = 1;

    const Line copy(source);
    EXPECT_EQ(copy.getType(), GetParam());
    expectSameTexts(copy, source);
    EXPECT_EQ(copy.getSteel()->number, "12");
    EXPECT_EQ(copy.getSteel()->getLPNum(), 1);
    EXPECT_EQ(copy.m_null, 0) << "empty mark, lock and rows start afresh";
    EXPECT_EQ(copy.getLock(), 0);
    EXPECT_EQ(copy.getRows(), 1);
}

TEST_P(ProcessTableEditLineKinds, CopyTakesEverythingTheSheetKeeps)
{
    Line source;
    fill(source, GetParam());
    // The copy starts as a project row, so a copy() that kept the old kind would fail the next
    // check.
    Line copy(Line::kProjectRow);
    copy.copy(&source);
    EXPECT_EQ(copy.getType(), GetParam());
    expectSameTexts(copy, source);
    EXPECT_EQ(copy.getLock(), 1);
    EXPECT_EQ(copy.getRows(), 3);
    EXPECT_EQ(copy.isNull(), source.isNull());
    EXPECT_EQ(copy.getSteel()->number, "12");
    EXPECT_EQ(copy.getSteel()->isNull(), source.getSteel()->isNull());
    EXPECT_EQ(copy.isStoryLine(), GetParam() == Line::kStoryRow ? 1 : 0);

    // Changing the copy's element type and bar number leaves the source's values as they were.
    copy.setEleType(QStringLiteral("梁"));
    copy.m_steel.number = QStringLiteral("13");
    EXPECT_EQ(source.getEleType(), QStringLiteral("框架柱")) << "the copy is a copy";
    EXPECT_EQ(source.getSteel()->number, "12");
}

const char* const kKindNames[] = {"bar", "element", "element_type", "storey", "project"};

// Values 0 to 4 double as indexes into kKindNames, which gives each test its name.
INSTANTIATE_TEST_SUITE_P(Kinds, ProcessTableEditLineKinds, ::testing::Values(0u, 1u, 2u, 3u, 4u),
                         [](const auto& info) { return std::string(kKindNames[info.param]); });

// A new row has mark 0, but isNull is 1 because its bar is empty. After copy(), the copy's mark is
// 1. The mark follows the source's isNull, not its m_null.
TEST(ProcessTableEditLine, CopyTakesTheEmptinessOfTheSource)
{
    Line source;
    source.m_steel.number = QStringLiteral("1");
    ASSERT_EQ(source.m_null, 0);
    ASSERT_EQ(source.isNull(), 1) << "a new bar row holds an empty bar";
    Line copy;
    copy.setNull(0);
    copy.copy(source);
    EXPECT_EQ(copy.m_null, 1);
    EXPECT_EQ(copy.isNull(), 1);

    // Copying a row onto itself, or copying from a null pointer, leaves the row's bar number at
    // "1".
    copy.copy(&copy);
    EXPECT_EQ(copy.getSteel()->number, "1") << "a row copied onto itself stays";
    copy.copy(nullptr);
    EXPECT_EQ(copy.getSteel()->number, "1");
}

// emptiness

struct EmptyCase {
    const char* name;
    unsigned int kind;
    int mark;
    int barFlag;
    int empty;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableEditLineEmpty : public ::testing::TestWithParam<EmptyCase> {};

// setSteelNull sets only the bar's flag. Traced through the cases: a bar row is empty when either
// its mark or its bar says so. A storey or project heading with an empty bar is still not empty,
// and only its mark makes it so.
TEST_P(ProcessTableEditLineEmpty, HeadingsByTheirMarkBarRowsByMarkOrBar)
{
    const EmptyCase& c = GetParam();
    Line line(c.kind);
    line.m_null = c.mark;
    line.setSteelNull(c.barFlag);
    EXPECT_EQ(line.m_null, c.mark) << "the bar's flag alone leaves the mark";
    EXPECT_EQ(line.isNull(), c.empty);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessTableEditLineEmpty,
    ::testing::Values(EmptyCase{"bar_row_filled", 0, 0, 0, 0},
                      EmptyCase{"bar_row_empty_bar", 0, 0, 1, 1},
                      EmptyCase{"bar_row_marked", 0, 1, 0, 1},
                      EmptyCase{"storey_with_empty_bar", 3, 0, 1, 0},
                      EmptyCase{"storey_marked", 3, 1, 0, 1},
                      EmptyCase{"project_with_empty_bar", 4, 0, 1, 0},
                      EmptyCase{"element_marked", 1, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// On a bar row, setNull changes the bar together with the row. On a heading, the bar stays empty
// whatever the row's mark.
TEST(ProcessTableEditLine, SetNullReachesTheBarOfABarRowOnly)
{
    Line bar;
    bar.setNull(0);
    EXPECT_EQ(bar.getSteel()->isNull(), 0) << "a new bar row becomes a real one";
    EXPECT_EQ(bar.isNull(), 0);
    bar.setNull(1);
    EXPECT_EQ(bar.getSteel()->isNull(), 1);

    Line heading(Line::kEleRow);
    heading.setNull(0);
    EXPECT_EQ(heading.getSteel()->isNull(), 1) << "a heading's bar stays empty";
    EXPECT_EQ(heading.isNull(), 0);
    heading.setNull(1);
    EXPECT_EQ(heading.isNull(), 1);
}

// completeness

struct AvailableCase {
    // change spoils the complete bar. result is isAvailable's return, and fault is the code
    // expected.
    const char* name;
    void (*change)(CVes_ProcessSteel&);
    int result;
    int fault; // -1: the fault code is not looked at
};

void PrintTo(const AvailableCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableEditLineAvailable : public ::testing::TestWithParam<AvailableCase> {
protected:
    // A complete bar: number 1, grade 2 Φ12, 2 bars of a fixed 3000 mm, on a
    // straight shape with L 3000.
    void SetUp() override
    {
        // Puts shape 150,1 with L = 3000 into the cache, so the bar's straight shape is found for
        // as long as the fixture lives.
        scope.add(ShapeBuilder({150, 1}).var("L", 3000).straight({1300, 150}, "0", "L").build());
        CVes_ProcessSteel& bar = line.m_steel;
        bar.setRecordId({150, 1});
        bar.setSteel(2, 12.0f, 0);
        bar.number = QStringLiteral("1");
        bar.count = 2;
        bar.calcLength = 0;
        bar.length = 3000.0f;
        bar.setNull(0);
    }
    CacheScope scope;
    Line line;
};

TEST_P(ProcessTableEditLineAvailable, FirstMissingItemIsReported)
{
    const AvailableCase& c = GetParam();
    c.change(line.m_steel);
    // Preset to 77, so a check that never sets the fault leaves 77 in place; the empty-bar case
    // relies on this.
    int fault = 77;
    EXPECT_EQ(line.isAvailable(fault), c.result);
    if (c.fault != -1) {
        EXPECT_EQ(fault, c.fault);
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Fault codes traced from the cases: 0 for the number, 1 for the diameter or grade, 2 for a
// dimension, 3 for the length, 4 for the count. "0", " 0 " and blanks are refused as numbers,
// while "00" passes. A diameter of 3.0 passes; 2.9 and NaN do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessTableEditLineAvailable,
    ::testing::Values(
        AvailableCase{"complete", [](CVes_ProcessSteel&) {}, 1, -1},
        AvailableCase{"empty_bar_skips_every_check",
                      [](CVes_ProcessSteel& s) {
                          // An empty bar is available with every field bad, and the fault stays at
                          // 77.
                          s.setNull(1);
                          s.number.clear();
                          s.count = 0;
                      },
                      1, 77},
        AvailableCase{"no_number", [](CVes_ProcessSteel& s) { s.number.clear(); }, 0, 0},
        AvailableCase{"number_zero", [](CVes_ProcessSteel& s) { s.number = "0"; }, 0, 0},
        AvailableCase{"number_zero_with_blanks", [](CVes_ProcessSteel& s) { s.number = " 0 "; },
                      0, 0},
        AvailableCase{"number_blanks", [](CVes_ProcessSteel& s) { s.number = "  "; }, 0, 0},
        AvailableCase{"number_double_zero", [](CVes_ProcessSteel& s) { s.number = "00"; }, 1, -1},
        AvailableCase{"number_checked_first",
                      [](CVes_ProcessSteel& s) {
                          // Number, count and grade are all bad, and fault 0 is reported, so the
                          // number is checked before the others.
                          s.number.clear();
                          s.count = 0;
                          s.grade = 0;
                      },
                      0, 0},
        AvailableCase{"diameter_below_3", [](CVes_ProcessSteel& s) { s.DN = 2.9f; }, 0, 1},
        AvailableCase{"diameter_exactly_3", [](CVes_ProcessSteel& s) { s.DN = 3.0f; }, 1, -1},
        AvailableCase{"diameter_not_a_number", [](CVes_ProcessSteel& s) { s.DN = kNaN; }, 0, 1},
        AvailableCase{"no_grade", [](CVes_ProcessSteel& s) { s.grade = 0; }, 0, 1},
        AvailableCase{"fixed_length_below_1", [](CVes_ProcessSteel& s) { s.length = 0.9f; }, 0,
                      3},
        AvailableCase{"fixed_length_1", [](CVes_ProcessSteel& s) { s.length = 1.0f; }, 1, -1},
        AvailableCase{"fixed_length_negative", [](CVes_ProcessSteel& s) { s.length = -5.0f; }, 0,
                      3},
        AvailableCase{"fixed_length_not_a_number", [](CVes_ProcessSteel& s) { s.length = kNaN; },
                      0, 3},
        AvailableCase{"computed_length",
                      [](CVes_ProcessSteel& s) {
                          // With calcLength set, the stored length of 0 is ignored, and the length
                          // comes from the shape's L of 3000.
                          s.calcLength = 1;
                          s.length = 0.0f;
                      },
                      1, -1},
        AvailableCase{"computed_length_of_nothing",
                      [](CVes_ProcessSteel& s) {
                          // Under a computed length, L = 0 reports fault 3, the length fault.
                          // Under the fixed 3000 mm, the same L reports fault 2.
                          s.calcLength = 1;
                          s.length = 3000.0f;
                          s.setVarValue("L", 0.0);
                      },
                      0, 3},
        AvailableCase{"no_bars", [](CVes_ProcessSteel& s) { s.count = 0; }, 0, 4},
        AvailableCase{"negative_bars", [](CVes_ProcessSteel& s) { s.count = -2; }, 0, 4},
        AvailableCase{"dimension_zero", [](CVes_ProcessSteel& s) { s.setVarValue("L", 0.0); }, 0,
                      2},
        AvailableCase{"dimension_negative",
                      [](CVes_ProcessSteel& s) { s.setVarValue("L", -5.0); }, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard, computed and text values are not dimensions the user gives: a
// zero among them is no fault of the shape.
TEST_F(ProcessTableEditLineAvailable, OnlyTheUsersDimensionsMustBePositive)
{
    // Copies the bar's own variables so that the extra ones are added alongside L, not in its
    // place.
    VariableArray vars;
    for (const auto& v : line.m_steel.getVarArray())
        vars.push_back(std::make_unique<CVes_Variable>(*v));
    const struct {
        const char* name;
        unsigned int kind;
    } extra[] = {{"lle", CVes_Variable::kStandard},
                 {"H", CVes_Variable::kComputed},
                 {"T", CVes_Variable::kTextKind}};
    for (const auto& e : extra) {
        auto v = std::make_unique<CVes_Variable>();
        v->m_text = QString::fromLatin1(e.name);
        v->m_type = e.kind;
        v->m_value = 0.0;
        vars.push_back(std::move(v));
    }
    line.m_steel.setVarArray(vars);
    int fault = 77;
    EXPECT_EQ(line.isAvailable(fault), 1);

    // A whole-number variable at 0 does count as the user's dimension, and it gives the shape
    // fault.
    auto whole = std::make_unique<CVes_Variable>();
    whole->m_text = QStringLiteral("n");
    whole->m_type = CVes_Variable::kWholeNumber;
    whole->m_value = 0.0;
    vars.push_back(std::move(whole));
    line.m_steel.setVarArray(vars);
    EXPECT_EQ(line.isAvailable(fault), 0);
    EXPECT_EQ(fault, Line::kFaultShape);
}

TEST_F(ProcessTableEditLineAvailable, HeadingRowsAreAvailable)
{
    // A storey heading with an empty bar is available, and it leaves the fault value untouched.
    Line heading(Line::kStoryRow);
    heading.setSteelNull(1);
    int fault = 77;
    EXPECT_EQ(heading.isAvailable(fault), 1);
    EXPECT_EQ(fault, 77);
}

// sameness and joining

TEST_F(ProcessTableEditLineAvailable, CompareAsksWhetherTheBarsAreTheSame)
{
    // The copy differs in kind and in number and still compares equal. A different grade makes it
    // compare unequal.
    Line other;
    other.copy(line);
    other.setType(Line::kEleRow);
    other.m_steel.number = QStringLiteral("8");
    EXPECT_EQ(line.compare(other), 1);
    EXPECT_TRUE(line.isGreat(other)) << "a processing row compares with a summary row's rule";
    other.m_steel.grade = 3;
    EXPECT_EQ(line.compare(other), 0);
    EXPECT_FALSE(line.isGreat(other));

    CVes_ProcessTableListLine summary;
    // joinTo returns true even for a null pointer, and the summary row's bar stays empty.
    EXPECT_TRUE(line.joinTo(&summary));
    EXPECT_TRUE(line.joinTo(nullptr));
    EXPECT_EQ(summary.getSteel()->isNull(), 1) << "joining changes nothing";
}

// The standard lengths (lle, lae, la, bhc) a bar read from a file always
// has: a row made whole holds what its stored form reads back as, the
// bar's own variables (and a graded bar's steps) as they were.

struct StandardCase {
    // has lists the variables present before the call. expected is the full list of names, in
    // order, afterwards.
    const char* name;
    std::vector<const char*> has;      // the bar's variables, "L" a given one
    bool graded;
    std::vector<const char*> expected; // after
};

void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableEditLineStandard : public ::testing::TestWithParam<StandardCase> {
protected:
    // A heading row's bar or a bar row's, holding the case's variables; "L"
    // runs from 2000 to 2500 in steps of 125.
    static void make(Line& line, const StandardCase& c)
    {
        // A given L runs from 2000 to 2500, with a step of 125 only when graded. Each standard
        // length present holds 35.
        line.m_steel.number = QStringLiteral("7");
        if (c.graded) {
            line.m_steel.setMultiVal(1);
            line.m_steel.setMultiGroup(5);
        }
        VariableArray vars;
        for (const char* name : c.has) {
            auto v = std::make_unique<CVes_Variable>();
            v->m_text = QString::fromUtf8(name);
            const bool given = v->m_text == QLatin1String("L");
            v->m_type = given ? CVes_Variable::kGiven : CVes_Variable::kStandard;
            v->m_value = given ? 2000.0 : 35.0;
            v->m_value2 = given ? 2500.0 : 35.0;
            v->m_step = given && c.graded ? 125.0 : 0.0;
            vars.push_back(std::move(v));
        }
        line.m_steel.setVarArray(vars);
    }
    static std::vector<std::string> names(const Line& line)
    {
        std::vector<std::string> out;
        for (const auto& v : line.getSteel()->getVarArray())
            out.push_back(v->m_text.toStdString());
        return out;
    }
    // Serializes the row into an archive so that two rows can be compared byte for byte.
    static QByteArray bytes(Line& line)
    {
        platform::Archive ar;
        line.Serialize(ar);
        return ar.data();
    }
};

TEST_P(ProcessTableEditLineStandard, AreAddedAsReadingAddsThem)
{
    const StandardCase& c = GetParam();
    const std::vector<std::string> expected(c.expected.begin(), c.expected.end());
    // unfinished is serialized and read back into read. whole is completed in memory. Both must
    // end with the same names and the same bytes.
    Line unfinished;
    make(unfinished, c);
    Line whole;
    make(whole, c);
    whole.addStandardLengths();
    EXPECT_EQ(names(whole), expected);

    Line read;
    platform::Archive in(bytes(unfinished));
    read.Serialize(in);
    EXPECT_EQ(names(read), expected);
    EXPECT_EQ(bytes(whole), bytes(read));

    const CVes_ProcessSteel& bar = *whole.getSteel();
    for (const char* name : {"lle", "lae", "la", "bhc"}) {
        const CVes_Variable* v = bar.getVar(QString::fromUtf8(name));
        ASSERT_NE(v, nullptr) << name;
        EXPECT_EQ(v->m_type, CVes_Variable::kStandard) << name;
        // What the bar had stays; what it lacked is 0.
        const bool had = std::find(c.has.begin(), c.has.end(), std::string(name)) != c.has.end();
        EXPECT_EQ(v->m_value, had ? 35.0 : 0.0) << name;
        EXPECT_EQ(v->m_step, 0.0) << name;
    }
    if (const CVes_Variable* given = bar.getVar(QStringLiteral("L"))) {
        EXPECT_EQ(given->m_value, 2000.0);
        EXPECT_EQ(given->m_value2, 2500.0);
        EXPECT_EQ(given->m_step, c.graded ? 125.0 : 0.0);
    }

    // A second call finds all four standard lengths present and changes nothing.
    const QByteArray once = bytes(whole);
    whole.addStandardLengths();
    EXPECT_EQ(bytes(whole), once) << "a whole bar stays as it is";
}

// Present names keep their places. Missing ones are appended in the order lle, lae, la, bhc,
// skipping any already present: with L and la, the list becomes L, la, lle, lae, bhc.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProcessTableEditLineStandard,
    ::testing::Values(
        StandardCase{"none", {}, false, {"lle", "lae", "la", "bhc"}},
        StandardCase{"a_given_one", {"L"}, false, {"L", "lle", "lae", "la", "bhc"}},
        StandardCase{"some_of_them_graded", {"L", "la"}, true, {"L", "la", "lle", "lae", "bhc"}},
        StandardCase{"all_in_another_order",
                     {"bhc", "L", "la", "lae", "lle"},
                     false,
                     {"bhc", "L", "la", "lae", "lle"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
