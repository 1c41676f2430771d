#include "core/geometry/text.h"

#include "core/geometry/formula.h"
#include "core/geometry/geometry.h"
#include "core/geometry/steeltext.h"
#include "core/geometry/textbox.h"
#include "envora/usercustom.h"
#include "platform/archive.h"
#include "platform/dc.h"
#include "platform/gbk.h"
#include "platform/hostservices.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

// The texts of a shape drawing. Where they go in a shape drawn into a
// frame is the frame's to say (ShapeTextFrame: textlayout.cpp and the
// search it runs, textsearch.cpp).

using namespace platform::gdi;
using textbox::textBounds;
using textbox::ySign;

namespace {

constexpr platform::COLORREF kStringColour = 0xFFFFFF;
constexpr platform::COLORREF kTextColour = 0xFFFF00;
constexpr platform::COLORREF kVariableColour = 0x00FFFF;

using platform::saturatedInt;

QPoint mirrored(QPoint p, unsigned int flags, QPoint centre)
{
    if (flags & 1)
        p.setX(saturatedInt(2.0 * centre.x() - p.x()));
    if (flags & 2)
        p.setY(saturatedInt(2.0 * centre.y() - p.y()));
    return p;
}

// p + (dx, dy) truncated toward zero, held to the int range.
QPoint offset(QPoint p, double dx, double dy)
{
    return QPoint(saturatedInt(p.x() + dx), saturatedInt(p.y() + dy));
}

// p + (dx, dy), held to the int range.
QPoint shifted(QPoint p, int dx, int dy)
{
    return QPoint(platform::saturatedAdd(p.x(), dx), platform::saturatedAdd(p.y(), dy));
}

// A text's position, angle and alignment as drawn under mirror flags.
struct Placement {
    QPoint position;
    int angle;
    unsigned int align;
};

Placement place(const CVes_String& s, unsigned int flags, QPoint centre)
{
    // Whole turns change nothing of how a text is drawn.
    Placement p{mirrored(s.m_position.ToPoint(), flags, centre), s.m_angle % 360, s.m_align};
    if (flags & 1) {
        p.angle = -p.angle;
        if (p.align == CVes_String::kLeft)
            p.align = CVes_String::kRight;
        else if (p.align == CVes_String::kRight)
            p.align = CVes_String::kLeft;
    }
    return p;
}

// Where a text of `height` at `placement` goes out on the context: texts
// are drawn a little below their reference point.
QPoint outputPoint(const Placement& placement, int height, int sign, double scale, int originX,
                   int originY)
{
    const int half = height / 2;
    const double a = placement.angle * kDegreesToRadians;
    const int ox = int(half * std::sin(a) * 0.6);
    const int oy = int(half * std::cos(a) * 0.6);
    return {saturatedInt((double(placement.position.x()) - sign * ox) / scale + originX),
            saturatedInt((double(placement.position.y()) + sign * oy) / scale + originY)};
}

} // namespace

// CVes_String

CVes_String::CVes_String()
{
    m_color = kStringColour;
    m_status = 0;
}

void CVes_String::set(const CVes_String* other)
{
    const unsigned int status = m_status;
    *this = *other;
    m_status = status;
}

void CVes_String::Move(QPoint offset)
{
    m_position + offset;
}

void CVes_String::mirror(unsigned int flags, QPoint centre)
{
    const Placement p = place(*this, flags, centre);
    m_position.fromPoint(p.position);
    m_angle = p.angle;
    m_align = p.align;
}

void CVes_String::outline(QPoint position, const QString& shown, QPoint& p1, QPoint& p2, QPoint& p3,
                          QPoint& p4) const
{
    const double w = getFontWidth(shown);
    const double h = m_height;
    const double a = m_angle * kDegreesToRadians;
    const int dx = saturatedInt(h * std::sin(a) * 0.55);
    const int dy = saturatedInt(h * std::cos(a) * 0.55);
    const int alongX = saturatedInt(w * dy);
    const int alongY = saturatedInt(w * dx);

    p1 = position;
    p2 = position;
    switch (m_align) {
    case kCentre:
        p1 = offset(p1, -0.3 * w * h * std::cos(a), -0.3 * w * h * std::sin(a));
        [[fallthrough]];
    case kLeft:
        p1 = offset(p1, -dx * 0.5, dy * 0.5);
        p2 = shifted(p1, alongX, alongY);
        break;
    case kRight:
        p1 = offset(p1, -dx * 0.5, dy * 0.5);
        p2 = shifted(p1, -alongX, -alongY);
        break;
    default:
        break;
    }
    p3 = shifted(p2, dx, -dy);
    p4 = shifted(p1, dx, -dy);
}

void CVes_String::getOutlinePt(QPoint& p1, QPoint& p2, QPoint& p3, QPoint& p4) const
{
    outline(m_position.ToPoint(), m_text, p1, p2, p3, p4);
}

namespace {

platform::Rect boundingRect(QPoint p1, QPoint p2, QPoint p3, QPoint p4)
{
    const int left = std::min({p1.x(), p2.x(), p3.x(), p4.x()});
    const int right = std::max({p1.x(), p2.x(), p3.x(), p4.x()});
    const int top = std::min({p1.y(), p2.y(), p3.y(), p4.y()});
    const int bottom = std::max({p1.y(), p2.y(), p3.y(), p4.y()});
    return platform::Rect(left, top, right, bottom);
}

} // namespace

void CVes_String::LocateRect(platform::Rect& rect)
{
    QPoint p1, p2, p3, p4;
    getOutlinePt(p1, p2, p3, p4);
    rect = boundingRect(p1, p2, p3, p4);
}

int CVes_String::InRect(platform::Rect rect)
{
    rect.NormalizeRect();
    QPoint p[4];
    getOutlinePt(p[0], p[1], p[2], p[3]);
    int inside = 0;
    for (const QPoint& corner : p)
        inside += rect.PtInRect(corner) ? 1 : 0;
    return inside == 0 ? 0 : inside == 4 ? 2 : 1;
}

int CVes_String::HitTest(QPoint point)
{
    QPoint p1, p2, p3, p4;
    getOutlinePt(p1, p2, p3, p4);
    return PtInRegion(point, p1, p2, p3, p4);
}

// CVes_Text

CVes_Text::CVes_Text()
{
    m_color = kTextColour;
}

void CVes_Text::draw(platform::Dc* dc, platform::COLORREF colour, double scale, int originX,
                     int originY, unsigned int mirrorFlags, QPoint mirrorCentre, double widthFactor)
{
    if (!dc || !(scale > 0))
        return;
    // Hidden and unprinted texts are shown on screen, not on paper.
    if (dc->IsPrinting() && (m_print == 0 || (m_status & kHidden)))
        return;

    const Placement p = place(*this, mirrorFlags, mirrorCentre);
    if (m_status & kHighlighted)
        colour = 0x0000FF;
    else if (m_status & kHidden)
        colour = 0x00C8C8;
    else if (m_status & kSelected)
        colour = 0x00FFFF;
    if (m_print == 0)
        colour = 0xCCCC99;

    const platform::COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int height = ShapeTextFrame::heightFor(deviceTextHeight(m_height / scale));
    const ShapeTextFrame::Placed placed = ShapeTextFrame::place(
        *dc, outputPoint(p, m_height, ySign(*dc), scale, originX, originY),
        [&](int h) { return writeTextWidth(dc, m_text, h, m_fontName, 0, widthFactor); }, height,
        p.align | TA_BASELINE, -p.angle);
    if (!ShapeTextFrame::rehearsing() && !placed.leftOut)
        writeText(dc, m_text, placed.anchor, placed.height, -p.angle, p.align | TA_BASELINE,
                  m_fontName, 0, widthFactor);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

void CVes_Text::draw(platform::Dc* dc, double scale, int originX, int originY,
                     unsigned int mirrorFlags, QPoint mirrorCentre, double widthFactor)
{
    draw(dc, m_color, scale, originX, originY, mirrorFlags, mirrorCentre, widthFactor);
}

void CVes_Text::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(2);
        m_position.Serialize(ar);
        ar << std::int32_t(m_height) << std::int32_t(m_angle) << std::uint32_t(m_align)
           << std::uint32_t(m_color) << m_text << m_fontName << std::int32_t(m_print);
        return;
    }
    const int schema = ar.readSchema(1, 2);
    std::int32_t height = 0, angle = 0;
    std::uint32_t align = 0, colour = 0;
    QString text, fontName;
    m_position.Serialize(ar);
    ar >> height >> angle >> align >> colour >> text >> fontName;
    std::int32_t print = m_print;
    if (schema == 2)
        ar >> print;
    m_height = height;
    m_angle = angle;
    m_align = align;
    m_color = colour;
    m_text = text;
    m_fontName = fontName;
    m_print = print;
}

// CVes_Variable

CVes_Variable::CVes_Variable()
{
    m_color = kVariableColour;
}

// Member by member, as set() copies: the group index and what the last
// drawing showed stay the new item's own.
CVes_Variable::CVes_Variable(const CVes_Variable& other)
    : CVes_String(other), m_type(other.m_type), m_unit(other.m_unit), m_value(other.m_value),
      m_value2(other.m_value2), m_step(other.m_step), m_formula(other.m_formula),
      m_formulaUnit(other.m_formulaUnit), m_multi(other.m_multi)
{
    m_groupIndex = CVes_DrawObject().m_groupIndex;
}

CVes_Variable::CVes_Variable(const CVes_Variable* other) : CVes_Variable(*other) {}

CVes_Variable& CVes_Variable::operator=(const CVes_Variable& other)
{
    set(&other);
    return *this;
}

void CVes_Variable::set(const CVes_Variable* other)
{
    if (other == this)
        return;
    m_type = other->m_type;
    m_unit = other->m_unit;
    m_value = other->m_value;
    m_value2 = other->m_value2;
    m_step = other->m_step;
    m_formula = other->m_formula;
    m_formulaUnit = other->m_formulaUnit;
    m_position = other->m_position;
    m_text = other->m_text;
    m_height = other->m_height;
    m_angle = other->m_angle;
    m_align = other->m_align;
    m_color = other->m_color;
    m_status = other->m_status;
    m_fontName = other->m_fontName;
    m_multi = other->m_multi;
    m_print = other->m_print;
}

void CVes_Variable::setNvalue(double value)
{
    if (m_text != u"N" && m_text != u"n")
        return;
    if (value > 99
        && platform::ask(QString::fromUtf8("\n此变量N为段数,不是长度，请确定你的段数确实大于100段吗？"),
                         platform::Buttons::YesNo)
               != platform::Answer::Yes)
        return;
    m_value = value;
}

void CVes_Variable::setMutiVal(int multi)
{
    m_multi = multi;
    if (multi == 0) {
        m_value2 = m_value;
        m_step = 0.0;
    }
}

namespace {

// The unit the lengths of shapes drawn on this thread are shown in.
thread_local platform::LengthUnit t_shownUnit = platform::LengthUnit::Millimetre;

} // namespace

ShownLengthUnit::ShownLengthUnit(platform::LengthUnit unit) : m_previous(t_shownUnit)
{
    t_shownUnit = unit;
}

ShownLengthUnit::~ShownLengthUnit()
{
    t_shownUnit = m_previous;
}

QString CVes_Variable::formulaIn(platform::LengthUnit unit,
                                 const std::function<bool(const QString&)>& lengths) const
{
    if (unit == m_formulaUnit || m_formula.isEmpty())
        return m_formula;
    const double ratio =
        double(platform::micrometresPer(m_formulaUnit)) / double(platform::micrometresPer(unit));
    return formulaInUnits(m_formula, lengths, ratio, isLengthVariable(*this));
}

bool isLengthVariable(const CVes_Variable& variable)
{
    return variable.m_type != CVes_Variable::kTextKind
        && variable.m_type != CVes_Variable::kWholeNumber
        && variable.m_unit != CVes_Variable::kDegrees && variable.m_text != u"N"
        && variable.m_text != u"n";
}

QString CVes_Variable::valueText(bool nameWhenEmpty)
{
    if (m_type == kTextKind)
        return m_formula.isEmpty() && nameWhenEmpty ? m_text : m_formula;
    // A whole number a little short of itself still shows as itself, on
    // either side of zero.
    if (m_type == kWholeNumber)
        return QString::asprintf("%d", saturatedInt(m_value < 0.0 ? m_value - 0.1 : m_value + 0.1));

    const bool degrees = m_unit == kDegrees;
    const platform::LengthUnit unit =
        isLengthVariable(*this) ? t_shownUnit : platform::LengthUnit::Millimetre;
    // A length is shown in whole millimetres of its unit; an angle in whole
    // degrees. Halves round away from zero, so that a value below zero shows
    // as typed (-5 is "-5", not the "-4" that adding a half would give).
    const auto shown = [](double value) {
        return saturatedInt(value < 0.0 ? value - 0.5 : value + 0.5);
    };
    const int start = shown(m_value);
    const int end = shown(m_value2);
    const int step = shown(m_step);
    // A range with a step, however small, shows both its ends; a step that
    // shows as 0 is not shown.
    m_multi = std::fabs(m_value - m_value2) > 0.1 && m_step != 0.0 ? 1 : 0;
    if (degrees || unit == platform::LengthUnit::Millimetre) {
        if (!m_multi)
            return QString::asprintf(degrees ? "%d°" : "%d", start);
        if (Info_UserCustomShowDingChi() && step != 0)
            return QString::asprintf(degrees ? "%d°～%d°△%d°" : "%d～%d △%d", start, end, step);
        return QString::asprintf(degrees ? "%d°～%d°" : "%d～%d", start, end);
    }
    // Whole millimetres in a larger unit: as many decimals as a millimetre
    // needs there, the zeros at the end left off (20500 mm is "20.5" m).
    const auto text = [unit](int millimetres) {
        return platform::Length::fromMm(millimetres).text(unit);
    };
    if (!m_multi)
        return text(start);
    if (Info_UserCustomShowDingChi() && step != 0)
        return QStringLiteral("%1～%2 △%3").arg(text(start), text(end), text(step));
    return QStringLiteral("%1～%2").arg(text(start), text(end));
}

namespace {

// A graded value shown alone ("3000～2000", "1000～1500 △100") as two lines
// broken after its "～"; empty for any other text.
QStringList gradedLines(const QString& text, int showName)
{
    const qsizetype tilde = text.indexOf(QChar(0xFF5E));
    if (showName || tilde <= 0 || tilde + 1 >= text.size())
        return {};
    return {text.left(tilde + 1), text.mid(tilde + 1).trimmed()};
}

// The colour a variable is drawn in: that of its status, or of a variable
// left off paper, else `colour`.
platform::COLORREF shownColour(const CVes_Variable& v, platform::COLORREF colour)
{
    if (v.m_status & CVes_Variable::kHighlighted)
        return 0xFF00FF;
    if (v.m_status & CVes_Variable::kSelected)
        return 0x00FFFF;
    if (v.m_print == 0)
        return 0x00CD00;
    return colour;
}

// What a variable's drawing shows: its name, its value, or both as
// "name：value"; the name alone of an angle with its degree sign.
QString shownText(CVes_Variable& v, int showName, int showValue, bool nameWhenEmpty)
{
    QString text;
    if (showName) {
        text = v.m_text;
        if (showValue)
            text += QString::fromUtf8("：") + v.valueText(nameWhenEmpty);
        else if (v.m_unit == CVes_Variable::kDegrees)
            text += QString::fromUtf8("°");
    } else if (showValue) {
        text = v.valueText(nameWhenEmpty);
    }
    return text;
}

// Draws `text` where the frame placed it, or set on two lines `lines`, and
// answers the box it covers; `widthOf` measures a text at a height.
template <typename WidthOf>
QRect drawPlaced(platform::Dc& dc, const ShapeTextFrame::Placed& placed, const QString& text,
                 const QStringList& lines, const WidthOf& widthOf, unsigned int align, int angle)
{
    const auto boxOf = [&](QPoint at, const QString& shown) {
        return textBounds(dc, at, widthOf(shown, placed.height), placed.height, align, angle);
    };
    if (placed.secondLine) {
        dc.TextOut(placed.anchor, lines[0]);
        dc.TextOut(*placed.secondLine, lines[1]);
        return boxOf(placed.anchor, lines[0])
            .united(boxOf(*placed.secondLine, lines[1]))
            .toAlignedRect();
    }
    dc.TextOut(placed.anchor, text);
    return boxOf(placed.anchor, text).toAlignedRect();
}

} // namespace

void CVes_Variable::draw(platform::Dc* dc, platform::COLORREF colour, double scale, int originX,
                         int originY, int showName, int showValue, unsigned int mirrorFlags,
                         QPoint mirrorCentre, bool nameWhenEmpty)
{
    if (dc && !ShapeTextFrame::rehearsing())
        m_drawnBox = QRect();
    if (!dc || !(scale > 0) || (m_status & kHidden) || (dc->IsPrinting() && m_print == 0))
        return;

    const int sign = ySign(*dc);
    const Placement p = place(*this, mirrorFlags, mirrorCentre);

    const bool ownFace = platform::gbk::byteLength(m_fontName) >= 4;
    // The marks of the value being edited or found are the screen's: paper
    // shows every value alike.
    const bool printing = dc->IsPrinting() != 0;
    const bool emphasised = (m_status & kHighlighted) && !printing;
    const int height = ShapeTextFrame::heightFor(
        deviceTextHeight((emphasised ? m_height * 1.2 : m_height) / scale));
    const auto fontOf = [&](int fontHeight) {
        return platform::Font::create(fontHeight, 0, -p.angle * 10, 0,
                                      emphasised ? FW_SEMIBOLD : FW_THIN, 0, 0, 0,
                                      ownFace ? GB2312_CHARSET : ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                                      ownFace ? m_fontName : QStringLiteral("Times New Roman"));
    };
    const platform::Font font = fontOf(height);

    if (!printing)
        colour = shownColour(*this, colour);
    const QString text = shownText(*this, showName, showValue, nameWhenEmpty);

    const platform::Font oldFont = dc->SelectObject(font);
    const platform::COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const unsigned int oldAlign = dc->SetTextAlign(p.align | TA_BASELINE);
    if (!text.isEmpty()) {
        const auto widthOf = [&](const QString& shown, int h) {
            if (h == height)
                return dc->GetTextExtent(shown).width();
            const platform::Font drawn = dc->SelectObject(fontOf(h));
            const int width = dc->GetTextExtent(shown).width();
            dc->SelectObject(drawn);
            return width;
        };
        const auto widthAt = [&](int h) { return widthOf(text, h); };
        // A graded value shown alone may be set on two lines, broken after
        // its "～", where it finds no room on one.
        const QStringList lines = gradedLines(text, showName);
        ShapeTextFrame::TwoLines twoLines;
        if (lines.size() == 2) {
            twoLines.first = [&](int h) { return widthOf(lines[0], h); };
            twoLines.second = [&](int h) { return widthOf(lines[1], h); };
        }
        const ShapeTextFrame::Placed placed =
            ShapeTextFrame::place(*dc, outputPoint(p, m_height, sign, scale, originX, originY),
                                  widthAt, height, p.align | TA_BASELINE, -p.angle, m_text,
                                  twoLines);
        // Made smaller to clear the shape's other texts and lines.
        if (placed.height != height)
            dc->SelectObject(fontOf(placed.height));
        if (!ShapeTextFrame::rehearsing() && !placed.leftOut) {
            if (placed.acrossLeg) {
                // The leg it stands across gives way to it; the cell's
                // background stays what it was.
                platform::Rect under = platform::Rect::fromQRect(*placed.acrossLeg);
                under.NormalizeRect();
                dc->FillSolidRect(under, dc->GetBkColor());
            }
            m_drawnBox =
                drawPlaced(*dc, placed, text, lines, widthOf, p.align | TA_BASELINE, -p.angle);
        }
    }
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);

    m_drawn = showName && showValue ? kDrewNameAndValue : showValue ? kDrewValue : 0;
}

void CVes_Variable::draw(bool, platform::Dc* dc, double scale, int originX, int originY,
                         int showName, int showValue, unsigned int mirrorFlags, QPoint mirrorCentre)
{
    draw(dc, m_color, scale, originX, originY, showName, showValue, mirrorFlags, mirrorCentre);
}

void CVes_Variable::getOutLineOfVal(QPoint& p1, QPoint& p2, QPoint& p3, QPoint& p4, int withValue,
                                    unsigned int mirrorFlags, QPoint mirrorCentre) const
{
    QString shown = m_text;
    if (withValue) {
        if (m_type == kTextKind)
            shown = m_formula.isEmpty() ? m_text : m_formula;
        else if (m_drawn == kDrewNameAndValue)
            shown = m_text + u':' + QString::asprintf("%3.1f", m_value);
        else
            shown = QString::asprintf("%3.1f", m_value);
    }
    outline(mirrored(m_position.ToPoint(), mirrorFlags, mirrorCentre), shown, p1, p2, p3, p4);
}

void CVes_Variable::LocateRect(platform::Rect& rect)
{
    QPoint p1, p2, p3, p4;
    getOutLineOfVal(p1, p2, p3, p4, 1, 0, QPoint());
    rect = boundingRect(p1, p2, p3, p4);
}

bool CVes_Variable::drawnAt(QPoint point) const
{
    return !m_drawnBox.isEmpty() && m_drawnBox.contains(point);
}

int CVes_Variable::HitTest(QPoint point, unsigned int mirrorFlags, QPoint mirrorCentre) const
{
    QPoint p1, p2, p3, p4;
    getOutLineOfVal(p1, p2, p3, p4, 1, mirrorFlags, mirrorCentre);
    return PtInRegion(point, p1, p2, p3, p4);
}

void CVes_Variable::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(3);
        m_position.Serialize(ar);
        ar << std::int32_t(m_height) << std::int32_t(m_angle) << std::uint32_t(m_type)
           << std::uint32_t(m_unit) << m_value << m_value2 << m_step << std::uint32_t(m_align)
           << std::uint32_t(m_color) << m_text << m_formula << m_fontName << std::int32_t(m_print);
        return;
    }
    const int schema = ar.readSchema(1, 3);
    std::int32_t height = 0, angle = 0, print = m_print;
    std::uint32_t kind = 0, unit = 0, align = 0, colour = 0;
    double value = 0, value2 = 0, step = 0;
    QString name, formula, fontName;
    m_position.Serialize(ar);
    ar >> height >> angle >> kind >> unit >> value >> value2 >> step >> align >> colour >> name
        >> formula >> fontName;
    if (schema == 3)
        ar >> print;
    // The first files numbered the standard and the given kinds the other
    // way round.
    if (schema == 1 && (kind == kStandard || kind == kGiven))
        kind = kind == kStandard ? kGiven : kStandard;
    m_height = height;
    m_angle = angle;
    m_type = kind;
    m_unit = unit;
    // Values computed from a formula may have been stored as no number.
    m_value = platform::finiteOrZero(value);
    m_value2 = platform::finiteOrZero(value2);
    m_step = platform::finiteOrZero(step);
    m_align = align;
    m_color = colour;
    m_text = std::move(name);
    m_formula = std::move(formula);
    m_fontName = std::move(fontName);
    m_print = print;
}
