/*
 * Checks a processing row of the cut list through what it does: its defaults, the sheet rows its
 * tags take, the texts for runs of tag marks, tag equality and deletion, whether it is available
 * for cutting, the rule for ends when bars or rows are copied, and how rows join and tags merge.
 * Each parameterised suite runs one test body over a table of cases, and each case type prints its
 * name so that a failure names its case. The join fixture registers a straight shape with one
 * dimension L and points both rows at it, so changing L or the grade makes them differ.
 */
#include "core/model/processsteel.h"
#include "core/model/steel.h"
#include "tests/core/model/barcore_shapes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Lets gtest print every field of a tag when an equality check on tags fails, so a report shows
// which number or text differs.
void PrintTo(const CVes_LiaoPai& t, std::ostream* os)
{
    *os << "tag{count " << t.count << ", mark " << t.mark << ", auxA " << t.auxA << ", auxB "
        << t.auxB << ", \"" << t.text.toStdString() << "\"}";
}

namespace {

using test::CacheScope;
using test::ShapeBuilder;

// Takes count, mark, text, auxA, auxB and reorders them into the constructor's order, so tables
// can leave out the text and both aux numbers.
CVes_LiaoPai tag(int count, int mark, const char* text = "", int auxA = 0, int auxB = 0)
{
    return CVes_LiaoPai(count, mark, auxA, QString::fromUtf8(text), auxB);
}

// Collects only the counts, in order, so a test can compare a row's tags as one vector such as {5,
// 3, 3}.
std::vector<int> countsOf(const LiaoPaiArray& tags)
{
    std::vector<int> counts;
    for (const CVes_LiaoPai& t : tags)
        counts.push_back(t.count);
    return counts;
}

// Pins the defaults the other tests build on: one bar of diameter 10 on one sheet row, no tags, no
// source numbers, PID 0 and isNull 1; a blank tag has count 0, mark 1 and empty text.
TEST(ProcessSteel, NewRowIsAnEmptyRowOfOneBar)
{
    const CVes_ProcessSteel row;
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.DN, 10.0f);
    EXPECT_EQ(row.getOutDim(), 1);
    EXPECT_EQ(row.getLConnect()->flag, 1);
    EXPECT_EQ(row.getRConnect()->flag, 0);
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.getPID(), 0);
    EXPECT_EQ(row.isNull(), 1);
    EXPECT_EQ(row.getLPNum(), 0);
    EXPECT_TRUE(row.originalNumbers.empty());
    const CVes_LiaoPai blank;
    EXPECT_EQ(blank.count, 0);
    EXPECT_EQ(blank.mark, 1);
    EXPECT_EQ(blank.auxA, 0);
    EXPECT_EQ(blank.auxB, 0);
    EXPECT_TRUE(blank.text.isEmpty());
}

// rows taken by the tags

struct RowsCase {
    int tags;
    int rows;
};

class ProcessSteelRows : public ::testing::TestWithParam<RowsCase> {};

// Builds the same tags two ways, one AddLp at a time and all at once through setLp, and expects
// both to give one sheet row per three tags, rounded up: 7 tags give 3 rows, 0 tags give 0.
TEST_P(ProcessSteelRows, ThreeTagsToASheetRow)
{
    const RowsCase& c = GetParam();
    CVes_ProcessSteel added;
    LiaoPaiArray tags;
    for (int i = 0; i < c.tags; ++i) {
        added.AddLp(i + 1, 'A', 0, QString(), 0);
        tags.push_back(tag(i + 1, 'A'));
    }
    // resetRows returns its count, while the rows field is checked only when AddLp actually ran
    // and so had a chance to recount.
    EXPECT_EQ(added.resetRows(), c.rows);
    if (c.tags > 0) {
        EXPECT_EQ(added.rows, c.rows) << "adding a tag recounts the rows";
    }

    CVes_ProcessSteel replaced;
    replaced.setLp(tags);
    EXPECT_EQ(replaced.rows, c.rows);
    EXPECT_EQ(replaced.getLPNum(), c.tags);

    // A copy counts its own rows, whatever the other row held.
    added.rows = 99;
    // The source says 99 rows, so the copy shows its own recount: for 10 tags it must say 4.
    const CVes_ProcessSteel copy(added);
    EXPECT_EQ(copy.rows, c.rows);
}

// The cases sit on both sides of each multiple of three: 3 tags still fit one row, 4 need two, 6
// still two, 7 three. Each case is named like 7_tags_3_rows.
INSTANTIATE_TEST_SUITE_P(
    Tags, ProcessSteelRows,
    ::testing::Values(RowsCase{0, 0}, RowsCase{1, 1}, RowsCase{2, 1}, RowsCase{3, 1},
                      RowsCase{4, 2}, RowsCase{6, 2}, RowsCase{7, 3}, RowsCase{10, 4}),
    [](const auto& info) {
        return std::to_string(info.param.tags) + "_tags_" + std::to_string(info.param.rows)
            + "_rows";
    });

// tag group marks

struct LpIdCase {
    const char* name;
    // Each tag's mark as a character code, in the order the tags are added.
    std::vector<int> marks;
    // The texts that getLpID must append after the entry the list already holds.
    std::vector<const char*> ids;
};

std::ostream& operator<<(std::ostream& os, const LpIdCase& c)
{
    return os << c.name;
}

class ProcessSteelLpId : public ::testing::TestWithParam<LpIdCase> {};

// getLpID appends one text for each run of equal neighbouring marks, not one for each distinct
// mark. The "kept" entry shows that it appends to the caller's list rather than replacing it.
TEST_P(ProcessSteelLpId, OneTextPerRunOfEqualNeighbours)
{
    const LpIdCase& c = GetParam();
    CVes_ProcessSteel row;
    for (int mark : c.marks)
        row.AddLp(tag(1, mark));
    QStringList ids{"kept"};
    row.getLpID(ids);
    QStringList expected{"kept"};
    for (const char* id : c.ids)
        expected.append(QString::fromUtf8(id));
    EXPECT_EQ(ids, expected);
}

// A mark that returns after another run is listed again (A A B A gives A, B, A). Case matters, so
// 'a' and 'A' are two marks. Chinese codes give their character. A code of -1 has no character and
// gives an empty text for its run.
INSTANTIATE_TEST_SUITE_P(
    Marks, ProcessSteelLpId,
    ::testing::Values(
        LpIdCase{"no_tags", {}, {}},
        LpIdCase{"one_tag", {'A'}, {"A"}},
        LpIdCase{"mark_coming_back_appears_again", {'A', 'A', 'B', 'A'}, {"A", "B", "A"}},
        LpIdCase{"runs_collapse", {'B', 'B', 'B', 'C', 'C', 'a'}, {"B", "C", "a"}},
        LpIdCase{"letters_differing_in_case_are_two_marks", {'a', 'A'}, {"a", "A"}},
        LpIdCase{"chinese_mark", {0x7532, 0x7532, 0x4E59}, {"甲", "乙"}},
        LpIdCase{"code_without_a_character_gives_an_empty_text", {-1, -1, 'A'}, {"", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

// tag equality

struct TagEqualCase {
    const char* name;
    CVes_LiaoPai a;
    CVes_LiaoPai b;
    // Whether the pair must compare equal; it is checked in both orders.
    bool equal;
};

std::ostream& operator<<(std::ostream& os, const TagEqualCase& c)
{
    return os << c.name;
}

class LiaoPaiEquality : public ::testing::TestWithParam<TagEqualCase> {};

// The pair is also fed to deleteLp. The row holds one unrelated tag and two copies of a, so
// deleting b removes one copy only when b equals a: 3 tags become 2, and otherwise stay 3.
TEST_P(LiaoPaiEquality, NumbersExactlyAndLettersWithoutCase)
{
    const TagEqualCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);

    // Deleting removes the first equal tag only.
    CVes_ProcessSteel row;
    row.AddLp(tag(9, 'Z', "other"));
    row.AddLp(c.a);
    row.AddLp(c.a);
    row.deleteLp(c.b);
    EXPECT_EQ(row.getLPNum(), c.equal ? 2 : 3);
    EXPECT_EQ(row.rows, 1) << "deleting does not recount the rows";
    // The unequal tag at the front is passed over, so deletion finds its tag by equality, not by
    // position.
    EXPECT_EQ(row.tags.front().text, "other");
}

// Count, mark, auxA and auxB must match exactly. Text is compared with ASCII letters folded, so
// "Hrb400-a" equals "hRB400-A". Different lengths, full-width letters and "@[" against "`{" stay
// distinct; the last two pairs differ by the same offset as upper and lower case but are not
// letters.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LiaoPaiEquality,
    ::testing::Values(
        TagEqualCase{"same", tag(4, 'A', "HRB400", 1, 2), tag(4, 'A', "HRB400", 1, 2), true},
        TagEqualCase{"letters_ignore_case", tag(4, 'A', "Hrb400-a"), tag(4, 'A', "hRB400-A"), true},
        TagEqualCase{"chinese_text", tag(4, 'A', "料牌L1"), tag(4, 'A', "料牌l1"), true},
        TagEqualCase{"other_count", tag(4, 'A', "x"), tag(5, 'A', "x"), false},
        TagEqualCase{"other_mark", tag(4, 'A', "x"), tag(4, 'a', "x"), false},
        TagEqualCase{"other_auxA", tag(4, 'A', "x", 1), tag(4, 'A', "x", 2), false},
        TagEqualCase{"other_auxB", tag(4, 'A', "x", 0, 1), tag(4, 'A', "x", 0, 0), false},
        TagEqualCase{"other_text", tag(4, 'A', "x"), tag(4, 'A', "y"), false},
        TagEqualCase{"longer_text", tag(4, 'A', "x"), tag(4, 'A', "xx"), false},
        // GBK 81 41 and 81 61: the second bytes differ only as letters would.
        TagEqualCase{"double_byte_characters_are_not_letters", tag(4, 'A', "丄"),
                     tag(4, 'A', "乤"), false},
        // Full-width letters are characters of their own, compared exactly.
        TagEqualCase{"full_width_letters_keep_their_case", tag(4, 'A', "Ａ"), tag(4, 'A', "ａ"),
                     false},
        TagEqualCase{"non_letters_are_not_folded", tag(4, 'A', "@["), tag(4, 'A', "`{"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting a tag with another count, or deleting from a row with no tags, leaves the tag count as
// it was.
TEST(ProcessSteel, DeletingATagThatIsNotThereChangesNothing)
{
    CVes_ProcessSteel row;
    row.AddLp(tag(1, 'A'));
    row.deleteLp(tag(2, 'A'));
    EXPECT_EQ(row.getLPNum(), 1);
    CVes_ProcessSteel none;
    none.deleteLp(tag(1, 'A'));
    EXPECT_EQ(none.getLPNum(), 0);
}

// tag counts, arrays and source numbers

TEST(ProcessSteel, TagCountByIndexInRangeOnly)
{
    // setLpNum(count, index) sets the count of the tag at index. On a two-tag row, -1, 2 and 100
    // fall outside and are ignored. Valid indexes can be set in any order.
    CVes_ProcessSteel row;
    row.AddLp(tag(1, 'A'));
    row.AddLp(tag(2, 'B'));
    for (int index : {-1, 2, 100})
        row.setLpNum(50, index);
    EXPECT_EQ(countsOf(row.tags), (std::vector<int>{1, 2}));
    row.setLpNum(7, 1);
    row.setLpNum(6, 0);
    EXPECT_EQ(countsOf(row.tags), (std::vector<int>{6, 7}));
}

// getLpArray appends copies to the caller's list, so the 'Z' tag stays first and writing to a copy
// leaves the row alone. getLpArrayPtr hands out the row's own array, and writes through it show in
// the row.
TEST(ProcessSteel, TagArraysAreCopiedOutAndIn)
{
    CVes_ProcessSteel row;
    row.AddLp(5, 'A', 2, QStringLiteral("原材"), 3);
    LiaoPaiArray out{tag(1, 'Z')};
    row.getLpArray(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].mark, 'Z');
    EXPECT_EQ(out[1], tag(5, 'A', "原材", 2, 3));
    out[1].count = 99;
    EXPECT_EQ(row.tags[0].count, 5) << "a copy, not the row's tag";
    row.getLpArrayPtr()->at(0).count = 8;
    EXPECT_EQ(row.tags[0].count, 8);

    // Passing the row's own array back to setLp must leave its one tag in place rather than empty
    // the row.
    row.setLp(*row.getLpArrayPtr());
    EXPECT_EQ(row.getLPNum(), 1) << "setting a row's own tags keeps them";
}

// addOriginalBH appends an entry, given either a number and a count or a ready OriginalBH.
// setOriginalBH replaces the whole list, and passing the row's own list keeps its single entry.
TEST(ProcessSteel, SourceNumbersAreAppendedOrReplaced)
{
    CVes_ProcessSteel row;
    row.addOriginalBH("1", 2);
    row.addOriginalBH(OriginalBH{"2a", 3});
    ASSERT_EQ(row.originalNumbers.size(), 2u);
    EXPECT_EQ(row.originalNumbers[1].number, "2a");
    EXPECT_EQ(row.originalNumbers[1].count, 3);
    row.setOriginalBH({OriginalBH{"9", 1}});
    ASSERT_EQ(row.originalNumbers.size(), 1u);
    EXPECT_EQ(row.originalNumbers[0].number, "9");
    row.setOriginalBH(row.originalNumbers);
    EXPECT_EQ(row.originalNumbers.size(), 1u);
}

// availability

struct AvailableCase {
    const char* name;
    int grade;
    int calcLength;
    float length;
    int count;
    // What isAvailable must return, 1 or 0.
    int available;
};

std::ostream& operator<<(std::ostream& os, const AvailableCase& c)
{
    return os << c.name;
}

class ProcessSteelAvailable : public ::testing::TestWithParam<AvailableCase> {};

// A row is available when it has a grade and something to cut. That can be a computed length, a
// typed length of at least 1 mm, or a positive count. A row of 0.9 mm with no count is not
// available, nor is one of 0.5 mm with a count of -2.
TEST_P(ProcessSteelAvailable, GradeAndSomethingToCut)
{
    const AvailableCase& c = GetParam();
    CVes_ProcessSteel row;
    row.grade = c.grade;
    row.calcLength = c.calcLength;
    row.length = c.length;
    row.count = c.count;
    EXPECT_EQ(row.isAvailable(), c.available);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProcessSteelAvailable,
    ::testing::Values(
        AvailableCase{"computed_length", 1, 1, 0.0f, 0, 1},
        AvailableCase{"typed_length", 3, 0, 1.0f, 0, 1},
        AvailableCase{"typed_length_below_a_millimetre", 3, 0, 0.9f, 0, 0},
        AvailableCase{"count_alone", 3, 0, 0.0f, 1, 1},
        AvailableCase{"nothing_to_cut", 3, 0, 0.0f, 0, 0},
        AvailableCase{"negative_count", 3, 0, 0.5f, -2, 0},
        AvailableCase{"no_grade", 0, 1, 3000.0f, 5, 0},
        // Grade codes are unsigned.
        AvailableCase{"grade_code_above_the_signed_range", -1, 1, 0.0f, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// copies and the connection rule

struct ConnectCase {
    const char* name;
    int type;
    // The end type expected after the row is made from a bar or copied.
    int typeAfter;
};

std::ostream& operator<<(std::ostream& os, const ConnectCase& c)
{
    return os << c.name;
}

class ProcessSteelConnect : public ::testing::TestWithParam<ConnectCase> {};

// Fixes every field but the type (param 3, direction 0, far direction 1, far diameter 28), and
// expectEnd checks those fields, so only the type may change.
CVes_Connect endOf(int type)
{
    CVes_Connect c;
    c.type = type;
    c.param = 3;
    c.direction = 0;
    c.farDirection = 1;
    c.farDN = 28.0f;
    return c;
}

// SCOPED_TRACE labels any failure with the end and the route it took, since one case checks four
// ends.
void expectEnd(const CVes_Connect& end, const ConnectCase& c, const char* which)
{
    SCOPED_TRACE(which);
    EXPECT_EQ(end.type, c.typeAfter);
    EXPECT_EQ(end.param, 3);
    EXPECT_EQ(end.direction, 0);
    // The bar beyond the end stays as the list had it: a coupler to a
    // thicker bar still leads to it.
    EXPECT_EQ(end.farDirection, 1);
    EXPECT_EQ(end.farDN, 28.0f);
}

// The rule applies when a row takes a bar-list bar through set, and also when a row is
// copy-constructed or assigned from a row that still holds the raw ends.
TEST_P(ProcessSteelConnect, AppliesToBothEndsOfEveryCopy)
{
    const ConnectCase& c = GetParam();
    CVes_Steel bar;
    bar.setSteel(3, 20.0f, 0);
    const CVes_Connect end = endOf(c.type);
    bar.setLConnect(&end);
    bar.setRConnect(&end);

    CVes_ProcessSteel fromBar;
    fromBar.set(&bar);
    expectEnd(*fromBar.getLConnect(), c, "left, from a bar-list bar");
    expectEnd(*fromBar.getRConnect(), c, "right, from a bar-list bar");

    // A processing row holding the ends as they were still gives rule-bound
    // copies.
    CVes_ProcessSteel held;
    held.setSteel(3, 20.0f, 0);
    held.setLConnect(&end);
    held.setRConnect(&end);
    const CVes_ProcessSteel copy(held);
    expectEnd(*copy.getLConnect(), c, "left, copied row");
    CVes_ProcessSteel assigned;
    assigned = held;
    expectEnd(*assigned.getRConnect(), c, "right, assigned row");
}

// Only a tied lap (type 1) changes, becoming none (0); every weld, sleeve and thread type is kept.
INSTANTIATE_TEST_SUITE_P(
    Types, ProcessSteelConnect,
    ::testing::Values(ConnectCase{"none", 0, 0},
                      ConnectCase{"tied_lap_is_cut_free", 1, 0},
                      ConnectCase{"flash_butt_weld", 2, 2},
                      ConnectCase{"electroslag_weld", 3, 3},
                      ConnectCase{"single_side_lap_weld", 4, 4},
                      ConnectCase{"double_side_lap_weld", 5, 5},
                      ConnectCase{"pressed_sleeve", 6, 6},
                      ConnectCase{"taper_thread_keeps_the_bar_beyond", 7, 7},
                      ConnectCase{"straight_thread_keeps_the_bar_beyond", 8, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// A row with every part a copy must carry: number B7, count 4, PID 12, null flag cleared, one tag
// and one source number.
CVes_ProcessSteel filledRow()
{
    CVes_ProcessSteel row;
    row.number = "B7";
    row.count = 4;
    row.setPID(12);
    row.setNull(0);
    row.AddLp(4, 'A', 1, QStringLiteral("t"), 2);
    row.addOriginalBH("7", 4);
    return row;
}

// Assigning replaces the target's own tag and source number rather than adding to them. Assigning
// a row to itself, or calling set with the row itself, leaves one entry in each list.
TEST(ProcessSteel, CopiesTakeTheWholeRow)
{
    const CVes_ProcessSteel row = filledRow();
    CVes_ProcessSteel target;
    target.AddLp(tag(1, 'Q'));
    target.addOriginalBH("old", 1);
    target = row;
    EXPECT_EQ(target.number, "B7");
    EXPECT_EQ(target.count, 4);
    EXPECT_EQ(target.getPID(), 12);
    EXPECT_EQ(target.isNull(), 0);
    ASSERT_EQ(target.getLPNum(), 1);
    EXPECT_EQ(target.tags[0], tag(4, 'A', "t", 1, 2));
    ASSERT_EQ(target.originalNumbers.size(), 1u);
    EXPECT_EQ(target.originalNumbers[0].number, "7");

    CVes_ProcessSteel same = filledRow();
    CVes_ProcessSteel& alias = same;
    same = alias;
    EXPECT_EQ(same.getPID(), 12) << "assigning a row to itself keeps it";
    EXPECT_EQ(same.isNull(), 0);
    EXPECT_EQ(same.getLPNum(), 1);
    // set with the row itself must neither double nor clear its tags and sources.
    same.set(&same);
    EXPECT_EQ(same.getLPNum(), 1);
    EXPECT_EQ(same.originalNumbers.size(), 1u);
}

// Taking in a plain bar, by set or by assignment through the CVes_BarCore base, replaces the bar
// fields (number, count, diameter). It keeps the row's PID, tags and source numbers.
TEST(ProcessSteel, ABarCopiedInLeavesTagsIdAndSourcesAlone)
{
    CVes_ProcessSteel row = filledRow();
    CVes_Steel bar;
    bar.number = "C1";
    bar.count = 9;
    bar.setSteel(2, 16.0f, 0);
    row.set(&bar);
    EXPECT_EQ(row.number, "C1");
    EXPECT_EQ(row.count, 9);
    EXPECT_EQ(row.DN, 16.0f);
    EXPECT_EQ(row.getPID(), 12);
    EXPECT_EQ(row.getLPNum(), 1);
    EXPECT_EQ(row.originalNumbers.size(), 1u);

    // Through the bar record's assignment as well.
    CVes_BarCore& asBar = row;
    CVes_BarCore plain;
    plain.number = "P";
    asBar = plain;
    EXPECT_EQ(row.number, "P");
    EXPECT_EQ(row.getPID(), 12);
    EXPECT_EQ(row.getLPNum(), 1);
}

// merging tags and joining rows

TEST(ProcessSteel, MergeLeavesOneTagForTheWholeRow)
{
    // merge folds all tags into the first one. That tag's count becomes the row's count (12 for
    // three tags of 4) and its auxA becomes 0, while its mark, text and auxB are kept. A single
    // tag stays exactly as it was, count 4 included, and a row with no tags stays empty.
    CVes_ProcessSteel three;
    three.count = 12;
    for (int i = 0; i < 3; ++i)
        three.AddLp(4, 'A', i, QString(), 0);
    three.merge();
    EXPECT_EQ(countsOf(three.tags), std::vector<int>{12});

    CVes_ProcessSteel row;
    row.count = 12;
    row.AddLp(4, 'B', 2, QStringLiteral("first"), 5);
    row.AddLp(4, 'C', 3, QStringLiteral("second"), 6);
    row.AddLp(4, 'D', 4, QStringLiteral("third"), 7);
    row.AddLp(4, 'E', 5, QStringLiteral("fourth"), 8);
    ASSERT_EQ(row.rows, 2);
    row.merge();
    ASSERT_EQ(row.getLPNum(), 1);
    EXPECT_EQ(row.tags[0], tag(12, 'B', "first", 0, 5));
    EXPECT_EQ(row.rows, 2) << "merging does not recount the rows";

    CVes_ProcessSteel single;
    single.count = 12;
    single.AddLp(4, 'B', 2, QString(), 0);
    single.merge();
    EXPECT_EQ(single.tags[0], tag(4, 'B', "", 2, 0)) << "a single tag stays as it is";
    CVes_ProcessSteel none;
    none.merge();
    EXPECT_EQ(none.getLPNum(), 0);
}

class ProcessSteelJoin : public ::testing::Test {
protected:
    // Both rows point at the same straight shape (L = 3000) with the same setSteel values, so they
    // start out joinable. a holds 5 bars under one tag and one source; b holds 3 bars under two
    // tags and two sources.
    void SetUp() override
    {
        scope.add(ShapeBuilder({150, 1}).var("L", 3000).straight({1300, 150}, "0", "L").build());
        for (CVes_ProcessSteel* row : {&a, &b}) {
            row->setRecordId({150, 1});
            row->setSteel(3, 20.0f, 0);
        }
        a.count = 5;
        a.AddLp(5, 'A', 0, QStringLiteral("a"), 0);
        a.addOriginalBH("1", 5);
        b.count = 3;
        b.AddLp(1, 'B', 1, QStringLiteral("b1"), 0);
        b.AddLp(2, 'B', 2, QStringLiteral("b2"), 0);
        b.addOriginalBH("2", 2);
        b.addOriginalBH("3", 1);
    }
    CacheScope scope;
    CVes_ProcessSteel a, b;
};

// Joining an equal row adds its count (5 + 3 = 8) and appends its sources. It also appends its
// tags after a's, with each count set to b's row count of 3 while mark, auxA and text are kept. b
// itself is left untouched.
TEST_F(ProcessSteelJoin, EqualRowTakesTheOthersTagsCountAndSources)
{
    ASSERT_EQ(a.join(b), 1);
    EXPECT_EQ(a.count, 8);
    EXPECT_EQ(countsOf(a.tags), (std::vector<int>{5, 3, 3}));
    EXPECT_EQ(a.tags[1], tag(3, 'B', "b1", 1, 0));
    EXPECT_EQ(a.tags[2], tag(3, 'B', "b2", 2, 0));
    ASSERT_EQ(a.originalNumbers.size(), 3u);
    EXPECT_EQ(a.originalNumbers[2].number, "3");
    EXPECT_EQ(a.rows, 1) << "the caller recounts the rows";
    EXPECT_EQ(a.resetRows(), 1);
    EXPECT_EQ(b.count, 3) << "the other row stays as it was";
    EXPECT_EQ(countsOf(b.tags), (std::vector<int>{1, 2}));
}

// A different grade, or a different L, makes join return 0 and leaves a's count, tag and source as
// they were.
TEST_F(ProcessSteelJoin, DifferentRowChangesNothing)
{
    b.grade = 2;
    EXPECT_EQ(a.join(b), 0);
    b.grade = a.grade;
    b.setVarValue("L", 3500.0);
    EXPECT_EQ(a.join(b), 0);
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(a.getLPNum(), 1);
    EXPECT_EQ(a.originalNumbers.size(), 1u);
}

// Joining a row with itself returns 0, so its count, tags and sources are not doubled.
TEST_F(ProcessSteelJoin, RowDoesNotJoinItself)
{
    EXPECT_EQ(a.join(a), 0);
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(a.getLPNum(), 1);
    EXPECT_EQ(a.originalNumbers.size(), 1u);
}

// A graded row's tags count its bars a group and, second, the groups they
// stand for, however tags are merged or taken in: 2000～3000 in fives, rows
// of 6 and 3 groups.
TEST_F(ProcessSteelJoin, GradedTagsKeepTheirBarsAGroup)
{
    // With grading on (5 groups, L from 2000 to 3000), b's tag keeps count 5 and auxB 3 through
    // the join. The two tags then stand for 5 × 6 + 5 × 3 = 45 bars. Merging sets auxB to the row
    // count of 9, which still gives 45.
    for (CVes_ProcessSteel* row : {&a, &b}) {
        row->setMultiVal(1);
        row->setMultiGroup(5);
        row->setVarValue("L", 2000.0);
        row->setVarValueE("L", 3000.0);
        row->tags.clear();
    }
    a.count = 6;
    a.AddLp(5, 'A', 0, QStringLiteral("a"), 6);
    b.count = 3;
    b.AddLp(5, 'B', 1, QStringLiteral("b"), 3);
    ASSERT_EQ(a.join(b), 1);
    EXPECT_EQ(a.count, 9);
    EXPECT_EQ(a.tags[1], tag(5, 'B', "b", 1, 3));
    EXPECT_EQ(a.tagBars(a.tags[0]) + a.tagBars(a.tags[1]), 45);

    a.merge();
    ASSERT_EQ(a.getLPNum(), 1);
    EXPECT_EQ(a.tags[0], tag(5, 'A', "a", 0, 9));
    EXPECT_EQ(a.tagBars(a.tags[0]), 45);

    CVes_LiaoPai counted;
    // On a graded row, setTagCount writes the bars per group into count and the given number into
    // auxB. On an ungraded row the number goes into count, and tagBars gives the same number back.
    b.setTagCount(counted, 4);
    EXPECT_EQ(counted, tag(5, 1, "", 0, 4));
    b.setMultiVal(0);
    b.setTagCount(counted, 4);
    EXPECT_EQ(counted.count, 4);
    EXPECT_EQ(b.tagBars(counted), 4);
}

} // namespace
