#include "app/documents/setupdoc.h"

#include "app/documents/connectcommands.h"
#include "app/documents/deliverynotedlg.h"
#include "app/documents/documentids.h"
#include "app/documents/gradecommands.h"
#include "app/documents/setupmainview.h"
#include "app/documents/sharedfiles.h"
#include "app/documents/sheetcontainerview.h"
#include "app/documents/appdata.h"
#include "platform/disposal.h"
#include "platform/hostservices.h"
#include "platform/profile.h"
#include "platform/savefile.h"
#include "platform/ui/childframe.h"
#include "platform/ui/doctemplate.h"
#include "platform/archive.h"
#include "shapeui/bendkitexports.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/ui/setupview2.h"
#include "tables/framework/tablecontents.h"
#include "tables/framework/ui/tableview.h"
#include "tables/processing/liaopaitable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/quantity/steeljinhuosumarytable.h"
#include "tables/quantity/youhuaduanliaotable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QScopedValueRollback>

namespace {

const QString kSettings = QStringLiteral("settings");

SheetDocument::Texts setupTexts()
{
    SheetDocument::Texts t;
    t.extension = QStringLiteral("pld");
    t.filter = QStringLiteral("钢筋配料单(*.pld)");
    t.schemaMessage = QStringLiteral("此文件版本与您使用的程序版本不符，无法正常显示。\n"
                                     "若想正常显示表格内容，请升级Rodo表到最新的版本！");
    t.templateExtension = QStringLiteral("jtm");
    t.saveTemplateFilter = QStringLiteral("配料单表格模板(*.jtm)");
    t.openTemplateFilter = QStringLiteral("表格模板(*.jtm)");
    t.defaultTemplateFilter = QStringLiteral("表格模板(*.jtm)");
    t.profileKey = QStringLiteral("配料单");
    t.cancelDefaultText = QStringLiteral("确定要取消“%1”作为新建配料单的默认模板");
    t.askDefaultAfterSave = true;
    t.nameItems = 3;
    return t;
}

int profileInt(const char* key, int fallback)
{
    return platform::profileValue(kSettings, QString::fromUtf8(key), fallback).toInt();
}

// The ends an end command works on: Ctrl the left, Shift the right, both or
// neither both.
struct Ends {
    bool left;
    bool right;
};

Ends endsOf(Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (ctrl != shift)
        return {ctrl, shift};
    return {true, true};
}

// The hooks or connections of the command `nID` on the chosen ends of the
// selected bars.
void applyEndCommand(CVes_SetupTable& t, int nID, Ends ends)
{
    switch (nID) {
    case ID_HOOK_NONE:
        if (ends.left)
            t.setSelLineHookLeft(0);
        if (ends.right)
            t.setSelLineHookRight(0);
        break;
    case ID_HOOK_180:
    case ID_HOOK_135:
    case ID_HOOK_90: {
        const int angle = nID == ID_HOOK_180 ? 4 : nID == ID_HOOK_135 ? 2 : 1;
        if (ends.left) {
            t.setSelLineHookLeft(1);
            t.setSelLineHookLeftAng(angle);
            t.setSelLineHookLeftDirect(8);
        }
        if (ends.right) {
            t.setSelLineHookRight(1);
            t.setSelLineHookRightAng(angle);
            t.setSelLineHookRightDirect(16);
        }
        break;
    }
    case ID_HOOK_FLIP:
        t.setSelLineHookDirectFan(ends.left && ends.right ? 0 : ends.left ? 1 : 2);
        break;
    case ID_CONNECT_REVERSE:
        // Each end turns to the opposite of what the selection shares there.
        if (ends.left)
            t.setSelLineConnect_SiKou_Left(t.isSameConnect_SiKou_LeftOfSelLine() ? 0 : 1);
        if (ends.right)
            t.setSelLineConnect_SiKou_Right(t.isSameConnect_SiKou_RightOfSelLine() ? 0 : 1);
        break;
    default:
        if (const int type = connectTypeOfCommand(nID); type >= 0) {
            const auto style = unsigned(type);
            if (ends.left)
                t.setSelLineConnect_Style_Left(style);
            if (ends.right)
                t.setSelLineConnect_Style_Right(style);
        }
        break;
    }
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
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if ((file.exists() && !file.isWritable()) || !folder.isDir() || !folder.isWritable())
        return platform::writeFailureText(path, 0);
    return {};
}

} // namespace

CRODOSetUpDoc::CRODOSetUpDoc()
    : SheetDocument(setupTexts()), m_pSetupTable(std::make_unique<CVes_SetupTable>()),
      m_pSummaryTable(std::make_unique<CVes_SLSumaryTable>()),
      m_pSummaryJTTable(std::make_unique<CVes_SLSumaryJTtable>()),
      m_pSortTable(std::make_unique<CVes_SortBarSheet>()),
      m_pJinHuoTable(std::make_unique<CVes_SteelJinHuoSumaryTable>()),
      m_pLiaoPaiTable(std::make_unique<CVes_LiaoPaiTable>()),
      m_pDuanLiaoTable(std::make_unique<CVes_YouhuaDuanLiaoTable>()),
      m_pContentsTable(std::make_unique<CVes_TableContents>())
{
    // The sheet the user types into takes the clipboard keys; the sheets
    // made from it stay read-only.
    m_pSetupTable->setReadOnly(0);
    CVes_SetupTable::nameBarSummary(*m_pSummaryTable);
    if (loadDefaultTemplate())
        m_pSetupTable->initTableCover();
    // A new sheet starts with nothing to undo.
    m_pSetupTable->resetUndo();
    enableSortBuild(SheetBuild::Kind::BarList, m_pSortTable.get());
    addCommands();
}

CRODOSetUpDoc::~CRODOSetUpDoc()
{
    cancelBuilds();
    // The list, its undo history and the sheets made from it are freed on
    // a thread of their own: for a big list that takes long. The list goes
    // last, as the members would.
    platform::disposeInBackground(m_pContentsTable, m_pDuanLiaoTable, m_pLiaoPaiTable, m_pJinHuoTable,
                                  m_pSortTable, m_pSummaryJTTable, m_pSummaryTable, m_pSetupTable);
}

CVes_TableBase* CRODOSetUpDoc::mainTable() const
{
    return m_pSetupTable.get();
}

std::vector<docfiles::TemplatePart> CRODOSetUpDoc::templateParts() const
{
    return {{m_pSetupTable.get(), QString()},
            {m_pSortTable.get(), QStringLiteral("jtm2")},
            {m_pSummaryTable.get(), QStringLiteral("jtm3")},
            {m_pSummaryJTTable.get(), QStringLiteral("jtm4")},
            {m_pJinHuoTable.get(), QStringLiteral("jtm5")}};
}

QString CRODOSetUpDoc::templateFolder() const
{
    return GetSetupTemplateFolder();
}

std::uint64_t CRODOSetUpDoc::tableSavedMark() const
{
    return m_pSetupTable->savedMarkNow();
}

void CRODOSetUpDoc::markTableSavedAt(std::uint64_t mark)
{
    m_pSetupTable->markSavedAt(mark);
}

bool CRODOSetUpDoc::tableAtSavedState() const
{
    return m_pSetupTable->atSavedState();
}

std::unique_ptr<StoredRows> CRODOSetUpDoc::tableStoredNow()
{
    return m_pSetupTable->storedNow();
}

QByteArray CRODOSetUpDoc::tableStoredWithoutRows() const
{
    return m_pSetupTable->storedWithoutRows();
}

void CRODOSetUpDoc::markTableSaved()
{
    // An automatic save leaves Undo and Redo as they were; a save the user
    // asks for makes the saved state the only undo step.
    if (m_writeIsAutomatic)
        m_pSetupTable->setAutoSaved();
    else
        m_pSetupTable->setSaved();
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

// open, save, backup, auto-save and recovery

bool CRODOSetUpDoc::OnOpenDocument(const QString& path)
{
    QString error;
    const ReadOutcome outcome = readFrom(path, &error);
    m_fileAutoSaved = false;
    m_versionBefore.clear();
    if (outcome == ReadOutcome::Read) {
        m_readWhole = stampOf(path);
        SetModifiedFlag(false);
        tellExtraBytes(path);
        if (FileExists(docfiles::recoveryPath(path)))
            offerRecovery(path);
        return true;
    }
    return offerRecoveryInstead(path, unreadText(path, outcome, error));
}

bool CRODOSetUpDoc::readContents(const QString& path, QString* error)
{
    if (!SheetDocument::readContents(path, error))
        return false;
    // Read from the list's own file (opened, or loaded again over the
    // edits), the document holds what the file holds: no auto-save of it,
    // and no backup of a version before one.
    if (!GetPathName().isEmpty() && QFileInfo(path) == QFileInfo(GetPathName())) {
        m_fileAutoSaved = false;
        m_versionBefore.clear();
        m_readWhole = stampOf(path);
    }
    return true;
}

void CRODOSetUpDoc::offerRecovery(const QString& path)
{
    const QString recovery = docfiles::recoveryPath(path);
    const QString question =
        QStringLiteral("“%1”有一个自动保存的文件（%2），其中可能有未保存的修改。\n是否从自动保存的文件恢复？\n"
                       "选“否”将不恢复，自动保存的文件在保存或关闭“%1”时删除。")
            .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(recovery));
    if (platform::ask(question) == platform::Answer::Yes) {
        if (SheetDocument::OnOpenDocument(recovery)) {
            adoptRecoveryFile(recovery);
            return;
        }
        // What failed to read left nothing: the file's contents come back.
        SheetDocument::OnOpenDocument(path);
    }
    setRecoveryFileAside(path);
}

bool CRODOSetUpDoc::offerRecoveryInstead(const QString& path, const QString& why)
{
    const QString recovery = docfiles::recoveryPath(path);
    // Only a recovery file that reads whole is offered; otherwise the user
    // learns why the list itself was not opened.
    if (!FileExists(recovery) || readFrom(recovery) != ReadOutcome::Read) {
        platform::showMessage(why, platform::MessageIcon::Stop);
        return false;
    }
    const QString question =
        why + QStringLiteral("\n\n它旁边有一个可以打开的自动保存文件（%1）。\n是否打开自动保存的文件？")
                  .arg(QDir::toNativeSeparators(recovery));
    // Declined, the recovery file stays as it is: it may be the only sound
    // copy of the list, and it is offered again on the next open.
    if (platform::ask(question) != platform::Answer::Yes)
        return false;
    adoptRecoveryFile(recovery);
    UpdateAllViews(nullptr);
    return true;
}

void CRODOSetUpDoc::adoptRecoveryFile(const QString& file)
{
    // The file stays where it is, to be offered again should the program
    // end before what it held is saved; the document's own auto-saves go
    // into it meanwhile.
    m_strAutoSavePath = file;
    m_holdsRecovered = true;
    SetModifiedFlag(true);
}

void CRODOSetUpDoc::setRecoveryFileAside(const QString& path)
{
    // Kept under another name until the file itself is saved.
    QFile::rename(docfiles::recoveryPath(path),
                  docfiles::usedRecoveryPath(path, platform::host().now()));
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

void CRODOSetUpDoc::OnCloseDocument()
{
    // Closed in order, the document was saved or its edits were given up:
    // its auto-save file can no longer be of use. Only a program that ended
    // without closing leaves one, to be offered on the next start or open;
    // so does a document that holds what such a file held, unsaved (the
    // user declined to save changes, not to keep that file). A write that
    // runs ends first: its end removes files of its own.
    finishWrite();
    if (!m_holdsRecovered)
        removeAutoSaveFile(QString());
    // The recovery files offered when the list was opened and declined are
    // of no more use.
    if (!GetPathName().isEmpty())
        for (const QString& used : docfiles::usedRecoveryFiles(GetPathName()))
            QFile::remove(used);
    SheetDocument::OnCloseDocument();
}

void CRODOSetUpDoc::removeAutoSaveFile(const QString& keep)
{
    if (m_strAutoSavePath.isEmpty()
        || (!keep.isEmpty() && QFileInfo(m_strAutoSavePath) == QFileInfo(keep)))
        return;
    if (inAutoSaveFolder(m_strAutoSavePath))
        docfiles::removeAutoSave(m_strAutoSavePath);
    else if (FileExists(m_strAutoSavePath))
        QFile::remove(m_strAutoSavePath);
    m_strAutoSavePath.clear();
}

bool CRODOSetUpDoc::DoFileSave()
{
    const QString path = GetPathName();
    // The timer's later saves into the file leave the backup of the version
    // before the first one. The copy is made as the file is written; a
    // failed backup does not stop the save and is told once the file is
    // replaced.
    if (!path.isEmpty() && profileInt("autoBak", 1) != 0 && m_pSetupTable->isModified()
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

bool CRODOSetUpDoc::recoverUntitled(const QString& file)
{
    if (!GetPathName().isEmpty() || readFrom(file) != ReadOutcome::Read)
        return false;
    adoptRecoveryFile(file);
    UpdateAllViews(nullptr);
    return true;
}

bool CRODOSetUpDoc::recoverNamed(const QString& file, const QString& listPath)
{
    if (!GetPathName().isEmpty() || readFrom(file) != ReadOutcome::Read)
        return false;
    // The list takes its own path back (not read: the file holds what was
    // there before the edits); its Save writes there, or asks where when
    // the folder still may not be written.
    SetPathName(listPath, false);
    adoptRecoveryFile(file);
    UpdateAllViews(nullptr);
    return true;
}

namespace {

// The auto-save files left in the data folder, by whose edits they hold.
struct LeftAutoSaves {
    QStringList untitled;
    std::vector<std::pair<QString, QString>> named; // file, the list's path
    QStringList unknown;
};

LeftAutoSaves leftAutoSaves()
{
    LeftAutoSaves left;
    for (const QString& file : docfiles::untitledAutoSaves()) {
        bool known = false;
        const QString owner = docfiles::autoSaveOwner(file, &known);
        if (!known)
            left.unknown << file;
        else if (owner.isEmpty())
            left.untitled << file;
        else
            left.named.emplace_back(file, owner);
    }
    return left;
}

QString nativeLines(const QStringList& files)
{
    QStringList lines;
    for (const QString& file : files)
        lines << QDir::toNativeSeparators(file);
    return lines.join(u'\n');
}

// The question for the edits of a titled list, naming it, its folder and
// where the recovered edits will be saved.
QString namedRecoveryQuestion(const QString& file, const QString& listPath)
{
    const QFileInfo list(listPath);
    const QString folder = QDir::toNativeSeparators(list.absolutePath());
    QString question =
        QStringLiteral("上次退出时，配料单“%1”（文件夹“%2”）的修改没有保存到它自己的文件，已自动保存在：\n%3\n\n"
                       "是否恢复？恢复后配料单“%1”显示这些修改，保存时写入“%4”。")
            .arg(list.fileName(), folder, QDir::toNativeSeparators(file), QDir::toNativeSeparators(listPath));
    const QFileInfo at(list.absolutePath());
    if (!at.isDir() || !at.isWritable() || (list.exists() && !list.isWritable()))
        question += QStringLiteral("\n文件夹“%1”现在仍不能写入，保存时将询问保存到哪里。").arg(folder);
    question += QStringLiteral("\n选“否”将删除这个自动保存的文件，配料单“%1”中的这些修改将丢失。").arg(list.fileName());
    return question;
}

} // namespace

void CRODOSetUpDoc::offerLeftAutoSaves(platform::DocTemplate& setupTemplate)
{
    const LeftAutoSaves left = leftAutoSaves();
    QStringList unread;
    // Each file taken up by a new bar list; what cannot be read is kept.
    const auto recover = [&setupTemplate, &unread](const QString& file, const QString& listPath) {
        auto* doc = dynamic_cast<CRODOSetUpDoc*>(setupTemplate.OpenDocumentFile(QString()));
        if (doc && (listPath.isEmpty() ? doc->recoverUntitled(file) : doc->recoverNamed(file, listPath)))
            return;
        if (doc)
            doc->OnCloseDocument();
        unread << QDir::toNativeSeparators(file);
    };
    for (const auto& [file, listPath] : left.named) {
        if (platform::ask(namedRecoveryQuestion(file, listPath)) == platform::Answer::Yes)
            recover(file, listPath);
        else
            docfiles::removeAutoSave(file);
    }
    if (!left.untitled.isEmpty()) {
        const QString question =
            QStringLiteral("上次退出时有%1个未保存的新建配料单，留有自动保存的文件：\n%2\n\n"
                           "是否恢复？恢复后它们作为新建配料单打开，保存时询问保存到哪里。\n"
                           "选“否”将删除这些文件。")
                .arg(left.untitled.size())
                .arg(nativeLines(left.untitled));
        const bool yes = platform::ask(question) == platform::Answer::Yes;
        for (const QString& file : left.untitled) {
            if (yes)
                recover(file, QString());
            else
                docfiles::removeAutoSave(file);
        }
    }
    // Whose edits these are cannot be told: they are never deleted on an
    // answer, only kept or opened.
    if (!left.unknown.isEmpty()) {
        const QString question =
            QStringLiteral("上次退出时留有%1个自动保存的配料单文件，不能确定它们是哪个配料单的修改：\n%2\n\n"
                           "是否恢复？恢复后它们作为新建配料单打开，保存时询问保存到哪里。\n"
                           "选“否”将保留这些文件，下次启动时再询问。")
                .arg(left.unknown.size())
                .arg(nativeLines(left.unknown));
        if (platform::ask(question) == platform::Answer::Yes)
            for (const QString& file : left.unknown)
                recover(file, QString());
    }
    // The user asked for them back: what cannot be read now (damaged, or of
    // a newer program) is kept, and offered again at the next start.
    if (!unread.isEmpty())
        platform::showMessage(QStringLiteral("以下自动保存的文件已损坏或由更新版本的程序保存，不能恢复，"
                                             "已保留在原处：\n%1")
                                  .arg(unread.join(u'\n')),
                              platform::MessageIcon::Stop);
}

// derived sheets

QByteArray CRODOSetUpDoc::derivedSettings() const
{
    return m_pSetupTable->derivedSettings();
}

CRODOSetUpDoc::Builder CRODOSetUpDoc::builderOf(const CVes_TableBase* sheet) const
{
    if (sheet == m_pSummaryTable.get())
        return [to = m_pSummaryTable.get()](CVes_SetupTable& list) { list.SummarySTeel(to, 0); };
    if (sheet == m_pSummaryJTTable.get())
        return [to = m_pSummaryJTTable.get()](CVes_SetupTable& list) { list.SummaryJT(to); };
    if (sheet == m_pJinHuoTable.get())
        return [to = m_pJinHuoTable.get()](CVes_SetupTable& list) { list.JinHuo(to); };
    if (sheet == m_pLiaoPaiTable.get())
        return [to = m_pLiaoPaiTable.get()](CVes_SetupTable& list) { list.toLiaoPaiTable(to); };
    if (sheet == m_pContentsTable.get())
        return [to = m_pContentsTable.get()](CVes_SetupTable& list) { list.TableContens(to); };
    return {};
}

void CRODOSetUpDoc::buildNow(CVes_TableBase* sheet)
{
    buildFrom(sheet, *m_pSetupTable, builderOf(sheet));
}

void CRODOSetUpDoc::BuildSummary()
{
    buildNow(m_pSummaryTable.get());
}

void CRODOSetUpDoc::BuildSummaryJT()
{
    buildNow(m_pSummaryJTTable.get());
}

void CRODOSetUpDoc::BuildSortSheet()
{
    finishBuilds(m_pSortTable.get());
    m_pSetupTable->SortSteel(m_pSortTable.get(), 0);
}

void CRODOSetUpDoc::BuildJinHuo()
{
    buildNow(m_pJinHuoTable.get());
}

void CRODOSetUpDoc::BuildLiaoPai()
{
    buildNow(m_pLiaoPaiTable.get());
}

void CRODOSetUpDoc::BuildDuanLiao()
{
    // Cutting reads the raw-stock file.
    reportDamagedSharedFiles();
    m_pSetupTable->toDuanLiaoTable(m_pDuanLiaoTable.get());
}

void CRODOSetUpDoc::CutAgain()
{
    m_pSetupTable->cutAgain(m_pDuanLiaoTable.get());
}

void CRODOSetUpDoc::BuildContents()
{
    buildNow(m_pContentsTable.get());
}

void CRODOSetUpDoc::selectAllForSummary(const CVes_TableBase* sheet)
{
    // As the builder does: a summary of a list with rows is of every
    // element.
    if (sheet == m_pSummaryTable.get() && !m_pSetupTable->lines().isEmpty())
        m_pSetupTable->getHuizongRules().m_mode = 0;
}

void CRODOSetUpDoc::BuildOnChoice(CVes_TableBase* sheet, QWidget* busyParent)
{
    const Builder builder = builderOf(sheet);
    if (!builder)
        return;
    selectAllForSummary(sheet);
    buildOnChoice(
        sheet,
        [this, sheet, builder] {
            SheetBuild::Job job = copyingJob<CVes_SetupTable>(
                *m_pSetupTable, builder, [this](CVes_SetupTable& copy) { adoptPurchaseTexts(copy); });
            // The selection the copy takes with the last part.
            job.take = [this, sheet, take = job.take](std::chrono::milliseconds budget) {
                selectAllForSummary(sheet);
                return take(budget);
            };
            return job;
        },
        busyParent, failureText(sheet));
}

void CRODOSetUpDoc::adoptPurchaseTexts(const CVes_SetupTable& copy)
{
    // The purchase summary fills the delivery-note texts left empty with
    // their defaults (the number from the time, the project and part); as a
    // build on the list itself, the list keeps them.
    const auto& own = m_pSetupTable->getJinHuoTexts();
    const auto& filled = copy.getJinHuoTexts();
    for (int i = 0; i < CVes_SetupTable::kPurchaseTextCount; ++i)
        if (own[std::size_t(i)].isEmpty() && !filled[std::size_t(i)].isEmpty())
            m_pSetupTable->setJinHuoText(i, filled[std::size_t(i)]);
}

QString CRODOSetUpDoc::failureText(const CVes_TableBase* sheet) const
{
    const QString name = sheet == m_pSummaryTable.get()     ? QStringLiteral("用量汇总表")
                         : sheet == m_pSummaryJTTable.get() ? QStringLiteral("接头汇总表")
                         : sheet == m_pJinHuoTable.get()    ? QStringLiteral("原材进货表")
                         : sheet == m_pLiaoPaiTable.get()   ? QStringLiteral("钢筋料牌")
                                                            : QStringLiteral("目录");
    return name + QStringLiteral("未能生成。");
}

void CRODOSetUpDoc::StartSortBuild(QWidget* busyParent)
{
    requestSortBuild(
        [this] {
            CVes_SortBarSheet* sheet = m_pSortTable.get();
            SheetBuild::Job job = copyingJob<CVes_SetupTable>(
                *m_pSetupTable, [sheet](CVes_SetupTable& copy) { copy.SortSteel(sheet, 0); });
            job.take = [this, take = job.take](std::chrono::milliseconds budget) {
                // As the builder on this thread: the summary selection
                // becomes "all" (the copy takes it with the last part).
                m_pSetupTable->getHuizongRules().m_mode = 0;
                return take(budget);
            };
            return job;
        },
        busyParent);
}

// delivery note

void CRODOSetUpDoc::EditDeliveryNote(QWidget* parent)
{
    // The texts in the order the purchase sheet keeps them.
    CDeliveryNoteDlg dlg(parent);
    QString* fields[] = {&dlg.m_strTitle,   &dlg.m_strNumber,       &dlg.m_strCustomer,
                         &dlg.m_strProject, &dlg.m_strDeliveryTime, &dlg.m_strPreparer,
                         &dlg.m_strChecker, &dlg.m_strCompiledOn};
    const auto& texts = m_pSetupTable->getJinHuoTexts();
    for (int i = 0; i < CVes_SetupTable::kPurchaseTextCount; ++i)
        *fields[i] = texts[std::size_t(i)];
    if (dlg.exec() == QDialog::Accepted) {
        for (int i = 0; i < CVes_SetupTable::kPurchaseTextCount; ++i)
            m_pSetupTable->setJinHuoText(i, *fields[i]);
        BuildJinHuo();
        SetModifiedFlag(true);
    }
    UpdateAllViews(nullptr);
}

// batch commands

int CRODOSetUpDoc::scaledBarValue()
{
    return m_pSetupTable->isSameMultVarOfSelLine() ? 0 : 1;
}

void CRODOSetUpDoc::OnEndCommand(int nID, Qt::KeyboardModifiers modifiers)
{
    if (!showsMainSheet())
        return;
    // A click sets up to three things at each end, each a step of its own
    // to the table: undo takes the click back as one.
    m_pSetupTable->asOneUndoStep([&] { applyEndCommand(*m_pSetupTable, nID, endsOf(modifiers)); });
    // Closing must offer to save these edits as well.
    afterBatchEdit();
}

void CRODOSetUpDoc::OnCutLengthMode()
{
    // The bars to switch are those selected in the bar list; a sheet made
    // from it shows none.
    if (!showsMainSheet())
        return;
    CVes_SetupTable& t = *m_pSetupTable;
    if (t.isSameAutoCalOfLine() != 1) {
        t.setSelLineAutoCal(1);
        afterBatchEdit();
        return;
    }
    // The switch waits for the length the user gives its editor: Escape out
    // of it leaves the bars as they were, with no step to undo or redo.
    SheetContainerView* shown = container();
    if (auto* view = shown ? dynamic_cast<CVes_SetupView2*>(shown->sheetView(CRODO_SetUpMainView::kBarList))
                           : nullptr;
        view && view->editSwitchedLength())
        return;
    const std::size_t before = t.undoStepsRecorded();
    t.setSelLineAutoCal(0);
    if (t.undoStepsRecorded() == before)
        return; // every selected bar is locked or varying
    t.setCurCol(CVes_SetupTable::kColCutLength);
    afterBatchEdit();
}

void CRODOSetUpDoc::addCommands()
{
    platform::CommandMap& map = commandMap();
    // The commands of the side toolbars edit the bar list's selected bars:
    // greyed while a sheet made from the list is shown.
    const platform::CommandMap::Update shown = whileMainSheetShown();
    for (const GradeCommand& command : moreGradeCommands())
        map.add(command.id, [this, grade = command.grade] {
            batch([grade](CVes_TableBase& t) { t.setSelLineGrade(grade); });
        }, shown);
    const auto endCommand = [this](int id) {
        OnEndCommand(id, QGuiApplication::queryKeyboardModifiers());
    };
    map.addRange(ID_HOOK_NONE, ID_HOOK_FLIP, endCommand, shown);
    map.addRange(ID_CONNECT_FIRST, ID_CONNECT_REVERSE, endCommand, shown);
    map.addRange(ID_START_FIRST, ID_START_LAST, [this](int id) {
        const CSteelRecordId start = id < ID_START_FIRST + 6 ? CSteelRecordId(101, id - ID_START_FIRST + 1)
                                                            : CSteelRecordId(102, id - ID_START_FIRST - 5);
        batch([start](CVes_TableBase& t) { t.setSelLineSteelStart(start); });
    }, shown);
    map.add(ID_START_MORE, [this] {
        if (!showsMainSheet())
            return;
        CVes_ModelStart start;
        if (getSteelStart(&start) == 1) {
            const CSteelRecordId id = start.getID();
            batch([id](CVes_TableBase& t) { t.setSelLineSteelStart(id); });
        }
    }, shown);
    const auto mirror = [this](bool horizontal) {
        if (!showsMainSheet())
            return;
        CVes_SetupTable& t = *m_pSetupTable;
        if (horizontal)
            t.setSelLineModelMirrorHor();
        else
            t.setSelLineModelMirrorVer();
        t.setModified(1);
        t.setCurCol(CVes_SetupTable::kColShape);
        SetModifiedFlag(true);
        UpdateAllViews(nullptr);
    };
    map.add(ID_MIRROR_HOR, [mirror] { mirror(true); }, shown);
    map.add(ID_MIRROR_VER, [mirror] { mirror(false); }, shown);
    map.add(ID_CUTLENGTH_MODE, [this] { OnCutLengthMode(); }, shown);
}
