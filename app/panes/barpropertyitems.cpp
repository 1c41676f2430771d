/*
 * Supplies what the bar-property pane uses to build and fill its property grid: fixed diameter and
 * grade lists, helpers that add categories, check boxes and choice items, setters that find an
 * item by id and write a value, and caption colours. The setters do nothing when no item has the
 * id or the item is of another type. A negative number or real is shown as an empty value.
 * CDiameterItem accepts a number with an optional unit and hands the base only the number.
 */
#include "app/panes/barpropertyitems.h"

#include "core/model/connecttext.h"
#include "platform/gdi.h"
#include "widgara/propertygrid.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace barprop {

namespace {

using platform::gdi::RGB;

constexpr platform::gdi::COLORREF kBlue = RGB(0, 0, 255);
constexpr platform::gdi::COLORREF kBlack = RGB(0, 0, 0);
constexpr platform::gdi::COLORREF kHighlight = RGB(224, 254, 8);
// The connection choices are types 0 to 8, each captioned by barcore_getConnectString.
constexpr int kConnectionTypes = 9;

// Each choice is stored in the grid as whole tenths of a millimetre, so 8.2 mm becomes 82.
constexpr DiameterChoice kDiameters[] = {
    {"3 mm", 3.0f},   {"4 mm", 4.0f},   {"4.5 mm", 4.5f}, {"5 mm", 5.0f},   {"5.5 mm", 5.5f},
    {"6 mm", 6.0f},   {"6.5 mm", 6.5f}, {"7 mm", 7.0f},   {"7.5 mm", 7.5f}, {"8 mm", 8.0f},
    {"8.2 mm", 8.2f}, {"8.5 mm", 8.5f}, {"9 mm", 9.0f},   {"9.5 mm", 9.5f}, {"10 mm", 10.0f},
    {"10.5 mm", 10.5f}, {"11 mm", 11.0f}, {"11.5 mm", 11.5f}, {"12 mm", 12.0f},
    {"14 mm", 14.0f}, {"16 mm", 16.0f}, {"18 mm", 18.0f}, {"20 mm", 20.0f}, {"22 mm", 22.0f},
    {"25 mm", 25.0f}, {"28 mm", 28.0f}, {"30 mm", 30.0f}, {"32 mm", 32.0f}, {"36 mm", 36.0f},
    {"38 mm", 38.0f}, {"40 mm", 40.0f}, {"50 mm", 50.0f},
};

constexpr GradeChoice kGrades[] = {
    {"一级钢(HPB300)", 1, 0}, {"二级钢(HRB335)", 2, 1}, {"三级钢(HRB400)", 3, 2},
    {"四级钢(HRB500)", 4, 3}, {"冷轧带肋钢筋", 12, 4},  {"冷轧扭钢筋", 14, 5},
};

} // namespace

std::span<const DiameterChoice> diameterChoices()
{
    return kDiameters;
}

int diameterTenths(float diameter)
{
    // Rounds rather than truncates: 8.2f is slightly under 8.2, so times 10 it is about 81.99998,
    // which gives 82 here but would give 81 if cut.
    return int(std::lround(double(diameter) * 10.0));
}

std::span<const GradeChoice> gradeChoices()
{
    return kGrades;
}

int gradeImage(int grade)
{
    for (const GradeChoice& g : kGrades)
        if (g.value == grade)
            return g.image;
    // -1 when no grade choice has that value.
    return -1;
}

void addChoices(CXTPPropertyGridItem* item, std::span<const Choice> choices)
{
    for (const Choice& c : choices)
        item->GetConstraints()->AddConstraint(QString::fromUtf8(c.text), c.value);
}

void addConnectionChoices(CXTPPropertyGridItem* item)
{
    for (int type = 0; type < kConnectionTypes; ++type)
        item->GetConstraints()->AddConstraint(barcore_getConnectString(type), type);
}

void addDiameterChoices(CXTPPropertyGridItem* item)
{
    for (const DiameterChoice& d : kDiameters)
        item->GetConstraints()->AddConstraint(QString::fromUtf8(d.text), diameterTenths(d.diameter));
}

CXTPPropertyGridItemCategory* addCategory(CXTPPropertyGridItem* parent, const QString& caption,
                                          bool expanded)
{
    auto* category = addItem<CXTPPropertyGridItemCategory>(parent, 0, caption);
    if (expanded)
        category->Expand();
    return category;
}

Check* addCheckBox(CXTPPropertyGridItem* parent, int id, const QString& caption)
{
    auto* item = addItem<Check>(parent, id, caption);
    item->SetTrueFalseText(QStringLiteral("是"), QStringLiteral("否"));
    item->SetCheckBoxStyle();
    return item;
}

Choices* addChoiceItem(CXTPPropertyGridItem* parent, int id, const QString& caption,
                       std::span<const Choice> choices)
{
    auto* item = addItem<Choices>(parent, id, caption, -1);
    addChoices(item, choices);
    return item;
}

namespace {

template <typename T>
T* find(const CXTPPropertyGrid& grid, int id)
{
    // dynamic_cast yields null for an item of another type, so the setters below skip it.
    return dynamic_cast<T*>(grid.FindItem(id));
}

} // namespace

void setChoice(const CXTPPropertyGrid& grid, int id, int value)
{
    if (auto* item = find<Choices>(grid, id))
        item->SetEnum(value);
}

void setCheck(const CXTPPropertyGrid& grid, int id, int value)
{
    // Any value of 1 or more checks the box; 0 and negatives clear it.
    if (auto* item = find<Check>(grid, id))
        item->SetBool(value >= 1);
}

void setNumber(const CXTPPropertyGrid& grid, int id, long value)
{
    if (auto* item = find<Number>(grid, id))
        showNumber(item, value);
}

void setReal(const CXTPPropertyGrid& grid, int id, double value)
{
    if (auto* item = find<Real>(grid, id))
        showDouble(item, value);
}

void setText(const CXTPPropertyGrid& grid, int id, const QString& text)
{
    if (auto* item = grid.FindItem(id))
        item->SetValue(text);
}

void setItemHidden(const CXTPPropertyGrid& grid, int id, bool hidden)
{
    if (auto* item = grid.FindItem(id))
        item->SetHidden(hidden);
}

void showMixed(CXTPPropertyGridItem* item)
{
    // The qualified call bypasses overrides such as CDiameterItem::SetValue and blanks only the
    // text shown.
    item->CXTPPropertyGridItem::SetValue(QString());
}

void showNumber(CXTPPropertyGridItemNumber* item, long value)
{
    // The number is set first, then its text is blanked, so -1 is stored but shown empty.
    item->SetNumber(value);
    if (value < 0)
        showMixed(item);
}

void showDouble(CXTPPropertyGridItemDouble* item, double value)
{
    item->SetDouble(value);
    if (value < 0.0)
        showMixed(item);
}

QString oneDecimal(double value)
{
    // For example, 6.5 gives "6.5" and -1 gives an empty text.
    return value < 0.0 ? QString() : QString::asprintf("%.1f", value);
}

QString dimensionText(std::optional<double> value)
{
    // Unlike oneDecimal, a negative value present is printed; only a missing value gives an empty
    // text.
    return value ? QString::asprintf("%.1f", *value) : QString();
}

void setBlueCaption(CXTPPropertyGridItem* item)
{
    item->GetCaptionMetrics()->m_clrFore = kBlue;
    item->refreshNode();
}

// Only the foreground colours are reset, so a background set by highlight stays.
void setBlack(CXTPPropertyGridItem* item)
{
    item->GetCaptionMetrics()->m_clrFore = kBlack;
    item->GetValueMetrics()->m_clrFore = kBlack;
    item->refreshNode();
}

void highlight(CXTPPropertyGridItem* item)
{
    item->GetCaptionMetrics()->m_clrFore = kBlue;
    item->GetCaptionMetrics()->m_clrBack = kHighlight;
    item->GetValueMetrics()->m_clrBack = kHighlight;
    item->refreshNode();
}

} // namespace barprop

namespace {

// A number, optionally followed by the unit.
const QRegularExpression& diameterPattern()
{
    // Static, so it is compiled once. "12 mm", "12" and "12." match, and group 1 holds the number.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?)\\s*(?:mm)?\\s*$"));
    return pattern;
}

} // namespace

CDiameterItem::CDiameterItem(const QString& strCaption)
    : CXTPPropertyGridItemDouble(strCaption, 0.0, QStringLiteral("%.1f"))
{
}

void CDiameterItem::SetValue(QString strValue)
{
    const QRegularExpressionMatch match = diameterPattern().match(strValue);
    // Text that does not match reaches the base as an empty string.
    CXTPPropertyGridItemDouble::SetValue(match.hasMatch() ? match.captured(1) : QString());
}

std::unique_ptr<QValidator> CDiameterItem::createValidator(QObject* parent) const
{
    // While typing, a partial number and a partial unit are fine too.
    static const QRegularExpression typing(QStringLiteral("^\\s*\\d*(?:\\.\\d*)?\\s*m?m?\\s*$"));
    return std::make_unique<QRegularExpressionValidator>(typing, parent);
}
