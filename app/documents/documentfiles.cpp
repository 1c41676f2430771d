/*
 * Works out the paths of the files around a document and keeps some of them. These are the backup
 * and recovery names beside it, the auto-save files and their notes in the data folder's autosave
 * folder, and the files of a template set, which it also loads and saves. Names beside a file come
 * from companionBase and platform::nameBeside. An auto-save file carries an owner note beside it
 * and a state note whose place depends on the file's folder; removeAutoSave deletes all three.
 * untitledAutoSavePath keeps a process-wide set of names handed out, and wholeSheetReads a
 * mutex-guarded cache of files already read.
 */
#include "app/documents/documentfiles.h"

#include "core/geometry/datafolder.h"
#include "platform/archive.h"
#include "platform/datafile.h"
#include "platform/hostservices.h"
#include "platform/profile.h"
#include "platform/savefile.h"
#include "tables/framework/streamfile.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/template.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeinfo>

bool FileExists(const QString& path)
{
    // An empty path answers false without asking the file system.
    return !path.isEmpty() && QFileInfo::exists(path);
}

namespace {

QString withoutTrailingSeparator(QString path)
{
    // The size check keeps a lone "/" as the root. Only one separator goes: "a//" becomes "a/".
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// Where the file name begins.
qsizetype fileNameStart(const QString& path)
{
    // lastIndexOf gives -1 when absent, so a path without separators gives 0. For "D:/t\\a.jtm"
    // the backslash at 4 gives 5.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

} // namespace

bool EnsureFolder(const QString& path)
{
    const QString folder = withoutTrailingSeparator(path);
    // An existing folder answers true at once; only a missing one goes to CreateFolderTree, which
    // shows the message on failure.
    return QFileInfo(folder).isDir() || CreateFolderTree(folder);
}

bool CreateFolderTree(const QString& path)
{
    const QString folder = withoutTrailingSeparator(path);
    // The isDir check makes the answer true only when a folder stands at the path afterwards.
    if (!folder.isEmpty() && QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    platform::showMessage(QStringLiteral("不能创建目录%1").arg(QDir::toNativeSeparators(folder)),
                          platform::MessageIcon::Stop);
    return false;
}

namespace docfiles {

QString companionBase(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // dot <= 0 covers no dot and a dot as the first character. The second test rejects a dot in a
    // folder name: "D:/t.d/a" has its dot at 4 but the name starts at 7, so the answer is empty.
    if (dot <= 0 || dot < fileNameStart(path))
        return {};
    return path.left(dot + 1);
}

QString backupPath(const QString& path)
{
    // The name is cut short where the longer one would not fit.
    const QString base = companionBase(path);
    // chopped(1) drops the dot before ".bak" is put beside it: "D:/t/a.pld" gives base "D:/t/a."
    // and then "D:/t/a" plus ".bak". A path without an extension gets ".bak" added to the whole of
    // it.
    return platform::nameBeside(base.isEmpty() ? path : base.chopped(1), QStringLiteral(".bak"));
}

QString recoveryPath(const QString& path)
{
    return platform::nameBeside(path, QStringLiteral("$$$"));
}

QString usedRecoveryPath(const QString& path, const QDateTime& when)
{
    const QString stamp = QStringLiteral("$$$") + when.toString(QStringLiteral("yyyy-MM-dd-HH-mm"));
    QString candidate = platform::nameBeside(path, stamp);
    // The counter starts at 2, so the first taken name leads to "-2", and the loop stops at the
    // first free one.
    for (int n = 2; FileExists(candidate); ++n)
        candidate = platform::nameBeside(path, stamp + QStringLiteral("-%1").arg(n));
    return candidate;
}

QStringList usedRecoveryFiles(const QString& path)
{
    static const QRegularExpression stamp(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}(-\\d+)?$"));
    const QFileInfo file(path);
    const QString marker = QStringLiteral("$$$");
    QStringList used;
    const QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const qsizetype at = name.lastIndexOf(marker);
        if (at < 0)
            continue;
        // Its name is the one usedRecoveryPath gives for its time stamp.
        const QString tail = name.mid(at + marker.size());
        // Rebuilding the name nameBeside would give and comparing it keeps out a file of another
        // document that only happens to end in the same marker and stamp.
        if (stamp.match(tail).hasMatch()
            && QFileInfo(platform::nameBeside(file.absoluteFilePath(), marker + tail)).fileName() == name)
            used << folder.filePath(name);
    }
    return used;
}

int autoSaveMinutes()
{
    constexpr int kDefaultMinutes = 5;
    // toInt gives 0 for a value that is not a number, and max lifts that, like any value below 1,
    // to one minute.
    return std::max(1, platform::profileValue(QStringLiteral("settings"), QStringLiteral("autoSaveTime"),
                                              kDefaultMinutes)
                           .toInt());
}

QString autoSaveFolder()
{
    return GetRODOFilePath() + QStringLiteral("autosave");
}

QString untitledAutoSavePath(const QDateTime& when)
{
    // Names handed out in this run: two documents saved within one second
    // must not share a file.
    static QSet<QString> handedOut;
    const QString stem = autoSaveFolder() + u'/'
                         + when.toString(QStringLiteral("yyyy年MM月dd日HH时mm分ss秒"));
    const QString suffix = QStringLiteral("autoSave.$pld");
    QString candidate = stem + suffix;
    // handedOut covers names given out but not yet written; FileExists covers files left by
    // earlier runs. The set lasts for the whole process.
    for (int n = 2; handedOut.contains(candidate) || FileExists(candidate); ++n)
        candidate = stem + QStringLiteral("_%1").arg(n) + suffix;
    handedOut.insert(candidate);
    return candidate;
}

QStringList untitledAutoSaves()
{
    const QDir folder(autoSaveFolder());
    QStringList files;
    // The pattern matches on the end of the name, so numbered names such as "…_2autoSave.$pld" are
    // found too.
    for (const QString& name :
         folder.entryList({QStringLiteral("*autoSave.$pld")}, QDir::Files | QDir::Hidden, QDir::Name))
        files << folder.filePath(name);
    return files;
}

namespace {

QString ownerNotePath(const QString& file)
{
    return file + QStringLiteral(".list");
}

// The note of an auto-save file of the data folder lies beside it; that of
// a recovery file beside a list lies in the data folder too, named after
// the recovery file's path, so that nothing more is left in the list's
// folder.
QString stateNotePath(const QString& file)
{
    const QFileInfo info(file);
    if (info.absoluteDir() == QDir(autoSaveFolder()))
        return file + QStringLiteral(".state");
    // The note is named by the first 20 hex digits of the SHA-1 of the absolute path in
    // file-system encoding. The same recovery file therefore always finds the same note.
    const QByteArray key = QFile::encodeName(info.absoluteFilePath());
    return autoSaveFolder() + QStringLiteral("/beside-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(20))
           + QStringLiteral(".state");
}

} // namespace

bool noteAutoSaveOwner(const QString& file, const QString& listPath)
{
    // An untitled list writes an empty note, which autoSaveOwner reads back as known and empty.
    const QByteArray owner = listPath.isEmpty() ? QByteArray() : QFileInfo(listPath).absoluteFilePath().toUtf8();
    return platform::saveFile(ownerNotePath(file), owner).ok();
}

QString autoSaveOwner(const QString& file, bool* known)
{
    QByteArray bytes;
    *known = QFileInfo(ownerNotePath(file)).isFile() && platform::readFile(ownerNotePath(file), &bytes).ok();
    return *known ? QString::fromUtf8(bytes).trimmed() : QString();
}

bool noteListState(const QString& file, const QByteArray& state)
{
    // The folder is made first because a note for a recovery file beside a list may be written
    // before any auto-save put the folder there.
    return QDir().mkpath(autoSaveFolder()) && platform::saveFile(stateNotePath(file), state).ok();
}

QByteArray notedListState(const QString& file)
{
    QByteArray bytes;
    // A note that is missing and one that could not be read both give the empty answer.
    if (!QFileInfo(stateNotePath(file)).isFile() || !platform::readFile(stateNotePath(file), &bytes))
        return {};
    return bytes;
}

void removeAutoSave(const QString& file)
{
    // Each removal's result is ignored, so a file without notes is removed all the same.
    QFile::remove(file);
    QFile::remove(ownerNotePath(file));
    QFile::remove(stateNotePath(file));
}

QString templatePartPath(const QString& path, const TemplatePart& part)
{
    // The main part is the chosen path itself. A companion puts its extension after the base:
    // "D:/t/a.jtm" with "jtm2" gives "D:/t/a.jtm2".
    if (part.extension.isEmpty())
        return path;
    const QString base = companionBase(path);
    return base.isEmpty() ? QString() : base + part.extension;
}

namespace {

// Whether the whole of a main template file reads as the sheet it was saved
// from. Saved from a sheet, the file holds all of it (a bar list's, every
// row) after the template part, which alone is applied; damage in the rest
// would go unnoticed. Each state of a file is read once.
bool wholeSheetReads(const QString& file, const CVes_TableBase& sheet)
{
    struct Checked {
        qint64 size;
        qint64 modified;
        bool reads;
    };
    static std::mutex lock;
    // Keyed by absolute path, a newline and the sheet's dynamic type name. A cached answer counts
    // only while the file's size and modification time are unchanged.
    static QHash<QString, Checked> checked;
    const QFileInfo info(file);
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const QString key = info.absoluteFilePath() + u'\n' + QString::fromLatin1(typeid(sheet).name());
    {
        const std::lock_guard guard(lock);
        const auto seen = checked.constFind(key);
        if (seen != checked.cend() && seen->size == size && seen->modified == modified)
            return seen->reads;
    }
    // A blank sheet of the same type takes the read, so the check never alters the sheet passed
    // in.
    const std::unique_ptr<CVes_TableBase> fresh = sheet.createEmpty();
    bool reads = false;
    try {
        reads = streamfile::load(file, [&fresh](platform::Archive& ar) { fresh->Serialize(ar); });
    } catch (const platform::SchemaError&) {
        // A schema error counts as not reading; other exceptions leave this function.
        reads = false;
    }
    const std::lock_guard guard(lock);
    // insert replaces the entry of an older state of the same file.
    checked.insert(key, {size, modified, reads});
    return reads;
}

} // namespace

QStringList loadTemplateSet(const QString& path, const std::vector<TemplatePart>& parts)
{
    QStringList unread;
    for (const TemplatePart& part : parts) {
        const QString file = templatePartPath(path, part);
        // A part without a sheet, or whose file has no path, is passed over without a word.
        if (!part.sheet || file.isEmpty())
            continue;
        // A companion a set was saved without is no fault; the main file
        // is the set itself.
        if (!part.extension.isEmpty() && !QFileInfo::exists(file))
            continue;
        // An empty text from unusableFileText means the file can be opened as a plain file.
        QString why = platform::unusableFileText(file);
        if (why.isEmpty()) {
            const auto* whole = dynamic_cast<const CVes_TableBase*>(part.sheet);
            try {
                // Only the main file of a sheet that is a CVes_TableBase is read whole first. When
                // that check fails, the && skips loadTemplateFromFile, so the sheet stays as it
                // was.
                if (!((!whole || !part.extension.isEmpty() || wholeSheetReads(file, *whole))
                      && part.sheet->loadTemplateFromFile(file)))
                    why = QStringLiteral("文件内容不完整或已损坏，不是能读的表格模板。");
            } catch (const platform::SchemaError&) {
                why = QStringLiteral("文件的版本不是本程序能读的（由更新版本的程序保存，或已损坏）。");
            }
        }
        if (!why.isEmpty())
            unread << file + u'\n' + why;
    }
    return unread;
}

QStringList saveTemplateSet(const QString& path, const std::vector<TemplatePart>& parts)
{
    QStringList unwritten;
    for (const TemplatePart& part : parts) {
        const QString file = templatePartPath(path, part);
        if (!part.sheet || file.isEmpty())
            continue;
        // The FileResult tests as false on failure, and error() gives the reason shown after the
        // path.
        if (const platform::FileResult saved = part.sheet->saveTemplateFile(file); !saved)
            unwritten << QDir::toNativeSeparators(file) + QStringLiteral("：") + saved.error();
    }
    return unwritten;
}

} // namespace docfiles
