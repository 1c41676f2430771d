/*
 * Converts between the text a sheet's cells hold and the numbers a spreadsheet shows. shownAmount
 * finds the last number in a text and splits off what surrounds it, then lets shownNumber parse
 * that strict decimal; numberFormatCode and numberText rebuild the format code and shown text from
 * a Cell's before, decimals and after.
 */
#include "platform/xlsx/celltext.h"

#include "platform/xlsx/worksheet.h"

#include "platform/gbk.h"

#include <algorithm>
#include <charconv>

namespace platform::xlsx {

QString normalisedText(QString text)
{
    // Pairs go first: replacing lone '\r' first would turn each "\r\n" into two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (text.size() > kMaxTextLength) {
        text.truncate(kMaxTextLength);
        // A cut after a high surrogate would leave half a character, so the text ends one shorter.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

std::optional<ShownNumber> shownNumber(QStringView text)
{
    const auto isDigit = [&text](qsizetype i) {
        return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
    };
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype first = i;
    while (isDigit(i))
        ++i;
    const qsizetype whole = i - first;
    // Rejects "", "-" and ".5" (no whole digits) and "007"; "0" and "0.5" pass.
    if (whole == 0 || (whole > 1 && text[first] == u'0'))
        return std::nullopt;
    qsizetype decimals = 0;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype point = ++i;
        while (isDigit(i))
            ++i;
        decimals = i - point;
        if (decimals == 0)
            return std::nullopt;
    }
    // "12.5kg" stops at 'k', so i falls short of the size.
    if (i != text.size() || whole + decimals > kMaxDigits)
        return std::nullopt;
    // The scan proved every character ASCII, so narrowing each is exact; at most 15 digits, a
    // minus and a point fit.
    char latin[kMaxDigits + 3];
    for (qsizetype c = 0; c < text.size(); ++c)
        latin[c] = char(text[c].unicode());
    ShownNumber number;
    number.decimals = int(decimals);
    std::from_chars(latin, latin + text.size(), number.value);
    // -0.0 compares equal to 0, so the assignment stores a positive zero.
    if (number.value == 0) // "-0.00" shows as 0.00
        number.value = 0;
    return number;
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A text as a number format shows it literally: quoted, a quote in it
// closed and escaped.
QString quotedLiteral(const QString& text)
{
    if (text.isEmpty())
        return {};
    // a"b becomes "a"\""b": the quote closes the literal, an escaped quote follows, and a new
    // literal opens.
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\\\"\"")) + u'"';
}

} // namespace

std::optional<ShownAmount> shownAmount(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && !isDigit(text[end - 1]))
        --end;
    if (end == 0)
        return std::nullopt;
    qsizetype start = end;
    while (start > 0 && isDigit(text[start - 1]))
        --start;
    // A point joins only when a digit precedes it; in "x.5" the number is 5 and the '.' left
    // before it rejects the text as a join.
    if (start > 1 && text[start - 1] == u'.' && isDigit(text[start - 2])) {
        start -= 1;
        while (start > 0 && isDigit(text[start - 1]))
            --start;
    }
    // A minus counts only at the very start; "a-5" keeps '-' in before, which rejects it as a
    // range.
    if (start == 1 && text[0] == u'-')
        start = 0;
    const QStringView before = text.first(start);
    const QStringView after = text.sliced(end);
    // A number that is one end of a range, a part of a ratio or of a longer
    // number, or a percentage, is not an amount of its own.
    static const QString kJoins = QStringLiteral("～~-—:：=×*/.,");
    if ((!before.isEmpty() && kJoins.contains(before.back()))
        || (!after.isEmpty() && (kJoins.contains(after.front()) || after.front() == u'%')))
        return std::nullopt;
    const bool money = after.contains(u'元');
    // "长 12 宽 5" yields nothing, as its before holds digits without 元 after.
    if (!money && std::any_of(before.begin(), before.end(), isDigit))
        return std::nullopt;
    const std::optional<ShownNumber> number = shownNumber(text.sliced(start, end - start));
    if (!number)
        return std::nullopt;
    return ShownAmount{before.toString(), *number, after.toString()};
}

QString numberFormatCode(const Cell& cell)
{
    // ";;;" leaves every section empty, hiding the value.
    if (cell.covered)
        return cell.before.isEmpty() ? QStringLiteral(";;;") : quotedLiteral(cell.before);
    // Negative decimals mean the general format; 2 gives "0.00".
    const QString digits = cell.decimals < 0 ? QStringLiteral("General")
        : cell.decimals == 0                 ? QStringLiteral("0")
                                             : QStringLiteral("0.") + QString(cell.decimals, u'0');
    if (cell.before.isEmpty() && cell.after.isEmpty())
        return cell.decimals < 0 ? QString() : digits;
    return quotedLiteral(cell.before) + digits + quotedLiteral(cell.after);
}

QString numberText(const Cell& cell)
{
    if (cell.covered)
        return cell.before;
    // 15 significant digits match kMaxDigits.
    return cell.before
           + (cell.decimals >= 0 ? QString::number(cell.number, 'f', cell.decimals)
                                 : QString::number(cell.number, 'g', 15))
           + cell.after;
}

double textUnits(QStringView line)
{
    // "abc" gives 4; non-ASCII lines count GBK bytes, so two Chinese characters give 5.
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? double(line.size()) : platform::gbk::byteLength(line.toString())) + 1;
}

} // namespace platform::xlsx
