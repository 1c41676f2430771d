/*
 * Keeps the program's document templates and opens, saves and closes documents through them, while
 * tracking which document window is active. When an MDI area is set, frames are added to it as
 * sub-windows; otherwise they become top-level windows. In both cases the manager filters their
 * close events, so a frame's queryClose can stop the close. Activation comes from the area's
 * subWindowActivated signal, or from WindowActivate events when there is no area; each change
 * tells the old frame, then the new one, and emits activeFrameChanged. Paths passed to
 * addToRecentFiles go into a recent-file list, which is written only when it changes.
 */
#include "platform/ui/docmanager.h"

#include "platform/hostservices.h"
#include "platform/ui/childframe.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace platform {

namespace {

// A file that does not exist has no canonical path, so its cleaned absolute path is used instead.
// Either way, two spellings of one file, such as "/a/../a/x" and "/a/x", give the same key.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

// The dialog is parented to the active window, and an empty result means the user cancelled.
QString runFileDialog(bool bOpen, const QString& title, const QString& filter,
                      const QString& proposed)
{
    QWidget* parent = QApplication::activeWindow();
    return bOpen ? QFileDialog::getOpenFileName(parent, title, proposed, filter)
                 : QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

} // namespace

// Gives null for no sub-window, or for one whose widget is not a ChildFrame.
ChildFrame* frameOf(QMdiSubWindow* window)
{
    return window ? dynamic_cast<ChildFrame*>(window->widget()) : nullptr;
}

DocManager::DocManager()
    : m_recentFiles(0, QStringLiteral("Recent File List"), QStringLiteral("File%d"), kRecentFiles,
                    30),
      m_fileDialog(runFileDialog)
{
    // The list is read once here, so the entries on disk are there before the first addition
    // compares against them.
    m_recentFiles.ReadList();
}

DocManager::~DocManager()
{
    CloseAllDocuments();
}

// The manager owns the template and gives it a back-pointer, which is how documents reach the file
// dialog and the recent-file list; the returned pointer stays owned here.
DocTemplate* DocManager::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate)
{
    docTemplate->m_manager = this;
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

DocTemplate* DocManager::findTemplate(int nIDResource) const
{
    for (const auto& t : m_templates)
        if (t->GetResourceID() == nIDResource)
            return t.get();
    return nullptr;
}

void DocManager::setMdiArea(QMdiArea* area)
{
    // The old area's activations must stop reaching this manager. A null area makes later frames
    // top-level windows.
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, &DocManager::onSubWindowActivated);
}

void DocManager::addFrame(ChildFrame* frame)
{
    QWidget* window = frame->widget();
    if (m_area) {
        QMdiSubWindow* sub = m_area->addSubWindow(window);
        // Closing the sub-window deletes it together with the frame. The filter sends that close
        // through queryClose first.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->installEventFilter(this);
        // The title is set before the window is shown.
        frame->OnUpdateFrameTitle();
        window->show();
        // Shown as a tab, a document window fills the area.
        if (m_area->viewMode() == QMdiArea::TabbedView)
            sub->showMaximized();
        else
            sub->show();
        m_area->setActiveSubWindow(sub);
        // The area may not report the activation while the main window is
        // not the active one; the frame is the current one all the same.
        onSubWindowActivated(sub);
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->installEventFilter(this);
        window->show();
    }
}

ChildFrame* DocManager::activeFrame() const
{
    // With an area, the area's current sub-window decides; without one, it is the last frame that
    // received WindowActivate.
    if (m_area)
        return frameOf(m_area->currentSubWindow());
    return dynamic_cast<ChildFrame*>(m_activeFrame.data());
}

Document* DocManager::activeDocument() const
{
    ChildFrame* frame = activeFrame();
    return frame ? frame->GetActiveDocument() : nullptr;
}

Document* DocManager::OpenDocumentFile(const QString& path)
{
    const QString key = canonical(path);
    // A file that is already open is brought forward rather than opened twice. The parent widget
    // of a frame's widget is its sub-window.
    for (Document* document : documents()) {
        if (!document->GetPathName().isEmpty() && canonical(document->GetPathName()) == key) {
            const std::vector<ChildFrame*> frames = document->frames();
            if (!frames.empty() && m_area)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(frames.front()->widget()->parentWidget()))
                    m_area->setActiveSubWindow(sub);
            addToRecentFiles(document->GetPathName());
            return document;
        }
    }
    // Only the first template whose matchesFile accepts the path opens it.
    for (const auto& t : m_templates)
        if (t->matchesFile(path))
            return t->OpenDocumentFile(QFileInfo(path).absoluteFilePath());
    showMessage(QStringLiteral("不能打开文件“%1”：本程序不认识这种文件。")
                    .arg(QDir::toNativeSeparators(path)),
                MessageIcon::Stop);
    return nullptr;
}

void DocManager::OnFileOpen(const QString& folder)
{
    const QString path = askFileName(true, QStringLiteral("打开"), openFileFilter(), folder);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

std::vector<Document*> DocManager::documents() const
{
    std::vector<Document*> result;
    for (const auto& t : m_templates)
        for (Document* document : t->documents())
            result.push_back(document);
    return result;
}

bool DocManager::SaveAllModified()
{
    // Stops at the first document whose SaveModified refuses (a cancel), so later documents are
    // not asked; with no documents the result is true.
    for (Document* document : documents())
        if (!document->SaveModified())
            return false;
    return true;
}

void DocManager::CloseAllDocuments()
{
    // The loop runs over a snapshot, because closing a document removes it from its template's
    // list.
    for (Document* document : documents())
        document->OnCloseDocument();
}

void DocManager::addToRecentFiles(const QString& path)
{
    const QStringList before = m_recentFiles.entries();
    m_recentFiles.Add(path);
    // Stored only when it changed: a save of the file that heads the list
    // writes nothing, so that the window never waits for the disk while
    // the file itself is being written.
    if (m_recentFiles.entries() != before)
        m_recentFiles.WriteList();
}

QString DocManager::askFileName(bool bOpen, const QString& title, const QString& filter,
                                const QString& proposed) const
{
    // Without a dialog function the result is empty, which callers treat as a cancel.
    return m_fileDialog ? m_fileDialog(bOpen, title, filter, proposed) : QString();
}

QString DocManager::openFileFilter() const
{
    QStringList filters;
    QStringList patterns;
    for (const auto& t : m_templates) {
        const QString filter = t->fileDialogFilter();
        // A template with no dialog filter adds neither an entry nor a pattern.
        if (filter.isEmpty())
            continue;
        filters << filter;
        // For example, extensions ".a" and ".b" give the patterns "*.a *.b" for the combined
        // entry. With a single template, no combined entry is made.
        patterns << u'*' + t->GetDocString(DocTemplate::filterExt);
    }
    // Every kind of sheet at once comes first, so that the dialog shows them
    // all from the start.
    if (patterns.size() > 1)
        filters.prepend(QStringLiteral("全部表格 (%1)").arg(patterns.join(u' ')));
    filters << QStringLiteral("所有文件 (*)");
    return filters.join(QStringLiteral(";;"));
}

bool DocManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        auto* widget = qobject_cast<QWidget*>(watched);
        ChildFrame* frame = nullptr;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget))
            frame = frameOf(sub);
        else
            frame = dynamic_cast<ChildFrame*>(widget);
        // Ignoring the event and returning true keeps the window open.
        if (frame && !frame->queryClose()) {
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::WindowActivate && !m_area) {
        if (dynamic_cast<ChildFrame*>(watched))
            m_activeFrame = qobject_cast<QWidget*>(watched);
    }
    return QObject::eventFilter(watched, event);
}

void DocManager::onSubWindowActivated(QMdiSubWindow* window)
{
    // The area reports no window while the program is in the background;
    // its current window stays the active document window.
    if (!window && m_area)
        window = m_area->currentSubWindow();
    ChildFrame* frame = frameOf(window);
    QWidget* widget = frame ? frame->widget() : nullptr;
    // An activation of the frame that is already active notifies nobody, so repeated signals do
    // not deactivate and reactivate it.
    if (widget == m_activeFrame.data())
        return;
    // The previous frame hears of its deactivation before the new frame hears of its activation.
    // When no frame is left, null is emitted.
    if (auto* previous = dynamic_cast<ChildFrame*>(m_activeFrame.data()))
        previous->OnFrameActivated(false);
    m_activeFrame = widget;
    if (frame)
        frame->OnFrameActivated(true);
    Q_EMIT activeFrameChanged(frame);
}

} // namespace platform
