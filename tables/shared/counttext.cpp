/*
 * Formats a graded bar's bars per group and group count as a two-line label, and parses such
 * labels back into a bar total. writeCount joins the two: a label that parses goes into the cell
 * as that total with the label still shown, and any other text goes to setAmount.
 */
#include "tables/shared/counttext.h"

#include "platform/xlsx/worksheet.h"

#include <QRegularExpression>

namespace counttext {

namespace {

QString groupedIn(const QString& chinese, int perGroup, double groups, bool english)
{
    // With zero decimals the group count is rounded, so 9.4 shows as "9".
    const QString count = QString::number(groups, 'f', 0);
    return (english ? QStringLiteral("%1/Group\nTotal %2 group") : chinese).arg(perGroup).arg(count);
}

} // namespace

QString grouped(int perGroup, double groups, bool english)
{
    return groupedIn(QStringLiteral("%1支/组\n共%2组"), perGroup, groups, english);
}

std::optional<double> groupedBars(QStringView shown)
{
    static const QRegularExpression kGrouped(
        QStringLiteral("^(\\d{1,9})(?:[支根]/组\\n共|/Group\\nTotal )(\\d{1,15}) ?(?:组|group)$"));
    const QRegularExpressionMatch match = kGrouped.match(shown.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // Bars per group times groups: 5 and 9 give 45.
    return match.captured(1).toDouble() * match.captured(2).toDouble();
}

void writeCount(platform::xlsx::Worksheet& sheet, int row, int column, const QString& shown)
{
    if (const std::optional<double> bars = groupedBars(shown))
        sheet.setCoveredNumber(row, column, *bars, shown);
    else
        sheet.setAmount(row, column, shown);
}

} // namespace counttext
