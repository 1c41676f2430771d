// What a bar tag says of its bar's end joints: the labels the bar list draws
// beside the bar's shape, the far bar of a reducing coupler included, on
// each of the six layouts of the tags made from the bar list and from a
// processing sheet; the processing sheet's own page says the same; and every
// label lies inside the tag's shape cell, clear of its frame.

#include "tests/tables/processing/liaopai_support.h"
#include "tests/tables/barlist/drawn_records.h"

#include "tables/barlist/setuptable.h"
#include "tables/barlist/setuptableline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::DcRecord;
using platform::RecordingDc;
using Labels = std::vector<std::string>;

// The end joint of `type` (7 taper, 8 straight thread, 6 pressed sleeve,
// 2 to 5 welds), this bar's thread `direction`, the far bar's thread and
// diameter.
CVes_Connect endJoint(int type, int direction, int farDirection, float farDN, int param = 0)
{
    CVes_Connect c;
    c.type = type;
    c.param = param;
    c.direction = direction;
    c.farDirection = farDirection;
    c.farDN = farDN;
    return c;
}

struct CouplerCase {
    const char* name;
    float d;
    CVes_Connect left;
    CVes_Connect right;
    Labels labels; // what the bar list shows, sorted
};

void PrintTo(const CouplerCase& c, std::ostream* os) { *os << c.name; }

const CVes_Connect kFree = endJoint(0, 1, 1, 10.0f);

Labels labelTexts(const std::vector<DcRecord>& records)
{
    Labels out;
    for (const DcRecord& r : records)
        out.push_back(r.text.toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

// The least room between a joint's label and the frame of its cell, in the
// 600 dpi printer's pixels: half a millimetre.
constexpr int kLeastGapToFrame = 12;

RecordingDc paperDc()
{
    return test::deviceFor(test::Device::Printer);
}

class TagCouplers : public ::testing::TestWithParam<CouplerCase> {
protected:
    void SetUp() override
    {
        for (int i : {2, 3, 4})
            list.m_texts[std::size_t(i)].m_formula = QString();
        list.clearnAllLineOnly();
        auto* element = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
        element->setNull(0);
        element->setElement(QStringLiteral("KL1"));
        element->setEleNum(1);
        list.appendLine(element);
        auto* line = new CVes_SetupTableLine(int(CVes_SetupTableLine::kSteelLine));
        line->setNull(0);
        CVes_Steel& bar = line->m_steel;
        bar.number = QStringLiteral("1");
        bar.grade = 3;
        bar.count = 2;
        bar.setRecordId(test::kStraight);
        bar.setDN(GetParam().d);
        bar.calcLength = 1;
        bar.setVarValue(QStringLiteral("L"), 4000);
        bar.setLConnect(&GetParam().left);
        bar.setRConnect(&GetParam().right);
        list.appendLine(line);
        list.setLiaoPaiType(1);
    }

    // The labels a page of `table` prints.
    static std::vector<DcRecord> printed(CVes_TableBase& table, RecordingDc& dc)
    {
        test::drawPage(dc, table, 1, test::Device::Printer);
        return test::jointLabels(dc);
    }

    // The labels the first page of `tags` prints, each inside the cell its
    // shape is drawn in.
    static Labels tagLabels(CVes_LiaoPaiTable& tags, const char* source)
    {
        RecordingDc dc = paperDc();
        const std::vector<DcRecord> labels = printed(tags, dc);
        for (const DcRecord& r : labels) {
            EXPECT_TRUE(r.state->clip.has_value()) << source << ": " << r.text.toStdString();
            if (!r.state->clip)
                continue;
            platform::Rect cell = *r.state->clip;
            cell.NormalizeRect();
            platform::Rect box = test::textBox(r);
            box.NormalizeRect();
            // Clear of the cell's frame, as the tag's other texts are: a
            // label on the frame's inner line reads as run into it.
            const int gap = std::min({box.left - cell.left, cell.right - box.right,
                                      box.top - cell.top, cell.bottom - box.bottom});
            EXPECT_GE(gap, kLeastGapToFrame)
                << source << " layout " << tags.getLiaoPaiDerect() << ": \""
                << r.text.toStdString() << "\" stands " << gap << " px from its cell's frame";
        }
        return labelTexts(labels);
    }

    test::ProcessingShapes shapes;
    CVes_SetupTable list;
};

TEST_P(TagCouplers, EveryTagSaysWhatTheBarListSays)
{
    const CouplerCase& c = GetParam();
    RecordingDc listDc = paperDc();
    const Labels onList = labelTexts(printed(list, listDc));
    EXPECT_EQ(onList, c.labels) << "the bar list";

    CVes_ProcessTable sheet;
    sheet.import(list.transformProcess(0, 1));
    RecordingDc sheetDc = paperDc();
    EXPECT_EQ(labelTexts(printed(sheet, sheetDc)), c.labels) << "the processing sheet";

    for (int layout = 0; layout < CVes_LiaoPaiTable::kLayoutCount; ++layout) {
        SCOPED_TRACE(layout);
        CVes_LiaoPaiTable fromList;
        list.setLiaoPaiDirect(unsigned(layout));
        list.toLiaoPaiTable(&fromList);
        ASSERT_EQ(fromList.m_lpList.size(), 1u);
        EXPECT_EQ(tagLabels(fromList, "bar-list tag"), c.labels);

        CVes_LiaoPaiTable fromSheet;
        sheet.setLiaoPaiType(1);
        sheet.setLiaoPaiDirect(unsigned(layout));
        sheet.toLiaoPaiTable(&fromSheet);
        ASSERT_EQ(fromSheet.m_lpList.size(), 1u);
        EXPECT_EQ(tagLabels(fromSheet, "processing tag"), c.labels);
    }
}

// The bar starts at the left: a left label reads towards the bar ("20 正←"),
// a right one away from it ("→正 10").
INSTANTIATE_TEST_SUITE_P(
    Joints, TagCouplers,
    ::testing::Values(
        CouplerCase{"reducing_12_to_10_at_the_right", 12.0f, kFree, endJoint(8, 1, 1, 10.0f),
                    {"→正 10", "直"}},
        CouplerCase{"reducing_25_to_20_at_the_left", 25.0f, endJoint(8, 1, 1, 20.0f), kFree,
                    {"20 正←", "直"}},
        CouplerCase{"reducing_at_both_ends", 25.0f, endJoint(8, 1, 1, 20.0f), endJoint(8, 1, 1, 28.0f),
                    {"20 正←", "→正 28", "直", "直"}},
        CouplerCase{"same_size_couplers_name_no_far_bar", 25.0f, endJoint(8, 1, 1, 25.0f),
                    endJoint(8, 1, 1, 25.0f), {"直", "直"}},
        CouplerCase{"far_bar_of_reversed_thread", 20.0f, kFree, endJoint(8, 1, 0, 16.0f),
                    {"→反 16", "直"}},
        CouplerCase{"reversed_thread_on_this_bar", 20.0f, endJoint(8, 0, 1, 20.0f), kFree,
                    {"直反"}},
        CouplerCase{"taper_thread_reducing", 16.0f, endJoint(7, 1, 1, 14.0f), endJoint(7, 0, 1, 16.0f),
                    {"14 正←", "锥", "锥反"}},
        CouplerCase{"pressed_sleeves", 22.0f, endJoint(6, 1, 1, 22.0f, 3), endJoint(6, 1, 1, 22.0f, 3),
                    {"挤", "挤 3"}},
        CouplerCase{"welds", 18.0f, endJoint(3, 1, 1, 18.0f, 5), endJoint(5, 1, 1, 18.0f, 10),
                    {"5 电", "双 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
