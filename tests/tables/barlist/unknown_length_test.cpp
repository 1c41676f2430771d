// A list read where the system library of shapes is missing: its computed
// bars cannot be worked out. Each keeps the one length it was saved with,
// in millimetres whatever the units of the list's columns, on the sorted
// sheet as on the list, and a graded bar has lost its range: the user is
// told which bars those are, and the data check of every sheet names them.
//
// The list: 100 C20 bars of 6500 mm, and a graded C20 bar of 3000 to
// 2100 mm in 4 lengths, 3 sets (2550 mm a bar: 30.60 m, 75.582 kg; counted
// at its first length alone 36.00 m, 88.920 kg).

#include "tables/barlist/setuptable.h"

#include "core/model/modelrecordlib.h"
#include "core/model/recordcache.h"
#include "tables/framework/barcheck.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tests/support/datafolder.h"
#include "tests/tables/barlist/barlist_pages.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct UnknownLengthCase {
    const char* name;
    int shapeUnit;
    int cutUnit;
    const char* cut;    // the 6500 mm bar in the cut-length column's unit
};

void PrintTo(const UnknownLengthCase& c, std::ostream* os) { *os << c.name; }

class UnknownLength : public testing::TestWithParam<UnknownLengthCase> {
protected:
    void SetUp() override
    {
        const UnknownLengthCase& c = GetParam();
        const QString file = folder.path() + QStringLiteral("list.pld");
        {
            CVes_SetupTable made;
            made.clearnAllLine();
            made.m_rowNum = 10;
            made.m_units[CVes_SetupTable::kColShape] = c.shapeUnit;
            made.m_units[CVes_SetupTable::kColCutLength] = c.cutUnit;
            made.getSortRules().m_calcLossBar = 0;
            made.getSortRules().m_calcLossWire = 0;
            test::addElement(made, "KL1", 1);
            test::addBar(made, "1", 3, 20.0f, test::kListStraight, {{"L", 6500.0}}, 100);
            CVes_Steel& graded =
                test::addBar(made, "2", 3, 20.0f, test::kListStraight, {{"L", 3000.0}}, 3)->m_steel;
            graded.setMultiVal(1);
            graded.setMultiGroup(4);
            graded.setVarValueE(QStringLiteral("L"), 2100.0);
            // Saved with the lengths worked out, as summing the list leaves them.
            for (CVes_TableBaseLine* line : made.lines())
                if (CVes_BarCore* bar = line->getSteel())
                    bar->calculateLength(0);
            ASSERT_EQ(made.SaveFile(file), 1);
            QString findings;
            ASSERT_EQ(made.CheckData(findings), 1) << "with the library, nothing to tell";
            ASSERT_TRUE(unknownLengthsText(made).isEmpty());
        }
        ASSERT_TRUE(QFile::remove(CVes_ModelRecordMainLib::sysLibPath()));
        clearTheUseRecordArray();
        ASSERT_EQ(list.OpenFile(file), 1);
        list.setPageTo(1, 1);
    }
    void TearDown() override { clearTheUseRecordArray(); }

    CVes_BarCore& barOfSorted(CVes_SortBarSheet& sorted, const char* origin)
    {
        for (CVes_TableBaseLine* line : sorted.lines()) {
            CVes_BarCore* bar = line->getSteel();
            if (bar && bar->remark.startsWith(QString::fromUtf8(origin)))
                return *bar;
        }
        ADD_FAILURE() << "no sorted row from bar " << origin;
        static CVes_BarCore none;
        return none;
    }

    test::FreshDataFolder folder;
    CVes_SetupTable list;
};

TEST_P(UnknownLength, AComputedBarKeepsItsSavedLengthOnTheSortedSheet)
{
    std::unique_ptr<CVes_SortBarSheet> sorted(list.SortSteel(nullptr, 0));
    const CVes_SortBarSheet::BarTexts texts = sorted->barTexts(barOfSorted(*sorted, "1("));
    EXPECT_EQ(texts.cutLength, QString::fromUtf8(GetParam().cut));
    EXPECT_EQ(texts.totalLength, "650.00");
    EXPECT_EQ(texts.weight, "1605.500");
}

TEST_P(UnknownLength, TheBarsAreNamedBeforeAnySheetCountsThem)
{
    EXPECT_EQ(unknownLengthsText(list),
              QStringLiteral("以下钢筋的大样不在钢筋库中，长度无法计算（变长钢筋的各根长度也是），"
                             "各表只按保存的一个长度计算其总长和重量：\n第1页第2行 1号钢筋\n"
                             "第1页第3行 2号钢筋\n钢筋库恢复后，这些钢筋即按其大样计算。"));
}

// F3 of the list, of the quantity sheet and of the processing sheet made
// from it name both bars; nothing else is found.
TEST_P(UnknownLength, EveryDataCheckNamesTheBars)
{
    const QString plain = QStringLiteral("<b>第1号钢筋</b>的大样190-1不在钢筋库中，"
                                         "<b>断料长度</b>无法计算，各表只按保存的长度6500计！");
    const QString entry = QStringLiteral("<b>第2号钢筋</b>的大样190-1不在钢筋库中，"
                                         "<b>变长钢筋的各根长度</b>无法计算，各表只按保存的长度3000计！");
    QString findings;
    EXPECT_EQ(list.CheckData(findings), 0);
    EXPECT_TRUE(findings.contains(QStringLiteral("第1页/第2行 ") + plain)) << findings.toStdString();
    EXPECT_TRUE(findings.contains(QStringLiteral("第1页/第3行 ") + entry)) << findings.toStdString();
    EXPECT_EQ(findings.count(QStringLiteral("<LI>")), 2) << findings.toStdString();

    CVes_SLTable quantity;
    quantity.clearnAllLine();
    for (CVes_SLTableLine* row : list.transformSL(0))
        quantity.appendLine(row);
    quantity.refreshCurPage();
    findings.clear();
    EXPECT_EQ(quantity.CheckData(findings), 0);
    EXPECT_TRUE(findings.contains(entry)) << findings.toStdString();

    CVes_ProcessTable processing;
    processing.clearnAllLine();
    processing.import(list.transformProcess(0, 1));
    findings.clear();
    EXPECT_EQ(processing.CheckData(findings), 0);
    EXPECT_TRUE(findings.contains(entry)) << findings.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Units, UnknownLength,
    testing::Values(UnknownLengthCase{"Millimetres", CVes_Template::kMillimetre,
                                     CVes_Template::kMillimetre, "6500"},
                    UnknownLengthCase{"Metres", CVes_Template::kMetre, CVes_Template::kMetre, "6.50"},
                    UnknownLengthCase{"CutInCentimetres", CVes_Template::kMillimetre,
                                     CVes_Template::kCentimetre, "650"},
                    UnknownLengthCase{"CutInMetres", CVes_Template::kMillimetre,
                                     CVes_Template::kMetre, "6.50"}),
    [](const testing::TestParamInfo<UnknownLengthCase>& info) { return std::string(info.param.name); });

} // namespace
