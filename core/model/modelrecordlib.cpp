/*
 * Keeps libraries of model records and moves them between memory and files. A sub-library owns
 * records under one main id and gives each added copy the smallest free record number, skipping
 * records equal to one it already holds. A main library keeps two arrays of sub-libraries, chosen
 * by `isSys`; files are parsed into a scratch library and taken over only when the whole parse
 * succeeds, and saving builds the archive in memory before writing. A file that failed to parse is
 * noted in `m_unreadable`, and the next save to that path first keeps it aside. Start styles reuse
 * the main library with their own paths, and a flat list holds records without sub-libraries.
 */
#include "core/model/modelrecordlib.h"

#include <cerrno>

#include "core/geometry/datafolder.h"
#include "platform/archive.h"
#include "platform/datafile.h"
#include "platform/datarevision.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QHashFunctions>
#include <algorithm>
#include <mutex>
#include <utility>
#include <unordered_map>

namespace {

// The least number of bytes a stored record or sub-library takes.
constexpr qsizetype kMinItemBytes = 4;

} // namespace

// sub-library

namespace {

// A hash that records equal by isSameRecord share: it mixes only fields that
// the comparison takes exactly (counts, flags, names, positions and points),
// never the angles it compares within a tolerance.
std::size_t recordHash(const CVes_ModelRecord& r)
{
    std::size_t h = qHashMulti(0, r.m_arrLine.size(), r.m_arrArc.size(), r.m_arrCircle.size(),
                               r.m_arrSide.size(), r.m_arrText.size(), r.m_arrVar.size(),
                               r.m_multiVal, r.m_outDim, r.m_stirrup, r.m_barGroup);
    // Each curve adds its type and both end points in turn, so the hash also depends on the order
    // of the elements within each array.
    const auto points = [&h](const CVes_Curve& c) {
        h = qHashMulti(h, c.m_type, c.m_P1.m_x, c.m_P1.m_y, c.m_P2.m_x, c.m_P2.m_y);
    };
    for (const auto& side : r.m_arrSide)
        points(*side);
    for (const auto& line : r.m_arrLine)
        points(*line);
    for (const auto& arc : r.m_arrArc)
        points(*arc);
    for (const auto& circle : r.m_arrCircle)
        points(*circle);
    for (const auto& text : r.m_arrText)
        h = qHashMulti(h, text->m_text, text->m_position.m_x, text->m_position.m_y);
    // The first variable (the diameter every record has) is not compared.
    for (std::size_t i = 1; i < r.m_arrVar.size(); ++i) {
        const CVes_Variable& v = *r.m_arrVar[i];
        h = qHashMulti(h, v.m_text, v.m_type, v.m_position.m_x, v.m_position.m_y);
    }
    return h;
}

} // namespace

// What a sub-library holds, looked up by content and by number, so that
// adding many records costs about as much as reading them.
class CVes_ModelRecordSubLib::Index {
public:
    // The index holds plain pointers to records owned through unique_ptr, so pushing more records
    // into the vector keeps them valid; removing records while an index is in use would not.
    explicit Index(const std::vector<std::unique_ptr<CVes_ModelRecord>>& records)
    {
        for (const auto& record : records)
            remember(record.get());
    }

    const CVes_ModelRecord* sameAs(const CVes_ModelRecord& record) const
    {
        // Records with the same hash are only candidates; isSameRecord decides, so a hash
        // collision costs an extra comparison and never a wrong match.
        const auto [first, last] = m_byHash.equal_range(recordHash(record));
        for (auto it = first; it != last; ++it) {
            if (it->second->isSameRecord(&record))
                return it->second;
        }
        return nullptr;
    }

    // The smallest record number from 1 that no record has. Numbers are only
    // ever added, so the search goes on from where it stopped last.
    int freeNumber()
    {
        // Example: with numbers {1, 2, 4} the search stops at 3; once 3 is remembered, the next
        // call goes on from 3 and returns 5. freeNumber does not take the number itself, so the
        // caller must remember the new record before asking again.
        while (m_numbers.contains(m_nextFree))
            ++m_nextFree;
        return m_nextFree;
    }

    void remember(const CVes_ModelRecord* record)
    {
        m_byHash.emplace(recordHash(*record), record);
        // Only the record number is kept, so a number counts as taken whatever main id the record
        // carries.
        m_numbers.insert(record->m_id.m_recordNo);
    }

private:
    std::unordered_multimap<std::size_t, const CVes_ModelRecord*> m_byHash;
    QSet<int> m_numbers;
    int m_nextFree = 1;
};

// A fresh index over all current records is built for this one record; Append builds one index for
// a whole batch instead. A null record gives the null id.
CSteelRecordId CVes_ModelRecordSubLib::Add_Copy(const CVes_ModelRecord* record)
{
    if (!record)
        return CSteelRecordId::Null();
    Index index(m_records);
    return addCopy(*record, index);
}

CSteelRecordId CVes_ModelRecordSubLib::addCopy(const CVes_ModelRecord& record, Index& index)
{
    // A record equal to one already held is not added; its existing id is returned.
    if (const CVes_ModelRecord* same = index.sameAs(record))
        return same->getID();
    auto copy = std::make_unique<CVes_ModelRecord>(record);
    // The copy takes this library's main id and a free number whatever id it had; e.g. with
    // numbers 1 and 2 here, a source record numbered 7 becomes number 3.
    copy->m_id = CSteelRecordId(m_mainId, index.freeNumber());
    // Remembered before the next addCopy of the same batch, so a later equal record matches it and
    // its number is not handed out again.
    index.remember(copy.get());
    m_records.push_back(std::move(copy));
    return m_records.back()->getID();
}

void CVes_ModelRecordSubLib::Append(const CVes_ModelRecordSubLib* other)
{
    // Appending a library to itself is skipped, since it would grow the vector it iterates.
    if (!other || other == this)
        return;
    Index index(m_records);
    for (const auto& record : other->m_records)
        addCopy(*record, index);
}

void CVes_ModelRecordSubLib::copy(const CVes_ModelRecordSubLib* other)
{
    if (!other || other == this)
        return;
    // Records come in through Append, so they get numbers from freeNumber and any equal to one
    // already added is stored once.
    removeAllModel();
    m_mainId = other->m_mainId;
    m_name = other->m_name;
    Append(other);
}

CVes_ModelRecord* CVes_ModelRecordSubLib::getModel(CSteelRecordId key) const
{
    // A key of another main id misses without scanning the records.
    if (key.m_mainId != m_mainId)
        return nullptr;
    for (const auto& record : m_records) {
        if (record->getID() == key)
            return record.get();
    }
    return nullptr;
}

void CVes_ModelRecordSubLib::delete_Copy(CSteelRecordId key)
{
    // Only the first record with that id is removed.
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [key](const auto& r) { return r->getID() == key; });
    if (it != m_records.end())
        m_records.erase(it);
}

void CVes_ModelRecordSubLib::changeMainId(int id)
{
    if (id == m_mainId)
        return;
    m_mainId = id;
    // Each record's main id is kept in step with the library's.
    for (auto& record : m_records)
        record->m_id.m_mainId = id;
}

void CVes_ModelRecordSubLib::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        // Stored as schema 1, main id, name, record count, then each record; loading reads in the
        // same order.
        ar << 1 << m_mainId << m_name << int(m_records.size());
        for (auto& record : m_records)
            record->Serialize(ar);
        return;
    }
    ar.readSchema(1, 1);
    ar >> m_mainId >> m_name;
    const int count = ar.readIntCount(kMinItemBytes);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CVes_ModelRecord>();
        record->Serialize(ar);
        // Loaded records are appended to whatever the library already holds.
        m_records.push_back(std::move(record));
    }
}

// main library

QString CVes_ModelRecordMainLib::sysLibPath()
{
    return GetRODOFilePath() + QStringLiteral("STeelStyleSys.jlb");
}

QString CVes_ModelRecordMainLib::useLibPath()
{
    return GetRODOFilePath() + QStringLiteral("STeelStyleUse.jlb");
}

QString CVes_ModelRecordMainLib::defaultPath(int isSys) const
{
    return isSys ? sysLibPath() : useLibPath();
}

QString CVes_ModelRecordMainLib::resolve(const QString& path, int isSys) const
{
    // A path of five characters or fewer falls back to the default file; e.g. "" and "a.jlb" both
    // do, "ab.jlb" does not.
    return path.size() > 5 ? path : defaultPath(isSys);
}

void CVes_ModelRecordMainLib::removeAllSubLib()
{
    m_sysLibs.clear();
    m_useLibs.clear();
}

void CVes_ModelRecordMainLib::Serialize(platform::Archive& ar, int isSys)
{
    SubLibArray& libs = array(isSys);
    if (ar.IsStoring()) {
        // Storing writes schema 2 with the three version values after the sub-libraries; loading
        // accepts 1 or 2 and reads the versions only for 2, so a schema 1 file leaves m_ver as it
        // was.
        ar << 2 << int(libs.size());
        for (auto& lib : libs)
            lib->Serialize(ar);
        ar << m_ver[0] << m_ver[1] << m_ver[2];
        return;
    }
    const int schema = ar.readSchema(1, 2);
    const int count = ar.readIntCount(kMinItemBytes);
    for (int i = 0; i < count; ++i) {
        auto lib = std::make_unique<CVes_ModelRecordSubLib>();
        lib->Serialize(ar);
        libs.push_back(std::move(lib));
    }
    if (schema == 2)
        ar >> m_ver[0] >> m_ver[1] >> m_ver[2];
}

void CVes_ModelRecordMainLib::keepFromWriting(const QString& path)
{
    // Damaged or written by a newer program: either way the file holds what
    // this program cannot see, so it is kept aside before it is written over.
    m_unreadable.insert(QFileInfo(path).absoluteFilePath());
}

bool CVes_ModelRecordMainLib::readInto(const QString& path, SubLibArray& target, bool* empty,
                                       QString* reason)
{
    // Returns false with a reason when the file cannot be read or parsed. An empty file is a
    // success with *empty set and target unchanged. On success the sub-libraries are appended to
    // target.
    if (empty)
        *empty = false;
    QByteArray bytes;
    if (const platform::FileResult read = platform::readFile(path, &bytes); !read) {
        if (reason)
            *reason = read.error();
        return false;
    }
    if (bytes.isEmpty()) {
        if (empty)
            *empty = true;
        return true;
    }
    // Read through a scratch library so that a damaged file changes nothing.
    CVes_ModelRecordMainLib scratch;
    try {
        platform::WaitCursor wait;
        platform::Archive ar(bytes);
        scratch.Serialize(ar, 0);
    } catch (const platform::SchemaError&) {
        // The path is marked so that saveLib keeps this file aside before writing over it.
        keepFromWriting(path);
        if (reason)
            *reason = QStringLiteral("文件的版本不是本程序能读的（由更新版本的程序保存，或已损坏）。");
        return false;
    } catch (const platform::ArchiveError&) {
        keepFromWriting(path);
        if (reason)
            *reason = QStringLiteral("文件内容不完整或已损坏，不是能读的钢筋大样库。");
        return false;
    }
    // Versions are taken only after the whole file has parsed.
    std::copy(scratch.m_ver, scratch.m_ver + 3, m_ver);
    for (auto& lib : scratch.m_useLibs)
        target.push_back(std::move(lib));
    return true;
}

QString CVes_ModelRecordMainLib::fileFault(const QString& path)
{
    if (QString unusable = platform::unusableFileText(path); !unusable.isEmpty())
        return unusable;
    // The content is parsed into a throw-away library, so marks set while reading stay on it and
    // no live library is changed. An empty result means no fault.
    CVes_ModelRecordMainLib probe;
    SubLibArray read;
    QString reason;
    if (probe.readInto(path, read, nullptr, &reason))
        return {};
    return reason.isEmpty() ? QStringLiteral("文件不能读取。") : reason;
}

platform::FileResult CVes_ModelRecordMainLib::saveLib(const QString& path, int isSys)
{
    const QFileInfo info(resolve(path, isSys));
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return platform::FileResult::failed(platform::writeFailureText(info.filePath(), EACCES));
    // A file that was there but could not be read is kept aside first; it
    // is not written over when that fails.
    if (m_unreadable.contains(info.absoluteFilePath())) {
        // The message names the file kind by whether its name starts with "STeelStart", in any
        // case, as the start-style files do.
        const QString what = info.fileName().startsWith(QStringLiteral("STeelStart"), Qt::CaseInsensitive)
            ? QStringLiteral("图例库文件")
            : QStringLiteral("钢筋大样库文件");
        if (!platform::keepUnreadableBeforeWriting(info.filePath(), what))
            return platform::FileResult::failed(
                QStringLiteral("不能读取的%1未能先另存一份，为了不丢失它，没有写入。").arg(what));
        // The mark is dropped only after the file was kept aside; if that fails the save returns
        // early and the mark stays for the next attempt.
        m_unreadable.remove(info.absoluteFilePath());
    }
    try {
        platform::WaitCursor wait;
        platform::Archive ar;
        // The archive is built in memory first, so an encoding or archive error returns before the
        // file is touched.
        Serialize(ar, isSys);
        return platform::saveFile(info.filePath(), ar.data());
    } catch (const platform::TextEncodingError& e) {
        return platform::FileResult::failed(e.message());
    } catch (const platform::ArchiveError&) {
        return platform::FileResult::failed(QStringLiteral("钢筋大样库的内容不能写出。"));
    }
}

int CVes_ModelRecordMainLib::loadLib(const QString& path, int isSys)
{
    const QString file = resolve(path, isSys);
    // A missing file counts as success and leaves the array as it was. readInto appends, so
    // loading into a non-empty array adds to it.
    if (!QFileInfo::exists(file))
        return 1; // nothing stored yet
    return readInto(file, array(isSys)) ? 1 : 0;
}

namespace {

// Whether the file at `path` is, by its size and time, as the program last
// read it; notes that it is read now.
bool readAsBefore(const QString& path)
{
    // Shared by all libraries and threads, hence the mutex; keys are paths exactly as given, and a
    // missing file is stamped with size -1.
    static std::mutex mutex;
    static QHash<QString, std::pair<qint64, QDateTime>> lastRead;
    const QFileInfo info(path);
    const std::pair stamp(info.exists() ? info.size() : qint64(-1), info.lastModified());
    const std::lock_guard lock(mutex);
    const auto known = lastRead.find(path);
    // True only for a path seen before with the same size and time; otherwise the new stamp is
    // noted, so the first call for a path gives false.
    if (known != lastRead.end() && *known == stamp)
        return true;
    lastRead.insert(path, stamp);
    return false;
}

} // namespace

void CVes_ModelRecordMainLib::reload(int isSys)
{
    SubLibArray fresh;
    const QString file = defaultPath(isSys);
    // The stamp is noted before reading, even if the read then fails.
    const bool asBefore = readAsBefore(file);
    // The array is replaced when the file is missing (by an empty one) or was read whole; after a
    // failed read it keeps its old content.
    if (!QFileInfo::exists(file) || readInto(file, fresh))
        array(isSys) = std::move(fresh);
    // A library taken up again as it was read before changes nothing the
    // documents show: their sheets are not built again for it.
    if (!asBefore)
        platform::noteSharedDataChanged();
}

int CVes_ModelRecordMainLib::appendLib(const QString& path, int isSys)
{
    if (!QFileInfo(path).isFile())
        return 0;
    CVes_ModelRecordMainLib loaded;
    // Read into a separate library, so this library's versions and unreadable marks stay as they
    // are.
    if (!loaded.readInto(path, loaded.m_useLibs))
        return 0;
    for (const auto& lib : loaded.m_useLibs) {
        // Looked up again for each loaded sub-library, since appendUnknown may have added to the
        // array.
        SubLibArray& target = array(isSys);
        const auto same = std::find_if(target.begin(), target.end(), [&](const auto& t) {
            return t->MainId() == lib->MainId();
        });
        // A sub-library with the same main id takes the loaded records through Append, so equal
        // ones are skipped and the rest are renumbered.
        if (same != target.end())
            (*same)->Append(lib.get());
        else
            appendUnknown(lib.get(), isSys);
    }
    return 1;
}

void CVes_ModelRecordMainLib::appendUnknown(const CVes_ModelRecordSubLib* loaded, int)
{
    // A new sub-library with a fresh id is made in array 0 whatever isSys is, and the loaded
    // records are renumbered into it.
    AddNewSubLib(loaded->name(), 0)->Append(loaded);
}

int CVes_ModelRecordMainLib::restoreLib(const QString& path, int isSys)
{
    // Short paths are refused rather than resolved to the default file.
    if (path.size() < 6)
        return 0;
    SubLibArray fresh;
    bool empty = false;
    // An empty file is refused too, so a restore never leaves the side empty.
    if (!readInto(path, fresh, &empty) || empty)
        return 0;
    array(isSys) = std::move(fresh);
    // The side now holds a whole library, which may replace the file.
    m_unreadable.remove(QFileInfo(defaultPath(isSys)).absoluteFilePath());
    return 1;
}

bool CVes_ModelRecordMainLib::isUnreadable(int isSys) const
{
    return m_unreadable.contains(QFileInfo(defaultPath(isSys)).absoluteFilePath());
}

platform::FileResult CVes_ModelRecordMainLib::bakLib(const QString& path, int isSys)
{
    // The file on disk is copied byte for byte, not the library in memory.
    const QString userData = GetRODOFilePath() + QStringLiteral("userdata");
    Ves_CreateDirectory(userData);
    QString target = path;
    if (path.size() < 6) {
        // The stamp goes down to minutes, so two backups in the same minute share a file name.
        const QString stamp = platform::host().now().toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
        target = userData + (isSys ? QStringLiteral("/系统钢筋库备份_") : QStringLiteral("/用户钢筋库备份_"))
            + stamp + QStringLiteral(".jlb");
    }
    QByteArray bytes;
    if (const platform::FileResult read = platform::readFile(defaultPath(isSys), &bytes); !read)
        return read;
    return platform::saveFile(target, bytes);
}

CVes_ModelRecordSubLib* CVes_ModelRecordMainLib::AddNewSubLib(const QString& name, int isSys)
{
    SubLibArray& libs = array(isSys);
    // Example: with ids [s+1, s] the pass ends at s+1, which the loop below finds taken, giving
    // s+2.
    int id = isSys ? m_SysStartIndex : m_UseStartIndex;
    for (const auto& lib : libs) {
        if (lib->MainId() == id)
            ++id;
    }
    // The single pass finds a free id only in an array sorted by id.
    const auto taken = [&libs](int candidate) {
        return std::any_of(libs.begin(), libs.end(),
                           [candidate](const auto& l) { return l->MainId() == candidate; });
    };
    while (taken(id))
        ++id;
    auto lib = std::make_unique<CVes_ModelRecordSubLib>(name);
    // The new sub-library and any records it holds take the found id.
    lib->changeMainId(id);
    libs.push_back(std::move(lib));
    return libs.back().get();
}

int CVes_ModelRecordMainLib::removeSubLib(int index, int isSys)
{
    SubLibArray& libs = array(isSys);
    // An index out of range removes nothing and gives 0.
    if (index < 0 || index >= int(libs.size()))
        return 0;
    libs.erase(libs.begin() + index);
    return 1;
}

int CVes_ModelRecordMainLib::removeSubLib(CVes_ModelRecordSubLib* subLib, int isSys)
{
    SubLibArray& libs = array(isSys);
    const auto it = std::find_if(libs.begin(), libs.end(),
                                 [subLib](const auto& l) { return l.get() == subLib; });
    if (it == libs.end())
        return 0;
    libs.erase(it);
    return 1;
}

void CVes_ModelRecordMainLib::sortSubLib(int isSys)
{
    SubLibArray& libs = array(isSys);
    // Stable, so sub-libraries with equal main ids keep their order.
    std::stable_sort(libs.begin(), libs.end(),
                     [](const auto& a, const auto& b) { return a->MainId() < b->MainId(); });
}

CVes_ModelRecord* CVes_ModelRecordMainLib::find(CSteelRecordId key)
{
    // Only the side the key belongs to is searched, and sub-libraries of another main id reject
    // the key at once.
    for (const auto& lib : array(arrayOf(key))) {
        if (CVes_ModelRecord* record = lib->getModel(key))
            return record;
    }
    return nullptr;
}

CVes_ModelRecord* CVes_ModelRecordMainLib::getModel(CSteelRecordId key, int loaded)
{
    if (key.isNull())
        return nullptr;
    // With loaded 0 the side is read again every time; otherwise only when it is empty.
    if (!loaded || array(arrayOf(key)).empty())
        reload(arrayOf(key));
    return find(key);
}

CVes_ModelRecord* CVes_ModelRecordMainLib::getModel(const QString& key, int loaded)
{
    return getModel(CSteelRecordId::setId(key), loaded);
}

void CVes_ModelRecordMainLib::getModelArray(const QStringList& keys,
                                            std::vector<std::unique_ptr<CVes_ModelRecord>>* out)
{
    if (!out || keys.isEmpty())
        return;
    // Both sides are read once for all keys. The results are copies, appended to out and owned by
    // the caller.
    reload(1);
    reload(0);
    for (const QString& text : keys) {
        const CSteelRecordId key = CSteelRecordId::setId(text);
        if (key.isNull())
            continue;
        if (const CVes_ModelRecord* record = find(key))
            out->push_back(std::make_unique<CVes_ModelRecord>(*record));
    }
}

// start styles

CVes_ModelStartMainLib::CVes_ModelStartMainLib()
    : m_sysPath(GetRODOFilePath() + QStringLiteral("STeelStartStyleSys.jlb")),
      m_usePath(GetRODOFilePath() + QStringLiteral("STeelStartStyleUser.jlb"))
{
}

QString CVes_ModelStartMainLib::defaultPath(int isSys) const
{
    return isSys ? m_sysPath : m_usePath;
}

void CVes_ModelStartMainLib::appendUnknown(const CVes_ModelRecordSubLib* loaded, int isSys)
{
    // The loaded sub-library is added as its own copy to the chosen side, keeping its main id,
    // instead of a fresh sub-library.
    array(isSys).push_back(std::make_unique<CVes_ModelRecordSubLib>(loaded));
}

CVes_ModelRecord* CVes_ModelStartMainLib::getStartModel(CSteelRecordId key)
{
    if (key.isNull())
        return nullptr;
    // The file is read again on every call; readAsBefore only keeps an unchanged file from being
    // reported as changed.
    reload(arrayOf(key));
    return find(key);
}

// flat list

CSteelRecordId CVes_ModelRecordLib::Add_Copy(const CVes_ModelRecord* record)
{
    if (!record)
        return CSteelRecordId::Null();
    // Each stored record is compared in turn; there is no index here.
    for (const auto& mine : m_records) {
        if (mine->isSameRecord(record))
            return mine->getID();
    }
    auto copy = std::make_unique<CVes_ModelRecord>(*record);
    // When the id is already used here, the copy's record number is raised by 400; e.g. number 5
    // becomes 405.
    if (getModel(record->getID()))
        copy->m_id.m_recordNo += 400;
    m_records.push_back(std::move(copy));
    return m_records.back()->getID();
}

CVes_ModelRecord* CVes_ModelRecordLib::getModel(CSteelRecordId key) const
{
    for (const auto& record : m_records) {
        if (record->getID() == key)
            return record.get();
    }
    return nullptr;
}
