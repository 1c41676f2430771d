// Two bars are the same bar by their lengths in millimetres, whatever unit a
// list types them in: rows of different lengths stay apart on every sheet
// made from the list (the processing summary, the sorted sheets with equal
// bars merged, the cutting list, the numbering and the three data checks),
// stirrups of one outline and different sides never merge, and a bar
// shorter than the unit is no wrong length.
//
// The bars are typed into the list's cells, in the list's unit, as a user
// enters them.

#include "tests/tables/barlist/sheetsagree.h"

#include "tables/barlist/barentry.h"
#include "tests/core/model/barcore_shapes.h"
#include "tests/support/recordinghost.h"

namespace {

using namespace test::sheets;

struct SamenessCase {
    const char* name;
    int unit;
    // Lengths as typed in the unit.
    const char* shorter;  // 6500 mm
    const char* longer;   // 6580 mm
    const char* stirrupA; // 500 mm
    const char* stirrupB; // 300 mm
    const char* stirrupC; // 700 mm
    const char* stirrupD; // 400 mm
    const char* short1;   // 800 mm
};

const SamenessCase kSamenessUnits[] = {
    {"millimetres", CVes_Template::kMillimetre, "6500", "6580", "500", "300", "700", "400", "800"},
    {"centimetres", CVes_Template::kCentimetre, "650", "658", "50", "30", "70", "40", "80"},
    {"metres", CVes_Template::kMetre, "6.5", "6.58", "0.5", "0.3", "0.7", "0.4", "0.8"},
};

void PrintTo(const SamenessCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string samenessUnitName(const testing::TestParamInfo<SamenessCase>& info)
{
    return info.param.name;
}

// The row that shows `line`, on the page the list is turned to.
int pageRowOf(CVes_SetupTable& list, const CVes_SetupTableLine* line)
{
    list.refreshCurPage();
    for (int page = 1; page <= list.getPages(); ++page) {
        list.setPageTo(page, 1);
        for (int row = 1; row <= int(list.pageLines().size()); ++row) {
            if (list.getLine(row) == line)
                return row;
        }
    }
    return 0;
}

std::vector<std::string> stdStrings(const QStringList& texts)
{
    std::vector<std::string> out;
    for (const QString& text : texts)
        out.push_back(text.toStdString());
    return out;
}

// A list whose shapes and cut lengths are typed in `unit`, without losses,
// one piece an element.
void prepareList(CVes_SetupTable& list, int unit)
{
    list.clearnAllLine();
    list.m_units[CVes_SetupTable::kColShape] = unit;
    list.m_units[CVes_SetupTable::kColCutLength] = unit;
    list.getSortRules().m_calcLossBar = 0;
    list.getSortRules().m_calcLossWire = 0;
    list.getSortRules().m_mergeSame = 1;
    list.setDefaultEleNum(1);
    test::addElement(list, "KL1", 1);
}

// Types `text` into the cell of `line` in `column` (a shape dimension
// `variable` when one is named).
void typeInto(CVes_SetupTable& list, CVes_SetupTableLine* line, int column, const char* text,
          const char* variable = nullptr)
{
    const int row = pageRowOf(list, line);
    ASSERT_GT(row, 0);
    barlist::EditedVariable edited;
    if (variable)
        edited = {barlist::EditedVariable::Source::Shape, QString::fromUtf8(variable)};
    ASSERT_TRUE(barlist::commitEntry(list, row, column, QString::fromUtf8(text), edited)) << text;
}

// Ten C20 straight bars of L = `length` whose cut length, no longer worked
// out from the shape, is typed as `cut`.
CVes_SetupTableLine* typedBar(CVes_SetupTable& list, const char* number, const char* length,
                              const char* cut)
{
    CVes_SetupTableLine* line = test::addBar(list, number, 3, 20.0f, test::kListStraight, {{"L", 1.0}}, 10);
    typeInto(list, line, CVes_SetupTable::kColShape, length, "L");
    line->m_steel.calcLength = 0;
    typeInto(list, line, CVes_SetupTable::kColCutLength, cut);
    return line;
}

// The rows of the processing summary (equal bars joined): each bar's cut
// length in millimetres and its count.
std::vector<std::string> processingSummary(CVes_SetupTable& list)
{
    std::vector<std::string> rows;
    for (CVes_TableBaseLine* line : list.transformProcessList(1, 1, 0)) {
        auto* row = dynamic_cast<CVes_ProcessTableListLine*>(line);
        if (row && !row->isNull() && !row->getProcessSteel()->isNull()) {
            const CVes_ProcessSteel& bar = *row->getProcessSteel();
            rows.push_back(QStringLiteral("%1 × %2").arg(double(bar.length)).arg(bar.count).toStdString());
        }
        delete line;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The processing sheet of the list's bars, in the list's unit.
void fillProcessing(CVes_SetupTable& list, CVes_ProcessTable& processing)
{
    processing.clearnAllLine();
    processing.m_units[CVes_ProcessTable::kColShape] = list.m_units.value(CVes_SetupTable::kColShape);
    processing.import(list.transformProcess(0, 1));
}

// The quantity sheet of the list's bars, in the list's unit.
void fillQuantity(CVes_SetupTable& list, CVes_SLTable& sheet)
{
    sheet.clearnAllLine();
    sheet.m_rules = list.getSortRules();
    sheet.m_units[CVes_SLTable::kColShape] = list.m_units.value(CVes_SetupTable::kColShape);
    for (CVes_SLTableLine* row : list.transformSL(0))
        sheet.appendLine(row);
    sheet.refreshCurPage();
}

// What the data checks of the bar list, its processing sheet and its
// quantity sheet find, by sheet.
std::map<std::string, std::string> checkFindings(CVes_SetupTable& list)
{
    std::map<std::string, std::string> found;
    QString findings;
    list.CheckData(findings);
    found["bar list"] = findings.toStdString();
    findings.clear();
    CVes_ProcessTable processing;
    fillProcessing(list, processing);
    processing.CheckData(findings);
    found["processing sheet"] = findings.toStdString();
    findings.clear();
    CVes_SLTable quantity;
    fillQuantity(list, quantity);
    quantity.CheckData(findings);
    found["quantity sheet"] = findings.toStdString();
    return found;
}

// The total lengths of the bar rows of a sorted sheet, in its order.
QStringList sortedMetres(CVes_SortBarSheet& sorted)
{
    QStringList metres;
    for (CVes_TableBaseLine* line : sorted.lines()) {
        auto* row = static_cast<CVes_SortBarSheetLine*>(line);
        if (!row->m_isString)
            metres << sorted.barTexts(*row->m_steel).totalLength;
    }
    return metres;
}

class TwoLengths : public testing::TestWithParam<SamenessCase> {};

// Two rows of 10 C20 at 6500 and 6580 mm: 65.00 m and 65.80 m (130.80 m,
// 323.076 kg at 2.47 kg/m), never one row of 130.00 m.
TEST_P(TwoLengths, StayTwoBarsOnEverySheet)
{
    const SamenessCase& c = GetParam();
    test::HostScope host;
    CVes_SetupTable list;
    prepareList(list, c.unit);
    typedBar(list, "1", c.shorter, c.shorter);
    typedBar(list, "2", c.shorter, c.longer);
    ASSERT_FALSE(HasFatalFailure());

    // The processing summary: a row for each length.
    EXPECT_EQ(processingSummary(list), (std::vector<std::string>{"6500 × 10", "6580 × 10"}));

    // The sorted sheets with equal bars merged: the bar list's and the
    // quantity sheet's.
    std::unique_ptr<CVes_SortBarSheet> sorted(list.SortSteel(nullptr, 0));
    QStringList metres = sortedMetres(*sorted);
    metres.sort();
    EXPECT_EQ(stdStrings(metres), (std::vector<std::string>{"65.00", "65.80"})) << "sorted sheet of the list";
    CVes_SLTable quantity;
    fillQuantity(list, quantity);
    std::unique_ptr<CVes_SortBarSheet> sortedQuantity(quantity.SortSteel(nullptr));
    metres = sortedMetres(*sortedQuantity);
    metres.sort();
    EXPECT_EQ(stdStrings(metres), (std::vector<std::string>{"65.00", "65.80"})) << "sorted sheet of the quantity sheet";

    // The cutting list cuts ten of each length.
    CuttingJob job = list.prepareDuanLiao();
    job.choose(3, 20.0f, list.getYuanCaiLib());
    ASSERT_TRUE(job.cut());
    CVes_YouhuaDuanLiaoTable table;
    job.fill(table);
    std::map<int, int> pieces;
    for (CVes_TableBaseLine* line : table.lines()) {
        auto* row = static_cast<CVes_YouhuaDuanLiaoTableLine*>(line);
        for (const CVes_OptimizeUnit& piece : row->m_combine.pieces)
            pieces[piece.length] += piece.count * row->m_combine.useCount;
    }
    EXPECT_EQ(pieces, (std::map<int, int>{{6500, 10}, {6580, 10}})) << "cutting list";

    // Numbering equal bars alike gives the two their own numbers.
    list.NumberSteel(1, 1, 1);
    QStringList numbers;
    for (CVes_TableBaseLine* line : list.lines()) {
        auto* row = static_cast<CVes_SetupTableLine*>(line);
        if (row->isSteelLine() && !row->isNull())
            numbers << row->m_steel.number;
    }
    EXPECT_EQ(stdStrings(numbers), (std::vector<std::string>{"1", "2"})) << "bar list";
    quantity.numSteel(1, 1);
    QStringList quantityNumbers;
    for (CVes_TableBaseLine* line : quantity.lines()) {
        CVes_Steel* bar = static_cast<CVes_SLTableLine*>(line)->getSLSteel();
        if (bar && !line->isNull())
            quantityNumbers << bar->number;
    }
    EXPECT_EQ(stdStrings(quantityNumbers), (std::vector<std::string>{"1", "2"})) << "quantity sheet";

    // The three data checks name the two lengths of one bar.
    for (const auto& [sheet, findings] : checkFindings(list))
        EXPECT_NE(findings.find("长度不同"), std::string::npos) << sheet << ": " << findings;
}

INSTANTIATE_TEST_SUITE_P(Units, TwoLengths, testing::ValuesIn(kSamenessUnits), samenessUnitName);

// Stirrups 500×300 and 700×400, 100 of each, drawn on two shape records of
// one outline: two bars on the processing summary and the sorted sheet,
// never one of the shorter stirrup's length for all 200.
class TwoStirrups : public testing::TestWithParam<SamenessCase> {};

TEST_P(TwoStirrups, NeverMerge)
{
    const SamenessCase& c = GetParam();
    test::HostScope host;
    test::CacheScope scope;
    const CVes_ModelRecord* hoop = getUseModelRecord(test::kHoop);
    ASSERT_NE(hoop, nullptr);
    // The hoop's outline again under a number of the user's library.
    auto copy = std::make_unique<CVes_ModelRecord>(*hoop);
    copy->m_id = CSteelRecordId(150, 77);
    scope.add(std::move(copy));

    CVes_SetupTable list;
    prepareList(list, c.unit);
    QStringList sides;
    for (const auto& v : hoop->m_arrVar)
        if (v->m_type == CVes_Variable::kGiven && v->m_unit == CVes_Variable::kPlain)
            sides << v->m_text;
    ASSERT_EQ(sides.size(), 2) << sides.join(u',').toStdString();
    CVes_SetupTableLine* first = test::addBar(list, "1", 1, 8.0f, test::kHoop, {}, 100);
    CVes_SetupTableLine* second = test::addBar(list, "2", 1, 8.0f, CSteelRecordId(150, 77), {}, 100);
    typeInto(list, first, CVes_SetupTable::kColShape, c.stirrupA, sides[0].toUtf8().constData());
    typeInto(list, first, CVes_SetupTable::kColShape, c.stirrupB, sides[1].toUtf8().constData());
    typeInto(list, second, CVes_SetupTable::kColShape, c.stirrupC, sides[0].toUtf8().constData());
    typeInto(list, second, CVes_SetupTable::kColShape, c.stirrupD, sides[1].toUtf8().constData());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(first->m_steel.isSame(second->m_steel), 0);

    const std::vector<std::string> rows = processingSummary(list);
    EXPECT_EQ(rows.size(), 2u) << "processing summary: " << testing::PrintToString(rows);
    std::unique_ptr<CVes_SortBarSheet> sorted(list.SortSteel(nullptr, 0));
    EXPECT_EQ(sortedMetres(*sorted).size(), 2) << "sorted sheet";
}

INSTANTIATE_TEST_SUITE_P(Units, TwoStirrups, testing::ValuesIn(kSamenessUnits), samenessUnitName);

// A bar shorter than the list's unit (800 mm typed as 0.8 m) is a length
// like any other: no data check calls its cut length wrong.
class ShortBar : public testing::TestWithParam<SamenessCase> {};

TEST_P(ShortBar, IsNoWrongLength)
{
    const SamenessCase& c = GetParam();
    test::HostScope host;
    CVes_SetupTable list;
    prepareList(list, c.unit);
    CVes_SetupTableLine* computed = test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 1.0}}, 10);
    typeInto(list, computed, CVes_SetupTable::kColShape, c.short1, "L");
    typedBar(list, "2", c.short1, c.short1);
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [sheet, findings] : checkFindings(list))
        EXPECT_EQ(findings.find("【断料长度】错误"), std::string::npos) << sheet << ": " << findings;
}

INSTANTIATE_TEST_SUITE_P(Units, ShortBar, testing::ValuesIn(kSamenessUnits), samenessUnitName);

} // namespace
