// The bar list's saves: the backup before a save, the timer's auto-saves
// (into the file, into a recovery file beside it, or into the data folder's
// auto-save folder) and how their failures are told.

#include "app/documents/setupdoc.h"

#include "app/documents/documentfiles.h"
#include "platform/archive.h"
#include "platform/hostservices.h"
#include "platform/profile.h"
#include "platform/savefile.h"
#include "platform/ui/childframe.h"
#include "tables/barlist/setuptable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QStatusBar>

namespace {

const QString kSettings = QStringLiteral("settings");

int profileInt(const char* key, int fallback)
{
    return platform::profileValue(kSettings, QString::fromUtf8(key), fallback).toInt();
}

// Whether `bytes` hold a bar list this program reads whole, or one a newer
// program wrote (worth keeping all the same); a file cut short or damaged
// does not.
bool holdsBarList(const QByteArray& bytes, const CVes_SetupTable& like)
{
    try {
        const std::unique_ptr<CVes_TableBase> list = like.createEmpty();
        platform::Archive ar(bytes);
        list->Serialize(ar);
        return true;
    } catch (const platform::SchemaError& e) {
        return e.isNewer();
    } catch (const std::exception&) {
        return false;
    }
}

// Whether the file of an automatic save lies in the data folder's
// auto-save folder.
bool inAutoSaveFolder(const QString& file)
{
    return !file.isEmpty() && QFileInfo(file).absoluteDir() == QDir(docfiles::autoSaveFolder());
}

// Why nothing can be written into `path` (a file or folder that may not be
// written); empty when it can be tried.
QString unwritableReason(const QString& path)
{
    const QFileInfo file(platform::linkedFile(path));
    const QFileInfo folder(file.absolutePath());
    if ((file.exists() && !file.isWritable()) || !folder.isDir() || !folder.isWritable())
        return platform::writeFailureText(path, 0);
    return {};
}

} // namespace

void CRODOSetUpDoc::markTableSaved(std::uint64_t mark)
{
    // An automatic save leaves Undo and Redo as they were; a save the user
    // asks for makes the saved state the only undo step.
    if (m_writeIsAutomatic)
        m_pSetupTable->setAutoSaved(mark);
    else
        m_pSetupTable->setSaved(mark);
}

QString CRODOSetUpDoc::saveChangesQuestion() const
{
    QString question = SheetDocument::saveChangesQuestion();
    if (!m_fileAutoSaved || GetPathName().isEmpty())
        return question;
    question += QStringLiteral("\n\n“%1”已自动保存过，文件中是自动保存时的内容；选“否”，文件将保持自动保存时的内容。")
                    .arg(QFileInfo(GetPathName()).fileName());
    question += m_versionBefore.isEmpty()
                    ? QStringLiteral("\n自动保存之前的版本没有备份。")
                    : QStringLiteral("\n自动保存之前的版本在“%1”中。").arg(QDir::toNativeSeparators(m_versionBefore));
    return question;
}

void CRODOSetUpDoc::reportSaveFailure(const QString& path, const QString& reason)
{
    // The timer's save into the file that fails as it runs is taken up by
    // AutoSave; one that fails after, on the worker, here.
    if (m_savingAutomatically) {
        m_autoSaveFailure = reason;
    } else if (m_writeIsAutomatic) {
        m_writeIsAutomatic = false;
        autoSaveElsewhere(path, reason);
    } else {
        SheetDocument::reportSaveFailure(path, reason);
    }
}

void CRODOSetUpDoc::reportBackupFailure(const QString& backup, const QString& reason)
{
    if (!m_writeIsAutomatic) {
        SheetDocument::reportBackupFailure(backup, reason);
        return;
    }
    m_versionBefore.clear();
    tellOnce(QStringLiteral("备份文件“%1”未能写入：\n%2\n文件已保存，但没有留下之前版本的备份。")
                 .arg(QDir::toNativeSeparators(backup), reason));
}

void CRODOSetUpDoc::aboutToWrite(const QString& path)
{
    m_writeIsAutomatic = m_savingAutomatically;
    SheetDocument::aboutToWrite(path);
}

void CRODOSetUpDoc::afterWrite(const QString& path)
{
    SheetDocument::afterWrite(path);
    m_toldChangedOnDisk.clear();
    if (m_writeIsAutomatic) {
        m_fileAutoSaved = true;
    } else {
        // The file holds what the user saved; the backup the version before.
        m_fileAutoSaved = false;
        m_versionBefore.clear();
    }
    m_writeIsAutomatic = false;
    autoSaveSucceeded();
    m_readWhole = stampOf(path);
    m_holdsRecovered = false;
    removeAutoSaveFile(path);
    // The recovery files offered before (and renamed so as not to be offered
    // again) are superseded by what the user has saved now.
    for (const QString& used : docfiles::usedRecoveryFiles(path))
        QFile::remove(used);
}

void CRODOSetUpDoc::showStatusText(const QString& text)
{
    for (platform::ChildFrame* frame : frames())
        if (auto* window = qobject_cast<QMainWindow*>(frame->widget()->window()))
            window->statusBar()->showMessage(text);
    Q_EMIT statusTextShown(text);
}

void CRODOSetUpDoc::autoSaveMetChangedFile(const QString& path)
{
    m_metChangedFile = true;
    const QString recovery = docfiles::recoveryPath(path);
    QString failure;
    if (!writeCopy(recovery, &failure)) {
        autoSaveElsewhere(recovery, failure);
        return;
    }
    removeAutoSaveFile(recovery);
    m_strAutoSavePath = recovery;
    if (m_toldChangedOnDisk == path)
        return;
    m_toldChangedOnDisk = path;
    showStatusText(QStringLiteral("“%1”已被其他程序修改，自动保存未覆盖它，修改已保存到“%2”。保存时将询问如何处理。")
                       .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(recovery)));
}

void CRODOSetUpDoc::saveInTurn(bool automatic)
{
    if (automatic)
        AutoSave();
    else
        SheetDocument::saveInTurn(false);
}

void CRODOSetUpDoc::removeAutoSaveFile(const QString& keep)
{
    if (m_strAutoSavePath.isEmpty()
        || (!keep.isEmpty() && QFileInfo(m_strAutoSavePath) == QFileInfo(keep)))
        return;
    docfiles::removeAutoSave(m_strAutoSavePath);
    m_strAutoSavePath.clear();
}

bool CRODOSetUpDoc::DoFileSave()
{
    const QString path = GetPathName();
    // The timer's later saves into the file leave the backup of the version
    // before the first one. The copy is made as the file is written; a
    // failed backup does not stop the save and is told once the file is
    // replaced.
    if (!path.isEmpty() && profileInt("autoBak", 1) != 0 && (m_pSetupTable->isModified() || m_holdsRecovered)
        && FileExists(path) && !(m_savingAutomatically && m_fileAutoSaved) && mayBackUp(path)) {
        m_backupBeforeWrite = docfiles::backupPath(path);
        if (m_savingAutomatically)
            m_versionBefore = m_backupBeforeWrite;
    }
    return SheetDocument::DoFileSave();
}

bool CRODOSetUpDoc::mayBackUp(const QString& path) const
{
    // The file as it was read or saved reads; any other is read first.
    if (!m_readWhole.path.isEmpty() && stampOf(path) == m_readWhole)
        return true;
    QByteArray bytes;
    return platform::readFile(path, &bytes).ok() && holdsBarList(bytes, *m_pSetupTable);
}

CRODOSetUpDoc::FileStamp CRODOSetUpDoc::stampOf(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return {file.absoluteFilePath(), file.size(), file.lastModified().toMSecsSinceEpoch()};
}

bool CRODOSetUpDoc::writeCopy(const QString& path, QString* error)
{
    try {
        platform::Archive ar;
        m_pSetupTable->Serialize(ar);
        // The auto-save folder of the data folder is made when first used;
        // a file there is noted as the edits of this list, so that the
        // next start can say whose they are.
        if (inAutoSaveFolder(path)) {
            QDir().mkpath(docfiles::autoSaveFolder());
            if (!docfiles::noteAutoSaveOwner(path, GetPathName())) {
                *error = platform::writeFailureText(path, 0);
                return false;
            }
        }
        // The state of the list the edits were made on goes with them, so
        // that the run that takes them up asks before writing over a list
        // that someone changed since.
        if (!GetPathName().isEmpty() && !docfiles::noteListState(path, fileState(GetPathName()).toText())) {
            *error = platform::writeFailureText(path, 0);
            return false;
        }
        const platform::FileResult saved = platform::saveFile(path, ar.data());
        *error = saved.error();
        return saved.ok();
    } catch (const platform::TextEncodingError& e) {
        *error = e.message();
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

void CRODOSetUpDoc::tellOnce(const QString& text)
{
    if (m_autoSaveFailureTold)
        return;
    m_autoSaveFailureTold = true;
    platform::showMessage(text, platform::MessageIcon::Warning);
}

void CRODOSetUpDoc::autoSaveSucceeded()
{
    m_autoSaveFailureTold = false;
}

void CRODOSetUpDoc::AutoSave()
{
    if (!IsModified())
        return;
    const QString path = GetPathName();
    QString target;
    QString failure;
    if (!path.isEmpty() && profileInt("autoSaveType", 0) == 0) {
        // Into the file, as the Save command saves, but never asking for
        // another file.
        target = path;
        failure = unwritableReason(path);
        if (failure.isEmpty()) {
            const QScopedValueRollback<bool> automatic(m_savingAutomatically, true);
            m_autoSaveFailure.clear();
            m_metChangedFile = false;
            // A file someone else changed keeps its own way of telling
            // (autoSaveMetChangedFile).
            if (DoFileSave() || m_metChangedFile)
                return;
            failure = m_autoSaveFailure.isEmpty() ? platform::writeFailureText(path, 0) : m_autoSaveFailure;
        }
    } else {
        if (!path.isEmpty()) {
            target = docfiles::recoveryPath(path);
        } else {
            // One file for the life of the document.
            if (m_strAutoSavePath.isEmpty())
                m_strAutoSavePath = docfiles::untitledAutoSavePath(platform::host().now());
            target = m_strAutoSavePath;
        }
        if (writeCopy(target, &failure)) {
            removeAutoSaveFile(target);
            m_strAutoSavePath = target;
            autoSaveSucceeded();
            return;
        }
    }
    autoSaveElsewhere(target, failure);
}

void CRODOSetUpDoc::autoSaveElsewhere(const QString& target, const QString& reason)
{
    // The data folder is the user's own: the edits are kept there, in a
    // file offered at the next start should the program end first.
    QString kept;
    if (!inAutoSaveFolder(target))
        kept = inAutoSaveFolder(m_strAutoSavePath) ? m_strAutoSavePath
                                                   : docfiles::untitledAutoSavePath(platform::host().now());
    QString keptFailure;
    const bool isKept = !kept.isEmpty() && writeCopy(kept, &keptFailure);
    if (isKept) {
        removeAutoSaveFile(kept);
        m_strAutoSavePath = kept;
    }
    QString text = QStringLiteral("自动保存未能写入“%1”：\n%2").arg(QDir::toNativeSeparators(target), reason);
    if (isKept)
        text += QStringLiteral("\n\n修改已自动保存到“%1”，程序意外退出时，下次启动可以从中恢复。")
                    .arg(QDir::toNativeSeparators(kept));
    else if (!kept.isEmpty())
        text += QStringLiteral("\n\n修改也未能自动保存到“%1”：\n%2").arg(QDir::toNativeSeparators(kept), keptFailure);
    else
        text += QStringLiteral("\n\n修改没有自动保存。");
    text += GetPathName().isEmpty() ? QStringLiteral("\n请尽快保存配料单。")
                                    : QStringLiteral("\n请用“另存为”把配料单保存到可以写入的地方。");
    tellOnce(text);
}
