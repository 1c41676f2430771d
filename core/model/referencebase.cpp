/*
 * Keeps a bar's own copies of a shape record's dimension variables and works on them: taking them
 * from a record, setting first and second values, finding or hit-testing a variable, and
 * mirroring. m_multiVal and m_groupNum decide each variable's step through stepOf. Every setter
 * that changes a value or the group settings recomputes the step with applyStep afterwards. Most
 * lookups start with fetchRecord, which only calls getRecord while no record is held. In this
 * base, getRecord answers null and Draw, MirrorHook and setRecoedDN do nothing.
 */
#include "core/model/referencebase.h"

#include "core/geometry/formula.h"
#include "core/model/barcore.h"
#include "core/model/modelrecord.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>

namespace {

// A second value below this counts as not given.
constexpr double kUnset = 0.000001;
// Values of a variable that findVar takes as equal to a typed number.
constexpr double kFindTolerance = 0.1;

} // namespace

CVes_ReferenceBase::CVes_ReferenceBase() = default;

CVes_ReferenceBase::~CVes_ReferenceBase() = default;

void CVes_ReferenceBase::setRecoedDN(CVes_ModelRecord*) {}

CVes_ModelRecord* CVes_ReferenceBase::getRecord()
{
    return nullptr;
}

CVes_ModelRecord* CVes_ReferenceBase::fetchRecord()
{
    // A null answer is not kept, so getRecord is asked again on the next call until it returns a
    // record.
    if (!m_pRecord)
        m_pRecord = getRecord();
    return m_pRecord;
}

// A multi-value row spreads its range evenly over the gaps between its groups. For example, value
// 100, second value 200 and 5 groups give |100 − 200| / 4 = 25. With 0 or 1 groups the step is 1,
// and a single-value bar has step 0.
double CVes_ReferenceBase::stepOf(const CVes_Variable& v) const
{
    if (!m_multiVal)
        return 0.0;
    if (m_groupNum > 1)
        return std::fabs(v.m_value - v.m_value2) / (m_groupNum - 1);
    return 1.0;
}

void CVes_ReferenceBase::copyVariables(const VariableArray& from)
{
    // The new array is built completely before it replaces m_arrVar, so `from` stays readable
    // throughout the copy.
    VariableArray copies;
    copies.reserve(from.size());
    for (const auto& v : from)
        copies.push_back(std::make_unique<CVes_Variable>(*v));
    m_arrVar = std::move(copies);
}

void CVes_ReferenceBase::appendVariable(const QString& name)
{
    auto v = std::make_unique<CVes_Variable>();
    v->m_text = name;
    v->m_type = CVes_Variable::kStandard;
    m_arrVar.push_back(std::move(v));
}

void CVes_ReferenceBase::setRecordId(CSteelRecordId key)
{
    // The key is set before getRecord is asked. When no record comes back, m_pRecord becomes null
    // and the old variables are kept.
    m_id = key;
    m_pRecord = getRecord();
    if (m_pRecord)
        getVarArrayFromRecord(m_pRecord);
}

void CVes_ReferenceBase::setVarArray(const VariableArray* vars)
{
    // A null array, or the bar's own array, leaves the variables unchanged.
    if (!vars || vars == &m_arrVar)
        return;
    copyVariables(*vars);
    for (auto& v : m_arrVar)
        applyStep(*v);
}

void CVes_ReferenceBase::synchronizeRecordVar(CVes_ModelRecord* record)
{
    if (CVes_ModelRecord* r = recordOr(record))
        r->SetVarValue(m_arrVar);
}

void CVes_ReferenceBase::getVarArrayFromRecord(CVes_ModelRecord* record)
{
    const CVes_ModelRecord* r = recordOr(record);
    if (!r)
        return;
    copyVariables(r->m_arrVar);
    // A single-value bar has no range, so each second value is set equal to its value and each
    // step to zero.
    if (!m_multiVal) {
        for (auto& v : m_arrVar) {
            v->m_value2 = v->m_value;
            v->m_step = 0.0;
        }
    }
}

void CVes_ReferenceBase::refreshVarArrayFromRecord(CVes_ModelRecord* record)
{
    const CVes_ModelRecord* r = recordOr(record);
    if (!r)
        return;
    // Variables are matched by name; when the record holds the name twice, the last match wins. A
    // formula is copied only for computed kinds, so other variables keep their own formula text.
    for (auto& mine : m_arrVar) {
        for (const auto& theirs : r->m_arrVar) {
            if (theirs->m_text != mine->m_text)
                continue;
            mine->m_type = theirs->m_type;
            mine->m_align = theirs->m_align;
            if (theirs->m_type == CVes_Variable::kComputed)
                mine->m_formula = theirs->m_formula;
        }
    }
}

void CVes_ReferenceBase::getRecordExtend(int& width, int& height)
{
    // Without a record, width and height keep whatever the caller passed in.
    if (const CVes_ModelRecord* r = fetchRecord()) {
        width = r->m_rectW;
        height = r->m_rectH;
    }
}

void CVes_ReferenceBase::Draw(platform::Dc*, platform::COLORREF, platform::COLORREF,
                              platform::COLORREF, int, int, int, const platform::Rect*, int, double)
{
}

void CVes_ReferenceBase::MirrorVer()
{
    // XOR toggles only the top-bottom flag and keeps the left-right one, so mirroring state 1
    // gives 3.
    Mirror(m_mirror ^ kMirrorTopBottom);
}

void CVes_ReferenceBase::MirrorHor()
{
    Mirror(m_mirror ^ kMirrorLeftRight);
}

void CVes_ReferenceBase::Mirror(unsigned int flags)
{
    // Setting the state already held does not call MirrorHook.
    if (flags == m_mirror)
        return;
    m_mirror = flags;
    MirrorHook(0);
}

void CVes_ReferenceBase::MirrorHook(int) {}

void CVes_ReferenceBase::setVarValue(const QString& name, const QString& text)
{
    // Every variable with this name is changed, not just the first.
    for (auto& v : m_arrVar) {
        if (v->m_text != name)
            continue;
        if (v->m_type == CVes_Variable::kTextKind)
            v->m_formula = text;
        else
            v->m_value = calVarValue(text, CVes_Formula::kValueMode);
        if (!m_multiVal) {
            v->m_step = 0.0;
        } else {
            // When the second value is unset, it takes the new value, so the range starts out as
            // empty instead of running down to zero.
            if (v->m_value2 < kUnset)
                v->m_value2 = v->m_value;
            applyStep(*v);
        }
    }
}

void CVes_ReferenceBase::setVarValue(const QString& name, double value)
{
    // Unlike the text overload, this ignores m_multiVal for the second value; applyStep still
    // gives step 0 on a single-value bar.
    for (auto& v : m_arrVar) {
        if (v->m_text != name)
            continue;
        v->m_value = value;
        if (v->m_value2 < kUnset)
            v->m_value2 = value;
        applyStep(*v);
    }
}

void CVes_ReferenceBase::setVarValueE(const QString& name, const QString& text)
{
    for (auto& v : m_arrVar) {
        if (v->m_text != name)
            continue;
        v->m_value2 = calVarValue(text, CVes_Formula::kValueMode);
        applyStep(*v);
    }
}

void CVes_ReferenceBase::setVarValueE(const QString& name, double value)
{
    for (auto& v : m_arrVar) {
        if (v->m_text != name)
            continue;
        v->m_value2 = value;
        applyStep(*v);
    }
}

double CVes_ReferenceBase::getVarValue(const QString& name) const
{
    const CVes_Variable* v = getVar(name);
    // The kNoValue sentinel cannot be told apart from a stored value that happens to be equal to
    // it.
    return v ? v->m_value : kNoValue;
}

double CVes_ReferenceBase::getVarValueE(const QString& name) const
{
    const CVes_Variable* v = getVar(name);
    return v ? v->m_value2 : kNoValue;
}

QString CVes_ReferenceBase::getVarString(const QString& name) const
{
    for (const auto& v : m_arrVar) {
        if (v->m_text == name && v->m_type == CVes_Variable::kTextKind)
            return v->m_formula;
    }
    return {};
}

void CVes_ReferenceBase::calvarValueD(const QString& name)
{
    // Only the first variable is considered, and only when it carries this name.
    if (!m_arrVar.empty() && m_arrVar.front()->m_text == name)
        applyStep(*m_arrVar.front());
}

CVes_Variable* CVes_ReferenceBase::getSelectVar(QPoint point)
{
    if (!fetchRecord())
        return nullptr;
    // Standard variables are never drawn, so nothing of them can be hit.
    const auto drawable = [](const CVes_Variable& v) { return v.m_type != CVes_Variable::kStandard; };
    // A value is clicked where it was drawn: its frame may have moved it
    // beside its side or made it smaller.
    bool drawnAny = false;
    // First pass: when any drawable variable kept a drawn box, only those boxes are tested. A miss
    // then returns null without trying the shape's own placement.
    for (auto& v : m_arrVar) {
        if (!drawable(*v) || v->m_drawnBox.isEmpty())
            continue;
        if (v->drawnAt(point))
            return v.get();
        drawnAny = true;
    }
    if (drawnAny)
        return nullptr;
    // Drawn by nothing that kept its box: where the shape places it.
    const double c = getScale();
    using platform::saturatedInt;
    // The point is made relative to the drawn origin and scaled into the record's units.
    int x = saturatedInt(c * (double(point.x()) - m_drawX));
    int y = saturatedInt(c * (double(point.y()) - m_drawY));
    // Mirroring reflects the point about the scaled centre. For example, scale 2, height 100 and
    // relative y 10 give y = 20, which is reflected to 200 − 20 = 180.
    if (m_mirror & kMirrorTopBottom)
        y = saturatedInt(2.0 * saturatedInt(c * (m_drawRect.Height() / 2)) - y);
    if (m_mirror & kMirrorLeftRight)
        x = saturatedInt(2.0 * saturatedInt(c * (m_drawRect.Width() / 2)) - x);
    for (auto& v : m_arrVar) {
        if (!drawable(*v))
            continue;
        if (v->HitTest(QPoint(x, y), 0, QPoint()))
            return v.get();
    }
    return nullptr;
}

CVes_Variable* CVes_ReferenceBase::getVarByIndex(int& pos)
{
    // An out-of-range pos returns null and leaves every status as it was.
    if (!fetchRecord() || pos < 0 || pos >= int(m_arrVar.size()))
        return nullptr;
    CVes_Variable* chosen = nullptr;
    // The chosen variable is the first one at or after pos with kind kGiven or above. It is marked
    // as being edited, pos moves to its index, and every other status is cleared. If nothing
    // qualifies, all statuses end up cleared and pos is unchanged.
    for (int i = 0; i < int(m_arrVar.size()); ++i) {
        CVes_Variable& v = *m_arrVar[size_t(i)];
        if (!chosen && i >= pos && v.m_type >= CVes_Variable::kGiven) {
            chosen = &v;
            v.m_status = kEditing;
            pos = i;
        } else {
            v.m_status = 0;
        }
    }
    return chosen;
}

CVes_Variable* CVes_ReferenceBase::getUsingVar()
{
    if (!fetchRecord())
        return nullptr;
    for (auto& v : m_arrVar) {
        if (v->m_type > CVes_Variable::kComputed && (v->m_status & kEditing))
            return v.get();
    }
    return nullptr;
}

CVes_Variable* CVes_ReferenceBase::findVar(const QString& text, platform::LengthUnit unit)
{
    if (!fetchRecord())
        return nullptr;
    // A text that begins with no number ("L1") finds no value, not 0.
    const QString trimmed = text.trimmed();
    // A text counts as numeric when an optional sign is followed by a digit, or by a dot and then
    // a digit. "-.5" qualifies; "." and "L1" do not.
    const qsizetype digit = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    const bool numeric = digit < trimmed.size()
        && (trimmed[digit].isDigit()
            || (trimmed[digit] == u'.' && digit + 1 < trimmed.size() && trimmed[digit + 1].isDigit()));
    const double number = leadingNumberOf(text);
    // Length variables are compared with the millimetre value rounded to whole millimetres; other
    // variables are compared with the bare number.
    const double length = CVes_BarCore::wholeMillimetres(platform::storedToMm(number, unit));
    for (auto& v : m_arrVar) {
        if (v->m_type == CVes_Variable::kStandard)
            continue;
        const double wanted = isLengthVariable(*v) ? length : number;
        const auto near = [&](double value) {
            return numeric && std::fabs(value - wanted) < kFindTolerance;
        };
        // A formula equal to the untrimmed text matches even when the text is not numeric. Numbers
        // match a value, second value or step that lies within 0.1.
        if (v->m_formula == text || near(v->m_value) || near(v->m_value2) || near(v->m_step))
            return v.get();
    }
    return nullptr;
}

void CVes_ReferenceBase::keepDrawnPlace(const CVes_ModelRecord& drawn)
{
    m_drawRect = drawn.m_drawnRect;
    m_drawX = drawn.m_drawnAt.x();
    m_drawY = drawn.m_drawnAt.y();
}

double CVes_ReferenceBase::getScale()
{
    // Uses the held record without fetching one, and answers 0 when there is none.
    return m_pRecord ? m_pRecord->getDrawScale(&m_drawRect) : 0.0;
}

CVes_Variable* CVes_ReferenceBase::getVar(const QString& name) const
{
    for (const auto& v : m_arrVar) {
        if (v->m_text == name)
            return v.get();
    }
    return nullptr;
}

void CVes_ReferenceBase::setVarBig()
{
    for (auto& v : m_arrVar)
        v->m_height += 10;
}

void CVes_ReferenceBase::setVarSmall()
{
    for (auto& v : m_arrVar)
        v->m_height -= 10;
}

void CVes_ReferenceBase::setVarHigh(int height)
{
    // A height of zero or less is ignored.
    if (height <= 0)
        return;
    for (auto& v : m_arrVar)
        v->m_height = height;
}

void CVes_ReferenceBase::setMultiGroup(int count)
{
    // Only the upper bound is enforced; steps are recomputed only in multi-value mode.
    m_groupNum = std::min(count, kMaxGroupBars);
    if (m_multiVal) {
        for (auto& v : m_arrVar)
            applyStep(*v);
    }
}

void CVes_ReferenceBase::setMultiVal(int flag)
{
    m_multiVal = flag;
    for (auto& v : m_arrVar) {
        // Switching multi-value off collapses each range to its first value with step zero.
        if (flag) {
            applyStep(*v);
        } else {
            v->m_value2 = v->m_value;
            v->m_step = 0.0;
        }
    }
}

void CVes_ReferenceBase::clearVarStatus()
{
    for (auto& v : m_arrVar)
        v->m_status = 0;
}

int CVes_ReferenceBase::isOneSide()
{
    const CVes_ModelRecord* r = fetchRecord();
    // Without a record the answer is 0, not one-sided.
    return r && r->getSideArraySize() < 2 ? 1 : 0;
}

int CVes_ReferenceBase::isSameVar(const CVes_ReferenceBase* other, int forwards) const
{
    // Variable lists of different lengths never match.
    if (!other || other->m_arrVar.size() != m_arrVar.size())
        return 0;
    const size_t n = m_arrVar.size();
    for (size_t i = 0; i < n; ++i) {
        const CVes_Variable& mine = *m_arrVar[i];
        // Only this bar's kinds decide which indices are skipped. Values are compared exactly.
        if (mine.m_type <= CVes_Variable::kComputed)
            continue;
        // With forwards 0 and three variables, index 0 is compared with index 2 and index 1 with
        // itself.
        const CVes_Variable& theirs = *other->m_arrVar[forwards ? i : n - 1 - i];
        if (mine.m_value != theirs.m_value)
            return 0;
    }
    return 1;
}

double CVes_ReferenceBase::calVarValue(const QString& text, int mode) const
{
    // A fresh evaluator is used for each call, and it evaluates against the bar's current
    // variables.
    return CVes_Formula().FormulaValue(text, m_arrVar, mode);
}

int CVes_ReferenceBase::checkFormulaString(const QString& text, QString* message) const
{
    QString reason;
    const int ok = CVes_Formula().checkFormula(text, m_arrVar, reason);
    // When a message pointer is given, it is always overwritten, even on success.
    if (message)
        *message = reason;
    return ok;
}
