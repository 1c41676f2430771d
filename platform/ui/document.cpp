#include "platform/ui/document.h"

#include "platform/archive.h"
#include "platform/disposal.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"
#include "platform/ui/childframe.h"
#include "platform/ui/commandids.h"
#include "platform/ui/docmanager.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QApplication>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

namespace platform {

namespace {

QString keyOf(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool askChangedOnDiskWindow(ChangedOnDiskRequest& request)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Rodo"),
                    QStringLiteral("文件“%1”在打开或上次保存后已被其他程序修改。\n"
                                   "保存将覆盖其他程序所做的修改。")
                        .arg(QDir::toNativeSeparators(request.path)),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* keep = box.addButton(QStringLiteral("覆盖保存"), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QStringLiteral("重新载入"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("另存为..."), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(saveAs);
    box.exec();
    using Choice = ChangedOnDiskRequest::Choice;
    if (box.clickedButton() == keep)
        request.choice = Choice::KeepMine;
    else if (box.clickedButton() == reload)
        request.choice = Choice::ReloadTheirs;
    else if (box.clickedButton() == saveAs)
        request.choice = Choice::SaveAs;
    else
        return false;
    return true;
}

} // namespace

void serveDocumentDialogs()
{
    serveDialog<ChangedOnDiskRequest>(&askChangedOnDiskWindow);
}

// A write of the document's bytes on a worker thread; the worker only
// touches what this holds.
struct Document::Write {
    std::uint64_t serial = 0;
    QString path;
    QString backup; // the file as it was is first copied there
    Contents contents;
    QByteArray bytes;
    std::thread thread;
    bool ok = false;   // written by the worker, read after the join
    QString error;
    QString backupError; // why the backup was not made
    FileState stamp;
    bool automatic = false; // an automatic save's write
};

bool Document::s_writesInBackground = false;

void Document::setWritesInBackground(bool on)
{
    s_writesInBackground = on;
}

bool Document::writesInBackground()
{
    return s_writesInBackground;
}

Document::FileState Document::stampOf(const QString& path)
{
    FileState stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.isFile = S_ISREG(st.st_mode);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

Document::FileState Document::fileStateNow(const QString& path)
{
    return stampOf(path);
}

Document::FileState Document::FileState::unknown()
{
    FileState state;
    state.exists = true;
    state.isFile = true;
    state.size = -1;
    return state;
}

QByteArray Document::FileState::toText() const
{
    if (!exists)
        return QByteArrayLiteral("none");
    return QByteArray("file ") + QByteArray::number(isFile ? 1 : 0) + ' ' + QByteArray::number(device) + ' '
           + QByteArray::number(inode) + ' ' + QByteArray::number(size) + ' ' + QByteArray::number(mtimeNs) + ' '
           + QByteArray::number(ctimeNs) + ' ' + (hasDigest ? QByteArray::number(digest, 16) : QByteArray("-"));
}

std::optional<Document::FileState> Document::FileState::fromText(const QByteArray& text)
{
    const QByteArray line = text.trimmed();
    if (line == "none")
        return FileState{};
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 8 || parts[0] != "file")
        return std::nullopt;
    FileState state;
    state.exists = true;
    bool ok[6] = {};
    state.isFile = parts[1].toInt(&ok[0]) == 1;
    state.device = parts[2].toULongLong(&ok[1]);
    state.inode = parts[3].toULongLong(&ok[2]);
    state.size = parts[4].toLongLong(&ok[3]);
    state.mtimeNs = parts[5].toLongLong(&ok[4]);
    state.ctimeNs = parts[6].toLongLong(&ok[5]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    if (parts[7] != "-") {
        bool digestOk = false;
        state.digest = parts[7].toULongLong(&digestOk, 16);
        if (!digestOk)
            return std::nullopt;
        state.hasDigest = true;
    }
    return state;
}

Document::FileState Document::fileState(const QString& path) const
{
    return m_diskStamps.value(keyOf(path));
}

void Document::keepFileState(const QString& path, const FileState& state)
{
    m_diskStamps.insert(keyOf(path), state);
}

quint64 Document::contentDigest(const QByteArray& bytes)
{
    // Two hashes of different seeds: a chance match of both is beyond any
    // file a user keeps.
    const auto* data = bytes.constData();
    const auto size = std::size_t(bytes.size());
    return (quint64(qHashBits(data, size, 0x5bd1e995u)) << 32) ^ quint64(qHashBits(data, size, 0x27d4eb2fu));
}

namespace {

// Files up to this size are read and hashed on the window's thread; a
// bigger one on a worker, behind the progress window.
constexpr qint64 kDigestInPlace = 1 << 20; // bytes

} // namespace

bool Document::digestOfFile(const QString& path, quint64* digest)
{
    const auto digestNow = [&path, digest] {
        QByteArray bytes;
        if (!readFile(path, &bytes))
            return false;
        *digest = contentDigest(bytes);
        return true;
    };
    if (QFileInfo(path).size() < kDigestInPlace)
        return digestNow();
    bool read = false;
    const bool ran = runWithProgress(QStringLiteral("正在检查文件是否被其他程序修改……"), false,
                                     [&](const std::atomic<bool>&, const WorkProgress&) {
                                         read = digestNow();
                                         return true;
                                     });
    return ran && read;
}

bool Document::fileUnchangedOnDisk(const QString& path) const
{
    const auto kept = m_diskStamps.find(keyOf(path));
    if (kept == m_diskStamps.end() || !kept->exists)
        return false;
    FileState now = stampOf(path);
    // Cheap first: another size is another content; the same file with the
    // same size and time of its last write holds what it held (new
    // permissions or another link to it change neither).
    if (!now.isFile || now.size != kept->size)
        return false;
    if (now.device == kept->device && now.inode == kept->inode && now.mtimeNs == kept->mtimeNs) {
        kept->ctimeNs = now.ctimeNs;
        return true;
    }
    // Written again, or another file put in its place: what it holds
    // decides.
    quint64 digest = 0;
    if (!kept->hasDigest || !digestOfFile(path, &digest) || digest != kept->digest)
        return false;
    now.hasDigest = true;
    now.digest = kept->digest;
    *kept = now;
    return true;
}

Document::Document()
{
    commandMap().add(ID_FILE_SAVE, [this] { OnFileSave(); });
    commandMap().add(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    commandMap().add(ID_FILE_CLOSE, [this] { OnFileClose(); });
}

Document::~Document()
{
    // A write that runs ends before its document goes; its end is not
    // delivered to a document that is going.
    if (m_write && m_write->thread.joinable())
        m_write->thread.join();
    for (View* view : m_views)
        view->m_document = nullptr;
}

void Document::SetPathName(const QString& path, bool bAddToMRU)
{
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (bAddToMRU && m_template && m_template->manager())
        m_template->manager()->addToRecentFiles(m_strPathName);
}

void Document::SetTitle(const QString& title)
{
    m_strTitle = title;
    for (ChildFrame* frame : frames())
        frame->OnUpdateFrameTitle();
    Q_EMIT titleChanged(title);
}

void Document::SetModifiedFlag(bool bModified)
{
    if (bModified && m_write)
        m_modifiedDuringWrite = true;
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    for (ChildFrame* frame : frames())
        frame->OnUpdateFrameTitle();
    Q_EMIT modifiedChanged(bModified);
}

bool Document::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const QString& path)
{
    QString error;
    const ReadOutcome outcome = readFrom(path, &error);
    if (outcome != ReadOutcome::Read) {
        reportUnread(path, outcome, error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

Document::ReadOutcome Document::readFrom(const QString& path, QString* error)
{
    try {
        WaitCursor wait;
        // Taken before the bytes: a change while they are read counts.
        FileState stamp = stampOf(path);
        m_hasReadDigest = false;
        if (!readContents(path, error))
            return ReadOutcome::NotOpened;
        stamp.hasDigest = m_hasReadDigest;
        stamp.digest = m_readDigest;
        m_diskStamps.insert(keyOf(path), stamp);
    } catch (const SchemaError& e) {
        DeleteContents();
        return e.isNewer() ? ReadOutcome::Newer : ReadOutcome::Damaged;
    } catch (const std::exception&) {
        DeleteContents();
        return ReadOutcome::Damaged;
    }
    return ReadOutcome::Read;
}

bool Document::readContents(const QString& path, QString* error)
{
    QByteArray bytes;
    if (const FileResult read = readFile(path, &bytes); !read) {
        if (error)
            *error = read.error();
        return false;
    }
    noteContentRead(contentDigest(bytes));
    DeleteContents();
    Archive ar(bytes);
    Serialize(ar);
    return true;
}

QString Document::unreadText(const QString& path, ReadOutcome outcome, const QString& error) const
{
    switch (outcome) {
    case ReadOutcome::Read:
        return {};
    case ReadOutcome::Newer:
        return schemaErrorMessage(path);
    case ReadOutcome::Damaged:
        return openFailureText(path, QStringLiteral("文件已损坏或不是本程序的文件。"));
    case ReadOutcome::NotOpened:
        break;
    }
    return openFailureText(path, error);
}

void Document::reportUnread(const QString& path, ReadOutcome outcome, const QString& error) const
{
    if (outcome != ReadOutcome::Read)
        showMessage(unreadText(path, outcome, error), MessageIcon::Stop);
}

namespace {

// Writes a document's bytes over its file, the file as it was first copied
// to `backup` when that is set; a failed backup does not stop the save, and
// `backupError` says why it failed.
bool writeOut(const QString& path, const QString& backup, const QByteArray& bytes, QString* error,
              QString* backupError)
{
    if (!backup.isEmpty()) {
        QByteArray before;
        FileResult copied = readFile(path, &before);
        if (copied)
            copied = saveFile(backup, before);
        if (!copied)
            *backupError = copied.error();
    }
    const FileResult saved = saveFile(path, bytes);
    *error = saved.error();
    return saved.ok();
}

QString messageOf(const std::exception& e)
{
    if (const auto* encoding = dynamic_cast<const TextEncodingError*>(&e))
        return encoding->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

Document::Contents Document::contentsToWrite()
{
    Archive ar;
    Serialize(ar);
    QByteArray bytes = ar.data();
    return {{}, [bytes] { return bytes; }};
}

bool Document::OnSaveDocument(const QString& path)
{
    const bool ownFile = !m_strPathName.isEmpty() && keyOf(path) == keyOf(m_strPathName);
    const bool inBackground = s_writesInBackground && ownFile && (m_saveCommand || m_savingAutomatically);
    // Saves never interleave. One of the file that is being written waits
    // for its turn, and the window does not wait; any other lets the write
    // that runs end first.
    if (m_write && inBackground && keyOf(path) == keyOf(m_write->path)) {
        const SaveInTurn asked = m_saveCommand ? SaveInTurn::Command : SaveInTurn::Automatic;
        m_saveInTurn = std::max(m_saveInTurn, asked);
        return true;
    }
    finishWrite();
    const QString backup = ownFile ? m_backupBeforeWrite : QString();
    m_backupBeforeWrite.clear();
    // Only a file someone wrote is asked about: a save over what is no
    // file fails as ever.
    if (ownFile && m_diskStamps.contains(keyOf(path)) && stampOf(path).isFile
        && !fileUnchangedOnDisk(path)) {
        bool result = false;
        if (!goOnOverChangedFile(path, &result))
            return result;
    }
    auto write = std::make_unique<Write>();
    static std::uint64_t serials = 0;
    write->serial = ++serials;
    write->path = path;
    write->backup = backup;
    try {
        WaitCursor wait;
        write->contents = contentsToWrite();
    } catch (const std::exception& e) {
        saveFailed(path, messageOf(e));
        return false;
    }
    aboutToWrite(path);
    m_modifiedDuringWrite = false;
    write->automatic = m_savingAutomatically;
    if (!inBackground) {
        try {
            WaitCursor wait;
            if (write->contents.take)
                write->contents.take(std::chrono::milliseconds(-1));
            write->bytes = write->contents.bytes();
        } catch (const std::exception& e) {
            saveFailed(path, messageOf(e));
            return false;
        }
        write->ok = writeOut(path, backup, write->bytes, &write->error, &write->backupError);
        if (write->ok) {
            write->stamp = stampOf(path);
            write->stamp.hasDigest = true;
            write->stamp.digest = contentDigest(write->bytes);
        }
        return completeWrite(*write);
    }
    m_write = std::move(write);
    if (m_write->contents.take)
        takeMore(m_write->serial);
    else
        startWriter();
    return true;
}

void Document::takeMore(std::uint64_t serial)
{
    if (!m_write || m_write->serial != serial || m_write->thread.joinable())
        return;
    bool all = false;
    try {
        all = m_write->contents.take(kTakeSlice);
    } catch (const std::exception& e) {
        abandonWrite(messageOf(e));
        return;
    }
    if (all)
        startWriter();
    else
        QTimer::singleShot(0, this, [this, serial] { takeMore(serial); });
}

bool Document::takeAll()
{
    try {
        if (m_write->contents.take)
            m_write->contents.take(std::chrono::milliseconds(-1));
    } catch (const std::exception& e) {
        abandonWrite(messageOf(e));
        return false;
    }
    return true;
}

void Document::abandonWrite(const QString& error)
{
    const std::unique_ptr<Write> write = std::move(m_write);
    m_modifiedDuringWrite = false;
    saveFailed(write->path, error);
    takeTurns(false, write->automatic);
}

void Document::startWriter()
{
    Write* running = m_write.get();
    running->thread = std::thread([this, running] {
        // What the bytes are made of, freed as they are made, is sorted
        // beside the writer rather than by the window's next request.
        const FreedMemorySorting sorting;
        try {
            running->bytes = running->contents.bytes();
            // What the bytes were made of (a long list's in parts) is
            // freed here rather than on the window's thread.
            running->contents = Contents{};
            running->ok = writeOut(running->path, running->backup, running->bytes, &running->error,
                                   &running->backupError);
        } catch (const std::exception& e) {
            running->ok = false;
            running->error = messageOf(e);
        }
        if (running->ok) {
            running->stamp = stampOf(running->path);
            running->stamp.hasDigest = true;
            running->stamp.digest = contentDigest(running->bytes);
        }
        running->bytes = QByteArray();
        sortFreedMemory();
        // The end is delivered on the document's thread, unless it was
        // taken there already; a document that goes first joins this
        // thread and drops it.
        QMetaObject::invokeMethod(
            this,
            [this, serial = running->serial] {
                if (m_write && m_write->serial == serial)
                    finishWrite();
            },
            Qt::QueuedConnection);
    });
}

bool Document::isWriting() const
{
    return m_write != nullptr;
}

void Document::finishWrite()
{
    if (!m_write)
        return;
    if (!m_write->thread.joinable()) {
        // Still taking what it writes: the rest is taken now.
        if (!takeAll())
            return;
        startWriter();
    }
    std::unique_ptr<Write> write = std::move(m_write);
    if (write->thread.joinable())
        write->thread.join();
    const bool ok = completeWrite(*write);
    takeTurns(ok, write->automatic);
}

void Document::takeTurns(bool writeSucceeded, bool wroteAutomatically)
{
    if (!hasWorkInTurn())
        return;
    // Taken after the end of the write was delivered, on a turn of the
    // event loop of its own: whoever waits for the write to end sees it
    // end first.
    QTimer::singleShot(0, this, [this, writeSucceeded, wroteAutomatically] {
        if (m_write)
            return; // a write started meanwhile: they wait for its end
        const SaveInTurn save = std::exchange(m_saveInTurn, SaveInTurn::None);
        const bool close = std::exchange(m_closeInTurn, false);
        const std::vector<QPointer<QWidget>> windows = std::exchange(m_framesToClose, {});
        // A failed write was told: the same save again (an automatic one
        // after any, a command after a command) would only fail as it did.
        const bool again = save == SaveInTurn::Command ? writeSucceeded || wroteAutomatically
                                                       : save == SaveInTurn::Automatic && writeSucceeded;
        if (again && !m_bClosing)
            saveInTurn(save == SaveInTurn::Automatic);
        // What closes waits for the save just started, if any.
        if (m_write) {
            m_closeInTurn = close;
            m_framesToClose = windows;
            return;
        }
        const QPointer<Document> self(this);
        for (const QPointer<QWidget>& window : windows)
            if (window)
                window->close();
        if (close && self && !m_bClosing)
            OnFileClose();
    });
}

void Document::saveInTurn(bool automatic)
{
    if (m_strPathName.isEmpty())
        return;
    const QScopedValueRollback<bool> command(m_saveCommand, !automatic);
    const QScopedValueRollback<bool> own(m_savingAutomatically, automatic);
    // An automatic save has nothing to do when nothing changed since.
    if (automatic && !IsModified())
        return;
    DoFileSave();
}

bool Document::completeWrite(const Write& write)
{
    const QString& path = write.path;
    if (!write.ok) {
        saveFailed(path, write.error);
        return false;
    }
    m_diskStamps.insert(keyOf(path), write.stamp);
    const bool changed = m_modifiedDuringWrite || changedSinceWrite();
    m_modifiedDuringWrite = false;
    if (!write.backupError.isEmpty())
        reportBackupFailure(write.backup, write.backupError);
    afterWrite(path);
    SetModifiedFlag(changed);
    return true;
}

void Document::saveFailed(const QString& path, const QString& error)
{
    reportSaveFailure(path, error);
}

bool Document::goOnOverChangedFile(const QString& path, bool* result)
{
    *result = false;
    // The program's own save asks nothing and writes nothing over it; the
    // user's next save asks.
    if (m_savingAutomatically) {
        autoSaveMetChangedFile(path);
        return false;
    }
    ChangedOnDiskRequest request;
    request.path = path;
    if (!askDialog(request))
        return false;
    switch (request.choice) {
    case ChangedOnDiskRequest::Choice::KeepMine:
        return true;
    case ChangedOnDiskRequest::Choice::ReloadTheirs: {
        QString readError;
        const ReadOutcome outcome = readFrom(path, &readError);
        if (outcome != ReadOutcome::Read) {
            // Their file cannot be read: the user is told, nothing is
            // written, and the document stays modified.
            reportUnread(path, outcome, readError);
            SetModifiedFlag(true);
            return false;
        }
        SetModifiedFlag(false);
        UpdateAllViews(nullptr);
        // Nothing is left to save: the document holds what the file holds.
        *result = true;
        return false;
    }
    case ChangedOnDiskRequest::Choice::SaveAs: {
        // The file stays as the other program left it.
        const QScopedValueRollback<bool> command(m_saveCommand, false);
        *result = DoSave(QString());
        return false;
    }
    }
    return false;
}

void Document::reportBackupFailure(const QString& backup, const QString& reason)
{
    showMessage(QStringLiteral("备份文件“%1”未能写入：\n%2\n文件已保存，但没有留下之前版本的备份。")
                    .arg(QDir::toNativeSeparators(backup), reason),
                MessageIcon::Warning);
}

void Document::reportSaveFailure(const QString& path, const QString& reason)
{
    showMessage(QStringLiteral("保存文件“%1”失败：\n%2").arg(QDir::toNativeSeparators(path), reason),
                MessageIcon::Stop);
}

void Document::OnCloseDocument()
{
    // A write that runs ends, and is told, before the document goes.
    finishWrite();
    m_bClosing = true;
    for (ChildFrame* frame : frames())
        frame->destroyFrame();
    DeleteContents();
    if (m_template)
        m_template->RemoveDocument(this);
}

void Document::Serialize(Archive&) {}

bool Document::SaveModified()
{
    // Whether a write that runs succeeded decides whether to ask.
    finishWrite();
    if (!IsModified())
        return true;
    switch (ask(saveChangesQuestion(), Buttons::YesNoCancel)) {
    case Answer::Yes:
        return DoFileSave();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

QString Document::saveChangesQuestion() const
{
    const QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    return QStringLiteral("是否保存对“%1”的更改？").arg(name);
}

bool Document::CanCloseFrame(ChildFrame* frame)
{
    const std::vector<ChildFrame*> shown = frames();
    const bool others = std::any_of(shown.begin(), shown.end(),
                                    [frame](ChildFrame* other) { return other != frame; });
    if (others)
        return true;
    // The last window closes once the write that runs ended, and asks then.
    if (m_write && frame) {
        QWidget* window = frame->windowToClose();
        if (std::find(m_framesToClose.begin(), m_framesToClose.end(), window) == m_framesToClose.end())
            m_framesToClose.emplace_back(window);
        return false;
    }
    return SaveModified();
}

bool Document::DoFileSave()
{
    // A file, or a folder, that may not be written or is gone: the user is
    // asked for another place.
    if (m_strPathName.isEmpty())
        return DoSave(QString());
    // The file written is the one the links lead to, in its own folder.
    const QString written = linkedFile(m_strPathName);
    const QFileInfo file(written);
    const QFileInfo folder(file.absolutePath());
    if ((file.exists() && !file.isWritable()) || !folder.isDir() || !folder.isWritable()) {
        // The user learns why before being asked where.
        showMessage(QStringLiteral("“%1”不能保存在原来的位置：\n%2\n请选择另一个保存位置。")
                        .arg(QDir::toNativeSeparators(m_strPathName), writeFailureText(written, 0)),
                    MessageIcon::Warning);
        return DoSave(QString());
    }
    return DoSave(m_strPathName);
}

bool Document::DoSave(const QString& path, bool bReplace)
{
    QString target = path;
    if (target.isEmpty()) {
        DocManager* manager = m_template ? m_template->manager() : nullptr;
        if (!manager)
            return false;
        QString proposed = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        const QString ext = m_template->GetDocString(DocTemplate::filterExt);
        if (m_strPathName.isEmpty() && !ext.isEmpty() && !proposed.endsWith(ext))
            proposed += ext;
        target = manager->askFileName(false, QStringLiteral("另存为"),
                                      m_template->fileDialogFilter(), proposed);
        if (target.isEmpty())
            return false;
        if (!ext.isEmpty() && QFileInfo(target).suffix().isEmpty())
            target += ext;
    }
    const QString pathBefore = m_strPathName;
    if (!OnSaveDocument(target))
        return false;
    // A save that went under another name (the user chose it over a file
    // changed on disk) took that name already.
    if (bReplace && m_strPathName == pathBefore)
        SetPathName(target);
    return true;
}

void Document::OnFileSave()
{
    const QScopedValueRollback<bool> command(m_saveCommand, true);
    DoFileSave();
}

bool Document::saveNewUnder(const QString& path)
{
    const QScopedValueRollback<bool> command(m_saveCommand, true);
    SetPathName(path);
    return DoSave(m_strPathName);
}

void Document::OnFileClose()
{
    if (m_write) {
        m_closeInTurn = true;
        return;
    }
    if (SaveModified())
        OnCloseDocument();
}

void Document::AddView(View* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    if (Document* previous = view->GetDocument())
        previous->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void Document::RemoveView(View* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_document = nullptr;
    // A document whose last view went away without closing it (its window
    // was destroyed) closes too.
    if (m_views.empty() && !m_bClosing && m_template)
        OnCloseDocument();
}

std::vector<ChildFrame*> Document::frames() const
{
    std::vector<ChildFrame*> result;
    for (View* view : m_views) {
        ChildFrame* frame = view->GetParentFrame();
        if (frame && std::find(result.begin(), result.end(), frame) == result.end())
            result.push_back(frame);
    }
    return result;
}

void Document::UpdateAllViews(View* sender, long lHint)
{
    const std::vector<View*> views = m_views;
    for (View* view : views)
        if (view != sender)
            view->OnUpdate(sender, lHint);
}

QString Document::schemaErrorMessage(const QString& path) const
{
    return QStringLiteral("文件“%1”由更新版本的程序保存，本程序不能打开。")
        .arg(QDir::toNativeSeparators(path));
}

QString Document::openFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("打开文件“%1”失败：\n%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace platform
