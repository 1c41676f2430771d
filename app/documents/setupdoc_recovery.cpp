// Opening a bar list and taking back the edits an earlier run left: the
// recovery file beside the list, and the auto-save files in the data folder.

#include "app/documents/setupdoc.h"

#include "app/documents/documentfiles.h"
#include "platform/hostservices.h"
#include "platform/ui/doctemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// The state of the list at `listPath` that the edits kept in `file` (an
// auto-save or recovery file of an earlier run) were made on: as the note
// beside the file says. A file without a note (left by a program that
// wrote none) tells nothing; a list written after it was, though, has been
// changed since by someone else, and its state counts as unknown.
std::optional<platform::Document::FileState> stateBehind(const QString& file, const QString& listPath)
{
    if (const auto noted = platform::Document::FileState::fromText(docfiles::notedListState(file)))
        return noted;
    const QFileInfo list(listPath);
    if (list.exists() && list.lastModified() > QFileInfo(file).lastModified())
        return platform::Document::FileState::unknown();
    return std::nullopt;
}

} // namespace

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
        tellUnknownLengths();
        if (QFileInfo(docfiles::recoveryPath(path)).isFile())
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
        m_holdsRecovered = false;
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
            // The edits were made on the list as that run had read it: a
            // save asks first when someone changed the list since.
            if (const auto state = stateBehind(recovery, path))
                keepFileState(path, *state);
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
    // The user chose the edits over the list as it was found now (and was
    // told why it was not opened): a change by someone else before the
    // save is asked about.
    keepFileState(path, fileStateNow(path));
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
    // Kept under another name until the file itself is saved; what it was
    // made on is of no more use.
    const QString recovery = docfiles::recoveryPath(path);
    QFile::rename(recovery, docfiles::usedRecoveryPath(path, platform::host().now()));
    docfiles::removeAutoSave(recovery);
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
    // there before the edits), and the state in which the run that kept the
    // edits had read it: its Save writes there, asking first when someone
    // changed the list since, or asks where when the folder still may not
    // be written or is gone.
    SetPathName(listPath, false);
    keepFileState(listPath, stateBehind(file, listPath).value_or(fileStateNow(listPath)));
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
