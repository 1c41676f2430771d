/*
 * Implements a bar's reference to a shape record and the lighter reference to a start style. A
 * reference holds a key into the shared caches of used records, plus its own variables, hooks,
 * connections and intermediate connections. getRecord prefers a private copy of the record and
 * otherwise asks the cache that the reference type chooses. The methods that fetch afresh take the
 * cache lock first, and drawing works on a copy into which the bar pushes its parameters. Loading
 * runs in two steps: loadFields reads what the file's schema holds, then afterLoad fills the rest
 * from the record and adds the standard length variables.
 */
#include "core/model/modelreference.h"
#include "core/model/barlimits.h"

#include "core/model/modelrecord.h"
#include "core/model/recordcache.h"
#include "core/model/shapebitmap.h"
#include "envora/usercustom.h"
#include "platform/archive.h"
#include "platform/saturate.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace {

// Sub-libraries whose bars always carry the record's intermediate connections.
bool takesRecordMidConnects(int mainId)
{
    // setRecordId and afterLoad (schema 7) check this alongside the bar-group flag. Any other main
    // id takes the record's intermediate connections only when the bar is a group.
    return mainId == 109 || mainId == 110;
}

// Holds the lock of the cache of used shapes: while it is held, no other
// thread fetches from the cache, and so none rewrites a cached record.
std::unique_lock<std::recursive_mutex> lockModelCache()
{
    // The mutex is recursive, so a thread that already holds it may take it again. The returned
    // lock releases it when the caller's scope ends.
    return std::unique_lock(useModelCache().mutex());
}

// Smallest stored size of a variable and of an intermediate connection, so
// that a damaged count is refused before anything is read.
constexpr qsizetype kMinVariableBytes = 60;
constexpr qsizetype kMinMidConnectBytes = 20;

// A bar's lengths are millimetres; its stream holds them in the stream's
// unit. `lengths` says whether the variables are a bar's own.
void readVariables(platform::Archive& ar, VariableArray& out, bool lengths)
{
    const int count = ar.readIntCount(kMinVariableBytes);
    // The variables are read into a fresh array and moved in at the end, so `out` is left as it
    // was if a read throws part way.
    VariableArray loaded;
    loaded.reserve(std::size_t(count));
    // Only a bar's own variables are converted, and only when the stream is not in millimetres.
    // Start-style variables (lengths false) keep their stored numbers.
    const bool convert = lengths && ar.lengthUnit() != platform::LengthUnit::Millimetre;
    for (int i = 0; i < count; ++i) {
        auto v = std::make_unique<CVes_Variable>();
        v->Serialize(ar);
        // The value, second value and step convert together, and only for variables that
        // isLengthVariable accepts.
        if (convert && isLengthVariable(*v)) {
            v->m_value = ar.storedToMm(v->m_value);
            v->m_value2 = ar.storedToMm(v->m_value2);
            v->m_step = ar.storedToMm(v->m_step);
        }
        // A formula the user typed for a dimension is in the unit its
        // lengths were stored in.
        if (lengths && v->m_type == CVes_Variable::kGiven)
            v->m_formulaUnit = ar.lengthUnit();
        // Each variable is kept only after all its fields have been read and converted.
        loaded.push_back(std::move(v));
    }
    out = std::move(loaded);
}

// Whether the named variable of the array holds a length.
bool namesLength(const VariableArray& vars, const QString& name)
{
    // The first variable with that text decides. An unknown name counts as not a length.
    const auto found = std::find_if(vars.cbegin(), vars.cend(),
                                    [&](const auto& v) { return v->m_text == name; });
    return found != vars.cend() && isLengthVariable(**found);
}

void writeVariables(platform::Archive& ar, const VariableArray& vars, bool lengths)
{
    // The count is written as a 32-bit integer, which readIntCount reads back on load.
    ar << std::int32_t(vars.size());
    const bool convert = lengths && ar.lengthUnit() != platform::LengthUnit::Millimetre;
    for (const auto& v : vars) {
        // A typed formula goes in the stream's unit; one that cannot be
        // written so leaves the dimension its value.
        const bool otherUnit = lengths && v->m_type == CVes_Variable::kGiven
            && !v->m_formula.isEmpty() && v->m_formulaUnit != ar.lengthUnit();
        // When neither the formula's unit nor a length value needs changing, the variable is
        // written as it is, with no copy.
        if (!otherUnit && (!convert || !isLengthVariable(*v))) {
            v->Serialize(ar);
            continue;
        }
        // Conversions go into a copy, so the bar's variable keeps millimetres and its typed
        // formula. Writing never changes the reference.
        CVes_Variable stored(*v);
        if (otherUnit)
            stored.m_formula = v->formulaIn(ar.lengthUnit(), [&](const QString& name) {
                return namesLength(vars, name);
            });
        if (convert && isLengthVariable(*v)) {
            stored.m_value = ar.mmToStored(v->m_value);
            stored.m_value2 = ar.mmToStored(v->m_value2);
            stored.m_step = ar.mmToStored(v->m_step);
        }
        stored.Serialize(ar);
    }
}

} // namespace

// A record counts as the placeholder only if it has no sides and exactly one text, equal to
// placeholderText of its own id. A record with any side, or with two texts, does not count.
bool isPlaceholderRecord(const CVes_ModelRecord& record)
{
    return record.m_arrSide.empty() && record.m_arrText.size() == 1
        && record.m_arrText.front()->m_text == placeholderText(record.getID());
}

// Both static references bind to the caches once, at static initialisation, and every reference
// shares them.
CVes_ModelRecordArrayEx& CVes_ModelReference::m_arrUseModel = useModelCache();
CVes_ModelRecordArrayEx& CVes_ModelReference::m_arrUseStart = useStartCache();

// This delegates to the typed constructor and then raises the group number from 1 to 2. A default
// shape reference therefore starts at 2, and one built with a type starts at 1.
CVes_ModelReference::CVes_ModelReference() : CVes_ModelReference(kShapeType)
{
    m_groupNum = 2;
}

CVes_ModelReference::CVes_ModelReference(unsigned int type)
{
    m_type = type;
    m_groupNum = 1;
    m_connectRight.flag = 0;
    // m_pPrivateRecord is still empty here, so the first record comes from the cache for the
    // default key.
    m_pRecord = getRecord();
}

// m_type is set before set() runs, because set may call setRecordId, whose getRecordFromLib
// switches on m_type.
CVes_ModelReference::CVes_ModelReference(const CVes_ModelReference& other) : CVes_ModelReference()
{
    m_type = other.m_type;
    set(&other);
}

// Unlike the copy constructor, assignment keeps this reference's own m_type.
CVes_ModelReference& CVes_ModelReference::operator=(const CVes_ModelReference& other)
{
    set(&other);
    return *this;
}

CVes_ModelReference::~CVes_ModelReference() = default;

CVes_ModelRecord* CVes_ModelReference::getRecord()
{
    // A private copy comes before the library, so a bar keeps drawing its copy even when the user
    // library lacks the shape.
    if (m_pPrivateRecord)
        return m_pPrivateRecord.get();
    return getRecordFromLib();
}

CVes_ModelRecord* CVes_ModelReference::getRecordFromLib()
{
    // Any type other than the two constants gives no record.
    switch (m_type) {
    case kShapeType:
        return getUseModelRecord(m_id);
    case kStartType:
        return getUseModelRecordOfStart(m_id);
    default:
        return nullptr;
    }
}

void CVes_ModelReference::keepPrivateCopyIfWanted()
{
    // A placeholder is never kept: the bar keeps its key, so that the real
    // shape comes back where the library holds it.
    if (!m_pRecord || m_pPrivateRecord || !m_id.isUseLib() || isPlaceholderRecord(*m_pRecord))
        return;
    // Private copies are made only when Info_UserCustomSteelRecordType answers 0.
    if (Info_UserCustomSteelRecordType() != 0)
        return;
    m_pPrivateRecord = std::make_unique<CVes_ModelRecord>(*m_pRecord);
    // From here m_pRecord points into the owned copy, not into the cache.
    m_pRecord = m_pPrivateRecord.get();
}

void CVes_ModelReference::copyMidConnects(const std::vector<std::unique_ptr<CVes_MidConnect>>& from)
{
    // The copies are built before the array is replaced, so `from` stays intact while it is read.
    std::vector<std::unique_ptr<CVes_MidConnect>> copies;
    for (const auto& mid : from)
        copies.push_back(std::make_unique<CVes_MidConnect>(*mid));
    m_arrMidConnect = std::move(copies);
}

void CVes_ModelReference::takeRecordMidConnects(const CVes_ModelRecord& record)
{
    m_defaultMidConnect = record.m_defaultMidConnect;
    copyMidConnects(record.m_arrMidConnect);
}

void CVes_ModelReference::setRecordId(CSteelRecordId key)
{
    // The lock covers the fetch and every read of the record below, so no other thread rewrites
    // the record meanwhile.
    const auto lock = lockModelCache();
    m_id = key;
    // A new key drops the old private copy; keepPrivateCopyIfWanted may then copy the new shape.
    m_pPrivateRecord.reset();
    m_pRecord = getRecordFromLib();
    // For an unknown key, m_id changes but the variables, hooks and flags stay as they were, and
    // m_pRecord is null.
    if (!m_pRecord)
        return;
    keepPrivateCopyIfWanted();
    // The mirror state resets to 0 for the new shape before its variables are taken.
    Mirror(0);
    getVarArrayFromRecord(m_pRecord);
    const CVes_ModelRecord& record = *m_pRecord;
    m_outDim = record.m_outDim;
    m_stirrup = record.m_stirrup;
    m_barGroup = record.m_barGroup;
    // Emptied first, then refilled only for a bar group or main id 109 or 110. For example, 109
    // with m_barGroup 0 still takes the record's connections, while any other id without a group
    // ends with none.
    m_arrMidConnect.clear();
    if (m_barGroup || takesRecordMidConnects(key.m_mainId))
        takeRecordMidConnects(record);
    // Hooks come from the record only when its left hook is enabled; otherwise the bar keeps the
    // hooks it had.
    if (record.m_hookLeft.enabled)
        getHookFromRecord(m_pRecord);
}

void CVes_ModelReference::set(const CVes_ModelReference* other)
{
    if (!other || other == this)
        return;
    m_connectLeft = other->m_connectLeft;
    m_connectRight = other->m_connectRight;
    m_defaultMidConnect = other->m_defaultMidConnect;
    m_outDim = other->m_outDim;
    m_stirrup = other->m_stirrup;
    m_barGroup = other->m_barGroup;
    m_process = other->m_process;
    m_actualMeasure = other->m_actualMeasure;
    m_multiVal = other->m_multiVal;
    m_groupNum = other->m_groupNum;

    // This branch depends on this bar's current key, not the other's. A private copy of the other
    // is copied into ours, reusing our allocation.
    if (other->m_pPrivateRecord) {
        m_id = other->m_id;
        if (!m_pPrivateRecord)
            m_pPrivateRecord = std::make_unique<CVes_ModelRecord>();
        *m_pPrivateRecord = *other->m_pPrivateRecord;
        m_pRecord = m_pPrivateRecord.get();
    } else if (!m_id.isUseLib()) {
        m_id = other->m_id;
        // A private copy of the old shape must not outlive the key it was for.
        m_pPrivateRecord.reset();
        m_pRecord = other->m_pRecord;
    } else {
        // setRecordId resets the mirror, variables, flags and intermediate connections from the
        // record. The lines below then overwrite them with the other's values.
        setRecordId(other->m_id);
    }

    // This runs after every branch, so the other's mirror, variables, hooks and connections win
    // over the record's.
    Mirror(other->m_mirror);
    setVarArray(&other->m_arrVar);
    m_hookLeft = other->m_hookLeft;
    m_hookRight = other->m_hookRight;
    copyMidConnects(other->m_arrMidConnect);
}

void CVes_ModelReference::setVarArray(const VariableArray* vars)
{
    // A null pointer or our own array is ignored, so a self-copy cannot clear the array it reads.
    if (vars && vars != &m_arrVar)
        copyVariables(*vars);
}

void CVes_ModelReference::MirrorHook(int which)
{
    // A param of 16 becomes 8, and any other value becomes 16.
    const auto turn = [](CVes_Hook& hook) { hook.param = hook.param == 16 ? 8 : 16; };
    // Any `which` other than 1 or 2, such as 3, turns both hooks.
    if (which != 2)
        turn(m_hookLeft);
    if (which != 1)
        turn(m_hookRight);
}

void CVes_ModelReference::calvarValueD(const QString& name)
{
    // Adds nothing to the base class's calculation.
    CVes_ReferenceBase::calvarValueD(name);
}

void CVes_ModelReference::getHookFromRecord(CVes_ModelRecord* record)
{
    // When recordOr yields no record, the hooks stay unchanged.
    if (const CVes_ModelRecord* r = recordOr(record)) {
        m_hookLeft = r->m_hookLeft;
        m_hookRight = r->m_hookRight;
    }
}

void CVes_ModelReference::setRecordHook(CVes_ModelRecord* record)
{
    if (CVes_ModelRecord* r = recordOr(record)) {
        r->m_hookLeft = m_hookLeft;
        r->m_hookRight = m_hookRight;
    }
}

CVes_MidConnect* CVes_ModelReference::getFirstMidConnect()
{
    // Creates a default connection when the array is empty, so the answer is never null. A call
    // can therefore grow the array.
    if (m_arrMidConnect.empty())
        m_arrMidConnect.push_back(std::make_unique<CVes_MidConnect>());
    return m_arrMidConnect.front().get();
}

CVes_MidConnect* CVes_ModelReference::getSecendMidConnect()
{
    // The first connection is made before the second, so index 1 is valid after at most two
    // pushes.
    getFirstMidConnect();
    if (m_arrMidConnect.size() < 2)
        m_arrMidConnect.push_back(std::make_unique<CVes_MidConnect>());
    return m_arrMidConnect[1].get();
}

void CVes_ModelReference::calMidConnectNum()
{
    for (auto& mid : m_arrMidConnect)
        mid->valueA = platform::saturatedInt(calVarValue(mid->countText, 0));
}

void CVes_ModelReference::setMidConnectDingChi(int length)
{
    for (auto& mid : m_arrMidConnect)
        mid->fixedLength = length;
}

void CVes_ModelReference::setMideConnect(const CVes_MidConnect& midConnect)
{
    for (auto& mid : m_arrMidConnect)
        *mid = midConnect;
}

void CVes_ModelReference::resetMidConnectArray(CVes_ModelRecord* record)
{
    const CVes_ModelRecord* r = recordOr(record);
    if (!r)
        return;
    // Unlike setRecordId, this ignores main ids 109 and 110 and always takes the record's
    // connections and group flag.
    m_barGroup = r->m_barGroup;
    takeRecordMidConnects(*r);
}

void CVes_ModelReference::setVarZero()
{
    // Only kGiven variables are zeroed; the others keep their values.
    for (auto& v : m_arrVar) {
        if (v->m_type == CVes_Variable::kGiven)
            v->m_value = v->m_value2 = v->m_step = 0.0;
    }
}

void CVes_ModelReference::setRecordParameter(CVes_ModelRecord* record)
{
    CVes_ModelRecord* r = recordOr(record);
    if (!r)
        return;
    r->Mirror(m_mirror);
    // The record stores the addresses of this bar's connection fields rather than copies, so those
    // pointers are valid only while this reference lives.
    r->m_pConnectLeft = &m_connectLeft;
    r->m_pConnectRight = &m_connectRight;
    r->m_outDim = m_outDim;
    r->m_multiVal = m_multiVal;
    r->m_defaultMidConnect = m_defaultMidConnect;
    r->m_hookLeft = m_hookLeft;
    r->m_hookRight = m_hookRight;
}

std::unique_ptr<CVes_ModelRecord> CVes_ModelReference::copyRecordInUse()
{
    const auto lock = lockModelCache();
    m_pRecord = getRecord();
    if (!m_pRecord)
        return nullptr;
    // The copy is made under the lock; the caller owns it, and no lock is held after the return.
    return std::make_unique<CVes_ModelRecord>(*m_pRecord);
}

std::optional<CVes_SideValues> CVes_ModelReference::sideValuesInUse(bool& placeholder)
{
    const auto lock = lockModelCache();
    m_pRecord = getRecord();
    // A missing record also reports placeholder as true, so a null record gives true with an empty
    // optional.
    placeholder = !m_pRecord || isPlaceholderRecord(*m_pRecord);
    if (!m_pRecord)
        return std::nullopt;
    refreshVarArrayFromRecord(m_pRecord);
    // The side values are built from the record while the lock is still held.
    return std::optional<CVes_SideValues>(std::in_place, *m_pRecord);
}

int CVes_ModelReference::sideCountInUse()
{
    const auto lock = lockModelCache();
    m_pRecord = getRecord();
    return m_pRecord ? m_pRecord->getSideArraySize() : -1;
}

std::unique_ptr<CVes_ModelRecord> CVes_ModelReference::makeWorkingRecord()
{
    // The steps run in order: refresh the variable kinds, push the parameters, synchronize the
    // bar's values, setRecoedDN, then calculateVarValue, which therefore evaluates with the bar's
    // own values.
    std::unique_ptr<CVes_ModelRecord> work = copyRecordInUse();
    if (!work)
        return nullptr;
    refreshVarArrayFromRecord(work.get());
    setRecordParameter(work.get());
    synchronizeRecordVar(work.get());
    setRecoedDN(work.get());
    work->calculateVarValue();
    return work;
}

bool CVes_ModelReference::isShapeMissing()
{
    // A null key is not reported as missing.
    if (m_id.isNull())
        return false;
    const auto lock = lockModelCache();
    const CVes_ModelRecord* record = getRecord();
    return !record || isPlaceholderRecord(*record);
}

void CVes_ModelReference::Draw(platform::Dc* dc, platform::COLORREF colour1,
                               platform::COLORREF colour2, platform::COLORREF colour3, int x, int y,
                               int, const platform::Rect* rect, int showName, double ratio)
{
    std::unique_ptr<CVes_ModelRecord> work = makeWorkingRecord();
    if (!work)
        return;
    m_mapRatio = ratio;
    m_drawX = x;
    m_drawY = y;
    // Without a rectangle, a default Rect is kept.
    m_drawRect = rect ? *rect : platform::Rect();
    // The style belongs to this drawing only: other bars of the shape keep
    // the record's own.
    if (!m_process)
        work->setSteelLineStyle(3);
    else if (m_actualMeasure)
        work->setSteelLineStyle(2);
    work->Draw(dc, colour1, colour2, colour3, x, y, int(m_mirror), rect, showName,
               platform::saturatedInt(ratio), -1.0);
    // Where the shape went (smaller than the cell where its texts needed
    // room) and what each variable showed, so that a click finds it where
    // it was drawn.
    keepDrawnPlace(*work);
    for (auto& mine : m_arrVar) {
        // Variables are matched by text. A bar variable that the copy lacks keeps its previous
        // drawn state.
        if (const CVes_Variable* drawn = work->getVar(mine->m_text)) {
            mine->m_drawn = drawn->m_drawn;
            mine->m_drawnBox = drawn->m_drawnBox;
        }
    }
}

void CVes_ModelReference::ToBitmap(platform::Bitmap& bitmap, int width, int height,
                                   platform::Dc* dc)
{
    if (std::unique_ptr<CVes_ModelRecord> work = makeWorkingRecord())
        ModelRecordToBitmap(bitmap, work.get(), width, height, dc, m_mirror);
}

void CVes_ModelReference::deleteUseModelArray()
{
    clearTheUseRecordArray();
}

void CVes_ModelReference::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        // Schema 8 header, then the fields in exactly the order loadFields reads them for schema
        // 8.
        ar << std::int32_t(8) << m_id.m_mainId << m_id.m_recordNo;
        m_hookLeft.Serialize(ar);
        m_hookRight.Serialize(ar);
        m_connectLeft.Serialize(ar);
        m_connectRight.Serialize(ar);
        m_defaultMidConnect.Serialize(ar);
        ar << m_outDim << m_process << m_actualMeasure << m_groupNum << m_multiVal << m_stirrup
           << m_barGroup << std::uint32_t(m_mirror);
        writeVariables(ar, m_arrVar, true);
        ar << std::int32_t(m_arrMidConnect.size());
        for (auto& mid : m_arrMidConnect)
            mid->Serialize(ar);
        // A placeholder is never stored; a 0 flag is written in its place.
        const bool keep = m_pPrivateRecord && !isPlaceholderRecord(*m_pPrivateRecord);
        ar << std::int32_t(keep ? 1 : 0);
        if (keep)
            m_pPrivateRecord->Serialize(ar);
        return;
    }
    // loadFields only appends connections and sets the copy when present, so the old ones are
    // dropped first.
    m_arrMidConnect.clear();
    m_pPrivateRecord.reset();
    m_pRecord = nullptr;
    const int schema = ar.readSchema(1, 8);
    loadFields(ar, schema);
    afterLoad(schema);
}

void CVes_ModelReference::loadFields(platform::Archive& ar, int schema)
{
    // Stream order: hooks, then connections from schema 2, the default intermediate connection
    // from 4, flags from 3 (stirrup 5, group 6), variables, intermediate connections from 7, and a
    // private copy at 8.
    ar >> m_id.m_mainId >> m_id.m_recordNo;
    m_hookLeft.Serialize(ar);
    m_hookRight.Serialize(ar);
    if (schema >= 2) {
        m_connectLeft.Serialize(ar);
        m_connectRight.Serialize(ar);
    }
    if (schema >= 4)
        m_defaultMidConnect.Serialize(ar);
    if (schema >= 3) {
        ar >> m_outDim >> m_process >> m_actualMeasure >> m_groupNum >> m_multiVal;
        if (schema >= 5)
            ar >> m_stirrup;
        if (schema >= 6)
            ar >> m_barGroup;
        std::uint32_t mirror = 0;
        ar >> mirror;
        m_mirror = mirror;
        // The group number is checked by barlimits::requireStored as soon as it is read.
        barlimits::requireStored(barlimits::kGroups, m_groupNum);
    }
    readVariables(ar, m_arrVar, true);
    if (schema >= 7) {
        // A count too large for the remaining stream is refused before any item is read.
        const int count = ar.readIntCount(kMinMidConnectBytes);
        for (int i = 0; i < count; ++i) {
            auto mid = std::make_unique<CVes_MidConnect>();
            mid->Serialize(ar);
            m_arrMidConnect.push_back(std::move(mid));
        }
    }
    // The private-copy flag exists only at schema 8. Only the value 1 reads a record; other values
    // read nothing more.
    if (schema == 8) {
        std::int32_t hasPrivate = 0;
        ar >> hasPrivate;
        if (hasPrivate == 1) {
            auto record = std::make_unique<CVes_ModelRecord>();
            record->Serialize(ar);
            // A stand-in for a missing shape, stored by an older version, is
            // dropped: the key finds the real shape where the library has it.
            if (!isPlaceholderRecord(*record))
                m_pPrivateRecord = std::move(record);
        }
    }
}

void CVes_ModelReference::afterLoad(int schema)
{
    const auto lock = lockModelCache();
    // Fetched only after the key is loaded; a private copy read at schema 8 takes precedence.
    m_pRecord = getRecord();
    if (const CVes_ModelRecord* record = m_pRecord) {
        // Fields that older files lack come from the record. For example, a schema-3 file takes
        // the default intermediate connection, stirrup and bar group from it. Without a record,
        // they keep their defaults.
        if (schema < 4)
            m_defaultMidConnect = record->m_defaultMidConnect;
        if (schema < 5)
            m_stirrup = record->m_stirrup;
        if (schema < 6)
            m_barGroup = record->m_barGroup;
    }
    // Files up to schema 6 stored no intermediate connections, so one copy of the default
    // connection is added.
    if (schema <= 6)
        m_arrMidConnect.push_back(std::make_unique<CVes_MidConnect>(m_defaultMidConnect));
    // At schema 7, a bar group (or main id 109/110) whose connection count differs from the
    // record's takes the record's connections. Equal counts keep the file's.
    if (schema == 7 && m_pRecord && (m_barGroup || takesRecordMidConnects(m_id.m_mainId))
        && m_arrMidConnect.size() != m_pRecord->m_arrMidConnect.size())
        copyMidConnects(m_pRecord->m_arrMidConnect);
    // Runs after the file's private copy is read; if one exists, this leaves it alone.
    keepPrivateCopyIfWanted();
    // The standard lengths every bar carries, added when the file lacks
    // them; one walk over the variables finds those it has.
    static const QString kStandard[] = {QStringLiteral("lle"), QStringLiteral("lae"),
                                        QStringLiteral("la"), QStringLiteral("bhc")};
    // Each flag starts false and turns true once any variable has that text.
    bool present[std::size(kStandard)] = {};
    for (const auto& v : m_arrVar) {
        for (std::size_t i = 0; i < std::size(kStandard); ++i)
            present[i] = present[i] || v->m_text == kStandard[i];
    }
    // The missing names are appended in table order; a bar lacking all four gets lle, lae, la,
    // bhc.
    for (std::size_t i = 0; i < std::size(kStandard); ++i) {
        if (!present[i])
            appendVariable(kStandard[i]);
    }
}

// start styles

CVes_SteelStartReference::CVes_SteelStartReference()
{
    // A start reference begins with group number 0.
    m_groupNum = 0;
    m_pRecord = getRecord();
}

CVes_SteelStartReference::CVes_SteelStartReference(const CVes_SteelStartReference& other)
    : CVes_SteelStartReference()
{
    set(&other);
}

CVes_SteelStartReference& CVes_SteelStartReference::operator=(const CVes_SteelStartReference& other)
{
    set(&other);
    return *this;
}

CVes_SteelStartReference::~CVes_SteelStartReference() = default;

CVes_ModelRecord* CVes_SteelStartReference::getRecord()
{
    return getUseStartRecord(m_id);
}

void CVes_SteelStartReference::set(const CVes_SteelStartReference* other)
{
    if (!other || other == this)
        return;
    // Only the variables, key and record pointer are copied. The pointer is shared, not fetched
    // afresh.
    CVes_ReferenceBase::setVarArray(&other->m_arrVar);
    m_id = other->m_id;
    m_pRecord = other->m_pRecord;
}

void CVes_SteelStartReference::Draw(platform::Dc* dc, platform::COLORREF colour1,
                                    platform::COLORREF colour2, platform::COLORREF colour3, int x,
                                    int y, int, const platform::Rect* rect, int showName,
                                    double ratio)
{
    std::unique_ptr<CVes_ModelRecord> work;
    {
        // Only the copy is taken under the start cache's lock; drawing runs after it is released.
        std::lock_guard lock(useStartCache().mutex());
        m_pRecord = getRecord();
        if (!m_pRecord)
            return;
        work = std::make_unique<CVes_ModelRecord>(*m_pRecord);
    }
    m_mapRatio = ratio;
    m_drawX = x;
    m_drawY = y;
    m_drawRect = rect ? *rect : platform::Rect();
    // Unlike a shape reference, the copy takes only the bar's variables, with no parameters and no
    // evaluation.
    synchronizeRecordVar(work.get());
    work->Draw(dc, colour1, colour2, colour3, x, y, int(m_mirror), rect, showName,
               platform::saturatedInt(ratio), -1.0);
    keepDrawnPlace(*work);
}

void CVes_SteelStartReference::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        // Schema 1 with lengths false, so the variables are stored without unit conversion.
        ar << std::int32_t(1) << m_id.m_mainId << m_id.m_recordNo;
        writeVariables(ar, m_arrVar, false);
        return;
    }
    ar.readSchema(1, 1);
    ar >> m_id.m_mainId >> m_id.m_recordNo;
    readVariables(ar, m_arrVar, false);
    // The record is looked up only once the key has been read.
    m_pRecord = getRecord();
}
