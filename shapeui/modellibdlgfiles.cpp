// The library manager's files: importing and exporting libraries and
// shapes, backup and restore, and saving the library.

#include "shapeui/modellibdlg.h"

#include "core/geometry/datafolder.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

namespace {

// A single hook shared by every library dialog in the process. It stays empty until setFileDialog
// fills it, and while it is set, runFileDialog calls it instead of showing a QFileDialog.
CVes_ModelLibDlg::FileDialog& fileDialog()
{
    static CVes_ModelLibDlg::FileDialog dialog;
    return dialog;
}

// Each filter is a run of description|pattern pairs, closed by an empty description ("||"). That
// is the layout qtFileFilter walks.
const char* const kLibFilter = "钢筋大样库文件(*.jlb)|*.jlb|钢筋大样文件(*.stl)|*.stl|所有文件(*.*)|*.*||";
const char* const kShapeFilter = "钢筋大样文件(*.stl)|*.stl|所有文件(*.*)|*.*||";

// A file to import that could not be read (damaged, or of another kind).
void reportUnreadableImport(const QString& path)
{
    platform::showMessage(QStringLiteral("导入失败，文件无法读取：\n%1").arg(QDir::toNativeSeparators(path)),
                          platform::MessageIcon::Stop);
}

// A file that could not be written, and why.
void reportUnsaved(const QString& path, const QString& why)
{
    platform::showMessage(QStringLiteral("文件保存失败：\n%1\n%2").arg(QDir::toNativeSeparators(path), why),
                          platform::MessageIcon::Stop);
}

// The files the library manager reads and writes: a whole library, or one
// shape.
enum class LibFile { Library, Shape };

// The file dialog's request for `kind`: a save dialog proposing
// `defaultName`, or an open dialog for an existing file.
ModelLibFileRequest fileRequest(LibFile kind, bool save, const QString& defaultName = QString())
{
    // With no defaultName the request proposes "*.jlb" or "*.stl". Because that contains '*',
    // runFileDialog preselects no file for it.
    const bool library = kind == LibFile::Library;
    ModelLibFileRequest request;
    request.save = save;
    request.mustExist = !save;
    request.defaultSuffix = library ? QStringLiteral("jlb") : QStringLiteral("stl");
    request.defaultName = defaultName.isEmpty() ? QStringLiteral("*.") + request.defaultSuffix : defaultName;
    request.filter = qtFileFilter(QString::fromUtf8(library ? kLibFilter : kShapeFilter));
    return request;
}

} // namespace

// Converts a run of description|pattern pairs into Qt's ";;"-joined filter. It stops at the first
// empty description or an unpaired tail. Each description is cut at its first '(' (only when that
// bracket is past position 0). Multiple ';'-separated patterns are joined with spaces, and "*.*"
// becomes "*". Example: "Shapes(*.stl)|*.stl|All(*.*)|*.*||" splits into six parts. Pairs 0 and 2
// yield "Shapes (*.stl)" and "All (*)", and the empty part 4 ends the loop, giving "Shapes
// (*.stl);;All (*)".
QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QString description = parts.at(i);
        const int bracket = description.indexOf(QLatin1Char('('));
        if (bracket > 0)
            description = description.left(bracket);
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        out.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

void CVes_ModelLibDlg::setFileDialog(FileDialog dialog)
{
    // Replaces the shared hook for all later dialogs. An empty FileDialog brings back the real
    // QFileDialog.
    fileDialog() = std::move(dialog);
}

QString CVes_ModelLibDlg::runFileDialog(const ModelLibFileRequest& request) const
{
    // When a hook is set, its answer is returned as is, including an empty string for a cancel.
    if (const FileDialog& hook = fileDialog())
        return hook(request);
    // QFileDialog needs a non-const parent widget, while this method is const.
    QFileDialog dialog(const_cast<CVes_ModelLibDlg*>(this), request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.defaultName.contains(QLatin1Char('*')))
        dialog.selectFile(request.defaultName);
    // An empty string means cancelled. Every caller here returns without doing anything on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void CVes_ModelLibDlg::importLib()
{
    const QString path = runFileDialog(fileRequest(LibFile::Library, false));
    if (path.isEmpty())
        return;
    // On failure nothing is refreshed, so the panes keep showing the library as it was.
    if (!m_pCurLib->appendLib(path, 0)) {
        reportUnreadableImport(path);
        return;
    }
    // The shape view and both side lists are rebuilt, because the appended library may add
    // sub-libraries to either side.
    refreshShapes();
    fillSubLibList(0);
    fillSubLibList(side());
    m_sysList->update();
    m_useList->update();
}

void CVes_ModelLibDlg::exportLib()
{
    const QString path = runFileDialog(fileRequest(LibFile::Library, true));
    if (path.isEmpty())
        return;
    // FileResult tests as success, and on failure it carries the reason shown to the user.
    if (const platform::FileResult saved = m_pCurLib->saveLib(path, 0); !saved)
        reportUnsaved(path, saved.error());
}

void CVes_ModelLibDlg::importShape()
{
    const QString path = runFileDialog(fileRequest(LibFile::Shape, false));
    if (path.isEmpty())
        return;
    // The unique_ptr frees the record whenever this method returns early, whether the file is
    // unreadable or no category was made.
    std::unique_ptr<CVes_ModelRecord> record = newRecord();
    if (!record->readFile(path)) {
        reportUnreadableImport(path);
        return;
    }
    // A user library with no categories has nowhere to put the shape while side 0 is shown. The
    // user must first create a category, and cancelling that drops the import.
    if (m_pCurLib->getUselibArray().empty() && side() == 0 && !newCategory())
        return;
    addToCategory(record.get());
}

void CVes_ModelLibDlg::exportShape()
{
    CVes_ModelRecord* selected = getSelectShape();
    if (!selected)
        return;
    // The proposed name is the shape's ID followed by ".stl".
    const QString path = runFileDialog(
        fileRequest(LibFile::Shape, true, selected->getID().ToString() + QStringLiteral(".stl")));
    if (path.isEmpty())
        return;
    if (!selected->saveFile(path))
        reportUnsaved(path, platform::writeFailureText(path, 0));
}

void CVes_ModelLibDlg::backupLib()
{
    // The stamp has minute resolution, so two backups started within the same minute propose the
    // same file name.
    const QString stamp = platform::host().now().toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
    const QString path =
        runFileDialog(fileRequest(LibFile::Library, true, QStringLiteral("用户钢筋库备份_%1.jlb").arg(stamp)));
    if (path.isEmpty())
        return;
    if (const platform::FileResult saved = m_pCurLib->saveLib(path, 0); !saved)
        reportUnsaved(path, saved.error());
}

void CVes_ModelLibDlg::restoreLib()
{
    // The user confirms twice, once before choosing the file and once after. Declining either time
    // leaves everything untouched.
    if (platform::ask(QStringLiteral("进行此次操作后，目前的钢筋大样库将被取代，请确认是否执行此次操作？"))
        != platform::Answer::Yes)
        return;
    const QString path = runFileDialog(fileRequest(LibFile::Library, false));
    if (path.isEmpty())
        return;
    if (platform::ask(QStringLiteral("进行此次操作后，目前的钢筋大样库将被取代，请再次确认是否执行此次操作？"))
        != platform::Answer::Yes)
        return;
    // The present library is kept when its backup failed or the file
    // cannot replace it.
    if (!backUp())
        return;
    // The current library is replaced only after backUp succeeded. A failed restore reports the
    // path and changes nothing shown.
    if (!m_pCurLib->restoreLib(path, 0)) {
        platform::showMessage(QStringLiteral("恢复失败，文件无法读取或不含钢筋大样：\n%1").arg(QDir::toNativeSeparators(path)),
                              platform::MessageIcon::Stop);
        return;
    }
    // The user side was replaced: what was shown of it is gone.
    const bool userShown = m_pShownSubLib && !m_bSys;
    // A shown user sub-library and its records belonged to the replaced side. Both pointers are
    // cleared before the lists are refilled so nothing reads them.
    if (userShown) {
        m_pShownSubLib = nullptr;
        m_pShowRecords = nullptr;
    }
    fillSubLibList(0);
    fillSubLibList(side());
    // The user pane is re-entered when it was showing, otherwise the current view is simply
    // redrawn.
    if (userShown)
        OnPaneClicked(m_useList);
    else
        refreshShapes();
    m_sysList->update();
    m_useList->update();
    // Writes the restored library to side 0's own file. saveSide reports any failure itself.
    saveSide(0);
}

// Copies side 0's stored library to a stamped file under the data folder's "userdata" directory.
// It returns true when there is no stored file yet. It returns false after telling the user when
// the copy fails, which makes restoreLib stop.
bool CVes_ModelLibDlg::backUp()
{
    const QString source = sidePath(0);
    if (!QFileInfo::exists(source))
        return true; // nothing stored yet, nothing to keep
    const QString stamp = platform::host().now().toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
    const QString target = GetRODOFilePath() + QStringLiteral("userdata/用户钢筋库备份_%1.jlb").arg(stamp);
    const platform::FileResult copied = m_pCurLib->bakLib(target, 0);
    if (copied)
        return true;
    platform::showMessage(QStringLiteral("%1备份失败，本次修改未保存：\n%2\n%3")
                              .arg(libraryWord(), QDir::toNativeSeparators(target), copied.error()),
                          platform::MessageIcon::Stop);
    return false;
}

bool CVes_ModelLibDlg::saveSide(int isSys)
{
    // A side whose file could not be read is kept aside by the library
    // before it is saved over; when that fails the user was told why.
    const bool unreadable = m_pCurLib->isUnreadable(isSys);
    // An empty path saves to the side's own file.
    const platform::FileResult saved = m_pCurLib->saveLib(QString(), isSys);
    if (saved)
        return true;
    // If the side was unreadable before and still is after the failed save, the library already
    // told the user, so no second message is shown.
    if (unreadable && m_pCurLib->isUnreadable(isSys))
        return false;
    QString text = QStringLiteral("%1保存失败：\n%2\n%3")
                       .arg(libraryWord(), QDir::toNativeSeparators(sidePath(isSys)), saved.error());
    // The hint about exporting is added only while accept is saving, because only then does the
    // window stay open on failure.
    if (m_bClosing)
        text += QStringLiteral("\n\n窗口没有关闭，修改仍在其中：可以用“导出”把%1保存到别处，或在文件可以写入后再点“确定”。")
                    .arg(libraryWord());
    platform::showMessage(text, platform::MessageIcon::Stop);
    return false;
}

bool CVes_ModelLibDlg::save()
{
    bool saved = saveSide(0);
    if (m_bManage)
        saved = saveSide(1) && saved;
    return saved;
}

void CVes_ModelLibDlg::accept()
{
    m_pChooseRecord = getSelectShape();
    if (m_bManage) {
        // toInt gives 0 for text that is not a number, so an empty version field stores 0.
        m_ver1 = m_verEdits[0]->text().toInt();
        m_ver2 = m_verEdits[1]->text().toInt();
        m_ver3 = m_verEdits[2]->text().toInt();
        m_pCurLib->setVer(m_ver1, m_ver2, m_ver3);
    }
    // What could not be written stays in the window, which stays open: the
    // user was told why.
    m_bClosing = true;
    const bool saved = save();
    m_bClosing = false;
    if (!saved)
        return;
    EndDialog(IDOK);
}
