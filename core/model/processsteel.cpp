/*
 * Implements the processing-sheet row and its bar tags: copying rows, keeping the tags and their
 * sheet-row count in step, merging and joining rows, and writing and reading both through the
 * archive. AddLp, setLp and the whole-row set recompute `rows` from the tag count, while deleteLp,
 * merge and join leave it as it was. Either set also turns tied lap ends into free ends after
 * copying the bar. Loading reads and checks every field into locals before assigning any, so a
 * throw from the archive or the limits leaves the row untouched.
 */
#include "core/model/processsteel.h"

#include "core/model/barlimits.h"

#include "platform/archive.h"

#include <utility>

namespace {

// The only schema written, and both bounds given to readSchema on load, so any other stored schema
// is refused.
constexpr int kSchema = 1;
// The least a stored tag takes: three ints and an empty text's length byte.
constexpr qsizetype kMinTagBytes = 3 * 4 + 1;
// Bar tags printed on one sheet row.
constexpr int kTagsPerRow = 3;

char16_t asciiLower(char16_t c)
{
    // Only A to Z shift, by 0x20: 'Q' becomes 'q'; accented and other non-ASCII letters come back
    // unchanged.
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// The character whose code is `mark`; empty for a code no character has.
QString markText(int mark)
{
    const auto code = char32_t(mark);
    // Negative codes, codes past the Unicode range and lone surrogate codes give no character:
    // mark 65 gives "A", mark 0xD800 gives an empty text.
    if (mark < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString();
    return QString::fromUcs4(&code, 1);
}

} // namespace

bool textEqualsNoCase(const QString& a, const QString& b)
{
    // Texts are compared one UTF-16 unit at a time, so their unit counts must match first.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a.at(i).unicode()) != asciiLower(b.at(i).unicode()))
            return false;
    }
    return true;
}

// CVes_LiaoPai

bool CVes_LiaoPai::operator==(const CVes_LiaoPai& other) const
{
    // auxB takes part although it is never stored, so a loaded tag, whose auxB is 0, equals an
    // in-memory tag only when that tag's auxB is 0 too.
    return count == other.count && mark == other.mark && auxA == other.auxA
        && auxB == other.auxB && textEqualsNoCase(text, other.text);
}

void CVes_LiaoPai::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(count) << std::int32_t(mark) << std::int32_t(auxA) << text;
        return;
    }
    std::int32_t c = 0, m = 0, a = 0;
    QString t;
    ar >> c >> m >> a >> t;
    // The count is checked against the row limit before any field of the tag changes.
    barlimits::requireStored(barlimits::kRowCount, c);
    count = c;
    mark = m;
    auxA = a;
    auxB = 0;
    text = std::move(t);
}

// CVes_ProcessSteel

CVes_ProcessSteel::CVes_ProcessSteel()
{
    count = 1;
    m_outDim = 1;
    m_connectRight.flag = 0;
}

// The default constructor runs first so that every field has its default before set copies the
// other row in.
CVes_ProcessSteel::CVes_ProcessSteel(const CVes_ProcessSteel& other) : CVes_ProcessSteel()
{
    set(&other);
}

CVes_ProcessSteel& CVes_ProcessSteel::operator=(const CVes_ProcessSteel& other)
{
    // Assigning a row to itself keeps it as it is.
    if (&other == this)
        return *this;
    rows = 1;
    nullFlag = 1;
    pid = 0;
    set(&other);
    return *this;
}

CVes_ProcessSteel::~CVes_ProcessSteel() = default;

void CVes_ProcessSteel::applyConnectionRule()
{
    for (CVes_Connect* end : {&m_connectLeft, &m_connectRight}) {
        if (end->type == 1)
            end->type = 0;
    }
}

void CVes_ProcessSteel::set(const CVes_BarCore* other)
{
    // A null or self source changes nothing.
    if (!other || other == this)
        return;
    CVes_BarCore::set(other);
    applyConnectionRule();
}

void CVes_ProcessSteel::set(const CVes_ProcessSteel* other)
{
    if (!other || other == this)
        return;
    CVes_BarCore::set(other);
    tags = other->tags;
    // The row count is recomputed from the copied tags rather than copied.
    rows = resetRows();
    pid = other->pid;
    nullFlag = other->nullFlag;
    originalNumbers = other->originalNumbers;
    applyConnectionRule();
}

int CVes_ProcessSteel::isAvailable() const
{
    // Through the unsigned cast the test fails only for a grade of exactly 0.
    if (unsigned(grade) < 1)
        return 0;
    // For example a grade-1 row with calcLength 0, length 0.5 and count 0 answers 0; a count of 1
    // alone would make it 1.
    return calcLength || length >= 1.0f || count >= 1 ? 1 : 0;
}

void CVes_ProcessSteel::getLpArray(LiaoPaiArray& array) const
{
    array.insert(array.end(), tags.begin(), tags.end());
}

void CVes_ProcessSteel::getLpID(QStringList& ids) const
{
    for (size_t i = 0; i < tags.size(); ++i) {
        // Only a change of mark from the previous tag starts a new text: marks 65, 65, 66, 65 give
        // "A", "B", "A".
        if (i == 0 || tags[i].mark != tags[i - 1].mark)
            ids.append(markText(tags[i].mark));
    }
}

void CVes_ProcessSteel::setLpNum(int n, int index)
{
    if (index >= 0 && index < getLPNum())
        tags[size_t(index)].count = n;
}

void CVes_ProcessSteel::setTagCount(CVes_LiaoPai& tag, int n) const
{
    if (isMultiVal()) {
        // With a group size of 4 and n of 3, the tag gets count 4 and auxB 3, which tagBars reads
        // back as 12 bars.
        tag.count = getMultiGroup();
        tag.auxB = n;
    } else {
        tag.count = n;
    }
}

long long CVes_ProcessSteel::tagBars(const CVes_LiaoPai& tag) const
{
    return isMultiVal() ? (long long)tag.count * tag.auxB : tag.count;
}

void CVes_ProcessSteel::AddLp(const CVes_LiaoPai& tag)
{
    tags.push_back(tag);
    rows = resetRows();
}

void CVes_ProcessSteel::AddLp(int n, int mark, int auxA, const QString& text, int auxB)
{
    AddLp(CVes_LiaoPai(n, mark, auxA, text, auxB));
}

void CVes_ProcessSteel::setLp(const LiaoPaiArray& array)
{
    if (&array != &tags)
        tags = array;
    rows = resetRows();
}

void CVes_ProcessSteel::deleteLp(const CVes_LiaoPai& tag)
{
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (*it == tag) {
            tags.erase(it);
            return;
        }
    }
}

int CVes_ProcessSteel::resetRows() const
{
    // Three tags to a row, rounded up: 7 tags give (7 + 2) / 3 = 3 rows, and no tags give 0.
    return (getLPNum() + kTagsPerRow - 1) / kTagsPerRow;
}

void CVes_ProcessSteel::addOriginalBH(const QString& number, int n)
{
    originalNumbers.push_back(OriginalBH{number, n});
}

void CVes_ProcessSteel::addOriginalBH(const OriginalBH& item)
{
    originalNumbers.push_back(item);
}

void CVes_ProcessSteel::setOriginalBH(const OriginalBHArray& items)
{
    if (&items != &originalNumbers)
        originalNumbers = items;
}

void CVes_ProcessSteel::merge()
{
    if (tags.size() < 2)
        return;
    // The kept tag counts the whole row's bars or groups through setTagCount; `rows` is not
    // recounted here.
    CVes_LiaoPai first = tags.front();
    setTagCount(first, count);
    first.auxA = 0;
    tags.assign(1, first);
}

int CVes_ProcessSteel::join(CVes_ProcessSteel& other)
{
    // A row cannot take itself in: its tags would be appended while read.
    // Nor more bars than a row holds.
    if (&other == this || !barlimits::joinable(barlimits::kRowCount, count, other.count)
        || !isSame(other))
        return 0;
    for (CVes_LiaoPai tag : other.tags) {
        other.setTagCount(tag, other.count);
        tags.push_back(std::move(tag));
    }
    // joinable was checked above, so the summed count stays within the row limit.
    count += other.count;
    originalNumbers.insert(originalNumbers.end(), other.originalNumbers.begin(),
                           other.originalNumbers.end());
    return 1;
}

void CVes_ProcessSteel::Serialize(platform::Archive& ar)
{
    CVes_ModelReference::Serialize(ar);
    if (ar.IsStoring()) {
        // The order written here must match the order read back below; the three bend multipliers
        // are present only when ownBendDiameters is set.
        ar << std::int32_t(kSchema) << number << std::int32_t(count) << DN << std::int32_t(grade)
           << std::int32_t(steelType) << std::int32_t(calcLength) << ar.mmToStoredFloat(length)
           << std::int32_t(userValue) << remark << std::int32_t(ownBendDiameters);
        if (ownBendDiameters)
            ar << bendMult90 << bendMult180 << bendMult135;
        ar << std::int32_t(rows) << std::int32_t(pid) << std::int32_t(nullFlag)
           << std::int32_t(tags.size());
        for (CVes_LiaoPai& tag : tags)
            tag.Serialize(ar);
        return;
    }

    ar.readSchema(kSchema, kSchema);
    // Everything is read before the row changes, so that a damaged stream
    // leaves the row's fields as they were.
    QString newNumber, newRemark;
    std::int32_t newCount = 0, newGrade = 0, newType = 0, newCalc = 0, newUser = 0, newOwn = 0;
    float newDN = 0, newLength = 0;
    // These start from the row's current values, so a stream without its own diameters leaves the
    // multipliers unchanged.
    float mult90 = bendMult90, mult180 = bendMult180, mult135 = bendMult135;
    ar >> newNumber >> newCount >> newDN >> newGrade >> newType >> newCalc >> newLength >> newUser
        >> newRemark >> newOwn;
    if (newOwn)
        ar >> mult90 >> mult180 >> mult135;
    std::int32_t newRows = 0, newPid = 0, newNull = 0;
    ar >> newRows >> newPid >> newNull;
    holdStoredNumbers(newDN, newLength, mult90, mult180, mult135);
    barlimits::requireStored(barlimits::kRowCount, newCount);
    // The cut-length limit applies only to a length that is not calculated.
    if (!newCalc)
        barlimits::requireStored(barlimits::kCutLength, newLength);
    const std::int32_t nTags = ar.readIntCount(kMinTagBytes);
    // The tags are read into a fresh array, so a stream that fails partway through the tags leaves
    // `tags` as it was.
    LiaoPaiArray newTags(static_cast<size_t>(nTags));
    for (CVes_LiaoPai& tag : newTags)
        tag.Serialize(ar);

    number = std::move(newNumber);
    count = newCount;
    DN = newDN;
    grade = newGrade;
    steelType = newType;
    calcLength = newCalc;
    // The length is converted back from stored units with storedToMm, mirroring mmToStoredFloat on
    // write; DN is kept as read.
    length = float(ar.storedToMm(newLength));
    userValue = newUser;
    remark = std::move(newRemark);
    ownBendDiameters = newOwn;
    bendMult90 = mult90;
    bendMult180 = mult180;
    bendMult135 = mult135;
    rows = newRows;
    pid = newPid;
    nullFlag = newNull;
    tags = std::move(newTags);
}
