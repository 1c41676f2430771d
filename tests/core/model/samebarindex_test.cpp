/*
 * Checks, case by case, that the sameness print tells apart every pair of bars that isSame tells
 * apart. The fixture registers three shapes in a cache scope: a straight one with L, a four-leg
 * one bending 90°, 135° and 180°, and a second straight one. It points both bars at the first
 * shape and runs the case's setUp on each. The test body then changes only the second bar.
 */
#include "core/model/samebarindex.h"

#include "core/model/barcore.h"
#include "core/geometry/connect.h"
#include "tests/core/model/barcore_shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using test::CacheScope;
using test::ShapeBuilder;

CVes_Hook printHook(int kind)
{
    // An enabled hook of the given kind with the other fields left default, so two such hooks
    // differ only by kind.
    CVes_Hook hook;
    hook.enabled = 1;
    hook.kind = kind;
    return hook;
}

CVes_Connect printConnect(int type, int param)
{
    // An end with only its type and param set, the other fields left at their defaults.
    CVes_Connect connect;
    connect.type = type;
    connect.param = param;
    return connect;
}

// Numbering and the data check take bars of equal sameness prints as the
// same without asking isSame, so every difference isSame sees must change
// the print. Each row makes the second of two equal bars differ in one
// thing isSame compares (after `setUp` gave both bars the same start).
struct SamenessPrintCase {
    const char* name;
    std::function<void(CVes_BarCore&)> setUp;
    // Applied to the second bar only, after setUp has run on both.
    std::function<void(CVes_BarCore&)> change;
};

void PrintTo(const SamenessPrintCase& c, std::ostream* os) { *os << c.name; }

// The setUp for cases whose change needs only the shared straight shape.
void sameStart(CVes_BarCore&) {}

// A bar with its own bend diameters, through bends of 90°, 135° and 180°.
void printOwnBends(CVes_BarCore& bar)
{
    // Shape 2 is the one with bends, so the bend multiples have 90°, 135° and 180° bends to act
    // on.
    bar.setRecordId({150, 2});
    bar.ownBendDiameters = 1;
}

void printGraded(CVes_BarCore& bar)
{
    // Grading with 3 groups and an end value of 3600 for L, so each graded field can then be
    // changed alone.
    bar.setMultiVal(1);
    bar.setMultiGroup(3);
    bar.setVarValueE("L", 3600.0);
}

void printGradedOwnBends(CVes_BarCore& bar)
{
    // Grading on the bent shape, with an end value for A, so bend multiples are also compared on a
    // graded bar.
    printOwnBends(bar);
    bar.setMultiVal(1);
    bar.setMultiGroup(3);
    bar.setVarValueE("A", 900.0);
}

class SamenessPrint : public ::testing::TestWithParam<SamenessPrintCase> {
protected:
    void SetUp() override
    {
        scope.add(ShapeBuilder({150, 1}).var("L", 3000).straight({1300, 150}, "0", "L").build());
        scope.add(ShapeBuilder({150, 2})
                      .var("A", 600)
                      .var("B", 500)
                      .var("C", 400)
                      .var("D", 300)
                      .from({100, 100})
                      .straight({400, 100}, "0", "A")
                      .straight({400, 300}, "90", "B")
                      .straight({200, 500}, "135", "C")
                      .straight({200, 100}, "180", "D")
                      .build());
        scope.add(ShapeBuilder({150, 3}).var("L", 3000).straight({1300, 150}, "0", "L").build());
        for (CVes_BarCore* bar : {&a, &b}) {
            bar->setRecordId({150, 1});
            GetParam().setUp(*bar);
        }
    }
    CacheScope scope;
    CVes_BarCore a, b;
};

TEST_P(SamenessPrint, ChangesWithEveryDifferenceSamenessSees)
{
    // These stop the case if setUp alone made the bars differ, since a differing print after the
    // change would then prove nothing.
    ASSERT_EQ(a.isSame(b), 1) << "the two bars start the same";
    ASSERT_EQ(samenessPrint(a), samenessPrint(b));
    GetParam().change(b);
    ASSERT_EQ(a.isSame(b), 0) << "the change is one sameness sees";
    EXPECT_NE(samenessPrint(a), samenessPrint(b));
}

// Where setUp is not sameStart, it gives both bars the feature whose value the change then alters.
// For example, both bars get a coupler of param 25 on diameter 25, and then b's coupler drops to
// 20. The 180° case also hooks both bars before b's multiple changes.
INSTANTIATE_TEST_SUITE_P(
    Differences, SamenessPrint,
    ::testing::Values(
        SamenessPrintCase{"Grade", sameStart, [](CVes_BarCore& bar) { bar.grade = 3; }},
        SamenessPrintCase{"Diameter", sameStart, [](CVes_BarCore& bar) { bar.DN = 12.0f; }},
        SamenessPrintCase{"Kind", sameStart, [](CVes_BarCore& bar) { bar.steelType = 1; }},
        SamenessPrintCase{"Processed", sameStart, [](CVes_BarCore& bar) { bar.setProcess(0); }},
        SamenessPrintCase{"Measured", sameStart, [](CVes_BarCore& bar) { bar.setActualMeasure(1); }},
        SamenessPrintCase{"Dimension", sameStart, [](CVes_BarCore& bar) { bar.setVarValue("L", 3001.0); }},
        SamenessPrintCase{"AnotherShape", sameStart, [](CVes_BarCore& bar) {
                      bar.setRecordId({150, 2});
                  }},
        SamenessPrintCase{"TypedLength", sameStart, [](CVes_BarCore& bar) {
                      bar.calcLength = 0;
                      bar.length = 2500.0f;
                  }},
        SamenessPrintCase{"HookAtOneEnd", sameStart, [](CVes_BarCore& bar) { bar.setHookLeft(printHook(4)); }},
        SamenessPrintCase{"HookOfAnotherKind", [](CVes_BarCore& bar) { bar.setHookLeft(printHook(4)); },
                  [](CVes_BarCore& bar) { bar.setHookLeft(printHook(2)); }},
        SamenessPrintCase{"WeldAtOneEnd", sameStart, [](CVes_BarCore& bar) {
                      const CVes_Connect weld = printConnect(3, 2);
                      bar.setLConnect(&weld);
                  }},
        SamenessPrintCase{"CouplerOfAnotherSize", [](CVes_BarCore& bar) {
                      const CVes_Connect coupler = printConnect(5, 25);
                      bar.setLConnect(&coupler);
                      bar.DN = 25.0f;
                  },
                  [](CVes_BarCore& bar) {
                      const CVes_Connect coupler = printConnect(5, 20);
                      bar.setLConnect(&coupler);
                  }},
        SamenessPrintCase{"OwnBendDiameters", [](CVes_BarCore& bar) { bar.setRecordId({150, 2}); },
                  [](CVes_BarCore& bar) {
                      bar.ownBendDiameters = 1;
                      bar.bendMult90 = 8.0f;
                  }},
        SamenessPrintCase{"BendMultipleOf90", printOwnBends, [](CVes_BarCore& bar) { bar.bendMult90 = 7.0f; }},
        SamenessPrintCase{"BendMultipleOf135", printOwnBends, [](CVes_BarCore& bar) { bar.bendMult135 = 6.0f; }},
        SamenessPrintCase{"BendMultipleOf180",
                          [](CVes_BarCore& bar) {
                              printOwnBends(bar);
                              bar.setHookLeft(printHook(4));
                          },
                          [](CVes_BarCore& bar) { bar.bendMult180 = 5.0f; }},
        SamenessPrintCase{"GradedGroups", printGraded, [](CVes_BarCore& bar) { bar.setMultiGroup(4); }},
        SamenessPrintCase{"GradedLastBar", printGraded, [](CVes_BarCore& bar) { bar.setVarValueE("L", 3700.0); }},
        SamenessPrintCase{"GradedNoLonger", printGraded, [](CVes_BarCore& bar) { bar.setMultiVal(0); }},
        SamenessPrintCase{"GradedBendMultipleOf135", printGradedOwnBends,
                  [](CVes_BarCore& bar) { bar.bendMult135 = 6.0f; }},
        SamenessPrintCase{"GradedBendMultipleOf90", printGradedOwnBends,
                  [](CVes_BarCore& bar) { bar.bendMult90 = 7.0f; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
