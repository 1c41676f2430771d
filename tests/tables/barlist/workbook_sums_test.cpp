// Every workbook made from one small bar list, read back as a spreadsheet
// reads it (a cell typed "s" or "inlineStr" is a text, any other a number):
// what =SUM gives over each column of counts, lengths, weights, prices and
// costs is the total the pages show, worked out here by hand.
//
// The list, without loss, raw stock priced 4000 (20), 4200 (12) and 4100
// (16) 元 a tonne, stock bars 9 m (20, 12) and 12 m (16); unit weights 2.47,
// 0.888 and 1.58 kg/m:
//   KL1 × 2  bar 1  20   6000 × 4           8 bars   48.00 m  118.560 kg  474.24 元
//            bar 2  12   2000～3000, 5 a group × 3 groups
//                                          30 bars   75.00 m   66.600 kg  279.72 元
//   L1 × 1   bar 3  16   2345 × 10         10 bars   23.45 m   37.051 kg  151.91 元
//   the list                               48 bars  146.45 m  222.211 kg  905.87 元
// Bought: 20: 48 m → 6 bars (54 m, 133.380 kg, 533.52 元); 12: 75 m → 9 bars
// (81 m, 71.928 kg, 302.10 元); 16: 23.45 m → 2 bars (24 m, 37.920 kg,
// 155.47 元): 17 bars, 243.228 kg, 991.09 元.

#include "barlist_pages.h"
#include "summary_support.h"

#include "tables/processing/processlisttable.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sltableline.h"
#include "tables/quantity/steeljinhuosumarytable.h"
#include "tests/support/exportedbook.h"
#include "tests/support/recordinghost.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// A sheet of a saved workbook as a spreadsheet reads it: its number cells
// and its text cells by column letter and row.
class ReadSheet {
public:
    ReadSheet(const QString& path, int index) : m_book(path, index)
    {
        const QString xml = m_book.sheet();
        const QRegularExpression cell(
            QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"([^>]*?)(?:/>|>(.*?)</c>)"));
        for (auto it = cell.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            const std::pair<QString, int> place{m.captured(1), m.captured(2).toInt()};
            const QString attributes = m.captured(3);
            const auto value = QRegularExpression(QStringLiteral("<v>([^<]*)</v>")).match(m.captured(4));
            if (!value.hasMatch())
                continue;
            if (attributes.contains(QStringLiteral("t=\"s\""))
                || attributes.contains(QStringLiteral("t=\"inlineStr\""))
                || attributes.contains(QStringLiteral("t=\"str\""))) {
                m_texts[place] = m_book.text(place.first + QString::number(place.second));
            } else {
                m_numbers[place] = value.captured(1).toDouble();
            }
        }
    }

    const test::ExportedBook& book() const { return m_book; }

    // The column whose caption (row 5, line breaks left out) starts with
    // `caption`; empty for none.
    QString column(const QString& caption) const
    {
        for (const auto& [place, text] : m_texts) {
            if (place.second == 5 && QString(text).remove(u'\n').startsWith(caption))
                return place.first;
        }
        return {};
    }
    // The first row from row 6 whose cell in `column` reads `text`; 0 for none.
    int rowOf(const QString& column, const QString& text) const
    {
        for (const auto& [place, shown] : m_texts) {
            if (place.first == column && place.second >= 6 && shown == text)
                return place.second;
        }
        return 0;
    }
    std::optional<double> number(const QString& column, int row) const
    {
        const auto found = m_numbers.find({column, row});
        return found == m_numbers.end() ? std::nullopt : std::optional(found->second);
    }
    // =SUM over the column's rows `first` to `last`.
    double sum(const QString& column, int first = 6, int last = 1048576) const
    {
        double sum = 0;
        for (const auto& [place, value] : m_numbers) {
            if (place.first == column && place.second >= first && place.second <= last)
                sum += value;
        }
        return sum;
    }
    // The column's cells from row 6 on that are texts holding a digit.
    QStringList textsWithDigits(const QString& column) const
    {
        static const QRegularExpression digit(QStringLiteral("\\d"));
        QStringList found;
        for (const auto& [place, text] : m_texts) {
            if (place.first == column && place.second >= 6 && text.contains(digit))
                found << place.first + QString::number(place.second) + QStringLiteral(" \"") + text + u'"';
        }
        return found;
    }

private:
    test::ExportedBook m_book;
    std::map<std::pair<QString, int>, double> m_numbers;
    std::map<std::pair<QString, int>, QString> m_texts;
};

class WorkbookSums : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::canReadWorkbooks())
            GTEST_SKIP() << "unzip is not installed";
        list.clearnAllLine();
        list.setDefaultEleNum(1);
        CVes_SortRules& rules = list.getSortRules();
        rules.m_calcLossBar = 0;
        rules.m_calcLossWire = 0;
        rules.m_autoPrice = 1;
        rules.m_dnOrder = 1;
        list.getYuanCaiLib().removeAll();
        test::writeStock({stock(20.0f, 9000, 4000.0f), stock(12.0f, 9000, 4200.0f),
                          stock(16.0f, 12000, 4100.0f)});

        test::addElement(list, "KL1", 2);
        test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 6000}}, 4);
        CVes_SetupTableLine* graded =
            test::addBar(list, "2", 3, 12.0f, test::kListStraight, {{"L", 2000}}, 3);
        graded->m_steel.setMultiVal(1);
        graded->m_steel.setMultiGroup(5);
        graded->m_steel.setVarValueE(QStringLiteral("L"), 3000.0);
        test::addElement(list, "L1", 1);
        test::addBar(list, "3", 3, 16.0f, test::kListStraight, {{"L", 2345}}, 10);
        list.refreshCurPage();
    }

    static CVes_SteelYuanCaiData stock(float d, int length, float price)
    {
        CVes_SteelYuanCaiData r;
        r.DN = d;
        r.grade = 3;
        r.length = length;
        r.price = price;
        return r;
    }

    // The workbook the sheet's export showed the user; empty when none.
    QString exported(CVes_TableBase& table)
    {
        host->clear();
        table.exportExcel();
        const QStringList opened = host->opened();
        return opened.size() == 1 ? opened.first() : QString();
    }

    test::ExportFolder folder;
    test::HostScope host;
    test::StockFileAway stockFile;
    CVes_SetupTable list;
};

// How far a sum of values each shown to `decimals` may lie from the exact
// total.
double rounding(int values, int decimals)
{
    return values * 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

TEST_F(WorkbookSums, TheBarListsWorkbookAddsUpToItsTotals)
{
    const QString path = exported(list);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(test::ExportedBook(path, 1).sheetNames(),
              (QStringList{"配料单", "钢筋排序表", "钢筋汇总表", "钢筋接头汇总表"}));

    const ReadSheet bars(path, 1);
    const QString count = bars.column(QStringLiteral("每件根数"));
    const QString total = bars.column(QStringLiteral("总根数"));
    // The graded bar's cells hold its bars and show its groups.
    const int gradedRow = bars.rowOf(QStringLiteral("A"), QStringLiteral("2"));
    ASSERT_GT(gradedRow, 0);
    EXPECT_EQ(bars.number(count, gradedRow), std::optional(15.0));
    EXPECT_EQ(bars.book().shown(count + QString::number(gradedRow)), QStringLiteral("5支/组\n共3组"));
    EXPECT_EQ(bars.number(total, gradedRow), std::optional(30.0));
    EXPECT_EQ(bars.book().shown(total + QString::number(gradedRow)), QStringLiteral("5支/组\n共6组"));
    EXPECT_EQ(bars.sum(total), 48);
    // The elements' "2件" are no bars.
    EXPECT_EQ(bars.sum(count), 4 + 15 + 10);
    EXPECT_NEAR(bars.sum(bars.column(QStringLiteral("总长"))), 146.45, rounding(3, 2));
    EXPECT_NEAR(bars.sum(bars.column(QStringLiteral("总重"))), 222.211, rounding(3, 3));
    // No stray separator above the table.
    for (const char* cell : {"A2", "A3", "A4"})
        EXPECT_NE(bars.book().text(QString::fromLatin1(cell)), QStringLiteral("：")) << cell;

    const ReadSheet sorted(path, 2);
    const int sizes = sorted.rowOf(QStringLiteral("B"), QStringLiteral("合计"));
    ASSERT_GT(sizes, 6);
    EXPECT_EQ(sorted.sum(sorted.column(QStringLiteral("总根数")), 6, sizes - 1), 48);
    EXPECT_NEAR(sorted.sum(sorted.column(QStringLiteral("总重量")), 6, sizes - 1), 222.211, rounding(3, 3));
    for (const char* cell : {"A2", "A3", "A4"})
        EXPECT_NE(sorted.book().text(QString::fromLatin1(cell)), QStringLiteral("：")) << cell;

    const ReadSheet summary(path, 3);
    const QString weight = summary.column(QStringLiteral("总重量"));
    const QString price = summary.column(QStringLiteral("备注"));
    const int heading = summary.rowOf(QStringLiteral("A"), QStringLiteral("各规格合计"));
    const int totalRow = summary.rowOf(QStringLiteral("A"), QStringLiteral("总重"));
    const int costRow = summary.rowOf(QStringLiteral("A"), QStringLiteral("总金额"));
    ASSERT_GT(heading, 0);
    ASSERT_GT(totalRow, heading + 3);
    ASSERT_GT(costRow, totalRow);
    EXPECT_NEAR(summary.sum(weight, heading + 1, totalRow - 1), 222.211, rounding(3, 3));
    EXPECT_NEAR(*summary.number(weight, totalRow), 222.211, rounding(1, 3));
    // Each size's price and cost shows as on the page; its cost is the
    // cell's number, and the costs add up to the total cost.
    EXPECT_EQ(summary.book().shown(price + QString::number(heading + 1)), QStringLiteral("4200.0  /  279.72 元"));
    EXPECT_EQ(summary.number(price, heading + 1), std::optional(279.72));
    EXPECT_NEAR(summary.sum(price, heading + 1, totalRow - 1), 905.87, rounding(3, 2));
    EXPECT_NEAR(*summary.number(weight, costRow), 905.87, rounding(1, 2));
    EXPECT_EQ(summary.book().shown(weight + QString::number(costRow)), QStringLiteral("905.87 元"));
}

TEST_F(WorkbookSums, TheProcessingSheetsWorkbooksAddUpToTheListsBars)
{
    CVes_ProcessTable process;
    process.import(list.transformProcess());
    const QString path = exported(process);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(test::ExportedBook(path, 1).sheetNames(), (QStringList{"加工明细单", "加工汇总单"}));
    const ReadSheet detail(path, 1);
    EXPECT_EQ(detail.sum(detail.column(QStringLiteral("总根数"))), 48);
    EXPECT_EQ(detail.textsWithDigits(detail.column(QStringLiteral("总根数"))), QStringList());

    // The summary's bars, above its totals by size and kind.
    const ReadSheet joined(path, 2);
    const QString count = joined.column(QStringLiteral("总根数"));
    int lastBar = 6;
    while (!joined.book().text(QStringLiteral("B%1").arg(lastBar + 1)).isEmpty()
           && joined.book().text(QStringLiteral("A%1").arg(lastBar + 1)).toInt() > 0)
        ++lastBar;
    EXPECT_EQ(joined.sum(count, 6, lastBar), 48);
    // Its columns stand in the page's order.
    EXPECT_EQ(count, QStringLiteral("E"));
    EXPECT_EQ(joined.column(QStringLiteral("总长")), QStringLiteral("F"));
    const QString weight = joined.column(QStringLiteral("总重"));
    EXPECT_EQ(weight, QStringLiteral("G"));
    EXPECT_EQ(joined.column(QStringLiteral("备注")), QStringLiteral("J"));
    // Its weights are held in full and show one decimal, as the page: the
    // bars' column, the sizes' rows and the kind's total all add up to the
    // same 222.211 kg.
    EXPECT_NEAR(joined.sum(weight, 6, lastBar), 222.211, 1e-6);
    EXPECT_EQ(joined.book().shown(weight + QStringLiteral("6")).count(u'.') == 1
                  ? joined.book().shown(weight + QStringLiteral("6")).section(u'.', 1).size()
                  : -1,
              1);
    int kindTotal = lastBar + 1;
    while (kindTotal < lastBar + 20
           && !joined.book().text(QStringLiteral("A%1").arg(kindTotal)).endsWith(QStringLiteral("总重")))
        ++kindTotal;
    ASSERT_LT(kindTotal, lastBar + 20) << "no total of the bars' kind";
    EXPECT_NEAR(joined.sum(weight, lastBar + 1, kindTotal - 1), 222.211, 1e-6);
    EXPECT_NEAR(joined.number(weight, kindTotal).value_or(0.0), 222.211, 1e-6);
    EXPECT_EQ(joined.book().shown(weight + QString::number(kindTotal)), QStringLiteral("222.2"));
    EXPECT_EQ(joined.textsWithDigits(count), QStringList());

    // The summary exported on its own is the only sheet of its workbook.
    const std::unique_ptr<CVes_ProcessListTable> alone(process.toListSheet(nullptr));
    const QString summaryPath = exported(*alone);
    ASSERT_FALSE(summaryPath.isEmpty());
    EXPECT_EQ(test::ExportedBook(summaryPath, 1).sheetNames(), QStringList{QStringLiteral("加工汇总单")});
    const ReadSheet summary(summaryPath, 1);
    EXPECT_EQ(summary.sum(summary.column(QStringLiteral("总根数")), 6, lastBar), 48);
}

TEST_F(WorkbookSums, TheQuantitySheetsWorkbookAddsUpToTheListsTotals)
{
    CVes_SLTable quantity;
    quantity.getSortRules() = list.getSortRules();
    quantity.import(list.transformSL(0));
    const QString path = exported(quantity);
    ASSERT_FALSE(path.isEmpty());
    const ReadSheet detail(path, 1);
    const QString total = detail.column(QStringLiteral("总根数"));
    EXPECT_EQ(detail.sum(total), 48);
    EXPECT_EQ(detail.textsWithDigits(total), QStringList());
    EXPECT_NEAR(detail.sum(detail.column(QStringLiteral("总重量"))), 222.211, rounding(3, 3));

    const ReadSheet summary(path, 2);
    const QString weight = summary.column(QStringLiteral("总重量"));
    const QString cost = summary.column(QStringLiteral("备注"));
    const int heading = summary.rowOf(QStringLiteral("A"), QStringLiteral("各规格合计"));
    const int totalRow = summary.rowOf(QStringLiteral("A"), QStringLiteral("总重"));
    ASSERT_GT(heading, 0);
    ASSERT_GT(totalRow, heading + 3);
    // The sizes' rows, above the breakdown ("其中") when there is one.
    const int breakdown = summary.rowOf(QStringLiteral("A"), QStringLiteral("其中"));
    const int lastSize = (breakdown > heading ? std::min(breakdown, totalRow) : totalRow) - 1;
    EXPECT_NEAR(summary.sum(weight, heading + 1, lastSize), 222.211, rounding(3, 3));
    EXPECT_NEAR(summary.sum(cost, heading + 1, lastSize), 905.87, rounding(3, 2));
    const int costRow = summary.rowOf(QStringLiteral("A"), QStringLiteral("总金额"));
    ASSERT_GT(costRow, totalRow);
    EXPECT_NEAR(*summary.number(weight, costRow), 905.87, rounding(1, 2));
}

TEST_F(WorkbookSums, ThePurchaseWorkbookAddsUpToItsTotals)
{
    const std::unique_ptr<CVes_SteelJinHuoSumaryTable> purchase(list.JinHuo(nullptr));
    const QString path = exported(*purchase);
    ASSERT_FALSE(path.isEmpty());
    const ReadSheet bought(path, 1);
    const QString count = bought.column(QStringLiteral("原材数量"));
    const QString weight = bought.column(QStringLiteral("总重量"));
    const QString cost = bought.column(QStringLiteral("备注"));
    const int totalRow = bought.rowOf(QStringLiteral("A"), QStringLiteral("总重量"));
    const int costRow = bought.rowOf(QStringLiteral("A"), QStringLiteral("总金额"));
    ASSERT_EQ(totalRow, 6 + 3 + 1);
    ASSERT_GT(costRow, totalRow);
    // The stock bars to buy are numbers shown with their unit.
    EXPECT_EQ(bought.book().shown(count + u'6'), QStringLiteral("9根"));
    EXPECT_EQ(bought.sum(count, 6, totalRow - 1), 6 + 9 + 2);
    EXPECT_EQ(bought.textsWithDigits(count), QStringList());
    EXPECT_NEAR(bought.sum(weight, 6, totalRow - 1), 243.228, rounding(3, 3));
    EXPECT_NEAR(*bought.number(weight, totalRow), 243.228, rounding(1, 3));
    EXPECT_EQ(bought.book().shown(cost + u'6'), QStringLiteral("302.10 元"));
    EXPECT_NEAR(bought.sum(cost, 6, totalRow - 1), 991.09, rounding(3, 2));
    EXPECT_NEAR(*bought.number(cost, costRow), 991.09, rounding(1, 2));
    // The hidden total-length column takes no room in the caption row.
    const std::map<int, double> heights = bought.book().rowHeights();
    EXPECT_TRUE(heights.count(5) == 0 || heights.at(5) <= 3 * 15.0) << heights.at(5);
}

} // namespace
