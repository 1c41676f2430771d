/*
 * Writes the summary rows that the sheets share, each handed to an AppendRow callback in the order
 * the sheet shows them. appendSizeRows walks the whole list through barsum::forEachSize, weighs
 * each size, adds the rules' loss and builds up an ItemSums and a cost. appendBreakdownRows and
 * appendTotalRows then turn those sums into the "其中" rows and the closing rows, so the size rows
 * must be written first. Group and joint rows sort the caller's items in place before writing
 * them.
 */
#include "tables/shared/summaryrows.h"

#include "core/geometry/steeltext.h"
#include "core/model/connecttext.h"
#include "tables/framework/tablehelpers.h"
#include "envora/steelyuancaidata.h"
#include "tables/shared/gradenames.h"
#include "tables/shared/sortrules.h"
#include "tables/shared/sumhelpers.h"

#include <algorithm>

namespace sumrows {

namespace {

using decimals::f2;
using decimals::f3;

// The rows of one class, the first under its label and size.
void appendClass(const AppendRow& append, const ClassSums& sums, int kind, const QString& label,
                 const QString& size)
{
    // Only the class's first row carries its label and size; any later row leaves those cells
    // blank.
    bool first = true;
    // classRows gives one or two rows; for example, ordinary 12.5 with epoxy 0 gives a single
    // coating-0 row with no remark.
    for (const ClassRow& row : classRows(sums.length[kind][0], sums.length[kind][1])) {
        QStringList texts{first ? label : QString(), QString(), first ? size : QString(),
                          f2(sums.length[kind][row.coating]), f3(sums.weight[kind][row.coating])};
        if (!row.remark.isEmpty())
            texts << row.remark;
        append(texts);
        first = false;
    }
}

// The test !(price > 0) treats zero, negative and NaN prices alike as unpriced.
QString priceText(PriceCell cell, float price, double cost)
{
    if (!(price > 0.0f))
        return QStringLiteral("原材未定价");
    if (cell == PriceCell::PriceAndCost)
        return QString::asprintf("%.1f  /  %.2f 元", double(price), cost);
    return QString::asprintf("%.2f 元", cost);
}

} // namespace

std::vector<ClassRow> classRows(double ordinaryLength, double epoxyLength)
{
    static const QString kEpoxy = QStringLiteral("环氧树脂涂层钢筋");
    // The two thresholds differ: epoxy counts only above 0.00001, and ordinary counts as absent
    // below 0.0001. So ordinary 0.00005 with epoxy 3 gives one epoxy row, and 0 with 0 still gives
    // one ordinary row, so a class is never rowless.
    const bool hasEpoxy = epoxyLength > 0.00001;
    if (ordinaryLength < 0.0001 && hasEpoxy)
        return {{1, kEpoxy}};
    if (!hasEpoxy)
        return {{0, QString()}};
    return {{0, QStringLiteral("普通钢筋")}, {1, kEpoxy}};
}

void ItemSums::add(const CVes_SumLengthItem& item, double shown, double withLoss, bool wireRod)
{
    // Index 0 is wire rod and index 1 is bar, matching ClassSums; any coating of 1 or more counts
    // as epoxy-coated.
    const int kind = wireRod ? 0 : 1;
    const int coat = item.coating < 1 ? 0 : 1;
    classes.length[kind][coat] += item.length;
    // The class weight takes the weight the row shows, while the grade and total weights take the
    // weight with loss. The two differ when the loss is not shown in the sizes.
    classes.weight[kind][coat] += shown;
    gradeWeight[item.grade] += withLoss;
    totalWeight += withLoss;
}

void othersLast(SumGroups& groups, std::initializer_list<QString> names)
{
    // Rotating by one moves only the front group to the end and keeps the order of the rest; a
    // lone group is left where it is.
    if (groups.size() > 1 && std::find(names.begin(), names.end(), groups.front().name) != names.end())
        std::rotate(groups.begin(), groups.begin() + 1, groups.end());
}

void sortJoints(SumJointItems& items, int dnOrder)
{
    if (items.size() < 2)
        return;
    // A stable sort keeps the entry order of items with equal type and diameter, and the later
    // reverse flips the type order too.
    std::stable_sort(items.begin(), items.end(),
                     [](const CVes_SumJointItem& a, const CVes_SumJointItem& b) {
                         if (a.type != b.type)
                             return a.type < b.type;
                         return a.diameter < b.diameter;
                     });
    if (dnOrder == 0)
        std::reverse(items.begin(), items.end());
}

void appendJointRows(const AppendRow& append, SumJointItems& items, int dnOrder, int firstType,
                     const std::function<QString(const CVes_SumJointItem&)>& sizeText)
{
    sortJoints(items, dnOrder);
    int number = 1;
    for (const CVes_SumJointItem& item : items) {
        // Skipped items use no number, so the numbers stay consecutive.
        if (item.count < 1 || item.type < firstType)
            continue;
        append({QString(), QString::number(number++), barcore_getConnectString(item.type),
                sizeText(item), QString::number(item.count)});
    }
}

QString lossNote(const CVes_SortRules& rules, const SumLengthItems& items)
{
    if (!rules.m_showLoss)
        return {};
    // The losses some item has added: a loss that is on but meets no bar
    // of its kind is not in the weights.
    bool barLoss = false;
    bool wireLoss = false;
    for (const CVes_SumLengthItem& item : items) {
        if (rules.lossPercent(item.diameter) > 0.0)
            (rules.isWireRod(item.diameter) ? wireLoss : barLoss) = true;
    }
    // Each rate the weights hold, once: bars and wire rod alike at one rate
    // need it said once.
    if (barLoss && wireLoss && rules.m_lossBar != rules.m_lossWire)
        return QString::asprintf("(含损耗=%.1f%%,%.1f%%)", rules.m_lossBar, rules.m_lossWire);
    if (barLoss)
        return QString::asprintf("(含损耗=%.1f%%)", rules.m_lossBar);
    if (wireLoss)
        return QString::asprintf("(含损耗=%.1f%%)", rules.m_lossWire);
    return {};
}

QString totalLossNote(const CVes_SortRules& rules, const SumLengthItems& items)
{
    // An empty note also comes back when m_showLoss is off, so the total can still say "(含损耗)"
    // when some item has a loss.
    const QString shown = lossNote(rules, items);
    if (!shown.isEmpty())
        return shown;
    const bool added = std::any_of(items.begin(), items.end(), [&](const CVes_SumLengthItem& item) {
        return rules.lossPercent(item.diameter) > 0.0;
    });
    return added ? QStringLiteral("(含损耗)") : QString();
}

void appendClassRows(const AppendRow& append, const ClassSums& sums, float wireDN)
{
    // The one wire diameter text splits the classes: class 0 is d≤t and class 1 is d＞t.
    const QString t = DNtoString(wireDN);
    appendClass(append, sums, 0, QStringLiteral("按钢筋直径分类"), QStringLiteral("d≤") + t);
    appendClass(append, sums, 1, QString(), QStringLiteral("d＞") + t);
}

void appendGradeRows(const AppendRow& append, const std::map<int, double>& gradeWeight)
{
    // The rows in the breakdown's order; grades that share a text (those
    // without a name) share its row.
    std::map<int, std::pair<QString, double>> rows;
    for (const auto& [grade, weight] : gradeWeight) {
        // Keying by breakdownOrder makes the map iterate in breakdown order. Grades that share an
        // order key merge into one row, whose weights add up.
        auto& row = rows[gradenames::breakdownOrder(grade)];
        row.first = gradenames::breakdownText(grade);
        row.second += weight;
    }
    bool first = true;
    for (const auto& [order, row] : rows) {
        // A grade of no weight (bars measuring nothing) has no row.
        if (!(row.second > 0.00001))
            continue;
        // The label goes on the first row actually written, so a skipped grade of no weight does
        // not take it.
        append({first ? QStringLiteral("按钢筋级别分类") : QString(), QString(), row.first,
                QString(), f2(row.second)});
        first = false;
    }
}

void appendTotalRows(const AppendRow& append, double totalWeight, bool english,
                     const QString& lossNote, bool priced, double totalCost)
{
    // The empty row sets the totals apart from the rows above.
    append({});
    QStringList total{english ? QStringLiteral("Total Weight") : QStringLiteral("总重"),
                      QString(), QString(), QString(),
                      QString::asprintf("%.3f", totalWeight)};
    if (!lossNote.isEmpty())
        total << lossNote;
    append(total);
    if (priced)
        append({english ? QStringLiteral("Total Cost") : QStringLiteral("总金额"), QString(),
                QString(), QString(), QString::asprintf("%.2f 元", totalCost)});
}

} // namespace sumrows

namespace sumrows {

void appendGroupRows(const AppendRow& append, SumGroups& groups,
                     std::initializer_list<QString> others, int dnOrder, const ItemUnits& units,
                     bool headerWeight)
{
    othersLast(groups, others);
    for (CVes_SumGroup& group : groups) {
        // Sorting in place reorders the caller's groups, and the header sum below is taken over
        // the same items.
        barsum::sortLengths(group.lengths, dnOrder);
        QStringList rows;
        double sum = 0.0;
        // The header sum and each row weigh by the same lambda, so the header equals the sum of
        // its rows to the last digit.
        const auto weightOf = [&units](const CVes_SumLengthItem& item) {
            return barsum::weightOf(item, units.toWeight, units.toMetre);
        };
        for (const CVes_SumLengthItem& item : group.lengths)
            sum += weightOf(item);
        if (headerWeight)
            append({group.name, QString(), QString(), QString(), f3(sum)});
        else
            append({group.name});
        int number = 1;
        for (const CVes_SumLengthItem& item : group.lengths)
            append({QString(), QString::number(number++),
                    Steel_GradeDNToTableString(item.grade, item.diameter, item.coating),
                    f2(item.length), f3(weightOf(item))});
    }
}

QStringList sizeHeading(const CVes_SortRules& rules, const SumLengthItems& items, bool english)
{
    QStringList heading{english ? QStringLiteral("Total") : QStringLiteral("各规格合计")};
    // A loss place of 1 puts the loss in each size, so the note goes in the heading.
    if (rules.m_lossPlace == 1)
        heading << lossNote(rules, items);
    return heading;
}

SizeTotals appendSizeRows(const AppendRow& append, SumLengthItems& items,
                          const CVes_SortRules& rules, CVes_SteelYuanCaiDataLib& own,
                          const ItemUnits& units, PriceCell price)
{
    const bool lossInItems = rules.m_lossPlace == 1;
    SizeTotals totals;
    barsum::forEachSize(items, rules.m_dnOrder, own,
                        [&](const CVes_SumLengthItem& item, int number,
                            const CVes_SteelYuanCaiData& stock) {
        // The price cell costs the weight shown, while the total cost uses the weight with loss.
        // For example, 500 with perTonne 1000 and price 4000 gives 500 / 1000 * 4000 = 2000.
        const double weight = barsum::weightOf(item, units.toWeight, units.toMetre);
        const double withLoss = rules.withLoss(weight, item.diameter);
        const double shown = lossInItems ? withLoss : weight;
        QStringList row{QString(), QString::number(number),
                        Steel_GradeDNToTableString(item.grade, item.diameter, item.coating),
                        f2(item.length), f3(shown)};
        if (price != PriceCell::None)
            row << priceText(price, stock.price,
                             barsum::costOf(shown, units.perTonne, stock.price));
        // The total cost is of the weights with loss, wherever the loss is shown.
        if (stock.price > 0.0f)
            totals.cost += barsum::costOf(withLoss, units.perTonne, stock.price);
        append(row);
        // Each size is filed as wire rod or bar by its diameter under the rules.
        totals.sums.add(item, shown, withLoss, rules.isWireRod(item.diameter));
    });
    return totals;
}

bool appendBreakdownRows(const AppendRow& append, const CVes_SortRules& rules,
                         const ItemSums& sums)
{
    // With only the stirrup fee asked for, this writes just the empty row and "其中"; the caller
    // then writes the fee row itself.
    if (!(rules.m_sumByDnClass || rules.m_sumByGrade || rules.m_calcStirrupFee))
        return false;
    append({});
    append({QStringLiteral("其中")});
    if (rules.m_sumByDnClass)
        appendClassRows(append, sums.classes, rules.m_wireDN);
    if (rules.m_sumByGrade)
        appendGradeRows(append, sums.gradeWeight);
    return true;
}

QStringList stirrupFeeRow(const QString& label, std::int64_t count, float fee,
                          const CVes_SortRules& rules)
{
    // %1 formats the 64-bit count in full, and the fee and the fee a stirrup are shown to two
    // decimals.
    return {label, QString(), QString(), QStringLiteral("%1根").arg(count),
            QString::asprintf("%.2f元", double(fee)),
            QString::asprintf("（%.2f元/根）", double(rules.m_stirrupFee))};
}

} // namespace sumrows
