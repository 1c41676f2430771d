// One bar list told the same on every sheet, worked out by hand: a length
// typed with a fraction in a list whose shapes measure in millimetres,
// centimetres or metres, and bars that are not processed, on the page, the
// cover, the summary, the purchase list, the sorted sheet, the processing
// summary, the tags and the quantity summary.

#include "tests/tables/barlist/sheetsagree.h"
#include "tests/tables/barlist/summary_support.h"

#include "tables/barlist/barentry.h"
#include "tests/core/model/barcore_shapes.h"
#include "tests/support/recordinghost.h"

#include <QDir>
#include <QFile>

namespace {

using namespace test::sheets;

// The C20 figures of each sheet, as printed.
struct Figures {
    QString pageMetres, pageKg;
    QString coverKg;
    QString summaryRow;
    QString purchaseBars, purchaseKg;
    QString sortedRow;
    QString processingRow;
    double tagKg = 0.0;
    QString quantityRow;
};

QString rowStarting(const CVes_TableBase& sheet, const QString& start)
{
    for (const std::string& row : test::rowsOf(sheet)) {
        const QString text = QString::fromStdString(row);
        if (text.startsWith(start))
            return text;
    }
    return {};
}

Figures figuresOf(CVes_SetupTable& list)
{
    Figures f;
    const int unit = list.m_units.value(CVes_SetupTable::kColShape);
    list.refreshCurPage();
    list.setPageTo(1, 1);
    test::LaidOutPage laid(list, true);
    f.pageMetres = laid.text(1, CVes_SetupTable::kColTotalLength);
    f.pageKg = laid.text(1, CVes_SetupTable::kColTotalWeight);
    QStringList weights, joints;
    list.AmountToString(weights, joints);
    f.coverKg = weights.value(0);

    CVes_SLSumaryTable summary;
    list.SummarySTeel(&summary, 0);
    f.summaryRow = rowStarting(summary, QStringLiteral("|1|"));

    CVes_SteelJinHuoSumaryTable purchase;
    list.JinHuo(&purchase);
    const QStringList bought = rowStarting(purchase, QStringLiteral("1|")).split(u'|');
    f.purchaseBars = bought.value(4);
    f.purchaseKg = bought.value(5);

    std::unique_ptr<CVes_SortBarSheet> sorted(list.SortSteel(nullptr, 0));
    for (CVes_TableBaseLine* line : sorted->lines()) {
        auto* row = static_cast<CVes_SortBarSheetLine*>(line);
        if (row->m_isString && row->m_strArray.value(1) == QStringLiteral("%%C20"))
            f.sortedRow = row->m_strArray.join(u'|');
    }

    CVes_ProcessTable processing;
    processing.clearnAllLine();
    processing.m_units[CVes_ProcessTable::kColShape] = unit;
    processing.import(list.transformProcess(0, 1));
    processing.m_filter = CVes_ProcessListTable::kStirrups | CVes_ProcessListTable::kBent
        | CVes_ProcessListTable::kStraight;
    std::unique_ptr<CVes_ProcessListTable> processed(processing.toListSheet(nullptr));
    for (CVes_TableBaseLine* line : processed->lines()) {
        auto* row = dynamic_cast<CVes_ProcessTableListLine*>(line);
        if (QStringList* texts = row ? row->getTextArray() : nullptr; texts && texts->value(0) == "1")
            f.processingRow = texts->join(u'|');
    }

    std::unique_ptr<CVes_LiaoPaiTable> tags(list.toLiaoPaiTable(nullptr));
    for (CVes_LiaoPaiTableLine& tag : tags->m_lpList)
        f.tagKg += number(tag.texts().value(10));

    CVes_SLTable sheet;
    sheet.clearnAllLine();
    sheet.m_units[CVes_SLTable::kColShape] = unit;
    for (CVes_SLTableLine* row : list.transformSL(0))
        sheet.appendLine(row);
    sheet.refreshCurPage();
    CVes_SLSumaryTable quantities;
    sheet.SummarySTeel(&quantities);
    f.quantityRow = rowStarting(quantities, QStringLiteral("|1|"));
    return f;
}

// A list of the given shape unit without losses.
// The row of the current page that shows `line` (past the page's rows
// when none does).
int rowOf(CVes_SetupTable& list, const CVes_SetupTableLine* line)
{
    int row = 1;
    while (row < 50 && list.getLine(row) != line)
        ++row;
    return row;
}

void prepare(CVes_SetupTable& list, int unit)
{
    list.clearnAllLine();
    list.m_units[CVes_SetupTable::kColShape] = unit;
    list.getSortRules().m_calcLossBar = 0;
    list.getSortRules().m_calcLossWire = 0;
    list.setDefaultEleNum(1);
}

struct TypedCase {
    const char* name;
    int unit;
    float typed;          // one C20 bar, 100 of them
    const char* metres;   // by hand: whole millimetres × 100
    const char* kg;       // at 2.47 kg/m
    const char* coverKg;
    const char* kg1;      // one decimal
    const char* stockBars; // of 12 m
};

class TypedFraction : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedFraction, CountsTheSameOnEverySheet)
{
    const TypedCase& c = GetParam();
    CVes_SetupTable list;
    prepare(list, c.unit);
    // Held in millimetres, as the list's file in the unit gives it.
    test::addPlainBar(list, "1",
                      float(platform::storedToMm(c.typed, platform::lengthUnitOfColumn(c.unit))), 100);
    const Figures f = figuresOf(list);
    const QString metres = QString::fromUtf8(c.metres);
    const QString kg = QString::fromUtf8(c.kg);
    EXPECT_EQ(f.pageMetres, metres);
    EXPECT_EQ(f.pageKg, kg);
    EXPECT_EQ(f.coverKg, QStringLiteral("%%C20: %1 kg").arg(QString::fromUtf8(c.coverKg)));
    EXPECT_EQ(f.summaryRow, QStringLiteral("|1|%%C20|%1|%2").arg(metres, kg));
    EXPECT_EQ(f.purchaseBars, QString::fromUtf8(c.stockBars));
    EXPECT_EQ(f.sortedRow, QStringLiteral("|%%C20||||%1|%2").arg(metres, QString::fromUtf8(c.coverKg)));
    EXPECT_EQ(f.processingRow, QStringLiteral("1|%%C20||||%1|%2").arg(metres, QString::fromUtf8(c.kg1)));
    EXPECT_EQ(QString::asprintf("%.2f", f.tagKg), QString::fromUtf8(c.coverKg));
    EXPECT_EQ(f.quantityRow, QStringLiteral("|1|%%C20|%1|%2").arg(metres, kg));
}

INSTANTIATE_TEST_SUITE_P(
    Units, TypedFraction,
    testing::Values(
        // 6.5 m: 650 m, 1605.5 kg, 54.2 stock bars: 55.
        TypedCase{"metres", CVes_Template::kMetre, 6.5f, "650.00", "1605.500", "1605.50", "1605.5", "55根"},
        // 650.5 cm is 6505 mm: 650.5 m, 1606.735 kg.
        TypedCase{"centimetres", CVes_Template::kCentimetre, 650.5f, "650.50", "1606.735", "1606.74", "1606.7", "55根"},
        // 6000.5 mm counts as the 6001 mm every sheet prints: 600.1 m,
        // 1482.247 kg (50.008 stock bars: 50, a hundredth let go).
        TypedCase{"millimetres", CVes_Template::kMillimetre, 6000.5f, "600.10", "1482.247", "1482.25", "1482.2", "50根"}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 + 10 bars of C20 6 m, the 10 not processed: 600 m, 1482 kg on every
// sheet, the 10 in none.
TEST(NotProcessed, CountsOnNoSheet)
{
    CVes_SetupTable list;
    prepare(list, CVes_Template::kMillimetre);
    test::addPlainBar(list, "1", 6000.0f, 100);
    test::addPlainBar(list, "2", 6000.0f, 10)->m_steel.setProcess(0);
    const Figures f = figuresOf(list);
    EXPECT_EQ(f.coverKg, QStringLiteral("%%C20: 1482.00 kg"));
    EXPECT_EQ(f.summaryRow, QStringLiteral("|1|%%C20|600.00|1482.000"));
    EXPECT_EQ(f.purchaseBars, QStringLiteral("50根"));
    EXPECT_EQ(f.purchaseKg, QStringLiteral("1482.000"));
    EXPECT_EQ(f.sortedRow, QStringLiteral("|%%C20||||600.00|1482.00"));
    EXPECT_EQ(f.processingRow, QStringLiteral("1|%%C20||||600.00|1482.0"));
    EXPECT_NEAR(f.tagKg, 1482.0, 0.005);
    EXPECT_EQ(f.quantityRow, QStringLiteral("|1|%%C20|600.00|1482.000"));
    std::unique_ptr<CVes_LiaoPaiTable> tags(list.toLiaoPaiTable(nullptr));
    EXPECT_EQ(tags->m_lpList.size(), 1u) << "no tag for the bars not processed";
}

// A dimension of 6.7 m computes 6.7 m, not 6: 100 bars of C20 are 670 m,
// 1,654.90 kg on every sheet and in the totals appended to the list.
TEST(MetreDimension, KeepsItsFractionOnEverySheet)
{
    CVes_SetupTable list;
    prepare(list, CVes_Template::kMetre);
    test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 6700.0}}, 100);
    const Figures f = figuresOf(list);
    EXPECT_EQ(f.pageMetres, QStringLiteral("670.00"));
    EXPECT_EQ(f.coverKg, QStringLiteral("%%C20: 1654.90 kg"));
    EXPECT_EQ(f.summaryRow, QStringLiteral("|1|%%C20|670.00|1654.900"));
    EXPECT_EQ(f.sortedRow, QStringLiteral("|%%C20||||670.00|1654.90"));
    EXPECT_EQ(f.processingRow, QStringLiteral("1|%%C20||||670.00|1654.9"));
    EXPECT_EQ(QString::asprintf("%.2f", f.tagKg), QStringLiteral("1654.90"));
    EXPECT_EQ(f.quantityRow, QStringLiteral("|1|%%C20|670.00|1654.900"));
    // The tag tells the shop to cut 6700 mm.
    std::unique_ptr<CVes_LiaoPaiTable> tags(list.toLiaoPaiTable(nullptr));
    ASSERT_EQ(tags->m_lpList.size(), 1u);
    EXPECT_EQ(tags->m_lpList.front().texts().value(9), QStringLiteral("6700"));

    list.Amount();
    bool totalled = false;
    for (CVes_TableBaseLine* base : list.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(base);
        const QString metres = line->GetText(CVes_SetupTable::kColTotalLength);
        if (!line->isSteelLine() && !metres.isEmpty()) {
            EXPECT_EQ(metres, QStringLiteral("670.00"));
            EXPECT_EQ(line->GetText(CVes_SetupTable::kColTotalWeight), QStringLiteral("1654.90"));
            totalled = true;
        }
    }
    EXPECT_TRUE(totalled) << "the totals appended to the list";
}

// A dimension typed into the shape cell keeps its fraction of the unit the
// shapes measure in, its range end too: C20 20.5 m to 10.5 m, five bars a
// group, 16 groups: 80 bars of 15.5 m on average, 1,240.00 m, 3,062.800 kg
// (an end cut to its whole 10 m would give 1,220.00 m). A formula that
// computes 6.7 m is ended by the user's rule in whole millimetres: 6.7.
TEST(MetreDimension, TypedKeepsItsFractionAndItsRangeEnd)
{
    test::HostScope host;
    CVes_SetupTable list;
    prepare(list, CVes_Template::kMetre);
    CVes_SetupTableLine* line = test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 1.0}}, 16);
    CVes_Steel& bar = line->m_steel;
    bar.setMultiVal(1);
    bar.setMultiGroup(5);
    list.refreshCurPage();
    list.setPageTo(1, 1);
    const int row = rowOf(list, line);
    ASSERT_EQ(list.getLine(row), line);
    barlist::EditedVariable edited{barlist::EditedVariable::Source::Shape, QStringLiteral("L")};
    ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColShape, QStringLiteral("20.5~10.5"),
                                     edited));
    EXPECT_DOUBLE_EQ(bar.getVar(QStringLiteral("L"))->m_value, 20500.0);
    EXPECT_DOUBLE_EQ(bar.getVar(QStringLiteral("L"))->m_value2, 10500.0);
    const Figures f = figuresOf(list);
    EXPECT_EQ(f.pageMetres, QStringLiteral("1240.00"));
    EXPECT_EQ(f.pageKg, QStringLiteral("3062.800"));
    EXPECT_EQ(f.summaryRow, QStringLiteral("|1|%%C20|1240.00|3062.800"));
    EXPECT_EQ(f.quantityRow, QStringLiteral("|1|%%C20|1240.00|3062.800"));

    bar.setMultiVal(0);
    ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColShape, QStringLiteral("=6+0.7"),
                                     edited));
    EXPECT_DOUBLE_EQ(bar.getVar(QStringLiteral("L"))->m_value, 6700.0);
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

// A dimension typed with a fraction of a millimetre is kept in whole
// millimetres, so that the bar is cut what its shape shows: 6000.5 typed in
// millimetres is 6001 (100 bars of C20: 600.10 m, 1,482.247 kg), where it
// was drawn 6001 and cut 6000; 6.0005 in metres is 6001 too.
TEST(TypedDimension, IsKeptInWholeMillimetres)
{
    struct Case {
        int unit;
        const char* typed;
        double kept;
    };
    for (const Case& c : {Case{CVes_Template::kMillimetre, "6000.5", 6001.0},
                          Case{CVes_Template::kMetre, "6.0005", 6001.0},
                          Case{CVes_Template::kCentimetre, "600.05", 6001.0}}) {
        SCOPED_TRACE(c.typed);
        test::HostScope host;
        CVes_SetupTable list;
        prepare(list, c.unit);
        CVes_SetupTableLine* line = test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 1.0}}, 100);
        list.refreshCurPage();
        list.setPageTo(1, 1);
        const int row = rowOf(list, line);
        ASSERT_EQ(list.getLine(row), line);
        barlist::EditedVariable edited{barlist::EditedVariable::Source::Shape, QStringLiteral("L")};
        ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColShape, QString::fromUtf8(c.typed),
                                         edited));
        EXPECT_NEAR(line->m_steel.getVar(QStringLiteral("L"))->m_value, c.kept, 1e-9);
        const Figures f = figuresOf(list);
        EXPECT_EQ(f.pageMetres, QStringLiteral("600.10"));
        EXPECT_EQ(f.pageKg, QStringLiteral("1482.247"));
        EXPECT_EQ(f.summaryRow, QStringLiteral("|1|%%C20|600.10|1482.247"));
        EXPECT_EQ(f.quantityRow, QStringLiteral("|1|%%C20|600.10|1482.247"));
        EXPECT_EQ(QString::asprintf("%.2f", f.tagKg), QStringLiteral("1482.25"));
    }
}

// The texts a sheet's first page prints.
QStringList printedTexts(CVes_TableBase& sheet)
{
    sheet.setPageTo(1, 1);
    platform::RecordingDc dc = test::deviceFor(test::Device::Printer);
    setTableMapping(&dc, 1);
    sheet.Draw(&dc, platform::Rect(1, 1, 100, 100));
    return dc.texts();
}

// A shape's values print in the unit its sheet measures shapes in: a C20
// bar of 6.5 m and one of 20.5 m to 10.5 m in steps of 2.5 m show "6.5" and
// "20.5～10.5 △2.5" on the list's page, the sorted sheet, the tags, the
// processing sheet, its summary and the quantity sheet, never the "7" and
// "21～11 △3" of their whole metres.
TEST(MetreDimension, PrintsInMetresOnEverySheet)
{
    CVes_SetupTable list;
    prepare(list, CVes_Template::kMetre);
    test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 6500.0}}, 100);
    CVes_Steel& varying = test::addBar(list, "2", 3, 20.0f, test::kListStraight, {{"L", 20500.0}}, 16)->m_steel;
    varying.setMultiVal(1);
    varying.setMultiGroup(5);
    varying.setVarValueE(QStringLiteral("L"), 10500.0);
    list.refreshCurPage();
    const auto expectMetres = [](const QStringList& texts, const char* sheet) {
        SCOPED_TRACE(sheet);
        EXPECT_TRUE(texts.contains(QStringLiteral("6.5"))) << texts.join(u'|').toStdString();
        const QString range = texts.join(u'|');
        EXPECT_TRUE(range.contains(QStringLiteral("20.5～|10.5 △2.5"))
                    || range.contains(QStringLiteral("20.5～10.5 △2.5")))
            << range.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("7")));
        EXPECT_FALSE(range.contains(QStringLiteral("21～")));
    };
    expectMetres(printedTexts(list), "bar list");
    std::unique_ptr<CVes_SortBarSheet> sorted(list.SortSteel(nullptr, 0));
    expectMetres(printedTexts(*sorted), "sorted sheet");
    std::unique_ptr<CVes_LiaoPaiTable> tags(list.toLiaoPaiTable(nullptr));
    tags->sortSteel();
    tags->resetPages();
    expectMetres(printedTexts(*tags), "tags");

    CVes_ProcessTable processing;
    processing.clearnAllLine();
    processing.m_units[CVes_ProcessTable::kColShape] = CVes_Template::kMetre;
    processing.import(list.transformProcess(0, 1));
    expectMetres(printedTexts(processing), "processing sheet");
    processing.m_filter = CVes_ProcessListTable::kStirrups | CVes_ProcessListTable::kBent
        | CVes_ProcessListTable::kStraight;
    std::unique_ptr<CVes_ProcessListTable> processed(processing.toListSheet(nullptr));
    expectMetres(printedTexts(*processed), "processing summary");

    CVes_SLTable sheet;
    sheet.clearnAllLine();
    sheet.m_units[CVes_SLTable::kColShape] = CVes_Template::kMetre;
    for (CVes_SLTableLine* row : list.transformSL(0))
        sheet.appendLine(row);
    sheet.refreshCurPage();
    expectMetres(printedTexts(sheet), "quantity sheet");
}

// A cut length typed into its cell is read in the unit the cell shows,
// whatever unit the shapes measure in, and the cell's editor opens in that
// unit too; every sheet then counts what was typed. One C20 bar, 100 of them,
// at 2.47 kg/m.
struct CellCase {
    const char* name;
    int shapeUnit;
    int cutUnit;
    const char* typed;
    float stored;          // held, in millimetres
    const char* opening;   // the editor's text afterwards
    const char* metres;
    const char* kg;
    const char* coverKg;
    const char* kg1;
    int paneMm;            // the property pane's typed length, in mm
};

class TypedInCell : public testing::TestWithParam<CellCase> {};

TEST_P(TypedInCell, MeansWhatTheCellShows)
{
    const CellCase& c = GetParam();
    CVes_SetupTable list;
    prepare(list, c.shapeUnit);
    list.m_units[CVes_SetupTable::kColCutLength] = c.cutUnit;
    CVes_SetupTableLine* line = test::addPlainBar(list, "1", 1.0f, 100);
    list.refreshCurPage();
    list.setPageTo(1, 1);
    const int row = rowOf(list, line);
    ASSERT_EQ(list.getLine(row), line);
    barlist::EditedVariable edited;
    ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColCutLength,
                                     QString::fromUtf8(c.typed), edited));
    EXPECT_FLOAT_EQ(line->m_steel.length, c.stored);
    EXPECT_EQ(barlist::clickOpening(list, *line, CVes_SetupTable::kColCutLength, nullptr).text,
              QString::fromUtf8(c.opening));

    const Figures f = figuresOf(list);
    const QString metres = QString::fromUtf8(c.metres);
    const QString kg = QString::fromUtf8(c.kg);
    const QString coverKg = QString::fromUtf8(c.coverKg);
    EXPECT_EQ(f.pageMetres, metres);
    EXPECT_EQ(f.pageKg, kg);
    EXPECT_EQ(f.coverKg, QStringLiteral("%%C20: %1 kg").arg(coverKg));
    EXPECT_EQ(f.summaryRow, QStringLiteral("|1|%%C20|%1|%2").arg(metres, kg));
    EXPECT_EQ(f.purchaseBars, QStringLiteral("55根"));
    EXPECT_EQ(f.sortedRow, QStringLiteral("|%%C20||||%1|%2").arg(metres, coverKg));
    EXPECT_EQ(f.processingRow, QStringLiteral("1|%%C20||||%1|%2").arg(metres, QString::fromUtf8(c.kg1)));
    EXPECT_EQ(QString::asprintf("%.2f", f.tagKg), coverKg);
    EXPECT_EQ(f.quantityRow, QStringLiteral("|1|%%C20|%1|%2").arg(metres, kg));

    // The property pane's typed length is in millimetres.
    list.setPageTo(1, 1);
    list.clearSelect();
    list.AddSelect(row, 0);
    EXPECT_EQ(list.isSameDlLengthOfSelLine(), c.paneMm);
    line->m_steel.length = 1.0f;
    list.setSelLineDlLength(c.paneMm);
    EXPECT_FLOAT_EQ(line->m_steel.length, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Units, TypedInCell,
    testing::Values(
        // 6500 mm in a list measuring shapes in metres is 6.5 m: 650 m,
        // 1605.5 kg, 54.2 stock bars of 12 m: 55.
        CellCase{"millimetresOverMetres", CVes_Template::kMetre, CVes_Template::kMillimetre, "6500",
                 6500.0f, "6500.0", "650.00", "1605.500", "1605.50", "1605.5", 6500},
        // 6505 mm over centimetres is 650.5 cm: 650.5 m, 1606.735 kg.
        CellCase{"millimetresOverCentimetres", CVes_Template::kCentimetre, CVes_Template::kMillimetre,
                 "6505", 6505.0f, "6505.0", "650.50", "1606.735", "1606.74", "1606.7", 6505},
        // 650.5 cm over metres is 6.505 m.
        CellCase{"centimetresOverMetres", CVes_Template::kMetre, CVes_Template::kCentimetre, "650.5",
                 6505.0f, "650.5", "650.50", "1606.735", "1606.74", "1606.7", 6505},
        // 6.5 m over millimetres is 6500 mm.
        CellCase{"metresOverMillimetres", CVes_Template::kMillimetre, CVes_Template::kMetre, "6.5",
                 6500.0f, "6.5", "650.00", "1605.500", "1605.50", "1605.5", 6500},
        // One unit: taken as typed.
        CellCase{"millimetresOverMillimetres", CVes_Template::kMillimetre, CVes_Template::kMillimetre,
                 "6500", 6500.0f, "6500.0", "650.00", "1605.500", "1605.50", "1605.5", 6500}),
    [](const auto& info) { return std::string(info.param.name); });

// A formula typed into a dimension means what it says in the sheet's unit,
// wherever it is evaluated again: "=L1+0.05" in a metre list is 50 mm more
// than L1 (it was 0.05 mm, 3000 cut where 3050 was meant), follows L1 in
// metres, and keeps its length through a file in metres, a switch of the
// list to millimetres and a file in millimetres.
TEST(TypedFormula, IsReadInTheSheetsUnitWhereverItIsEvaluated)
{
    test::HostScope host;
    const QString first = QDir(qEnvironmentVariable("RODO_HOME")).filePath("rodo-typedformula-m.pld");
    const QString second = QDir(qEnvironmentVariable("RODO_HOME")).filePath("rodo-typedformula-mm.pld");
    CVes_SetupTable list;
    prepare(list, CVes_Template::kMetre);
    CVes_SetupTableLine* line =
        test::addBar(list, "1", 3, 20.0f, test::kLBar, {{"L1", 3000.0}, {"L2", 450.0}}, 100);
    CVes_Steel& bar = line->m_steel;
    list.refreshCurPage();
    list.setPageTo(1, 1);
    const int row = rowOf(list, line);
    ASSERT_EQ(list.getLine(row), line);
    barlist::EditedVariable l2{barlist::EditedVariable::Source::Shape, QStringLiteral("L2")};
    ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColShape, QStringLiteral("=L1+0.05"), l2));
    EXPECT_DOUBLE_EQ(bar.getVarValue(QStringLiteral("L2")), 3050.0);
    // Measured, the formula is evaluated again: the same bar as one typed
    // 3 m and 3.05 m.
    CVes_Steel typed = test::addBar(list, "2", 3, 20.0f, test::kLBar,
                                    {{"L1", 3000.0}, {"L2", 3050.0}}, 100)->m_steel;
    const float length = typed.getLength(0);
    EXPECT_EQ(bar.getLength(0), length);

    barlist::EditedVariable l1{barlist::EditedVariable::Source::Shape, QStringLiteral("L1")};
    ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColShape, QStringLiteral("4"), l1));
    typed.setVarValue(QStringLiteral("L1"), 4000.0);
    typed.setVarValue(QStringLiteral("L2"), 4050.0);
    const float longer = typed.getLength(0);
    EXPECT_EQ(bar.getLength(0), longer);
    EXPECT_EQ(line->m_steel.getVar(QStringLiteral("L2"))->formulaIn(
                  platform::LengthUnit::Metre, [](const QString&) { return true; }),
              QStringLiteral("L1+0.05"));

    // Through a file in metres, then one in millimetres.
    ASSERT_EQ(list.SaveFile(first), 1);
    CVes_SetupTable back;
    ASSERT_EQ(back.OpenFile(first), 1);
    const auto barOf = [](CVes_SetupTable& t) -> CVes_Steel* {
        for (CVes_TableBaseLine* base : t.lines()) {
            auto* l = static_cast<CVes_SetupTableLine*>(base);
            if (l->isSteelLine() && l->m_steel.number == QLatin1String("1"))
                return &l->m_steel;
        }
        return nullptr;
    };
    ASSERT_NE(barOf(back), nullptr);
    EXPECT_EQ(barOf(back)->getLength(0), longer);
    back.m_units[CVes_SetupTable::kColShape] = CVes_Template::kMillimetre;
    ASSERT_EQ(back.SaveFile(second), 1);
    CVes_SetupTable again;
    ASSERT_EQ(again.OpenFile(second), 1);
    ASSERT_NE(barOf(again), nullptr);
    EXPECT_EQ(again.shapeLengthUnit(), platform::LengthUnit::Millimetre);
    EXPECT_EQ(barOf(again)->getLength(0), longer);
    const CVes_Variable* stored = barOf(again)->getVar(QStringLiteral("L2"));
    EXPECT_EQ(stored->m_formulaUnit, platform::LengthUnit::Millimetre);
    // A change of L1 in millimetres is still followed.
    barOf(again)->setVarValue(QStringLiteral("L1"), 3000.0);
    EXPECT_EQ(barOf(again)->getLength(0), length);
    EXPECT_TRUE(host->messageTexts().isEmpty());
    QFile::remove(first);
    QFile::remove(second);
}

// A hook of the rule tables is a whole number of millimetres in every unit
// the shapes are typed in: the tables by diameter give C12's 90° hook, with
// dimensions inside the bar, 12 + 155 = 167 mm, so a bar L = 6000 with a hook
// at each end is cut 6334 mm; 100 of them are 633.40 m, 562.459 kg at
// 0.888 kg/m on every sheet (in centimetres a hook was cut to 166 mm: 6332).
// The tables by grade give an HPB300 6 mm stirrup of 1500 × 1500, inside
// dimensions, 6159 mm in every unit (in centimetres and metres it was cut
// 6158).
struct HookCase {
    const char* name;
    int unit;
    void (*rules)(envora::Settings&);
    CSteelRecordId shape;
    int grade;
    float d;
    std::vector<std::pair<const char*, const char*>> typed;  // in the unit
    const char* cut;      // the tag's cut length, mm
    const char* metres;   // 100 bars
    const char* kg;
};

void PrintTo(const HookCase& c, std::ostream* os)
{
    *os << c.name;
}

void hookTablesByDiameter(envora::Settings& s)
{
    s.steel.adjustType = 2;
    s.steel.dimType = 1;
}

void hookTablesByGrade(envora::Settings& s)
{
    s.gu.adjustType = 1;
}

class HookTables : public testing::TestWithParam<HookCase> {};

TEST_P(HookTables, CutTheSameLengthInEveryUnit)
{
    const HookCase& c = GetParam();
    test::HostScope host;
    test::CacheScope scope;
    test::CacheScope::resetRules(c.rules);
    CVes_SetupTable list;
    prepare(list, c.unit);
    CVes_SetupTableLine* line = test::addBar(list, "1", c.grade, c.d, c.shape, {}, 100);
    line->m_steel.setOutDim(0);
    list.refreshCurPage();
    list.setPageTo(1, 1);
    const int row = rowOf(list, line);
    ASSERT_EQ(list.getLine(row), line);
    for (const auto& [name, text] : c.typed) {
        barlist::EditedVariable edited{barlist::EditedVariable::Source::Shape, QString::fromUtf8(name)};
        ASSERT_TRUE(barlist::commitEntry(list, row, CVes_SetupTable::kColShape, QString::fromUtf8(text),
                                         edited))
            << name;
    }
    const Figures f = figuresOf(list);
    EXPECT_EQ(f.pageMetres.toStdString(), c.metres);
    EXPECT_EQ(f.pageKg.toStdString(), c.kg);
    EXPECT_TRUE(f.summaryRow.endsWith(QStringLiteral("|%1|%2").arg(c.metres, c.kg)))
        << f.summaryRow.toStdString();
    EXPECT_TRUE(f.quantityRow.endsWith(QStringLiteral("|%1|%2").arg(c.metres, c.kg)))
        << f.quantityRow.toStdString();
    EXPECT_TRUE(f.processingRow.contains(QStringLiteral("|%1|").arg(c.metres)))
        << f.processingRow.toStdString();
    std::unique_ptr<CVes_LiaoPaiTable> tags(list.toLiaoPaiTable(nullptr));
    ASSERT_EQ(tags->m_lpList.size(), 1u);
    EXPECT_EQ(tags->m_lpList.front().texts().value(9).toStdString(), c.cut);
}

const CSteelRecordId kNinetyHooks(190, 4);

INSTANTIATE_TEST_SUITE_P(
    Units, HookTables,
    testing::Values(
        HookCase{"byDiameterMillimetres", CVes_Template::kMillimetre, hookTablesByDiameter, kNinetyHooks, 3, 12.0f,
                 {{"L", "6000"}}, "6334", "633.40", "562.459"},
        HookCase{"byDiameterCentimetres", CVes_Template::kCentimetre, hookTablesByDiameter, kNinetyHooks, 3, 12.0f,
                 {{"L", "600"}}, "6334", "633.40", "562.459"},
        HookCase{"byDiameterMetres", CVes_Template::kMetre, hookTablesByDiameter, kNinetyHooks, 3, 12.0f,
                 {{"L", "6"}}, "6334", "633.40", "562.459"},
        HookCase{"byGradeMillimetres", CVes_Template::kMillimetre, hookTablesByGrade, test::kHoop, 1, 6.0f,
                 {{"H", "1500"}, {"B", "1500"}}, "6159", "615.90", "136.730"},
        HookCase{"byGradeCentimetres", CVes_Template::kCentimetre, hookTablesByGrade, test::kHoop, 1, 6.0f,
                 {{"H", "150"}, {"B", "150"}}, "6159", "615.90", "136.730"},
        HookCase{"byGradeMetres", CVes_Template::kMetre, hookTablesByGrade, test::kHoop, 1, 6.0f,
                 {{"H", "1.5"}, {"B", "1.5"}}, "6159", "615.90", "136.730"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
