/*
 * Tests how CVes_BarCore orders bars, when two bars count as the same for merging, how setters and
 * copies treat diameters, ends and bend counts, and whether lengths measured on several threads
 * match the sequential ones. Each test adds shapes to a CacheScope, and bars reach them through
 * the key given to setRecordId. A bar is set up through its fields and setters before a comparison
 * or measurement is asserted. Tests that change the shared sort mode with setSort set it back to
 * 20 before they end, so later tests start from that mode.
 */
#include "core/model/barcore.h"
#include "platform/recordingdc.h"
#include "tests/core/model/barcore_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <thread>
#include <utility>

namespace {

using test::CacheScope;
using test::ShapeBuilder;

// Kind 0 gives a hook that is disabled but still has kind 4; any other kind gives an enabled hook
// of that kind. For example, hookOf(0) yields enabled 0 and kind 4, while hookOf(2) yields enabled
// 1 and kind 2.
CVes_Hook hookOf(int kind)
{
    CVes_Hook hook;
    hook.enabled = kind ? 1 : 0;
    hook.kind = kind ? kind : 4;
    return hook;
}

// order

struct Bar {
    // These defaults match those of the bar() helper below, so each case lists only the values in
    // which its two bars differ.
    float dn = 20;
    int grade = 3;
    int type = 0;
    float length = 3000;
    int bends = 2;
    int recordNo = 1;
};

// aFirst is the expected result of lessThan(a, b), and bFirst that of lessThan(b, a); both false
// means neither bar comes before the other.
struct OrderCase {
    const char* name;
    unsigned int mode;
    Bar a;
    Bar b;
    bool aFirst;
    bool bFirst;
};

std::ostream& operator<<(std::ostream& os, const OrderCase& c)
{
    return os << c.name;
}

// Only material, length and bend count are copied; the record number goes to setRecordId
// separately, because it selects a cached shape.
void fill(CVes_BarCore& bar, const Bar& wanted)
{
    bar.DN = wanted.dn;
    bar.grade = wanted.grade;
    bar.steelType = wanted.type;
    bar.length = wanted.length;
    bar.bendCount = wanted.bends;
}

class BarOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BarOrder, ByTheSortMode)
{
    const OrderCase& c = GetParam();
    CacheScope scope;
    // Shapes with keys 150/1 and 150/2 are cached, so the record numbers 1 and 2 used by the cases
    // both resolve to a shape.
    scope.add(ShapeBuilder({150, 1}).build());
    scope.add(ShapeBuilder({150, 2}).build());
    CVes_BarCore a, b;
    a.setRecordId({150, c.a.recordNo});
    b.setRecordId({150, c.b.recordNo});
    fill(a, c.a);
    fill(b, c.b);
    // The static lessThan is checked with an explicit mode first; operator< is checked next, after
    // setSort, because it reads the shared mode instead.
    EXPECT_EQ(CVes_BarCore::lessThan(a, b, c.mode), c.aFirst);
    EXPECT_EQ(CVes_BarCore::lessThan(b, a, c.mode), c.bFirst);
    CVes_BarCore::setSort(c.mode);
    EXPECT_EQ(a < b, c.aFirst);
    EXPECT_EQ(b < a, c.bFirst);
    // The shared mode is set back to 20 so that later tests do not inherit a case's mode.
    CVes_BarCore::setSort(20);
}

constexpr Bar bar(float dn, int grade = 3, int type = 0, float length = 3000, int bends = 2,
                  int recordNo = 1)
{
    return Bar{dn, grade, type, length, bends, recordNo};
}

// With mode 0 the thicker bar (25 against 12) comes first. Grade -1 read as unsigned is the
// largest grade, so with mode 4 (lower grade first) it sorts after 3. In
// "no_length_bit_key_decides" the lengths differ but mode 0 ignores them, so record 1 comes before
// record 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, BarOrder,
    ::testing::Values(
        OrderCase{"bends_only_more_first", 0x24, bar(12, 3, 0, 3000, 6), bar(25, 3, 0, 1000, 4), true, false},
        OrderCase{"bends_equal_are_equal", 0x24, bar(12), bar(25), false, false},
        OrderCase{"mode0_thick_first", 0, bar(25), bar(12), true, false},
        OrderCase{"mode4_thin_first", 4, bar(25), bar(12), false, true},
        OrderCase{"mode0_higher_grade_first", 0, bar(20, 3), bar(20, 1), true, false},
        OrderCase{"mode4_lower_grade_first", 4, bar(20, 3), bar(20, 1), false, true},
        OrderCase{"grade_compares_unsigned", 4, bar(20, -1), bar(20, 3), false, true},
        OrderCase{"mode0_higher_type_first", 0, bar(20, 3, 2), bar(20, 3, 1), true, false},
        OrderCase{"mode1_shorter_first", 1, bar(20, 3, 0, 2000), bar(20, 3, 0, 3000), true, false},
        OrderCase{"mode2_longer_first", 2, bar(20, 3, 0, 2000), bar(20, 3, 0, 3000), false, true},
        OrderCase{"bits1_and_2_shorter_first", 3, bar(20, 3, 0, 2000), bar(20, 3, 0, 3000), true, false},
        OrderCase{"no_length_bit_key_decides", 0, bar(20, 3, 0, 5000, 2, 1), bar(20, 3, 0, 3000, 2, 2), true, false},
        OrderCase{"bit16_is_not_read", 16, bar(25), bar(12), true, false},
        OrderCase{"key_ascending_last", 4, bar(20, 3, 0, 3000, 2, 2), bar(20, 3, 0, 3000, 2, 1), false, true},
        OrderCase{"same_bar_is_not_before_itself", 5, bar(20), bar(20), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two tables sort at once with their own modes; the shared mode is not read.
TEST(BarOrderThreads, EachSortUsesItsOwnMode)
{
    CacheScope scope;
    scope.add(ShapeBuilder({150, 1}).build());
    // Diameter, grade and length vary with i so that few bars tie; for example, i = 1 gives DN 13,
    // grade 2 and length 1037.
    std::vector<CVes_BarCore> bars(60);
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].setRecordId({150, 1});
        bars[i].DN = float(6 + (i * 7) % 30);
        bars[i].grade = int(1 + i % 3);
        bars[i].length = float(1000 + (i * 37) % 500);
    }
    const auto sorted = [&](unsigned int mode) {
        std::vector<const CVes_BarCore*> order;
        for (const auto& b : bars)
            order.push_back(&b);
        // A stable sort keeps tied bars in input order, so two runs of the same mode give
        // identical pointer vectors that can be compared element by element.
        std::stable_sort(order.begin(), order.end(), [mode](const auto* x, const auto* y) {
            return CVes_BarCore::lessThan(*x, *y, mode);
        });
        return order;
    };
    // The reference orders are computed on this thread before any other thread starts.
    const auto down = sorted(0x02), up = sorted(0x05);
    std::vector<const CVes_BarCore*> downThread, upThread;
    std::thread t1([&] { downThread = sorted(0x02); });
    std::thread t2([&] { upThread = sorted(0x05); });
    // The main thread keeps switching the shared mode while both sorts run; if lessThan read that
    // mode, the thread results would drift from down and up.
    for (int i = 0; i < 100; ++i)
        CVes_BarCore::setSort(i % 2 ? 0x24u : 20u);
    t1.join();
    t2.join();
    CVes_BarCore::setSort(20);
    EXPECT_EQ(downThread, down);
    EXPECT_EQ(upThread, up);
    // The two modes must give different orders; otherwise the equality checks above would prove
    // nothing.
    EXPECT_NE(down, up);
}

// merging

std::unique_ptr<CVes_ModelRecord> lBar(CSteelRecordId key, const char* first, const char* second)
{
    // An L shape: a first side at 0 degrees and a second at 90, their lengths given by the two
    // formulas.
    return ShapeBuilder(key)
        .from({250, 60})
        .straight({250, 220}, "0", first)
        .straight({1250, 220}, "90", second)
        .build();
}

class BarMerge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A straight shape whose side is the variable L, 3000 by default, shared by both bars.
        scope.add(ShapeBuilder({150, 1}).var("L", 3000).straight({1300, 150}, "0", "L").build());
        a.setRecordId({150, 1});
        b.setRecordId({150, 1});
    }
    CacheScope scope;
    CVes_BarCore a, b;
};

TEST_F(BarMerge, TypedLengthsWithinATenthOfAMillimetre)
{
    // With calcLength 0 the typed lengths are compared. 3000.05 and 3000.1 differ by 0.05, within
    // a tenth, while 3000.0 and 3000.2 differ by 0.2, which is too much.
    a.calcLength = b.calcLength = 0;
    a.length = 3000.05f;
    b.length = 3000.1f;
    EXPECT_EQ(a.isSame(b), 1);
    a.length = 3000.0f;
    b.length = 3000.2f;
    EXPECT_EQ(a.isSame(b), 0);
}

TEST_F(BarMerge, MaterialAndFlagsMustAgree)
{
    // The bars start out the same; each later step changes one field, checks the result, then
    // restores that field.
    EXPECT_EQ(a.isSame(b), 1);
    b.grade = 3;
    EXPECT_EQ(a.isSame(b), 0);
    b.grade = a.grade;
    b.steelType = 1;
    EXPECT_EQ(a.isSame(b), 0);
    b.steelType = a.steelType;
    b.setProcess(0);
    EXPECT_EQ(a.isSame(b), 0);
    b.setProcess(1);
    b.setActualMeasure(1);
    EXPECT_EQ(a.isSame(b), 0);
    b.setActualMeasure(0);
    a.setMultiVal(1);
    b.setMultiVal(1);
    a.setMultiGroup(3);
    b.setMultiGroup(4);
    EXPECT_EQ(a.isSame(b), 0);
    b.setMultiGroup(3);
    EXPECT_EQ(a.isSame(b), 1);
    // setVarValueE sets the second value of L, which gives the last bar of a graded group.
    b.setVarValueE("L", 3600.0);
    EXPECT_EQ(a.isSame(b), 0) << "the last bars of the groups differ";
    b.setSteel(3, 12, 0);
    EXPECT_EQ(a.isSame(b), 0);
}

TEST_F(BarMerge, ComputedLengthsAndEnds)
{
    b.setVarValue("L", 3001.0);
    EXPECT_EQ(a.isSame(b), 0);
    b.setVarValue("L", 3000.0);
    // A hook only on b's left makes the ends differ; adding a matching hook on a's right makes a
    // the mirror of b.
    b.setHookLeft(hookOf(4));
    EXPECT_EQ(a.isSame(b), 0);
    a.setHookRight(hookOf(4));
    EXPECT_EQ(a.isSame(b), 1) << "one bar is the other turned round";
    // Weld type 3 on a's left must be matched by the same connection on b's right, the reversed
    // end.
    CVes_Connect weld;
    weld.type = 3;
    weld.param = 2;
    a.setLConnect(&weld);
    EXPECT_EQ(a.isSame(b), 0);
    b.setRConnect(&weld);
    EXPECT_EQ(a.isSame(b), 1);
    // A lap (type 1) counts as a free end.
    CVes_Connect lap;
    lap.type = 1;
    b.setLConnect(&lap);
    EXPECT_EQ(a.isSame(b), 1);
}

TEST_F(BarMerge, ComparingLeavesTheStoredLengthsOfBothBars)
{
    // Graded bars: comparing computes the first and the last bar of each,
    // and stores neither (the stored length is what a file keeps).
    for (CVes_BarCore* bar : {&a, &b}) {
        bar->setMultiVal(1);
        bar->setMultiGroup(3);
        bar->length = 1234.0f;
    }
    a.setVarValueE("L", 3600.0);
    b.setVarValueE("L", 3900.0);
    EXPECT_EQ(a.isSame(b), 0);
    EXPECT_EQ(b.isSame(a), 0);
    EXPECT_EQ(a.length, 1234.0f);
    EXPECT_EQ(b.length, 1234.0f);
}

TEST_F(BarMerge, MirroredBarOfAnotherShapeMatchesReversed)
{
    // The two L shapes have their sides swapped, 1000 then 500 against 500 then 1000, so one shape
    // is the other run backwards.
    scope.add(lBar({150, 50}, "1000", "500"));
    scope.add(lBar({150, 51}, "500", "1000"));
    CVes_BarCore forwards, backwards;
    forwards.setRecordId({150, 50});
    backwards.setRecordId({150, 51});
    CVes_Connect coupler;
    coupler.type = 8;
    forwards.setHookLeft(hookOf(4));
    forwards.setLConnect(&coupler);
    backwards.setHookRight(hookOf(4));
    backwards.setRConnect(&coupler);
    EXPECT_EQ(forwards.isSame(backwards), 1);
    // The ends differ when compared directly (0) and match when compared reversed (1), which is
    // why isSame reports the bars as the same.
    EXPECT_EQ(forwards.compareDuanTou(&backwards), 0);
    EXPECT_EQ(forwards.compareDuanTouR(&backwards), 1);
    // Changing the hook kind at the reversed end from 4 to 2 breaks the match.
    backwards.setHookRight(hookOf(2));
    EXPECT_EQ(forwards.isSame(backwards), 0);
}

TEST_F(BarMerge, EqualityLeavesBothBarsAlone)
{
    // The lengths differ, so the bars must be treated as equal on other grounds; the checks below
    // show that comparing writes no length into either bar.
    a.length = 55.0f;
    b.length = 77.0f;
    EXPECT_TRUE(a == std::as_const(b));
    EXPECT_EQ(b.length, 77.0f);
    EXPECT_EQ(a.length, 55.0f);
}

// setters and copies

TEST(BarCore, DiameterChangeKeepsConnectionsToOtherDiameters)
{
    CVes_BarCore bar;
    CVes_Connect toSame, toThicker;
    // toSame's far diameter equals the new bar's diameter of 10, so it follows the change to 20,
    // while the coupler to 25 keeps its far size.
    toSame.farDN = 10.0f;
    toThicker.type = 8;
    toThicker.farDN = 25.0f;
    bar.setLConnect(&toSame);
    bar.setRConnect(&toThicker);
    bar.setSteel(3, 20, 1);
    EXPECT_EQ(bar.getLConnect()->farDN, 20.0f);
    EXPECT_EQ(bar.getRConnect()->farDN, 25.0f);
    EXPECT_EQ(bar.getDN(), 20.0f);
    EXPECT_EQ(bar.grade, 3);
    EXPECT_EQ(bar.steelType, 1);
}

// A copy takes the other bar's ends as they are, whatever diameter the
// bar it is copied into had: a reducing coupler keeps its far size.
struct CopyCase {
    const char* what;
    float intoDiameter; // the bar copied into (a new bar has 10)
    float diameter;     // the bar copied
    float farLeft;
    float farRight;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.what;
}

class BarCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(BarCopy, KeepsTheFarDiameters)
{
    const CopyCase& c = GetParam();
    CVes_BarCore source;
    source.setDN(c.diameter);
    CVes_Connect left, right;
    left.type = 8;
    left.farDN = c.farLeft;
    right.type = 7;
    right.farDN = c.farRight;
    source.setLConnect(&left);
    source.setRConnect(&right);

    CVes_BarCore into;
    into.setDN(c.intoDiameter);
    // set copies from a pointer; the plain assignment below must keep the far diameters in the
    // same way.
    into.set(&source);
    EXPECT_EQ(into.getDN(), c.diameter);
    EXPECT_EQ(into.getLConnect()->farDN, c.farLeft);
    EXPECT_EQ(into.getRConnect()->farDN, c.farRight);
    CVes_BarCore assigned;
    assigned = source;
    EXPECT_EQ(assigned.getRConnect()->farDN, c.farRight);
}

// In every case a far diameter equals either the copied bar's diameter or the old one, so a copy
// that rewrote ends from either diameter would fail.
INSTANTIATE_TEST_SUITE_P(
    Copies, BarCopy,
    testing::Values(CopyCase{"reducing_to_a_new_bars_10", 10.0f, 12.0f, 12.0f, 10.0f},
                    CopyCase{"reducing_to_the_old_size", 16.0f, 12.0f, 16.0f, 12.0f},
                    CopyCase{"widening", 10.0f, 20.0f, 25.0f, 20.0f},
                    CopyCase{"same_sizes", 10.0f, 20.0f, 20.0f, 20.0f}));

TEST(BarCore, ChoosingAShapeSetsItsDiameterAndStandardValues)
{
    CacheScope scope;
    // M is computed as L+la, so the shown length becomes 3000 + 700 = 3700 once la is set.
    scope.add(ShapeBuilder({150, 1}).var("L", 3000).computed("M", "L+la").straight({1300, 150}, "0", "M").build());
    CVes_BarCore bar;
    bar.setSteel(3, 22, 0);
    bar.setRecordId({150, 1});
    EXPECT_EQ(bar.getVarValue("d"), 22.0);
    bar.setLa(700);
    bar.setLae(1);
    bar.setLle(2);
    bar.setBhc(3);
    EXPECT_EQ(bar.getVarValue("la"), 700.0);
    EXPECT_EQ(bar.getVarValue("bhc"), 3.0);
    EXPECT_EQ(bar.getLength(0), 3700.0f);
    EXPECT_EQ(bar.getVarValue("M"), 3000.0) << "the bar keeps its own values";
}

TEST(BarCore, CopiesKeepOrRecountTheBends)
{
    CacheScope scope;
    scope.add(ShapeBuilder({150, 1}).straight({1300, 150}, "0", "1000").build());
    CVes_BarCore bar;
    bar.setRecordId({150, 1});
    bar.number = "5";
    bar.count = 3;
    bar.remark = "r";
    bar.userValue = 4;
    bar.work = 8;
    bar.bendCount = 9;
    bar.ownBendDiameters = 1;
    bar.bendMult135 = 7.0f;
    // The copy constructor keeps bendCount 9 and clears work; the assignment below instead
    // recounts bends from the one-sided shape, which gives 1.
    const CVes_BarCore constructed(bar);
    EXPECT_EQ(constructed.bendCount, 9);
    EXPECT_EQ(constructed.number, "5");
    EXPECT_EQ(constructed.bendMult135, 7.0f);
    EXPECT_EQ(constructed.work, 0);
    CVes_BarCore assigned;
    assigned = bar;
    EXPECT_EQ(assigned.bendCount, 1);
    EXPECT_EQ(assigned.count, 3);
    EXPECT_EQ(assigned.remark, "r");
    EXPECT_EQ(assigned.userValue, 4);
    EXPECT_EQ(assigned.work, 0);
    EXPECT_EQ(assigned.getRecordId(), CSteelRecordId(150, 1));
}

// threads

// Bars of three shared shapes measured on four threads while a fifth draws
// them give the sequential results, and the shared shapes stay as they were.
TEST(BarThreads, LengthsOnSeveralThreadsEqualTheSequentialOnes)
{
    CacheScope scope;
    // Three shapes are shared by the bars: a hooked stirrup, an L whose first side depends on d,
    // and a straight bar with a connection mark and hooks.
    const CVes_ModelRecord* shapes[] = {
        scope.add(ShapeBuilder({150, 61})
                      .stirrup()
                      .var("H", 500)
                      .var("B", 300)
                      .from({550, 60})
                      .straight({550, 240}, "0", "H")
                      .straight({950, 240}, "90", "B")
                      .straight({950, 60}, "90", "H")
                      .straight({550, 60}, "90", "B")
                      .hooks(2, 2)
                      .build()),
        scope.add(lBar({150, 62}, "1000+d", "500")),
        scope.add(ShapeBuilder({150, 63})
                      .var("L", 6000)
                      .straight({1300, 150}, "0", "L")
                      .mark(1, {700, 150}, "2", "180", "3000")
                      .hooks(4, 4)
                      .build()),
    };
    // The stirrup's H is read before the threads start, so that a write into the shared shape
    // would show afterwards.
    const double before = shapes[0]->getVar("H")->m_value;

    std::vector<CVes_BarCore> bars(300);
    for (size_t i = 0; i < bars.size(); ++i) {
        CVes_BarCore& b = bars[i];
        // Shapes cycle with i, grades run from 1 to 3 and diameters from 6 to 24, and every fifth
        // bar is mirrored.
        b.setRecordId(shapes[i % 3]->getID());
        b.setSteel(int(1 + i % 3), float(6 + 2 * (i % 10)), 0);
        b.setVarValue("H", 300.0 + double(i));
        b.setVarValue("L", 4000.0 + double(i));
        b.setOutDim(int(i % 2));
        if (i % 5 == 0)
            b.MirrorHor();
    }
    struct Result {
        float shown, stored, last;
        bool operator==(const Result&) const = default;
    };
    const auto measure = [](std::vector<CVes_BarCore>& list) {
        std::vector<Result> out;
        for (auto& b : list)
            out.push_back({b.getLength(0), b.calculateLength(0), b.getLength(1)});
        return out;
    };
    // The reference results come from a separate copy measured on this thread alone.
    std::vector<CVes_BarCore> reference = bars;
    const std::vector<Result> expected = measure(reference);

    constexpr int kThreads = 4;
    // Each thread gets its own copy of the bars, plus one for the drawing thread, so only the
    // cached shapes are shared.
    std::vector<std::vector<CVes_BarCore>> copies(kThreads + 1, bars);
    std::vector<std::vector<Result>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Three rounds of measuring widen the span that overlaps with the drawing thread.
            for (int round = 0; round < 3; ++round)
                results[size_t(t)] = measure(copies[size_t(t)]);
        });
    threads.emplace_back([&] {
        const platform::Rect rect(0, 0, 150, 30);
        for (auto& b : copies[kThreads]) {
            platform::RecordingDc dc;
            b.Draw(&dc, 0x00FF00, 0x0000FF, 0, 0, 0, 0, &rect, 1, 1.0);
        }
    });
    for (auto& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(results[size_t(t)] == expected) << "thread " << t;
    EXPECT_EQ(shapes[0]->getVar("H")->m_value, before);
    // Neither measuring nor drawing may leave a connection set on the shared shape.
    EXPECT_EQ(shapes[0]->m_pConnectLeft, nullptr);
}

} // namespace
