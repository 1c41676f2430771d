/*
 * Keeps a list that pairs library shape keys with the short numbers users give them, and reads and
 * writes it as XML in the data folder. Every lookup scans the list from the front and takes the
 * first match. addRecord keeps a non-empty number on at most one entry, moving it only when
 * forced. readFile remembers a file that is there but cannot be read, and writeFile keeps such a
 * file aside before writing over it.
 */
#include "core/model/steelmodeluserid.h"

#include "core/geometry/datafolder.h"
#include "core/geometry/xmldocument.h"
#include "platform/datafile.h"
#include "platform/hostservices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kRootName = QStringLiteral("STEEL_USERIDLIB");
const QString kEntryName = QStringLiteral("USERID");
const QString kKeyName = QStringLiteral("RECORDID");
const QString kNumberName = QStringLiteral("USERID");

} // namespace

CVes_SteelModelUserIdLib::Entries::const_iterator CVes_SteelModelUserIdLib::findKey(CSteelRecordId key) const
{
    // Linear scan; answers the first entry with this key.
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const auto& e) { return e->m_recordId == key; });
}

CVes_SteelModelUserIdLib::Entries::const_iterator
CVes_SteelModelUserIdLib::findUseId(const QString& useId) const
{
    // An empty number is no number: it never names a shape, so it is never
    // "in use" by another one.
    if (useId.isEmpty())
        return m_entries.end();
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const auto& e) { return e->m_useId == useId; });
}

int CVes_SteelModelUserIdLib::addRecord(CSteelRecordId key, const QString& useId, int force)
{
    // `a` is the key's entry, `b` the holder of the number; both may be end().
    const auto a = findKey(key);
    const auto b = findUseId(useId);
    // The number belongs to another entry. Forced, that entry takes the key and the key's old
    // entry goes: from {K1:"A", K2:"B"}, addRecord(K2, "A", 1) leaves {K2:"A"}.
    if (b != m_entries.end() && b != a) {
        if (!force)
            return 0;
        (*b)->m_recordId = key;
        if (a != m_entries.end())
            m_entries.erase(a);
        return 1;
    }
    // Here b == a: the key holds this number already.
    if (b != m_entries.end())
        return force ? 1 : 0;
    // A key not in the list gets a new entry; a listed key with an empty number loses its entry.
    if (a == m_entries.end())
        m_entries.push_back(std::make_unique<CVes_SteelModelUserId>(key, useId));
    else if (useId.isEmpty())
        m_entries.erase(a);
    else
        (*a)->m_useId = useId;
    return 1;
}

CSteelRecordId CVes_SteelModelUserIdLib::getRecordId(const QString& useId) const
{
    const auto it = findUseId(useId);
    // Unknown and empty numbers both give the null key.
    return it == m_entries.end() ? CSteelRecordId::Null() : (*it)->m_recordId;
}

QString CVes_SteelModelUserIdLib::getUseId(CSteelRecordId key) const
{
    const auto it = findKey(key);
    return it == m_entries.end() ? QString() : (*it)->m_useId;
}

CVes_SteelModelUserId* CVes_SteelModelUserIdLib::getModelUserId(const QString& useId) const
{
    const auto it = findUseId(useId);
    return it == m_entries.end() ? nullptr : it->get();
}

CVes_SteelModelUserId* CVes_SteelModelUserIdLib::getModelUserId(CSteelRecordId key) const
{
    const auto it = findKey(key);
    return it == m_entries.end() ? nullptr : it->get();
}

QString CVes_SteelModelUserIdLib::steelFilePath()
{
    // Both lists sit in the folder GetRODOFilePath gives, under fixed names.
    return GetRODOFilePath() + QStringLiteral("steeluseIdLib.xml");
}

QString CVes_SteelModelUserIdLib::startFilePath()
{
    return GetRODOFilePath() + QStringLiteral("startuseIdLib.xml");
}

bool CVes_SteelModelUserIdLib::readFile(const QString& path)
{
    // Cleared first, so any failed read leaves the list empty.
    removeAll();
    const QString file = path.isEmpty() ? steelFilePath() : path;
    CXmlDocument doc;
    if (!doc.loadFile(file) || !doc.isWellFormed() || !doc.findElement(kRootName)) {
        // An empty file holds nothing to lose.
        if (const QFileInfo info(file); info.isFile() && info.size() > 0)
            m_unreadable = QFileInfo(file).absoluteFilePath();
        return false;
    }
    doc.intoElement();
    while (doc.findElement(kEntryName)) {
        // An entry without RECORDID keeps the default key, and one without USERID gets an empty
        // number.
        CSteelRecordId key;
        if (const auto text = childElementText(doc, kKeyName))
            key = CSteelRecordId::setId(*text);
        // Forced, so where the file gives one number twice, the later entry takes it.
        addRecord(key, childElementText(doc, kNumberName).value_or(QString()), 1);
    }
    doc.outOfElement();
    return true;
}

bool CVes_SteelModelUserIdLib::readStartFile(const QString& path)
{
    return readFile(path.isEmpty() ? startFilePath() : path);
}

bool CVes_SteelModelUserIdLib::readForChange(bool start)
{
    // A file that cannot be read is kept aside when the change is written.
    readFile(start ? startFilePath() : steelFilePath());
    // The read's result is not passed on: this always answers true.
    return true;
}

bool CVes_SteelModelUserIdLib::writeFile(const QString& path) const
{
    const QString file = path.isEmpty() ? steelFilePath() : path;
    // Absolute paths are compared, so a relative path to the same file still matches.
    if (!m_unreadable.isEmpty() && QFileInfo(file).absoluteFilePath() == m_unreadable) {
        // When keeping aside fails nothing is written, and m_unreadable stays set so the next
        // write tries again.
        if (!platform::keepUnreadableBeforeWriting(file, QStringLiteral("用户自定义编号文件")))
            return false;
        // m_unreadable is mutable, so this const write may clear it.
        m_unreadable.clear();
    }
    CXmlDocument doc;
    doc.setDocument(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    doc.addElement(kRootName);
    doc.intoElement();
    for (const auto& e : m_entries) {
        doc.addElement(kEntryName);
        doc.intoElement();
        doc.addElement(kKeyName, e->m_recordId.ToString());
        doc.addElement(kNumberName, e->m_useId);
        doc.outOfElement();
    }
    doc.outOfElement();
    // The answer is whether saveFile succeeded.
    return doc.saveFile(file);
}

bool CVes_SteelModelUserIdLib::writeStartFile(const QString& path) const
{
    return writeFile(path.isEmpty() ? startFilePath() : path);
}
