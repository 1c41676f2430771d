// A list's unit is how its lengths are typed, shown and stored, never how
// long its bars are. The lists that every sheet agrees on (randomlist.h),
// written to files in millimetres, centimetres and metres and read back,
// print the same rows, metres, kilograms, counts and purchase counts on
// every sheet made from them, digit for digit: the pages, the cover, the
// bar and joint summaries, the purchase list, the sorted sheet, the
// processing sheet and its summary, the tags and the quantity sheet with its
// summaries. So do their rows pasted into a list of another unit, their bars
// imported into processing and quantity sheets of another unit, a folder
// summary over the list in all three units, and the list switched to
// another unit, which one undo step brings back.
//
// The lists are made from fixed seeds; RODO_UNITS_LISTS sets how many
// (default 60) for a longer run.

#include "tests/tables/barlist/randomlist.h"
#include "tests/tables/barlist/summary_support.h"

#include "platform/length.h"
#include "tables/framework/tableclipboard.h"
#include "tables/quantity/barlistimport.h"
#include "tests/support/recordinghost.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace test::sheets;

constexpr int kShards = 4;

int listsPerShard()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("RODO_UNITS_LISTS", &ok);
    return std::max(1, (ok && wanted > 0 ? wanted : 60) / kShards);
}

constexpr int kListUnits[] = {CVes_Template::kMillimetre, CVes_Template::kCentimetre,
                              CVes_Template::kMetre};
constexpr std::size_t kUnitCount = std::size(kListUnits);

const char* unitText(int unit)
{
    switch (unit) {
    case CVes_Template::kMillimetre: return "mm";
    case CVes_Template::kCentimetre: return "cm";
    default: return "m";
    }
}

void setColumnUnit(CVes_TableBase& sheet, int column, int unit)
{
    sheet.m_units[column] = unit;
}

// The unit a list's shapes and cut lengths are typed and shown in (本列单位
// of its shape and cut-length columns).
void setListUnit(CVes_SetupTable& list, int unit)
{
    setColumnUnit(list, CVes_SetupTable::kColShape, unit);
    setColumnUnit(list, CVes_SetupTable::kColCutLength, unit);
}

// What the sheets print that says how much steel there is, sheet by sheet:
// every text but those that show a shape or a length in the sheet's unit.
using PrintedSheets = std::map<std::string, std::vector<std::string>>;

void addPrinted(PrintedSheets& printed, const char* sheet, const QStringList& texts)
{
    printed[sheet].push_back(texts.join(u'|').toStdString());
}

void addPrintedRows(PrintedSheets& printed, const char* sheet, const CVes_TableBase& table)
{
    for (const std::string& row : test::rowsOf(table))
        printed[sheet].push_back(row);
}

void printPages(CVes_SetupTable& list, PrintedSheets& printed)
{
    for (int page = 1; page <= list.getPages(); ++page) {
        list.setPageTo(page, 1);
        test::LaidOutPage laid(list, true, test::LaidOutPage::Calls::CellsOnly);
        for (int r = 0; r < list.pageLines().size(); ++r) {
            auto* line = static_cast<CVes_SetupTableLine*>(list.pageLines()[r]);
            if (line->isNull() || !line->isSteelLine())
                continue;
            addPrinted(printed, "page rows",
                {laid.text(r + 1, CVes_SetupTable::kColTotalCount),
                 laid.text(r + 1, CVes_SetupTable::kColTotalLength),
                 laid.text(r + 1, CVes_SetupTable::kColTotalWeight)});
        }
        addPrinted(printed, "page summaries", {list.AmountOfCurPage(1 << 20)});
    }
    QStringList weights, joints;
    list.AmountToString(weights, joints);
    addPrinted(printed, "cover", weights + joints);
}

void printSummaries(CVes_SetupTable& list, PrintedSheets& printed)
{
    CVes_SLSumaryTable summary;
    list.SummarySTeel(&summary, 0);
    addPrintedRows(printed, "bar summary", summary);
    CVes_SLSumaryJTtable joints;
    list.SummaryJT(&joints);
    addPrintedRows(printed, "joint summary", joints);
    CVes_SteelJinHuoSumaryTable purchase;
    list.JinHuo(&purchase);
    addPrintedRows(printed, "purchase list", purchase);

    std::unique_ptr<CVes_SortBarSheet> sorted(list.SortSteel(nullptr, 0));
    for (CVes_TableBaseLine* line : sorted->lines()) {
        auto* row = static_cast<CVes_SortBarSheetLine*>(line);
        if (row->m_isString) {
            addPrinted(printed, "sorted sheet", row->m_strArray);
            continue;
        }
        const CVes_SortBarSheet::BarTexts t = sorted->barTexts(*row->m_steel);
        addPrinted(printed, "sorted sheet", {t.count, t.totalLength, t.weight});
    }

    // A tag shows its cut length in the unit of the list's cut-length
    // column (a graded tag: its range, then its step); it is compared in
    // millimetres.
    const platform::LengthUnit cutUnit = platform::lengthUnitOfColumn(list.m_units[CVes_SetupTable::kColCutLength]);
    const auto inMm = [cutUnit](const QString& text) {
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        return isNumber ? QString::number(platform::Length::fromUnit(value, cutUnit).toMm(), 'f', 1) : text;
    };
    const QString stepWord = QStringLiteral("等差:");
    std::unique_ptr<CVes_LiaoPaiTable> tags(list.toLiaoPaiTable(nullptr));
    for (CVes_LiaoPaiTableLine& tag : tags->m_lpList) {
        const QStringList& t = tag.texts();
        QStringList cut = t.value(9).split(u'\n');
        for (QString& line : cut) {
            if (line.startsWith(stepWord)) {
                line = stepWord + inMm(line.mid(stepWord.size()));
                continue;
            }
            QStringList ends = line.split(u'～');
            for (QString& end : ends)
                end = inMm(end);
            line = ends.join(u'～');
        }
        // The number, the count, the cut length and the weight.
        addPrinted(printed, "tags", {t.value(6), t.value(7), cut.join(u'\n'), t.value(10)});
    }
}

// The processing sheet of the list's bars, shown in `unit`, and its summary.
void printProcessing(CVes_SetupTable& list, int unit, PrintedSheets& printed)
{
    CVes_ProcessTable processing;
    processing.clearnAllLine();
    setColumnUnit(processing, CVes_ProcessTable::kColShape, unit);
    processing.import(list.transformProcess(0, 1));
    for (CVes_TableBaseLine* line : processing.lines()) {
        auto* row = dynamic_cast<CVes_ProcessTableEditLine*>(line);
        if (!row || row->isNull() || row->getType() != CVes_ProcessTableEditLine::kSteelRow)
            continue;
        const CVes_ProcessSteel& bar = *row->getProcessSteel();
        addPrinted(printed, "processing sheet", {bar.number, processtext::countText(bar)});
    }
    processing.m_filter = CVes_ProcessListTable::kStirrups | CVes_ProcessListTable::kBent
        | CVes_ProcessListTable::kStraight;
    std::unique_ptr<CVes_ProcessListTable> summary(processing.toListSheet(nullptr));
    for (CVes_TableBaseLine* line : summary->lines()) {
        auto* row = dynamic_cast<CVes_ProcessTableListLine*>(line);
        QStringList* texts = row ? row->getTextArray() : nullptr;
        if (!texts)
            continue;
        // A bar row: its number, size, metres and weight; the totals whole.
        if (texts->value(0).toInt() >= 1)
            addPrinted(printed, "processing summary",
                {texts->value(0), texts->value(1), texts->value(5), texts->value(6)});
        else
            addPrinted(printed, "processing summary", *texts);
    }
}

// A quantity sheet shown in `unit` and its summaries.
void printQuantity(CVes_SLTable& sheet, PrintedSheets& printed)
{
    sheet.refreshCurPage();
    forEachQuantityBar(sheet, [&](CVes_Steel* bar, int pieces) {
        const CVes_SLTable::BarTexts t = sheet.barTexts(*bar, pieces, false);
        addPrinted(printed, "quantity sheet",
            {t.count, t.totalCount, QString::asprintf("%.2f", t.totalLength),
             QString::asprintf("%.3f", t.weight)});
    });
    CVes_SLSumaryTable summary;
    sheet.SummarySTeel(&summary);
    addPrintedRows(printed, "quantity summary", summary);
    CVes_SLSumaryJTtable joints;
    sheet.SummaryJT(&joints);
    addPrintedRows(printed, "quantity joints", joints);
}

void printQuantityOf(CVes_SetupTable& list, int unit, PrintedSheets& printed)
{
    CVes_SLTable sheet;
    sheet.clearnAllLine();
    sheet.m_rules = list.getSortRules();
    setColumnUnit(sheet, CVes_SLTable::kColShape, unit);
    for (CVes_SLTableLine* row : list.transformSL(0))
        sheet.appendLine(row);
    printQuantity(sheet, printed);
}

// Every sheet of the list; the processing and quantity sheets shown in
// `sheetUnit`.
PrintedSheets printedSheets(CVes_SetupTable& list, int sheetUnit)
{
    PrintedSheets printed;
    printPages(list, printed);
    printSummaries(list, printed);
    printProcessing(list, sheetUnit, printed);
    printQuantityOf(list, sheetUnit, printed);
    return printed;
}

void expectSame(const PrintedSheets& got, const PrintedSheets& expected, const std::string& what)
{
    for (const auto& [sheet, texts] : expected) {
        const auto found = got.find(sheet);
        ASSERT_NE(found, got.end()) << what << ": no " << sheet;
        const std::vector<std::string>& printed = found->second;
        EXPECT_EQ(printed.size(), texts.size()) << what << ": rows of the " << sheet;
        // The first row that differs says more than the whole sheet.
        const auto differs = std::mismatch(printed.begin(), printed.end(), texts.begin(), texts.end());
        if (differs.first != printed.end() && differs.second != texts.end())
            ADD_FAILURE() << what << ": " << sheet << " row " << (differs.first - printed.begin()) + 1
                          << " prints \"" << *differs.first << "\" for \"" << *differs.second << "\"";
    }
}

// The list's rows pasted into an empty list of `unit` with the list's
// settings, all on one page copied and pasted at once, then paged as the
// list is.
void pasteInto(CVes_SetupTable& list, CVes_SetupTable& target, int unit)
{
    const int rowsAPage = list.m_rowNum;
    list.m_rowNum = int(list.lines().size()) + 1;
    list.refreshCurPage();
    list.setPageTo(1, 1);
    // Every row up to the last that is not empty: the empty rows after it
    // only fill the last page.
    int rows = int(list.lines().size());
    while (rows > 0 && list.lines()[rows - 1]->isNull())
        --rows;
    list.clearSelect();
    for (int row = 1; row <= rows; ++row)
        list.AddSelect(row, 0);
    tableClipboard().clear();
    list.CopyRow();
    list.m_rowNum = rowsAPage;
    list.refreshCurPage();

    target.clearnAllLine();
    target.getSortRules() = list.getSortRules();
    target.setDefaultEleNum(list.getDefaultEleNum());
    target.setLiaoPaiGuibing(list.getLiaoPaiGuibing());
    target.setLiaoPaiEleChaifen(list.getLiaoPaiEleChaifen());
    target.m_sumWeight = list.m_sumWeight;
    target.m_sumLength = list.m_sumLength;
    target.m_sumJoint = list.m_sumJoint;
    target.m_summaryRowHeight = list.m_summaryRowHeight;
    setListUnit(target, unit);
    target.m_rowNum = int(list.lines().size()) + 1;
    target.Add(static_cast<const CVes_Steel*>(nullptr));
    target.refreshCurPage();
    target.setPageTo(1, 1);
    target.clearSelect();
    target.AddSelect(1, 0);
    target.PasteRow();
    tableClipboard().clear();
    target.m_rowNum = rowsAPage;
    target.clearNullLineOfEnd();
    target.AddNullLineToEnd();
    target.refreshCurPage();
}

class UnitsAgree : public testing::TestWithParam<int> {};

TEST_P(UnitsAgree, OnEveryList)
{
    test::HostScope host;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int perShard = listsPerShard();
    for (int n = 0; n < perShard; ++n) {
        const unsigned seed = unsigned(GetParam() * perShard + n + 1);
        SCOPED_TRACE(QStringLiteral("the list of seed %1").arg(seed).toStdString());
        CVes_SetupTable made;
        RandomList(seed).fill(made);

        // The list written in each unit and read back.
        std::map<int, std::unique_ptr<CVes_SetupTable>> lists;
        QStringList paths;
        for (int unit : kListUnits) {
            const QString path = dir.filePath(QStringLiteral("list-%1.pld").arg(unitText(unit)));
            setListUnit(made, unit);
            ASSERT_EQ(made.SaveFile(path), 1) << path.toStdString();
            auto read = std::make_unique<CVes_SetupTable>();
            ASSERT_EQ(read->OpenFile(path), 1) << path.toStdString();
            ASSERT_EQ(read->m_units.value(CVes_SetupTable::kColShape), unit);
            lists[unit] = std::move(read);
            paths << path;
        }
        CVes_SetupTable& inMillimetres = *lists[CVes_Template::kMillimetre];
        const PrintedSheets expected = printedSheets(inMillimetres, CVes_Template::kMillimetre);
        for (std::size_t i = 0; i < kUnitCount; ++i) {
            // Its processing and quantity sheets shown in another unit.
            const int unit = kListUnits[i];
            const int other = kListUnits[(i + 1) % kUnitCount];
            expectSame(printedSheets(*lists[unit], other), expected,
                       std::string("written in ") + unitText(unit) + ", sheets in " + unitText(other));
        }

        // Pasted from each unit into another.
        for (std::size_t i = 0; i < kUnitCount; ++i) {
            const int unit = kListUnits[i];
            const int other = kListUnits[(i + 2) % kUnitCount];
            CVes_SetupTable pasted;
            pasteInto(*lists[unit], pasted, other);
            expectSame(printedSheets(pasted, other), expected,
                       std::string("pasted from ") + unitText(unit) + " into " + unitText(other));
        }

        // A folder summary over the list in all three units counts it three
        // times, as one over the list in millimetres three times does.
        {
            PrintedSheets once;
            BarListImport all(paths, {});
            ASSERT_TRUE(all.readWithProgress());
            CVes_SLTable summary;
            summary.clearnAllLine();
            summary.takeBarLists(all);
            printQuantity(summary, once);
            const QString mm = paths.first();
            BarListImport same({mm, mm, mm}, {});
            ASSERT_TRUE(same.readWithProgress());
            CVes_SLTable reference;
            reference.clearnAllLine();
            reference.takeBarLists(same);
            PrintedSheets thrice;
            printQuantity(reference, thrice);
            expectSame(once, thrice, "folder summary over mm, cm and m");
        }

        // Switched to each other unit, as the pane does, and back by undo.
        for (int unit : kListUnits) {
            if (unit == CVes_Template::kMillimetre)
                continue;
            CVes_SetupTable list;
            ASSERT_EQ(list.OpenFile(paths.first()), 1);
            list.resetUndo();
            const int steps = list.CanUndo();
            setColumnUnit(list, CVes_SetupTable::kColShape, unit);
            list.setModified(1);
            list.AddUndo();
            EXPECT_EQ(list.CanUndo(), steps + 1);
            expectSame(printedSheets(list, unit), expected, std::string("switched to ") + unitText(unit));
            list.Undo();
            EXPECT_EQ(list.m_units.value(CVes_SetupTable::kColShape), CVes_Template::kMillimetre);
            EXPECT_EQ(list.CanUndo(), steps) << "one undo step";
            expectSame(printedSheets(list, CVes_Template::kMillimetre), expected,
                       std::string("switched to ") + unitText(unit) + " and back");
        }
        if (testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, UnitsAgree, testing::Range(0, kShards));

} // namespace
