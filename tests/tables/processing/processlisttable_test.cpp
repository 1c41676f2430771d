// The processing summary: joining equal bars with their tags, the totals
// blocks by bar kind with their lengths and weights, the sort orders, the
// filter bits, the pages of rows split over two pages, and the summary
// built on a worker behind the progress window.

#include "tests/tables/processing/processing_support.h"

#include "tests/support/exportedbook.h"
#include "tests/support/recordinghost.h"

#include "envora/rules.h"
#include "envora/settings.h"
#include "platform/savefile.h"
#include "tables/processing/processlisttable.h"
#include "tables/processing/processtablelistline.h"

#include <gtest/gtest.h>

namespace {

using test::EditLine;
using ListLine = CVes_ProcessTableListLine;
using Rows = std::vector<std::string>;

// Bar rows as "#pid number×count [tag pieces…]", text rows as their texts
// joined by '|'.
Rows summaryRows(const CVes_TableBase& list)
{
    Rows rows;
    // Only rows that are summary list lines are kept; any other kind of row is skipped without
    // adding a string.
    for (CVes_TableBaseLine* row : list.lines()) {
        auto* line = dynamic_cast<ListLine*>(row);
        if (!line)
            continue;
        // A row with a text array is a text row, such as a block caption or an item row, and it
        // never reaches the bar formatting below.
        if (const QStringList* texts = line->getTextArray()) {
            rows.push_back(texts->join(u'|').toStdString());
            continue;
        }
        const CVes_ProcessSteel& bar = *line->getProcessSteel();
        // For example, bar 1 numbered "1" with a count of 10 and tags of 2, 3 and 5 becomes "#1
        // 1x10 [2 3 5]".
        std::string text = "#" + std::to_string(bar.getPID()) + " " + bar.number.toStdString()
                           + "x" + std::to_string(bar.count) + " [";
        // Each tag is tested by address against the last one, so the counts are separated by
        // spaces with none after the last; a bar with no tags gives "[]".
        for (const CVes_LiaoPai& tag : bar.tags)
            text += std::to_string(tag.count) + (&tag == &bar.tags.back() ? "" : " ");
        rows.push_back(text + "]");
    }
    return rows;
}

// Each test fills `sheet` with rows and reads the summary that `sheet` builds. Because `shapes` is
// declared before `sheet`, it is constructed before the sheet and destroyed after it.
class ProcessListTableTest : public ::testing::Test {
protected:
    void add(const CVes_ProcessSteel& bar) { sheet.appendLine(test::barRow(bar)); }
    Rows summary()
    {
        // With no target, toListSheet returns a new summary, and this unique_ptr owns and deletes
        // it.
        std::unique_ptr<CVes_ProcessListTable> list(sheet.toListSheet(nullptr));
        return summaryRows(*list);
    }

    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
};

TEST_F(ProcessListTableTest, EqualBarsJoinIntoTheFirstWithTheirTags)
{
    // A filter of 0 asks for no totals blocks, so the summary holds bar rows only.
    sheet.m_filter = 0;
    add(test::shapedBar("1", test::kStraight, "L", 3000, 2));
    add(test::shapedBar("2", test::kStraight, "L", 2000, 4));
    add(test::shapedBar("3", test::kStraight, "L", 3000, 3));
    add(test::shapedBar("4", test::kStraight, "L", 3000, 5));
    // The heading row adds no row to the expected summary, and it does not stop bar 4 from joining
    // bar 1.
    sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KL1")));
    sheet.regenData();
    // The sort order is set after regenData. kSortNone keeps the order of first appearance, so the
    // 3000 mm bars joined into bar 1 come before bar 2.
    sheet.m_sortOrder = CVes_ProcessListTable::kSortNone;

    // The three 3000 mm bars join into the first: 2 + 3 + 5 = 10, and each keeps its own count as
    // a tag.
    EXPECT_EQ(summary(), (Rows{"#1 1x10 [2 3 5]", "#2 2x4 [4]"}));
}

TEST_F(ProcessListTableTest, BarsThatDifferInTheirRemarkOnlyJoinWithoutARemark)
{
    sheet.m_filter = 0;
    CVes_ProcessSteel a = test::shapedBar("1", test::kStraight, "L", 3000, 2);
    a.remark = QStringLiteral("左");
    CVes_ProcessSteel b = a;
    b.remark = QStringLiteral("右");
    add(a);
    add(b);
    std::unique_ptr<CVes_ProcessListTable> list(sheet.toListSheet(nullptr));
    ASSERT_EQ(list->lines().size(), 1);
    // getSteel is checked before the static_cast, so a text row yields nullptr and fails the next
    // assertion instead of being cast.
    const CVes_ProcessSteel* joined = list->lines().first()->getSteel()
                                          ? static_cast<ListLine*>(list->lines().first())->getProcessSteel()
                                          : nullptr;
    ASSERT_NE(joined, nullptr);
    // Two bars of count 2 that differ only in their remark join into one bar of count 4, and the
    // remark is cleared.
    EXPECT_EQ(joined->count, 4);
    EXPECT_EQ(joined->remark, "");
}

// A bar that is not processed counts in no quantity: the summary, its
// totals blocks included, is the summary of the sheet without it.
TEST_F(ProcessListTableTest, ABarNotProcessedCountsInNoQuantity)
{
    // Stirrup and straight blocks are asked for, so the totals would show any length the
    // unprocessed bars added.
    sheet.m_filter = CVes_ProcessListTable::kStirrups | CVes_ProcessListTable::kStraight;
    add(test::shapedBar("1", test::kStraight, "L", 3000, 2));
    add(test::shapedBar("3", test::kStirrup, "A", 300, 20, 1, 8.0f));
    sheet.regenData();
    const Rows without = summary();
    ASSERT_FALSE(without.empty());
    // This bar equals bar 1 apart from its count. If it were processed it would join bar 1 and
    // raise its count from 2 to 7.
    CVes_ProcessSteel same = test::shapedBar("1", test::kStraight, "L", 3000, 5);
    // setProcess(0) marks the bar as not processed. With that, neither this bar nor the 2000 mm
    // bar may add a row, a tag or a length.
    same.setProcess(0);
    CVes_ProcessSteel other = test::shapedBar("2", test::kStraight, "L", 2000, 4);
    other.setProcess(0);
    add(same);
    add(other);
    sheet.regenData();
    EXPECT_EQ(summary(), without);
}

TEST_F(ProcessListTableTest, TakesTheSheetsSettingsTitleAndUnits)
{
    sheet.m_sortOrder = 2;
    sheet.m_reserved = 6;
    sheet.m_filter = 0;
    // Text 3 is copied into the summary, while text 0, the title, is not (see below).
    sheet.m_texts[3].m_formula = QStringLiteral("JG-7");
    sheet.m_units[CVes_ProcessTable::kColShape] = CVes_Template::kCentimetre;
    sheet.m_units[CVes_ProcessTable::kColLength] = CVes_Template::kMetre;
    CVes_ProcessListTable target;
    // The stale row checks that building into an existing summary clears its old lines first.
    target.Add(QStringList{QStringLiteral("old")});
    // When a target is given, toListSheet fills it and returns that same pointer, so ownership
    // stays with the caller.
    EXPECT_EQ(sheet.toListSheet(&target), &target);
    EXPECT_TRUE(target.lines().isEmpty());
    EXPECT_EQ(target.m_sortOrder, 2);
    EXPECT_EQ(target.m_reserved, 6);
    EXPECT_EQ(target.m_texts[3].m_formula, "JG-7");
    EXPECT_EQ(target.m_texts[0].m_formula, "钢筋加工单") << "the summary keeps its own title";
    EXPECT_EQ(target.m_units[CVes_ProcessListTable::kColShape], CVes_Template::kCentimetre);
    EXPECT_EQ(target.m_units[CVes_ProcessListTable::kColLength], CVes_Template::kMetre);
}

// built on a worker

// A sheet of bars that join, a heading and totals blocks, with settings of
// its own; and a summary of its own layout holding an old row.
class ProcessListAway : public ProcessListTableTest {
protected:
    // Both summaries start from the same layout of their own (7 rows a page, their own title, zoom
    // 1.5, one old row). The synchronous build and the worker build can then be compared from
    // equal starting points.
    void SetUp() override
    {
        // These settings differ from the summaries' defaults, so the state comparison shows
        // whether the worker build copies them as the synchronous build does.
        sheet.m_filter = CVes_ProcessListTable::kStirrups | CVes_ProcessListTable::kStraight;
        sheet.m_sortOrder = CVes_ProcessListTable::kSortUp;
        sheet.m_reserved = 4;
        sheet.m_texts[3].m_formula = QStringLiteral("JG-9");
        add(test::shapedBar("1", test::kStraight, "L", 3000, 2));
        add(test::shapedBar("2", test::kStraight, "L", 2000, 4));
        sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KL1")));
        add(test::shapedBar("3", test::kStraight, "L", 3000, 3));
        sheet.regenData();
        for (CVes_ProcessListTable* summary : {&target, &here}) {
            summary->m_rowNum = 7;
            summary->m_texts[0].m_formula = QStringLiteral("本工地加工单");
            summary->setScale(1.5);
            summary->Add(QStringList{QStringLiteral("old")});
        }
    }
    // What the summary shows and is set to.
    static Rows state(const CVes_ProcessListTable& summary)
    {
        // The rows come first, then one line of the settings, then every text formula. Any
        // difference in content, settings or titles therefore shows in a single comparison.
        Rows out = summaryRows(summary);
        out.push_back("order " + std::to_string(summary.m_sortOrder) + " reserved "
                      + std::to_string(summary.m_reserved) + " filter "
                      + std::to_string(summary.m_filter) + " rows a page "
                      + std::to_string(summary.m_rowNum) + " zoom "
                      + std::to_string(summary.getScale()));
        for (const CVes_Variable& text : summary.m_texts)
            out.push_back(text.m_formula.toStdString());
        return out;
    }

    CVes_ProcessListTable target;
    CVes_ProcessListTable here;
};

TEST_F(ProcessListAway, BuildsWhatABuildHereBuilds)
{
    test::HostScope host;
    // `here` is built on this thread and serves as the reference for the worker build into
    // `target`.
    sheet.toListSheet(&here);
    // The change count is taken before the build, because the build must raise it even though the
    // result matches `here`.
    const std::uint64_t changes = target.changeCount();
    ASSERT_TRUE(sheet.buildListSheetAway(target));
    EXPECT_EQ(state(target), state(here));
    EXPECT_NE(summaryRows(target), Rows{"old"});
    EXPECT_GT(target.changeCount(), changes);
    EXPECT_EQ(target.isModified(), here.isModified());
    // Exactly one progress run is expected, and the user must be able to cancel it.
    ASSERT_EQ(host->progressRuns().size(), 1u);
    EXPECT_TRUE(host->progressRuns().front().cancellable);
}

TEST_F(ProcessListAway, ACancelledBuildChangesNothing)
{
    test::HostScope recorder;
    const Rows before = state(target);
    // The recording host is kept so it can be put back once the cancelling host has run the build.
    test::RecordingHost& own = test::RecordingHost::current();
    // This host cancels the build at its end, so everything has been computed but nothing may be
    // applied to `target`.
    test::CancelAtEndHost user{QString()};
    platform::setHost(&user);
    const bool built = sheet.buildListSheetAway(target);
    // The recording host is restored before the checks, so the scope ends with its own host
    // installed.
    platform::setHost(&own);
    EXPECT_TRUE(user.ran);
    EXPECT_FALSE(built);
    // After a cancel, the rows, settings and texts all equal those captured before the build.
    EXPECT_EQ(state(target), before);
}

// totals blocks

// The published unit weight of a 12 mm bar, kg/m.
constexpr double k12mm = 0.888;

// The caption is followed by six separators and the weight to one decimal; for example,
// totalRow("直条钢筋总重", 5.328) gives "直条钢筋总重||||||5.3".
std::string totalRow(const char* caption, double weight)
{
    return std::string(caption) + "||||||" + QString::asprintf("%.1f", weight).toStdString();
}

// The first column holds 1, then the 12 mm diameter, then four empty columns, then metres to two
// decimals and weight to one. For 6 m this gives "1|%%C12||||6.00|5.3".
std::string itemRow(double metres, double weight)
{
    return "1|%%C12||||" + QString::asprintf("%.2f", metres).toStdString() + "|"
           + QString::asprintf("%.1f", weight).toStdString();
}

// The rows of a block of one 12 mm bar kind of `metres`.
Rows block(const char* caption, const char* totalCaption, double metres)
{
    // The weight uses the same rounding as the code under test only if that code also multiplies
    // metres by 0.888; 6 m gives 5.328, which prints as 5.3.
    const double weight = k12mm * metres;
    return {caption, itemRow(metres, weight), totalRow(totalCaption, weight)};
}

// Two bars each of a stirrup (sides 300 and 200), a bar bent at a hooked end
// (1000 and 500) and a straight bar (3000), all of 12 mm.
class ProcessListTableFilter : public ProcessListTableTest,
                               public ::testing::WithParamInterface<int> {
protected:
    // kSortNone keeps the three bar rows in the order they were added, so exactly the first three
    // summary rows are bars and the blocks follow.
    void SetUp() override
    {
        add(stirrup);
        add(bent);
        add(straight);
        sheet.m_sortOrder = CVes_ProcessListTable::kSortNone;
    }
    // The total of two bars in metres, as the bar computes its length.
    static double metres(CVes_ProcessSteel bar) { return int(bar.getLength(0)) * 2 * 0.001; }

    CVes_ProcessSteel stirrup = test::shapedBar("G", test::kStirrup, "A", 300, 2);
    CVes_ProcessSteel bent = test::shapedBar("W", test::kBent, "A", 1000, 2);
    CVes_ProcessSteel straight = test::shapedBar("Z", test::kStraight, "L", 3000, 2);
};

TEST_P(ProcessListTableFilter, WritesTheBlocksTheFilterAsksForInTheirOrder)
{
    const int filter = GetParam();
    sheet.m_filter = filter;
    Rows expected;
    int blocks = 0;
    double allMetres = 0.0;
    // Blocks are expected in the fixed order stirrups, bent, straight, and only for the bits set
    // in the filter. Each block also adds its metres to the grand total.
    const auto expectBlock = [&](int bit, const char* caption, const char* total, double m) {
        if (!(filter & bit))
            return;
        const Rows rows = block(caption, total, m);
        expected.insert(expected.end(), rows.begin(), rows.end());
        ++blocks;
        allMetres += m;
    };
    expectBlock(CVes_ProcessListTable::kStirrups, "箍筋合计", "箍筋总重", metres(stirrup));
    expectBlock(CVes_ProcessListTable::kBent, "弯曲（带拐）钢筋合计", "弯曲（带拐）钢筋总重",
                metres(bent));
    expectBlock(CVes_ProcessListTable::kStraight, "直条钢筋合计", "直条钢筋总重", metres(straight));
    // Two blocks or more end with the weight of them all.
    if (blocks > 1)
        expected.push_back(totalRow("合计总重", k12mm * allMetres));
    Rows rows = summary();
    ASSERT_GE(rows.size(), 3u);
    // The three bar rows come first and never join, since all three bars differ, so only the
    // totals rows are compared.
    rows.erase(rows.begin(), rows.begin() + 3);
    EXPECT_EQ(rows, expected);
}

// With 0, no totals rows are expected at all, and only the three bar rows remain.
INSTANTIATE_TEST_SUITE_P(Filters, ProcessListTableFilter, ::testing::Values(0, 1, 2, 4, 5, 6, 7));

TEST_F(ProcessListTableTest, StraightBarIsCountedAtItsCutLength)
{
    sheet.m_filter = CVes_ProcessListTable::kStraight;
    add(test::shapedBar("Z", test::kStraight, "L", 3000, 2));
    const Rows rows = summary();
    // The four rows are the bar row, the block caption, the item row and the total row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], "1|%%C12||||6.00|5.3");  // 6 m × 0.888 kg/m
}

TEST_F(ProcessListTableTest, GradedBarAddsTheMeanLengthOfItsGroups)
{
    sheet.m_filter = CVes_ProcessListTable::kStraight;
    // 4 groups of 2 bars running from 1000 to 1600 mm: (1000 + 1600) × 4 × 2 × 0.5.
    CVes_ProcessSteel graded = test::shapedBar("M", test::kStraight, "L", 1000, 2);
    // setMultiVal(1) makes the bar graded, with its dimension L running from the start value of
    // 1000 to the end value of 1600 across 4 groups.
    graded.setMultiVal(1);
    graded.setMultiGroup(4);
    graded.setVarValueE(QStringLiteral("L"), 1600);
    add(graded);
    const Rows rows = summary();
    ASSERT_EQ(rows.size(), 4u);
    // 10.4 m × 0.888 = 9.2352, which prints as 9.2.
    EXPECT_EQ(rows[2], "1|%%C12||||10.40|9.2");  // 10.4 m × 0.888 kg/m
}

struct GradeCase {
    const char* name;
    int grade;
    const char* total;  // 10 m of 6 mm bar
};

// gtest calls this to name each case in test output by its name field.
void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.name; }

// The cold-rolled grades weigh by their own columns of the size table, here
// 0.20 kg/m (ribbed) and 0.25 kg/m (twisted) for 6 mm beside 0.222.
class ProcessListTableGrade : public ProcessListTableTest,
                             public ::testing::WithParamInterface<GradeCase> {
protected:
    void SetUp() override
    {
        // Columns 1 to 3 of the weight are the ordinary, ribbed and twisted unit weights of the 6
        // mm size. The test cases select which column applies by grade.
        ASSERT_TRUE(envora::updateSettings([](envora::Settings& s) {
            for (envora::SteelSize& size : s.sizes)
                if (size.d == 6)
                    size.weight = {0.222, 0.20, 0.25};
        }));
    }
    void TearDown() override
    {
        // The default settings are written back to the settings file and reloaded, so later tests
        // weigh with the default table again.
        ASSERT_TRUE(platform::saveFile(envora::settingsFilePath(),
                                       envora::toXml(envora::Settings::defaults())));
        envora::reloadSettings();
    }
};

TEST_P(ProcessListTableGrade, WeighsByTheUnitWeightOfItsGrade)
{
    const GradeCase& c = GetParam();
    // A bar without a shape counts as bent.
    sheet.m_filter = CVes_ProcessListTable::kBent;
    // Ten bars of 1000 mm give 10 m: ×0.20 = 2.0, ×0.25 = 2.5, and ×0.222 = 2.22, which prints as
    // 2.2.
    add(test::processBar("1", c.grade, 6.0f, 10, 1000.0f));
    const Rows rows = summary();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], "弯曲（带拐）钢筋总重||||||" + std::string(c.total));
}

INSTANTIATE_TEST_SUITE_P(Grades, ProcessListTableGrade,
                         ::testing::Values(GradeCase{"grade12_cold_rolled_ribbed", 12, "2.0"},
                                           GradeCase{"grade14_cold_rolled_twisted", 14, "2.5"},
                                           GradeCase{"grade13_ordinary", 13, "2.2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessListTableTest, BlockWithoutWeightHasNoTotalRow)
{
    // A bar without a shape counts as bent.
    sheet.m_filter = CVes_ProcessListTable::kBent;
    // With a diameter of 0 the weight is zero: the item row still shows 2 × 1000 mm = 2.00 m, and
    // the total row is left out.
    add(test::processBar("1", 3, 0.0f, 2, 1000.0f));
    Rows rows = summary();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], "弯曲（带拐）钢筋合计");
    EXPECT_EQ(rows[2], "1|%%C0||||2.00|0.0");
}

struct OrderCase {
    const char* name;
    int order;
    Rows bars;
    Rows items; // the diameters of the totals rows, in order
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ProcessListTableOrder : public ProcessListTableTest,
                             public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ProcessListTableOrder, SortsRowsAndTotalsByTheSortOrder)
{
    const OrderCase& c = GetParam();
    // Bars ordered by ascending diameter: the summary rows run the other way
    // (the rows' own order), and reversed again for the order "down".
    const unsigned int mode = CVes_BarCore::m_sort.load();
    CVes_BarCore::setSort(CVes_BarCore::kSortAscending);
    struct Restore {
        unsigned int mode;
        ~Restore() { CVes_BarCore::setSort(mode); }
    } restore{mode};
    sheet.m_filter = CVes_ProcessListTable::kBent;
    sheet.m_sortOrder = c.order;
    add(test::processBar("a", 3, 16.0f, 1, 1000.0f));
    add(test::processBar("b", 3, 12.0f, 1, 1000.0f));
    add(test::processBar("c", 3, 20.0f, 1, 1000.0f));
    Rows rows = summary();
    // The eight rows are three bar rows, the bent caption, three item rows (one per diameter) and
    // the bent total.
    ASSERT_EQ(rows.size(), 8u);
    Rows bars(rows.begin(), rows.begin() + 3);
    for (std::string& bar : bars)
        bar = bar.substr(3, 1);
    EXPECT_EQ(bars, c.bars);
    Rows items;
    for (int i = 4; i < 7; ++i)
        items.push_back(rows[std::size_t(i)].substr(rows[std::size_t(i)].find("%%C") + 3, 2));
    EXPECT_EQ(items, c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ProcessListTableOrder,
    ::testing::Values(OrderCase{"none_keeps_the_order_of_first_appearance", 2, {"a", "b", "c"},
                                {"16", "12", "20"}},
                      OrderCase{"down", 1, {"b", "a", "c"}, {"12", "16", "20"}},
                      OrderCase{"up", 0, {"c", "a", "b"}, {"20", "16", "12"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessListTableBits, ZeroTurnsABitOverAndNonzeroSetsIt)
{
    CVes_ProcessListTable list;
    // Zero toggles the bit, so two calls turn it on and then off again.
    list.setStateZhi(0);
    EXPECT_EQ(list.isStateZhi(), 1);
    list.setStateZhi(0);
    EXPECT_EQ(list.isStateZhi(), 0);
    list.setStateGu(5);
    // A nonzero value sets the bit rather than toggling it, so 5 followed by 1 leaves it on, and
    // the Guai bit is unaffected.
    list.setStateGu(1);
    EXPECT_EQ(list.isStateGu(), 1);
    EXPECT_EQ(list.isStateGuai(), 0);
}

// pages

TEST(ProcessListTablePages, RowThatDoesNotFitContinuesOnTheNextPage)
{
    CVes_ProcessListTable list;
    // Ten rows a page: the four text rows fill rows 1 to 4, which leaves six rows on page 1 for
    // the eight-row bar.
    list.m_rowNum = 10;
    for (int i = 0; i < 4; ++i)
        list.Add(QStringList{QString::number(i)});
    CVes_ProcessSteel bar = test::processBar("1", 2, 12.0f, 1, 1000.0f);
    for (int i = 0; i < 23; ++i)
        bar.AddLp(1, 1, 0, QString(), 0);
    list.Add(&bar);
    auto* tall = static_cast<ListLine*>(list.lines().last());
    // At three tags a row, the bar's tags take eight rows.
    ASSERT_EQ(tall->getRows(), 8);
    list.Add(QStringList{QStringLiteral("after")});

    EXPECT_EQ(list.resetPages(), 2);
    // Fetching a page sets which tag the bar starts at on that page: 0 on page 1 and 18 on page 2,
    // after six rows of three tags.
    TableLineList page1 = list.getlineOfPage(1, 1);
    ASSERT_EQ(page1.size(), 5);
    EXPECT_EQ(page1.last(), tall);
    EXPECT_EQ(tall->getFirstLp(), 0);
    TableLineList page2 = list.getlineOfPage(2, 0);
    ASSERT_EQ(page2.size(), 2);
    EXPECT_EQ(page2.first(), tall);
    EXPECT_EQ(tall->getFirstLp(), 18) << "six rows of three tags on page 1";

    int page = 0;
    int row = 0;
    // On page 2 the bar's remaining two rows come first, so the "after" row lands on row 3.
    list.getInfo(list.lines().last(), page, row);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(row, 3);
}

TEST(ProcessListTablePages, AddNumbersBarsByTheirPlace)
{
    CVes_ProcessListTable list;
    list.Add(QStringList{QStringLiteral("x")});
    CVes_ProcessSteel bar = test::processBar("1", 2, 12.0f, 1, 1000.0f);
    // Add numbers a bar by its 1-based place among the lines, so the bar following one text row
    // gets pid 2.
    list.Add(bar);
    // A null pointer still appends a bar line, but one whose bar is empty.
    list.Add(nullptr);
    EXPECT_EQ(static_cast<ListLine*>(list.lines()[1])->getProcessSteel()->getPID(), 2);
    EXPECT_EQ(list.lines()[2]->isSteelLine(), 1);
    EXPECT_EQ(static_cast<ListLine*>(list.lines()[2])->getProcessSteel()->isNull(), 1);
    EXPECT_EQ(list.isModified(), 1);
}

} // namespace
