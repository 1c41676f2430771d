// Every sheet made from one bar list tells the same quantities: a few
// hundred lists made up from a seed (every default shape, grades 1 to 4
// and their seismic kinds, coil and stock bar sizes of each, epoxy-coated
// bars, graded bars, bar groups, lap, weld and coupler joints at the ends
// and along the bars with counts worked out or typed, the reverse-thread
// coupler rule on and off, several elements and pieces, equal bars merged
// within an element and tags split by piece or not, shapes measured in
// millimetres, centimetres or metres with lengths and dimensions that hold
// a fraction of a millimetre, bars that are not processed) are turned into the
// bar list's pages and cover, the bar summary, the joint summary, the
// purchase list, the sorted sheet with its source notes, the processing
// sheet and its summary, the bar tags, the cutting list of every size, and
// the quantity sheet with its summaries. Their lengths, counts and weights
// by grade and diameter, their joints by kind and size and the texts of
// graded bars (rising or falling) must agree, the summaries' breakdowns
// by grade add up to their totals, and every layout of the tags labels a
// bar's end joints as the bar list does. A disagreement names the list's
// seed.
//
// Every sheet counts a bar's length in the same whole millimetres: their
// metres and kilograms agree within what their printed figures round.

#include "tests/tables/barlist/randomlist.h"

namespace {

using namespace test::sheets;

constexpr int kShards = 10;
constexpr int kListsPerShard = 30;

class SheetsAgree : public testing::TestWithParam<int> {};

TEST_P(SheetsAgree, OnEveryList)
{
    const int shard = GetParam();
    // What the shard's lists held, so that the lists keep covering it.
    std::map<std::string, int> seen;
    for (int n = 0; n < kListsPerShard; ++n) {
        const unsigned seed = unsigned(shard * kListsPerShard + n + 1);
        SCOPED_TRACE(QStringLiteral("the list of seed %1").arg(seed).toStdString());
        CVes_SetupTable list;
        RandomList(seed).fill(list);
        seen["tags merged"] += list.getLiaoPaiGuibing() && repeated(list);
        seen["tags split"] += list.getLiaoPaiEleChaifen();
        for (CVes_TableBaseLine* base : list.lines()) {
            auto* line = static_cast<CVes_SetupTableLine*>(base);
            if (line->isNull() || !line->isSteelLine())
                continue;
            CVes_Steel& bar = line->m_steel;
            seen["graded"] += bar.isMultiVal();
            seen["falling graded"] += bar.isMultiVal() && bar.getLength(1) < bar.getLength(0);
            seen["bar group"] += bar.isSteelGroup() || bar.getRecordId().m_mainId == 109;
            seen["epoxy"] += bar.steelType == 1;
            seen["typed length"] += bar.calcLength == 0;
            seen["typed fraction"] += bar.calcLength == 0
                && std::fabs(bar.length - std::round(bar.length)) > 0.01;
            seen["not processed"] += bar.isProcess() == 0;
            seen["shape in cm"] += list.m_units.value(CVes_SetupTable::kColShape) == CVes_Template::kCentimetre;
            seen["shape in m"] += list.m_units.value(CVes_SetupTable::kColShape) == CVes_Template::kMetre;
            seen["stirrup"] += bar.isGuJin();
        }
        expectSheetsAgree(list, &seen);
        if (testing::Test::HasFailure())
            return;
    }
    for (const char* what : {"graded", "falling graded", "bar group", "epoxy", "typed length",
                             "typed fraction", "not processed", "shape in cm", "shape in m",
                             "stirrup", "reducing coupler", "reverse coupler", "far bar on a tag",
                             "tags merged", "tags split", "source notes", "left out of the cutting", "coil",
                             "stock bars", "seismic coil", "seismic stock bars"})
        EXPECT_GT(seen[what], 0) << what;
    for (int type = 1; type <= 8; ++type)
        EXPECT_GT(seen["joint kind " + std::to_string(type)], 0) << "joint kind " << type;
}

INSTANTIATE_TEST_SUITE_P(Lists, SheetsAgree, testing::Range(0, kShards));

} // namespace
