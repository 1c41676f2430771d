/*
 * Gives a widget the part of a frame: it keeps which view is active and tells views when that
 * changes, places views inside the widget, sends commands through the active view, its document
 * and the frame, and asks the document before the frame closes. The active view is kept as its
 * widget and found again by a cast. Closing acts on the enclosing MDI sub-window when there is
 * one.
 */
#include "platform/ui/childframe.h"

#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace platform {

ChildFrame::ChildFrame(QWidget* self) : m_self(self) {}

ChildFrame::~ChildFrame() = default;

View* ChildFrame::GetActiveView() const
{
    return dynamic_cast<View*>(m_activeView.data());
}

void ChildFrame::SetActiveView(View* view, bool bNotify)
{
    // Read before the stored widget changes, so the old view can still be told.
    View* previous = GetActiveView();
    if (previous == view)
        return;
    m_activeView = view ? view->widget() : nullptr;
    if (!bNotify)
        return;
    // The old view hears first that it lost activation, then the new one that it gained it.
    if (previous)
        previous->OnActivateView(false, view, previous);
    if (view)
        view->OnActivateView(true, view, previous);
}

Document* ChildFrame::GetActiveDocument() const
{
    View* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void ChildFrame::placeView(QWidget* view)
{
    if (auto* window = qobject_cast<QMainWindow*>(m_self)) {
        window->setCentralWidget(view);
        return;
    }
    // An existing vertical layout is reused; otherwise one with no margins or spacing is made.
    auto* layout = qobject_cast<QVBoxLayout*>(m_self->layout());
    if (!layout) {
        layout = new QVBoxLayout(m_self);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(view);
}

bool ChildFrame::routeCmdMsg(int nID, CommandState* state)
{
    View* view = GetActiveView();
    return routeCommand({view, GetActiveDocument(), this}, nID, state);
}

bool ChildFrame::queryClose()
{
    Document* document = GetActiveDocument();
    if (!document || document->isClosing())
        return true;
    if (!document->CanCloseFrame(this))
        return false;
    // When this is the document's only frame, closing the frame closes the document too.
    if (document->frames().size() <= 1)
        document->OnCloseDocument();
    return true;
}

QWidget* ChildFrame::windowToClose() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_self->parentWidget()))
        return sub;
    return m_self;
}

void ChildFrame::destroyFrame()
{
    QWidget* window = windowToClose();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
}

void ChildFrame::OnFrameActivated(bool bActive)
{
    if (View* view = GetActiveView())
        view->OnActivateView(bActive, view, view);
}

void ChildFrame::OnUpdateFrameTitle()
{
    Document* document = GetActiveDocument();
    if (!document)
        return;
    // Qt shows its modified mark in place of "[*]".
    m_self->setWindowTitle(document->GetTitle() + QStringLiteral("[*]"));
    m_self->setWindowModified(document->IsModified());
    if (QWidget* window = m_self->parentWidget(); qobject_cast<QMdiSubWindow*>(window)) {
        window->setWindowTitle(m_self->windowTitle());
        window->setWindowModified(document->IsModified());
    }
}

MdiChildWnd::MdiChildWnd(QWidget* parent) : QWidget(parent), ChildFrame(this) {}

} // namespace platform
