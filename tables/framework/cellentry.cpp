/*
 * Turns what a user types into a bar table's cells into checked values: counts, lengths, shape
 * dimensions and their ranges, spacings, sizes and shape numbers. Each entry first passes through
 * asMeant, which folds full-width and look-alike characters to ASCII, and is then split at
 * separators and evaluated by CVes_Formula in value mode. The result is checked against a
 * barlimits::Field. A refused entry either writes its words into a caller's string, where one is
 * given, or shows them at once as a stop message. Lengths typed in another unit are evaluated in
 * that unit, then brought to millimetres for the bounds and the ending rule.
 */
#include "tables/framework/cellentry.h"

#include "core/geometry/formula.h"
#include "core/geometry/steeltext.h"
#include "core/model/modelrecordlib.h"
#include "core/model/referencebase.h"
#include "core/model/steel.h"
#include "core/model/steelmodeluserid.h"
#include "envora/rules.h"
#include "envora/usercustom.h"
#include "platform/gbk.h"
#include "platform/hostservices.h"
#include "tables/framework/template.h"

#include <cmath>
#include <limits>

namespace cellentry {

bool isBareSign(const QString& text)
{
    // Only signs and spaces make a bare sign: "" and "  " give false, " - " gives true, and "-3"
    // gives false at the digit.
    bool sign = false;
    for (const QChar c : text) {
        if (c == u'-' || c == u'+')
            sign = true;
        else if (!c.isSpace())
            return false;
    }
    return sign;
}

std::optional<double> numberOf(const QString& text, QString* reason)
{
    const QString meant = asMeant(text).trimmed();
    // A lone sign is reported with a cleared reason, so refusal() answers with the field's range
    // rather than with a formula message.
    if (isBareSign(meant)) {
        if (reason)
            reason->clear();
        return std::nullopt;
    }
    const FormulaResult result =
        CVes_Formula().evaluate(meant, FormulaVariables(), CVes_Formula::kValueMode);
    if (!result.ok) {
        if (reason)
            *reason = result.message;
        return std::nullopt;
    }
    return result.value;
}

QString refusal(const QString& entry, const barlimits::Field& field, const QString& reason)
{
    // A text that gives no value is told why, and only that: the range
    // beside it would read as if the value were out of it ("1e6" is no
    // number to the formulas, not a length above the most).
    if (!reason.isEmpty()) {
        // The formulas' leading three-character warning label is dropped so the message reads as a
        // plain reason.
        QString why = reason.trimmed();
        if (why.startsWith(QStringLiteral("警告：")))
            why.remove(0, 3);
        return QStringLiteral("[%1] 不能计算：%2").arg(entry, why);
    }
    return QStringLiteral("[%1] %2").arg(entry, field.takes());
}

void refuse(const QString& entry, const barlimits::Field& field, const QString& reason)
{
    platform::showMessage(refusal(entry, field, reason), platform::MessageIcon::Stop);
}

QString varyingLengthRefusal()
{
    return QStringLiteral("变长钢筋的断料长度随形状逐根变化，只能由系统计算，不能人工填写一个长度。");
}

bool typedLengthTaken(const CVes_BarCore& bar)
{
    // A bar with more than one value has no single cut length, so any typed length is refused
    // before its text is read.
    if (!bar.isMultiVal())
        return true;
    platform::showMessage(varyingLengthRefusal(), platform::MessageIcon::Stop);
    return false;
}

std::optional<double> typedLengthFor(const CVes_BarCore& bar, const QString& entry)
{
    if (!typedLengthTaken(bar))
        return std::nullopt;
    const std::optional<double> value = numberFor(entry, barlimits::kCutLength);
    if (!value || !fits(entry, *value, barlimits::kCutLength))
        return std::nullopt;
    return value;
}

bool fits(const QString& entry, double value, const barlimits::Field& field)
{
    if (field.holds(value))
        return true;
    refuse(entry, field);
    return false;
}

std::optional<double> numberFor(const QString& entry, const barlimits::Field& field)
{
    // An empty entry counts as 0, and the caller still checks that against the field.
    if (entry.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = numberOf(entry);
    if (!value)
        refuse(entry, field);
    return value;
}

std::optional<int> countFor(const QString& entry, double addend, const barlimits::Field& field,
                            QString* refusal)
{
    // With a string given, the refusal is handed back unshown, which lets a caller check several
    // entries before telling the user.
    const auto refused = [&] {
        if (refusal)
            *refusal = cellentry::refusal(entry, field);
        else
            refuse(entry, field);
        return std::nullopt;
    };
    // An empty entry stays 0 and still gets the addend, so with an addend of 0.5 it becomes
    // trunc(0.5) = 0.
    std::optional<double> value = 0.0;
    if (!entry.trimmed().isEmpty() && !(value = numberOf(entry)))
        return refused();
    // A count typed below the least is refused as typed, even where rounding
    // up would make it the least ("-1" is no count of 0).
    const double count = *value < field.min ? *value : truncatedSum(*value, addend);
    if (!field.holds(count))
        return refused();
    return int(count);
}

double userCountAddend()
{
    // The user setting x gives an addend of (10 - x) * 0.1; x = 5 gives 0.5, so a typed 2.5 counts
    // as 3.
    return (10 - Info_UserCustomGenshuJinwei()) * 0.1;
}

std::optional<TypedCounts> countsFor(const QString& entry, bool graded, const CountRule& rule,
                                     QString* refusal)
{
    // splitAtFirstOf tries these in list order, not in text order, so "2,3|4" splits at "|" into
    // "2,3" and "4".
    QStringList separators{QStringLiteral("|"), QStringLiteral(","), QStringLiteral(";"),
                           QStringLiteral("\\")};
    // A slash separates the two counts only for a graded bar, or when the rule does not let a
    // plain slash divide.
    if (graded || !rule.plainSlashDivides)
        separators << QStringLiteral("/");
    const Parts parts = splitAtFirstOf(asMeant(entry), separators);
    TypedCounts counts;
    if (!parts.second) {
        const barlimits::Field& field =
            graded && rule.loneIsPerGroup ? barlimits::kGroups : *rule.count;
        const std::optional<int> value = countFor(entry, rule.addend, field, refusal);
        if (!value)
            return std::nullopt;
        (&field == &barlimits::kGroups ? counts.perGroup : counts.count) = value;
        return counts;
    }
    // Bars of a group belong to a graded bar: a plain bar's count takes no
    // second number, which the formulas would have cut off without a word.
    if (!graded) {
        if (refusal)
            *refusal = cellentry::refusal(entry, *rule.count);
        else
            refuse(entry, *rule.count);
        return std::nullopt;
    }
    // With two parts, the second is always the count and the first, which may be empty, the bars
    // per group.
    if (!(counts.count = countFor(parts.second->trimmed(), rule.addend, *rule.count, refusal)))
        return std::nullopt;
    const QString first = parts.first.trimmed();
    if (!first.isEmpty()
        && !(counts.perGroup = countFor(first, rule.addend, barlimits::kGroups, refusal)))
        return std::nullopt;
    return counts;
}

platform::LengthUnit typedUnitOf(const CVes_Variable& variable, platform::LengthUnit shapeUnit)
{
    return isLengthVariable(variable) ? shapeUnit : platform::LengthUnit::Millimetre;
}

namespace {

// The words go to `refusal`, or are shown when it is not given.
void tell(QString* refusal, const QString& words)
{
    if (refusal)
        *refusal = words;
    else
        platform::showMessage(words, platform::MessageIcon::Stop);
}

} // namespace

std::optional<double> formulaFor(const CVes_ReferenceBase& owner, const QString& entry,
                                 const barlimits::Field& field, platform::LengthUnit unit,
                                 QString* refusal)
{
    if (entry.trimmed().isEmpty())
        return 0.0;
    const QString meant = asMeant(entry);
    if (isBareSign(meant)) {
        // A lone sign would otherwise reach the formulas; it is refused with the field's range.
        tell(refusal, cellentry::refusal(entry, field));
        return std::nullopt;
    }
    const VariableArray& array = owner.getVarArray();
    FormulaVariables variables = formulaVariables(array);
    // Length variables are held in millimetres; they are turned into the typed unit so a formula
    // such as "A+100" in centimetres adds like to like. Variables and array are paired by index,
    // up to the shorter of the two.
    if (unit != platform::LengthUnit::Millimetre) {
        for (std::size_t i = 0; i < variables.size() && i < array.size(); ++i) {
            if (!isLengthVariable(*array[i]))
                continue;
            FormulaVariable& v = variables[i];
            v.value = platform::mmToStored(v.value, unit);
            v.secondValue = platform::mmToStored(v.secondValue, unit);
            v.step = platform::mmToStored(v.step, unit);
        }
    }
    const FormulaResult result = CVes_Formula().evaluate(meant, variables, CVes_Formula::kValueMode);
    if (!result.ok) {
        tell(refusal, cellentry::refusal(entry, field, result.message));
        return std::nullopt;
    }
    return result.value;
}

std::optional<double> dimensionFor(const CVes_ReferenceBase& owner, const CVes_Variable& variable,
                                   const QString& entry, platform::LengthUnit shapeUnit,
                                   DimensionRule rule, QString* refusal, const Substitute& substitute)
{
    const barlimits::Field& field = barlimits::fieldOf(variable);
    const platform::LengthUnit unit = typedUnitOf(variable, shapeUnit);
    // The words name the entry as it was typed, or as it was evaluated.
    const QString evaluated = substitute ? substitute(asMeant(entry)) : entry;
    const std::optional<double> value = formulaFor(owner, evaluated, field, unit, refusal);
    if (!value)
        return std::nullopt;
    // A length's bounds are millimetres whatever the unit it is typed in.
    const double millimetres = platform::storedToMm(*value, unit);
    if (!field.holds(millimetres)) {
        tell(refusal, cellentry::refusal(evaluated, field));
        return std::nullopt;
    }
    // Only length variables are rounded or ended; any other value is returned in its own unit.
    if (!isLengthVariable(variable))
        return *value;
    // A number is kept as typed, to the whole millimetre its sides count;
    // what a formula computes ends by the user's rule.
    const bool number = std::fabs(leadingNumberOf(asMeant(entry).trimmed()) - *value) <= 0.001;
    if (number && !rule.endsNumbers)
        return CVes_BarCore::wholeMillimetres(millimetres);
    return endedLength(millimetres, rule.family);
}

Parts rangeParts(const QString& entry)
{
    // A range splits at the first of "~", "'", "," or ";" found in that list order.
    return splitAtFirstOf(asMeant(entry), {QStringLiteral("~"), QStringLiteral("'"),
                                           QStringLiteral(","), QStringLiteral(";")});
}

QString dimensionText(const CVes_Variable& variable, bool ranged, platform::LengthUnit shapeUnit)
{
    if (variable.m_type == CVes_Variable::kTextKind)
        return variable.m_formula;
    const auto text = [&](double value) {
        return isLengthVariable(variable) ? CVes_Template::tenthsText(value, shapeUnit)
                                          : QString::asprintf("%.1f", value);
    };
    if (ranged)
        return text(variable.m_value) + u'~' + text(variable.m_value2);
    return text(variable.m_value);
}

std::optional<TypedRange> rangeFor(const CVes_ReferenceBase& owner, const CVes_Variable& variable,
                                   const QString& entry, platform::LengthUnit shapeUnit,
                                   DimensionRule rule, QString* refusal, const Substitute& substitute)
{
    const Parts parts = rangeParts(entry);
    const std::optional<double> first =
        dimensionFor(owner, variable, parts.first, shapeUnit, rule, refusal, substitute);
    if (!first)
        return std::nullopt;
    TypedRange range{*first, *first};
    // A single value is a range of itself, so "1200" gives 1200 for both ends.
    if (!parts.second)
        return range;
    // A separator with nothing after it, as in "1200~", leaves the last end unset, giving an open
    // range.
    range.last.reset();
    if (!parts.second->trimmed().isEmpty()
        && !(range.last = dimensionFor(owner, variable, *parts.second, shapeUnit,
                                       {rule.family, true}, refusal, substitute)))
        return std::nullopt;
    return range;
}

bool dimensionTakes(const CVes_ReferenceBase& owner, const QString& name, const QString& text,
                    platform::LengthUnit shapeUnit)
{
    const CVes_Variable* variable = owner.getVar(name);
    // An unknown name or a text variable takes any text; only numeric dimensions are evaluated and
    // bounded.
    if (!variable || variable->m_type == CVes_Variable::kTextKind)
        return true;
    const barlimits::Field& field = barlimits::fieldOf(*variable);
    // Unlike dimensionFor, this checks the evaluated value against the field in the unit it was
    // typed in.
    const std::optional<double> value =
        formulaFor(owner, text, field, typedUnitOf(*variable, shapeUnit));
    return value && fits(text, *value, field);
}

QString dimensionEntry(const CVes_ReferenceBase& owner, const QString& name, const QString& text)
{
    const CVes_Variable* variable = owner.getVar(name);
    // Text variables keep the entry exactly as typed; numeric ones get the folded form that the
    // formulas read.
    if (!variable || variable->m_type == CVes_Variable::kTextKind)
        return text;
    return asMeant(text);
}

QString unstorableText(const QString& entry)
{
    // Text the GBK encoding cannot represent could not be saved, so it is named back to the user.
    if (platform::gbk::canEncode(entry))
        return {};
    return QStringLiteral("[%1] 含有不能保存的字符。").arg(entry);
}

bool storableText(const QString& entry)
{
    const QString refused = unstorableText(entry);
    if (refused.isEmpty())
        return true;
    platform::showMessage(refused, platform::MessageIcon::Stop);
    return false;
}

bool spacingPartHolds(const QString& part)
{
    const QString number = part.trimmed();
    // An empty part holds, since it means no spacing is given there.
    if (number.isEmpty())
        return true;
    double value = 0;
    // Only ASCII digits are taken, so signs, points and spaces inside are refused. The value is
    // built as a double so a long digit string cannot overflow before the range check; "150" gives
    // 150.
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return barlimits::kSpacing.holds(value);
}

bool spacingsHold(const CVes_Steel& bar)
{
    return spacingPartHolds(bar.spacing1) && spacingPartHolds(bar.spacing2)
        && spacingPartHolds(bar.spacing3);
}

QString sizeRefusal(const QString& entry)
{
    int grade = 0;
    float diameter = 0.0f;
    // transTypedGuige fills grade and diameter; only whether it accepts the text matters here.
    if (transTypedGuige(entry, grade, diameter))
        return {};
    return QStringLiteral("[%1] 钢筋规格值输入不正确！").arg(entry);
}

QString asMeant(const QString& entry)
{
    QString meant = entry;
    for (QChar& c : meant) {
        const char16_t u = c.unicode();
        // Full-width ASCII forms sit 0xFEE0 above their ASCII twins, so a full-width "1" (U+FF11)
        // becomes "1" (U+0031). The ideographic space, wave dash and minus sign map to space, "~"
        // and "-".
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u == 0x301C)
            c = QLatin1Char('~');
        else if (u == 0x2212)
            c = QLatin1Char('-');
    }
    return meant;
}

QString unknownShapeNumber(const QString& entry)
{
    return QStringLiteral("[%1] 不是钢筋形状的编号。").arg(entry);
}

double truncatedSum(double value, double addend)
{
    // Truncates toward zero, so a negative sum loses its fraction upward: -0.7 plus 0.5 gives -0.
    return std::trunc(value + addend);
}

int roundedUp(double value, double addend)
{
    const double sum = value + addend;
    // A sum that is not finite, or too large for an int, gives 0 rather than an undefined
    // conversion; otherwise the sum is truncated toward zero.
    if (!std::isfinite(sum) || std::fabs(sum) >= double(std::numeric_limits<int>::max()))
        return 0;
    return int(sum);
}

double endedLength(double millimetres, int family)
{
    const double whole = CVes_BarCore::wholeMillimetres(millimetres);
    // The length is taken to whole millimetres, then to an int, before the family's ending rule is
    // applied.
    return double(Info_GetSteelDataEnd(roundedUp(whole, 0.0), family, 0));
}

Parts splitAtFirstOf(const QString& text, const QStringList& separators)
{
    for (const QString& separator : separators) {
        const qsizetype at = text.indexOf(separator);
        // The first separator in the list that occurs anywhere wins, even when a later one stands
        // earlier in the text.
        if (at >= 0)
            return {text.left(at), text.mid(at + separator.size())};
    }
    return {text, std::nullopt};
}

GradeEntry splitGradeLetter(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QChar letter = text.front().toUpper();
    int grade = 0;
    // The letter is matched case-blind: A to E give 1 to 5, "c20" gives grade 3 with "20" left,
    // and L and N give 12 and 14.
    if (letter >= QLatin1Char('A') && letter <= QLatin1Char('E'))
        grade = letter.unicode() - 'A' + 1;
    else if (letter == QLatin1Char('L'))
        grade = 12;
    else if (letter == QLatin1Char('N'))
        grade = 14;
    if (grade == 0)
        return {0, text};
    return {grade, text.mid(1)};
}

CSteelRecordId typedKey(const QString& entry, bool start)
{
    CVes_SteelModelUserIdLib numbers;
    // Start styles and shapes are looked up in separate user numbering files.
    if (start)
        numbers.readStartFile();
    else
        numbers.readFile();
    CSteelRecordId key = numbers.getRecordId(entry);
    // A text the user numbering does not know is tried as a record id itself.
    if (key.isNull())
        key = CSteelRecordId::setId(entry);
    if (key.isNull())
        return {};
    if (start) {
        CVes_ModelStartMainLib styles;
        // A key is returned only when the library holds that style or shape; otherwise the result
        // is a null id.
        return styles.getStartModel(key) ? key : CSteelRecordId();
    }
    CVes_ModelRecordMainLib shapes;
    return shapes.getModel(key, 0) ? key : CSteelRecordId();
}

} // namespace cellentry
