/*
 * Keeps a bar shape's record: the base shape model plus its end hooks, intermediate connections,
 * stirrup and bar-group flags, and the named variables that its formulas read. Bars hand their
 * values to the record, or to a detached CVes_SideValues copy, through the variable setters.
 * evaluateVariables then works out given, typed and computed variables in that order, and
 * evaluateSide turns each side's texts into lengths, angles and counts. The forward and reversed
 * side comparisons decide whether two shapes have the same geometry for merging. Drawing places
 * the dimension texts through ShapeTextFrame around the sides and hooks, with connection labels
 * last. Serialize writes schema 5 and reads schemas 1 to 5.
 */
#include "core/model/modelrecord.h"

#include "core/geometry/connect.h"
#include "core/geometry/formula.h"
#include "core/geometry/geometry.h"
#include "core/geometry/steeltext.h"
#include "core/model/barcore.h"
#include "envora/rules.h"
#include "platform/archive.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/hostservices.h"
#include "platform/saturate.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace platform::gdi;

namespace {

// The standard variables every record carries. setDefaults gives "d" 10 because its name is the
// only one with no second character (name[1] is the terminator); "lae", "lle", "la" and "bhc" get
// 0.
const char* const kStandardVariables[] = {"d", "lae", "lle", "la", "bhc"};

// Both values hold the same number, so a standard variable has no range between its first and
// second value.
std::unique_ptr<CVes_Variable> standardVariable(const QString& name, double value)
{
    auto v = std::make_unique<CVes_Variable>();
    v->m_text = name;
    v->m_type = CVes_Variable::kStandard;
    v->m_value = v->m_value2 = value;
    return v;
}

// Order matters: the i-th connection of one list is compared only with the i-th of the other. The
// count formula text must match as well as the connection itself.
bool sameMidConnects(const std::vector<std::unique_ptr<CVes_MidConnect>>& a,
                     const std::vector<std::unique_ptr<CVes_MidConnect>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (*a[i] != *b[i] || a[i]->countText != b[i]->countText)
            return false;
    }
    return true;
}

} // namespace

CVes_ModelRecord::CVes_ModelRecord()
{
    setDefaults();
}

// When there is no original, the id stays null. set copies the original's id, so a copy keeps it;
// m_dn is not copied here.
CVes_ModelRecord::CVes_ModelRecord(const CVes_ModelRecord* other)
{
    // A copy takes its hooks and every variable from the original, so only
    // a record made from nothing gets the defaults.
    m_id = CSteelRecordId::Null();
    if (other)
        set(other);
    else
        setDefaults();
}

// Appends to m_arrVar without clearing it, so it is meant only for a record whose variable list is
// still empty. Both hooks get kind 1, which the length rules read as a 90° hook. Their params are
// 8 on the left and 16 on the right.
void CVes_ModelRecord::setDefaults()
{
    m_hookLeft.kind = m_hookRight.kind = 1;
    m_hookLeft.param = 8;
    m_hookRight.param = 16;
    for (const char* name : kStandardVariables)
        m_arrVar.push_back(standardVariable(QString::fromLatin1(name), name[1] ? 0.0 : 10.0));
}

// set leaves m_dn alone, so the copy constructor and operator= both copy it themselves.
CVes_ModelRecord::CVes_ModelRecord(const CVes_ModelRecord& other) : CVes_ModelRecord(&other)
{
    m_dn = other.m_dn;
}

CVes_ModelRecord& CVes_ModelRecord::operator=(const CVes_ModelRecord& other)
{
    if (this != &other) {
        set(&other);
        m_dn = other.m_dn;
    }
    return *this;
}

CVes_ModelRecord::~CVes_ModelRecord() = default;

// Copies the geometry, hooks, flags and id, and deep-copies every intermediate connection. It does
// not copy m_dn. The connection pointers are cleared so that the copy never points at connections
// that belong to the original's bar. A null source or the record itself does nothing.
void CVes_ModelRecord::set(const CVes_ModelRecord* other)
{
    if (!other || other == this)
        return;
    CVes_ShapeModel::set(other);
    m_hookLeft = other->m_hookLeft;
    m_hookRight = other->m_hookRight;
    m_outDim = other->m_outDim;
    m_id = other->m_id;
    m_defaultMidConnect = other->m_defaultMidConnect;
    m_stirrup = other->m_stirrup;
    m_barGroup = other->m_barGroup;
    m_arrMidConnect.clear();
    for (const auto& mid : other->m_arrMidConnect)
        AddMidConnect(*mid);
    m_pConnectLeft = m_pConnectRight = nullptr;
}

void CVes_ModelRecord::AddMidConnect(const CVes_MidConnect& midConnect)
{
    m_arrMidConnect.push_back(std::make_unique<CVes_MidConnect>(midConnect));
}

// Grows the list with manual connections (autoCount 0) and shrinks it by erasing from the front,
// which keeps the last n. For example, 5 entries with n 3 drop the first two. A negative n empties
// the list.
void CVes_ModelRecord::setMidConnectSize(int n)
{
    while (int(m_arrMidConnect.size()) < n) {
        CVes_MidConnect manual;
        manual.autoCount = 0;
        AddMidConnect(manual);
    }
    while (int(m_arrMidConnect.size()) > std::max(n, 0))
        m_arrMidConnect.erase(m_arrMidConnect.begin());
}

namespace {

// The values a record's variable takes from the bar's variable of its name.
void takeValues(CVes_Variable& mine, const CVes_Variable& given)
{
    // The name (m_text) and kind (m_type) stay the record's own; every value and formula setting
    // comes from the bar.
    mine.m_unit = given.m_unit;
    mine.m_value = given.m_value;
    mine.m_value2 = given.m_value2;
    mine.m_step = given.m_step;
    mine.m_formula = given.m_formula;
    mine.m_formulaUnit = given.m_formulaUnit;
    mine.m_height = given.m_height;
    mine.m_status = given.m_status;
}

// Matches by name. The first given variable with the name wins, and null entries are skipped. A
// record variable with no match keeps its values, and a given variable the record lacks is
// ignored.
template <typename Given>
void takeVarValues(VariableArray& mine, const std::vector<Given>& vars)
{
    for (auto& v : mine) {
        for (const auto& given : vars) {
            if (given && given->m_text == v->m_text) {
                takeValues(*v, *given);
                break;
            }
        }
    }
}

// Only the first variable named "d" is set; a list without one is left as it is.
void setDiameter(VariableArray& vars, double d)
{
    for (auto& v : vars) {
        if (v->m_text == u"d") {
            v->m_value = v->m_value2 = d;
            return;
        }
    }
}

// The value a given dimension's typed formula gives over `variables`, the
// values of `vars`; `stirrup` ends a length by the stirrups' rule.
double typedValue(const CVes_Variable& typed, const FormulaVariables& variables,
                  const VariableArray& vars, int stirrup)
{
    // The lengths enter in the unit the formula was typed in, and its
    // value is a length in that unit, ended as it was when typed.
    const platform::LengthUnit unit = typed.m_formulaUnit;
    FormulaVariables inUnit = variables;
    if (unit != platform::LengthUnit::Millimetre) {
        for (std::size_t i = 0; i < inUnit.size() && i < vars.size(); ++i) {
            if (!isLengthVariable(*vars[i]))
                continue;
            inUnit[i].value = platform::mmToStored(inUnit[i].value, unit);
            inUnit[i].secondValue = platform::mmToStored(inUnit[i].secondValue, unit);
            inUnit[i].step = platform::mmToStored(inUnit[i].step, unit);
        }
    }
    // The formula is computed in the unit it was typed in, then converted back to millimetres and
    // rounded to whole millimetres.
    const double value = CVes_Formula().FormulaValue(typed.m_formula, inUnit, CVes_Formula::kValueMode);
    if (!isLengthVariable(typed))
        return value;
    const double whole = CVes_BarCore::wholeMillimetres(platform::storedToMm(value, unit));
    // A result that is not finite, or too large for an int, is returned before the int conversion
    // so that the conversion cannot overflow. It then gets no end rule.
    if (!std::isfinite(whole) || std::fabs(whole) >= double(std::numeric_limits<int>::max()))
        return whole;
    // The end rule takes the stirrup flag as 1 or 0 and mode 0. The bar's total length uses mode 1
    // in roundedLength.
    return double(Info_GetSteelDataEnd(int(whole), stirrup == 1 ? 1 : 0, 0));
}

// Evaluates the given and computed variables of `vars` in place and answers
// them as formulas see them.
FormulaVariables evaluateVariables(VariableArray& vars, int stirrup)
{
    // The formulas see every value set before them, given variables first.
    const CVes_Formula formula;
    // Three passes in a fixed order: given lengths without a formula, then given variables with a
    // typed formula, then computed variables. Each pass writes its results back into `variables`,
    // so a later formula sees every earlier result. Within a pass, later variables also see
    // earlier ones.
    FormulaVariables variables = formulaVariables(vars);
    // A given length counts its whole millimetres, as when it was typed.
    for (std::size_t i = 0; i < vars.size(); ++i) {
        CVes_Variable& v = *vars[i];
        // Only plain typed lengths are rounded here; a given variable with a formula is rounded
        // inside typedValue.
        if (v.m_type != CVes_Variable::kGiven || !v.m_formula.isEmpty() || !isLengthVariable(v))
            continue;
        v.m_value = CVes_BarCore::wholeMillimetres(v.m_value);
        v.m_value2 = CVes_BarCore::wholeMillimetres(v.m_value2);
        variables[i].value = v.m_value;
        variables[i].secondValue = v.m_value2;
    }
    for (std::size_t i = 0; i < vars.size(); ++i) {
        CVes_Variable& v = *vars[i];
        if (v.m_type != CVes_Variable::kGiven || v.m_formula.isEmpty())
            continue;
        // A typed formula has one value, so the first and second values become equal and any range
        // collapses.
        v.m_value = v.m_value2 = typedValue(v, variables, vars, stirrup);
        variables[i].value = variables[i].secondValue = v.m_value;
    }
    for (std::size_t i = 0; i < vars.size(); ++i) {
        CVes_Variable& v = *vars[i];
        if (v.m_type != CVes_Variable::kComputed)
            continue;
        v.m_value = v.m_value2 = formula.FormulaValue(v.m_formula, variables, CVes_Formula::kValueMode);
        variables[i].value = variables[i].secondValue = v.m_value;
    }
    return variables;
}

// A side's count (a connection mark) or its length and angle, evaluated.
template <typename Side>
void evaluateSide(Side& side, const CVes_Formula& formula, const FormulaVariables& variables,
                  int mode)
{
    // A connection side's text is its count; any other side gets a length through sideLengthOf and
    // an angle, each from its own formula text.
    if (side.isConnect()) {
        side.m_count = platform::saturatedInt(formula.FormulaValue(side.m_text, variables, mode));
    } else {
        const double value = formula.FormulaValue(side.m_lengthText, variables, mode);
        side.m_length = double(sideLengthOf(value));
        side.m_angle = formula.FormulaValue(side.m_angleText, variables, mode);
    }
}

} // namespace

void CVes_ModelRecord::SetVarValue(const std::vector<CVes_Variable*>& vars)
{
    takeVarValues(m_arrVar, vars);
}

void CVes_ModelRecord::SetVarValue(const std::vector<std::unique_ptr<CVes_Variable>>& vars)
{
    takeVarValues(m_arrVar, vars);
}

void CVes_ModelRecord::setDiaVal(double d)
{
    setDiameter(m_arrVar, d);
}

// Evaluates the record's variables in place, then the count formula of every connection whose stat
// is set, including the default connection. Counts are saturated to the int range.
void CVes_ModelRecord::calculateVarValue()
{
    const FormulaVariables variables = evaluateVariables(m_arrVar, m_stirrup);
    const CVes_Formula formula;
    const auto value = [&](const QString& text) {
        return formula.FormulaValue(text, variables, CVes_Formula::kValueMode);
    };
    if (m_defaultMidConnect.stat)
        m_defaultMidConnect.valueA = platform::saturatedInt(value(m_defaultMidConnect.countText));
    for (auto& mid : m_arrMidConnect) {
        if (mid->stat)
            mid->valueA = platform::saturatedInt(value(mid->countText));
    }
}

double CVes_ModelRecord::typedFormulaValue(const CVes_Variable& typed,
                                           const FormulaVariables& variables) const
{
    return typedValue(typed, variables, m_arrVar, m_stirrup);
}

void CVes_ModelRecord::calculateSideLen(int mode)
{
    // calculateVarValue stores the evaluated values in m_arrVar, so the formula variables rebuilt
    // next read those values.
    calculateVarValue();
    const CVes_Formula formula;
    const FormulaVariables variables = formulaVariables(m_arrVar);
    for (auto& side : m_arrSide)
        evaluateSide(*side, formula, variables, mode);
}

// Deep-copies the record's variables and the evaluated state and texts of every side, so
// evaluating for a bar never changes the shared record.
CVes_SideValues::CVes_SideValues(const CVes_ModelRecord& record) : m_stirrup(record.m_stirrup)
{
    m_vars.reserve(record.m_arrVar.size());
    for (const auto& v : record.m_arrVar)
        m_vars.push_back(std::make_unique<CVes_Variable>(v.get()));
    sides.reserve(record.m_arrSide.size());
    for (const auto& s : record.m_arrSide)
        sides.push_back({s->m_type, s->m_subStyle, s->m_count, s->m_bendDirection, s->m_length,
                         s->m_angle, s->m_text, s->m_lengthText, s->m_angleText});
}

void CVes_SideValues::evaluate(const VariableArray& vars, double d, int mode)
{
    // The bar's values come first, then its diameter over "d", then the variables, and only then
    // the sides, whose formulas read the variables.
    takeVarValues(m_vars, vars);
    setDiameter(m_vars, d);
    evaluateVariables(m_vars, m_stirrup);
    const CVes_Formula formula;
    const FormulaVariables variables = formulaVariables(m_vars);
    for (Side& side : sides)
        evaluateSide(side, formula, variables, mode);
}

void CVes_ModelRecord::setSteelLineStyle(unsigned int style)
{
    for (auto& side : m_arrSide)
        side->setLineStyle(style);
}

namespace {

const CVes_Side& sideAt(const std::vector<std::unique_ptr<CVes_Side>>& sides, size_t i)
{
    return *sides[i];
}

const CVes_SideValues::Side& sideAt(const std::vector<CVes_SideValues::Side>& sides, size_t i)
{
    return sides[i];
}

// Compares side i of `a` with sides of `b` picked by `kindIndex` (kind and
// length) and `valueIndex` (angle and bend direction).
template <typename Sides, typename KindIndex, typename ValueIndex>
int compareSides(const Sides& a, const Sides& b, KindIndex kindIndex, ValueIndex valueIndex)
{
    // Starts at side 1; the caller has already compared side 0's length. Lengths and kinds must
    // match exactly, while angles may differ by up to 0.1. A single-side shape passes the loop
    // untouched.
    const size_t n = a.size();
    bool sameBend = true;
    for (size_t i = 1; i < n; ++i) {
        const auto& mine = sideAt(a, i);
        const auto& kindSide = sideAt(b, kindIndex(i));
        const auto& valueSide = sideAt(b, valueIndex(i));
        if (mine.m_type != kindSide.m_type || mine.m_length != kindSide.m_length)
            return 0;
        if (std::fabs(mine.m_angle - valueSide.m_angle) > 0.1)
            return 0;
        // The bend direction of side 1 fixes the relation between the two shapes. Every later side
        // must agree with it, so the shapes are bent alike throughout or opposite throughout,
        // never a mix.
        const bool equalBend = mine.m_bendDirection == valueSide.m_bendDirection;
        if (i == 1)
            sameBend = equalBend;
        else if (equalBend != sameBend)
            return 0;
    }
    return 1;
}

// The same geometry, forwards: sides of the same kinds, lengths and angles,
// bent alike throughout or opposite throughout.
template <typename Sides>
int sameForwards(const Sides& a, const Sides& b)
{
    const size_t n = a.size();
    if (n != b.size())
        return 0;
    if (n == 0)
        return 1;
    if (sideAt(a, 0).m_length != sideAt(b, 0).m_length)
        return 0;
    // Forwards, side i is compared with side i for kind, length, angle and bend.
    const auto same = [](size_t i) { return i; };
    return compareSides(a, b, same, same);
}

// The same geometry with `b` run from its last side to its first.
template <typename Sides>
int sameReversed(const Sides& a, const Sides& b)
{
    const size_t n = a.size();
    if (n != b.size())
        return 0;
    if (n == 0)
        return 1;
    if (sideAt(a, 0).m_length != sideAt(b, n - 1).m_length)
        return 0;
    // A side's angle and bend belong to the joint with the side before it. Reversed, the joint
    // before side i of `a` is the joint before side n-i of `b`, while its kind and length sit at
    // n-1-i. For example, with n 3: i 1 compares kind with side 1 and angle with side 2; i 2
    // compares kind with side 0 and angle with side 1.
    return compareSides(
        a, b, [n](size_t i) { return n - 1 - i; }, [n](size_t i) { return n - i; });
}

} // namespace

int CVes_ModelRecord::CompareReal(const CVes_ModelRecord* other) const
{
    // Records that differ in m_multiVal are never the same geometry, whatever their sides.
    if (!other || m_multiVal != other->m_multiVal)
        return 0;
    return sameForwards(m_arrSide, other->m_arrSide);
}

int CVes_ModelRecord::CompareRealReverse(const CVes_ModelRecord* other) const
{
    if (!other || m_multiVal != other->m_multiVal)
        return 0;
    return sameReversed(m_arrSide, other->m_arrSide);
}

int CVes_SideValues::sameAs(const CVes_SideValues& other) const
{
    return sameForwards(sides, other.sides);
}

int CVes_SideValues::sameReversedAs(const CVes_SideValues& other) const
{
    return sameReversed(sides, other.sides);
}

bool CVes_ModelRecord::isSameRecord(const CVes_ModelRecord* other) const
{
    // Beyond the base shape's own equality, requires equal hooks, flags, bar group and default
    // connection, including its count text, and the same connections in the same order.
    return other && isSame(other) && m_hookLeft == other->m_hookLeft
        && m_hookRight == other->m_hookRight && m_outDim == other->m_outDim
        && m_stirrup == other->m_stirrup && m_barGroup == other->m_barGroup
        && m_defaultMidConnect == other->m_defaultMidConnect
        && m_defaultMidConnect.countText == other->m_defaultMidConnect.countText
        && sameMidConnects(m_arrMidConnect, other->m_arrMidConnect);
}

void CVes_ModelRecord::Draw(platform::Dc* dc, platform::COLORREF auxColour,
                            platform::COLORREF sideColour, platform::COLORREF textColour, int x,
                            int y, int, const platform::Rect* rect, int showName, int showValue,
                            double ratio)
{
    // The unnamed int parameter is not read; the record's own m_mirror flags are used instead.
    DrawEx(dc, auxColour, sideColour, textColour, textColour, x, y, m_mirror, rect, showName,
           showValue, ratio);
}

void CVes_ModelRecord::DrawEx(platform::Dc* dc, platform::COLORREF auxColour,
                              platform::COLORREF sideColour, platform::COLORREF textColour,
                              platform::COLORREF variableColour, int x, int y,
                              unsigned int mirrorFlags, const platform::Rect* rect, int showName,
                              int showValue, double ratio)
{
    if (!dc)
        return;
    // Every setting changed on the device is undone by the RestoreDC at the end.
    const int saved = dc->SaveDC();
    // A negative ratio means the record's own ratio.
    if (ratio < 0)
        ratio = m_ratio;
    const QPoint mid(m_rectW / 2, m_rectH / 2);
    double scale = getDrawScale(rect);
    // A drawing area of no size fits nothing; draw at full size.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;

    // The order the dimensions are placed in: the first take the best
    // places.
    std::vector<CVes_Variable*> order;
    // Only variables of a kind above kStandard are drawn as dimensions, so "d" and the other
    // standard variables never show.
    for (auto& v : m_arrVar) {
        if (v->m_type > CVes_Variable::kStandard)
            order.push_back(v.get());
    }
    // The same text pass serves first as a rehearsal that reserves the texts' places and later as
    // the real drawing, so both must draw the same items in the same order.
    const auto drawTexts = [&] {
        for (CVes_Variable* v : order)
            v->draw(dc, variableColour, scale, x, y, showName, showValue, mirrorFlags, mid);
        for (auto& t : m_arrText)
            t->draw(dc, textColour, scale, x, y, mirrorFlags, mid, ratio);
    };
    if (m_showVar) {
        for (auto& v : m_arrVar)
            v->setMutiVal(m_multiVal);
    }
    // The texts of a shape fitted into a cell keep clear of its lines: where
    // they cannot, the shape is drawn smaller to give them room.
    m_drawnRect = rect ? *rect : platform::Rect();
    std::optional<ShapeTextFrame::OutlineScope> outline;
    // Texts are fitted around the lines only when variables are shown, a cell rectangle is given
    // and a text frame is active. If fitTextsAround did not rehearse the texts, they are rehearsed
    // here before any line is drawn. The outline stays in scope until the end of the method.
    if (m_showVar && rect && ShapeTextFrame::current()) {
        const bool rehearsed = fitTextsAround(*rect, scale, x, y, mirrorFlags, order, drawTexts);
        outline.emplace(textOutline(scale, x, y, mirrorFlags));
        if (!rehearsed)
            ShapeTextFrame::rehearse(drawTexts);
    }
    m_drawnAt = QPoint(x, y);

    for (const auto& side : m_arrSide) {
        // Each side is drawn with a transparent background, and the previous background mode is
        // restored after it. Connection sides take the auxiliary colour.
        const int mode = dc->SetBkMode(TRANSPARENT);
        side->draw(dc, scale, x, y, side->isConnect() ? auxColour : sideColour, mirrorFlags, mid,
                   ratio);
        dc->SetBkMode(mode);
    }
    if (m_showAux) {
        for (const auto& line : m_arrLine)
            line->draw(dc, scale, x, y, auxColour, mirrorFlags, mid, ratio);
        for (const auto& arc : m_arrArc)
            arc->draw(dc, scale, x, y, auxColour, mirrorFlags, mid, ratio);
        for (const auto& circle : m_arrCircle)
            circle->draw(dc, scale, x, y, auxColour, mirrorFlags, mid, ratio);
    }
    if (m_showVar) {
        if (outline)
            drawTexts(); // as rehearsed
        else
            ShapeTextFrame::layOut(drawTexts);
        // Resets the frame's placement options to last resort off, far places on, and
        // middle-then-box legs. Later placing, such as the connection labels, starts from these
        // settings.
        ShapeTextFrame::allowLastResort(false);
        ShapeTextFrame::allowFarPlaces(true);
        ShapeTextFrame::keepToLegs(ShapeTextFrame::LegRule::MiddleThenBox);
    }
    if (!m_arrSide.empty()) {
        // A hook is drawn at the start of the first side and at the end of the last, with its kind
        // and param combined into one flag word.
        if (m_hookLeft.enabled)
            m_arrSide.front()->drawStart(dc, scale, ratio, sideColour, x, y, mirrorFlags, mid,
                                         unsigned(m_hookLeft.kind | m_hookLeft.param));
        if (m_hookRight.enabled)
            m_arrSide.back()->drawEnd(dc, scale, ratio, sideColour, x, y, mirrorFlags, mid,
                                      unsigned(m_hookRight.kind | m_hookRight.param));
        if (m_showVar) {
            // A joint's label comes after the dimensions and gets as small as
            // it must to keep clear of the lines and texts they left it.
            ShapeTextFrame::allowLastResort(true);
            drawConnectLabels(dc, x, y, mirrorFlags, rect, scale);
            ShapeTextFrame::allowLastResort(false);
        }
    }
    dc->RestoreDC(saved);
}

namespace {

// `anchor` moved so that a label `width` wide and `height` high, set from it
// with `align` (left or right), keeps clear of the left and right edges of
// the current frame's bounds by a third of its height, as a cell's text
// keeps clear of the cell's sides; unchanged where the bounds are too narrow
// for that or there is no frame.
QPoint awayFromEdges(QPoint anchor, int width, int height, unsigned int align)
{
    const ShapeTextFrame* frame = ShapeTextFrame::current();
    if (!frame)
        return anchor;
    const platform::Rect& bounds = frame->bounds();
    // The margin is a third of the label's height. For example, with bounds 0 to 200 and height
    // 30, the gap is 10. A right-aligned label 50 wide anchored at 205 spans 155 to 205 and is
    // moved left by 15, to 190.
    const int gap = std::abs(height) / 3;
    // Masking with TA_CENTER keeps only the horizontal alignment bits, so the label's left edge is
    // found for right- or left-aligned text.
    const int left = (align & TA_CENTER) == TA_RIGHT ? anchor.x() - width : anchor.x();
    const int right = left + width;
    if (right - left + 2 * gap > bounds.right - bounds.left)
        return anchor;
    if (right > bounds.right - gap)
        anchor.rx() -= right - (bounds.right - gap);
    else if (left < bounds.left + gap)
        anchor.rx() += bounds.left + gap - left;
    return anchor;
}

// "%d 绑" … for a label that reads towards the bar, "绑 %d" … away from it.
QString connectLabel(const CVes_Connect& connect, bool numberFirst)
{
    static const char* const kShort[] = {"", "绑", "闪", "电", "单", "双", "挤"};
    // Types 7 and 8 show a word alone, with a suffix added when the direction is 0; they carry no
    // number.
    if (connect.type == 7 || connect.type == 8) {
        const QString word = QString::fromUtf8(connect.type == 7 ? "锥" : "直");
        return connect.direction ? word : word + QStringLiteral("反");
    }
    if (connect.type < 1 || connect.type > 6)
        return {};
    const QString word = QString::fromUtf8(kShort[connect.type]);
    // Type 6 shows no number when the number would come first; types outside 1 to 8 give an empty
    // label.
    if (numberFirst)
        return connect.type == 6 ? word : QStringLiteral("%1 %2").arg(connect.param).arg(word);
    return QStringLiteral("%1 %2").arg(word).arg(connect.param);
}

// Names the bar on the far side of a coupler between different diameters.
QString farBarLabel(const CVes_Connect& connect, float dn, bool diameterFirst)
{
    // Only types 7 and 8 name a far bar, and only when its diameter differs from this one by more
    // than 1.
    if ((connect.type != 7 && connect.type != 8) || std::fabs(dn - connect.farDN) <= 1.0f)
        return {};
    const QString diameter = DNtoString(connect.farDN);
    const QString direction = QString::fromUtf8(connect.farDirection == 1 ? "正" : "反");
    return diameterFirst ? QStringLiteral("%1 %2←").arg(diameter, direction)
                         : QStringLiteral("→%1 %2").arg(direction, diameter);
}

} // namespace

void CVes_ModelRecord::drawConnectLabels(platform::Dc* dc, int x, int y, unsigned int mirrorFlags,
                                         const platform::Rect* rect, double scale)
{
    const QPoint mid(m_rectW / 2, m_rectH / 2);
    const CVes_Side& first = *m_arrSide.front();
    const CVes_Side& last = *m_arrSide.back();
    const QPoint start = first.getRealStart(scale, x, y, mirrorFlags, mid, 1);
    const QPoint end = last.getRealStart(scale, x, y, mirrorFlags, mid, 0);
    // Decides which side of the drawing each end's label goes on: the left connection's label sits
    // on the near side when the start lies left of the end.
    const bool startLeft = start.x() < end.x();

    using platform::saturatedAdd;
    using platform::saturatedInt;
    // The font height and weight shrink as the scale grows, because 100 and 600 are divided by the
    // scale; the weight is kept between 0 and FW_HEAVY.
    const int fontHeight = ShapeTextFrame::heightFor(deviceTextHeight(100 / scale));
    const int weight = std::clamp(saturatedInt(600 / scale), 0, FW_HEAVY);
    const auto fontOf = [weight](int height) {
        return platform::Font::create(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 18,
                                      QStringLiteral("Times New Roman"));
    };
    const platform::Font font = fontOf(fontHeight);
    const platform::Font oldFont = dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);

    // Without a rectangle the labels are placed on the drawing's own area.
    const double width = rect ? rect->Width() : m_rectW / scale;
    const double height = rect ? rect->Height() : m_rectH / scale;
    // For example, with a width of 400, the near offset is trunc(80) × 0.75 = 60 and the far
    // offset is trunc(320) × 1.05 = 336. Labels sit half the height down, less 40/scale.
    const int nearOffset = saturatedInt(std::trunc(width / 5) * 0.75);
    const int farOffset = saturatedInt(std::trunc(width * 4 / 5) * 1.05);
    const int labelLine = saturatedInt(std::trunc(height / 2) - 40 / scale);
    const unsigned int hookLeft = unsigned(m_hookLeft.kind | m_hookLeft.param);
    const unsigned int hookRight = unsigned(m_hookRight.kind | m_hookRight.param);

    const auto label = [&](const CVes_Connect& connect, bool nearSide, bool numberFirst) {
        const int lx = saturatedAdd(x, nearSide ? nearOffset : farOffset);
        const int ly = saturatedAdd(y, labelLine);
        // A near label is right-aligned so that it grows away from the far side, and a far label
        // is left-aligned.
        const unsigned int align = nearSide ? (TA_RIGHT | TA_TOP) : (TA_LEFT | TA_TOP);
        dc->SetTextAlign(align);
        const auto out = [&](int at, const QString& text) {
            // Measures the text in a font of height h and then reselects the label font, so that
            // the frame can try smaller heights.
            const auto widthAt = [&](int h) {
                dc->SelectObject(fontOf(h));
                const int width = dc->GetTextExtent(text).width();
                dc->SelectObject(font);
                return width;
            };
            const ShapeTextFrame::Placed placed = ShapeTextFrame::place(
                *dc, awayFromEdges(QPoint(lx, at), widthAt(fontHeight), fontHeight, align),
                widthAt, fontHeight, align, 0);
            // A label that the frame cannot place anywhere is not drawn.
            if (placed.leftOut)
                return;
            // Made smaller to clear the shape's other texts.
            if (placed.height != fontHeight)
                dc->SelectObject(fontOf(placed.height));
            dc->TextOut(placed.anchor, text);
            dc->SelectObject(font);
        };
        out(ly, connectLabel(connect, numberFirst));
        const QString far = farBarLabel(connect, m_dn, numberFirst);
        if (!far.isEmpty())
            out(saturatedAdd(ly, fontHeight), far);
    };

    // Only connections of a type above 0 are drawn and labelled.
    if (m_pConnectLeft && m_pConnectLeft->type > 0) {
        first.drawStartConnect(*m_pConnectLeft, dc, scale, m_ratio, RGB(0, 0, 0), x, y,
                               mirrorFlags, mid, hookLeft);
        label(*m_pConnectLeft, startLeft, startLeft);
    }
    if (m_pConnectRight && m_pConnectRight->type > 0) {
        last.drawEndConnect(*m_pConnectRight, dc, scale, m_ratio, RGB(0, 0, 0), x, y,
                            mirrorFlags, mid, hookRight);
        label(*m_pConnectRight, !startLeft, !startLeft);
    }
    // Reselects the font that was current before the labels, so the label font is no longer
    // selected when it goes out of scope.
    dc->SelectObject(oldFont);
}

void CVes_ModelRecord::appendMissingStandardVariables()
{
    // "d" is not among these, so a record read without a "d" variable stays without one. Only
    // missing names are added, each with the value 0.
    for (const char* name : {"lle", "lae", "la", "bhc"}) {
        const QString text = QString::fromLatin1(name);
        if (!getVar(text))
            m_arrVar.push_back(standardVariable(text, 0.0));
    }
}

void CVes_ModelRecord::Serialize(platform::Archive& ar)
{
    CVes_ShapeModel::Serialize(ar);
    if (ar.IsStoring()) {
        // Always writes schema 5, which holds the full connection list.
        ar << 5 << m_id.m_mainId << m_id.m_recordNo << m_outDim << m_stirrup << m_barGroup;
        m_hookLeft.Serialize(ar);
        m_hookRight.Serialize(ar);
        m_defaultMidConnect.Serialize(ar);
        ar << int(m_arrMidConnect.size());
        for (auto& mid : m_arrMidConnect)
            mid->Serialize(ar);
        return;
    }
    m_arrMidConnect.clear();
    // Reading depends on the schema. The stirrup flag is read from schema 3 on, the bar group in
    // schemas 4 and 5, and the default connection from 2 on. The connection list is read only in
    // 5; schemas 2 to 4 get one connection copied from the default, and schema 1 gets none.
    const int schema = ar.readSchema(1, 5);
    ar >> m_id.m_mainId >> m_id.m_recordNo >> m_outDim;
    if (schema >= 3)
        ar >> m_stirrup;
    if (schema >= 4 && schema <= 5)
        ar >> m_barGroup;
    m_hookLeft.Serialize(ar);
    m_hookRight.Serialize(ar);
    if (schema >= 2)
        m_defaultMidConnect.Serialize(ar);
    if (schema == 5) {
        const int count = ar.readIntCount(4);
        for (int i = 0; i < count; ++i) {
            auto mid = std::make_unique<CVes_MidConnect>();
            mid->Serialize(ar);
            m_arrMidConnect.push_back(std::move(mid));
        }
    } else if (schema >= 2) {
        AddMidConnect(m_defaultMidConnect);
    }
    // Files from before a standard variable existed still end up with lle, lae, la and bhc.
    appendMissingStandardVariables();
}

int CVes_ModelRecord::saveFile(const QString& path)
{
    // Paths shorter than six characters are refused, and so is an existing file that the owner may
    // not write. Answers 1 on success, 0 otherwise.
    if (path.size() < 6)
        return 0;
    const QFileInfo info(path);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return 0;
    try {
        platform::WaitCursor wait;
        platform::Archive ar;
        Serialize(ar);
        return platform::saveFile(path, ar.data()) ? 1 : 0;
    } catch (const platform::ArchiveError&) {
        return 0;
    }
}

int CVes_ModelRecord::readFile(const QString& path)
{
    // The same threshold as saveFile: a path needs at least six characters.
    if (path.size() <= 5)
        return 0;
    QByteArray bytes;
    if (!platform::readFile(path, &bytes) || bytes.isEmpty())
        return 0;
    try {
        platform::WaitCursor wait;
        platform::Archive ar(bytes);
        // Reads into a fresh record so that a failing read throws before this record changes and
        // leaves it whole.
        CVes_ModelRecord fresh;
        fresh.Serialize(ar);
        // The assignment would copy the fresh record's m_dn, so this record's diameter is saved
        // first and put back after it.
        const float dn = m_dn;
        *this = fresh;
        m_dn = dn;
        return 1;
    } catch (const platform::ArchiveError&) {
        return 0;
    } catch (const platform::SchemaError&) {
        return 0;
    }
}

// A start record's drawing area is 400 by 300, whether it is made from nothing or copied from
// another record.
CVes_ModelStart::CVes_ModelStart()
{
    m_rectH = 300;
    m_rectW = 400;
}

CVes_ModelStart::CVes_ModelStart(const CVes_ModelRecord* other) : CVes_ModelRecord(other)
{
    m_rectH = 300;
    m_rectW = 400;
}
