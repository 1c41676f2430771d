// What the sheets' cells take: the one reading of a count, a graded bar's
// bars of a group and groups, and a typed length with the user's rule for
// its last digits, worked on whole millimetres; no typed cut length for a
// varying bar.

#include "tables/framework/cellentry.h"

#include "core/model/steel.h"
#include "envora/settings.h"
#include "tests/core/model/barcore_shapes.h"
#include "tests/support/recordinghost.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EndedLengthCase {
    const char* name;
    double typed; // millimetres
    int family;   // 1 a stirrup
    int barRule;  // envora::dataend for bars and for stirrups
    int stirrupRule;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const EndedLengthCase& c)
{
    return os << c.name;
}

class EndedLength : public testing::TestWithParam<EndedLengthCase> {
protected:
    void TearDown() override { test::CacheScope::resetRules(); }
};

TEST_P(EndedLength, WorksOnWholeMillimetres)
{
    const EndedLengthCase& c = GetParam();
    test::CacheScope::resetRules([&c](envora::Settings& s) {
        s.steel.dataEnd = c.barRule;
        s.gu.dataEnd = c.stirrupRule;
    });
    EXPECT_DOUBLE_EQ(cellentry::endedLength(c.typed, c.family), c.expected);
}

using namespace envora::dataend;

INSTANTIATE_TEST_SUITE_P(
    Cases, EndedLength,
    testing::Values(
        // No rule: the nearest whole millimetre, never the whole below.
        EndedLengthCase{"FractionUp", 10500.6, 0, kNone, kNone, 10501.0},
        EndedLengthCase{"FractionDown", 10500.4, 0, kNone, kNone, 10500.0},
        EndedLengthCase{"Whole", 10500.0, 0, kNone, kNone, 10500.0},
        // The rule works on the whole millimetres: 1200.6 is 1201, up to 1210.
        EndedLengthCase{"UpTen", 1203.0, 0, kUp10, kNone, 1210.0},
        EndedLengthCase{"UpTenFromAFraction", 1200.6, 0, kUp10, kNone, 1210.0},
        EndedLengthCase{"UpTenOnATen", 1200.4, 0, kUp10, kNone, 1200.0},
        EndedLengthCase{"NearestFive", 20502.0, 0, kNearest5, kNone, 20500.0},
        // A stirrup follows the stirrups' rule, a bar the bars'.
        EndedLengthCase{"StirrupTakesItsOwnRule", 1201.0, 1, kNone, kUp5, 1205.0},
        EndedLengthCase{"BarIgnoresTheStirrupRule", 1201.0, 0, kNone, kUp5, 1201.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts: the bar list rounds by the user's digit (5 unless a case says
// otherwise: up from a half; 1: up from any fraction; 9: up from nine
// tenths) and takes a graded bar's lone number as its bars of a group; the
// processing sheet (rows of up to 999,999,999 bars) and the quantity sheet
// round up from 0.3 and take it as the count. What one sheet refuses, every
// sheet refuses with the same words.
enum class EntrySheet { BarList, Processing, Quantity };

struct CountEntryCase {
    const char* name;
    EntrySheet sheet;
    bool graded;
    const char* entry;
    int count;    // -1: left as it is
    int perGroup; // -1: left as it is
    const char* refused = nullptr; // the words the user is told
    int digit = 5; // the bar list user's digit for counts
};

cellentry::CountRule ruleOf(const CountEntryCase& c)
{
    switch (c.sheet) {
    case EntrySheet::BarList: return {(10 - c.digit) / 10.0, &barlimits::kCount, true, true};
    case EntrySheet::Processing: return {0.7, &barlimits::kRowCount, false};
    case EntrySheet::Quantity: break;
    }
    return {0.7, &barlimits::kCount, false};
}

std::ostream& operator<<(std::ostream& os, const CountEntryCase& c)
{
    return os << c.name;
}

class CountEntry : public testing::TestWithParam<CountEntryCase> {};

TEST_P(CountEntry, IsReadAndRefusedAlikeOnEverySheet)
{
    const CountEntryCase& c = GetParam();
    test::HostScope host;
    const std::optional<cellentry::TypedCounts> got =
        cellentry::countsFor(QString::fromUtf8(c.entry), c.graded, ruleOf(c));
    if (c.refused) {
        EXPECT_FALSE(got.has_value());
        EXPECT_EQ(host->messageTexts(), QStringList{QString::fromUtf8(c.refused)});
        return;
    }
    ASSERT_TRUE(got.has_value()) << host->messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(host->messages().empty());
    EXPECT_EQ(got->count.value_or(-1), c.count);
    EXPECT_EQ(got->perGroup.value_or(-1), c.perGroup);
    // Read without a word, it says why where it is asked to.
    QString words;
    cellentry::countsFor(QString::fromUtf8(c.entry), c.graded, ruleOf(c), &words);
    EXPECT_TRUE(words.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountEntry,
    testing::Values(
        CountEntryCase{"Plain", EntrySheet::BarList, false, "12", 12, -1},
        CountEntryCase{"Formula", EntrySheet::BarList, false, "2*3", 6, -1},
        CountEntryCase{"EmptyIsNone", EntrySheet::BarList, false, "", 0, -1},
        CountEntryCase{"UpFromTheDigit", EntrySheet::BarList, false, "2.5", 3, -1},
        CountEntryCase{"DownBelowTheDigit", EntrySheet::BarList, false, "2.4", 2, -1},
        CountEntryCase{"UpFromThreeTenths", EntrySheet::Processing, false, "2.3", 3, -1},
        CountEntryCase{"DownBelowThreeTenths", EntrySheet::Quantity, false, "2.2", 2, -1},
        CountEntryCase{"FullWidth", EntrySheet::Quantity, false, "１２", 12, -1},
        CountEntryCase{"Least", EntrySheet::BarList, false, "0", 0, -1},
        CountEntryCase{"Most", EntrySheet::BarList, false, "99999", 99999, -1},
        CountEntryCase{"MostRounded", EntrySheet::BarList, false, "99999.4", 99999, -1},
        CountEntryCase{"RowMost", EntrySheet::Processing, false, "999999999", 999999999, -1},
        CountEntryCase{"Below", EntrySheet::BarList, false, "-1", -1, -1, "[-1] 根数必须是0到99999之间的整数"},
        // A fraction below nothing is no count of 0, though rounding up
        // would make it one.
        CountEntryCase{"FractionBelow", EntrySheet::Quantity, false, "-0.5", -1, -1,
                  "[-0.5] 根数必须是0到99999之间的整数"},
        CountEntryCase{"Above", EntrySheet::BarList, false, "100000", -1, -1,
                  "[100000] 根数必须是0到99999之间的整数"},
        CountEntryCase{"RoundedAbove", EntrySheet::BarList, false, "99999.5", -1, -1,
                  "[99999.5] 根数必须是0到99999之间的整数"},
        CountEntryCase{"RowAbove", EntrySheet::Processing, false, "1000000000", -1, -1,
                  "[1000000000] 根数必须是0到999999999之间的整数"},
        CountEntryCase{"IntLimit", EntrySheet::Processing, false, "2147483647", -1, -1,
                  "[2147483647] 根数必须是0到999999999之间的整数"},
        CountEntryCase{"Exponent", EntrySheet::BarList, false, "1e6", -1, -1, "[1e6] 根数必须是0到99999之间的整数"},
        CountEntryCase{"Letters", EntrySheet::Quantity, false, "abc", -1, -1, "[abc] 根数必须是0到99999之间的整数"},
        CountEntryCase{"WithAUnit", EntrySheet::Processing, false, "12根", -1, -1,
                  "[12根] 根数必须是0到999999999之间的整数"},
        CountEntryCase{"MinusAlone", EntrySheet::BarList, false, "-", -1, -1, "[-] 根数必须是0到99999之间的整数"},
        // Bars of a group belong to a graded bar: a plain bar's count takes
        // no second number on any sheet.
        CountEntryCase{"GroupsOnAPlainBar", EntrySheet::BarList, false, "5|16", -1, -1,
                  "[5|16] 根数必须是0到99999之间的整数"},
        // In the bar list a plain bar's "/" divides, as it always did.
        CountEntryCase{"PlainBarListDivides", EntrySheet::BarList, false, "12/2", 6, -1},
        CountEntryCase{"GroupsOnAPlainProcessingBar", EntrySheet::Processing, false, "3/12", -1, -1,
                  "[3/12] 根数必须是0到999999999之间的整数"},
        CountEntryCase{"GroupsOnAPlainQuantityBar", EntrySheet::Quantity, false, "3,12", -1, -1,
                  "[3,12] 根数必须是0到99999之间的整数"},
        CountEntryCase{"Graded", EntrySheet::BarList, true, "3|4", 4, 3},
        CountEntryCase{"GradedEverySeparator", EntrySheet::Processing, true, "3\\4", 4, 3},
        CountEntryCase{"GradedSlash", EntrySheet::Quantity, true, "3/4", 4, 3},
        CountEntryCase{"GradedLeast", EntrySheet::BarList, true, "0|0", 0, 0},
        CountEntryCase{"GradedMost", EntrySheet::Processing, true, "99999/999999999", 999999999, 99999},
        CountEntryCase{"GradedRoundsBothParts", EntrySheet::BarList, true, "2.5|2.5", 3, 3},
        CountEntryCase{"GradedCountAlone", EntrySheet::BarList, true, "|7", 7, -1},
        CountEntryCase{"GradedLoneNumberPerGroup", EntrySheet::BarList, true, "5", -1, 5},
        CountEntryCase{"GradedLoneNumberCount", EntrySheet::Processing, true, "5", 5, -1},
        // -1 bars a group is refused, not taken as the 0 that rounding it
        // up gives.
        CountEntryCase{"GradedPerGroupBelow", EntrySheet::BarList, true, "-1|1", -1, -1,
                  "[-1] 组数必须是0到99999之间的整数"},
        CountEntryCase{"GradedPerGroupBelowProcessing", EntrySheet::Processing, true, "-1/1", -1, -1,
                  "[-1] 组数必须是0到99999之间的整数"},
        CountEntryCase{"GradedPerGroupAbove", EntrySheet::Quantity, true, "100000/1", -1, -1,
                  "[100000] 组数必须是0到99999之间的整数"},
        CountEntryCase{"GradedLonePerGroupAbove", EntrySheet::BarList, true, "100000", -1, -1,
                  "[100000] 组数必须是0到99999之间的整数"},
        CountEntryCase{"GradedCountAbove", EntrySheet::BarList, true, "1|100000", -1, -1,
                  "[100000] 根数必须是0到99999之间的整数"},
        CountEntryCase{"GradedGarbage", EntrySheet::Processing, true, "x/1", -1, -1,
                  "[x] 组数必须是0到99999之间的整数"},
        CountEntryCase{"DigitOneUpFromAnyFraction", EntrySheet::BarList, false, "2.1", 3, -1, nullptr, 1},
        CountEntryCase{"DigitOneKeepsAWholeCount", EntrySheet::BarList, false, "2", 2, -1, nullptr, 1},
        CountEntryCase{"DigitNineDownBelowNineTenths", EntrySheet::BarList, false, "2.05", 2, -1, nullptr, 9},
        CountEntryCase{"GradedLeastDigitOne", EntrySheet::BarList, true, "0|0", 0, 0, nullptr, 1},
        CountEntryCase{"GradedCountBelow", EntrySheet::BarList, true, "1|-1", -1, -1,
                  "[-1] 根数必须是0到99999之间的整数"},
        // Rounding up would make these groups 0: below nothing is refused.
        CountEntryCase{"GradedPerGroupFractionBelow", EntrySheet::BarList, true, "-0.4|1", -1, -1,
                  "[-0.4] 组数必须是0到99999之间的整数"},
        CountEntryCase{"IntLimitBarList", EntrySheet::BarList, false, "2147483647", -1, -1,
                  "[2147483647] 根数必须是0到99999之间的整数"},
        CountEntryCase{"CommaOnAPlainBarListBar", EntrySheet::BarList, false, "5,16", -1, -1,
                  "[5,16] 根数必须是0到99999之间的整数"},
        CountEntryCase{"FormulaProcessing", EntrySheet::Processing, false, "2*3", 6, -1},
        CountEntryCase{"GradedCountExponent", EntrySheet::Processing, true, "2/1e6", -1, -1,
                  "[1e6] 根数必须是0到999999999之间的整数"},
        CountEntryCase{"GradedMostQuantity", EntrySheet::Quantity, true, "99999/99999", 99999, 99999}),
    [](const auto& info) { return std::string(info.param.name); });

// A varying bar's cut lengths follow its shape bar by bar: a typed one is
// refused with the words that say why, and nothing is taken; a plain bar
// takes it.
TEST(TypedCutLength, IsRefusedForAVaryingBarOnly)
{
    test::HostScope host;
    CVes_Steel plain;
    plain.count = 5;
    EXPECT_EQ(cellentry::typedLengthFor(plain, QStringLiteral("2500")), 2500.0);
    EXPECT_TRUE(host->messages().empty());

    CVes_Steel varying = plain;
    varying.setMultiVal(1);
    varying.setMultiGroup(2);
    EXPECT_EQ(cellentry::typedLengthFor(varying, QStringLiteral("2500")), std::nullopt);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_EQ(host->messages().front().icon, platform::MessageIcon::Stop);
    EXPECT_EQ(host->messageTexts().front(), cellentry::varyingLengthRefusal());
}

} // namespace
