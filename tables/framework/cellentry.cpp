#include "tables/framework/cellentry.h"

#include "core/geometry/formula.h"
#include "core/geometry/steeltext.h"
#include "core/model/modelrecordlib.h"
#include "core/model/referencebase.h"
#include "core/model/steel.h"
#include "core/model/steelmodeluserid.h"
#include "envora/rules.h"
#include "platform/gbk.h"
#include "platform/hostservices.h"

#include <cmath>
#include <limits>

namespace cellentry {

bool isBareSign(const QString& text)
{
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
    if (entry.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = numberOf(entry);
    if (!value)
        refuse(entry, field);
    return value;
}

std::optional<int> countFor(const QString& entry, double addend, const barlimits::Field& field)
{
    const std::optional<double> value = numberFor(entry, field);
    if (!value)
        return std::nullopt;
    // A count typed below the least is refused as typed, even where rounding
    // up would make it the least ("-1" is no count of 0).
    const double count = *value < field.min ? *value : truncatedSum(*value, addend);
    if (!fits(entry, count, field))
        return std::nullopt;
    return int(count);
}

platform::LengthUnit typedUnitOf(const CVes_Variable& variable, platform::LengthUnit shapeUnit)
{
    return isLengthVariable(variable) ? shapeUnit : platform::LengthUnit::Millimetre;
}

std::optional<double> formulaFor(const CVes_ReferenceBase& owner, const QString& entry,
                                 const barlimits::Field& field, platform::LengthUnit unit)
{
    if (entry.trimmed().isEmpty())
        return 0.0;
    const QString meant = asMeant(entry);
    if (isBareSign(meant)) {
        refuse(entry, field);
        return std::nullopt;
    }
    const VariableArray& array = owner.getVarArray();
    FormulaVariables variables = formulaVariables(array);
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
        refuse(entry, field, result.message);
        return std::nullopt;
    }
    return result.value;
}

bool dimensionTakes(const CVes_ReferenceBase& owner, const QString& name, const QString& text,
                    platform::LengthUnit shapeUnit)
{
    const CVes_Variable* variable = owner.getVar(name);
    if (!variable || variable->m_type == CVes_Variable::kTextKind)
        return true;
    const barlimits::Field& field = barlimits::fieldOf(*variable);
    const std::optional<double> value =
        formulaFor(owner, text, field, typedUnitOf(*variable, shapeUnit));
    return value && fits(text, *value, field);
}

QString dimensionEntry(const CVes_ReferenceBase& owner, const QString& name, const QString& text)
{
    const CVes_Variable* variable = owner.getVar(name);
    if (!variable || variable->m_type == CVes_Variable::kTextKind)
        return text;
    return asMeant(text);
}

QString unstorableText(const QString& entry)
{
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
    if (number.isEmpty())
        return true;
    double value = 0;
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
    if (transTypedGuige(entry, grade, diameter))
        return {};
    return QStringLiteral("[%1] 钢筋规格值输入不正确！").arg(entry);
}

QString asMeant(const QString& entry)
{
    QString meant = entry;
    for (QChar& c : meant) {
        const char16_t u = c.unicode();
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
    return std::trunc(value + addend);
}

int roundedUp(double value, double addend)
{
    const double sum = value + addend;
    if (!std::isfinite(sum) || std::fabs(sum) >= double(std::numeric_limits<int>::max()))
        return 0;
    return int(sum);
}

double endedLength(double millimetres, int family)
{
    const double whole = CVes_BarCore::wholeMillimetres(millimetres);
    return double(Info_GetSteelDataEnd(roundedUp(whole, 0.0), family, 0));
}

Parts splitAtFirstOf(const QString& text, const QStringList& separators)
{
    for (const QString& separator : separators) {
        const qsizetype at = text.indexOf(separator);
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
    if (start)
        numbers.readStartFile();
    else
        numbers.readFile();
    CSteelRecordId key = numbers.getRecordId(entry);
    if (key.isNull())
        key = CSteelRecordId::setId(entry);
    if (key.isNull())
        return {};
    if (start) {
        CVes_ModelStartMainLib styles;
        return styles.getStartModel(key) ? key : CSteelRecordId();
    }
    CVes_ModelRecordMainLib shapes;
    return shapes.getModel(key, 0) ? key : CSteelRecordId();
}

} // namespace cellentry
