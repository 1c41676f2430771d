// Where a processing sheet puts the rows of an imported bar list: at the
// cursor, but never between a heading and its bars, every row already on the
// sheet keeping the project, storey and element it stood under, and every
// element tag naming its own bars; and which imported elements the sheet
// holds already.

#include "tests/tables/processing/processing_support.h"

#include "tables/processing/liaopaitable.h"
#include "tables/framework/importplace.h"
#include "tests/support/exportedbook.h"
#include "tests/support/recordinghost.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <chrono>
#include <map>
#include <vector>

namespace {

using test::EditLine;
using Rows = std::vector<std::string>;

// A sheet of two storeys: KZ1 and KZ2 on 二层, KL1 on 三层, then two empty
// rows as a page is padded with.
void fillStoreySheet(CVes_ProcessTable& sheet)
{
    sheet.appendLine(test::headingRow(EditLine::kProjectRow, QStringLiteral("XX")));
    sheet.appendLine(test::headingRow(EditLine::kStoryRow, QStringLiteral("二层")));
    sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KZ1")));
    sheet.appendLine(test::barRow(test::processBar("1", 3, 20.0f, 4, 3000.0f)));
    sheet.appendLine(test::barRow(test::processBar("2", 3, 12.0f, 4, 1200.0f)));
    sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KZ2")));
    sheet.appendLine(test::barRow(test::shapedBar("3", test::kStraight, "L", 3946, 2, 3, 25.0f)));
    sheet.appendLine(test::barRow(test::shapedBar("4", test::kStirrup, "A", 400, 2, 3, 10.0f)));
    sheet.appendLine(test::headingRow(EditLine::kStoryRow, QStringLiteral("三层")));
    sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KL1")));
    sheet.appendLine(test::barRow(test::processBar("5", 3, 22.0f, 1, 6000.0f)));
    sheet.appendLine(test::emptyRow());
    sheet.appendLine(test::emptyRow());
    sheet.regenData();
    sheet.firstPage();
    sheet.resetUndo();
}

// A converted bar list: its project and storey rows, element C1, one bar.
TableLineList listRows(const char* project = "XX")
{
    return {test::headingRow(EditLine::kProjectRow, QString::fromUtf8(project)),
            test::headingRow(EditLine::kStoryRow, QStringLiteral("一层")),
            test::headingRow(EditLine::kEleRow, QStringLiteral("C1")),
            test::barRow(test::processBar("9", 3, 16.0f, 3, 2000.0f))};
}

// A bar list without title texts whose bar stands before any element.
TableLineList bareBar()
{
    return {test::barRow(test::processBar("9", 3, 16.0f, 3, 2000.0f))};
}

Rows shownRows(const CVes_ProcessTable& sheet)
{
    Rows rows;
    for (const std::string& row : test::lineTexts(sheet))
        if (row != "-")
            rows.push_back(row);
    return rows;
}

// What each bar row stands under: "project|storey|type|element".
std::map<const CVes_TableBaseLine*, std::string> placesOfBars(const TableLineList& rows)
{
    std::map<const CVes_TableBaseLine*, std::string> places;
    QString project, storey, type, element;
    for (CVes_TableBaseLine* row : rows) {
        auto* line = EditLine::of(row);
        if (!line || line->isNull())
            continue;
        switch (line->getType()) {
        case EditLine::kProjectRow:
            project = line->getProject();
            storey.clear();
            type.clear();
            element.clear();
            break;
        case EditLine::kStoryRow:
            storey = line->getStory();
            type.clear();
            element.clear();
            break;
        case EditLine::kEleTypeRow:
            type = line->getEleType();
            element.clear();
            break;
        case EditLine::kEleRow: element = line->getEle(); break;
        default:
            places[row] = QStringList{project, storey, type, element}.join(u'|').toStdString();
        }
    }
    return places;
}

// The rows that follow each element row up to the next heading.
std::map<const CVes_TableBaseLine*, TableLineList> barsOfElements(const TableLineList& rows)
{
    std::map<const CVes_TableBaseLine*, TableLineList> bars;
    const CVes_TableBaseLine* element = nullptr;
    for (CVes_TableBaseLine* row : rows) {
        if (row->isNull())
            continue;
        if (row->getType() != 0)
            element = row->getType() == EditLine::kEleRow ? row : nullptr;
        else if (element)
            bars[element].append(row);
        if (row->getType() == EditLine::kEleRow)
            bars[row];
    }
    return bars;
}

struct PlaceCase {
    const char* name;
    int row; // the selected row of page 1; 0 none
    TableLineList (*rows)();
    Rows expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ProcessImportPlace : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override { fillStoreySheet(sheet); }
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
};

TEST_P(ProcessImportPlace, RowsGoBeforeOrAfterTheElement)
{
    const PlaceCase& c = GetParam();
    sheet.clearSelect();
    if (c.row > 0)
        sheet.AddSelect(c.row, 0);
    sheet.import(c.rows());
    EXPECT_EQ(shownRows(sheet), c.expected);
    EXPECT_EQ(sheet.CanUndo(), 1);
}

const Rows kSheetStart{"P:XX", "S:二层", "E:KZ1", "1x4", "2x4"};
const Rows kList{"P:XX", "S:一层", "E:C1", "9x3"};

Rows joinedRows(std::initializer_list<Rows> parts)
{
    Rows rows;
    for (const Rows& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, ProcessImportPlace,
    ::testing::Values(
        PlaceCase{"on_the_project_row", 1, [] { return listRows(); },
                  joinedRows({kList, kSheetStart, {"E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}})},
        // The storey and project rows above an element are its own.
        PlaceCase{"on_a_bar_of_the_first_element", 4, [] { return listRows(); },
                  joinedRows({kList, kSheetStart, {"E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}})},
        // KZ2 goes on on 二层.
        PlaceCase{"on_an_element_row", 6, [] { return listRows(); },
                  joinedRows({kSheetStart, kList,
                          {"S:二层", "E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}})},
        PlaceCase{"on_the_last_bar_of_an_element", 8, [] { return listRows(); },
                  joinedRows({kSheetStart, kList,
                          {"S:二层", "E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}})},
        PlaceCase{"on_a_storey_row", 9, [] { return listRows(); },
                  joinedRows({kSheetStart, {"E:KZ2", "3x2", "4x2"}, kList, {"S:三层", "E:KL1", "5x1"}})},
        PlaceCase{"on_an_empty_row_below_the_bars", 12, [] { return listRows(); },
                  joinedRows({kSheetStart, {"E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}, kList})},
        PlaceCase{"without_a_selection", 0, [] { return listRows(); },
                  joinedRows({kSheetStart, {"E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}, kList})},
        // A list of another project: KZ2 is told its project and storey again.
        PlaceCase{"another_project", 7, [] { return listRows("YY"); },
                  joinedRows({kSheetStart, {"P:YY", "S:一层", "E:C1", "9x3"},
                          {"P:XX", "S:二层", "E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}})},
        // A bar under no element of its own does not join KZ1.
        PlaceCase{"a_bar_before_any_element", 7, &bareBar,
                  joinedRows({kSheetStart,
                          {"E:", "9x3", "E:KZ2", "3x2", "4x2", "S:三层", "E:KL1", "5x1"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever row the cursor is on, every element keeps its bars right after
// it, every bar the project, storey and element it stood under, and every
// element tag names the tags of its own bars.
TEST(ProcessImportEveryPlace, KeepsElementsWithTheirBarsAndTags)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable original;
    fillStoreySheet(original);
    const int rows = int(original.lines().size());
    for (int row = 0; row <= rows; ++row) {
        SCOPED_TRACE(row);
        CVes_ProcessTable sheet;
        fillStoreySheet(sheet);
        const auto places = placesOfBars(sheet.lines());
        const auto elements = barsOfElements(sheet.lines());
        if (row > 0)
            sheet.AddSelect(row, 0);
        const TableLineList list = listRows("YY");
        const CVes_TableBaseLine* importedBar = list.last();
        sheet.import(list);

        const auto placesAfter = placesOfBars(sheet.lines());
        for (const auto& [bar, place] : places)
            EXPECT_EQ(placesAfter.at(bar), place);
        EXPECT_EQ(placesAfter.at(importedBar), "YY|一层||C1");
        const auto elementsAfter = barsOfElements(sheet.lines());
        for (const auto& [element, bars] : elements)
            EXPECT_EQ(elementsAfter.at(element), bars);

        // Element tags: "料牌a～b" over consecutive tags of the element's bars.
        sheet.m_liaoPaiType = 0;
        std::unique_ptr<CVes_LiaoPaiTable> tags(sheet.toLiaoPaiTable(nullptr));
        int elementTags = 0;
        for (const CVes_LiaoPaiTableLine& tag : tags->m_lpList) {
            const QString range = tag.texts().value(3);
            EXPECT_FALSE(range.contains(QStringLiteral("-1"))) << range.toStdString();
            if (tag.texts().value(4).contains(QStringLiteral("构件")))
                ++elementTags;
        }
        EXPECT_EQ(elementTags, 4) << "KZ1, KZ2, KL1 and C1";
    }
}

// A sheet of two lists as imports make it, each with its project, storey
// and title rows (the title an element row of no bars): 二层 KZ1 and KZ2,
// then 三层 KL1.
void fillListsSheet(CVes_ProcessTable& sheet)
{
    const auto heading = [&](unsigned int kind, const char* text) {
        sheet.appendLine(test::headingRow(kind, QString::fromUtf8(text)));
    };
    heading(EditLine::kProjectRow, "XX");
    heading(EditLine::kStoryRow, "二层");
    heading(EditLine::kEleRow, "第2层_柱");
    heading(EditLine::kEleRow, "KZ1");
    sheet.appendLine(test::barRow(test::processBar("1", 3, 20.0f, 4, 3000.0f)));
    sheet.appendLine(test::barRow(test::processBar("2", 3, 12.0f, 4, 1200.0f)));
    heading(EditLine::kEleRow, "KZ2");
    sheet.appendLine(test::barRow(test::processBar("3", 3, 25.0f, 2, 3946.0f)));
    heading(EditLine::kProjectRow, "XX");
    heading(EditLine::kStoryRow, "三层");
    heading(EditLine::kEleRow, "第3层_梁");
    heading(EditLine::kEleRow, "KL1");
    sheet.appendLine(test::barRow(test::processBar("5", 3, 22.0f, 1, 6000.0f)));
    sheet.appendLine(test::emptyRow());
    sheet.regenData();
    sheet.firstPage();
    sheet.resetUndo();
}

// The row after each heading, empty rows passed over (null for none).
std::map<const CVes_TableBaseLine*, const CVes_TableBaseLine*> rowsAfterHeadings(
    const TableLineList& rows)
{
    std::map<const CVes_TableBaseLine*, const CVes_TableBaseLine*> after;
    const CVes_TableBaseLine* heading = nullptr;
    for (CVes_TableBaseLine* row : rows) {
        if (row->isNull())
            continue;
        if (heading)
            after[heading] = row;
        heading = row->getType() != 0 ? row : nullptr;
        if (heading)
            after[heading] = nullptr;
    }
    return after;
}

// Whatever row the cursor is on, a list brought in never stands under
// another list's headings: every heading of the sheet keeps the row that
// followed it (a list's title its first element, an element its first
// bar), every bar its place, and the tags their ranges.
TEST(ProcessImportEveryPlace, NeverGoesUnderAnotherListsHeadings)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable original;
    fillListsSheet(original);
    const int rows = int(original.lines().size());
    for (int row = 0; row <= rows; ++row) {
        SCOPED_TRACE(row);
        CVes_ProcessTable sheet;
        fillListsSheet(sheet);
        const auto places = placesOfBars(sheet.lines());
        const auto followers = rowsAfterHeadings(sheet.lines());
        if (row > 0)
            sheet.AddSelect(row, 0);
        TableLineList list = listRows("YY");
        list.insert(2, test::headingRow(EditLine::kEleRow, QStringLiteral("第1层_柱_C1")));
        const CVes_TableBaseLine* importedBar = list.last();
        sheet.import(list);

        const auto followersAfter = rowsAfterHeadings(sheet.lines());
        for (const auto& [heading, next] : followers)
            EXPECT_EQ(followersAfter.at(heading), next)
                << static_cast<const EditLine*>(heading)->getEle().toStdString() << " "
                << static_cast<const EditLine*>(heading)->getStory().toStdString();
        const auto placesAfter = placesOfBars(sheet.lines());
        for (const auto& [bar, place] : places)
            EXPECT_EQ(placesAfter.at(bar), place);
        EXPECT_EQ(placesAfter.at(importedBar), "YY|一层||C1");

        sheet.m_liaoPaiType = 0;
        std::unique_ptr<CVes_LiaoPaiTable> tags(sheet.toLiaoPaiTable(nullptr));
        QStringList ranges;
        for (const CVes_LiaoPaiTableLine& tag : tags->m_lpList) {
            if (tag.texts().value(4).contains(QStringLiteral("构件")))
                ranges << tag.texts().value(5) + u' ' + tag.texts().value(3);
        }
        EXPECT_EQ(ranges.size(), 4) << ranges.join(u',').toStdString();
        for (const QString& range : ranges)
            EXPECT_FALSE(range.contains(QStringLiteral("-1"))) << range.toStdString();
    }
}

// Elements held already

struct HeldCase {
    const char* name;
    const char* storey;
    const char* element;
    int count;
    QStringList expected;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class ProcessImportHeld : public ::testing::TestWithParam<HeldCase> {};

TEST_P(ProcessImportHeld, AreNamed)
{
    const HeldCase& c = GetParam();
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    fillStoreySheet(sheet);
    const TableLineList rows{
        test::headingRow(EditLine::kProjectRow, QStringLiteral("XX")),
        test::headingRow(EditLine::kStoryRow, QString::fromUtf8(c.storey)),
        test::headingRow(EditLine::kEleRow, QString::fromUtf8(c.element)),
        test::barRow(test::shapedBar("3", test::kStraight, "L", 3946, c.count, 3, 25.0f)),
        test::barRow(test::shapedBar("4", test::kStirrup, "A", 400, 2, 3, 10.0f))};
    sheet.clearSelect();
    EXPECT_EQ(sheet.heldAlready(rows), c.expected);
    const Rows before = shownRows(sheet);
    EXPECT_EQ(shownRows(sheet), before) << "asking changes nothing";
    qDeleteAll(rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ProcessImportHeld,
    ::testing::Values(HeldCase{"the_same_element", "二层", "KZ2", 2, {"XX 二层 KZ2"}},
                      HeldCase{"another_storey", "一层", "KZ2", 2, {}},
                      HeldCase{"another_element", "二层", "KZ3", 2, {}},
                      HeldCase{"other_counts", "二层", "KZ2", 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a long sheet the elements brought in are compared with those held
// behind a progress window the user may cancel, which brings nothing in
// and asks nothing; a short sheet compares them at once.
TEST(ProcessImportHeldOnALongSheet, IsComparedBehindACancellableWindow)
{
    test::ProcessingShapes shapes;
    test::HostScope host;
    const struct {
        const char* name;
        int padding;
        bool cancel;
        platform::Answer answer;
        bool imports;
        bool asked;
    } cases[] = {
        {"short", 0, false, platform::Answer::Yes, true, true},
        {"long_yes", 20000, false, platform::Answer::Yes, true, true},
        {"long_no", 20000, false, platform::Answer::No, false, true},
        {"long_cancelled", 20000, true, platform::Answer::Yes, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVes_ProcessTable sheet;
        fillStoreySheet(sheet);
        for (int i = 0; i < c.padding; ++i)
            sheet.appendLine(test::barRow(test::processBar("7", 2, 12.0f, 2, 1500.0f)));
        sheet.clearSelect();
        const TableLineList rows{
            test::headingRow(EditLine::kProjectRow, QStringLiteral("XX")),
            test::headingRow(EditLine::kStoryRow, QStringLiteral("二层")),
            test::headingRow(EditLine::kEleRow, QStringLiteral("KZ2")),
            test::barRow(test::shapedBar("3", test::kStraight, "L", 3946, 2, 3, 25.0f)),
            test::barRow(test::shapedBar("4", test::kStirrup, "A", 400, 2, 3, 10.0f))};
        host->clear();
        if (c.cancel)
            host->scriptProgressCancel();
        host->script({c.answer});
        const qsizetype before = sheet.lines().size();
        EXPECT_EQ(sheet.confirmImport(rows), c.imports);
        EXPECT_EQ(sheet.lines().size(), before);
        const QStringList asked = host->messageTexts();
        ASSERT_EQ(asked.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(asked.first().contains(QStringLiteral("XX 二层 KZ2")))
                << asked.first().toStdString();
        }
        const auto runs = host->progressRuns();
        if (c.padding > 0) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs.front().text, QStringLiteral("正在导入钢筋……"));
            EXPECT_TRUE(runs.front().cancellable);
        } else {
            EXPECT_TRUE(runs.empty());
        }
        qDeleteAll(rows);
    }
}

// A sheet holding one element's name twice with other bars: an element
// brought in is held when any of them has its bars, and is named once
// however often it comes.
TEST(ProcessImportHeldTwice, EveryElementOfTheNameIsCompared)
{
    test::ProcessingShapes shapes;
    const auto kz2 = [](int count) {
        return TableLineList{
            test::headingRow(EditLine::kEleRow, QStringLiteral("KZ2")),
            test::barRow(test::shapedBar("3", test::kStraight, "L", 3946, count, 3, 25.0f))};
    };
    CVes_ProcessTable sheet;
    sheet.appendLine(test::headingRow(EditLine::kProjectRow, QStringLiteral("XX")));
    sheet.appendLine(test::headingRow(EditLine::kStoryRow, QStringLiteral("二层")));
    for (const int count : {2, 4, 6})
        for (CVes_TableBaseLine* row : kz2(count))
            sheet.appendLine(row);
    sheet.regenData();
    sheet.firstPage();
    sheet.resetUndo();
    sheet.clearSelect();
    const struct {
        std::vector<int> counts;
        QStringList expected;
    } cases[] = {
        {{6}, {QStringLiteral("XX 二层 KZ2")}},
        {{4, 6, 2}, {QStringLiteral("XX 二层 KZ2")}},
        {{5, 6}, {QStringLiteral("XX 二层 KZ2")}},
        {{5, 3}, {}},
    };
    for (const auto& c : cases) {
        TableLineList rows{test::headingRow(EditLine::kProjectRow, QStringLiteral("XX")),
                           test::headingRow(EditLine::kStoryRow, QStringLiteral("二层"))};
        for (const int count : c.counts)
            rows += kz2(count);
        EXPECT_EQ(sheet.heldAlready(rows), c.expected) << c.counts.size() << " elements";
        qDeleteAll(rows);
    }
}

// A long sheet: a project, then storeys of elements, each element with its
// bars.
void fillLongSheet(TableLineList& lines, int storeys, int elements, int bars,
                   const char* project = "XX")
{
    lines.append(test::headingRow(EditLine::kProjectRow, QString::fromUtf8(project)));
    for (int s = 0; s < storeys; ++s) {
        lines.append(test::headingRow(EditLine::kStoryRow, QStringLiteral("%1层").arg(s + 1)));
        for (int e = 0; e < elements; ++e) {
            lines.append(test::headingRow(EditLine::kEleRow, QStringLiteral("KZ%1").arg(e + 1)));
            for (int b = 0; b < bars; ++b)
                lines.append(
                    test::barRow(test::shapedBar("1", test::kStraight, "L", 1000 + e, 1 + b)));
        }
    }
}

Rows headingTexts(const TableLineList& rows)
{
    Rows texts;
    for (CVes_TableBaseLine* row : rows)
        texts.push_back(test::rowText(row));
    return texts;
}

// A plan worked out a part at a time, the parts as short as they come,
// places the rows where the plan made at once does, with the same headings
// before and after them: wherever the cursor stands on a long sheet and
// whatever the rows bring.
TEST(ProcessImportPlanInParts, IsThePlanMadeAtOnce)
{
    test::ProcessingShapes shapes;
    TableLineList lines;
    fillLongSheet(lines, 20, 10, 5); // 1,221 rows
    const struct {
        const char* name;
        TableLineList rows;
    } lists[] = {
        {"project", [] {
             TableLineList rows;
             fillLongSheet(rows, 6, 20, 5, "YY");
             return rows;
         }()},
        {"storeys", [] {
             TableLineList rows;
             fillLongSheet(rows, 6, 20, 5);
             delete rows.takeFirst();
             return rows;
         }()},
        {"bars", [] {
             TableLineList rows;
             for (int b = 0; b < 600; ++b)
                 rows.append(test::barRow(test::processBar("9", 3, 16.0f, 2, 2000.0f)));
             return rows;
         }()},
    };
    const qsizetype last = lines.size() - 1;
    for (const auto& list : lists) {
        for (const qsizetype cursor : {qsizetype(-1), qsizetype(0), qsizetype(1), qsizetype(2),
                                       qsizetype(614), qsizetype(612), qsizetype(611), last}) {
            SCOPED_TRACE(std::string(list.name) + " at " + std::to_string(cursor));
            const importplace::Headings& headings = CVes_ProcessTable::importHeadings();
            const importplace::Plan once = importplace::plan(lines, cursor, list.rows, headings);
            importplace::Planner planner(lines, cursor, list.rows, headings);
            int parts = 1;
            while (!planner.planSome(std::chrono::nanoseconds(0)))
                ++parts;
            EXPECT_GT(parts, 2);
            const importplace::Plan inParts = planner.take();
            EXPECT_EQ(inParts.at, once.at);
            EXPECT_EQ(headingTexts(inParts.before), headingTexts(once.before));
            EXPECT_EQ(headingTexts(inParts.after), headingTexts(once.after));
            qDeleteAll(once.before + once.after + inParts.before + inParts.after);
        }
    }
    for (const auto& list : lists)
        qDeleteAll(list.rows);
    qDeleteAll(lines);
}

// Cancels the window of a job of slices after its first `slices` slices,
// as a user pressing 取消 while the work goes on.
class CancellingHost final : public test::SavingHost {
public:
    CancellingHost() : SavingHost(QString()) {}
    using SavingHost::runWithProgress;
    bool runWithProgress(const QString&, bool cancellable, const platform::ProgressJob& job) override
    {
        EXPECT_TRUE(cancellable);
        taken = 0;
        finished = false;
        while (!finished) {
            if (taken == cancelAfter)
                return false;
            ++taken;
            finished = job.take();
        }
        return true;
    }
    int cancelAfter = 0;
    int taken = 0; // the slices the last job ran
    bool finished = false;
};

// Cancelled after any of its parts, the comparison of a long list with the
// elements a long sheet holds brings nothing in and asks nothing; run to its
// end, it asks about every element of the list.
TEST(ProcessImportHeldOnALongSheet, CancelledAfterAnyPartLeavesTheSheet)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    TableLineList lines;
    fillLongSheet(lines, 10, 500, 5); // 30,011 rows
    for (CVes_TableBaseLine* row : lines)
        sheet.appendLine(row);
    sheet.regenData();
    sheet.firstPage();
    sheet.resetUndo();
    sheet.clearSelect();
    TableLineList rows;
    fillLongSheet(rows, 10, 500, 5);
    const TableLineList before = sheet.lines();
    const QStringList held = sheet.heldAlready(rows);
    ASSERT_EQ(held.size(), 5000);

    test::RecordingHost& own = test::RecordingHost::current();
    CancellingHost host;
    platform::setHost(&host);
    const auto restore = qScopeGuard([&own] { platform::setHost(&own); });
    int cancelled = 0;
    for (int k = 0;; ++k) {
        SCOPED_TRACE(k);
        // Cancelled after none, one, two and three parts, then let run.
        host.cancelAfter = k < 4 ? k : -1;
        host.messages = 0;
        const bool go = sheet.confirmImport(rows);
        if (host.finished) {
            // The whole comparison ran: the user is asked (and the host says no).
            EXPECT_EQ(host.messages, 1);
            EXPECT_FALSE(go);
            break;
        }
        ++cancelled;
        EXPECT_FALSE(go);
        EXPECT_EQ(host.messages, 0);
        EXPECT_EQ(sheet.lines(), before);
        EXPECT_EQ(sheet.CanUndo(), 0);
        EXPECT_EQ(sheet.isModified(), 0);
    }
    EXPECT_GE(cancelled, 2) << "cancelled once at least after a part";
    qDeleteAll(rows);
}

} // namespace
