// The bar list's quantities: counts, lengths, weights and joints of its bar
// rows, as the page summary, the totals of the cover, and the total blocks
// the user appends to the list.

#include "tables/barlist/setuptable.h"

#include "core/model/connecttext.h"
#include "platform/gbk.h"
#include "tables/barlist/countedbars.h"
#include "tables/framework/tablehelpers.h"
#include "tables/shared/summaryrows.h"
#include "tables/shared/sumhelpers.h"
#include "tables/shared/sumitems.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {


using barsum::truncated;
using barsum::weightOf;

// The quantities list their sizes and joints from the smallest diameter up,
// whatever the summaries' diameter order.
constexpr int kSmallFirst = 1;

void sortLengths(SumLengthItems& items)
{
    // Fixes the order argument, so every list sorted through this helper runs from the smallest
    // diameter up.
    barsum::sortLengths(items, kSmallFirst);
}

void sortJoints(SumJointItems& items)
{
    sumrows::sortJoints(items, kSmallFirst);
}

// Uses the joint's own type, and passes the diameter through truncated before it is formatted.
QString jointText2(const CVes_SumJointItem& item)
{
    return barcore_getConnectStringAll2(item.type, truncated(item.diameter), item.thread,
                                        item.otherDiameter, item.otherThread);
}

// Takes the type separately from the item, so callers can pass a type other than item.type (the
// total blocks pass -item.type).
QString jointText(int type, const CVes_SumJointItem& item)
{
    return barcore_getConnectStringAll(type, truncated(item.diameter), item.thread,
                                       item.otherDiameter, item.otherThread);
}

// Builds a text row with the given column/text pairs and returns it as a raw new object, which the
// caller must append or prepend to the table. An empty list gives a text row with no cells set.
CVes_SetupTableLine* textRow(std::initializer_list<std::pair<int, QString>> cells)
{
    auto* row = new CVes_SetupTableLine(int(CVes_SetupTableLine::kTextLine));
    row->setNull(0);
    for (const auto& [column, text] : cells)
        row->SetText(column, text);
    return row;
}

// A bar row with nothing filled in, used as a blank separator before and after the appended
// blocks.
CVes_SetupTableLine* emptyBarRow()
{
    return new CVes_SetupTableLine(int(CVes_SetupTableLine::kSteelLine));
}

// Appends entries to a text, starting a new line before an entry once the
// current line is longer than the width (in GBK bytes).
class LineBreaker {
public:
    explicit LineBreaker(int width) : m_width(width) {}
    // The width is checked before the entry is added, so a line can run past the width by one
    // whole entry. With width 10, a 10-byte line takes the next entry, while an 11-byte line is
    // flushed first.
    void add(const QString& entry)
    {
        if (platform::gbk::byteLength(m_line) > m_width) {
            m_text += m_line + QLatin1Char('\n');
            m_line.clear();
        }
        m_line += entry;
    }
    // Replaces the current line without flushing it, so call it only after finish or on a fresh
    // breaker.
    void start(const QString& line) { m_line = line; }
    // Flushes the current line but keeps the collected text, so every later call returns
    // everything gathered so far.
    QString finish()
    {
        m_text += m_line;
        m_line.clear();
        return m_text;
    }
    // Writes straight to the collected text, bypassing the current line; it belongs right after
    // finish, or its text would land before the unflushed line.
    void append(const QString& text) { m_text += text; }

private:
    int m_width;
    QString m_text;
    QString m_line;
};

} // namespace

void CVes_SetupTable::singleSteelAmount(CVes_Steel* bar, int pieces, double& length,
                                        std::int64_t& count, std::int64_t& midFactor)
{
    // Fills the three outputs by reference through the table's rules: the counted length, the bar
    // count for joints, and the factor for mid joints.
    barsum::singleSteelAmount(bar, pieces, m_rules, length, count, midFactor);
}

// Accumulates into the given lists without clearing them, so callers pass empty ones.
// forCountedBars decides which rows count and with how many pieces. Both lists are sorted smallest
// diameter first only after every row is added.
void CVes_SetupTable::collectAmounts(const TableLineList& rows, SumLengthItems& lengths,
                                     SumJointItems& joints)
{
    forCountedBars(*this, rows, [&](CVes_SetupTableLine& line, int pieces) {
        double length = 0.0;
        std::int64_t count = 0;
        std::int64_t midFactor = 0;
        singleSteelAmount(&line.m_steel, pieces, length, count, midFactor);
        addLengthItem(&line.m_steel, length, lengths);
        addJointItems(&line.m_steel, count, joints);
        addMidJointItems(&line.m_steel, midFactor, joints);
    });
    sortLengths(lengths);
    sortJoints(joints);
}

// Summarises only m_pageLines, the rows of the current page. The result is one text: the
// lengths/weights section, then the joints section when m_sumJoint is set, wrapped at charsPerLine
// GBK bytes.
QString CVes_SetupTable::AmountOfCurPage(int charsPerLine)
{
    const bool english = m_language == 1;
    SumLengthItems lengths;
    SumJointItems joints;
    collectAmounts(m_pageLines, lengths, joints);

    const bool showWeight = m_sumWeight != 0;
    const bool showLength = m_sumLength != 0;
    QString label;
    // With neither weight nor length enabled, the label stays empty and the size loop below is
    // skipped, but finish still runs.
    if (showWeight && showLength)
        label = english ? QStringLiteral("Weight(Length):") : QStringLiteral("重(长):");
    else if (showWeight)
        label = english ? QStringLiteral("Weight:") : QStringLiteral("重量:");
    else if (showLength)
        label = english ? QStringLiteral("Length:") : QStringLiteral("长度:");

    // The factor from kilograms to the unit of the weight column, which defaults to kilograms when
    // no unit is set.
    const double toWeight = transUnit(kKilogram, m_units.value(kColTotalWeight, kKilogram));
    LineBreaker text(charsPerLine);
    text.start(label);
    if (showWeight || showLength) {
        double totalWeight = 0.0;
        double totalLength = 0.0;
        for (const auto& item : lengths) {
            const QString g = Steel_GradeDNToTableString(item.grade, item.diameter, item.coating);
            const double weight = weightOf(item, toWeight);
            const QString L = QString::asprintf("%.2f", item.length);
            const QString W = QString::asprintf("%.2f", weight);
            if (showWeight && showLength)
                text.add(QStringLiteral("{%1：%2(%3)} ").arg(g, W, L));
            else
                text.add(QStringLiteral("{%1：%2} ").arg(g, showLength ? L : W));
            // The totals add the unrounded values, so they can differ from the sum of the printed
            // entries. Two sizes of 1.004 print as 1.00 each, but the total prints 2.01.
            totalWeight += weight;
            totalLength += item.length;
        }
        const QString total = english ? QStringLiteral("Total") : QStringLiteral("总计");
        if (showWeight && showLength)
            text.add(QStringLiteral("{%1：%2(%3) } ")
                         .arg(total, QString::asprintf("%.2f", totalWeight),
                              QString::asprintf("%.2f", totalLength)));
        else
            text.add(QStringLiteral("{%1：%2 } ")
                         .arg(total, QString::asprintf("%.2f", showLength ? totalLength
                                                                           : totalWeight)));
    }
    text.finish();

    if (m_sumJoint) {
        // Only with a summary row height of 2 does the joints section start on a new line;
        // otherwise it follows the length text directly.
        if (m_summaryRowHeight == 2)
            text.append(QStringLiteral("\n"));
        text.start(english ? QStringLiteral("Connect Style：") : QStringLiteral("连接方式："));
        for (const auto& item : joints) {
            // Joint kinds with no joints are left out of the text.
            if (item.count < 1)
                continue;
            const QString n = english ? QStringLiteral("%1} ").arg(item.count)
                                      : QStringLiteral("%1个} ").arg(item.count);
            text.add(QLatin1Char('{') + jointText2(item) + QStringLiteral(", ") + n);
        }
    }
    return text.finish();
}

// Lists the whole table (m_lines), one string per size plus a total weight, and one string per
// joint kind with a positive count.
void CVes_SetupTable::AmountToString(QStringList& weights, QStringList& joints)
{
    SumLengthItems lengthItems;
    SumJointItems jointItems;
    collectAmounts(m_lines, lengthItems, jointItems);

    const int weightUnit = m_units.value(kColTotalWeight, kKilogram);
    const double toWeight = transUnit(kKilogram, weightUnit);
    // The suffix follows the weight column's unit, with kilograms for any unit other than tonnes
    // or grams.
    QString unit = QStringLiteral(" kg");
    if (weightUnit == kTonne)
        unit = QStringLiteral(" t");
    else if (weightUnit == kGram)
        unit = QStringLiteral(" g");

    double sum = 0.0;
    bool withLoss = false;
    for (const auto& item : lengthItems) {
        QString g = Steel_GradeDNToTableString(item.grade, item.diameter, item.coating);
        // Pads short names by two spaces once; this does not pad them to a fixed width.
        if (g.size() < 5)
            g += QStringLiteral("  ");
        const double weight = m_rules.withLoss(weightOf(item, toWeight), item.diameter);
        // The total's label mentions loss as soon as any listed diameter has a nonzero loss
        // percent.
        withLoss = withLoss || m_rules.lossPercent(item.diameter) != 0.0;
        weights << QString::asprintf("%s: %.2f", qUtf8Printable(g), weight) + unit;
        sum += weight;
    }
    // The weights carry the summaries' loss, which the pages' totals do not.
    weights << QString::asprintf(withLoss ? "总重量(含损耗): %.2f" : "总重量: %.2f", sum) + unit;

    for (const auto& item : jointItems) {
        if (item.count > 0)
            joints << jointText2(item) + QStringLiteral(", ") + QStringLiteral("%1个").arg(item.count);
    }
}

// Appends a fixed block below the last row: a blank bar row, a heading, one row per size with
// length and weight, and one row per joint kind.
void CVes_SetupTable::Amount()
{
    // Drops trailing empty rows first, so the block follows the last real row.
    clearNullLineOfEnd();
    const double toMetre = transUnit(kMillimetre, kMetre);
    const double toWeight = transUnit(kKilogram, m_units.value(kColTotalWeight, kKilogram));

    SumLengthItems lengths;
    SumJointItems joints;
    forCountedBars(*this, m_lines, [&](CVes_SetupTableLine& line, int pieces) {
        CVes_Steel& bar = line.m_steel;
        // The length every sheet counts, its hooks in whole millimetres.
        const double length = barsum::countedMetres(bar, pieces, toMetre);
        addLengthItem(&bar, length, lengths);
        // Joints come from the bar count alone; unlike the page summary, no mid joints are added
        // here.
        addJointItems(&bar, barsum::barCount(bar, pieces), joints);
    });
    sortLengths(lengths);
    sortJoints(joints);

    appendLine(emptyBarRow());
    appendLine(textRow({{0, QStringLiteral("合计")}}));
    for (const auto& item : lengths) {
        appendLine(textRow(
            {{kColGrade, Steel_GradeDNToTableString(item.grade, item.diameter, item.coating)},
             {kColTotalLength, QString::asprintf("%.2f", item.length)},
             // In the unit of the weight column, as the bar rows show theirs.
             {kColTotalWeight, QString::asprintf("%.2f", weightOf(item, toWeight))}}));
    }
    // Unlike the summaries, this loop does not skip joint kinds with a zero count.
    for (const auto& item : joints) {
        appendLine(textRow({{kColGrade, jointText(item.type, item) + QStringLiteral(", ")
                                            + QStringLiteral("%1个。").arg(item.count)}}));
    }
    // The page is reset and the edit recorded before AddUndo, so the undo step holds the finished
    // table.
    setPageTo(m_curPage, 1);
    markEdited();
    AddUndo();
}

// Builds the block in a local vector, then appends it to the table or prepends it at the top as
// options.m_place says. options chooses the per-element groups, the whole-table totals and which
// columns (length, weight, joints) get filled.
void CVes_SetupTable::Amount(CVes_totalSteelType& options)
{
    const int weightUnit = m_units.value(kColTotalWeight, kKilogram);
    const double toWeight = transUnit(kKilogram, weightUnit);
    const QString others = QStringLiteral("其它");

    SumLengthItems lengths;
    SumJointItems joints;
    SumGroups groups;
    {
        // Names per row, in table order, for the rows forCountedBars visits.
        QString current = others;
        QHash<const CVes_TableBaseLine*, QString> names;
        // Each row takes the name of the nearest element line above it. Rows before the first
        // element line, and rows that forCountedBars visits but this map lacks, are grouped under
        // others.
        for (CVes_TableBaseLine* base : std::as_const(m_lines)) {
            auto* line = dynamic_cast<CVes_SetupTableLine*>(base);
            if (line && !line->isNull() && line->isElementLine())
                current = line->getElement();
            names.insert(base, current);
        }
        forCountedBars(*this, m_lines, [&](CVes_SetupTableLine& line, int n) {
            double length = 0.0;
            std::int64_t count = 0;
            std::int64_t midFactor = 0;
            singleSteelAmount(&line.m_steel, n, length, count, midFactor);
            const QString name = names.value(&line, others);
            addLengthItem(&line.m_steel, length, lengths);
            addLengthItemByName(&line.m_steel, length, name, groups);
            addBarJoints(&line.m_steel, count, midFactor, joints, name, groups);
        });
    }
    sortLengths(lengths);
    sortJoints(joints);

    std::vector<CVes_SetupTableLine*> block;
    // Placement 0 appends the block below the table with a blank row above it. Placement 1
    // prepends it with a blank row below. Any other nonzero placement prepends it with no blank
    // row.
    if (options.m_place == 0)
        block.push_back(emptyBarRow());
    block.push_back(textRow(
        {{0, QStringLiteral("┌────────────────────────┤<汇总开始>├────────────────────────┐")}}));

    if (options.m_perElement && !groups.empty()) {
        // Moves the others group to the end, so named elements come first.
        sumrows::othersLast(groups, {others});
        for (auto& group : groups) {
            sortLengths(group.lengths);
            sortJoints(group.joints);
            block.push_back(textRow({{0, group.name}}));
            // Numbering restarts at 1 for each element group.
            int number = 1;
            for (const auto& item : group.lengths) {
                auto* row = textRow(
                    {{0, QString::number(number++)},
                     {kColGrade,
                      Steel_GradeDNToTableString(item.grade, item.diameter, item.coating)}});
                if (options.m_length)
                    row->SetText(kColTotalLength, QString::asprintf("%.2f", item.length));
                // Group weights print with three decimals, while the whole-table rows use two.
                if (options.m_weight)
                    row->SetText(kColTotalWeight,
                                 QString::asprintf("%.3f", weightOf(item, toWeight)));
                block.push_back(row);
            }
            if (options.m_joint) {
                for (const auto& item : group.joints) {
                    if (item.count == 0)
                        continue;
                    auto* row = textRow({});
                    // Joint types below 2 get a row with no text.
                    if (item.type >= 2) {
                        row->SetText(kColGrade, barcore_getConnectString(item.type));
                        row->SetText(kColShape, jointText(-item.type, item));
                        row->SetText(kColCount, QStringLiteral("%1个").arg(item.count));
                    }
                    block.push_back(row);
                }
            }
        }
    }

    if (options.m_wholeTable) {
        block.push_back(emptyBarRow());
        block.push_back(textRow({{0, QStringLiteral("总计")}}));
        double sum = 0.0;
        for (const auto& item : lengths) {
            auto* row = textRow(
                {{kColGrade, Steel_GradeDNToTableString(item.grade, item.diameter, item.coating)}});
            if (options.m_length)
                row->SetText(kColTotalLength, QString::asprintf("%.2f", item.length));
            // The lengths are metres already: the weight needs only the
            // weight unit's factor.
            const double weight = weightOf(item, toWeight);
            if (options.m_weight)
                row->SetText(kColTotalWeight, QString::asprintf("%.2f", weight));
            // The weight is summed even when the weight column is off, so the total-weight row can
            // appear without per-size weights.
            sum += weight;
            block.push_back(row);
        }
        // With no weight at all, the total-weight row is left out.
        if (sum > 0.0)
            block.push_back(textRow({{kColTotalLength, QStringLiteral("总重：")},
                                     {kColTotalWeight, QString::asprintf("%.2f", sum)}}));
        if (options.m_joint) {
            for (const auto& item : joints) {
                block.push_back(textRow(
                    {{kColGrade, barcore_getConnectString(item.type) + QStringLiteral("： ")},
                     {kColShape, jointText(-item.type, item) + QStringLiteral(", ")},
                     {kColCount, QStringLiteral("%1个").arg(item.count)}}));
            }
        }
    }
    block.push_back(textRow(
        {{0, QStringLiteral("└────────────────────────┤<汇总结束>├────────────────────────┘")}}));
    if (options.m_place == 1)
        block.push_back(emptyBarRow());

    clearNullLineOfEnd();
    if (options.m_place != 0) {
        // Prepending in reverse keeps the block's own order at the top of the table.
        for (auto it = block.rbegin(); it != block.rend(); ++it)
            m_lines.prepend(*it);
    } else {
        for (auto* row : block)
            appendLine(row);
    }
    setPageTo(m_curPage, 1);
    markEdited();
    AddUndo();
}
