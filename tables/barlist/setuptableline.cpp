/*
 * A bar list's rows, each of one kind held in m_type: a bar, a unit range, texts, an element with
 * its piece count, or an image sketch. Every setter and getter acts only on its own kind and
 * otherwise returns early, empty or null. A row starts empty (m_null set), and the setters clear
 * that flag once they give it content. copy takes the shared state and then only the fields of the
 * source's kind. Serialize writes a schema number first and reads by it, so fields added by later
 * schemas are read only from files that have them.
 */
#include "tables/barlist/setuptableline.h"

#include "core/model/barlimits.h"

#include "core/geometry/text.h"
#include "envora/usercustom.h"
#include "platform/archive.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/template.h"

#include <cmath>

// A row made without a kind is an empty bar row.
CVes_SetupTableLine::CVes_SetupTableLine()
{
    m_type = kSteelLine;
    m_null = 1;
}

// Every kind takes the user's default piece count here, not only element rows.
CVes_SetupTableLine::CVes_SetupTableLine(int kind) : CVes_SetupTableLine()
{
    m_type = unsigned(kind);
    m_eleNum = Info_UserCustomGetEleNum();
    // A bar made here is written as it reads back, with or without a shape.
    if (m_type == kSteelLine)
        addStandardLengths(m_steel);
    if (m_type == kImageLine)
        m_image = std::make_unique<CVes_SteelStartReference>();
}

CVes_SetupTableLine::~CVes_SetupTableLine() = default;

CVes_BarCore* CVes_SetupTableLine::getSteel()
{
    return m_type == kSteelLine ? &m_steel : nullptr;
}

// A null source or the row itself is ignored. Only the fields of the source's kind are copied; the
// other kinds' fields are left as they were.
void CVes_SetupTableLine::copy(const CVes_SetupTableLine* other)
{
    if (!other || other == this)
        return;
    m_null = other->m_null;
    m_lock = other->getLock();
    setRows(other->getRows());
    m_type = other->m_type;
    switch (m_type) {
    case kSteelLine:
        m_steel.set(&other->m_steel);
        m_remarkMerge = other->m_remarkMerge;
        break;
    case kUnitLine:
        m_unitStart = other->m_unitStart;
        m_unitEnd = other->m_unitEnd;
        m_unitMerged = other->m_unitMerged;
        m_unitSame = other->m_unitSame;
        m_unitForm = other->m_unitForm;
        break;
    case kTextLine:
        m_texts = other->m_texts;
        break;
    case kElementLine:
        m_element = other->m_element;
        m_eleNum = other->m_eleNum;
        m_eleRemark = other->m_eleRemark;
        break;
    // An image row always ends up with its own sketch, an empty one if the source has none.
    case kImageLine:
        if (other->m_image)
            setImage(other->m_image.get());
        else
            m_image = std::make_unique<CVes_SteelStartReference>();
        break;
    default:
        break;
    }
}

void CVes_SetupTableLine::setSteel(const CVes_Steel* bar)
{
    // A row of another kind, or a null bar, is left untouched and stays empty if it was.
    if (m_type != kSteelLine || !bar)
        return;
    m_steel.set(bar);
    addStandardLengths(m_steel);
    m_null = 0;
}

void CVes_SetupTableLine::setUnit(const QString& start, const QString& end, int sameBars)
{
    if (m_type != kUnitLine)
        return;
    m_unitStart = start;
    m_null = 0;
    // An empty end makes a range of one unit: start "A" with end "" is stored as A to A.
    m_unitEnd = end.isEmpty() ? start : end;
    m_unitSame = sameBars;
}

QString CVes_SetupTableLine::GetText(int index) const
{
    if (m_type != kTextLine || index < 0 || index >= m_texts.size())
        return {};
    return m_texts.at(index);
}

void CVes_SetupTableLine::SetText(int index, const QString& text)
{
    if (m_type != kTextLine || index < 0)
        return;
    // The list is padded with empty texts up to the index: SetText(3, "x") on two texts leaves
    // four, the third of them empty.
    while (m_texts.size() <= index)
        m_texts.append(QString());
    m_texts[index] = text;
    m_null = 0;
}

void CVes_SetupTableLine::SetText(const QStringList& texts)
{
    if (m_type != kTextLine)
        return;
    // The list never shrinks: three texts set from a one-item list keep the first item and become
    // two empty strings after it.
    while (m_texts.size() < texts.size())
        m_texts.append(QString());
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        m_texts[i] = i < texts.size() ? texts.at(i) : QString();
    m_null = 0;
}

void CVes_SetupTableLine::getTextArray(QStringList& out) const
{
    if (m_type == kTextLine)
        out += m_texts;
}

CVes_SteelStartReference* CVes_SetupTableLine::getImage()
{
    if (m_type != kImageLine)
        return nullptr;
    // The sketch is made on first request, so an image row never hands back null.
    if (!m_image)
        m_image = std::make_unique<CVes_SteelStartReference>();
    return m_image.get();
}

void CVes_SetupTableLine::setImage(const CVes_SteelStartReference* image)
{
    if (m_type != kImageLine)
        return;
    if (!m_image)
        m_image = std::make_unique<CVes_SteelStartReference>();
    // A null image or the row's own sketch changes nothing beyond making sure a sketch exists.
    if (image && image != m_image.get())
        m_image->set(image);
}

// Returns 1 when the row can be used and 0 with reason set to the first failing check; reason is
// not touched on success, and rows of other kinds always pass.
int CVes_SetupTableLine::isAvailable(int& reason)
{
    if (m_type != kSteelLine)
        return 1;
    const QString number = m_steel.number.trimmed();
    if (number.isEmpty() || number == QLatin1String("0")) {
        reason = kBadNumber;
        return 0;
    }
    if (m_steel.DN < 3.0f || m_steel.grade == 0) {
        reason = kBadGradeOrSize;
        return 0;
    }
    // A calculated bar is checked by its computed length, a typed one by its stored length.
    const float length = m_steel.calcLength ? m_steel.lengthAsCalculated(0) : m_steel.length;
    // The length is truncated first, so 0.6 fails as zero; the negated test also rejects NaN.
    if (!(std::trunc(length) > 0.0f)) {
        reason = kBadLength;
        return 0;
    }
    if (m_steel.count <= 0) {
        reason = kBadCount;
        return 0;
    }
    // The dimensions the user gives; the standard and computed variables
    // (d, lap and anchorage lengths, cover, formulas) are not entered.
    for (const auto& variable : m_steel.getVarArray()) {
        const bool entered = variable->m_type == CVes_Variable::kGiven
            || variable->m_type == CVes_Variable::kWholeNumber;
        if (entered && !(variable->m_value > 0.0)) {
            reason = kBadShape;
            return 0;
        }
    }
    return 1;
}

void CVes_SetupTableLine::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        // The kind, empty flag, lock and rows come first, as the reader expects; shown and colour
        // follow because every file of this schema carries them.
        ar << std::int32_t(kSchema) << std::int32_t(m_type) << std::int32_t(m_null)
           << std::int32_t(m_lock) << std::int32_t(getRows()) << std::int32_t(m_show)
           << std::uint32_t(m_textColor);
        switch (m_type) {
        case kSteelLine:
            m_steel.Serialize(ar);
            ar << std::int32_t(m_remarkMerge);
            break;
        case kUnitLine:
            ar << std::int32_t(m_unitMerged) << std::int32_t(m_unitSame)
               << std::int32_t(m_unitForm) << m_unitStart << m_unitEnd;
            break;
        case kTextLine:
            ar << std::int32_t(m_texts.size());
            for (const QString& text : std::as_const(m_texts))
                ar << text;
            break;
        case kElementLine:
            ar << m_element << std::int32_t(m_eleNum) << m_eleRemark;
            break;
        case kImageLine:
            // An image line always stores a sketch, if need be an empty one.
            getImage()->Serialize(ar);
            break;
        default:
            break;
        }
        return;
    }

    const int schema = ar.readSchema(1, kSchema);
    std::int32_t kind = 0, empty = 0, lock = 0, rows = 0;
    ar >> kind >> empty >> lock >> rows;
    // A row count outside 1 to the template's rows per page stops the read before it reaches the
    // row.
    platform::requireInRange(rows, 1, CVes_Template::kMaxRowsPerPage, "line rows");
    m_type = unsigned(kind);
    m_null = empty;
    m_lock = lock;
    setRows(rows);
    // Fields newer than the file's schema are not read and keep the values the row already held.
    if (schema >= 3) {
        std::int32_t shown = 0;
        ar >> shown;
        m_show = shown;
    }
    if (schema >= 6) {
        std::uint32_t colour = 0;
        ar >> colour;
        m_textColor = colour;
    }
    switch (m_type) {
    case kSteelLine:
        m_steel.Serialize(ar);
        if (schema >= 7) {
            std::int32_t mark = 0;
            ar >> mark;
            m_remarkMerge = mark;
        }
        break;
    case kUnitLine: {
        std::int32_t merged = 0, same = 0, form = 0;
        ar >> merged >> same >> form >> m_unitStart >> m_unitEnd;
        m_unitMerged = merged;
        m_unitSame = same;
        m_unitForm = form;
        break;
    }
    case kTextLine: {
        // Every stored text takes at least its length byte.
        const std::int32_t n = ar.readIntCount(1);
        QStringList texts;
        texts.reserve(n);
        for (std::int32_t i = 0; i < n; ++i) {
            QString text;
            ar >> text;
            texts.append(text);
        }
        m_texts = texts;
        break;
    }
    case kElementLine:
        if (schema >= 2) {
            std::int32_t count = 0;
            ar >> m_element >> count;
            // The piece count is checked against the stored limit before it replaces the row's
            // count.
            barlimits::requireStored(barlimits::kPieces, count);
            m_eleNum = count;
        }
        if (schema >= 4)
            ar >> m_eleRemark;
        break;
    case kImageLine:
        // Files older than schema 5 hold no sketch for an image row.
        if (schema >= 5)
            getImage()->Serialize(ar);
        break;
    default:
        break;
    }
}
