#include "tables/shared/counttext.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// A graded bar's count: its bars a group first, then its groups, on two
// lines; and the bars such a text stands for, as a workbook's cell holds
// them.
struct GroupedCase {
    const char* name;
    QString (*write)(int, double, bool);
    int perGroup;
    double groups;
    bool english;
    const char* text;
    double bars;
};

void PrintTo(const GroupedCase& c, std::ostream* os) { *os << c.name; }

class GroupedCount : public ::testing::TestWithParam<GroupedCase> {};

TEST_P(GroupedCount, ReadsBarsAGroupThenGroups)
{
    const GroupedCase& c = GetParam();
    const QString text = c.write(c.perGroup, c.groups, c.english);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(counttext::groupedBars(text), std::optional<double>(c.bars));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GroupedCount,
    ::testing::Values(GroupedCase{"Sheets", counttext::grouped, 5, 9, false, "5支/组\n共9组", 45},
                      GroupedCase{"SheetsEnglish", counttext::grouped, 5, 9, true, "5/Group\nTotal 9 group", 45},
                      GroupedCase{"ManyGroupsWhole", counttext::grouped, 5, 16, false, "5支/组\n共16组", 80},
                      GroupedCase{"GroupsRounded", counttext::grouped, 3, 2.6, false, "3支/组\n共3组", 9}),
    [](const auto& info) { return std::string(info.param.name); });

// The words a sorted sheet once wrote ("根/组") still read as its bars.
TEST(GroupedCount, TheSortedSheetsOlderWordsReadAsItsBars)
{
    EXPECT_EQ(counttext::groupedBars(QString::fromUtf8("4根/组\n共7组")), std::optional<double>(28));
}

// A plain count or any other text stands for no grouped bars.
TEST(GroupedCount, OtherTextsAreNoGroupedCount)
{
    for (const char* text : {"12", "34根", "", "5支/组", "5支/组 共9组", "共9组\n5支/组"})
        EXPECT_EQ(counttext::groupedBars(QString::fromUtf8(text)), std::nullopt) << text;
}

} // namespace
