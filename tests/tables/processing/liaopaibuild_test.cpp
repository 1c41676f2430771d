// The two builders of the bar-tag sheet: from a processing sheet (tag names
// after the sheet number, element tags with the range of their bars' tags,
// the closing captions, tag types, graded lengths, stock texts, weights) and
// from a bar list (element tags by the tag mode, tag and processing numbers,
// cut-length units, element names over two lines).

#include "tests/tables/processing/liaopai_support.h"

#include "core/geometry/datafolder.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/tablehelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::EditLine;
using Texts = std::vector<std::string>;

// Text `i` of every tag of the list ("-" for a tag without it).
Texts textOfTags(const CVes_LiaoPaiTable& table, int i)
{
    Texts out;
    for (const CVes_LiaoPaiTableLine& tag : table.m_lpList)
        out.push_back(tag.texts().size() > i ? tag.texts()[i].toStdString() : "-");
    return out;
}

// Text 4 of an element tag that the next element or the end of the sheet closes; the leading
// spaces are part of what is compared.
const std::string kElementCaption = "             构件料牌";
// Text 4 of an element tag that a project row closes, in place of the element caption.
const std::string kTotalCaption = "             构件总料牌";

class ProcessTags : public ::testing::Test {
protected:
    // Every tag name starts "JG01-" unless a test sets this text again before building.
    void SetUp() override { sheet.m_texts[3].m_formula = QStringLiteral("JG01"); }
    void heading(unsigned int kind, const char* text)
    {
        sheet.appendLine(test::headingRow(kind, QString::fromUtf8(text)));
    }
    // A bar of one tag numbered `mark` (sub-number `sub`, stock text `stock`).
    CVes_ProcessSteel& bar(const char* number, int mark, int sub = 0, const char* stock = "")
    {
        // A straight bar of L = 3000 mm, count 2; its first tag takes the mark, sub-number and
        // stock text.
        auto* line = test::barRow(test::shapedBar(number, test::kStraight, "L", 3000, 2));
        // front() needs the bar to carry at least one tag; the builder reads the tag number from
        // `mark` and the sub-number from `auxA`.
        CVes_LiaoPai& tag = line->getProcessSteel()->tags.front();
        tag.mark = mark;
        tag.auxA = sub;
        tag.text = QString::fromUtf8(stock);
        sheet.appendLine(line);
        // Returns the bar inside the appended row, so a test can still change it, as setProcess(0)
        // does, before building.
        return *line->getProcessSteel();
    }
    CVes_LiaoPaiTable& build()
    {
        // Builds into the fixture's own table each time, so a second build shows whether old tags
        // are replaced or added to.
        sheet.toLiaoPaiTable(&tags);
        return tags;
    }

    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    CVes_LiaoPaiTable tags;
};

struct NameCase {
    const char* sheetNumber;
    int mark;
    int sub;
    const char* expected;
};

class ProcessTagNames : public ProcessTags, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProcessTagNames, FollowTheSheetNumber)
{
    const NameCase& c = GetParam();
    sheet.m_texts[3].m_formula = QString::fromUtf8(c.sheetNumber);
    // Mode 1 makes bar tags only, so exactly one tag comes out.
    sheet.setLiaoPaiType(1);
    bar("1", c.mark, c.sub);
    EXPECT_EQ(textOfTags(build(), 3), Texts{c.expected});
}

// The sheet number is trimmed: trailing spaces drop, and a blank or empty number drops the "-"
// with it; a non-zero sub-number follows the mark after a dot.
INSTANTIATE_TEST_SUITE_P(Names, ProcessTagNames,
                         ::testing::Values(NameCase{"JG01", 1, 0, "JG01-料牌1"},
                                           NameCase{"JG01", 1, 2, "JG01-料牌1.2"},
                                           NameCase{"", 1, 0, "料牌1"},
                                           NameCase{"JG01  ", 4, 0, "JG01-料牌4"},
                                           NameCase{"   ", 12, 3, "料牌12.3"}));

TEST_F(ProcessTags, ElementTagsStandBeforeTheirBarsWithTheRangeAndTheClosingCaption)
{
    heading(EditLine::kProjectRow, "综合楼");
    heading(EditLine::kEleRow, "KL1|KL2");
    for (int mark = 3; mark <= 7; ++mark)
        bar("B", mark);
    heading(EditLine::kEleRow, "KL3");
    bar("C", 8);
    heading(EditLine::kProjectRow, "车库");
    heading(EditLine::kEleRow, "KZ1");
    heading(EditLine::kEleRow, "KZ2");
    bar("D", 9);
    // Tags by index: 0 element KL1|KL2, 1 to 5 its bars, 6 element KL3, 7 its bar, 8 element KZ2,
    // 9 its bar.
    build();
    // KZ1, with no bar of its own, gets no tag: a range of no tags.
    EXPECT_EQ(textOfTags(tags, 3),
              (Texts{"JG01-料牌3～7", "JG01-料牌3", "JG01-料牌4", "JG01-料牌5", "JG01-料牌6",
                     "JG01-料牌7", "JG01-料牌8", "JG01-料牌8", "JG01-料牌9", "JG01-料牌9"}));
    // An element of one bar gets a single number, not a range: KL3's tag reads "料牌8".
    EXPECT_EQ(textOfTags(tags, 4)[0], kElementCaption) << "closed by the next element";
    EXPECT_EQ(textOfTags(tags, 4)[6], kTotalCaption) << "closed by a project row";
    EXPECT_EQ(textOfTags(tags, 4)[8], kElementCaption) << "closed by the end of the sheet";
    EXPECT_EQ(textOfTags(tags, 5)[8], "KZ2");
    // An element tag carries six texts where a bar tag carries eleven.
    EXPECT_EQ(tags.m_lpList[0].texts().size(), 6);
    // The "|" between element names becomes a line break on every tag of that element.
    EXPECT_EQ(textOfTags(tags, 5)[0], "KL1\nKL2");
    EXPECT_EQ(textOfTags(tags, 5)[1], "KL1\nKL2");
    EXPECT_EQ(textOfTags(tags, 0)[8], "车库");
    EXPECT_EQ(tags.m_lpList[0].diameter(), 0.0f) << "an element tag has no bar";
    EXPECT_EQ(tags.lines().size(), 10);
}

// An element whose rows hold no bar that is tagged (a list's heading row
// brought in by an import, an element of unprocessed bars only) prints no
// tag; the elements around it keep theirs.
TEST_F(ProcessTags, AnElementWithNoTaggedBarGetsNoTag)
{
    heading(EditLine::kProjectRow, "综合楼");
    heading(EditLine::kEleRow, "第1层_柱_C1");
    heading(EditLine::kEleRow, "KZ1");
    bar("A", 1);
    heading(EditLine::kEleRow, "KZ2");
    bar("B", 2).setProcess(0);
    heading(EditLine::kEleRow, "KZ3");
    bar("C", 3);
    heading(EditLine::kEleRow, "KZ4");
    // The heading under the project and KZ4 have no bar, and KZ2's only bar is unprocessed, so
    // only KZ1 and KZ3 make an element tag and a bar tag each.
    build();
    EXPECT_EQ(textOfTags(tags, 3),
              (Texts{"JG01-料牌1", "JG01-料牌1", "JG01-料牌3", "JG01-料牌3"}));
    EXPECT_EQ(textOfTags(tags, 5), (Texts{"KZ1", "KZ1", "KZ3", "KZ3"}));
    EXPECT_EQ(tags.lines().size(), 4);
}

struct TypeCase {
    int type;
    Texts names;
};

class ProcessTagTypes : public ProcessTags, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ProcessTagTypes, ChooseElementTagsBarTagsOrBoth)
{
    sheet.setLiaoPaiType(unsigned(GetParam().type));
    heading(EditLine::kEleRow, "KL1");
    bar("B", 1);
    bar("B", 2);
    heading(EditLine::kEleRow, "KL2");
    bar("C", 3);
    EXPECT_EQ(textOfTags(build(), 3), GetParam().names);
}

// Type 0 puts each element tag before its bars, 1 makes bar tags only, 2 element tags only; 5
// gives the same as 2.
INSTANTIATE_TEST_SUITE_P(
    Types, ProcessTagTypes,
    ::testing::Values(TypeCase{0, {"JG01-料牌1～2", "JG01-料牌1", "JG01-料牌2", "JG01-料牌3",
                                   "JG01-料牌3"}},
                      TypeCase{1, {"JG01-料牌1", "JG01-料牌2", "JG01-料牌3"}},
                      TypeCase{2, {"JG01-料牌1～2", "JG01-料牌3"}},
                      TypeCase{5, {"JG01-料牌1～2", "JG01-料牌3"}}));

// Each mode the tag menu offers, on elements of main bars and a stirrup:
// the tag names of what it makes ("E" before an element tag's range).
class ProcessTagModes : public ProcessTags, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ProcessTagModes, MakeTheTagsTheyName)
{
    sheet.setLiaoPaiType(unsigned(GetParam().type));
    heading(EditLine::kEleRow, "KL1");
    bar("1", 1);
    // An 8 mm stirrup of 20 pieces given tag number 2, between the two straight bars.
    auto* stirrup = test::barRow(test::shapedBar("2", test::kStirrup, "A", 300, 20, 1, 8.0f));
    stirrup->getProcessSteel()->tags.front().mark = 2;
    sheet.appendLine(stirrup);
    heading(EditLine::kEleRow, "KL2");
    bar("3", 3);
    build();
    Texts names;
    for (const CVes_LiaoPaiTableLine& tag : tags.m_lpList)
        names.push_back((tag.texts().size() == 6 ? "E" : "") + tag.texts()[3].toStdString());
    EXPECT_EQ(names, GetParam().names);
}

// Modes 3 and 4 split the bar tags by kind: 3 keeps the straight bars 1 and 3, 4 only the stirrup
// 2, and neither makes element tags.
INSTANTIATE_TEST_SUITE_P(
    Menu, ProcessTagModes,
    ::testing::Values(TypeCase{0, {"EJG01-料牌1～2", "JG01-料牌1", "JG01-料牌2", "EJG01-料牌3",
                                   "JG01-料牌3"}},
                      TypeCase{1, {"JG01-料牌1", "JG01-料牌2", "JG01-料牌3"}},
                      TypeCase{2, {"EJG01-料牌1～2", "EJG01-料牌3"}},
                      TypeCase{3, {"JG01-料牌1", "JG01-料牌3"}},
                      TypeCase{4, {"JG01-料牌2"}}));

// A bar that is not processed gets no tag: its element's range and tags
// are those of the bars that are.
TEST_F(ProcessTags, ABarNotProcessedGetsNoTag)
{
    heading(EditLine::kEleRow, "KL1");
    bar("B", 1);
    bar("C", 2).setProcess(0);
    bar("D", 3);
    bar("E", 4).setProcess(0);
    // The range runs from the first to the last processed mark, so "1～3" spans mark 2 although bar
    // C has no tag.
    EXPECT_EQ(textOfTags(build(), 3), (Texts{"JG01-料牌1～3", "JG01-料牌1", "JG01-料牌3"}));
}

TEST_F(ProcessTags, BuildingAgainGivesTheSameTags)
{
    heading(EditLine::kEleRow, "KL1");
    bar("B", 1);
    bar("C", 2);
    sheet.m_units[CVes_ProcessTable::kColLength] = CVes_Template::kMetre;
    build();
    const Texts once = textOfTags(tags, 3);
    const Texts lengths = textOfTags(tags, 9);
    // A stray unit in the tag table: the check below shows the build sets the units to the sheet's
    // rather than appending them.
    tags.m_units.append(99);
    build();
    EXPECT_EQ(textOfTags(tags, 3), once);
    EXPECT_EQ(textOfTags(tags, 9), lengths);
    // One element tag and two bar tags, as after the first build, not six.
    EXPECT_EQ(tags.lines().size(), 3);
    EXPECT_EQ(tags.m_units, sheet.m_units);
    EXPECT_EQ(tags.m_lengthUnit, CVes_Template::kMetre);
    // Given no table, the builder makes one for the caller.
    std::unique_ptr<CVes_LiaoPaiTable> made(sheet.toLiaoPaiTable(nullptr));
    EXPECT_EQ(textOfTags(*made, 3), once);
}

TEST_F(ProcessTags, BarTagTextsInTheirOrder)
{
    heading(EditLine::kProjectRow, "综合楼");
    heading(EditLine::kStoryRow, "三层");
    heading(EditLine::kEleTypeRow, "框架梁");
    heading(EditLine::kEleRow, "KL1");
    CVes_ProcessSteel& b = bar("7", 1, 0, "9m");
    b.remark = QStringLiteral("两端");
    sheet.setLiaoPaiType(1);
    build();
    ASSERT_EQ(tags.m_lpList.size(), 1u);
    const QStringList& t = tags.m_lpList[0].texts();
    const QString grade = Steel_GradeDNToTableString(3, 12.0f, 0);
    const QString weight = QStringLiteral("5.33");  // 2 × 3 m × 0.888 kg/m
    // Texts in order: project, storey, element type, tag name, remark, element, bar number, count,
    // grade with stock text in brackets, cut length, weight.
    EXPECT_EQ(t, (QStringList{"综合楼", "三层", "框架梁", "JG01-料牌1", "两端", "KL1", "7", "2",
                              grade + " (9m)", "3000", weight}));
    // The tag keeps the bar's diameter, which the element tag does not have.
    EXPECT_EQ(tags.m_lpList[0].diameter(), 12.0f);
}

TEST_F(ProcessTags, AGradedBarShowsItsRangeAndWeighsItsBarsOnce)
{
    CVes_ProcessSteel graded = test::shapedBar("G", test::kStraight, "L", 1000, 2);
    graded.setMultiVal(1);
    graded.setMultiGroup(3);
    graded.setVarValueE(QStringLiteral("L"), 1400);
    sheet.appendLine(test::barRow(graded));
    sheet.setLiaoPaiType(1);
    build();
    ASSERT_EQ(tags.m_lpList.size(), 1u);
    const QStringList& t = tags.m_lpList[0].texts();
    // Three bars a group from 1000 to 1400 mm step by (1400 − 1000) / (3 − 1) = 200.
    EXPECT_EQ(t[9], "1000～1400\n等差:200");
    // Three bars a group (1000, 1200 and 1400), two groups: 1.2 m on average.
    EXPECT_EQ(t[7], "3支/组\n共2组");
    EXPECT_EQ(t[10], "6.39");  // 6 bars × 1.2 m × 0.888 kg/m

    // The weight does not depend on the unit the lengths are shown in.
    sheet.m_units[CVes_ProcessTable::kColLength] = CVes_Template::kMetre;
    build();
    EXPECT_EQ(tags.m_lpList[0].texts()[9], "1.00～1.40\n等差:0.20");
    // Still 6.39: weighing uses the millimetre lengths, not the shown ones.
    EXPECT_EQ(tags.m_lpList[0].texts()[10], t[10]);
}

// A tag weighs its bars as every sheet weighs a bar row: the unit weight
// times the length, then turned into metres. A weight that falls on half a
// hundredth in decimals (2.9 m × 3.85 kg/m = 11.165 kg) rounds up, as the
// bar list and the processing sheet show it, not down as the tag's own
// order of factors rounded it.
struct TagWeightCase {
    float diameter;
    double length;
    int count;
    const char* weight;
};

void PrintTo(const TagWeightCase& c, std::ostream* os)
{
    *os << c.count << " × " << c.length << " mm of " << c.diameter << " mm bar";
}

class ProcessTagWeights : public ProcessTags, public ::testing::WithParamInterface<TagWeightCase> {};

TEST_P(ProcessTagWeights, FollowTheSheetsRule)
{
    const TagWeightCase& c = GetParam();
    // Grade 3, as in the fixture's own bars; only diameter, length and count vary.
    sheet.appendLine(test::barRow(test::shapedBar("W", test::kStraight, "L", c.length, c.count, 3, c.diameter)));
    sheet.setLiaoPaiType(1);
    build();
    ASSERT_EQ(tags.m_lpList.size(), 1u);
    EXPECT_EQ(tags.m_lpList[0].texts()[10], QString::fromLatin1(c.weight));
}

// At 3.85 kg/m: 2.9 m gives 11.165, and 2 × 1.45 m the same total, both up to 11.17; 8.1 m gives
// 31.185, up to 31.19; the 12 mm case gives 2 × 3 × 0.888 = 5.328, 5.33.
INSTANTIATE_TEST_SUITE_P(Cases, ProcessTagWeights,
                         ::testing::Values(TagWeightCase{25.0f, 2900, 1, "11.17"},
                                           TagWeightCase{25.0f, 1450, 2, "11.17"},
                                           TagWeightCase{25.0f, 8100, 1, "31.19"},
                                           TagWeightCase{12.0f, 3000, 2, "5.33"}));

struct LayoutCase {
    int sheetLayout;
    unsigned layout;
    int perPage;
};

class ProcessTagLayouts : public ProcessTags, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ProcessTagLayouts, TheTagsPerPageFollowTheLayout)
{
    const LayoutCase& c = GetParam();
    // The sheet's layout carries over to the tag table it builds.
    sheet.setLiaoPaiDirect(unsigned(c.sheetLayout));
    sheet.m_texts[6].m_formula = QStringLiteral("王工");
    // Set before building, so the expected counts show that the layout, not this value, fixes the
    // tags per page.
    tags.m_rowNum = 16;
    build();
    EXPECT_EQ(tags.getLiaoPaiDerect(), c.layout);
    EXPECT_EQ(tags.getRowNum(), c.perPage);
    // Text 6 gets its own caption while the name typed on the sheet comes across as its formula.
    EXPECT_EQ(tags.m_texts[6].m_text, "加工");
    EXPECT_EQ(tags.m_texts[6].m_formula, "王工");
}

// Layout 2 fits 16 tags a page, 5 fits 10, the rest 8; layouts 9 and −1 (a huge number once made
// unsigned) both come out as 3.
INSTANTIATE_TEST_SUITE_P(Layouts, ProcessTagLayouts,
                         ::testing::Values(LayoutCase{0, 0, 8}, LayoutCase{1, 1, 8},
                                           LayoutCase{2, 2, 16}, LayoutCase{3, 3, 8},
                                           LayoutCase{4, 4, 8}, LayoutCase{5, 5, 10},
                                           LayoutCase{9, 3, 8}, LayoutCase{-1, 3, 8}));

// From a bar list

class BarListTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears texts 2 to 4 so tag names start with no construction part unless a test sets text
        // 3.
        for (int i : {2, 3, 4})
            list.m_texts[std::size_t(i)].m_formula = QString();
        list.clearnAllLineOnly();
        list.setLiaoPaiType(0);
        // Deletes KUCUN.xml from the data folder, so each test starts without that file there.
        QFile::remove(GetRODOFilePath() + QStringLiteral("KUCUN.xml"));
    }
    void element(const char* name, int pieces = 1)
    {
        auto* line = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
        line->setNull(0);
        line->setElement(QString::fromUtf8(name));
        line->setEleNum(pieces);
        list.appendLine(line);
    }
    CVes_Steel& bar(const char* number, int count, double length,
                    CSteelRecordId shape = test::kStraight)
    {
        auto* line = new CVes_SetupTableLine(int(CVes_SetupTableLine::kSteelLine));
        line->setNull(0);
        CVes_Steel& steel = line->m_steel;
        steel.number = QString::fromUtf8(number);
        steel.grade = 3;
        steel.DN = 12.0f;
        steel.count = count;
        steel.setRecordId(shape);
        steel.calcLength = 1;
        // Straight bars take their length as L, any other shape as A.
        steel.setVarValue(shape == test::kStraight ? QStringLiteral("L") : QStringLiteral("A"),
                          length);
        list.appendLine(line);
        // Returned from inside the appended row, so a test can grade the bar after adding it.
        return steel;
    }
    CVes_LiaoPaiTable& build()
    {
        list.toLiaoPaiTable(&tags);
        return tags;
    }

    test::ProcessingShapes shapes;
    CVes_SetupTable list;
    CVes_LiaoPaiTable tags;
};

TEST_F(BarListTags, AnElementTagNamesTheRangeAfterTheConstructionPart)
{
    list.m_texts[3].m_formula = QStringLiteral("第一层");
    element("KL1|KL2");
    for (int i = 1; i <= 12; ++i)
        bar(std::to_string(i).c_str(), 2, 1000 + 100 * i);
    build();
    // Twelve bar tags after one element tag.
    ASSERT_EQ(tags.m_lpList.size(), 13u);
    EXPECT_EQ(textOfTags(tags, 3)[0], "第一层-料牌1～12");
    EXPECT_EQ(textOfTags(tags, 4)[0], kElementCaption);
    EXPECT_EQ(textOfTags(tags, 1)[0], "第一层") << "the construction part's storey heading";
    EXPECT_EQ(textOfTags(tags, 5)[0], "KL1\nKL2");
    EXPECT_EQ(textOfTags(tags, 5)[12], "KL1\nKL2");
    // A bar tag's name gives the tag number and then, after two spaces, the processing number in
    // brackets; text 6 repeats them with one space.
    EXPECT_EQ(textOfTags(tags, 3)[12], "料牌12  [12]");
    EXPECT_EQ(textOfTags(tags, 6)[12], "12 [12]");

    // A blank construction part drops the prefix, as a blank sheet number does.
    list.m_texts[3].m_formula = QStringLiteral("  ");
    build();
    EXPECT_EQ(textOfTags(tags, 3)[0], "料牌1～12");
}

TEST_F(BarListTags, AJoinedBarKeepsItsTagNumberBesideItsProcessingNumber)
{
    element("KL1");
    bar("1", 2, 3000);
    bar("2", 2, 4000);
    bar("3", 2, 3000);
    list.setLiaoPaiType(1);
    build();
    // Bars 1 and 3 have the same shape and length, so both get processing number 1; bar 2 gets 2,
    // while each keeps its own tag number.
    EXPECT_EQ(textOfTags(tags, 3), (Texts{"料牌1  [1]", "料牌2  [2]", "料牌3  [1]"}));
    EXPECT_EQ(textOfTags(tags, 6), (Texts{"1 [1]", "2 [2]", "3 [1]"}));
    EXPECT_EQ(textOfTags(tags, 7), (Texts{"2", "2", "2"}));
}

struct ModeCase {
    int mode;
    Texts numbers; // text 6 of bar tags, "E" for an element tag
};

class BarListTagModes : public BarListTags, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BarListTagModes, ChooseElementTagsAndBarKinds)
{
    list.setLiaoPaiType(unsigned(GetParam().mode));
    element("KL1");
    bar("1", 2, 3000);
    bar("2", 4, 300, test::kStirrup);
    element("KL2");
    bar("3", 2, 5000);
    build();
    Texts numbers;
    for (const CVes_LiaoPaiTableLine& tag : tags.m_lpList)
        numbers.push_back(tag.texts().size() == 6 ? "E" + tag.texts()[3].toStdString()
                                                  : tag.texts()[6].toStdString());
    EXPECT_EQ(numbers, GetParam().numbers);
}

// Mode 3 numbers the processing of the tagged bars only, so bar 3 becomes [2]; mode 4 likewise
// gives the stirrup [1].
INSTANTIATE_TEST_SUITE_P(
    Modes, BarListTagModes,
    ::testing::Values(ModeCase{0, {"E料牌1～2", "1 [1]", "2 [2]", "E料牌3", "3 [3]"}},
                      ModeCase{1, {"1 [1]", "2 [2]", "3 [3]"}},
                      ModeCase{2, {"E料牌1～2", "E料牌3"}},
                      ModeCase{3, {"1 [1]", "3 [2]"}},
                      ModeCase{4, {"2 [1]"}}));

TEST_F(BarListTags, CutLengthsKeepEveryMillimetreInEveryUnit)
{
    element("KL1");
    bar("1", 2, 2455);
    list.setLiaoPaiType(1);
    build();
    // 2455 mm reads 245.5 cm and 2.455 m: no digit is rounded away in any unit.
    EXPECT_EQ(textOfTags(tags, 9), Texts{"2455"});
    list.m_units[CVes_SetupTable::kColCutLength] = CVes_Template::kCentimetre;
    build();
    EXPECT_EQ(textOfTags(tags, 9), Texts{"245.5"});
    list.m_units[CVes_SetupTable::kColCutLength] = CVes_Template::kMetre;
    build();
    EXPECT_EQ(textOfTags(tags, 9), Texts{"2.455"});
    EXPECT_EQ(tags.m_lengthUnit, CVes_Template::kMetre);
}

TEST_F(BarListTags, AGradedBarWeighsItsBarsOnce)
{
    element("KL1", 1);
    CVes_Steel& graded = bar("G", 2, 1000);
    graded.setMultiVal(1);
    graded.setMultiGroup(3);
    graded.setVarValueE(QStringLiteral("L"), 1400);
    list.setLiaoPaiType(1);
    // Layout 2, which fits 16 tags a page, as the row count checked below shows.
    list.setLiaoPaiDirect(2);
    build();
    ASSERT_EQ(tags.m_lpList.size(), 1u);
    const QStringList& t = tags.m_lpList[0].texts();
    EXPECT_EQ(t[9], "1000～1400\n等差:200");
    EXPECT_EQ(t[7], "3支/组\n共2组") << "bars a group, then groups";
    EXPECT_EQ(t[10], "6.39");  // 6 bars × 1.2 m × 0.888 kg/m
    // The tags per page follow the layout chosen on the bar list.
    EXPECT_EQ(tags.getRowNum(), 16);
}

// Every text of every tag of a table, one line a tag, texts between "|".
Texts allTexts(const CVes_LiaoPaiTable& table)
{
    Texts out;
    for (const CVes_LiaoPaiTableLine& tag : table.m_lpList)
        out.push_back(tag.texts().join(u'|').toStdString());
    return out;
}

TEST_F(BarListTags, AProcessingSheetsTagsReadTheSameAfterItIsSavedAndOpenedAgain)
{
    element("KL1");
    CVes_Steel& graded = bar("1", 8, 1000);
    graded.setMultiVal(1);
    graded.setMultiGroup(5);
    graded.setVarValueE(QStringLiteral("L"), 1800);
    bar("2", 4, 3000);
    CVes_ProcessTable sheet;
    // Both bars carry over, the graded one with its grading; its count of 8 becomes eight groups
    // of five.
    sheet.import(list.transformProcess(1, 1));
    CVes_LiaoPaiTable before;
    sheet.toLiaoPaiTable(&before);
    // Eight groups of five bars: forty bars tied to the bundle, the bars a
    // group first as on every sheet.
    EXPECT_EQ(textOfTags(before, 7), (Texts{"-", "5支/组\n共8组", "4"}));

    // The directory and the saved file go when `dir` leaves scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("加工单.jgd"));
    // SaveFile and OpenFile give 1 when they succeed.
    ASSERT_EQ(sheet.SaveFile(path), 1);
    CVes_ProcessTable reopened;
    ASSERT_EQ(reopened.OpenFile(path), 1);
    CVes_LiaoPaiTable after;
    reopened.toLiaoPaiTable(&after);
    // Every text of every tag, the graded lengths and weights included, must survive the save and
    // the reopening.
    EXPECT_EQ(allTexts(after), allTexts(before));
    EXPECT_EQ(textOfTags(after, 7), (Texts{"-", "5支/组\n共8组", "4"}));
}

} // namespace
