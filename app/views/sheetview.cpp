/*
 * Shared behaviour of the sheet views. It wraps a CVes_TableViewBase, builds the context menu
 * through the subclass's fillContextMenu, and routes the chosen command outward step by step.
 * After a table changes it repaints, emits tableChanged and marks the view modified, and it also
 * toggles automatic cut length for the selected bar.
 */
#include "app/views/sheetview.h"

#include "app/documents/documentframe.h"
#include "app/documents/documenthost.h"
#include "app/documents/sheetcontainerview.h"
#include "app/documents/sheetdocument.h"
#include "app/views/sheetmenu.h"
#include "core/model/barcore.h"
#include "tables/framework/cellentry.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"
#include "widgara/bcmenu.h"

SheetViewBase::SheetViewBase(CVes_TableViewBase* self) : platform::View(self), m_view(self) {}

SheetViewBase::~SheetViewBase() = default;

SheetDocument* SheetViewBase::sheetDocument() const
{
    return dynamic_cast<SheetDocument*>(GetDocument());
}

SheetContainerView* SheetViewBase::container() const
{
    // Walks up the parent widgets to the nearest SheetContainerView; returns null when there is
    // none.
    for (QWidget* w = m_view->parentWidget(); w; w = w->parentWidget())
        if (auto* found = dynamic_cast<SheetContainerView*>(w))
            return found;
    return nullptr;
}

std::unique_ptr<BCMenu> SheetViewBase::createContextMenu()
{
    CVes_TableBase* table = m_view->getTable();
    // No table means no menu, and showContextMenu then shows nothing.
    if (!table)
        return nullptr;
    auto menu = std::make_unique<BCMenu>();
    fillContextMenu(*menu, *table);
    SheetMenu::showToolbarIcons(*menu);
    return menu;
}

int SheetViewBase::trackContextMenu(BCMenu& menu, QPoint globalPos)
{
    return menu.TrackPopupMenu(0, globalPos.x(), globalPos.y(), m_view->window());
}

void SheetViewBase::showContextMenu(QPoint globalPos)
{
    const std::unique_ptr<BCMenu> menu = createContextMenu();
    if (!menu || menu->GetMenuItemCount() == 0)
        return;
    // A zero ID means nothing was chosen, so no command runs.
    if (const int nID = trackContextMenu(*menu, globalPos))
        runMenuCommand(nID);
}

bool SheetViewBase::runMenuCommand(int nID)
{
    // The view's own menu commands come first, then OnCmdMsg. A DocumentFrame takes every
    // remaining ID, so the host is asked only when the view has no such frame.
    if (m_menuCommands.dispatch(nID, nullptr) || OnCmdMsg(nID, nullptr))
        return true;
    // The page, clipboard, print and undo items, and the frame's commands,
    // travel as the same buttons of the toolbars do.
    if (auto* frame = dynamic_cast<DocumentFrame*>(GetParentFrame())) {
        frame->OnCommand(nID);
        return true;
    }
    DocumentHost* host = DocumentHost::of(m_view);
    return host && host->routeCommand(nID, nullptr);
}

void SheetViewBase::afterTableCommand()
{
    m_view->viewport()->update();
    CVes_TableBase* table = m_view->getTable();
    // The repaint happens even without a table; only a table that reports itself modified marks
    // the view modified.
    if (!table)
        return;
    Q_EMIT m_view->tableChanged(table);
    if (table->isModified())
        m_view->setModify(true);
}

void SheetViewBase::afterOwnEdit()
{
    if (CVes_TableBase* table = m_view->getTable()) {
        // The undo step is recorded before the modified flag is set and before listeners hear of
        // the change.
        table->AddUndo();
        table->setModified(1);
    }
    afterTableCommand();
}

CVes_BarCore* SheetViewBase::selectedBar() const
{
    CVes_TableBase* table = m_view->getTable();
    CVes_TableBaseLine* line = table ? table->getLine(table->getSelectRow()) : nullptr;
    // Null unless the selected row exists and is a steel line.
    return line && line->isSteelLine() ? line->getSteel() : nullptr;
}

void SheetViewBase::OnAutoCutLength()
{
    if (CVes_BarCore* bar = selectedBar()) {
        // A varying bar's lengths stay those of its shape.
        if (bar->calcLength && !cellentry::typedLengthTaken(*bar))
            return;
        // The flag flips: a calcLength of 1 becomes 0, and 0 becomes 1.
        bar->setLengthComputed(bar->calcLength ? 0 : 1);
        afterOwnEdit();
    }
}

void SheetViewBase::autoCutLengthItem(SheetMenu& menu, int column) const
{
    const CVes_BarCore* bar = selectedBar();
    // The item is offered only for a selected bar with the cursor in the given column, and it is
    // checked while calcLength is nonzero.
    if (!bar || m_view->getTable()->getCurCol() != column)
        return;
    menu.item(QStringLiteral("自动计算断料长度"), ID_CUTLENGTH_AUTO, true, bar->calcLength != 0);
    menu.separator();
}
